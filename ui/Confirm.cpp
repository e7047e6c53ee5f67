/*
 * Carries one question from asking to answer. Showing it stores the action and stops camera
 * dragging; both buttons end in the same close, which drops the action and allows dragging again.
 */
#include "ui/Confirm.h"

#include <utility>

Confirm* Confirm::instance = nullptr;

Confirm::Confirm() {
    instance = this;
    yesButton.onClicked.push_back([this] { ApplyConfirm(); });
    noButton.onClicked.push_back([this] { CloseConfirm(); });
}

Confirm::~Confirm() {
    if (instance == this) instance = nullptr;
}

void Confirm::ShowConfirm(std::function<void()> action, std::string_view text) {
    content.text.assign(text);
    confirm = std::move(action);
    confirmPopup.active = true;
    CanDrag(false);
    isShowing = true;
    ++asked;
}

void Confirm::ApplyConfirm() {
    if (!isShowing) return;
    // Taken out first: a second tap of yes must not spend twice.
    std::function<void()> action = std::exchange(confirm, {});
    const std::uint64_t question = asked;
    if (action) action();
    // An action that asks again raises the count, say from 1 to 2, and closing here would wipe
    // that new question.
    if (asked == question) CloseConfirm();
}

void Confirm::CloseConfirm() {
    confirm = {};
    confirmPopup.active = false;
    CanDrag(true);
    isShowing = false;
}

void Confirm::CanDrag(bool value) const {
    if (setCanDrag) setCanDrag(value);
}
