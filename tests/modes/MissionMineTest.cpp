// The daily mission mine played through the whole app: it starts fresh from the mission's
// balance, completes when the difficulty's shafts reach the highest level, pays the reward fixed
// at the start into the main save in one write, and a game closed or killed at any point comes
// back with the mission still started, or with the reward paid exactly once.

#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/Utilities.h"
#include "mine/Elevator.h"
#include "mine/Manager.h"
#include "mine/MineShaft.h"
#include "mine/Warehouse.h"
#include "support/MissionHarness.h"

namespace {

using testing_support::MissionHarness;

// The main save begins with 1000 cash and 10 super cash, so one reward makes 13345 and 17 and a
// doubled one 25690 and 24. A reward lost or paid too often therefore shows in the balance.
constexpr double kCashBonus = 12345;
constexpr std::int32_t kSuperCashBonus = 7;

// One visit to the mission mine. The harness owns the app and its store, and scene points into it,
// so once the app has moved on to another scene only h may be used.
struct Opened {
    MissionHarness h;
    mission::Scene* scene = nullptr;

    // The started mission is saved before the scene is entered, because the visit takes its
    // difficulty and its reward from the save.
    explicit Opened(MissionTYPE type = MissionTYPE::Beginner) {
        h.Save(MissionHarness::StartedMission(type, kCashBonus, kSuperCashBonus));
        scene = &h.EnterMission();
    }
    mission::Controller& Mine() { return scene->controller; }

