/*
 * Checks the timed event: when the schedule puts one on, which difficulties and rewards are open,
 * and what survives a restart or a damaged save. EventTest keeps the store, clock, scripted time
 * server and paying host for a whole test, while Open rebuilds the event's Database and
 * EventController over them, which plays a restart. The server's answer reaches the database on
 * Poll, and the controller judges availability from it. Claims go through the store before the
 * host is asked to pay. The tests after the fixture's own drive CompleteRun and the two saves
 * without a controller.
 */
#include <ctime>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/Database.h"
#include "engine/AudioPlayer.h"
#include "engine/DateTime.h"
#include "engine/Json.h"
#include "engine/MemoryStore.h"
#include "engine/Random.h"
#include "engine/ScriptedTextRequest.h"
#include "engine/ServerTime.h"
#include "features/EventController.h"
#include "features/EventDatabase.h"
#include "features/EventHost.h"
#include "features/EventRun.h"
#include "support/FlakyStore.h"
#include "ui/Notify.h"
#include "ui/Sound.h"

namespace {

using event::Configuration;
using event::EventController;
using event::RewardTYPE;

engine::DateTime At(const char* text) { return *engine::DateTime::Parse(text); }

// What the main mine was asked to pay, in order.
class PaidHost final : public event::EventHost {
public:
    // Payments of all kinds go into one list as text, so a single comparison covers kind, amount
    // and order.
    void OpenEventChest() override { paid.push_back("chest"); }
    // Only the strength is written: the test's boost, with value 3 and count 2, reads "boost x3"
    // and says nothing of the count.
    void AddEventItem(const Item& item) override { paid.push_back(fmt::format("boost x{}", item.boostEffective)); }
    void AddEventSuperCash(std::int32_t value) override { paid.push_back(fmt::format("super cash {}", value)); }
    void AddEventManagerCard(const ManagerCard& card) override {
        paid.push_back(fmt::format("cards {}", card.addCard));
    }
    // Succeeds each time, so a refused claim in these tests comes from the event's own store. The
    // counter shows that the main save was asked for.
    bool StoreMainSave() override {
        ++mainStores;
        return true;
    }
    void EnterEventMine() override { ++entered; }

