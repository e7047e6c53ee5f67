// Spending in the main mine: the upgrade popups' offers, buying levels with their milestone
// bonus, and unlocking a shaft for super cash after the question.
#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/Constant.h"
#include "core/Model.h"
#include "core/Rounding.h"
#include "core/Utilities.h"
#include "game/Controller.h"
#include "mine/Elevator.h"
#include "mine/MineShaft.h"
#include "mine/Warehouse.h"
#include "support/GameHarness.h"
#include "ui/Confirm.h"
#include "ui/GraphicGame.h"

namespace {

using testing_support::GameHarness;

// A game past the tutorial with `shafts` shafts, the first at `firstShaftLevel`.
Database::Data SavedGame(GameHarness& h, std::int32_t shafts, double cash, std::int32_t firstShaftLevel = 1) {
    // The seed is fixed, so whatever the model draws from it comes out the same on every run.
    engine::SeededRandom random(1);
    Model model(h.setting, random);
    Database::Data data;
    data.Initialize();
    data.cash = cash;
    Database::Mine mine;
    mine.Initialize();
    mine.fenceIndex = h.setting.mineShaft.barrierUnlockStep;
    // Walking and carrying distances come from the harness layout and not from literals, so the
    // saved stations follow a change of the layout.
    const float walk = h.layout.shaft.exploitedPoint.x - h.layout.shaft.gatheringPoint.x;
    // The model is given the levels to add to level 1, and only the first shaft gets any: a
    // `firstShaftLevel` of 9 passes 8 and the shaft comes out at level 9.
    for (std::int32_t floor = 0; floor < shafts; ++floor)
        mine.mineShaft.push_back(model.GetMineShaftProperty(walk, floor, 1, floor == 0 ? firstShaftLevel - 1 : 0, 1));
    const float offset = h.setting.mineShaft.mineShaftOffset;
    // With no shafts the length still counts as one offset, so the elevator never gets a zero
    // length from the shaft count.
    mine.elevator = model.GetElevatorProperty(offset * static_cast<float>(std::max(1, shafts)), 1, 3);
    const float carry = h.layout.warehouse.gatheringPoint.x - h.layout.warehouse.exploitedPoint.x;
    mine.warehouse = model.GetWarehouseProperty(carry, 1, 0);
    data.mine = {mine};
    // The tutorial step lives in the store and not in the returned data, so this helper changes
    // the harness even before the result is saved. Call it before StartGame.
    h.store.SetInt("Tutorial", 100);
    return data;
}

// Counts over everything recorded since the harness was made, so a test that cares about one
// action takes the count before it and compares afterwards.
int Plays(const GameHarness& h, const std::string& clip) {
    return static_cast<int>(std::count_if(h.audio.calls.begin(), h.audio.calls.end(), [&](const auto& call) {
        return call.what == "effect" && call.clip == clip;
    }));
}

// The elevator popup's offer for each step choice, with cash for a given number of levels: the
// choice is priced and offered as it is, even when the cash falls short; "as many as
// affordable" offers what the cash buys, and one level when it buys none.
TEST(UpgradeTest, TheStepChoiceDecidesTheOfferWhateverTheCash) {
    // `choice` is the step picked in the popup, with 0 for "as many as affordable"; `enabled` says
    // whether the cash covers the offer, and so whether a purchase goes through.
    struct Case {
        std::int32_t choice;
        std::int32_t affordable;
        std::int32_t offered;
        bool enabled;
    };
    // The last case picks 7, which is none of the button steps 1, 10 and 50. It gets the same
    // offer as 0: cash for three levels offers three.
    for (const Case& c : {Case{50, 3, 50, false}, Case{0, 0, 1, false}, Case{0, 3, 3, true}, Case{10, 12, 10, true},
                          Case{1, 0, 1, false}, Case{7, 3, 3, true}}) {
        SCOPED_TRACE(testing::Message() << "choice " << c.choice << ", cash for " << c.affordable << " levels");
        // Each case has its own harness, so a level bought in one case cannot shift the prices in
        // the next.
        GameHarness h;
        h.Save(SavedGame(h, 1, 0));
        Controller& game = h.StartGame();
        Model& model = h.Scene().model;
        const std::int32_t level = game.GetElevator().Property().level;
        // Halfway between the price of `affordable` levels and one more.
        const double cash = (model.GetUpgradePrice(0, level, c.affordable, Position::Elevator) +
                             model.GetUpgradePrice(0, level, c.affordable + 1, Position::Elevator)) /
                            2;
        // The midpoint keeps the affordable count clear of rounding: for 3, three levels fit with
        // cash to spare and a fourth is out of reach by the same amount. For 0, the cash falls
        // short of even one.
        game.SetCash(cash);
        game.ElevatorPropertyDisplay();
        game.SetUpgradeElevatorStep(c.choice);

        const GraphicGame::ElevatorPopup& popup = game.GetGraphic().elevatorPopup;
        EXPECT_EQ(game.TargetUpgradeStep(), c.offered);
        EXPECT_EQ(popup.upgradeLevel.text, fmt::format("x{} Level", c.offered));
        const double price = model.GetUpgradePrice(0, level, c.offered, Position::Elevator);
        EXPECT_EQ(popup.upgradePrice.text, Utilities::ConvertCash(price));
        EXPECT_EQ(popup.upgradeButton.IsInteractable(), c.enabled);

        // Called whether or not the button is enabled, so the refusal has to come from the
        // controller itself: a short offer leaves both level and cash as they were.
        game.UpgradeElevator();
        EXPECT_EQ(game.GetElevator().Property().level, c.enabled ? level + c.offered : level);
        EXPECT_EQ(game.GetCash(), c.enabled ? cash - price : cash);
    }
}

TEST(UpgradeTest, ThePopupFollowsTheCashAndHighlightsTheChosenStep) {
    GameHarness h;
    h.Save(SavedGame(h, 1, 0));
    Controller& game = h.StartGame();
    GraphicGame& graphic = game.GetGraphic();
    game.ElevatorPropertyDisplay();
    EXPECT_TRUE(graphic.IsShown(GraphicGame::Dialog::Elevator));
    // The highlight is a position among the choices, not a number of levels: 0 stands for one
    // level, 2 for fifty and 3 for as many as affordable.
    EXPECT_EQ(graphic.elevatorPopup.highlightedStep, 0);
    game.SetUpgradeElevatorStep(0);
    EXPECT_EQ(graphic.elevatorPopup.highlightedStep, 3);
    EXPECT_FALSE(graphic.elevatorPopup.upgradeButton.IsInteractable());

    const std::int32_t level = game.GetElevator().Property().level;
    // The extra 0.5 guards the fifth level against rounding without reaching the sixth. Setting
    // the cash is enough to refresh the open popup; nothing is chosen again before the checks.
    game.SetCash(h.Scene().model.GetUpgradePrice(0, level, 5, Position::Elevator) + 0.5);
    EXPECT_EQ(game.TargetUpgradeStep(), 5);
    EXPECT_EQ(graphic.elevatorPopup.upgradeLevel.text, "x5 Level");
    EXPECT_TRUE(graphic.elevatorPopup.upgradeButton.IsInteractable());

    // The step buttons choose, left to right: 1, 10, 50.
    graphic.elevatorPopup.stepButtons[2].Click(false);
    // The chosen step and the offered step are two values. They agree here because 50 is offered
    // as it is, although the cash buys only five.
    EXPECT_EQ(game.UpgradeElevatorStep(), 50);
    EXPECT_EQ(graphic.elevatorPopup.highlightedStep, 2);
    EXPECT_EQ(game.TargetUpgradeStep(), 50);

    // Opening another station's popup closes this one: they share the offered step.
    game.WarehousePropertyDisplay();
    EXPECT_FALSE(game.IsElevatorPopupOpen());
    EXPECT_FALSE(graphic.IsShown(GraphicGame::Dialog::Elevator));
    // The shared offer now belongs to the warehouse and is one level; the elevator's 50 must not
    // carry over into it.
    EXPECT_EQ(game.TargetUpgradeStep(), 1);
    graphic.warehousePopup.closeButton.Click(false);
    EXPECT_FALSE(game.IsWarehousePopupOpen());
    EXPECT_FALSE(graphic.PopupIsShow());
    // Nothing is bought without an open popup.
    game.UpgradeWarehouse();
    EXPECT_EQ(game.GetWarehouse().Property().level, 1);
}

TEST(UpgradeTest, TenLevelsFromNinePayBothMilestonesPassed) {
    GameHarness h;
    // Each pair is a level and the super cash it pays. Going from 9 to 19 passes 10 and 15, so it
    // pays 2 + 3 = 5. The list is set before SavedGame, which builds its model from this setting.
    h.setting.mineShaft.nextBoostAtLevel = {{10, 2}, {15, 3}, {25, 1}};
    h.Save(SavedGame(h, 1, 1e9, 9));
    Controller& game = h.StartGame();
    GraphicGame& graphic = game.GetGraphic();
    MineShaft& shaft = *game.MineShafts()[0];
    ASSERT_EQ(shaft.Property().level, 9);
    const std::int32_t totalLevel = game.Data().totalLevel;

    shaft.levelButton.Click(false);
    ASSERT_TRUE(game.IsMineShaftPopupOpen());
    game.SetUpgradeMineShaftStep(10);
    GraphicGame::MineShaftPopup& popup = graphic.mineShaftPopup;
    EXPECT_EQ(popup.bonusSuperCash.text, "+5");
    EXPECT_TRUE(popup.bonusSuperCash.active);
    EXPECT_EQ(popup.level.text, "Level 9");
    // The next boost is measured from the level held, 9, while the bonus above sums the milestones
    // passed by the whole offer.
    EXPECT_EQ(popup.nextBoost.text, "Next boost at level 10");

    const double price = h.Scene().model.GetUpgradePrice(0, 9, 10, Position::MineShaft);
    const int bonusSounds = Plays(h, std::string(Constant::bonus));
    popup.upgradeButton.Click(false);
    EXPECT_EQ(shaft.Property().level, 19);
    EXPECT_EQ(game.GetSuperCash(), 5);
    // Two milestones passed in one purchase make one bonus sound, and the upgrade sound comes
    // after it.
    EXPECT_EQ(Plays(h, std::string(Constant::bonus)), bonusSounds + 1);
    EXPECT_EQ(h.LastEffect(), std::string(Constant::upgrade));
    EXPECT_EQ(game.GetCash(), 1e9 - price);
    EXPECT_EQ(game.Data().totalLevel, totalLevel + 10);
    EXPECT_EQ(popup.upgradeEffect.starts, 1);
    // Its super cash flashes by the counter.
    const SCBonus& flash = h.Scene().superCashBonus;
    EXPECT_TRUE(flash.target.active);
    EXPECT_EQ(flash.superCashLabel.text, "+5");

    // The popup now offers 19 -> 29: past 25, on the way from 15 to 25.
    EXPECT_EQ(popup.level.text, "Level 19");
    EXPECT_EQ(popup.nextBoost.text, "Next boost at level 25");
    EXPECT_EQ(popup.bonusSuperCash.text, "+1");
    // Level 19 is 4 of the 10 levels between 15 and 25, so the bar fills 0.4 of its full width of
    // 300.
    EXPECT_FLOAT_EQ(popup.currentBar.width, 120);
    // Level 29 would be 14 tenths of the way, or 420, so the preview stops at the full width.
    EXPECT_FLOAT_EQ(popup.previewBar.width, 300);

    // Past the last milestone there is no next boost; levels that pass none pay nothing.
    game.SetUpgradeMineShaftStep(50);
    game.UpgradeMineShaft();
    // From 19 to 69 only the milestone at 25 is passed, which adds 1 to the 5 already paid.
    EXPECT_EQ(game.GetSuperCash(), 6);
    // The second flash follows the first.
    h.RunSeconds(SCBonus::kDuration + 0.1);
    EXPECT_EQ(flash.superCashLabel.text, "+1");
    EXPECT_EQ(popup.nextBoost.text, "Boost Maximium");
    EXPECT_FALSE(popup.bonusSuperCash.active);
    // Without a next milestone there is no span to measure a level against, so both bars stay
    // full.
    EXPECT_FLOAT_EQ(popup.currentBar.width, 300);
    EXPECT_FLOAT_EQ(popup.previewBar.width, 300);
}

TEST(UpgradeTest, ADiscountShowsTheRoundedPriceAndChargesTheExactOne) {
    GameHarness h;
    Database::Data data = SavedGame(h, 1, 1e6);
    Profile manager;
    manager.assign = true;
    manager.position = Position::Elevator;
    manager.skill = Skill::UpgradeCost;
    manager.effective = 20;
    manager.maintain = 60;
    manager.cooldown = 60;
    manager.experience = Experience::Senior;
    data.mine[0].profile = {manager};
    h.Save(data);
    Controller& game = h.StartGame();
    Elevator& elevator = game.GetElevator();
    // The skill is started before the popup opens, so the offer is priced with it. The boost it
    // leaves, 20, is a percentage off the price.
    elevator.ManagerSkill();
    ASSERT_EQ(elevator.Boosts().upgradeCost, 20);

    const std::int32_t level = elevator.Property().level;
    const double price = h.Scene().model.GetUpgradePrice(0, level, 1, Position::Elevator);
    // Keep this order of operations: the cash check below compares doubles exactly, and `price *
    // 0.8` could differ in the last bit. A price of 101 would give 101 - 20.2 = 80.8, shown as 81.
    const double discounted = price + (price / -100) * 20;
    // The balance gives this level a discounted price with a fraction, or the test shows nothing.
    ASSERT_NE(discounted, RoundEven(discounted));

    game.ElevatorPropertyDisplay();
    EXPECT_EQ(game.GetGraphic().elevatorPopup.upgradePrice.text, Utilities::ConvertCash(RoundEven(discounted)));
    game.UpgradeElevator();
    EXPECT_EQ(game.GetCash(), 1e6 - discounted);
    EXPECT_EQ(elevator.Property().level, level + 1);
}

// Two shafts and no cash, so the next shaft is the third and only super cash can pay for it. Each
// test calls Start first; until then `game` is null and `cost` is 0.
class SuperCashUnlockTest : public testing::Test {
protected:
    void Start(std::int32_t superCash) {
        Database::Data data = SavedGame(h, 2, 0);
        data.superCash = superCash;
        h.Save(data);
        game = &h.StartGame();
        // Floors count from 0, so 2 is the third shaft. The price also depends on the idle cash,
        // so it is read from the started game.
        cost = h.Scene().model.GetMineShaftPriceWithSuperCash(2, game->GetIdleCash());
    }

