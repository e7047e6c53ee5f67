#pragma once
// The pictures that tell the three mines apart: each mine's shaft room (its rock and the ore in
// it), its crate and cabin loads, its falling ore, and the glints on the rock faces.

#include <string>

#include "ui/ViewNode.h"

namespace app {

class Painter;

// Draws the mineral pictures by name: "GoldRoom", "DiamondCrate", "RubyOnCabin",
// "GoldCollect" and so on for every mine, and "spark".
class MineralPainter {
public:
    // Draws `node.picture` into `rect` (logical pixels) in the node's colours and fill; false,
    // drawing nothing, when the name is not one of these pictures.
    static bool Draw(Painter& painter, const ViewNode& node, const ViewRect& rect);
    static bool Known(const std::string& picture);
};

} // namespace app
