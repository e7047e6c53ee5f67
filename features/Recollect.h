#pragma once
// The offer to collect undoubled offline cash once more by watching a rewarded video, for a few
// minutes after it was collected.

#include <cstdint>
#include <functional>

#include "core/MineLayout.h"
#include "engine/SceneObjects.h"
#include "engine/Scheduler.h"
#include "ui/GUIButton.h"

class CollectItem;
class GraphicGame;
class Notify;
class Sound;

// Holds at most one offer: its amount, its countdown and the button on the main screen that
// opens its popup. A failed video leaves the offer running until its time ends.
class Recollect {
public:
    struct Services {
        engine::Scheduler& scheduler;
        GraphicGame& graphic;
        Sound& sound;
        Notify& notify;
        CollectItem& collectItem;
        // Plays a rewarded video (the mine's ads facade).
        std::function<void(std::function<void()> onRewarded, std::function<void()> onFailed)> showReward;
        // The game is stored at once: a paid offer is the player's.
        std::function<void()> storeNow;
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
    engine::Sequence Countdown();

    MineLayout::Recollect values;
    Services services;
    double storageCash = 0;
    std::int32_t secondsLeft = 0;
    bool buttonShown = false;
    engine::SequenceHandle countdown;
};
