/*
 * Turns shapes in logical units into triangles in output pixels, gathered in a batch that Flush
 * hands to SDL. Rounded boxes, polygons, capsules and one-coloured ellipses become an outline that
 * Convex fills and feathers; rings, shadows and shaded ellipses build their own triangles. Plain
 * rectangles and the middle of tall panels bypass the batch, so they flush first to keep the
 * painting order. Begin may empty the vertex list when it changes the blend mode, so indices must
 * be taken after it. The outline buffers are shared scratch space, overwritten by the next shape,
 * and the last shape needs a closing Flush.
 */
#include "app/Painter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace app {

namespace {

constexpr float kPi = 3.14159265358979F;

SDL_Color ToSdl(ViewColor c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

// A direction or offset in output pixels.
struct Vec {
    float x, y;
};

// Gives a zero vector for a length below 1e-6 instead of dividing by it; Convex relies on that to
// notice corners that coincide.
Vec Normalized(float x, float y) {
    const float length = std::sqrt(x * x + y * y);
    if (length < 1e-6F) return {0, 0};
    return {x / length, y / length};
}

} // namespace

// SDL_GetRendererInfo fails for a null renderer, as used for measuring, so `software` is then
// false and the unset `info` is not read.
Painter::Painter(SDL_Renderer* renderer_) : renderer(renderer_) {
    SDL_RendererInfo info;
    software = SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::string_view(info.name) == "software";
}

// Returns the vertex's index within the current batch, which is valid only until the next Flush
// clears the list.
int Painter::AddVertex(float px, float py, ViewColor color) {
    SDL_Vertex vertex{};
    vertex.position = SDL_FPoint{px, py};
    vertex.color = ToSdl(color);
    vertices.push_back(vertex);
    if (measuring) Widen(px, py, px, py);
    return static_cast<int>(vertices.size() - 1);
}

// Shapes already batched are drawn first, for once `measuring` is set a Flush throws its batch
// away.
void Painter::StartMeasuring() {
    Flush();
    measuring = true;
    // Starts the bounds inside out so the first point sets all four edges; if x is still above w
    // afterwards, nothing was drawn.
    bounds = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
              std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
}

// `w` and `h` hold the right and bottom edges here, not a width and a height.
void Painter::Widen(float x0, float y0, float x1, float y1) {
    bounds.x = std::min(bounds.x, x0);
    bounds.y = std::min(bounds.y, y0);
    bounds.w = std::max(bounds.w, x1);
    bounds.h = std::max(bounds.h, y1);
}

// One segment for every three output pixels of radius: 12 logical at scale 2 is 24 pixels and
// gives 8. From 30 pixels on it stays at 10, and small corners keep 2.
int Painter::CornerSegments(float radiusLogical) const {
    const float px = radiusLogical * letterbox.scale;
    return std::clamp(static_cast<int>(px / 3.0F), 2, 10);
}

// Returns true only when a batch with triangles was flushed: vertices added before the call are
// then gone, and a caller that still needs them must add them again.
bool Painter::Begin(bool opaque) {
    // Only the software renderer gains from opaque batches: it blends every triangle through a
    // scratch surface, but fills an opaque one straight into the frame.
    const bool wanted = software && opaque;
    if (wanted == batchOpaque) return false;
    const bool flushed = !indices.empty();
    Flush();
    batchOpaque = wanted;
    return flushed;
}

// Needs the n corners of a convex shape, in order round it, at consecutive indices from `base`. It
// walks down both sides at once from the topmost corner, and every three neighbours in that walk
// make a triangle.
void Painter::Strip(int base, std::size_t n) {
    // Thin slices across the shape from its top down, so no triangle's bounding box is much
    // larger than the slice it covers (the software renderer fills whole bounding boxes).
    std::size_t top = 0;
    for (std::size_t i = 1; i < n; ++i)
        if (vertices[static_cast<std::size_t>(base) + i].position.y <
            vertices[static_cast<std::size_t>(base) + top].position.y)
            top = i;
    order.clear();
    order.push_back(top);
    // For n = 6 and top = 0 the order is 0, 1, 5, 2, 4, 3, giving 4 triangles. The second size
    // check keeps the lowest corner from being added twice when n is even.
    for (std::size_t k = 1; order.size() < n; ++k) {
        order.push_back((top + k) % n);
        if (order.size() < n) order.push_back((top + n - k) % n);
    }
    for (std::size_t k = 0; k + 2 < n; ++k) {
        indices.insert(indices.end(), {base + static_cast<int>(order[k]), base + static_cast<int>(order[k + 1]),
                                       base + static_cast<int>(order[k + 2])});
    }
    triangles += n - 2;
}

// Writes 4 points for a corner radius under half an output pixel, otherwise 4 * (segments + 1), so
// 36 for 8 segments. The radius is held to half the shorter side, where neighbouring arcs meet and
// may repeat a point.
void Painter::RoundRectOutline(std::vector<ViewPoint>& out, const ViewRect& rect, float radius, int segments) const {
    out.clear();
    const float r = std::clamp(radius, 0.0F, std::min(rect.w, rect.h) / 2);
    if (r * letterbox.scale < 0.5F) {
        out.push_back({rect.x, rect.y});
        out.push_back({rect.Right(), rect.y});
        out.push_back({rect.Right(), rect.Bottom()});
        out.push_back({rect.x, rect.Bottom()});
        return;
    }
    // Corners clockwise on screen from the top left; each arc has segments + 1 points.
    const struct {
        float cx, cy, start;
    } corners[] = {{rect.x + r, rect.y + r, kPi},
                   {rect.Right() - r, rect.y + r, 1.5F * kPi},
                   {rect.Right() - r, rect.Bottom() - r, 0},
                   {rect.x + r, rect.Bottom() - r, 0.5F * kPi}};
    for (const auto& corner : corners) {
        for (int i = 0; i <= segments; ++i) {
            // y grows downwards, so angle pi points left and 1.5 pi up: with 2 segments the top
            // left corner gets points at pi, 1.25 pi and 1.5 pi.
            const float a = corner.start + 0.5F * kPi * static_cast<float>(i) / static_cast<float>(segments);
            out.push_back({corner.cx + std::cos(a) * r, corner.cy + std::sin(a) * r});
        }
    }
}

// Fills a convex outline, given in either direction round, and adds a fading rim. Colours follow
// the logical y between `y0` and `y1`, which may reach beyond the shape when only the visible part
// of a panel is passed in.
void Painter::Convex(const std::vector<ViewPoint>& shape, ViewColor top, ViewColor bottom, float y0, float y1) {
    const std::size_t n = shape.size();
    if (n < 3) return;
    auto colorAt = [&](float y) {
        // Shapes of one colour pass 0 for both ends, so the division below must not be reached for
        // them. With 100 to 300 as the range, y = 150 lies a quarter of the way to `bottom`.
        if (top == bottom || !(y1 > y0)) return top;
        return top.Mix(bottom, std::clamp((y - y0) / (y1 - y0), 0.0F, 1.0F));
    };
    pixels.resize(n);
    float cx = 0;
    float cy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        pixels[i] = {letterbox.ToPixelX(shape[i].x), letterbox.ToPixelY(shape[i].y)};
        cx += pixels[i].x;
        cy += pixels[i].y;
    }
    cx /= static_cast<float>(n);
    cy /= static_cast<float>(n);

