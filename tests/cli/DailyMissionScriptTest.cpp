// The daily mission's simulate steps: the scripted time server, the popup and a mission's start;
// then the mission mine played from a script: the example's whole loop from the main mine and back
// with the reward paid once and doubled once, the mine's own buttons, the steps it refuses, and its
// printout in the main mine's shape.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "cli/ScriptRunner.h"
#include "core/Database.h"
#include "core/MineLayoutLoader.h"
#include "core/MissionConfigurationLoader.h"
#include "core/SettingLoader.h"
#include "core/Utilities.h"
#include "engine/Json.h"
#include "support/TestPaths.h"

namespace {

using engine::Json;

// Plays daily mission scripts against the shipped data and checks the printed JSON or the refusal.
// Tests either run a script as it is or wrap its steps with Loaded, which writes a save file and
// puts a load step in front; InMission builds on that with a mission already received. Run makes a
// new runner for each call, so games share no state beyond the fixture's settings and its
// temporary folder. Shape and Keys reduce printouts to their structure, so that the two mines can
// be compared without their values.
class DailyMissionScriptTest : public testing::Test {
protected:
    // The body runs before the members are destroyed, so the path is still valid when the folder
    // and its saves are removed.
    ~DailyMissionScriptTest() override { std::filesystem::remove_all(dir); }

    Json Run(const Json& script) {
        // A script may be an object with settings and steps or a bare array of steps; an array
        // carries no settings, so the runner gets an empty object instead.
        cli::ScriptRunner runner(setting, layout, script.is_object() ? script : Json::object(), &configuration);
        return runner.Run(script);
    }
    std::string Refusal(const Json& script) {
        try {
            // The runner is built inside this call too, so a refusal of the settings is caught
            // just like a refusal of a step.
            Run(script);
        } catch (const std::invalid_argument& e) {
            // Other exception types are not caught here and fail the test instead of passing for a
            // refusal.
            return e.what();
        }
        // None of the expected refusals occurs in this word, so a script that wrongly runs through
        // fails its case.
        return "accepted";
    }
    // A saved game of one mine with daily missions unlocked and this mission record, as a file a
    // script loads; the script's steps follow the load.
    Json Loaded(const DailyMissionProperties& quest, Json steps, Json settings = Json::object()) {
        Database::Data data;
        data.Initialize();
        data.mission = true;
        data.quest = quest;
        // The counter gives every save its own name. The case tables build all their scripts
        // before the first one runs, so a shared name would leave them all loading the last save.
        const auto file = dir / fmt::format("save-{}.json", saves++);
        // The temporary stream is closed at the end of this statement, so the text is fully
        // written before a script loads the file.
        std::ofstream(file) << Database::ToText(data);
        // The load becomes step 1, which moves the caller's own steps up by one: the first step
        // passed in is reported as step 2.
        steps.insert(steps.begin(), Json{{"do", "load"}, {"file", file.string()}});
        settings["steps"] = std::move(steps);
        return settings;
    }
    // A main save whose Beginner mission was just started, so the start-up scene opens the mission
    // mine; the steps follow.
    Json InMission(const char* steps) {
        const DailyMissionProperties started{
            900, 5, "0001-01-01 00:00:00", "2026-12-23 09:00:00", MissionTYPE::Beginner, MissionState::Received};
        return Loaded(started, Json::parse(steps));
    }

    Setting setting = LoadSetting(testing_support::SourceDir() / "data" / "setting.json");
    MineLayout layout = LoadMineLayout(testing_support::SourceDir() / "data" / "scenes" / "game.json");
    mission::Configuration configuration =
        LoadMissionConfiguration(testing_support::SourceDir() / "data" / "mission.json");
    std::filesystem::path dir = testing_support::FreshTempDir("daily-mission-script");
    int saves = 0;
};

TEST_F(DailyMissionScriptTest, TheDailyMissionExampleStartsABeginnerMission) {
    std::ifstream in(testing_support::SourceDir() / "examples" / "daily-mission.json");
    const Json prints = Run(Json::parse(std::string(std::istreambuf_iterator<char>(in), {})));
    ASSERT_EQ(prints.size(), 3U);

    const Json& offer = prints[0]["mission"];
    EXPECT_TRUE(offer["unlocked"].get<bool>());
    EXPECT_TRUE(offer["button"].get<bool>());
    EXPECT_EQ(offer["dayCheck"]["current"], "2026-12-23 09:00:00");
    const Json& popup = offer["popup"];
    EXPECT_EQ(popup["description"], "Today number of daily mission : 1/1");
    EXPECT_FALSE(popup["complete"].get<bool>());
    const double idleCash = prints[0]["idleCash"].get<double>();
    // With no income the expected reward would be zero, and the check of the reward further down
    // would prove nothing.
    ASSERT_GT(idleCash, 0);
    // Only the first difficulty is open at this point; the loop expects a row to be interactable
    // exactly when it is not locked.
    const bool expectedLocked[] = {false, true, true};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(popup["rows"][i]["locked"].get<bool>(), expectedLocked[i]) << i;
        EXPECT_EQ(popup["rows"][i]["interactable"].get<bool>(), !expectedLocked[i]) << i;
    }
    EXPECT_EQ(popup["rows"][0]["bonusSuperCash"], "5");

