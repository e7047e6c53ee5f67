/*
 * Drives a barrier from its price tag through payment, countdown and the opening tap, against a
 * host whose time passes only when a test calls Run. The usual path is to build a record, hand it
 * over with SetProperty, call Initialize, then click buttons or call methods and read back the
 * record, labels and layout flags. Confirm questions wait in the host until a test answers them,
 * while video rewards travel on the same scheduler as the countdown. Either answer can therefore
 * arrive after the removal has ended, and several tests check just that.
 */
#include "mine/Fence.h"

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Constant.h"
#include "core/Utilities.h"
#include "engine/AudioPlayer.h"
#include "engine/MemoryStore.h"
#include "engine/Scheduler.h"
#include "mine/FenceHost.h"
#include "services/RecordingAnalyticsSink.h"
#include "services/Tracking.h"
#include "ui/Notify.h"
#include "ui/Sound.h"

namespace {

// The mine around a barrier: a real frame loop and sound, the currencies as plain numbers, and
// the dialog and videos answered the way each test says.
class FakeFenceHost final : public FenceHost {
public:
    // The sound is built from the store and the audio player, so both have to stay declared above
    // it in the member list.
    FakeFenceHost() : sound(store, audio) {}

    engine::Scheduler& GetScheduler() override { return scheduler; }
    Sound& GetSound() override { return sound; }
    Notify& GetNotify() override { return notify; }
    double GetCash() const override { return cash; }
    // The value is a change to add, not a new balance. Paying 2500 out of 3000 has to arrive as
    // -2500 to leave the 500 a later test expects.
    void SetCash(double value) override { cash += value; }
    std::int32_t GetSuperCash() const override { return superCash; }
    void SetSuperCash(std::int32_t value) override { superCash += value; }
    // A count instead of a flag, so that a second opening would show up as 2.
    void UnlockFence() override { ++opened; }
    // Nothing runs here: the action waits in pending until the test calls it as the player's yes.
    // It is not cleared after a call, so a test can also answer the same question twice.
    void ShowConfirm(std::function<void()> action, std::string text) override {
        question = std::move(text);
        pending = std::move(action);
    }
    void ShowReward(std::function<void()> onRewarded, std::function<void()> onFailed) override {
        ++videos;
        // A failed video reports back inside this very call, with no frame needed, and it has
        // already been counted in videos.
        if (!videoReady) {
            onFailed();
            return;
        }
        // Rewards arrive on the game loop half a second after the video, as the ads service does.
        delivery = scheduler.Start(Deliver(std::move(onRewarded)));
    }

    void Run(double seconds, double fps = 60) {
        // Adding 0.5 rounds to the nearest whole frame, so a product just under a whole number
        // does not lose one. Half a second at 60 frames gives 30.5, cut to 30 steps.
        const int frames = static_cast<int>(seconds * fps + 0.5);
        for (int i = 0; i < frames; ++i)
            scheduler.Step(1.0 / fps);
    }
    std::string LastEffect() const {
        // Searches from the newest call backwards and skips other kinds of calls, so music or the
        // like played later does not hide the effect. Without any effect the result is an empty
        // string.
        for (auto it = audio.calls.rbegin(); it != audio.calls.rend(); ++it)
            if (it->what == "effect") return it->clip;
        return {};
    }

    engine::Scheduler scheduler;
    engine::MemoryStore store;
    engine::RecordingAudioPlayer audio;
    Sound sound;
    Notify notify;
    double cash = 0;
    std::int32_t superCash = 0;
    int opened = 0;
    int videos = 0;
    bool videoReady = true;
    std::string question;
    std::function<void()> pending;

private:
    // The reward is taken by value so that it lives in the coroutine's own frame. ShowReward has
    // long returned when the half second is over, and a reference to its argument would dangle by
    // then.
    static engine::Sequence Deliver(std::function<void()> reward) {
        co_await engine::Wait(0.5);
        reward();
    }
    // Declared after the scheduler, so it is destroyed before the scheduler that issued it.
    engine::SequenceHandle delivery;
};

// A barrier already paid for and counting down. The prices are picked for easy sums: 3600 seconds
// cost 100 super cash, so 1800 seconds left cost 50.
Fence::Properties Removal(std::int32_t remaining) {
    return {.unlock = false,
            .locked = true,
            .process = true,
            .reduced = 60,
            .duration = 3600,
            .remaining = remaining,
            .superCashPrice = 100,
            .cashPrice = 2500};
}

// The same barrier before payment: the full hour is left, and only the process flag tells it from
// a removal under way.
Fence::Properties Standing() {
    Fence::Properties record = Removal(3600);
    record.process = false;
    return record;
}

class FenceTest : public testing::Test {
protected:
    // A barrier under way with `remaining` seconds left.
    Fence& Removing(std::int32_t remaining, std::int32_t reduced = 60) {
        Fence::Properties record = Removal(remaining);
        record.reduced = reduced;
        fence.SetProperty(record);
        fence.Initialize(host);
        return fence;
    }