    // Which side of an edge is outside: the side away from the centre.
    float side = 1;
    // One edge settles the side for all, since a convex outline keeps turning the same way. Edges
    // of no length give zero and are passed over.
    for (std::size_t i = 0; i < n; ++i) {
        const ViewPoint& a = pixels[i];
        const ViewPoint& b = pixels[(i + 1) % n];
        const Vec perp{b.y - a.y, -(b.x - a.x)};
        const float along = perp.x * ((a.x + b.x) / 2 - cx) + perp.y * ((a.y + b.y) / 2 - cy);
        if (std::fabs(along) > 1e-4F) {
            side = along > 0 ? 1.0F : -1.0F;
            break;
        }
    }

    // Both ends must be fully opaque, for an opaque batch is written with blending off and would
    // ignore a lower alpha.
    const bool opaque = top.a == 255 && bottom.a == 255;
    Begin(opaque);
    int ring = static_cast<int>(vertices.size());
    for (std::size_t i = 0; i < n; ++i)
        AddVertex(pixels[i].x, pixels[i].y, colorAt(shape[i].y));
    Strip(ring, n);

    // The edge fades out over one output pixel.
    if (Begin(false)) {
        // The fill went out with its vertices, so the rim needs its inner ring again in the new
        // batch; otherwise the fill's own ring is shared.
        ring = static_cast<int>(vertices.size());
        for (std::size_t i = 0; i < n; ++i)
            AddVertex(pixels[i].x, pixels[i].y, colorAt(shape[i].y));
    }
    const int outer = static_cast<int>(vertices.size());
    constexpr float feather = 1.0F;
    for (std::size_t i = 0; i < n; ++i) {
        const ViewPoint& prev = pixels[(i + n - 1) % n];
        const ViewPoint& cur = pixels[i];
        const ViewPoint& next = pixels[(i + 1) % n];
        Vec n1 = Normalized((cur.y - prev.y) * side, -(cur.x - prev.x) * side);
        Vec n2 = Normalized((next.y - cur.y) * side, -(next.x - cur.x) * side);
        // A corner that repeats its neighbour has an edge of no length on that side and borrows
        // the normal of the other edge.
        if (n1.x == 0 && n1.y == 0) n1 = n2;
        if (n2.x == 0 && n2.y == 0) n2 = n1;
        Vec m = Normalized(n1.x + n2.x, n1.y + n2.y);
        // Moving a corner by 1 / cosHalf keeps the rim one pixel wide along both edges: a square
        // corner has 0.707 and moves 1.41 pixels. The floor of 0.35 stops sharp points from
        // growing a spike, at about 2.9 pixels.
        const float cosHalf = std::max(m.x * n1.x + m.y * n1.y, 0.35F);
        const float length = feather / cosHalf;
        // Only the alpha drops to zero; keeping the colour stops the rim from tinting as it fades.
        AddVertex(cur.x + m.x * length, cur.y + m.y * length, colorAt(shape[i].y).WithAlpha(0));
    }
    for (std::size_t i = 0; i < n; ++i) {
        const int a = ring + static_cast<int>(i);
        const int b = ring + static_cast<int>((i + 1) % n);
        const int oa = outer + static_cast<int>(i);
        const int ob = outer + static_cast<int>((i + 1) % n);
        // Two triangles fill the gap between each edge and its moved copy, and the modulo joins
        // the last corner to the first.
        indices.insert(indices.end(), {a, b, ob, a, ob, oa});
    }
    triangles += 2 * n;
}

