#pragma once
// Draws a frame's layout with SDL_Renderer: every node kind in tree order, in the logical screen
// placed in the window by the letterbox.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include <SDL_rect.h>

#include "app/Letterbox.h"
#include "app/LookCache.h"
#include "app/Painter.h"
#include "app/StillLayer.h"
#include "app/TextCache.h"
#include "ui/ViewNode.h"

struct SDL_Renderer;
class ViewTree;

namespace app {

// Turns view nodes into pixels. Drawing reads the tree only; it owns the caches that make the
// drawing cheap (text textures, textures of node looks, shape buffers).
class ViewRenderer {
public:
    // Fonts come from `fontDir`; the renderer must outlive this.
    ViewRenderer(SDL_Renderer* renderer, const std::filesystem::path& fontDir);

    // Draws the tree in the letterboxed logical screen, over every pixel of the output, and
    // leaves the frame ready to present. What looked the same for a while comes from the still
    // layer; only the rest is drawn again.
    void Draw(const ViewTree& tree, const Letterbox& letterbox);
    // Only the bars around the logical screen, for an empty frame.
    void Clear(const Letterbox& letterbox);

    const TextCache& Texts() const { return texts; }
    const LookCache& Looks() const { return looks; }
    const StillLayer& Still() const { return still; }
    // With `keep` false every frame draws every node and no still picture is held.
    void KeepStill(bool keep);
    std::size_t Triangles() const { return painter.Triangles(); }

    // The colour of the bars beside the logical screen.
    static constexpr ViewColor kBars{34, 22, 16, 255};

private:
    // Where a node of the tree falls this frame.
    struct Placed {
        std::size_t index;
        ViewRect rect;
        float scale;
        std::int32_t area;
        SDL_Rect cut;
    };

    // Finds where every node that shows falls this frame, in drawing order.
    void Place(const ViewTree& tree, const Letterbox& letterbox);
    // Tells the still layer what each placed node looks like and where it may paint.
    StillLayer::Plan PlanStill(const ViewTree& tree, const Letterbox& letterbox);
    // Where a picture or a worker paints, in logical pixels: measured once per shape, for the
    // same shape paints the same way wherever it stands.
    ViewRect Painted(const ViewNode& node, const ViewRect& rect, const Letterbox& letterbox);
    // Draws the placed nodes for which `pick(k)` says yes, in order, cut to their areas.
    template <typename Pick> void DrawPlaced(const ViewTree& tree, Pick&& pick);
    void DrawNode(const ViewNode& node, const ViewRect& rect, float scale);
    void DrawPanel(const ViewNode& node, const ViewRect& rect);
    void DrawText(const ViewNode& node, const ViewRect& rect, float scale, ViewColor color);
    void DrawButton(const ViewNode& node, const ViewRect& rect, float scale);
    void DrawBar(const ViewNode& node, const ViewRect& rect);
    void DrawImage(const ViewNode& node, const ViewRect& rect);
    void DrawFigure(const ViewNode& node, const ViewRect& rect);

    SDL_Renderer* renderer;
    Painter painter;
    TextCache texts;
    LookCache looks;
    StillLayer still;
    bool keepStill = true;
    // How far a shape paints past each side of its rectangle (negative: short of it).
    struct Extent {
        float left = 0, top = 0, right = 0, bottom = 0;
    };
    static constexpr std::size_t kExtents = 4096;
    std::unordered_map<std::uint64_t, Extent> extents;
    std::vector<Placed> placed;
    // Per node of the tree being drawn: the grown look of a pressed button, carried to its
    // children (the icon on it).
    std::vector<float> scales;
    std::vector<ViewPoint> pivots;
};

} // namespace app
