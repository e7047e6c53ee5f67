// The world map's simulate steps: unlocking, travelling and prestige played from a script.
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/Json.h"
#include "support/ScriptHarness.h"
#include "support/TestPaths.h"

namespace {

using engine::Json;

// Takes Run and Refusal from the shared harness and serves to name the suite.
class WorldMapStepsTest : public testing_support::ScriptHarness {};

TEST_F(WorldMapStepsTest, TheExampleUnlocksTravelsAndPrestiges) {
    std::ifstream in(testing_support::SourceDir() / "examples" / "prestige.json");
    const Json prints = Run(Json::parse(std::string(std::istreambuf_iterator<char>(in), {})));
    // The five prints are stages of one continued game, and later ones are compared with earlier
    // ones, so the count must be right first.
    ASSERT_EQ(prints.size(), 5U);

    // The map of a game with only Gold: Diamond's price, Ruby locked.
    const Json& map = prints[0]["worldMap"];
    // The label "2ac" is the price 2e21 that is taken from the cash on unlocking, checked further
    // down.
    EXPECT_EQ(map["paths"][1]["label"], "2ac");
    EXPECT_TRUE(map["paths"][1]["unlock"].get<bool>());
    EXPECT_TRUE(map["paths"][2]["cover"].get<bool>());
    EXPECT_EQ(map["rows"][0]["multiplier"], "x1");
    EXPECT_TRUE(map["rows"][1].is_null());

    // Unlocked and landed in Diamond, which starts empty at its own multiplier.
    const Json& landed = prints[1];
    EXPECT_TRUE(landed["worldMap"].is_null());
    ASSERT_EQ(landed["mines"].size(), 2U);
    EXPECT_TRUE(landed["mines"][1]["running"].get<bool>());
    EXPECT_EQ(landed["mines"][1]["multiplier"], 10.0);
    EXPECT_EQ(landed["mines"][0]["shafts"], 1);
    // Exact equality, so nothing else may have changed the cash between the two prints.
    EXPECT_EQ(landed["cash"].get<double>(), prints[0]["cash"].get<double>() - 2e21);

    // Gold went on earning while the player was in Diamond.
    const double goldIdle = prints[2]["mines"][0]["idleCash"].get<double>();
    // Stops here if nothing was earned, since the label and the collect bar checked next depend on
    // it.
    ASSERT_GT(goldIdle, 0);
    EXPECT_NE(prints[2]["worldMap"]["paths"][0]["label"], "0");
    EXPECT_TRUE(prints[2]["worldMap"]["collectBar"].get<bool>());

    const Json& popup = prints[3]["worldMap"]["prestigePopup"];
    EXPECT_EQ(popup["mine"], 0);
    // "10ac" is 1e22, the amount the prestige takes from the cash in the last print.
    EXPECT_EQ(popup["resetPrice"], "10ac");
    EXPECT_EQ(popup["resetBeforeIncome"], "x1");
    EXPECT_EQ(popup["resetAfterIncome"], "x2");
    EXPECT_EQ(popup["superCashBonus"], "+50");

    const Json& reset = prints[4];
    EXPECT_EQ(reset["mines"][0]["resetCount"], 1);
    EXPECT_EQ(reset["mines"][0]["shafts"], 0);
    EXPECT_EQ(reset["superCash"], prints[3]["superCash"].get<int>() + 50);
    EXPECT_EQ(reset["cash"].get<double>(), prints[3]["cash"].get<double>() - 1e22);
    // The whole entry for Diamond is compared, so a prestige in Gold may not touch any printed
    // field of the other mine.
    EXPECT_EQ(reset["mines"][1], prints[3]["mines"][1]);
}

TEST_F(WorldMapStepsTest, StepsTheMapCannotTakeAreRefusedByName) {
    // A script paired with words its refusal must contain; some of them include the step's number
    // and name.
    struct Case {
        const char* steps;
        const char* says;
    };
    // Mines open in order: with only mine 0 unlocked, mine 2 is refused as an unlock and mine 1 as
    // a place to enter. Mine 3 does not exist and is refused by its number.
    for (const Case& c : {
             Case{R"([{"do": "prestige"}])", "step 1 (prestige): no prestige popup is open"},
             Case{R"([{"do": "closeMap"}])", "step 1 (closeMap): the world map is not open"},
             Case{R"([{"do": "openMap"}, {"do": "unlockMine", "mine": 2}])", "mine 2 is not the next one to unlock"},
             Case{R"([{"do": "openMap"}, {"do": "enterMine", "mine": 1}])", "mine 1 is not unlocked"},
             Case{R"([{"do": "openMap"}, {"do": "enterMine"}])", "needs \"mine\": 0 (Gold)"},
             Case{R"([{"do": "openMap"}, {"do": "prestigePopup", "mine": 3}])", "\"mine\" must be 0, 1 or 2"},
             Case{R"([{"do": "giveCash"}])", "needs \"amount\" as a number"},
         }) {
        const std::string refusal = Refusal(c.steps);
        EXPECT_NE(refusal.find(c.says), std::string::npos) << refusal;
    }
}

TEST_F(WorldMapStepsTest, UnlockingWithoutTheCashLeavesTheNoticeAndTheMapOpen) {
    // No cash is given, so the starting amount must fall short of the price. This ends in a notice
    // and not in a refusal, which is why the script runs on to its print.
    const Json prints = Run(Json::parse(R"([
        {"do": "openMap"}, {"do": "unlockMine", "mine": 1}, {"do": "print"}
    ])"));
    EXPECT_EQ(prints[0]["labels"]["notification"], "Not enough cash.");
    EXPECT_EQ(prints[0]["mines"].size(), 1U);
    EXPECT_FALSE(prints[0]["worldMap"].is_null());
}

} // namespace