// Fills whole output pixels, rounded outwards and without a feathered rim. The colours' alpha is
// ignored and written as 255, so RoundRect sends only opaque boxes here.
void Painter::FillRect(const ViewRect& rect, ViewColor top, ViewColor bottom) {
    // Only the part on the logical screen is drawn, so a panel as deep as the mine costs no more
    // than the screen it covers.
    const float y0 = clipToScreen ? std::max(rect.y, 0.0F) : rect.y;
    const float y1 = clipToScreen ? std::min(rect.Bottom(), letterbox.logicalHeight) : rect.Bottom();
    const float x0 = clipToScreen ? std::max(rect.x, 0.0F) : rect.x;
    const float x1 = clipToScreen ? std::min(rect.Right(), letterbox.logicalWidth) : rect.Right();
    if (y1 <= y0 || x1 <= x0) return;
    // The fill below goes straight to the renderer and not through AddVertex, so the bounds are
    // widened by hand.
    if (measuring) {
        Widen(letterbox.ToPixelX(x0), letterbox.ToPixelY(y0), letterbox.ToPixelX(x1), letterbox.ToPixelY(y1));
        return;
    }
    // Triangles batched earlier lie under this rectangle and must be drawn before it.
    Flush();
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    const float px0 = std::floor(letterbox.ToPixelX(x0));
    const float px1 = std::ceil(letterbox.ToPixelX(x1));
    if (top == bottom) {
        SDL_SetRenderDrawColor(renderer, top.r, top.g, top.b, 255);
        const float py0 = std::floor(letterbox.ToPixelY(y0));
        const SDL_FRect band{px0, py0, px1 - px0, std::ceil(letterbox.ToPixelY(y1)) - py0};
        SDL_RenderFillRectF(renderer, &band);
    } else {
        // Bands of a few output pixels each: the steps are below what the eye picks out.
        // Neighbouring bands of one colour go as one fill: each fill is a command of its own.
        const float bandHeight = 4.0F / letterbox.scale;
        float start = y0;
        ViewColor startColor{};
        for (float y = y0; y < y1; y += bandHeight) {
            const float next = std::min(y + bandHeight, y1);
            // The colour comes from the band's middle, measured over the uncut `rect`, so
            // scrolling a deep panel does not shift its gradient. For a rect 100 high at scale 2,
            // bands are 2 high and the first takes 1 / 100 of the way.
            const ViewColor c = top.Mix(bottom, std::clamp(((y + next) / 2 - rect.y) / rect.h, 0.0F, 1.0F));
            if (y == y0) startColor = c;
            if (!(c == startColor)) {
                // A run is drawn only once the colour changes, so the last one is left for the
                // call after the loop.
                FillBand(px0, px1, start, y, startColor);
                start = y;
                startColor = c;
            }
        }
        FillBand(px0, px1, start, y1, startColor);
    }
    // SDL_RenderGeometry without a texture uses the renderer's draw blend mode, so it must be back
    // to blending for the triangles that follow.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

// Rounds both ends outwards, so neighbouring bands can share a pixel row; blending is off, and the
// later band simply replaces it.
void Painter::FillBand(float px0, float px1, float y0, float y1, ViewColor color) {
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, 255);
    const float py0 = std::floor(letterbox.ToPixelY(y0));
    const SDL_FRect band{px0, py0, px1 - px0, std::ceil(letterbox.ToPixelY(y1)) - py0};
    SDL_RenderFillRectF(renderer, &band);
}

