#pragma once
// Smooth shapes drawn by code with SDL_Renderer's triangle meshes: rounded panels with gradients,
// soft shadows, circles, capsules and polygons, all with a feathered edge instead of jaggies.

#include <cstddef>
#include <vector>

#include <SDL_render.h>

#include "app/Letterbox.h"
#include "ui/ViewCamera.h"
#include "ui/ViewNode.h"

namespace app {

// Collects shapes, given in logical pixels, into one triangle batch that goes to the renderer on
// Flush (before anything else, such as text, is drawn over them).
class Painter {
public:
    // The renderer must outlive the painter.
    explicit Painter(SDL_Renderer* renderer);

    void SetLetterbox(const Letterbox& box) { letterbox = box; }
    const Letterbox& Box() const { return letterbox; }
    SDL_Renderer* Renderer() const { return renderer; }

    // A rounded rectangle with a vertical gradient from `top` to `bottom`.
    void RoundRect(const ViewRect& rect, float radius, ViewColor top, ViewColor bottom);
    // The rim of a rounded rectangle, `width` wide, inside its edge.
    void RoundRectRing(const ViewRect& rect, float radius, float width, ViewColor color);
    // A soft shadow: solid inside `rect`, fading to nothing `blur` pixels beyond it.
    void Shadow(const ViewRect& rect, float radius, float blur, ViewColor color);
    // An ellipse whose colour runs from `inner` at the centre to `outer` at the rim.
    void Ellipse(float cx, float cy, float rx, float ry, ViewColor inner, ViewColor outer);
    void Circle(float cx, float cy, float r, ViewColor color) { Ellipse(cx, cy, r, r, color, color); }
    // A light that fades from `color` at the centre to nothing at radius r.
    void Glow(float cx, float cy, float r, ViewColor color);
    // A convex polygon, corners in either turning order.
    void Polygon(const ViewPoint* points, std::size_t count, ViewColor color);
    // A thick line with round ends.
    void Capsule(float x0, float y0, float x1, float y1, float radius, ViewColor color);

    // An opaque axis-aligned rectangle with a vertical gradient, drawn as filled bands: far
    // cheaper than triangles for the software renderer, and the sky and earth are all this.
    void FillRect(const ViewRect& rect, ViewColor top, ViewColor bottom);

    // Sends the collected shapes to the renderer.
    void Flush();
    // Measuring: shapes only widen Bounds() and nothing reaches the renderer, so a look can be
    // sized before it is drawn into a texture of its own.
    void StartMeasuring();
    void StopMeasuring() { measuring = false; }
    // The output pixels touched by the shapes given while measuring (left, top, right, bottom).
    const SDL_FRect& Bounds() const { return bounds; }
    // Off the screen (drawing into a texture) nothing is cut at the logical screen's edge.
    void SetClipToScreen(bool clip) { clipToScreen = clip; }

    // Triangles drawn since the counter was last reset, for the frame figures.
    std::size_t Triangles() const { return triangles; }
    void ResetCounters() { triangles = 0; }

private:
    // A convex shape, its outline in logical pixels, filled with a vertical gradient over [y0, y1]
    // and feathered by one output pixel.
    void Convex(const std::vector<ViewPoint>& shape, ViewColor top, ViewColor bottom, float y0, float y1);
    void RoundRectOutline(std::vector<ViewPoint>& out, const ViewRect& rect, float radius, int segments) const;
    int CornerSegments(float radiusLogical) const;
    // Fills output columns [px0, px1) over logical rows [y0, y1] in one colour.
    void FillBand(float px0, float px1, float y0, float y1, ViewColor color);
    // An opaque rounded rectangle much taller than it is wide, gradient over [y0, y1].
    void TallRoundRect(const ViewRect& rect, float r, ViewColor top, ViewColor bottom, float y0, float y1);
    // `rect` cut to the logical screen widened by `margin`, when drawing to the screen.
    ViewRect OnScreen(const ViewRect& rect, float margin) const;
    int AddVertex(float px, float py, ViewColor color);
    void Widen(float x0, float y0, float x1, float y1);
    // Starts adding to an opaque or a blended batch, sending the other kind first; true when
    // that happened (earlier vertices are then gone).
    bool Begin(bool opaque);
    // Fills the convex outline made of the `n` vertices from `base` on.
    void Strip(int base, std::size_t n);

    SDL_Renderer* renderer;
    Letterbox letterbox;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    // Scratch outlines, kept to spare allocations.
    std::vector<ViewPoint> outline;
    std::vector<ViewPoint> outline2;
    std::vector<ViewPoint> pixels;
    std::vector<std::size_t> order;
    SDL_FRect bounds{};
    bool measuring = false;
    bool clipToScreen = true;
    bool software = false;
    bool batchOpaque = false;
    std::size_t triangles = 0;
};

} // namespace app
