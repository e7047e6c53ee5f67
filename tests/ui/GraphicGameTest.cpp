// The main mine's screen: popups with their overlay, camera switch and screen reports, the back
// key and the question whether to quit, the settings popup and the currency labels.
#include "ui/GraphicGame.h"

#include <string>

#include <gtest/gtest.h>

#include "core/Constant.h"
#include "core/Utilities.h"
#include "game/Controller.h"
#include "services/MyAdvertisement.h"
#include "services/RecordingAnalyticsSink.h"
#include "services/RemoteController.h"
#include "services/Tracking.h"
#include "support/GameHarness.h"
#include "ui/Confirm.h"
#include "ui/Sound.h"

namespace {

using testing_support::GameHarness;
using Dialog = GraphicGame::Dialog;

// Pins the number, reported name and dimming of each dialog, so reordering the enum or changing a
// name shows up here.
TEST(GraphicGameDialogTest, EveryDialogHasItsNumberScreenNameAndDimming) {
    struct Case {
        Dialog dialog;
        std::int32_t number;
        const char* screen;
        bool dims;
    };
    // The name is what gets reported: Collectible reports a plural, and MoreGame has an empty
    // name, which goes with its opening sending no report.
    const Case cases[] = {
        {Dialog::Shop, 0, "Shop", false},
        {Dialog::Boost, 1, "Boost", true},
        {Dialog::Gacha, 2, "Gacha", true},
        {Dialog::Rating, 3, "Rating", true},
        {Dialog::Social, 4, "Social", true},
        {Dialog::Setting, 5, "Setting", true},
        {Dialog::Collect, 6, "Collect", true},
        {Dialog::Manager, 7, "Manager", true},
        {Dialog::MoreGame, 8, "", true},
        {Dialog::WorldMap, 9, "WorldMap", false},
        {Dialog::Elevator, 10, "Elevator", true},
        {Dialog::Overview, 11, "Overview", true},
        {Dialog::Warehouse, 12, "Warehouse", true},
        {Dialog::MineShaft, 13, "MineShaft", true},
        {Dialog::Inventory, 14, "Inventory", true},
        {Dialog::DailyGift, 15, "DailyGift", true},
        {Dialog::PiggyBank, 16, "PiggyBank", true},
        {Dialog::Recollect, 17, "Recollect", true},
        {Dialog::Collectible, 18, "Collectibles", false},
        {Dialog::SkillBuilder, 19, "SkillBuilder", false},
        {Dialog::DailyMission, 20, "DailyMission", true},
    };
    // A dialog added without a row here fails the test at once.
    ASSERT_EQ(std::size(cases), static_cast<std::size_t>(GraphicGame::kDialogCount));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(static_cast<std::int32_t>(c.dialog), c.number);
        EXPECT_EQ(GraphicGame::FromNumber(c.number), c.dialog);
        EXPECT_EQ(GraphicGame::ScreenName(c.dialog), c.screen);
        EXPECT_EQ(GraphicGame::DimsBackground(c.dialog), c.dims);
    }
    // The numbers just outside the range give no dialog instead of an invalid enum value.
    EXPECT_FALSE(GraphicGame::FromNumber(21));
    EXPECT_FALSE(GraphicGame::FromNumber(-1));
}

// The main mine with a screen whose reports go to a sink the test reads.
class GraphicGameTest : public testing::Test {
protected:
    // The reporting object is swapped in after the mine has opened, so the tests start with an
    // empty list of screens.
    void SetUp() override {
        game = &h.StartGame();
        graphic = &game->GetGraphic();
        graphic->tracking = &tracking;
    }

    // Gives the reported screen names in the order they were sent. The name is the second
    // parameter of the event, and at() throws if an event carries fewer.
    std::vector<std::string> Screens() const {
        std::vector<std::string> screens;
        for (const auto& event : sink.events)
            if (event.name == "seasion_action") screens.push_back(event.parameters.at(1).second);
        return screens;
    }