// Picks the cheapest way for the box: plain bands for opaque square corners, TallRoundRect for
// tall opaque panels, and otherwise an outline for Convex. A box without area or with both colours
// clear draws nothing.
void Painter::RoundRect(const ViewRect& rect, float radius, ViewColor top, ViewColor bottom) {
    if (rect.w <= 0 || rect.h <= 0 || (top.a == 0 && bottom.a == 0)) return;
    if (radius * letterbox.scale < 0.5F && top.a == 255 && bottom.a == 255) {
        FillRect(rect, top, bottom);
        return;
    }
    // The margin exceeds the radius, so the corners rounded at a cut edge stay off the screen.
    const ViewRect seen = OnScreen(rect, radius + 4);
    const float r = std::clamp(radius, 0.0F, std::min(seen.w, seen.h) / 2);
    // Two caps of 2 * r + 8 must fit without meeting, hence 4 * r + 16. Measuring is excluded
    // because the middle bands do not pass through AddVertex.
    if (clipToScreen && !measuring && top.a == 255 && bottom.a == 255 && seen.h * letterbox.scale > 256 &&
        seen.h > 4 * r + 16) {
        TallRoundRect(seen, r, top, bottom, rect.y, rect.Bottom());
        return;
    }
    RoundRectOutline(outline, seen, radius, CornerSegments(radius));
    // The gradient takes its range from `rect`, not from the cut `seen`, so its colours stay in
    // place while scrolling.
    Convex(outline, top, bottom, rect.y, rect.Bottom());
}

