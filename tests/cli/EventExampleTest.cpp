// The event's example: the whole loop from the popup through the event mine and back to the claims
// and the next event has to keep playing as the README tells it.
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "cli/ScriptRunner.h"
#include "core/EventConfigurationLoader.h"
#include "core/MineLayoutLoader.h"
#include "core/MissionConfigurationLoader.h"
#include "core/SettingLoader.h"
#include "engine/Json.h"
#include "support/TestPaths.h"

namespace {

TEST(EventExampleTest, TheRunGoesOnAcrossVisitsEarnsWhileAwayItsPointsAreClaimedOnceAndTheNextEventStartsOver) {
    const auto source = testing_support::SourceDir();
    const Setting setting = LoadSetting(source / "data" / "setting.json");
    const MineLayout layout = LoadMineLayout(source / "data" / "scenes" / "game.json");
    const auto missions = LoadMissionConfiguration(source / "data" / "mission.json");
    const auto events = LoadEventConfiguration(source / "data" / "event.json");
    std::ifstream in(source / "examples" / "event.json");
    const auto script = engine::Json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    cli::ScriptRunner runner(setting, layout, script, &missions);
    runner.SetEvents(&events);
    const engine::Json prints = runner.Run(script["steps"]);
    ASSERT_EQ(prints.size(), 8U);

    const engine::Json& popup = prints[0]["event"];
    EXPECT_TRUE(popup["available"].get<bool>());
    EXPECT_TRUE(popup["missions"][0]["selectable"].get<bool>());
    EXPECT_FALSE(popup["missions"][1]["selectable"].get<bool>()) << "Intermediate opens after a run";

    // In the event mine, then back in it after leaving: the same shafts, levels and managers.
    for (std::size_t i : {1U, 2U}) {
        EXPECT_EQ(prints[i]["scene"], "Events");
        ASSERT_EQ(prints[i]["mineShafts"].size(), 2U) << i;
        EXPECT_EQ(prints[i]["mineShafts"][0]["properties"]["level"], missions.mineShaft.maxLevel);
        EXPECT_EQ(prints[i]["managers"]["roster"].size(), 3U);
    }
    EXPECT_EQ(prints[1]["cash"], prints[2]["cash"]);

    // Five hours away count as the event's longest storage, no more; collected undoubled, the
    // coins pay exactly the amount and the offer to collect it again is stored at once.
    const double idle = prints[1]["idleCash"].get<double>();
    ASSERT_GT(idle, 0);
    const double offline = idle * events.general.maxStorageTime;
    EXPECT_EQ(prints[2]["offlineCash"], offline);
    EXPECT_TRUE(prints[2]["popups"]["collect"]["buttons"]["double"].get<bool>());
    const engine::Json& collected = prints[3];
    EXPECT_EQ(collected["pickups"]["count"], 0);
    EXPECT_EQ(collected["cash"].get<double>(), prints[2]["cash"].get<double>() + offline);
    EXPECT_TRUE(collected["recollect"]["shown"].get<bool>());
    EXPECT_EQ(collected["recollect"]["amount"], offline);
    EXPECT_EQ(collected["event"]["storedRecollect"]["cash"], offline);
    EXPECT_EQ(collected["event"]["storedCash"], collected["cash"]);
    // The video pays it once more, and the spent offer is stored gone.
    const engine::Json& recollected = prints[4];
    EXPECT_EQ(recollected["cash"].get<double>(), collected["cash"].get<double>() + offline);
    EXPECT_FALSE(recollected["recollect"]["shown"].get<bool>());
    EXPECT_EQ(recollected["event"]["storedRecollect"]["cash"], 0.0);
    EXPECT_EQ(recollected["event"]["storedCash"], recollected["cash"]);

    const engine::Json& complete = prints[5]["popups"]["complete"];
    EXPECT_TRUE(prints[5]["mission"]["complete"].get<bool>());
    const int points = prints[5]["event"]["points"].get<int>();
    EXPECT_EQ(complete["points"], std::to_string(points));
    EXPECT_EQ(complete["totalPoints"], "Total Event Points:  <color=#F1FF00FF>" + std::to_string(points) + "</color>");

    // Back in the main mine: the points, the first reward claimed once (the second claim refused);
    // the event mine's offline cash never reached the main mine's.
    const engine::Json& claimed = prints[6];
    EXPECT_EQ(claimed["scene"], "Game");
    EXPECT_EQ(claimed["event"]["points"], points);
    EXPECT_GE(points, 80);
    EXPECT_LT(points, 120);
    EXPECT_TRUE(claimed["event"]["rewards"][0]["claimed"].get<bool>());
    EXPECT_EQ(claimed["superCash"], 20);
    EXPECT_EQ(claimed["cash"], prints[0]["cash"]);

    const engine::Json& next = prints[7]["event"];
    EXPECT_EQ(next["id"], "event-2");
    EXPECT_EQ(next["points"], 0);
    EXPECT_FALSE(next["rewards"][0]["claimed"].get<bool>());
}

} // namespace
