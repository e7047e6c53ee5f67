/*
 * Checks how a game that could not be stored on closing gets back into the store. WriteRescue puts
 * its text in a file beside the save, and RestoreRescue later moves it into the store, keeps the
 * old game under a second name and returns a message for the player. A copy that cannot be read
 * leaves both file and store as they were.
 */
#include "cli/SaveRescue.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "core/Database.h"
#include "engine/DateTime.h"
#include "engine/MemoryStore.h"
#include "support/TestPaths.h"

namespace {

// The cash serves as a mark: it tells which game is under a name after a restore.
std::string GameWith(double cash) {
    Database::Data data;
    data.Initialize();
    data.cash = cash;
    return Database::ToText(data);
}

TEST(SaveRescueTest, ARescueCopyIsTakenBackIntoTheStoreOnceWithTheOldGameBeforeIt) {
    const auto dir = testing_support::FreshTempDir("rescue");
    const auto save = dir / "orefall.db";
    engine::MemoryStore store;
    engine::ManualClock clock;
    store.SetText(Database::kDefaultDataName, GameWith(10));
    EXPECT_FALSE(cli::RestoreRescue(save, store, clock, Database::kDefaultDataName)) << "no copy, nothing to say";

    // A false result means success here, as the file found next shows.
    ASSERT_FALSE(cli::WriteRescue(save, GameWith(99)));
    ASSERT_TRUE(std::filesystem::exists(cli::RescuePath(save)));
    const auto told = cli::RestoreRescue(save, store, clock, Database::kDefaultDataName);
    ASSERT_TRUE(told);
    EXPECT_NE(told->find("could not be stored when it last closed"), std::string::npos) << *told;
    // 99 from the copy is now the game, and the 10 it replaced is under the name with ".previous".
    EXPECT_EQ(Database::FromText(*store.GetText(Database::kDefaultDataName)).cash, 99);
    EXPECT_EQ(Database::FromText(*store.GetText(std::string(Database::kDefaultDataName) + ".previous")).cash, 10);
    // The file is moved aside, so the next start does not take it again.
    EXPECT_FALSE(std::filesystem::exists(cli::RescuePath(save)));
    EXPECT_FALSE(cli::RestoreRescue(save, store, clock, Database::kDefaultDataName));
}

TEST(SaveRescueTest, ARescueCopyThatCannotBeReadStaysAndTheStoreIsLeftAlone) {
    const auto dir = testing_support::FreshTempDir("rescue-bad");
    const auto save = dir / "orefall.db";
    engine::MemoryStore store;
    engine::ManualClock clock;
    store.SetText(Database::kDefaultDataName, GameWith(10));
    // The text is valid JSON but its cash is negative, so it is refused for its value, and the
    // message must name the field.
    std::ofstream(cli::RescuePath(save)) << R"({"cash": -1})";
    const auto told = cli::RestoreRescue(save, store, clock, Database::kDefaultDataName);
    ASSERT_TRUE(told);
    EXPECT_NE(told->find("could not be read"), std::string::npos) << *told;
    EXPECT_NE(told->find("cash"), std::string::npos) << *told;
    EXPECT_TRUE(std::filesystem::exists(cli::RescuePath(save)));
    EXPECT_EQ(Database::FromText(*store.GetText(Database::kDefaultDataName)).cash, 10);
}

} // namespace
