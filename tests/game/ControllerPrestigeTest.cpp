/*
 * Plays prestiges through the controller and compares the save they leave behind with the state
 * before them. Each test builds a save with two mines, starts a game from it, calls ResetMine and
 * reads the store straight away, because a reset must save the game without waiting for a quit.
 * Starting the same harness again shows what the player meets next, while a new harness given an
 * earlier save stands for a crash or a later session. The store, the clock and the settings belong
 * to the harness, so saves must be built with the harness that will run them or have their
 * tutorial mark set by hand.
 */
#include <cmath>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/Model.h"
#include "core/Utilities.h"
#include "engine/DateTime.h"
#include "features/SkillBuilder.h"
#include "features/SkillTower.h"
#include "game/Controller.h"
#include "support/GameHarness.h"

namespace {

using testing_support::GameHarness;

// A mine in progress: shafts at the balance's levels, both stations, a manager, boosts running
// and the counters of its hires.
Database::Mine MineInProgress(GameHarness& h, std::int32_t shafts, std::int32_t resetCount) {
    // The fixed seed gives every call the same random sequence, so a mine built here depends only
    // on the arguments and the harness settings.
    engine::SeededRandom random(1);
    Model model(h.setting, random);
    Database::Mine mine;
    mine.Initialize();
    mine.resetCount = resetCount;
    mine.fenceIndex = h.setting.mineShaft.barrierUnlockStep;
    // Distances come from the layout, not from constants, so the stations match the scene that
    // will run them. The warehouse below subtracts its two points in the opposite order.
    const float walk = h.layout.shaft.exploitedPoint.x - h.layout.shaft.gatheringPoint.x;
    for (std::int32_t floor = 0; floor < shafts; ++floor)
        mine.mineShaft.push_back(model.GetMineShaftProperty(walk, floor, 1, 4, 1));
    mine.elevator = model.GetElevatorProperty(h.setting.mineShaft.mineShaftOffset * static_cast<float>(shafts), 1, 6);
    const float carry = h.layout.warehouse.gatheringPoint.x - h.layout.warehouse.exploitedPoint.x;
    mine.warehouse = model.GetWarehouseProperty(carry, 1, 7);
    mine.adsBoostRemaining = 900;
    mine.elevatorRecruitment = 2;
    mine.warehouseRecruitment = 1;
    mine.mineShaftRecruitment = 3;
    mine.itemBoost = {{.boostMaintant = 3600, .boostRemaining = 3000, .boostEffective = 3}};
    Profile manager;
    manager.position = Position::Elevator;
    manager.skill = Skill::LoadingSpeed;
    manager.experience = Experience::Senior;
    manager.cooldown = 60;
    manager.maintain = 30;
    manager.effective = 2;
    // Three copies of one manager are then moved apart, one for each kind of station. They are
    // marked as assigned last, so loading puts all three to work.
    mine.profile = {manager, manager, manager};
    mine.profile[1].position = Position::Warehouse;
    mine.profile[2].position = Position::MineShaft;
    mine.profile[2].skill = Skill::MiningSpeed;
    for (auto& profile : mine.profile)
        profile.assign = true;
    return mine;
}

// Two mines under way, an inventory, cards, skins and the tower's record: everything a prestige
// must leave alone.
Database::Data RichGame(GameHarness& h, std::int32_t target) {
    Database::Data data;
    data.Initialize();
    data.cash = 1e24;
    data.superCash = 120;
    data.foreverBoost = 2;
    data.idleCashBoost = 3;
    data.totalLvlBeforeReset = 11;
    data.dailyGifts = 4;
    data.itemList = std::vector<Item>{{.itemTYPE = ItemTYPE::InstantCash,
                                       .itemCount = 2,
                                       .boostDuration = 0,
                                       .boostEffective = 0,
                                       .instantCash = 500,
                                       .instantCashFactor = 1.5f}};
    data.cards = std::vector<ManagerCard>{
        {.skill = Skill::MiningSpeed, .level = 2, .addCard = 1, .leftCard = 3, .position = Position::MineShaft}};
    data.collectible.minerUnlockSkin = std::vector<std::int32_t>{0, 2};
    data.collectible.transporterSkin = 1;
    data.collectible.transporterUnlockSkin = std::vector<std::int32_t>{0, 1};
    data.skill.lastSkill = 3;
    data.skill.productionAllMine = 0.25f;
    data.mine = {MineInProgress(h, 4, 1), MineInProgress(h, 2, 0)};
    // This figure survives only because the second mine is not running: a running mine's idle
    // income is worked out again from its stations.
    data.mine[1].idleCash = 70;
    data.targetMine = target;
    // The tutorial mark lives in the harness store and not in the returned data. Building a save
    // therefore changes the harness too, and a different harness that loads the same data needs
    // its own mark.
    h.store.SetInt("Tutorial", 100);
    h.layout.loadingTime = 0;
    return data;
}

TEST(ControllerPrestigeTest, APrestigeClearsThatMineOnlyAndKeepsEverythingElse) {
    GameHarness h;
    h.Save(RichGame(h, 0));
    Controller& game = h.StartGame();
    h.RunSeconds(2);
    // The game as it stands just before the prestige, with the running mine saved into it.
    game.SaveData();
    const Database::Data before = game.Data();
    // The first mine has been reset once, so the price asked is that of its second prestige.
    const double price = h.Scene().model.GetPrestigePrice(Mineral::Gold, 2);
    ASSERT_LT(price, before.cash);

    game.ResetMine(0);

    ASSERT_EQ(h.app.Scenes().PendingName(), "Splash");
    const Database::Data after = h.Stored();
    // The whole mine is compared with a newly initialized one, so leftover managers, boosts, hire
    // counters or a save time would fail the test. The reset count is the one value that differs,
    // going from 1 to 2.
    Database::Mine fresh;
    fresh.Initialize();
    fresh.resetCount = 2;
    EXPECT_EQ(after.mine[0], fresh);
    EXPECT_EQ(after.mine[1], before.mine[1]);
    EXPECT_EQ(after.targetMine, 0);
    EXPECT_EQ(after.cash, before.cash - price);
    EXPECT_EQ(after.superCash, before.superCash + h.setting.mine[0].superCashBonus);
    // The level total from before the reset becomes the carried part, so the player's overall
    // level does not fall when the shafts go.
    EXPECT_EQ(after.totalLvlBeforeReset, before.totalLevel);
    EXPECT_EQ(after.itemList, before.itemList);
    EXPECT_EQ(after.cards, before.cards);
    EXPECT_EQ(after.collectible, before.collectible);
    // The prestige's point: the tower's first floor, in force at once, not built yet.
    SkillBuilderProperties skill = before.skill;
    ++skill.currentSkill;
    skill.productionAllMine += ShippedSkillTower().skillTree[0].effective;
    EXPECT_EQ(after.skill, skill);
    EXPECT_EQ(after.quest, before.quest);
    EXPECT_EQ(after.dailyGifts, before.dailyGifts);
    EXPECT_EQ(after.lastGift, before.lastGift);
    EXPECT_EQ(after.foreverBoost, before.foreverBoost);
    EXPECT_EQ(after.idleCashBoost, before.idleCashBoost);

    // The second start loads the stored save, which proves that the emptied mine can be opened and
    // that no manager returns from the old one.
    Controller& again = h.StartGame();
    EXPECT_EQ(again.GetMineral(), Mineral::Gold);
    EXPECT_TRUE(again.MineShafts().empty());
    EXPECT_TRUE(h.Scene().manager.Profiles.empty());
    EXPECT_EQ(again.Data().mine[0].resetCount, 2);
}

TEST(ControllerPrestigeTest, APrestigePastTheTopFloorPaysItsBonusOnceAndSaysSoAtTheNextStart) {
    const SkillTower& tower = ShippedSkillTower();
    const auto floors = static_cast<std::int32_t>(tower.skillTree.size());
    const std::int32_t bonus = tower.superCashBeyondTop;
    // The mine opens again after the prestige (or after a crash right after it) and says what came.
    Database::Data paid;
    // The lambda reads paid by reference, so it may run only after the prestige has filled it in.
    // Comparing with paid also shows that opening the mine announces the bonus without adding it a
    // second time.
    auto opened = [&](GameHarness& game) {
        EXPECT_EQ(game.Game().GetNotify().label.text, SkillBuilder::BonusNotice(bonus));
        EXPECT_EQ(game.Game().GetSuperCash(), paid.superCash);
        EXPECT_FALSE(game.Scene().skillBuilder.IsOpen());
    };
    Database::Data told;
    {
        GameHarness h;
        Database::Data data = RichGame(h, 0);
        // Both counters stand at the top, so the next point has no floor to go to and turns into
        // super cash.
        data.skill.lastSkill = floors;
        data.skill.currentSkill = floors;
        h.Save(data);
        const std::int32_t superCash = h.StartGame().GetSuperCash();

        h.Game().ResetMine(0);
        paid = h.Stored();
        // Two separate bonuses add up here: the one each reset of this mine gives and the tower's
        // own.
        EXPECT_EQ(paid.superCash, superCash + h.setting.mine[0].superCashBonus + bonus);
        EXPECT_EQ(paid.skill.currentSkill, floors);
        EXPECT_EQ(paid.skill.bonusPrestiges, 1);
        h.StartGame();
        opened(h);
        // Storing after the notice was shown records that it was told. The save taken before this
        // point still owes the player the message.
        h.Game().StoreData();
        told = h.Stored();
    }
    {
        // This harness starts from the save made by the prestige itself, as if the game had died
        // before the notice. It must tell the player, yet leave the super cash as already paid.
        GameHarness crashed;
        crashed.store.SetInt("Tutorial", 100);
        crashed.Save(paid);
        crashed.StartGame();
        opened(crashed);
    }

    // Told and paid once: the next start gives nothing more and says nothing of it.
    GameHarness later;
    later.store.SetInt("Tutorial", 100);
    later.Save(told);
    later.StartGame();
    EXPECT_EQ(later.Game().GetSuperCash(), paid.superCash);
    EXPECT_NE(later.Game().GetNotify().label.text, SkillBuilder::BonusNotice(bonus));
    EXPECT_EQ(later.Scene().skillBuilder.BonusesPaid(), 1);
    EXPECT_EQ(later.Scene().skillBuilder.ProgressText(), fmt::format("{}/{}", floors, floors));
}

TEST(ControllerPrestigeTest, APrestigeOfAnotherMineSavesTheRunningOneFirst) {
    GameHarness h;
    Database::Data data = RichGame(h, 0);
    // The running mine earns while the player is away, so its save time is what it is paid from.
    h.Save(data);
    Controller& game = h.StartGame();
    h.RunSeconds(1);
    const double idle = game.GetIdleCash();
    const std::int32_t shafts = static_cast<std::int32_t>(game.MineShafts().size());
    // The time is read before the reset and compared exactly afterwards, which works because the
    // harness clock moves only when it is told to.
    const std::string now = h.clock.Now().ToText();

    game.ResetMine(1);

    const Database::Data stored = h.Stored();
    EXPECT_EQ(stored.targetMine, 1);
    EXPECT_EQ(stored.mine[1].resetCount, 1);
    EXPECT_TRUE(stored.mine[1].mineShaft.empty());
    const Database::Mine& gold = stored.mine[0];
    EXPECT_EQ(gold.offline, now);
    EXPECT_EQ(gold.idleCash, idle);
    EXPECT_EQ(static_cast<std::int32_t>(gold.mineShaft.size()), shafts);
    EXPECT_EQ(gold.resetCount, 1);

    // An hour in the reset Diamond mine: the map shows Gold's income from the moment of the prestige.
    ASSERT_GT(idle, 0);
    Controller& diamond = h.StartGame();
    EXPECT_EQ(diamond.GetMineral(), Mineral::Diamond);
    h.clock.Advance(3600);
    // The start of the second mine may use a little clock time, so the real gap is measured from
    // the stored time and only bounded to 3600 up to 3610 seconds.
    const double away = std::round(h.clock.Now().SecondsSince(*engine::DateTime::Parse(gold.offline)));
    EXPECT_GE(away, 3600);
    EXPECT_LT(away, 3610);
    WorldMap& map = h.Scene().worldMap;
    map.OpenWorldMap();
    const double multiplier = 2 * 3 * 2; // forever boost, the item boost, the video boost
    // The last factor of 3 equals the idle cash boost in the save. Together with the other boosts,
    // each idle second counts 36 times.
    EXPECT_EQ(map.minePaths[0].label.text, Utilities::ConvertCash(idle * away * multiplier * 3));
}

} // namespace

namespace {

TEST(ControllerPrestigeTest, APrestigeIsCountedAndStartsTheCashSinceItOver) {
    GameHarness h;
    Database::Data data = RichGame(h, 0);
    // The two cash figures differ on purpose: the prestige must zero the second and leave the
    // lifetime one at 9e9 or more, since play may add to it.
    StatisticsProperties record;
    record.cashEarned = 9e9;
    record.cashSincePrestige = 4e9;
    record.prestiges = 1;
    data.statistics = record;
    h.Save(data);
    Controller& game = h.StartGame();
    game.ResetMine(0);
    const Database::Data after = h.Stored();
    ASSERT_TRUE(after.statistics);
    EXPECT_EQ(after.statistics->prestiges, 2);
    EXPECT_EQ(after.statistics->cashSincePrestige, 0);
    EXPECT_GE(after.statistics->cashEarned, 9e9);
}

} // namespace
