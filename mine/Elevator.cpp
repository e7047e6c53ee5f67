#include "mine/Elevator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/Constant.h"
#include "core/Utilities.h"
#include "engine/KeyValueStore.h"
#include "features/Collectible.h"
#include "mine/Manager.h"
#include "mine/MineHost.h"
#include "mine/MineShaft.h"
#include "ui/Sound.h"

namespace {

constexpr std::string_view kRockFalling = "RockFalling";

} // namespace

std::string_view Elevator::PhaseName(Phase value) {
    switch (value) {
    case Phase::Idle: return "Idle";
    case Phase::Descending: return "Descending";
    case Phase::Loading: return "Loading";
    case Phase::Ascending: return "Ascending";
    case Phase::Unloading: return "Unloading";
    }
    return "";
}

Elevator::Elevator(MineHost& host_, const MineLayout::Elevator& layout)
    : host(host_), cabinPosition(layout.cabinPosition), self(std::make_shared<Elevator*>(this)),
      seat(host_,
           {boostButton, boostButtonView, boostAura, timerLabel, targetManager, targetManagerFigure, managerNull,
            &tutorialArrow, skillSprite},
           SkillHooks()) {
    cabinTransform.position = layout.cabinPosition;
    // The cable is as long as the floors it reaches; the scene adds them.
    cable.height = 0;
    assistant.clip = std::string(Constant::idle);
    for (auto& arrow : levelUpArrows)
        arrow.active = false;
}

Elevator::~Elevator() {
    // The trip reaches into the elevator; it ends first.
    trip.Stop();
}

void Elevator::Check(const Properties& value) {
    auto fail = [&](std::string_view field, std::string_view rule, auto number) {
        throw std::invalid_argument(fmt::format("Elevator properties: {} must be {}, got {}", field, rule, number));
    };
    auto atLeastZero = [&](std::string_view field, double number) {
        if (!std::isfinite(number) || number < 0) fail(field, "finite and >= 0", number);
    };
    if (value.level < 0) fail("level", ">= 0", value.level);
    atLeastZero("load", value.load);
    atLeastZero("cash", value.cash);
    atLeastZero("loadingSpeed", value.loadingSpeed);
    atLeastZero("totalTransportation", value.totalTransportation);
    if (!std::isfinite(value.movementSpeed) || value.movementSpeed <= 0)
        fail("movementSpeed", "finite and > 0", value.movementSpeed);
}

void Elevator::SetProperty(const Properties& value) {
    Check(value);
    properties = value;
    cashLabel.text = Utilities::FormatCash(properties.cash);
    ShowLevel();
}

void Elevator::ShowLevel() { levelLabel.text = fmt::format("{}{}", Constant::levelEnter, properties.level); }

void Elevator::Initialize(float mineShaftOffset) {
    if (initialized) throw std::logic_error("Elevator::Initialize: the elevator is already initialised");
    initialized = true;

    cabin.Start();
    cabin.Fill(0);
    cabinPosition = cabinTransform.position;
    cabinLabel.text = "0";
    cashLabel.text = Utilities::FormatCash(properties.cash);
    ShowLevel();

    levelButton.onClicked.push_back([this] {
        host.ElevatorPropertyDisplay();
        host.GetSound().Play(Constant::popup);
    });
    managerButton.onClicked.push_back([this] {
        host.GetManager().ManagerPropertyDisplay(*this);
        host.GetSound().Play(Constant::popup);
    });
    appointButton.onClicked.push_back([this] { StartTransport(); });

    elevatorBoost.Refresh();
    seat.Initialize();

    for (std::size_t floor = 0; floor < ShaftCount(); ++floor)
        UpdateCable(static_cast<std::int32_t>(floor), mineShaftOffset, properties.totalTransportation);

    Collectible& collectible = host.GetCollectible();
    collectible.changeAssistantSkin = [weak = std::weak_ptr<Elevator*>(self)](std::int32_t skinID) {
        if (auto elevator = weak.lock()) (*elevator)->ChangeSkin(skinID);
    };
    // Dressed now whatever the tutorial's progress: until the skin is on, its multiplier is 0
    // and the cabin could carry nothing. The tutorial dressing it again later changes nothing.
    ChangeSkin(collectible.Property.assistantSkin);
    // The operator comes out with the tutorial's second step.
    if (host.Rules().tutorialGates && host.Store().GetInt(Constant::tutorial, 0) <= 2) assistantObject.active = false;
}

