/*
 * Turns event JSON into a configuration and stops with a BalanceError at the first broken rule.
 * The text is read, converted to records, then checked in a fixed order: schedule, general
 * figures, rewards, difficulties, barriers. Rules carries the file name and each check adds the
 * path of its value, so the error points at the entry to correct. The number of barriers is
 * checked by a separate call, because it also depends on the floorStep of the mission file.
 */
#include "core/EventConfigurationLoader.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/BalanceRules.h"
#include "engine/Json.h"

namespace {

using balance::Element;
using balance::Rules;
using event::Configuration;

// The difficulties the event data has to cover; ValidateMissions looks up each of them.
constexpr MissionTYPE kMissionTypes[] = {MissionTYPE::Beginner, MissionTYPE::Intermediate, MissionTYPE::Advanced};

void ValidateSchedule(const Rules& rules, const Configuration::Schedule& schedule) {
    // WindowAt parses the same string and finds no event when that fails, so a bad start is
    // refused here, not left to show as an event that never opens.
    rules.Require(engine::DateTime::Parse(schedule.firstStart).has_value(), "schedule.firstStart",
                  fmt::format(R"(must be a date-time "yyyy-MM-dd HH:mm:ss" (is "{}"))", schedule.firstStart));
    // Together with the next rule this keeps everyHours above zero, and WindowAt divides by it.
    rules.Require(schedule.lengthHours >= 1, "schedule.lengthHours",
                  fmt::format("must be at least 1 (is {})", schedule.lengthHours));
    // Two events never run at once.
    rules.Require(schedule.everyHours >= schedule.lengthHours, "schedule.everyHours",
                  fmt::format("must be at least lengthHours ({}) (is {})", schedule.lengthHours, schedule.everyHours));
}

void ValidateGeneral(const Rules& rules, const Configuration::General& general) {
    rules.Check(balance::Number{"general.startCash", general.startCash, balance::Bound::NonNegative});
    rules.Check(balance::Number{"general.idleCashRate", general.idleCashRate, balance::Bound::NonNegative});
    rules.Check(balance::Number{"general.minStorageTime", static_cast<double>(general.minStorageTime),
                                balance::Bound::NonNegative});
    // As minStorageTime is already known not to be negative, this keeps maxStorageTime from being
    // negative too.
    rules.Require(general.maxStorageTime >= general.minStorageTime, "general.maxStorageTime",
                  fmt::format("must not be below general.minStorageTime ({} < {})", general.maxStorageTime,
                              general.minStorageTime));
}

void ValidateRewards(const Rules& rules, const Configuration& configuration) {
    rules.Require(!configuration.eventReward.empty(), "eventReward", "needs at least one reward");
    rules.Require(configuration.eventReward.size() <= static_cast<std::size_t>(Configuration::kMaxRewards),
                  "eventReward", fmt::format("may list at most {} rewards", Configuration::kMaxRewards));
    // The threshold of the reward before, 0 for the first. Equal thresholds pass: 100, 100, 250 is
    // accepted, while 100, 90 fails at the second reward.
    std::int32_t before = 0;
    for (std::size_t i = 0; i < configuration.eventReward.size(); ++i) {
        const auto& reward = configuration.eventReward[i];
        const auto at = Element("eventReward", i);
        const auto type = static_cast<std::int32_t>(reward.rewardTYPE);
        rules.Require(type >= 0 && type <= 3, at + ".rewardTYPE",
                      fmt::format("{} is not a reward type (0 Chest, 1 Boost, 2 SuperCash, 3 ManagerCard)", type));
        // The track is shown in the order its rewards unlock.
        rules.Require(
            reward.eventPointToClaim >= before, at + ".eventPointToClaim",
            fmt::format("must be at least the reward before it ({}) (is {})", before, reward.eventPointToClaim));
        before = reward.eventPointToClaim;
        // Only the first reward can fail here, since each later one has just been held to at least
        // its predecessor's threshold.
        rules.Require(reward.eventPointToClaim >= 1, at + ".eventPointToClaim", "must be at least 1");
        // Boost needs both figures, a multiplier and a number of items; SuperCash needs only the
        // value, ManagerCard only the count, and Chest neither.
        if (reward.rewardTYPE == event::RewardTYPE::SuperCash || reward.rewardTYPE == event::RewardTYPE::Boost)
            rules.Require(reward.rewardValue >= 1, at + ".rewardValue", "must be at least 1");
        if (reward.rewardTYPE == event::RewardTYPE::Boost || reward.rewardTYPE == event::RewardTYPE::ManagerCard)
            rules.Require(reward.rewardCount >= 1, at + ".rewardCount", "must be at least 1");
    }
}

void ValidateMissions(const Rules& rules, const Configuration& configuration) {
    for (std::size_t i = 0; i < configuration.eventMission.size(); ++i) {
        const auto& entry = configuration.eventMission[i];
        const auto at = Element("eventMission", i);
        rules.Known(at + ".missionTYPE", entry.missionTYPE, "MissionTYPE");
        // An offset no larger than the points keeps the lower end of the draw from going below
        // zero: 100 points with offset 20 pay 80 to 119.
        rules.Require(
            entry.offset >= 0 && entry.offset <= entry.missionRewardPoints, at + ".offset",
            fmt::format("must be from 0 to missionRewardPoints ({}) (is {})", entry.missionRewardPoints, entry.offset));
        // With the offset held to the points, this cap keeps points plus offset at 2,000,000 or
        // less, well inside 32 bits.
        rules.Require(entry.missionRewardPoints >= 1 && entry.missionRewardPoints <= 1'000'000,
                      at + ".missionRewardPoints", "must be from 1 to 1000000");
        // A run has at least one shaft, which also keeps the count in CheckEventBarriers from
        // starting below zero.
        rules.Require(entry.missionUnlockCondition >= 1, at + ".missionUnlockCondition", "must be at least 1");
    }
    // Runs after the entries themselves are checked, so a mistyped missionTYPE is reported at its
    // own entry before a difficulty is reported as missing.
    for (MissionTYPE type : kMissionTypes)
        rules.Require(configuration.FindMission(type) != nullptr, "eventMission",
                      fmt::format("has no entry for {}", enums::Name(type)));
    rules.Check(balance::Number{"loadingTime", configuration.loadingTime, balance::Bound::NonNegative});
}

void ValidateBlocks(const Rules& rules, const Configuration& configuration) {
    for (std::size_t i = 0; i < configuration.blockUnlockAtFloor.size(); ++i) {
        const auto& block = configuration.blockUnlockAtFloor[i];
        const auto at = Element("blockUnlockAtFloor", i);
        // A barrier has to take some time to clear, but a video may take nothing off it.
        rules.Check({
            OREFALL_BALANCE_MEMBER(at, block, blockTime, Positive),
            OREFALL_BALANCE_MEMBER(at, block, processReduceTime, NonNegative),
        });
    }
}

} // namespace

