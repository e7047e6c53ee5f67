#pragma once
// One miner of a shaft: walks from its resting place to its own spot at the rock face, digs a
// load, carries it to the shaft's crate and goes back to rest (or straight out again when the
// shaft has a manager).

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/Geometry.h"
#include "engine/SceneObjects.h"
#include "engine/Scheduler.h"
#include "engine/Sequence.h"

class MineShaft;

class Miner {
public:
    // What the miner is doing, for the front-end and the simulation printout.
    enum class Phase : std::uint8_t { Resting, WalkingOut, Digging, CarryingBack, WalkingToRest };
    static std::string_view PhaseName(Phase phase);

    // The miner comes into being standing at `position`, which becomes its resting place.
    explicit Miner(engine::Vector3 position);
    ~Miner();
    // The running trip and the skin listener point at this miner.
    Miner(const Miner&) = delete;
    Miner& operator=(const Miner&) = delete;
    Miner(Miner&&) = delete;
    Miner& operator=(Miner&&) = delete;

    // Joins the shaft: takes its points, listens for miner skin changes and dresses in the
    // skin selected now. Once only.
    void Initialize(MineShaft& mineShaft);
    // Dresses in the catalogue's look of that miner skin; an id the catalogue lacks keeps the
    // current look. The production multiplier is that of the equipped miner skin.
    void ChangeSkin(std::int32_t skinID);
    // Sends a resting miner on a trip. A miner already under way is not disturbed.
    void StartMining();
    // Plays a clip at a boost speed; the walking speed or the dig time follows the same boost.
    void Animate(std::string_view clip, float speed);

    bool IsIdle() const { return isIdle; }
    Phase CurrentPhase() const { return phase; }
    std::int32_t SkinID() const { return skinID; }
    float SkinEffective() const { return skinEffective; }
    float WalkingSpeed() const { return walkingSpeed; }
    float MiningTime() const { return miningTime; }
    engine::Vector3 RestingPosition() const { return restingPosition; }
    engine::Vector3 GatheringPoint() const { return gatheringPoint; }
    engine::Vector3 ExploitedPoint() const { return exploitedPoint; }

    // The miner's node: position, and yaw = the turn of its picture (180 while it carries ore
    // back toward the crate).
    engine::Transform transform;
    engine::Animator animator;
    engine::Figure figure;

private:
    // The trip as a timed sequence; with a manager it loops from the crate without resting.
    engine::Sequence Mining();
    // Walks straight to the target at the current walking speed, one step per frame.
    engine::Walk WalkTo(engine::Vector3 target);

    MineShaft* mineShaft = nullptr;
    engine::Vector3 gatheringPoint;
    engine::Vector3 exploitedPoint;
    engine::Vector3 restingPosition;
    std::int32_t skinID = 0;
    float skinEffective = 1;
    float walkingSpeed = 0;
    float miningTime = 0;
    bool isIdle = true;
    Phase phase = Phase::Resting;

    // The skin listener stays with the collectibles after the miner is gone; it reaches the
    // miner only through this.
    std::shared_ptr<Miner*> self;
    // Declared last: stopping the trip first when the miner goes away.
    engine::SequenceHandle trip;
};
