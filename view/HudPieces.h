#pragma once
// The pieces of a mine's HUD every mine's screen shares: the currency panels at the top and the
// two sound switches.

#include <string>

#include "ui/ViewNode.h"

class Sound;
class ViewTree;
struct ViewPalette;

namespace hud {

// A cream panel at `rect` with the currency's picture at `icon` and its amount at `textRect` in
// `textSize`. The panel is named `id`, the amount `textId`.
struct CurrencyLook {
    ViewRect rect;
    ViewRect icon;
    const char* picture;
    ViewColor light;
    ViewColor dark;
    ViewRect textRect;
    float textSize;
    const char* id;
    const char* textId;
};
ViewNode& CurrencyPanel(ViewTree& tree, const ViewPalette& palette, const CurrencyLook& look, const std::string& text);

// A round badge of a boost's strength (`effective`) with a bolt on it and the strength written
// under it, warmer the stronger; the badge is named `id`. The boost popup, the inventory and the
// shop show boosts by it.
void BoostBadge(ViewTree& tree, const ViewPalette& palette, const ViewRect& rect, int effective, const std::string& id);

// The music and sound switches side by side from `x`, `y` ("hud.music", "hud.sound"): a tap
// mutes or unmutes.
void SoundSwitches(ViewTree& tree, const ViewPalette& palette, Sound& sound, float x, float y);

} // namespace hud
