/*
 * Colour and rectangle arithmetic for laying out nodes, plus the reset that makes a used node
 * blank. Colour results pass through Channel, so they round and stay within a byte. Reset repeats
 * the defaults of the struct by hand, so a field added there has to be added here as well, or a
 * reused node keeps its old value.
 */
#include "ui/ViewNode.h"

#include <algorithm>
#include <cmath>

namespace {
std::uint8_t Channel(float value) { return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }
} // namespace

ViewColor ViewColor::Scaled(float factor) const {
    if (factor <= 1) {
        return {Channel(static_cast<float>(r) * factor), Channel(static_cast<float>(g) * factor),
                Channel(static_cast<float>(b) * factor), a};
    }
    // Lightening moves toward white, so a saturated colour does not clip into a different hue.
    return Mix({255, 255, 255, a}, std::min(factor - 1.0F, 1.0F));
}

ViewColor ViewColor::Mix(ViewColor other, float t) const {
    auto lerp = [t](std::uint8_t from, std::uint8_t to) {
        return Channel(static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t);
    };
    return {lerp(r, other.r), lerp(g, other.g), lerp(b, other.b), lerp(a, other.a)};
}

std::uint32_t ViewColor::Packed() const {
    // Each channel is widened before its shift, since a byte would promote to a signed int and red
    // could reach the sign bit.
    return (std::uint32_t{r} << 24) | (std::uint32_t{g} << 16) | (std::uint32_t{b} << 8) | std::uint32_t{a};
}

ViewRect ViewRect::Scaled(float factor) const {
    const float nw = w * factor;
    const float nh = h * factor;
    return {CenterX() - nw / 2, CenterY() - nh / 2, nw, nh};
}

void ViewNode::Reset(ViewKind newKind) {
    kind = newKind;
    rect = {};
    parent = -1;
    interface = false;
    touchThrough = false;
    id.clear();
    scrollArea = -1;
    color = {255, 255, 255, 255};
    secondary = {255, 255, 255, 255};
    border = {0, 0, 0, 0};
    borderWidth = 0;
    radius = 0;
    shadow = 0;
    text.clear();
    textSize = 16;
    textColor = {255, 255, 255, 255};
    textOutline = {0, 0, 0, 0};
    align = ViewAlign::Center;
    bold = false;
    // Both tap targets go, so a node reused as another kind holds no earlier button or callback.
    button = nullptr;
    onClick = nullptr;
    enabled = true;
    scale = 1;
    picture.clear();
    fill = 1;
    clip.clear();
    clipTime = 0;
    clipSpeed = 1;
    facingLeft = false;
    carrying = false;
}
