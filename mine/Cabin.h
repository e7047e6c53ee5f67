#pragma once
// How full the elevator's cabin looks: the ore picture inside it grows with the load.

#include "engine/SceneObjects.h"

// The code's Cabin is the elevator's car that rides the cable down the shafts.
class Cabin {
public:
    // Takes the ore picture's full height as the scene built it; later calls keep the first
    // size, so a cabin shown empty never forgets how tall it is when full.
    void Start();
    // Shows the cabin `value` (0 to 1) full. A sliver of ore is drawn at one fifth, so a cabin
    // that holds anything at all looks loaded.
    void Fill(float value);

    // The ore inside the cabin; its fill and height follow the load, its width never changes.
    engine::Image mineral;
    // The ore picture's full height.
    float spriteSize = 1;

private:
    bool started = false;
};
