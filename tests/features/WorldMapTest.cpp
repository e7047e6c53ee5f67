/*
 * Plays the world map through a full game harness: what it shows for each mine, how idle earnings
 * are counted, and how mines are unlocked, entered and prestiged. A test prepares a save with
 * SavedGame, stores it in the harness and calls StartGame before it touches the map. Opening the
 * map starts a refresh that recomputes the other mines' earnings from their offline times until
 * the map closes. Moving to another mine goes through the Splash scene, so those tests call
 * StartGame again and take a new Controller.
 */
#include "features/WorldMap.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Utilities.h"
#include "engine/DateTime.h"
#include "support/GameHarness.h"
#include "ui/Notify.h"

namespace {

using testing_support::GameHarness;
using Dialog = GraphicGame::Dialog;

// A game past the tutorial owning `mines` mines, playing `target`; the other mines were left
// with some idle income.
Database::Data SavedGame(GameHarness& h, std::size_t mines, std::int32_t target = 0, double cash = 1000) {
    // Returns the data without saving it, but already changes the harness: the tutorial is marked
    // as passed and the loading time is zero. Call it before StartGame, and keep target below
    // mines, as it is an index into them.
    Database::Data data;
    data.Initialize();
    data.cash = cash;
    data.mine.resize(mines);
    for (auto& mine : data.mine)
        mine.Initialize();
    data.targetMine = target;
    h.store.SetInt("Tutorial", 100);
    h.layout.loadingTime = 0;
    return data;
}

// A time on the harness clock in the text form that a mine's offline field holds. Negative seconds
// give a time in the future.
std::string Ago(GameHarness& h, double seconds) { return h.clock.Now().AddSeconds(-seconds).ToText(); }

// The three mines show the three states of a path: owned and running, next for sale, and covered
// because the one before it is not owned.
TEST(WorldMapTest, WithOnlyGoldTheMapOffersDiamondAndCoversRuby) {
    GameHarness h;
    h.Save(SavedGame(h, 1));
    h.StartGame();
    GameScene& scene = h.Scene();
    WorldMap& map = scene.worldMap;

    map.openButton.Click(false);
    h.RunSeconds(3);

    EXPECT_TRUE(map.IsOpen());
    // The only owned mine is the running one, so there are no earnings to refresh.
    EXPECT_FALSE(map.IsRefreshing());
    EXPECT_FALSE(scene.graphic.popup.overlay.active) << "the map does not dim the mine";
    const WorldMap::MinePath& gold = map.minePaths[0];
    EXPECT_TRUE(gold.marker.active);
    EXPECT_FALSE(gold.label.active);
    EXPECT_TRUE(gold.mine.active);
    EXPECT_FALSE(gold.unlock.active);
    const WorldMap::MinePath& diamond = map.minePaths[1];
    EXPECT_FALSE(diamond.marker.active);
    EXPECT_TRUE(diamond.label.active);
    // The label has two uses: a price on a mine for sale, and the earnings so far on an owned mine
    // that is not running.
    EXPECT_EQ(diamond.label.text, Utilities::ConvertCash(h.setting.mine[1].baseUnlockPrice));
    EXPECT_FALSE(diamond.mine.active);
    EXPECT_TRUE(diamond.unlock.active);
    EXPECT_FALSE(diamond.cover.active);
    const WorldMap::MinePath& ruby = map.minePaths[2];
    EXPECT_TRUE(ruby.cover.active);
    EXPECT_FALSE(ruby.marker.active || ruby.label.active || ruby.mine.active || ruby.unlock.active);

    EXPECT_TRUE(map.mineItems[0].row.active);
    EXPECT_EQ(map.mineItems[0].count.text, "0");
    EXPECT_EQ(map.mineItems[0].multiplier.text, "x1");
    EXPECT_EQ(map.mineItems[0].idleCash.text, "0/s");
    EXPECT_FALSE(map.mineItems[1].row.active);
    EXPECT_FALSE(map.mineItems[2].row.active);
}

// What another owned mine has earned since it was left, as the refresh shows it second by second.
TEST(WorldMapTest, TheRefreshShowsTheOtherMinesEarningsWithTheirBoosts) {
    struct Case {
        const char* name;
        double away;       // seconds since Diamond was left, when the map opens
        bool emptyOffline; // Diamond was never played
        std::int32_t foreverBoost;
        std::vector<std::int32_t> itemBoosts;
        std::int32_t adsBoostRemaining;
        std::int32_t idleCashBoost;
        double waited;   // seconds the map stays open
        double expected; // per second of Diamond's idle income of 10
    };
    const double cap = 14400;
    // Away and waited time add up, 100 + 3 = 103 s. Item boosts are summed before they multiply: 3
    // + 4 = 7, and 2 * 7 * 2 * 3 makes 84 times the income. The capped case reaches 14408 s and is
    // held at 14400. The save dated 50 s ahead is still 48 s ahead after the wait, so it gives 0
    // and not a negative sum.
    const Case cases[] = {
        {"plain", 100, false, 1, {}, 0, 1, 3, 103},
        {"boosts multiply", 100, false, 2, {3, 4}, 60, 3, 0, 100 * 2 * 7 * 2 * 3},
        {"a zero forever boost counts as none", 100, false, 0, {}, 0, 1, 0, 100},
        {"capped at the storage time", cap - 2, false, 1, {}, 0, 1, 10, cap},
        {"a save dated ahead earns nothing yet", -50, false, 1, {}, 0, 1, 2, 0},
        {"never left", 0, true, 1, {}, 0, 1, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h;
        // The cases have the storage time of 14400 s and the video boost of x2 written into their
        // numbers, so a changed setting stops here instead of failing as a wrong label.
        ASSERT_EQ(h.setting.configuration.maxStorageTime, cap);
        ASSERT_EQ(h.setting.boost.effective, 2);
        Database::Data data = SavedGame(h, 2);
        data.foreverBoost = c.foreverBoost;
        data.idleCashBoost = c.idleCashBoost;
        Database::Mine& diamond = data.mine[1];
        diamond.idleCash = 10;
        diamond.adsBoostRemaining = c.adsBoostRemaining;
        for (std::int32_t effective : c.itemBoosts)
            diamond.itemBoost.push_back({.boostMaintant = 600, .boostRemaining = 1, .boostEffective = effective});
        h.Save(data);
        h.StartGame();
        // Set after the start: the start-up frames take time of their own.
        Database::Data running = h.Game().Data();
        // An empty offline text stands for a mine that was never left, which earns nothing.
        running.mine[1].offline = c.emptyOffline ? std::string() : Ago(h, c.away);
        h.Game().SetData(running);
        WorldMap& map = h.Scene().worldMap;

        map.OpenWorldMap();
        EXPECT_TRUE(map.IsRefreshing());
        // Half a second more, so the refresh due at the last whole second has run.
        h.RunSeconds(c.waited + 0.5);

        // The expected figure is in boosted seconds; times the idle income of 10 it gives the cash
        // on the label.
        EXPECT_EQ(map.minePaths[1].label.text, Utilities::ConvertCash(10 * c.expected));
        EXPECT_TRUE(map.minePaths[1].label.active);
        EXPECT_FALSE(map.minePaths[0].label.active) << "the running mine shows no earnings";
    }
}

TEST(WorldMapTest, TheRefreshFollowsTheClockUntilTheMapCloses) {
    GameHarness h;
    // Three mines with the last one running, so two others refresh side by side at different rates
    // and from different times.
    Database::Data data = SavedGame(h, 3, 2);
    data.mine[0].idleCash = 1;
    data.mine[1].idleCash = 2;
    h.Save(data);
    h.StartGame();
    Database::Data running = h.Game().Data();
    running.mine[0].offline = Ago(h, 10);
    running.mine[1].offline = Ago(h, 20);
    h.Game().SetData(running);
    WorldMap& map = h.Scene().worldMap;

    map.OpenWorldMap();
    // Read without running a frame: opening the map fills the labels at once. 10 s at 1 gives 10,
    // and 20 s at 2 gives 40.
    EXPECT_EQ(map.minePaths[0].label.text, "10");
    EXPECT_EQ(map.minePaths[1].label.text, "40");
    EXPECT_EQ(map.mineItems[1].idleCash.text, "2/s");
    // Five whole seconds pass, with half a second to spare: 15 s at 1 gives 15, and 25 s at 2
    // gives 50.
    h.RunSeconds(5.5);
    EXPECT_EQ(map.minePaths[0].label.text, "15");
    EXPECT_EQ(map.minePaths[1].label.text, "50");

    map.CloseWorldMap();
    EXPECT_FALSE(map.IsRefreshing());
    h.RunSeconds(5);
    // Still the value from before closing, so no refresh has run since.
    EXPECT_EQ(map.minePaths[0].label.text, "15");
}

// The multiplier shown before and after the next prestige, with a factor of 1.5 and a base of 2.
TEST(WorldMapTest, RowsAndPrestigePopupShowTheMultipliers) {
    struct Case {
        std::int32_t resetCount;
        const char* count;
        const char* now;
        const char* next;
        bool interactable;
    };
    // With no prestige the base of 2 stands alone. From the first on it is base times factor times
    // count: 2 * 1.5 * 1 = 3, then 6, 9 and 12. The first step is therefore smaller than a factor
    // applied per prestige would suggest.
    for (const Case& c : {Case{0, "0", "x2", "x3", true}, Case{1, "1", "x3", "x6", true},
                          Case{2, "2", "x6", "x9", true}, Case{3, "Max", "x9", "x12", false}}) {
        SCOPED_TRACE(c.resetCount);
        GameHarness h;
        // A reference into the harness's setting, changed before StartGame so that the game starts
        // with these numbers.
        Setting::Mine& gold = h.setting.mine[0];
        gold.baseMultiplier = 2;
        gold.multiplierFactor = 1.5f;
        gold.maxReset = 3;
        gold.baseUnlockPrice = 100;
        gold.resetPriceFactor = 2.5f;
        gold.superCashBonus = 40;
        Database::Data data = SavedGame(h, 1);
        data.mine[0].resetCount = c.resetCount;
        h.Save(data);
        h.StartGame();
        WorldMap& map = h.Scene().worldMap;

        map.OpenWorldMap();
        WorldMap::PrestigeRow& row = map.mineItems[0];
        EXPECT_EQ(row.count.text, c.count);
        EXPECT_EQ(row.multiplier.text, c.now);
        // At three prestiges the mine has reached maxReset, so the count reads Max and the button
        // is off.
        EXPECT_EQ(row.prestigeButton.IsInteractable(), c.interactable);

        row.prestigeButton.Click(false);
        if (!c.interactable) {
            EXPECT_FALSE(map.prestige.active) << "the Max row's button does not respond";
            EXPECT_EQ(map.PrestigeSelected(), -1);
            // No popup opened in the Max case, so there is nothing further to compare or close.
            continue;
        }
        EXPECT_TRUE(map.prestige.active);
        EXPECT_TRUE(map.overlay.active);
        EXPECT_EQ(map.PrestigeSelected(), 0);
        WorldMap::PrestigePopup& popup = map.prestigePopup;
        EXPECT_EQ(popup.resetBeforeIncome.text, c.now);
        EXPECT_EQ(popup.resetAfterIncome.text, c.next);
        EXPECT_EQ(popup.superCashBonus.text, "+40");
        // The price is asked for the prestige about to be made, one more than those already done.
        EXPECT_EQ(popup.resetPrice.text,
                  Utilities::ConvertCash(h.Scene().model.GetPrestigePrice(Mineral::Gold, c.resetCount + 1)));

        popup.closeButton.Click(false);
        EXPECT_FALSE(map.prestige.active || map.overlay.active);
        EXPECT_EQ(map.PrestigeSelected(), -1);
    }
}

TEST(WorldMapTest, UnlockingWithTooLittleCashIsRefused) {
    GameHarness h;
    // The least bit below the price: a fixed amount less vanishes in the rounding of a large price.
    h.Save(SavedGame(h, 1, 0, std::nextafter(h.setting.mine[1].baseUnlockPrice, 0.0)));
    h.StartGame();
    WorldMap& map = h.Scene().worldMap;
    map.OpenWorldMap();

    map.minePaths[1].unlockButton.Click(false);

    EXPECT_EQ(h.Scene().notify.label.text, "Not enough cash.");
    EXPECT_EQ(h.LastEffect(), "Notification");
    // No scene change is waiting, so the refusal left the player in the same mine with the map
    // open.
    EXPECT_TRUE(h.app.Scenes().PendingName().empty());
    EXPECT_EQ(h.Game().Data().mine.size(), 1U);
    EXPECT_TRUE(map.IsOpen());
}

TEST(WorldMapTest, UnlockingAppendsAFreshMineAndLandsInIt) {
    GameHarness h;
    const double price = h.setting.mine[1].baseUnlockPrice;
    h.Save(SavedGame(h, 1, 0, price + 1000));
    h.StartGame();
    // Gold gets a shaft first, to show later that unlocking Diamond keeps it and doesn't copy it
    // into the new mine. The 1000 above the price is there to pay for it.
    h.Game().UnlockMineShaftWithCash();
    // Taken after the shaft is paid, so the only difference left at the end is the price of the
    // mine.
    const double cash = h.Game().GetCash();
    h.Scene().worldMap.OpenWorldMap();

    h.Scene().worldMap.minePaths[1].unlockButton.Click(false);
    EXPECT_EQ(h.app.Scenes().PendingName(), "Splash");
    // The unlock has only queued the Splash scene; StartGame carries the harness through it into
    // the new mine. Use the controller it returns, not one from before the change.
    Controller& diamond = h.StartGame();

    EXPECT_EQ(diamond.GetMineral(), Mineral::Diamond);
    EXPECT_DOUBLE_EQ(diamond.GetCash(), cash - price);
    const Database::Data stored = diamond.Data();
    ASSERT_EQ(stored.mine.size(), 2U);
    EXPECT_EQ(stored.targetMine, 1);
    // Gold still has its one shaft, and Diamond is added behind it with no shafts and no
    // prestiges.
    EXPECT_EQ(stored.mine[0].mineShaft.size(), 1U);
    EXPECT_TRUE(stored.mine[1].mineShaft.empty());
    EXPECT_EQ(stored.mine[1].resetCount, 0);
}

// Gold gets two shafts and Diamond one, so a mix-up of the two mines on the way there or back
// would show in the counts.
TEST(WorldMapTest, ARoundTripKeepsBothMines) {
    GameHarness h;
    h.Save(SavedGame(h, 2, 0, 1e6));
    h.StartGame();
    h.Game().UnlockMineShaftWithCash();
    h.Game().UnlockMineShaftWithCash();

    h.Scene().worldMap.OpenWorldMap();
    h.Scene().worldMap.minePaths[1].enterButton.Click(false);
    Controller& diamond = h.StartGame();
    EXPECT_EQ(diamond.GetMineral(), Mineral::Diamond);
    diamond.UnlockMineShaftWithCash();

    h.Scene().worldMap.OpenWorldMap();
    h.Scene().worldMap.minePaths[0].enterButton.Click(false);
    Controller& gold = h.StartGame();

    EXPECT_EQ(gold.GetMineral(), Mineral::Gold);
    EXPECT_EQ(gold.MineShafts().size(), 2U);
    const Database::Data stored = h.Stored();
    ASSERT_EQ(stored.mine.size(), 2U);
    EXPECT_EQ(stored.mine[1].mineShaft.size(), 1U);
    // Leaving Diamond stamped its offline time, the point from which its idle earnings are
    // counted.
    EXPECT_FALSE(stored.mine[1].offline.empty());
}

TEST(WorldMapTest, TappingTheRunningMineOnlyClosesTheMap) {
    GameHarness h;
    h.Save(SavedGame(h, 2, 1));
    h.StartGame();
    WorldMap& map = h.Scene().worldMap;
    map.OpenWorldMap();

    // Mine 1 is the running one here, so entering it must not queue a scene change, and the
    // selection made by the tap is cleared again.
    map.minePaths[1].enterButton.Click(false);

    EXPECT_FALSE(map.IsOpen());
    EXPECT_EQ(map.MineSelected(), -1);
    EXPECT_FALSE(map.minePaths[1].highlight.active);
    EXPECT_TRUE(h.app.Scenes().PendingName().empty());
}

// Each bar call is a toggle: it brings its own bar in and sends the other out, or sends its own
// out if it is already in. The animators' queues keep the clips in the order they were triggered,
// which shows that no extra slide was started.
TEST(WorldMapTest, OnlyOneBarIsInAtATime) {
    GameHarness h;
    h.Save(SavedGame(h, 1));
    h.StartGame();
    WorldMap& map = h.Scene().worldMap;
    map.OpenWorldMap();
    using Queue = std::deque<std::string>;

    map.CollectBar();
    EXPECT_TRUE(map.IsCollectBarIn());
    EXPECT_FALSE(map.IsPrestigeBarIn());
    EXPECT_EQ(map.collectBarAnimator.queue, Queue{"Collect Bar Fade In"});

    map.PrestigeBar();
    EXPECT_TRUE(map.IsPrestigeBarIn());
    EXPECT_FALSE(map.IsCollectBarIn());
    EXPECT_EQ(map.collectBarAnimator.queue, (Queue{"Collect Bar Fade In", "Collect Bar Fade Out"}));
    EXPECT_EQ(map.prestigeBarAnimator.queue, Queue{"Prestige Bar Fade In"});
    EXPECT_EQ(h.LastEffect(), "Popup");

    map.CollectBar();
    EXPECT_TRUE(map.IsCollectBarIn());
    EXPECT_FALSE(map.IsPrestigeBarIn());
    EXPECT_EQ(map.prestigeBarAnimator.queue, (Queue{"Prestige Bar Fade In", "Prestige Bar Fade Out"}));

    // A second call with the bar in slides it out, leaving neither bar in.
    map.CollectBar();
    EXPECT_FALSE(map.IsCollectBarIn() || map.IsPrestigeBarIn());
    EXPECT_EQ(map.collectBarAnimator.Settled(), "Collect Bar Fade Out");
    EXPECT_EQ(map.prestigeBarAnimator.queue.size(), 2U) << "a bar already out is not slid out again";
}

TEST(WorldMapTest, ClosingPutsEverythingBack) {
    GameHarness h;
    h.Save(SavedGame(h, 2));
    h.StartGame();
    GameScene& scene = h.Scene();
    WorldMap& map = scene.worldMap;
    // Heights other than zero, so the end of the test can tell that closing resets x to 280 and
    // -280 but leaves y alone.
    map.collectBarRect.position.y = 40;
    map.prestigeBarRect.position.y = -15;
    map.OpenWorldMap();
    // Two selections in a row: choosing mine 0 must take the highlight off mine 1.
    map.SelectMine(1);
    map.SelectMine(0);
    EXPECT_FALSE(map.minePaths[1].highlight.active);
    map.PrestigeBar();
    // Opened on top of the map, so that one back key has to clear the popup, its overlay, the bar
    // and the selection together.
    map.PrestigePopupDisplay(0);

    // The back key closes the popups through the controller.
    scene.graphic.BackKey();

    EXPECT_FALSE(map.IsOpen());
    EXPECT_FALSE(scene.graphic.IsShown(Dialog::WorldMap));
    EXPECT_EQ(map.MineSelected(), -1);
    EXPECT_FALSE(map.minePaths[0].highlight.active);
    EXPECT_FALSE(map.IsCollectBarIn() || map.IsPrestigeBarIn());
    EXPECT_FALSE(map.IsRefreshing());
    EXPECT_FALSE(map.prestige.active || map.overlay.active);
    EXPECT_EQ(map.PrestigeSelected(), -1);
    EXPECT_EQ(map.collectBarRect.position.x, 280);
    EXPECT_EQ(map.collectBarRect.position.y, 40);
    EXPECT_EQ(map.prestigeBarRect.position.x, -280);
    EXPECT_EQ(map.prestigeBarRect.position.y, -15);
    // Dragging the mine view works again once the map is gone.
    EXPECT_TRUE(scene.graphic.CanDrag());
}

} // namespace
