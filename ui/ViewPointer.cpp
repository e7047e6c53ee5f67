#include "ui/ViewPointer.h"

#include <cmath>

#include "ui/GUIButton.h"
#include "ui/ViewTree.h"

void ViewPointer::Down(const ViewTree& tree, float x, float y) {
    // A release that never came (the window lost the pointer) lets go of the old press first.
    if (pressedButton) pressedButton->Release();
    Forget();
    down = true;
    downX = x;
    downY = y;
    lastY = y;
    wandered = false;
    frame.down = true;
    frame.held = true;
    frame.x = x;
    frame.y = y;

    if (const std::int32_t area = tree.ScrollAreaAt(x, y); area >= 0) {
        scrollId = tree.Area(static_cast<std::size_t>(area)).id;
        scrollFrom = tree.ScrollOffset(scrollId);
    }

    const ViewTree::Hit hit = tree.HitTest(x, y);
    // The mine's button under an interface element is told the interface took the press.
    if (hit.overInterface && hit.worldButton >= 0) {
        if (GUIButton* covered = tree[static_cast<std::size_t>(hit.worldButton)].button) covered->Press(true);
    }
    if (hit.button < 0) return;
    const ViewNode& node = tree[static_cast<std::size_t>(hit.button)];
    pressedButton = node.button;
    pressedClick = node.onClick;
    pressedId = node.id;
    pressedInterface = node.interface;
    // An interface element's own game button is not under the interface: it is the interface.
    if (pressedButton) pressedButton->Press(false);
}

void ViewPointer::Move(float x, float y) {
    if (!down) return;
    if (!wandered && std::hypot(x - downX, y - downY) > kTapSlop) {
        wandered = true;
        // A row's button under a finger that drags the list lets go at once, not at the release.
        if (!scrollId.empty() && pressedButton) {
            pressedButton->Release();
            pressedButton = nullptr;
            pressedClick = nullptr;
        }
    }
    lastY = y;
    frame.x = x;
    frame.y = y;
}

void ViewPointer::Up(const ViewTree& tree, float x, float y) {
    if (!down) return;
    Move(x, y);
    down = false;
    frame.up = true;
    frame.held = false;

    GUIButton* button = pressedButton;
    auto click = std::move(pressedClick);
    const bool interface = pressedInterface;
    const std::string id = std::move(pressedId);
    pressedButton = nullptr;
    pressedClick = nullptr;
    pressedId.clear();
    scrollId.clear();
    if (button) button->Release();
    if (wandered || (!button && !click)) return;

    const ViewTree::Hit hit = tree.HitTest(x, y);
    if (hit.button < 0) return;
    const ViewNode& node = tree[static_cast<std::size_t>(hit.button)];
    const bool same = button ? node.button == button : (!id.empty() && node.id == id);
    if (!same || node.interface != interface) return;
    if (button) {
        button->Click(false);
    } else {
        click();
    }
}

void ViewPointer::Forget() {
    pressedButton = nullptr;
    pressedClick = nullptr;
    pressedId.clear();
    scrollId.clear();
    down = false;
}

FlyCam::Pointer ViewPointer::TakeFrame() {
    FlyCam::Pointer now = frame;
    frame.down = false;
    frame.up = false;
    frame.held = down;
    return now;
}
