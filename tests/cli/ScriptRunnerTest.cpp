// Scripts that spend: opening the upgrade popups, choosing a step, buying, unlocking a shaft for
// super cash with its question, and the back key, with the popups in the printed state; hiring,
// assigning and selling managers, firing skills, clearing a barrier and collecting offline cash.
#include "cli/ScriptRunner.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/MineLayoutLoader.h"
#include "core/SettingLoader.h"
#include "core/Utilities.h"
#include "game/Controller.h"
#include "game/GameApp.h"
#include "mine/Fence.h"
#include "support/TestPaths.h"

namespace {

using engine::Json;

// Each Run builds a fresh runner, so nothing carries over from one script to the next. The balance
// and layout are the shipped ones, so a change of prices in data can change what the scripts here
// can afford.
class ScriptRunnerTest : public testing::Test {
protected:
    // A new game; `cash` and `superCash` above 0 are given to it before the first step.
    Json Run(const char* steps, double cash = 0, std::int32_t superCash = 0) {
        // The empty object gives the runner no settings of the script's own, such as a seed or a
        // tutorial step.
        cli::ScriptRunner runner(setting, layout, Json::object());
        // If either amount is above 0, both are set: a cash of 1e9 alone also sets the super cash
        // to 0. With both at 0 the new game keeps its own starting amounts.
        if (cash > 0 || superCash > 0) {
            Controller& mine = *runner.Game().MainController();
            mine.SetCash(cash);
            mine.SetSuperCash(superCash);
        }
        return runner.Run(Json::parse(steps));
    }
    // Returns the text of the refusal, or "accepted" if the script ran through. That word contains
    // none of the expected messages, so a script wrongly accepted fails the caller's search. Any
    // other kind of exception is let through and fails the test.
    std::string Refusal(const char* steps, double cash = 0) {
        try {
            Run(steps, cash);
        } catch (const std::invalid_argument& e) {
            return e.what();
        }
        return "accepted";
    }

    Setting setting = LoadSetting(testing_support::SourceDir() / "data" / "setting.json");
    MineLayout layout = LoadMineLayout(testing_support::SourceDir() / "data" / "scenes" / "game.json");
};

// The three prints show the popup with a step of 50, the same popup after one level was bought,
// and the screen after closing it.
TEST_F(ScriptRunnerTest, UpgradePopupsOpenOfferAndBuy) {
    const Json prints = Run(R"([
        {"do": "unlockShaft"},
        {"do": "open", "popup": "mineShaft", "floor": 0},
        {"do": "step", "value": 50},
        {"do": "print"},
        {"do": "step", "value": 1},
        {"do": "upgrade"},
        {"do": "print"},
        {"do": "close"},
        {"do": "print"}
    ])");
    ASSERT_EQ(prints.size(), 3U);
    const Json& offer = prints[0]["popups"];
    EXPECT_EQ(offer["open"], Json::array({"MineShaft"}));
    EXPECT_FALSE(offer["cameraDrag"].get<bool>());
    EXPECT_EQ(offer["mineShaft"]["floor"], 0);
    EXPECT_EQ(offer["mineShaft"]["levels"], "x50 Level");
    EXPECT_EQ(offer["mineShaft"]["step"], 50);
    EXPECT_EQ(offer["mineShaft"]["level"], "Level 1");
    // The step of 50 can be chosen and shown although the new game cannot pay for it; just the
    // button is off. The step of 1 is then affordable and takes the shaft from level 1 to 2.
    EXPECT_FALSE(offer["mineShaft"]["upgradeButton"]["interactable"].get<bool>());

    const Json& bought = prints[1];
    EXPECT_EQ(bought["mineShafts"][0]["properties"]["level"], 2);
    EXPECT_LT(bought["cash"].get<double>(), prints[0]["cash"].get<double>());
    EXPECT_EQ(bought["popups"]["mineShaft"]["level"], "Level 2");

