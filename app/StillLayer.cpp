#include "app/StillLayer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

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

void StillLayer::Cover::Reset(const Letterbox& screen) {
    columns = std::max(1, static_cast<int>(std::ceil(screen.logicalWidth / kCell)));
    rows = std::max(1, static_cast<int>(std::ceil(screen.logicalHeight / kCell)));
    cells.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
}

bool StillLayer::Cover::Cells(const ViewRect& reach, Span& span) const {
    // Clamped before the cast, so a node reaching far off the screen stays a small number.
    auto cell = [](float at, int count) {
        return static_cast<int>(std::floor(std::clamp(at / kCell, -1.0F, static_cast<float>(count))));
    };
    span.x0 = std::max(0, cell(reach.x, columns));
    span.y0 = std::max(0, cell(reach.y, rows));
    span.x1 = std::min(columns - 1, cell(reach.Right(), columns));
    span.y1 = std::min(rows - 1, cell(reach.Bottom(), rows));
    return span.x0 <= span.x1 && span.y0 <= span.y1;
}

void StillLayer::Cover::Mark(const ViewRect& reach) {
    Span span;
    if (!Cells(reach, span)) return;
    for (int y = span.y0; y <= span.y1; ++y)
        std::fill_n(cells.begin() + static_cast<std::ptrdiff_t>(y) * columns + span.x0, span.x1 - span.x0 + 1,
                    std::uint8_t{1});
}

bool StillLayer::Cover::Hit(const ViewRect& reach) const {
    Span span;
    if (!Cells(reach, span)) return false;
    for (int y = span.y0; y <= span.y1; ++y) {
        const auto row = cells.begin() + static_cast<std::ptrdiff_t>(y) * columns;
        if (std::any_of(row + span.x0, row + span.x1 + 1, [](std::uint8_t c) { return c != 0; })) return true;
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