void Painter::TallRoundRect(const ViewRect& rect, float r, ViewColor top, ViewColor bottom, float y0, float y1) {
    // A tall opaque panel (a shaft's column) as triangles would cost its whole height several
    // times over in the software renderer: only its rounded ends are shapes, the long middle is
    // filled bands with a feathered strip down each side.
    const float cap = 2 * r + 8;
    // Each cap is a complete rounded box, so its inner end is rounded too. With r = 10 the top cap
    // is 28 high and narrows again from 18; the middle starts at 12 and covers that.
    RoundRectOutline(outline, {rect.x, rect.y, rect.w, cap}, r, CornerSegments(r));
    Convex(outline, top, bottom, y0, y1);
    RoundRectOutline(outline, {rect.x, rect.Bottom() - cap, rect.w, cap}, r, CornerSegments(r));
    Convex(outline, top, bottom, y0, y1);

    auto colorAt = [&](float y) { return top.Mix(bottom, std::clamp((y - y0) / (y1 - y0), 0.0F, 1.0F)); };
    // The middle is cut to two units beyond the screen, as rows further out would not be seen.
    const float midTop = std::max(rect.y + r + 2, -2.0F);
    const float midBottom = std::min(rect.Bottom() - r - 2, letterbox.logicalHeight + 2);
    if (midBottom <= midTop) return;
    const float left = letterbox.ToPixelX(rect.x);
    const float right = letterbox.ToPixelX(rect.Right());
    // The pixels whose centres lie inside, as the triangles would have filled them.
    const float px0 = std::ceil(left - 0.5F);
    const float px1 = std::ceil(right - 0.5F);
    // Whole rows let the bands meet with neither gaps nor overlaps.
    const float py0 = std::round(letterbox.ToPixelY(midTop));
    const float py1 = std::round(letterbox.ToPixelY(midBottom));
    Flush();
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    float start = py0;
    // Samples the middle of the first four-row band, as the loop does, so the first pass does not
    // see a change of colour.
    ViewColor startColor = colorAt(letterbox.ToLogicalY(std::min(py0 + 2, py1)));
    for (float y = py0; y < py1; y += 4) {
        const ViewColor c = colorAt(letterbox.ToLogicalY((y + std::min(y + 4, py1)) / 2));
        if (!(c == startColor)) {
            SDL_SetRenderDrawColor(renderer, startColor.r, startColor.g, startColor.b, 255);
            const SDL_FRect band{px0, start, px1 - px0, y - start};
            SDL_RenderFillRectF(renderer, &band);
            start = y;
            startColor = c;
        }
    }
    SDL_SetRenderDrawColor(renderer, startColor.r, startColor.g, startColor.b, 255);
    const SDL_FRect band{px0, start, px1 - px0, py1 - start};
    SDL_RenderFillRectF(renderer, &band);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

    // The indices below must belong to a blended batch, since the strips fade to clear.
    Begin(false);
    const ViewColor c0 = colorAt(letterbox.ToLogicalY(py0));
    const ViewColor c1 = colorAt(letterbox.ToLogicalY(py1));
    for (const float edge : {left, right}) {
        // The strip runs from full colour on the true edge to clear one pixel further out, which
        // softens an edge that falls between pixels.
        const float outside = edge == left ? edge - 1 : edge + 1;
        const int a = AddVertex(edge, py0, c0);
        const int b = AddVertex(edge, py1, c1);
        const int oa = AddVertex(outside, py0, c0.WithAlpha(0));
        const int ob = AddVertex(outside, py1, c1.WithAlpha(0));
        indices.insert(indices.end(), {a, b, ob, a, ob, oa});
        triangles += 2;
    }
}

ViewRect Painter::OnScreen(const ViewRect& rect, float margin) const {
    // A panel far larger than the screen (a shaft as deep as the mine) keeps only what can be
    // seen: its cut edges and rounded corners lie beyond `margin`, off the screen, and its
    // gradient still runs over the whole panel. Software triangles cost their whole extent.
    if (!clipToScreen) return rect;
    const float left = -margin;
    const float top = -margin;
    const float right = letterbox.logicalWidth + margin;
    const float bottom = letterbox.logicalHeight + margin;
    // On a 400x800 screen with margin 14, a panel from y = -1000 to 5000 is cut to -14 to 814.
    const float x0 = std::max(rect.x, left);
    const float y0 = std::max(rect.y, top);
    const float x1 = std::min(rect.Right(), right);
    const float y1 = std::min(rect.Bottom(), bottom);
    // A box wholly outside has no visible part, and cutting it would give a negative size, so it
    // is returned whole.
    if (x1 <= x0 || y1 <= y0) return rect;
    return {x0, y0, x1 - x0, y1 - y0};
}

