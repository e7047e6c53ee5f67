#include "core/Model.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/BalanceRules.h"
#include "core/ManagerCards.h"
#include "core/ManagerDraw.h"
#include "core/Rounding.h"
#include "engine/Random.h"

// Floating point note: these formulas are evaluated in the order and width the balance was tuned
// with. Float steps use float variables (SSE on x86-64 really rounds to 32 bits) and the build
// never contracts a*b+c into fused multiply-adds (ISO mode, no -ffast-math), so a float product
// is rounded before it is added.

namespace {

constexpr std::int32_t kNoMilestone = std::numeric_limits<std::int32_t>::max();

// The per-level factor of a growth percent (15 -> 1.15), in float as tuned.
float GrowthFactor(float percent) {
    const float sum = percent + 100.0F;
    return sum / 100.0F;
}

std::int32_t AddLevels(std::int32_t currentLevel, std::int32_t step) {
    const std::int64_t sum = std::int64_t{currentLevel} + step;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Upgrade growth percent of a station kind; 0 for a value that names none.
float UpgradeGrowthPercent(const Setting& setting, Position position) {
    switch (position) {
    case Position::Elevator: return setting.elevator.upgradePriceFactor;
    case Position::Warehouse: return setting.warehouse.upgradePriceFactor;
    case Position::MineShaft: return setting.mineShaft.upgradePriceFactor;
    }
    return 0.0F;
}

// How many of the ascending boost levels a station at `level` has reached.
std::int32_t CountReached(const std::vector<std::int32_t>& boostLevels, std::int32_t level) {
    std::int32_t reached = 0;
    for (const std::int32_t boostLevel : boostLevels) {
        if (level >= boostLevel) ++reached;
    }
    return reached;
}

// Load of an elevator or warehouse at `level`: the level-1 load grown by the load bonus.
double StationLoad(float loadBonusPercent, float loadPercent, std::int32_t baseUpgradePrice, std::int32_t level) {
    const float growth = GrowthFactor(loadBonusPercent);
    const float firstLoad = GrowthFactor(loadPercent) * static_cast<float>(baseUpgradePrice);
    const double exponent = static_cast<double>(level) - 1.0;
    return RoundEven(std::pow(static_cast<double>(growth), exponent) * static_cast<double>(firstLoad));
}

// First entry of the mine list for a mineral; a zero record when the balance has none.
Setting::Mine FindMine(const Setting& setting, Mineral mineral) {
    const Setting::Mine* mine = setting.FindMine(mineral);
    return mine ? *mine : Setting::Mine{};
}

} // namespace

Model::Model(const Setting& setting_, engine::Random& random_) : setting(setting_), random(random_) {}

double Model::GetUpgradePrice(std::int32_t floor, std::int32_t currentLevel, std::int32_t step,
                              Position position) const {
    double base = 0.0;
    switch (position) {
    case Position::Elevator: base = setting.elevator.baseUpgradePrice; break;
    case Position::Warehouse: base = setting.warehouse.baseUpgradePrice; break;
    case Position::MineShaft: base = GetMineShaftPriceWithCash(floor); break;
    }
    const double from = currentLevel;
    return balance::GeometricPrice(base, GrowthFactor(UpgradeGrowthPercent(setting, position)), from,
                                   from + static_cast<double>(step));
}

std::int32_t Model::GetMaxUpgradeLevel(double cash, std::int32_t floor, std::int32_t currentLevel, Position position,
                                       std::int32_t reduce) const {
    const double price = GetUpgradePrice(floor, currentLevel, 1, position);
    const double discounted = price + (price / -100.0) * static_cast<double>(reduce);
    // A free or negative price (a discount of 100 % or more, a station kind with no price) would
    // make the formula answer "unlimited" or garbage; such an upgrade is not offered in bulk.
    if (!(discounted > 0.0)) return 0;
    const float growth = GrowthFactor(UpgradeGrowthPercent(setting, position));
    const float growthLessOne = growth - 1.0F;
    double levels = 0.0;
    if (growthLessOne == 0.0F) {
        // No growth: the limit of the geometric sum, every level at the same price.
        levels = cash / discounted;
    } else {
        levels = std::log(cash / discounted * static_cast<double>(growthLessOne) + 1.0) /
                 std::log(static_cast<double>(growth));
    }
    // Negative cash never buys a negative number of levels.
    return std::max(0, SaturatingToInt32(levels));
}

double Model::GetMineShaftPriceWithCash(std::int32_t floor) const {
    const Setting::MineShaft& shaft = setting.mineShaft;
    // A block size of 0 is refused by the balance loader; here it simply means no block passed.
    const std::int32_t blocks = shaft.barrierUnlockStep > 0 ? floor / shaft.barrierUnlockStep : 0;
    return RoundEven(std::pow(static_cast<double>(shaft.unlockPriceFactor), floor) *
                     static_cast<double>(shaft.baseUnlockPrice) *
                     std::pow(static_cast<double>(shaft.unlockBarrierFactor), blocks));
}

std::int32_t Model::GetMineShaftPriceWithSuperCash(std::int32_t floor, double idleCash) const {
    const std::int32_t minutes = SaturatingToInt32(GetMineShaftPriceWithCash(floor) / idleCash / 60.0);
    return std::min(setting.mineShaft.maxSuperCashUnlock, std::max(setting.mineShaft.minSuperCashUnlock, minutes));
}

FenceProperties Model::GetFenceProperty(std::int32_t floor) const {
    const std::int32_t blockSize = setting.mineShaft.barrierUnlockStep;
    const std::int64_t index = blockSize > 0 ? std::int64_t{floor} / blockSize - 1 : -1;
    // Before the first full block, or past the barrier table, there is no barrier to build: an
    // empty, unlocked record instead of reading outside the table.
    if (index < 0 || index >= static_cast<std::int64_t>(setting.blockUnlockAtFloor.size())) return FenceProperties{};
    const Setting::BlockUnlockAtFloor& block = setting.blockUnlockAtFloor[static_cast<std::size_t>(index)];
    FenceProperties fence;
    fence.unlock = false;
    fence.locked = true;
    fence.process = false;
    fence.reduced = block.processReduceTime;
    fence.duration = block.blockTime;
    fence.remaining = block.blockTime;
    fence.superCashPrice = block.superCashToUnlock;
    fence.cashPrice =
        RoundEven(GetMineShaftPriceWithCash(floor) / static_cast<double>(setting.mineShaft.unlockBarrierFactor));
    return fence;
}

MineShaftProperties Model::GetMineShaftProperty(float distance, std::int32_t floor, std::int32_t currentLevel,
                                                std::int32_t step, float multiplier) const {
    const Setting::MineShaft& shaft = setting.mineShaft;
    const std::int32_t level = AddLevels(currentLevel, step);
    const double price = GetMineShaftPriceWithCash(floor);
    const double floorFactor = shaft.workerCapacityFactor;
    const float growth = GrowthFactor(shaft.upgradeBonusFactor);
    // The first shaft's capacity scales with the factor, floor 1 with 1, deeper floors with
    // factor^(1 - floor): deeper shafts cost more but their capacity does not grow as fast.
    const double workerCapacity = RoundEven(((price * (floorFactor / std::pow(floorFactor, floor))) *
                                             std::pow(static_cast<double>(growth), static_cast<double>(level) - 1.0)) *
                                            static_cast<double>(multiplier));
    const double miningSpeed = RoundEven(workerCapacity / static_cast<double>(shaft.defaultMiningTime));

    MineShaftProperties property;
    property.floor = floor;
    property.level = level;
    property.miners = shaft.defaultMiners + CountReached(shaft.minerBoostAtLevel, level);
    property.cash = 0;
    property.miningSpeed = miningSpeed;
    property.workerCapacity = workerCapacity;
    property.walkingSpeed = shaft.defaultWalkingSpeed;
    property.totalExtraction = GetTotalPerformance(1, distance, property.walkingSpeed, miningSpeed, workerCapacity);
    return property;
}

ElevatorProperties Model::GetElevatorProperty(float distance, std::int32_t currentLevel, std::int32_t step) const {
    const Setting::Elevator& elevator = setting.elevator;
    const std::int32_t level = AddLevels(currentLevel, step);
    const double load =
        StationLoad(elevator.upgradeLoadBonusFactor, elevator.loadFactor, elevator.baseUpgradePrice, level);
    const double loadingSpeed = RoundEven(load / elevator.defaultLoadingTime);
    // Movement speed grows linearly with the level, worked in float.
    const float perLevel = elevator.movementSpeedFactor / 100.0F;
    const float gainPerLevel = elevator.defaultMovementSpeed * perLevel;
    const float gain = gainPerLevel * static_cast<float>(level);
    const float movementSpeed = elevator.defaultMovementSpeed + gain;

    ElevatorProperties property;
    property.level = level;
    property.load = load;
    property.cash = 0;
    property.loadingSpeed = loadingSpeed;
    property.movementSpeed = static_cast<float>(RoundEvenTo(static_cast<double>(movementSpeed), 2));
    property.totalTransportation = GetTotalPerformance(1, distance, property.movementSpeed, loadingSpeed, load);
    return property;
}

WarehouseProperties Model::GetWarehouseProperty(float distance, std::int32_t currentLevel, std::int32_t step) const {
    const Setting::Warehouse& warehouse = setting.warehouse;
    const std::int32_t level = AddLevels(currentLevel, step);
    const double load =
        StationLoad(warehouse.upgradeLoadBonusFactor, warehouse.loadFactor, warehouse.baseUpgradePrice, level);
    const double loadingSpeed = RoundEven(load / static_cast<double>(warehouse.defaultLoadingTime));

    WarehouseProperties property;
    property.level = level;
    property.transporter = warehouse.defaultTransporter + CountReached(warehouse.transporterBoostAtLevel, level);
    property.walkingSpeed = warehouse.defaultWalkingSpeed;
    property.loadingSpeed = loadingSpeed;
    property.loadPerTransporter = load;
    // One transporter's throughput (loading and unloading are two phases); the station's total is
    // for the callers to multiply.
    property.totalTransportation = GetTotalPerformance(2, distance, property.walkingSpeed, loadingSpeed, load);
    return property;
}

double Model::GetTotalPerformance(std::int32_t loop, float distance, float speed, double performance,
                                  double capacity) const {
    const float roundTrip = distance + distance;
    const float walkTime = roundTrip / speed;
    const double throughput =
        RoundEven(capacity / (capacity / performance * static_cast<double>(loop) + static_cast<double>(walkTime)));
    // A station that carries nothing at no speed (0 / 0) moves nothing, rather than poisoning
    // every sum of throughputs with NaN.
    return std::isnan(throughput) ? 0.0 : throughput;
}

const Model::Milestones* Model::SelectMilestones(Position position) {
    switch (position) {
    case Position::Elevator: nextBoostAtLevel = &setting.elevator.nextBoostAtLevel; break;
    case Position::Warehouse: nextBoostAtLevel = &setting.warehouse.nextBoostAtLevel; break;
    case Position::MineShaft: nextBoostAtLevel = &setting.mineShaft.nextBoostAtLevel; break;
    }
    return nextBoostAtLevel != nullptr && !nextBoostAtLevel->empty() ? nextBoostAtLevel : nullptr;
}

std::int32_t Model::GetNextBoostAtLevel(std::int32_t level, Position position) {
    const Milestones* milestones = SelectMilestones(position);
    if (milestones == nullptr || milestones->back().level < level) return kNoMilestone;
    for (const Setting::NextBoostAtLevel& milestone : *milestones) {
        if (milestone.level > level) return milestone.level;
    }
    return kNoMilestone;
}

std::int32_t Model::GetLastBoostAtLevel(std::int32_t level, Position position) {
    const Milestones* milestones = SelectMilestones(position);
    if (milestones == nullptr || level < milestones->front().level) return 0;
    for (std::size_t i = 1; i < milestones->size(); ++i) {
        if ((*milestones)[i].level > level) return (*milestones)[i - 1].level;
    }
    // At or beyond the highest milestone there is no "last" one to show progress from.
    return 0;
}

std::int32_t Model::GetSuperCashBonus(std::int32_t nextLevel, std::int32_t currentLevel, Position position) {
    const Milestones* milestones = SelectMilestones(position);
    if (milestones == nullptr || milestones->back().level < currentLevel) return 0;
    std::int64_t bonus = 0;
    for (const Setting::NextBoostAtLevel& milestone : *milestones) {
        if (currentLevel < milestone.level && milestone.level <= nextLevel) bonus += milestone.superCash;
    }
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(bonus, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

double Model::GetManagerPrice(std::int32_t count, Position position) const {
    float factor = 0.0F;
    std::int32_t base = 0;
    switch (position) {
    case Position::Elevator:
        factor = setting.elevator.hireManagerFactor;
        base = setting.elevator.baseManagerPrice;
        break;
    case Position::Warehouse:
        factor = setting.warehouse.hireManagerFactor;
        base = setting.warehouse.baseManagerPrice;
        break;
    case Position::MineShaft:
        factor = setting.mineShaft.hireManagerFactor;
        base = setting.mineShaft.baseManagerPrice;
        break;
    default: return 0.0;
    }
    return RoundEven(std::pow(static_cast<double>(factor), count) * static_cast<double>(base));
}

bool Model::HasUsableCard(Position position) const {
    if (cards == nullptr) return false;
    return std::any_of(cards->begin(), cards->end(),
                       [position](const ManagerCard& card) { return card.position == position && card.level > 0; });
}

std::shared_ptr<Profile> Model::GetManagerProfile(Position position, double price) {
    cacheProfile = std::make_shared<Profile>();
    if (HasUsableCard(position) && setting.superManagerConfig.recruimentRate >= random.Range(0, 101)) {
        DrawSuperProfile(position, price);
    } else {
        DrawPlainProfile(position, price);
    }
    return cacheProfile;
}

std::shared_ptr<Profile> Model::GetSuperManagerProfile(Position position, double price) {
    // A fresh object here too: filling the previous draw's profile would change a manager the
    // roster already owns.
    cacheProfile = std::make_shared<Profile>();
    DrawSuperProfile(position, price);
    return cacheProfile;
}

void Model::DrawPlainProfile(Position position, double price) {
    manager_draw::DrawOrdinary(*cacheProfile, position, price, setting.recruiment, random);
}

void Model::DrawSuperProfile(Position position, double price) {
    // Drawing card indexes until one fits only ends if a fitting card exists; without one this is
    // an ordinary recruitment.
    if (!HasUsableCard(position)) {
        DrawPlainProfile(position, price);
        return;
    }
    const auto count = static_cast<std::int32_t>(
        std::min<std::size_t>(cards->size(), static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())));
    const ManagerCard* card = nullptr;
    do {
        const std::int32_t index = random.Range(0, count);
        card = &(*cards)[static_cast<std::size_t>(std::clamp(index, 0, count - 1))];
    } while (card->position != position || card->level == 0);

    Profile& profile = *cacheProfile;
    profile.skill = card->skill;
    profile.price = price;
    profile.position = position;
    profile.experience = Experience::Expert;
    if (const Setting::SuperManagerProfile* entry = setting.FindSuperManagerProfile(card->skill, card->level)) {
        profile.cooldown = entry->cooldown;
        profile.maintain = entry->duration;
        profile.effective = entry->effective;
    }
}

const Setting::SuperManagerProfile* Model::GetSuperManagerValues(Skill skill) const {
    return cards ? manager_cards::Values(setting, *cards, skill) : nullptr;
}

double Model::GetInstantCash(double idleCash) const {
    const double amount = RoundEven(static_cast<double>(setting.cash.instantCashDuration) * idleCash);
    return amount > 0.0 ? amount : static_cast<double>(setting.cash.instantCashDefault);
}

double Model::GetMineUnlockPrice(Mineral mineral) const { return FindMine(setting, mineral).baseUnlockPrice; }

double Model::GetPrestigePrice(Mineral mineral, std::int32_t reset) const {
    const Setting::Mine mine = FindMine(setting, mineral);
    return RoundEven(mine.baseUnlockPrice * std::pow(static_cast<double>(mine.resetPriceFactor), reset));
}

std::int32_t Model::GetSuperCashBonusOnReset(Mineral mineral) const {
    return FindMine(setting, mineral).superCashBonus;
}

float Model::GetMineMultiplier(Mineral mineral, std::int32_t reset) const {
    const Setting::Mine mine = FindMine(setting, mineral);
    float factor = mine.multiplierFactor * static_cast<float>(reset);
    // A mine never reset produces at its base multiplier, whatever the factor.
    if (factor == 0.0F) factor = 1.0F;
    const float multiplier = factor * static_cast<float>(mine.baseMultiplier);
    return static_cast<float>(RoundEvenTo(static_cast<double>(multiplier), 1));
}
