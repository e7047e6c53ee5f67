#pragma once
// The records a save is made of, field by field in the order they are written. The station and
// feature classes that give them behaviour expose them as their nested `Properties`.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "engine/Json.h"

// One manager (the code's Profile). `skillAction` (the callback that fires the skill of the station the manager
// serves) is not saved: it is set up again whenever the mine loads.
struct Profile {
    bool assign = false;
    double price = 0;
    std::int32_t floor = 0;
    std::int32_t cooldown = 0;
    std::int32_t maintain = 0;
    std::int32_t effective = 0;
    std::int32_t cooldownRemaining = 0;
    std::int32_t maintainRemaining = 0;
    std::string skillTime;
    Skill skill = Skill::UpgradeCost;
    Position position = Position::Elevator;
    Experience experience = Experience::Expert;

    bool operator==(const Profile&) const = default;
};

// One stack of inventory items.
struct Item {
    ItemTYPE itemTYPE = ItemTYPE::InstantCash;
    std::int32_t itemCount = 0;
    std::int32_t boostDuration = 0;
    std::int32_t boostEffective = 0;
    double instantCash = 0;
    float instantCashFactor = 0;

    bool operator==(const Item&) const = default;
};

// One running item boost.
struct ItemBoost {
    std::int32_t boostMaintant = 0;
    std::int32_t boostRemaining = 0;
    std::int32_t boostEffective = 0;

    bool operator==(const ItemBoost&) const = default;
};

// One stack of super manager cards.
struct ManagerCard {
    Skill skill = Skill::UpgradeCost;
    std::int32_t level = 0;
    std::int32_t addCard = 0;
    std::int32_t leftCard = 0;
    Position position = Position::Elevator;

    bool operator==(const ManagerCard&) const = default;
};

// Fence::Properties — the barrier shown below the last block of shafts.
struct FenceProperties {
    bool unlock = false;
    bool locked = false;
    bool process = false;
    std::int32_t reduced = 0;
    std::int32_t duration = 0;
    std::int32_t remaining = 0;
    std::int32_t superCashPrice = 0;
    double cashPrice = 0;

    bool operator==(const FenceProperties&) const = default;
};

// Elevator::Properties. A trip under way is not saved, only what waits at the top.
struct ElevatorProperties {
    std::int32_t level = 0;
    double load = 0;
    double cash = 0;
    double loadingSpeed = 0;
    double totalTransportation = 0;
    float movementSpeed = 0;

    bool operator==(const ElevatorProperties&) const = default;
};

// Warehouse::Properties.
struct WarehouseProperties {
    std::int32_t level = 0;
    std::int32_t transporter = 0;
    float walkingSpeed = 0;
    double loadingSpeed = 0;
    double loadPerTransporter = 0;
    double totalTransportation = 0;

    bool operator==(const WarehouseProperties&) const = default;
};

// MineShaft::Properties.
struct MineShaftProperties {
    std::int32_t floor = 0;
    std::int32_t level = 0;
    std::int32_t miners = 0;
    double cash = 0;
    double miningSpeed = 0;
    double workerCapacity = 0;
    double totalExtraction = 0;
    float walkingSpeed = 0;

    bool operator==(const MineShaftProperties&) const = default;
};

// SkillBuilder::Properties — the skill tower's state.
struct SkillBuilderProperties {
    std::int32_t lastSkill = 0;
    std::int32_t currentSkill = 0;
    float adsBoostTime = 0;
    float adsBoostBonus = 0;
    float managerBoostTime = 0;
    float productionAllMine = 0;
    float maximumAdsBoostTime = 0;
    // Prestiges that came past the top floor, each paid the tower's super cash bonus instead of a
    // floor, and the super cash of those the player has not been told of yet: the prestige
    // reloads the mine, so the notice waits in the save for the next start.
    std::int32_t bonusPrestiges = 0;
    std::int32_t untoldBonusSuperCash = 0;