    // Opens shafts until the mission has them all (or the cash runs out).
    void UnlockAll() {
        for (std::int32_t i = 0; i < Mine().UnlockCondition(); ++i)
            Mine().UnlockMineShaft();
    }
    // Buys as many levels as the cash allows for one shaft.
    void UpgradeToTop(MineShaft& shaft) {
        // Displaying a shaft selects it for the upgrade. Step 0 means as many levels as can be
        // paid for, so with plenty of cash one purchase reaches the top. The popup is left open.
        Mine().MineShaftPropertiesDisplay(shaft);
        Mine().SetUpgradeMineShaftStep(0);
        Mine().UpgradeMineShaft();
    }
    // Starts from the first shaft on every call. A shaft already at the top has nothing more to
    // buy, so a later call with a higher count only works on the shafts not finished yet.
    void FinishShafts(std::int32_t count) {
        for (std::int32_t i = 0; i < count; ++i)
            UpgradeToTop(*Mine().MineShafts()[static_cast<std::size_t>(i)]);
    }
};

TEST(MissionMineTest, EveryVisitStartsFreshFromTheMissionsBalance) {
    // Each difficulty gets its own app and store, so nothing carries over from one to the next.
    for (MissionTYPE type : {MissionTYPE::Beginner, MissionTYPE::Intermediate, MissionTYPE::Advanced}) {
        Opened o(type);
        const mission::Configuration& config = o.h.configuration;
        const std::int32_t needed = config.FindMission(type)->unlockMineCondition;
        SCOPED_TRACE(std::string(enums::Name(type)));
        EXPECT_EQ(o.Mine().GetCash(), config.general.startCash);
        EXPECT_TRUE(o.Mine().MineShafts().empty());
        EXPECT_EQ(o.scene->elevator.Property().level, 1);
        EXPECT_EQ(o.scene->warehouse.Property().level, 1);
        // The comparison adds 1 as a number: a first boost set at level 1 or below is already
        // earned by a new warehouse and gives one transporter more than the base count.
        EXPECT_EQ(o.scene->warehouse.transporterList.size(),
                  static_cast<std::size_t>(config.warehouse.box + (config.warehouse.boxBoostAtLevel.front() <= 1)));
        EXPECT_EQ(o.Mine().UnlockCondition(), needed);
        EXPECT_EQ(o.scene->missionGraphic.conditionLabel.text, "0/" + std::to_string(needed));
        // The walls below: a ten-shaft mission opens the first, a fifteen-shaft one both.
        EXPECT_EQ(o.Mine().barrierGroup[0].active, needed != 10 && needed != 15);
        EXPECT_EQ(o.Mine().barrierGroup[1].active, needed != 15);
        EXPECT_EQ(o.scene->graphic.mainScreen.cash.text, Utilities::ConvertCash(config.general.startCash));
    }
}

TEST(MissionMineTest, ShaftsOpenBelowEachOtherUntilTheMissionHasThemAll) {
    Opened o;
    mission::Controller& mine = o.Mine();
    // Short of cash: nothing is bought.
    mine.SetCash(-mine.GetCash());
    mine.UnlockMineShaft();
    EXPECT_TRUE(mine.MineShafts().empty());
    EXPECT_FALSE(mine.unlockButton.IsInteractable());

    mine.SetCash(1e30);
    const std::int32_t needed = mine.UnlockCondition();
    for (std::int32_t i = 0; i < needed; ++i) {
        // Prices go by the number of shafts already open, so the first one is priced at 0.
        const double price = o.scene->system.GetMineShaftUnlockPrice(i);
        const double before = mine.GetCash();
        mine.UnlockMineShaft();
        EXPECT_DOUBLE_EQ(mine.GetCash(), before - price);
        ASSERT_EQ(mine.MineShafts().size(), static_cast<std::size_t>(i + 1));
        if (i > 0) {
            // The first shaft has none above it to measure from; each later one lies exactly one
            // offset below its neighbour.
            EXPECT_FLOAT_EQ(mine.MineShafts()[i - 1]->transform.position.y - mine.MineShafts()[i]->transform.position.y,
                            o.h.configuration.mineShaft.mineShaftOffset);
        }
        // The marker for the next shaft stays as long as one is still owed and goes with the
        // purchase of the last.
        EXPECT_EQ(mine.barrier.active, i + 1 < needed);
    }
    // The marker has gone: no shaft is built past the mission's.
    mine.UnlockMineShaft();
    EXPECT_EQ(mine.MineShafts().size(), static_cast<std::size_t>(needed));
    EXPECT_EQ(o.scene->elevator.floorBoards.size(), 0U);
}

TEST(MissionMineTest, TheUpgradePopupStopsAtTheHighestLevel) {
    Opened o;
    mission::Controller& mine = o.Mine();
    mine.SetCash(1e30);
    mine.UnlockMineShaft();
    MineShaft& shaft = *mine.MineShafts().front();
    const std::int32_t top = o.h.configuration.mineShaft.maxLevel;
    GraphicGame::UpgradePopup& popup = o.scene->graphic.mineShaftPopup;

    // Three levels below the top, a step of 10 shows the price of 10 levels and cannot be bought.
    mine.MineShaftPropertiesDisplay(shaft);
    mine.SetUpgradeMineShaftStep(1);
    // The shaft starts at level 1 and the loop buys top - 4 single levels, which leaves it at top
    // - 3.
    for (std::int32_t level = 1; level < top - 3; ++level)
        mine.UpgradeMineShaft();
    ASSERT_EQ(shaft.Property().level, top - 3);
    mine.SetUpgradeMineShaftStep(10);
    EXPECT_EQ(popup.upgradePrice.text,
              Utilities::ConvertCash(o.scene->system.GetUpgradePrice(top - 3, 10, Position::MineShaft, 0)));
    EXPECT_FALSE(popup.upgradeButton.IsInteractable());
    // Called directly, past the disabled button: the controller itself must refuse a step that
    // overshoots the top, and must not buy the three levels that would fit.
    mine.UpgradeMineShaft();
    EXPECT_EQ(shaft.Property().level, top - 3);
    // As many as affordable never offers more than the levels left.
    mine.SetUpgradeMineShaftStep(0);
    // The cash would pay for far more, so the 3 comes from the levels left: top - (top - 3).
    EXPECT_EQ(mine.TargetUpgradeStep(), 3);
    mine.UpgradeMineShaft();
    EXPECT_EQ(shaft.Property().level, top);
    // At the top: nothing more to buy.
    mine.MineShaftPropertiesDisplay(shaft);
    EXPECT_EQ(popup.upgradeLevel.text, "Max");
    EXPECT_EQ(popup.nextBoost.text, "Boost Maximium");
    EXPECT_EQ(popup.upgradePrice.text, "0");
    EXPECT_FALSE(popup.upgradeButton.IsInteractable());
    mine.UpgradeMineShaft();
    EXPECT_EQ(shaft.Property().level, top);
}

TEST(MissionMineTest, TheMissionCompletesWithTheLastRequiredShaftAndPaysTheRewardInOneWrite) {
    Opened o;
    mission::Controller& mine = o.Mine();
    mine.SetCash(1e30);
    o.UnlockAll();
    const std::int32_t needed = mine.UnlockCondition();
    // All shafts are open but one is still low, so neither opening them nor finishing most of them
    // completes the mission.
    o.FinishShafts(needed - 1);
    EXPECT_FALSE(mine.MissionComplete());
    EXPECT_EQ(o.scene->missionGraphic.conditionLabel.text, std::to_string(needed - 1) + "/" + std::to_string(needed));
    EXPECT_EQ(o.h.Stored().quest.missionState, MissionState::Received);

    // Passes over the finished shafts again; only the last one gains levels, and its upgrade
    // completes the mission.
    o.FinishShafts(needed);
    ASSERT_TRUE(mine.MissionComplete());
    // No frame runs between the last upgrade and this read, so the completion itself must have
    // stored the new state together with the money.
    const Database::Data stored = o.h.Stored();
    EXPECT_EQ(stored.quest.missionState, MissionState::Complete);
    EXPECT_EQ(stored.cash, 1000 + kCashBonus);
    EXPECT_EQ(stored.superCash, 10 + kSuperCashBonus);
    EXPECT_EQ(stored.quest.lastMissionTime, "2026-12-24 10:00:00");
    EXPECT_EQ(stored.quest.currentMissionTime, "");

    const mission::Graphic& screen = o.scene->missionGraphic;
    EXPECT_TRUE(screen.IsShown(mission::Graphic::Dialog::Complete));
    // The upgrades left the shaft popup open, so the completion has to close it when it shows its
    // own dialog.
    EXPECT_FALSE(o.scene->graphic.IsShown(GraphicGame::Dialog::MineShaft));
    EXPECT_EQ(screen.completePopup.cashBonus.text, Utilities::ConvertCash(kCashBonus));
    EXPECT_EQ(screen.completePopup.superCashBonus.text, "7");
    EXPECT_TRUE(screen.completePopup.doubleButtonView.active);
}

TEST(MissionMineTest, AfterCompletionTheCashStandsStillWhileTheStationsKeepWorking) {
    Opened o;
    mission::Controller& mine = o.Mine();
    mine.SetCash(1e30);
    o.UnlockAll();
    // Managers run the chain, so ore keeps reaching the warehouse.
    for (const auto& shaft : mine.MineShafts()) {
        // The display call picks the station that the next hire is for, so the two calls go in
        // pairs.
        o.scene->manager.ManagerPropertyDisplay(*shaft);
        o.scene->manager.HireManager(false);
    }
    // The elevator and the warehouse need managers too: without them the ore would stop on its way
    // up and nothing would be earned.
    o.scene->manager.ManagerPropertyDisplay(o.scene->elevator);
    o.scene->manager.HireManager(false);
    o.scene->manager.ManagerPropertyDisplay(o.scene->warehouse);
    o.scene->manager.HireManager(false);
    // Comes after the hires, because once the mission is complete the cash no longer changes and
    // nothing could be paid.
    o.FinishShafts(mine.UnlockCondition());
    ASSERT_TRUE(mine.MissionComplete());
    // Shows that the mine does have an income, so the balance standing still below is due to the
    // completion and not to idle stations.
    EXPECT_GT(mine.GetIdleCash(), 0);

    const double frozen = mine.GetCash();
    o.h.RunSeconds(60);
    // Tried in both directions: neither a gain nor a cost may move the balance after completion.
    mine.SetCash(500);
    mine.SetCash(-500);
    EXPECT_EQ(mine.GetCash(), frozen);
    EXPECT_GT(o.scene->elevator.Property().cash + o.scene->elevator.TotalCashTransport() +
                  o.scene->warehouse.transporterList.front()->TotalCashTransfer() +
                  mine.MineShafts().front()->Property().cash,
              -1.0);
    // After a full minute the elevator is still under way, so only the cash has stopped, not the
    // work.
    EXPECT_NE(o.scene->elevator.CurrentPhase(), Elevator::Phase::Idle);
}

TEST(MissionMineTest, AVideoDoublesTheRewardOnceAndAMissingOneSaysSo) {
    Opened o;
    mission::Controller& mine = o.Mine();
    // Holds the callback of a video in progress, so the test decides when, and how often, the
    // reward is reported.
    std::function<void()> reward;
    bool ready = false;
    mine.showRewardedVideo = [&](std::function<void()> onRewarded, std::function<void()> onFailed) {
        if (!ready) {
            onFailed();
            return;
        }
        reward = std::move(onRewarded);
    };
    mine.SetCash(1e30);
    o.UnlockAll();
    o.FinishShafts(mine.UnlockCondition());
    ASSERT_TRUE(mine.MissionComplete());

    mine.DoubleReward();
    EXPECT_EQ(o.scene->notify.label.text, "No video rewarded.");
    // The failed video leaves the single reward in place: 1000 + 12345 = 13345.
    EXPECT_EQ(o.h.Stored().cash, 1000 + kCashBonus);

    ready = true;
    mine.DoubleReward();
    ASSERT_TRUE(reward);
    reward();
    // A video that reports its reward twice still pays once.
    reward();
    const Database::Data stored = o.h.Stored();
    // 1000 + 2 * 12345 = 25690. A second payment for the repeated report would have made it 38035.
    EXPECT_EQ(stored.cash, 1000 + 2 * kCashBonus);
    EXPECT_EQ(stored.superCash, 10 + 2 * kSuperCashBonus);
    const mission::Graphic& screen = o.scene->missionGraphic;
    EXPECT_EQ(screen.completePopup.cashBonus.text, Utilities::ConvertCash(2 * kCashBonus));
    EXPECT_EQ(screen.completePopup.superCashBonus.text, "14");
    EXPECT_FALSE(screen.completePopup.doubleButtonView.active);
    // Emptied so that a new video request would show: ready is still true, and any call of the
    // callback would fill it again. It stays empty, so no further video is asked for.
    reward = nullptr;
    mine.DoubleReward();
    EXPECT_FALSE(reward);
}

TEST(MissionMineTest, TheClaimLandsInTheMainMineWithTheReward) {
    Opened o;
    mission::Controller& mine = o.Mine();
    mine.SetCash(1e30);
    o.UnlockAll();
    o.FinishShafts(mine.UnlockCondition());
    // The reward was stored on completion, so the claim only leads out of the mine; the main mine
    // must open with 13345 and not with the reward added again.
    mine.Claim();
    Controller& game = o.h.StartGame();
    EXPECT_EQ(game.GetCash(), 1000 + kCashBonus);
    EXPECT_EQ(game.GetSuperCash(), 10 + kSuperCashBonus);
    EXPECT_EQ(o.h.Stored().quest.missionState, MissionState::Complete);
}

TEST(MissionMineTest, LeavingUnfinishedEndsTheMissionWithoutAReward) {
    Opened o;
    o.Mine().ExitPopupDisplay(true);
    EXPECT_TRUE(o.scene->missionGraphic.IsShown(mission::Graphic::Dialog::Exit));
    o.scene->missionGraphic.exitPopup.leaveButton.Click(false);
    // The tap only asks for the change of scene, so the next scene is pending here and not yet the
    // current one.
    ASSERT_EQ(o.h.app.Scenes().PendingName(), "Splash");
    Controller& game = o.h.StartGame();
    EXPECT_EQ(game.GetCash(), 1000);
    // The state goes back to None and not to Received, so the mission left behind is over and is
    // not resumed.
    EXPECT_EQ(o.h.Stored().quest.missionState, MissionState::None);
}

// A game killed at each stage of the loop, started again on what the store held.
TEST(MissionMineTest, AGameKilledInTheMissionMineComesBackToItOrWithTheRewardPaidOnce) {
    // One point at which the game dies: play brings a fresh visit there, reopens names the scene
    // the next start must reach, and cash is the main balance, compared where that scene is the
    // main mine.
    struct Stage {
        const char* name;
        std::function<void(Opened&)> play;
        const char* reopens;
        double cash;
    };
    // The stages run in the order of play. Before completion the next start must return to the
    // mission; from completion on the reward is in the main save, so it must lead to the main
    // mine.
    const Stage stages[] = {
        {"just opened", [](Opened&) {}, "Cheese", 1000},
        {"shafts bought",
         [](Opened& o) {
             o.Mine().SetCash(1e30);
             o.UnlockAll();
         },
         "Cheese", 1000},
        {"completed",
         [](Opened& o) {
             o.Mine().SetCash(1e30);
             o.UnlockAll();
             o.FinishShafts(o.Mine().UnlockCondition());
         },
         "Game", 1000 + kCashBonus},
        {"doubled",
         [](Opened& o) {
             o.Mine().showRewardedVideo = [](std::function<void()> onRewarded, std::function<void()>) { onRewarded(); };
             o.Mine().SetCash(1e30);
             o.UnlockAll();
             o.FinishShafts(o.Mine().UnlockCondition());
             o.Mine().DoubleReward();
         },
         "Game", 1000 + 2 * kCashBonus},
    };
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.name);
        // Declared outside the inner block so that it outlives the first app. It is filled before
        // that app is destroyed, so anything written while closing goes to a store that is
        // discarded with it.
        Database::Data left;
        {
            Opened o;
            stage.play(o);
            // Killed: whatever the store holds now is what the next start finds.
            left = o.h.Stored();
        }
        MissionHarness again;
        // The new harness has a store of its own; the saved record is the only thing handed over,
        // and it must be there before the start.
        again.Save(left);
        again.app.Start();
        // Stops at the first frame that shows the expected scene; after 1000 frames the check
        // below reports the scene reached instead.
        for (int i = 0; i < 1000 && again.app.SceneName() != stage.reopens; ++i)
            again.RunFrames(1);
        ASSERT_EQ(again.app.SceneName(), stage.reopens);
        // Made a string because comparing two char pointers would compare addresses and not the
        // text.
        if (std::string(stage.reopens) == "Game") {
            EXPECT_EQ(again.Game().GetCash(), stage.cash);
        } else {
            // The mission is started again from its fixed reward, from the start cash.
            EXPECT_EQ(again.Mission().controller.GetCash(), again.configuration.general.startCash);
            // The shafts and the cash of the killed visit are gone, but the reward fixed when the
            // mission began is still the one in the save.
            EXPECT_EQ(again.Stored().quest.cashBonus, kCashBonus);
        }
    }
}

