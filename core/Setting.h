/*
 * Holds the balance as a tree of plain records, with one nested struct for each group of numbers
 * and vectors for the tables. The JSON record lists at the end name the fields again, so a field
 * has to be kept in step in both places. The zero defaults are placeholders and not a playable
 * balance: the rules in SettingLoader.cpp refuse many of them. After loading, the Find methods
 * pick table entries by key, while other tables are read by position or in ascending order.
 */
#pragma once
// The main mine's balance: every tuning number of its economy, read from data and never written.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "engine/Json.h"

// The code's Setting is the main mine's balance record, read from data/setting.json.
struct Setting {
    // One milestone level of a station and the super cash it pays.
    struct NextBoostAtLevel {
        std::int32_t level = 0;
        std::int32_t superCash = 0;
    };

    // One mine's prestige numbers. The price of the last prestige is baseUnlockPrice *
    // resetPriceFactor ^ maxReset: 1000 with a factor of 10 and 3 prestiges gives 1,000,000. The
    // multiplier after it is multiplierFactor * maxReset * baseMultiplier: 2 * 3 * 5 gives 30.
    struct Mine {
        std::int32_t maxReset = 0;
        Mineral mineral = Mineral::Gold;
        std::int32_t superCashBonus = 0;
        std::int32_t baseMultiplier = 0;
        float multiplierFactor = 0;
        float resetPriceFactor = 0;
        double baseUnlockPrice = 0;
    };

    struct Cash {
        std::int32_t instantCashDefault = 0;
        std::int32_t instantCashDuration = 0;
    };

    // The duration of a boost may equal maxDuration but not exceed it.
    struct Boost {
        std::int32_t duration = 0;
        std::int32_t effective = 0;
        std::int32_t maxDuration = 0;
    };

    // The price and load factors have different lower bounds: loadFactor and
    // upgradeLoadBonusFactor may be negative but must stay above -100, while movementSpeedFactor
    // may be 0 and never negative.
    struct Elevator {
        double defaultLoadingTime = 0;
        float defaultMovementSpeed = 0;
        std::int32_t baseManagerPrice = 0;
        std::int32_t baseUpgradePrice = 0;
        float loadFactor = 0;
        float hireManagerFactor = 0;
        float upgradePriceFactor = 0;
        float movementSpeedFactor = 0;
        float upgradeLoadBonusFactor = 0;
        // Must not be empty, and its levels must rise strictly, because the last entry is read as
        // the highest milestone.
        std::vector<NextBoostAtLevel> nextBoostAtLevel;
    };

    struct MineShaft {
        std::int32_t defaultMiners = 0;
        float defaultMiningTime = 0;
        float defaultWalkingSpeed = 0;
        // Together with barrierUnlockStep this sets how many barriers stand in the mine, and so
        // how many entries blockUnlockAtFloor needs: 30 floors in steps of 5 make 5 barriers.
        std::int32_t maxFloor = 0;
        std::int32_t baseManagerPrice = 0;
        std::int32_t baseUnlockPrice = 0;
        std::int32_t barrierUnlockStep = 0;
        // The lower end of a range whose upper end is maxSuperCashUnlock; the two may be equal.
        std::int32_t minSuperCashUnlock = 0;
        std::int32_t maxSuperCashUnlock = 0;
        float mineShaftOffset = 0;
        float hireManagerFactor = 0;
        float unlockPriceFactor = 0;
        float upgradePriceFactor = 0;
        float upgradeBonusFactor = 0;
        float unlockBarrierFactor = 0;
        float workerCapacityFactor = 0;
        // Each entry adds one miner at its level, so 10, 10, 50 adds two miners at level 10 and a
        // third at level 50.
        std::vector<std::int32_t> minerBoostAtLevel;
        std::vector<NextBoostAtLevel> nextBoostAtLevel;
    };