    bool operator==(const SkillBuilderProperties&) const = default;
};

// DailyMission::Properties.
struct DailyMissionProperties {
    double cashBonus = 0;
    std::int32_t superCashBonus = 0;
    std::string lastMissionTime;
    std::string currentMissionTime;
    MissionTYPE missionTYPE = MissionTYPE::Beginner;
    MissionState missionState = MissionState::None;

    void Initialize();
    bool operator==(const DailyMissionProperties&) const = default;
};

// Collectible::Properties — chosen and owned skins. The owned lists can be absent in old saves.
struct CollectibleProperties {
    std::int32_t minerSkin = 0;
    std::int32_t assistantSkin = 0;
    std::int32_t transporterSkin = 0;
    std::optional<std::vector<std::int32_t>> minerUnlockSkin;
    std::optional<std::vector<std::int32_t>> assistantUnlockSkin;
    std::optional<std::vector<std::int32_t>> transporterUnlockSkin;

    // Each owned list starts with the skin currently chosen.
    void Initialize();
    bool operator==(const CollectibleProperties&) const = default;
};

// Statistics::Properties — what the player has done, kept across prestiges. Absent in older saves.
// The income samples are the mine's income per second, one for every quarter hour of play, the
// oldest first and at most Statistics::kMaxSamples of them.
struct StatisticsProperties {
    double cashEarned = 0;
    double cashSincePrestige = 0;
    double playSeconds = 0;
    std::int32_t shaftsBought = 0;
    std::int32_t managersHired = 0;
    std::int32_t prestiges = 0;
    std::int32_t videosWatched = 0;
    double bestIncome = 0;
    // Play since the last sample, so a quarter hour split over two sessions still counts.
    double sinceSample = 0;
    std::vector<double> incomeSamples;

    bool operator==(const StatisticsProperties&) const = default;
};

OREFALL_JSON_RECORD(Profile, assign, price, floor, cooldown, maintain, effective, cooldownRemaining, maintainRemaining,
                    skillTime, skill, position, experience)
OREFALL_JSON_RECORD(Item, itemTYPE, itemCount, boostDuration, boostEffective, instantCash, instantCashFactor)
OREFALL_JSON_RECORD(ItemBoost, boostMaintant, boostRemaining, boostEffective)
OREFALL_JSON_RECORD(ManagerCard, skill, level, addCard, leftCard, position)
OREFALL_JSON_RECORD(FenceProperties, unlock, locked, process, reduced, duration, remaining, superCashPrice, cashPrice)
OREFALL_JSON_RECORD(ElevatorProperties, level, load, cash, loadingSpeed, totalTransportation, movementSpeed)
OREFALL_JSON_RECORD(WarehouseProperties, level, transporter, walkingSpeed, loadingSpeed, loadPerTransporter,
                    totalTransportation)
OREFALL_JSON_RECORD(MineShaftProperties, floor, level, miners, cash, miningSpeed, workerCapacity, totalExtraction,
                    walkingSpeed)
OREFALL_JSON_RECORD(SkillBuilderProperties, lastSkill, currentSkill, adsBoostTime, adsBoostBonus, managerBoostTime,
                    productionAllMine, maximumAdsBoostTime, bonusPrestiges, untoldBonusSuperCash)
OREFALL_JSON_RECORD(DailyMissionProperties, cashBonus, superCashBonus, lastMissionTime, currentMissionTime, missionTYPE,
                    missionState)
OREFALL_JSON_RECORD(CollectibleProperties, minerSkin, assistantSkin, transporterSkin, minerUnlockSkin,
                    assistantUnlockSkin, transporterUnlockSkin)
OREFALL_JSON_RECORD(StatisticsProperties, cashEarned, cashSincePrestige, playSeconds, shaftsBought, managersHired,
                    prestiges, videosWatched, bestIncome, sinceSample, incomeSamples)
