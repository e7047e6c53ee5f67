/*
 * Holds the shipped data/event.json to the rules of its loader: the file itself must load, and
 * copies with one value replaced must be refused by a BalanceError whose message names the file
 * and the field. The copies are turned back into text and sent through ParseEventConfiguration, so
 * reading and checking are exercised together. The last test brings in the stations of
 * data/mission.json, because the barrier table can only be judged against both records.
 */
#include "core/EventConfiguration.h"

#include <string>

#include <gtest/gtest.h>

#include "core/EventConfigurationLoader.h"
#include "core/MissionConfigurationLoader.h"
#include "engine/Json.h"
#include "support/TestPaths.h"

namespace {

std::filesystem::path ShippedPath() { return testing_support::SourceDir() / "data" / "event.json"; }

TEST(EventConfigurationTest, TheShippedEventFileIsSoundAndOffersEveryDifficulty) {
    const auto events = LoadEventConfiguration(ShippedPath());
    // FindMission answers null for a type with no entry, so a difficulty dropped from the file
    // shows up here.
    for (MissionTYPE type : {MissionTYPE::Beginner, MissionTYPE::Intermediate, MissionTYPE::Advanced})
        EXPECT_NE(events.FindMission(type), nullptr);
    EXPECT_FALSE(events.eventReward.empty());
}

// Each broken rule is refused naming the file and the field.
TEST(EventConfigurationTest, ABrokenRuleIsRefusedNamingTheField) {
    const auto shipped = engine::ParseJson(ReadDataFile(ShippedPath()));
    struct Case {
        const char* pointer;
        engine::Json value;
        const char* field;
    };
    const Case cases[] = {
        {"/schedule/firstStart", "1 December", "schedule.firstStart"},
        {"/schedule/lengthHours", 0, "schedule.lengthHours"},
        // Two events would overlap.
        {"/schedule/everyHours", 167, "schedule.everyHours"},
        {"/eventReward/1/eventPointToClaim", 1, "eventReward[1].eventPointToClaim"},
        {"/eventReward/0/rewardTYPE", 4, "eventReward[0].rewardTYPE"},
        {"/eventReward/1/rewardCount", 0, "eventReward[1].rewardCount"},
        {"/eventMission/0/offset", 101, "eventMission[0].offset"},
        {"/eventMission/2/missionTYPE", 0, "eventMission"},
        {"/eventReward", engine::Json::array(), "eventReward"},
        {"/blockUnlockAtFloor/1/blockTime", 0, "blockUnlockAtFloor[1].blockTime"},
        {"/blockUnlockAtFloor/0/processReduceTime", -1, "blockUnlockAtFloor[0].processReduceTime"},
        {"/general/startCash", -1, "general.startCash"},
        {"/general/idleCashRate", -0.5, "general.idleCashRate"},
        {"/general/minStorageTime", -60, "general.minStorageTime"},
        // An absence would count for less than the least it takes to count at all.
        {"/general/maxStorageTime", 59, "general.maxStorageTime"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one broken value from being refused in place of the
        // next.
        engine::Json broken = shipped;
        broken[engine::Json::json_pointer(c.pointer)] = c.value;
        try {
            ParseEventConfiguration(broken.dump(), "event.json");
            // ADD_FAILURE does not leave the test, so the remaining cases still run after one is
            // wrongly accepted.
            ADD_FAILURE() << c.pointer << " was accepted";
        } catch (const BalanceError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("event.json"), std::string::npos) << what;
            // A substring match: "eventMission" would also be found in a message about
            // "eventMission[2].missionTYPE".
            EXPECT_NE(what.find(c.field), std::string::npos) << what;
        }
    }
}

// The event mine's blocks are the mission file's: a barrier table short of one entry per block
// below the largest run is refused, naming the event file.
TEST(EventConfigurationTest, ABarrierTableShortOfTheLargestRunIsRefused) {
    const auto stations = LoadMissionConfiguration(testing_support::SourceDir() / "data" / "mission.json");
    auto events = LoadEventConfiguration(ShippedPath());
    // The untouched table has to pass first, so that the refusal below can only come from the
    // entry removed.
    EXPECT_NO_THROW(CheckEventBarriers(events, "event.json", stations));
    events.blockUnlockAtFloor.pop_back();
    try {
        CheckEventBarriers(events, "event.json", stations);
        ADD_FAILURE() << "a short table was accepted";
    } catch (const BalanceError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("event.json: blockUnlockAtFloor: needs 2 entries"), std::string::npos) << what;
    }
}

} // namespace
