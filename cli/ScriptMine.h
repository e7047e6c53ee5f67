#pragma once
// The mine a script's steps act on: the main mine or the daily mission mine, seen through what the
// station steps need of either.

#include <memory>
#include <string_view>
#include <vector>

class Boost;
class Elevator;
class GameApp;
class GraphicGame;
class Manager;
class MineHost;
class MineShaft;
class RosterHost;
class UpgradeFlow;
class Warehouse;
struct Profile;

namespace cli {

// The two mines host the same stations, roster, screen and upgrade flow; a script taps, hires and
// upgrades through them alike. What each mine does its own way (its marker, how its popups all
// close, its back key, its balance) is what an adapter of one mine says.
class ScriptMine {
public:
    // The mine running in `app`, or nullptr between mines (the start-up scene).
    static std::unique_ptr<ScriptMine> Of(GameApp& app);

    virtual ~ScriptMine() = default;
    ScriptMine(const ScriptMine&) = delete;
    ScriptMine& operator=(const ScriptMine&) = delete;

    // How a refusal names the mine: "the main mine", "the mission mine".
    virtual std::string_view Name() const = 0;
    virtual double GetCash() const = 0;
    // The marker's button that buys the next shaft for cash.
    virtual void UnlockShaft() = 0;
    // Every popup the mine's screen closes at once.
    virtual void CloseAllPopup() = 0;
    // The back key (Escape).
    virtual void BackKey() = 0;
    // A made-up Junior's skill strength and timings, from the mine's own balance.
    virtual void GiveJuniorValues(Profile& profile) const = 0;

    const std::vector<std::unique_ptr<MineShaft>>& MineShafts() const;
    Elevator& GetElevator();
    Warehouse& GetWarehouse();
    Manager& GetManager();
    Boost& GetBoost();
    GraphicGame& GetGraphic();
    UpgradeFlow& Upgrades() { return upgrades; }
    // Cash as if earned, through the mine's one cash change.
    void SetCash(double value);
    // Managers came or went.
    void UpdateIdleCash();

protected:
    // Both mines' controllers are the stations' host and the roster's host.
    ScriptMine(MineHost& stations, RosterHost& roster, UpgradeFlow& upgrades);

private:
    MineHost& stations;
    RosterHost& roster;
    UpgradeFlow& upgrades;
};

} // namespace cli
