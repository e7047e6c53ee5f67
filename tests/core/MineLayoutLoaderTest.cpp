#include "core/MineLayoutLoader.h"

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "core/SettingLoader.h"
#include "support/TestPaths.h"

namespace {

std::filesystem::path ShippedPath() { return testing_support::SourceDir() / "data" / "scenes" / "game.json"; }

std::string ShippedText() {
    std::ifstream in(ShippedPath(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(MineLayoutLoaderTest, ShippedLayoutLoadsWithEveryFieldWritten) {
    const MineLayout layout = LoadMineLayout(ShippedPath());
    // Every key of the record is in the file: nothing is left at a zero the author did not choose.
    const engine::Json file = engine::ParseJson(ShippedText());
    const engine::Json record = engine::ToJson(layout);
    for (const auto& [key, value] : record.items()) {
        ASSERT_TRUE(file.contains(key)) << key;
        if (value.is_object()) {
            for (const auto& inner : value.items())
                EXPECT_TRUE(file[key].contains(inner.key())) << key << "." << inner.key();
        }
    }
    // The walks the stations make fit the balance: a few units, in the right direction.
    const float walk = layout.shaft.exploitedPoint.x - layout.shaft.gatheringPoint.x;
    EXPECT_GE(walk, 2.5F);
    EXPECT_LE(walk, 3.0F);
    EXPECT_GT(layout.warehouse.gatheringPoint.x, layout.warehouse.exploitedPoint.x);
    // Eight miners stay inside a world nine units wide.
    EXPECT_LE(layout.shaft.exploitedPoint.x + 7 * layout.shaft.minerOffset, 4.5F);
}

// Each broken layout is refused naming the field and the rule.
TEST(MineLayoutLoaderTest, BrokenLayoutsAreRefusedNamingTheField) {
    struct Case {
        const char* pointer; // JSON pointer of the value to replace
        const char* value;
        const char* field;
    };
    const Case cases[] = {
        {"/shaft/minerOffset", "0", "shaft.minerOffset"},
        {"/shaft/exploitedPoint/x", "-2", "shaft.exploitedPoint.x"},
        {"/warehouse/gatheringPoint/x", "-3", "warehouse.gatheringPoint.x"},
        {"/warehouse/transporterOffset", "-0.5", "warehouse.transporterOffset"},
        {"/loadingTime", "-1", "loadingTime"},
        {"/barrierPosition/y", "\"deep\"", "barrierPosition.y"},
        {"/elevator/cabinPosition", "[1, 2]", "elevator.cabinPosition"},
        {"/pickups/itemCount", "0", "pickups.itemCount"},
        {"/pickups/maxRange", "0.1", "pickups.maxRange"},
        {"/pickups/lastSpeed", "0", "pickups.lastSpeed"},
        {"/pickups/delayTime", "-1", "pickups.delayTime"},
        {"/recollect/storageTime", "0", "recollect.storageTime"},
        {"/recollect/minOfflineTime", "-5", "recollect.minOfflineTime"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        engine::Json json = engine::ParseJson(ShippedText());
        json[engine::Json::json_pointer(c.pointer)] = engine::ParseJson(c.value);
        try {
            ParseMineLayout(json.dump(), "game.json");
            ADD_FAILURE() << "accepted";
        } catch (const BalanceError& e) {
            EXPECT_EQ(e.File(), "game.json");
            EXPECT_EQ(e.Field(), c.field);
            EXPECT_FALSE(e.Rule().empty());
        }
    }
}

TEST(MineLayoutLoaderTest, AMissingOrUnreadableFileIsRefused) {
    const auto dir = testing_support::FreshTempDir("layout");
    EXPECT_THROW(LoadMineLayout(dir / "absent.json"), BalanceError);
    EXPECT_THROW(LoadMineLayout(dir), BalanceError);
    {
        std::ofstream out(dir / "cut.json");
        out << "{\"shaft\": {";
    }
    EXPECT_THROW(LoadMineLayout(dir / "cut.json"), BalanceError);
    // A layout with nothing in it leaves every spacing at 0, which is refused.
    EXPECT_THROW(ParseMineLayout("{}", "empty.json"), BalanceError);
    std::filesystem::remove_all(dir);
}

} // namespace