    std::vector<std::string> paid;
    int mainStores = 0;
    int entered = 0;
};

Configuration TestEvents() {
    Configuration events;
    // A week's event every fortnight from 1 December.
    events.schedule = {.firstStart = "2026-12-01 00:00:00", .lengthHours = 168, .everyHours = 336};
    // The position in this list is the difficulty index. A run pays missionRewardPoints spread by
    // `offset`: the first pays from 80 up to but not including 120, the other two exactly 250 and
    // 500.
    events.eventMission = {
        {.missionTYPE = MissionTYPE::Beginner,
         .eventRewardMidPoints = 100,
         .missionRewardPoints = 100,
         .offset = 20,
         .missionUnlockCondition = 5},
        {.missionTYPE = MissionTYPE::Intermediate,
         .eventRewardMidPoints = 250,
         .missionRewardPoints = 250,
         .offset = 0,
         .missionUnlockCondition = 10},
        {.missionTYPE = MissionTYPE::Advanced,
         .eventRewardMidPoints = 500,
         .missionRewardPoints = 500,
         .offset = 0,
         .missionUnlockCondition = 15},
    };
    // The position in this list is the index ClaimReward takes. The thresholds are chosen so that
    // 900 points reach the first reward, 1200 reach the first three, and the cards at 2000 stay
    // out of reach.
    events.eventReward = {
        {.rewardTYPE = RewardTYPE::SuperCash,
         .rewardValue = 20,
         .rewardCount = 0,
         .eventPointToClaim = 500,
         .rewardImage = ""},
        {.rewardTYPE = RewardTYPE::Chest,
         .rewardValue = 0,
         .rewardCount = 1,
         .eventPointToClaim = 1000,
         .rewardImage = ""},
        {.rewardTYPE = RewardTYPE::Boost,
         .rewardValue = 3,
         .rewardCount = 2,
         .eventPointToClaim = 1000,
         .rewardImage = ""},
        {.rewardTYPE = RewardTYPE::ManagerCard,
         .rewardValue = 0,
         .rewardCount = 5,
         .eventPointToClaim = 2000,
         .rewardImage = ""},
    };
    return events;
}

// The server's answer for a local time, as the time server writes it: whole Unix seconds.
std::string UnixAnswer(const engine::DateTime& local) {
    std::tm fields{};
    // mktime expects years since 1900 and months from 0, so December 2026 becomes 126 and 11.
    fields.tm_year = local.Year() - 1900;
    fields.tm_mon = local.Month() - 1;
    fields.tm_mday = local.Day();
    fields.tm_hour = local.Hour();
    fields.tm_min = local.Minute();
    fields.tm_sec = local.Second();
    // Leaves the choice of daylight saving to mktime, so the number stands for the same local time
    // in summer and winter.
    fields.tm_isdst = -1;
    return fmt::format("{}", static_cast<long long>(std::mktime(&fields)));
}

class EventTest : public testing::Test {
protected:
    // The main mine opening: a fresh store object over the same key-value store, as after a
    // restart, and the event's side of the main mine bound to it.
    void Open() {
        // The controller goes first because it is bound to the database by reference and must not
        // outlive it.
        controller.reset();
        database.reset();
        database = std::make_unique<event::Database>(store, clock);
        database->Bind(&request, "http://time.test/");
        controller = std::make_unique<EventController>();
        controller->Bind(
            {.database = *database, .configuration = events, .host = host, .notify = notify, .sound = sound});
        controller->Start();
        // Delivers the scripted answer, so the event is already decided when Open returns.
        request.Poll();
    }
    // A scripted answer stays in force until another replaces it. That is why tests can call Open
    // a second time without scripting the time again.
    void ServerSays(const char* local) {
        request.Answer(std::string(engine::kServerTimeQuery), engine::TextResult::Success(UnixAnswer(At(local))));
    }
    void ServerFails() {
        request.Answer(std::string(engine::kServerTimeQuery), engine::TextResult::Failure("no network"));
    }
    // The return asks the server anew, and Poll brings the answer in before the test goes on.
    void Resume() {
        controller->OnPause(true);
        controller->OnPause(false);
        request.Poll();
    }
    // Sets the total and does not add to it. The data is taken out as a whole, changed and stored
    // again, so the other fields keep their values.
    void Earn(std::int32_t points) {
        auto data = database->GetData();
        data.eventPoints = points;
        database->SetData(data);
        // The player opens the track, which reads the points anew.
        controller->RewardPopupDisplay();
    }

