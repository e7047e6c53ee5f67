#include "ui/GUIButton.h"

void GUIButton::Run(const std::vector<Handler>& handlers) {
    // A handler may add handlers (the tutorial does); run the ones present when the event began.
    auto copy = handlers;
    for (const auto& handler : copy)
        if (handler) handler();
}

void GUIButton::Press(bool pointerOverInterface) {
    if (pointerOverInterface || !interactable) return;
    localScale = {1.1F, 1.1F, 0.0F};
}

void GUIButton::Release() { localScale = {1, 1, 1}; }

void GUIButton::Click(bool pointerOverInterface) {
    if (pointerOverInterface || !interactable) return;
    localScale = {1, 1, 1};
    Run(onClicked);
}

void GUIButton::Interactable(bool value) {
    if (value == interactable) return;
    interactable = value;
    Run(value ? onEnabled : onDisable);
}
