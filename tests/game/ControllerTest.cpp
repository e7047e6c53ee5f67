/*
 * Drives the main game controller through whole sessions: a save is built and stored, the game is
 * started from it, the player's actions are called, and both the live scene and the stored save
 * are checked. Most cases start from SavedGame, which also marks the tutorial as finished in the
 * harness store, so a test that needs another tutorial step must write it afterwards. Time moves
 * through the harness clock, and time away is worked out from the save time in each mine or from a
 * pause and resume. Quitting, pausing, travelling, clearing a barrier and resetting or unlocking a
 * mine are all expected to store the game, which is why tests read the store right after them.
 */
#include "game/Controller.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Constant.h"
#include "core/Model.h"
#include "core/Utilities.h"
#include "engine/DateTime.h"
#include "mine/Elevator.h"
#include "mine/Fence.h"
#include "mine/Manager.h"
#include "mine/MineShaft.h"
#include "mine/Warehouse.h"
#include "support/GameHarness.h"

namespace {

using testing_support::GameHarness;

// A mine with `shafts` shafts at the levels the balance gives, as a game in progress saves it.
Database::Mine SavedMine(GameHarness& h, std::int32_t shafts) {
    // A fixed seed keeps the built mine the same from run to run, so comparisons with the stored
    // game do not depend on chance.
    engine::SeededRandom random(1);
    Model model(h.setting, random);
    const float offset = h.setting.mineShaft.mineShaftOffset;
    Database::Mine mine;
    mine.Initialize();
    mine.fenceIndex = h.setting.mineShaft.barrierUnlockStep;
    const float walk = h.layout.shaft.exploitedPoint.x - h.layout.shaft.gatheringPoint.x;
    for (std::int32_t floor = 0; floor < shafts; ++floor) {
        // The fourth argument grows with the floor, so the shafts differ from one another and a
        // mix-up of their order would show.
        mine.mineShaft.push_back(model.GetMineShaftProperty(walk, floor, 1, 2 + floor, 1));
    }
    // The lift's travel covers one shaft even when the mine has none. Without the lower bound an
    // empty mine would get a lift with a distance of zero.
    mine.elevator = model.GetElevatorProperty(offset * static_cast<float>(std::max(1, shafts)), 1, 3);
    const float carry = h.layout.warehouse.gatheringPoint.x - h.layout.warehouse.exploitedPoint.x;
    mine.warehouse = model.GetWarehouseProperty(carry, 1, 4);
    return mine;
}

// A game with one mine past the tutorial, so the stations start with all their workers.
Database::Data SavedGame(GameHarness& h, std::int32_t shafts, double cash = 1000) {
    Database::Data data;
    data.Initialize();
    data.cash = cash;
    data.mine = {SavedMine(h, shafts)};
    // This writes to the harness store at once, not to the returned data, and it replaces a
    // tutorial value set earlier.
    h.store.SetInt("Tutorial", 100);
    return data;
}

// Managers differ only in station, floor and whether they are at work. For the lift and the
// warehouse the tests pass floor 0.
Profile Manager(Position position, std::int32_t floor, bool assign) {
    Profile profile;
    profile.assign = assign;
    profile.price = 300;
    profile.floor = floor;
    profile.cooldown = 60;
    profile.maintain = 30;
    profile.effective = 2;
    profile.skill = Skill::LoadingSpeed;
    profile.position = position;
    profile.experience = Experience::Senior;
    return profile;
}

// Gives a time relative to the test clock in the text form that saves use. Negative seconds lie in
// the past, so -100 means a game closed 100 seconds ago.
std::string TextIn(engine::ManualClock& clock, double seconds) { return clock.Now().AddSeconds(seconds).ToText(); }

TEST(ControllerTest, NewGameStartsWithStartedCashAndLevelOneStations) {
    GameHarness h;
    Controller& game = h.StartGame();
    GameScene& scene = h.Scene();

    EXPECT_EQ(game.GetCash(), h.setting.configuration.startedCash);
    EXPECT_TRUE(game.MineShafts().empty());
    EXPECT_EQ(scene.elevator.Property().level, 1);
    EXPECT_EQ(scene.warehouse.Property().level, 1);
    // With no shafts, the total is the level 1 lift plus the level 1 warehouse.
    EXPECT_EQ(game.Data().totalLevel, 2);
    EXPECT_EQ(game.cashLabel.text, "50");
    EXPECT_TRUE(game.barrier.active);
    EXPECT_EQ(game.barrier.position, h.layout.barrierPosition);

    // Quitting stores the game, so from here on the checks are on the save and not on the running
    // objects.
    h.app.Quit();
    Database::Data stored = h.Stored();
    EXPECT_EQ(stored.cash, h.setting.configuration.startedCash);
    ASSERT_EQ(stored.mine.size(), 1U);
    EXPECT_TRUE(stored.mine[0].mineShaft.empty());
    EXPECT_EQ(stored.mine[0].elevator.level, 1);
    EXPECT_EQ(stored.mine[0].warehouse.level, 1);
    EXPECT_EQ(stored.mine[0].fenceIndex, h.setting.mineShaft.barrierUnlockStep);
    EXPECT_EQ(stored.mine[0].offline, h.clock.Now().ToText());
    EXPECT_EQ(stored.totalLevel, 2);
    EXPECT_EQ(stored.foreverBoost, 1);
    EXPECT_EQ(stored.idleCashBoost, 1);
}

// Only a first reset of a mine that never had a shaft sends its managers away.
TEST(ControllerTest, ManagersOfAMineResetBeforeItsFirstShaftAreDropped) {
    struct Case {
        std::int32_t shafts;
        std::int32_t resetCount;
        std::size_t managersKept;
    };
    // Each of the last three cases breaks one part of the rule: no reset yet, a second reset, or a
    // shaft already built. Only the first case, with no shaft and exactly one reset, loses both
    // managers.
    for (const Case& c : {Case{0, 1, 0}, Case{0, 0, 2}, Case{0, 2, 2}, Case{1, 1, 2}}) {
        SCOPED_TRACE(testing::Message() << c.shafts << " shafts, reset " << c.resetCount);
        GameHarness h;
        Database::Data data = SavedGame(h, c.shafts);
        data.mine[0].resetCount = c.resetCount;
        // One manager is at work and one is idle, so the count shows that both kinds are kept or
        // dropped together.
        data.mine[0].profile = {Manager(Position::Elevator, 0, true), Manager(Position::Warehouse, 0, false)};
        h.Save(data);

        h.StartGame();
        GameScene& scene = h.Scene();
        EXPECT_EQ(scene.manager.Profiles.size(), c.managersKept);
        // The lift must have a manager exactly when the roster was kept. A dropped roster with a
        // manager still at a station would fail here.
        EXPECT_EQ(scene.elevator.Profiles() != nullptr, c.managersKept > 0);
        h.app.Quit();
        EXPECT_EQ(h.Stored().mine[0].profile.size(), c.managersKept);
    }
}

TEST(ControllerTest, SavedManagersReturnToTheirStationsAndFireTheirSkills) {
    GameHarness h;
    Database::Data data = SavedGame(h, 3);
    // The mine has floors 0 to 2. The third manager's floor 7 does not exist, and the fourth was
    // saved as not assigned, so only the first two may reach a station.
    data.mine[0].profile = {Manager(Position::MineShaft, 1, true), Manager(Position::Warehouse, 0, true),
                            Manager(Position::MineShaft, 7, true), Manager(Position::Elevator, 0, false)};
    h.Save(data);

    Controller& game = h.StartGame();
    GameScene& scene = h.Scene();
    const auto& profiles = scene.manager.Profiles;
    ASSERT_EQ(profiles.size(), 4U);
    // Station and roster must point to the same profile, because a skill fired through the roster
    // has to change the manager the station works with.
    EXPECT_EQ(game.MineShafts()[1]->Profiles(), profiles[0]);
    EXPECT_EQ(scene.warehouse.Profiles(), profiles[1]);
    EXPECT_FALSE(game.MineShafts()[0]->HasManager());
    EXPECT_EQ(scene.elevator.Profiles(), nullptr);
    // A manager of a shaft the mine does not have goes back to the roster instead of nowhere.
    EXPECT_FALSE(profiles[2]->assign);
    // The roster fires the skill of the station a manager runs, and nothing for one it left.
    scene.manager.FireSkill(*profiles[0]);
    EXPECT_GT(profiles[0]->maintainRemaining, 0);
    scene.manager.FireSkill(*profiles[2]);
    EXPECT_EQ(profiles[2]->maintainRemaining, 0);
}

TEST(ControllerTest, EnteringTheCurrentMineStoresNothing) {
    GameHarness h;
    Database::Data data = SavedGame(h, 2);
    Database::Mine second;
    second.Initialize();
    data.mine.push_back(second);
    h.Save(data);
    Controller& game = h.StartGame();

    // The count is taken after the start, so writes made while loading are not blamed on
    // EnterMine.
    const std::size_t writes = h.store.WriteCount();
    game.EnterMine(0);
    EXPECT_EQ(h.store.WriteCount(), writes);
    EXPECT_TRUE(h.app.Scenes().PendingName().empty());

    // Entering another mine stores the running one with the new target before the scene changes.
    // The next start would otherwise open the old mine.
    game.EnterMine(1);
    EXPECT_EQ(h.app.Scenes().PendingName(), "Splash");
    Database::Data stored = h.Stored();
    EXPECT_EQ(stored.targetMine, 1);
    EXPECT_EQ(stored.mine[0].mineShaft.size(), 2U);
}

TEST(ControllerTest, PauseStoresAndResumeChargesTheBarrierOnce) {
    GameHarness h;
    Database::Data data = SavedGame(h, 5);
    Database::Mine& mine = data.mine[0];
    mine.fenceIndex = 5;
    // The process flag marks the removal as running, which is what makes its remaining time go
    // down while the player is away.
    mine.fence = {.unlock = false,
                  .locked = true,
                  .process = true,
                  .reduced = 60,
                  .duration = 3600,
                  .remaining = 2000,
                  .superCashPrice = 30,
                  .cashPrice = 100};
    // The game was closed 100 seconds ago with the removal under way.
    mine.offline = TextIn(h.clock, -100);
    h.Save(data);

    Controller& game = h.StartGame();
    // The loading bar took a little of the wall clock's time too.
    const std::int32_t away = Utilities::GetOfflineTime(mine.offline, h.clock);
    ASSERT_GE(away, 100);
    Fence* fence = game.CurrentFence();
    ASSERT_NE(fence, nullptr);
    EXPECT_TRUE(fence->IsInitialized());
    EXPECT_EQ(fence->Property().remaining, 2000 - away);
    EXPECT_TRUE(fence->processLayout.active);
    EXPECT_FALSE(game.barrier.active);

    // Pausing stores the current time but takes nothing from the barrier. The charge comes on the
    // return.
    h.app.Pause(true);
    Database::Data stored = h.Stored();
    EXPECT_EQ(stored.mine[0].offline, h.clock.Now().ToText());
    EXPECT_EQ(stored.mine[0].fence.remaining, 2000 - away);
    h.clock.Advance(600);
    h.app.Pause(false);
    // The 600 seconds come on top of the time charged at the start: with exactly 100 seconds away
    // then, 2000 goes to 1900 and now to 1300.
    EXPECT_EQ(fence->Property().remaining, 1400 - away);

    // A second return without a pause in between, or a pause without time away, charges nothing.
    h.clock.Advance(50);
    h.app.Pause(false);
    h.AwayFor(0);
    EXPECT_EQ(fence->Property().remaining, 1400 - away);
    // Three returns have happened by now, one of them without a pause before it. The counts pin
    // how often these parts are set up again, so an extra refresh on a stray resume would show.
    EXPECT_EQ(h.Scene().dailyGifts.Initializations(), 3);
    EXPECT_EQ(h.Scene().shop.Initializations(), 2);
}

TEST(ControllerTest, TimeAwayLongerThanTheRemovalEndsItAndAClockSetBackTakesNothing) {
    // A negative time away puts the save time 500 seconds in the future. It must count as nothing
    // and not lengthen the removal, while 5000 seconds exceed the 2000 left and must stop at zero.
    for (double away : {-500.0, 5000.0}) {
        SCOPED_TRACE(away);
        GameHarness h;
        Database::Data data = SavedGame(h, 5);
        data.mine[0].fence = {false, true, true, 60, 3600, 2000, 30, 100};
        data.mine[0].offline = TextIn(h.clock, -away);
        h.Save(data);
        Controller& game = h.StartGame();
        EXPECT_EQ(game.CurrentFence()->Property().remaining, away > 0 ? 0 : 2000);
    }
}

TEST(ControllerTest, UnlockingTheFirstShaftBuildsItAtTheMarker) {
    GameHarness h;
    Controller& game = h.StartGame();
    GameScene& scene = h.Scene();
    // The price and the cash are read before the click, since both the balance and the price on
    // offer change with the purchase.
    const double price = scene.model.GetMineShaftPriceWithCash(0);
    ASSERT_LE(price, game.GetCash());
    const double cash = game.GetCash();

    game.unlockButton.Click(false);

    ASSERT_EQ(game.MineShafts().size(), 1U);
    const MineShaft& shaft = *game.MineShafts()[0];
    EXPECT_EQ(shaft.transform.position, h.layout.barrierPosition);
    EXPECT_EQ(shaft.Property().level, 1);
    EXPECT_EQ(shaft.Property().floor, 0);
    EXPECT_EQ(game.GetCash(), cash - price);
    const float offset = h.setting.mineShaft.mineShaftOffset;
    // The marker moves down by one shaft height, to the place where the next shaft will be built.
    const engine::Vector3 below = h.layout.barrierPosition - engine::Vector3{0, offset, 0};
    EXPECT_EQ(game.barrier.position, below);
    EXPECT_EQ(scene.elevator.floorBoards.size(), 1U);
    EXPECT_EQ(game.Data().mine[0].mineShaft.size(), 1U);
    EXPECT_EQ(game.debrisParticle.starts, 1);
    EXPECT_EQ(game.debrisPosition.y, h.layout.barrierPosition.y);
    EXPECT_EQ(h.LastEffect(), std::string(Constant::explosion));
    EXPECT_EQ(game.unlockPriceLabel.text, Utilities::ConvertCash(scene.model.GetMineShaftPriceWithCash(1)));
    // The button must follow the cash left after the purchase and the price of the second shaft,
    // not the figures from before the click.
    EXPECT_EQ(game.unlockButton.IsInteractable(), scene.model.GetMineShaftPriceWithCash(1) <= game.GetCash());
}

TEST(ControllerTest, AShaftTooDearIsNotBuilt) {
    GameHarness h;
    Database::Data data = SavedGame(h, 0, 1);
    h.Save(data);
    Controller& game = h.StartGame();
    EXPECT_FALSE(game.unlockButton.IsInteractable());
    // Calling the method directly goes past the disabled button, so the controller must check the
    // cash itself and leave it untouched.
    game.UnlockMineShaftWithCash();
    EXPECT_TRUE(game.MineShafts().empty());
    EXPECT_EQ(game.GetCash(), 1);
}

TEST(ControllerTest, TheShaftThatCompletesABlockRaisesItsBarrierUntilItIsCleared) {
    GameHarness h;
    h.Save(SavedGame(h, 4, 1e9));
    Controller& game = h.StartGame();
    GameScene& scene = h.Scene();

    // Four shafts are saved and this one is the fifth, which completes the first block. The shaft
    // marker gives way to the barrier.
    game.UnlockMineShaftWithCash();
    ASSERT_EQ(game.MineShafts().size(), 5U);
    EXPECT_FALSE(game.barrier.active);
    Fence* fence = game.CurrentFence();
    ASSERT_EQ(fence, scene.fenceGroup[0].get());
    EXPECT_TRUE(fence->IsInitialized());
    EXPECT_EQ(fence->Property(), scene.model.GetFenceProperty(5));
    EXPECT_TRUE(fence->unlockLayout.active);
    EXPECT_TRUE(fence->unlockButton.IsInteractable());
    EXPECT_TRUE(game.Data().pigGift);

    // The way down is closed while the barrier stands.
    game.UnlockMineShaftWithCash();
    EXPECT_EQ(game.MineShafts().size(), 5U);

    const std::int32_t level = game.Data().totalLevel;
    game.UnlockFence();
    EXPECT_FALSE(fence->content.active);
    EXPECT_EQ(game.debrisPosition, fence->content.position);
    EXPECT_TRUE(game.barrier.active);
    const engine::Vector3 below =
        game.MineShafts()[4]->transform.position - engine::Vector3{0, h.setting.mineShaft.mineShaftOffset, 0};
    EXPECT_EQ(game.barrier.position, below);
    // The store is read without a quit, so clearing the barrier has to save the game itself. The
    // fence index moves on from 5 to 10, the depth of the next barrier.
    Database::Data stored = h.Stored();
    EXPECT_TRUE(stored.mission);
    EXPECT_EQ(stored.mine[0].fenceIndex, 10);
    EXPECT_EQ(stored.totalLevel, level + 1);
    EXPECT_EQ(scene.dailyMission.Initializations(), 1);

    // The same call that was ignored while the barrier stood now builds the sixth shaft.
    game.UnlockMineShaftWithCash();
    EXPECT_EQ(game.MineShafts().size(), 6U);
}

TEST(ControllerTest, TooLittleCashForAMineOrAResetIsRefusedWithANotice) {
    struct Case {
        const char* name;
        // A pointer to the method lets one loop check both operations, which must refuse in the
        // same way.
        void (Controller::*operation)(std::int32_t);
        std::int32_t index;
    };
    for (const Case& c :
         {Case{"UnlockMine", &Controller::UnlockMine, 1}, Case{"ResetMine", &Controller::ResetMine, 0}}) {
        SCOPED_TRACE(c.name);
        GameHarness h;
        h.Save(SavedGame(h, 1, 0));
        Controller& game = h.StartGame();
        // Counting starts after the load, so the equal count below means that the refusal itself
        // stored nothing.
        const std::size_t writes = h.store.WriteCount();

        (game.*c.operation)(c.index);

        EXPECT_EQ(h.Scene().notify.label.text, "Not enough cash.");
        EXPECT_EQ(h.Scene().notify.animator.clip, "Notification");
        EXPECT_EQ(h.LastEffect(), "Notification");
        EXPECT_EQ(h.store.WriteCount(), writes);
        EXPECT_TRUE(h.app.Scenes().PendingName().empty());
        EXPECT_EQ(game.Data().mine.size(), 1U);
    }
}

TEST(ControllerTest, APrestigeResetReopensTheMineEmptyWithTheBonusPaid) {
    GameHarness h;
    Database::Data data = SavedGame(h, 3, 1e26);
    data.superCash = 7;
    data.mine[0].resetCount = 1;
    h.Save(data);
    Controller& game = h.StartGame();
    GameScene& scene = h.Scene();
    // One reset is already behind the mine, so the price is that of the second. It is taken from
    // the model before the reset closes this scene.
    const double price = scene.model.GetPrestigePrice(Mineral::Gold, 2);
    const std::int32_t bonus = scene.model.GetSuperCashBonusOnReset(Mineral::Gold);
    const std::int32_t levels = game.Data().totalLevel;

    game.ResetMine(0);

    Database::Data stored = h.Stored();
    EXPECT_EQ(stored.cash, 1e26 - price);
    EXPECT_EQ(stored.superCash, 7 + bonus);
    EXPECT_EQ(stored.totalLvlBeforeReset, levels);
    EXPECT_EQ(stored.mine[0].resetCount, 2);
    EXPECT_TRUE(stored.mine[0].mineShaft.empty());
    EXPECT_EQ(h.app.Scenes().PendingName(), "Splash");

    Controller& again = h.StartGame();
    EXPECT_TRUE(again.MineShafts().empty());
    // The reopened mine has a level 1 lift and a level 1 warehouse, and the levels of the old mine
    // are carried on top of those 2.
    EXPECT_EQ(again.Data().totalLevel, 2 + levels);
}

TEST(ControllerTest, UnlockingTheNextMineEntersIt) {
    GameHarness h;
    h.Save(SavedGame(h, 2, 1e26));
    Controller& game = h.StartGame();
    const double price = h.Scene().model.GetMineUnlockPrice(Mineral::Diamond);

    // The game owns one mine, so index 1 is the next one and index 2 skips ahead. The exact cash
    // check below also proves that this refused call cost nothing.
    game.UnlockMine(2); // not the next one
    EXPECT_EQ(game.Data().mine.size(), 1U);
    game.UnlockMine(1);

    Database::Data stored = h.Stored();
    ASSERT_EQ(stored.mine.size(), 2U);
    EXPECT_EQ(stored.targetMine, 1);
    EXPECT_EQ(stored.cash, 1e26 - price);
    EXPECT_EQ(stored.mine[0].mineShaft.size(), 2U);
    Controller& diamond = h.StartGame();
    EXPECT_EQ(diamond.GetMineral(), Mineral::Diamond);
    EXPECT_TRUE(diamond.MineShafts().empty());
}

TEST(ControllerTest, TheTutorialAsksForTheManagerStepsOnceThereIsCash) {
    struct Case {
        std::int64_t tutorial;
        double cash;
        std::int32_t step;
    };
    // The limit is 160 cash: 160 opens the next step and 159 does not. Only steps 6 and 7 lead on,
    // so 5 and 8 stay quiet even with 1000, and 0 means that no step was activated.
    for (const Case& c : {Case{6, 160, 7}, Case{6, 159, 0}, Case{7, 160, 8}, Case{5, 1000, 0}, Case{8, 1000, 0}}) {
        SCOPED_TRACE(testing::Message() << "tutorial " << c.tutorial << ", cash " << c.cash);
        GameHarness h;
        h.Save(SavedGame(h, 1, c.cash));
        // This has to come after SavedGame, which has just set the tutorial to 100.
        h.store.SetInt("Tutorial", c.tutorial);
        h.StartGame();
        EXPECT_EQ(h.Scene().tutorial.LastActivatedStep(), c.step);
    }
}

TEST(ControllerTest, StoringGivesBackTheSavedGameFieldForField) {
    GameHarness h;
    Database::Data data = SavedGame(h, 3, 98765.25);
    data.pigGift = true;
    data.mission = true;
    data.superCash = 321;
    data.dailyGifts = 4;
    data.foreverBoost = 2;
    data.idleCashBoost = 3;
    data.lastGift = "2025-12-31 08:00:00";
    data.itemList =
        std::vector<Item>{{ItemTYPE::BoostIncome, 3, 1800, 2, 0, 0}, {ItemTYPE::InstantCash, 1, 0, 0, 5e9, 1.5F}};
    data.cards = std::vector<ManagerCard>{{Skill::MultiplyTotalTransportation, 2, 1, 4, Position::Warehouse}};
    // The values in these structures differ from one another, so a field saved under its
    // neighbour's place would be noticed.
    data.skill = {3, 4, 0.1F, 0.2F, 0.3F, 0.4F, 0.5F};
    data.quest = {
        98.5, 25, "2025-12-30 08:00:00", "2025-12-31 08:00:00", MissionTYPE::Advanced, MissionState::Complete};
    data.collectible = {1, 2, 0, std::vector<int>{0, 1}, std::vector<int>{0, 2}, std::vector<int>{0}};
    data.totalLvlBeforeReset = 40;
    data.statistics = StatisticsProperties{.cashEarned = 5e12,
                                           .cashSincePrestige = 7e9,
                                           .playSeconds = 3600,
                                           .shaftsBought = 12,
                                           .managersHired = 5,
                                           .prestiges = 2,
                                           .videosWatched = 9,
                                           .bestIncome = 1e30,
                                           .sinceSample = 60,
                                           .incomeSamples = {1, 2.5, 4e20}};
    // The second mine is played; the first must come back untouched.
    Database::Mine played = data.mine[0];
    data.mine[0].resetCount = 3;
    data.mine[0].offline = "2025-11-01 10:00:00";
    // Saved without a time, so no time away is charged to its boosts when it loads.
    played.offline = "";
    played.resetCount = 2;
    played.adsBoostRemaining = 120;
    played.elevatorRecruitment = 1;
    played.warehouseRecruitment = 2;
    played.mineShaftRecruitment = 3;
    played.profile = {Manager(Position::Elevator, 0, true), Manager(Position::MineShaft, 2, true),
                      Manager(Position::Warehouse, 0, false)};
    // The removal has not been started here, so its 300 seconds must come back unchanged.
    played.fence = {false, true, false, 60, 300, 300, 10, 75};
    played.itemList = {{ItemTYPE::SuperCash, 2, 0, 0, 0, 0}};
    played.itemBoost = {{3600, 1200, 2}, {1800, 30, 3}};
    played.mineShaft[1].cash = 12.5;
    played.elevator.cash = 40;
    data.mine.push_back(played);
    data.targetMine = 1;
    // The total counts the levels of the mine being played plus the 40 carried from earlier
    // resets. The first mine's levels are left out.
    std::int32_t levels = played.elevator.level + played.warehouse.level;
    for (const auto& shaft : played.mineShaft)
        levels += shaft.level;
    data.totalLevel = levels + data.totalLvlBeforeReset;
    h.Save(data);

    Controller& game = h.StartGame();
    h.app.Quit();

    Database::Data stored = h.Stored();
    Database::Data expected = data;
    // The save time is written anew on quitting, so the expected value is taken from the stored
    // game.
    expected.mine[1].offline = stored.mine[1].offline;
    // Idle income is worked out from the stations, not read back.
    expected.mine[1].idleCash = game.GetIdleCash();
    // The frames the start played count as play.
    ASSERT_TRUE(stored.statistics);
    // Play began at 3600 seconds, and what is above that was played by this start. The time since
    // the last sample must have grown by the same amount, from 60.
    const double playedSeconds = stored.statistics->playSeconds - 3600;
    EXPECT_GE(playedSeconds, 0);
    EXPECT_NEAR(stored.statistics->sinceSample, 60 + playedSeconds, 1e-9);
    expected.statistics->playSeconds = stored.statistics->playSeconds;
    expected.statistics->sinceSample = stored.statistics->sinceSample;
    // The mines are compared one by one before the whole save, so a failure says which mine
    // changed.
    EXPECT_EQ(stored.mine[0], expected.mine[0]);
    EXPECT_EQ(stored.mine[1], expected.mine[1]);
    EXPECT_EQ(stored, expected);
}

TEST(ControllerTest, AnAbsentInventoryIsGatheredFromTheMinesInOrder) {
    GameHarness h;
    Database::Data data = SavedGame(h, 1);
    Database::Mine other = data.mine[0];
    data.mine[0].itemList = {{ItemTYPE::SuperCash, 1, 0, 0, 0, 0}};
    other.itemList = {{ItemTYPE::InstantCash, 2, 0, 0, 10, 1}, {ItemTYPE::BoostIncome, 3, 60, 2, 0, 0}};
    data.mine.push_back(other);
    // An absent list is different from an empty one: only its absence makes the game collect the
    // items kept in the mines.
    data.itemList.reset();
    data.cards.reset();
    data.collectible = {2, 1, 0, std::nullopt, std::nullopt, std::nullopt};
    h.Save(data);

    h.StartGame();
    const auto& items = h.Scene().inventory.Items();
    // One item comes from the first mine and two from the second, in that order.
    ASSERT_EQ(items.size(), 3U);
    EXPECT_EQ(items[0]->itemTYPE, ItemTYPE::SuperCash);
    EXPECT_EQ(items[2]->itemTYPE, ItemTYPE::BoostIncome);
    h.app.Quit();
    Database::Data stored = h.Stored();
    ASSERT_TRUE(stored.cards.has_value());
    // The missing card list is stored as an empty one, so the next load finds a list that is
    // present.
    EXPECT_TRUE(stored.cards->empty());
    // With no lists of unlocked skins, each list starts with the skin in use: skin 2 here and skin
    // 1 on the next line.
    EXPECT_EQ(stored.collectible.minerUnlockSkin, std::vector<std::int32_t>{2});
    EXPECT_EQ(stored.collectible.assistantUnlockSkin, std::vector<std::int32_t>{1});
}

TEST(ControllerTest, ResumeChargesTheBoostsWithTheTimeAway) {
    GameHarness h;
    Database::Data data = SavedGame(h, 1);
    // An empty save time means that the start charges nothing, so the whole 600 seconds come from
    // the pause below.
    data.mine[0].offline = "";
    data.mine[0].adsBoostRemaining = 900;
    data.mine[0].itemBoost = {{3600, 1000, 2}, {1800, 500, 3}};
    h.Save(data);
    Controller& game = h.StartGame();
    ASSERT_EQ(h.Scene().boost.adsBoostRemaining, 900);

    h.AwayFor(600);

    EXPECT_EQ(h.Scene().boost.adsBoostRemaining, 300);
    // After 600 seconds the first boost has 400 of its 1000 left. The second had only 500, so it
    // has run out and leaves the list.
    ASSERT_EQ(game.ItemBoosts().size(), 1U);
    EXPECT_EQ(game.ItemBoosts()[0]->boostRemaining, 400);
    // The addresses are compared because the controller must hand out the boost's own list and not
    // a copy that could fall behind.
    EXPECT_EQ(&game.ItemBoosts(), &h.Scene().boost.itemBoost);
}

TEST(ControllerTest, RecruitingChargesThePriceOfTheManagersAlreadyHired) {
    GameHarness h;
    Database::Data data = SavedGame(h, 2, 1e6);
    data.mine[0].elevatorRecruitment = 2;
    h.Save(data);
    Controller& game = h.StartGame();
    // Two managers have been hired for the lift, so the third is charged the price for a count of
    // 2.
    const double price = h.Scene().model.GetManagerPrice(2, Position::Elevator);

    std::shared_ptr<Profile> paid = game.GetManagerProfile(Position::Elevator, false);
    EXPECT_EQ(game.GetCash(), 1e6 - price);
    EXPECT_EQ(paid->position, Position::Elevator);
    EXPECT_EQ(game.Data().mine[0].elevatorRecruitment, 3);

    // Hires are drawn at random, so one good result could be luck. Twenty free ones must all be
    // above junior.
    for (int i = 0; i < 20; ++i) {
        std::shared_ptr<Profile> freeHire = game.GetManagerProfile(Position::MineShaft, true);
        EXPECT_NE(freeHire->experience, Experience::Junior);
    }
    EXPECT_EQ(game.GetCash(), 1e6 - price);
    // Free hires cost no cash but still count, which raises the price of later paid ones.
    EXPECT_EQ(game.Data().mine[0].mineShaftRecruitment, 20);
}

TEST(ControllerTest, LeavingForTheSideMinesStoresTheGameFirst) {
    GameHarness h;
    h.Save(SavedGame(h, 1, 777));
    Controller& game = h.StartGame();
    // SetCash adds to the balance: 777 becomes 778 here and 779 after the second call.
    game.SetCash(1);

    game.ComeInEventMine();
    // The raised balance is in the store although nobody quit, so the game was saved before the
    // attempt to travel.
    EXPECT_EQ(h.Stored().cash, 778);
    // The event mine is not in this build: the player stays in the main mine.
    EXPECT_TRUE(h.app.Scenes().PendingName().empty());

    game.SetCash(1);
    game.ComeInMission();
    EXPECT_EQ(h.Stored().cash, 779);
    EXPECT_EQ(h.app.Scenes().PendingName(), "Splash");
}

} // namespace

