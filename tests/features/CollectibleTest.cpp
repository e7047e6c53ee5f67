/*
 * Runs the collectibles screen inside a started game: which skins are owned and worn, what the
 * manager cards show, and how a worn skin changes what the workers carry. The fixture starts a new
 * game with its own card table, then records store writes, sounds, the notice and skin changes
 * from the last Mark, so that a test sees only what its own action caused. The last test plays a
 * whole story instead: it measures a trip, equips skins, measures again, enters another mine and
 * starts a second game from the stored data.
 */
#include "features/Collectible.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Constant.h"
#include "core/Setting.h"
#include "game/GameScene.h"
#include "mine/Elevator.h"
#include "mine/Manager.h"
#include "mine/MineShaft.h"
#include "mine/Miner.h"
#include "mine/Transporter.h"
#include "mine/Warehouse.h"
#include "support/GameHarness.h"
#include "ui/GraphicGame.h"
#include "ui/Notify.h"

namespace {

using testing_support::GameHarness;
using Outcome = Collectible::SelectOutcome;
using Unlocked = Collectible::UnlockOutcome;

// The collectibles of a new main mine, its balance with a small card table of its own.
class CollectibleTest : public ::testing::Test {
protected:
    CollectibleTest()
        : h([](Setting& setting) {
              // These tables are changed before the game starts, so the expected texts below
              // depend on them and not on the shipped balance. A row of the card table pairs a
              // level with the copies needed to reach it: a card at level 0 shows a need of 5, at
              // level 1 of 10, at level 2 of 25.
              auto& config = setting.superManagerConfig;
              config.maxLevel = 3;
              config.superManagerCard = {{1, 5}, {2, 10}, {3, 25}};
              config.superManagerProfile = {{Skill::MiningSpeed, 3, 120, 480, 5},
                                            {Skill::WalkingSpeed, 1, 60, 600, 3},
                                            {Skill::MultiplyTotalTransportation, 2, 90, 540, 4},
                                            {Skill::GiftPigAppearRate, 1, 60, 600, 20},
                                            {Skill::InstantBigBonusCash, 1, 0, 600, 300}};
          }),
          collectible(Started(h)), cards(h.Scene().manager.Cards) {
        // Stands in for the miners: it records each skin id the screen tells its listeners to put
        // on.
        collectible.changeMinerSkin.emplace_back([this](std::int32_t id) { dressed.push_back(id); });
        Mark();
    }

    static Collectible& Started(GameHarness& game) {
        game.StartGame();
        return game.Scene().collectible;
    }
    // From now on: what was stored, played and told.
    void Mark() {
        // The count is remembered, not reset, and Stored compares against it. A test calls this
        // after its setup, or the setup's own writes and sounds would count as results.
        writes = h.store.WriteCount();
        h.audio.calls.clear();
        h.Scene().notify.label.text.clear();
        dressed.clear();
    }
    bool Stored() const { return h.store.WriteCount() > writes; }
    int Effects(std::string_view clip) const {
        int count = 0;
        for (const auto& call : h.audio.calls)
            count += call.what == "effect" && call.clip == clip ? 1 : 0;
        return count;
    }
    const std::string& Notice() { return h.Scene().notify.label.text; }

