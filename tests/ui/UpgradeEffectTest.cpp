/*
 * Checks a label that counts from one number to another over several frames. Refresh starts the
 * count, Update moves it on by the frame's time and writes the label, and Rewritten tells it that
 * someone else has set the label's text. Format turns a value into text and picks its style from
 * both ends of the count.
 */
#include "ui/UpgradeEffect.h"

#include <gtest/gtest.h>

#include "core/Utilities.h"
#include "engine/SceneObjects.h"

namespace {

// One count and the length of its frames in seconds. Refresh takes the two values the other way
// round, target first.
struct CountCase {
    double current;
    double target;
    float frame;
};

TEST(UpgradeEffectTest, ACountEndsOnItsExactEndValueWhateverTheFrames) {
    // The cases cross 100, run into very large numbers, and count down from 50 to 10 in one-second
    // frames.
    for (const CountCase c : {CountCase{2, 3.5, 0.016F}, CountCase{99.99, 100.01, 0.25F}, CountCase{1e3, 1e6, 0.1F},
                              CountCase{7.3e15, 9.1e18, 0.033F}, CountCase{50, 10, 1.0F}}) {
        SCOPED_TRACE(testing::Message() << c.current << " to " << c.target << " by " << c.frame);
        UpgradeEffect effect;
        effect.suffixes = "/s";
        engine::Label label{"old"};
        effect.Refresh(c.target, c.current);
        EXPECT_EQ(effect.Plays(), 1);
        // The limit keeps a count that never ends from hanging the test; the check after the loop
        // fails instead.
        for (int frame = 0; frame < 1000 && effect.Counting(); ++frame)
            effect.Update(c.frame, label);
        EXPECT_FALSE(effect.Counting());
        EXPECT_EQ(label.text, UpgradeEffect::Format(c.target, c.target, c.current, "/s"));
        // Further frames leave the end alone.
        effect.Update(5, label);
        EXPECT_EQ(label.text, UpgradeEffect::Format(c.target, c.target, c.current, "/s"));
    }
}

TEST(UpgradeEffectTest, TheCountPassesThroughTheValuesBetweenAndEndsInThePopupsOwnWords) {
    UpgradeEffect effect;
    effect.duration = 1;
    engine::Label label{"1.2K/s"};
    effect.Refresh(1200, 800, "1.2K/s");
    // Half of the one-second duration gives the halfway value: 800 + 0.5 * 400 = 1000.
    effect.Update(0.5F, label);
    EXPECT_EQ(label.text, Utilities::ConvertCash(1000));
    // 0.5 + 0.6 passes the duration, so the label gets the text handed to Refresh instead of a
    // formatted number.
    effect.Update(0.6F, label);
    EXPECT_EQ(label.text, "1.2K/s");
}

TEST(UpgradeEffectTest, SmallValuesCountWithTwoDecimalsAndLargeOnesInShortCash) {
    // 2.125 and 2.375 are exact in binary and so are true ties; they round to the even digit, 2.12
    // and 2.38.
    EXPECT_EQ(UpgradeEffect::Format(2.125, 3, 2, ""), "2.12") << "halves to even";
    EXPECT_EQ(UpgradeEffect::Format(2.375, 3, 2, "/s"), "2.38/s");
    EXPECT_EQ(UpgradeEffect::Format(150, 200, 99.5, ""), "150") << "one end below 100";
    // The lower end is exactly 100, which already counts as large.
    EXPECT_EQ(UpgradeEffect::Format(1500, 2000, 100, ""), Utilities::ConvertCash(1500));
}

TEST(UpgradeEffectTest, AZeroAtEitherEndCountsNothing) {
    for (const auto& [target, current] : {std::pair{5.0, 0.0}, std::pair{0.0, 5.0}}) {
        UpgradeEffect effect;
        engine::Label label{"kept"};
        effect.Refresh(target, current);
        effect.Update(0.1F, label);
        EXPECT_EQ(label.text, "kept");
        EXPECT_EQ(effect.Plays(), 0);
    }
}

TEST(UpgradeEffectTest, ALabelRewrittenWithOtherNumbersStopsTheCount) {
    UpgradeEffect effect;
    engine::Label label{"20"};
    effect.Refresh(20, 10, "20");
    effect.Update(0.1F, label);
    // Stands for a redraw that puts the final text back in mid-count. Rewritten knows it as the
    // count's own end and restores the running value, so the label no longer reads "20".
    label.text = "20";
    effect.Rewritten(label);
    EXPECT_TRUE(effect.Counting()) << "its own value again: the count goes on";
    EXPECT_NE(label.text, "20");
    // Not the text this count ends in, so the count gives up and later updates leave the label
    // alone.
    label.text = "7";
    effect.Rewritten(label);
    EXPECT_FALSE(effect.Counting());
    effect.Update(0.1F, label);
    EXPECT_EQ(label.text, "7");
}

} // namespace
