/*
 * Checks the game balance formulas of Model, and the rounding helpers they end in, against numbers
 * small enough to work out by hand. The fixture builds one Setting, one scripted random source and
 * a Model over both. Several tests edit the setting halfway through and expect the next query to
 * answer from the edited values. Manager draws consume pushed rolls in order, so the pushes before
 * a draw spell out the path it takes, and an empty script afterwards shows that no roll was left
 * over. The milestone queries also carry state from one call to the next, which makes their order
 * inside a test significant.
 */
#include "core/Model.h"

#include <cmath>
#include <limits>
#include <set>
#include <tuple>

#include <gtest/gtest.h>

#include "core/Rounding.h"
#include "engine/Random.h"

namespace {

// What the next-milestone query answers when no milestone lies above the level. Being the greatest
// int32, it compares as beyond any real level. The last-milestone query uses 0 for its own "none".
constexpr std::int32_t kNone = std::numeric_limits<std::int32_t>::max();

// A small balance whose numbers can be followed by hand: growth factors that are exact in binary
// where a half has to show up, and 1.1 (inexact in float) where float arithmetic has to show.
Setting MakeSetting() {
    Setting s;
    // Gold's multiplier factor is below 1 on purpose: one reset then gives less than the base,
    // which separates the reset 0 case from the formula. Diamond's 0.3f is inexact, so rounding to
    // one decimal has to show.
    s.mine = {
        {.maxReset = 5,
         .mineral = Mineral::Gold,
         .superCashBonus = 50,
         .baseMultiplier = 2,
         .multiplierFactor = 0.5f,
         .resetPriceFactor = 3.0f,
         .baseUnlockPrice = 1e6},
        {.maxReset = 5,
         .mineral = Mineral::Diamond,
         .superCashBonus = 80,
         .baseMultiplier = 3,
         .multiplierFactor = 0.3f,
         .resetPriceFactor = 2.5f,
         .baseUnlockPrice = 5e7},
        // A second Gold entry that must never be read: lookups take the first match.
        {.maxReset = 1,
         .mineral = Mineral::Gold,
         .superCashBonus = 999,
         .baseMultiplier = 99,
         .multiplierFactor = 9.0f,
         .resetPriceFactor = 9.0f,
         .baseUnlockPrice = 1.0},
    };
    // Instant cash is idle income times this duration, 2.5 x 60 = 150. The default of 500 stands
    // in when that product rounds to nothing or is negative.
    s.cash = {.instantCashDefault = 500, .instantCashDuration = 60};

    s.elevator.defaultLoadingTime = 4.0;
    s.elevator.defaultMovementSpeed = 1.5f;
    s.elevator.baseManagerPrice = 5;
    s.elevator.baseUpgradePrice = 9;
    // A percentage on top of one: (1 + 50 / 100) x the base upgrade price 9 = 13.5, the load at
    // level 1. The upgrade, speed and load bonus factors are percentages too.
    s.elevator.loadFactor = 50.0f;
    // A plain multiplier, unlike the percentages around it: the second manager costs 5 x 2.5 =
    // 12.5, shown as 12.
    s.elevator.hireManagerFactor = 2.5f;
    s.elevator.upgradePriceFactor = 50.0f; // b = 1.5
    s.elevator.movementSpeedFactor = 10.0f;
    s.elevator.upgradeLoadBonusFactor = 20.0f;
    // Pairs of level and super cash. Going from level 0 to 20 passes both entries and pays 3 + 4 =
    // 7.
    s.elevator.nextBoostAtLevel = {{5, 3}, {15, 4}};

    s.mineShaft.defaultMiners = 2;
    s.mineShaft.defaultMiningTime = 4.0f;
    s.mineShaft.defaultWalkingSpeed = 2.0f;
    s.mineShaft.maxFloor = 30;
    s.mineShaft.baseManagerPrice = 100;
    s.mineShaft.baseUnlockPrice = 100;
    // At each fifth floor the unlock price takes the barrier factor 4 once more. Floor 5 costs 100
    // x 2^5 x 4 = 12800, and floor 10 costs 100 x 2^10 x 4^2 = 1638400.
    s.mineShaft.barrierUnlockStep = 5;
    s.mineShaft.minSuperCashUnlock = 10;
    s.mineShaft.maxSuperCashUnlock = 500;
    s.mineShaft.mineShaftOffset = 3.0f;
    s.mineShaft.hireManagerFactor = 3.0f;
    s.mineShaft.unlockPriceFactor = 2.0f;
    s.mineShaft.upgradePriceFactor = 10.0f; // b = 1.1f, not exact
    s.mineShaft.upgradeBonusFactor = 20.0f;
    s.mineShaft.unlockBarrierFactor = 4.0f;
    // Divided out once per floor, so a factor below 1 makes deeper shafts carry more: floor 2 has
    // 400 x 0.5 / 0.5^2 = 800.
    s.mineShaft.workerCapacityFactor = 0.5f;
    // Each level reached here adds one miner, so level 30 has 2 + 2 = 4. The list below holds the
    // super cash paid at milestones and is a separate table, even though the levels agree.
    s.mineShaft.minerBoostAtLevel = {10, 25, 50};
    s.mineShaft.nextBoostAtLevel = {{10, 1}, {25, 2}, {50, 5}};

    s.warehouse.defaultTransporter = 1;
    s.warehouse.defaultLoadingTime = 4.0f;
    s.warehouse.defaultWalkingSpeed = 2.0f;
    s.warehouse.baseManagerPrice = 9;
    s.warehouse.baseUpgradePrice = 10;
    s.warehouse.loadFactor = 100.0f;
    s.warehouse.hireManagerFactor = 1.5f;
    s.warehouse.upgradePriceFactor = 25.0f; // b = 1.25
    s.warehouse.upgradeLoadBonusFactor = 10.0f;
    // Kept different from the milestone list below, so that a query reading the wrong one is
    // noticed: from level 0 the next warehouse milestone is 20, while the second transporter
    // arrives at level 5.
    s.warehouse.transporterBoostAtLevel = {5, 20};
    s.warehouse.nextBoostAtLevel = {{20, 6}};

    // Sixteen skills of equal weight. A rate takes the roll when it is at least what is left of
    // it, so the first skill owns rolls 0 to 10, the second 11 to 20, and so on.
    for (std::int32_t skill = 0; skill <= 15; ++skill) {
        s.recruiment.skillRate.push_back({.rate = 10, .skill = static_cast<Skill>(skill)});
    }
    s.recruiment.experienceRate = {{3, Experience::Junior}, {2, Experience::Senior}, {1, Experience::Executive}};
    // Only UpgradeCost has timings, and only for two grades. A draw of another skill must
    // therefore come back with zero cooldown, maintain and effective.
    s.recruiment.skillEffective = {
        {.cooldown = 600,
         .maintain = 60,
         .effective = 2,
         .skill = Skill::UpgradeCost,
         .experience = Experience::Junior},
        {.cooldown = 900,
         .maintain = 120,
         .effective = 3,
         .skill = Skill::UpgradeCost,
         .experience = Experience::Senior},
    };

    // One entry per completed block: floor 5 reads the first, floor 10 the second, and floor 15
    // has none.
    s.blockUnlockAtFloor = {{.blockTime = 600, .processReduceTime = 60, .superCashToUnlock = 20},
                            {.blockTime = 3600, .processReduceTime = 300, .superCashToUnlock = 40}};

    s.superManagerConfig.maxLevel = 5;
    // A roll at or below this rate makes a super manager, so 100 passes here, and a roll of 0
    // passes even when the rate is 0.
    s.superManagerConfig.recruimentRate = 100;
    // Looked up by skill and card level. The two levels differ in every number, so a test can tell
    // from the profile which card was picked.
    s.superManagerConfig.superManagerProfile = {
        {.skill = Skill::InstantBigBonusCash, .level = 1, .duration = 30, .cooldown = 300, .effective = 10},
        {.skill = Skill::InstantBigBonusCash, .level = 2, .duration = 45, .cooldown = 240, .effective = 20},
    };
    return s;
}

// Members are initialised in the order they are declared, so the setting and the random source
// have to stay above the model that is built from them.
class ModelTest : public ::testing::Test {
protected:
    Setting setting = MakeSetting();
    engine::ScriptedRandom random{7};
    Model model{setting, random};
};

// --- Rounding --------------------------------------------------------------------------------

TEST(RoundingTest, HalvesGoToTheEvenNeighbour) {
    // Negative halves are included because rounding to even must be symmetric: -2.5 gives -2 and
    // -3.5 gives -4. Doubles beyond 2^53 are whole already, so the value near 1e17 has to come
    // back unchanged.
    const struct {
        double value, expected;
    } cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},    {3.5, 4},    {-2.5, -2}, {-3.5, -4},
                 {12.5, 12}, {13.5, 14}, {2.4999, 2}, {2.5001, 3}, {-0.4, 0},  {1e17 + 2, 1e17 + 2}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundEven(c.value), c.expected) << c.value;

    // The value is judged after scaling: 1.125 x 100 = 112.5 goes to 112 and back to 1.12, while
    // 1.375 x 100 = 137.5 goes to 138. Scaling back can leave a last-bit difference, hence the
    // comparison with a few units of tolerance.
    const struct {
        double value;
        int decimals;
        double expected;
    } places[] = {{1.125, 2, 1.12},  {1.375, 2, 1.38},    {12.25, 1, 12.2},
                  {99.96, 1, 100.0}, {0.05, 1, 0.0}, // 0.05 x 10 is exactly 0.5 in binary
                  {-1.25, 1, -1.2},  {123.456, 0, 123.0}, {3e17, 1, 3e17}};
    for (const auto& c : places)
        EXPECT_DOUBLE_EQ(RoundEvenTo(c.value, c.decimals), c.expected) << c.value;
}

