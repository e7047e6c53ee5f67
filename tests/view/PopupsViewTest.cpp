/*
 * Drives the mine's popups from the outside: a test opens a game, taps nodes by their dotted ids
 * and then compares two sides, the laid-out nodes and the game objects behind them. Expected texts
 * are mostly read from the game's own labels, so a change of balance numbers doesn't break them.
 * The fixture's harness holds the game as `h` and the view as `stage`. A change made directly on
 * the game needs a `Frame()` before the nodes are checked, while the tests look at nodes straight
 * after a `TapOn`. Lists longer than their popup are checked through their scroll areas.
 */
#include "view/PopupsView.h"

#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/Model.h"
#include "engine/Random.h"
#include "mine/Fence.h"
#include "mine/MineShaft.h"
#include "mine/OverviewItem.h"
#include "mine/ProfileItem.h"
#include "support/StageHarness.h"
#include "view/ViewStage.h"

namespace {

using testing_support::StageHarness;
using Dialog = GraphicGame::Dialog;

// A running main mine past the tutorial with the popups drawn over it, tapped through the stage
// the way the window taps it.
class PopupsViewTest : public StageHarness {
protected:
    // Starts from freshly initialized data, so cash and the number of shafts are all a test has to
    // choose. Both are handed over as the game opens; nothing is bought to get there.
    void Open(double cash, int shafts) {
        Database::Data data;
        data.Initialize();
        data.cash = cash;
        OpenGame(data, {.shafts = shafts});
    }
    GraphicGame& Graphic() { return h.Scene().graphic; }
};

TEST_F(PopupsViewTest, ShaftUpgradePopupShowsItsLabelsAndItsButtonBuysALevel) {
    Open(1e6, 1);
    ASSERT_FALSE(Has("upgrade.mineShaft"));
    TapOn("shaft.0.level");
    ASSERT_TRUE(Graphic().IsShown(Dialog::MineShaft));
    EXPECT_TRUE(stage.Modal());

    const auto& popup = Graphic().mineShaftPopup;
    EXPECT_EQ(Node("upgrade.mineShaft.title").text, "Mine Shaft 1");
    EXPECT_EQ(Node("upgrade.mineShaft.level").text, popup.level.text);
    // `rfind` with position 0 can match only at the very start, so this is a "starts with" check:
    // "Level 1" would give 0, and a text without the prefix gives `npos`.
    EXPECT_EQ(Node("upgrade.mineShaft.level").text.rfind("Level ", 0), 0U);
    EXPECT_EQ(Node("upgrade.mineShaft.nextBoost").text, popup.nextBoost.text);
    EXPECT_EQ(Node("upgrade.mineShaft.upgradeLevel").text, popup.upgradeLevel.text);
    EXPECT_EQ(Node("upgrade.mineShaft.row.0.value").text, popup.totalExtraction.value.text);
    EXPECT_EQ(Node("upgrade.mineShaft.row.0.difference").text, popup.totalExtraction.difference.text);
    // The price is searched for, not compared whole, because the button's text may hold more than
    // the price.
    EXPECT_NE(Node("upgrade.mineShaft.upgrade").text.find(popup.upgradePrice.text), std::string::npos);

    // The step choices reach the game: x10 offers ten levels and the marker moves under it.
    TapOn("upgrade.mineShaft.step.1");
    EXPECT_EQ(Graphic().mineShaftPopup.highlightedStep, 1);
    EXPECT_EQ(Node("upgrade.mineShaft.upgradeLevel").text, "x10 Level");
    TapOn("upgrade.mineShaft.step.0");

    // The label is copied as a string, not held by reference, since the upgrade rewrites it in
    // place and a reference would then compare equal to itself.
    MineShaft& shaft = *h.Game().MineShafts()[0];
    const std::string before = shaft.levelLabel.text;
    const double cash = h.Game().GetCash();
    TapOn("upgrade.mineShaft.upgrade");
    EXPECT_NE(shaft.levelLabel.text, before);
    EXPECT_LT(h.Game().GetCash(), cash);

    // While it shows, the mine's buttons under the dimmed screen take no tap.
    const ViewRect marker = Node("marker.unlock").rect;
    const std::size_t shafts = h.Game().MineShafts().size();
    stage.PointerDown(marker.CenterX(), marker.CenterY());
    stage.PointerUp(marker.CenterX(), marker.CenterY());
    Frame();
    EXPECT_EQ(h.Game().MineShafts().size(), shafts);

    TapOn("upgrade.mineShaft.close");
    EXPECT_FALSE(Graphic().IsShown(Dialog::MineShaft));
    EXPECT_FALSE(Has("upgrade.mineShaft"));
    Frame();
    EXPECT_FALSE(stage.Modal());
}

TEST_F(PopupsViewTest, CollectPopupTakesTheOfflineCash) {
    Open(1e9, 1);
    // Only a mine that runs by itself earns while the player is away.
    for (const char* station : {"shaft.0.manager", "elevator.manager", "warehouse.manager"}) {
        TapOn(station);
        TapOn("manager.hire");
        TapOn("manager.close");
    }
    h.AwayFor(3600);
    Frame();
    ASSERT_TRUE(Graphic().IsShown(Dialog::Collect));
    EXPECT_EQ(Node("collect.cash").text, Graphic().collectPopup.offlineCash.text);
    EXPECT_EQ(Node("collect.time").text, Graphic().collectPopup.offlineTime.text);
    EXPECT_EQ(Node("collect.collect").text, "Collect");
    EXPECT_TRUE(Has("collect.double"));

    // The balance is noted before the tap and compared again only after the coins have had three
    // seconds to land. The checks in between look for the coins themselves: there after ten
    // frames, gone at the end.
    const double cash = h.Game().GetCash();
    TapOn("collect.collect");
    EXPECT_FALSE(Graphic().IsShown(Dialog::Collect));
    // The cash flies in as coins.
    h.RunFrames(10);
    Frame();
    EXPECT_TRUE(Has("pickups.coin"));
    h.RunSeconds(3);
    EXPECT_GT(h.Game().GetCash(), cash);
    Frame();
    EXPECT_FALSE(Has("pickups.coin"));

    // Collected undoubled, it may be collected again: the offer's button opens its popup.
    TapOn("hud.recollect");
    ASSERT_TRUE(h.Scene().recollect.PopupShown());
    EXPECT_TRUE(stage.Modal());
    EXPECT_EQ(Node("recollect.cash").text, Graphic().recollectPopup.offlineCash.text);
    EXPECT_EQ(Node("recollect.time").text, h.Scene().recollect.durationLabel.text);
    EXPECT_TRUE(Has("recollect.video"));
    TapOn("recollect.close");
    EXPECT_FALSE(h.Scene().recollect.PopupShown());
    EXPECT_TRUE(Has("hud.recollect"));
}

// One counter serves both questions. Yes brings it to 1; after No it must still be 1, which shows
// both that the second action was dropped and that the first was not run again.
TEST_F(PopupsViewTest, ConfirmYesRunsTheActionAndNoForgetsIt) {
    Open(1000, 0);
    int runs = 0;
    h.Scene().confirm.ShowConfirm([&runs] { ++runs; }, "Spend 10 super cash?");
    Frame();
    EXPECT_EQ(Node("confirm.content").text, "Spend 10 super cash?");
    TapOn("confirm.yes");
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(Has("confirm"));

    h.Scene().confirm.ShowConfirm([&runs] { ++runs; }, "Again?");
    Frame();
    TapOn("confirm.no");
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(h.Scene().confirm.IsShowing());
}

// The switch is checked on both sides, the button's text and the mute state of the sound, so a
// label that changed alone would fail.
TEST_F(PopupsViewTest, SettingsOpenFromTheHudAndSwitchTheMusic) {
    Open(1000, 0);
    TapOn("hud.settings");
    ASSERT_TRUE(Graphic().IsShown(Dialog::Setting));
    EXPECT_EQ(Node("settings.music").text, "MUSIC ON");
    TapOn("settings.music");
    EXPECT_EQ(Node("settings.music").text, "MUSIC OFF");
    EXPECT_TRUE(h.Scene().sound.IsMusicMuted());
    TapOn("settings.close");
    EXPECT_FALSE(Graphic().IsShown(Dialog::Setting));
}

TEST_F(PopupsViewTest, ManagerPopupHiresAndListsTheManager) {
    Open(1e9, 1);
    TapOn("shaft.0.manager");
    ASSERT_TRUE(h.Scene().manager.managerPopup.active);
    EXPECT_EQ(Node("manager.title").text, "Mine Shaft 1");
    TapOn("manager.hire");
    // A free shaft takes the new manager at once: it is listed as assigned, with its unassign button.
    EXPECT_TRUE(Has("manager.assigned.0"));
    EXPECT_TRUE(Has("manager.assigned.0.unassign"));
    // Unassigning moves the same manager from one list to the other, where it becomes entry 0 with
    // buttons to assign or sell it.
    TapOn("manager.assigned.0.unassign");
    EXPECT_TRUE(Has("manager.unassigned.0.assign"));
    EXPECT_TRUE(Has("manager.unassigned.0.sell"));
    TapOn("manager.close");
    EXPECT_FALSE(h.Scene().manager.managerPopup.active);
}

TEST_F(PopupsViewTest, TheUnassignedListSlidesToItsLastManagerAndBackToTheTopForANewOne) {
    Open(1e15, 1);
    TapOn("shaft.0.manager");
    Manager& manager = h.Scene().manager;
    // The first takes the shaft; the other eight wait in a list longer than the popup.
    for (int i = 0; i < 9; ++i)
        TapOn("manager.hire");
    // Nine hires less the one who took the shaft leave eight, numbered 0 to 7. Number 7 lies below
    // the visible part of the list and so has no node yet, although the game already holds it.
    ASSERT_EQ(Manager::Shown(manager.unassignContent).size(), 8U);
    EXPECT_FALSE(Has("manager.unassigned.7"));
    // A function rather than a stored number, because the offset is read again after the wheel,
    // the drag and the assignment.
    const auto offset = [this] { return stage.Tree().ScrollOffset(PopupsView::unassignedListId); };

    WheelOver("manager.unassigned.0", -1);
    EXPECT_GT(offset(), 0);
    // The drag is far longer than the list can travel, so it must stop exactly at the largest
    // offset. The exact length doesn't matter as long as it overshoots.
    Drag("manager.unassigned.2", -2000);
    const ViewTree::ScrollArea& list = Area(PopupsView::unassignedListId);
    EXPECT_FLOAT_EQ(offset(), list.MaxOffset());
    const ViewRect last = Node("manager.unassigned.7").rect;
    EXPECT_LE(last.Bottom(), list.rect.Bottom());
    EXPECT_LT(list.rect.Bottom(), Node("manager.hire").rect.y) << "the list stays clear of the hire buttons";

    // Taken before the tap, because the assignment takes this manager out of the unassigned list
    // and index 7 would no longer name it. The index is the same as in the node's id, so the two
    // must keep one order.
    const auto chosen = Manager::Shown(manager.unassignContent)[7]->GetProfile();
    TapOn("manager.unassigned.7.assign");
    EXPECT_EQ(h.Game().MineShafts()[0]->Profiles(), chosen);
    // The manager it replaced is listed on top, and the list shows its start again.
    EXPECT_EQ(offset(), 0);
    EXPECT_TRUE(Has("manager.unassigned.0"));
}

TEST_F(PopupsViewTest, ARunningBarrierRemovalOffersItsVideoAndSuperCashSkip) {
    Open(1e9, 0);
    // Unlocks shafts one by one until a fence is both initialized and showing its content; 40
    // shafts is the limit of the search, and the assertion after it reports a mine where none
    // turned up. The pointer only borrows the fence, which stays owned by the scene's group.
    Fence* barrier = nullptr;
    while (!barrier && h.Game().MineShafts().size() < 40) {
        h.Game().UnlockMineShaftWithCash();
        for (const auto& fence : h.Scene().fenceGroup)
            if (fence->IsInitialized() && fence->content.active) barrier = fence.get();
    }
    ASSERT_NE(barrier, nullptr);
    // The camera is moved to the barrier's height and a frame laid out there, so that the
    // barrier's buttons are on the screen before they are tapped.
    stage.Camera().position.y = barrier->content.position.y;
    Frame();
    TapOn("fence.0.unlock");
    ASSERT_TRUE(barrier->processLayout.active);
    EXPECT_EQ(Node("fence.0.video").text, barrier->reducedTimeLabel.text);
    EXPECT_EQ(Node("fence.0.superCash").text, barrier->superCashPriceLabel.text);
    // The skip spends super cash, which this player has none of.
    TapOn("fence.0.superCash");
    EXPECT_FALSE(h.Scene().confirm.IsShowing());
    EXPECT_EQ(h.Scene().notify.label.text, "Not enough super cash.");
}

TEST_F(PopupsViewTest, OverviewListsTheStationsAndClosesFromItsCross) {
    Open(1e9, 1);
    // A manager is hired first so that there is something to list. The assertion that the list
    // isn't empty guards the access to its first entry further down.
    TapOn("shaft.0.manager");
    TapOn("manager.hire");
    TapOn("manager.close");
    TapOn("hud.overview");
    ASSERT_TRUE(h.Scene().manager.overviewPopup.active);
    EXPECT_EQ(Node("overview.total").text, h.Scene().manager.totalExtractionLabel.text);
    ASSERT_FALSE(h.Scene().manager.Overviews().empty());
    EXPECT_EQ(Node("overview.0.title").text, h.Scene().manager.Overviews()[0]->title.text);
    EXPECT_TRUE(Has("overview.activeAll"));
    TapOn("overview.close");
    EXPECT_FALSE(h.Scene().manager.overviewPopup.active);
}

TEST_F(PopupsViewTest, TheOverviewOfADeepMineReachesItsLastStationByADrag) {
    // Twelve shafts and the two stations: twice what the popup has room for.
    engine::SeededRandom random{1};
    Model model(h.setting, random);
    Database::Data data;
    data.Initialize();
    Database::Mine& mine = data.mine[0];
    // The shaft's walk is the exploited point less the gathering point; the warehouse below
    // subtracts the other way round. Swapping either order would turn the sign of the distance.
    const float walk = h.layout.shaft.exploitedPoint.x - h.layout.shaft.gatheringPoint.x;
    for (int floor = 0; floor < 12; ++floor)
        mine.mineShaft.push_back(model.GetMineShaftProperty(walk, floor, 1, 0, 1.0F));
    // The elevator's distance is that of the twelve floors pushed above, so this 12 and the loop's
    // limit must change together.
    mine.elevator = model.GetElevatorProperty(h.setting.mineShaft.mineShaftOffset * 12, 1, 0);
    mine.warehouse =
        model.GetWarehouseProperty(h.layout.warehouse.gatheringPoint.x - h.layout.warehouse.exploitedPoint.x, 1, 0);
    mine.fenceIndex = 100;
    OpenGame(data);
    TapOn("hud.overview");
    const auto& overviews = h.Scene().manager.Overviews();
    // Twelve shafts, the elevator and the warehouse make at least 14 entries. With exactly 14, the
    // last id is "overview.13", which has no node until the list is dragged.
    ASSERT_GE(overviews.size(), 14U);
    const std::string last = fmt::format("overview.{}", overviews.size() - 1);
    EXPECT_FALSE(Has(last));

    Drag("overview.2", -5000);
    const ViewTree::ScrollArea& list = Area(PopupsView::overviewListId);
    EXPECT_FLOAT_EQ(stage.Tree().ScrollOffset(PopupsView::overviewListId), list.MaxOffset());
    ASSERT_TRUE(Has(last));
    EXPECT_EQ(Node(last + ".title").text, overviews.back()->title.text);
    EXPECT_LE(Node(last).rect.Bottom(), list.rect.Bottom());
    EXPECT_LT(list.rect.Bottom(), Node("overview.activeAll").rect.y) << "the list stays clear of its button";
    EXPECT_TRUE(h.Scene().manager.overviewPopup.active) << "a drag taps nothing";
}

TEST_F(PopupsViewTest, TheQuitQuestionsNoKeepsTheGameRunning) {
    Open(1000, 0);
    bool quit = false;
    // The callback is replaced by one that sets a flag, so the test can see a request to quit
    // without the program ending.
    Graphic().quitApplication = [&quit] { quit = true; };
    Graphic().BackKey();
    Frame();
    ASSERT_TRUE(Graphic().ExitIsShow());
    TapOn("exit.no");
    EXPECT_FALSE(Graphic().ExitIsShow());
    EXPECT_FALSE(quit);
}

TEST_F(PopupsViewTest, TheVideoCountdownIsWatchedOrClosedFromItsButtons) {
    Open(1e9, 1);
    // Closing comes first and watching second, so the manager looked for at the end is checked
    // after the video was watched. Each pass closes the manager popup again, which leaves the
    // shaft's button free for the next one.
    for (const char* button : {"video.close", "video.watch"}) {
        SCOPED_TRACE(button);
        TapOn("shaft.0.manager");
        TapOn("manager.videoHire");
        // The skip returns from the whole test, not just from this pass, so nothing below runs
        // when no video is offered.
        if (!Has("video")) GTEST_SKIP() << "no rewarded video in this game";
        EXPECT_TRUE(stage.Modal());
        EXPECT_FALSE(Node("video.seconds").text.empty());
        TapOn(button);
        EXPECT_FALSE(Has("video"));
        TapOn("manager.close");
    }
    // Only the watched video hired, half a second after it ended.
    h.RunSeconds(1);
    Frame();
    TapOn("shaft.0.manager");
    EXPECT_TRUE(Has("manager.assigned.0"));
}

} // namespace
