#pragma once
// The daily mission mine's formulas over its own balance: the same shapes as the main mine's, with
// plain growth factors, stepped shaft prices, highest levels and a conveyor warehouse. The event
// mine reuses them over its own balance.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Enums.h"
#include "core/MissionConfiguration.h"
#include "core/Records.h"
#include "core/StationEconomy.h"

namespace engine {
class Random;
}

namespace mission {

// The mission warehouse's numbers: boxes on a conveyor instead of transporters.
struct WarehouseProperties {
    std::int32_t box = 0;
    std::int32_t level = 0;
    float conveyorSpeed = 0;
    double loadPerBox = 0;
    double loadingSpeed = 0;
    double totalTransportation = 0;
    bool operator==(const WarehouseProperties&) const = default;
};

OREFALL_JSON_RECORD(WarehouseProperties, box, level, conveyorSpeed, loadPerBox, loadingSpeed, totalTransportation)

// The shared station classes carry the main record; the fields map one to one.
::WarehouseProperties ToStation(const WarehouseProperties& value);
WarehouseProperties FromStation(const ::WarehouseProperties& value);

class System : public StationEconomy {
public:
    // The configuration and the random source outlive the formulas.
    System(const Configuration& configuration, engine::Random& random);

    const Configuration& GetConfiguration() const { return configuration; }

    double GetMineShaftUnlockPrice(std::int32_t floor) const;
    double GetTotalPerformance(std::int32_t loop, float distance, float movement, double performance,
                               double capacity) const;
    double GetUpgradePrice(std::int32_t level, std::int32_t step, Position location, std::int32_t floor) const;
    // Whole levels `cash` buys from `currentLevel` at `reduce` percent off, never past the station's
    // highest level. The arguments come in the shared flows' order (cash, floor, level, position,
    // discount): the same five types in any other order could not be a second overload.
    std::int32_t GetMaxUpgradeLevel(double cash, std::int32_t floor, std::int32_t currentLevel, Position position,
                                    std::int32_t reduce) const override;
    // Remember the position's array; any other position reuses the previous call's array.
    std::int32_t GetNextBoostAtLevel(std::int32_t level, Position position) override;
    std::int32_t GetLastBoostAtLevel(std::int32_t level, Position position) override;
    MineShaftProperties GetMineShaftProperties(float distance, std::int32_t floor, std::int32_t level,
                                               float multiplier) const;
    ElevatorProperties GetElevatorProperties(float distance, std::int32_t level) const;
    WarehouseProperties GetWarehouseProperties(float distance, std::int32_t level) const;
    // A new manager for the position; the draw is also kept as CacheProfile.
    std::shared_ptr<Profile> GetManagerProfile(Position position, double price);
    double GetManagerPrice(std::int32_t count, Position position) const;
    const std::shared_ptr<Profile>& CacheProfile() const { return cacheProfile; }

    // StationEconomy, in the shared flows' argument order.
    double GetUpgradePrice(std::int32_t floor, std::int32_t currentLevel, std::int32_t step,
                           Position position) const override {
        return GetUpgradePrice(currentLevel, step, position, floor);
    }
    // No super cash is paid at the mission mine's milestones.
    std::int32_t GetSuperCashBonus(std::int32_t, std::int32_t, Position) override { return 0; }
    MineShaftProperties GetMineShaftProperty(float distance, std::int32_t floor, std::int32_t currentLevel,
                                             std::int32_t step, float multiplier) const override {
        return GetMineShaftProperties(distance, floor, currentLevel + step, multiplier);
    }
    ElevatorProperties GetElevatorProperty(float distance, std::int32_t currentLevel,
                                           std::int32_t step) const override {
        return GetElevatorProperties(distance, currentLevel + step);
    }
    ::WarehouseProperties GetWarehouseProperty(float distance, std::int32_t currentLevel,
                                               std::int32_t step) const override {
        return ToStation(GetWarehouseProperties(distance, currentLevel + step));
    }
    std::int32_t MaxLevel(Position position) const override;

private:
    const std::vector<std::int32_t>* SelectArray(Position position);

    const Configuration& configuration;
    engine::Random& random;
    std::shared_ptr<Profile> cacheProfile;
    const std::vector<std::int32_t>* boostArray = nullptr;
};

} // namespace mission
