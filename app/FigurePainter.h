#pragma once
// The workers drawn by code: miners, the elevator operator, transporters and managers, each in
// the colours of its skin and moving by its animation clip.

#include <string_view>

#include "ui/ViewNode.h"

namespace app {

class Painter;

// Draws a figure node: a little worker standing in its rectangle with its feet on the bottom edge.
class FigurePainter {
public:
    static void Draw(Painter& painter, const ViewNode& node, const ViewRect& rect);
    // The seconds after which every motion of `clip` comes round again.
    static float Cycle(std::string_view clip);
    // The poses of a cycle of `clip` worth drawing: a worker shows the one nearest its time, so
    // the same few pictures come back round after round.
    static int Poses(std::string_view clip);
};

} // namespace app
