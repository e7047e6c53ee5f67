#pragma once
// What the manager roster asks of the mine it hires for: its stations to staff, the hire price
// and draw, the cash a sale brings, the idle income its managers change, the balance of its super
// manager cards, and the scene's screen, notices, sound and rewarded videos. The mine's controller
// implements it.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/Enums.h"

namespace engine {
class Clock;
class KeyValueStore;
} // namespace engine

class Elevator;
class GraphicGame;
class MineShaft;
class Notify;
class SkillBuilder;
class Sound;
class Warehouse;
struct Profile;
struct Setting;

class RosterHost {
public:
    virtual ~RosterHost() = default;

    virtual engine::KeyValueStore& Store() = 0;
    virtual const engine::Clock& GetClock() = 0;
    virtual Sound& GetSound() = 0;
    virtual Notify& GetNotify() = 0;
    virtual GraphicGame& GetGraphic() = 0;
    virtual SkillBuilder& GetSkillBuilder() = 0;

    // The stations a manager can be put on.
    virtual Elevator& GetElevator() = 0;
    virtual Warehouse& GetWarehouse() = 0;
    virtual MineShaft* ShaftAt(std::int32_t floor) = 0;
    virtual const std::vector<std::unique_ptr<MineShaft>>& MineShafts() const = 0;

    // Recruits a manager for a station kind (see Controller::GetManagerProfile).
    virtual std::shared_ptr<Profile> GetManagerProfile(Position position, bool noJunior) = 0;
    virtual void SetCash(double value) = 0;
    virtual double GetIdleCash() const = 0;
    // Managers came or went: the idle income and the hire button follow.
    virtual void UpdateIdleCash() = 0;
    virtual void CheckHireManager() = 0;
    virtual void ShowReward(std::function<void()> onRewarded, std::function<void()> onFailed) = 0;

    // The balance the super manager cards follow (their levels and the values they give). A mine
    // without super managers keeps the default, none: its roster takes no cards and its Experts,
    // should it ever have one, keep the values they were hired with.
    virtual const Setting* SuperManagerBalance() const { return nullptr; }
};