TEST(ControllerLoadProblemTest, ASaveThatCouldNotBeReadIsToldInTheWindowOnce) {
    testing_support::GameHarness h;
    Database::Data good;
    good.Initialize();
    good.cash = 777;
    h.Save(good);
    {
        // A later save the game wrote, then spoilt on disk: its stations cannot run.
        Database::Data later = good;
        later.cash = -5;
        // The good save is put in as the previous copy and the one with negative cash as the
        // current one, so loading must reject the second and fall back to the first.
        h.store.SetTexts({{std::string(Database::kDefaultDataName) + ".previous", Database::ToText(good)},
                          {Database::kDefaultDataName, Database::ToText(later)}});
    }
    Controller& game = h.StartGame();
    EXPECT_EQ(game.GetCash(), 777);
    const std::string& shown = h.Scene().notify.label.text;
    // The notice has to say what happened, name the copy of the damaged save and mention the field
    // that was wrong. The shown text is printed on failure.
    EXPECT_NE(shown.find("could not be read"), std::string::npos) << shown;
    EXPECT_NE(shown.find("OrefallData.damaged"), std::string::npos) << shown;
    EXPECT_NE(shown.find("cash"), std::string::npos) << shown;
    // Travelling to another scene and back does not tell it again.
    h.Scene().notify.label.text.clear();
    // The text was cleared first, so anything found after the second start would be a new notice
    // and not the old one left on the label.
    game.ComeInMission();
    h.StartGame();
    EXPECT_TRUE(h.Scene().notify.label.text.empty());
}
