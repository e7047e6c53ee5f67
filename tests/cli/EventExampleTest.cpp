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
#include "ui/ViewTree.h"
#include "view/ViewStage.h"

namespace {

// The shipped data and one example, with a runner that plays it.
struct Example {
    explicit Example(const char* name) : script(Read(source / "examples" / name)) { runner.SetEvents(&events); }
    static engine::Json Read(const std::filesystem::path& path) {
        std::ifstream in(path);
        return engine::Json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    }
    std::filesystem::path source = testing_support::SourceDir();
    Setting setting = LoadSetting(source / "data" / "setting.json");
    MineLayout layout = LoadMineLayout(source / "data" / "scenes" / "game.json");
    mission::Configuration missions = LoadMissionConfiguration(source / "data" / "mission.json");
    event::Configuration events = LoadEventConfiguration(source / "data" / "event.json");
    engine::Json script;
    cli::ScriptRunner runner{setting, layout, script, &missions};
};

engine::Json PlayExample(const char* name) {
    Example example(name);
    return example.runner.Run(example.script["steps"]);
}

TEST(EventExampleTest, TheRunGoesOnAcrossVisitsEarnsWhileAwayItsPointsAreClaimedOnceAndTheNextEventStartsOver) {
    Example example("event.json");
    const auto& missions = example.missions;
    const auto& events = example.events;
    const engine::Json prints = example.runner.Run(example.script["steps"]);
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

// The event mine's first barrier: paid, shortened by a video, cleared while the player was away
// for two hours, then opened for the next block.
TEST(EventExampleTest, TheEventMinesBarrierIsPaidClearedWhileAwayAndOpened) {
    const engine::Json prints = PlayExample("event-barrier.json");
    ASSERT_EQ(prints.size(), 4U);
    const engine::Json& standing = prints[0]["barrier"];
    EXPECT_EQ(standing["state"], "standing");
    EXPECT_EQ(standing["labels"]["duration"], "10m");
    EXPECT_FALSE(standing["buttons"]["superCash"]["interactable"].get<bool>()) << "no super cash skip here";

    const engine::Json& removing = prints[1]["barrier"];
    EXPECT_EQ(removing["state"], "removing");
    EXPECT_EQ(prints[1]["cash"].get<double>(),
              prints[0]["cash"].get<double>() - standing["properties"]["cashPrice"].get<double>());
    // Ten seconds and one video of two minutes off the ten.
    EXPECT_EQ(removing["properties"]["remaining"], 600 - 10 - 120 - 1);

    EXPECT_EQ(prints[2]["barrier"]["state"], "cleared");
    EXPECT_TRUE(prints[2]["barrier"]["buttons"]["unlock"]["shown"].get<bool>());
    EXPECT_TRUE(prints[3]["barrier"].is_null());
    EXPECT_EQ(prints[3]["mineShafts"].size(), 6U) << "the next block is open";
}

// The window shows the event mine's barrier as the main mine's, with the video offer only, and
// its transporters walking rather than riding a belt.
TEST(EventExampleTest, TheWindowShowsTheEventMinesBarrierAndWalkingTransporters) {
    Example example("event-barrier.json");
    engine::Json steps = engine::Json::array();
    int prints = 0;
    for (const auto& step : example.script["steps"]) {
        steps.push_back(step);
        if (step["do"] == "print" && ++prints == 2) break;
    }
    example.runner.Run(steps);
    ViewStage stage(example.runner.Game());
    stage.Build(0);
    EXPECT_NE(stage.Tree().Find("transporter.0"), nullptr);
    EXPECT_EQ(stage.Tree().Find("box.0"), nullptr);
    // Down to the fifth shaft, where the barrier stands.
    stage.Camera().position.y -= 10;
    stage.Build(0);
    const ViewTree& tree = stage.Tree();
    EXPECT_NE(tree.Find("fence.0"), nullptr);
    ASSERT_NE(tree.Find("fence.0.video"), nullptr);
    EXPECT_EQ(tree.Find("fence.0.video")->text, "-2m");
    EXPECT_EQ(tree.Find("fence.0.superCash"), nullptr);
}

} // namespace