    EXPECT_EQ(prints[2]["popups"]["open"], Json::array());
    // A closed popup leaves no entry of its own in the print, and the camera can be dragged again.
    EXPECT_FALSE(prints[2]["popups"].contains("mineShaft"));
    EXPECT_TRUE(prints[2]["popups"]["cameraDrag"].get<bool>());
}

// A script may end with the game in the background: closing it then schedules its reminders with
// the runner's, which must still be there (the sanitizer build sees a use after they are gone).
TEST_F(ScriptRunnerTest, AScriptEndingWithTheGamePausedClosesCleanly) {
    // The pause has no resume after it, so the runner is destroyed with the game still paused.
    const Json prints = Run(R"([{"do": "advance", "seconds": 5}, {"do": "pause"}, {"do": "print"}])");
    ASSERT_EQ(prints.size(), 1U);
}

TEST_F(ScriptRunnerTest, QuestionsAreAnsweredByTheScript) {
    const Json prints = Run(R"([
        {"do": "unlockShaftSuperCash"},
        {"do": "print"},
        {"do": "open", "popup": "settings"},
        {"do": "back"},
        {"do": "back"},
        {"do": "print"},
        {"do": "confirm", "answer": false},
        {"do": "print"}
    ])");
    // With too little super cash there is a notification and no question, so this script has
    // nothing to confirm at that point.
    EXPECT_EQ(prints[0]["labels"]["notification"], "Not enough super cash.");
    // The first back closes the settings, and the second finds nothing open and asks whether to
    // leave. Answering false takes the question away and the script goes on.
    EXPECT_TRUE(prints[1]["popups"]["exitQuestion"].get<bool>());
    EXPECT_EQ(prints[1]["popups"]["open"], Json::array());
    EXPECT_FALSE(prints[2]["popups"]["exitQuestion"].get<bool>());
}

// Two videos are started from the settings: the first is closed early, the second watched to its
// end. The five seconds between them give the next video time to load.
TEST_F(ScriptRunnerTest, AVideoWatchedToTheEndPaysAndIsReported) {
    // The networks load their first videos in the first seconds.
    const Json prints = Run(R"([
        {"do": "advance", "seconds": 2},
        {"do": "open", "popup": "settings"},
        {"do": "supportUs"},
        {"do": "print"},
        {"do": "closeVideo"},
        {"do": "advance", "seconds": 5},
        {"do": "supportUs"},
        {"do": "watchVideo"},
        {"do": "advance", "seconds": 1},
        {"do": "print"}
    ])");
    ASSERT_FALSE(prints[0]["video"].is_null());
    // The misspelt names are the ones the program reports, so they must stay as they are here.
    const Json opened{{"name", "seasion_action"}, {"parameters", {{"first_seasion", "1"}, {"screen_ui", "Setting"}}}};
    EXPECT_EQ(prints[0]["analytics"], Json::array({opened}));
    EXPECT_TRUE(prints[1]["video"].is_null());
    EXPECT_EQ(prints[1]["labels"]["notification"], "Thank you for your support!!!");
    // Only the video watched to its end paid.
    const Json paid{{"name", "ads_revenue"}, {"parameters", {{"position", "SupportUsAds"}}}};
    // A print lists the events since the print before it. The opening event is therefore not
    // repeated, and neither the closed video nor the second start adds one.
    EXPECT_EQ(prints[1]["analytics"], Json::array({paid}));
}

