#include "ui/Click.h"

#include <gtest/gtest.h>

#include "ui/ViewCamera.h"
#include "ui/ViewTree.h"

namespace {

constexpr float kFrame = 1.0F / 60;

// The pointer of one frame, as the stage hands it over.
FlyCam::Pointer Pointer(bool down, bool up, float x = 200, float y = 300) {
    return FlyCam::Pointer{.down = down, .held = down && !up, .up = up, .x = x, .y = y};
}

class ClickTest : public ::testing::Test {
protected:
    // A press held for `frames` frames, released on the last.
    void Press(int frames, float x = 200, float y = 300) {
        if (frames <= 1) {
            click.Update(kFrame, Pointer(true, true, x, y), camera);
            return;
        }
        click.Update(kFrame, Pointer(true, false, x, y), camera);
        for (int i = 1; i < frames - 1; ++i)
            click.Update(kFrame, Pointer(false, false, x, y), camera);
        click.Update(kFrame, Pointer(false, true, x, y), camera);
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
            click.Update(kFrame, Pointer(false, false), camera);
    }

    ViewCamera camera{540, 960, 8};
    Click click;
};

TEST_F(ClickTest, OnlyAPressShorterThanTheTouchTimeShowsTheEffect) {
    struct Case {
        int frames;
        bool shown;
    };
    // 0.3 s is the touch time: a click, a short tap, just past it, and a long hold.
    const Case cases[] = {{1, true}, {12, true}, {17, true}, {20, false}, {300, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        click.Clear();
        Press(c.frames);
        EXPECT_EQ(click.Playing(), c.shown ? 1 : 0);
    }
}

TEST_F(ClickTest, TheEffectStaysWhereTheTapWasInTheMineAndEndsAfterItsTime) {
    camera.position = {0, -20, -10};
    Press(1, 100, 700);
    ASSERT_EQ(click.Pool().size(), 1U);
    const engine::Vector3 tapped = click.Pool()[0].position;
    EXPECT_FLOAT_EQ(tapped.x, camera.ScreenToWorld(100, 700).x);
    EXPECT_FLOAT_EQ(tapped.y, camera.ScreenToWorld(100, 700).y);
    EXPECT_EQ(tapped.z, 0);

    // The camera moves on: the ring is drawn on the same spot of the mine, under the interface.
    camera.position.y += 3;
    ViewTree tree;
    // Laid out after the screen's own buttons, it is still a thing in the mine.
    tree.BeginInterface();
    click.Build(tree, camera);
    const ViewNode* ring = tree.Find("tap.effect");
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->interface);
    const ViewPoint at = camera.WorldToScreen(tapped);
    EXPECT_NEAR(ring->rect.CenterX(), at.x, 0.01);
    EXPECT_NEAR(ring->rect.CenterY(), at.y, 0.01);

    Run(Click::kDuration + 0.05F);
    EXPECT_EQ(click.Playing(), 0);
    tree.Clear();
    click.Build(tree, camera);
    EXPECT_EQ(tree.Find("tap.effect"), nullptr);
}

TEST_F(ClickTest, FastTapsEachPlayAndAnEndedEffectIsReused) {
    Press(1, 100, 100);
    Press(1, 300, 500);
    Press(1, 400, 800);
    EXPECT_EQ(click.Playing(), 3);
    Run(Click::kDuration + 0.05F);
    Press(1);
    EXPECT_EQ(click.Playing(), 1);
    EXPECT_EQ(click.Pool().size(), 3U);
    // A release with no press before it (the press began in another scene) shows nothing.
    click.Clear();
    click.Update(kFrame, Pointer(false, true), camera);
    EXPECT_EQ(click.Playing(), 0);
}

} // namespace