    // The surface counterpart of the shaft: it has transporters with their own worker levels, as
    // well as the load factors that the elevator has.
    struct Warehouse {
        std::int32_t defaultTransporter = 0;
        float defaultLoadingTime = 0;
        float defaultWalkingSpeed = 0;
        std::int32_t baseManagerPrice = 0;
        std::int32_t baseUpgradePrice = 0;
        float loadFactor = 0;
        float hireManagerFactor = 0;
        float upgradePriceFactor = 0;
        float upgradeLoadBonusFactor = 0;
        std::vector<std::int32_t> transporterBoostAtLevel;
        std::vector<NextBoostAtLevel> nextBoostAtLevel;
    };

    // One weight in the recruitment draw, which takes the first entry whose rate covers what is
    // left of the roll. With rates 50, 30 and 20, a roll of 60 passes the first, leaves 10 and
    // stops at the second.
    struct SkillRate {
        std::int32_t rate = 0;
        ::Skill skill = ::Skill::UpgradeCost;
    };

    struct ExperienceRate {
        std::int32_t rate = 0;
        ::Experience experience = ::Experience::Expert;
    };

    // The values of a recruited manager, looked up by skill and experience together.
    struct SkillEffective {
        std::int32_t cooldown = 0;
        std::int32_t maintain = 0;
        std::int32_t effective = 0;
        ::Skill skill = ::Skill::UpgradeCost;
        ::Experience experience = ::Experience::Expert;
    };

    struct Recruiment {
        std::vector<SkillRate> skillRate;
        std::vector<ExperienceRate> experienceRate;
        std::vector<SkillEffective> skillEffective;
    };

    // The table holds exactly three of these, in the order Beginner, Intermediate, Advanced; an
    // entry has no field that names its mission.
    struct MissionReward {
        std::int32_t rewardTime = 0;
        std::int32_t superCashBonus = 0;
    };

    // One entry per barrier between blocks of shafts. Entries beyond the number of barriers are
    // accepted.
    struct BlockUnlockAtFloor {
        std::int32_t blockTime = 0;
        std::int32_t processReduceTime = 0;
        std::int32_t superCashToUnlock = 0;
    };

    // The copies needed at one level. The count must be positive because the collection screens
    // divide by it.
    struct SuperManagerCard {
        std::int32_t level = 0;
        std::int32_t cards = 0;
    };

    // The values of a super manager, keyed by skill and level. Every skill that has a super
    // manager needs an entry for each level from 1 to maxLevel.
    struct SuperManagerProfile {
        ::Skill skill = ::Skill::UpgradeCost;
        std::int32_t level = 0;
        std::int32_t duration = 0;
        std::int32_t cooldown = 0;
        std::int32_t effective = 0;
    };

    // The manager chests the player buys with super cash: the pool of super skills every card is
    // drawn from, and each chest's price, its number of cards and how many of them share one skill.
    struct ManagerChest {
        std::vector<::Skill> skills;
        std::int32_t smallBoxPrice = 0;
        std::int32_t smallBoxMaxCard = 0;
        std::int32_t smallBoxSameCard = 0;
        std::int32_t mediumBoxPrice = 0;
        std::int32_t mediumBoxMaxCard = 0;
        std::int32_t mediumBoxSameCard = 0;
    };

    // Raising maxLevel means adding a card entry for each new level and a profile for each super
    // skill at that level, or the balance is refused.
    struct SuperManagerConfig {
        std::int32_t maxLevel = 0;
        std::int32_t recruimentRate = 0;
        std::vector<SuperManagerCard> superManagerCard;
        std::vector<SuperManagerProfile> superManagerProfile;
        ManagerChest managerChest;
    };

    // The start cash must cover mineShaft.baseUnlockPrice, since a new game has no other income to
    // open its first shaft with.
    struct Configuration {
        std::int32_t idleCashRate = 0;
        std::int32_t maxStorageTime = 0;
        std::int32_t minStorageTime = 0;
        double startedCash = 0;
    };

    std::vector<Mine> mine;
    Cash cash;
    Boost boost;
    Elevator elevator;
    MineShaft mineShaft;
    Warehouse warehouse;
    Recruiment recruiment;
    std::vector<MissionReward> missionReward;
    std::vector<BlockUnlockAtFloor> blockUnlockAtFloor;
    SuperManagerConfig superManagerConfig;
    Configuration configuration;

