#pragma once
// The offer to collect undoubled offline cash once more by watching a rewarded video, for a few
// minutes after it was collected.

#include <cstdint>
#include <functional>

#include "core/MineLayout.h"
#include "core/SavedPiece.h"
#include "engine/SceneObjects.h"
#include "engine/Scheduler.h"
#include "ui/GUIButton.h"

class CollectItem;
class GraphicGame;
class Notify;
class Sound;

// Holds at most one offer: its amount, its countdown and the button on the main screen that
// opens its popup. A failed video leaves the offer running until its time ends. The offer is kept
// with the played mine (the main mine's record, or the event's save), so it outlives a quit or a
// crash with the time it has left; the time spent closed or in the background counts against it.
class Recollect final : public SavedPiece {
public:
    // The offer as a save keeps it: the amount and the seconds it had left (none: 0 and 0).
    struct Kept {
        double cash = 0;
        std::int32_t secondsLeft = 0;
    };

    struct Services {
        engine::Scheduler& scheduler;
        GraphicGame& graphic;
        Sound& sound;
        Notify& notify;
        CollectItem& collectItem;
        // Plays a rewarded video (the mine's ads facade).
        std::function<void(std::function<void()> onRewarded, std::function<void()> onFailed)> showReward;
        // The game is stored at once: a paid offer is the player's, and an offer that ran out
        // is not to come back.
        std::function<void()> storeNow;
        // The seconds the game was away before this start, which the restored offer has lost.
        std::function<std::int32_t()> secondsAway;
    };

    Recollect(const MineLayout::Recollect& values, Services services);

    // Offers `cash` again after `offlineTime` seconds away, unless that was too short; an offer
    // already running gives way to the new one and its countdown starts over.
    void Initialize(std::int32_t offlineTime, double cash);
    // The popup's video button: a watched video pays the amount as a coin burst.
    void WatchAdsToRecollect();
    void ShowRecollectPopup(bool value);
    // Ends the offer: nothing on offer, the button hidden, the popup closed.
    void Refresh();
    // The game comes back after `seconds` in the background: the offer has that much less time,
    // and ends when that was all it had.
    void ChargeAway(std::int32_t seconds);

    // The offer as it was kept, with the time away charged; and as it stands.
    void Restore(const Kept& kept);
    Kept Keep() const;
    // The offer of the played main mine, in its record.
    void Load(Database::Data& data) override;
    void Save(Database::Data& data) const override;

    // The analytics position of a paid video.
    const char* adsPosition = "DoubleOfflineCash";

    bool Offered() const { return buttonShown; }
    double StorageCash() const { return storageCash; }
    std::int32_t SecondsLeft() const { return secondsLeft; }
    bool PopupShown() const;

    // The main screen's button that opens the offer, shown while one runs.
    GUIButton recollectButton;
    // The popup's buttons.
    GUIButton videoButton;
    GUIButton closeButton;
    // The time left, as a duration.
    engine::Label durationLabel;

private:
    // Shows the offer of `cash` with `seconds` left on its countdown.
    void Offer(double cash, std::int32_t seconds);
    engine::Sequence Countdown(std::int32_t seconds);
    // Its time ran out.
    void Expire();

    MineLayout::Recollect values;
    Services services;
    double storageCash = 0;
    std::int32_t secondsLeft = 0;
    bool buttonShown = false;
    engine::SequenceHandle countdown;
};