void Elevator::ShowAssistant() {
    assistantObject.active = true;
    ChangeSkin(host.GetCollectible().Property.assistantSkin);
}

void Elevator::UpdateCable(std::int32_t floor, float mineShaftOffset, double totalTransportation) {
    if (floor < 0 || static_cast<std::size_t>(floor) >= ShaftCount())
        throw std::invalid_argument(
            fmt::format("Elevator::UpdateCable: floor {} has no shaft beside the cable (the mine has {} shafts)", floor,
                        ShaftCount()));
    if (!std::isfinite(totalTransportation) || totalTransportation < 0)
        throw std::invalid_argument(fmt::format(
            "Elevator::UpdateCable: totalTransportation must be finite and >= 0, got {}", totalTransportation));

    cable.height += mineShaftOffset;

    if (host.Rules().floorBoards) {
        FloorBoard board;
        board.transform.position = {cabinPosition.x, ShaftAt(static_cast<std::size_t>(floor)).transform.position.y,
                                    cabinPosition.z};
        board.label.text = fmt::format("{}", floor + 1);
        floorBoards.push_back(std::move(board));
    }

    properties.totalTransportation = totalTransportation;
    if (!transporting && seat.HasManager()) BeginTrip();
}

void Elevator::StartTransport() {
    // `transporting` also guards against a tap that reaches a dead button some other way: two
    // trips at once would serve the same crates twice.
    if (ShaftCount() == 0 || seat.HasManager() || transporting) return;
    transporting = true;
    appointButton.Interactable(false);
    trip = host.GetScheduler().Start(Transport());
}

void Elevator::BeginTrip() {
    transporting = true;
    trip = host.GetScheduler().Start(Transport());
}

std::size_t Elevator::ShaftCount() const { return mineShafts ? mineShafts->size() : 0; }

MineShaft& Elevator::ShaftAt(std::size_t floor) const { return *(*mineShafts)[floor]; }

double Elevator::Capacity() const {
    return properties.load * elevatorBoost.loadExpansion * static_cast<double>(skinEffective);
}

double Elevator::LoadingRate() const {
    return properties.loadingSpeed * elevatorBoost.loadingSpeed * static_cast<double>(skinEffective);
}

float Elevator::LegSpeed() const { return properties.movementSpeed * static_cast<float>(elevatorBoost.movementSpeed); }

engine::Walk Elevator::MoveCabin(engine::Vector3 target) {
    // The frame's length is the game time that passed while waiting for it.
    return {&cabinTransform.position, target, &legSpeed, engine::StepRule::FloatTimeClamped};
}

