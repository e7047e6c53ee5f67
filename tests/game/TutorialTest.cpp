// The first-run tutorial in the running main mine: its steps driven by the mine's own buttons,
// its progress across a restart, the managers' steps and their cash, and what it holds back.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/Database.h"
#include "game/GameScene.h"
#include "mine/MineShaft.h"
#include "support/GameHarness.h"

namespace {

using testing_support::GameHarness;

std::int64_t Stored(const GameHarness& h) { return h.store.GetInt("Tutorial", 0); }

// Runs the mine until `done`, for at most a minute of play.
void RunUntil(GameHarness& h, const std::function<bool()>& done) {
    for (int frame = 0; frame < 60 * 60 && !done(); ++frame)
        h.RunFrames(1);
    ASSERT_TRUE(done()) << "the mine never got there";
}

// Plays a new game through the first four steps with the mine's buttons, as the arrows ask.
void PlayFirstFourSteps(GameHarness& h) {
    Controller& game = h.StartGame();
    GameScene& scene = h.Scene();
    game.unlockButton.Click(false);
    ASSERT_EQ(Stored(h), 1);
    ASSERT_EQ(scene.tutorial.ArrowStep(), 2);
    MineShaft& shaft = *game.MineShafts().at(0);
    shaft.appointButton.Click(false);
    EXPECT_FALSE(scene.tutorial.ArrowShown(2)) << "the tap hides the arrow while the miners work";
    EXPECT_FALSE(scene.elevator.assistantObject.active);
    RunUntil(h, [&] { return shaft.appointButton.IsInteractable(); });
    ASSERT_EQ(Stored(h), 2);
    EXPECT_TRUE(scene.elevator.assistantObject.active) << "the operator comes out with step 2";
    EXPECT_TRUE(scene.warehouse.transporterList.empty());
    EXPECT_EQ(scene.tutorial.ArrowStep(), 3);
    scene.elevator.appointButton.Click(false);
    RunUntil(h, [&] { return scene.elevator.appointButton.IsInteractable(); });
    ASSERT_EQ(Stored(h), 3);
    EXPECT_EQ(static_cast<std::int32_t>(scene.warehouse.transporterList.size()), scene.warehouse.Property().transporter)
        << "the transporters arrive with step 3";
    EXPECT_EQ(scene.tutorial.ArrowStep(), 4);
    scene.warehouse.appointButton.Click(false);
    RunUntil(h, [&] { return scene.warehouse.appointButton.IsInteractable(); });
    ASSERT_EQ(Stored(h), 4);
    EXPECT_EQ(scene.tutorial.ArrowStep(), 5);
}

TEST(TutorialTest, QuittingAfterStepFourResumesAtStepFiveWithNoEarlierArrow) {
    Database::Data stored;
    std::int64_t progress = 0;
    {
        GameHarness first;
        EXPECT_EQ(first.StartGame().GetCash(), 50) << "a new game";
        EXPECT_EQ(first.Scene().tutorial.ArrowStep(), 1);
        PlayFirstFourSteps(first);
        first.app.Quit();
        stored = first.Stored();
        progress = Stored(first);
    }
    GameHarness second;
    second.Save(stored);
    second.store.SetInt("Tutorial", progress);
    second.StartGame();
    const Tutorial& tutorial = second.Scene().tutorial;
    EXPECT_EQ(tutorial.ArrowStep(), 5);
    for (int step = 1; step <= 8; ++step)
        EXPECT_EQ(tutorial.ArrowShown(step), step == 5) << "step " << step;
    // What the first steps brought stays: the operator and the transporters.
    EXPECT_TRUE(second.Scene().elevator.assistantObject.active);
    EXPECT_FALSE(second.Scene().warehouse.transporterList.empty());

    // Step 5 opens the shaft's popup, step 6 buys a level in it.
    MineShaft& shaft = *second.Game().MineShafts().at(0);
    shaft.levelButton.Click(false);
    EXPECT_EQ(Stored(second), 5);
    EXPECT_EQ(tutorial.ArrowStep(), 6);
    second.Game().SetCash(1000);
    second.Scene().graphic.mineShaftPopup.upgradeButton.Click(false);
    EXPECT_EQ(Stored(second), 6);
    EXPECT_EQ(shaft.Property().level, 2);
}

// A saved game of one shaft with `cash`, the tutorial at `step`.
GameHarness& Begin(GameHarness& h, std::int64_t step, double cash) {
    Database::Data data;
    data.Initialize();
    data.cash = cash;
    h.Save(data);
    h.store.SetInt("Tutorial", step);
    h.StartGame();
    h.Game().UnlockMineShaftWithCash();
    h.Game().SetCash(cash - h.Game().GetCash());
    return h;
}

TEST(TutorialTest, TheManagersStepsStartFromTheirPopupsWithOneHundredSixtyCash) {
    struct Case {
        std::int64_t step;
        double cash;
        bool arrow;
    };
    for (const Case c : {Case{6, 159, false}, Case{6, 160, true}, Case{6, 1e9, true}, Case{7, 159, false},
                         Case{7, 160, true}, Case{5, 1e9, false}}) {
        SCOPED_TRACE(testing::Message() << "tutorial " << c.step << ", cash " << c.cash);
        GameHarness h;
        // The step before was just done, with no change of cash since.
        Begin(h, c.step - 1, c.cash);
        h.store.SetInt("Tutorial", c.step);
        GameScene& scene = h.Scene();
        const std::int32_t managers = static_cast<std::int32_t>(c.step) + 1;
        ASSERT_FALSE(scene.tutorial.ArrowShown(managers));
        GUIButton& level = c.step == 7 ? scene.warehouse.levelButton : scene.elevator.levelButton;
        level.Click(false);
        EXPECT_EQ(scene.tutorial.ArrowShown(managers), c.arrow);
        EXPECT_EQ(scene.tutorial.ManagerButtonShown(c.step == 7 ? Position::Warehouse : Position::Elevator), c.arrow);
    }
    // While playing, the cash that reaches 160 is enough.
    GameHarness h;
    Begin(h, 6, 159);
    EXPECT_FALSE(h.Scene().tutorial.ArrowShown(7));
    EXPECT_FALSE(h.Scene().tutorial.ManagerButtonShown(Position::Elevator));
    h.Game().SetCash(1);
    EXPECT_TRUE(h.Scene().tutorial.ArrowShown(7));
}

TEST(TutorialTest, HiringTheElevatorsManagerCompletesStepSevenOnlyAtStepSixWithItsArrow) {
    struct Case {
        std::int64_t step;
        double cash;
        std::int64_t after;
    };
    // 150 cash buys the manager but shows no arrow.
    for (const Case c :
         {Case{6, 1000, 7}, Case{6, 150, 6}, Case{5, 1000, 5}, Case{7, 1000, 7}, Case{8, 1000, 8}, Case{0, 1000, 0}}) {
        SCOPED_TRACE(testing::Message() << "tutorial " << c.step << ", cash " << c.cash);
        GameHarness h;
        Begin(h, c.step, c.cash);
        GameScene& scene = h.Scene();
        scene.manager.ManagerPropertyDisplay(scene.elevator);
        scene.manager.HireManager(false);
        ASSERT_NE(scene.elevator.Profiles(), nullptr) << "the manager was hired";
        EXPECT_EQ(Stored(h), c.after);
        EXPECT_FALSE(scene.tutorial.ArrowShown(7));
    }
}

TEST(TutorialTest, AssigningTheWarehousesManagerCompletesStepEightOnlyWithItsArrow) {
    struct Case {
        std::int64_t step;
        double cash;
        std::int64_t after;
        bool dailyGift;
    };
    for (const Case c : {Case{7, 1000, 8, true}, Case{7, 159, 7, false}, Case{6, 1000, 6, false}}) {
        SCOPED_TRACE(testing::Message() << "tutorial " << c.step << ", cash " << c.cash);
        GameHarness h;
        Begin(h, c.step, c.cash);
        GameScene& scene = h.Scene();
        scene.manager.ManagerPropertyDisplay(scene.warehouse);
        EXPECT_EQ(scene.tutorial.ArrowShown(8), c.after == 8);
        // Below 160 the warehouse's price of 150 is still paid: the hire is real, the step is not.
        scene.manager.HireManager(false);
        ASSERT_NE(scene.warehouse.Profiles(), nullptr) << "the manager was hired";
        EXPECT_EQ(Stored(h), c.after);
        EXPECT_EQ(scene.tutorial.DailyGiftShown(), c.dailyGift);
        // The gift calendar's button comes out with the end of the tutorial, not at the next start.
        EXPECT_EQ(scene.dailyGifts.dailyButton.active, c.dailyGift);
    }
}

TEST(TutorialTest, ProgressNeverGoesBackAndAFinishedTutorialShowsNothing) {
    for (const std::int64_t step : {8, 100}) {
        SCOPED_TRACE(testing::Message() << "tutorial " << step);
        GameHarness h;
        Begin(h, step, 1e6);
        GameScene& scene = h.Scene();
        EXPECT_EQ(scene.tutorial.ArrowStep(), 0);
        EXPECT_TRUE(scene.tutorial.DailyGiftShown());
        EXPECT_TRUE(scene.elevator.assistantObject.active);
        h.Game().unlockButton.Click(false);
        scene.tutorial.StepDone(3);
        EXPECT_EQ(Stored(h), step);
    }
}

} // namespace
