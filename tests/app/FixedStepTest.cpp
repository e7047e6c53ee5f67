/*
 * Checks two pieces of arithmetic behind the window: the clock that turns uneven frame times into
 * whole steps of a sixtieth of a second, and the letterbox that scales and centres a 540x960
 * screen.
 */
#include "app/FixedStep.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "app/Letterbox.h"

namespace {

TEST(FixedStepTest, EveryStepOwedIsRunAndNoneTwice) {
    // The first three rows each add up to one second, hence 60 steps. Their frame times are
    // inexact in binary, yet the count must not fall one short.
    const struct {
        const char* what;
        double frame;
        int frames;
        int steps;
    } cases[] = {
        {"a 60 Hz display", 1.0 / 60, 60, 60},
        {"a 144 Hz display", 1.0 / 144, 144, 60},
        {"a 30 Hz display", 1.0 / 30, 30, 60},
        {"a slow frame of half a second", 0.5, 1, 30},
    };
    for (const auto& c : cases) {
        app::FixedStep clock;
        int steps = 0;
        for (int i = 0; i < c.frames; ++i)
            steps += clock.Advance(c.frame);
        EXPECT_EQ(steps, c.steps) << c.what;
    }
}

TEST(FixedStepTest, ALongCatchUpComesInBatchesAndNothingIsDropped) {
    app::FixedStep clock(1.0 / 60, 100);
    // 5 s hold 300 steps, but one call may return at most 100; the calls with no new time hand out
    // the other 200.
    EXPECT_EQ(clock.Advance(5.0), 100);
    int rest = 0;
    for (int i = 0; i < 10; ++i)
        rest += clock.Advance(0);
    EXPECT_EQ(100 + rest, 300);
    EXPECT_EQ(clock.Advance(-1), 0);
    EXPECT_EQ(clock.Advance(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(clock.Advance(std::numeric_limits<double>::infinity()), 0);
    clock.Advance(0.01);
    clock.Reset();
    EXPECT_EQ(clock.Owed(), 0);
    EXPECT_THROW(app::FixedStep(0), std::invalid_argument);
}

TEST(LetterboxTest, TheScreenFitsWholeAndCentredAndPointsMapBothWays) {
    // For 1920x1080 the height decides: min(1920/540, 1080/960) = 1.125, the screen is 607.5 wide,
    // and half of the remaining 1312.5 is the offset 656.25.
    const struct {
        float w, h, scale, x, y;
    } cases[] = {{540, 960, 1, 0, 0}, {1080, 1920, 2, 0, 0}, {1920, 1080, 1.125F, 656.25F, 0}, {540, 1200, 1, 0, 120}};
    for (const auto& c : cases) {
        const auto box = app::Letterbox::Fit(540, 960, c.w, c.h);
        EXPECT_FLOAT_EQ(box.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(box.offsetX, c.x);
        EXPECT_FLOAT_EQ(box.offsetY, c.y);
        EXPECT_FLOAT_EQ(box.ToLogicalX(box.ToPixelX(123)), 123);
        EXPECT_FLOAT_EQ(box.ToLogicalY(box.ToPixelY(456)), 456);
    }
    // A window shrunk to nothing draws nothing rather than dividing by zero.
    EXPECT_FLOAT_EQ(app::Letterbox::Fit(540, 960, 0, 0).scale, 1);
}

} // namespace
