// Scripts that boost income: boost items given, stacked and used from the inventory, a boost
// video watched from the boost popup, and what the printed state shows of them.
#include "cli/ScriptRunner.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/MineLayoutLoader.h"
#include "core/SettingLoader.h"
#include "support/TestPaths.h"

namespace {

using engine::Json;

// Plays boost scripts in a game of their own and checks either the printed state or the wording of
// a refusal. Run parses the steps, hands them to a new ScriptRunner and returns one Json entry for
// each print step; Refusal goes through Run and turns the exception into text. Both draw on the
// setting and layout held by the fixture, which gtest builds anew for each test, so no inventory
// or boost carries over from one script to the next.
class BoostScriptTest : public testing::Test {
protected:
    Json Run(const char* steps) {
        cli::ScriptRunner runner(setting, layout, Json::object());
        return runner.Run(Json::parse(steps));
    }
    // Gives "accepted" when nothing is thrown, so a script that wrongly plays to its end fails the
    // text search and shows that word. Other exception types pass through and fail the test
    // themselves.
    std::string Refusal(const char* steps) {
        try {
            Run(steps);
        } catch (const std::invalid_argument& e) {
            return e.what();
        }
        return "accepted";
    }

    Setting setting = LoadSetting(testing_support::SourceDir() / "data" / "setting.json");
    MineLayout layout = LoadMineLayout(testing_support::SourceDir() / "data" / "scenes" / "game.json");
};

TEST_F(BoostScriptTest, ItemsStackAreUsedAndAVideoMultipliesTheirSum) {
    // The networks load their first videos in the first seconds.
    const Json prints = Run(R"([
        {"do": "advance", "seconds": 2},
        {"do": "giveItem", "duration": 1800, "effective": 2, "count": 1},
        {"do": "giveItem", "duration": 1800, "effective": 2},
        {"do": "giveItem", "duration": 3600, "effective": 3},
        {"do": "open", "popup": "inventory"},
        {"do": "print"},
        {"do": "useItem", "slot": 0},
        {"do": "useItem", "slot": 1},
        {"do": "close", "popup": "inventory"},
        {"do": "open", "popup": "boost"},
        {"do": "boostVideo"},
        {"do": "watchVideo"},
        {"do": "advance", "seconds": 1},
        {"do": "print"}
    ])");
    ASSERT_EQ(prints.size(), 2U);
    const Json& slots = prints[0]["inventory"]["slots"];
    // Three gifts fill two slots: the first two agree in duration and effect and share one, and
    // the gift without a count adds one, hence 1 + 1 = "Left: 2".
    ASSERT_EQ(slots.size(), 2U);
    EXPECT_TRUE(prints[0]["inventory"]["open"].get<bool>());
    EXPECT_EQ(slots[0]["value"], "30m");
    EXPECT_EQ(slots[0]["count"], "Left: 2");
    EXPECT_EQ(slots[1]["value"], "1h");

    const Json& after = prints[1];
    EXPECT_EQ(after["inventory"]["slots"][0]["count"], "Left: 1");
    // The only 1h item was used, yet its slot stays in the list and is merely hidden.
    EXPECT_FALSE(after["inventory"]["slots"][1]["shown"].get<bool>());
    const Json& boost = after["boost"];
    // x2 and x3 items add to x5; the video doubles the sum.
    EXPECT_EQ(boost["total"], 10.0);
    EXPECT_EQ(boost["labels"]["total"], "x10");
    ASSERT_EQ(boost["items"].size(), 2U);
    EXPECT_EQ(boost["items"][0]["effective"], 2);
    EXPECT_EQ(boost["items"][0]["maintant"], 1800);
    // Time moves on after the item is used, so the remainder must be below the full 1800 seconds
    // that maintant still holds.
    EXPECT_LT(boost["items"][0]["remaining"].get<int>(), 1800);
    EXPECT_GT(boost["video"]["remaining"].get<int>(), 0);
    EXPECT_EQ(boost["popup"]["effectiveBonus"], "x2 income");
    EXPECT_TRUE(boost["border"].get<bool>());
    const Json paid{{"name", "ads_revenue"}, {"parameters", {{"position", "BoostIncome"}}}};
    bool reported = false;
    // Other events may stand in the list, so it is searched for one equal in name and parameters.
    for (const Json& event : after["analytics"])
        reported = reported || event == paid;
    EXPECT_TRUE(reported);
}

TEST_F(BoostScriptTest, BoostStepsSayWhyTheyCannotApply) {
    struct Case {
        const char* steps;
        const char* says;
    };
    // Steps count from 1. A slot never filled and a slot used up are told apart: in the fourth
    // case step 2 takes the only item, so step 3 finds slot 0 empty.
    for (const Case& c : {
             Case{R"([{"do": "giveItem", "duration": 60}])", "step 1 (giveItem): needs \"effective\""},
             Case{R"([{"do": "giveItem", "effective": 2, "count": 0}])", "\"count\" must be 1 or more"},
             Case{R"([{"do": "useItem", "slot": 0}])", "step 1 (useItem): there is no slot 0 (the inventory has 0)"},
             Case{R"([{"do": "giveItem", "effective": 2}, {"do": "useItem", "slot": 0}, {"do": "useItem", "slot": 0}])",
                  "step 3 (useItem): slot 0 is empty"},
             Case{R"([{"do": "boostVideo"}])", "step 1 (boostVideo): the boost popup is not open"},
         }) {
        EXPECT_NE(Refusal(c.steps).find(c.says), std::string::npos) << Refusal(c.steps);
    }
}

} // namespace