    // Started: the game went through the start-up scene with the reward fixed in the store.
    EXPECT_EQ(prints[1]["scene"], "Splash");
    const Json& started = prints[1]["mission"]["record"];
    // The reward comes from the income shown before the start: an idle cash of 2 would give 2 *
    // 1800 = 3600.
    EXPECT_EQ(started["cashBonus"].get<double>(), idleCash * 1800);
    EXPECT_EQ(started["superCashBonus"], 5);
    EXPECT_EQ(started["currentMissionTime"], "2026-12-23 09:00:00");
    EXPECT_EQ(started["missionTYPE"], "Beginner");
    // The start-up scene opened the mission mine, the reward still fixed in the main save.
    EXPECT_EQ(prints[2]["scene"], "Cheese");
    // In the mission mine the main save is printed under "stored", so this compares the saved
    // record with the one printed at the start.
    EXPECT_EQ(prints[2]["mission"]["stored"]["quest"]["cashBonus"], started["cashBonus"]);
}

TEST_F(DailyMissionScriptTest, TheServerTimeStepMovesTheDayOn) {
    const DailyMissionProperties done{900, 5, "2026-12-23 08:00:00", "", MissionTYPE::Beginner, MissionState::Complete};
    // After the server time is changed, the script pauses, resumes and advances a little before it
    // prints. The mission was done at 08:00 on the 23rd, so 23:59 still falls on the same day and
    // 00:00:05 on the next.
    const Json prints = Run(Loaded(done, Json::parse(R"([
        {"do": "advance", "seconds": 0.1},
        {"do": "open", "popup": "dailyMission"}, {"do": "print"}, {"do": "close", "popup": "dailyMission"},
        {"do": "serverTime", "time": null}, {"do": "pause"}, {"do": "resume"}, {"do": "advance", "seconds": 0.1},
        {"do": "print"},
        {"do": "serverTime", "time": "2026-12-24 00:00:05"}, {"do": "pause"}, {"do": "resume"},
        {"do": "advance", "seconds": 0.1},
        {"do": "open", "popup": "dailyMission"}, {"do": "print"}
    ])"),
                                   Json{{"serverTime", "2026-12-23 23:59:00"}}));
    ASSERT_EQ(prints.size(), 3U);
    const Json& today = prints[0]["mission"];
    EXPECT_EQ(today["popup"]["description"], "Today number of daily mission : 0/1");
    EXPECT_TRUE(today["popup"]["complete"].get<bool>());
    // The first row is refused as well: being unlocked is not enough once the day's mission is
    // done.
    for (const Json& row : today["popup"]["rows"])
        EXPECT_FALSE(row["interactable"].get<bool>());
    // A server that stops answering changes nothing, not even the time last known.
    EXPECT_EQ(prints[1]["mission"]["record"]["missionState"], "Complete");
    EXPECT_EQ(prints[1]["mission"]["dayCheck"]["current"], "2026-12-23 23:59:00");
    // Past midnight a new mission is on.
    const Json& tomorrow = prints[2]["mission"];
    EXPECT_EQ(tomorrow["record"]["missionState"], "None");
    // The loaded record held a bonus of 900, so a zero shows that the old reward was cleared with
    // the state.
    EXPECT_EQ(tomorrow["record"]["cashBonus"], 0.0);
    EXPECT_EQ(tomorrow["popup"]["description"], "Today number of daily mission : 1/1");
    EXPECT_TRUE(tomorrow["popup"]["rows"][0]["interactable"].get<bool>());
}

