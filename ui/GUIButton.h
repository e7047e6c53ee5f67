#pragma once
// The tappable button in the world (a station's level, manager and appoint buttons, a barrier's
// offers): grows while pressed, runs its click handlers, and can be switched dead.

#include <functional>
#include <vector>

#include "engine/Geometry.h"

class GUIButton {
public:
    using Handler = std::function<void()>;

    // `pointerOverInterface`: the hit test of the on-screen interface found an element at the
    // pointer, which then takes the touch instead of the world.
    void Press(bool pointerOverInterface);
    void Release();
    // A press and release on this button. A dead button delivers no clicks.
    void Click(bool pointerOverInterface);

    void Interactable(bool value);
    bool IsInteractable() const { return interactable; }
    const engine::Vector3& LocalScale() const { return localScale; }

    std::vector<Handler> onClicked;
    std::vector<Handler> onEnabled;
    std::vector<Handler> onDisable;

private:
    static void Run(const std::vector<Handler>& handlers);

    bool interactable = true;
    engine::Vector3 localScale{1, 1, 1};
};