TEST_F(ScriptRunnerTest, StepsThatCannotBeDoneAreRefusedByName) {
    struct Case {
        const char* steps;
        const char* says;
    };
    // Steps are counted from 1 in the messages. The last cases meet different limits: 1.5e17
    // seconds are 9e18 frames, which still fit a 64-bit long (about 9.22e18) but are far past the
    // 100000000 a step may play, while 1e300 cannot be converted at all.
    for (const Case& c : {
             Case{R"([{"do": "upgrade"}])", "step 1 (upgrade): no upgrade popup is open"},
             Case{R"([{"do": "open", "popup": "elevator"}, {"do": "step", "value": 7}])",
                  "step 2 (step): needs \"value\": 1, 10, 50 or 0"},
             Case{R"([{"do": "open", "popup": "castle"}])", "\"popup\" must be mineShaft"},
             Case{R"([{"do": "confirm", "answer": true}])", "step 1 (confirm): no question is asked now"},
             Case{R"([{"do": "back"}, {"do": "confirm", "answer": "yes"}])", "needs \"answer\" as true or false"},
             Case{R"([{"do": "watchVideo"}])", "step 1 (watchVideo): no video is on screen"},
             // A new game has 50 cash; the first elevator manager costs 100.
             Case{R"([{"do": "hire", "station": "elevator"}])", "step 1 (hire): the hire costs 100 and the cash is 50"},
             Case{R"([{"do": "hire", "station": "shaft"}])", "\"station\" must be mineShaft, elevator or warehouse"},
             Case{R"([{"do": "hire", "station": "mineShaft", "floor": 3}])", "there is no shaft on floor 3"},
             Case{R"([{"do": "assign", "manager": 0}])", "step 1 (assign): there is no manager 0 (the roster has 0)"},
             Case{R"([{"do": "sell"}])", "needs \"manager\": the manager's index in the printed roster"},
             Case{R"([{"do": "sellByVideo"}])", "no sale is being confirmed"},
             Case{R"([{"do": "skill", "station": "elevator"}])", "step 1 (skill): the elevator has no manager"},
             Case{R"([{"do": "payBarrier"}])", "step 1 (payBarrier): no barrier stands in the way now"},
             Case{R"([{"do": "collect"}])", "step 1 (collect): the collect popup is not open"},
             // Far more frames than a long can hold: refused before the count is converted.
             Case{R"([{"do": "advance", "seconds": 1e300}])", "step 1 (advance): \"seconds\" at 60 frames a second"},
             Case{R"([{"do": "advance", "seconds": 1.5e17}])", "a step plays at most 100000000"},
             Case{R"([{"do": "wait", "seconds": 1e300}])", "step 1 (wait): \"seconds\" may be at most"},
         }) {
        EXPECT_NE(Refusal(c.steps).find(c.says), std::string::npos) << Refusal(c.steps);
    }
}

