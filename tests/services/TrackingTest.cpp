/*
 * Checks which analytics events Tracking sends, with what names and parameters, and which counts
 * it keeps between runs. Each test calls a tracker that writes to a RecordingAnalyticsSink and a
 * MemoryStore, then compares the recorded events with the expected ones. Some calls send an event
 * each time, while others send only at milestones or on the first use, so several tests feed a
 * whole range of values and look at what came through. The spellings in the expected names are
 * part of what is checked.
 */
#include "services/Tracking.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Database.h"
#include "engine/DateTime.h"
#include "engine/MemoryStore.h"
#include "services/RecordingAnalyticsSink.h"

namespace {

using Event = RecordingAnalyticsSink::Event;

// The sink and the store are declared before the tracker because it is constructed from them;
// members are also destroyed in reverse, so both outlive it.
class TrackingTest : public ::testing::Test {
protected:
    engine::MemoryStore store;
    RecordingAnalyticsSink sink;
    Tracking tracking{sink, store};
};

// One row of the table below: the call to make, the event it must produce, and a label that tells
// which row failed.
struct EventCase {
    const char* label;
    std::function<void(Tracking&)> send;
    Event expected;
};

TEST_F(TrackingTest, EveryEventHasItsNameAndParameters) {
    // The order of parameters is written out as sent, and later tests rely on it when they read
    // parameters[0]. The reward row uses 15 because rewards that are not multiples of five send
    // nothing.
    const std::vector<EventCase> cases = {
        {"tutorial start", [](Tracking& t) { t.Tutorial_Start(3); }, {"tutorial", {{"tutorial_start", "Step 3"}}}},
        {"tutorial end", [](Tracking& t) { t.Tutorial_End(8); }, {"tutorial", {{"tutorial_end", "Step 8"}}}},
        {"screen, first",
         [](Tracking& t) { t.SeasionAction("Shop", true); },
         {"seasion_action", {{"first_seasion", "1"}, {"screen_ui", "Shop"}}}},
        {"screen, later",
         [](Tracking& t) { t.SeasionAction("DailyMission", false); },
         {"seasion_action", {{"first_seasion", "0"}, {"screen_ui", "DailyMission"}}}},
        {"ads revenue",
         [](Tracking& t) { t.AdsRevenue("SupportUsAds"); },
         {"ads_revenue", {{"position", "SupportUsAds"}}}},
        {"rate", [](Tracking& t) { t.Rate("5Star"); }, {"rate", {{"button_click", "5Star"}}}},
        {"buy box",
         [](Tracking& t) { t.SuperCashUseBuyBox(150, "boxRandom25Card"); },
         {"cash_use", {{"cash_number", "150"}, {"type_items", "boxRandom25Card"}, {"action_type", "buy_box"}}}},
        {"unlock room",
         [](Tracking& t) { t.SuperCashUseUnlockRoom(40, 7); },
         {"cash_use", {{"cash_number", "40"}, {"type_items", "7"}, {"action_type", "unlock_room"}}}},
        {"unlock barrier",
         [](Tracking& t) { t.SuperCashUseUnlockBarrier(250, 5); },
         {"cash_use", {{"cash_number", "250"}, {"type_items", "5"}, {"action_type", "unlock_barrier"}}}},
        {"buy boost",
         [](Tracking& t) { t.SuperCashUseBuyBoost(90, "Boost2_3600"); },
         {"cash_use", {{"cash_number", "90"}, {"type_items", "Boost2_3600"}, {"action_type", "buy_boost"}}}},
        {"buy cash",
         [](Tracking& t) { t.SuperCashUseBuyCash(-1, "x2IdleCashIn12h"); },
         {"cash_use", {{"cash_number", "-1"}, {"type_items", "x2IdleCashIn12h"}, {"action_type", "buy_cash"}}}},
        {"event difficulty",
         [](Tracking& t) { t.EventDifficult(MissionTYPE::Intermediate); },
         {"Event", {{"Difficult", "Intermediate"}}}},
        {"event reward", [](Tracking& t) { t.EventRewarded(15); }, {"Event", {{"Rewarded", "15"}}}},
        {"event count", [](Tracking& t) { t.EventCount(); }, {"Event_Count", {}}},
    };
    for (const auto& c : cases) {
        // Drops the previous row's event, so that exactly one event can be required from this row
        // before it is read.
        sink.events.clear();
        c.send(tracking);
        ASSERT_EQ(sink.events.size(), 1u) << c.label;
        EXPECT_EQ(sink.events[0], c.expected) << c.label;
    }
}

TEST_F(TrackingTest, EventDifficultySendsEachNameAndNothingForAnUnknownOne) {
    tracking.EventDifficult(MissionTYPE::Beginner);
    tracking.EventDifficult(MissionTYPE::Advanced);
    // A value cast from outside the named difficulties must be dropped without an event, which is
    // why the three calls leave only two.
    tracking.EventDifficult(static_cast<MissionTYPE>(7));
    ASSERT_EQ(sink.events.size(), 2u);
    EXPECT_EQ(sink.events[0].parameters[0].second, "Beginner");
    EXPECT_EQ(sink.events[1].parameters[0].second, "Advanced");
}

TEST_F(TrackingTest, OnlyEveryFifthEventRewardIsReported) {
    // Twenty calls give four events; 1 to 4, 6 to 9 and so on pass silently.
    for (int reward = 1; reward <= 20; ++reward)
        tracking.EventRewarded(reward);
    std::vector<std::string> values;
    for (const auto& event : sink.events)
        values.push_back(event.parameters.at(0).second);
    EXPECT_EQ(values, (std::vector<std::string>{"5", "10", "15", "20"}));
}

TEST_F(TrackingTest, AdsMilestonesAtEveryTenUpToAHundred) {
    EXPECT_EQ(tracking.AdsCount(), 0);
    // Goes past 100 on purpose: 110 is also a multiple of ten but adds no name to the list. It is
    // still stored, as the two checks after the loop show.
    for (int count = 1; count <= 110; ++count)
        tracking.SetAdsCount(count);
    EXPECT_EQ(tracking.AdsCount(), 110);
    EXPECT_EQ(store.GetInt(Tracking::kAdsCountKey), 110);
    EXPECT_EQ(sink.Names(), (std::vector<std::string>{"Ads_Count_10", "Ads_Count_20", "Ads_Count_30", "Ads_Count_40",
                                                      "Ads_Count_50", "Ads_Count_60", "Ads_Count_70", "Ads_Count_80",
                                                      "Ads_Count_90", "Ads_Count_100"}));
    for (const auto& event : sink.events)
        EXPECT_TRUE(event.parameters.empty());
}

TEST_F(TrackingTest, DailyRewardMilestonesNameTheDaysAfterTheFirstGift) {
    EXPECT_EQ(tracking.DailyRewardCount(), 0);
    tracking.SetDailyRewardCount(1);
    // The first gift sends nothing, so the name ending in 1 has to come from a later count.
    EXPECT_TRUE(sink.events.empty());
    for (int count = 2; count <= 20; ++count)
        tracking.SetDailyRewardCount(count);
    EXPECT_EQ(tracking.DailyRewardCount(), 20);
    // This fixes the names and their order over counts 2 to 20, but not the count at which each
    // one is sent.
    EXPECT_EQ(sink.Names(), (std::vector<std::string>{"Daily_Reward_Count_1", "Daily_Reward_Count_3",
                                                      "Daily_Reward_Count_7", "Daily_Reward_Count_14"}));
}

TEST_F(TrackingTest, CountsOutsideTheGameRangeReadAsItsEnds) {
    // 1 << 40 is 1099511627776, far above the 32-bit maximum of 2147483647, so the count reads as
    // that maximum. Text that is not a number reads as 0.
    store.SetInt(Tracking::kAdsCountKey, 1LL << 40);
    store.SetText(Tracking::kDailyRewardCountKey, "seven");
    EXPECT_EQ(tracking.AdsCount(), 2147483647);
    EXPECT_EQ(tracking.DailyRewardCount(), 0);
}

TEST_F(TrackingTest, OnlyTheVeryFirstScreenOfAnInstallationIsFirst) {
    engine::ManualClock clock;
    {
        // The inner scope ends this Database before another is opened over the same store, which
        // stands in for closing and restarting the game.
        Database database(store, clock);
        tracking.SeasionAction("Manager");
        tracking.SeasionAction("Shop");
    }
    // A later run of the same installation.
    Database database(store, clock);
    tracking.SeasionAction("Boost");
    ASSERT_EQ(sink.events.size(), 3u);
    EXPECT_EQ(sink.events[0], (Event{"seasion_action", {{"first_seasion", "1"}, {"screen_ui", "Manager"}}}));
    // Parameter 0 is "first_seasion": the second screen of the first run already counts as later,
    // and so does the first screen of the next run.
    EXPECT_EQ(sink.events[1].parameters[0].second, "0");
    EXPECT_EQ(sink.events[2].parameters[0].second, "0");
    EXPECT_TRUE(store.HasKey(Database::kFirstOpenKey));
}

TEST_F(TrackingTest, ASecondTrackerIsADuplicateAndTheFirstStaysLive) {
    EXPECT_EQ(Tracking::instance, &tracking);
    {
        // Built while the fixture's tracker holds Tracking::instance, so it must not take that
        // place.
        Tracking second(sink, store);
        EXPECT_FALSE(second.IsLive());
        EXPECT_EQ(Tracking::instance, &tracking);
    }
    // Checked again after the duplicate is destroyed: its destructor must leave the pointer to the
    // first tracker alone.
    EXPECT_EQ(Tracking::instance, &tracking);
}

} // namespace
