/*
 * Plays the backup features from start to finish: the schedule that counts play time, the copy
 * made by a prestige, and the screen that restores, exports and imports games. The schedule test
 * drives a bare scheduler over a memory store, while the others run a whole game in the harness
 * and read results back through the backup list and a restarted controller. The store is the
 * shared state: play time, the current save and the backups all live there. A restore or import
 * takes effect after its question is confirmed and the game starts again, so those tests confirm
 * first and then call StartGame to look at the outcome.
 */
#include "game/BackupScreen.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "core/SaveBackups.h"
#include "engine/Scheduler.h"
#include "game/BackupSchedule.h"
#include "support/GameHarness.h"
#include "ui/Confirm.h"

namespace {

using testing_support::GameHarness;

// Filters the running game's backup list by kind and keeps the list's order. It goes through
// h.Game(), so a game must have been started first.
std::vector<SaveBackups::Entry> Listed(GameHarness& h, SaveBackups::Kind kind) {
    std::vector<SaveBackups::Entry> found;
    for (auto& entry : h.Game().Backups().List())
        if (entry.kind == kind) found.push_back(entry);
    return found;
}

TEST(BackupScheduleTest, AnHourOfPlayCountedAcrossRunsMakesOneBackup) {
    engine::MemoryStore store;
    engine::ManualClock clock;
    store.SetText(Database::kDefaultDataName, "{}");
    SaveBackups backups(store, clock, Database::kDefaultDataName);
    int stored = 0;
    {
        // This inner scope ends the first run: schedule and scheduler are destroyed, while store
        // and backups live on. The 50 steps of 60 s must therefore reach the second schedule
        // through the store, as 3000 s.
        engine::Scheduler scheduler;
        BackupSchedule schedule(scheduler, backups, store, [&] { ++stored; });
        for (int minute = 0; minute < 50; ++minute)
            scheduler.Step(60);
    }
    EXPECT_EQ(backups.List().size(), 0u);
    engine::Scheduler scheduler;
    BackupSchedule schedule(scheduler, backups, store, [&] { ++stored; });
    EXPECT_EQ(schedule.Played(), 3000) << "the next run goes on counting";
    // 50 minutes carried over plus 9 make 59, or 3540 s, one step short of the hour.
    for (int minute = 0; minute < 9; ++minute)
        scheduler.Step(60);
    EXPECT_EQ(backups.List().size(), 0u) << "59 minutes of play";
    scheduler.Step(60);
    ASSERT_EQ(backups.List().size(), 2u) << "the hour's backup, and the day's";
    EXPECT_EQ(stored, 1) << "the running game is stored before it is copied";
    EXPECT_EQ(schedule.Played(), 0);
    // Far past the hour in one long frame: still one backup, then the count starts over.
    scheduler.Step(5 * 3600);
    // The 18000 s frame spans five hours but adds one entry, 2 + 1 = 3; the day's backup is not
    // made a second time.
    EXPECT_EQ(backups.List().size(), 3u);
}

TEST(BackupScreenTest, APrestigeBacksUpTheGameAsItStoodBeforeIt) {
    GameHarness h;
    Controller& game = h.StartGame();
    game.SetCash(1);
    game.ResetMine(0);
    EXPECT_TRUE(Listed(h, SaveBackups::Kind::Prestige).empty()) << "a prestige the player cannot pay is no prestige";

    const double price = h.Scene().model.GetPrestigePrice(Mineral::Gold, 1);
    // Three times the price leaves cash over after the prestige, so a backup taken too late would
    // show a different amount from the one read just below.
    game.SetCash(price * 3);
    const double before = game.GetCash();
    game.ResetMine(0);
    const auto prestige = Listed(h, SaveBackups::Kind::Prestige);
    ASSERT_EQ(prestige.size(), 1u);
    EXPECT_EQ(prestige[0].cash, before);
    // The backup still shows 0 prestiges while the stored game shows 1, which proves the copy was
    // made before the reset.
    EXPECT_EQ(prestige[0].prestiges, 0);
    EXPECT_EQ(h.Stored().mine[0].resetCount, 1);
}

TEST(BackupScreenTest, ARestoreAsksThenKeepsTheGameBeingPlayedAndStartsTheBackedUpOne) {
    GameHarness h;
    Controller& game = h.StartGame();
    game.SetCash(100);
    const double backedUp = game.GetCash();
    // The backup is made directly instead of by playing an hour. The list then has two entries, as
    // the hourly schedule also yields the day's.
    game.GetBackupSchedule().BackUp(SaveBackups::Kind::Hourly);
    h.RunSeconds(1);
    // Played on after the backup, and not stored yet: the restore must not lose it.
    game.SetCash(5000);
    const double played = game.GetCash();

    game.GetGraphic().settingPopup.backupsButton.Click(false);
    BackupScreen& screen = game.GetBackupScreen();
    ASSERT_TRUE(screen.IsOpen());
    ASSERT_EQ(screen.Entries().size(), 2u);
    screen.restoreButtons[0].Click(false);
    Confirm& confirm = h.Scene().confirm;
    ASSERT_TRUE(confirm.IsShowing());
    EXPECT_NE(confirm.content.text.find("kept as a backup"), std::string::npos) << confirm.content.text;
    EXPECT_EQ(h.app.Scenes().PendingName(), "") << "nothing happens before the yes";
    // Confirming only makes the change of scene pending; the second of running time that follows
    // lets it happen before the game is started again.
    confirm.ApplyConfirm();
    EXPECT_EQ(h.app.Scenes().PendingName(), "Splash");
    h.RunSeconds(1);

    Controller& again = h.StartGame();
    EXPECT_EQ(again.GetCash(), backedUp);
    const auto replaced = Listed(h, SaveBackups::Kind::Replaced);
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(replaced[0].cash, played);
}

TEST(BackupScreenTest, AnExportTravelsByTheClipboardAndADamagedOneIsRefusedWithNothingChanged) {
    GameHarness h;
    Controller& game = h.StartGame();
    game.SetCash(4321);
    const double exportedCash = game.GetCash();
    BackupScreen& screen = game.GetBackupScreen();
    screen.Open();
    screen.exportButton.Click(false);
    ASSERT_TRUE(h.clipboard.text);
    EXPECT_EQ(screen.Status(), "Your game is copied to the clipboard.");
    const std::string exported = *h.clipboard.text;
    game.SetCash(7);
    const double played = game.GetCash();

    std::map<std::string, std::optional<std::string>> before;
    // Captures each key with its text, so comparing two snapshots shows a changed value as well as
    // an added or removed key, backups included.
    const auto snapshot = [&] {
        std::map<std::string, std::optional<std::string>> all;
        for (const auto& key : h.store.Keys())
            all[key] = h.store.GetText(key);
        return all;
    };
    before = snapshot();
    std::string damaged = exported;
    // Swapping in 'y' when the middle character is already 'x' guarantees that the text really
    // differs.
    damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == 'x' ? 'y' : 'x';
    // Three kinds of bad text: one altered character, an end cut off by three characters, and
    // something that was never an export. Each must be refused before any question is asked.
    for (const std::string& text : {damaged, exported.substr(0, exported.size() - 3), std::string("hello")}) {
        h.clipboard.text = text;
        screen.importButton.Click(false);
        EXPECT_NE(screen.Status().find("Nothing was changed."), std::string::npos) << screen.Status();
        EXPECT_FALSE(h.Scene().confirm.IsShowing());
        EXPECT_EQ(snapshot(), before);
    }

    // The untouched export still works after the three refusals, and importing it keeps the game
    // being played as a Replaced backup, just as a restore does.
    h.clipboard.text = exported;
    screen.importButton.Click(false);
    ASSERT_TRUE(h.Scene().confirm.IsShowing());
    h.Scene().confirm.ApplyConfirm();
    Controller& again = h.StartGame();
    EXPECT_EQ(again.GetCash(), exportedCash);
    const auto replaced = Listed(h, SaveBackups::Kind::Replaced);
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(replaced[0].cash, played);
}

} // namespace
