/*
 * Tests the income boosts in two stages. BoostTest binds a Boost to a real scheduler and screen,
 * replaces video, idle cash and revenue reporting with recorders, and moves time in steps of 0.1 s
 * before reading the public fields and labels. The BoostGameTest cases then run the game in a
 * GameHarness and follow boosts through saving, pausing, absence and reloading. Shared inputs are
 * the ItemBoost list, the video time and the permanent multiplier, from which the total and its
 * labels are recomputed.
 */
#include "features/Boost.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Utilities.h"
#include "engine/AudioPlayer.h"
#include "engine/MemoryStore.h"
#include "features/Collectible.h"
#include "features/Inventory.h"
#include "features/ItemSlot.h"
#include "support/GameHarness.h"
#include "ui/Confirm.h"
#include "ui/GraphicGame.h"
#include "ui/Notify.h"
#include "ui/Sound.h"

namespace {

using testing_support::GameHarness;

// A boost bound to a real scheduler and screen, with the video and analytics recorded.
class BoostTest : public ::testing::Test {
protected:
    // These constructors take other members, so the declaration order below matters: store and
    // audio come before sound, and sound, notify, collectible and confirm before graphic. Bind()
    // runs in the body, when the last of them exists.
    BoostTest() : sound(store, audio), graphic(sound, notify, collectible, confirm) {
        boost.Bind(Boost::Services{
            .scheduler = scheduler,
            .sound = sound,
            .notify = notify,
            .graphic = graphic,
            .skills = skills,
            .showReward =
                [this](std::function<void()> onRewarded, std::function<void()> onFailed) {
                    ++videos;
                    // `watched` is read when the video is asked for, so a test sets it beforehand.
                    // The callback runs inside AddAdsBoost(), so the effect can be checked on the
                    // next line.
                    watched ? onRewarded() : onFailed();
                },
            .updateIdleCash = [this] { ++idleCashUpdates; },
            .adsRevenue = [this](std::string_view position) { positions.emplace_back(position); },
        });
    }

    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest whole number of 0.1 s steps; Run(2) makes 20.
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i)
            scheduler.Step(0.1);
    }
    void Item(std::int32_t effective, std::int32_t seconds) {
        boost.AddItemBoost({.boostMaintant = seconds, .boostRemaining = seconds, .boostEffective = effective});
    }
    std::string LastEffect() const { return audio.calls.empty() ? std::string{} : audio.calls.back().clip; }

    engine::Scheduler scheduler;
    engine::MemoryStore store;
    engine::RecordingAudioPlayer audio;
    Sound sound;
    Notify notify;
    Collectible collectible;
    Confirm confirm;
    GraphicGame graphic;
    SkillBuilderProperties skills;
    bool watched = true;
    int videos = 0;
    int idleCashUpdates = 0;
    std::vector<std::string> positions;
    Boost boost;
};

TEST_F(BoostTest, ItemBoostsAddAndTheVideoAndPermanentMultipliersMultiplyTheSum) {
    struct Case {
        const char* name;
        std::vector<ItemBoost> items;
        std::int32_t adsRemaining;
        std::int32_t forever;
        float total;
        const char* label;
    };
    // The item strengths are added, or count as 1 if there are none, and the sum is multiplied by
    // the video and permanent factors: (2 + 3) x 2 = 10, and 2 x 2 x 3 = 12. A permanent factor of
    // 0 counts as 1 and does not wipe out the product.
    const std::vector<Case> cases = {
        {"nothing", {}, 0, 1, 1, "x1"},
        {"x2 and x3 items", {{600, 600, 2}, {900, 900, 3}}, 0, 1, 5, "x5"},
        {"x2 and x3 items with the video", {{600, 600, 2}, {900, 900, 3}}, 30, 1, 10, "x10"},
        {"video alone", {}, 30, 1, 2, "x2"},
        {"items, video and permanent", {{600, 600, 2}}, 30, 3, 12, "x12"},
        {"an item without a full duration adds nothing", {{0, 0, 4}}, 0, 1, 1, "x1"},
        {"an absent permanent multiplier counts as 1", {}, 0, 0, 1, "x1"},
    };
    boost.Initialize(60, 600, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list and the video time are written directly, which by itself updates no label.
        // SetForeverBoost() comes last because it brings the total and the labels up to date.
        boost.itemBoost.clear();
        for (const ItemBoost& item : c.items)
            boost.itemBoost.push_back(std::make_shared<ItemBoost>(item));
        boost.adsBoostRemaining = c.adsRemaining;
        boost.SetForeverBoost(c.forever);

        EXPECT_FLOAT_EQ(boost.BoostEffective(), c.total);
        EXPECT_EQ(boost.boostTotalLabel.text, c.label);
        EXPECT_EQ(boost.inventoryBoostEffective.text, c.label);
        EXPECT_EQ(boost.boostBorder.active, c.total > 1);
    }
}

