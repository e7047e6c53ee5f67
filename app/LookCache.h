#pragma once
// Node looks (panels, buttons, bars, pictures, worker poses) drawn once into textures and then
// copied each frame, for the software renderer pays for every triangle it blends.

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "app/Letterbox.h"
#include "ui/ViewNode.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace app {

class Painter;

// Keeps one texture per distinct look, keyed by everything that shapes it plus where it falls
// within an output pixel, and lets go of looks not seen for a while. The looks are kept in the
// order they were last used, so letting go never walks the whole cache; beyond `budgetBytes` of
// texture pixels the least recently used go first (never one used in the frame being drawn).
class LookCache {
public:
    static constexpr std::size_t kDefaultBudgetBytes = std::size_t{16} * 1024 * 1024;

    // The renderer must outlive the cache.
    explicit LookCache(SDL_Renderer* renderer, std::size_t budgetBytes = kDefaultBudgetBytes);
    ~LookCache();
    LookCache(const LookCache&) = delete;
    LookCache& operator=(const LookCache&) = delete;

    // Starts a key for a look anchored at `rect` (logical pixels) in `box`; append the look's
    // own fields with Add, then call Draw.
    std::string& Key(const ViewRect& rect, const Letterbox& box);
    template <typename T> void Add(const T& value) { key.append(reinterpret_cast<const char*>(&value), sizeof value); }
    void Add(const std::string& text) {
        Add(text.size());
        key.append(text);
    }

    // Copies the look with the current key to the screen, drawing it with `draw` first when it
    // is new; false when the look is too large to keep (the caller then draws it directly).
    // `screen` is flushed before the copy so the look lies over what was drawn so far.
    template <typename F> bool Draw(Painter& screen, F&& draw) {
        using Callable = std::remove_reference_t<F>;
        return Draw(
            screen, [](void* f, Painter& p) { (*static_cast<Callable*>(f))(p); }, &draw);
    }
    // Ends a frame: looks not used for `keepFrames` frames are let go, then the least recently
    // used ones until the textures fit the budget.
    void EndFrame(std::uint64_t keepFrames = 120);

    std::size_t Cached() const { return entries.size(); }
    std::size_t Drawn() const { return drawn; }
    // Bytes of texture pixels held.
    std::size_t Bytes() const { return bytes; }

private:
    // A look drawn into a texture, placed `offsetX`/`offsetY` whole pixels from its anchor.
    struct Entry {
        SDL_Texture* texture = nullptr;
        int offsetX = 0;
        int offsetY = 0;
        int width = 0;
        int height = 0;
        std::uint64_t lastFrame = 0;
    };

    // Draws a look with the painter given, in the letterbox the painter holds.
    using Drawing = void (*)(void* context, Painter& painter);

    bool Draw(Painter& screen, Drawing draw, void* context);
    // Draws the current look into a new texture; false when it is too large to keep.
    bool Render(Drawing draw, void* context, Entry& entry);

    // Most recently used first; the map's keys view the strings held here.
    using Order = std::list<std::pair<std::string, Entry>>;
    void Release(Order::iterator look);

    SDL_Renderer* renderer;
    std::size_t budget;
    std::size_t bytes = 0;
    Order order;
    std::unordered_map<std::string_view, Order::iterator> entries;
    std::string key;
    ViewRect anchor;
    Letterbox letterbox;
    int anchorX = 0;
    int anchorY = 0;
    float fractionX = 0;
    float fractionY = 0;
    std::uint64_t frame = 1;
    std::size_t drawn = 0;
};

} // namespace app
