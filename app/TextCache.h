#pragma once
// The game's text on screen: DejaVu Sans at any size, rasterized once per distinct label and kept
// as a texture until the label has not been seen for a while.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "ui/ViewNode.h"

struct SDL_Renderer;
struct SDL_Texture;
// SDL_ttf's own declaration of its font, so the header needs no SDL include.
using TTF_Font = struct _TTF_Font;

namespace app {

// Renders text into textures through SDL_ttf, keyed by (text, size, colour, outline, weight,
// alignment), so an unchanged label costs one copy per frame and no rasterizing.
class TextCache {
public:
    // A rasterized label.
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::uint64_t lastFrame = 0;
    };

    // Opens the fonts from `fontDir` (DejaVuSans.ttf and DejaVuSans-Bold.ttf); throws
    // std::runtime_error naming the file when one cannot be opened.
    TextCache(SDL_Renderer* renderer, const std::filesystem::path& fontDir);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The texture of `text` at `pixelSize` output pixels; nullptr for empty text or a failure.
    const Entry* Get(const std::string& text, int pixelSize, ViewColor color, ViewColor outline, bool bold,
                     ViewAlign align);
    // Ends a frame: textures not used for `keepFrames` frames are let go.
    void EndFrame(std::uint64_t keepFrames = 240);

    // Labels rasterized so far, and found ready in the cache.
    std::size_t Rasterized() const { return rasterized; }
    std::size_t Reused() const { return reused; }
    std::size_t Cached() const { return entries.size(); }

private:
    // Everything that makes two labels look different.
    struct Key {
        std::string text;
        int size;
        std::uint32_t color;
        std::uint32_t outline;
        bool bold;
        ViewAlign align;
        bool operator==(const Key&) const = default;
    };
    // Hashes a key for the cache's table.
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    TTF_Font* Font(int pixelSize, bool bold, int outline);

    SDL_Renderer* renderer;
    std::filesystem::path regularPath;
    std::filesystem::path boldPath;
    std::map<std::tuple<int, bool, int>, TTF_Font*> fonts;
    std::unordered_map<Key, Entry, KeyHash> entries;
    // Reused for lookups, so a hit allocates nothing.
    Key probe;
    std::uint64_t frame = 1;
    std::size_t rasterized = 0;
    std::size_t reused = 0;
};

} // namespace app