TEST_F(BoostTest, APermanentMultiplierAloneReadsForever) {
    boost.Initialize(60, 600, 2);
    EXPECT_TRUE(boost.boostDisablePanel.active);
    EXPECT_FALSE(boost.boostEnabledPanel.active);

    boost.SetForeverBoost(2);

    EXPECT_FLOAT_EQ(boost.BoostEffective(), 2);
    EXPECT_EQ(boost.inventoryBoostRemaining.text, "Forever");
    EXPECT_TRUE(boost.boostEnabledPanel.active);
    EXPECT_FALSE(boost.boostDisablePanel.active);
    // A permanent multiplier has no time to count down, so it does not count as boosting.
    EXPECT_FALSE(boost.IsBoosting());
}

TEST_F(BoostTest, ItemBoostsOfOneStrengthMergeAndOthersRunBesideThem) {
    Item(2, 1800);
    Item(3, 600);
    Item(2, 3600);

    ASSERT_EQ(boost.itemBoost.size(), 2U);
    // The second x2 item adds its time to the first, 1800 + 3600 = 5400, while the full duration
    // stays at the first item's 1800.
    EXPECT_EQ(*boost.itemBoost[0], (ItemBoost{.boostMaintant = 1800, .boostRemaining = 5400, .boostEffective = 2}));
    EXPECT_EQ(*boost.itemBoost[1], (ItemBoost{.boostMaintant = 600, .boostRemaining = 600, .boostEffective = 3}));
    EXPECT_FLOAT_EQ(boost.BoostEffective(), 5);
    // The time shown is that of the boost ending soonest, 600 against 5400.
    EXPECT_EQ(boost.totalBoostRemaining, 600);
    // One icon per running boost, by strength and full duration.
    ASSERT_GE(boost.boostItemIcon.size(), 2U);
    EXPECT_EQ(boost.boostItemIcon[0].icon, boost.IconOf(2, 1800));
    EXPECT_EQ(boost.boostItemIcon[1].icon, boost.IconOf(3, 600));
    EXPECT_FALSE(boost.boostItemIcon[0].icon.empty());
    for (std::size_t i = 2; i < boost.boostItemIcon.size(); ++i)
        EXPECT_FALSE(boost.boostItemIcon[i].active);
    EXPECT_GT(idleCashUpdates, 0);
}

TEST_F(BoostTest, AnItemWithoutDurationNeitherBoostsNorSwallowsTheNextItemOfItsStrength) {
    // An entry with a full duration of 0 gives no boost, so if the 600 s were merged into it they
    // would be lost.
    Item(2, 0);
    Item(2, 600);

    EXPECT_FLOAT_EQ(boost.BoostEffective(), 2);
    EXPECT_EQ(boost.totalBoostRemaining, 600);
    EXPECT_TRUE(boost.IsBoosting());
}

