#pragma once
// Where the window stood when the player last closed it: its place, size and full screen, kept in
// the key-value store so the next game opens the same.

#include <optional>
#include <span>
#include <string_view>

namespace engine {
class KeyValueStore;
}

namespace app {

// A rectangle of screen units, as SDL places windows and reports displays.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    bool operator==(const ScreenRect&) const = default;
};

// The window's remembered place. The size and place are those of the plain window, also while
// it is full screen, so leaving full screen next time brings the same window back.
struct WindowPlacement {
    static constexpr std::string_view storeKey = "WindowPlacement";
    // The least of the window that must lie on a display for the player to reach it and drag it
    // back: a title bar's worth.
    static constexpr int kReachable = 48;

    ScreenRect rect;
    bool fullscreen = false;

    // The stored placement; nothing when none was stored or it is unreadable or absurd (a size
    // under a quarter of the phone window or beyond 16384), so the window opens as on a first run.
    static std::optional<WindowPlacement> Load(const engine::KeyValueStore& store);
    void Store(engine::KeyValueStore& store) const;

    // Whether enough of the window lies on one of `displays` to be seen and dragged.
    bool Reachable(std::span<const ScreenRect> displays) const;
};

} // namespace app
