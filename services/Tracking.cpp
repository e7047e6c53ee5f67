/*
 * Turns game events into named records with text parameters for the analytics sink, and keeps two
 * running counts in the key-value store. The spending methods all go through CashUse, so they
 * share one record layout. The count setters store first and then report chosen milestones.
 */
#include "services/Tracking.h"

#include <algorithm>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "core/Database.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"

Tracking* Tracking::instance = nullptr;

namespace {

std::string Text(std::int32_t value) { return std::to_string(value); }

} // namespace

Tracking::Tracking(AnalyticsSink& sink_, engine::KeyValueStore& store_) : sink(sink_), store(store_) {
    // The first object constructed is the one reached through the pointer; later ones still work
    // when called directly.
    if (!instance) instance = this;
}

Tracking::~Tracking() {
    if (instance == this) instance = nullptr;
}

void Tracking::Tutorial_Start(std::int32_t step) { sink.Log("tutorial", {{"tutorial_start", "Step " + Text(step)}}); }

void Tracking::Tutorial_End(std::int32_t step) { sink.Log("tutorial", {{"tutorial_end", "Step " + Text(step)}}); }

void Tracking::SeasionAction(std::string_view screen, bool first) {
    sink.Log("seasion_action", {{"first_seasion", first ? "1" : "0"}, {"screen_ui", std::string(screen)}});
}

// Looks up whether this is the first opening and passes it to the overload above. Without a
// database the event is still sent, marked "0".
void Tracking::SeasionAction(std::string_view screen) {
    bool first = false;
    if (Database::instance) {
        first = Database::instance->FirstOpen();
    } else {
        engine::Log(
            engine::LogLevel::Warning,
            fmt::format("screen \"{}\" reported without a store of progress; counted as not the first", screen));
    }
    SeasionAction(screen, first);
}

void Tracking::AdsRevenue(std::string_view position) { sink.Log("ads_revenue", {{"position", std::string(position)}}); }

void Tracking::Rate(std::string_view action) { sink.Log("rate", {{"button_click", std::string(action)}}); }

// The item is text even when it is a number: unlocking room 3 for 50 sends "50", "3" and
// "unlock_room".
void Tracking::CashUse(std::int32_t cash, std::string_view item, std::string_view action) {
    sink.Log("cash_use",
             {{"cash_number", Text(cash)}, {"type_items", std::string(item)}, {"action_type", std::string(action)}});
}

void Tracking::SuperCashUseBuyBox(std::int32_t cash, std::string_view boxID) { CashUse(cash, boxID, "buy_box"); }

void Tracking::SuperCashUseUnlockRoom(std::int32_t cash, std::int32_t roomID) {
    CashUse(cash, Text(roomID), "unlock_room");
}

void Tracking::SuperCashUseUnlockBarrier(std::int32_t cash, std::int32_t barrierID) {
    CashUse(cash, Text(barrierID), "unlock_barrier");
}

void Tracking::SuperCashUseBuyBoost(std::int32_t cash, std::string_view boostID) {
    CashUse(cash, boostID, "buy_boost");
}

void Tracking::SuperCashUseBuyCash(std::int32_t cash, std::string_view cashID) { CashUse(cash, cashID, "buy_cash"); }

void Tracking::EventDifficult(MissionTYPE difficult) {
    const std::string_view name = enums::Name(difficult);
    // An empty name means the value matches no enumerator, as can happen with a number cast to the
    // type. It is logged as a number, since there is no name to show.
    if (name.empty()) {
        engine::Log(engine::LogLevel::Error, fmt::format("event difficulty {} is not one of Beginner, Intermediate, "
                                                         "Advanced; not reported",
                                                         static_cast<std::int32_t>(difficult)));
        return;
    }
    sink.Log("Event", {{"Difficult", std::string(name)}});
}

void Tracking::EventRewarded(std::int32_t rewarded) {
    // Other amounts are dropped without a log entry.
    if (rewarded != 5 && rewarded != 10 && rewarded != 15 && rewarded != 20) return;
    sink.Log("Event", {{"Rewarded", Text(rewarded)}});
}

void Tracking::EventCount() { sink.Log("Event_Count", {}); }

std::int32_t Tracking::ReadCount(const char* key) const {
    // A count stored by a damaged or foreign store is kept inside the range the game counts in.
    const std::int64_t value = store.GetInt(key, 0);
    // A stored 3000000000 reads as 2147483647; a plain cast would turn it into a negative count.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::int32_t Tracking::AdsCount() const { return ReadCount(kAdsCountKey); }

void Tracking::SetAdsCount(std::int32_t value) {
    store.SetInt(kAdsCountKey, value);
    // Reports each multiple of ten from 10 to 100: 20 sends "Ads_Count_20", while 25 and 110 are
    // only stored. The old value is not compared, so setting 20 twice reports it twice.
    if (value >= 10 && value <= 100 && value % 10 == 0) sink.Log("Ads_Count_" + Text(value), {});
}

std::int32_t Tracking::DailyRewardCount() const { return ReadCount(kDailyRewardCountKey); }

void Tracking::SetDailyRewardCount(std::int32_t value) {
    store.SetInt(kDailyRewardCountKey, value);
    // The name carries one less than the stored value: 2, 4, 8 and 15 are reported as 1, 3, 7 and
    // 14.
    if (value == 2 || value == 4 || value == 8 || value == 15) sink.Log("Daily_Reward_Count_" + Text(value - 1), {});
}
