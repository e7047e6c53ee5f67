/*
 * Feeds the camera control with hand-made pointer frames and checks where the camera comes to
 * rest. A gesture is a run of frames: one press, holds that move, one release. The control only
 * sets a target and the camera eases towards it, so most position checks come after Settle has run
 * idle frames, ten seconds' worth by default.
 */
#include "ui/FlyCam.h"

#include <gtest/gtest.h>

#include "ui/ViewCamera.h"

namespace {

// A phone screen over a mine whose camera may range between heights -20 and 0.
class FlyCamTest : public ::testing::Test {
protected:
    // The screen is 960 pixels high and shows 2 * 8 units, so 60 pixels make one unit: a drag of
    // 300 pixels is 5 units.
    FlyCamTest() : camera(540, 960, 8), fly(camera) {
        camera.position = {0, 0, -10};
        fly.minPosition = -20;
        fly.maxPosition = 0;
        fly.pressedTime = 0.1F;
        fly.smoothTime = 10;
    }

    void Frame(bool down, bool held, bool up, float y, float dt = 1.0F / 60) {
        fly.Update(dt, FlyCam::Pointer{down, held, up, 270, y});
    }
    // Presses at `from`, holds for `seconds` while moving to `to`, then lets go.
    void Drag(float from, float to, float seconds) {
        Frame(true, true, false, from);
        const int frames = static_cast<int>(seconds * 60);
        // The last step lands exactly on the end point, so the release that follows adds no
        // movement.
        for (int i = 1; i <= frames; ++i)
            Frame(false, true, false, from + (to - from) * static_cast<float>(i) / static_cast<float>(frames));
        Frame(false, false, true, to);
    }
    void Settle(int frames = 600) {
        for (int i = 0; i < frames; ++i)
            Frame(false, false, false, 0);
    }

    // Declared before the control, which is constructed from it and moves it.
    ViewCamera camera;
    FlyCam fly;
};

// Up to 9:16 the width rules: 1080x2340 gets 4.5 * 2340 / 1080 = 9.75. Wider screens, such as
// 768x1024, keep the half height 4.5 / 0.5625 = 8 and see more to the sides.
TEST_F(FlyCamTest, StartKeepsTheVisibleWidthOnTallScreensAndUsesTheWideSizeOtherwise) {
    const struct {
        float width, height, halfHeight;
    } cases[] = {{540, 960, 4.5F / 0.5625F},
                 {1080, 2340, 4.5F * 2340 / 1080},
                 {768, 1024, 4.5F / 0.5625F},
                 {800, 1280, 4.5F / 0.5625F}};
    for (const auto& c : cases) {
        ViewCamera screen(c.width, c.height, 1);
        FlyCam control(screen);
        control.Start();
        EXPECT_NEAR(screen.orthographicSize, c.halfHeight, 1e-4) << c.width << "x" << c.height;
    }
}

TEST_F(FlyCamTest, APressShorterThanThePressedTimeIsATapAndMovesNothing) {
    Drag(500, 100, 0.05F);
    EXPECT_FALSE(fly.OnDrag());
    Settle();
    EXPECT_EQ(camera.position.y, 0);
    EXPECT_EQ(fly.Target(), engine::Vector3{});
}

TEST_F(FlyCamTest, ALongerPressDragsTheMineAndTheCameraSettlesWithinItsLimits) {
    // Dragging the finger up shows deeper rows: the camera goes down by the distance dragged.
    Drag(700, 400, 0.5F);
    Settle();
    EXPECT_NEAR(camera.position.y, -300 / camera.PixelsPerUnit(), 0.05);

    // Far past the bottom and back past the top: the camera never leaves [min, max].
    Drag(900, 0, 0.5F);
    float lowest = 0;
    for (int i = 0; i < 600; ++i) {
        // The lowest point is followed frame by frame, because an overshoot that eased back would
        // not show in the final position.
        Frame(false, false, false, 0);
        lowest = std::min(lowest, camera.position.y);
    }
    EXPECT_GE(lowest, -20.0F);
    EXPECT_NEAR(camera.position.y, -20, 0.01);
    // One full-height drag is 16 units, too little to climb the 20 from the bottom, hence two.
    Drag(0, 960, 0.5F);
    Drag(0, 960, 0.5F);
    Settle();
    EXPECT_NEAR(camera.position.y, 0, 0.01);
    EXPECT_EQ(camera.position.x, 0);
    EXPECT_EQ(camera.position.z, -10);
}

TEST_F(FlyCamTest, SwitchingDragOffStopsTheDragAndTheCameraEasesToTheLastTargetOnceBack) {
    Frame(true, true, false, 700);
    for (int i = 0; i < 20; ++i)
        Frame(false, true, false, 700 - 10.0F * static_cast<float>(i));
    ASSERT_TRUE(fly.OnDrag());
    const engine::Vector3 target = fly.Target();
    ASSERT_LT(target.y, 0);

    // Switching off clears the hold time and the touch point but keeps the target, which is where
    // the camera heads once dragging is allowed again.
    fly.CanDrag(false);
    EXPECT_FALSE(fly.OnDrag());
    EXPECT_EQ(fly.Timer(), 0);
    EXPECT_EQ(fly.TouchPosition(), engine::Vector3{});
    EXPECT_EQ(fly.Target(), target);
    // While a popup shows the pointer moves nothing and the camera holds still.
    const float held = camera.position.y;
    for (int i = 0; i < 30; ++i)
        Frame(false, true, false, 100);
    // The wheel is shut off along with the pointer, so the target must not change either.
    fly.Scroll(-5);
    EXPECT_EQ(camera.position.y, held);
    EXPECT_EQ(fly.Target(), target);

    fly.CanDrag(true);
    Settle();
    EXPECT_NEAR(camera.position.y, target.y, 1e-3);
}

// The drag is on from the first frame of the press, so all 120 pixels count: 2 units down.
TEST_F(FlyCamTest, WithoutAPressedTimeEveryPressDragsAtOnce) {
    fly.pressedTime = 0;
    Frame(true, true, false, 600);
    EXPECT_TRUE(fly.OnDrag());
    Frame(false, true, false, 480);
    Frame(false, false, true, 480);
    Settle();
    EXPECT_NEAR(camera.position.y, -120 / camera.PixelsPerUnit(), 0.05);
}

TEST_F(FlyCamTest, TheWheelMovesTheTargetWithinTheLimits) {
    // Each turn adds to the target, not to the eased position, so two quick turns make -6. The
    // later 50 would overshoot and is held at 0.
    fly.Scroll(-3);
    fly.Scroll(-3);
    Settle();
    EXPECT_NEAR(camera.position.y, -6, 1e-3);
    fly.Scroll(50);
    Settle();
    EXPECT_NEAR(camera.position.y, 0, 1e-3);
}

} // namespace
