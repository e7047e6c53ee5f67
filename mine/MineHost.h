#pragma once
// What the stations of the main mine ask of the mine around them: its frame loop and store, the
// shared services of the scene, and the controller operations their buttons and deliveries call.
// The controller implements it; station tests use a small stand-in.

#include "core/Enums.h"
#include "mine/StationRules.h"

namespace engine {
class Clock;
class Scheduler;
class KeyValueStore;
} // namespace engine

class Boost;
class Collectible;
class Elevator;
class JumpCash;
class Manager;
class MineShaft;
class PigletGift;
class SkillBuilder;
class Sound;
class Warehouse;

class MineHost {
public:
    virtual ~MineHost() = default;

    virtual engine::Scheduler& GetScheduler() = 0;
    virtual engine::KeyValueStore& Store() = 0;
    virtual Sound& GetSound() = 0;
    virtual Collectible& GetCollectible() = 0;
    virtual Boost& GetBoost() = 0;
    virtual SkillBuilder& GetSkillBuilder() = 0;
    virtual Manager& GetManager() = 0;
    virtual JumpCash& GetJumpCash() = 0;

    // The mine being played.
    virtual Mineral GetMineral() const = 0;
    // Adds to (or takes from) the player's cash and re-checks every button.
    virtual void SetCash(double value) = 0;
    // The stations' level buttons open their upgrade popups.
    virtual void MineShaftPropertyDisplay(MineShaft& shaft) = 0;
    virtual void ElevatorPropertyDisplay() = 0;
    virtual void WarehousePropertyDisplay() = 0;

    // What the managers' skills need from the mine around their station.
    // The wall clock: skill timers catch up from the time they last started when a station takes
    // its manager.
    virtual const engine::Clock& GetClock() = 0;
    // The shaft on `floor` (0 at the top), or nullptr when the mine has none there; the
    // neighbour-income skill reaches the shafts above and below through it.
    virtual MineShaft* ShaftAt(std::int32_t floor) = 0;
    // The mine's idle income per second.
    virtual double GetIdleCash() const = 0;
    // The piglet whose cooldown a warehouse manager's skill shortens.
    virtual PigletGift& GetPigletGift() = 0;
    // Re-check a station's upgrade affordability after a skill changed its discount.
    virtual void CheckUpdateMineShaft() = 0;
    virtual void CheckUpdateElevator() = 0;
    virtual void CheckUpdateWarehouse() = 0;

    // How this mine's stations differ from the main mine's; the main mine keeps the defaults.
    virtual const StationRules& Rules() const {
        static constexpr StationRules kMainMine{};
        return kMainMine;
    }
};
