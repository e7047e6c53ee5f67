/*
 * Checks that one save file can be held by one lock at a time, whatever name it is reached by, and
 * that a refusal explains itself. Held tells whether the lock was gained and Problem why not;
 * destroying the lock frees the save.
 */
#include "app/InstanceLock.h"

#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/TestPaths.h"

namespace {

TEST(InstanceLockTest, ASecondCopyOnTheSameSaveIsRefusedUntilTheFirstIsGone) {
    const auto dir = testing_support::FreshTempDir("lock");
    // Nothing here creates "nested", so the lock itself has to make the directory and the file.
    const auto save = dir / "nested" / "orefall.db";
    {
        app::InstanceLock first(save);
        ASSERT_TRUE(first.Held()) << first.Problem();
        EXPECT_TRUE(first.Problem().empty());
        EXPECT_TRUE(std::filesystem::exists(save));

        // Both locks live in this one process, so the refusal must also work between two opens by
        // the same process, and the process id in the message is our own.
        app::InstanceLock second(save);
        EXPECT_FALSE(second.Held());
        EXPECT_NE(second.Problem().find("already running"), std::string::npos) << second.Problem();
        EXPECT_NE(second.Problem().find(std::to_string(getpid())), std::string::npos) << second.Problem();

        app::InstanceLock otherSave(dir / "other.db");
        EXPECT_TRUE(otherSave.Held());
    }
    app::InstanceLock again(save);
    EXPECT_TRUE(again.Held());
    std::filesystem::remove_all(dir);
}

// The lock belongs to the file: another name for the same save, through a symbolic link, a hard
// link or a path with detours, is the same save.
TEST(InstanceLockTest, AnotherNameForTheSameSaveIsRefusedToo) {
    const auto dir = testing_support::FreshTempDir("lock-links");
    const auto save = dir / "orefall.db";
    app::InstanceLock first(save);
    ASSERT_TRUE(first.Held()) << first.Problem();
    std::filesystem::create_directories(dir / "sub");
    // The links are made after the first lock, which created the file: a hard link needs an
    // existing target.
    std::filesystem::create_symlink(save, dir / "symbolic.db");
    std::filesystem::create_hard_link(save, dir / "sub" / "hard.db");
    for (const auto& name : {dir / "symbolic.db", dir / "sub" / "hard.db", dir / "sub" / ".." / "orefall.db"}) {
        SCOPED_TRACE(name.string());
        app::InstanceLock other(name);
        EXPECT_FALSE(other.Held());
        EXPECT_NE(other.Problem().find("already running"), std::string::npos) << other.Problem();
    }
    std::filesystem::remove_all(dir);
}

TEST(InstanceLockTest, ASaveThatCannotBeOpenedIsExplained) {
    // Directories cannot be created under /proc even by root, so this fails whoever runs the test.
    app::InstanceLock lock("/proc/orefall-cannot-be-here/orefall.db");
    EXPECT_FALSE(lock.Held());
    EXPECT_NE(lock.Problem().find("cannot be opened"), std::string::npos) << lock.Problem();
}

} // namespace
