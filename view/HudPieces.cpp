/*
 * Draws small shared HUD parts straight into a view tree and keeps no state of its own. The badge
 * scales its inner parts from the caller's rectangle, while the switches have fixed sizes.
 * Backgrounds are added before the pictures that sit on them. Taps on the switches go to the Sound
 * object, and a later layout reads the muted flags from it again.
 */
#include "view/HudPieces.h"

#include <fmt/format.h>

#include "core/Constant.h"
#include "ui/Sound.h"
#include "ui/ViewPalette.h"
#include "ui/ViewShapes.h"
#include "ui/ViewTree.h"

namespace hud {

using namespace shapes;

namespace {

// The strengths' badges: warmer the stronger.
constexpr ViewColor kStrengths[] = {
    {120, 196, 255, 255}, {140, 214, 84, 255}, {255, 178, 56, 255}, {236, 92, 64, 255}, {196, 120, 236, 255}};

// The upper bounds are inclusive: up to 2 gives tier 0, 3 gives tier 1, 4 and 5 tier 2, 6 to 10
// tier 3, anything higher tier 4. The tier indexes kStrengths, so a new tier needs a new colour
// there.
ViewColor StrengthColor(int effective) {
    const int tier = effective <= 2 ? 0 : effective <= 3 ? 1 : effective <= 5 ? 2 : effective <= 10 ? 3 : 4;
    return kStrengths[tier];
}

} // namespace

void BoostBadge(ViewTree& tree, const ViewPalette& palette, const ViewRect& rect, int effective,
                const std::string& id) {
    const ViewColor color = StrengthColor(effective);
    ViewNode& badge = Panel(tree, rect, color.Scaled(1.1F), color.Scaled(0.8F), rect.h / 2, 3);
    badge.border = palette.outline;
    badge.borderWidth = 2;
    badge.id = id;
    Picture(tree, rect.Inset(rect.h * 0.22F), "bolt", {255, 250, 210, 255}, palette.outline);
    // Wider than the badge and hanging slightly below it: at a height of 50 the text box starts 17
    // above the bottom edge and is 20 tall, so it ends 3 under the badge.
    Text(tree, {rect.x - 6, rect.Bottom() - rect.h * 0.34F, rect.w + 12, rect.h * 0.4F},
         fmt::format("{}{}", Constant::x, effective), rect.h * 0.3F, kWhite, true, ViewAlign::Center, palette.outline);
}

ViewNode& CurrencyPanel(ViewTree& tree, const ViewPalette& palette, const CurrencyLook& look, const std::string& text) {
    ViewNode& panel = Panel(tree, look.rect, palette.cream, palette.creamDark, look.rect.h / 2, 5);
    panel.border = palette.wood;
    panel.borderWidth = 3;
    panel.id.assign(look.id);
    tree.Open();
    Picture(tree, look.icon, look.picture, look.light, look.dark);
    Text(tree, look.textRect, text, look.textSize, palette.text, true, ViewAlign::Left).id.assign(look.textId);
    tree.Close();
    return panel;
}

void SoundSwitches(ViewTree& tree, const ViewPalette& palette, Sound& sound, float x, float y) {
    const struct {
        const char* id;
        const char* picture;
        bool muted;
        bool music;
    } switches[] = {{"hud.music", "music", sound.IsMusicMuted(), true},
                    {"hud.sound", "sound", sound.IsSoundMuted(), false}};
    for (const auto& entry : switches) {
        ViewNode& button = tree.Add(ViewKind::Button, {x, y, 50, 50});
        button.id.assign(entry.id);
        button.color = palette.buttonTop;
        button.secondary = palette.buttonBottom;
        button.border = palette.outline;
        button.borderWidth = 3;
        button.radius = 25;
        button.shadow = 4;
        // `music` is copied because `entry` is gone once this function returns; `sound` is held by
        // reference and must outlive the button.
        button.onClick = [&sound, music = entry.music] { music ? sound.MuteMusic() : sound.MuteSound(); };
        tree.Open();
        Picture(tree, {x + 9, y + 9, 32, 32}, entry.picture, {255, 255, 255, 255},
                entry.muted ? ViewColor{200, 40, 30, 255} : ViewColor{0, 0, 0, 0});
        tree.Close();
        x += 58;
    }
}

} // namespace hud