// Draws three bands: the solid ring, a fade outside it and a fade inside it. `width` is taken
// inwards from the edge of `rect`.
void Painter::RoundRectRing(const ViewRect& rect, float radius, float width, ViewColor color) {
    if (rect.w <= 0 || rect.h <= 0 || width <= 0 || color.a == 0) return;
    const int segments = CornerSegments(radius);
    // One output pixel in logical units, 0.5 at scale 2, because the outlines are still logical
    // when they are grown.
    const float feather = 1.0F / letterbox.scale;
    const ViewRect seen = OnScreen(rect, radius + width + 4);
    RoundRectOutline(outline, seen, radius, segments);
    RoundRectOutline(outline2, seen.Inset(width), std::max(radius - width, 0.0F), segments);
    // Point i of one outline is joined to point i of the other, so both need the same number of
    // points.
    if (outline.size() != outline2.size()) return;
    // The band between the two outlines, each edge fading over one output pixel.
    const ViewColor clear = color.WithAlpha(0);
    const std::size_t n = outline.size();
    auto band = [&](const std::vector<ViewPoint>& a, const std::vector<ViewPoint>& b, ViewColor ca, ViewColor cb,
                    float growA, float growB) {
        const int baseA = static_cast<int>(vertices.size());
        const ViewRect box = seen;
        auto push = [&](const ViewPoint& p, float grow, ViewColor c) {
            // Points move along the line from the box's centre, outwards for a positive `grow` and
            // inwards for a negative one.
            const Vec out = Normalized(p.x - box.CenterX(), p.y - box.CenterY());
            AddVertex(letterbox.ToPixelX(p.x + out.x * grow), letterbox.ToPixelY(p.y + out.y * grow), c);
        };
        for (const auto& p : a)
            push(p, growA, ca);
        const int baseB = static_cast<int>(vertices.size());
        for (const auto& p : b)
            push(p, growB, cb);
        for (std::size_t i = 0; i < n; ++i) {
            const int a0 = baseA + static_cast<int>(i);
            const int a1 = baseA + static_cast<int>((i + 1) % n);
            const int b0 = baseB + static_cast<int>(i);
            const int b1 = baseB + static_cast<int>((i + 1) % n);
            indices.insert(indices.end(), {a0, a1, b1, a0, b1, b0});
        }
        triangles += 2 * n;
    };
    // `band` adds its own vertices each time, so nothing needs restoring when the next Begin
    // flushes the solid ring.
    Begin(color.a == 255);
    band(outline, outline2, color, color, 0, 0);
    Begin(false);
    // The same outline serves as both edges: one copy is moved by a pixel and clear, the other
    // stays in place with full colour.
    band(outline, outline, clear, color, feather, 0);
    band(outline2, outline2, color, clear, 0, -feather);
}

// Fills the box in the full colour and fades it to clear over `blur` around it. Everything is
// blended, so fill and fade share one batch and one inner ring.
void Painter::Shadow(const ViewRect& rect, float radius, float blur, ViewColor color) {
    if (rect.w <= 0 || rect.h <= 0 || color.a == 0) return;
    const int segments = std::max(CornerSegments(radius + blur), 3);
    const ViewRect seen = OnScreen(rect, radius + blur + 4);
    RoundRectOutline(outline, seen, radius, segments);
    const ViewRect wide{seen.x - blur, seen.y - blur, seen.w + 2 * blur, seen.h + 2 * blur};
    // Adding `blur` to the radius as well keeps the corner centres the same for both outlines, so
    // the fade is equally wide round the corners.
    RoundRectOutline(outline2, wide, radius + blur, segments);
    if (outline.size() != outline2.size()) return;
    const std::size_t n = outline.size();
    Begin(false);
    const int inner = static_cast<int>(vertices.size());
    for (const auto& p : outline)
        AddVertex(letterbox.ToPixelX(p.x), letterbox.ToPixelY(p.y), color);
    Strip(inner, n);
    const int outer = static_cast<int>(vertices.size());
    for (const auto& p : outline2)
        AddVertex(letterbox.ToPixelX(p.x), letterbox.ToPixelY(p.y), color.WithAlpha(0));
    for (std::size_t i = 0; i < n; ++i) {
        const int a = inner + static_cast<int>(i);
        const int b = inner + static_cast<int>((i + 1) % n);
        const int oa = outer + static_cast<int>(i);
        const int ob = outer + static_cast<int>((i + 1) % n);
        indices.insert(indices.end(), {a, b, ob, a, ob, oa});
    }
    triangles += 2 * n;
}

