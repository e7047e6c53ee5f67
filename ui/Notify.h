#pragma once
// The one notice banner of a scene: a short text that slides in and fades, used for refusals
// ("Not enough cash.") and confirmations.

#include <string_view>

#include "engine/SceneObjects.h"

class Notify {
public:
    static constexpr std::string_view animationClip = "Notification";

    // Shows the text, restarting the banner's animation so a second notice in a row is seen too.
    void ShowNotification(std::string_view text);

    engine::Label label;
    engine::Animator animator;
};