// One long session, because each part needs the one before: managers to sell, five shafts for the
// barrier, a paid barrier to shorten and skip, and earning stations for the offline cash. The
// large amounts given at the start keep any step from failing for lack of money.
TEST_F(ScriptRunnerTest, ASessionHiresAssignsFiresASkillPaysABarrierAndCollects) {
    // The networks load their first videos in the first seconds.
    const Json prints = Run(R"([
        {"do": "advance", "seconds": 2},
        {"do": "unlockShaft"},
        {"do": "hire", "station": "elevator"},
        {"do": "hire", "station": "warehouse"},
        {"do": "hire", "station": "mineShaft", "floor": 0},
        {"do": "hire", "station": "mineShaft", "floor": 0},
        {"do": "print"},
        {"do": "assign", "manager": 3},
        {"do": "sell", "manager": 2},
        {"do": "print"},
        {"do": "confirm", "answer": true},
        {"do": "skill", "station": "mineShaft", "floor": 0},
        {"do": "print"},
        {"do": "close"},
        {"do": "unlockShaft"}, {"do": "unlockShaft"}, {"do": "unlockShaft"}, {"do": "unlockShaft"},
        {"do": "print"},
        {"do": "payBarrier"},
        {"do": "barrierVideo"},
        {"do": "watchVideo"},
        {"do": "advance", "seconds": 1},
        {"do": "print"},
        {"do": "skipBarrier"},
        {"do": "confirm", "answer": true},
        {"do": "print"},
        {"do": "openBarrier"},
        {"do": "pause"},
        {"do": "wait", "seconds": 600},
        {"do": "resume"},
        {"do": "print"},
        {"do": "advance", "seconds": 5},
        {"do": "collectDouble"},
        {"do": "watchVideo"},
        {"do": "advance", "seconds": 1},
        {"do": "print"},
        {"do": "collect"},
        {"do": "print"}
    ])",
                            1e9, 500);
    // The prints in order: hired, sale asked, sold, barrier standing, removal running, barrier
    // cleared, back from the pause, cash doubled, cash collected. A print added to the script
    // shifts the indexes below.
    ASSERT_EQ(prints.size(), 9U);

    // The first manager of each station takes it over at once; the second shaft manager waits
    // in the popup's unassigned list.
    const Json& hired = prints[0]["managers"];
    ASSERT_EQ(hired["roster"].size(), 4U);
    const char* stations[] = {"elevator", "warehouse", "mineShaft", "mineShaft"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(hired["roster"][i]["index"], i);
        EXPECT_EQ(hired["roster"][i]["station"], stations[i]);
        // Indexes 0, 1 and 2 took over their stations; index 3 found the shaft taken.
        EXPECT_EQ(hired["roster"][i]["assign"], i < 3);
    }
    EXPECT_EQ(hired["popup"]["station"], "mineShaft");
    EXPECT_EQ(hired["popup"]["assigned"][0]["manager"], 2);
    EXPECT_EQ(hired["popup"]["unassigned"][0]["manager"], 3);
    EXPECT_EQ(hired["popup"]["unassigned"][0]["skill"], hired["roster"][3]["skillText"]);
    EXPECT_GT(prints[0]["idleCash"].get<double>(), 0);
    EXPECT_EQ(prints[0]["popups"]["open"], Json::array({"Manager"}));

    // Taking over the shaft sent the manager before into the list, where it can be sold.
    const Json& selling = prints[1]["managers"];
    EXPECT_TRUE(selling["roster"][3]["assign"].get<bool>());
    EXPECT_FALSE(selling["roster"][2]["assign"].get<bool>());
    // The sale waits for its confirmation, so manager 2 is still in the roster in this print.
    EXPECT_EQ(selling["sell"]["manager"], 2);
    const double price = selling["roster"][2]["price"].get<double>();
    EXPECT_EQ(selling["sell"]["price"], Utilities::ConvertCash(price));

    const Json& sold = prints[2];
    EXPECT_EQ(sold["managers"]["roster"].size(), 3U);
    EXPECT_TRUE(sold["managers"]["sell"].is_null());
    // A sale pays half the listed price: a manager listed at 100 brings 50.
    EXPECT_EQ(sold["labels"]["notification"], "Manager sold for " + Utilities::ConvertCash(price / 2) + " cash");
    // No time is played between these two prints, so the sale is the whole difference in cash.
    EXPECT_EQ(sold["cash"].get<double>(), prints[1]["cash"].get<double>() + price / 2);
    // The fired skill runs on the shaft's new manager.
    const Json& timers = sold["managers"]["roster"][2]["timers"];
    // The skill was fired just before the print with no time played since, so its whole duration
    // remains.
    EXPECT_EQ(timers["maintainRemaining"], timers["maintain"]);
    EXPECT_EQ(sold["mineShafts"][0]["manager"]["maintainRemaining"], timers["maintain"]);

    // Five shafts fill the first block: its barrier stands with its price and duration.
    const Json& standing = prints[3]["barrier"];
    // The fields are read below, so a missing barrier has to end the test here.
    ASSERT_FALSE(standing.is_null());
    EXPECT_EQ(standing["state"], "standing");
    const double barrierPrice = standing["properties"]["cashPrice"].get<double>();
    EXPECT_EQ(standing["labels"]["cashPrice"], Utilities::ConvertCash(barrierPrice));
    EXPECT_EQ(standing["labels"]["duration"],
              Utilities::ConvertTime(standing["properties"]["duration"].get<std::int32_t>()));
    EXPECT_TRUE(standing["layout"]["unlock"].get<bool>());

    // Paid, then a video took its seconds off the removal.
    const Json& removing = prints[4]["barrier"];
    EXPECT_EQ(removing["state"], "removing");
    EXPECT_TRUE(removing["layout"]["process"].get<bool>());
    const std::int32_t duration = removing["properties"]["duration"].get<std::int32_t>();
    const std::int32_t reduced = removing["properties"]["reduced"].get<std::int32_t>();
    const std::int32_t remaining = removing["properties"]["remaining"].get<std::int32_t>();
    // The 1 is the second played after the video. A removal of 300 seconds with a video worth 60,
    // for example, would have 239 left.
    EXPECT_EQ(remaining, duration - reduced - 1);
    EXPECT_EQ(removing["labels"]["reducedTime"], "-" + Utilities::ConvertTime(reduced));
    EXPECT_LE(prints[4]["cash"].get<double>(), prints[3]["cash"].get<double>() - barrierPrice);

    // The super cash skip ended it at once; the barrier then waits for its opening tap.
    const Json& cleared = prints[5];
    EXPECT_EQ(cleared["barrier"]["state"], "cleared");
    EXPECT_TRUE(cleared["barrier"]["buttons"]["unlock"]["shown"].get<bool>());
    // The price depends on the time remaining. The values of the print before can be used because
    // no time is played between that print and the skip; a step that advances there would break
    // the comparison.
    const std::int32_t skip =
        Fence::SkipPrice(remaining, duration, removing["properties"]["superCashPrice"].get<std::int32_t>());
    EXPECT_EQ(cleared["superCash"], prints[4]["superCash"].get<std::int32_t>() - skip);

    // Opened; ten minutes away bring the offline cash in the screen's collect popup.
    const Json& back = prints[6];
    EXPECT_TRUE(back["barrier"].is_null());
    const double offline = back["offlineCash"].get<double>();
    // The wait happens while the game is paused, so its 600 seconds count as time away. At an idle
    // cash of 2 a second the offer would be 1200.
    EXPECT_EQ(offline, back["idleCash"].get<double>() * 600);
    EXPECT_EQ(back["popups"]["open"], Json::array({"Collect"}));
    const Json& offer = back["popups"]["collect"];
    EXPECT_EQ(offer["offlineCash"], Utilities::ConvertCash(offline));
    EXPECT_EQ(offer["doubleOfflineCash"], Utilities::ConvertCash(offline * 2));
    EXPECT_EQ(offer["offlineTime"], "10m");
    EXPECT_FALSE(offer["doubled"].get<bool>());

    // The video doubles the amount on offer but leaves the popup open; the cash is paid by the
    // collect step after it.
    EXPECT_TRUE(prints[7]["popups"]["collect"]["doubled"].get<bool>());
    EXPECT_EQ(prints[7]["popups"]["collect"]["offlineCash"], Utilities::ConvertCash(offline * 2));
    const Json& collected = prints[8];
    EXPECT_EQ(collected["popups"]["open"], Json::array());
    EXPECT_EQ(collected["offlineCash"], 0);
    // Paid as coins: what is still flying is the player's too.
    EXPECT_GE(collected["cash"].get<double>() + collected["pickups"]["left"].get<double>(),
              prints[7]["cash"].get<double>() + offline * 2);
}

