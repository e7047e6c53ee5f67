#include "core/MissionSystem.h"

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/Rounding.h"
#include "engine/Random.h"

namespace {

constexpr std::int32_t kNone = std::numeric_limits<std::int32_t>::max();
constexpr Position kNoStation = static_cast<Position>(9);

// A small mission balance whose numbers can be followed by hand: factors exact in binary where a
// half has to show up, and 1.15, 1.2 or 1.05 (inexact in float) where the widened float has to show.
mission::Configuration MakeConfiguration() {
    mission::Configuration c;
    c.general = {.startCash = 100, .idleCashRate = 30};
    c.elevator = {.maxLevel = 20,
                  .basePrice = 100,
                  .loadingTime = 2,
                  .movementSpeed = 2,
                  .movementBonus = 0.125F,
                  .movementFactor = 2,
                  .capacityFactor = 1.5F,
                  .upgradeEffective = 1.25F,
                  .upgradeCostFactor = 2,
                  .speedBoostAtLevel = {2, 10}};
    c.mineShaft = {.maxLevel = 25,
                   .basePrice = 10,
                   .miners = 2,
                   .floorStep = 3,
                   .stepFactor = 5,
                   .miningTime = 4,
                   .walkingSpeed = 2,
                   .capacityFactor = 1.25F,
                   .mineShaftOffset = 3,
                   .unlockCostFactor = 2,
                   .upgradeEffective = 1.5F,
                   .upgradeCostFactor = 1.15F,
                   .minerBoostAtLevel = {5, 10, 20}};
    c.warehouse = {.maxLevel = 30,
                   .basePrice = 60,
                   .box = 2,
                   .loadingTime = 2,
                   .conveyorSpeed = 2,
                   .capacityFactor = 1.5F,
                   .upgradeEffective = 1.2F,
                   .upgradeCostFactor = 1.5F,
                   .boxBoostAtLevel = {10, 25}};
    c.recruiment = {.elevatorManagerBasePrice = 100,
                    .mineShaftManagetBasePrice = 50,
                    .warehouseManagerBasePrice = 150,
                    .elevatorManagerPriceFactor = 3,
                    .mineShaftManagerPriceFactor = 2.5F,
                    .warehouseManagerPriceFactor = 1.05F};
    for (const Skill skill : {Skill::UpgradeCost, Skill::MiningSpeed, Skill::WalkingSpeed, Skill::LoadingSpeed,
                              Skill::MovementSpeed, Skill::LoadExpansion}) {
        c.skillRate.push_back({10, skill});
        for (const Experience grade : {Experience::Junior, Experience::Senior, Experience::Executive}) {
            // Timings that tell every pair apart.
            const auto s = static_cast<std::int32_t>(skill);
            const auto g = static_cast<std::int32_t>(grade);
            c.skillEffective.push_back({100 * g + s, 10 * g + s, g + s, skill, grade});
        }
    }
    c.experienceRate = {{6, Experience::Junior}, {3, Experience::Senior}, {1, Experience::Executive}};
    c.mission = {{MissionTYPE::Beginner, 3}, {MissionTYPE::Intermediate, 5}, {MissionTYPE::Advanced, 10}};
    return c;
}

class MissionSystemTest : public ::testing::Test {
protected:
    mission::Configuration configuration = MakeConfiguration();
    engine::ScriptedRandom random;
    mission::System system{configuration, random};
};

// Powers of a float balance value, widened, in more precision than the formulas use: a reference
// that float powers, or factors read as the decimal they were written as, miss by far more than
// the tolerance.
long double Power(float factor, int exponent) { return std::pow(static_cast<long double>(factor), exponent); }

void ExpectNearRelative(double actual, long double reference, const std::string& what) {
    // The formulas round to whole units at the end.
    const auto wide = static_cast<double>(reference);
    EXPECT_NEAR(actual, wide, 0.5 + std::fabs(wide) * 1e-12) << what;
}

TEST_F(MissionSystemTest, UnlockPriceStepsUpAtEveryMultipleOfTheFloorStep) {
    const struct {
        std::int32_t floor;
        double expected;
    } cases[] = {
        {0, 10}, // the first shaft: no step completed yet
        {1, 20},
        {2, 40},
        {3, 400}, // 80, and once more x5 at the first multiple of the step
        {4, 800},
        {5, 1600},
        {6, 16000}, // 640 x 5 x 5
        // Exact powers stay exact far down: 10 x 2^60 x 5^20.
        {60, std::ldexp(10.0 * 95367431640625.0, 60)},
        {59, std::ldexp(10.0 * 19073486328125.0, 59)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(system.GetMineShaftUnlockPrice(c.floor), c.expected) << "floor " << c.floor;
}

TEST_F(MissionSystemTest, UpgradePricesArePlainGeometricSums) {
    const struct {
        std::int32_t level, step;
        Position location;
        std::int32_t floor;
        double expected;
    } cases[] = {
        {0, 1, Position::Elevator, 0, 100},
        {1, 1, Position::Elevator, 0, 200}, // one level from L costs base x factor^L
        {1, 3, Position::Elevator, 0, 1400},
        {5, 0, Position::Elevator, 0, 0},
        {1, 1, Position::Warehouse, 0, 90},
        {3, 1, Position::Warehouse, 0, 202}, // exactly 202.5: halves go to the even neighbour
        {1, 2, Position::Warehouse, 0, 225},
        {0, 1, Position::MineShaft, 3, 400}, // a shaft is priced from its own unlock price
        // 10 x 1.15f = 11.4999997: the widened float, not the 1.15 of the file (which would be 12).
        {1, 1, Position::MineShaft, 0, 11},
        {1, 1, kNoStation, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(system.GetUpgradePrice(c.level, c.step, c.location, c.floor), c.expected)
            << enums::Name(c.location) << " level " << c.level << " step " << c.step;
    }
}

TEST_F(MissionSystemTest, BulkPriceIsTheSumOfSingleLevelsUpToLevelsInTheHundreds) {
    for (const Position position : {Position::Elevator, Position::Warehouse, Position::MineShaft}) {
        const float factor = position == Position::Elevator    ? configuration.elevator.upgradeCostFactor
                             : position == Position::Warehouse ? configuration.warehouse.upgradeCostFactor
                                                               : configuration.mineShaft.upgradeCostFactor;
        const double base = position == Position::Elevator    ? configuration.elevator.basePrice
                            : position == Position::Warehouse ? configuration.warehouse.basePrice
                                                              : system.GetMineShaftUnlockPrice(2);
        for (const std::int32_t level : {1, 24, 300}) {
            for (const std::int32_t step : {1, 10, 50}) {
                long double reference = 0;
                for (std::int32_t k = level; k < level + step; ++k)
                    reference += static_cast<long double>(base) * Power(factor, k);
                const std::string what = std::string(enums::Name(position)) + " level " + std::to_string(level) +
                                         " step " + std::to_string(step);
                const double bulk = system.GetUpgradePrice(level, step, position, 2);
                EXPECT_NEAR(bulk, static_cast<double>(reference), 0.5 + static_cast<double>(reference) * 1e-12) << what;
            }
        }
    }
}

TEST_F(MissionSystemTest, AffordableLevelsNeverGoPastTheHighestLevel) {
    // Elevator: one level from L costs 100 x 2^L, highest level 20; shafts stop at 25.
    const struct {
        double cash;
        std::int32_t floor, level;
        Position position;
        std::int32_t reduce, expected;
    } cases[] = {
        {199, 0, 1, Position::Elevator, 0, 0},
        {200, 0, 1, Position::Elevator, 0, 1},
        {599, 0, 1, Position::Elevator, 0, 1},
        {600, 0, 1, Position::Elevator, 0, 2},
        {1400, 0, 1, Position::Elevator, 0, 3},
        {700, 0, 1, Position::Elevator, 50, 3}, // half price
        {-1e9, 0, 1, Position::Elevator, 0, 0},
        {1e9, 0, 1, Position::Elevator, 100, 0}, // a free level is never "unlimited"
        // From 15, five levels (to 20 exactly) cost 100 x 2^15 x 31; six would pass the top.
        {100.0 * 32768 * 31, 0, 15, Position::Elevator, 0, 5},
        {100.0 * 32768 * 31 - 1, 0, 15, Position::Elevator, 0, 4},
        {100.0 * 32768 * 63, 0, 15, Position::Elevator, 0, 5},
        {1e300, 0, 1, Position::Elevator, 0, 19},
        {1e300, 0, 19, Position::Elevator, 0, 1},
        {1e300, 0, 20, Position::Elevator, 0, 0},  // at the top
        {1e300, 0, 300, Position::Elevator, 0, 0}, // beyond it: nothing, not a negative count
        {1e300, 4, 1, Position::MineShaft, 0, 24},
        {1e300, 0, 1, Position::Warehouse, 25, 29},
        {1e300, 0, 1, kNoStation, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(system.GetMaxUpgradeLevel(c.cash, c.floor, c.level, c.position, c.reduce), c.expected)
            << enums::Name(c.position) << " cash " << c.cash << " level " << c.level << " reduce " << c.reduce;
    }
}

TEST_F(MissionSystemTest, BoostLevelsAreTheStationsOwnArrays) {
    const struct {
        Position position;
        std::int32_t level, next, last;
    } cases[] = {
        {Position::MineShaft, 0, 5, 0},       {Position::MineShaft, 4, 5, 0},
        {Position::MineShaft, 5, 10, 5}, // at an entry: that entry is the last reached
        {Position::MineShaft, 19, 20, 10},    {Position::MineShaft, 20, kNone, 0}, // at the last entry
        {Position::MineShaft, 21, kNone, 0},                                       // above it
        {Position::MineShaft, 500, kNone, 0}, {Position::Elevator, 1, 2, 0},
        {Position::Elevator, 2, 10, 2},       {Position::Elevator, 10, kNone, 0},
        {Position::Warehouse, 24, 25, 10},    {Position::Warehouse, 25, kNone, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(system.GetNextBoostAtLevel(c.level, c.position), c.next) << enums::Name(c.position) << " " << c.level;
        EXPECT_EQ(system.GetLastBoostAtLevel(c.level, c.position), c.last) << enums::Name(c.position) << " " << c.level;
    }
}

TEST_F(MissionSystemTest, APositionNamingNoStationReusesThePreviousArray) {
    EXPECT_EQ(system.GetNextBoostAtLevel(3, kNoStation), kNone); // nothing chosen yet
    EXPECT_EQ(system.GetLastBoostAtLevel(3, kNoStation), 0);
    system.GetNextBoostAtLevel(1, Position::Elevator);
    EXPECT_EQ(system.GetNextBoostAtLevel(3, kNoStation), 10);
    system.GetLastBoostAtLevel(1, Position::MineShaft);
    EXPECT_EQ(system.GetNextBoostAtLevel(3, kNoStation), 5);
    EXPECT_EQ(system.GetLastBoostAtLevel(12, kNoStation), 10);
}

TEST_F(MissionSystemTest, ShaftPropertiesByFloorLevelAndMultiplier) {
    const struct {
        std::int32_t floor, level;
        float multiplier;
        double capacity, miningSpeed;
        std::int32_t miners;
    } cases[] = {
        {0, 1, 1, 12, 3, 2},   // 10 x 1.25 = 12.5 goes to the even 12
        {2, 3, 1, 72, 18, 2},  // 40 x 1.25 / 1.25^2 x 1.5^2
        {2, 3, 2, 144, 36, 2}, // the multiplier scales the capacity
        {0, 5, 1, 63, 16, 3},  // 12.5 x 1.5^4 = 63.28; a miner at level 5
        {0, 19, 1, 18474, 4618, 4}, {0, 20, 1, 27710, 6928, 5},
    };
    for (const auto& c : cases) {
        const MineShaftProperties p = system.GetMineShaftProperties(2.5F, c.floor, c.level, c.multiplier);
        const std::string what = "floor " + std::to_string(c.floor) + " level " + std::to_string(c.level);
        EXPECT_EQ(p.workerCapacity, c.capacity) << what;
        EXPECT_EQ(p.miningSpeed, c.miningSpeed) << what;
        EXPECT_EQ(p.miners, c.miners) << what;
        EXPECT_EQ(p.floor, c.floor);
        EXPECT_EQ(p.level, c.level);
        EXPECT_EQ(p.cash, 0);
        EXPECT_EQ(p.walkingSpeed, 2.0F);
        EXPECT_EQ(p.totalExtraction, system.GetTotalPerformance(1, 2.5F, 2.0F, c.miningSpeed, c.capacity)) << what;
    }
}

TEST_F(MissionSystemTest, ElevatorSpeedIsTheBonusPerLevelTimesTheFactorPerSpeedStep) {
    const struct {
        std::int32_t level;
        double load;
        float speed;
    } exact[] = {
        {1, 150, 2.12F},  // 2 + 0.125 = 2.125, two decimals with the half to the even 2.12
        {2, 188, 2.5F},   // 187.5 to the even 188; one speed step: 2 + 2 x 0.25
        {9, 894, 4.25F},  // 2 + 2 x 1.125
        {10, 1118, 7.0F}, // two steps: 2 + 4 x 1.25
        {300, std::nearbyint(std::pow(1.25, 299) * 150), 152.0F},
    };
    for (const auto& c : exact) {
        const ElevatorProperties p = system.GetElevatorProperties(6, c.level);
        EXPECT_EQ(p.level, c.level);
        EXPECT_EQ(p.load, c.load) << c.level;
        EXPECT_EQ(p.loadingSpeed, std::nearbyint(c.load / 2)) << c.level;
        EXPECT_EQ(p.movementSpeed, c.speed) << c.level;
        EXPECT_EQ(p.cash, 0);
        // The cabin travels at the stored, rounded speed.
        EXPECT_EQ(p.totalTransportation, system.GetTotalPerformance(1, 6, c.speed, p.loadingSpeed, p.load));
    }

    // Inexact floats: the bonus x level product is worked in float, then two decimals.
    configuration.elevator.movementSpeed = 2.5F;
    configuration.elevator.movementBonus = 0.05F;
    configuration.elevator.movementFactor = 1.5F;
    configuration.elevator.speedBoostAtLevel = {10, 25};
    const struct {
        std::int32_t level;
        float speed;
    } inexact[] = {{1, 2.55F}, {9, 2.95F}, {10, 3.25F}, {24, 4.3F}, {25, 5.31F}, {300, 36.25F}};
    for (const auto& c : inexact)
        EXPECT_EQ(system.GetElevatorProperties(6, c.level).movementSpeed, c.speed) << c.level;
}

TEST_F(MissionSystemTest, WarehouseBoxesRunOnTheConveyor) {
    const struct {
        std::int32_t level, box;
        double loadPerBox;
    } cases[] = {
        {1, 2, 90},   // 1.5 x 60
        {2, 2, 108},  // 1.2f x 90 = 108.0000043
        {9, 2, 387},  // just below the first box level
        {10, 3, 464}, // at it
        {24, 3, 5962}, {25, 4, 7155}, {400, 4, std::nearbyint(static_cast<double>(Power(1.2F, 399)) * 90)},
    };
    for (const auto& c : cases) {
        const mission::WarehouseProperties p = system.GetWarehouseProperties(4.5F, c.level);
        EXPECT_EQ(p.box, c.box) << c.level;
        EXPECT_EQ(p.level, c.level);
        EXPECT_EQ(p.conveyorSpeed, 2.0F);
        EXPECT_EQ(p.loadPerBox, c.loadPerBox) << c.level;
        EXPECT_EQ(p.loadingSpeed, std::nearbyint(c.loadPerBox / 2)) << c.level;
        // Loading and unloading are two handling phases.
        EXPECT_EQ(p.totalTransportation, system.GetTotalPerformance(2, 4.5F, 2.0F, p.loadingSpeed, c.loadPerBox));
    }
    // 90 / (90 / 45 x 2 + 9 / 2)
    EXPECT_EQ(system.GetWarehouseProperties(4.5F, 1).totalTransportation, 11);
}

TEST_F(MissionSystemTest, TravelTimeIsWorkedInFloat) {
    // 6 / (1 + 0.2f / 2.2f): in float 5.49999999 (5), in double 5.50000000 (6).
    EXPECT_EQ(system.GetTotalPerformance(1, 0.1F, 2.2F, 6, 6), 5);
    // 13 / (1 + 0.2f / 5): 12.50000001 in float (13), 12.49999999 in double.
    EXPECT_EQ(system.GetTotalPerformance(1, 0.1F, 5.0F, 13, 13), 13);
    EXPECT_EQ(system.GetTotalPerformance(2, 4.5F, 2.0F, 45, 90), 11);
    EXPECT_EQ(system.GetTotalPerformance(1, 0, 0, 1, 0), 0); // nothing carried at no speed: 0, not NaN
}

TEST_F(MissionSystemTest, LevelsInTheHundredsKeepDoublePrecision) {
    configuration.mineShaft.unlockCostFactor = 1.07F;
    configuration.mineShaft.upgradeEffective = 1.12F;
    const double price200 = system.GetMineShaftUnlockPrice(200);
    ExpectNearRelative(price200, Power(1.07F, 200) * 10 * std::pow(5.0L, 66), "unlock price of floor 200");
    const double price1 = system.GetMineShaftUnlockPrice(1);
    ExpectNearRelative(system.GetMineShaftProperties(1, 1, 249, 1).workerCapacity,
                       static_cast<long double>(price1) * Power(1.12F, 248), "shaft capacity at level 249");
    ExpectNearRelative(system.GetManagerPrice(300, Position::Warehouse), 150 * Power(1.05F, 300),
                       "warehouse manager 300");
    ExpectNearRelative(system.GetUpgradePrice(300, 1, Position::MineShaft, 0), 10 * Power(1.15F, 300),
                       "shaft level 300");
}

TEST_F(MissionSystemTest, ManagerPricesGrowPerManagerHired) {
    const struct {
        std::int32_t count;
        Position position;
        double expected;
    } cases[] = {
        {0, Position::Elevator, 100},
        {1, Position::Elevator, 300},
        {5, Position::Elevator, 24300},
        {0, Position::MineShaft, 50},
        {2, Position::MineShaft, 312}, // 312.5 to the even 312
        {3, Position::MineShaft, 781},
        {1, Position::Warehouse, 157}, // 1.05f lies below 1.05: 157.4999928
        {4, kNoStation, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(system.GetManagerPrice(c.count, c.position), c.expected) << enums::Name(c.position) << " " << c.count;
}

TEST_F(MissionSystemTest, HighestLevelsByStation) {
    EXPECT_EQ(system.MaxLevel(Position::Elevator), 20);
    EXPECT_EQ(system.MaxLevel(Position::Warehouse), 30);
    EXPECT_EQ(system.MaxLevel(Position::MineShaft), 25);
    EXPECT_EQ(system.MaxLevel(kNoStation), 0);
}

// The shared station flows reach the formulas in their own argument order.
TEST_F(MissionSystemTest, SharedFlowsSeeTheSameNumbers) {
    StationEconomy& economy = system;
    EXPECT_EQ(economy.GetUpgradePrice(3, 2, 4, Position::MineShaft),
              system.GetUpgradePrice(2, 4, Position::MineShaft, 3));
    EXPECT_EQ(economy.GetMaxUpgradeLevel(1e6, 3, 2, Position::MineShaft, 10), 23); // 41 affordable, 23 left
    EXPECT_EQ(economy.GetMineShaftProperty(2.5F, 2, 1, 2, 3), system.GetMineShaftProperties(2.5F, 2, 3, 3));
    EXPECT_EQ(economy.GetElevatorProperty(6, 8, 2), system.GetElevatorProperties(6, 10));
    EXPECT_EQ(economy.GetSuperCashBonus(25, 1, Position::MineShaft), 0); // no super cash at boost levels

    const mission::WarehouseProperties warehouse = system.GetWarehouseProperties(4.5F, 25);
    const ::WarehouseProperties station = economy.GetWarehouseProperty(4.5F, 20, 5);
    EXPECT_EQ(station, mission::ToStation(warehouse));
    EXPECT_EQ(station.transporter, warehouse.box);
    EXPECT_EQ(station.walkingSpeed, warehouse.conveyorSpeed);
    EXPECT_EQ(station.loadPerTransporter, warehouse.loadPerBox);
    EXPECT_EQ(station.loadingSpeed, warehouse.loadingSpeed);
    EXPECT_EQ(station.totalTransportation, warehouse.totalTransportation);
    EXPECT_EQ(mission::FromStation(station), warehouse);
}

TEST_F(MissionSystemTest, DrawWalksTheMissionTables) {
    random.Push(6);  // grade: Junior takes a roll of 6 (6 >= 6)
    random.Push(11); // skill: 11 - 10 = 1, MiningSpeed, which an elevator cannot use
    random.Push(41); // drawn again: 41 - 4 x 10 = 1, MovementSpeed
    const std::shared_ptr<Profile> first = system.GetManagerProfile(Position::Elevator, 300);
    EXPECT_EQ(random.Remaining(), 0u);
    EXPECT_EQ(first->experience, Experience::Junior);
    EXPECT_EQ(first->skill, Skill::MovementSpeed);
    EXPECT_EQ(first->position, Position::Elevator);
    EXPECT_EQ(first->price, 300);
    EXPECT_EQ(first->cooldown, 104);
    EXPECT_EQ(first->maintain, 14);
    EXPECT_EQ(first->effective, 5);

    random.Push(9); // the highest roll: 9 - 6 = 3, and Senior's 3 takes it, so Executive is never drawn
    random.Push(0); // UpgradeCost
    const std::shared_ptr<Profile> second = system.GetManagerProfile(Position::MineShaft, 0);
    EXPECT_EQ(second->experience, Experience::Senior);
    EXPECT_EQ(second->skill, Skill::UpgradeCost);
    EXPECT_EQ(second->cooldown, 200);
    EXPECT_NE(first, second);
    EXPECT_EQ(system.CacheProfile(), second);
    EXPECT_EQ(first->skill, Skill::MovementSpeed); // a later draw never changes an earlier manager
}

TEST_F(MissionSystemTest, NoStationIsEverGivenASkillItRejects) {
    const struct {
        Position position;
        std::set<Skill> rejected;
    } cases[] = {
        {Position::Elevator, {Skill::MiningSpeed, Skill::WalkingSpeed}},
        {Position::Warehouse, {Skill::MiningSpeed, Skill::MovementSpeed}},
        {Position::MineShaft, {Skill::LoadExpansion, Skill::MovementSpeed, Skill::LoadingSpeed}},
    };
    // The even table, then one that mostly offers the skills each station rejects.
    mission::Configuration skewed = configuration;
    skewed.skillRate = {{1, Skill::UpgradeCost},    {500, Skill::MiningSpeed},   {1, Skill::WalkingSpeed},
                        {500, Skill::LoadingSpeed}, {500, Skill::MovementSpeed}, {500, Skill::LoadExpansion}};
    for (const mission::Configuration* tables : {&configuration, &skewed}) {
        for (const std::uint32_t seed : {1U, 77U, 4242U}) {
            engine::SeededRandom seeded(seed);
            mission::System drawing(*tables, seeded);
            for (const auto& c : cases) {
                std::set<Skill> seen;
                for (int draw = 0; draw < 1000; ++draw) {
                    const Skill skill = drawing.GetManagerProfile(c.position, 0)->skill;
                    ASSERT_EQ(c.rejected.count(skill), 0u)
                        << enums::Name(c.position) << " drew " << enums::Name(skill) << " with seed " << seed;
                    seen.insert(skill);
                }
                // Only the rejected skills are kept out (the skewed table rarely offers the others).
                if (tables == &configuration) {
                    EXPECT_EQ(seen.size(), 6 - c.rejected.size()) << enums::Name(c.position) << " seed " << seed;
                }
            }
        }
    }
}

} // namespace
