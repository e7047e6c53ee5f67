#include "app/InstanceLock.h"

#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/TestPaths.h"

namespace {

TEST(InstanceLockTest, ASecondCopyOnTheSameSaveIsRefusedUntilTheFirstIsGone) {
    const auto dir = testing_support::FreshTempDir("lock");
    const auto save = dir / "nested" / "orefall.db";
    const auto path = app::InstanceLock::ForSave(save);
    EXPECT_EQ(path.filename(), "orefall.db.lock");
    {
        app::InstanceLock first(path);
        ASSERT_TRUE(first.Held()) << first.Problem();
        EXPECT_TRUE(first.Problem().empty());

        app::InstanceLock second(path);
        EXPECT_FALSE(second.Held());
        EXPECT_NE(second.Problem().find("already running"), std::string::npos) << second.Problem();
        EXPECT_NE(second.Problem().find(std::to_string(getpid())), std::string::npos) << second.Problem();

        app::InstanceLock otherSave(app::InstanceLock::ForSave(dir / "other.db"));
        EXPECT_TRUE(otherSave.Held());
    }
    app::InstanceLock again(path);
    EXPECT_TRUE(again.Held());
    std::filesystem::remove_all(dir);
}

TEST(InstanceLockTest, ALockFileThatCannotBeMadeIsExplained) {
    app::InstanceLock lock("/proc/orefall-cannot-be-here/orefall.db.lock");
    EXPECT_FALSE(lock.Held());
    EXPECT_NE(lock.Problem().find("cannot be opened"), std::string::npos) << lock.Problem();
}

} // namespace
