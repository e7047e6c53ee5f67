#include "core/MissionSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/BalanceRules.h"
#include "core/ManagerDraw.h"
#include "core/Rounding.h"
#include "engine/Random.h"

// Floating point note: as in the main mine's formulas, steps marked as float are worked in float
// variables and only their results are widened; powers and everything else are in double of the
// widened balance values. The build never fuses a*b+c, so a float product is rounded before it is
// added.

namespace mission {
namespace {

constexpr std::int32_t kNoBoost = std::numeric_limits<std::int32_t>::max();

// How many of the ascending boost levels a station at `level` has reached.
std::int32_t CountReached(const std::vector<std::int32_t>& boostLevels, std::int32_t level) {
    return static_cast<std::int32_t>(
        std::count_if(boostLevels.begin(), boostLevels.end(), [level](std::int32_t boost) { return boost <= level; }));
}

// The per-level price growth of a station kind; 0 for a value that names none.
float UpgradeCostFactor(const Configuration& configuration, Position position) {
    switch (position) {
    case Position::Elevator: return configuration.elevator.upgradeCostFactor;
    case Position::Warehouse: return configuration.warehouse.upgradeCostFactor;
    case Position::MineShaft: return configuration.mineShaft.upgradeCostFactor;
    }
    return 0.0F;
}

// Load of the elevator cabin or of one box at `level`: the level-1 load, worked in float, grown by
// the load growth per level.
double StationLoad(float upgradeEffective, float capacityFactor, std::int32_t basePrice, std::int32_t level) {
    const float firstLoad = capacityFactor * static_cast<float>(basePrice);
    return RoundEven(std::pow(static_cast<double>(upgradeEffective), static_cast<double>(level) - 1.0) *
                     static_cast<double>(firstLoad));
}

} // namespace

::WarehouseProperties ToStation(const WarehouseProperties& value) {
    ::WarehouseProperties station;
    station.level = value.level;
    station.transporter = value.box;
    station.walkingSpeed = value.conveyorSpeed;
    station.loadingSpeed = value.loadingSpeed;
    station.loadPerTransporter = value.loadPerBox;
    station.totalTransportation = value.totalTransportation;
    return station;
}

WarehouseProperties FromStation(const ::WarehouseProperties& value) {
    WarehouseProperties warehouse;
    warehouse.box = value.transporter;
    warehouse.level = value.level;
    warehouse.conveyorSpeed = value.walkingSpeed;
    warehouse.loadPerBox = value.loadPerTransporter;
    warehouse.loadingSpeed = value.loadingSpeed;
    warehouse.totalTransportation = value.totalTransportation;
    return warehouse;
}

System::System(const Configuration& configuration_, engine::Random& random_)
    : configuration(configuration_), random(random_) {}

double System::GetMineShaftUnlockPrice(std::int32_t floor) const {
    const Configuration::MineShaft& shaft = configuration.mineShaft;
    // A step of 0 is refused by the loader; here it simply means no step was completed.
    const std::int32_t steps = shaft.floorStep > 0 ? floor / shaft.floorStep : 0;
    return RoundEven(std::pow(static_cast<double>(shaft.unlockCostFactor), floor) *
                     static_cast<double>(shaft.basePrice) * std::pow(static_cast<double>(shaft.stepFactor), steps));
}

double System::GetTotalPerformance(std::int32_t loop, float distance, float movement, double performance,
                                   double capacity) const {
    const float travel = (2.0F * distance) / movement;
    const double throughput =
        RoundEven(capacity / (capacity / performance * static_cast<double>(loop) + static_cast<double>(travel)));
    // A station that carries nothing at no speed (0 / 0) moves nothing, rather than poisoning every
    // sum of throughputs with NaN.
    return std::isnan(throughput) ? 0.0 : throughput;
}

double System::GetUpgradePrice(std::int32_t level, std::int32_t step, Position location, std::int32_t floor) const {
    double base = 0.0;
    switch (location) {
    case Position::Elevator: base = configuration.elevator.basePrice; break;
    case Position::Warehouse: base = configuration.warehouse.basePrice; break;
    case Position::MineShaft: base = GetMineShaftUnlockPrice(floor); break;
    default: return 0.0;
    }
    const double from = level;
    return balance::GeometricPrice(base, UpgradeCostFactor(configuration, location), from,
                                   from + static_cast<double>(step));
}

std::int32_t System::GetMaxUpgradeLevel(double cash, std::int32_t floor, std::int32_t level, Position position,
                                        std::int32_t reduce) const {
    const double price = GetUpgradePrice(level, 1, position, floor);
    const double discounted = price - price / 100.0 * static_cast<double>(reduce);
    // A free or negative price (a discount of 100 % or more, a station kind with no price) would
    // make the formula answer "unlimited" or garbage; such an upgrade is not offered in bulk.
    if (!(discounted > 0.0)) return 0;
    const float factor = UpgradeCostFactor(configuration, position);
    const float factorLessOne = factor - 1.0F;
    double levels = 0.0;
    if (factorLessOne == 0.0F) {
        levels = cash / discounted;
    } else {
        levels = std::log(cash / discounted * static_cast<double>(factorLessOne) + 1.0) /
                 std::log(static_cast<double>(factor));
    }
    // Negative cash never buys a negative number of levels.
    const std::int32_t affordable = std::max(0, SaturatingToInt32(levels));
    // Never past the highest level; a station already beyond it (an old or hand-made state) has
    // nothing left to buy rather than a negative count.
    const std::int64_t left = std::int64_t{MaxLevel(position)} - level;
    if (std::int64_t{level} + affordable > MaxLevel(position))
        return static_cast<std::int32_t>(std::max<std::int64_t>(0, left));
    return affordable;
}

const std::vector<std::int32_t>* System::SelectArray(Position position) {
    switch (position) {
    case Position::Elevator: boostArray = &configuration.elevator.speedBoostAtLevel; break;
    case Position::Warehouse: boostArray = &configuration.warehouse.boxBoostAtLevel; break;
    case Position::MineShaft: boostArray = &configuration.mineShaft.minerBoostAtLevel; break;
    }
    return boostArray != nullptr && !boostArray->empty() ? boostArray : nullptr;
}

std::int32_t System::GetNextBoostAtLevel(std::int32_t level, Position position) {
    const std::vector<std::int32_t>* levels = SelectArray(position);
    if (levels == nullptr || levels->back() < level) return kNoBoost;
    const auto next =
        std::find_if(levels->begin(), levels->end(), [level](std::int32_t boost) { return boost > level; });
    return next == levels->end() ? kNoBoost : *next;
}

std::int32_t System::GetLastBoostAtLevel(std::int32_t level, Position position) {
    const std::vector<std::int32_t>* levels = SelectArray(position);
    if (levels == nullptr || level < levels->front()) return 0;
    for (std::size_t i = 1; i < levels->size(); ++i) {
        if ((*levels)[i] > level) return (*levels)[i - 1];
    }
    // At or beyond the last boost there is none to show progress from.
    return 0;
}

MineShaftProperties System::GetMineShaftProperties(float distance, std::int32_t floor, std::int32_t level,
                                                   float multiplier) const {
    const Configuration::MineShaft& shaft = configuration.mineShaft;
    const double price = GetMineShaftUnlockPrice(floor);
    const double floorFactor = shaft.capacityFactor;
    // Deeper shafts cost more, but their capacity grows slower than their price.
    const double workerCapacity =
        RoundEven(((price * (floorFactor / std::pow(floorFactor, floor))) *
                   std::pow(static_cast<double>(shaft.upgradeEffective), static_cast<double>(level) - 1.0)) *
                  static_cast<double>(multiplier));
    const double miningSpeed = RoundEven(workerCapacity / static_cast<double>(shaft.miningTime));

    MineShaftProperties property;
    property.floor = floor;
    property.level = level;
    property.miners = shaft.miners + CountReached(shaft.minerBoostAtLevel, level);
    property.cash = 0;
    property.miningSpeed = miningSpeed;
    property.workerCapacity = workerCapacity;
    property.walkingSpeed = shaft.walkingSpeed;
    property.totalExtraction = GetTotalPerformance(1, distance, shaft.walkingSpeed, miningSpeed, workerCapacity);
    return property;
}

ElevatorProperties System::GetElevatorProperties(float distance, std::int32_t level) const {
    const Configuration::Elevator& elevator = configuration.elevator;
    const double load = StationLoad(elevator.upgradeEffective, elevator.capacityFactor, elevator.basePrice, level);
    const double loadingSpeed = RoundEven(load / static_cast<double>(elevator.loadingTime));
    // The cabin gains a fixed bonus per level, and every speed step reached multiplies that bonus.
    const std::int32_t steps = CountReached(elevator.speedBoostAtLevel, level);
    const float bonus = elevator.movementBonus * static_cast<float>(level);
    const double speed = std::pow(static_cast<double>(elevator.movementFactor), steps) * static_cast<double>(bonus) +
                         static_cast<double>(elevator.movementSpeed);

    ElevatorProperties property;
    property.level = level;
    property.load = load;
    property.cash = 0;
    property.loadingSpeed = loadingSpeed;
    property.movementSpeed = static_cast<float>(RoundEvenTo(speed, 2));
    property.totalTransportation = GetTotalPerformance(1, distance, property.movementSpeed, loadingSpeed, load);
    return property;
}

WarehouseProperties System::GetWarehouseProperties(float distance, std::int32_t level) const {
    const Configuration::Warehouse& warehouse = configuration.warehouse;
    const double load = StationLoad(warehouse.upgradeEffective, warehouse.capacityFactor, warehouse.basePrice, level);
    const double loadingSpeed = RoundEven(load / static_cast<double>(warehouse.loadingTime));

    WarehouseProperties property;
    property.box = warehouse.box + CountReached(warehouse.boxBoostAtLevel, level);
    property.level = level;
    property.conveyorSpeed = warehouse.conveyorSpeed;
    property.loadPerBox = load;
    property.loadingSpeed = loadingSpeed;
    // One box's throughput: loading and unloading are two phases; the boxes together are for the
    // callers to count.
    property.totalTransportation = GetTotalPerformance(2, distance, warehouse.conveyorSpeed, loadingSpeed, load);
    return property;
}

std::shared_ptr<Profile> System::GetManagerProfile(Position position, double price) {
    // Every draw is a new object, so a manager the roster keeps is never changed by a later draw.
    cacheProfile = std::make_shared<Profile>();
    manager_draw::DrawOrdinary(*cacheProfile, position, price, configuration, random);
    return cacheProfile;
}

double System::GetManagerPrice(std::int32_t count, Position position) const {
    const Configuration::Recruiment& recruitment = configuration.recruiment;
    std::int32_t base = 0;
    float factor = 0.0F;
    switch (position) {
    case Position::Elevator:
        base = recruitment.elevatorManagerBasePrice;
        factor = recruitment.elevatorManagerPriceFactor;
        break;
    case Position::MineShaft:
        base = recruitment.mineShaftManagetBasePrice;
        factor = recruitment.mineShaftManagerPriceFactor;
        break;
    case Position::Warehouse:
        base = recruitment.warehouseManagerBasePrice;
        factor = recruitment.warehouseManagerPriceFactor;
        break;
    default: return 0.0;
    }
    return RoundEven(static_cast<double>(base) * std::pow(static_cast<double>(factor), count));
}

std::int32_t System::MaxLevel(Position position) const {
    switch (position) {
    case Position::Elevator: return configuration.elevator.maxLevel;
    case Position::Warehouse: return configuration.warehouse.maxLevel;
    case Position::MineShaft: return configuration.mineShaft.maxLevel;
    }
    return 0;
}

} // namespace mission
