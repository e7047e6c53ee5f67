/*
 * Opens a main mine in a chosen state, lets the stage lay it out, and compares the resulting nodes
 * with the live game objects they stand for. Data goes from the database through the running scene
 * into the view tree, and taps go back from the tree to the controller. Node positions are screen
 * coordinates, with y growing downward, while the camera's own y falls as it descends. Frame
 * advances the game and the layout together; a bare Build lays out without advancing the game.
 */
#include "view/MineView.h"

#include <algorithm>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/Constant.h"
#include "mine/MineShaft.h"
#include "mine/Miner.h"
#include "support/StageHarness.h"
#include "ui/FlyCam.h"
#include "ui/ViewBuilder.h"
#include "view/ViewStage.h"

namespace {

using testing_support::StageHarness;

// A running main mine past the tutorial, with `cash` to spend and `shafts` bought, and the
// front-end's stage over it.
class MineViewTest : public StageHarness {
protected:
    // `barriers` false puts the first barrier past the last floor, so any number of shafts opens.
    void Open(double cash, int shafts, Mineral mineral = Mineral::Gold, bool barriers = true) {
        Database::Data data;
        data.Initialize();
        data.cash = cash;
        // Adds one mine for each number from 1 up to the mineral's own, so a mineral numbered 2
        // adds two entries to those Initialize left, and the target index set below has its mine.
        for (int i = 1; i <= static_cast<int>(mineral); ++i) {
            Database::Mine more;
            more.Initialize();
            data.mine.push_back(more);
        }
        data.targetMine = static_cast<std::int32_t>(mineral);
        // Has to follow the loop, since back() is the target mine only once the list has been
        // extended.
        if (!barriers) data.mine.back().fenceIndex = 100;
        OpenGame(data, {.shafts = shafts, .overlays = false});
    }