// Each script is allowed up to its last step, and the step number in the message proves it. The
// first also shows that a hire without "floor" is taken, and that an unassign works once and is
// refused the second time.
TEST_F(ScriptRunnerTest, ManagerAndBarrierStepsSayWhyTheyCannotApply) {
    struct Case {
        const char* steps;
        const char* says;
    };
    for (const Case& c : {
             Case{R"([{"do": "unlockShaft"}, {"do": "hire", "station": "mineShaft"}, {"do": "unassign", "manager": 0},
                      {"do": "unassign", "manager": 0}])",
                  "step 4 (unassign): manager 0 is not assigned"},
             Case{R"([{"do": "hire", "station": "elevator"}, {"do": "sell", "manager": 0}])",
                  "step 2 (sell): manager 0 is assigned; unassign it first"},
             Case{R"([{"do": "hire", "station": "elevator"}, {"do": "skill", "station": "elevator"},
                      {"do": "skill", "station": "elevator"}])",
                  "step 3 (skill): the skill of the elevator is running"},
             Case{R"([{"do": "unlockShaft"}, {"do": "unlockShaft"}, {"do": "unlockShaft"}, {"do": "unlockShaft"},
                      {"do": "unlockShaft"}, {"do": "openBarrier"}])",
                  "step 6 (openBarrier): the barrier is not paid yet"},
             Case{R"([{"do": "unlockShaft"}, {"do": "unlockShaft"}, {"do": "unlockShaft"}, {"do": "unlockShaft"},
                      {"do": "unlockShaft"}, {"do": "payBarrier"}, {"do": "openBarrier"}])",
                  "step 7 (openBarrier): the barrier's removal has 5m left"},
             Case{R"([{"do": "unlockShaft"}, {"do": "unlockShaft"}, {"do": "unlockShaft"}, {"do": "unlockShaft"},
                      {"do": "unlockShaft"}, {"do": "payBarrier"}, {"do": "payBarrier"}])",
                  "step 7 (payBarrier): the barrier is paid already"},
         }) {
        // The cash covers the hires, shafts and barrier, so a refusal here comes from the order of
        // the steps and not from a price.
        const std::string refusal = Refusal(c.steps, 1e9);
        EXPECT_NE(refusal.find(c.says), std::string::npos) << refusal;
    }
}

