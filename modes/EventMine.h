#pragma once
// The event mine, scene "Events": the mission mine's stations, upgrades and popups with a run
// kept in the event's save between visits, pauses and restarts, and a completed run paying event
// points instead of a reward in the main save.

#include <cstdint>

#include "core/EventConfiguration.h"
#include "core/EventSystem.h"
#include "modes/MissionController.h"

class GameApp;
struct MineLayout;

namespace engine {
class Random;
class SceneManager;
} // namespace engine

namespace event {

class Database;

class MineRun final : public mission::Controller::Run {
public:
    static constexpr const char* sceneName = "Events";

    // Everything outlives the run.
    MineRun(Database& database, const Configuration& events, const mission::Configuration& balance,
            engine::Random& random);

    std::int32_t UnlockCondition() override;
    mission::Controller::SavedRun Load() override;
    void Save(const mission::Controller::SavedRun& run) override;
    Paid Complete(const mission::Controller::SavedRun& run) override;
    void Claim() override;
    const char* BoostPosition() const override { return "BoostIncomeEvent"; }
    // A barrier below every block of the stations' floorStep shafts, timed by the event's table.
    std::int32_t FloorStep() const override { return balance.mineShaft.floorStep; }
    std::size_t FenceCount() const override { return events.blockUnlockAtFloor.size(); }
    FenceProperties GetFenceProperties(std::int32_t floor) const override { return system.GetFenceProperties(floor); }
    OfflineIncome::Terms Offline() const override;

private:
    Database& database;
    const Configuration& events;
    const mission::Configuration& balance;
    engine::Random& random;
    System system;
};

// Makes "Events" one of the app's scenes; the balance, the layout and the event file outlive the
// app, and the app's event store must exist by the time the scene opens.
void RegisterScene(GameApp& app, const mission::Configuration& balance, const MineLayout& layout,
                   const Configuration& events);

} // namespace event