TEST(MissionMineTest, HiresFollowTheVisitsCountersAndAVideoHireIsFreeAndNeverJunior) {
    Opened o;
    mission::Controller& mine = o.Mine();
    // At 1e12 a double still tells apart amounts of about 0.0001, so the cash before a hire minus
    // the cash after it gives the price.
    mine.SetCash(1e12);
    const mission::System& system = o.scene->system;
    for (std::int32_t i = 0; i < 3; ++i) {
        const double before = mine.GetCash();
        // The second argument chooses the kind of hire: false is paid for in cash, true is the
        // free one earned by a video.
        auto profile = mine.GetManagerProfile(Position::Elevator, false);
        EXPECT_DOUBLE_EQ(before - mine.GetCash(), system.GetManagerPrice(i, Position::Elevator));
        EXPECT_EQ(profile->price, system.GetManagerPrice(i, Position::Elevator));
    }
    // The experience varies from hire to hire, so twenty of them are checked and not just one.
    for (int i = 0; i < 20; ++i) {
        const double before = mine.GetCash();
        auto profile = mine.GetManagerProfile(Position::MineShaft, true);
        EXPECT_EQ(mine.GetCash(), before);
        EXPECT_EQ(profile->price, 0);
        EXPECT_NE(profile->experience, Experience::Junior);
    }
    // The video hires counted: the next paid shaft hire costs 20 steps up.
    const double before = mine.GetCash();
    mine.GetManagerProfile(Position::MineShaft, false);
    // Hires are counted for each kind of station apart: the three for the elevator do not raise
    // this price, or it would stand at step 23 and not 20.
    EXPECT_DOUBLE_EQ(before - mine.GetCash(), system.GetManagerPrice(20, Position::MineShaft));
}

} // namespace
