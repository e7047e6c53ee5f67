/*
 * Turns unit-square coordinates into Painter calls: a stroke becomes one capsule, an arc a chain
 * of strokes, and the crate and cabin are stacks of panels and strokes in which later shapes cover
 * earlier ones. CabinBack and CabinFront are a pair, with the caller drawing the load between
 * them. Nothing is remembered between calls.
 */
#include "app/PictureFrame.h"

namespace app {

namespace {

constexpr float kPi = 3.14159265358979F;
constexpr ViewColor kWood{190, 128, 66, 255};
constexpr ViewColor kWoodDark{120, 74, 38, 255};
constexpr ViewColor kSteel{150, 150, 160, 255};
constexpr ViewColor kSteelDark{80, 78, 90, 255};

} // namespace

void Line(Painter& p, const PictureFrame& f, float u0, float v0, float u1, float v1, float radius, ViewColor c) {
    p.Capsule(f.X(u0), f.Y(v0), f.X(u1), f.Y(v1), f.H(radius), c);
}

void Arc(Painter& p, const PictureFrame& f, float u, float v, float r, float from, float to, float width, ViewColor c) {
    // Six chords whatever the sweep: 100 degrees gives strokes of about 16.7 degrees, whose round
    // ends cover the joints.
    const int steps = 6;
    for (int i = 0; i < steps; ++i) {
        const float a0 = (from + (to - from) * static_cast<float>(i) / steps) * kPi / 180;
        const float a1 = (from + (to - from) * static_cast<float>(i + 1) / steps) * kPi / 180;
        // Only the u offsets go through Across, since u counts widths and v counts heights.
        Line(p, f, u + std::cos(a0) * f.Across(r), v + std::sin(a0) * r, u + std::cos(a1) * f.Across(r),
             v + std::sin(a1) * r, width, c);
    }
}

void CrateBoards(Painter& p, const PictureFrame& f) {
    p.RoundRect(f.R(0.0F, 0.0F, 1.0F, 0.72F), f.H(0.06F), kWood, kWoodDark);
    for (float v : {0.24F, 0.48F})
        p.RoundRect(f.R(0.03F, v - 0.02F, 0.97F, v + 0.02F), 0, kWoodDark, kWoodDark);
    for (float u : {0.0F, 0.88F})
        p.RoundRect(f.R(u, 0.0F, u + 0.12F, 0.72F), f.H(0.03F), kWoodDark, kWoodDark);
    Line(p, f, 0.14F, 0.06F, 0.86F, 0.66F, 0.035F, kWoodDark.WithAlpha(200));
    // The 1.5 is in logical pixels, so this rim does not thicken with the frame.
    p.RoundRectRing(f.R(0.0F, 0.0F, 1.0F, 0.72F), f.H(0.06F), 1.5F, {70, 40, 20, 255});
}

void CabinBack(Painter& p, const PictureFrame& f) {
    p.Shadow(f.R(0.02F, -0.02F, 0.98F, 0.96F), f.H(0.06F), f.H(0.06F), {0, 0, 0, 90});
    p.RoundRect(f.R(0.0F, 0.0F, 1.0F, 0.9F), f.H(0.05F), kSteel, kSteelDark);
    p.RoundRect(f.R(0.08F, 0.07F, 0.92F, 0.82F), f.H(0.03F), {58, 50, 52, 255}, {40, 34, 36, 255});
}

void CabinFront(Painter& p, const PictureFrame& f) {
    for (float u : {0.3F, 0.5F, 0.7F})
        Line(p, f, u, 0.07F, u, 0.82F, 0.014F, {200, 200, 210, 170});
    p.RoundRect(f.R(-0.05F, 0.86F, 1.05F, 1.0F), f.H(0.04F), kSteel.Scaled(1.1F), kSteelDark);
    p.RoundRect(f.R(-0.02F, 0.0F, 1.02F, 0.08F), f.H(0.03F), kSteel, kSteelDark);
}

} // namespace app
