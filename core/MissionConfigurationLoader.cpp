/*
 * Turns mission balance JSON into a mission::Configuration and validates it before handing it
 * back. Loading reads the file and passes its text to parsing, which builds the record, translates
 * JSON errors into BalanceError and then starts the validation. Validation takes the stations
 * first, then the recruitment tables, then the missions, all through one Rules object made from
 * the file name. It only reads the configuration, so it can equally be run on one that was built
 * in code.
 */
#include "core/MissionConfigurationLoader.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/BalanceRules.h"
#include "core/ManagerDraw.h"
#include "core/RecruitmentRules.h"
#include "engine/Json.h"

namespace {

using balance::Element;
using balance::Rules;
using mission::Configuration;

// The mission balance's fields are spelt from the record named `configuration`.
#define OREFALL_NUMBER(path, bound) OREFALL_BALANCE_NUMBER(configuration, path, bound)
// For a record inside a list, whose field prefix is only known at run time; the macro above serves
// fields at a fixed path from `configuration`.
#define OREFALL_MEMBER(prefix, record, member, bound) OREFALL_BALANCE_MEMBER(prefix, record, member, bound)

// The difficulties the mission list has to cover. A value added to MissionTYPE is demanded of the
// file only once it is listed here too.
constexpr MissionTYPE kMissionTypes[] = {MissionTYPE::Beginner, MissionTYPE::Intermediate, MissionTYPE::Advanced};

// A station's highest level: the upgrade popups offer steps from 1 to maxLevel - 1.
void MaxLevel(const Rules& rules, const std::string& field, std::int32_t maxLevel) {
    // With a maxLevel of 2 there is exactly one step to buy, from 1 to 2; with 1 the range from 1
    // to maxLevel - 1 is empty.
    rules.Require(maxLevel >= 2, field,
                  fmt::format("must be at least 2, or no level is left to buy (is {})", maxLevel));
}

// The levels at which a station gains a miner, a box or a speed step; they are also the milestones
// its popup counts towards, so they are distinct, ascending and reachable.
void BoostLevels(const Rules& rules, const std::string& array, const std::vector<std::int32_t>& levels,
                 const std::string& maxLevelField, std::int32_t maxLevel) {
    // The milestone queries read the last entry as the highest one.
    rules.Require(!levels.empty(), array, "needs at least one level");
    rules.Ascending(array, levels, true);
    // Both ends are allowed: with a maxLevel of 100, the levels 10, 50 and 100 pass, while 0 or
    // 101 is refused under its own index. A boost above maxLevel could never be reached.
    for (std::size_t i = 0; i < levels.size(); ++i)
        rules.Require(levels[i] >= 1 && levels[i] <= maxLevel, Element(array, i),
                      fmt::format("levels must be from 1 to {} ({}) (is {})", maxLevelField, maxLevel, levels[i]));
}

// Single numbers are checked in one table, each against its own bound. The maxLevel fields and the
// boost lists are left out of it because their rules depend on more than a sign, and they follow
// below it. A new numeric field in the record needs its own row here, or it loads unchecked.
void ValidateStations(const Rules& rules, const Configuration& configuration) {
    rules.Check({
        OREFALL_NUMBER(general.startCash, NonNegative),
        OREFALL_NUMBER(general.idleCashRate, NonNegative),

        OREFALL_NUMBER(elevator.basePrice, Positive),
        OREFALL_NUMBER(elevator.loadingTime, Positive),
        OREFALL_NUMBER(elevator.movementSpeed, Positive),
        // A negative bonus would slow the cabin to a standstill at some level.
        OREFALL_NUMBER(elevator.movementBonus, NonNegative),
        OREFALL_NUMBER(elevator.movementFactor, Positive),
        OREFALL_NUMBER(elevator.capacityFactor, Positive),
        OREFALL_NUMBER(elevator.upgradeEffective, Positive),
        OREFALL_NUMBER(elevator.upgradeCostFactor, AboveOne),

        OREFALL_NUMBER(mineShaft.basePrice, Positive),
        OREFALL_NUMBER(mineShaft.miners, AtLeastOne),
        OREFALL_NUMBER(mineShaft.floorStep, Positive),
        OREFALL_NUMBER(mineShaft.stepFactor, AtLeastOne),
        OREFALL_NUMBER(mineShaft.miningTime, Positive),
        OREFALL_NUMBER(mineShaft.walkingSpeed, Positive),
        OREFALL_NUMBER(mineShaft.capacityFactor, Positive),
        OREFALL_NUMBER(mineShaft.mineShaftOffset, Positive),
        OREFALL_NUMBER(mineShaft.unlockCostFactor, Positive),
        OREFALL_NUMBER(mineShaft.upgradeEffective, Positive),
        OREFALL_NUMBER(mineShaft.upgradeCostFactor, AboveOne),

        OREFALL_NUMBER(warehouse.basePrice, Positive),
        OREFALL_NUMBER(warehouse.box, AtLeastOne),
        OREFALL_NUMBER(warehouse.loadingTime, Positive),
        OREFALL_NUMBER(warehouse.conveyorSpeed, Positive),
        OREFALL_NUMBER(warehouse.capacityFactor, Positive),
        OREFALL_NUMBER(warehouse.upgradeEffective, Positive),
        OREFALL_NUMBER(warehouse.upgradeCostFactor, AboveOne),

        OREFALL_NUMBER(recruiment.elevatorManagerBasePrice, NonNegative),
        OREFALL_NUMBER(recruiment.mineShaftManagetBasePrice, NonNegative),
        OREFALL_NUMBER(recruiment.warehouseManagerBasePrice, NonNegative),
        OREFALL_NUMBER(recruiment.elevatorManagerPriceFactor, Positive),
        OREFALL_NUMBER(recruiment.mineShaftManagerPriceFactor, Positive),
        OREFALL_NUMBER(recruiment.warehouseManagerPriceFactor, Positive),
    });

    const auto& elevator = configuration.elevator;
    const auto& shaft = configuration.mineShaft;
    const auto& warehouse = configuration.warehouse;
    // The three highest levels come before the boost lists, which are measured against them. A
    // maxLevel of 0 is thus met as a fault of its own, before every boost level would be found out
    // of range because of it.
    MaxLevel(rules, "elevator.maxLevel", elevator.maxLevel);
    MaxLevel(rules, "mineShaft.maxLevel", shaft.maxLevel);
    MaxLevel(rules, "warehouse.maxLevel", warehouse.maxLevel);
    BoostLevels(rules, "elevator.speedBoostAtLevel", elevator.speedBoostAtLevel, "elevator.maxLevel",
                elevator.maxLevel);
    BoostLevels(rules, "mineShaft.minerBoostAtLevel", shaft.minerBoostAtLevel, "mineShaft.maxLevel", shaft.maxLevel);
    BoostLevels(rules, "warehouse.boxBoostAtLevel", warehouse.boxBoostAtLevel, "warehouse.maxLevel",
                warehouse.maxLevel);
}

// The three lists use the main mine's record types, so the shared table rules take them as they
// are.
void ValidateRecruitment(const Rules& rules, const Configuration& configuration) {
    balance::ValidateRecruitmentTables(rules, "", configuration.skillRate, configuration.experienceRate,
                                       configuration.skillEffective);
}

// Works in two passes: first each entry is checked by itself, then the list as a whole for a
// difficulty it lacks. Two entries of one difficulty pass both; FindMission then returns the
// earlier one.
void ValidateMissions(const Rules& rules, const Configuration& configuration) {
    for (std::size_t i = 0; i < configuration.mission.size(); ++i) {
        const auto& entry = configuration.mission[i];
        const auto at = Element("mission", i);
        rules.Known(at + ".missionTYPE", entry.missionTYPE, "MissionTYPE");
        // A mission that asks for no shaft hides the barrier at once and can never complete.
        rules.Check(OREFALL_MEMBER(at, entry, unlockMineCondition, AtLeastOne));
    }
    // An empty list skips the loop above entirely and is caught here, at Beginner, the first
    // difficulty asked for.
    for (MissionTYPE type : kMissionTypes)
        rules.Require(configuration.FindMission(type) != nullptr, "mission",
                      fmt::format("has no entry for {}", enums::Name(type)));
}

#undef OREFALL_NUMBER
#undef OREFALL_MEMBER

} // namespace

void ValidateMissionConfiguration(const mission::Configuration& configuration, const std::string& fileName) {
    const Rules rules(fileName);
    ValidateStations(rules, configuration);
    ValidateRecruitment(rules, configuration);
    ValidateMissions(rules, configuration);
}

// `fileName` only labels errors; nothing is read from disk here, so text from any source can be
// parsed.
mission::Configuration ParseMissionConfiguration(std::string_view text, const std::string& fileName) {
    mission::Configuration configuration;
    try {
        configuration = engine::FromJson<mission::Configuration>(engine::ParseJson(text));
    } catch (const engine::JsonError& e) {
        // Keeps the path and rule of the JSON error and adds the file name, so callers can handle
        // unreadable JSON and broken balance rules through one exception type.
        throw BalanceError(fileName, e.Path(), e.Rule());
    }
    // Runs on the complete record, as some rules compare fields with each other, such as boost
    // levels with maxLevel.
    ValidateMissionConfiguration(configuration, fileName);
    return configuration;
}

mission::Configuration LoadMissionConfiguration(const std::filesystem::path& file) {
    return ParseMissionConfiguration(ReadDataFile(file), file.string());
}
