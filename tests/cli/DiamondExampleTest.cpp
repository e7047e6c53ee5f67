// The example that shows the Diamond mine's look: it has to keep landing in a working Diamond mine.
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "cli/ScriptRunner.h"
#include "core/MineLayoutLoader.h"
#include "core/SettingLoader.h"
#include "engine/Json.h"
#include "support/TestPaths.h"

namespace {

// Plays the shipped example through a script runner and checks the single print it leaves: the
// main game scene, two mines with the second one running, and three shafts. The runner is built
// with the whole script and then given just its steps.
TEST(DiamondExampleTest, OpensTheDiamondMineWithThreeShafts) {
    const auto source = testing_support::SourceDir();
    const Setting setting = LoadSetting(source / "data" / "setting.json");
    const MineLayout layout = LoadMineLayout(source / "data" / "scenes" / "game.json");
    std::ifstream in(source / "examples" / "diamond-mine.json");
    const auto script = engine::Json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    cli::ScriptRunner runner(setting, layout, script);
    const engine::Json prints = runner.Run(script["steps"]);
    // Stops the test here if the count is off, because the checks below read the first print.
    ASSERT_EQ(prints.size(), 1U);
    const engine::Json& mine = prints[0];
    EXPECT_EQ(mine["scene"], "Game");
    ASSERT_EQ(mine["mines"].size(), 2U);
    EXPECT_TRUE(mine["mines"][1]["running"].get<bool>());
    EXPECT_EQ(mine["mineShafts"].size(), 3U);
}

} // namespace
