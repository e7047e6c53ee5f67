#pragma once
// What the shared station flows (the upgrade popups, the level buttons) ask of a mine's formulas:
// prices, affordable levels, milestones and a station's numbers at a level. The main mine's Model
// and the mission mine's System each answer them over their own balance.

#include <cstdint>
#include <limits>

#include "core/Enums.h"
#include "core/Records.h"

class StationEconomy {
public:
    // A station kind without a highest level reports this.
    static constexpr std::int32_t kNoMaxLevel = std::numeric_limits<std::int32_t>::max();

    virtual ~StationEconomy() = default;

    // Cash price of raising a station from `currentLevel` by `step` levels.
    virtual double GetUpgradePrice(std::int32_t floor, std::int32_t currentLevel, std::int32_t step,
                                   Position position) const = 0;
    // Whole levels `cash` buys from `currentLevel` with the price lowered by `reduce` percent.
    virtual std::int32_t GetMaxUpgradeLevel(double cash, std::int32_t floor, std::int32_t currentLevel,
                                            Position position, std::int32_t reduce) const = 0;
    // Milestones; a position that names no station kind reuses the table of the previous query.
    virtual std::int32_t GetNextBoostAtLevel(std::int32_t level, Position position) = 0;
    virtual std::int32_t GetLastBoostAtLevel(std::int32_t level, Position position) = 0;
    // The super cash that levels from `currentLevel` to `nextLevel` pay at their milestones.
    virtual std::int32_t GetSuperCashBonus(std::int32_t nextLevel, std::int32_t currentLevel, Position position) = 0;
    // A station's numbers `step` levels above `currentLevel`.
    virtual MineShaftProperties GetMineShaftProperty(float distance, std::int32_t floor, std::int32_t currentLevel,
                                                     std::int32_t step, float multiplier) const = 0;
    virtual ElevatorProperties GetElevatorProperty(float distance, std::int32_t currentLevel,
                                                   std::int32_t step) const = 0;
    virtual WarehouseProperties GetWarehouseProperty(float distance, std::int32_t currentLevel,
                                                     std::int32_t step) const = 0;
    // The highest level of a station kind, or kNoMaxLevel.
    virtual std::int32_t MaxLevel(Position position) const = 0;
};
