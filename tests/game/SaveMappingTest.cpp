#include "game/SaveMapping.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/SavedPiece.h"
#include "features/Collectible.h"
#include "features/DailyGifts.h"
#include "features/Inventory.h"
#include "features/SkillBuilder.h"

namespace {

// A piece that notes when it is loaded and saved, and keeps the super cash as its part.
class NotingPiece final : public SavedPiece {
public:
    NotingPiece(std::string name_, std::vector<std::string>& log_) : name(std::move(name_)), log(log_) {}
    void Load(Database::Data& data) override {
        log.push_back("load " + name);
        superCash = data.superCash;
    }
    void Save(Database::Data& data) const override {
        log.push_back("save " + name);
        data.superCash = superCash;
    }
    std::string name;
    std::vector<std::string>& log;
    std::int32_t superCash = 0;
};

TEST(SaveMappingTest, PiecesLoadAndSaveInTheOrderTheyWereAddedAndAnEmptyStepIsSkipped) {
    std::vector<std::string> log;
    NotingPiece first("tower", log);
    SaveMapping record;
    record.Add("tower", first);
    record.Add("look", [&](Database::Data&) { log.push_back("load look"); }, {});
    record.Add(
        "cash", [&](Database::Data&) { log.push_back("load cash"); },
        [&](Database::Data& data) {
            log.push_back("save cash");
            data.cash = 12;
        });
    EXPECT_EQ(record.Names(), (std::vector<std::string_view>{"tower", "look", "cash"}));

    Database::Data data;
    data.superCash = 7;
    record.Load(data);
    first.superCash = 9;
    record.Save(data);
    EXPECT_EQ(log, (std::vector<std::string>{"load tower", "load look", "load cash", "save tower", "save cash"}));
    EXPECT_EQ(data.superCash, 9);
    EXPECT_EQ(data.cash, 12);
}

// The features that keep a part of the game's record give back exactly what they were given, and
// complete what an older save lacks.
TEST(SaveMappingTest, TheFeaturesPiecesGiveBackWhatTheyLoadedAndCompleteOlderSaves) {
    Database::Data old;
    old.Initialize();
    old.skill.managerBoostTime = 25;
    old.collectible.minerSkin = 2;
    old.collectible.minerUnlockSkin.reset();
    old.dailyGifts = 3;
    old.lastGift = "";
    old.itemList.reset();
    Item item;
    item.itemTYPE = ItemTYPE::BoostIncome;
    item.itemCount = 2;
    item.boostDuration = 1800;
    item.boostEffective = 2;
    old.mine[0].itemList.push_back(item);

    SkillBuilder tower;
    Collectible skins;
    DailyGifts gifts;
    Inventory inventory;
    SaveMapping record;
    record.Add("tower", tower);
    record.Add("skins", skins);
    record.Add("gifts", gifts);
    record.Add("inventory", inventory);
    Database::Data loaded = old;
    record.Load(loaded);
    EXPECT_EQ(tower.Property.managerBoostTime, 25);
    // The owned-skin list starts with the skin worn; the calendar at the earliest date; the
    // per-mine inventory of an older save is gathered into the shared one.
    EXPECT_EQ(skins.Property.minerUnlockSkin, std::vector<std::int32_t>{2});
    EXPECT_EQ(gifts.DailyGift, 3);
    EXPECT_EQ(gifts.LastGift, engine::DateTime::MinValue());
    ASSERT_EQ(inventory.Items().size(), 1U);
    EXPECT_EQ(inventory.Items()[0]->itemCount, 2);

    Database::Data saved;
    saved.Initialize();
    record.Save(saved);
    EXPECT_EQ(saved.skill, loaded.skill);
    EXPECT_EQ(saved.collectible.minerUnlockSkin, std::vector<std::int32_t>{2});
    EXPECT_EQ(saved.dailyGifts, 3);
    EXPECT_EQ(saved.lastGift, engine::DateTime::MinValue().ToText());
    ASSERT_TRUE(saved.itemList.has_value());
    ASSERT_EQ(saved.itemList->size(), 1U);
    EXPECT_EQ((*saved.itemList)[0].boostDuration, 1800);
}

} // namespace
