#pragma once
// The game's pictures, drawn by code from a few shapes each: coins, gems, crates, the cabin, the
// headframe, the warehouse, rock faces, icons.

#include "ui/ViewNode.h"

namespace app {

class Painter;

// Draws an image node's named picture into a rectangle, in the node's two colours and fill.
class PicturePainter {
public:
    // Draws `node.picture` into `rect` (logical pixels); an unknown name draws a plain tile so a
    // missing picture shows up instead of vanishing.
    static void Draw(Painter& painter, const ViewNode& node, const ViewRect& rect);
    // Whether the picture has its own drawing.
    static bool Known(const std::string& picture);
};

} // namespace app