// Takes 0.7 corners per output pixel of the larger radius, so 45 pixels give 31, within 8 to 48.
// Two different colours are shaded from the centre out to the rim.
void Painter::Ellipse(float cx, float cy, float rx, float ry, ViewColor inner, ViewColor outer) {
    if (rx <= 0 || ry <= 0 || (inner.a == 0 && outer.a == 0)) return;
    // Enough corners that the rim looks round at its size on screen, and no more.
    const int segments = std::clamp(static_cast<int>(std::max(rx, ry) * letterbox.scale * 0.7F), 8, 48);
    // Without shading no centre corner is needed, so Convex can cut the shape into thin slices and
    // use an opaque batch.
    if (inner == outer) {
        outline.clear();
        for (int i = 0; i < segments; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
            outline.push_back({cx + std::cos(a) * rx, cy + std::sin(a) * ry});
        }
        Convex(outline, inner, inner, 0, 0);
        return;
    }
    // A colour running out from the centre needs the centre as a corner of every triangle.
    Begin(false);
    const float feather = 1.0F;
    const int center = AddVertex(letterbox.ToPixelX(cx), letterbox.ToPixelY(cy), inner);
    const int ring = static_cast<int>(vertices.size());
    const float prx = rx * letterbox.scale;
    const float pry = ry * letterbox.scale;
    const float pcx = letterbox.ToPixelX(cx);
    const float pcy = letterbox.ToPixelY(cy);
    for (int i = 0; i < segments; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        AddVertex(pcx + std::cos(a) * prx, pcy + std::sin(a) * pry, outer);
    }
    const int rim = static_cast<int>(vertices.size());
    // A rim that is already clear, as in a Glow, has nothing to fade. The index loop tests the
    // same condition, so missing rim vertices are never referred to.
    if (outer.a > 0) {
        for (int i = 0; i < segments; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
            AddVertex(pcx + std::cos(a) * (prx + feather), pcy + std::sin(a) * (pry + feather), outer.WithAlpha(0));
        }
    }
    for (int i = 0; i < segments; ++i) {
        const int a = ring + i;
        const int b = ring + (i + 1) % segments;
        indices.insert(indices.end(), {center, a, b});
        if (outer.a > 0) {
            const int oa = rim + i;
            const int ob = rim + (i + 1) % segments;
            indices.insert(indices.end(), {a, b, ob, a, ob, oa});
        }
    }
    triangles += (outer.a > 0 ? 3 : 1) * static_cast<std::size_t>(segments);
}

void Painter::Glow(float cx, float cy, float r, ViewColor color) { Ellipse(cx, cy, r, r, color, color.WithAlpha(0)); }

// The points must form a convex shape, in either direction round, because Convex finds its outside
// from a single edge.
void Painter::Polygon(const ViewPoint* points, std::size_t count, ViewColor color) {
    if (count < 3 || color.a == 0) return;
    outline.assign(points, points + count);
    Convex(outline, color, color, 0, 0);
}

// The outline is a half circle round the end point and then one round the start; the edges between
// them are the straight sides. When both points coincide atan2 gives 0 and the result is a round
// dot.
void Painter::Capsule(float x0, float y0, float x1, float y1, float radius, ViewColor color) {
    if (radius <= 0 || color.a == 0) return;
    const float angle = std::atan2(y1 - y0, x1 - x0);
    const int segments = std::clamp(static_cast<int>(radius * letterbox.scale * 0.5F), 2, 10);
    outline.clear();
    for (int i = 0; i <= segments; ++i) {
        // For a line running right the angle is 0, so this arc goes from -90 to 90 degrees and the
        // next from 90 to 270.
        const float a = angle - 0.5F * kPi + kPi * static_cast<float>(i) / static_cast<float>(segments);
        outline.push_back({x1 + std::cos(a) * radius, y1 + std::sin(a) * radius});
    }
    for (int i = 0; i <= segments; ++i) {
        const float a = angle + 0.5F * kPi + kPi * static_cast<float>(i) / static_cast<float>(segments);
        outline.push_back({x0 + std::cos(a) * radius, y0 + std::sin(a) * radius});
    }
    Convex(outline, color, color, 0, 0);
}

// While measuring, the batch is dropped undrawn, its bounds having been noted as vertices were
// added. `batchOpaque` stays as it is, and the next Begin compares against it.
void Painter::Flush() {
    if (!indices.empty() && !measuring) {
        if (batchOpaque) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
        if (batchOpaque) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }
    vertices.clear();
    indices.clear();
}

} // namespace app
