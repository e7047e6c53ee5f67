#include "ui/Notify.h"

#include <string>

void Notify::ShowNotification(std::string_view text) {
    label.text.assign(text);
    // Play starts the clip from its beginning even while it is still playing.
    animator.Play(std::string(animationClip));
}
