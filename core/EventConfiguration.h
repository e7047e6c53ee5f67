#pragma once
// The event's data (data/event.json): when events run, the rewards their points unlock, and the
// difficulties with the points a completed run pays.
//
// Events repeat: the first opens at `schedule.firstStart` (the time server's local time) and
// lasts `lengthHours`; the next opens `everyHours` after the one before, and so on for ever.
// Event n (from 1) is named "event-n"; a new name is a new event, which starts with no points,
// no difficulties opened and no claims.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "engine/DateTime.h"
#include "engine/Json.h"

namespace event {

enum class RewardTYPE : std::int32_t { Chest = 0, Boost = 1, SuperCash = 2, ManagerCard = 3 };

struct Configuration {
    // The most rewards a track may list; a save claiming past it is damaged.
    static constexpr std::int32_t kMaxRewards = 1'000;

    struct Schedule {
        std::string firstStart;
        std::int32_t lengthHours = 0;
        std::int32_t everyHours = 0;
    };

    // One reward of the track, in display order.
    struct EventReward {
        RewardTYPE rewardTYPE = RewardTYPE::Chest;
        // Super cash for SuperCash, the income multiplier for Boost.
        std::int32_t rewardValue = 0;
        // Boost items for Boost, cards for ManagerCard.
        std::int32_t rewardCount = 0;
        std::int32_t eventPointToClaim = 0;
        std::string rewardImage;
    };

    // One difficulty of the event popup and of the event mine.
    struct EventMission {
        MissionTYPE missionTYPE = MissionTYPE::Beginner;
        // The points figure the popup's row shows.
        std::int32_t eventRewardMidPoints = 0;
        // A completed run pays a whole number of points drawn from
        // [missionRewardPoints - offset, missionRewardPoints + offset).
        std::int32_t missionRewardPoints = 0;
        std::int32_t offset = 0;
        // Shafts to bring to the top level; also the most shafts the run has.
        std::int32_t missionUnlockCondition = 0;
    };

    // The barrier below the (k + 1)-th block of shafts in the event mine.
    struct BlockUnlockAtFloor {
        // Seconds the barrier takes to clear once paid.
        std::int32_t blockTime = 0;
        // Seconds one rewarded video takes off.
        std::int32_t processReduceTime = 0;
    };

    // One scheduled event.
    struct Window {
        std::string id;
        engine::DateTime start;
        engine::DateTime end;
    };

    // The event mine's start cash, its idle income (in hundredths of its managed stations'
    // production a second) and the absences offline income counts: none shorter than
    // minStorageTime, none longer than maxStorageTime.
    struct General {
        double startCash = 0;
        float idleCashRate = 0;
        std::int32_t minStorageTime = 0;
        std::int32_t maxStorageTime = 0;
    };

    Schedule schedule;
    General general;
    std::vector<EventReward> eventReward;
    std::vector<EventMission> eventMission;
    // Seconds of the loading screen on the way into the event mine.
    float loadingTime = 0;
    // One barrier per multiple of the event mine's block of shafts below its largest run.
    std::vector<BlockUnlockAtFloor> blockUnlockAtFloor;

    // The event running at `now`, if one is: start <= now < end.
    std::optional<Window> WindowAt(const engine::DateTime& now) const;
    const EventMission* FindMission(MissionTYPE type) const;
};

// Inside the namespace, so the JSON reader finds them beside the records.
OREFALL_JSON_RECORD(Configuration::Schedule, firstStart, lengthHours, everyHours)
OREFALL_JSON_RECORD(Configuration::General, startCash, idleCashRate, minStorageTime, maxStorageTime)
OREFALL_JSON_RECORD(Configuration::EventReward, rewardTYPE, rewardValue, rewardCount, eventPointToClaim, rewardImage)
OREFALL_JSON_RECORD(Configuration::EventMission, missionTYPE, eventRewardMidPoints, missionRewardPoints, offset,
                    missionUnlockCondition)
OREFALL_JSON_RECORD(Configuration::BlockUnlockAtFloor, blockTime, processReduceTime)
OREFALL_JSON_RECORD(Configuration, schedule, general, eventReward, eventMission, loadingTime, blockUnlockAtFloor)

} // namespace event
