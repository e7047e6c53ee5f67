#pragma once
// The keyboard's way into the game: which key taps which button, and the list the settings show.
// Every key does what a tap or the wheel already does; without a keyboard nothing is missing.

#include <span>
#include <string_view>
#include <vector>

// What one key does.
struct KeyBinding {
    enum class Kind {
        // Taps the first of `targets` that a tap at its middle would reach now.
        Tap,
        // Moves the open popup's list, or else the mine, by `amount` wheel notches (positive goes
        // up); huge amounts run to the top or the bottom.
        Scroll,
    };
    // The key's name as the window reports it ("M", "Return", "Page Up").
    std::string_view key;
    Kind kind = Kind::Tap;
    // Button ids; one starting with '.' matches every id ending with it ("<popup>.upgrade").
    std::vector<std::string_view> targets;
    float amount = 0;
};

// One line of the settings' list of keys.
struct KeyHelp {
    std::string_view keys;
    std::string_view action;
};

// Every key the game answers to, besides the back key and full screen, which the window keeps.
std::span<const KeyBinding> KeyBindings();
// The binding of the key of that name, or nullptr.
const KeyBinding* FindKeyBinding(std::string_view key);
// What the settings list, back key and full screen included.
std::span<const KeyHelp> KeyHelpLines();
