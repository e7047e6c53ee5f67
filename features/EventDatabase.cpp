/*
 * Holds the event's state in memory, keeps it as JSON text in a storage slot, and tells the time
 * from the server's last answer. The constructor loads and checks the saved text and falls back to
 * a fresh state when that fails. Later changes go through SetData or SetDataIfStored, which differ
 * in what memory holds after a failed write. A time answer passes through Answered, which wakes
 * the registered handler.
 */
#include "features/EventDatabase.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/KeyValueStore.h"

namespace event {

namespace {

// A run never has more shafts or managers than this; a save past it is damaged.
constexpr std::size_t kMaxListed = 1'000;

void Require(bool ok, const std::string& field, const std::string& rule) {
    if (!ok) throw engine::JsonError(field, rule);
}

// Runs on loaded text only; the first broken rule throws with its field's name, so a damaged save
// is refused as a whole. The finite test matters because infinity would pass the comparison with
// 0.
void Check(const Database::Data& data) {
    Require(std::isfinite(data.cash) && data.cash >= 0, "cash", "must be a finite amount of 0 or more");
    Require(std::isfinite(data.idleCash) && data.idleCash >= 0, "idleCash", "must be a finite amount of 0 or more");
    Require(std::isfinite(data.offlineOffer) && data.offlineOffer >= 0, "offlineOffer",
            "must be a finite amount of 0 or more");
    Require(std::isfinite(data.recollectCash) && data.recollectCash >= 0, "recollectCash",
            "must be a finite amount of 0 or more");
    Require(data.eventPoints >= 0, "eventPoints", "must be 0 or more");
    Require(data.missionUnlocked >= 0 && data.missionUnlocked <= 2, "missionUnlocked", "must be 0, 1 or 2");
    const auto type = static_cast<std::int32_t>(data.missionTYPE);
    Require(type >= 0 && type <= 2, "missionTYPE", "must be 0, 1 or 2");
    Require(data.mineShaft.size() <= kMaxListed, "mineShaft", fmt::format("must list at most {} shafts", kMaxListed));
    Require(data.profile.size() <= kMaxListed, "profile", fmt::format("must list at most {} managers", kMaxListed));
    Require(data.rewardedClaim.size() <= static_cast<std::size_t>(Database::kMaxRewards), "rewardedClaim",
            fmt::format("must list at most {} claims", Database::kMaxRewards));
    for (std::size_t i = 0; i < data.rewardedClaim.size(); ++i) {
        const std::int32_t claim = data.rewardedClaim[i];
        Require(claim >= 0 && claim < Database::kMaxRewards, fmt::format("rewardedClaim[{}]", i),
                fmt::format("must be a reward index from 0 to {}", Database::kMaxRewards - 1));
    }
}

} // namespace

// Resets one mine run. The event's id, points, unlocks, claims, chosen difficulty and flags stay,
// and a caller that turns the event clears them itself.
void Database::Data::Initialize() {
    fenceIndex = 0;
    currentUnlocked = 0;
    adsBoostRemaining = 0;
    cash = 0;
    idleCash = 0;
    elevatorRecruitment = 0;
    warehouseRecruitment = 0;
    mineShaftRecruitment = 0;
    offline.clear();
    profile.clear();
    fence = {};
    elevator = {};
    warehouse = {};
    mineShaft.clear();
    offlineOffer = 0;
    offlineOfferFactor = 0;
    offlineOfferTime = 0;
    recollectCash = 0;
    recollectTime = 0;
}

bool Database::Data::Claimed(std::int32_t index) const {
    return std::find(rewardedClaim.begin(), rewardedClaim.end(), index) != rewardedClaim.end();
}

Database::Database(engine::KeyValueStore& store, const engine::Clock& clock_, std::string dataName)
    : clock(clock_),
      slot(store, clock_, std::move(dataName),
           GuardedText::Words{.noun = "event progress", .owner = "event", .fresh = "the event starts afresh"}),
      check("the event's server time", [this](const engine::DateTime& local) { Answered(local); }) {
    // `data` is assigned only once FromText has returned, so a save that throws never leaves half
    // a state behind.
    if (!slot.Load([this](const std::string& text) { data = FromText(text); })) data = {};
    notice = slot.Problem();
    // A run completed before the game closed was seen by the main mine already, or is told
    // there by the points it added.
    data.completed = false;
}

namespace {
// Room for an event run in one go.
constexpr std::size_t kExpectedSaveBytes = std::size_t{8} * 1024;
} // namespace

std::string Database::ToText(const Data& value) { return engine::ToJsonText(value, kExpectedSaveBytes); }

// Each step can throw, so the caller gets a complete, checked state or an exception.
Database::Data Database::FromText(const std::string& text) {
    auto json = engine::ParseJson(text);
    if (!json.is_object()) throw engine::JsonError("", "the event state must be a JSON object");
    Data read = engine::FromJson<Data>(json);
    Check(read);
    return read;
}

// Memory takes the value even when the write fails; false then means the state is ahead of the
// store.
bool Database::SetData(const Data& value) {
    data = value;
    return slot.Write(ToText(data));
}

// Writes first, so a failure leaves memory as it was. Claims and difficulty choices need this,
// since they must not act on a state that was not stored.
bool Database::SetDataIfStored(const Data& value) {
    if (!slot.Write(ToText(value))) return false;
    data = value;
    return true;
}

void Database::Bind(engine::TextRequest* request, std::string timeServer) {
    check.Bind(request, std::move(timeServer));
}

// The previous answer stays in force while the new one is awaited.
void Database::OnResume() { check.Ask(); }

// All three fields are set before the handler runs, because it reads the time at once.
void Database::Answered(const engine::DateTime& local) {
    current = local;
    heardAt = clock.Now();
    actived = true;
    if (onTime) onTime();
}

// Only the time passed on the local clock is used, so its own date may be wrong: heard 10:00:00 at
// local 09:00:00, local 09:00:30 gives 10:00:30. A clock set back gives a negative difference,
// which counts as 0.
engine::DateTime Database::GetCurrentTime() const {
    if (!actived) return current;
    return current.AddSeconds(std::max(0.0, clock.Now().SecondsSince(heardAt)));
}

} // namespace event
