#pragma once
// The little drawing kit the game's pictures are made with: a picture is laid out in the unit
// square of its frame and drawn from polygons, round strokes and arcs. Also the crate and the
// cabin, which every mine fills with its own ore.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "app/Painter.h"
#include "ui/ViewCamera.h"
#include "ui/ViewNode.h"

namespace app {

// Maps the unit square of a picture (u to the right, v up, both 0 to 1) onto its rectangle.
struct PictureFrame {
    ViewRect rect;
    float X(float u) const { return rect.x + u * rect.w; }
    float Y(float v) const { return rect.Bottom() - v * rect.h; }
    ViewPoint P(float u, float v) const { return {X(u), Y(v)}; }
    // A length given in heights of the picture.
    float H(float v) const { return v * rect.h; }
    float W(float u) const { return u * rect.w; }
    ViewRect R(float u0, float v0, float u1, float v1) const {
        return {X(std::min(u0, u1)), Y(std::max(v0, v1)), W(std::fabs(u1 - u0)), H(std::fabs(v1 - v0))};
    }
    // Widths of the picture that make `v` heights, so round things stay round in any frame.
    float Across(float v) const { return v * rect.h / rect.w; }
};

// Where a rock face is broken into boulders (u, v, radius in picture heights) and where its ore
// shows (u, v): every face, whatever its mine, is laid out alike.
inline constexpr std::array<std::array<float, 3>, 6> kFaceStones{{{0.2F, 0.85F, 0.16F},
                                                                  {0.65F, 0.7F, 0.2F},
                                                                  {0.3F, 0.45F, 0.18F},
                                                                  {0.75F, 0.3F, 0.17F},
                                                                  {0.25F, 0.12F, 0.14F},
                                                                  {0.8F, 0.95F, 0.12F}}};
inline constexpr std::array<std::array<float, 2>, 7> kFaceOre{
    {{0.35F, 0.78F}, {0.7F, 0.58F}, {0.18F, 0.52F}, {0.5F, 0.33F}, {0.82F, 0.18F}, {0.3F, 0.2F}, {0.62F, 0.9F}}};

// A filled polygon through points of the unit square.
template <std::size_t N>
void Poly(Painter& p, const PictureFrame& f, const std::array<ViewPoint, N>& unit, ViewColor c) {
    std::array<ViewPoint, N> points{};
    for (std::size_t i = 0; i < N; ++i)
        points[i] = f.P(unit[i].x, unit[i].y);
    p.Polygon(points.data(), N, c);
}

// A stroke with round ends from (u0, v0) to (u1, v1), `radius` picture heights thick each side.
void Line(Painter& p, const PictureFrame& f, float u0, float v0, float u1, float v1, float radius, ViewColor c);

// An arc of short round strokes around (u, v), `r` picture heights from it, angles in degrees
// counter-clockwise from +u.
void Arc(Painter& p, const PictureFrame& f, float u, float v, float r, float from, float to, float width, ViewColor c);

// A wooden ore crate in the lower 0.72 of the frame, drawn over the load heaped in it.
void CrateBoards(Painter& p, const PictureFrame& f);
// The elevator's steel cabin: its back and dark inside go under the load, its bars and rims over
// it.
void CabinBack(Painter& p, const PictureFrame& f);
void CabinFront(Painter& p, const PictureFrame& f);

} // namespace app
