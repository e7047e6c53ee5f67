// The sparkle loop, the shine sweep, the sayings and the notch shift, as numbers at moments.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/Random.h"
#include "ui/EffectButton.h"
#include "ui/RabbitEarFix.h"
#include "ui/Shining.h"
#include "ui/Slogan.h"

namespace {

// StartEffect and At share one clock, so At(10.3) is 0.3 into the effect, while RingAt takes the
// time since the start.
TEST(EffectButtonTest, RingsWaitTheirDelayThenShrinkOntoTheButtonEveryPeriod) {
    EffectButton effect;
    effect.timeA = 1.2F;
    effect.StartEffect(10);
    // Before its delay a ring is unseen at its full size; c1 starts at once.
    const EffectButton::Look start = effect.At(10);
    EXPECT_EQ(start.rings[1].alpha, 0);
    EXPECT_FLOAT_EQ(start.rings[1].scale, 1.1F);
    const EffectButton::Look early = effect.At(10.3);
    // At 0.3 the first ring has alpha 0.3 / 0.6 = 0.5, and its scale has gone from 1.1 to 1.1 * (1
    // - 0.3 / 1.1) = 0.8.
    EXPECT_NEAR(early.rings[0].alpha, 0.3 / 0.6, 1e-5);
    EXPECT_NEAR(early.rings[0].scale, 1.1 * (1 - 0.3 / 1.1), 1e-5);
    EXPECT_EQ(early.rings[1].alpha, 0) << "c2 waits a third of the period";
    // The first turn shrinks for timeA - 0.1; then each turn is a pause and a shrink, timeA long.
    EXPECT_EQ(effect.RingAt(1.15, 0).alpha, 0);
    // The large counts check that precision holds: 36000 turns of 1.2 seconds are twelve hours.
    for (const double turns : {1.0, 2.0, 1000.0, 3.6e4}) {
        SCOPED_TRACE(turns);
        const double period = effect.timeA;
        // First shrink, pause, then 0.3 into the next shrink: 1.1 + 0.1 + 0.3 = 1.5 for one turn,
        // 2.7 for two. Each must match the scale at 0.3.
        const double at = (period - 0.1) + 0.1 + 0.3 + (turns - 1) * period;
        EXPECT_NEAR(effect.RingAt(at, 0).scale, early.rings[0].scale, 1e-3);
    }
    // The step does not divide the period of 1.2, so successive turns are sampled at different
    // points.
    for (double t = 0; t < 30; t += 0.037) {
        for (const auto& ring : effect.At(10 + t).rings) {
            ASSERT_GE(ring.alpha, 0);
            ASSERT_LE(ring.alpha, 1);
            ASSERT_GE(ring.scale, 0);
            ASSERT_LE(ring.scale, 1.1F + 1e-6F);
        }
    }
}

TEST(EffectButtonTest, RaysFlashAtWholeAnglesThatChangeFromFlashToFlash) {
    EffectButton effect;
    effect.timeA = 0.9F;
    // A flash: in over 0.3, held 0.1, out over 0.3; then 0.1 dark.
    EXPECT_NEAR(effect.RayAt(0.15, 0, 1).alpha, 0.5, 1e-5);
    EXPECT_EQ(effect.RayAt(0.35, 0, 1).alpha, 1);
    EXPECT_NEAR(effect.RayAt(0.55, 0, 1).alpha, 0.5, 1e-5);
    EXPECT_EQ(effect.RayAt(0.75, 0, 1).alpha, 0);
    std::map<float, int> angles;
    for (int flash = 0; flash < 50; ++flash) {
        // One flash and its dark gap last 0.8, and 0.35 falls in the part held at full alpha.
        const float angle = effect.RayAt(0.35 + 0.8 * flash, 0, 1).angle;
        ASSERT_EQ(angle, std::floor(angle));
        ASSERT_GE(angle, 0);
        ASSERT_LT(angle, 360);
        ++angles[angle];
        // The same flash keeps its angle while it shows.
        ASSERT_EQ(angle, effect.RayAt(0.2 + 0.8 * flash, 0, 1).angle);
    }
    // Fifty flashes over 360 whole angles may repeat a few, so the bound is 40 and not 50.
    EXPECT_GT(angles.size(), 40U);
}

// A cycle is the sweep of 0.75 plus a second of rest, 1.75 in all. The result is the fraction
// crossed, or negative at rest: 0.1875 into the second cycle is a quarter of the way.
TEST(ShiningTest, TheSweepCrossesThenRestsASecondWhateverTheHour) {
    Shining shine;
    shine.shiningTime = 0.75F;
    EXPECT_EQ(shine.TimeController(0), 0);
    EXPECT_NEAR(shine.TimeController(0.375), 0.5, 1e-5);
    EXPECT_LT(shine.TimeController(0.75), 0) << "at rest";
    EXPECT_LT(shine.TimeController(1.74), 0);
    EXPECT_NEAR(shine.TimeController(1.75 + 0.1875), 0.25, 1e-5);
    EXPECT_NEAR(shine.TimeController(1.75 * 20000 + 0.375), 0.5, 1e-5) << "ten hours on";
    // A sweep time of zero counts as being at rest, so no fraction of it is taken.
    shine.shiningTime = 0;
    EXPECT_LT(shine.TimeController(3), 0);
}

TEST(SloganTest, EachShowingSaysOneLineEveryLineAsLikely) {
    Slogan slogan;
    slogan.notification = {"a", "b", "c", "d"};
    // A fixed seed repeats the same draws on each run. With 4000 draws over four lines, about 1000
    // each are expected, and 120 is more than four standard deviations.
    engine::SeededRandom random(3);
    std::map<std::string, int> said;
    for (int i = 0; i < 4000; ++i) {
        slogan.Shown(random);
        ++said[slogan.bubbleLabel];
    }
    ASSERT_EQ(said.size(), 4U);
    for (const auto& [line, times] : said)
        EXPECT_NEAR(times, 1000, 120) << line;
    // With no lines to choose from, the label must be emptied, not left with the last saying.
    slogan.notification.clear();
    slogan.Shown(random);
    EXPECT_EQ(slogan.bubbleLabel, "");
}

TEST(RabbitEarFixTest, TheTopBarsMoveDownBySeventy) {
    ViewRect bar{0, 14, 540, 54};
    RabbitEarFix fix;
    // An empty entry in the list must be skipped. The real bar goes from 14 to 84.
    fix.menuBars = {&bar, nullptr};
    fix.Fixed();
    EXPECT_EQ(bar.y, 84);
}

} // namespace
