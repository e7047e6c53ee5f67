// The simulate steps and printout of the rating popup, the leaderboard, the more-games popup and
// the reminders, as the example plays them; and the steps they refuse.
#include <string>

#include <gtest/gtest.h>

#include "cli/ScriptRunner.h"
#include "cli/ScriptSettings.h"
#include "core/MineLayoutLoader.h"
#include "core/SettingLoader.h"
#include "engine/Json.h"
#include "services/PlatformSettings.h"
#include "support/TestPaths.h"

namespace {

using engine::Json;

// Each test gets its own setting, layout and platform, and each Run builds a new runner over them,
// so no play state carries over from one script to the next.
class ServicesScriptTest : public testing::Test {
protected:
    // A script is either a bare array of steps or an object that holds options beside its steps.
    // Only an object can carry options, so an array hands the runner an empty object in their
    // place.
    Json Run(const Json& script) {
        cli::ScriptRunner runner(setting, layout, script.is_object() ? script : Json::object(), nullptr, nullptr,
                                 nullptr, &platform);
        return runner.Run(script);
    }
    // Gives the text of the refusal, or "accepted" when the script runs through. A search for the
    // expected words then fails on an accepted script. Only std::invalid_argument counts as a
    // refusal; other exceptions escape and fail the test.
    std::string Refusal(const char* steps) {
        try {
            Run(Json::parse(steps));
        } catch (const std::invalid_argument& e) {
            return e.what();
        }
        return "accepted";
    }

    Setting setting = LoadSetting(testing_support::SourceDir() / "data" / "setting.json");
    MineLayout layout = LoadMineLayout(testing_support::SourceDir() / "data" / "scenes" / "game.json");
    PlatformSettings platform = PlatformSettings::Load(testing_support::SourceDir() / "data" / "services.json");
};

TEST_F(ServicesScriptTest, TheExampleRatesLowRetriesTheSignInAndLeavesOneSetOfReminders) {
    const Json prints =
        Run(engine::ParseJson(cli::ReadFile(testing_support::SourceDir() / "examples" / "services.json")));
    // The checks below index the prints by position, so a wrong count has to stop the test here.
    ASSERT_EQ(prints.size(), 7U);
    EXPECT_EQ(prints[0]["rating"]["open"], true);
    EXPECT_EQ(prints[1]["rating"]["layout"], "notGood");
    // Three names followed by two nulls stand for a rating of three out of five.
    EXPECT_EQ(prints[1]["rating"]["stars"],
              Json::parse(R"(["Rating Star", "Rating Star", "Rating Star", null, null])"));
    EXPECT_EQ(prints[1]["rating"]["opened"], Json::array());
    // Levels bought before a sign-in are dropped; the button's retry reports the total.
    EXPECT_EQ(prints[2]["leaderboard"]["best"], Json::array());
    EXPECT_EQ(prints[2]["leaderboard"]["signIns"], 2);
    EXPECT_EQ(prints[3]["leaderboard"]["screen"], true);
    // Compared with the total in the same print, so the check holds whatever level the example
    // reaches.
    EXPECT_EQ(prints[3]["leaderboard"]["best"][0]["score"], prints[3]["leaderboard"]["totalLevel"]);
    EXPECT_EQ(prints[3]["leaderboard"]["best"][0]["date"], "2026-12-24");
    EXPECT_EQ(prints[4]["moreGames"]["open"], true);
    EXPECT_EQ(prints[4]["moreGames"]["games"].size(), platform.moreGames.size());
    // Two pauses in a row leave one set; the full storage names the mine's cash.
    const Json& set = prints[5]["reminders"];
    ASSERT_EQ(set.size(), 3U);
    // The times are in seconds: 86400 is 24 hours and 28800 is 8 hours.
    EXPECT_EQ(set[0]["seconds"], 86400);
    EXPECT_EQ(set[1]["seconds"], 28800);
    EXPECT_EQ(set[2]["title"], "Miners storage is full.");
    EXPECT_NE(set[2]["message"], "Comeback and collect 0");
    EXPECT_EQ(prints[6]["reminders"], Json::array());
}

TEST_F(ServicesScriptTest, FiveStarsOpenTheConfiguredStorePage) {
    // The five unlocks bring the rating popup up; without it the rate step is refused, as the next
    // test shows.
    const Json prints = Run(Json::parse(R"([{"do": "giveCash", "amount": 100000},
        {"do": "unlockShaft"}, {"do": "unlockShaft"}, {"do": "unlockShaft"}, {"do": "unlockShaft"},
        {"do": "unlockShaft"}, {"do": "rate", "stars": 5}, {"do": "advance", "seconds": 1}, {"do": "print"}])"));
    EXPECT_EQ(prints[0]["rating"]["opened"], Json::array({platform.storePage}));
    EXPECT_EQ(prints[0]["rating"]["open"], false);
    EXPECT_EQ(prints[0]["rating"]["rated"], true);
}

TEST_F(ServicesScriptTest, StepsOnScreensThatAreNotOpenAreRefused) {
    EXPECT_NE(Refusal(R"([{"do": "rate", "stars": 3}])").find("the rating popup is not open"), std::string::npos);
    EXPECT_NE(Refusal(R"([{"do": "closeLeaderboard"}])").find("not open"), std::string::npos);
    EXPECT_NE(Refusal(R"([{"do": "closeMoreGames"}])").find("not open"), std::string::npos);
    EXPECT_NE(Refusal(R"([{"do": "signInAnswer"}])").find("\"answer\""), std::string::npos);
    // The popup is brought up first, since otherwise the step would be refused for the closed
    // popup and the star range would not be what is tested.
    const char* sixStars = R"([{"do": "giveCash", "amount": 100000}, {"do": "unlockShaft"}, {"do": "unlockShaft"},
        {"do": "unlockShaft"}, {"do": "unlockShaft"}, {"do": "unlockShaft"}, {"do": "rate", "stars": 6}])";
    EXPECT_NE(Refusal(sixStars).find("1 to 5"), std::string::npos);
}

} // namespace