engine::Sequence Elevator::Transport() {
    engine::Scheduler& scheduler = host.GetScheduler();
    for (;;) {
        const std::uint64_t tripStart = scheduler.Frame();

        runningSound.Stop();
        if (host.Rules().stationSounds && host.GetSound().SoundCheck() <= 0) runningSound.Play();

        cabinLabel.text = "0";
        cashBeforeTransfer = 0;
        totalCashTransport = 0;
        cashAfterTransfer = 0;
        legSpeed = LegSpeed();

        // The count is read each floor, so a shaft unlocked during the descent is served too.
        for (std::size_t i = 0; i < ShaftCount(); ++i) {
            phase = Phase::Descending;
            co_await MoveCabin({cabinTransform.position.x, ShaftAt(i).transform.position.y, cabinTransform.position.z});

            const double crate = ShaftAt(i).Property().cash;
            cashBeforeTransfer = crate;
            const double capacity = Capacity();
            const double rate = LoadingRate();
            // Without a skin (multiplier 0) or with no load or loading speed, nothing can go in:
            // the cabin passes the floor instead of waiting forever or for NaN seconds.
            if (!(crate > 0) || !(capacity > 0) || !(rate > 0)) continue;
            const double waitAmount =
                totalCashTransport + crate <= capacity ? crate : std::max(capacity - totalCashTransport, 0.0);
            transferDuration = waitAmount / rate;
            if (!std::isfinite(transferDuration)) continue;

            phase = Phase::Loading;
            assistant.Play(std::string(Constant::collect));
            ShaftAt(i).CrateAnimation(true);
            co_await engine::Wait(transferDuration);

            MineShaft& shaft = ShaftAt(i);
            shaft.CrateAnimation(false);
            // Miners may have added ore during the wait, and a skill may have changed the
            // capacity; ore is only ever moved, never lost: a cabin that a shrinking capacity
            // left over-full keeps what it holds.
            const double after = std::max(shaft.Property().cash, 0.0);
            cashAfterTransfer = after;
            const double capacityNow = Capacity();
            const double taken = std::min(after, std::max(capacityNow - totalCashTransport, 0.0));
            if (taken > 0) shaft.SetCash(-taken);
            totalCashTransport += taken;

            cabin.Fill(capacityNow > 0 ? static_cast<float>(totalCashTransport / capacityNow) : 1.0F);
            cabinLabel.text = Utilities::FormatCash(totalCashTransport);
            if (totalCashTransport >= capacityNow) break;
        }

        phase = Phase::Ascending;
        legSpeed = LegSpeed();
        co_await MoveCabin(cabinPosition);

        if (totalCashTransport > 0) {
            phase = Phase::Unloading;
            collectUp.Play();
            assistant.Play(std::string(Constant::collect));
            // A skin that lost its multiplier mid-trip unloads at once rather than never.
            const double rate = LoadingRate();
            const double unloading = rate > 0 ? totalCashTransport / rate : 0.0;
            co_await engine::Wait(std::isfinite(unloading) ? unloading : 0.0);
            SetCash(totalCashTransport * elevatorBoost.totalTransport);
            totalCashTransport = 0;
            assistant.Play(std::string(Constant::idle));
            cabinLabel.text = "0";
            cabin.Fill(0);
            collectUp.Stop();
        }
        runningSound.Stop();
        phase = Phase::Idle;

        if (!seat.HasManager()) break;
        // A trip that took no time at all (no distance to travel, nothing to carry) waits a
        // frame before the next, so a managed elevator never spins within one frame.
        if (scheduler.Frame() == tripStart) {
            co_await engine::NextFrame();
            if (!seat.HasManager()) break;
        }
    }
    transporting = false;
    appointButton.Interactable(true);
}

void Elevator::SetCash(double cash) {
    if (!std::isfinite(cash))
        throw std::invalid_argument(fmt::format("Elevator::SetCash: the amount must be finite, got {}", cash));
    properties.cash += cash;
    cashLabel.text = Utilities::FormatCash(properties.cash);
}

void Elevator::Collect(bool value) {
    if (value) {
        ++collect;
    } else {
        // An end without a start would leave the count below zero and the ore falling forever.
        if (collect == 0) return;
        --collect;
    }
    const bool sounds = host.Rules().stationSounds;
    if (collect != 0) {
        if (sounds) host.GetSound().Play(kRockFalling);
        collectDown.Play();
    } else {
        collectDown.Stop();
        if (sounds) host.GetSound().Stop(kRockFalling);
    }
}

void Elevator::ChangeSkin(std::int32_t skinID) {
    const Collectible& collectible = host.GetCollectible();
    collectible.Dress(SkinTYPE::Assistant, skinID, assistantFigure);
    skinEffective = collectible.GetSkinEffective(SkinTYPE::Assistant);
}

