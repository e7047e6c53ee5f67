#include "mine/Fence.h"

#include <algorithm>

#include "core/Utilities.h"

Fence::Fence() {
    unlockLayout.active = false;
    processLayout.active = false;
}

void Fence::Initialize() {
    content.active = true;
    fillBarWidth = processFillBar.width;
    fillBarHeight = processFillBar.height;
    initialized = true;
    if (properties.process) {
        unlockButtonView.active = false;
        processLayout.active = true;
        StartProcess();
    } else if (properties.locked) {
        durationLabel.text = Utilities::ConvertTime(properties.duration);
        cashPriceLabel.text = Utilities::ConvertCash(properties.cashPrice);
        unlockLayout.active = true;
    }
}

void Fence::CanUnlock(bool value) { unlockButton.Interactable(value); }

void Fence::Return(std::int32_t seconds) { TakeTimeAway(properties, seconds); }

void Fence::TakeTimeAway(Properties& record, std::int32_t seconds) {
    if (!record.process || record.remaining <= 0 || seconds <= 0) return;
    // Both are positive, so the difference cannot overflow.
    record.remaining = std::max(0, record.remaining - seconds);
}

void Fence::StartProcess() {}
