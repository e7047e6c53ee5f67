#pragma once
// The event's own store: the event state as JSON under a key of its own in the key-value store,
// apart from the main save and kept with the same care, and the time as the time server tells it,
// which the event's schedule is read against.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "core/EventConfiguration.h"
#include "core/GuardedText.h"
#include "core/Records.h"
#include "engine/DateTime.h"
#include "engine/Json.h"
#include "engine/ServerTimeCheck.h"

namespace engine {
class KeyValueStore;
class TextRequest;
} // namespace engine

namespace event {

class Database {
public:
    // The saved event: the run in the event mine (its cash, stations, managers and barrier) and
    // what belongs to the event itself (its points, the difficulties open, the rewards claimed).
    struct Data {
        double cash = 0;
        double idleCash = 0;
        std::string offline;
        std::int32_t fenceIndex = 0;
        std::int32_t currentUnlocked = 0;
        std::int32_t adsBoostRemaining = 0;
        std::int32_t elevatorRecruitment = 0;
        std::int32_t warehouseRecruitment = 0;
        std::int32_t mineShaftRecruitment = 0;
        std::vector<Profile> profile;
        FenceProperties fence;
        ElevatorProperties elevator;
        WarehouseProperties warehouse;
        // Empty while no run is under way.
        std::vector<MineShaftProperties> mineShaft;
        bool onGoing = false;
        bool completed = false;
        std::int32_t eventPoints = 0;
        // The hardest difficulty the player may choose: 0 Beginner only, at most 2.
        std::int32_t missionUnlocked = 0;
        MissionTYPE missionTYPE = MissionTYPE::Beginner;
        // Indexes of the rewards claimed; an older save without the list reads it empty.
        std::vector<std::int32_t> rewardedClaim;
        // The scheduled event this state belongs to; empty before the first event was seen.
        std::string eventId;
        // Offline cash still waiting in the event mine's collect popup (2 once doubled, and the
        // time away it counted), and the collect-again offer with the seconds it had left.
        double offlineOffer = 0;
        std::int32_t offlineOfferFactor = 0;
        std::int32_t offlineOfferTime = 0;
        double recollectCash = 0;
        std::int32_t recollectTime = 0;

        // A new run: the mine's cash, stations, managers and barrier go; the event's points,
        // difficulties, claims and the run's difficulty stay.
        void Initialize();
        bool Claimed(std::int32_t index) const;
        bool operator==(const Data&) const = default;
    };

    static constexpr const char* kDefaultDataName = "OrefallEvent";
    static constexpr std::int32_t kMaxRewards = Configuration::kMaxRewards;

    // Reads the stored event state; a damaged text is kept aside and the copy before it used,
    // and the player is told (TakeNotice).
    Database(engine::KeyValueStore& store, const engine::Clock& clock, std::string dataName = kDefaultDataName);
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    Data GetData() const { return data; }
    // Replaces the state and stores it at once; false (the state kept in memory for the next
    // call) when the store refused it.
    bool SetData(const Data& value);
    // Replaces the state only when it could be stored: what a claim needs, which must never count
    // as made (and then be refused) without having been stored.
    bool SetDataIfStored(const Data& value);
    const std::optional<std::string>& Unsaved() const { return slot.Unsaved(); }
    const std::string& WriteProblem() const { return slot.WriteProblem(); }
    const std::string& DataName() const { return slot.Key(); }
    std::string PreviousKey() const { return slot.PreviousKey(); }
    // What the player is to be told about the stored event, given once.
    std::optional<std::string> TakeNotice() {
        auto told = std::move(notice);
        notice.reset();
        return told;
    }

    static std::string ToText(const Data& value);
    // Throws engine::JsonError for a text that is no readable event state, naming the field.
    static Data FromText(const std::string& text);

    // The time server: where to ask, and who hears each readable answer.
    void Bind(engine::TextRequest* request, std::string timeServer);
    void OnTime(std::function<void()> heard) { onTime = std::move(heard); }
    // Asks the time server unless a question is on its way.
    void GetCurrentTimeFromInternet() { check.Ask(); }
    // Back from the background: asks again (a time already heard stays until the answer).
    void OnResume();
    // A server time came since the game started.
    bool Actived() const { return actived; }
    // The server's time now: its last answer and the time run since; the earliest time until
    // an answer came.
    engine::DateTime GetCurrentTime() const;

private:
    void Answered(const engine::DateTime& local);

    const engine::Clock& clock;
    Data data;
    GuardedText slot;
    std::optional<std::string> notice;
    engine::ServerTimeCheck check;
    std::function<void()> onTime;
    bool actived = false;
    engine::DateTime current;
    // This game's clock when the answer came.
    engine::DateTime heardAt;
};

OREFALL_JSON_RECORD(Database::Data, cash, idleCash, offline, fenceIndex, currentUnlocked, adsBoostRemaining,
                    elevatorRecruitment, warehouseRecruitment, mineShaftRecruitment, profile, fence, elevator,
                    warehouse, mineShaft, onGoing, completed, eventPoints, missionUnlocked, missionTYPE, rewardedClaim,
                    eventId, offlineOffer, offlineOfferFactor, offlineOfferTime, recollectCash, recollectTime)

} // namespace event