// The script's own settings are whole numbers in their range: a float far past a count's range
// would otherwise be converted without a word.
TEST_F(ScriptRunnerTest, AScriptsSeedAndTutorialMustBeWholeNumbersInTheirRange) {
    struct Case {
        const char* script;
        const char* says;
    };
    // 4294967295 is the largest unsigned 32-bit number. The seeds fail for being too large,
    // negative, fractional and text, the tutorial for lying outside 0 to 100.
    for (const Case& c : {
             Case{R"({"seed": 1e20})", "\"seed\" must be a whole number from 0 to 4294967295, got 1e+20"},
             Case{R"({"seed": -1})", "\"seed\" must be a whole number from 0 to 4294967295, got -1"},
             Case{R"({"seed": 2.5})", "\"seed\" must be a whole number"},
             Case{R"({"seed": "7"})", "\"seed\" must be a whole number"},
             Case{R"({"tutorial": 1e20})", "\"tutorial\" must be a whole number from 0 to 100"},
             Case{R"({"tutorial": -3})", "\"tutorial\" must be a whole number from 0 to 100"},
         }) {
        // Adds the script to any failure below, as the loop would otherwise not show which case it
        // was.
        SCOPED_TRACE(c.script);
        try {
            // The settings are checked as the runner is built, before any step. Refusal cannot be
            // used, since it hands the runner an empty object.
            cli::ScriptRunner runner(setting, layout, Json::parse(c.script));
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    // Both ends of the seed's range and the lowest tutorial value are accepted.
    EXPECT_NO_THROW(cli::ScriptRunner(setting, layout, Json::parse(R"({"seed": 4294967295, "tutorial": 0})")));
    // A number written as a float is accepted if it is whole: 7.0 passes where 2.5 was refused.
    EXPECT_NO_THROW(cli::ScriptRunner(setting, layout, Json::parse(R"({"seed": 7.0})")));
}

TEST_F(ScriptRunnerTest, AScriptPastItsBoundsIsRefusedNotReadUntilMemoryRunsOut) {
    // /dev/zero never comes to an end, so ReadFile must stop at a bound of its own while reading.
    EXPECT_THROW(cli::ReadFile("/dev/zero"), std::invalid_argument);
    std::string prints = "[";
    // The loop includes kMaxPrints itself, so it writes one print more than allowed: 10001 for a
    // bound of 10000. The comma goes before each entry but the first, which keeps the text valid
    // JSON and the refusal about the count.
    for (std::size_t i = 0; i <= cli::kMaxPrints; ++i)
        prints += std::string(i ? "," : "") + R"({"do": "print"})";
    prints += "]";
    EXPECT_NE(Refusal(prints.c_str()).find("a script prints at most 10000 times"), std::string::npos);
}

} // namespace
