#pragma once
// The one yes/no question of a scene: it asks before super cash is spent, and runs what was asked
// about only when the player says yes.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/SceneObjects.h"
#include "ui/GUIButton.h"

// Holds the pending question and its action. While it shows, the camera is not dragged, so the
// player's tap lands on the dialog and not on the mine behind it.
class Confirm {
public:
    // The live dialog of the running scene, or nullptr.
    static Confirm* instance;

    Confirm();
    ~Confirm();
    // The buttons' handlers point at this dialog.
    Confirm(const Confirm&) = delete;
    Confirm& operator=(const Confirm&) = delete;

    // Asks `text`; a yes runs `action`. A question still open is replaced: only the latest
    // action can run.
    void ShowConfirm(std::function<void()> action, std::string_view text);
    // The yes button: runs the pending action once, then closes. Nothing while no question shows.
    void ApplyConfirm();
    // The no button (and closing every popup): forgets the action and closes.
    void CloseConfirm();

    bool IsShowing() const { return isShowing; }

    // What the front-end draws: the question and the dialog, with its two buttons.
    engine::Label content;
    engine::Transform confirmPopup{.position = {}, .yaw = 0, .localScale = {1, 1, 1}, .active = false};
    GUIButton yesButton;
    GUIButton noButton;

    // Switches the camera's dragging; set with the scene (the screen controller holds the switch).
    std::function<void(bool)> setCanDrag;

private:
    void CanDrag(bool value) const;

    bool isShowing = false;
    std::function<void()> confirm;
    // Counts the questions asked, so an action that asks a new question keeps it open.
    std::uint64_t asked = 0;
};