    GameHarness h;
    // Declared before the tracking object, which is built from this sink and the harness's store.
    RecordingAnalyticsSink sink;
    Tracking tracking{sink, h.store};
    Controller* game = nullptr;
    GraphicGame* graphic = nullptr;
};

TEST_F(GraphicGameTest, OpeningDimsReportsOnceAndHoldsTheCamera) {
    graphic->ShowPopup(true, Dialog::Setting);
    EXPECT_TRUE(graphic->IsShown(Dialog::Setting));
    EXPECT_TRUE(graphic->popup.overlay.active);
    EXPECT_FALSE(graphic->CanDrag());
    EXPECT_TRUE(graphic->PopupIsShow());
    // Already open: nothing new to report.
    graphic->ShowPopup(true, Dialog::Setting);
    EXPECT_EQ(Screens(), std::vector<std::string>{"Setting"});

    graphic->ShowPopup(false, Dialog::Setting);
    EXPECT_FALSE(graphic->IsShown(Dialog::Setting));
    EXPECT_FALSE(graphic->popup.overlay.active);
    EXPECT_TRUE(graphic->CanDrag());
    EXPECT_FALSE(graphic->PopupIsShow());
    // Closing ends the shown state, so opening the dialog again counts as a new visit and is
    // reported a second time.
    graphic->ShowPopup(true, Dialog::Setting);
    EXPECT_EQ(Screens(), (std::vector<std::string>{"Setting", "Setting"}));
    ASSERT_EQ(sink.events.back().parameters.at(0).first, "first_seasion");
}

// Dimming and holding the camera are separate: these screens leave the overlay off, yet the mine
// behind them must not be dragged.
TEST_F(GraphicGameTest, FullScreensOpenWithoutDimmingAndMoreGamesReportsNothing) {
    for (Dialog dialog : {Dialog::Shop, Dialog::WorldMap, Dialog::Collectible, Dialog::SkillBuilder}) {
        graphic->ShowPopup(true, dialog);
        EXPECT_FALSE(graphic->popup.overlay.active) << GraphicGame::ScreenName(dialog);
        EXPECT_FALSE(graphic->CanDrag());
        graphic->ShowPopup(false, dialog);
    }
    EXPECT_EQ(Screens(), (std::vector<std::string>{"Shop", "WorldMap", "Collectibles", "SkillBuilder"}));
    // This dialog only dims. It is never marked as shown, and the list of reports stays at the
    // four screens before it.
    graphic->ShowPopup(true, Dialog::MoreGame);
    EXPECT_TRUE(graphic->popup.overlay.active);
    EXPECT_FALSE(graphic->IsShown(Dialog::MoreGame));
    EXPECT_EQ(Screens().size(), 4U);
}

// The inventory is still open under the shop, so closing the shop must not free the camera. Only
// closing the inventory, the last one open, does.
TEST_F(GraphicGameTest, TheShopOpenedFromTheInventoryKeepsTheMineStillWhenItCloses) {
    game->InventoryDisplay();
    graphic->ShowPopup(true, Dialog::Shop);
    graphic->ShowPopup(false, Dialog::Shop);
    EXPECT_FALSE(graphic->CanDrag());
    game->CloseInventoryPopup();
    EXPECT_TRUE(graphic->CanDrag());
}

TEST_F(GraphicGameTest, TheCameraSwitchReachesTheFrontEnd) {
    std::vector<bool> told;
    // Keeps every value told, repeats included, so the expected list also fixes how often the
    // front-end is called.
    graphic->onCanDrag = [&](bool value) { told.push_back(value); };
    game->ElevatorPropertyDisplay();
    h.Scene().confirm.ShowConfirm([] {}, "?");
    // The elevator popup is still open here, so closing the question must not report true. That
    // comes only when the elevator popup closes.
    h.Scene().confirm.CloseConfirm();
    game->CloseElevatorPopup();
    EXPECT_EQ(told, (std::vector<bool>{false, false, false, true}));
}

