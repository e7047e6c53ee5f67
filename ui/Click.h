#pragma once
// The small burst drawn where the player taps the mine: a ring that opens and fades under the
// finger. Only a short press is a tap; a press held longer shows nothing.

#include <cstdint>
#include <vector>

#include "engine/Geometry.h"
#include "ui/FlyCam.h"

class ViewCamera;
class ViewTree;

// The code's Click is the tap effect. It is looks only: it reads the pointer the camera drag
// reads and changes nothing in the game.
class Click {
public:
    // One effect of the pool. It stands in the world where the tap was, so it stays on its spot
    // while the camera moves.
    struct Effect {
        engine::Vector3 position;
        float age = 0;
        bool active = false;
    };

    // Seconds one effect plays.
    static constexpr float kDuration = 0.4F;

    // Follows one frame of the pointer: the effects age, and a release after a press shorter than
    // `touchTime` places one where the pointer went up.
    void Update(float delta, const FlyCam::Pointer& pointer, const ViewCamera& camera);
    // Lays out the effects that play, as things in the mine (under every popup and button).
    void Build(ViewTree& tree, const ViewCamera& camera) const;
    // Ends every effect and any press in progress: the mine they were in has gone.
    void Clear();

    const std::vector<Effect>& Pool() const { return pool; }
    std::int32_t Playing() const;

    // The longest press, in seconds, that still counts as a tap.
    float touchTime = 0.3F;

private:
    void Place(engine::Vector3 position);

    bool touch = false;
    // Seconds the current press has lasted.
    float time = 0;
    // Reused once their effect has played; grows while taps come faster than effects end.
    std::vector<Effect> pool;
};