    GameHarness h;
    Controller* game = nullptr;
    std::int32_t cost = 0;
};

TEST_F(SuperCashUnlockTest, TooLittleSuperCashIsRefusedWithoutAsking) {
    Start(0);
    // If the shaft cost nothing, a balance of 0 would be enough and the refusal below would not be
    // tested.
    ASSERT_GT(cost, 0);
    game->unlockSuperCashButton.Click(false);
    EXPECT_EQ(game->GetNotify().label.text, "Not enough super cash.");
    EXPECT_EQ(h.LastEffect(), std::string(Constant::notification));
    EXPECT_FALSE(h.Scene().confirm.IsShowing());
    EXPECT_EQ(game->MineShafts().size(), 2U);
}

TEST_F(SuperCashUnlockTest, OnlyAYesSpendsTheSuperCash) {
    Start(1000);
    Confirm& confirm = h.Scene().confirm;
    game->UnlockMineShaftWithSuperCash();
    ASSERT_TRUE(confirm.IsShowing());
    EXPECT_EQ(confirm.content.text,
              fmt::format("Do you want to unlock mine shaft for <color=#5CEC1FFF>{}</color> super cash?", cost));
    EXPECT_FALSE(game->GetGraphic().CanDrag());
    confirm.noButton.Click(false);
    EXPECT_FALSE(confirm.IsShowing());
    EXPECT_TRUE(game->GetGraphic().CanDrag());
    EXPECT_EQ(game->MineShafts().size(), 2U);
    EXPECT_EQ(game->GetSuperCash(), 1000);

    game->UnlockMineShaftWithSuperCash();
    confirm.yesButton.Click(false);
    EXPECT_FALSE(confirm.IsShowing());
    EXPECT_EQ(game->MineShafts().size(), 3U);
    EXPECT_EQ(game->GetSuperCash(), 1000 - cost);
    // The new shaft must reach the data as well as the running game, or the two would disagree
    // about the number of floors.
    EXPECT_EQ(game->Data().mine[0].mineShaft.size(), 3U);
    EXPECT_EQ(game->GetCash(), 0);
}

TEST_F(SuperCashUnlockTest, AYesAfterTheMineChangedBuildsNothingMore) {
    Start(1000);
    game->UnlockMineShaftWithSuperCash();
    // Meanwhile the player buys that very shaft for cash.
    game->SetCash(1e9);
    game->UnlockMineShaftWithCash();
    ASSERT_EQ(game->MineShafts().size(), 3U);
    // This answers the question asked before the cash purchase. Its shaft, the third, already
    // stands, so the answer must neither build a fourth nor take super cash.
    h.Scene().confirm.ApplyConfirm();
    EXPECT_EQ(game->MineShafts().size(), 3U);
    EXPECT_EQ(game->GetSuperCash(), 1000);
}

} // namespace