    // The harness must stay the first member: `collectible` starts the game through it, and
    // `cards` then refers into the scene of that started game.
    GameHarness h;
    Collectible& collectible;
    std::vector<ManagerCard>& cards;
    std::size_t writes = 0;
    std::vector<std::int32_t> dressed;
};

TEST_F(CollectibleTest, ANewGameOwnsAndWearsTheDefaultSkinOfEveryKind) {
    for (const SkinTYPE type : Collectible::kKinds) {
        SCOPED_TRACE(std::string(SkinKindKey(type)));
        EXPECT_EQ(collectible.EquippedSkin(type), 0);
        EXPECT_EQ(collectible.UnlockedSkins(type), std::vector<std::int32_t>{0});
        EXPECT_FLOAT_EQ(collectible.GetSkinEffective(type), 1);
        const auto tiles = collectible.Tiles(type);
        // Asserted, not expected, because the next lines index up to tile 2 and would read past
        // the end of a shorter list.
        ASSERT_EQ(tiles.size(), 3U);
        EXPECT_EQ(tiles[0].stateText, "Equipped");
        EXPECT_EQ(tiles[1].stateText, "Locked");
        EXPECT_EQ(tiles[2].effectiveText, "x2");
    }
}

// The player's choice of a miner skin, from a game owning skins 0 and 2 and wearing 0.
TEST_F(CollectibleTest, OnlyAnOwnedSkinIsEquippedAndStoredAtOnce) {
    struct Case {
        const char* name;
        std::int32_t skin;
        Outcome outcome;
        std::int32_t worn;
        bool stored;
        const char* notice;
    };
    const Case cases[] = {
        {"owned", 2, Outcome::Equipped, 2, true, ""},
        {"worn already", 0, Outcome::AlreadyEquipped, 0, false, ""},
        {"locked", 1, Outcome::Locked, 0, false, "This item has been not unlocked."},
        {"not in the catalogue", 7, Outcome::NoSuchSkin, 0, false, ""},
    };
    // A new game owns skin 0 only, so skin 2 has to be unlocked before the table can call it
    // owned; skin 1 stays locked.
    ASSERT_EQ(collectible.Unlock(SkinTYPE::Miner, 2), Unlocked::Unlocked);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves skin 2 on, so each round goes back to 0. That choice is stored
        // too, and Mark comes last so that neither step is taken for a result of the selection.
        collectible.Equip(SkinTYPE::Miner, 0);
        h.Game().StoreData();
        Mark();

        EXPECT_EQ(collectible.SelectMinerSkin(c.skin), c.outcome);
        EXPECT_EQ(collectible.EquippedSkin(SkinTYPE::Miner), c.worn);
        EXPECT_EQ(Stored(), c.stored);
        // The store is read even when no write is expected: a refused choice must leave the 0
        // written during the setup.
        EXPECT_EQ(h.Stored().collectible.minerSkin, c.worn);
        // Listeners hear of a change only when the skin was really put on; choosing the worn skin
        // again or a locked one tells them nothing.
        EXPECT_EQ(dressed, c.stored ? std::vector<std::int32_t>{c.skin} : std::vector<std::int32_t>{});
        EXPECT_EQ(Notice(), c.notice);
        EXPECT_EQ(Effects(Constant::notification), c.outcome == Outcome::Locked ? 1 : 0);
        // The other kinds keep their skins.
        EXPECT_EQ(collectible.EquippedSkin(SkinTYPE::Transporter), 0);
    }
}

TEST_F(CollectibleTest, ASkinIsUnlockedOnceAndItsTileOpensAtOnce) {
    EXPECT_EQ(collectible.Unlock(SkinTYPE::Assistant, 1), Unlocked::Unlocked);
    EXPECT_TRUE(Stored());
    EXPECT_EQ(h.Stored().collectible.assistantUnlockSkin, (std::vector<std::int32_t>{0, 1}));
    Mark();
    EXPECT_EQ(collectible.Unlock(SkinTYPE::Assistant, 1), Unlocked::AlreadyOwned);
    EXPECT_EQ(collectible.Unlock(SkinTYPE::Assistant, 9), Unlocked::NoSuchSkin);
    // Covers both refusals since Mark: a skin owned already and one outside the catalogue write
    // nothing.
    EXPECT_FALSE(Stored());
    EXPECT_EQ(collectible.UnlockedSkins(SkinTYPE::Assistant), (std::vector<std::int32_t>{0, 1}));
    // An owned skin that is not worn reads "Equip", in contrast to "Equipped" for the worn one and
    // "Locked" for the rest.
    EXPECT_EQ(collectible.Tiles(SkinTYPE::Assistant)[1].stateText, "Equip");

    // The skill tower names a skin by its multiplier; one the catalogue lacks unlocks nothing.
    EXPECT_EQ(collectible.UnlockSkin(SkinTYPE::Transporter, 2.0F), Unlocked::Unlocked);
    EXPECT_EQ(collectible.UnlockSkin(SkinTYPE::Transporter, 1.75F), Unlocked::NoSuchSkin);
    EXPECT_EQ(collectible.UnlockedSkins(SkinTYPE::Transporter), (std::vector<std::int32_t>{0, 2}));
}

TEST_F(CollectibleTest, ASavedSkinTheCatalogueLacksGivesWayToTheDefault) {
    Database::Data data;
    // The save wears miner skin 5, which the catalogue does not have, and assistant skin 2. The
    // three worn skins come first and the three owned lists follow in the same order; the second
    // list is left out.
    data.collectible = {5, 2, 0, std::vector<std::int32_t>{5}, std::nullopt, std::vector<std::int32_t>{0}};
    collectible.Load(data);
    EXPECT_EQ(collectible.EquippedSkin(SkinTYPE::Miner), 0);
    EXPECT_FLOAT_EQ(collectible.GetSkinEffective(SkinTYPE::Miner), 1);
    // The unknown skin 5 stays in the owned list and the default is added behind it, so loading
    // drops nothing the player had saved.
    EXPECT_EQ(collectible.UnlockedSkins(SkinTYPE::Miner), (std::vector<std::int32_t>{5, 0}));
    // An older save without the owned list owns the skin it wears.
    EXPECT_EQ(collectible.UnlockedSkins(SkinTYPE::Assistant), std::vector<std::int32_t>{2});
    EXPECT_FLOAT_EQ(collectible.GetSkinEffective(SkinTYPE::Assistant), 2);
}

