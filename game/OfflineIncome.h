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
    // All belong to the mine and outlive it. `data` is the mine's working record: the income reads
    // the running mine's saved date and boosts, and the game's permanent offline multiplier.
    struct Collaborators {
        const Setting& setting;
        const engine::Clock& clock;
        GraphicGame& graphic;
        Notify& notify;
        Sound& sound;
        Wallet& wallet;
        Elevator& elevator;
        Warehouse& warehouse;
        const std::vector<std::unique_ptr<MineShaft>>& shafts;
        const Database::Data& data;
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

    explicit OfflineIncome(Collaborators collaborators);

    // The seconds since the running mine was last saved; time that cannot be shown to have
    // passed (a date ahead of the clock, one that cannot be read) is 0. The mine reckons it once
    // at start and at every return, and hands it to everything that charges the time away.
    std::int32_t SecondsAway() const;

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
    // The integer multiplier of a mine's offline income from its saved record: the permanent
    // boost, the item boosts saved with it and the video boost when one ran at the save.
    std::int64_t OfflineMultiplier(const Database::Mine& mine) const;

    // The offer waiting in a saved mine comes back before the next one is reckoned; and goes
    // into the mine's record with every save.
    void Restore(const Database::Mine& mine);
    void SaveOffer(Database::Mine& mine) const;

    double OfflineCash() const { return offlineCash; }
    std::int32_t OfflineCashFactor() const { return offlineCashFactor; }
    // The seconds the last offer counted (0 when it was too short to count).
    std::int32_t LastOfflineDuration() const { return lastOfflineDuration; }

private:
    // Opens the collect popup for the waiting amount, reckoned for `seconds` away.
    void ShowOffer(std::int32_t seconds);
    const Database::Mine& CurrentMine() const { return c.data.mine[static_cast<std::size_t>(c.data.targetMine)]; }

    Collaborators c;
    double idleCash = 0;
    double offlineCash = 0;
    std::int32_t offlineCashFactor = 1;
    std::int32_t lastOfflineDuration = 0;
    // The time away of the last offer, which the re-collect offer repeats.
    std::int32_t offeredAway = 0;
};
