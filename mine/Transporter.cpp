/*
 * Carries cash from the elevator's storage to the warehouse in trips run by one coroutine.
 * Initialize must come first, as it sets the stations and the two points walked between;
 * StartTransport then begins a trip if the transporter is idle. Transport walks out, waits while
 * loading, takes the cash, walks back and pays it in. With a manager it loops, otherwise it
 * returns to rest and reports to the warehouse. Animate sets the speed that WalkTo uses, so it is
 * called before each walk.
 */
#include "mine/Transporter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/Constant.h"
#include "core/Utilities.h"
#include "features/Collectible.h"
#include "mine/Elevator.h"
#include "mine/MineHost.h"
#include "mine/Warehouse.h"

std::string_view Transporter::PhaseName(Phase phase) {
    switch (phase) {
    case Phase::Resting: return "Resting";
    case Phase::WalkingToElevator: return "WalkingToElevator";
    case Phase::Loading: return "Loading";
    case Phase::WalkingBack: return "WalkingBack";
    case Phase::Unloading: return "Unloading";
    case Phase::WalkingToRest: return "WalkingToRest";
    }
    // A value without a case above gets an empty name.
    return "";
}

std::vector<Transporter::MineralSprite> Transporter::DefaultMineralSprites() {
    return {{"oreGold", Mineral::Gold}, {"oreDiamond", Mineral::Diamond}, {"oreRuby", Mineral::Ruby}};
}

Transporter::Transporter(MineHost& host_, engine::Vector3 position) : host(host_), restingPosition(position) {
    transform.position = position;
}

Transporter::~Transporter() = default;

void Transporter::Initialize(Elevator& elevator_, Warehouse& warehouse_) {
    // The warehouse pointer doubles as the mark of a finished setup; a second run would also
    // register the skin listener twice.
    if (warehouse != nullptr) throw std::logic_error("Transporter::Initialize: the transporter already works");
    elevator = &elevator_;
    warehouse = &warehouse_;
    gatheringPoint = warehouse->GatheringPoint();
    exploitedPoint = warehouse->ExploitedPoint();

    const Mineral mineral = host.GetMineral();
    auto entry = std::find_if(mineralSprite.begin(), mineralSprite.end(),
                              [mineral](const MineralSprite& sprite) { return sprite.mineral == mineral; });
    // A mineral without an entry leaves the picture as it was.
    if (entry != mineralSprite.end()) mineralPicture = entry->sprite;

    Collectible& collectible = host.GetCollectible();
    // The listener stays in the collectible's list after this transporter is gone. The weak token
    // expires together with `alive`, which keeps the call from reaching a dead `this`.
    collectible.changeTransporterSkin.emplace_back([token = std::weak_ptr<bool>(alive), this](std::int32_t skinID) {
        if (!token.expired()) ChangeSkin(skinID);
    });
    // The listener hears only of later changes, so the skin worn now is put on directly.
    ChangeSkin(collectible.Property.transporterSkin);
}

void Transporter::ChangeSkin(std::int32_t skinID) {
    const Collectible& collectible = host.GetCollectible();
    collectible.Dress(SkinTYPE::Transporter, skinID, figure);
    // This factor scales both the loading rate and the capacity: at 2, a full load is twice as big
    // and takes the same time.
    skinEffective = collectible.GetSkinEffective(SkinTYPE::Transporter);
}

void Transporter::StartTransport() {
    if (!isIdle || warehouse == nullptr) return;
    // Cleared before the trip starts, so further calls return at the check above until the
    // transporter has come to rest.
    isIdle = false;
    trip = host.GetScheduler().Start(Transport());
}

void Transporter::Animate(std::string_view clip, float speed) {
    // One factor drives both the clip and the movement. The idle clip leaves the walking speed
    // alone.
    if (clip == Constant::walk) walkingSpeed = warehouse->Property().walkingSpeed * speed;
    // A box on a conveyor only moves.
    if (!host.Rules().conveyor) animator.Play(std::string(clip), speed);
}