    // First entry for the mineral, or nullptr.
    const Mine* FindMine(Mineral mineral) const;
    // Both keys must match; nullptr when the table has no such pair.
    const SkillEffective* FindSkillEffective(::Skill skill, ::Experience experience) const;
    // For a super skill and a level from 1 to maxLevel, a validated setting has an entry; other
    // arguments can give nullptr.
    const SuperManagerProfile* FindSuperManagerProfile(::Skill skill, std::int32_t level) const;
    const SuperManagerCard* FindSuperManagerCard(std::int32_t level) const;
};

// Records that are held by others are listed before their holders, ending with Setting itself.
OREFALL_JSON_RECORD(Setting::NextBoostAtLevel, level, superCash)
OREFALL_JSON_RECORD(Setting::Mine, maxReset, mineral, superCashBonus, baseMultiplier, multiplierFactor,
                    resetPriceFactor, baseUnlockPrice)
OREFALL_JSON_RECORD(Setting::Cash, instantCashDefault, instantCashDuration)
OREFALL_JSON_RECORD(Setting::Boost, duration, effective, maxDuration)
OREFALL_JSON_RECORD(Setting::Elevator, defaultLoadingTime, defaultMovementSpeed, baseManagerPrice, baseUpgradePrice,
                    loadFactor, hireManagerFactor, upgradePriceFactor, movementSpeedFactor, upgradeLoadBonusFactor,
                    nextBoostAtLevel)
OREFALL_JSON_RECORD(Setting::MineShaft, defaultMiners, defaultMiningTime, defaultWalkingSpeed, maxFloor,
                    baseManagerPrice, baseUnlockPrice, barrierUnlockStep, minSuperCashUnlock, maxSuperCashUnlock,
                    mineShaftOffset, hireManagerFactor, unlockPriceFactor, upgradePriceFactor, upgradeBonusFactor,
                    unlockBarrierFactor, workerCapacityFactor, minerBoostAtLevel, nextBoostAtLevel)
OREFALL_JSON_RECORD(Setting::Warehouse, defaultTransporter, defaultLoadingTime, defaultWalkingSpeed, baseManagerPrice,
                    baseUpgradePrice, loadFactor, hireManagerFactor, upgradePriceFactor, upgradeLoadBonusFactor,
                    transporterBoostAtLevel, nextBoostAtLevel)
OREFALL_JSON_RECORD(Setting::SkillRate, rate, skill)
OREFALL_JSON_RECORD(Setting::ExperienceRate, rate, experience)
OREFALL_JSON_RECORD(Setting::SkillEffective, cooldown, maintain, effective, skill, experience)
OREFALL_JSON_RECORD(Setting::Recruiment, skillRate, experienceRate, skillEffective)
OREFALL_JSON_RECORD(Setting::MissionReward, rewardTime, superCashBonus)
OREFALL_JSON_RECORD(Setting::BlockUnlockAtFloor, blockTime, processReduceTime, superCashToUnlock)
OREFALL_JSON_RECORD(Setting::SuperManagerCard, level, cards)
OREFALL_JSON_RECORD(Setting::SuperManagerProfile, skill, level, duration, cooldown, effective)
OREFALL_JSON_RECORD(Setting::ManagerChest, skills, smallBoxPrice, smallBoxMaxCard, smallBoxSameCard, mediumBoxPrice,
                    mediumBoxMaxCard, mediumBoxSameCard)
OREFALL_JSON_RECORD(Setting::SuperManagerConfig, maxLevel, recruimentRate, superManagerCard, superManagerProfile,
                    managerChest)
OREFALL_JSON_RECORD(Setting::Configuration, idleCashRate, maxStorageTime, minStorageTime, startedCash)
OREFALL_JSON_RECORD(Setting, mine, cash, boost, elevator, mineShaft, warehouse, recruiment, missionReward,
                    blockUnlockAtFloor, superManagerConfig, configuration)
