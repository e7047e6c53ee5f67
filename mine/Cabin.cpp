#include "mine/Cabin.h"

#include <algorithm>
#include <cmath>

namespace {
// The smallest fill a cabin with ore in it is drawn with.
constexpr float kSmallestVisibleFill = 0.2F;
} // namespace

void Cabin::Start() {
    if (started) return;
    started = true;
    spriteSize = mineral.height;
}

void Cabin::Fill(float value) {
    // NaN reads as empty rather than poisoning the picture's size.
    float shown = std::isnan(value) ? 0.0F : std::clamp(value, 0.0F, 1.0F);
    if (shown > 0.0F && shown < kSmallestVisibleFill) shown = kSmallestVisibleFill;
    mineral.fillAmount = shown;
    mineral.height = spriteSize * shown;
}
