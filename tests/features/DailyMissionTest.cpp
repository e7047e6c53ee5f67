/*
 * Checks how the daily mission is offered, started, stored and reset from day to day, first alone
 * and then in the running game. MissionRig binds a DailyMission to a fake main mine and a scripted
 * time server. GameApp runs over a store that can be made to fail. Time answers follow a fixed
 * path: a test scripts one, Initialize asks for it and Poll delivers it, so nothing about the day
 * changes before Poll. A start fills the mission's record first and then hands over to the host,
 * which is why the tests compare the host's copy with the record afterwards.
 */
#include "features/DailyMission.h"

#include <ctime>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/MineLayoutLoader.h"
#include "core/Setting.h"
#include "core/SettingLoader.h"
#include "core/Utilities.h"
#include "engine/AudioPlayer.h"
#include "engine/DateTime.h"
#include "engine/KeyValueStore.h"
#include "engine/MemoryStore.h"
#include "engine/Random.h"
#include "engine/ScriptedTextRequest.h"
#include "features/Collectible.h"
#include "features/MissionHost.h"
#include "game/Controller.h"
#include "game/GameApp.h"
#include "game/GameScene.h"
#include "support/FlakyStore.h"
#include "support/TestPaths.h"
#include "ui/Confirm.h"
#include "ui/GraphicGame.h"
#include "ui/Notify.h"
#include "ui/Sound.h"

namespace {

using engine::DateTime;
using engine::TextResult;
using Outcome = DailyMission::StartOutcome;

// The trailing slash is part of the contract: the tests expect the script name and query to follow
// this text directly.
constexpr const char* kTimeServer = "http://time.test/";

// An unreadable date throws with its text, so a mistyped date ends the test at once with the text
// in the message.
DateTime At(const char* text) {
    auto parsed = DateTime::Parse(text);
    if (!parsed) throw std::invalid_argument(text);
    return *parsed;
}

// What the time server writes for a local time of this process's time zone.
std::string ServerAnswer(const char* local) {
    const DateTime t = At(local);
    std::tm fields{};
    // std::tm counts years from 1900 and months from 0, so 2026-12-23 goes in as 126, 11 and 23.
    fields.tm_year = t.Year() - 1900;
    fields.tm_mon = t.Month() - 1;
    fields.tm_mday = t.Day();
    fields.tm_hour = t.Hour();
    fields.tm_min = t.Minute();
    fields.tm_sec = t.Second();
    // With -1 mktime works out itself whether daylight saving holds on that date. A fixed 0 would
    // move summer times by an hour in zones that have it.
    fields.tm_isdst = -1;
    return fmt::format("{}", static_cast<long long>(std::mktime(&fields)));
}

// The main mine as the mission sees it: owned mines with their stored income, the running one's
// live income, and the trip to the mission mine, which records what the record held when it left.
class FakeHost final : public MissionHost {
public:
    Database::Data Data() const override { return data; }
    double GetIdleCash() const override { return liveIdleCash; }
    // The record is copied before the result is returned, so a refused attempt leaves its trace in
    // `stored` too. The tests use this to see what the mission held at the moment it left.
    bool ComeInMission() override {
        if (mission) stored.push_back(mission->Property);
        return storeWorks;
    }

    Database::Data data;
    double liveIdleCash = 0;
    bool storeWorks = true;
    // Not owned. MissionRig points it at its own mission, and while it is null ComeInMission
    // records nothing.
    const DailyMission* mission = nullptr;
    std::vector<DailyMissionProperties> stored;
};

// A daily mission bound to a screen, a balance with the shipped rewards, a scripted time server
// and a main mine owning `mines` mines (the first one running).
struct MissionRig {
    // Mine i is left with an idle cash of 100 * (i + 1), so a second mine adds 200 to any income
    // worked out below. An empty `timeServer` stands for a game that has no server to ask.
    explicit MissionRig(int mines = 1, const char* timeServer = kTimeServer)
        : sound(store, audio), graphic(sound, notify, collectible, confirm) {
        // Each pair holds the seconds of income paid as cash and the super cash on top, indexed by
        // difficulty: difficulty 1 pays 3600 seconds of income and 10 super cash.
        setting.missionReward = {{1800, 5}, {3600, 10}, {7200, 20}};
        for (int i = 0; i < mines; ++i) {
            Database::Mine mine;
            mine.idleCash = 100.0 * (i + 1);
            host.data.mine.push_back(mine);
        }
        host.mission = &mission;
        mission.Bind(
            {.host = host, .graphic = graphic, .setting = setting, .request = &request, .timeServer = timeServer});
    }