TEST_F(BoostTest, TheTimerCountsDownAndRecomputesWhenAnItemBoostEnds) {
    Item(2, 3);
    Item(3, 5);
    ASSERT_TRUE(boost.IsBoosting());
    EXPECT_EQ(boost.inventoryBoostRemaining.text, "3s");

    // Both count down together. After 3 s the x2 item is gone and the x3 item has 5 - 3 = 2 s
    // left; after 2 more the list is empty.
    Run(1);
    EXPECT_EQ(boost.itemBoost[0]->boostRemaining, 2);
    EXPECT_EQ(boost.inventoryBoostRemaining.text, "2s");

    Run(2);
    ASSERT_EQ(boost.itemBoost.size(), 1U);
    EXPECT_EQ(boost.itemBoost[0]->boostEffective, 3);
    EXPECT_FLOAT_EQ(boost.BoostEffective(), 3);
    EXPECT_EQ(boost.totalBoostRemaining, 2);
    EXPECT_TRUE(boost.IsBoosting());

    Run(2);
    EXPECT_TRUE(boost.itemBoost.empty());
    EXPECT_FLOAT_EQ(boost.BoostEffective(), 1);
    EXPECT_FALSE(boost.IsBoosting());
    EXPECT_TRUE(boost.boostDisablePanel.active);
    EXPECT_FALSE(boost.boostBorder.active);
}

TEST_F(BoostTest, AVideoAddsItsTimeUpToTheCeilingAndThenNothing) {
    boost.Initialize(600, 1000, 2);
    EXPECT_EQ(boost.boostTimeBonus.text, "for an additional 10m");
    EXPECT_EQ(boost.boostEffectiveBonus.text, "x2 income");
    EXPECT_EQ(boost.boostRemaining.text, "BOOST");
    // The inner bar includes the video on offer, 600 / 1000 x 380 = 228, while the outer one is at
    // its minimum because no time has been earned.
    EXPECT_FLOAT_EQ(boost.fillBarInner.width, 600.0F / 1000 * 380);
    EXPECT_FLOAT_EQ(boost.fillBarOuter.width, Boost::kMinBarWidth);

    boost.AddAdsBoost();
    EXPECT_EQ(boost.adsBoostRemaining, 600);
    EXPECT_EQ(boost.boostTimeBonus.text, "for an additional 6m40s");
    EXPECT_FLOAT_EQ(boost.BoostEffective(), 2);
    EXPECT_EQ(boost.boostRemaining.text, "10m");

    // Only 400 s are left to the ceiling, so this video adds 400 and not 600. The third adds
    // nothing, yet it is still rewarded and reported, which makes three positions.
    boost.AddAdsBoost();
    EXPECT_EQ(boost.adsBoostRemaining, 1000);
    boost.AddAdsBoost();
    EXPECT_EQ(boost.adsBoostRemaining, 1000);
    EXPECT_EQ(boost.boostTimeBonus.text, "for an additional 0s");
    EXPECT_FLOAT_EQ(boost.fillBarInner.width, Boost::kBarWidth);
    EXPECT_FLOAT_EQ(boost.fillBarOuter.width, Boost::kBarWidth);
    EXPECT_EQ(positions, (std::vector<std::string>{"BoostIncome", "BoostIncome", "BoostIncome"}));
}

TEST_F(BoostTest, AVideoNotWatchedChangesNothingAndSaysSo) {
    boost.Initialize(600, 1000, 2);
    watched = false;

    boost.AddAdsBoost();

    EXPECT_EQ(videos, 1);
    EXPECT_EQ(boost.adsBoostRemaining, 0);
    EXPECT_EQ(notify.label.text, "No video rewarded.");
    EXPECT_EQ(LastEffect(), "Notification");
    EXPECT_TRUE(positions.empty());
}

TEST_F(BoostTest, TheVideoBoostEndsWithItsLabelBackToBoost) {
    boost.Initialize(2, 10, 3);
    boost.AddAdsBoost();
    EXPECT_FLOAT_EQ(boost.BoostEffective(), 3);

    Run(2);

    EXPECT_EQ(boost.adsBoostRemaining, 0);
    EXPECT_EQ(boost.boostRemaining.text, "BOOST");
    EXPECT_FLOAT_EQ(boost.BoostEffective(), 1);
    EXPECT_FALSE(boost.IsBoosting());
}

