/*
 * Plays the boost popup, the inventory popup and their HUD buttons through the stage, finding
 * nodes by id and comparing them with the game objects behind them. The fixtures open a game
 * first, then tap, drag or turn the wheel and read the new layout. A change made directly on a
 * game object shows in the nodes only after another frame. The last test builds its stage by hand
 * to look at the order of nodes in the tree.
 */
#include "view/BoostView.h"

#include <string>

#include <gtest/gtest.h>

#include "features/ItemSlot.h"
#include "support/GameHarness.h"
#include "support/StageHarness.h"
#include "view/PopupsView.h"
#include "view/ViewStage.h"

namespace {

using testing_support::GameHarness;
using testing_support::StageHarness;
using Dialog = GraphicGame::Dialog;

// A running main mine with every overlay drawn over it, tapped through the stage the way the
// window taps it.
class BoostViewTest : public StageHarness {
protected:
    void SetUp() override {
        Database::Data data;
        data.Initialize();
        OpenGame(data);
    }
};

TEST_F(BoostViewTest, TheBoostButtonOpensThePopupWithTheVideoOffer) {
    EXPECT_EQ(Node("hud.boost").text, "BOOST");
    EXPECT_FALSE(Has("boost.border"));

    TapOn("hud.boost");

    ASSERT_TRUE(h.Scene().graphic.IsShown(Dialog::Boost));
    const Boost& boost = h.Scene().boost;
    // The expected texts come from the view's constant and from the boost object where they can,
    // so rewording them there does not break the test.
    EXPECT_EQ(Node("boost.disabled").text, BoostView::idleText);
    EXPECT_EQ(Node("boost.offer.time").text, boost.boostTimeBonus.text);
    EXPECT_EQ(Node("boost.offer.effective").text, "x2 income");
    EXPECT_EQ(Node("boost.video.time").text, "BOOST");
    EXPECT_TRUE(Has("boost.video"));
    EXPECT_TRUE(stage.Modal());

    TapOn("boost.close");
    EXPECT_FALSE(h.Scene().graphic.IsShown(Dialog::Boost));
    // Closing must take the nodes away as well as the dialog's shown flag.
    EXPECT_FALSE(Has("boost"));
}

TEST_F(BoostViewTest, UsingAnItemFromTheInventoryBoostsIncome) {
    Inventory& inventory = h.Scene().inventory;
    TapOn("hud.inventory");
    ASSERT_TRUE(h.Scene().graphic.IsShown(Dialog::Inventory));
    EXPECT_TRUE(Has("inventory.empty"));

    // A stack of two items, each multiplying income by 3 for 1800 seconds, which the slot shows as
    // "30m".
    inventory.Add({ItemTYPE::BoostIncome, 2, 1800, 3, 0, 0});
    // The item was added behind the stage's back, so a frame has to be laid out before the slot
    // appears.
    Frame();
    EXPECT_FALSE(Has("inventory.empty"));
    EXPECT_EQ(Node("inventory.slot.0.value").text, "30m");
    EXPECT_EQ(Node("inventory.slot.0.count").text, "Left: 2");

    TapOn("inventory.slot.0.use");

    // One of the two items is used up; the stack keeps its slot with the other.
    EXPECT_EQ(inventory.Items()[0]->itemCount, 1);
    EXPECT_EQ(Node("inventory.slot.0.count").text, "Left: 1");
    EXPECT_FLOAT_EQ(h.Scene().boost.BoostEffective(), 3);
    EXPECT_TRUE(Has("boost.border"));
    TapOn("inventory.close");
    EXPECT_FALSE(h.Scene().graphic.IsShown(Dialog::Inventory));
    // The boost button now shows the multiplier and the time left.
    EXPECT_EQ(Node("hud.boost").text.substr(0, 3), "x3\n");

    TapOn("hud.boost");
    EXPECT_EQ(Node("boost.total").text, "x3");
    EXPECT_TRUE(Has("boost.icon.0"));
}

TEST_F(BoostViewTest, TheHudButtonsKeepClearOfTheOtherHudButtons) {
    for (const char* mine : {"hud.boost", "hud.inventory"}) {
        const ViewRect rect = Node(mine).rect;
        EXPECT_LT(rect.x, 40) << mine << " sits at the left edge";
        for (const ViewNode& node : stage.Tree()) {
            // Leaves out the button itself, nodes of the mine below the interface, and buttons
            // without an id, which a failure could not name.
            if (node.kind != ViewKind::Button || !node.interface || node.id == mine || node.id.empty()) continue;
            EXPECT_FALSE(rect.Intersects(node.rect)) << mine << " covers " << node.id;
        }
    }
}

// The inventory popup opened after adding stacks of two items each, each stack its own duration
// so none join, over a mine deep enough for the camera to move.
class InventoryScrollTest : public StageHarness {
protected:
    void SetUp() override {
        Database::Data data;
        data.Initialize();
        data.cash = 1e12;
        OpenGame(data, {.shafts = 6});
    }
    // The durations run on across calls because added is never reset within a test: 600, 660, 720
    // seconds and so on. A second call therefore makes new stacks instead of joining the earlier
    // ones.
    void OpenWith(int stacks) {
        for (int i = 0; i < stacks; ++i, ++added)
            h.Scene().inventory.Add({ItemTYPE::BoostIncome, 2, 600 + 60 * added, 2, 0, 0});
        TapOn("hud.inventory");
        ASSERT_TRUE(h.Scene().graphic.IsShown(Dialog::Inventory));
    }
    int added = 0;
    float Offset() { return stage.Tree().ScrollOffset(BoostView::listId); }
    std::int32_t CountOf(int stack) { return h.Scene().inventory.Items()[static_cast<std::size_t>(stack)]->itemCount; }
};

TEST_F(InventoryScrollTest, ADragBringsTheLastStacksIntoReachAndTheirUseButtonWorks) {
    OpenWith(15);
    EXPECT_TRUE(Has("inventory.slot.0"));
    // Rows below the window are not laid out at all.
    EXPECT_FALSE(Has("inventory.slot.14"));

    // Far more than the grid's whole height, so the offset has to stop at its limit. Slot 4 is
    // just a visible place to take hold of.
    Drag("inventory.slot.4", -2000);
    const ViewTree::ScrollArea& list = Area(BoostView::listId);
    EXPECT_GT(list.MaxOffset(), 0);
    EXPECT_FLOAT_EQ(Offset(), list.MaxOffset()) << "a drag past the end stops at the last row";
    EXPECT_FALSE(Has("inventory.slot.0"));
    const ViewRect use = Node("inventory.slot.14.use").rect;
    // Both corners of the button are tested, with one pixel taken off the far one to stay inside
    // it. A button cut by the list's edge would fail here.
    EXPECT_TRUE(list.rect.Contains(use.x, use.y) && list.rect.Contains(use.Right() - 1, use.Bottom() - 1))
        << "the last stack's button shows whole";

    TapOn("inventory.slot.14.use");
    // Only the tapped stack loses an item. Its neighbour keeps two, so the slot's index still
    // leads to the right stack after scrolling.
    EXPECT_EQ(CountOf(14), 1);
    EXPECT_EQ(CountOf(13), 2);
    EXPECT_FLOAT_EQ(h.Scene().boost.BoostEffective(), 2);

    // Slot 0 has no node at this offset, so the drag back starts from a slot near the end.
    Drag("inventory.slot.13", 2000);
    EXPECT_EQ(Offset(), 0) << "and a drag past the start stops at the first";
    EXPECT_TRUE(Has("inventory.slot.0"));
}

TEST_F(InventoryScrollTest, ADragThatBeginsOnAUseButtonSlidesTheGridAndUsesNothing) {
    OpenWith(15);
    // The press lands on the button but turns into a drag: the rows move up 60 pixels, and the
    // release must not count as a use. The counts of 2 and the multiplier of 1 below prove it.
    Drag("inventory.slot.0.use", -60);
    EXPECT_FLOAT_EQ(Offset(), 60);
    for (int stack = 0; stack < 15; ++stack)
        EXPECT_EQ(CountOf(stack), 2) << stack;
    EXPECT_FLOAT_EQ(h.Scene().boost.BoostEffective(), 1);
    EXPECT_EQ(h.Scene().inventory.Slots()[0]->useButton.LocalScale().x, 1) << "the button is not left pressed";
}

TEST_F(InventoryScrollTest, TheWheelSlidesTheOpenGridAndLeavesTheCameraAlone) {
    OpenWith(15);
    const float cameraY = stage.Camera().position.y;
    // Over the popup beside the grid as well as over the grid itself.
    WheelOver("inventory.title", -1);
    // The length of one wheel step is measured here, not assumed; the next turn only has to double
    // it.
    const float step = Offset();
    EXPECT_GT(step, 0);
    WheelOver("inventory.slot.4", -1);
    EXPECT_FLOAT_EQ(Offset(), 2 * step);
    // Ten steps back from an offset of two stops at the start.
    WheelOver("inventory.slot.4", 10);
    EXPECT_EQ(Offset(), 0);
    // Gives any camera movement time to show before the position is compared.
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_EQ(stage.Camera().position.y, cameraY);

    // A popup that closes takes its place in the list with it; the wheel is the camera's again.
    WheelOver("inventory.slot.4", -1);
    TapOn("inventory.close");
    TapOn("hud.inventory");
    // Closed and opened again, the grid starts at its top although it was slid before closing.
    EXPECT_EQ(Offset(), 0);
    TapOn("inventory.close");
    // With no popup open the same turn of the wheel now lowers the camera.
    stage.Wheel(-1);
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_LT(stage.Camera().position.y, cameraY);
}

TEST_F(InventoryScrollTest, AGridThatFitsDoesNotSlide) {
    // One stack, then two full rows.
    for (const int more : {1, 5}) {
        // The first stack stays in the inventory, so the rounds hold 1 and then 1 + 5 = 6 stacks.
        SCOPED_TRACE(added + more);
        OpenWith(more);
        Drag("inventory.slot.0", -300);
        WheelOver("inventory.slot.0", -3);
        EXPECT_EQ(Offset(), 0);
        // Checks the layout as well as the stored offset: the first row still sits 6 pixels below
        // the list's top edge.
        EXPECT_EQ(Node("inventory.slot.0").rect.y, Area(BoostView::listId).rect.y + 6);
        TapOn("inventory.close");
    }
}

} // namespace

