/*
 * Serves a look in steps that share the key, anchor, letterbox and fractions held as members: Key
 * sets them, Add lengthens the key, and Draw looks it up, so a second Key in between would spoil
 * the first look. A miss runs the drawing callback in Render, once to measure and, if there is
 * something to see, again into a software surface that becomes a texture; both runs must draw the
 * same shapes. Each use moves the look to the front of `order`, and EndFrame releases from the
 * back.
 */
#include "app/LookCache.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include <SDL.h>

#include "app/Painter.h"

namespace app {

namespace {

// Looks are placed to a quarter of an output pixel, so a shape keeps its feathered edge where
// it would have been drawn directly.
constexpr float kSteps = 4;
// Anything larger (a backdrop as deep as the mine) is drawn directly every frame.
constexpr int kLargestSide = 2048;
// Limits one look to 4 MiB of pixels, a quarter of the default budget.
constexpr int kLargestArea = 1024 * 1024;

// Blending onto a clear texture leaves colours multiplied by their cover; the texture is
// blended again when copied, so each colour goes back to what was drawn.
void Unpremultiply(SDL_Surface* surface) {
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            if (a == 255) continue;
            if (a == 0) {
                row[x] = 0;
                continue;
            }
            auto channel = [&](int shift) {
                // Rounded division by the cover: a stored 64 under alpha 128 gives (64 * 255 + 64)
                // / 128 = 128. The cap at 255 catches a channel that rounding left above its
                // alpha.
                const std::uint32_t c = (p >> shift) & 0xFF;
                return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a) << shift;
            };
            row[x] = (a << 24) | channel(16) | channel(8) | channel(0);
        }
    }
}

} // namespace

LookCache::LookCache(SDL_Renderer* renderer_, std::size_t budgetBytes) : renderer(renderer_), budget(budgetBytes) {}

LookCache::~LookCache() {
    for (auto& [look, entry] : order)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
}

std::string& LookCache::Key(const ViewRect& rect, const Letterbox& box) {
    anchor = rect;
    letterbox = box;
    const float px = box.ToPixelX(rect.x);
    const float py = box.ToPixelY(rect.y);
    // floor rather than a plain cast keeps the fraction positive left of the window too: -0.25
    // gives anchor -1 and fraction 0.75.
    anchorX = static_cast<int>(std::floor(px));
    anchorY = static_cast<int>(std::floor(py));
    // At 10.3 the step is lround(1.2) = 1, so the look is drawn at fraction 0.25. From 10.875 the
    // step is 4 and the fraction a whole 1, which places the look at 11 while the anchor stays 10.
    const int stepX = static_cast<int>(std::lround((px - static_cast<float>(anchorX)) * kSteps));
    const int stepY = static_cast<int>(std::lround((py - static_cast<float>(anchorY)) * kSteps));
    fractionX = static_cast<float>(stepX) / kSteps;
    fractionY = static_cast<float>(stepY) / kSteps;
    key.clear();
    Add(box.scale);
    Add(rect.w);
    Add(rect.h);
    Add(static_cast<std::uint8_t>(stepX));
    Add(static_cast<std::uint8_t>(stepY));
    return key;
}

bool LookCache::Draw(Painter& screen, Drawing draw, void* context) {
    // A look much larger than the screen would be cut to what the camera shows, which changes
    // as it moves: those are drawn directly.
    if (anchor.w > 1.5F * letterbox.logicalWidth || anchor.h > 1.5F * letterbox.logicalHeight) return false;
    auto found = entries.find(std::string_view(key));
    if (found == entries.end()) {
        Entry entry;
        if (!Render(draw, context, entry)) return false;
        order.emplace_front(key, entry);
        // The map's key must view the string in the list node, which stays put while the list
        // changes; `key` itself is rewritten for the next look.
        found = entries.emplace(std::string_view(order.front().first), order.begin()).first;
        bytes += static_cast<std::size_t>(entry.width) * static_cast<std::size_t>(entry.height) * 4;
        ++drawn;
    } else if (found->second != order.begin()) {
        order.splice(order.begin(), order, found->second);
    }
    Entry& entry = found->second->second;
    entry.lastFrame = frame;
    // A look with nothing visible is kept without a texture and counts zero bytes, so it is not
    // measured again while cached.
    if (!entry.texture) return true;
    screen.Flush();
    const SDL_Rect dst{anchorX + entry.offsetX, anchorY + entry.offsetY, entry.width, entry.height};
    SDL_RenderCopy(renderer, entry.texture, nullptr, &dst);
    return true;
}