TEST_F(DailyMissionScriptTest, StepsThePlayerCouldNotTakeAreRefused) {
    const DailyMissionProperties fresh{};
    const DailyMissionProperties done{0, 0, "2026-12-23 08:00:00", "", MissionTYPE::Beginner, MissionState::Complete};
    const Json answered{{"serverTime", "2026-12-23 09:00:00"}};
    const Json open = Json::parse(R"([{"do": "advance", "seconds": 0.1}, {"do": "open", "popup": "dailyMission"}])");
    // Works on a copy of the opening steps, so the cases do not pile up on one another. The added
    // step comes after the load, the advance and the opening of the popup.
    auto then = [&open](const char* step) {
        Json steps = open;
        steps.push_back(Json::parse(step));
        return steps;
    };
    // Where the answered settings are passed, the server has given a time and the refusal comes
    // from the step under test. The cases about the hidden button leave out either that time or
    // the save that unlocks missions.
    const struct {
        const char* name;
        Json script;
        const char* why;
    } cases[] = {
        {"a server time that is no time", Json{{"serverTime", "tomorrow"}, {"steps", Json::array()}},
         "\"serverTime\" must read yyyy-MM-dd HH:mm:ss"},
        {"a server time step without its time", Loaded(fresh, Json::parse(R"([{"do": "serverTime"}])")),
         "needs \"time\""},
        {"the popup before the server answered", Loaded(fresh, open), "the daily mission button is not shown"},
        {"the popup while missions are locked",
         Json{
             {"serverTime", "2026-12-23 09:00:00"},
             {"steps", Json::parse(R"([{"do": "advance", "seconds": 0.1}, {"do": "open", "popup": "dailyMission"}])")}},
         "the daily mission button is not shown"},
        {"a start without the popup", Loaded(fresh, Json::parse(R"([{"do": "startMission", "mission": 0}])"), answered),
         "the daily mission popup is not open"},
        {"a difficulty of more mines than owned",
         Loaded(fresh, then(R"({"do": "startMission", "mission": 1})"), answered),
         "the Intermediate mission is locked: it needs 2 owned mines"},
        {"no such difficulty", Loaded(fresh, then(R"({"do": "startMission", "mission": 3})"), answered),
         "\"mission\" must be 0, 1 or 2"},
        {"a second mission today", Loaded(done, then(R"({"do": "startMission", "mission": 0})"), answered),
         "today's daily mission is done"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string refusal = Refusal(c.script);
        EXPECT_NE(refusal.find(c.why), std::string::npos) << refusal;
    }
}

// What a printed value is made of: an object's keys, each with its own shape, and an array's
// first element; the values themselves do not count.
Json Shape(const Json& value) {
    // For example, {"level": 3, "miners": [{"skin": "a"}]} becomes {"level": null, "miners":
    // [{"skin": null}]}.
    if (value.is_object()) {
        Json shape = Json::object();
        for (const auto& [key, item] : value.items())
            shape[key] = Shape(item);
        return shape;
    }
    // An empty array and a filled one have different shapes, so lists being compared must both
    // have entries or both have none. Later elements are not looked at.
    if (value.is_array()) return value.empty() ? Json::array() : Json::array({Shape(value.front())});
    // Numbers, texts, booleans and null all end up the same here, so a missing value looks like
    // any plain one.
    return nullptr;
}

std::set<std::string> Keys(const Json& object) {
    std::set<std::string> keys;
    for (const auto& item : object.items())
        keys.insert(item.key());
    return keys;
}

TEST_F(DailyMissionScriptTest, TheMissionMineExampleBringsTheRewardHomeDoubledOnce) {
    std::ifstream in(testing_support::SourceDir() / "examples" / "mission-mine.json");
    const Json prints = Run(Json::parse(std::string(std::istreambuf_iterator<char>(in), {})));
    ASSERT_EQ(prints.size(), 5U);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(prints[i]["scene"], "Cheese") << i;
    EXPECT_EQ(prints[4]["scene"], "Game");

    // Fresh from the mission's balance, the reward fixed in the main save.
    const Json& fresh = prints[0];
    EXPECT_EQ(fresh["cash"].get<double>(), configuration.general.startCash);
    EXPECT_TRUE(fresh["mineShafts"].empty());
    EXPECT_EQ(fresh["labels"]["condition"], "0/3");
    // This first print is the baseline: the later amounts are worked out from the main save as it
    // stood before the payout.
    const Json& before = fresh["mission"]["stored"];
    EXPECT_EQ(before["quest"]["missionState"], "Received");
    const double mainCash = before["cash"].get<double>();
    const std::int32_t mainSuperCash = before["superCash"].get<std::int32_t>();
    const double bonus = before["quest"]["cashBonus"].get<double>();
    const std::int32_t superBonus = before["quest"]["superCashBonus"].get<std::int32_t>();
    // With a zero bonus, being paid once, twice or not at all would look the same.
    ASSERT_GT(bonus, 0);
    ASSERT_GT(superBonus, 0);

    // Earned by the stations, before any cash was given: every station managed, income shown.
    const Json& earning = prints[1];
    EXPECT_GT(earning["cash"].get<double>(), configuration.general.startCash);
    EXPECT_GT(earning["idleCash"].get<double>(), 0);
    EXPECT_EQ(earning["managers"]["roster"].size(), 3U);

    // Complete: paid once into the main save, the completion showing the amounts.
    const Json& complete = prints[2];
    EXPECT_TRUE(complete["mission"]["complete"].get<bool>());
    EXPECT_EQ(complete["labels"]["condition"], "3/3");
    EXPECT_FALSE(complete["marker"]["shown"].get<bool>());
    const Json& popup = complete["popups"]["complete"];
    EXPECT_TRUE(popup["shown"].get<bool>());
    EXPECT_EQ(popup["cashBonus"], Utilities::ConvertCash(bonus));
    EXPECT_EQ(popup["superCashBonus"], std::to_string(superBonus));
    EXPECT_TRUE(popup["doubleButton"].get<bool>());
    // With 1000 in the main save and a bonus of 900, this print must show 1900 and the next one,
    // after the video, 2800.
    EXPECT_EQ(complete["mission"]["stored"]["cash"].get<double>(), mainCash + bonus);
    EXPECT_EQ(complete["mission"]["stored"]["superCash"], mainSuperCash + superBonus);
    EXPECT_EQ(complete["mission"]["stored"]["quest"]["missionState"], "Complete");

    // The video pays the reward a second time, once, and the button goes.
    const Json& doubled = prints[3];
    EXPECT_TRUE(doubled["mission"]["rewardDoubled"].get<bool>());
    // The popup shows formatted text, so the expected amount goes through the same conversion,
    // applied to the doubled sum.
    EXPECT_EQ(doubled["popups"]["complete"]["cashBonus"], Utilities::ConvertCash(bonus * 2));
    EXPECT_FALSE(doubled["popups"]["complete"]["doubleButton"].get<bool>());
    EXPECT_EQ(doubled["mission"]["stored"]["cash"].get<double>(), mainCash + 2 * bonus);
    ASSERT_EQ(doubled["analytics"].size(), 1U);
    EXPECT_EQ(doubled["analytics"][0]["parameters"]["position"], "DoubleMissionReward");

    // Home: the main mine holds the reward twice, never a third time.
    const Json& home = prints[4];
    // The equality is exact, so a further payout on the way home, or any other income before this
    // print, would fail it.
    EXPECT_EQ(home["cash"].get<double>(), mainCash + 2 * bonus);
    EXPECT_EQ(home["superCash"], mainSuperCash + 2 * superBonus);
    EXPECT_EQ(home["mission"]["record"]["missionState"], "Complete");
}

TEST_F(DailyMissionScriptTest, TheWayOutAsksFirstAndAMissionLeftIsOver) {
    // After the answer no, the question is closed and has to be opened again with exitMission,
    // since leaveMission is refused while it is not showing. The advance leaves time for the
    // change of scene before the last print.
    const Json prints = Run(InMission(R"([
        {"do": "exitMission"}, {"do": "print"},
        {"do": "leaveMission", "answer": false}, {"do": "print"},
        {"do": "exitMission"}, {"do": "leaveMission", "answer": true}, {"do": "advance", "seconds": 3},
        {"do": "print"}
    ])"));
    ASSERT_EQ(prints.size(), 3U);
    EXPECT_TRUE(prints[0]["popups"]["exit"]["shown"].get<bool>());
    EXPECT_EQ(prints[1]["scene"], "Cheese");
    EXPECT_FALSE(prints[1]["popups"]["exit"]["shown"].get<bool>());
    EXPECT_EQ(prints[2]["scene"], "Game");
    // The record was loaded as Received, so leaving resets it rather than marking it Complete.
    EXPECT_EQ(prints[2]["mission"]["record"]["missionState"], "None");
}

TEST_F(DailyMissionScriptTest, StepsThatHaveNoPlaceInTheMineAreRefusedByName) {
    // The mission cases count the load as step 1 and so fail at step 2, or at step 3 for the hire,
    // which first spends cash on a shaft. The last two cases load no save, start in the main mine
    // and fail at step 1.
    const struct {
        Json script;
        const char* why;
    } cases[] = {
        {InMission(R"([{"do": "payBarrier"}])"), "step 2 (payBarrier): a barrier to clear is not in the mission mine"},
        {InMission(R"([{"do": "collect"}])"), "step 2 (collect): the offline cash is not in the mission mine"},
        {InMission(R"([{"do": "giveItem", "effective": 2}])"),
         "step 2 (giveItem): the inventory is not in the mission"},
        {InMission(R"([{"do": "open", "popup": "inventory"}])"), "step 2 (open): the inventory is not in the mission"},
        {InMission(R"([{"do": "openMap"}])"), "step 2 (openMap): the world map is not in the mission mine"},
        {InMission(R"([{"do": "prestige"}])"), "step 2 (prestige): the world map is not in the mission mine"},
        {InMission(R"([{"do": "startMission", "mission": 0}])"),
         "step 2 (startMission): the daily mission popup is not in the mission mine"},
        {InMission(R"([{"do": "unlockShaftSuperCash"}])"),
         "step 2 (unlockShaftSuperCash): the marker's super cash button is not in the mission mine"},
        {InMission(R"([{"do": "supportUs"}])"), "step 2 (supportUs): the support button is not in the mission mine"},
        {InMission(R"([{"do": "claim"}])"), "step 2 (claim): the mission is not complete: 0 of its 3 shafts"},
        {InMission(R"([{"do": "leaveMission", "answer": true}])"),
         "step 2 (leaveMission): the question whether to leave is not open"},
        {InMission(R"([{"do": "unlockShaft"}, {"do": "hire", "station": "elevator"}])"),
         "step 3 (hire): the hire costs 100 and the cash is 50"},
        {Json::parse(R"([{"do": "doubleReward"}])"),
         "step 1 (doubleReward): the completion popup is not in the main mine"},
        {Json::parse(R"([{"do": "exitMission"}])"),
         "step 1 (exitMission): the way out of a mission is not in the main mine"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string refusal = Refusal(c.script);
        EXPECT_NE(refusal.find(c.why), std::string::npos) << refusal;
    }
}

TEST_F(DailyMissionScriptTest, TheStationsPrintInTheMainMinesShape) {
    // The same stations, each with a manager, in both mines.
    const char* staffed = R"([
        {"do": "giveCash", "amount": 100000},
        {"do": "unlockShaft"},
        {"do": "assignManager", "station": "mineShaft", "floor": 0},
        {"do": "assignManager", "station": "elevator"},
        {"do": "assignManager", "station": "warehouse"},
        {"do": "open", "popup": "manager", "station": "elevator"},
        {"do": "advance", "seconds": 5},
        {"do": "print"}
    ])";
    const Json main = Run(Json::parse(staffed)).at(0);
    const Json mission = Run(InMission(staffed)).at(0);
    // Without this check, a mission that failed to open would leave the main mine compared with
    // itself, and the test would pass.
    ASSERT_EQ(mission["scene"], "Cheese");
    for (const char* key : {"mineShafts", "elevator", "warehouse", "managers", "boost"}) {
        SCOPED_TRACE(key);
        // Levels and amounts may differ between the mines; what has to agree is the keys and their
        // nesting.
        EXPECT_EQ(Shape(mission[key]), Shape(main[key]));
    }
    // Shape turns a null popup into the same null as a plain value, so two closed popups would
    // match unnoticed; this makes sure a real one was compared.
    ASSERT_FALSE(mission["managers"]["popup"].is_null());
    // The screen the two mines share prints alike; the mission's labels and popups add their own.
    std::set<std::string> labels = Keys(main["labels"]);
    // The expected set is derived from the main mine's labels, so a label added to just one of the
    // mines fails the comparison. The mission mine shows no super cash but does show its
    // condition.
    labels.erase("superCash");
    labels.insert("condition");
    EXPECT_EQ(Keys(mission["labels"]), labels);
    std::set<std::string> popups = Keys(main["popups"]);
    popups.insert({"complete", "exit"});
    EXPECT_EQ(Keys(mission["popups"]), popups);
}

} // namespace
