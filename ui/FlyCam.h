#pragma once
// The one-finger camera drag of the mine: a press held for a moment starts dragging the camera up
// and down between two heights; popups switch it off while they show.

#include "engine/Geometry.h"

class ViewCamera;

// Moves the main camera after the primary pointer. One per scene, over that scene's camera.
class FlyCam {
public:
    // The primary pointer in one frame, in logical screen pixels.
    struct Pointer {
        bool down = false; // went down during this frame
        bool held = false; // is down at the end of this frame
        bool up = false;   // went up during this frame
        float x = 0, y = 0;
    };

    // The live camera control of the running scene, or nullptr; popups switch dragging off
    // through it.
    static FlyCam* instance;

    // The camera must outlive the control.
    explicit FlyCam(ViewCamera& camera);
    ~FlyCam();
    FlyCam(const FlyCam&) = delete;
    FlyCam& operator=(const FlyCam&) = delete;

    // Sizes the camera for its screen: tall phone screens keep the visible width `cameraFixed`
    // (half of it each side), 4:3 and 16:10 screens get the 16:9 size.
    void Start();
    // One frame: waits out the press, drags while held, lets go on release, and eases the camera
    // toward where the drag left it. Does nothing at all while dragging is off.
    void Update(float deltaSeconds, const Pointer& pointer);
    // Moves the target by `worldUnits` (up positive) within the limits, as the mouse wheel does;
    // ignored while dragging is off.
    void Scroll(float worldUnits);

    // Switching dragging off also lets go of a drag under way; the target stays.
    void CanDrag(bool value);
    bool CanDrag() const { return canDrag; }
    bool OnDrag() const { return onDrag; }
    float Timer() const { return timer; }
    engine::Vector3 Target() const { return target; }
    engine::Vector3 TouchPosition() const { return touchPosition; }
    engine::Vector3 Offset() const { return offset; }

    // Set with the scene.
    float dragSpeed = 1;
    // Follow rate: the camera covers this fraction of the way to its target per second of frame
    // time (capped at the whole way).
    float smoothTime = 10;
    // Half the visible width, in world units.
    float cameraFixed = 4.5F;
    // Seconds a press must last before it drags; shorter presses are taps.
    float pressedTime = 0.1F;
    // The lowest and highest camera heights.
    float minPosition = -100;
    float maxPosition = 0;

private:
    void Reset();
    float Clamp(float height) const;

    ViewCamera& camera;
    bool canDrag = true;
    bool onDrag = false;
    float timer = 0;
    engine::Vector3 touchPosition;
    engine::Vector3 offset;
    engine::Vector3 target;
};
