/*
 * Saves a window's rectangle and fullscreen flag as JSON under one store key, and reads them back.
 * Load rejects a missing, malformed or out-of-range record as a whole, never returning a
 * half-filled placement. It does not look at the displays, so a loaded rectangle may still fail
 * Reachable.
 */
#include "app/WindowPlacement.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Json.h"
#include "engine/KeyValueStore.h"

namespace app {

namespace {

constexpr int kMinWidth = 540 / 4;
constexpr int kMinHeight = 960 / 4;
constexpr int kMaxSide = 16384;
// Beyond any desktop: a stored position past it is garbage, not a far monitor.
constexpr int kMaxOffset = 1 << 20;

} // namespace

std::optional<WindowPlacement> WindowPlacement::Load(const engine::KeyValueStore& store) {
    const std::optional<std::string> text = store.GetText(storeKey);
    if (!text) return std::nullopt;
    // With exceptions off, malformed text yields a discarded value, which is no object and so ends
    // at the next check.
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    WindowPlacement placement;
    int* fields[] = {&placement.rect.x, &placement.rect.y, &placement.rect.w, &placement.rect.h};
    const char* names[] = {"x", "y", "width", "height"};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto it = json.find(names[i]);
        if (it == json.end() || !it->is_number_integer()) return std::nullopt;
        const auto value = it->get<std::int64_t>();
        // Tested while still 64 bits wide, so the cast to int cannot truncate.
        if (value < -kMaxOffset || value > kMaxOffset) return std::nullopt;
        *fields[i] = static_cast<int>(value);
    }
    const ScreenRect& r = placement.rect;
    if (r.w < kMinWidth || r.h < kMinHeight || r.w > kMaxSide || r.h > kMaxSide) return std::nullopt;
    // Unlike the four numbers this is optional: absent or not a boolean means false.
    const auto full = json.find("fullscreen");
    placement.fullscreen = full != json.end() && full->is_boolean() && full->get<bool>();
    return placement;
}

void WindowPlacement::Store(engine::KeyValueStore& store) const {
    const nlohmann::json json{
        {"x", rect.x}, {"y", rect.y}, {"width", rect.w}, {"height", rect.h}, {"fullscreen", fullscreen}};
    store.SetText(storeKey, json.dump());
}

bool WindowPlacement::Reachable(std::span<const ScreenRect> displays) const {
    return std::any_of(displays.begin(), displays.end(), [&](const ScreenRect& d) {
        // Shared width, negative when the two lie apart: x 1800 and width 500 on a display
        // spanning 0 to 1920 give 1920 - 1800 = 120.
        const int w = std::min(rect.x + rect.w, d.x + d.w) - std::max(rect.x, d.x);
        // The top edge, where the title bar is, must be on the display.
        const bool topOn = rect.y >= d.y && rect.y < d.y + d.h - kReachable / 2;
        return w >= kReachable && topOn;
    });
}

} // namespace app
