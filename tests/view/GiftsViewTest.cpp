/*
 * Opens the daily gift calendar and the piglet's offer by tapping laid-out nodes, then checks the
 * game objects behind them. Both tests start from the mine that SetUp opens. They differ in the
 * trigger: the calendar's button is switched on by a direct call, while the piglet has to be
 * waited for.
 */
#include "view/GiftsView.h"

#include <gtest/gtest.h>

#include "features/DailyGifts.h"
#include "features/PigletGift.h"
#include "game/GameScene.h"
#include "support/StageHarness.h"

namespace {

using testing_support::StageHarness;

// The main mine with every overlay of the window over it and the piglet switched on; this game has
// no time server, so the calendar never learns a date.
class GiftsViewTest : public StageHarness {
protected:
    void SetUp() override {
        Database::Data data;
        data.Initialize();
        data.mine.resize(1);
        data.mine[0].Initialize();
        data.cash = 1e6;
        data.pigGift = true;
        OpenGame(data, {.shafts = 1});
    }
};

TEST_F(GiftsViewTest, TheCalendarWithoutADateShowsDayOneFramedAndAnInertCollectButton) {
    EXPECT_FALSE(Has("hud.dailyGift"));
    h.Scene().dailyGifts.ActiveDailyButton();
    Frame();
    EXPECT_FALSE(Has("hud.dailyGift.ready"));
    TapOn("hud.dailyGift");
    ASSERT_TRUE(h.Scene().dailyGifts.IsOpen());
    EXPECT_TRUE(stage.Modal());
    const ViewRect frame = Node("dailyGift.currentDay").rect;
    const ViewRect day1 = Node("dailyGift.day.1").rect;
    // The frame stands 5 out on either side of the day: a day at x 100 and 80 wide gets a frame at
    // 95 that is 90 wide.
    EXPECT_EQ(frame.w, day1.w + 10);
    EXPECT_EQ(frame.x, day1.x - 5);
    EXPECT_EQ(Node("dailyGift.day.2.gift.0").text, "10");
    EXPECT_FALSE(Node("dailyGift.collect").enabled);
    TapOn("dailyGift.collect");
    EXPECT_EQ(h.Scene().dailyGifts.DailyGift, 0);
    TapOn("dailyGift.close");
    EXPECT_FALSE(h.Scene().dailyGifts.IsOpen());
}

TEST_F(GiftsViewTest, TheFlyingPigletOpensItsOfferAndItsFreeGiftFliesIn) {
    PigletGift& piglet = h.Scene().controller.GetPigletGift();
    EXPECT_FALSE(Has("piglet"));
    // Waits out the piglet's delay plus a second of margin, at 60 frames a second: a delay of 30
    // would run 31 * 60 = 1860 frames.
    for (int i = 0; i < static_cast<int>((piglet.Values().delayTime + 1) * 60); ++i)
        Frame();
    ASSERT_TRUE(Has("piglet"));
    TapOn("piglet");
    ASSERT_TRUE(piglet.PopupShown());
    EXPECT_TRUE(stage.Modal());
    // Either offer may come up, so each branch closes the popup its own way and the checks after
    // them hold for both.
    if (piglet.CurrentOffer() == PigletGift::Offer::SuperCash) {
        EXPECT_TRUE(Has("piggyBank.superCash"));
        TapOn("piggyBank.cancel");
    } else {
        EXPECT_EQ(Node("piggyBank.video.cash").text, h.Scene().graphic.piggyBankPopup.fiveFoldCash.text);
        TapOn("piggyBank.free");
        EXPECT_GT(h.Scene().collectCash.AmountInFlight(), 0);
    }
    EXPECT_FALSE(piglet.PopupShown());
    EXPECT_TRUE(piglet.Collect());
}

} // namespace
