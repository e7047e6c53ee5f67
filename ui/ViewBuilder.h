#pragma once
// What every screen and popup of the front-end is: something that adds its nodes to the frame's
// layout from the state it shows.

class ViewCamera;
class ViewTree;

// Lays out one screen or popup each frame. Builders only read the game's state; taps come back
// through the buttons they put in the layout.
class ViewBuilder {
public:
    virtual ~ViewBuilder() = default;

    // Adds this frame's nodes. `time` is the presentation clock in seconds, for looks that move
    // by themselves (a walk cycle, a pulsing hint); it never feeds back into the game.
    virtual void Build(ViewTree& tree, const ViewCamera& camera, double time) = 0;
    // True while it shows something modal (an open popup): the mine is not dragged meanwhile.
    virtual bool Modal() const { return false; }
};