TEST_F(BoostTest, TheSkillTowerRaisesTheVideoBoostInSinglePrecision) {
    struct Case {
        float time, bonus, maximum;
        std::int32_t bonusTime, maxDuration;
        float effective;
        const char* offer;
    };
    // The skills are percentages on top of Initialize()'s values: 10 makes 7200 into 7920, 43200
    // into 47520 and x2 into x2.2. A bonus of -50 halves x2 to x1.
    const Case cases[] = {
        {0, 0, 0, 7200, 43200, 2, "x2 income"},
        {10, 10, 10, 7920, 47520, 2.2F, "x2.2 income"},
        // Cut to the whole second: 33.3 % of 7200 s is 2397.6 s.
        {33.3F, 25, 33.3F, 9597, 57585, 2.5F, "x2.5 income"},
        // A cut goes toward zero for a lowered skill too.
        {-10.5F, -50, 0, 6444, 43200, 1, "x1 income"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.time << " " << c.bonus << " " << c.maximum);
        skills.adsBoostTime = c.time;
        skills.adsBoostBonus = c.bonus;
        skills.maximumAdsBoostTime = c.maximum;

        // The skills are set before this because Initialize() works them in. Repeating it on one
        // object must start again from its arguments and not add up over the rows.
        boost.Initialize(7200, 43200, 2);

        EXPECT_EQ(boost.adsBoostBonusTime, c.bonusTime);
        EXPECT_EQ(boost.adsBoostMaxDuration, c.maxDuration);
        EXPECT_FLOAT_EQ(boost.adsBoostEffective, c.effective);
        EXPECT_EQ(boost.boostEffectiveBonus.text, c.offer);
    }
}

TEST_F(BoostTest, TheIdleCashMultiplierShowsOnlyAboveOne) {
    boost.SetIdleCashBoost(3);
    EXPECT_EQ(boost.idleCashBoostLabel.text, "x3");
    EXPECT_TRUE(boost.idleCashBoostLabel.active);
    boost.SetIdleCashBoost(1);
    EXPECT_FALSE(boost.idleCashBoostLabel.active);
}

TEST_F(BoostTest, ThePopupOpensAndClosesAsTheBoostDialog) {
    // Initialize() is not called here, so the buttons have to work from Bind() on.
    boost.boostButton.Click(false);
    EXPECT_TRUE(graphic.IsShown(GraphicGame::Dialog::Boost));
    boost.closeButton.Click(false);
    EXPECT_FALSE(graphic.IsShown(GraphicGame::Dialog::Boost));
}

// ---- The boost in the running game -----------------------------------------------------------

Database::Data SavedBoosts(const std::string& offline) {
    Database::Data data;
    data.Initialize();
    // When the game was left, as text; left empty, no absence is charged at the load.
    data.mine[0].offline = offline;
    data.mine[0].adsBoostRemaining = 1800;
    // After 7200 s away the video's 1800 and the x3 item's 3600 are used up, and the x2 item keeps
    // 10000 - 7200 = 2800.
    data.mine[0].itemBoost = {{.boostMaintant = 14400, .boostRemaining = 10000, .boostEffective = 2},
                              {.boostMaintant = 3600, .boostRemaining = 3600, .boostEffective = 3}};
    return data;
}

TEST(BoostGameTest, TwoHoursAwayEndTheVideoBoostAndTakeTwoHoursOffTheItems) {
    for (bool resumed : {true, false}) {
        SCOPED_TRACE(resumed ? "back from the background" : "a fresh start");
        GameHarness h;
        h.store.SetInt("Tutorial", 8);
        std::int32_t away = 7200;
        // Two ways to the same charge: a running game is paused and resumed, or a saved time of
        // leaving is found at the start.
        if (resumed) {
            h.Save(SavedBoosts(""));
            h.StartGame();
            h.AwayFor(7200);
        } else {
            const engine::DateTime saved = h.clock.Now().AddSeconds(-7200);
            h.Save(SavedBoosts(saved.ToText()));
            h.StartGame();
            // The start-up scene's frames pass on the clock too.
            away = Utilities::GetOfflineTime(saved.ToText(), h.clock);
        }
        Boost& boost = h.Scene().boost;
        EXPECT_EQ(boost.adsBoostRemaining, 0);
        ASSERT_EQ(boost.itemBoost.size(), 1U);
        EXPECT_EQ(boost.itemBoost[0]->boostRemaining, 10000 - away);
        EXPECT_FLOAT_EQ(boost.BoostEffective(), 2);

        // The timer goes on from the charged time, not from what it counted before the pause.
        h.RunSeconds(10);
        EXPECT_EQ(boost.itemBoost[0]->boostRemaining, 10000 - away - 10);
        EXPECT_EQ(boost.totalBoostRemaining, 10000 - away - 10);
    }
}

