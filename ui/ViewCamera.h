#pragma once
// The main camera over the mine: an orthographic view that maps world units to the screen's
// logical pixels and back.

#include "engine/Geometry.h"
#include "ui/ViewNode.h"

// A point on the screen in logical pixels.
struct ViewPoint {
    float x = 0, y = 0;
};

// Looks at the world from `position` (the world point at the screen's centre) with a visible
// half-height of `orthographicSize` world units; the screen is `screenWidth` x `screenHeight`
// logical pixels with y down, the world has y up.
class ViewCamera {
public:
    ViewCamera(float screenWidth, float screenHeight, float orthographicSize);

    float ScreenWidth() const { return screenWidth; }
    float ScreenHeight() const { return screenHeight; }
    float Aspect() const { return screenWidth / screenHeight; }
    float PixelsPerUnit() const { return screenHeight / (2 * orthographicSize); }

    ViewPoint WorldToScreen(engine::Vector3 world) const;
    // On the camera's plane (z of the camera's position).
    engine::Vector3 ScreenToWorld(float x, float y) const;
    // The screen rectangle of a world box given by two corners in any order.
    ViewRect WorldRect(float x0, float y0, float x1, float y1) const;
    // The world heights at the top and the bottom of the screen.
    float TopWorldY() const { return position.y + orthographicSize; }
    float BottomWorldY() const { return position.y - orthographicSize; }

    engine::Vector3 position;
    float orthographicSize;

private:
    float screenWidth;
    float screenHeight;
};
