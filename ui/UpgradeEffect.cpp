/*
 * Moves a label in a straight line from an old number to a new one. Refresh arms the count, Update
 * writes the number reached, and Finish writes the end and zeroes both ends, which Counting reads
 * as idle. Rewritten handles a popup that redraws its label mid-count.
 */
#include "ui/UpgradeEffect.h"

#include <algorithm>

#include "core/Rounding.h"
#include "core/Utilities.h"
#include "engine/SceneObjects.h"

void UpgradeEffect::Refresh(double target_, double current_, std::string finalText_) {
    timer = 0;
    target = target_;
    current = current_;
    finalText = std::move(finalText_);
    if (Counting()) ++plays;
}

void UpgradeEffect::Update(float delta, engine::Label& label) {
    if (!Counting()) return;
    timer += delta;
    const double f = duration > 0 ? std::clamp(static_cast<double>(timer / duration), 0.0, 1.0) : 1.0;
    label.text = Format(current + (target - current) * f, target, current, suffixes);
    if (timer > duration) Finish(label);
}

void UpgradeEffect::Finish(engine::Label& label) {
    if (!Counting()) return;
    // The count ends on the new value exactly, in the popup's own words for it.
    label.text = finalText.empty() ? Format(target, target, current, suffixes) : finalText;
    timer = 0;
    target = 0;
    current = 0;
}

void UpgradeEffect::Rewritten(engine::Label& label) {
    if (!Counting()) return;
    if (label.text != finalText) {
        target = 0;
        current = 0;
        timer = 0;
        return;
    }
    // A step of 0 seconds puts the in-between number back over the end value just written, without
    // moving the timer.
    Update(0, label);
}

std::string UpgradeEffect::Format(double value, double target, double current, const std::string& suffix) {
    // Testing both ends keeps one style per count: 80 to 120 stays on two decimals even at 110.
    if (target < 100 || current < 100) return Utilities::FormatGeneral(RoundEvenTo(value, 2)) + suffix;
    return Utilities::ConvertCash(value) + suffix;
}
