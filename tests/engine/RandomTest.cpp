/*
 * Tests the seeded and the scripted random sources through their draws. Equal seeds must give
 * equal sequences, integer ranges leave out their upper bound, and float ranges may include both
 * ends. Fixed seeds make the statistical checks give the same result on each run. The scripted
 * source is compared with a seeded one to show where its pushed values end and its fallback
 * begins.
 */
#include "engine/Random.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace {

using engine::ScriptedRandom;
using engine::SeededRandom;

// A mixed run of every kind of draw, so a seed is shown to fix all of them together.
std::vector<double> Draws(engine::Random& random) {
    std::vector<double> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(random.Range(-1000, 1000));
        out.push_back(random.RangeFloat(-5, 5));
        out.push_back(random.Value());
        const auto p = random.InsideUnitSphere();
        out.insert(out.end(), {p.x, p.y, p.z});
    }
    return out;
}

TEST(RandomTest, ASeedFixesTheWholeSequence) {
    SeededRandom first(42), second(42), other(43);
    const auto a = Draws(first);
    EXPECT_EQ(a, Draws(second));
    EXPECT_NE(a, Draws(other));
}

TEST(RandomTest, RangeIsHalfOpenAndEmptyRangesGiveMin) {
    SeededRandom random(7);
    struct Case {
        std::int32_t min, max;
    };
    // The last two ranges touch the ends of int32 and hold 8 and 7 values, few enough for 2000
    // draws to hit each one.
    const Case cases[] = {{0, 1},
                          {-3, 3},
                          {10, 14},
                          {std::numeric_limits<std::int32_t>::min(), -2147483640},
                          {2147483640, std::numeric_limits<std::int32_t>::max()}};
    for (const auto& c : cases) {
        std::set<std::int32_t> seen;
        for (int i = 0; i < 2000; ++i) {
            const auto value = random.Range(c.min, c.max);
            ASSERT_GE(value, c.min);
            ASSERT_LT(value, c.max);
            seen.insert(value);
        }
        // Small ranges are hit everywhere, both ends included.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.max - c.min)) << c.min << ".." << c.max;
    }
    // The width here is 2^32 - 1, which does not fit in an int32, so computing max - min in that
    // type would overflow.
    const auto wide = random.Range(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    EXPECT_LT(wide, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(7, 3), 7);
}

TEST(RandomTest, FloatDrawsStayInsideTheirClosedRanges) {
    SeededRandom random(11);
    double sum = 0;
    for (int i = 0; i < 5000; ++i) {
        const float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        sum += value;
        const float ranged = random.RangeFloat(-2.5f, 4.0f);
        ASSERT_GE(ranged, -2.5f);
        ASSERT_LE(ranged, 4.0f);
        // Reversed float bounds still span the same interval, whereas a reversed integer range
        // gives its first argument.
        const float reversed = random.RangeFloat(4.0f, -2.5f);
        ASSERT_GE(reversed, -2.5f);
        ASSERT_LE(reversed, 4.0f);
        // FLT_MAX minus -FLT_MAX overflows a float to infinity, so scaling by a plain float
        // difference would fail this check.
        const float widest = random.RangeFloat(-FLT_MAX, FLT_MAX);
        ASSERT_TRUE(std::isfinite(widest));
    }
    EXPECT_NEAR(sum / 5000, 0.5, 0.05);
    EXPECT_EQ(random.RangeFloat(2.0f, 2.0f), 2.0f);
}

TEST(RandomTest, InsideUnitSphereFillsTheWholeBall) {
    SeededRandom random(3);
    std::set<int> octants;
    int outerShell = 0;
    for (int i = 0; i < 2000; ++i) {
        const auto p = random.InsideUnitSphere();
        const float lengthSquared = p.x * p.x + p.y * p.y + p.z * p.z;
        ASSERT_LE(lengthSquared, 1.0f);
        // One bit for the sign of each axis gives a number from 0 to 7; all eight must turn up.
        octants.insert((p.x < 0 ? 1 : 0) + (p.y < 0 ? 2 : 0) + (p.z < 0 ? 4 : 0));
        // Volume grows with the cube of the radius, so the part beyond one half is 1 - 0.5^3 =
        // 0.875.
        if (lengthSquared > 0.5f * 0.5f) ++outerShell;
    }
    EXPECT_EQ(octants.size(), 8u);
    // Uniform in volume: seven eighths of the points lie beyond half the radius.
    EXPECT_NEAR(outerShell / 2000.0, 0.875, 0.03);
}

TEST(RandomTest, ScriptedDrawsAreClampedThenFallBackToTheSeed) {
    ScriptedRandom scripted(9);
    // Against the range 0 to 10, 100 becomes 9 and -100 becomes 0. The 3 is used up by the empty
    // range.
    for (int value : {5, 100, -100, 3, 8})
        scripted.Push(value);
    EXPECT_EQ(scripted.Range(0, 10), 5);
    EXPECT_EQ(scripted.Range(0, 10), 9);
    EXPECT_EQ(scripted.Range(0, 10), 0);
    // An empty range still takes its scripted value, so the next draw gets the next one.
    EXPECT_EQ(scripted.Range(4, 4), 4);
    EXPECT_EQ(scripted.Range(0, 10), 8);
    EXPECT_EQ(scripted.Remaining(), 0u);

    // A new source with the same seed matches from its first draw, so the scripted draws must not
    // have advanced the fallback.
    SeededRandom same(9);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(scripted.Range(0, 1000), same.Range(0, 1000));
}

} // namespace