    // The text a node shows: its own, or that of the label on it.
    std::string TextOf(const std::string& id) {
        const ViewNode& node = Node(id);
        // A label answers with its own text even when that is empty; other nodes without text go
        // on to the search below.
        if (!node.text.empty() || node.kind == ViewKind::Label) return node.text;
        // Turns the reference into an index by pointer distance, which works because Node refers
        // into the tree's own contiguous storage. A copy of the node would break it.
        const auto index = static_cast<std::size_t>(&node - stage.Tree().begin());
        // Starts behind the node because a child is added after its parent; the first label child
        // wins, and without one the result is empty.
        for (std::size_t i = index + 1; i < stage.Tree().Size(); ++i)
            if (stage.Tree()[i].parent == static_cast<std::int32_t>(index) && stage.Tree()[i].kind == ViewKind::Label)
                return stage.Tree()[i].text;
        return {};
    }
    MineShaft& Shaft(std::size_t floor) { return *h.Game().MineShafts()[floor]; }
};

TEST_F(MineViewTest, EveryLabelShowsTheGamesExactText) {
    // Expected texts come from the live labels, so the test holds whatever the balance makes them
    // say; the level is also pinned to a literal to show that the labels are really filled.
    Open(5000, 2);
    Controller& c = h.Game();
    EXPECT_EQ(TextOf("hud.cash"), c.cashLabel.text);
    EXPECT_EQ(TextOf("hud.superCash"), c.superCashLabel.text);
    EXPECT_EQ(TextOf("marker.price"), c.unlockPriceLabel.text);
    EXPECT_EQ(TextOf("elevator.level"), h.Scene().elevator.levelLabel.text);
    EXPECT_EQ(TextOf("elevator.cash"), h.Scene().elevator.cashLabel.text);
    EXPECT_EQ(TextOf("elevator.cabinLabel"), h.Scene().elevator.cabinLabel.text);
    EXPECT_EQ(TextOf("warehouse.level"), h.Scene().warehouse.levelLabel.text);
    for (std::size_t floor = 0; floor < 2; ++floor) {
        const std::string shaft = "shaft." + std::to_string(floor);
        EXPECT_EQ(TextOf(shaft + ".level"), Shaft(floor).levelLabel.text);
        EXPECT_EQ(TextOf(shaft + ".level"), "Level\n1");
        EXPECT_EQ(TextOf(shaft + ".cash"), Shaft(floor).cashLabel.text);
    }
}

TEST_F(MineViewTest, StationsStandWhereTheirWorldPositionsPutThem) {
    Open(5000, 2);
    const ViewCamera& camera = stage.Camera();
    const ViewRect room0 = Node("shaft.0.room").rect;
    const ViewRect room1 = Node("shaft.1.room").rect;
    // Shafts go down a floor spacing apart, the marker one more below.
    EXPECT_NEAR(room1.y - room0.y, h.setting.mineShaft.mineShaftOffset * camera.PixelsPerUnit(), 0.5);
    EXPECT_GT(Node("marker.unlock").rect.y, room1.Bottom());
    const ViewRect crate = Node("shaft.0.crate").rect;
    EXPECT_TRUE(crate.x >= room0.x && crate.Right() <= room0.Right() && crate.Bottom() <= room0.Bottom());
    // The crate stands where the miners drop their ore, the cabin on the cable.
    const ViewPoint gathering = camera.WorldToScreen(Shaft(0).GatheringPoint());
    EXPECT_TRUE(crate.x <= gathering.x && gathering.x <= crate.Right());
    const ViewRect cabin = Node("elevator.cabin").rect;
    EXPECT_NEAR(cabin.CenterX(), camera.WorldToScreen(h.Scene().elevator.cabinTransform.position).x, 0.5);
    EXPECT_LT(cabin.Right(), room0.x);
    // One figure per worker.
    for (std::size_t i = 0; i < Shaft(0).Miners().size(); ++i)
        EXPECT_EQ(Node("shaft.0.miner." + std::to_string(i)).kind, ViewKind::Figure);
    // One index past the last worker must be absent; together with the loop this pins the number
    // of figures to the number of miners.
    EXPECT_EQ(stage.Tree().Find("shaft.0.miner." + std::to_string(Shaft(0).Miners().size())), nullptr);
    const auto& transporters = h.Scene().warehouse.transporterList;
    ASSERT_FALSE(transporters.empty());
    EXPECT_NE(stage.Tree().Find("transporter." + std::to_string(transporters.size() - 1)), nullptr);
    // The currencies are interface elements, the stations are not.
    EXPECT_TRUE(Node("hud.cash").interface);
    EXPECT_FALSE(Node("shaft.0.level").interface);
}

TEST_F(MineViewTest, MinersLookLikeWhatTheyDo) {
    Open(5000, 1);
    // The miners set out on this click, and without it the loop below would have no phases to see.
    Shaft(0).appointButton.Click(false);
    const Miner& miner = *Shaft(0).Miners()[0];
    bool sawDigging = false, sawCarrying = false;
    // Ends as soon as both phases have been seen, or after 30 seconds of frames, so a miner that
    // never reaches one fails the test instead of hanging it.
    for (int i = 0; i < 60 * 30 && !(sawDigging && sawCarrying); ++i) {
        Frame();
        const ViewNode& figure = Node("shaft.0.miner.0");
        EXPECT_EQ(figure.clip, miner.animator.clip);
        EXPECT_EQ(figure.picture, miner.figure.skin);
        if (miner.CurrentPhase() == Miner::Phase::Digging) {
            sawDigging = true;
            EXPECT_EQ(figure.clip, Constant::digging);
            EXPECT_FALSE(figure.carrying);
        }
        if (miner.CurrentPhase() == Miner::Phase::CarryingBack) {
            sawCarrying = true;
            EXPECT_TRUE(figure.carrying);
            EXPECT_TRUE(figure.facingLeft);
        }
    }
    EXPECT_TRUE(sawDigging && sawCarrying);
}

TEST_F(MineViewTest, EachMineralHasItsOwnOre) {
    EXPECT_NE(ViewPalette::For(Mineral::Gold).ore, ViewPalette::For(Mineral::Diamond).ore);
    EXPECT_NE(ViewPalette::For(Mineral::Diamond).ore, ViewPalette::For(Mineral::Ruby).ore);
    EXPECT_NE(ViewPalette::For(Mineral::Gold).rock, ViewPalette::For(Mineral::Ruby).rock);
    Open(5000, 1, Mineral::Diamond);
    ASSERT_EQ(h.Game().GetMineral(), Mineral::Diamond);
    EXPECT_EQ(Node("shaft.0.crate").color, ViewPalette::For(Mineral::Diamond).ore);
    EXPECT_EQ(Node("elevator.cabin").color, ViewPalette::For(Mineral::Diamond).ore);
}

TEST_F(MineViewTest, ADiamondMineShowsDiamondRoomsCratesCabinAndSparksOnTheRockFace) {
    Open(5000, 2, Mineral::Diamond);
    for (const char* shaft : {"shaft.0", "shaft.1"}) {
        EXPECT_EQ(Node(std::string(shaft) + ".room").picture, "DiamondRoom");
        EXPECT_EQ(Node(std::string(shaft) + ".crate").picture, "DiamondCrate");
    }
    EXPECT_EQ(Node("elevator.cabin").picture, "DiamondOnCabin");
    // Every spark of the lit group shows within a second each, and only that group's.
    h.RunSeconds(3.5);
    Frame();
    // Read once for all the frames below, as nothing here moves the camera.
    const ViewRect room = Node("shaft.0.room").rect;
    std::set<float> levels;
    for (int frame = 0; frame < 60; ++frame) {
        for (int i = 0; i < 3; ++i) {
            const ViewNode& spark = Node("shaft.0.spark." + std::to_string(i));
            EXPECT_EQ(spark.picture, "spark");
            // Keeps the sparks in the right fifth of the room, where the rock face is: in a room
            // at x 100 and 300 wide, a centre must lie beyond 340.
            EXPECT_GT(spark.rect.CenterX(), room.x + room.w * 0.8F);
            EXPECT_TRUE(room.Contains(spark.rect.CenterX(), spark.rect.CenterY()));
            levels.insert(spark.fill);
        }
        // A fourth spark would mean that a second group was lit as well.
        EXPECT_EQ(stage.Tree().Find("shaft.0.spark.3"), nullptr);
        Frame();
    }
    // They twinkle.
    EXPECT_GT(levels.size(), 2U);
}

TEST_F(MineViewTest, LayingOutNeverChangesTheGame) {
    Open(5000, 3);
    Shaft(0).appointButton.Click(false);
    // Gets the workers under way first, so the fingerprint is taken from a mine in motion and not
    // from its starting state.
    h.RunSeconds(3);
    // Store writes and sound calls are counted beside the visible state, because a layout that
    // saved or played something could leave cash and positions untouched. The scheduler's frame
    // number shows that no game time passed.
    auto fingerprint = [this] {
        std::string print = std::to_string(h.Game().GetCash()) + "/" + std::to_string(h.store.WriteCount()) + "/" +
                            std::to_string(h.audio.calls.size()) + "/" +
                            std::to_string(h.Scene().GetScheduler().Frame());
        for (const auto& shaft : h.Game().MineShafts()) {
            print += "/" + std::to_string(shaft->Property().cash) + ":" + shaft->cashLabel.text;
            for (const auto& miner : shaft->Miners())
                print += "," + std::to_string(miner->transform.position.x);
        }
        print += "/" + std::to_string(h.Scene().elevator.cabinTransform.position.y);
        return print;
    };
    const std::string before = fingerprint();
    // Calls Build directly, since Frame would advance the game and change the fingerprint by
    // itself. The camera sinks from 0 to -29.7, which brings different rows into view.
    for (int i = 0; i < 100; ++i) {
        stage.Camera().position.y = -0.3F * static_cast<float>(i);
        stage.Build(static_cast<double>(i));
    }
    EXPECT_EQ(fingerprint(), before);
}

TEST_F(MineViewTest, TapsOnTheLayoutOpenTheShaftPopupAndBuyTheNextShaft) {
    Open(5000, 1);
    ASSERT_FALSE(h.Game().IsMineShaftPopupOpen());
    TapOn("shaft.0.level");
    EXPECT_TRUE(h.Game().IsMineShaftPopupOpen());
    EXPECT_EQ(h.Game().TargetMineShaft(), &Shaft(0));

    ASSERT_TRUE(Node("marker.unlock").enabled);
    // The shaft popup is still open in the game, but with the overlays off no node of it covers
    // the marker, so the tap gets through.
    TapOn("marker.unlock");
    EXPECT_EQ(h.Game().MineShafts().size(), 2U);
    EXPECT_NE(stage.Tree().Find("shaft.1.room"), nullptr);
}

TEST_F(MineViewTest, ATapLeavesItsEffectUnderThePointerAndStillReachesTheButton) {
    Open(5000, 1);
    const ViewRect button = Node("shaft.0.level").rect;
    TapOn("shaft.0.level");
    EXPECT_TRUE(h.Game().IsMineShaftPopupOpen());
    const ViewNode& ring = Node("tap.effect");
    EXPECT_NEAR(ring.rect.CenterX(), button.CenterX(), 2);
    EXPECT_NEAR(ring.rect.CenterY(), button.CenterY(), 2);
    // Half a second is enough for the effect to fade. The ring refers into the tree, which these
    // frames lay out anew, so it must not be read after this point.
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_FALSE(Has("tap.effect"));
}

TEST_F(MineViewTest, TheCameraReachesFromTheSurfaceToTheLowestRowAndNoFurther) {
    // Twelve shafts reach past the first barrier, so it is moved out of the way.
    Open(1e12, 12, Mineral::Gold, false);
    ASSERT_EQ(h.Game().MineShafts().size(), 12U);
    FlyCam& fly = *stage.Fly();
    EXPECT_NE(stage.Tree().Find("shaft.0.room"), nullptr);
    EXPECT_EQ(stage.Tree().Find("shaft.11.room"), nullptr) << "a shaft far below the screen is left out";
    // More wheel steps than the way down needs, followed by ten seconds to settle, so the camera
    // comes to rest on its lower limit and not short of it.
    for (int i = 0; i < 200; ++i)
        stage.Wheel(-1);
    for (int i = 0; i < 600; ++i)
        Frame();
    EXPECT_NEAR(stage.Camera().position.y, fly.minPosition, 1e-3);
    const ViewRect last = Node("shaft.11.room").rect;
    EXPECT_GT(last.y, 0);
    EXPECT_LT(last.Bottom(), stage.Camera().ScreenHeight());
    // Rows above the screen are left out just like those below it.
    EXPECT_EQ(stage.Tree().Find("shaft.0.room"), nullptr);
}

TEST_F(MineViewTest, TheBarrierAfterABlockShowsItsPriceAndDurationInsteadOfTheMarker) {
    const int block = h.setting.mineShaft.barrierUnlockStep;
    // Buys exactly one block, so the next place is the barrier's; the cash is ample so that prices
    // cannot stop the purchases.
    Open(1e12, block);
    ASSERT_EQ(h.Game().MineShafts().size(), static_cast<std::size_t>(block));
    for (int i = 0; i < 60 * 5; ++i)
        stage.Wheel(-1);
    for (int i = 0; i < 300; ++i)
        Frame();
    EXPECT_EQ(stage.Tree().Find("marker.unlock"), nullptr);
    Fence* fence = h.Game().CurrentFence();
    ASSERT_NE(fence, nullptr);
    EXPECT_EQ(TextOf("fence.duration"), fence->durationLabel.text);
    EXPECT_EQ(TextOf("fence.0.unlock"), fence->cashPriceLabel.text);
    // Screen y grows downward, so the barrier lies below the last shaft, whose index is one less
    // than the block: shaft.4 for a block of 5.
    EXPECT_GT(Node("fence.0").rect.y, Node("shaft." + std::to_string(block - 1) + ".room").rect.y);
}

TEST_F(MineViewTest, TheScenesOwnPopupsSwitchTheDragThroughTheCamera) {
    Open(5000, 1);
    ASSERT_TRUE(stage.Fly()->CanDrag());
    // Calls the scene directly and runs no frame in between, so the drag must be switched by the
    // call itself, not by the stage's next layout.
    h.Scene().graphic.ShowPopup(true, GraphicGame::Dialog::Setting);
    EXPECT_FALSE(stage.Fly()->CanDrag());
    h.Scene().graphic.ShowPopup(false, GraphicGame::Dialog::Setting);
    EXPECT_TRUE(stage.Fly()->CanDrag());
}

// A popup that covers the screen while it is open.
class FakePopup final : public ViewBuilder {
public:
    void Build(ViewTree& tree, const ViewCamera& camera, double) override {
        // Once closed it adds no node, so nothing is left to catch the taps meant for the mine.
        if (open) tree.Add(ViewKind::Panel, {0, 0, camera.ScreenWidth(), camera.ScreenHeight()}).id = "popup";
    }
    bool Modal() const override { return open; }
    bool open = true;
};

TEST_F(MineViewTest, AnOpenPopupHoldsTheCameraAndTakesTheTaps) {
    FakePopup* popup = nullptr;
    // Must be set before Open, because the overlays are made when the mine's scene comes up. The
    // stage takes ownership of the popup; the raw pointer merely borrows it to close it later.
    stage.SetMineOverlays([&popup](GameScene&) {
        std::vector<std::unique_ptr<ViewBuilder>> overlays;
        auto fake = std::make_unique<FakePopup>();
        popup = fake.get();
        overlays.push_back(std::move(fake));
        return overlays;
    });
    Open(5000, 1);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(stage.Modal());
    EXPECT_FALSE(stage.Fly()->CanDrag());
    TapOn("shaft.0.level");
    EXPECT_FALSE(h.Game().IsMineShaftPopupOpen());

    popup->open = false;
    // The stage notices the closed popup during a frame, so the drag and the layout are checked
    // after one has run.
    Frame();
    EXPECT_TRUE(stage.Fly()->CanDrag());
    TapOn("shaft.0.level");
    EXPECT_TRUE(h.Game().IsMineShaftPopupOpen());
}

} // namespace