void CheckEventBarriers(const event::Configuration& configuration, const std::string& fileName,
                        const mission::Configuration& stations) {
    const Rules rules(fileName);
    std::int32_t largest = 0;
    for (const auto& entry : configuration.eventMission)
        largest = std::max(largest, entry.missionUnlockCondition);
    const std::int64_t step = stations.mineShaft.floorStep;
    // The mission file's loader refuses a block of no shafts; nothing to count without one.
    if (step <= 0) return;
    // The last block needs no barrier below it, hence the minus one. With floorStep 10, a largest
    // run of 30 shafts gives 29 / 10 = 2 barriers, below floors 10 and 20; a run of 31 needs a
    // third.
    const std::int64_t barriers = (largest - 1) / step;
    const auto blocks = static_cast<std::int64_t>(configuration.blockUnlockAtFloor.size());
    // Spare entries are accepted; only a table that is too short is refused.
    rules.Require(blocks >= barriers, "blockUnlockAtFloor",
                  fmt::format("needs {} entries, one per barrier of {} shafts (mineShaft.floorStep of the mission "
                              "file) below the largest missionUnlockCondition ({}), has {}",
                              barriers, step, largest, blocks));
}

void ValidateEventConfiguration(const event::Configuration& configuration, const std::string& fileName) {
    const Rules rules(fileName);
    ValidateSchedule(rules, configuration.schedule);
    ValidateGeneral(rules, configuration.general);
    ValidateRewards(rules, configuration);
    ValidateMissions(rules, configuration);
    ValidateBlocks(rules, configuration);
}

event::Configuration ParseEventConfiguration(std::string_view text, const std::string& fileName) {
    event::Configuration configuration;
    try {
        // A JsonError from parsing or conversion is rethrown as a BalanceError with its path and
        // rule, so callers handle one kind of error for malformed JSON and broken rules alike.
        configuration = engine::FromJson<event::Configuration>(engine::ParseJson(text));
    } catch (const engine::JsonError& e) {
        throw BalanceError(fileName, e.Path(), e.Rule());
    }
    ValidateEventConfiguration(configuration, fileName);
    return configuration;
}

event::Configuration LoadEventConfiguration(const std::filesystem::path& file) {
    return ParseEventConfiguration(ReadDataFile(file), file.string());
}
