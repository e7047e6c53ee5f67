#pragma once
// A barrier below a full block of shafts: the player pays its cash price, waits out its removal
// time (which also runs while the game is closed), then taps it once more to blow it away.

#include <cstdint>
#include <string>

#include "core/Records.h"
#include "engine/SceneObjects.h"
#include "engine/Scheduler.h"
#include "ui/GUIButton.h"

class FenceHost;

// One barrier of the mine: its record, the countdown of its removal with the video and super
// cash shortcuts, and the two layouts it shows (price before payment, timer while clearing).
// The code's Fence is the barrier the player sees below every full block of shafts.
class Fence {
public:
    using Properties = FenceProperties;

    // Before it is initialized a barrier shows neither of its layouts.
    Fence();
    // The button's click handler and the countdown point at this barrier.
    Fence(const Fence&) = delete;
    Fence& operator=(const Fence&) = delete;

    Properties Property() const { return properties; }
    // A new record replaces the old one; a countdown of the old one stops.
    void SetProperty(const Properties& value);

    // The barrier becomes the current one, or the scene starts with it current: shows its panel
    // with the price and duration before payment, or the removal layout once paid, and runs the
    // countdown on the host's frame loop. The host must outlive the barrier's use of it.
    void Initialize(FenceHost& value);
    // Whether the player has the cash price; only asked while the barrier is not paid.
    void CanUnlock(bool value);
    // The unlock button: pays and starts the removal, or, once the removal is over, opens the
    // barrier. A tap while time is left does nothing.
    void UnlockFence();
    // The video button: a watched video takes `reduced` seconds off; no video gives a notice.
    void WatchAdsToReduceProcessTime();
    // The super cash button: asks, then pays the share of the price the time left stands for and
    // ends the removal at once.
    void UnlockFenceWithSuperCash();
    // Takes the seconds the game spent in the background off a removal under way, never below
    // zero. Negative seconds (the clock was set back) take nothing off and add nothing.
    void Return(std::int32_t seconds);

    // Takes `seconds` away off a record whose removal is under way, as Return does; for the
    // controller, which charges the time the game was closed before the barrier is initialized.
    static void TakeTimeAway(Properties& record, std::int32_t seconds);
    // Super cash that skips `remaining` of `duration` seconds when the whole time costs `price`:
    // the share worked in single precision and rounded up, so any time left costs at least 1.
    static std::int32_t SkipPrice(std::int32_t remaining, std::int32_t duration, std::int32_t price);
    // The text of the question before the super cash skip.
    static std::string SkipQuestion(std::int32_t cost);

    bool IsInitialized() const { return host != nullptr; }
    // True while the once-per-second countdown runs.
    bool IsCounting() const { return countdown.IsRunning(); }

    // What the window draws. The panel is shown until the controller hides a cleared barrier.
    engine::Transform content;
    // Price and duration, before payment.
    engine::Transform unlockLayout;
    // Timer, progress bar and the video and super cash offers, while the removal runs.
    engine::Transform processLayout;
    // Pays, and later opens; hidden while the removal runs.
    GUIButton unlockButton;
    engine::Transform unlockButtonView;
    // The two offers of the removal layout.
    GUIButton videoButton;
    GUIButton superCashButton;
    // Whether the removal can be skipped for super cash; the event mine's barriers have no super
    // cash price, and their button does nothing.
    bool superCashOffer = true;
    engine::Label durationLabel;
    engine::Label cashPriceLabel;
    engine::Label processTimeLabel;
    engine::Label reducedTimeLabel;
    engine::Label superCashPriceLabel;
    // Its width shows the time left.
    engine::Image processFillBar{.fillAmount = 1, .width = 2, .height = 0.25F, .active = true};

private:
    // The removal countdown: one second off per second of game time until none is left.
    engine::Sequence Process();
    // Runs `step` after `seconds` of game time, as the video reward's short pause before the
    // barrier shows the shortened time.
    engine::Sequence After(double seconds, void (Fence::*step)());
    void StartProcess();
    void Display();
    // The removal is over: the barrier waits for the opening tap.
    void Unlock();
    void ReduceTimeProcess();
    void StopTimers();
    // A refusal: the notice with its sound.
    void Refuse(std::string_view text);
    bool Removing() const { return properties.process && !properties.unlock && properties.remaining > 0; }

    Properties properties;
    FenceHost* host = nullptr;
    // The bar's full size, taken when the barrier is initialized.
    float fillBarWidth = 0;
    float fillBarHeight = 0;
    engine::SequenceHandle countdown;
    engine::SequenceHandle delayed;
};
