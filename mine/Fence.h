#pragma once
// A barrier below a full block of shafts: the player pays its cash price, waits out its removal
// time (which also runs while the game is closed), then taps it once more to blow it away.

#include <cstdint>

#include "core/Records.h"
#include "engine/SceneObjects.h"
#include "mine/GUIButton.h"

class Fence {
public:
    using Properties = FenceProperties;

    // Before it is initialized a barrier shows neither of its layouts.
    Fence();

    Properties Property() const { return properties; }
    void SetProperty(const Properties& value) { properties = value; }

    // The barrier becomes the current one, or the scene starts with it current: shows its panel
    // with the price and duration before payment, or the removal layout once paid.
    void Initialize();
    // Whether the player has the cash price; only asked while the barrier is not paid.
    void CanUnlock(bool value);
    // Takes the seconds the game spent in the background off a removal under way, never below
    // zero. Negative seconds (the clock was set back) take nothing off and add nothing.
    void Return(std::int32_t seconds);

    // Takes `seconds` away off a record whose removal is under way, as Return does; for the
    // controller, which charges the time the game was closed before the barrier is initialized.
    static void TakeTimeAway(Properties& record, std::int32_t seconds);

    bool IsInitialized() const { return initialized; }

    // What the window draws. The panel is shown until the controller hides a cleared barrier.
    engine::Transform content;
    // Price and duration, before payment.
    engine::Transform unlockLayout;
    // Timer, progress bar and the video and super cash offers, while the removal runs.
    engine::Transform processLayout;
    // Pays, and later opens; hidden while the removal runs.
    GUIButton unlockButton;
    engine::Transform unlockButtonView;
    engine::Label durationLabel;
    engine::Label cashPriceLabel;
    engine::Label processTimeLabel;
    engine::Label reducedTimeLabel;
    engine::Label superCashPriceLabel;
    // Its width shows the time left.
    engine::Image processFillBar{.fillAmount = 1, .width = 2, .height = 0.25F, .active = true};

private:
    // The once-per-second removal countdown, with its video and super cash offers, comes with the
    // barrier's timers; a paid barrier waits here until then.
    void StartProcess();

    Properties properties;
    // The bar's full size, taken when the barrier is initialized.
    float fillBarWidth = 0;
    float fillBarHeight = 0;
    bool initialized = false;
};
