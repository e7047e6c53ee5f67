#pragma once
// The whole game with the daily mission mine registered, and a way into it: a main save whose
// mission was started, then the start-up scene opens "Cheese".

#include <stdexcept>

#include "core/MissionConfigurationLoader.h"
#include "modes/MissionScene.h"
#include "support/GameHarness.h"
#include "support/TestPaths.h"

namespace testing_support {

class MissionHarness : public GameHarness {
public:
    MissionHarness() : configuration(LoadMissionConfiguration(SourceDir() / "data" / "mission.json")) {
        mission::RegisterScene(app, configuration, layout);
    }

    // A main save with `mines` owned mines whose mission of `type` was started with that reward.
    static Database::Data StartedMission(MissionTYPE type, double cashBonus, std::int32_t superCashBonus,
                                         std::size_t mines = 1) {
        Database::Data data;
        data.Initialize();
        while (data.mine.size() < mines)
            data.mine.push_back(data.mine.front());
        data.mission = true;
        data.cash = 1000;
        data.superCash = 10;
        data.quest.cashBonus = cashBonus;
        data.quest.superCashBonus = superCashBonus;
        data.quest.missionTYPE = type;
        data.quest.missionState = MissionState::Received;
        data.quest.currentMissionTime = "2026-12-24 10:00:00";
        return data;
    }

    // Starts the app (or finishes the change of scene under way) and runs until "Cheese" is open.
    mission::Scene& EnterMission() {
        if (app.SceneName().empty()) app.Start();
        for (int i = 0; i < 100000 && app.SceneName() != mission::Scene::sceneName; ++i)
            RunFrames(1);
        return Mission();
    }

    mission::Scene& Mission() {
        auto* scene = dynamic_cast<mission::Scene*>(app.Scenes().Current());
        if (!scene) throw std::logic_error("MissionHarness: the mission mine is not open");
        return *scene;
    }

    mission::Configuration configuration;
};

} // namespace testing_support