// Casting a double whose whole part does not fit an int32 is undefined in C++, so both ends, the
// infinities and NaN each need an answer of their own. The super cash price of a shaft relies on
// this when idle income is zero or NaN.
TEST(RoundingTest, Int32ConversionTruncatesAndSaturates) {
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    const struct {
        double value;
        std::int32_t expected;
    } cases[] = {{2.9, 2},
                 {-2.9, -2},
                 {2147483646.9, 2147483646},
                 {2147483647.5, kMax},
                 {1e10, kMax},
                 {-1e10, kMin},
                 {-2147483648.9, kMin},
                 {std::numeric_limits<double>::infinity(), kMax},
                 {-std::numeric_limits<double>::infinity(), kMin},
                 {std::nan(""), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(SaturatingToInt32(c.value), c.expected) << c.value;
}

// --- Prices ------------------------------------------------------------------------------------

TEST_F(ModelTest, UpgradePricesFollowTheGeometricSum) {
    // With growth b, buying step levels from level costs base x b^level x (b^step - 1) / (b - 1),
    // rounded once at the end. Ten shaft levels from 0 cost 100 x (1.1^10 - 1) / 0.1 = 1593.7, so
    // 1594. Zero levels, or a position that names no station, cost 0.
    const struct {
        std::int32_t floor, level, step;
        Position position;
        double expected;
    } cases[] = {
        {0, 0, 1, Position::Warehouse, 10},
        {0, 1, 1, Position::Warehouse, 12},  // exactly 12.5: halves go to the even neighbour
        {0, 2, 1, Position::Warehouse, 16},  // 15.625
        {0, 0, 3, Position::Warehouse, 38},  // 10 + 12.5 + 15.625 = 38.125
        {0, 1, 1, Position::Elevator, 14},   // exactly 13.5
        {0, 0, 1, Position::MineShaft, 100}, // the first shaft is priced from its own unlock price
        {5, 0, 1, Position::MineShaft, 12800},
        // b = 1.1 is inexact in float; in double this price would be 1378061.
        {0, 100, 1, Position::MineShaft, 1378064},
        {0, 0, 10, Position::MineShaft, 1594},
        {0, 3, 0, Position::Warehouse, 0},
        {0, 5, 3, static_cast<Position>(9), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(model.GetUpgradePrice(c.floor, c.level, c.step, c.position), c.expected)
            << "floor " << c.floor << " level " << c.level << " step " << c.step;
    }
}

TEST_F(ModelTest, BulkUpgradePriceIsTheSumOfSingleLevels) {
    // Floor 3 matters only to the shaft, whose base becomes 100 x 2^3 = 800. For ten levels the
    // tolerance is about 5.5: ten single prices and one bulk price, each up to half a unit off.
    for (const Position position : {Position::Elevator, Position::Warehouse, Position::MineShaft}) {
        for (const std::int32_t level : {0, 7, 40}) {
            for (const std::int32_t step : {1, 10, 25}) {
                double sum = 0;
                for (std::int32_t k = 0; k < step; ++k)
                    sum += model.GetUpgradePrice(3, level + k, 1, position);
                const double bulk = model.GetUpgradePrice(3, level, step, position);
                // Every single price is rounded on its own, the bulk price once.
                EXPECT_NEAR(bulk, sum, 0.5 * (step + 1) + bulk * 1e-12)
                    << enums::Name(position) << " level " << level << " step " << step;
            }
        }
    }
}

TEST_F(ModelTest, ZeroGrowthPricesEveryLevelAtTheBase) {
    // A factor of 0 makes b = 1, where the geometric formula would divide by b - 1 = 0 and its
    // inverse by log(1) = 0. The price is then simply 4 x 10 = 40, and cash of 95 buys 9 levels,
    // or 19 when each costs 5.
    setting.warehouse.upgradePriceFactor = 0;
    EXPECT_EQ(model.GetUpgradePrice(0, 17, 4, Position::Warehouse), 40);
    EXPECT_EQ(model.GetMaxUpgradeLevel(95, 0, 17, Position::Warehouse, 0), 9);
    EXPECT_EQ(model.GetMaxUpgradeLevel(95, 0, 17, Position::Warehouse, 50), 19);
}

TEST_F(ModelTest, MaxUpgradeLevelCountsAffordableLevels) {
    // The inverse of the price sum: the count is log(cash x (b - 1) / price + 1) / log(b),
    // truncated. For cash 22.5 that is log(1.5625) / log(1.25) = 2. The reduction is a percentage
    // off the price, and one of 100 or more has to give 0 instead of dividing by zero or less. No
    // highest level applies here, so 1e300 really gives 3079.
    const struct {
        double cash;
        std::int32_t level;
        Position position;
        std::int32_t reduce, expected;
    } cases[] = {
        {9.99, 0, Position::Warehouse, 0, 0}, // not even one level
        {0, 0, Position::Warehouse, 0, 0},
        {-1e9, 0, Position::Warehouse, 0, 0}, // debt buys nothing, not a negative count
        {10, 0, Position::Warehouse, 0, 1},
        {22.5, 0, Position::Warehouse, 0, 2},  // 10 + 12.5 exactly
        {5, 0, Position::Warehouse, 50, 1},    // half price
        {1e6, 0, Position::Warehouse, 100, 0}, // a free level is never "unlimited"
        {1e6, 0, Position::Warehouse, 150, 0},
        {1e300, 0, Position::Warehouse, 0, 3079},
        {1e6, 0, static_cast<Position>(9), 0, 0}, // nothing to buy
    };
    for (const auto& c : cases) {
        EXPECT_EQ(model.GetMaxUpgradeLevel(c.cash, 0, c.level, c.position, c.reduce), c.expected)
            << "cash " << c.cash << " reduce " << c.reduce;
    }
}

// Paying exactly the bulk price of n levels: the closed form of the geometric sum gives n when
// the logarithms land on or above it; when they land a hair below, the truncation answers n - 1.
// Either way it never promises more than the cash covers.
TEST_F(ModelTest, MaxUpgradeLevelAtExactBulkPriceIsNOrOneLess) {
    // Both outcomes are counted, because an implementation that always fell one level short would
    // satisfy each single check below.
    int exact = 0, oneLess = 0;
    for (const Position position : {Position::Elevator, Position::Warehouse, Position::MineShaft}) {
        for (const std::int32_t level : {0, 3, 20}) {
            for (const std::int32_t n : {1, 2, 5, 10, 30}) {
                const double cash = model.GetUpgradePrice(2, level, n, position);
                const std::int32_t levels = model.GetMaxUpgradeLevel(cash, 2, level, position, 0);
                EXPECT_TRUE(levels == n || levels == n - 1) << enums::Name(position) << " " << level << " " << n;
                (levels == n ? exact : oneLess)++;
                // The cash is itself a rounded price, so it may lie half a unit under the true
                // cost. The slack covers that rounding but is far too small to hide a whole extra
                // level.
                EXPECT_LE(model.GetUpgradePrice(2, level, levels, position), cash + 0.5 * (levels + 1));
            }
        }
    }
    // Landing one short must stay the exception.
    EXPECT_GT(exact, oneLess);
    // Warehouse (b = 1.25) from level 0: three levels cost 10 + 12.5 + 15.625 = 38.125, shown
    // and charged as 38, which is short of the third level; and even the exact 38.125 makes
    // log(1.953125) / log(1.25) = 2.9999999999999996, so the answer is 2 either way.
    EXPECT_EQ(model.GetMaxUpgradeLevel(38, 0, 0, Position::Warehouse, 0), 2);
    EXPECT_EQ(model.GetMaxUpgradeLevel(38.125, 0, 0, Position::Warehouse, 0), 2);
    // Just above the third level's bound: 38.2 x 0.25 / 10 + 1 = 1.955 exceeds 1.25^3 = 1.953125,
    // so truncation now leaves 3.
    EXPECT_EQ(model.GetMaxUpgradeLevel(38.2, 0, 0, Position::Warehouse, 0), 3);
}

TEST_F(ModelTest, ShaftPricesGrowPerFloorAndPerBlock) {
    // The super cash price is the cash price in minutes of idle income, truncated to int32 and
    // then held between 10 and 500. 1600 / 0.1 / 60 = 266.67 gives 266. Conversion has to come
    // before the limits: infinity saturates and is capped at 500, while NaN becomes 0 and is
    // raised to 10.
    const struct {
        std::int32_t floor;
        double cash;
        double idle;
        std::int32_t superCash;
    } cases[] = {
        {0, 100, 1, 10},       // 1.67 minutes: below the least price
        {4, 1600, 0.1, 266},   // 16000 / 60
        {5, 12800, 1, 213},    // a full block passed: x4 once more
        {10, 1638400, 1, 500}, // capped at the greatest price
        {5, 12800, 0, 500},    // no idle income: saturates, then capped
        {5, 12800, 1e12, 10},  // huge idle income: the least price
        {5, 12800, -3, 10},    {5, 12800, std::nan(""), 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(model.GetMineShaftPriceWithCash(c.floor), c.cash) << c.floor;
        EXPECT_EQ(model.GetMineShaftPriceWithSuperCash(c.floor, c.idle), c.superCash) << c.floor << " " << c.idle;
    }
    // Without blocks only the per-floor growth is left: 100 x 2^5 = 3200.
    setting.mineShaft.barrierUnlockStep = 0; // refused on load; must not divide by zero here
    EXPECT_EQ(model.GetMineShaftPriceWithCash(5), 3200);
}

TEST_F(ModelTest, FenceOfEachBlockAndGuardsOutsideTheTable) {
    // A fresh fence is locked with its timer not yet started, so the remaining time equals the
    // full duration.
    const FenceProperties first = model.GetFenceProperty(5);
    EXPECT_FALSE(first.unlock);
    EXPECT_TRUE(first.locked);
    EXPECT_FALSE(first.process);
    EXPECT_EQ(first.reduced, 60);
    EXPECT_EQ(first.duration, 600);
    EXPECT_EQ(first.remaining, 600);
    EXPECT_EQ(first.superCashPrice, 20);
    EXPECT_EQ(first.cashPrice, 3200); // the shaft price 12800 over the barrier factor 4

    const FenceProperties second = model.GetFenceProperty(10);
    EXPECT_EQ(second.duration, 3600);
    EXPECT_EQ(second.cashPrice, 409600);

    // Each floor misses for a different reason: 0 completes no block, 4 is not a multiple of 5, -5
    // is a multiple but negative, and 15 and 100 are multiples past the two table entries. The
    // answer is a default record, not a neighbouring entry.
    for (const std::int32_t floor : {0, 4, -5, 15, 100}) {
        EXPECT_EQ(model.GetFenceProperty(floor), FenceProperties{}) << floor;
    }
    // A step of 0 must be caught before any division or remainder by it, since integer division by
    // zero is undefined.
    setting.mineShaft.barrierUnlockStep = 0;
    EXPECT_EQ(model.GetFenceProperty(5), FenceProperties{});
}

// --- Station values ------------------------------------------------------------------------------

TEST_F(ModelTest, ShaftPropertyScalesWithFloorLevelAndMultiplier) {
    // The arguments after the distance are floor, current level, levels to add and mine
    // multiplier. The result describes level + step, so the same call serves a new shaft (0 + 1)
    // and the outcome of an upgrade.
    const MineShaftProperties first = model.GetMineShaftProperty(3.0f, 0, 0, 1, 1.0f);
    EXPECT_EQ(first.floor, 0);
    EXPECT_EQ(first.level, 1);
    EXPECT_EQ(first.miners, 2);
    EXPECT_EQ(first.cash, 0);
    EXPECT_EQ(first.workerCapacity, 50); // 100 x 0.5
    EXPECT_EQ(first.miningSpeed, 12);    // 12.5, halves to even
    EXPECT_EQ(first.walkingSpeed, 2.0f);
    EXPECT_EQ(first.totalExtraction, 7); // 50 / (50 / 12 + 6 / 2)

    // Capacity is unlock price x 0.5 / 0.5^floor x 1.2^(level - 1) x multiplier. The last row
    // works out as 800 x 0.5 / 0.125 x 1.2^19 x 2.5 = 255584. Mining speed is the capacity over
    // the mining time of 4.
    const struct {
        std::int32_t floor, level, step;
        float multiplier;
        std::int32_t miners;
        double capacity, speed;
    } cases[] = {
        {1, 0, 1, 1.0f, 2, 200, 50},                                      // floor 1 scales with 1
        {2, 0, 1, 1.0f, 2, 800, 200},                                     // 400 x 0.5 / 0.25
        {0, 9, 1, 1.0f, 3, 258, 64},                                      // level 10: first miner milestone
        {0, 0, 30, 1.0f, 4, 9891, 2473},     {0, 0, 1, 2.5f, 2, 125, 31}, // 31.25
        {3, 10, 10, 2.5f, 3, 255584, 63896},
    };
    for (const auto& c : cases) {
        const MineShaftProperties p = model.GetMineShaftProperty(3.0f, c.floor, c.level, c.step, c.multiplier);
        EXPECT_EQ(p.level, c.level + c.step);
        EXPECT_EQ(p.miners, c.miners) << c.floor << " " << c.level;
        EXPECT_EQ(p.workerCapacity, c.capacity) << c.floor << " " << c.level;
        EXPECT_EQ(p.miningSpeed, c.speed) << c.floor << " " << c.level;
    }
}

TEST_F(ModelTest, ElevatorProperty) {
    const ElevatorProperties first = model.GetElevatorProperty(6.0f, 0, 1);
    EXPECT_EQ(first.level, 1);
    EXPECT_EQ(first.load, 14);        // 1.5 x 9 = 13.5, halves to even
    // Taken from the load after rounding: 14 / 4 = 3.5 goes to 4, whereas the unrounded 13.5 / 4 =
    // 3.375 would give 3.
    EXPECT_EQ(first.loadingSpeed, 4); // 3.5
    EXPECT_EQ(first.movementSpeed, 1.65f);
    EXPECT_EQ(first.cash, 0);
    EXPECT_EQ(first.totalTransportation, 1); // 14 / (14 / 4 + 12 / 1.65)

    // Level 2 + 10 = 12. Load compounds from level 1, 13.5 x 1.2^11 = 100.3, while speed grows by
    // a fixed amount for every level including the first, 1.5 + 12 x 0.15 = 3.3.
    const ElevatorProperties twelve = model.GetElevatorProperty(6.0f, 2, 10);
    EXPECT_EQ(twelve.load, 100);
    EXPECT_EQ(twelve.loadingSpeed, 25);
    EXPECT_EQ(twelve.movementSpeed, 3.3f);

    // In float 1.5 + 1.5 x 0.15 is 1.72500002 and shows as 1.73; worked in double it would be 1.72.
    setting.elevator.movementSpeedFactor = 15.0f;
    EXPECT_EQ(model.GetElevatorProperty(6.0f, 0, 1).movementSpeed, 1.73f);

    // 1 + 0.125 x 1 = 1.125 exactly: two decimals, halves to even.
    setting.elevator.defaultMovementSpeed = 1.0f;
    setting.elevator.movementSpeedFactor = 12.5f;
    EXPECT_EQ(model.GetElevatorProperty(6.0f, 0, 1).movementSpeed, 1.12f);
    EXPECT_EQ(model.GetElevatorProperty(6.0f, 2, 1).movementSpeed, 1.38f); // 1.375
}

TEST_F(ModelTest, WarehouseProperty) {
    // Loading and unloading both take time here, unlike at the elevator, so the load term counts
    // twice: 20 / (8 + 4) = 1.67, rounded to 2.
    const WarehouseProperties first = model.GetWarehouseProperty(4.0f, 0, 1);
    EXPECT_EQ(first.level, 1);
    EXPECT_EQ(first.transporter, 1);
    EXPECT_EQ(first.walkingSpeed, 2.0f);
    EXPECT_EQ(first.loadPerTransporter, 20);
    EXPECT_EQ(first.loadingSpeed, 5);
    EXPECT_EQ(first.totalTransportation, 2); // one transporter: 20 / (2 x 20 / 5 + 8 / 2)

    EXPECT_EQ(model.GetWarehouseProperty(4.0f, 0, 4).transporter, 1);
    // The boost counts at the level itself: 5 already has the second transporter, and 20 has the
    // third.
    EXPECT_EQ(model.GetWarehouseProperty(4.0f, 0, 5).transporter, 2);
    EXPECT_EQ(model.GetWarehouseProperty(4.0f, 10, 10).transporter, 3);
    EXPECT_EQ(model.GetWarehouseProperty(4.0f, 0, 3).loadPerTransporter, 24); // 20 x 1.1^2 = 24.2
}

TEST_F(ModelTest, TotalPerformance) {
    // The first argument is the number of handling phases per trip. A trip lasts phases x load /
    // loading speed plus twice the distance over the speed, and the result is load per unit of
    // that time, rounded.
    EXPECT_EQ(model.GetTotalPerformance(1, 3.0f, 2.0f, 10.0, 100.0), 8); // 100 / (10 + 3)
    EXPECT_EQ(model.GetTotalPerformance(2, 3.0f, 2.0f, 10.0, 100.0), 4); // 100 / (20 + 3)
    EXPECT_EQ(model.GetTotalPerformance(1, 0.0f, 2.0f, 10.0, 100.0), 10);
    // A speed of zero makes the trip endless, so the rate is 0. In the next case load over loading
    // speed is 0 / 0, which must also end as 0 and not as NaN.
    EXPECT_EQ(model.GetTotalPerformance(1, 2.0f, 0.0f, 10.0, 100.0), 0); // never arrives
    EXPECT_EQ(model.GetTotalPerformance(1, 3.0f, 2.0f, 0.0, 0.0), 0);    // carries nothing
}

// --- Milestones ----------------------------------------------------------------------------------

TEST_F(ModelTest, MilestonesOfTheShafts) {
    // A level equal to an entry has reached it, so at 10 the last milestone is 10 and the next is
    // 25. From the final entry on, the last milestone reads 0 and not 50; callers cannot take 0 to
    // mean that none was reached.
    const struct {
        std::int32_t level, next, last;
    } cases[] = {{0, 10, 0},   {9, 10, 0},   {10, 25, 10},   {24, 25, 10},
                 {25, 50, 25}, {49, 50, 25}, {50, kNone, 0}, {60, kNone, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(model.GetNextBoostAtLevel(c.level, Position::MineShaft), c.next) << c.level;
        EXPECT_EQ(model.GetLastBoostAtLevel(c.level, Position::MineShaft), c.last) << c.level;
    }
    // The bonus adds every entry above the current level and up to the target: 9 to 60 passes 10,
    // 25 and 50 for 1 + 2 + 5 = 8. Starting at 10 leaves out that entry, which was paid on
    // reaching it.
    const struct {
        std::int32_t next, current, bonus;
    } bonuses[] = {{60, 9, 8}, {10, 9, 1}, {25, 10, 2}, {9, 0, 0}, {100, 50, 0}, {100, 51, 0}, {49, 49, 0}};
    for (const auto& c : bonuses) {
        EXPECT_EQ(model.GetSuperCashBonus(c.next, c.current, Position::MineShaft), c.bonus)
            << c.current << " -> " << c.next;
    }
}

// The next and last queries write the same remembered table, and the bonus query reads it when the
// position names no station. Reordering the calls below changes the expected numbers.
TEST_F(ModelTest, MilestoneQueriesRememberTheLastStationKind) {
    const auto other = static_cast<Position>(9);
    // Nothing remembered yet: no milestones at all.
    EXPECT_EQ(model.GetNextBoostAtLevel(0, other), kNone);
    EXPECT_EQ(model.GetLastBoostAtLevel(30, other), 0);
    EXPECT_EQ(model.GetSuperCashBonus(30, 0, other), 0);

    EXPECT_EQ(model.GetNextBoostAtLevel(0, Position::Elevator), 5);
    EXPECT_EQ(model.GetNextBoostAtLevel(5, other), 15);
    EXPECT_EQ(model.GetSuperCashBonus(20, 0, other), 7);
    EXPECT_EQ(model.GetNextBoostAtLevel(0, Position::Warehouse), 20);
    EXPECT_EQ(model.GetSuperCashBonus(20, 0, other), 6);
    // Asking for the last milestone switches the remembered table as well, so the following query
    // answers from the shaft list.
    EXPECT_EQ(model.GetLastBoostAtLevel(12, Position::MineShaft), 10);
    EXPECT_EQ(model.GetLastBoostAtLevel(30, other), 25);

    setting.elevator.nextBoostAtLevel.clear(); // refused on load; answers "none" instead of reading past the end
    EXPECT_EQ(model.GetNextBoostAtLevel(0, Position::Elevator), kNone);
    EXPECT_EQ(model.GetLastBoostAtLevel(10, Position::Elevator), 0);
    EXPECT_EQ(model.GetSuperCashBonus(30, 0, Position::Elevator), 0);
}

// --- Managers ----------------------------------------------------------------------------------

TEST_F(ModelTest, ManagerPrices) {
    // The base price is multiplied by the factor once per manager already hired, then rounded: 9 x
    // 1.5 = 13.5 goes to 14 for the warehouse.
    EXPECT_EQ(model.GetManagerPrice(0, Position::Elevator), 5);
    EXPECT_EQ(model.GetManagerPrice(1, Position::Elevator), 12);  // 12.5
    EXPECT_EQ(model.GetManagerPrice(2, Position::Elevator), 31);  // 31.25
    EXPECT_EQ(model.GetManagerPrice(1, Position::Warehouse), 14); // 13.5
    EXPECT_EQ(model.GetManagerPrice(3, Position::MineShaft), 2700);
    EXPECT_EQ(model.GetManagerPrice(3, static_cast<Position>(9)), 0);
}

TEST_F(ModelTest, StationKindsNeverDrawSkillsTheyCannotUse) {
    // Uses its own model, because thousands of varied rolls are needed. The fixed seed repeats the
    // same sequence on every run.
    engine::SeededRandom seeded(12345);
    Model drawing(setting, seeded);
    const struct {
        Position position;
        std::set<Skill> barred;
    } cases[] = {
        {Position::Elevator, {Skill::MiningSpeed, Skill::WalkingSpeed}},
        {Position::Warehouse, {Skill::MiningSpeed, Skill::MovementSpeed}},
        {Position::MineShaft, {Skill::LoadExpansion, Skill::MovementSpeed, Skill::LoadingSpeed}},
    };
    for (const auto& c : cases) {
        std::set<Skill> seen;
        std::set<Experience> grades;
        for (int draw = 0; draw < 2000; ++draw) {
            const std::shared_ptr<Profile> profile = drawing.GetManagerProfile(c.position, 77);
            ASSERT_EQ(c.barred.count(profile->skill), 0u)
                << enums::Name(c.position) << " drew " << enums::Name(profile->skill);
            EXPECT_EQ(profile->position, c.position);
            seen.insert(profile->skill);
            grades.insert(profile->experience);
        }
        // Every other skill still turns up: the redraw bars only the pairs it must.
        EXPECT_EQ(seen.size(), 16 - c.barred.size()) << enums::Name(c.position);
        // The weights add up to 6, giving rolls 0 to 5. Junior takes 0 to 3 and Senior 4 and 5;
        // Executive would need a 6.
        EXPECT_EQ(grades, (std::set<Experience>{Experience::Junior, Experience::Senior}))
            << "the last grade wins one roll less than its weight";
    }
}

TEST_F(ModelTest, PlainDrawWalksTheRateTables) {
    // Grade rolls 0..5 over rates 3, 2, 1: a rate takes the roll when it is at least what is left.
    random.Push(3); // Junior (3 >= 3)
    random.Push(0); // skill roll 0: the first skill, UpgradeCost
    const std::shared_ptr<Profile> junior = model.GetManagerProfile(Position::Elevator, 250);
    EXPECT_EQ(junior->experience, Experience::Junior);
    EXPECT_EQ(junior->skill, Skill::UpgradeCost);
    EXPECT_EQ(junior->price, 250);
    EXPECT_EQ(junior->position, Position::Elevator);
    EXPECT_EQ(junior->cooldown, 600);
    EXPECT_EQ(junior->maintain, 60);
    EXPECT_EQ(junior->effective, 2);
    EXPECT_FALSE(junior->assign);
    EXPECT_EQ(junior->floor, 0);
    EXPECT_EQ(junior->cooldownRemaining, 0);
    EXPECT_EQ(junior->maintainRemaining, 0);

    random.Push(4);  // Senior (4 - 3 = 1, 2 >= 1)
    random.Push(11); // 11 - 10 = 1: the second skill, MiningSpeed, barred on an elevator
    random.Push(25); // redraw of the skill only: 25 - 10 - 10 = 5, WalkingSpeed, barred again
    random.Push(0);  // UpgradeCost
    const std::shared_ptr<Profile> senior = model.GetManagerProfile(Position::Elevator, 0);
    // All four rolls are used: one grade and three skills. Had a redraw repeated the grade as
    // well, the script would not have come out even.
    EXPECT_EQ(random.Remaining(), 0u);
    EXPECT_EQ(senior->experience, Experience::Senior);
    EXPECT_EQ(senior->skill, Skill::UpgradeCost);
    EXPECT_EQ(senior->cooldown, 900);

    random.Push(5);  // Senior
    random.Push(55); // 55 - 5 x 10 = 5: LoadExpansion, fine on a warehouse; no skillEffective entry
    const std::shared_ptr<Profile> plain = model.GetManagerProfile(Position::Warehouse, 0);
    EXPECT_EQ(plain->skill, Skill::LoadExpansion);
    EXPECT_EQ(plain->cooldown, 0);
    EXPECT_EQ(plain->maintain, 0);
    EXPECT_EQ(plain->effective, 0);

    // Each draw is a new object; the ones already handed out stay as they were.
    EXPECT_NE(junior, senior);
    // The cached profile is the latest draw, the same object that was returned.
    EXPECT_EQ(model.CacheProfile(), plain);
    EXPECT_EQ(junior->experience, Experience::Junior);
}

TEST_F(ModelTest, ATableWithNoUsableSkillStillEndsTheDraw) {
    setting.recruiment.skillRate = {{5, Skill::MiningSpeed}, {5, Skill::WalkingSpeed}, {0, Skill::LoadExpansion}};
    // LoadExpansion is never drawn (weight 0 behind others); after the redraw limit the first
    // usable listed skill is taken.
    EXPECT_EQ(model.GetManagerProfile(Position::Elevator, 0)->skill, Skill::LoadExpansion);

    // Here the elevator can use none of the listed skills. The draw has to give up and return a
    // barred one, since redrawing until a usable skill appeared would never end.
    setting.recruiment.skillRate = {{5, Skill::MiningSpeed}, {5, Skill::WalkingSpeed}};
    const Skill skill = model.GetManagerProfile(Position::Elevator, 0)->skill;
    EXPECT_TRUE(skill == Skill::MiningSpeed || skill == Skill::WalkingSpeed);

    // With both tables empty there is nothing to roll over, and fixed fallback values come back.
    // The fallback grade is the one super managers also carry.
    setting.recruiment.skillRate.clear();
    setting.recruiment.experienceRate.clear();
    const std::shared_ptr<Profile> empty = model.GetManagerProfile(Position::MineShaft, 0);
    EXPECT_EQ(empty->skill, Skill::UpgradeCost);
    EXPECT_EQ(empty->experience, Experience::Expert);
}

TEST_F(ModelTest, OwnedCardsTurnSomeDrawsIntoSuperManagers) {
    // Only the third card suits a shaft: the first belongs to the warehouse, and level 0 makes the
    // second unusable.
    std::vector<ManagerCard> cards = {
        {.skill = Skill::InstantBigBonusCash, .level = 2, .position = Position::Warehouse},
        {.skill = Skill::InstantBigBonusCash, .level = 0, .position = Position::MineShaft},
        {.skill = Skill::InstantBigBonusCash, .level = 1, .position = Position::MineShaft},
    };
    model.SetCards(&cards);

    // The first roll decides whether a super manager is drawn at all. Each later one is an index
    // into the card list and is repeated until it hits a usable card of the right station.
    random.Push(100); // roll 100 against rate 100: super manager
    random.Push(1);   // card 1: level 0, not usable
    random.Push(0);   // card 0: another station kind
    random.Push(2);   // card 2
    const std::shared_ptr<Profile> super = model.GetManagerProfile(Position::MineShaft, 3000);
    EXPECT_EQ(random.Remaining(), 0u);
    EXPECT_EQ(super->experience, Experience::Expert);
    EXPECT_EQ(super->skill, Skill::InstantBigBonusCash);
    EXPECT_EQ(super->position, Position::MineShaft);
    // The price comes from the caller, while the timings below come from the level 1 entry of the
    // super manager table.
    EXPECT_EQ(super->price, 3000);
    EXPECT_EQ(super->cooldown, 300);
    EXPECT_EQ(super->maintain, 30);
    EXPECT_EQ(super->effective, 10);

    setting.superManagerConfig.recruimentRate = 0;
    random.Push(0); // a roll of 0 still passes a rate of 0
    random.Push(0);
    // An effective value of 20 shows that the warehouse card of level 2 was used, picked by the
    // second roll.
    EXPECT_EQ(model.GetManagerProfile(Position::Warehouse, 0)->effective, 20);

    random.Push(1); // roll 1 fails: an ordinary draw follows
    random.Push(0); // Junior
    random.Push(0); // UpgradeCost
    EXPECT_EQ(model.GetManagerProfile(Position::Warehouse, 0)->experience, Experience::Junior);
    EXPECT_EQ(random.Remaining(), 0u);

    // No usable card for the elevator: no super roll is made at all.
    random.Push(0);
    random.Push(0);
    EXPECT_EQ(model.GetManagerProfile(Position::Elevator, 0)->experience, Experience::Junior);
    EXPECT_EQ(random.Remaining(), 0u);

    // Detaching the card list brings back ordinary draws, even for the warehouse, which had a
    // usable card a moment ago.
    model.SetCards(nullptr);
    random.Push(0);
    random.Push(0);
    EXPECT_EQ(model.GetManagerProfile(Position::Warehouse, 0)->experience, Experience::Junior);
}

TEST_F(ModelTest, SuperManagerWithoutAUsableCardIsAnOrdinaryDraw) {
    std::vector<ManagerCard> cards = {
        {.skill = Skill::InstantBigBonusCash, .level = 0, .position = Position::Elevator}};
    model.SetCards(&cards);
    // No roll is pushed for this draw, so its grade and skill are left open; only its identity and
    // position are compared later.
    const std::shared_ptr<Profile> before = model.GetManagerProfile(Position::Warehouse, 1);

    random.Push(0); // Junior
    random.Push(0); // UpgradeCost
    // Asked for directly, so no roll decides on a super manager first. The only elevator card has
    // level 0, and the call falls back to an ordinary draw with its two rolls.
    const std::shared_ptr<Profile> profile = model.GetSuperManagerProfile(Position::Elevator, 40);
    EXPECT_EQ(profile->experience, Experience::Junior);
    EXPECT_EQ(profile->price, 40);
    EXPECT_EQ(profile->position, Position::Elevator);
    // A new object: the manager drawn before is not rewritten.
    EXPECT_NE(profile, before);
    EXPECT_EQ(before->position, Position::Warehouse);
}

// --- Rewards and mines ---------------------------------------------------------------------------

TEST_F(ModelTest, InstantCash) {
    // Zero or negative idle income yields the default, so the reward is never empty or a loss.
    EXPECT_EQ(model.GetInstantCash(0), 500);
    EXPECT_EQ(model.GetInstantCash(-2), 500);
    EXPECT_EQ(model.GetInstantCash(2.5), 150);
    setting.cash.instantCashDuration = 2;
    EXPECT_EQ(model.GetInstantCash(0.25), 500); // 0.5 rounds to 0: the default instead
    EXPECT_EQ(model.GetInstantCash(0.75), 2);   // 1.5
}

TEST_F(ModelTest, MineValuesFromTheFirstMatchingEntry) {
    EXPECT_EQ(model.GetMineUnlockPrice(Mineral::Gold), 1e6);
    EXPECT_EQ(model.GetMineUnlockPrice(Mineral::Diamond), 5e7);
    EXPECT_EQ(model.GetSuperCashBonusOnReset(Mineral::Gold), 50);
    // The unlock price is multiplied by the reset factor once per reset: 1e6 x 3^2 = 9e6 for Gold
    // and 5e7 x 2.5^3 = 781250000 for Diamond.
    EXPECT_EQ(model.GetPrestigePrice(Mineral::Gold, 0), 1e6);
    EXPECT_EQ(model.GetPrestigePrice(Mineral::Gold, 2), 9e6);
    EXPECT_EQ(model.GetPrestigePrice(Mineral::Diamond, 3), 781250000);

    // No Ruby entry: a zero record.
    EXPECT_EQ(model.GetMineUnlockPrice(Mineral::Ruby), 0);
    EXPECT_EQ(model.GetPrestigePrice(Mineral::Ruby, 2), 0);
    EXPECT_EQ(model.GetSuperCashBonusOnReset(Mineral::Ruby), 0);
    EXPECT_EQ(model.GetMineMultiplier(Mineral::Ruby, 2), 0.0f);
}

TEST_F(ModelTest, PrestigePriceHalvesGoToTheEvenNeighbour) {
    // With a base of 1 and a single reset, the price before rounding is the factor itself, so each
    // factor below is a bare rounding case.
    setting.mine[0].baseUnlockPrice = 1;
    for (const auto& [factor, reset, expected] :
         {std::tuple{2.5f, 1, 2.0}, std::tuple{3.5f, 1, 4.0}, std::tuple{1.5f, 1, 2.0}, std::tuple{0.5f, 1, 0.0}}) {
        setting.mine[0].resetPriceFactor = factor;
        EXPECT_EQ(model.GetPrestigePrice(Mineral::Gold, reset), expected) << factor;
    }
}

TEST_F(ModelTest, MineMultiplier) {
    // After a reset the multiplier is factor x resets x base, to one decimal: Diamond at 7 gives
    // 0.3 x 7 x 3 = 6.3. The same product at reset 0 would be 0 and wipe out all output, so the
    // base is used there.
    const struct {
        Mineral mineral;
        std::int32_t reset;
        float expected;
    } cases[] = {
        {Mineral::Gold, 0, 2.0f}, // never reset: the base, although the factor is below 1
        {Mineral::Gold, 1, 1.0f}, // 0.5 x 1 x 2
        {Mineral::Gold, 3, 3.0f},    {Mineral::Diamond, 0, 3.0f},
        {Mineral::Diamond, 1, 0.9f}, // 0.3f x 3 = 0.90000004, one decimal
        {Mineral::Diamond, 7, 6.3f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(model.GetMineMultiplier(c.mineral, c.reset), c.expected)
            << enums::Name(c.mineral) << " reset " << c.reset;
    }
}

} // namespace
