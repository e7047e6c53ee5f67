/*
 * Drives the boost popup and the inventory by tapping laid-out nodes, then checks the game's state
 * and the node texts against each other. The fixture opens a mine from freshly initialized data
 * before each of its tests, and every tap ends with a new frame, so the nodes read next already
 * show its result. The last test builds its own harness and stage, since it raises a popup and a
 * notice directly and compares their places in the tree.
 */
#include "ui/BoostView.h"

#include <string>

#include <gtest/gtest.h>

#include "features/ItemSlot.h"
#include "support/GameHarness.h"
#include "support/StageHarness.h"
#include "ui/PopupsView.h"
#include "ui/ViewStage.h"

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
    EXPECT_EQ(Node("boost.disabled").text, BoostView::idleText);
    // Compared with the popup's own label rather than a fixed text, so the check is that the view
    // passes the label on.
    EXPECT_EQ(Node("boost.offer.time").text, boost.boostTimeBonus.text);
    EXPECT_EQ(Node("boost.offer.effective").text, "x2 income");
    EXPECT_EQ(Node("boost.video.time").text, "BOOST");
    EXPECT_TRUE(Has("boost.video"));
    EXPECT_TRUE(stage.Modal());

    TapOn("boost.close");
    EXPECT_FALSE(h.Scene().graphic.IsShown(Dialog::Boost));
    EXPECT_FALSE(Has("boost"));
}

TEST_F(BoostViewTest, UsingAnItemFromTheInventoryBoostsIncome) {
    Inventory& inventory = h.Scene().inventory;
    TapOn("hud.inventory");
    ASSERT_TRUE(h.Scene().graphic.IsShown(Dialog::Inventory));
    EXPECT_TRUE(Has("inventory.empty"));

    // Two items of 1800 seconds at x3: the slot reads 30m and Left: 2, and one use leaves 1 and an
    // income factor of 3.
    inventory.Add({ItemTYPE::BoostIncome, 2, 1800, 3, 0, 0});
    // Adding an item goes past the stage, so the tree still holds the empty text until it is built
    // again.
    Frame();
    EXPECT_FALSE(Has("inventory.empty"));
    EXPECT_EQ(Node("inventory.slot.0.value").text, "30m");
    EXPECT_EQ(Node("inventory.slot.0.count").text, "Left: 2");

    TapOn("inventory.slot.0.use");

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
            // Leaves out what may overlap or cannot be named: nodes that are not buttons, things
            // in the mine, the button itself and nodes without an id.
            if (node.kind != ViewKind::Button || !node.interface || node.id == mine || node.id.empty()) continue;
            EXPECT_FALSE(rect.Intersects(node.rect)) << mine << " covers " << node.id;
        }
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
    h.store.SetInt("Tutorial", 8);
    ViewStage stage{h.app};
    stage.SetMineOverlays(&PopupsView::Overlays);
    h.StartGame();
    stage.Build(0);
    // Both are raised between the same two builds, so the second build has to lay out the popup
    // and the notice together.
    h.Scene().boost.OpenBoostPopup();
    h.Scene().notify.ShowNotification("No video rewarded.");
    h.RunFrames(1);
    stage.Build(0.5);

    const ViewTree& tree = stage.Tree();
    // The tree's size stands for not found. The asserts below stop the test on it before it could
    // be used as an index.
    std::size_t popup = tree.Size();
    std::size_t notice = tree.Size();
    for (std::size_t i = 0; i < tree.Size(); ++i) {
        if (tree[i].id == "boost.dim") popup = i;
        if (tree[i].id == "hud.notice") notice = i;
    }
    ASSERT_LT(popup, tree.Size());
    ASSERT_LT(notice, tree.Size());
    EXPECT_GT(notice, popup);
    EXPECT_TRUE(tree[notice].interface);
}