bool LookCache::Render(Drawing draw, void* context, Entry& entry) {
    // The anchor's corner lands `fraction` into the texture's pixel at the origin.
    Letterbox local = letterbox;
    // Makes ToPixelX(anchor.x) come to `fractionX`, so the texture does not depend on where in the
    // window the look was first seen.
    local.offsetX = fractionX - anchor.x * letterbox.scale;
    local.offsetY = fractionY - anchor.y * letterbox.scale;

    Painter measure(nullptr);
    measure.SetLetterbox(local);
    measure.SetClipToScreen(false);
    measure.StartMeasuring();
    draw(context, measure);
    measure.StopMeasuring();
    const SDL_FRect bounds = measure.Bounds();
    if (!(bounds.x <= bounds.w && bounds.y <= bounds.h)) return true; // nothing to see

    // One spare pixel on each side: bounds from 0.25 to 10.5 give left -1 and width 11 + 1 + 1 =
    // 13.
    const int left = static_cast<int>(std::floor(bounds.x)) - 1;
    const int top = static_cast<int>(std::floor(bounds.y)) - 1;
    const int width = static_cast<int>(std::ceil(bounds.w)) + 1 - left;
    const int height = static_cast<int>(std::ceil(bounds.h)) + 1 - top;
    // The sides are checked first, so the product is at most 2048 * 2048 and cannot overflow an
    // int.
    if (width > kLargestSide || height > kLargestSide || width * height > kLargestArea) return false;

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    SDL_Renderer* offscreen = SDL_CreateSoftwareRenderer(surface);
    if (!offscreen) {
        SDL_FreeSurface(surface);
        return false;
    }
    SDL_SetRenderDrawBlendMode(offscreen, SDL_BLENDMODE_BLEND);
    // Moves the look's top left corner into the texture; the entry keeps `left` and `top` so that
    // Draw can undo the shift.
    local.offsetX -= static_cast<float>(left);
    local.offsetY -= static_cast<float>(top);
    {
        Painter painter(offscreen);
        painter.SetLetterbox(local);
        painter.SetClipToScreen(false);
        draw(context, painter);
        painter.Flush();
    }
    // Queued commands must reach the surface before its pixels are rewritten and copied.
    SDL_RenderFlush(offscreen);
    SDL_DestroyRenderer(offscreen);
    Unpremultiply(surface);
    entry.texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (!entry.texture) return false;
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    entry.offsetX = left;
    entry.offsetY = top;
    entry.width = width;
    entry.height = height;
    return true;
}

void LookCache::Release(Order::iterator look) {
    Entry& entry = look->second;
    if (entry.texture) {
        SDL_DestroyTexture(entry.texture);
        bytes -= static_cast<std::size_t>(entry.width) * static_cast<std::size_t>(entry.height) * 4;
    }
    // The map entry goes first, for its key views the string the list node owns.
    entries.erase(std::string_view(look->first));
    order.erase(look);
}

void LookCache::EndFrame(std::uint64_t keepFrames) {
    while (!order.empty()) {
        const Entry& oldest = order.back().second;
        // With 120 frames to keep, a look last used in frame 10 goes at the end of frame 131.
        const bool stale = frame - oldest.lastFrame > keepFrames;
        const bool over = bytes > budget && oldest.lastFrame != frame;
        // Looks nearer the front were used no earlier than this one, so the first that may stay
        // ends the search.
        if (!stale && !over) break;
        Release(std::prev(order.end()));
    }
    ++frame;
}

} // namespace app