// The back key takes one thing at a time: an open question or popup is closed first, and only with
// nothing to close does it ask about quitting.
TEST_F(GraphicGameTest, TheBackKeyClosesThePopupsOrAsksWhetherToQuit) {
    game->ElevatorPropertyDisplay();
    graphic->BackKey();
    // The game's own flag and the screen's dialog state are held apart, and the back key has to
    // clear both.
    EXPECT_FALSE(game->IsElevatorPopupOpen());
    EXPECT_FALSE(graphic->IsShown(Dialog::Elevator));
    EXPECT_FALSE(graphic->PopupIsShow());
    EXPECT_TRUE(graphic->CanDrag());
    EXPECT_FALSE(graphic->ExitIsShow());

    // With nothing open it asks; asked already, it waits for the answer.
    graphic->BackKey();
    EXPECT_TRUE(graphic->ExitIsShow());
    EXPECT_TRUE(graphic->popup.exitPopup.active);
    EXPECT_TRUE(graphic->popup.overlay.active);
    EXPECT_EQ(h.LastEffect(), std::string(Constant::popup));
    graphic->BackKey();
    EXPECT_TRUE(graphic->ExitIsShow());
    // Answering no takes back the whole question: its flag, its popup and the overlay.
    graphic->popup.cancelButton.Click(false);
    EXPECT_FALSE(graphic->ExitIsShow());
    EXPECT_FALSE(graphic->popup.exitPopup.active);
    EXPECT_FALSE(graphic->popup.overlay.active);

    // A question of the game is answered "no" first.
    Confirm& confirm = h.Scene().confirm;
    confirm.ShowConfirm([] { FAIL() << "the back key said yes"; }, "Sure?");
    // The question closes without running its callback, and the same key press does not go on to
    // ask about quitting.
    graphic->BackKey();
    EXPECT_FALSE(confirm.IsShowing());
    EXPECT_FALSE(graphic->ExitIsShow());
}

// The collect popup is the exception to closing: the back key leaves it up and asks about quitting
// over it.
TEST_F(GraphicGameTest, WithTheCollectPopupUpTheBackKeyAsksWhetherToQuit) {
    graphic->ShowPopup(true, Dialog::Collect);
    graphic->BackKey();
    EXPECT_TRUE(graphic->IsShown(Dialog::Collect));
    EXPECT_TRUE(graphic->ExitIsShow());
    bool quit = false;
    // Replaces the real quit with a flag, so the click can be checked while the test goes on
    // running.
    graphic->quitApplication = [&] { quit = true; };
    graphic->popup.quitButton.Click(false);
    EXPECT_TRUE(quit);
}

TEST_F(GraphicGameTest, ClosingTheManagerPopupsGivesTheForcedAdItsChance) {
    // The three pointers are dereferenced on the next line, so the test stops here if one of them
    // is null.
    ASSERT_TRUE(Tracking::instance && RemoteController::instance && MyAdvertisement::instance);
    graphic->EnableForcedAds(*Tracking::instance, *RemoteController::instance, *MyAdvertisement::instance,
                             [] { return 1000.0; });
    // Forced ads only come to a mine of more than four shafts.
    game->SetCash(1e12);
    for (int i = 0; i < 5; ++i)
        game->UnlockMineShaftWithCash();
    // Checked before the counting starts, since a purchase that failed would leave the mine too
    // small for the counts below to mean anything.
    ASSERT_EQ(game->MineShafts().size(), 5U);

    // Neither of these closings may count: the manager popup was not open, and the settings are
    // not among the popups that give an ad its chance.
    graphic->ShowPopup(false, Dialog::Manager);
    graphic->ShowPopup(true, Dialog::Setting);
    graphic->ShowPopup(false, Dialog::Setting);
    EXPECT_EQ(graphic->ForceAdsCount(), 0);
    // Each of the three is really opened and then closed, adding one to the count, which goes from
    // 0 to 3.
    for (Dialog dialog : {Dialog::Manager, Dialog::Overview, Dialog::Inventory}) {
        graphic->ShowPopup(true, dialog);
        graphic->ShowPopup(false, dialog);
    }
    EXPECT_EQ(graphic->ForceAdsCount(), 3);
}

