/*
 * Checks the wallet's two currencies: how additions and payments change the balances and when
 * listeners hear of it. Cash listeners are called during the change itself, with the new balance,
 * and a refused payment calls none. Super cash is a 32-bit count that stops at its limits instead
 * of wrapping.
 */
#include "core/Wallet.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(WalletTest, EveryChangeOfCashReachesEveryListenerInTheOrderTheyWereAdded) {
    Wallet wallet;
    std::vector<std::string> heard;
    wallet.OnCashChanged([&](double cash) { heard.push_back("label " + std::to_string(static_cast<int>(cash))); });
    wallet.OnCashChanged([&](double) { heard.push_back("shafts"); });
    wallet.OnCashChanged([&](double) { heard.push_back("elevator"); });
    wallet.AddCash(50);
    wallet.AddCash(-20);
    EXPECT_EQ(wallet.Cash(), 30);
    // The full order matters: both changes run through the complete list, and the first listener
    // already receives the new balance, 50 and then 30.
    EXPECT_EQ(heard, (std::vector<std::string>{"label 50", "shafts", "elevator", "label 30", "shafts", "elevator"}));
}

TEST(WalletTest, SpendingSaysWhetherItWasPaidAndARefusalTakesNothingAndTellsNobody) {
    struct Case {
        const char* what;
        double price;
        bool paid;
        double left;
    };
    // NaN compares false with everything, so a check written only as "price greater than cash"
    // would let it through. A price of 0 counts as paid and does notify the listener.
    const Case cases[] = {
        {"less than the cash", 40, true, 60},
        {"exactly the cash", 100, true, 0},
        {"a cent more than the cash", 100.01, false, 100},
        {"far more than the cash", 1e300, false, 100},
        {"a price below zero is no gift", -50, false, 100},
        {"no price at all", std::nan(""), false, 100},
        {"nothing", 0, true, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Wallet wallet;
        wallet.AddCash(100);
        int told = 0;
        // Added after the opening 100, so the counter sees the payment alone.
        wallet.OnCashChanged([&](double) { ++told; });
        EXPECT_EQ(wallet.Spend(c.price), c.paid);
        EXPECT_EQ(wallet.Cash(), c.left);
        EXPECT_EQ(told, c.paid ? 1 : 0);
    }
}

TEST(WalletTest, SuperCashStopsAtTheEndsOfItsCountAndIsSpentOnlyWhenItCovers) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    Wallet wallet;
    std::vector<std::int32_t> shown;
    wallet.OnSuperCashChanged([&](std::int32_t superCash) { shown.push_back(superCash); });
    wallet.AddSuperCash(kMax - 5);
    wallet.AddSuperCash(1000);
    EXPECT_EQ(wallet.SuperCash(), kMax);
    wallet.AddSuperCash(kMin);
    wallet.AddSuperCash(kMin);
    EXPECT_EQ(wallet.SuperCash(), kMin);
    // Traced through: kMax - 5 plus 1000 stops at kMax, adding kMin gives 2147483647 - 2147483648
    // = -1, and adding kMin again stops at kMin. The sum needs a wider type or a check beforehand,
    // since signed overflow is undefined.
    EXPECT_EQ(shown, (std::vector<std::int32_t>{kMax - 5, kMax, -1, kMin}));

    Wallet spend;
    spend.AddSuperCash(30);
    EXPECT_FALSE(spend.SpendSuperCash(31));
    // A negative price would raise the balance if it were simply subtracted.
    EXPECT_FALSE(spend.SpendSuperCash(-5));
    EXPECT_EQ(spend.SuperCash(), 30);
    EXPECT_TRUE(spend.SpendSuperCash(30));
    EXPECT_EQ(spend.SuperCash(), 0);
}

} // namespace