    // A day check answered by the server with `answer`.
    void DayCheck(const TextResult& answer) {
        // Script, ask, deliver: when this returns the check is settled, and a test can look at the
        // result without waiting.
        request.Answer("get_time", answer);
        mission.Initialize();
        request.Poll();
    }
    void DayCheckAt(const char* local) { DayCheck(TextResult::Success(ServerAnswer(local))); }

    // The order of these members matters. The constructor passes the earlier ones to `sound` and
    // `graphic`, and `mission`, being last, is destroyed before the host, screen and request it
    // was bound to.
    engine::MemoryStore store;
    engine::RecordingAudioPlayer audio;
    Sound sound;
    Notify notify;
    Collectible collectible;
    Confirm confirm;
    GraphicGame graphic;
    Setting setting;
    engine::ScriptedTextRequest request;
    FakeHost host;
    DailyMission mission;
};

// With two mines, rows 0 and 1 can be started and row 2 shows its notification in place of a live
// button.
TEST(DailyMissionTest, EachDifficultyNeedsOneMoreOwnedMine) {
    for (int owned : {1, 2, 3}) {
        SCOPED_TRACE(fmt::format("{} mines", owned));
        MissionRig rig(owned);
        rig.mission.OpenDailyMissionPopup();
        EXPECT_TRUE(rig.graphic.IsShown(GraphicGame::Dialog::DailyMission));
        for (int i = 0; i < 3; ++i) {
            const auto& row = rig.mission.missionElement[static_cast<std::size_t>(i)];
            EXPECT_EQ(row.notification.active, i >= owned) << "row " << i;
            EXPECT_EQ(row.startButton.IsInteractable(), i < owned) << "row " << i;
        }
        // The operation refuses a locked difficulty as its dead button does.
        if (owned < 3) {
            EXPECT_EQ(rig.mission.StartMission(owned), Outcome::Locked);
        }
        // The refusal has to come before the host is called, or a locked mission would already
        // have been stored here.
        EXPECT_TRUE(rig.host.stored.empty());
        // The highest open difficulty is the one to start. The host's copy then shows that the row
        // index and the MissionTYPE value are the same number.
        EXPECT_EQ(rig.mission.StartMission(owned - 1), Outcome::Started);
        ASSERT_EQ(rig.host.stored.size(), 1U);
        EXPECT_EQ(rig.host.stored[0].missionTYPE, static_cast<MissionTYPE>(owned - 1));
    }
}

TEST(DailyMissionTest, ADoneMissionReadsZeroOfOneAndBlocksEveryStart) {
    const struct {
        MissionState state;
        const char* ending;
        bool complete;
    } cases[] = {{MissionState::None, "1/1", false}, {MissionState::Complete, "0/1", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ending);
        // Three mines unlock all three rows, so a dead button in this test can come from the
        // mission's state alone.
        MissionRig rig(3);
        rig.mission.Property.missionState = c.state;
        rig.mission.OpenDailyMissionPopup();
        // The text counts what is left for today, not what was done: "1/1" before the mission and
        // "0/1" after it.
        EXPECT_EQ(rig.mission.descriptionLabel.text, std::string("Today number of daily mission : ") + c.ending);
        EXPECT_EQ(rig.mission.missiontComplete.active, c.complete);
        for (const auto& row : rig.mission.missionElement) {
            EXPECT_EQ(row.startButton.IsInteractable(), !c.complete);
            EXPECT_FALSE(row.notification.active);
        }
        if (c.complete) {
            for (std::int32_t id : {0, 2})
                EXPECT_EQ(rig.mission.StartMission(id), Outcome::DoneToday);
            EXPECT_TRUE(rig.host.stored.empty());
            EXPECT_EQ(rig.mission.Property.missionState, MissionState::Complete);
        }
    }
}

TEST(DailyMissionTest, TheRewardIsFixedWhenTheMissionStartsNotWhenThePopupShowed) {
    MissionRig rig(2);
    // The day check gives the mission its current time, which the started record is expected to
    // carry as currentMissionTime.
    rig.DayCheckAt("2026-12-23 09:30:00");
    // The running Gold mine's live income plus Diamond's as it was left.
    rig.host.liveIdleCash = 10;
    // The income is 10 live plus the 200 stored in the second mine, 210 in all. The 100 stored in
    // the running mine is not counted, because its live income stands in for it. Row 1 therefore
    // shows 210 * 3600 = 756000.
    rig.mission.OpenDailyMissionPopup();
    EXPECT_EQ(rig.mission.missionElement[0].bonusCash.text, Utilities::ConvertCash(210.0 * 1800));
    EXPECT_EQ(rig.mission.missionElement[1].bonusCash.text, Utilities::ConvertCash(210.0 * 3600));
    EXPECT_EQ(rig.mission.missionElement[1].bonusSuperCash.text, "10");

    // The income changes while the popup is open. The start reads it anew as 40 + 200 = 240 and
    // fixes 240 * 3600 = 864000, not the 756000 on the row.
    rig.host.liveIdleCash = 40;
    ASSERT_EQ(rig.mission.StartMission(1), Outcome::Started);
    const DailyMissionProperties& record = rig.mission.Property;
    EXPECT_EQ(record.cashBonus, 240.0 * 3600);
    EXPECT_EQ(record.superCashBonus, 10);
    EXPECT_EQ(record.currentMissionTime, "2026-12-23 09:30:00");
    EXPECT_EQ(record.missionTYPE, MissionTYPE::Intermediate);
    EXPECT_EQ(record.missionState, MissionState::Received);
    // The mine stored the started mission, reward and all, on its way out.
    ASSERT_EQ(rig.host.stored.size(), 1U);
    // Equality holds only if the record was complete before the host was called and was not
    // touched afterwards.
    EXPECT_EQ(rig.host.stored[0], record);
    // The row keeps what it showed; a second start is on its way already.
    EXPECT_EQ(rig.mission.missionElement[1].bonusCash.text, Utilities::ConvertCash(210.0 * 3600));
    // A valid id meets the mission already started, while 3 and -1 are still answered as unknown.
    // So the id is judged before the state.
    EXPECT_EQ(rig.mission.StartMission(0), Outcome::AlreadyStarted);
    EXPECT_EQ(rig.mission.StartMission(3), Outcome::NoSuchMission);
    EXPECT_EQ(rig.mission.StartMission(-1), Outcome::NoSuchMission);
}

TEST(DailyMissionTest, AStartThatCouldNotBeStoredLeavesTheRecordAsItWas) {
    MissionRig rig(1);
    // The old values differ from those a start would write, so the comparison below would notice a
    // record that was merely half put back.
    rig.mission.Property = {7, 3, "2026-12-20 10:00:00", "", MissionTYPE::Advanced, MissionState::None};
    const DailyMissionProperties before = rig.mission.Property;
    rig.host.storeWorks = false;
    rig.mission.OpenDailyMissionPopup();
    EXPECT_EQ(rig.mission.StartMission(0), Outcome::NotStored);
    // Together with the host's copy this shows both steps: the start wrote Received into the
    // record, and the refusal brought the whole earlier record back.
    EXPECT_EQ(rig.mission.Property, before);
    // It was tried with the mission in it.
    ASSERT_EQ(rig.host.stored.size(), 1U);
    EXPECT_EQ(rig.host.stored[0].missionState, MissionState::Received);
}

TEST(DailyMissionTest, TheDayCheckComparesDayAndMonthOnly) {
    // A case whose `before` and `after` are equal expects the record's bonuses untouched. An empty
    // last date is read as 0001-01-01, so on 1 January day and month match and the mission stays
    // done, while on 2 January they differ and it is cleared.
    const struct {
        const char* name;
        const char* last;
        const char* server;
        MissionState before;
        MissionState after;
    } cases[] = {
        {"a second before midnight is still that day", "2026-03-05 00:00:00", "2026-03-05 23:59:59",
         MissionState::Complete, MissionState::Complete},
        {"midnight starts a new day", "2026-03-05 23:59:59", "2026-03-06 00:00:00", MissionState::Complete,
         MissionState::None},
        {"the same day and month a year later", "2025-03-05 10:00:00", "2026-03-05 18:00:00", MissionState::Complete,
         MissionState::Complete},
        {"the same day a month later", "2026-02-05 10:00:00", "2026-03-05 10:00:00", MissionState::Complete,
         MissionState::None},
        {"decades later on the same day", "2001-07-14 12:00:00", "2099-07-14 12:00:00", MissionState::Complete,
         MissionState::Complete},
        {"no mission yet counts as done on 1 January", "", "2027-01-01 08:00:00", MissionState::Complete,
         MissionState::Complete},
        {"no mission yet, any other day", "", "2027-01-02 08:00:00", MissionState::Complete, MissionState::None},
        {"an unreadable date counts as long ago", "yesterday", "2027-01-02 08:00:00", MissionState::Complete,
         MissionState::None},
        {"a mission not done is left alone", "2026-03-05 10:00:00", "2026-03-09 10:00:00", MissionState::None,
         MissionState::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MissionRig rig;
        rig.mission.Property = {5400, 5, c.last, "", MissionTYPE::Beginner, c.before};
        // Left open over the check, the popup shows the day the check found.
        rig.mission.OpenDailyMissionPopup();
        rig.DayCheckAt(c.server);
        const char* ending = c.after == MissionState::Complete ? "0/1" : "1/1";
        EXPECT_EQ(rig.mission.descriptionLabel.text, std::string(DailyMission::description) + ending);
        EXPECT_TRUE(rig.mission.dailyMissionButton.active);
        EXPECT_EQ(rig.mission.Current(), At(c.server));
        EXPECT_EQ(rig.mission.Property.missionState, c.after);
        // Going from Complete to None also sets both bonuses to 0. In the last case the day
        // differs, but the mission was not done, so 5400 and 5 stay.
        const bool cleared = c.before != c.after;
        EXPECT_EQ(rig.mission.Property.cashBonus, cleared ? 0 : 5400);
        EXPECT_EQ(rig.mission.Property.superCashBonus, cleared ? 0 : 5);
        // The empty date is replaced in the record by the earliest date's text, whether or not the
        // mission was cleared.
        if (std::string(c.last).empty()) {
            EXPECT_EQ(rig.mission.Property.lastMissionTime, "0001-01-01 00:00:00");
        }
    }
}

TEST(DailyMissionTest, WithoutAnAnswerTheDayCheckChangesNothing) {
    // The two numbers lie one second outside the accepted years in UTC: 2000 begins at 946684800
    // and 2200 at 7258118400. "1.8e9" would fall inside them as a number, so it is refused for its
    // form.
    const struct {
        const char* name;
        TextResult answer;
    } cases[] = {
        {"the server is down", TextResult::Failure("connection refused")},
        {"a server error", TextResult::Failure("HTTP 500", 500)},
        {"an empty answer", TextResult::Success("")},
        {"words", TextResult::Success("<html>maintenance</html>")},
        {"an exponent", TextResult::Success("1.8e9")},
        {"a time before 2000", TextResult::Success("946684799")},
        {"a time after 2200", TextResult::Success("7258118401")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MissionRig rig;
        const DailyMissionProperties done{
            5400, 5, "2026-03-05 10:00:00", "", MissionTYPE::Beginner, MissionState::Complete};
        rig.mission.Property = done;
        rig.DayCheck(c.answer);
        EXPECT_FALSE(rig.mission.dailyMissionButton.active);
        EXPECT_EQ(rig.mission.Property, done);
        EXPECT_EQ(rig.mission.Current(), DateTime::MinValue());
        // A failed check must end as well. If it still counted as running, later calls of
        // Initialize would ask nothing.
        EXPECT_FALSE(rig.mission.IsCheckingDay());
    }
}

TEST(DailyMissionTest, OneDayCheckAtATimeAndNoneWithoutAServer) {
    MissionRig rig;
    rig.mission.Initialize();
    // The first question is still unanswered, so this call sends nothing, yet it is counted: three
    // calls in all but two requests.
    rig.mission.Initialize();
    EXPECT_EQ(rig.request.Sent(), std::vector<std::string>{"http://time.test/index.php?index=get_time"});
    EXPECT_TRUE(rig.mission.IsCheckingDay());
    rig.request.Poll();
    rig.mission.Initialize();
    EXPECT_EQ(rig.request.Sent().size(), 2U);
    EXPECT_EQ(rig.mission.Initializations(), 3);

    // The request object is bound here too. The empty server address alone keeps the check from
    // asking.
    MissionRig offline(1, "");
    offline.mission.Initialize();
    EXPECT_TRUE(offline.request.Sent().empty());
}

TEST(DailyMissionTest, AnAnswerAfterTheMissionIsGoneReachesNothing) {
    MissionRig rig;
    rig.request.Answer("get_time", TextResult::Success(ServerAnswer("2026-12-23 09:00:00")));
    // This mission lives apart from the rig's own, so it can be destroyed while the request and
    // the other parts it was bound to live on.
    auto mission = std::make_unique<DailyMission>();
    mission->Bind({.host = rig.host,
                   .graphic = rig.graphic,
                   .setting = rig.setting,
                   .request = &rig.request,
                   .timeServer = kTimeServer});
    mission->Initialize();
    mission.reset();
    // The rig's own mission asked nothing, so the count speaks for the destroyed one: its question
    // was withdrawn with it. Otherwise the Poll below could call into freed memory.
    EXPECT_EQ(rig.request.Pending(), 0U);
    rig.request.Poll();
}

// ---- In the running game ------------------------------------------------------------------

using testing_support::FlakyStore;

// The whole game over a store that can fail, with the time server scripted.
class DailyMissionGameTest : public testing::Test {
protected:
    // The save and the time answer have to be in place before the app starts, as the first scenes
    // already read them.
    void StartWith(bool missionsUnlocked, int mines = 1) {
        Database::Data data;
        data.Initialize();
        data.mission = missionsUnlocked;
        // The loop begins at 1 because Initialize already supplies the first mine, so `mines` is
        // the total owned.
        for (int i = 1; i < mines; ++i) {
            Database::Mine mine;
            mine.Initialize();
            mine.idleCash = 50;
            data.mine.push_back(mine);
        }
        store.SetText(Database::kDefaultDataName, Database::ToText(data));
        store.SetInt("Tutorial", 8);
        request.Answer("get_time", TextResult::Success(ServerAnswer("2026-12-23 10:00:00")));
        app.Start();
        // The limit of 1000 frames, about 17 seconds of game time, ends a start that never reaches
        // the mine.
        for (int i = 0; i < 1000 && app.SceneName() != GameScene::sceneName; ++i)
            Frame();
    }
    // The clock and the app move by the same sixtieth of a second, so dates and frame times stay
    // in step.
    void Frame() {
        clock.Advance(1.0 / 60);
        app.Step(1.0 / 60);
    }
    // Reads the save back from the store and not from the running game, so a test sees what was
    // really written.
    Database::Data Stored() const { return Database::FromText(store.GetText(Database::kDefaultDataName).value_or("")); }
    // Throws std::bad_cast if another scene is current, so it belongs after StartWith and before a
    // scene change.
    GameScene& Scene() { return dynamic_cast<GameScene&>(*app.Scenes().Current()); }

    // `app` is built from the members above it and has to stay last.
    Setting setting = LoadSetting(testing_support::SourceDir() / "data" / "setting.json");
    MineLayout layout = LoadMineLayout(testing_support::SourceDir() / "data" / "scenes" / "game.json");
    engine::ManualClock clock{At("2026-12-23 10:00:00")};
    FlakyStore store;
    engine::SeededRandom random{3};
    engine::ScriptedTextRequest request;
    engine::RecordingAudioPlayer audio;
    GameApp app{GameApp::Services{clock, store, random, &request, audio, nullptr, nullptr, kTimeServer}, setting,
                layout};
};

TEST_F(DailyMissionGameTest, LockedMissionsAskNoDayCheck) {
    StartWith(false);
    app.Pause(true);
    app.Pause(false);
    Frame();
    // Only the gift calendar dates itself, at the start and on the return.
    EXPECT_EQ(request.Sent().size(), 2U);
    EXPECT_FALSE(Scene().dailyMission.dailyMissionButton.active);
}

TEST_F(DailyMissionGameTest, TheDayCheckShowsTheButtonAndComesBackWithEveryReturn) {
    StartWith(true);
    DailyMission& mission = Scene().dailyMission;
    EXPECT_TRUE(mission.dailyMissionButton.active);
    EXPECT_EQ(mission.Current(), At("2026-12-23 10:00:00"));
    // The mission's day check and the gift calendar's date check.
    const std::size_t atStart = request.Sent().size();
    // With the missions unlocked the start sends two questions, and the return adds one from each
    // asker again, which makes four.
    EXPECT_EQ(atStart, 2U);

    app.Pause(true);
    clock.Advance(600);
    app.Pause(false);
    EXPECT_EQ(request.Sent().size(), atStart + 2);
}

TEST_F(DailyMissionGameTest, AStartedMissionIsStoredBeforeTheStartUpSceneOpens) {
    StartWith(true, 2);
    DailyMission& mission = Scene().dailyMission;
    mission.openButton.Click(false);
    ASSERT_TRUE(mission.IsOpen());
    // Row 1 needs the second mine given to StartWith.
    mission.missionElement[1].startButton.Click(false);

    // The scene change is only pending here and happens in the next Frame, so the save read below
    // was written while the mine was still current.
    EXPECT_EQ(app.Scenes().PendingName(), "Splash");
    const DailyMissionProperties stored = Stored().quest;
    EXPECT_EQ(stored.missionState, MissionState::Received);
    EXPECT_EQ(stored.missionTYPE, MissionTYPE::Intermediate);
    // The second mine brings 50 and the running one nothing yet: 50 * 3600 = 180000.
    EXPECT_EQ(stored.cashBonus, 50.0 * 3600);
    EXPECT_EQ(stored.currentMissionTime, "2026-12-23 10:00:00");

    Frame();
    EXPECT_EQ(app.SceneName(), "Splash");
}

TEST_F(DailyMissionGameTest, AStartThatCannotBeStoredKeepsThePlayerInTheMineAndSaysSo) {
    StartWith(true);
    DailyMission& mission = Scene().dailyMission;
    mission.OpenDailyMissionPopup();
    // The store fails only from here on, so the game has started normally and the popup is open.
    store.failing = true;
    EXPECT_EQ(mission.StartMission(0), DailyMission::StartOutcome::NotStored);
    EXPECT_TRUE(app.Scenes().PendingName().empty());
    EXPECT_EQ(mission.Property.missionState, MissionState::None);
    EXPECT_NE(Scene().notify.label.text.find("The mission did not start"), std::string::npos)
        << Scene().notify.label.text;

    // Written at last, the game holds no mission the player was told did not start.
    store.failing = false;
    // Quitting writes the save again. Had the refused start stayed in memory, it would reach the
    // store now.
    app.Quit();
    EXPECT_EQ(Stored().quest.missionState, MissionState::None);
}

} // namespace
