#include "mine/Miner.h"

#include "core/Constant.h"
#include "features/Collectible.h"
#include "mine/MineHost.h"
#include "mine/MineShaft.h"

std::string_view Miner::PhaseName(Phase phase) {
    switch (phase) {
    case Phase::Resting: return "Resting";
    case Phase::WalkingOut: return "WalkingOut";
    case Phase::Digging: return "Digging";
    case Phase::CarryingBack: return "CarryingBack";
    case Phase::WalkingToRest: return "WalkingToRest";
    }
    return "Unknown";
}

Miner::Miner(engine::Vector3 position) : restingPosition(position), self(std::make_shared<Miner*>(this)) {
    transform.position = position;
}

Miner::~Miner() = default;

void Miner::Initialize(MineShaft& shaft) {
    if (mineShaft != nullptr) return;
    mineShaft = &shaft;
    gatheringPoint = shaft.GatheringPoint();
    // Each miner digs at its own spot, as far from its resting place as the rock face is from
    // the crate, so the miners stand side by side at the face as they do at rest.
    exploitedPoint = transform.position;
    exploitedPoint.x += shaft.ExploitedPoint().x - shaft.GatheringPoint().x;

    Collectible& collectible = shaft.Host().GetCollectible();
    collectible.changeMinerSkin.push_back([weak = std::weak_ptr<Miner*>(self)](std::int32_t id) {
        if (auto alive = weak.lock()) (*alive)->ChangeSkin(id);
    });
    ChangeSkin(collectible.Property.minerSkin);
}

void Miner::ChangeSkin(std::int32_t id) {
    skinID = id;
    if (mineShaft == nullptr) {
        ++figure.poseResets;
        return;
    }
    const Collectible& collectible = mineShaft->Host().GetCollectible();
    collectible.Dress(SkinTYPE::Miner, id, figure);
    skinEffective = collectible.GetSkinEffective(SkinTYPE::Miner);
}

void Miner::StartMining() {
    // Starting a second trip would drop the ore of the first and walk two trips at once.
    if (!isIdle || mineShaft == nullptr) return;
    isIdle = false;
    trip = mineShaft->Host().GetScheduler().Start(Mining());
}

void Miner::Animate(std::string_view clip, float speed) {
    if (mineShaft == nullptr) {
        animator.Play(std::string(clip), speed);
        return;
    }
    const MineShaft::Properties property = mineShaft->Property();
    if (clip == Constant::walk || clip == Constant::collect) {
        walkingSpeed = property.walkingSpeed * speed;
    } else if (clip == Constant::pick || clip == Constant::digging) {
        miningTime = static_cast<float>(property.workerCapacity / (property.miningSpeed * static_cast<double>(speed)));
    }
    animator.Play(std::string(clip), speed);
}

engine::Walk Miner::WalkTo(engine::Vector3 target) {
    // The step length comes from the game time that passed since the last step, so a trip takes
    // the same time at any frame rate.
    return {&transform.position, target, &walkingSpeed, engine::StepRule::Product};
}

engine::Sequence Miner::Mining() {
    // With a manager the trip goes round again from the crate instead of ending; the loop keeps
    // the miner's place in the frame order and its one sequence.
    while (true) {
        phase = Phase::WalkingOut;
        Animate(Constant::walk, static_cast<float>(mineShaft->Boosts().walkingSpeed));
        co_await WalkTo(exploitedPoint);

        phase = Phase::Digging;
        const auto miningBoost = static_cast<float>(mineShaft->Boosts().miningSpeed);
        Animate(skinID == 1 ? Constant::pick : Constant::digging, miningBoost);
        co_await engine::Wait(miningTime);

        phase = Phase::CarryingBack;
        transform.TurnAround();
        Animate(Constant::collect, static_cast<float>(mineShaft->Boosts().walkingSpeed));
        co_await WalkTo(gatheringPoint);

        transform.TurnAround();
        // Everything read now: a skin, level or skill change during the trip counts for this load.
        const double load = mineShaft->Property().workerCapacity * static_cast<double>(skinEffective) *
                            static_cast<double>(mineShaft->Boosts().bonusTotalExtraction);
        mineShaft->SetCash(load);
        if (mineShaft->HasManager()) continue;

        phase = Phase::WalkingToRest;
        Animate(Constant::walk, static_cast<float>(mineShaft->Boosts().walkingSpeed));
        co_await WalkTo(restingPosition);
        if (mineShaft->HasManager()) continue;

        isIdle = true;
        phase = Phase::Resting;
        animator.Play(std::string(Constant::idle), 1);
        // Told last: the shaft may send this miner straight out again, which ends this sequence.
        mineShaft->IdleMiner();
        co_return;
    }
}