void Elevator::CanUpgrade(bool value, std::int32_t level) {
    levelButton.Interactable(value);
    levelUpArrows[0].active = level > 0;
    levelUpArrows[1].active = level > 9;
    levelUpArrows[2].active = level >= 50;
}

void Elevator::Upgrade(const Properties& value) {
    Properties next = properties;
    next.level = value.level;
    next.load = value.load;
    next.loadingSpeed = value.loadingSpeed;
    next.movementSpeed = value.movementSpeed;
    next.totalTransportation = value.totalTransportation;
    Check(next);
    properties = next;
    ShowLevel();
}

void Elevator::ManagerAssign() {
    if (!seat.HasManager())
        throw std::logic_error("Elevator::ManagerAssign: no manager profile was set with SetProfiles");
    seat.Assign();
    if (!transporting && ShaftCount() > 0) BeginTrip();
}

void Elevator::ManagerUnassign() {
    seat.Unassign([this] {
        // The trip under way ends normally and then brings the button back.
        if (transporting) appointButton.Interactable(false);
    });
    elevatorBoost.Refresh();
}

void Elevator::ManagerSkill() { seat.Fire(); }

ManagerSeat::Hooks Elevator::SkillHooks() {
    ManagerSeat::Hooks hooks;
    hooks.applyEffect = [this] { ActiveSkill(); };
    hooks.removeEffect = [this] { EndSkillEffect(); };
    if (host.Rules().allSkills) {
        hooks.eachSecond = ManagerSeat::Payment{Skill::InstantCashToElevatorPerSeconds, [this] { InstantCash(); }};
        hooks.expertSkin = [](const Profile& profile) { return ManagerSeat::ExpertSkin(profile, Position::Elevator); };
    }
    return hooks;
}

void Elevator::ActiveSkill() {
    // A trip under way reads the multipliers as it goes, so the rest of it feels the skill.
    const Profile& manager = *seat.Profiles();
    const std::int32_t e = manager.effective;
    if (!host.Rules().Applies(static_cast<int>(manager.skill))) return;
    switch (manager.skill) {
    case Skill::UpgradeCost:
        elevatorBoost.upgradeCost = e;
        host.CheckUpdateElevator();
        break;
    case Skill::LoadingSpeed: elevatorBoost.loadingSpeed = e; break;
    case Skill::MovementSpeed: elevatorBoost.movementSpeed = e; break;
    case Skill::LoadExpansion: elevatorBoost.loadExpansion = e; break;
    case Skill::MovementSpeedAndLoadingSpeed:
        elevatorBoost.loadingSpeed = e;
        elevatorBoost.movementSpeed = e;
        break;
    case Skill::MultiplyTotalTransportation: elevatorBoost.totalTransport = e; break;
    // The instant cash skill moves ore from its own timer; skills of other stations do nothing.
    default: break;
    }
}

void Elevator::EndSkillEffect() {
    const bool hadDiscount = elevatorBoost.upgradeCost != 0;
    elevatorBoost.Refresh();
    if (hadDiscount || seat.Profiles()->skill == Skill::UpgradeCost) host.CheckUpdateElevator();
}

void Elevator::InstantCash() {
    if (ShaftCount() > 0) LiftFromCrates(properties.loadingSpeed * seat.Profiles()->effective);
}

void Elevator::LiftFromCrates(double amount) {
    if (!(amount > 0)) return;
    double lifted = 0;
    for (std::size_t i = 0; i < ShaftCount() && amount > 0; ++i) {
        MineShaft& shaft = ShaftAt(i);
        const double crate = shaft.Property().cash;
        if (!(crate > 0)) continue;
        const double taken = std::min(amount, crate);
        shaft.SetCash(-taken);
        lifted += taken;
        amount -= taken;
    }
    if (lifted > 0) SetCash(lifted);
}