    testing_support::FlakyStore store;
    // Lies within the first event, which runs from 1 to 8 December.
    engine::ManualClock clock{At("2026-12-03 09:00:00")};
    engine::ScriptedTextRequest request;
    engine::RecordingAudioPlayer audio;
    Sound sound{store, audio};
    Notify notify;
    PaidHost host;
    Configuration events = TestEvents();
    // Held by pointer so that Open can replace both within one test. The controller is declared
    // last and so is destroyed before the database.
    std::unique_ptr<event::Database> database;
    std::unique_ptr<EventController> controller;
};

TEST(EventScheduleTest, AnEventRunsFromItsStartUpToButNotIncludingItsEnd) {
    const Configuration events = TestEvents();
    struct Case {
        const char* now;
        const char* id; // empty: no event
    };
    // Numbers count from 1, and event n starts 14 * (n - 1) days after the first. Event 101
    // therefore starts 1400 days on, which is 2030-10-01, and is over seven days later.
    const Case cases[] = {
        {"2026-11-30 23:59:59", ""},
        {"2026-12-01 00:00:00", "event-1"},
        {"2026-12-07 23:59:59", "event-1"},
        {"2026-12-08 00:00:00", ""},
        {"2026-12-14 23:59:59", ""},
        {"2026-12-15 00:00:00", "event-2"},
        // A hundred fortnights on, the rule still holds.
        {"2030-10-01 00:00:00", "event-101"},
        {"2030-10-08 00:00:00", ""},
    };
    for (const Case& c : cases) {
        const auto window = events.WindowAt(At(c.now));
        EXPECT_EQ(window ? window->id : "", c.id) << c.now;
    }
    // 168 hours after the start. The end is the first moment outside the event, as the case for 8
    // December shows.
    EXPECT_EQ(events.WindowAt(At("2026-12-03 09:00:00"))->end, At("2026-12-08 00:00:00"));
}

TEST_F(EventTest, WithoutAnAnswerFromTheTimeServerNothingIsAvailableAndNothingBlocks) {
    // The game's clock stands inside the first event, yet nothing opens: without a server answer
    // the clock alone is not taken as proof of the date.
    ServerFails();
    Open();
    EXPECT_FALSE(database->Actived());
    EXPECT_FALSE(controller->Available());
    EXPECT_EQ(controller->RemainingText(), "Event not available");
    EXPECT_FALSE(controller->Selectable(0));
    EXPECT_EQ(controller->SelectEventMine(0), EventController::SelectOutcome::NotAvailable);
    EXPECT_EQ(controller->ClaimReward(0), EventController::ClaimOutcome::NotAvailable);

    // Asked again on return; the answer decides at once.
    ServerSays("2026-12-07 23:59:58");
    Resume();
    EXPECT_TRUE(controller->Available());
    EXPECT_EQ(controller->TotalSeconds(), 2);
    EXPECT_EQ(controller->RemainingText(), "Time left: <color=#FFEE00FF>2s</color>");
    // The time runs on from the answer with the game's clock, to the window's end.
    clock.Advance(2);
    controller->CheckEvent();
    EXPECT_FALSE(controller->Available());
    EXPECT_EQ(controller->RemainingText(), "Event not available");
}

TEST_F(EventTest, APauseTakesTheEventAwayUntilTheReturnDecidesAgain) {
    ServerSays("2026-12-03 09:00:00");
    Open();
    ASSERT_TRUE(controller->Available());
    // Takes effect at once, before any new question is sent or answered.
    controller->OnPause(true);
    EXPECT_FALSE(controller->Available());
    EXPECT_FALSE(controller->Selectable(0));
    // The first event ended on 8 December and the second begins on the 15th, so this answer leaves
    // nothing to play.
    ServerSays("2026-12-09 09:00:00");
    controller->OnPause(false);
    request.Poll();
    EXPECT_FALSE(controller->Available()) << "the fresh answer falls between two events";
}

TEST_F(EventTest, AnAnswerOnItsWayWhenTheMainMineClosesReachesOnlyTheNextMainMine) {
    ServerSays("2026-12-03 09:00:00");
    Open();
    // Back from the background the time server is asked again; the player heads for the event
    // mine before it answers, and the main mine's side of the event is gone.
    controller->OnPause(true);
    controller->OnPause(false);
    // The question is still open when the controller goes. The answer must then reach the
    // database, which lives on, without calling the destroyed controller.
    controller.reset();
    request.Poll();
    ASSERT_TRUE(database->Actived());

    controller = std::make_unique<EventController>();
    controller->Bind({.database = *database, .configuration = events, .host = host, .notify = notify, .sound = sound});
    // No Poll follows: the answer already held by the database is enough for a new controller.
    controller->Start();
    EXPECT_TRUE(controller->Available());
}

TEST_F(EventTest, OnlyTheRunUnderWayOrAnUnlockedDifficultyCanBeChosen) {
    ServerSays("2026-12-03 09:00:00");
    Open();
    EXPECT_TRUE(controller->Selectable(0));
    EXPECT_FALSE(controller->Selectable(1));
    EXPECT_EQ(controller->SelectEventMine(1), EventController::SelectOutcome::Locked);

    auto data = database->GetData();
    // An unlocked value of 2 would open all three difficulties. The Intermediate run under way
    // narrows the choice to index 1, so even the easiest is refused.
    data.missionUnlocked = 2;
    data.onGoing = true;
    data.missionTYPE = MissionTYPE::Intermediate;
    database->SetData(data);
    // Reopened so that the controller starts from the data just stored.
    Open();
    EXPECT_FALSE(controller->Selectable(0));
    EXPECT_TRUE(controller->Selectable(1));
    EXPECT_FALSE(controller->Selectable(2));
    EXPECT_TRUE(controller->InProgress(1));
    EXPECT_EQ(controller->SelectEventMine(1), EventController::SelectOutcome::Selected);
    // The locked choice earlier did not enter the mine, so one entry is counted.
    EXPECT_EQ(host.entered, 1);
}

TEST_F(EventTest, ARewardIsClaimedExactlyOnceAcrossRestarts) {
    ServerSays("2026-12-03 09:00:00");
    Open();
    // 900 points pass the first threshold of 500 and miss the next at 1000.
    Earn(900);
    EXPECT_TRUE(controller->Claimable(0));
    EXPECT_FALSE(controller->Claimable(1)) << "1000 points are needed";
    EXPECT_TRUE(controller->CheckNotification());
    EXPECT_EQ(controller->ClaimReward(1), EventController::ClaimOutcome::NotEnoughPoints);
    EXPECT_EQ(controller->ClaimReward(0), EventController::ClaimOutcome::Claimed);
    EXPECT_EQ(notify.label.text, "Claim reward successfully");
    EXPECT_EQ(controller->ClaimReward(0), EventController::ClaimOutcome::AlreadyClaimed);
    // With the first reward taken, nothing else is within 900 points, so the notification goes
    // out.
    EXPECT_FALSE(controller->CheckNotification());
    // The list has four rewards, so 4 is the first index past its end.
    EXPECT_EQ(controller->ClaimReward(4), EventController::ClaimOutcome::NoSuchReward);
    EXPECT_EQ(controller->ClaimReward(-1), EventController::ClaimOutcome::NoSuchReward);

    // Claims kept in memory alone would be lost here, and the reward would be paid twice.
    Open();
    EXPECT_EQ(controller->ClaimReward(0), EventController::ClaimOutcome::AlreadyClaimed);
    EXPECT_EQ(host.paid, (std::vector<std::string>{"super cash 20"}));
    EXPECT_EQ(host.mainStores, 1) << "the payment goes into the main save at once";
}

TEST_F(EventTest, AClaimTheStoreRefusesIsNotPaidAndStaysClaimable) {
    ServerSays("2026-12-03 09:00:00");
    Open();
    Earn(600);
    // Set after Earn, so the points are stored and the claim is the first write to be refused.
    store.failing = true;
    EXPECT_EQ(controller->ClaimReward(0), EventController::ClaimOutcome::NotStored);
    EXPECT_TRUE(host.paid.empty());
    EXPECT_NE(notify.label.text.find("could not be saved"), std::string::npos) << notify.label.text;
    store.failing = false;
    // Succeeds only because the refused claim was also taken back in memory. A mark left behind
    // would give AlreadyClaimed and the player would lose the 20 super cash.
    EXPECT_EQ(controller->ClaimReward(0), EventController::ClaimOutcome::Claimed);
    EXPECT_EQ(host.paid, (std::vector<std::string>{"super cash 20"}));
}

TEST_F(EventTest, ANewEventPaysWhatWaitedThenStartsWithNoPointsDifficultiesClaimsOrRun) {
    ServerSays("2026-12-03 09:00:00");
    Open();
    ASSERT_EQ(controller->EventId(), "event-1");
    // 1200 points reach the rewards at 500, 1000 and 1000. After the first is claimed, the chest
    // and the boost are still owed when the event ends.
    Earn(1200);
    ASSERT_EQ(controller->ClaimReward(0), EventController::ClaimOutcome::Claimed);
    auto data = database->GetData();
    // Leaves traces of a run in many fields, so the checks below can tell a full reset from one
    // that clears the points alone.
    data.missionUnlocked = 2;
    data.onGoing = true;
    data.missionTYPE = MissionTYPE::Advanced;
    data.cash = 5000;
    data.mineShaft.resize(3);
    database->SetData(data);
    // Drops the super cash already paid, so the list holds just what the change of event pays.
    host.paid.clear();

    // The very first second of the second event, with the whole gap between the two skipped.
    ServerSays("2026-12-15 00:00:00");
    Resume();
    ASSERT_EQ(controller->EventId(), "event-2");
    // The chest and the boost were earned and not claimed; the cards were never earned.
    EXPECT_EQ(host.paid, (std::vector<std::string>{"chest", "boost x3"}));
    const auto fresh = database->GetData();
    EXPECT_EQ(fresh.eventPoints, 0);
    EXPECT_EQ(fresh.missionUnlocked, 0);
    EXPECT_TRUE(fresh.rewardedClaim.empty());
    EXPECT_FALSE(fresh.onGoing);
    EXPECT_TRUE(fresh.mineShaft.empty());
    EXPECT_EQ(fresh.cash, 0);
    EXPECT_EQ(fresh.eventId, "event-2");

    // Nothing is paid a second time by a restart inside the new event.
    Open();
    // The payout and the move to the new event both have to be in the store. If the old event came
    // back here, the chest and the boost would be paid again.
    EXPECT_EQ(host.paid.size(), 2U);
}

TEST_F(EventTest, ACompletedRunsPointsAreStoredAtOnceAndSurviveAKill) {
    ServerSays("2026-12-03 09:00:00");
    Open();
    ASSERT_EQ(controller->SelectEventMine(0), EventController::SelectOutcome::Selected);
    engine::SeededRandom random(7);
    const std::int32_t points = event::CompleteRun(*database, events, random);
    // 100 points with an offset of 20: the lower end 80 can occur, the upper end 120 cannot.
    EXPECT_GE(points, 80);
    EXPECT_LT(points, 120);
    // No exit, no pause: the game is killed here.
    Open();
    const auto data = database->GetData();
    EXPECT_EQ(data.eventPoints, points);
    // Completing the first difficulty opened the second, and this too was stored with the run.
    EXPECT_EQ(data.missionUnlocked, 1);
    EXPECT_FALSE(data.onGoing);
    EXPECT_FALSE(data.completed) << "cleared at the next start";
}

TEST(EventRunTest, PointsFallInTheirSpreadAndTheDifficultiesOpenUpToAdvanced) {
    engine::MemoryStore store;
    engine::ManualClock clock;
    event::Database database(store, clock);
    const Configuration events = TestEvents();
    engine::SeededRandom random(11);
    // Both start outside the possible range, 1000 above it and 0 below it, so the first run
    // replaces them.
    std::int32_t low = 1'000;
    std::int32_t high = 0;
    // 400 runs over the 40 possible values, 80 to 119, are enough for both ends to turn up, and
    // the fixed seed keeps the outcome the same each time.
    for (int run = 0; run < 400; ++run) {
        // Points add up from run to run, so a single run's pay is the difference.
        const std::int32_t before = database.GetData().eventPoints;
        event::CompleteRun(database, events, random);
        const std::int32_t paid = database.GetData().eventPoints - before;
        low = std::min(low, paid);
        high = std::max(high, paid);
    }
    EXPECT_EQ(low, 80);
    EXPECT_EQ(high, 119) << "the upper end is left out";
    // Hundreds of completed runs do not push the value past 2, the index of Advanced.
    EXPECT_EQ(database.GetData().missionUnlocked, 2);

    auto data = database.GetData();
    data.missionTYPE = MissionTYPE::Intermediate;
    database.SetData(data);
    EXPECT_EQ(event::CompleteRun(database, events, random), 250) << "no spread: exactly the points";
}

TEST(EventDatabaseTest, TheEventSaveAndTheMainSaveNeverDamageEachOther) {
    engine::MemoryStore store;
    engine::ManualClock clock;
    {
        Database main(store, clock);
        Database::Data game;
        game.cash = 1234;
        main.SetData(game);
        main.SetData(game);
        event::Database events(store, clock);
        event::Database::Data first;
        // Stored twice with different points: 400 becomes the current text and 300 the copy before
        // it. Damaging the current text must then bring back 300.
        first.eventPoints = 300;
        events.SetData(first);
        first.eventPoints = 400;
        events.SetData(first);
    }
    // JSON cut off in the middle of a field, as after an interrupted write. The databases above
    // are already gone, so the next ones have to read it from the store.
    store.SetText(event::Database::kDefaultDataName, "{\"eventPoints\": ");
    {
        Database main(store, clock);
        EXPECT_EQ(main.GetData().cash, 1234);
        EXPECT_FALSE(main.LoadProblem());
        event::Database events(store, clock);
        EXPECT_EQ(events.GetData().eventPoints, 300) << "the copy before the damaged one";
        const auto notice = events.TakeNotice();
        ASSERT_TRUE(notice);
        EXPECT_NE(notice->find("Your event progress could not be read"), std::string::npos) << *notice;
        // The damaged text is set aside under a key that carries the time. The test can name that
        // key because a ManualClock stands still until it is advanced.
        EXPECT_TRUE(store.HasKey(std::string(event::Database::kDefaultDataName) + ".damaged " + clock.Now().ToText()));
        // The event plays on and stores again over the damaged text.
        events.SetData(events.GetData());
    }
    // Valid JSON, but an array and not an object, so the main save has a problem to report. The
    // event save, stored anew above, still reads 300 and gives no notice.
    store.SetText(Database::kDefaultDataName, "[]");
    {
        Database main(store, clock);
        EXPECT_TRUE(main.LoadProblem());
        event::Database events(store, clock);
        EXPECT_EQ(events.GetData().eventPoints, 300);
        EXPECT_FALSE(events.TakeNotice());
    }
}

TEST(EventDatabaseTest, AnOlderSaveWithoutClaimsReadsThemEmptyAndAWholeRunComesBack) {
    EXPECT_TRUE(event::Database::FromText(R"({"eventPoints": 50, "onGoing": true})").rewardedClaim.empty());

    // Fills fields of many kinds with values of their own, so one lost in writing or reading
    // breaks the equality below.
    event::Database::Data run;
    run.cash = 987.5;
    run.onGoing = true;
    run.missionTYPE = MissionTYPE::Advanced;
    run.fenceIndex = 5;
    run.fence = {.unlock = false,
                 .locked = true,
                 .process = true,
                 .reduced = 60,
                 .duration = 600,
                 .remaining = 42,
                 .superCashPrice = 0,
                 .cashPrice = 1500};
    run.mineShaft = {{.floor = 0, .level = 12, .miners = 3, .cash = 40}, {.floor = 1, .level = 1, .miners = 1}};
    run.profile.push_back(Profile{});
    run.profile.back().floor = 1;
    run.rewardedClaim = {0, 2};
    EXPECT_EQ(event::Database::FromText(event::Database::ToText(run)), run);
    // Written straight into text, it is the text the JSON document gives.
    EXPECT_EQ(event::Database::ToText(run), engine::ToJson(run).dump());

    struct Case {
        const char* text;
        const char* field;
    };
    // Unlocked difficulties end at 2, so 3 is the first value refused. In the list of claims the 0
    // is fine and the -4 is not, so the error has to name the element as well: rewardedClaim[1].
    const Case refused[] = {
        {R"({"missionUnlocked": 3})", "missionUnlocked"},
        {R"({"eventPoints": -1})", "eventPoints"},
        {R"({"rewardedClaim": [0, -4]})", "rewardedClaim[1]"},
        {R"({"missionTYPE": 7})", "missionTYPE"},
    };
    for (const Case& c : refused) {
        try {
            event::Database::FromText(c.text);
            // Reached only if the text was accepted. It records the failure without leaving the
            // loop, so the remaining cases are still tried.
            ADD_FAILURE() << c.text << " was read";
        } catch (const engine::JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
}

} // namespace
