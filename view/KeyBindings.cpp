/*
 * Maps key names to button taps or scrolling as plain data; nothing here performs an action.
 * Callers take a span of the bindings, look one up by its exact name, or take the separate help
 * lines for display. The help is written by hand, so a changed binding needs its line changed too.
 */
#include "view/KeyBindings.h"

#include <array>

namespace {

// A notch of the wheel moves the mine a little; a page about a screen; home and end all of it.
constexpr float kPage = 6;
constexpr float kAll = 1e6F;

const std::vector<KeyBinding>& Table() {
    using Kind = KeyBinding::Kind;
    // Built on the first call and kept until the program ends, so the spans and pointers handed
    // out stay valid.
    static const std::vector<KeyBinding> table{
        {"M", Kind::Tap, {"worldMap.open"}, 0},
        {"B", Kind::Tap, {"hud.boost"}, 0},
        {"I", Kind::Tap, {"hud.inventory"}, 0},
        {"S", Kind::Tap, {"hud.shop"}, 0},
        {"1", Kind::Tap, {".step.0"}, 0},
        {"2", Kind::Tap, {".step.1"}, 0},
        {"3", Kind::Tap, {".step.2"}, 0},
        {"4", Kind::Tap, {".step.3"}, 0},
        {"Return", Kind::Tap, {".upgrade", "manager.hire", "marker.unlock"}, 0},
        {"Keypad Enter", Kind::Tap, {".upgrade", "manager.hire", "marker.unlock"}, 0},
        {"Up", Kind::Scroll, {}, 1},
        {"Down", Kind::Scroll, {}, -1},
        {"PageUp", Kind::Scroll, {}, kPage},
        {"PageDown", Kind::Scroll, {}, -kPage},
        {"Home", Kind::Scroll, {}, kAll},
        {"End", Kind::Scroll, {}, -kAll},
    };
    return table;
}

// The size must match the list: a longer list fails to compile, a shorter one leaves blank lines
// at the end.
constexpr std::array<KeyHelp, 11> kHelp{{
    {"Esc", "Back, close the popup"},
    {"M", "World map"},
    {"B", "Boost"},
    {"I", "Items"},
    {"S", "Shop"},
    {"1 2 3 4", "Step x1, x10, x50, Max"},
    {"Enter", "Upgrade, hire, buy the shaft"},
    {"Up Down", "Scroll the mine or list"},
    {"PgUp PgDn", "Scroll a page"},
    {"Home End", "Top, bottom of the mine"},
    {"F11", "Full screen"},
}};

} // namespace

std::span<const KeyBinding> KeyBindings() { return Table(); }

const KeyBinding* FindKeyBinding(std::string_view key) {
    for (const KeyBinding& binding : Table())
        if (binding.key == key) return &binding;
    return nullptr;
}

std::span<const KeyHelp> KeyHelpLines() { return kHelp; }