// A refused video leaves the popup open; its notice must be drawn over the popup's dimming, not
// under it.
TEST(NoticeOverPopupsTest, ANoticeIsLaidOutAfterEveryOpenPopup) {
    GameHarness h;
    Database::Data data;
    data.Initialize();
    h.Save(data);
    // Written before StartGame so the game starts with it; 8 is the number stored once the last
    // step is done.
    h.store.SetInt("Tutorial", 8);
    ViewStage stage{h.app};
    stage.SetMineOverlays(&PopupsView::Overlays);
    h.StartGame();
    stage.Build(0);
    h.Scene().boost.OpenBoostPopup();
    h.Scene().notify.ShowNotification("No video rewarded.");
    h.RunFrames(1);
    // The first Build laid the tree out before the popup and the notice existed, so a second one
    // is needed to bring them in.
    stage.Build(0.5);

    const ViewTree& tree = stage.Tree();
    // The tree's size stands for "not found". The two assertions after the loop stop the test in
    // that case, before the index is used on the tree.
    std::size_t popup = tree.Size();
    std::size_t notice = tree.Size();
    for (std::size_t i = 0; i < tree.Size(); ++i) {
        if (tree[i].id == "boost.dim") popup = i;
        if (tree[i].id == "hud.notice") notice = i;
    }
    ASSERT_LT(popup, tree.Size());
    ASSERT_LT(notice, tree.Size());
    // A later place in the tree means drawn on top.
    EXPECT_GT(notice, popup);
    EXPECT_TRUE(tree[notice].interface);
}