    // The fence is given this host in Initialize, so the host is declared first and outlives it.
    FakeFenceHost host;
    Fence fence;
};

TEST_F(FenceTest, ReturnTakesTheTimeAwayOffARunningRemovalOnly) {
    struct Case {
        bool process;
        std::int32_t remaining;
        std::int32_t seconds;
        std::int32_t expected;
    };
    // The rows cover the edges: 1800 less 5000 stops at 0, a negative 300 adds no time, a barrier
    // without a removal keeps its 1800, and the largest 32-bit value against 5 ends at 0 without
    // wrapping round.
    const Case cases[] = {
        {true, 1800, 100, 1700},
        {true, 1800, 1800, 0},
        {true, 1800, 5000, 0},
        {true, 1800, -300, 1800},
        {true, 0, 100, 0},
        {false, 1800, 100, 1800},
        {true, 5, std::numeric_limits<std::int32_t>::max(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.process << " " << c.remaining << " " << c.seconds);
        Fence one;
        Fence::Properties record = Removal(c.remaining);
        record.process = c.process;
        one.SetProperty(record);
        // Initialize is not called here, so Return has to work on the record alone, before any
        // host is known.
        one.Return(c.seconds);
        EXPECT_EQ(one.Property().remaining, c.expected);
    }
}

TEST_F(FenceTest, AStandingBarrierShowsItsPriceAndPayingStartsTheRemoval) {
    fence.SetProperty(Standing());
    // Handing over the record shows nothing yet; the layouts appear with Initialize.
    EXPECT_FALSE(fence.unlockLayout.active);
    fence.Initialize(host);
    EXPECT_TRUE(fence.content.active);
    EXPECT_TRUE(fence.unlockLayout.active);
    EXPECT_FALSE(fence.processLayout.active);
    EXPECT_EQ(fence.durationLabel.text, Utilities::ConvertTime(3600));
    EXPECT_EQ(fence.cashPriceLabel.text, Utilities::ConvertCash(2500));

    // Too little cash: the button is dead, and a call anyway pays nothing.
    host.cash = 2499;
    // The balance is one below the price of 2500. The button learns this through CanUnlock, while
    // UnlockFence has to refuse by itself when called directly.
    fence.CanUnlock(false);
    fence.unlockButton.Click(false);
    fence.UnlockFence();
    EXPECT_FALSE(fence.Property().process);
    EXPECT_EQ(host.cash, 2499);

    host.cash = 3000;
    fence.CanUnlock(true);
    fence.unlockButton.Click(false);
    EXPECT_EQ(host.cash, 500);
    EXPECT_TRUE(fence.Property().process);
    EXPECT_FALSE(fence.unlockLayout.active);
    EXPECT_FALSE(fence.unlockButtonView.active);
    EXPECT_TRUE(fence.processLayout.active);
    EXPECT_TRUE(fence.IsCounting());
    EXPECT_EQ(fence.reducedTimeLabel.text, "-" + Utilities::ConvertTime(60));
    EXPECT_EQ(fence.processTimeLabel.text, Utilities::ConvertTime(3600));
    EXPECT_EQ(fence.superCashPriceLabel.text, "100");
    // Payment cannot be undone: a second tap while time is left does nothing.
    fence.UnlockFence();
    EXPECT_EQ(host.cash, 500);
    EXPECT_EQ(host.opened, 0);
}

// UnlockFence acts by the state of the record: it pays for a standing barrier, does nothing while
// time is left, and opens the barrier once the time is 0.
TEST_F(FenceTest, TheCountdownTakesASecondPerSecondThenWaitsForTheOpeningTap) {
    Removing(3);
    EXPECT_EQ(fence.processTimeLabel.text, Utilities::ConvertTime(3));
    host.Run(1);
    EXPECT_EQ(fence.Property().remaining, 2);
    EXPECT_EQ(fence.processTimeLabel.text, Utilities::ConvertTime(2));
    fence.UnlockFence();
    EXPECT_EQ(host.opened, 0);

    host.Run(2);
    EXPECT_EQ(fence.Property().remaining, 0);
    EXPECT_FALSE(fence.IsCounting());
    EXPECT_TRUE(fence.unlockButtonView.active);
    EXPECT_FALSE(fence.processLayout.active);
    EXPECT_TRUE(fence.unlockButton.IsInteractable());

    fence.unlockButton.Click(false);
    EXPECT_EQ(host.opened, 1);
    EXPECT_TRUE(fence.Property().unlock);
    EXPECT_EQ(host.LastEffect(), std::string(Constant::explosion));
    // Opened once only.
    fence.UnlockFence();
    EXPECT_EQ(host.opened, 1);
}

TEST_F(FenceTest, ARemovalThatRanOutWhileClosedShowsTheOpenButtonAtOnce) {
    // The record says under way with 0 seconds left, so Initialize has to go straight to the open
    // button; no frame is run before the checks.
    Removing(0);
    EXPECT_TRUE(fence.unlockButtonView.active);
    EXPECT_FALSE(fence.processLayout.active);
    EXPECT_TRUE(fence.unlockButton.IsInteractable());
}

TEST_F(FenceTest, TimeChargedOnReturnIsPickedUpByTheRunningCountdown) {
    Removing(1800);
    fence.Return(100);
    EXPECT_EQ(fence.Property().remaining, 1700);
    // The countdown works from the record's current value, not from one kept at its start: 1800
    // less 100 is 1700, and one second more makes 1699.
    host.Run(1);
    EXPECT_EQ(fence.Property().remaining, 1699);
    fence.Return(5000);
    host.Run(1);
    EXPECT_EQ(fence.Property().remaining, 0);
    EXPECT_TRUE(fence.unlockButtonView.active);
}

// The width is 2 times the share of time left, so 1800 of 3600 gives 1.0. One second would give
// about 0.0006, which is held at the height of 0.25.
TEST_F(FenceTest, TheBarShrinksWithTheTimeLeftButNeverBelowItsHeight) {
    struct Case {
        std::int32_t remaining;
        float width;
        std::int32_t skipLabel;
    };
    // The bar is 2 wide and 0.25 high; the whole time costs 100.
    const Case cases[] = {{3600, 2.0F, 100}, {1800, 1.0F, 50}, {1799, 2.0F * 1799 / 3600, 50}, {1, 0.25F, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remaining);
        Fence one;
        one.SetProperty(Removal(c.remaining));
        one.Initialize(host);
        EXPECT_FLOAT_EQ(one.processFillBar.width, c.width);
        EXPECT_FLOAT_EQ(one.processFillBar.height, 0.25F);
        EXPECT_EQ(one.superCashPriceLabel.text, std::to_string(c.skipLabel));
    }
}

TEST(FenceSkipPriceTest, TheTimeLeftIsPricedAsItsShareRoundedUp) {
    struct Case {
        std::int32_t remaining;
        std::int32_t duration;
        std::int32_t price;
        std::int32_t expected;
    };
    // The share is rounded up, so 1801 of 3600 at 100 is 50.03 and costs 51, while a single second
    // still costs 1. A duration of 0 gives price 0 instead of a division by zero.
    const Case cases[] = {
        {1800, 3600, 100, 50}, {1799, 3600, 100, 50}, {1, 3600, 100, 1}, {3600, 3600, 100, 100},
        {0, 3600, 100, 0},     {1801, 3600, 100, 51}, {10, 0, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.remaining << "/" << c.duration << " of " << c.price);
        EXPECT_EQ(Fence::SkipPrice(c.remaining, c.duration, c.price), c.expected);
    }
}

TEST_F(FenceTest, TheSuperCashSkipAsksThenPaysAndEndsTheRemoval) {
    RecordingAnalyticsSink sink;
    // Nothing hands this object to the fence or the host, yet the events are expected in the sink,
    // so it has to exist before the actions that are tracked.
    Tracking tracking(sink, host.store);
    Removing(1799);

    // With 1799 seconds left the price is 50, so 49 is one short: a notice appears and no question
    // is asked.
    host.superCash = 49;
    fence.superCashButton.Click(false);
    EXPECT_EQ(host.notify.label.text, Constant::notEnoughSuperCash);
    EXPECT_EQ(host.LastEffect(), std::string(Constant::notification));
    EXPECT_FALSE(host.pending);

    host.superCash = 60;
    fence.UnlockFenceWithSuperCash();
    EXPECT_EQ(host.question, "Do you want to remove barrier for <color=#5CEC1FFF>50</color> super cash?");
    ASSERT_TRUE(host.pending);
    // Nothing is paid before the player says yes.
    EXPECT_EQ(host.superCash, 60);
    EXPECT_TRUE(fence.IsCounting());

    host.pending();
    EXPECT_EQ(host.superCash, 10);
    EXPECT_EQ(fence.Property().remaining, 0);
    EXPECT_FALSE(fence.IsCounting());
    EXPECT_TRUE(fence.unlockButtonView.active);
    EXPECT_FALSE(fence.processLayout.active);
    ASSERT_EQ(sink.events.size(), 1U);
    EXPECT_EQ(sink.events[0].name, "cash_use");
    // A yes that comes again charges nothing more.
    host.pending();
    EXPECT_EQ(host.superCash, 10);
}

TEST_F(FenceTest, AYesAfterTheRemovalEndedBehindTheQuestionChargesNothing) {
    Removing(2);
    host.superCash = 100;
    fence.UnlockFenceWithSuperCash();
    ASSERT_TRUE(host.pending);
    // The two seconds run out while the question is open. The price asked was 1, so a charge made
    // anyway would leave 99.
    host.Run(2);
    host.pending();
    EXPECT_EQ(host.superCash, 100);
}

TEST_F(FenceTest, AVideoTakesItsTimeOffAndEndsAShortRemovalHalfASecondLater) {
    RecordingAnalyticsSink sink;
    Tracking tracking(sink, host.store);
    // The video is worth 900 seconds and only 600 are left, so the reward has to stop at 0.
    Removing(600, 900);
    fence.videoButton.Click(false);
    host.Run(0.5);
    EXPECT_EQ(fence.Property().remaining, 0);
    EXPECT_FALSE(fence.IsCounting());
    // The open button follows the reward after a short pause.
    host.Run(0.25);
    EXPECT_FALSE(fence.unlockButtonView.active);
    host.Run(0.25);
    EXPECT_TRUE(fence.unlockButtonView.active);
    EXPECT_FALSE(fence.processLayout.active);
    ASSERT_EQ(sink.events.size(), 1U);
    EXPECT_EQ(sink.events[0].name, "ads_revenue");
    const AnalyticsSink::Parameters expected{{"position", "Barrier"}};
    EXPECT_EQ(sink.events[0].parameters, expected);
}

TEST_F(FenceTest, AVideoShorterThanTheTimeLeftLeavesTheCountdownRunning) {
    Removing(600, 60);
    fence.WatchAdsToReduceProcessTime();
    host.Run(0.5);
    EXPECT_EQ(fence.Property().remaining, 540);
    EXPECT_TRUE(fence.IsCounting());
    host.Run(0.5);
    EXPECT_EQ(fence.processTimeLabel.text, Utilities::ConvertTime(fence.Property().remaining));
    host.Run(10);
    // 600 less the 60 of the video less the 11 seconds run in all (0.5, 0.5 and 10) is 529, so the
    // reward neither stops nor restarts the count.
    EXPECT_EQ(fence.Property().remaining, 529);
}

TEST_F(FenceTest, NoVideoLeavesTheTimerAsItWasWithANotice) {
    host.videoReady = false;
    Removing(600, 60);
    fence.WatchAdsToReduceProcessTime();
    EXPECT_EQ(host.notify.label.text, Constant::noVideoReward);
    EXPECT_EQ(host.LastEffect(), std::string(Constant::notification));
    EXPECT_EQ(fence.Property().remaining, 600);
}

TEST_F(FenceTest, AReducingRewardAfterTheSkipChangesNothing) {
    Removing(600, 60);
    host.superCash = 100;
    // The video is asked for before the skip, so its reward is still on its way when the skip sets
    // the time to 0. It arrives during the Run below and must not take the time to -60.
    fence.WatchAdsToReduceProcessTime();
    fence.UnlockFenceWithSuperCash();
    host.pending();
    host.Run(1);
    EXPECT_EQ(fence.Property().remaining, 0);
    EXPECT_TRUE(fence.unlockButtonView.active);
    EXPECT_EQ(host.videos, 1);
}

} // namespace
