#pragma once
// What a mine earns by itself: the idle income of its managed stations, and the offline cash the
// time away brings, offered in the collect popup on return, doubled by a rewarded video.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Database.h"

namespace engine {
class Clock;
} // namespace engine

class Elevator;
class GraphicGame;
class MineShaft;
class Model;
class Notify;
class Sound;
class Wallet;
class Warehouse;
struct Setting;

class OfflineIncome {
public:
    // What a mine's own balance says of its income: the idle income rate (in hundredths of the
    // managed stations' production a second) and the absences that count, none shorter than
    // minStorageTime and none longer than maxStorageTime.
    struct Terms {
        double idleCashRate = 0;
        std::int32_t minStorageTime = 0;
        std::int32_t maxStorageTime = 0;
    };

    // Offline cash still waiting in the collect popup when the mine was saved: the amount, 2 once
    // a video doubled it, and the time away it was reckoned for.
    struct Waiting {
        double cash = 0;
        std::int32_t factor = 0;
        std::int32_t seconds = 0;
    };

    // All belong to the mine and outlive it.
    struct Collaborators {
        Terms terms;
        const engine::Clock& clock;
        GraphicGame& graphic;
        Notify& notify;
        Sound& sound;
        Wallet& wallet;
        Elevator& elevator;
        Warehouse& warehouse;
        const std::vector<std::unique_ptr<MineShaft>>& shafts;
        // The date-time text of the running mine's last save, which the time away counts from.
        std::function<std::string()> savedAt;
        // Multiplies an amount of offline income by the running mine's multipliers as the mine was
        // saved, in their order (unset: x1).
        std::function<double(double amount)> multiply;
        // Plays a rewarded video (the mine's ads facade).
        std::function<void(std::function<void()> onRewarded, std::function<void()> onFailed)> showReward;
        // The collect popup takes the screen: every other popup closes first.
        std::function<void()> closeAllPopups;
        // An offer settled (collected, or too small to make): the event mine clears its finished
        // run here once it exists.
        std::function<void()> clearCompletedEvent;
        // The re-collect offer for undoubled offline cash: the full time away and the amount.
        std::function<void(std::int32_t seconds, double offlineCash)> recollectOffer;
        // Pays collected cash as the flying coins; unset, it goes to the wallet at once.
        std::function<void(double cash)> payCollected;
    };

    // The main mine's terms, from its balance.
    static Terms TermsOf(const Setting& setting);
    // The integer multiplier of a main mine's offline income from its saved record: the
    // permanent boost, the item boosts saved with it and the video boost when one ran at the save.
    static std::int64_t MineMultiplier(const Setting& setting, const Database::Data& data, const Database::Mine& mine);

    explicit OfflineIncome(Collaborators collaborators);

    // The seconds since the running mine was last saved; time that cannot be shown to have
    // passed (a date ahead of the clock, one that cannot be read) is 0. The mine reckons it once
    // at start and at every return, and hands it to everything that charges the time away.
    std::int32_t SecondsAway() const;

    // A mine of another kind learns its terms once it knows what it plays.
    void SetTerms(const Terms& terms) { c.terms = terms; }

    // Income per second of the managed stations, limited by the slowest of shafts, elevator and
    // warehouse; 0 unless the elevator and the warehouse both have a manager. Shown on the label.
    void UpdateIdleCash();
    double IdleCash() const { return idleCash; }

    // Turns `away` seconds into offline cash (capped at the storage time) and opens the collect
    // popup when there is any.
    void Offer(std::int32_t away);
    // The collect popup's video button: a watched video doubles the offline cash.
    void DoubleIdleCashReward();
    // The collect popup's collect buttons: pays the offline cash (doubled when it was).
    void CollectIdleCash();
    // The abbreviated offline cash a full storage time would bring the running mine.
    std::string GetFullOfflineCash() const;

    // The offer waiting in a saved mine comes back before the next one is reckoned; and goes
    // into the mine's record with every save.
    void Restore(const Waiting& waiting);
    Waiting Kept() const;
    void Restore(const Database::Mine& mine) {
        Restore(
            Waiting{.cash = mine.offlineOffer, .factor = mine.offlineOfferFactor, .seconds = mine.offlineOfferTime});
    }
    void SaveOffer(Database::Mine& mine) const;

    double OfflineCash() const { return offlineCash; }
    std::int32_t OfflineCashFactor() const { return offlineCashFactor; }
    // The seconds the last offer counted (0 when it was too short to count).
    std::int32_t LastOfflineDuration() const { return lastOfflineDuration; }

private:
    // Opens the collect popup for the waiting amount, reckoned for `seconds` away.
    void ShowOffer(std::int32_t seconds);
    double Multiplied(double amount) const { return c.multiply ? c.multiply(amount) : amount; }

    Collaborators c;
    double idleCash = 0;
    double offlineCash = 0;
    std::int32_t offlineCashFactor = 1;
    std::int32_t lastOfflineDuration = 0;
    // The time away of the last offer, which the re-collect offer repeats.
    std::int32_t offeredAway = 0;
};
