#pragma once
// The workers drawn by code: miners, the elevator operator, transporters and managers, each in
// the colours of its skin and moving by its animation clip.

#include "ui/ViewNode.h"

namespace app {

class Painter;

// Draws a figure node: a little worker standing in its rectangle with its feet on the bottom edge.
class FigurePainter {
public:
    static void Draw(Painter& painter, const ViewNode& node, const ViewRect& rect);
};

} // namespace app
