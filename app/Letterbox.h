#pragma once
// Where the phone-shaped logical screen sits in a window of any size: scaled to fit whole, centred,
// with bars on the sides that do not match its shape.

namespace app {

// Maps between the window's pixels and the logical screen the layouts are made for.
struct Letterbox {
    float scale = 1;
    float offsetX = 0;
    float offsetY = 0;
    float logicalWidth = 0;
    float logicalHeight = 0;

    // The largest uniform scale at which the logical screen fits the output, centred.
    static Letterbox Fit(float logicalWidth, float logicalHeight, float outputWidth, float outputHeight);

    float ToPixelX(float x) const { return offsetX + x * scale; }
    float ToPixelY(float y) const { return offsetY + y * scale; }
    float ToLogicalX(float px) const { return (px - offsetX) / scale; }
    float ToLogicalY(float py) const { return (py - offsetY) / scale; }
};

} // namespace app
