#pragma once
// Room for a notch at the top of a phone's screen: the bars at the top move down by 70 interface
// units. A desktop window has no notch, so nothing calls it; a layout for such a screen may.

#include <vector>

#include "ui/ViewNode.h"

class RabbitEarFix {
public:
    static constexpr float kShift = 70;
    // The bars to move, as the layout gives them.
    std::vector<ViewRect*> menuBars;

    void Fixed() {
        for (ViewRect* bar : menuBars)
            if (bar) bar->y += kShift;
    }
};
