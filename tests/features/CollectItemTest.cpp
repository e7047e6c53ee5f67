/*
 * Checks how an amount of cash is split over a burst of coins, how the coins fly, land and pay,
 * and how the milestone flash takes its turns. The share tests call the split directly, with no
 * flight involved. The flight tests drive a burst frame by frame: the coins report through
 * callbacks that add to `paid` and count `arrivals`, and the tests hold those totals against the
 * amount collected.
 */
#include "features/CollectItem.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "core/Rounding.h"
#include "engine/Random.h"
#include "features/SCBonus.h"

namespace {

struct SharesCase {
    double amount;
    std::int32_t coins;
};

class CollectItemSharesTest : public testing::TestWithParam<SharesCase> {};

// The shares add up to the amount exactly, none is below 0, and every coin but the one that takes
// what remains carries the even-rounded equal part (or what was left of the amount, when less).
TEST_P(CollectItemSharesTest, SharesAddUpToTheAmountExactly) {
    const auto [amount, coins] = GetParam();
    const std::vector<double> shares = CollectItem::Shares(amount, coins);
    ASSERT_EQ(shares.size(), static_cast<std::size_t>(coins));
    // A half goes to the even number: 12 over 8 coins is 1.5, rounded to 2, so six coins carry 2
    // and the last two carry 0. For 10 over 3 the part is 3 and the last coin takes 4; for 1 over
    // 8 the part is 0 and the last coin carries the whole 1.
    const double even = RoundEven(amount / coins);
    double sum = 0;
    for (std::size_t i = 0; i < shares.size(); ++i) {
        EXPECT_GE(shares[i], 0) << "coin " << i;
        if (i + 1 < shares.size()) {
            EXPECT_EQ(shares[i], std::min(even, amount - sum)) << "coin " << i;
        }
        // Summed in coin order, because the result of adding doubles depends on the order and the
        // final comparison allows no tolerance.
        sum += shares[i];
    }
    EXPECT_EQ(sum, amount);
}

// Past 2^53 neighbouring doubles lie more than 1 apart, so the big amounts show whether rounding
// loses or adds cash. The largest double also shows that the running sum does not overflow.
INSTANTIATE_TEST_SUITE_P(Amounts, CollectItemSharesTest,
                         testing::Values(SharesCase{10, 3}, SharesCase{1, 8}, SharesCase{2, 8}, SharesCase{5, 8},
                                         SharesCase{6, 10}, SharesCase{7, 8}, SharesCase{8, 8}, SharesCase{9, 8},
                                         SharesCase{12, 8}, SharesCase{15, 8}, SharesCase{0.4, 8}, SharesCase{2.5, 2},
                                         SharesCase{3.5, 1}, SharesCase{6000, 8}, SharesCase{123456789.5, 8},
                                         SharesCase{1e15 + 1, 7}, SharesCase{9007199254740993.0, 8},
                                         SharesCase{1e20 + 12345, 9}, SharesCase{1.2345e300, 8},
                                         SharesCase{std::numeric_limits<double>::max(), 8}, SharesCase{1e6 + 3, 100}));

TEST(CollectItemSharesTest, WhatIsNoAmountPaysNothing) {
    // NaN compares false with every number, so a plain `amount <= 0` test would not catch it, and
    // infinity would pass such a test too.
    for (const double amount : {0.0, -50.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(amount);
        for (const double share : CollectItem::Shares(amount, 8))
            EXPECT_EQ(share, 0);
    }
}

// A burst from a seeded random, whose coins pay into `paid`.
class CollectItemFlightTest : public testing::Test {
protected:
    // The scene's defaults: 8 coins.
    MineLayout::Pickups values;
    engine::SeededRandom random{3};
    double paid = 0;
    int arrivals = 0;
    // Declared last because members are initialised in declaration order and this one is built
    // from the ones above.
    CollectItem coins{values, CollectItem::Services{.random = random,
                                                    .pay = [this](double cash) { paid += cash; },
                                                    .arrived = [this] { ++arrivals; }}};

    // Runs frames until every coin has landed; false when some never do.
    bool Land(int maxFrames = 6000) {
        // The limit is 100 seconds of flight at 60 frames a second; a coin that never lands then
        // fails the test instead of hanging it.
        for (int i = 0; i < maxFrames && coins.CoinsInFlight() > 0; ++i)
            coins.Update(1.0F / 60);
        return coins.CoinsInFlight() == 0;
    }
};

TEST_F(CollectItemFlightTest, EveryCoinHomesInAndThePaymentsAddUpToTheAmount) {
    for (const double amount : {0.0, 3.0, 10.0, 6000.0, 987654321.0}) {
        SCOPED_TRACE(amount);
        // The same burst object serves all five amounts, so only the recorded totals are reset
        // between rounds.
        paid = 0;
        arrivals = 0;
        coins.Collect(amount, {1, 2, 0});
        // Eight coins fly for an amount of 0 as well, and all eight must arrive.
        EXPECT_EQ(coins.CoinsInFlight(), 8);
        EXPECT_EQ(coins.AmountInFlight(), amount);
        // At every frame what landed and what flies make the whole amount.
        for (int i = 0; i < 6000 && coins.CoinsInFlight() > 0; ++i) {
            coins.Update(1.0F / 60);
            // Compared without tolerance: the amounts are whole numbers far below 2^53, where sums
            // of whole shares are exact in whatever order the coins land.
            ASSERT_EQ(paid + coins.AmountInFlight(), amount);
        }
        EXPECT_EQ(coins.CoinsInFlight(), 0);
        EXPECT_EQ(paid, amount);
        EXPECT_EQ(arrivals, 8);
    }
}

TEST_F(CollectItemFlightTest, CoinsLeaveOneByOneFromTheSourceAndEndAtTheCounter) {
    coins.Collect(80, {1, 2, 0});
    // One and a half delays is past the first departure and short of the second, so exactly one
    // coin is visible.
    coins.Update(values.delayTime * 1.5F);
    int shown = 0;
    for (const auto& item : coins.Items())
        shown += item.Shown() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    for (const auto& item : coins.Items()) {
        EXPECT_EQ(item.lastTarget, values.targetPoint);
        // The coins first scatter around the source at (1, 2); the small margin in the next check
        // absorbs float rounding.
        const float spread = std::hypot(item.firstTarget.x - 1, item.firstTarget.y - 2);
        EXPECT_LE(spread, values.maxRange + 1e-4F);
    }
    ASSERT_TRUE(Land());
    EXPECT_EQ(paid, 80);
}

TEST_F(CollectItemFlightTest, BurstsThatOverlapKeepEveryShare) {
    coins.Collect(1000);
    coins.Update(0.3F);
    coins.Collect(7);
    // More than eight coins prove that part of the first burst is still in the air when the second
    // starts; otherwise the test would not cover an overlap.
    EXPECT_EQ(coins.CoinsInFlight() > 8, true);
    ASSERT_TRUE(Land());
    EXPECT_EQ(paid, 1007);
}

TEST_F(CollectItemFlightTest, PayAllMidFlightPaysWhatHasNotArrived) {
    // Stopped at several moments: before any coin left, while they fly, as the first ones land.
    for (const int frames : {0, 5, 30, 60}) {
        SCOPED_TRACE(frames);
        paid = 0;
        coins.Collect(12345);
        for (int i = 0; i < frames; ++i)
            coins.Update(1.0F / 60);
        coins.PayAll();
        EXPECT_EQ(paid, 12345);
        EXPECT_EQ(coins.CoinsInFlight(), 0);
        EXPECT_EQ(coins.AmountInFlight(), 0);
        // Nothing is paid twice afterwards.
        coins.Update(1);
        EXPECT_EQ(paid, 12345);
    }
}

TEST(SCBonusTest, EachMilestoneFlashesInTurnAndTheLastHidesIt) {
    SCBonus flash;
    flash.Show(15);
    EXPECT_TRUE(flash.target.active);
    EXPECT_EQ(flash.superCashLabel.text, "+15");
    EXPECT_EQ(flash.effectAnim.clip, SCBonus::superCashBonus);
    flash.Show(7);
    EXPECT_EQ(flash.superCashLabel.text, "+15");
    // The 7 had to wait for the 15 to finish its full duration; only now does it take over the
    // label.
    flash.Update(SCBonus::kDuration);
    EXPECT_EQ(flash.superCashLabel.text, "+7");
    EXPECT_TRUE(flash.target.active);
    flash.Update(SCBonus::kDuration);
    EXPECT_FALSE(flash.target.active);
}

} // namespace
