#pragma once
// The daily mission mine's balance: start cash, the stations' tuning, recruitment and how many
// shafts each difficulty asks for. Read from data/mission.json and never written.

#include <cstdint>
#include <vector>

#include "core/Enums.h"
#include "core/Setting.h"
#include "engine/Json.h"

namespace mission {

struct Configuration {
    struct General {
        double startCash = 0;
        float idleCashRate = 0;
    };

    struct Elevator {
        std::int32_t maxLevel = 0;
        std::int32_t basePrice = 0;
        float loadingTime = 0;
        float movementSpeed = 0;
        float movementBonus = 0;
        float movementFactor = 0;
        float capacityFactor = 0;
        float upgradeEffective = 0;
        float upgradeCostFactor = 0;
        std::vector<std::int32_t> speedBoostAtLevel;
    };

    struct MineShaft {
        std::int32_t maxLevel = 0;
        std::int32_t basePrice = 0;
        std::int32_t miners = 0;
        std::int32_t floorStep = 0;
        std::int32_t stepFactor = 0;
        float miningTime = 0;
        float walkingSpeed = 0;
        float capacityFactor = 0;
        float mineShaftOffset = 0;
        float unlockCostFactor = 0;
        float upgradeEffective = 0;
        float upgradeCostFactor = 0;
        std::vector<std::int32_t> minerBoostAtLevel;
    };

    struct Warehouse {
        std::int32_t maxLevel = 0;
        std::int32_t basePrice = 0;
        std::int32_t box = 0;
        float loadingTime = 0;
        float conveyorSpeed = 0;
        float capacityFactor = 0;
        float upgradeEffective = 0;
        float upgradeCostFactor = 0;
        std::vector<std::int32_t> boxBoostAtLevel;
    };

    // Spelled as the game's tables spell it.
    struct Recruiment {
        std::int32_t elevatorManagerBasePrice = 0;
        std::int32_t mineShaftManagetBasePrice = 0;
        std::int32_t warehouseManagerBasePrice = 0;
        float elevatorManagerPriceFactor = 0;
        float mineShaftManagerPriceFactor = 0;
        float warehouseManagerPriceFactor = 0;
    };

    // Recruitment draws as the main mine's: weights of skills and grades, and each skill's
    // timings and strength by grade.
    using SkillRate = ::Setting::SkillRate;
    using ExperienceRate = ::Setting::ExperienceRate;
    using SkillEffective = ::Setting::SkillEffective;

    // How many shafts a difficulty asks to bring to the highest level.
    struct Mission {
        MissionTYPE missionTYPE = MissionTYPE::Beginner;
        std::int32_t unlockMineCondition = 0;
    };

    General general;
    Elevator elevator;
    MineShaft mineShaft;
    Warehouse warehouse;
    Recruiment recruiment;
    std::vector<SkillRate> skillRate;
    std::vector<ExperienceRate> experienceRate;
    std::vector<SkillEffective> skillEffective;
    std::vector<Mission> mission;

    // The first entry of the difficulty, or nullptr.
    const Mission* FindMission(MissionTYPE type) const;
    const SkillEffective* FindSkillEffective(::Skill skill, ::Experience experience) const;
};

// Inside the namespace, so the JSON reader finds them beside the records.
OREFALL_JSON_RECORD(Configuration::General, startCash, idleCashRate)
OREFALL_JSON_RECORD(Configuration::Elevator, maxLevel, basePrice, loadingTime, movementSpeed, movementBonus,
                    movementFactor, capacityFactor, upgradeEffective, upgradeCostFactor, speedBoostAtLevel)
OREFALL_JSON_RECORD(Configuration::MineShaft, maxLevel, basePrice, miners, floorStep, stepFactor, miningTime,
                    walkingSpeed, capacityFactor, mineShaftOffset, unlockCostFactor, upgradeEffective,
                    upgradeCostFactor, minerBoostAtLevel)
OREFALL_JSON_RECORD(Configuration::Warehouse, maxLevel, basePrice, box, loadingTime, conveyorSpeed, capacityFactor,
                    upgradeEffective, upgradeCostFactor, boxBoostAtLevel)
OREFALL_JSON_RECORD(Configuration::Recruiment, elevatorManagerBasePrice, mineShaftManagetBasePrice,
                    warehouseManagerBasePrice, elevatorManagerPriceFactor, mineShaftManagerPriceFactor,
                    warehouseManagerPriceFactor)
OREFALL_JSON_RECORD(Configuration::SkillRate, rate, skill)
OREFALL_JSON_RECORD(Configuration::ExperienceRate, rate, experience)
OREFALL_JSON_RECORD(Configuration::SkillEffective, cooldown, maintain, effective, skill, experience)
OREFALL_JSON_RECORD(Configuration::Mission, missionTYPE, unlockMineCondition)
OREFALL_JSON_RECORD(Configuration, general, elevator, mineShaft, warehouse, recruiment, skillRate, experienceRate,
                    skillEffective, mission)

} // namespace mission