TEST_F(CollectibleTest, TheScreenOpensOnAnyTabAndClosesWithEveryPopup) {
    collectible.OpenCollectible(Collectible::kCardTab);
    EXPECT_TRUE(collectible.IsOpen());
    EXPECT_EQ(collectible.CurrentTab(), Collectible::kCardTab);
    EXPECT_EQ(Effects(Constant::popup), 1);
    collectible.OpenCollectible(1);
    EXPECT_EQ(collectible.CurrentTab(), Collectible::kCardTab) << "opening an open screen does nothing";
    // Switching tabs goes through the tab button, since a second open call is ignored while the
    // screen is up.
    collectible.tabButtons[2].Click(false);
    EXPECT_EQ(collectible.CurrentTab(), 2);
    h.Game().GetGraphic().CloseAllPopup();
    EXPECT_FALSE(collectible.IsOpen());
    // The screen was closed just before, so this call does open it; tab 9 does not exist and the
    // first tab is shown instead.
    collectible.OpenCollectible(9);
    EXPECT_EQ(collectible.CurrentTab(), 0);
}

TEST_F(CollectibleTest, TheCardTabShowsEachCardsLevelAndTheCopiesStillNeeded) {
    struct Case {
        const char* name;
        ManagerCard card;
        const char* level;
        const char* count;
        float bar;
        const char* skill;
        bool enabled;
    };
    // In each card the number after the skill is its level and the last number the copies held.
    // The bar is 132 wide when full and grows with copies over need: 12 of 25 gives 63.36. A
    // started bar is never narrower than its height of 28, so 1 of 10 (13.2) and 2 of 10 (26.4)
    // both show 28, while 0 copies show 0.
    const Case cases[] = {
        {"at the top level",
         {Skill::MiningSpeed, 3, 1, 4, Position::MineShaft},
         "Level 3",
         "Max",
         132,
         "x5 Mining Speed",
         true},
        {"one copy of ten",
         {Skill::WalkingSpeed, 1, 1, 1, Position::MineShaft},
         "Level 1",
         "1/10",
         28,
         "x3 Walking Speed",
         true},
        {"half way",
         {Skill::MultiplyTotalTransportation, 2, 5, 12, Position::Elevator},
         "Level 2",
         "12/25",
         132 * 12.0F / 25,
         "x4 Total Transportation",
         true},
        {"collected, not hired",
         {Skill::GiftPigAppearRate, 0, 2, 0, Position::Warehouse},
         "Level 0",
         "0/5",
         0,
         "Gift Pig Appear Rate +20%",
         false},
        {"a little progress",
         {Skill::InstantBigBonusCash, 1, 1, 2, Position::MineShaft},
         "Level 1",
         "2/10",
         28,
         "Instant Big Bonus Cash",
         true},
    };
    for (const Case& c : cases)
        cards.push_back(c.card);
    // Five super managers have values in this balance; four of them are hired.
    EXPECT_EQ(collectible.HiredText(), "Hired: 4/5");
    const auto rows = collectible.CardRows();
    // The rows come in the order of the cards, which lets the loop match both by index; a missing
    // row must stop the test before that.
    ASSERT_EQ(rows.size(), std::size(cases));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rows[i].levelText, c.level);
        EXPECT_EQ(rows[i].countText, c.count);
        EXPECT_FLOAT_EQ(rows[i].barWidth, c.bar);
        EXPECT_FLOAT_EQ(rows[i].barHeight, 28);
        EXPECT_EQ(rows[i].skillText, c.skill);
        // A card at level 0 is held but not hired: its row is disabled and it is left out of the
        // hired count above.
        EXPECT_EQ(rows[i].enabled, c.enabled);
    }
    EXPECT_EQ(rows[2].positionText, "Elevator ");
    EXPECT_EQ(rows[3].positionText, "Warehouse ");
}

// ---- In the running game ------------------------------------------------------------------

