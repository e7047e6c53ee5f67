#pragma once
// Draws a frame's layout with SDL_Renderer: every node kind in tree order, in the logical screen
// placed in the window by the letterbox.

#include <cstddef>
#include <filesystem>
#include <vector>

#include "app/Letterbox.h"
#include "app/LookCache.h"
#include "app/Painter.h"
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

    // Clears the output, draws the tree in the letterboxed logical screen and leaves the frame
    // ready to present.
    void Draw(const ViewTree& tree, const Letterbox& letterbox);
    // Only the bars around the logical screen, for an empty frame.
    void Clear(const Letterbox& letterbox);

    const TextCache& Texts() const { return texts; }
    const LookCache& Looks() const { return looks; }
    std::size_t Triangles() const { return painter.Triangles(); }

    // The colour of the bars beside the logical screen.
    static constexpr ViewColor kBars{34, 22, 16, 255};

private:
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
    // Per node of the tree being drawn: the grown look of a pressed button, carried to its
    // children (the icon on it).
    std::vector<float> scales;
    std::vector<ViewPoint> pivots;
};

} // namespace app
