/*
 * Presses and releases a pointer over a small hand-built view tree and counts which button's
 * handler ran. Layout adds the mine's nodes first and the interface nodes after BeginInterface,
 * and that split decides what covers what. The mine button passes its clicks to a GUIButton that
 * lives outside the tree and also carries the pressed scale, while the interface button has a
 * plain handler on its node.
 */
#include "ui/ViewPointer.h"

#include <gtest/gtest.h>

#include "ui/GUIButton.h"
#include "ui/ViewTree.h"

namespace {

// A mine button with a popup panel that may cover it, and an interface button with its icon.
class ViewPointerTest : public ::testing::Test {
protected:
    // The click handler is added here and not in Layout, because Layout runs again within a test
    // while the GUIButton stays; adding it there would count one tap several times.
    ViewPointerTest() {
        mineButton.onClicked.push_back([this] { ++mineClicks; });
        Layout(false);
    }

    void Layout(bool popupOpen) {
        tree.Clear();
        ViewNode& room = tree.Add(ViewKind::Panel, {0, 0, 540, 400});
        room.id = "room";
        ViewNode& button = tree.Add(ViewKind::Button, {100, 100, 100, 60});
        button.id = "mine.level";
        button.button = &mineButton;
        tree.BeginInterface();
        ViewNode& hud = tree.Add(ViewKind::Button, {400, 10, 50, 50});
        hud.id = "hud.music";
        hud.onClick = [this] { ++hudClicks; };
        // The icon goes inside the music button and has no handler of its own, so a hit on it at
        // (420, 30) has to lead to the button around it.
        tree.Open();
        tree.Add(ViewKind::Image, {410, 20, 30, 30}).picture = "music";
        tree.Close();
        // Covers x and y from 50 to 350, and with that the whole mine button at x 100 to 200, y
        // 100 to 160.
        if (popupOpen) tree.Add(ViewKind::Panel, {50, 50, 300, 300}).id = "popup";
    }

    void Tap(float x, float y, float upX, float upY) {
        pointer.Down(tree, x, y);
        pointer.Up(tree, upX, upY);
    }

    ViewTree tree;
    ViewPointer pointer;
    GUIButton mineButton;
    int mineClicks = 0;
    int hudClicks = 0;
};

TEST_F(ViewPointerTest, HitTestPutsTheInterfaceFirstAndFindsTheButtonUnderAnIcon) {
    auto onIcon = tree.HitTest(420, 30);
    EXPECT_TRUE(onIcon.overInterface);
    ASSERT_GE(onIcon.button, 0);
    EXPECT_EQ(tree[static_cast<std::size_t>(onIcon.button)].id, "hud.music");

    auto onMine = tree.HitTest(150, 130);
    EXPECT_FALSE(onMine.overInterface);
    ASSERT_GE(onMine.button, 0);
    EXPECT_EQ(tree[static_cast<std::size_t>(onMine.button)].id, "mine.level");

    Layout(true);
    auto covered = tree.HitTest(150, 130);
    EXPECT_TRUE(covered.overInterface);
    EXPECT_EQ(covered.button, -1);
    // The panel keeps the tap from the mine button, yet the hit still names that button separately
    // as the one lying beneath.
    EXPECT_GE(covered.worldButton, 0);
    // This point is inside the room panel but on no button.
    EXPECT_EQ(tree.HitTest(10, 390).button, -1);
}

TEST_F(ViewPointerTest, TapsReachTheirButtonOnlyWhenPressAndReleaseMeetOnIt) {
    // Distance matters as well as the button: a release at (190, 130) is still on the mine button,
    // but 40 pixels from the press, and gives no click, while one 2 pixels across and 1 down does.
    const struct {
        const char* what;
        bool popup;
        float x, y, upX, upY;
        int mine, hud;
    } cases[] = {
        {"a tap on the mine's button", false, 150, 130, 152, 131, 1, 0},
        {"a tap on the interface icon", false, 420, 30, 420, 30, 0, 1},
        {"a press dragged off the button", false, 150, 130, 150, 300, 0, 0},
        {"a press that wanders and comes back", false, 150, 130, 190, 130, 0, 0},
        {"a press begun beside the button", false, 20, 20, 150, 130, 0, 0},
        {"a tap through a popup panel", true, 150, 130, 150, 130, 0, 0},
    };
    for (const auto& c : cases) {
        Layout(c.popup);
        // The counters are shared by all cases, so each case starts them from zero.
        mineClicks = hudClicks = 0;
        Tap(c.x, c.y, c.upX, c.upY);
        EXPECT_EQ(mineClicks, c.mine) << c.what;
        EXPECT_EQ(hudClicks, c.hud) << c.what;
        // Holds for each case, clicked or not: no button may stay enlarged after the release.
        EXPECT_EQ(mineButton.LocalScale().x, 1) << c.what;
    }
}

TEST_F(ViewPointerTest, APressedButtonGrowsUntilReleasedAndTheCameraSeesEachEdgeOnce) {
    pointer.Down(tree, 150, 130);
    EXPECT_FLOAT_EQ(mineButton.LocalScale().x, 1.1F);
    auto first = pointer.TakeFrame();
    EXPECT_TRUE(first.down && first.held && !first.up);
    // The first TakeFrame used up the down edge; held goes on until the release.
    auto second = pointer.TakeFrame();
    EXPECT_TRUE(!second.down && second.held);
    pointer.Move(150, 200);
    pointer.Up(tree, 150, 200);
    EXPECT_FLOAT_EQ(mineButton.LocalScale().x, 1.0F);
    auto released = pointer.TakeFrame();
    EXPECT_TRUE(released.up && !released.held);
    EXPECT_FLOAT_EQ(released.y, 200);
    // The up edge is handed out once too, so the camera cannot see the same release in two frames.
    EXPECT_FALSE(pointer.TakeFrame().up);
}

TEST_F(ViewPointerTest, ADeadButtonTakesNoTap) {
    mineButton.Interactable(false);
    Tap(150, 130, 150, 130);
    EXPECT_EQ(mineClicks, 0);
    EXPECT_EQ(mineButton.LocalScale().x, 1);
}

} // namespace