// What one tap of the first shaft's appoint button brings to its crate, its miners back at rest.
double OneTrip(GameHarness& h) {
    MineShaft& shaft = *h.Game().MineShafts()[0];
    // The crate may hold cash from earlier trips, so the result is a difference and not the
    // balance itself.
    const double before = shaft.Property().cash;
    shaft.appointButton.Click(false);
    auto resting = [&shaft] {
        for (const auto& miner : shaft.Miners())
            if (!miner->IsIdle()) return false;
        return true;
    };
    // Right after the click the miners are still idle, so at least two frames run before rest may
    // end the loop; otherwise the trip would be over before it began. The upper limit of 7200
    // frames keeps a stuck miner from hanging the test.
    for (int i = 0; i < 60 * 120 && (i < 2 || !resting()); ++i)
        h.RunFrames(1);
    return shaft.Property().cash - before;
}

// The multiplier every worker of the running mine carries by.
void ExpectWorkersCarry(GameHarness& h, float miner, float assistant, float transporter) {
    GameScene& scene = h.Scene();
    for (const auto& shaft : h.Game().MineShafts())
        for (const auto& worker : shaft->Miners())
            EXPECT_FLOAT_EQ(worker->SkinEffective(), miner);
    // The elevator carries by the assistant's skin and the warehouse workers by the transporter's,
    // so each of the three multipliers has its own place in the mine.
    EXPECT_FLOAT_EQ(scene.elevator.SkinEffective(), assistant);
    for (const auto& worker : scene.warehouse.transporterList)
        EXPECT_FLOAT_EQ(worker->SkinEffective(), transporter);
}

TEST(CollectibleGameTest, AnEquippedSkinIsStoredAtOnceAndWornInEveryMineAfterARestart) {
    // Held by pointer so that the first game can be destroyed before the second one is built.
    auto h = std::make_unique<GameHarness>();
    Database::Data data;
    data.Initialize();
    data.cash = 1e6;
    // Two mines are saved, because the test enters the second one later.
    data.mine.resize(2);
    for (auto& mine : data.mine)
        mine.Initialize();
    h->store.SetInt("Tutorial", 100);
    h->layout.loadingTime = 0;
    // The save has to be in the store before the game starts, as the start loads it.
    h->Save(data);
    h->StartGame().UnlockMineShaftWithCash();
    const double plain = OneTrip(*h);
    // Without this check a trip that brings nothing would pass the doubling test below, since 0
    // equals 0 times 2.
    ASSERT_GT(plain, 0);

    Collectible& collectible = h->Scene().collectible;
    collectible.Unlock(SkinTYPE::Miner, 2);
    collectible.Unlock(SkinTYPE::Transporter, 1);
    ASSERT_EQ(collectible.SelectMinerSkin(2), Collectible::SelectOutcome::Equipped);
    ASSERT_EQ(collectible.SelectTransporterSkin(1), Collectible::SelectOutcome::Equipped);
    // In the store before another frame has run: a game killed now keeps the choice.
    const Database::Data stored = h->Stored();
    EXPECT_EQ(stored.collectible.minerSkin, 2);
    EXPECT_EQ(stored.collectible.transporterSkin, 1);
    // The assistant keeps its default skin and stays at 1, which shows that the kinds do not
    // affect one another.
    ExpectWorkersCarry(*h, 2, 1, 1.5F);
    // Miner skin 2 doubles the load, so the same tap must bring twice the cash measured before the
    // change.
    EXPECT_DOUBLE_EQ(OneTrip(*h), plain * 2);

    // Another mine wears the same skins.
    h->Game().EnterMine(1);
    h->StartGame().UnlockMineShaftWithCash();
    ASSERT_EQ(h->Game().GetMineral(), Mineral::Diamond);
    ExpectWorkersCarry(*h, 2, 1, 1.5F);
    EXPECT_EQ(h->Scene().elevator.assistantFigure.skin, "miner2");
    const MineShaft& shaft = *h->Game().MineShafts()[0];
    EXPECT_EQ(shaft.Miners()[0]->figure.skin, "miner1Legend");
    // The plain trip was measured in the first mine and says nothing about this one, so the
    // expected load comes from this shaft: capacity of one miner times the number of miners,
    // before the skin's factor.
    const double diamondPlain = shaft.Property().workerCapacity * shaft.Property().miners;
    EXPECT_DOUBLE_EQ(OneTrip(*h), diamondPlain * 2);

    // The next start reads the choice from the store.
    h.reset();
    GameHarness again;
    again.store.SetInt("Tutorial", 100);
    again.layout.loadingTime = 0;
    // The new harness gets only the copy taken right after the two choices, so whatever the first
    // game did later cannot help it.
    again.Save(stored);
    again.StartGame();
    ExpectWorkersCarry(again, 2, 1, 1.5F);
    EXPECT_EQ(again.Scene().collectible.UnlockedSkins(SkinTYPE::Miner), (std::vector<std::int32_t>{0, 2}));
}

} // namespace
