/*
 * Checks which room and crate pictures a mine shows for its mineral, first on a lone MineralMine
 * and then in a running game. The unit tests pass a mineral to Start and read back room and crate,
 * including the fallback to Gold and the refusal when there is none. The game test runs once for
 * each entry of kLooks: GameIn builds a save, the harness starts a game from it, and the shafts
 * are compared with that same table.
 */
#include "mine/MineralMine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Model.h"
#include "engine/Log.h"
#include "mine/Environment.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace {

using testing_support::GameHarness;

struct Look {
    Mineral mineral;
    const char* room;
    const char* crate;
    const char* cabin;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Look.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Look& look, std::ostream* out) { *out << enums::Name(look.mineral); }

const Look kLooks[] = {{Mineral::Gold, "GoldRoom", "GoldCrate", "GoldOnCabin"},
                       {Mineral::Diamond, "DiamondRoom", "DiamondCrate", "DiamondOnCabin"},
                       {Mineral::Ruby, "RubyRoom", "RubyCrate", "RubyOnCabin"}};

TEST(MineralMineTest, EachMineralHasItsOwnRoomAndCrate) {
    for (const Look& look : kLooks) {
        MineralMine mine;
        mine.Start(look.mineral);
        EXPECT_EQ(mine.room, look.room);
        EXPECT_EQ(mine.crate, look.crate);
    }
}

TEST(MineralMineTest, TheFirstMatchCountsAndAMineralWithoutAPictureIsDressedAsGold) {
    testing_support::LogCapture logged{engine::LogLevel::Warning};
    // Gold appears twice among the rooms, so the fallback must take the earlier entry, "gold" and
    // not "gold2".
    MineralMine mine({{"ruby", Mineral::Ruby}, {"gold", Mineral::Gold}, {"gold2", Mineral::Gold}},
                     {{"goldCrate", Mineral::Gold}, {"diamondCrate", Mineral::Diamond}});
    mine.Start(Mineral::Diamond);
    // The crate has a Diamond picture, the room only Gold's to fall back on.
    EXPECT_EQ(mine.room, "gold");
    EXPECT_EQ(mine.crate, "diamondCrate");
    ASSERT_EQ(logged.lines.size(), 1U);
    EXPECT_NE(logged.lines[0].find("roomSprite"), std::string::npos) << logged.lines[0];
    EXPECT_NE(logged.lines[0].find("Diamond"), std::string::npos) << logged.lines[0];

    // A save playing a mine past Ruby.
    mine.Start(static_cast<Mineral>(3));
    EXPECT_EQ(mine.room, "gold");
    EXPECT_EQ(mine.crate, "goldCrate");
    EXPECT_NE(logged.lines.back().find("mineral 3"), std::string::npos) << logged.lines.back();
}

TEST(MineralMineTest, AListWithoutGoldToFallBackOnIsRefusedAndTheLookStays) {
    MineralMine mine({{"ruby", Mineral::Ruby}}, {{"rubyCrate", Mineral::Ruby}, {"goldCrate", Mineral::Gold}});
    mine.Start(Mineral::Ruby);
    // The message is checked as well as the type, hence the try block. FAIL() returns from the
    // test, so a call that does not throw never reaches the checks after it.
    try {
        mine.Start(Mineral::Diamond);
        FAIL() << "expected a refusal";
    } catch (const std::invalid_argument& error) {
        const std::string what = error.what();
        EXPECT_NE(what.find("roomSprite"), std::string::npos) << what;
        EXPECT_NE(what.find("Diamond"), std::string::npos) << what;
    }
    EXPECT_EQ(mine.room, "ruby");
    // The crate list does have Gold to fall back on, yet the crate stays as it was: a refusal over
    // the room changes neither picture.
    EXPECT_EQ(mine.crate, "rubyCrate");
}

// A game whose mine of `mineral` is played and already has `shafts` shafts.
Database::Data GameIn(const GameHarness& h, Mineral mineral, int shafts) {
    engine::SeededRandom random(1);
    Model model(h.setting, random);
    Database::Data data;
    data.Initialize();
    data.cash = 1e9;
    // Adds as many mines as the mineral's number, so a value of 2 adds two. The last mine is then
    // the one at index targetMine, provided Initialize leaves exactly one.
    for (int i = 1; i <= static_cast<int>(mineral); ++i) {
        Database::Mine more;
        more.Initialize();
        data.mine.push_back(more);
    }
    data.targetMine = static_cast<std::int32_t>(mineral);
    // Taken after the loop on purpose: a later push_back could move the mines and leave this
    // reference dangling.
    auto& mine = data.mine.back();
    const float walk = h.layout.shaft.exploitedPoint.x - h.layout.shaft.gatheringPoint.x;
    for (int floor = 0; floor < shafts; ++floor)
        mine.mineShaft.push_back(model.GetMineShaftProperty(walk, floor, 1, 0, 1.0F));
    mine.elevator = model.GetElevatorProperty(h.setting.mineShaft.mineShaftOffset * static_cast<float>(shafts), 1, 0);
    mine.warehouse =
        model.GetWarehouseProperty(h.layout.warehouse.gatheringPoint.x - h.layout.warehouse.exploitedPoint.x, 1, 0);
    mine.fenceIndex = 100;
    return data;
}

class MineralDressingTest : public ::testing::TestWithParam<Look> {};

TEST_P(MineralDressingTest, EveryShaftAndTheCabinWearTheMinesLookFromTheStartAndLaterShaftsToo) {
    const Look look = GetParam();
    GameHarness h;
    h.store.SetInt("Tutorial", 8);
    h.Save(GameIn(h, look.mineral, 2));
    h.StartGame();
    GameScene& scene = h.Scene();
    ASSERT_EQ(h.Game().GetMineral(), look.mineral);
    EXPECT_EQ(scene.environment.mineralOnCabin, look.cabin);

    // Two shafts come from the save and this one is opened during play, which makes three. The
    // cash of 1e9 in the save is there to pay for it.
    h.Game().UnlockMineShaftWithCash();
    ASSERT_EQ(h.Game().MineShafts().size(), 3U);
    ASSERT_EQ(scene.shaftMinerals.size(), 3U);
    for (const auto& shaft : scene.shaftMinerals) {
        EXPECT_EQ(shaft.mineralMine.room, look.room);
        EXPECT_EQ(shaft.mineralMine.crate, look.crate);
    }
}

INSTANTIATE_TEST_SUITE_P(Mines, MineralDressingTest, ::testing::ValuesIn(kLooks),
                         [](const ::testing::TestParamInfo<Look>& param) {
                             // GoogleTest needs these names to be unique and made of letters,
                             // digits or underscores, so two entries of kLooks must not share a
                             // mineral.
                             return std::string(enums::Name(param.param.mineral));
                         });

} // namespace
