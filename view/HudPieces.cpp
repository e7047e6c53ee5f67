#include "view/HudPieces.h"

#include "ui/Sound.h"
#include "ui/ViewPalette.h"
#include "ui/ViewShapes.h"
#include "ui/ViewTree.h"

namespace hud {

using namespace shapes;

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
        button.onClick = [&sound, music = entry.music] { music ? sound.MuteMusic() : sound.MuteSound(); };
        tree.Open();
        Picture(tree, {x + 9, y + 9, 32, 32}, entry.picture, {255, 255, 255, 255},
                entry.muted ? ViewColor{200, 40, 30, 255} : ViewColor{0, 0, 0, 0});
        tree.Close();
        x += 58;
    }
}

} // namespace hud
