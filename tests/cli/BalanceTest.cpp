// `orefall balance`: the player's choices on small cases, and its report on a short real run.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "cli/BalancePlayer.h"
#include "cli/BalancePolicy.h"
#include "cli/BalanceReport.h"
#include "core/MineLayoutLoader.h"
#include "core/SettingLoader.h"
#include "engine/Json.h"
#include "support/TestPaths.h"

namespace {

using namespace cli::balance;

Offer Make(Kind kind, double price, double capacity, double barrier = 0) {
    Offer offer;
    offer.kind = kind;
    offer.price = price;
    offer.capacity = capacity;
    offer.barrier = barrier;
    return offer;
}
Offer Elevator(double price, double capacity) { return Make(Kind::Elevator, price, capacity); }
Offer Shafts(double price, double capacity, double barrier = 0) { return Make(Kind::Shafts, price, capacity, barrier); }
Offer Warehouse(double price, double capacity) { return Make(Kind::Warehouse, price, capacity); }

TEST(BalancePolicy, BuysTheBetterOfTwoOffersOfTheBottleneck) {
    // The elevator holds the income at 5: of its two offers the one with more per cash wins,
    // and an offer for the shafts adds nothing while the elevator holds them back.
    const Capacities now{.shafts = 20, .elevator = 5, .warehouse = 20};
    const Choice choice = Choose(now, {Elevator(100, 10), Elevator(100, 15), Shafts(10, 40)});
    ASSERT_EQ(choice.bundle.size(), 1U);
    EXPECT_EQ(choice.bundle[0].capacity, 15);
    EXPECT_DOUBLE_EQ(choice.payback, 100.0 / 10);
    // Nothing that raises the income: no choice.
    EXPECT_TRUE(Choose(now, {Shafts(10, 40)}).bundle.empty());
}

TEST(BalancePolicy, WeighsKindsTogetherWhenTwoHoldTheIncomeBack) {
    // Elevator and warehouse both at 5: only raising both raises the income; cheapest first.
    const Capacities now{.shafts = 20, .elevator = 5, .warehouse = 5};
    const Choice choice = Choose(now, {Elevator(100, 10), Warehouse(50, 10)});
    ASSERT_EQ(choice.bundle.size(), 2U);
    EXPECT_EQ(choice.bundle[0].kind, Kind::Warehouse);
    EXPECT_DOUBLE_EQ(choice.payback, 150.0 / 5);
    // A hasty player takes the cheapest set that raises the income, not the fastest to pay back.
    const Capacities lean{.shafts = 5, .elevator = 50, .warehouse = 50};
    EXPECT_EQ(Choose(lean, {Shafts(10, 6), Shafts(100, 50)}, Rank::Price).bundle[0].price, 10);
    EXPECT_EQ(Choose(lean, {Shafts(10, 6), Shafts(100, 50)}).bundle[0].price, 100);
}

TEST(BalancePolicy, CountsAGainTooSmallToShowInTheTotal) {
    // Five shafts levelled far up dig 9e24 a second; a new shaft at 1.3 million adds 6000, less
    // than the rounding step of 9e24: it still pays back in minutes and is bought.
    const Capacities now{.shafts = 9e24, .elevator = 1e25, .warehouse = 1e25};
    Offer next = Shafts(1.3e6, 9e24 + 6000);
    next.gain = 6000;
    const Choice choice = Choose(now, {next, Shafts(2.7e31, 9.6e24)});
    ASSERT_EQ(choice.bundle.size(), 1U);
    EXPECT_EQ(choice.bundle[0].price, 1.3e6);
    EXPECT_NEAR(choice.payback, 1.3e6 / 6000, 1e-6);
    // With two kinds at the income, the small gain must come with one for the other kind.
    Offer level = Elevator(5e6, 9e24 + 9000);
    level.gain = 9000;
    const Choice both = Choose({.shafts = 9e24, .elevator = 9e24, .warehouse = 1e25}, {next, level});
    ASSERT_EQ(both.bundle.size(), 2U);
    EXPECT_NEAR(both.payback, 6.3e6 / 6000, 1e-6);
}

TEST(BalancePolicy, NeverSpendsTheCashAChosenBarrierNeeds) {
    // A bundle of a level (100) and a barrier (900) with the shaft behind it (100).
    Choice choice;
    choice.bundle = {Elevator(100, 10), Shafts(1000, 30, 900)};
    struct Case {
        double cash;
        std::size_t bought;
    };
    for (const Case c : {Case{950, 0}, Case{999, 0}, Case{1000, 1}, Case{1099, 1}, Case{1100, 2}}) {
        const auto buy = Affordable(choice, c.cash);
        ASSERT_EQ(buy.size(), c.bought) << "cash " << c.cash;
        // With only one bought it is the barrier, never the level that would eat into it.
        if (c.bought == 1) {
            EXPECT_EQ(buy[0].barrier, 900) << "cash " << c.cash;
        }
    }
    // Without a barrier the cheap level is bought as soon as it can be.
    choice.bundle = {Elevator(100, 10), Shafts(1000, 30)};
    EXPECT_EQ(Affordable(choice, 150).size(), 1U);
}

TEST(BalancePolicy, PrestigesOnlyWhenItPaysBack) {
    struct Case {
        double price, cash, bestPayback, now, after;
        bool pays;
    };
    const double slow = kSlowPayback * 10;
    for (const Case c : {
             Case{1000, 999, slow, 1, 2, false},              // cannot be paid
             Case{1000, 1000, slow, 2, 2, false},             // no higher multiplier
             Case{1000, 1000, 60, 1, 2, false},               // the mine still grows fast
             Case{1000, 1000, kSlowPayback * 2, 1, 2, false}, // exactly at the edge: not yet
             Case{1000, 1000, kSlowPayback * 2 + 1, 1, 2, true},
             Case{1000, 5000, std::numeric_limits<double>::infinity(), 1, 3, true}, // nothing left to buy
         })
        EXPECT_EQ(PrestigePays(c.price, c.cash, c.bestPayback, c.now, c.after), c.pays)
            << c.price << " " << c.cash << " " << c.bestPayback << " " << c.now << "->" << c.after;
    EXPECT_FALSE(UnlockPays(100, 99, slow));
    EXPECT_FALSE(UnlockPays(100, 100, 60));
    EXPECT_TRUE(UnlockPays(100, 100, slow));
}

TEST(BalanceVisits, ReadsThePatternOrNamesIt) {
    const Visits v = ParseVisits("4x30m");
    EXPECT_EQ(v.perDay, 4);
    EXPECT_EQ(v.seconds, 1800);
    EXPECT_FALSE(v.continuous);
    EXPECT_EQ(ParseVisits("1x2h").seconds, 7200);
    EXPECT_EQ(ParseVisits("24x1h").seconds, 3600);
    EXPECT_TRUE(ParseVisits("continuous").continuous);
    for (const char* bad : {"", "4", "x30m", "4x", "4x30", "4x30d", "-1x30m", "0x30m", "25x1h", "4x0m", "ax30m"}) {
        try {
            ParseVisits(bad);
            ADD_FAILURE() << "accepted \"" << bad << "\"";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("--visits"), std::string::npos) << e.what();
        }
    }
}

