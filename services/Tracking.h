#pragma once
// The game's one way of reporting analytics events: one operation per kind of event, so event
// names and parameter spellings live in a single place.

#include <cstdint>
#include <string_view>

#include "core/Enums.h"
#include "services/AnalyticsSink.h"

namespace engine {
class KeyValueStore;
} // namespace engine

// Sends every analytics event of the game and turns the ad and daily-gift counters into
// milestone events. Lives for the whole run, owned by the app.
// The code's Tracking is the analytics: the game's events reported to the analytics service.
class Tracking {
public:
    static constexpr const char* kAdsCountKey = "Ads_Count";
    static constexpr const char* kDailyRewardCountKey = "Daily_Reward_Count";

    // The live tracker of this run, or nullptr when none has been made.
    static Tracking* instance;

    // Becomes the live tracker unless one exists already: then this object is a duplicate
    // (IsLive() false) that the owner discards. The sink and store must outlive it.
    Tracking(AnalyticsSink& sink, engine::KeyValueStore& store);
    ~Tracking();
    Tracking(const Tracking&) = delete;
    Tracking& operator=(const Tracking&) = delete;

    bool IsLive() const { return instance == this; }

    void Tutorial_Start(std::int32_t step);
    void Tutorial_End(std::int32_t step);
    // A popup of the main mine opened; `first` is Database::FirstOpen() asked at that moment.
    void SeasionAction(std::string_view screen, bool first);
    // The same, asking the live Database for `first` (false, with a warning, when there is none).
    void SeasionAction(std::string_view screen);
    void AdsRevenue(std::string_view position);
    void Rate(std::string_view action);
    void SuperCashUseBuyBox(std::int32_t cash, std::string_view boxID);
    void SuperCashUseUnlockRoom(std::int32_t cash, std::int32_t roomID);
    void SuperCashUseUnlockBarrier(std::int32_t cash, std::int32_t barrierID);
    void SuperCashUseBuyBoost(std::int32_t cash, std::string_view boostID);
    void SuperCashUseBuyCash(std::int32_t cash, std::string_view cashID);
    // A difficulty outside the three is reported in the game's log and sends nothing.
    void EventDifficult(MissionTYPE difficult);
    // Sent only for the reward numbers 5, 10, 15 and 20; other numbers send nothing.
    void EventRewarded(std::int32_t rewarded);
    void EventCount();

    // Rewarded videos counted so far (stored under "Ads_Count", 0 when absent).
    std::int32_t AdsCount() const;
    // Stores the count; 10, 20, ... 100 each send "Ads_Count_<n>".
    void SetAdsCount(std::int32_t value);
    // Daily gifts collected so far (stored under "Daily_Reward_Count", 0 when absent).
    std::int32_t DailyRewardCount() const;
    // Stores the count; 2, 4, 8 and 15 send "Daily_Reward_Count_<n - 1>" (days 1, 3, 7 and 14
    // after the first gift).
    void SetDailyRewardCount(std::int32_t value);

private:
    void CashUse(std::int32_t cash, std::string_view item, std::string_view action);
    std::int32_t ReadCount(const char* key) const;

    AnalyticsSink& sink;
    engine::KeyValueStore& store;
};
