/*
 * Text is rasterized once per distinct look and kept as a texture, so a label that stays the same
 * costs a lookup each frame. Get finds or makes the texture, drawing on fonts that Font opens on
 * demand, one per size, weight and rim width. Both it and EndFrame use the frame counter: Get
 * stamps what it hands out, and EndFrame, called once after each frame's drawing, drops what has
 * gone unused too long.
 */
#include "app/TextCache.h"

#include <functional>
#include <stdexcept>

#include <SDL.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

namespace app {

namespace {

// The rim around outlined text, in output pixels per pixel of text size.
int OutlineWidth(int pixelSize) { return std::max(1, pixelSize / 12); }

int WrappedAlign(ViewAlign align) {
    switch (align) {
    case ViewAlign::Left: return TTF_WRAPPED_ALIGN_LEFT;
    case ViewAlign::Center: return TTF_WRAPPED_ALIGN_CENTER;
    case ViewAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

SDL_Color Sdl(ViewColor c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

} // namespace

std::size_t TextCache::KeyHash::operator()(const Key& key) const {
    std::size_t h = std::hash<std::string>{}(key.text);
    // Each field is stirred into the running hash along with its shifted bits, so the order of the
    // fields counts and equal values do not cancel out.
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(static_cast<std::size_t>(key.size));
    mix(key.color);
    mix(key.outline);
    mix(key.bold ? 1U : 0U);
    mix(static_cast<std::size_t>(key.align));
    return h;
}

TextCache::TextCache(SDL_Renderer* renderer_, const std::filesystem::path& fontDir)
    : renderer(renderer_), regularPath(fontDir / "DejaVuSans.ttf"), boldPath(fontDir / "DejaVuSans-Bold.ttf") {
    if (TTF_Init() != 0) throw std::runtime_error(fmt::format("the text renderer cannot start: {}", TTF_GetError()));
    // Opened once now, so a missing font is reported at start and not on the first label.
    for (const auto& path : {regularPath, boldPath}) {
        TTF_Font* font = TTF_OpenFont(path.string().c_str(), 16);
        if (!font) {
            TTF_Quit();
            throw std::runtime_error(fmt::format("{}: the font cannot be opened: {}", path.string(), TTF_GetError()));
        }
        // Stored under the key Font looks up, so the destructor closes it with the others.
        fonts[{16, path == boldPath, 0}] = font;
    }
}

// Must run while the renderer still exists, since destroying a renderer frees its textures too.
// Fonts have to be closed before TTF_Quit.
TextCache::~TextCache() {
    for (auto& [key, entry] : entries)
        SDL_DestroyTexture(entry.texture);
    for (auto& [key, font] : fonts)
        TTF_CloseFont(font);
    TTF_Quit();
}

// The rim width is part of the key because an outline is a setting of the font object itself;
// sharing one object would put rims on plain text. Returns null when the font cannot be opened.
TTF_Font* TextCache::Font(int pixelSize, bool bold, int outline) {
    auto key = std::make_tuple(pixelSize, bold, outline);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont((bold ? boldPath : regularPath).string().c_str(), pixelSize);
    if (!font) return nullptr;
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    fonts[key] = font;
    return font;
}

// Returns null when there is nothing to draw or a step fails; failures are not stored, so the next
// call tries again. EndFrame may destroy the entry, so fetch it anew each frame.
const TextCache::Entry* TextCache::Get(const std::string& text, int pixelSize, ViewColor color, ViewColor outline,
                                       bool bold, ViewAlign align) {
    if (text.empty() || pixelSize <= 0 || color.a == 0) return nullptr;
    // Capped before the key is built, so sizes 400 and 500 share one entry.
    pixelSize = std::min(pixelSize, 400);
    probe.text = text;
    probe.size = pixelSize;
    probe.color = color.Packed();
    // All fully transparent outlines count as the same: none.
    probe.outline = outline.a == 0 ? 0 : outline.Packed();
    probe.bold = bold;
    probe.align = align;
    if (auto it = entries.find(probe); it != entries.end()) {
        it->second.lastFrame = frame;
        ++reused;
        return &it->second;
    }

    TTF_Font* font = Font(pixelSize, bold, 0);
    if (!font) return nullptr;
    // Set on each rasterization, because labels with different alignments share the font.
    TTF_SetFontWrappedAlign(font, WrappedAlign(align));
    // Opaque letters, then the colour's alpha on the texture: blending keeps the edges smooth.
    SDL_Surface* face = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), Sdl(color.WithAlpha(255)), 0);
    if (!face) return nullptr;
    SDL_Surface* surface = face;
    if (outline.a > 0) {
        const int width = OutlineWidth(pixelSize);
        TTF_Font* rimFont = Font(pixelSize, bold, width);
        if (rimFont) {
            TTF_SetFontWrappedAlign(rimFont, WrappedAlign(align));
            SDL_Surface* rim = TTF_RenderUTF8_Blended_Wrapped(rimFont, text.c_str(), Sdl(outline.WithAlpha(255)), 0);
            if (rim) {
                SDL_SetSurfaceBlendMode(face, SDL_BLENDMODE_BLEND);
                // The rim's picture is larger by width on every side, so the letters go in that
                // far from its corner. At size 36 the width is 3; below size 24 it is 1.
                SDL_Rect at{width, width, face->w, face->h};
                SDL_BlitSurface(face, nullptr, rim, &at);
                SDL_FreeSurface(face);
                // The rim now holds both layers and replaces the freed face, leaving one surface
                // to free below. If the rim could not be made, the plain letters are used.
                surface = rim;
            }
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    Entry entry;
    entry.width = surface->w;
    entry.height = surface->h;
    entry.lastFrame = frame;
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Fades letters and rim together; the outline's own alpha only decides whether there is a rim.
    SDL_SetTextureAlphaMod(texture, color.a);
    entry.texture = texture;
    ++rasterized;
    return &entries.emplace(probe, entry).first->second;
}

void TextCache::EndFrame(std::uint64_t keepFrames) {
    for (auto it = entries.begin(); it != entries.end();) {
        // With keepFrames 2, an entry last used in frame 7 survives the end of frame 9 and goes at
        // the end of frame 10. With 0, only what this frame used stays.
        if (frame - it->second.lastFrame > keepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
    ++frame;
}

} // namespace app