TEST(BalanceReport, LongestWaitCountsTimeOfPlayWithinTheWindow) {
    Outcome run;
    // Purchases at game times 10, 100, 5000 s with 10, 100, 400 s of play (a visit in between).
    run.purchases = {{10, 10, "a"}, {100, 100, "b"}, {5000, 400, "c"}};
    EXPECT_DOUBLE_EQ(LongestWait(run, 3600).seconds, 90);
    EXPECT_DOUBLE_EQ(LongestWait(run, 3600).from, 10);
    EXPECT_DOUBLE_EQ(LongestWait(run, std::numeric_limits<double>::infinity()).seconds, 300);
    // Counted by time of play, the third purchase (at 400 s of play) is inside the first hour.
    EXPECT_DOUBLE_EQ(LongestWait(run, 3600, true).seconds, 300);
    EXPECT_DOUBLE_EQ(LongestWait(run, 399, true).seconds, 90);
    EXPECT_DOUBLE_EQ(LongestWait(Outcome{}, 3600).seconds, 0);
}

struct RealData {
    Setting setting = LoadSetting(testing_support::SourceDir() / "data" / "setting.json");
    MineLayout layout = LoadMineLayout(testing_support::SourceDir() / "data" / "scenes" / "game.json");
};

TEST(BalancePlay, AShortRunReachesTheFirstMilestonesTheSameWayEveryTime) {
    const RealData data;
    Options options;
    options.days = 0.05;
    options.visits = ParseVisits("2x20m");
    const Outcome first = Play({data.setting, data.layout}, options);
    const Outcome again = Play({data.setting, data.layout}, options);
    EXPECT_EQ(ReportJson({first}).dump(), ReportJson({again}).dump());
    // 72 minutes of game time: the first visit of 20 minutes only (less the start-up's seconds).
    EXPECT_NEAR(first.playedSeconds, 20 * 60, 5);
    ASSERT_FALSE(first.purchases.empty());
    auto reached = [&](const std::string& name) -> const Milestone* {
        for (const Milestone& m : first.milestones)
            if (m.name == name) return &m;
        return nullptr;
    };
    ASSERT_TRUE(reached("first shaft"));
    ASSERT_TRUE(reached("first manager"));
    EXPECT_LT(reached("first shaft")->time, reached("first manager")->time);
    EXPECT_LT(reached("first manager")->played, 20 * 60);
    // Samples every minute of play, the income never below 0 and shafts never fewer over time.
    ASSERT_GE(first.samples.size(), 20U);
    for (std::size_t i = 1; i < first.samples.size(); ++i) {
        EXPECT_GE(first.samples[i].shafts, first.samples[i - 1].shafts);
        EXPECT_GE(first.samples[i].income, 0);
    }
    const engine::Json json = ReportJson({first});
    EXPECT_EQ(json["runs"][0]["purchases"], first.purchases.size());
    EXPECT_EQ(json["runs"][0]["milestones"].size(), first.milestones.size());
    EXPECT_EQ(json["runs"][0]["longestWaits"]["firstHour"]["seconds"], LongestWait(first, 3600).seconds);
    // The page needs nothing from outside.
    const std::string html = ReportHtml({first});
    EXPECT_NE(html.find("<svg"), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("http://", html.find("<body>")), html.find("http://www.w3.org/2000/svg", html.find("<body>")));
    Options unknown;
    unknown.strategy = "greedy";
    EXPECT_THROW(Play({data.setting, data.layout}, unknown), std::invalid_argument);
}

