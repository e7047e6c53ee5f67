/*
 * Converts between world units and screen pixels around the camera's position, which lands at the
 * screen's centre. Both directions share one scale, taken from the screen's height, and both flip
 * y. The constructor refuses sizes that would make that scale zero, negative or not finite.
 */
#include "ui/ViewCamera.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

ViewCamera::ViewCamera(float screenWidth_, float screenHeight_, float orthographicSize_)
    : orthographicSize(orthographicSize_), screenWidth(screenWidth_), screenHeight(screenHeight_) {
    // Written as a negated test so that NaN, which fails every comparison, is refused too.
    if (!(screenWidth > 0) || !(screenHeight > 0) || !std::isfinite(screenWidth) || !std::isfinite(screenHeight))
        throw std::invalid_argument("ViewCamera: the screen size must be positive");
    if (!(orthographicSize > 0) || !std::isfinite(orthographicSize))
        throw std::invalid_argument("ViewCamera: the orthographic size must be positive");
}

ViewPoint ViewCamera::WorldToScreen(engine::Vector3 world) const {
    const float ppu = PixelsPerUnit();
    return {screenWidth / 2 + (world.x - position.x) * ppu, screenHeight / 2 - (world.y - position.y) * ppu};
}

engine::Vector3 ViewCamera::ScreenToWorld(float x, float y) const {
    const float ppu = PixelsPerUnit();
    return {position.x + (x - screenWidth / 2) / ppu, position.y - (y - screenHeight / 2) / ppu, position.z};
}

ViewRect ViewCamera::WorldRect(float x0, float y0, float x1, float y1) const {
    // World y points up, so the larger y gives the screen's top edge; this pairing keeps the width
    // and height from going negative.
    const ViewPoint a = WorldToScreen({std::min(x0, x1), std::max(y0, y1), 0});
    const ViewPoint b = WorldToScreen({std::max(x0, x1), std::min(y0, y1), 0});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}