TEST(BoostGameTest, APauseAndResumeChargeEachSecondOnce) {
    GameHarness h;
    h.store.SetInt("Tutorial", 8);
    h.Save(SavedBoosts(""));
    h.StartGame();
    h.RunSeconds(5);
    for (int i = 0; i < 3; ++i) {
        h.AwayFor(100);
        h.RunSeconds(5);
    }
    Boost& boost = h.Scene().boost;
    // A round takes 100 s away and 5 s played, so three take 315. With the first 5 s that leaves
    // 1480 here and 9680 for the item; charging an absence twice would show at once.
    EXPECT_EQ(boost.adsBoostRemaining, 1800 - 5 - 3 * 105);
    EXPECT_EQ(boost.itemBoost[0]->boostRemaining, 10000 - 5 - 3 * 105);
}

TEST(BoostGameTest, BoostsAndTheInventoryOutliveASaveAndAReload) {
    // Kept outside the block, so that the first game is gone before its save is loaded into
    // another.
    Database::Data stored;
    float total = 0;
    {
        GameHarness h;
        h.store.SetInt("Tutorial", 8);
        Database::Data data;
        data.Initialize();
        data.foreverBoost = 2;
        data.idleCashBoost = 3;
        h.Save(data);
        Controller& game = h.StartGame();
        game.showRewardedVideo = [](std::function<void()> onRewarded, std::function<void()>) { onRewarded(); };
        Inventory& inventory = h.Scene().inventory;
        // The second and third values are the count and the duration in seconds. A duration of 0
        // marks a permanent boost.
        inventory.Add({ItemTYPE::BoostIncome, 2, 1800, 3, 0, 0});
        inventory.Add({ItemTYPE::BoostIncome, 1, 0, 2, 0, 0});
        inventory.Slots()[0]->Use();
        inventory.Slots()[1]->Use();
        h.Scene().boost.AddAdsBoost();
        total = h.Scene().boost.BoostEffective();
        EXPECT_FLOAT_EQ(total, 2.0F * 3 * 2);
        h.app.Quit();

        stored = h.Stored();
        ASSERT_TRUE(stored.itemList.has_value());
        // One of the two timed items is left, and the used-up permanent one has gone from the
        // list.
        EXPECT_EQ(*stored.itemList, (std::vector<Item>{{ItemTYPE::BoostIncome, 1, 1800, 3, 0, 0}}));
        EXPECT_EQ(stored.mine[0].adsBoostRemaining, h.setting.boost.duration);
        ASSERT_EQ(stored.mine[0].itemBoost.size(), 2U);
        EXPECT_EQ(stored.mine[0].itemBoost[0], (ItemBoost{1800, 1800, 3}));
        EXPECT_EQ(stored.mine[0].itemBoost[1], (ItemBoost{0, 0, 2}));
    }

    // Reloaded with no time away, so nothing is charged to the boosts.
    Database::Data reloaded = stored;
    reloaded.mine[0].offline.clear();
    GameHarness again;
    again.store.SetInt("Tutorial", 8);
    again.Save(reloaded);
    again.StartGame();
    Boost& boost = again.Scene().boost;
    EXPECT_FLOAT_EQ(boost.BoostEffective(), total);
    // The spent permanent item goes at the load; the timed one runs on.
    ASSERT_EQ(boost.itemBoost.size(), 1U);
    EXPECT_EQ(*boost.itemBoost[0], (ItemBoost{1800, 1800, 3}));
    EXPECT_EQ(boost.idleCashBoostLabel.text, "x3");
    ASSERT_EQ(again.Scene().inventory.Items().size(), 1U);
    EXPECT_EQ(again.Scene().inventory.Slots()[0]->itemCount.text, "Left: 1");
}

} // namespace
