/*
 * Checks the play statistics: counters and cash totals, income samples taken over play time, and
 * their way through a save. Played adds time and takes a sample for each full kSampleSeconds,
 * carrying the remainder over in sinceSample. The sample list is bounded and drops its oldest
 * entries first. Load repairs values that can't be right instead of rejecting the record.
 */
#include "features/Statistics.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

constexpr double kQuarter = Statistics::kSampleSeconds;

// The payment and the NaN must leave both totals alone: 1500 + 250 gives 1750 in all, of which 250
// came after the prestige.
TEST(StatisticsTest, CountsAndAPrestigeStartsOnlyTheCashSinceOver) {
    Statistics s;
    s.Earned(1500);
    s.Earned(-40); // a payment is not earning
    s.Earned(std::numeric_limits<double>::quiet_NaN());
    s.ShaftBought();
    s.ManagerHired();
    s.ManagerHired();
    s.VideoWatched();
    s.Prestiged();
    s.Earned(250);
    const Statistics::Properties& p = s.Property();
    EXPECT_EQ(p.cashEarned, 1750);
    EXPECT_EQ(p.cashSincePrestige, 250);
    EXPECT_EQ(p.shaftsBought, 1);
    EXPECT_EQ(p.managersHired, 2);
    EXPECT_EQ(p.videosWatched, 1);
    EXPECT_EQ(p.prestiges, 1);
}

TEST(StatisticsTest, OneSampleEveryQuarterHourOfPlayAndTheBestIncomeKept) {
    Statistics s;
    // Just short of a quarter hour samples nothing; the frame that completes it samples once.
    for (int i = 0; i < 899; ++i)
        s.Played(1, 10);
    EXPECT_TRUE(s.Property().incomeSamples.empty());
    s.Played(1, 12);
    EXPECT_EQ(s.Property().incomeSamples, std::vector<double>{12});
    // Two and a half quarters in one step give two samples of 4 and leave half a quarter for the
    // next one.
    s.Played(kQuarter * 2.5, 4);
    EXPECT_EQ(s.Property().incomeSamples, (std::vector<double>{12, 4, 4}));
    EXPECT_DOUBLE_EQ(s.Property().sinceSample, kQuarter / 2);
    EXPECT_DOUBLE_EQ(s.Property().playSeconds, kQuarter * 3.5);
    EXPECT_EQ(s.Property().bestIncome, 12);
}

TEST(StatisticsTest, TheSamplesStayBoundedKeepingTheNewest) {
    const std::size_t cap = Statistics::kMaxSamples;
    Statistics s;
    for (std::size_t i = 0; i < cap + 5; ++i)
        s.Played(kQuarter, static_cast<double>(i));
    // A reference to the live list, so the checks after the next Played see its effect.
    const auto& samples = s.Property().incomeSamples;
    ASSERT_EQ(samples.size(), cap);
    // Samples 0 to cap + 4 were taken, and the five oldest were dropped.
    EXPECT_EQ(samples.front(), 5);
    EXPECT_EQ(samples.back(), static_cast<double>(cap + 4));
    // Years of play in one step fill the buffer once, not years' worth of samples.
    s.Played(kQuarter * 1e9, 7);
    EXPECT_EQ(samples.size(), cap);
    EXPECT_EQ(samples.front(), 7);
}

TEST(StatisticsTest, AnOldSaveStartsAtZeroAndADamagedRecordIsMadeSane) {
    Statistics s;
    Database::Data old;
    s.Load(old);
    EXPECT_EQ(s.Property(), Statistics::Properties{});
    s.Save(old);
    EXPECT_EQ(old.statistics, Statistics::Properties{});

    Database::Data damaged;
    Statistics::Properties bad;
    bad.cashEarned = -5;
    bad.bestIncome = std::numeric_limits<double>::infinity();
    // Far more than one interval; loading cuts it to a single quarter.
    bad.sinceSample = 1e12;
    bad.prestiges = -3;
    bad.shaftsBought = 4;
    bad.incomeSamples.assign(Statistics::kMaxSamples + 10, 2.0);
    // Set at the newest end, because the ten surplus entries are dropped from the oldest; the
    // negative sample survives the cut and becomes 0.
    bad.incomeSamples.back() = -1;
    damaged.statistics = bad;
    s.Load(damaged);
    const Statistics::Properties& p = s.Property();
    EXPECT_EQ(p.cashEarned, 0);
    EXPECT_EQ(p.bestIncome, 0);
    EXPECT_EQ(p.sinceSample, kQuarter);
    EXPECT_EQ(p.prestiges, 0);
    EXPECT_EQ(p.shaftsBought, 4);
    EXPECT_EQ(p.incomeSamples.size(), Statistics::kMaxSamples);
    EXPECT_EQ(p.incomeSamples.back(), 0);
}

} // namespace