double Transporter::LoadingWait(double amount) const {
    const double rate = warehouse->Property().loadingSpeed * warehouse->Boosts().loadingSpeed * skinEffective;
    // The negated tests also catch NaN, and a rate of 0 means no wait instead of a division by
    // zero.
    if (!(amount > 0) || !(rate > 0)) return 0;
    const double seconds = amount / rate;
    // A tiny rate can push the quotient to infinity, which would be a wait without end. Normally
    // 500 at a rate of 100 gives 5 seconds.
    return std::isfinite(seconds) ? seconds : 0;
}

engine::Sequence Transporter::Transport() {
    // Under a manager the trips follow each other inside this one sequence: after an unload the
    // transporter heads straight back to the elevator instead of resting.
    for (;;) {
        phase = Phase::WalkingToElevator;
        Animate(Constant::walk, static_cast<float>(warehouse->Boosts().walkingSpeed));
        totalCashTransfer = 0;
        co_await WalkTo(exploitedPoint);

        cashBeforeTransfer = elevator->Property().cash;
        // An empty storage skips the loading, and the transporter walks back with a total of 0,
        // which also makes the unloading wait 0.
        if (cashBeforeTransfer > 0) {
            phase = Phase::Loading;
            elevator->Collect(true);
            Animate(Constant::idle, 1);
            const Warehouse::WarehouseBoost boost = warehouse->Boosts();
            // Fixed before the wait, so a boost that ends during loading does not change this
            // load. With 500 stored, a capacity of 300 and a rate of 100, the wait is 3 seconds.
            const double capacity = warehouse->Property().loadPerTransporter * boost.loadExpansion * skinEffective;
            loadingTime = static_cast<float>(LoadingWait(std::min(cashBeforeTransfer, capacity)));
            co_await engine::Wait(loadingTime);

            // Others may have emptied the storage meanwhile: take what is there now, so the storage
            // never goes below zero.
            cashAfterTransfer = elevator->Property().cash;
            // If only 120 of the expected 300 remain, 120 are taken; if the storage has grown, the
            // capacity still limits the load.
            const double taken = std::max(0.0, std::min(cashAfterTransfer, capacity));
            if (taken > 0) {
                elevator->SetCash(-taken);
                totalCashTransfer = taken;
                cashIconVisible = true;
                cashLabel.text = Utilities::FormatCash(taken);
                carryingOreVisible = true;
            }
            // Closes the Collect(true) above even when nothing was left to take.
            elevator->Collect(false);
        }

        phase = Phase::WalkingBack;
        transform.TurnAround();
        Animate(Constant::walk, static_cast<float>(warehouse->Boosts().walkingSpeed));
        co_await WalkTo(gatheringPoint);

        phase = Phase::Unloading;
        Animate(Constant::idle, 1);
        // The rate is read afresh, so a loading boost gained on the way back shortens the
        // unloading.
        co_await engine::Wait(LoadingWait(totalCashTransfer));
        warehouse->Cash(totalCashTransfer);
        cashLabel.text.clear();
        cashIconVisible = false;
        carryingOreVisible = false;
        // The second turn of the trip undoes the first, so the next one starts out facing the same
        // way.
        transform.TurnAround();
        if (warehouse->HasManager()) continue;

        phase = Phase::WalkingToRest;
        Animate(Constant::walk, static_cast<float>(warehouse->Boosts().walkingSpeed));
        co_await WalkTo(restingPosition);
        // Asked again because a manager may have arrived during the walk; the next trip then
        // starts from the resting place.
        if (warehouse->HasManager()) continue;

        // Settled before reporting in: the report may send this transporter out again at once.
        phase = Phase::Resting;
        isIdle = true;
        Animate(Constant::idle, 1);
        warehouse->IdleTransporter();
        co_return;
    }
}

// The walk gets the addresses of the position and the speed, so the transporter must stay in place
// while a trip runs.
engine::Walk Transporter::WalkTo(engine::Vector3 target) {
    // The step of a frame is the game time since the last one times the walking speed.
    return {&transform.position, target, &walkingSpeed, engine::StepRule::PositiveProduct};
}
