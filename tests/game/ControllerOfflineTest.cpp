// Idle income, offline cash and its collect popup, and the barrier across absences, played through
// the whole game.

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Constant.h"
#include "core/Model.h"
#include "core/Utilities.h"
#include "engine/DateTime.h"
#include "game/Controller.h"
#include "mine/Elevator.h"
#include "mine/Fence.h"
#include "mine/MineShaft.h"
#include "mine/Warehouse.h"
#include "support/GameHarness.h"
#include "ui/GraphicGame.h"

namespace {

using testing_support::GameHarness;

// Shafts whose production is set by the test, and an elevator and warehouse that carry far
// more unless a test makes one of them the bottleneck.
Database::Data MineWithIncome(GameHarness& h, const std::vector<double>& extraction) {
    // The fixed seed makes the model's random choices the same in each run.
    engine::SeededRandom random(1);
    Model model(h.setting, random);
    Database::Data data;
    data.Initialize();
    data.cash = 1000;
    Database::Mine& mine = data.mine[0];
    // Places the next barrier at the end of the first block, so a mine given fewer shafts than the
    // step starts without having reached it.
    mine.fenceIndex = h.setting.mineShaft.barrierUnlockStep;
    const float walk = h.layout.shaft.exploitedPoint.x - h.layout.shaft.gatheringPoint.x;
    for (std::size_t floor = 0; floor < extraction.size(); ++floor) {
        // The model fills in a complete shaft first and only its extraction is then overwritten,
        // so the remaining fields stay consistent with the balance settings.
        MineShaftProperties shaft = model.GetMineShaftProperty(walk, static_cast<std::int32_t>(floor), 1, 0, 1);
        shaft.totalExtraction = extraction[floor];
        mine.mineShaft.push_back(shaft);
    }
    mine.elevator = model.GetElevatorProperty(h.setting.mineShaft.mineShaftOffset, 1, 0);
    // At 1e9 the elevator cannot limit the few hundred per second the shafts make; the warehouse
    // gets the same figure below. A test that wants a bottleneck lowers one of them before saving.
    mine.elevator.totalTransportation = 1e9;
    const float carry = h.layout.warehouse.gatheringPoint.x - h.layout.warehouse.exploitedPoint.x;
    mine.warehouse = model.GetWarehouseProperty(carry, 1, 0);
    mine.warehouse.totalTransportation = 1e9;
    // Past the tutorial; and the start-up bar takes no time, so the time away is exact.
    h.store.SetInt("Tutorial", 100);
    h.layout.loadingTime = 0;
    return data;
}

// Builds a manager already assigned to a station. The floor matters for shaft managers, which are
// matched to the shaft they run; elevator and warehouse managers leave it at 0.
Profile Manager(Position position, std::int32_t floor = 0) {
    Profile profile;
    profile.assign = true;
    profile.floor = floor;
    profile.cooldown = 60;
    profile.maintain = 30;
    profile.effective = 2;
    profile.skill = Skill::LoadingSpeed;
    profile.position = position;
    profile.experience = Experience::Senior;
    return profile;
}

// A mine earning `extraction` per second from one managed shaft, with elevator and warehouse managed.
Database::Data ManagedMine(GameHarness& h, double extraction = 10) {
    Database::Data data = MineWithIncome(h, {extraction});
    // The elevator's manager comes first, and a test below relies on that order when it erases the
    // first profile to stop the income.
    data.mine[0].profile = {Manager(Position::Elevator), Manager(Position::Warehouse), Manager(Position::MineShaft)};
    return data;
}

// Gives a moment relative to the harness clock in the text form the save uses. Negative seconds
// lie in the past, so -3600 means saved an hour ago.
std::string TextIn(const engine::ManualClock& clock, double seconds) {
    return clock.Now().AddSeconds(seconds).ToText();
}

// The expected income is the sum of the managed shafts, capped by the elevator and the warehouse,
// times the rate in percent, rounded half to even. Shafts 0 and 2 give 350, which at 1 percent is
// 3.5 and becomes 4; shafts 0 and 1 give 250, so 2.5 becomes 2. All three give 450, which an
// elevator carrying 300 cuts to 300. Without a manager on the elevator or the warehouse the result
// is 0.
TEST(ControllerIdleCashTest, OnlyManagedStationsEarnAndTheSlowestLinkLimits) {
    struct Case {
        const char* name;
        bool elevatorManager;
        bool warehouseManager;
        std::vector<std::int32_t> managedShafts;
        double elevatorTransportation;
        double warehouseTransportation;
        std::int32_t idleCashRate;
        double expected;
    };
    // The shafts make 150, 100 and 200 per second.
    const Case cases[] = {
        {"no elevator manager", false, true, {0, 1, 2}, 1e9, 1e9, 100, 0},
        {"no warehouse manager", true, false, {0, 1, 2}, 1e9, 1e9, 100, 0},
        {"no shaft managed", true, true, {}, 1e9, 1e9, 100, 0},
        {"some shafts managed", true, true, {0, 2}, 1e9, 1e9, 100, 350},
        {"a half rounds up to even", true, true, {0, 2}, 1e9, 1e9, 1, 4},
        {"a half rounds down to even", true, true, {0, 1}, 1e9, 1e9, 1, 2},
        {"the elevator is the bottleneck", true, true, {0, 1, 2}, 300, 1e9, 100, 300},
        {"the warehouse is the bottleneck", true, true, {0, 1, 2}, 1e9, 120, 100, 120},
        {"the rate scales", true, true, {1}, 1e9, 1e9, 250, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h;
        // The rate has to be in the settings before the game starts, since the income is checked
        // right after the start.
        h.setting.configuration.idleCashRate = c.idleCashRate;
        Database::Data data = MineWithIncome(h, {150, 100, 200});
        Database::Mine& mine = data.mine[0];
        mine.elevator.totalTransportation = c.elevatorTransportation;
        mine.warehouse.totalTransportation = c.warehouseTransportation;
        if (c.elevatorManager) mine.profile.push_back(Manager(Position::Elevator));
        if (c.warehouseManager) mine.profile.push_back(Manager(Position::Warehouse));
        for (std::int32_t floor : c.managedShafts)
            mine.profile.push_back(Manager(Position::MineShaft, floor));
        h.Save(data);

        Controller& game = h.StartGame();
        // Makes sure the saved carrying figure survived loading; had it been worked out again from
        // the level, the bottleneck rows would test nothing.
        ASSERT_EQ(game.GetElevator().Property().totalTransportation, c.elevatorTransportation);
        EXPECT_EQ(game.GetIdleCash(), c.expected);
        EXPECT_EQ(game.idleCashLabel.text, Utilities::ConvertCash(c.expected) + "/s");
        // The super cash price of the next shaft is measured in idle income.
        EXPECT_EQ(game.unlockSuperCash.active, c.expected > 0);
        if (c.expected > 0) {
            // With three shafts built, 3 is the zero-based floor of the next one, the floor whose
            // price the button shows.
            EXPECT_EQ(game.unlockSuperCash.text,
                      std::to_string(h.Scene().model.GetMineShaftPriceWithSuperCash(3, c.expected)));
        }
    }
}

TEST(ControllerIdleCashTest, LosingAManagerStopsTheIncome) {
    GameHarness h;
    h.Save(ManagedMine(h));
    Controller& game = h.StartGame();
    EXPECT_EQ(game.GetIdleCash(), 10);
    game.GetElevator().ManagerUnassign();
    // The income is refreshed explicitly after the manager leaves, so the check reads a newly
    // computed value. The two remaining managers earn nothing without the elevator, and the super
    // cash button goes away with the income.
    game.UpdateIdleCash();
    EXPECT_EQ(game.GetIdleCash(), 0);
    EXPECT_FALSE(game.unlockSuperCash.active);
}

// The time away is clamped to between 0 and 14400 s, and the offer has its own lower limit of 60
// s. An absence of 59 s is thus still recorded as 59 but offers no cash, while 60 s offers 600.
TEST(ControllerOfflineCashTest, TheTimeAwayIsLimitedAndAClockSetBackCountsNothing) {
    struct Case {
        double away;
        std::int32_t counted;
        bool offered;
    };
    // The shipped balance offers offline cash from 60 seconds up to 4 hours.
    ASSERT_EQ(GameHarness().setting.configuration.minStorageTime, 60);
    // The table is written for these two limits, so a changed balance stops the test here with a
    // clear reason instead of failing row after row.
    ASSERT_EQ(GameHarness().setting.configuration.maxStorageTime, 14400);
    const Case cases[] = {
        {-500, 0, false}, {0, 0, false},        {59, 59, false},      {60, 60, true},
        {600, 600, true}, {14400, 14400, true}, {14401, 14400, true}, {3 * 86400, 14400, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        GameHarness h;
        h.Save(ManagedMine(h));
        Controller& game = h.StartGame();
        // The start itself must not open an offer, otherwise the popup seen after the absence
        // could be left over from it.
        ASSERT_FALSE(game.GetGraphic().IsShown(GraphicGame::Dialog::Collect));

        h.AwayFor(c.away);

        EXPECT_EQ(game.LastOfflineDuration(), c.counted);
        EXPECT_EQ(game.GetGraphic().IsShown(GraphicGame::Dialog::Collect), c.offered);
        // At 10 per second, 600 s give 6000, and three days are worth the same 144000 as four
        // hours because the seconds are capped first.
        EXPECT_EQ(game.OfflineCash(), c.offered ? 10.0 * c.counted : 0);
        if (c.offered) {
            const GraphicGame::CollectPopup& popup = game.GetGraphic().collectPopup;
            EXPECT_EQ(popup.offlineCash.text, Utilities::ConvertCash(10.0 * c.counted));
            // The doubled amount is shown beside the plain one from the beginning, before a video
            // has been watched. The claim button stays hidden until the doubling has happened.
            EXPECT_EQ(popup.doubleOfflineCash.text, Utilities::ConvertCash(20.0 * c.counted));
            EXPECT_EQ(popup.offlineTime.text, Utilities::ConvertTime(c.counted));
            EXPECT_TRUE(popup.doubleButtonView.active);
            EXPECT_FALSE(popup.claimButtonView.active);
            // The offer is the screen's own popup: the mine behind it is dimmed and holds still.
            EXPECT_TRUE(game.GetGraphic().popup.overlay.active);
            EXPECT_FALSE(game.GetGraphic().CanDrag());
        }
    }
}

TEST(ControllerOfflineCashTest, StartingTheGameOffersTheTimeSinceTheLastSave) {
    struct Case {
        double savedAgo;
        std::int32_t counted;
    };
    for (const Case& c : {Case{2 * 86400, 14400}, Case{-3600, 0}, Case{1800, 1800}}) {
        SCOPED_TRACE(c.savedAgo);
        GameHarness h;
        Database::Data data = ManagedMine(h);
        // A negative savedAgo puts the save time in the future: -3600 becomes an hour ahead of the
        // clock, which must count as no time away.
        data.mine[0].offline = TextIn(h.clock, -c.savedAgo);
        h.Save(data);
        Controller& game = h.StartGame();
        EXPECT_EQ(game.LastOfflineDuration(), c.counted);
        EXPECT_EQ(game.OfflineCash(), 10.0 * c.counted);
        EXPECT_EQ(game.GetGraphic().IsShown(GraphicGame::Dialog::Collect), c.counted > 0);
    }
}

TEST(ControllerOfflineCashTest, AMineWithoutIdleIncomeOffersNothing) {
    GameHarness h;
    Database::Data data = ManagedMine(h);
    // Shaft and warehouse keep their managers, but the chain is broken without the elevator's. The
    // duration is still recorded as 3600; only the cash is 0.
    data.mine[0].profile.erase(data.mine[0].profile.begin()); // the elevator's manager
    data.mine[0].offline = TextIn(h.clock, -3600);
    h.Save(data);
    Controller& game = h.StartGame();
    EXPECT_EQ(game.LastOfflineDuration(), 3600);
    EXPECT_EQ(game.OfflineCash(), 0);
    EXPECT_FALSE(game.GetGraphic().IsShown(GraphicGame::Dialog::Collect));
}

// Item boosts add up among themselves, and the sum multiplies with the permanent boost and the
// video boost: 2 x (2 + 3) x 2 = 20, so 6000 becomes 120000. A value of 0 for a permanent boost
// counts as 1. The video boost has 30 left in that row, less than the 600 s away, yet the whole
// absence is multiplied.
TEST(ControllerOfflineCashTest, TheSavedBoostsMultiplyTheOfflineIncome) {
    struct Case {
        const char* name;
        std::int32_t foreverBoost;
        std::vector<ItemBoost> items;
        std::int32_t adsBoostRemaining;
        std::int32_t idleCashBoost;
        std::int64_t multiplier;
        double offline;
    };
    // The video boost's effective is 2 in the shipped balance; the idle income is 10 per second.
    const Case cases[] = {
        {"nothing runs", 1, {}, 0, 1, 1, 10 * 600},
        {"all of them", 2, {{3600, 100, 2}, {3600, 5000, 3}}, 30, 1, 2 * 5 * 2, 10 * 600 * 20},
        {"absent permanent boosts count as none", 0, {}, 0, 0, 1, 10 * 600},
        {"the permanent offline multiplier", 1, {{3600, 100, 4}}, 0, 3, 4, 10 * 600 * 4 * 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h;
        Database::Data data = ManagedMine(h);
        data.foreverBoost = c.foreverBoost;
        data.idleCashBoost = c.idleCashBoost;
        Database::Mine& mine = data.mine[0];
        mine.itemBoost = c.items;
        mine.adsBoostRemaining = c.adsBoostRemaining;
        mine.offline = TextIn(h.clock, -600);
        h.Save(data);
        Controller& game = h.StartGame();
        // idleCashBoost is no part of this multiplier and is applied to the cash separately. In
        // the last row the multiplier is 4 and the cash 6000 x 4 x 3 = 72000.
        EXPECT_EQ(game.OfflineMultiplier(mine), c.multiplier);
        EXPECT_EQ(game.OfflineCash(), c.offline);
    }
}

TEST(ControllerOfflineCashTest, TheFullStorageTimeIsWhatTheReminderPromises) {
    GameHarness h;
    Database::Data data = ManagedMine(h, 25);
    data.foreverBoost = 3;
    h.Save(data);
    Controller& game = h.StartGame();
    // No absence is needed: the figure is the income over the full 14400 s with the permanent
    // boost, 25 x 14400 x 3 = 1080000, as formatted text.
    EXPECT_EQ(game.GetFullOfflineCash(), Utilities::ConvertCash(25.0 * 14400 * 3));
}

class ControllerCollectTest : public testing::Test {
protected:
    void SetUp() override {
        h.Save(ManagedMine(h));
        game = &h.StartGame();
        game->showRewardedVideo = [this](std::function<void()> onRewarded, std::function<void()> onFailed) {
            ++videos;
            (videoReady ? onRewarded : onFailed)();
        };
        // Records the offer instead of opening the scene's own. The hook must be in place before
        // the cash is collected, because the offer is made then.
        game->recollectOffer = [this](std::int32_t seconds, double amount) { offers.emplace_back(seconds, amount); };
        h.AwayFor(600);
        ASSERT_TRUE(game->GetGraphic().IsShown(GraphicGame::Dialog::Collect));
        cashBefore = game->GetCash();
    }

    // The cash once the coins of a collection have landed.
    double LandedCash() {
        // Collected cash travels as coins and is added to the balance when they land, so reading
        // the balance directly after a click would miss it.
        h.Scene().collectCash.PayAll();
        return game->GetCash();
    }

    GameHarness h;
    // Points into the harness, which owns the game; set by SetUp.
    Controller* game = nullptr;
    double cashBefore = 0;
    int videos = 0;
    // Picks the callback the next video request gets; a test turns it off before asking for a
    // video.
    bool videoReady = true;
    std::vector<std::pair<std::int32_t, double>> offers;
};

TEST_F(ControllerCollectTest, CollectingUndoubledPaysTheAmountAndOffersTheRecollect) {
    game->GetGraphic().collectPopup.collectButton.Click(false);
    EXPECT_EQ(LandedCash(), cashBefore + 6000);
    EXPECT_FALSE(game->GetGraphic().IsShown(GraphicGame::Dialog::Collect));
    EXPECT_FALSE(game->GetGraphic().popup.overlay.active);
    EXPECT_TRUE(game->GetGraphic().CanDrag());
    EXPECT_EQ(game->OfflineCash(), 0);
    EXPECT_EQ(h.LastEffect(), std::string(Constant::collect));
    ASSERT_EQ(offers.size(), 1U);
    EXPECT_EQ(offers[0], std::make_pair(600, 6000.0));
    // Nothing is left to collect twice.
    game->CollectIdleCash();
    EXPECT_EQ(LandedCash(), cashBefore + 6000);
}

TEST_F(ControllerCollectTest, AWatchedVideoDoublesTheAmountWithoutARecollectOffer) {
    game->GetGraphic().collectPopup.doubleButton.Click(false);
    // The doubling is kept as a factor next to the amount. The label shows 2 x 6000, and the claim
    // button takes the place of the double button.
    EXPECT_EQ(game->OfflineCashFactor(), 2);
    EXPECT_EQ(game->GetGraphic().collectPopup.offlineCash.text, Utilities::ConvertCash(12000));
    EXPECT_TRUE(game->GetGraphic().collectPopup.claimButtonView.active);
    EXPECT_FALSE(game->GetGraphic().collectPopup.doubleButtonView.active);

    game->GetGraphic().collectPopup.claimButton.Click(false);
    EXPECT_EQ(LandedCash(), cashBefore + 12000);
    EXPECT_TRUE(offers.empty());
    // The factor returns to 1 once the cash is collected, and the buttons swap back, so the next
    // absence starts undoubled.
    EXPECT_EQ(game->OfflineCashFactor(), 1);
    EXPECT_TRUE(game->GetGraphic().collectPopup.doubleButtonView.active);
    EXPECT_FALSE(game->GetGraphic().collectPopup.claimButtonView.active);
}

TEST_F(ControllerCollectTest, NoVideoLeavesTheAmountUndoubledWithANotice) {
    videoReady = false;
    game->DoubleIdleCashReward();
    EXPECT_EQ(game->OfflineCashFactor(), 1);
    EXPECT_EQ(game->GetNotify().label.text, Constant::noVideoReward);
    EXPECT_EQ(h.LastEffect(), std::string(Constant::notification));
    // The popup must stay open after a failed video, since the undoubled amount is still there to
    // collect.
    EXPECT_TRUE(game->GetGraphic().IsShown(GraphicGame::Dialog::Collect));
}

TEST_F(ControllerCollectTest, ARewardArrivingAfterTheCollectionDoublesNothingLater) {
    std::function<void()> late;
    game->showRewardedVideo = [&late](std::function<void()> onRewarded, std::function<void()>) {
        // Keeps the reward callback instead of running it, so that it can be delivered after the
        // popup is done.
        late = std::move(onRewarded);
    };
    game->DoubleIdleCashReward();
    game->CollectIdleCash();
    late();
    EXPECT_EQ(game->OfflineCashFactor(), 1);
    h.AwayFor(600);
    game->CollectIdleCash();
    // Two undoubled collections of 6000 make 12000. Had the late reward stuck to the next offer,
    // the total would be 6000 + 12000 = 18000.
    EXPECT_EQ(LandedCash(), cashBefore + 12000);
}

TEST_F(ControllerCollectTest, AnAmountLeftWaitingIsPaidBeforeTheNextOneIsOffered) {
    // Off to the background again with the popup still open: the first 600 s are not lost, and
    // the second absence is counted from the save made when it began.
    h.AwayFor(300);
    // Nothing is clicked and no coins are landed by the test: coming back pays the waiting 6000
    // into the balance before the 300 s offer of 3000 replaces it.
    EXPECT_EQ(game->GetCash(), cashBefore + 6000);
    EXPECT_EQ(game->OfflineCash(), 3000);
    EXPECT_EQ(game->LastOfflineDuration(), 300);
}

TEST(ControllerAbsenceTest, PausingTenMinutesChargesTheBarrierAndOffersSixHundredSeconds) {
    GameHarness h;
    Database::Data data = MineWithIncome(h, {10, 10, 10, 10, 10});
    Database::Mine& mine = data.mine[0];
    // Only the shaft on floor 4 has a manager, so the income is 10 per second although five shafts
    // are built.
    mine.profile = {Manager(Position::Elevator), Manager(Position::Warehouse), Manager(Position::MineShaft, 4)};
    mine.fence = {.unlock = false,
                  .locked = true,
                  .process = true,
                  .reduced = 60,
                  .duration = 3600,
                  .remaining = 2000,
                  .superCashPrice = 80,
                  .cashPrice = 100};
    // Saved as of now, so the start adds no time away and the barrier is still at 2000 when the
    // pause begins.
    mine.offline = h.clock.Now().ToText();
    h.Save(data);
    Controller& game = h.StartGame();
    Fence& fence = *game.CurrentFence();
    ASSERT_EQ(fence.Property().remaining, 2000);

    // One absence feeds two things: the barrier drops from 2000 to 1400, and the same 600 s are
    // offered as 6000 in cash.
    h.AwayFor(600);
    EXPECT_EQ(fence.Property().remaining, 1400);
    EXPECT_EQ(game.LastOfflineDuration(), 600);
    EXPECT_EQ(game.OfflineCash(), 10.0 * 600);
    EXPECT_TRUE(fence.IsCounting());

    // The countdown goes on from there, and the save carries it.
    h.RunSeconds(10);
    EXPECT_EQ(fence.Property().remaining, 1390);
    // Pausing writes the save, which is why the stored value can be read directly afterwards.
    h.app.Pause(true);
    EXPECT_EQ(h.Stored().mine[0].fence.remaining, 1390);
}

// Closes one game and opens another from its save, with the clock moved in between. The barrier
// takes the full time away, while the cash stops at 14400 s: after two hours both count 7200, but
// after three days the cash counts only 14400. A clock set back changes neither.
TEST(ControllerAbsenceTest, ClosingDuringEachTimerAndComingBackGivesWhatTheTimeAwayEarned) {
    struct Case {
        const char* name;
        double away;
        std::int32_t remainingAfter;
        std::int32_t offlineSeconds;
    };
    // The removal has 2000 s left when the game is closed.
    const Case cases[] = {
        {"minutes", 5 * 60, 1700, 300},
        {"hours", 2 * 3600, 0, 7200},
        {"days", 3 * 86400, 0, 14400},
        {"the clock set back", -7200, 2000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Database::Data stored;
        engine::DateTime closed;
        {
            GameHarness first;
            Database::Data data = MineWithIncome(first, {10, 10, 10, 10, 10});
            data.mine[0].profile = {Manager(Position::Elevator), Manager(Position::Warehouse),
                                    Manager(Position::MineShaft, 0)};
            // The same fields in the same order as the designated initializer above: a removal in
            // progress with 2000 of its 3600 s left.
            data.mine[0].fence = {false, true, true, 60, 3600, 2000, 80, 100};
            data.mine[0].offline = first.clock.Now().ToText();
            first.Save(data);
            first.StartGame();
            // The countdown ran for a moment, then the player closed the game.
            first.RunSeconds(3);
            first.app.Quit();
            // Save and closing time are copied out because the first harness ends with this block.
            stored = first.Stored();
            closed = first.clock.Now();
        }
        ASSERT_EQ(stored.mine[0].fence.remaining, 1997);

        GameHarness second;
        second.layout.loadingTime = 0;
        // The helper that builds the mine prepared only the first harness, so the new one needs
        // the finished tutorial and the instant loading again.
        second.store.SetInt("Tutorial", 100);
        second.Save(stored);
        second.clock.Set(closed.AddSeconds(c.away));
        Controller& game = second.StartGame();
        Fence& fence = *game.CurrentFence();
        // The table counts from 2000, but three seconds ran before the quit. Five minutes away
        // therefore leave 1700 - 3 = 1697, and rows already at 0 are held there.
        EXPECT_EQ(fence.Property().remaining, std::max(0, c.remainingAfter - 3));
        EXPECT_EQ(game.LastOfflineDuration(), c.offlineSeconds);
        EXPECT_EQ(game.OfflineCash(), 10.0 * c.offlineSeconds);
        // A removal that ran out while the game was closed shows the open button at once.
        EXPECT_EQ(fence.unlockButtonView.active, c.remainingAfter - 3 <= 0);
        EXPECT_EQ(fence.processLayout.active, c.remainingAfter - 3 > 0);
    }
}

// Four shafts are saved and the fifth is bought in play, which brings up the barrier. The same
// button then has two jobs: the first tap pays and starts the countdown, and the tap after it has
// run out opens the way.
TEST(ControllerBarrierTest, APaidBarrierCountsDownThenTheTapOpensTheWay) {
    GameHarness h;
    Database::Data data = MineWithIncome(h, {10, 10, 10, 10});
    data.cash = 1e12;
    h.Save(data);
    Controller& game = h.StartGame();
    game.UnlockMineShaftWithCash();
    Fence& fence = *game.CurrentFence();
    const Fence::Properties fresh = fence.Property();
    ASSERT_TRUE(fresh.locked);
    ASSERT_EQ(fresh.duration, h.setting.blockUnlockAtFloor[0].blockTime);
    ASSERT_TRUE(fence.unlockButton.IsInteractable());

    const double cash = game.GetCash();
    fence.unlockButton.Click(false);
    EXPECT_EQ(game.GetCash(), cash - fresh.cashPrice);
    EXPECT_TRUE(fence.processLayout.active);
    // While the removal runs the cash checks leave the (hidden) button alone.
    game.SetCash(0);

    // Runs exactly the barrier's own duration, so the countdown must be at 0 on its last second
    // and not one later.
    h.RunSeconds(fresh.duration);
    EXPECT_EQ(fence.Property().remaining, 0);
    EXPECT_TRUE(fence.unlockButtonView.active);
    const std::int32_t level = game.Data().totalLevel;
    fence.unlockButton.Click(false);
    EXPECT_FALSE(fence.content.active);
    EXPECT_TRUE(game.barrier.active);
    // Opening the barrier counts as one level and moves the next barrier on by a whole block, from
    // one unlock step to two.
    EXPECT_EQ(game.Data().totalLevel, level + 1);
    EXPECT_EQ(game.Data().mine[0].fenceIndex, 2 * h.setting.mineShaft.barrierUnlockStep);
    EXPECT_EQ(h.LastEffect(), std::string(Constant::explosion));
}

TEST(ControllerBarrierTest, TheSuperCashSkipGoesThroughTheScenesQuestion) {
    GameHarness h;
    Database::Data data = MineWithIncome(h, {10, 10, 10, 10, 10});
    data.superCash = 100;
    // Half the removal is left, 1800 of 3600 s, so the question asks for half of the full price of
    // 100 super cash.
    data.mine[0].fence = {false, true, true, 60, 3600, 1800, 100, 100};
    data.mine[0].offline = h.clock.Now().ToText();
    h.Save(data);
    Controller& game = h.StartGame();
    std::string question;
    std::function<void()> yes;
    // Captures the question and its action instead of showing a dialog, so the test can check the
    // text first and then answer yes itself.
    game.showConfirm = [&](std::function<void()> action, std::string text) {
        yes = std::move(action);
        question = std::move(text);
    };
    Fence& fence = *game.CurrentFence();
    fence.superCashButton.Click(false);
    EXPECT_EQ(question, "Do you want to remove barrier for <color=#5CEC1FFF>50</color> super cash?");
    ASSERT_TRUE(yes);
    // Saying yes takes 50 of the 100 super cash and finishes the removal; the open button shows
    // without any waiting.
    yes();
    EXPECT_EQ(game.GetSuperCash(), 50);
    EXPECT_EQ(game.superCashLabel.text, "50");
    EXPECT_TRUE(fence.unlockButtonView.active);
}

} // namespace

namespace {

// A managed mine left four hours ago is started, its welcome-back popup comes up, and the game
// is closed with the popup still open; `watch` doubles the offer by a video first. The saved game
// it leaves, and when it was closed.
struct ClosedWithOffer {
    Database::Data stored;
    engine::DateTime closed;
    // The plain amount, read before any video; the doubling is saved separately as a factor.
    double offered = 0;
};

ClosedWithOffer CloseWithOfferOpen(bool watch) {
    ClosedWithOffer result;
    GameHarness first;
    Database::Data data = ManagedMine(first);
    data.mine[0].offline = TextIn(first.clock, -4 * 3600.0);
    first.Save(data);
    Controller& game = first.StartGame();
    // A plain expectation rather than an assertion, because gtest's ASSERT macros return without a
    // value and cannot be used in a function that returns one.
    EXPECT_TRUE(game.GetGraphic().IsShown(GraphicGame::Dialog::Collect));
    result.offered = game.OfflineCash();
    if (watch) {
        game.showRewardedVideo = [](std::function<void()> onRewarded, std::function<void()>) { onRewarded(); };
        game.DoubleIdleCashReward();
    }
    // The quit writes the save with the offer still open, and that save is what the next game is
    // built from.
    first.app.Quit();
    result.stored = first.Stored();
    result.closed = first.clock.Now();
    return result;
}

} // namespace

TEST(ControllerOfferTest, AnOfferOpenAtQuitComesBackAtTheNextStartDoubledIfItWas) {
    for (bool watched : {false, true}) {
        SCOPED_TRACE(watched ? "doubled by a video" : "not doubled");
        const ClosedWithOffer closed = CloseWithOfferOpen(watched);
        ASSERT_EQ(closed.offered, 10.0 * 4 * 3600);
        // Amount, factor and time are stored apart: 144000, 1 or 2, and 14400. The amount is the
        // same in both rounds, so the factor alone carries the watched video over.
        EXPECT_EQ(closed.stored.mine[0].offlineOffer, closed.offered);
        EXPECT_EQ(closed.stored.mine[0].offlineOfferFactor, watched ? 2 : 1);
        EXPECT_EQ(closed.stored.mine[0].offlineOfferTime, 4 * 3600);

        // Back a few seconds later: too short for a new offer, so the old one shows again.
        GameHarness second;
        second.layout.loadingTime = 0;
        second.store.SetInt("Tutorial", 100);
        second.Save(closed.stored);
        // Five seconds is under the 60 s minimum for an offer of its own.
        second.clock.Set(closed.closed.AddSeconds(5));
        Controller& game = second.StartGame();
        ASSERT_TRUE(game.GetGraphic().IsShown(GraphicGame::Dialog::Collect));
        EXPECT_EQ(game.OfflineCash(), closed.offered);
        EXPECT_EQ(game.OfflineCashFactor(), watched ? 2 : 1);
        const double factor = watched ? 2 : 1;
        EXPECT_EQ(game.GetGraphic().collectPopup.offlineCash.text, Utilities::ConvertCash(closed.offered * factor));
        EXPECT_EQ(game.GetGraphic().collectPopup.claimButtonView.active, watched);
        const double before = game.GetCash();
        game.CollectIdleCash();
        // The coins land (a pause would land them too).
        second.Scene().collectCash.PayAll();
        // The balance grows by 144000, or by 288000 if the video was watched before the quit.
        EXPECT_EQ(game.GetCash(), before + closed.offered * factor);
        // Collected, the offer is gone from the save too.
        game.StoreData();
        EXPECT_EQ(second.Stored().mine[0].offlineOffer, 0);
    }
}

// An absence of 600 s is long enough for its own offer, and there is room for one offer at a time.
// The old 144000 is therefore in the balance as soon as the game has started, and the popup shows
// the new 6000.
TEST(ControllerOfferTest, AnOfferThatCameBackIsPaidBeforeALongerAbsenceIsOffered) {
    const ClosedWithOffer closed = CloseWithOfferOpen(false);
    GameHarness second;
    second.layout.loadingTime = 0;
    second.store.SetInt("Tutorial", 100);
    second.Save(closed.stored);
    second.clock.Set(closed.closed.AddSeconds(600));
    const double cashAtQuit = closed.stored.cash;
    Controller& game = second.StartGame();
    EXPECT_EQ(game.GetCash(), cashAtQuit + closed.offered);
    EXPECT_EQ(game.OfflineCash(), 10.0 * 600);
    EXPECT_TRUE(game.GetGraphic().IsShown(GraphicGame::Dialog::Collect));
}

TEST(ControllerOfferTest, ADamagedSavedOfferIsNoOffer) {
    for (double amount : {-5.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(amount);
        GameHarness h;
        Database::Data data = ManagedMine(h);
        // With no time away there is no fresh offer, so an offer seen here could come only from
        // the damaged amount.
        data.mine[0].offline = h.clock.Now().ToText();
        data.mine[0].offlineOffer = amount;
        data.mine[0].offlineOfferFactor = 2;
        h.Save(data);
        Controller& game = h.StartGame();
        EXPECT_EQ(game.OfflineCash(), 0);
        EXPECT_FALSE(game.GetGraphic().IsShown(GraphicGame::Dialog::Collect));
    }
}

TEST(ControllerOfferTest, APrestigeWithAnOfferWaitingPaysItBeforeTheMineStartsOver) {
    GameHarness h;
    Database::Data data = ManagedMine(h);
    data.mine[0].offline = TextIn(h.clock, -3600.0);
    h.Save(data);
    Controller& game = h.StartGame();
    ASSERT_EQ(game.OfflineCash(), 36000);
    // Closing the popups does not pay or drop the offer; it is still waiting when the mine is
    // reset, as the sum at the end shows.
    game.CloseAllPopup();
    const double price = h.Scene().model.GetPrestigePrice(Mineral::Gold, 1);
    game.SetCash(price);
    const double before = game.GetCash();
    game.ResetMine(0);
    const Database::Data stored = h.Stored();
    EXPECT_EQ(stored.mine[0].resetCount, 1);
    // The price goes out and the waiting 36000 comes in. If the reset dropped the offer, the
    // stored cash would be before - price.
    EXPECT_EQ(stored.cash, before - price + 36000);
}

// ---- The coins of a collection and the collect-again offer, in the running scene ----

namespace {

// The same return, with the scene's own coins and collect-again offer.
class PickupsAndRecollectTest : public ControllerCollectTest {
protected:
    // The base has to run first: it starts the game and installs the recording hook, which is then
    // replaced by one that opens the scene's real offer. The video hook from the base stays, so
    // videoReady works here too.
    void SetUp() override {
        ControllerCollectTest::SetUp();
        game->recollectOffer = [this](std::int32_t seconds, double cash) { Offer().Initialize(seconds, cash); };
    }
    GameScene& Scene() { return h.Scene(); }
    Recollect& Offer() { return h.Scene().recollect; }
};

TEST_F(PickupsAndRecollectTest, CollectedCashFliesInAndAPauseMidFlightPaysTheRestAtOnce) {
    game->GetGraphic().collectPopup.collectButton.Click(false);
    // The click starts the coins but leaves the balance alone; the whole 6000 is in flight.
    EXPECT_EQ(game->GetCash(), cashBefore);
    EXPECT_EQ(Scene().collectCash.CoinsInFlight(), h.layout.pickups.itemCount);
    EXPECT_EQ(Scene().collectCash.AmountInFlight(), 6000);
    // A few coins land, then the game goes to the background.
    h.RunFrames(80);
    const double flying = Scene().collectCash.AmountInFlight();
    EXPECT_GT(flying, 0);
    EXPECT_LT(flying, 6000);
    const double cash = game->GetCash();
    h.app.Pause(true);
    EXPECT_EQ(Scene().collectCash.CoinsInFlight(), 0);
    // The landed part is already in cash and the rest is paid by the pause, so nothing is lost or
    // counted twice, and the save made by the pause has the full sum.
    EXPECT_EQ(game->GetCash(), cash + flying);
    EXPECT_EQ(h.Stored().cash, cash + flying);
}

TEST_F(PickupsAndRecollectTest, EverySaveCountsTheCoinsStillFlying) {
    game->GetGraphic().collectPopup.collectButton.Click(false);
    // Stored mid-flight (an autosave, a change of scene, a quit, a crash right after): the cash on
    // its way is in the save.
    game->StoreData();
    EXPECT_EQ(h.Stored().cash, cashBefore + 6000);
    h.app.Quit();
    // The quit after the explicit store must not add the coins again; the save still stands at
    // 6000 above the start.
    EXPECT_EQ(h.Stored().cash, cashBefore + 6000);
}

TEST_F(PickupsAndRecollectTest, AnUndoubledCollectionOffersTheAmountAgainForItsTime) {
    game->GetGraphic().collectPopup.collectButton.Click(false);
    const std::int32_t storageTime = h.layout.recollect.storageTime;
    ASSERT_TRUE(Offer().Offered());
    EXPECT_EQ(Offer().StorageCash(), 6000);
    EXPECT_EQ(Offer().SecondsLeft(), storageTime);
    EXPECT_EQ(game->GetGraphic().recollectPopup.offlineCash.text, Utilities::ConvertCash(6000));
    // The extra 0.05 s takes the countdown safely past its tenth second, so rounding in the frame
    // steps cannot leave it at nine.
    h.RunSeconds(10.05, 20);
    EXPECT_EQ(Offer().SecondsLeft(), storageTime - 10);
    EXPECT_EQ(Offer().durationLabel.text, Utilities::ConvertTime(storageTime - 10));

    // A failed video says so, and the offer stays.
    Offer().recollectButton.Click(false);
    EXPECT_TRUE(Offer().PopupShown());
    videoReady = false;
    Offer().videoButton.Click(false);
    EXPECT_EQ(game->GetNotify().label.text, Constant::noVideoReward);
    EXPECT_EQ(h.LastEffect(), std::string(Constant::notification));
    EXPECT_TRUE(Offer().Offered());
    EXPECT_TRUE(Offer().PopupShown());

    // Its time runs out: the offer, its button and its popup are gone.
    h.RunSeconds(storageTime - 10, 4);
    EXPECT_FALSE(Offer().Offered());
    EXPECT_FALSE(Offer().PopupShown());
    EXPECT_EQ(Offer().StorageCash(), 0);
    // The button is clicked after the end to show that an expired offer can no longer be opened.
    Offer().recollectButton.Click(false);
    EXPECT_FALSE(Offer().PopupShown());
}

TEST_F(PickupsAndRecollectTest, AWatchedVideoPaysTheAmountAgainAndIsStoredAtOnce) {
    game->GetGraphic().collectPopup.collectButton.Click(false);
    Offer().recollectButton.Click(false);
    Offer().videoButton.Click(false);
    EXPECT_FALSE(Offer().Offered());
    EXPECT_FALSE(Offer().PopupShown());
    // The first collection is still flying when the second is added: 6000 + 6000. The save counts
    // both, although none of it has landed yet.
    EXPECT_EQ(Scene().collectCash.AmountInFlight(), 12000);
    EXPECT_EQ(h.Stored().cash, cashBefore + 12000);
    // Paid once: the button has nothing more to give.
    Offer().videoButton.Click(false);
    EXPECT_EQ(Scene().collectCash.AmountInFlight(), 12000);
}

// One game runs at a time: the first is closed before the next starts.
struct ClosedGame {
    Database::Data stored;
    engine::DateTime closed;
};

// The managed mine back after 600 s, its offline cash collected without the video, so the
// collect-again offer opens; `play` goes on in the open game, which is then closed.
ClosedGame CloseWithRecollect(const std::function<void(GameHarness&, Controller&)>& play) {
    // The caller's steps run between the collection and the quit, so checks inside them see the
    // offer in a live game. The result is copied out, since the harness is gone once the function
    // returns.
    GameHarness h;
    h.Save(ManagedMine(h));
    Controller& game = h.StartGame();
    // Videos succeed here at once, which lets a caller take the offer simply by clicking its video
    // button.
    game.showRewardedVideo = [](const std::function<void()>& onRewarded, const std::function<void()>&) {
        onRewarded();
    };
    h.AwayFor(600);
    game.GetGraphic().collectPopup.collectButton.Click(false);
    play(h, game);
    h.app.Quit();
    return {h.Stored(), h.clock.Now()};
}

// The offer the game has when it starts again `seconds` after it was closed, and what is stored
// once `play` has gone on in it.
struct Restarted {
    // The offer fields describe the moment right after the start; stored is taken later, after the
    // extra steps and the quit.
    bool offered = false;
    double cash = 0;
    std::int32_t left = 0;
    std::string shownCash;
    Database::Data stored;
};

Restarted StartAgain(const ClosedGame& closed, double seconds, const std::function<void(GameHarness&)>& play = {}) {
    GameHarness next;
    next.layout.loadingTime = 0;
    next.store.SetInt("Tutorial", 100);
    next.Save(closed.stored);
    next.clock.Set(closed.closed.AddSeconds(seconds));
    next.StartGame();
    const Recollect& offer = next.Scene().recollect;
    // Read before play runs, because play may let the offer expire or take it.
    Restarted result{.offered = offer.Offered(),
                     .cash = offer.StorageCash(),
                     .left = offer.SecondsLeft(),
                     .shownCash = next.Game().GetGraphic().recollectPopup.offlineCash.text,
                     .stored = {}};
    // play may be left out; an empty std::function tests as false, and calling it would throw.
    if (play) play(next);
    next.app.Quit();
    result.stored = next.Stored();
    return result;
}

TEST(RecollectSaveTest, TheOfferOutlivesAQuitWithTheTimeItHadLeft) {
    // Started for nothing but its layout, which holds how long an offer lasts.
    GameHarness probe;
    const std::int32_t storageTime = probe.layout.recollect.storageTime;
    const std::int32_t left = storageTime - 100;
    const ClosedGame closed = CloseWithRecollect([&](GameHarness& h, Controller&) {
        // Stored the moment it appears, before a frame has passed.
        EXPECT_EQ(h.Stored().mine[0].recollectCash, 6000);
        EXPECT_EQ(h.Stored().mine[0].recollectTime, storageTime);
        h.RunSeconds(100.05, 20);
    });
    // The 100.05 s played have cost the offer 100 of its seconds, and the quit saved what was
    // left.
    ASSERT_EQ(closed.stored.mine[0].recollectTime, left);

    struct Case {
        double closedFor;
        bool offered;
    };
    // The time closed counts against the offer, to its last second and far past it.
    const Case cases[] = {
        {30, true}, {left - 1.0, true}, {static_cast<double>(left), false}, {left + 1.0, false}, {3 * 86400.0, false}};
    // The limit is exact: closed for one second less than the time left, the offer returns with 1
    // s; closed for exactly that time, it is gone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closedFor);
        const Restarted again = StartAgain(closed, c.closedFor, [](GameHarness& next) {
            // It runs on from there, and ends as any offer does.
            next.RunSeconds(next.Scene().recollect.SecondsLeft() + 1.0, 4);
            EXPECT_FALSE(next.Scene().recollect.Offered());
        });
        EXPECT_EQ(again.offered, c.offered);
        EXPECT_EQ(again.stored.mine[0].recollectCash, 0);
        if (!c.offered) continue;
        EXPECT_EQ(again.cash, 6000);
        // Closed for 30 s, the offer comes back with left - 30, which is 130 s below its full
        // time.
        EXPECT_EQ(again.left, left - static_cast<std::int32_t>(c.closedFor));
        EXPECT_EQ(again.shownCash, Utilities::ConvertCash(6000));
    }
}

TEST(RecollectSaveTest, ATakenOfferAndOneThatRanOutAreNotOfferedAgain) {
    const ClosedGame taken = CloseWithRecollect([](GameHarness& h, Controller&) {
        Recollect& offer = h.Scene().recollect;
        offer.recollectButton.Click(false);
        offer.videoButton.Click(false);
        // Taking the offer clears it from the save at once, so a game ended right there could not
        // offer it a second time.
        EXPECT_EQ(h.Stored().mine[0].recollectCash, 0);
    });
    EXPECT_FALSE(StartAgain(taken, 5).offered);

    // Run out while the game runs: stored as gone at once, before the next autosave.
    const ClosedGame ranOut = CloseWithRecollect([](GameHarness& h, Controller&) {
        const std::int32_t storageTime = h.layout.recollect.storageTime;
        // Stops half a second before the end, where the save must still have the 6000; the next
        // second crosses the end and must clear it.
        h.RunSeconds(storageTime - 0.5, 4);
        ASSERT_EQ(h.Stored().mine[0].recollectCash, 6000);
        h.RunSeconds(1);
        EXPECT_EQ(h.Stored().mine[0].recollectCash, 0);
    });
    // Zero seconds closed, so the offer can be missing only because the save no longer has it, not
    // because more time passed.
    EXPECT_FALSE(StartAgain(ranOut, 0).offered);
}

TEST(RecollectSaveTest, TimeInTheBackgroundCountsAgainstTheOffer) {
    // The checks are all inside the steps; the closed game that comes back is not needed.
    CloseWithRecollect([](GameHarness& h, Controller&) {
        Recollect& offer = h.Scene().recollect;
        const std::int32_t storageTime = h.layout.recollect.storageTime;
        h.AwayFor(200);
        EXPECT_EQ(offer.SecondsLeft(), storageTime - 200);
        EXPECT_EQ(offer.durationLabel.text, Utilities::ConvertTime(storageTime - 200));
        // Only storageTime - 200 is left by now, so an absence of the full storageTime outlasts
        // it, and the return already stores the offer as gone.
        h.AwayFor(storageTime);
        EXPECT_FALSE(offer.Offered());
        EXPECT_EQ(h.Stored().mine[0].recollectCash, 0);
    });
}

TEST(RecollectSaveTest, AnOlderSaveOrADamagedOfferIsNoOfferAndNoneLastsLongerThanAnOffer) {
    struct Case {
        double cash;
        std::int32_t time;
        bool offered;
        std::int32_t left;
    };
    GameHarness probe;
    const std::int32_t storageTime = probe.layout.recollect.storageTime;
    const Case cases[] = {
        {0, 0, false, 0},              // a save from before the offer was kept
        {0, 300, false, 0},            // no amount
        {-5, 300, false, 0},           // a negative amount
        {std::nan(""), 300, false, 0}, // not a number
        {std::numeric_limits<double>::infinity(), 300, false, 0},
        {100, -40, false, 0}, // time below 0
        {100, std::numeric_limits<std::int32_t>::min(), false, 0},
        {100, storageTime * 50, true, storageTime}, // more time than an offer has
        {100, std::numeric_limits<std::int32_t>::max(), true, storageTime},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cash);
        SCOPED_TRACE(c.time);
        GameHarness h;
        Database::Data data = ManagedMine(h);
        // No time away, so neither a new cash offer nor elapsed seconds can blur the saved values
        // under test.
        data.mine[0].offline = h.clock.Now().ToText();
        data.mine[0].recollectCash = c.cash;
        data.mine[0].recollectTime = c.time;
        h.Save(data);
        h.StartGame();
        EXPECT_EQ(h.Scene().recollect.Offered(), c.offered);
        // Too much time is cut to one full offer instead of being refused, as the amount itself is
        // good; a bad amount or a time below 0 leaves 0 s.
        EXPECT_EQ(h.Scene().recollect.SecondsLeft(), c.left);
    }
}

TEST_F(PickupsAndRecollectTest, ShortStaysMakeNoOfferAndANewOneReplacesTheOld) {
    // The doubled way out of the popup: claiming after a video makes no collect-again offer, so
    // the calls below start from none.
    game->GetGraphic().collectPopup.doubleButton.Click(false);
    game->GetGraphic().collectPopup.claimButton.Click(false);
    EXPECT_FALSE(Offer().Offered());

    const std::int32_t least = h.layout.recollect.minOfflineTime;
    // The minimum is inclusive: one second less makes no offer, exactly the minimum does.
    Offer().Initialize(least - 1, 100);
    EXPECT_FALSE(Offer().Offered());
    Offer().Initialize(least, 100);
    ASSERT_TRUE(Offer().Offered());
    h.RunSeconds(5.05, 20);
    // The new offer replaces the old instead of adding to it: 50, not 150, and the full time again
    // although five seconds had already run.
    Offer().Initialize(least, 50);
    EXPECT_EQ(Offer().StorageCash(), 50);
    EXPECT_EQ(Offer().SecondsLeft(), h.layout.recollect.storageTime);
}

} // namespace