TEST_F(GraphicGameTest, TheSettingsShowTheMuteSwitches) {
    // Held by reference, so the checks after the click see the changed labels and icons.
    const GraphicGame::SettingPopup& settings = graphic->settingPopup;
    EXPECT_EQ(settings.musicLabel.text, "MUSIC ON");
    EXPECT_EQ(settings.soundLabel.text, "SOUND ON");
    game->SettingDisplay();
    // Only the music side may change. The sound icon is checked too, to show that the two switches
    // are independent.
    graphic->settingPopup.musicButton.Click(false);
    EXPECT_EQ(settings.musicLabel.text, "MUSIC OFF");
    EXPECT_EQ(settings.musicIcon, GraphicGame::offIcon);
    EXPECT_EQ(settings.soundIcon, GraphicGame::onIcon);
    graphic->settingPopup.closeButton.Click(false);
    EXPECT_FALSE(graphic->IsShown(Dialog::Setting));
}

TEST(GraphicGameStartTest, TheStoredMuteSwitchesShowWhenTheMineOpens) {
    GameHarness h;
    // Stored before the game starts, because the labels are checked as the opening mine sets them.
    // A stored 1 means muted, and the music, with nothing stored, stays on.
    h.store.SetInt(std::string(Sound::soundCheck), 1);
    Controller& game = h.StartGame();
    EXPECT_EQ(game.GetGraphic().settingPopup.soundLabel.text, "SOUND OFF");
    EXPECT_EQ(game.GetGraphic().settingPopup.musicLabel.text, "MUSIC ON");
}

TEST_F(GraphicGameTest, CurrencyLabelsAreTheSameEverywhere) {
    // The amount given is a change, not a new balance, so the cash already held is subtracted:
    // with 200 in hand the call adds 1300 and the balance is 1500.
    game->SetCash(1500 - game->GetCash());
    game->SetSuperCash(7);
    EXPECT_EQ(graphic->mainScreen.cash.text, "1.5K");
    EXPECT_EQ(graphic->shopPopup.cash.text, "1.5K");
    EXPECT_EQ(graphic->worldMap.cash.text, "1.5K");
    EXPECT_EQ(game->cashLabel.text, "1.5K");
    EXPECT_EQ(graphic->mainScreen.superCash.text, "7");
    EXPECT_EQ(graphic->shopPopup.superCash.text, "7");

    // 600 shows as it is and its double, 1200, in the short form 1.2K. The time is in seconds, so
    // 3600 reads 1h.
    graphic->OfflineCashDisplay(600);
    graphic->OfflineTimeDisplay(3600);
    EXPECT_EQ(graphic->collectPopup.offlineCash.text, "600");
    EXPECT_EQ(graphic->collectPopup.doubleOfflineCash.text, "1.2K");
    EXPECT_EQ(graphic->collectPopup.offlineTime.text, "1h");
    // Once the doubling has been granted, the offer to double is hidden and only the claim button
    // is left.
    graphic->DoubleIdleCashRewardedDisplay();
    EXPECT_TRUE(graphic->collectPopup.claimButtonView.active);
    EXPECT_FALSE(graphic->collectPopup.doubleButtonView.active);
    // The label shows five times the amount given: 300 * 5 = 1500, or 1.5K.
    graphic->CashPiggyBankDisplay(300);
    EXPECT_EQ(graphic->piggyBankPopup.fiveFoldCash.text, "1.5K");
}

TEST_F(GraphicGameTest, SupportWithoutAVideoIsRefusedWithANotice) {
    // With no ad service set, the request must be turned down with a notice and its sound instead
    // of using the null pointer.
    graphic->ads = nullptr;
    graphic->SupportUsAds();
    EXPECT_EQ(game->GetNotify().label.text, "No video rewarded.");
    EXPECT_EQ(h.LastEffect(), std::string(Constant::notification));
}

} // namespace
