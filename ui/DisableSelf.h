#pragma once
// A piece that hides itself when its animation says so: a burst or a flash whose last frame
// takes it off the screen.

#include "engine/SceneObjects.h"

class DisableSelf {
public:
    explicit DisableSelf(engine::Transform& object_) : object(object_) {}
    void Disable() { object.active = false; }

private:
    engine::Transform& object;
};
