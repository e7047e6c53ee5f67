#include "app/StillLayer.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

namespace app {

namespace {

// Logical pixels per side of a cell of the cover grid: fine enough that a worker's reach keeps
// little of the room around it out of the picture.
constexpr float kCell = 12;

bool SameBox(const Letterbox& a, const Letterbox& b) {
    return a.scale == b.scale && a.offsetX == b.offsetX && a.offsetY == b.offsetY && a.logicalWidth == b.logicalWidth &&
           a.logicalHeight == b.logicalHeight;
}

} // namespace

void StillLayer::Cover::Reset(const Letterbox& box) {
    columns = std::max(1, static_cast<int>(std::ceil(box.logicalWidth / kCell)));
    rows = std::max(1, static_cast<int>(std::ceil(box.logicalHeight / kCell)));
    cells.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
}

bool StillLayer::Cover::Cells(const ViewRect& reach, int& x0, int& y0, int& x1, int& y1) const {
    x0 = std::max(0, static_cast<int>(std::floor(reach.x / kCell)));
    y0 = std::max(0, static_cast<int>(std::floor(reach.y / kCell)));
    x1 = std::min(columns - 1, static_cast<int>(std::floor(reach.Right() / kCell)));
    y1 = std::min(rows - 1, static_cast<int>(std::floor(reach.Bottom() / kCell)));
    return x0 <= x1 && y0 <= y1;
}

void StillLayer::Cover::Mark(const ViewRect& reach) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!Cells(reach, x0, y0, x1, y1)) return;
    for (int y = y0; y <= y1; ++y)
        std::fill_n(cells.begin() + y * columns + x0, x1 - x0 + 1, std::uint8_t{1});
}

bool StillLayer::Cover::Hit(const ViewRect& reach) const {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!Cells(reach, x0, y0, x1, y1)) return false;
    for (int y = y0; y <= y1; ++y) {
        const auto row = cells.begin() + y * columns;
        if (std::any_of(row + x0, row + x1 + 1, [](std::uint8_t c) { return c != 0; })) return true;
    }
    return false;
}

StillLayer::StillLayer(SDL_Renderer* renderer_) : renderer(renderer_) {}

StillLayer::~StillLayer() {
    if (texture) SDL_DestroyTexture(texture);
}

void StillLayer::Begin(const Letterbox& box_, int width, int height) {
    box = box_;
    outputWidth = width;
    outputHeight = height;
    nodes.clear();
    // A picture of another size is no use any more: let it go before a new one is made.
    if (texture && (textureWidth != width || textureHeight != height)) Forget();
}

void StillLayer::Add(std::uint64_t look, const ViewRect& reach) { nodes.push_back({look, reach}); }

void StillLayer::Forget() {
    valid = false;
    held.clear();
    waiting = 0;
    if (texture) SDL_DestroyTexture(texture);
    texture = nullptr;
    textureWidth = 0;
    textureHeight = 0;
}

std::size_t StillLayer::PlanFresh() {
    cover.Reset(box);
    fresh.assign(nodes.size(), 0);
    std::size_t count = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Node& node = nodes[i];
        Seen& look = seen.at(node.look);
        const bool settled = frame - look.first >= kSettleFrames;
        const bool hit = cover.Hit(node.reach);
        if (settled && hit) look.covered = frame;
        const bool quiet = look.covered == 0 || frame - look.covered >= kQuietFrames;
        if (settled && quiet && !hit) {
            fresh[i] = 1;
            ++count;
        } else {
            cover.Mark(node.reach);
        }
    }
    return count;
}

bool StillLayer::Match() {
    cover.Reset(box);
    inLayer.assign(nodes.size(), 0);
    std::size_t next = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Node& node = nodes[i];
        if (next < held.size() && node.look == held[next] && !cover.Hit(node.reach)) {
            inLayer[i] = 1;
            ++next;
        } else {
            cover.Mark(node.reach);
        }
    }
    return next == held.size();
}

bool StillLayer::EnsureTexture() {
    if (texture && textureWidth == outputWidth && textureHeight == outputHeight) return true;
    if (texture) SDL_DestroyTexture(texture);
    texture = nullptr;
    if (outputWidth <= 0 || outputHeight <= 0) return false;
    // The software renderer blends into the window's own pixel format: the picture takes the
    // same, so what is blended into it comes out exactly as it would on the screen.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
        if (SDL_Window* window = SDL_RenderGetWindow(renderer)) {
            const Uint32 own = SDL_GetWindowPixelFormat(window);
            if (own != SDL_PIXELFORMAT_UNKNOWN) format = own;
        }
    }
    texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, outputWidth, outputHeight);
    if (!texture) return false;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    textureWidth = outputWidth;
    textureHeight = outputHeight;
    return true;
}

StillLayer::Plan StillLayer::Decide() {
    ++frame;
    // A look seen last frame keeps the frame it was first seen in; any other is new.
    seenBefore.swap(seen);
    seen.clear();
    for (const Node& node : nodes) {
        const auto before = seenBefore.find(node.look);
        seen.emplace(node.look, before != seenBefore.end() ? before->second : Seen{frame, 0});
    }

    const std::size_t settled = PlanFresh();
    if (valid && SameBox(box, heldBox) && outputWidth == heldWidth && outputHeight == heldHeight && Match()) {
        // Settled nodes drawn beside the picture cost a little each frame; once they have stayed
        // settled a while the picture is drawn again with them.
        waiting = settled > held.size() ? waiting + 1 : 0;
        if (waiting < kSettleFrames) {
            kept = held.size();
            return Plan::Reuse;
        }
    }
    if (settled == 0 || !EnsureTexture()) {
        Forget();
        kept = 0;
        return Plan::Direct;
    }
    held.clear();
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (fresh[i]) held.push_back(nodes[i].look);
    inLayer = fresh;
    valid = true;
    heldBox = box;
    heldWidth = outputWidth;
    heldHeight = outputHeight;
    waiting = 0;
    ++redraws;
    kept = held.size();
    return Plan::Redraw;
}

} // namespace app