TEST(BalancePlay, PrestigesOnlyForThePriceTheGameCharges) {
    // Gold's prestige made almost free: the first costs 10 × factor, which the game charges (the
    // price after the mine's reset count). A factor of 1e15 puts that price out of reach while
    // the price of a reset count of 0 (10) stays cheap: no prestige may be tried or marked then.
    struct Case {
        float factor;
        bool prestiged;
    };
    for (const Case c : {Case{2, true}, Case{1e15F, false}}) {
        RealData data;
        for (Setting::Mine& mine : data.setting.mine)
            if (mine.mineral == Mineral::Gold) {
                mine.baseUnlockPrice = 10;
                mine.resetPriceFactor = c.factor;
            }
        Options options;
        options.days = 1;
        const Outcome run = Play({data.setting, data.layout}, options);
        int marked = 0;
        for (const Milestone& m : run.milestones)
            marked += m.name.rfind("Gold prestige ", 0) == 0 ? 1 : 0;
        int bought = 0;
        for (const Purchase& p : run.purchases)
            bought += p.what == "prestige" ? 1 : 0;
        // Every prestige marked was bought, and the other way round.
        EXPECT_EQ(marked, bought) << "factor " << c.factor;
        EXPECT_EQ(bought > 0, c.prestiged) << "factor " << c.factor;
    }
}

TEST(BalanceCommand, TheSameFileTwiceGivesTheSameColumns) {
    const auto dir = testing_support::FreshTempDir("balance");
    const std::string setting = (testing_support::SourceDir() / "data" / "setting.json").string();
    const std::string command = std::string(OREFALL_BINARY_PATH) + " balance --days 0.05 --visits 2x10m --out " +
                                dir.string() + " --setting " + setting + " --vs " + setting + " >/dev/null 2>&1";
    ASSERT_EQ(WEXITSTATUS(std::system(command.c_str())), 0);
    std::ifstream in(dir / "report.json");
    engine::Json json = engine::ParseJson(std::string(std::istreambuf_iterator<char>(in), {}));
    ASSERT_EQ(json["runs"].size(), 2U);
    EXPECT_EQ(json["runs"][1]["label"], "setting.json (vs)");
    json["runs"][0].erase("label");
    json["runs"][1].erase("label");
    EXPECT_EQ(json["runs"][0], json["runs"][1]);
    EXPECT_TRUE(std::filesystem::exists(dir / "report.html"));
    // A strategy the player does not know is named, and nothing is written.
    const auto bad = testing_support::FreshTempDir("balance-bad");
    const std::string refused = std::string(OREFALL_BINARY_PATH) + " balance --days 0.01 --strategy greedy --out " +
                                (bad / "out").string() + " >/dev/null 2>&1";
    EXPECT_EQ(WEXITSTATUS(std::system(refused.c_str())), 2);
    EXPECT_FALSE(std::filesystem::exists(bad / "out" / "report.json"));
    std::filesystem::remove_all(dir);
    std::filesystem::remove_all(bad);
}

} // namespace
