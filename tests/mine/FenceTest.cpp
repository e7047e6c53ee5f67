#include "mine/Fence.h"

#include <gtest/gtest.h>

#include "core/Utilities.h"

namespace {

Fence::Properties Removal(std::int32_t remaining) {
    return {.unlock = false,
            .locked = true,
            .process = true,
            .reduced = 60,
            .duration = 3600,
            .remaining = remaining,
            .superCashPrice = 100,
            .cashPrice = 2500};
}

TEST(FenceTest, ReturnTakesTheTimeAwayOffARunningRemovalOnly) {
    struct Case {
        bool process;
        std::int32_t remaining;
        std::int32_t seconds;
        std::int32_t expected;
    };
    const Case cases[] = {
        {true, 1800, 100, 1700},
        {true, 1800, 1800, 0},
        {true, 1800, 5000, 0},
        {true, 1800, -300, 1800},
        {true, 0, 100, 0},
        {false, 1800, 100, 1800},
        {true, 5, std::numeric_limits<std::int32_t>::max(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.process << " " << c.remaining << " " << c.seconds);
        Fence fence;
        Fence::Properties record = Removal(c.remaining);
        record.process = c.process;
        fence.SetProperty(record);
        fence.Return(c.seconds);
        EXPECT_EQ(fence.Property().remaining, c.expected);
    }
}

TEST(FenceTest, AStandingBarrierShowsItsPriceAndAPaidOneItsRemoval) {
    Fence standing;
    Fence::Properties record = Removal(3600);
    record.process = false;
    standing.SetProperty(record);
    EXPECT_FALSE(standing.unlockLayout.active);
    standing.Initialize();
    EXPECT_TRUE(standing.content.active);
    EXPECT_TRUE(standing.unlockLayout.active);
    EXPECT_FALSE(standing.processLayout.active);
    EXPECT_EQ(standing.durationLabel.text, Utilities::ConvertTime(3600));
    EXPECT_EQ(standing.cashPriceLabel.text, Utilities::ConvertCash(2500));
    standing.CanUnlock(false);
    EXPECT_FALSE(standing.unlockButton.IsInteractable());

    Fence paid;
    paid.SetProperty(Removal(1800));
    paid.Initialize();
    EXPECT_FALSE(paid.unlockLayout.active);
    EXPECT_TRUE(paid.processLayout.active);
    EXPECT_FALSE(paid.unlockButtonView.active);
}

} // namespace
