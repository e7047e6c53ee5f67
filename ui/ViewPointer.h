#pragma once
// Turns the primary pointer (mouse or finger) into taps on the buttons of the layout on screen,
// and into the per-frame pointer the camera drag follows.

#include <functional>
#include <string>
#include <string_view>

#include "ui/FlyCam.h"

class GUIButton;
class ViewTree;

// Routes pointer presses and releases, in logical screen pixels, to the buttons of the frame the
// player sees. A press over an interface element never reaches the mine's buttons under it; a
// press that wanders off (a drag) taps nothing, and one begun in a scroll area drags its content.
class ViewPointer {
public:
    // How far (logical pixels) a press may wander and still count as a tap.
    static constexpr float kTapSlop = 14;

    void Down(const ViewTree& tree, float x, float y);
    void Move(float x, float y);
    // Taps the button the press began on when the pointer is released over it without wandering.
    void Up(const ViewTree& tree, float x, float y);
    // Drops the press without touching its button: the button's scene has gone away.
    void Forget();

    // The pointer as the camera sees it for one frame; the press and release edges are handed
    // out once.
    FlyCam::Pointer TakeFrame();
    bool IsDown() const { return down; }

    // The scroll area the press drags, once it has wandered far enough to be a drag; empty
    // otherwise.
    std::string_view DraggedArea() const { return down && wandered ? std::string_view(scrollId) : std::string_view(); }
    // Where the drag has slid that area to: the content follows the pointer.
    float DragOffset() const { return scrollFrom - (lastY - downY); }

private:
    bool down = false;
    float downX = 0, downY = 0;
    float lastY = 0;
    bool wandered = false;
    // The scroll area the press began in and its offset then.
    std::string scrollId;
    float scrollFrom = 0;
    // The button the press began on: a game button, or an interface callback known by its id.
    GUIButton* pressedButton = nullptr;
    std::function<void()> pressedClick;
    std::string pressedId;
    bool pressedInterface = false;
    FlyCam::Pointer frame;
};
