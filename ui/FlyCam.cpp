/*
 * Turns pointer frames into a vertical camera drag. A press starts a countdown, its end starts the
 * drag, and the drag sets a target height. The camera eases toward that target even after release.
 */
#include "ui/FlyCam.h"

#include <algorithm>
#include <cmath>

#include "ui/ViewCamera.h"

FlyCam* FlyCam::instance = nullptr;

namespace {
bool Near(float value, float reference) { return std::fabs(value - reference) < 0.01F; }
} // namespace

FlyCam::FlyCam(ViewCamera& camera_) : camera(camera_) { instance = this; }

FlyCam::~FlyCam() {
    if (instance == this) instance = nullptr;
}

void FlyCam::Start() {
    const float aspect = camera.Aspect();
    // With `cameraFixed` at 4.5, an aspect of 0.75 gives 4.5 / 0.5625 = 8, while a tall 0.5 gives
    // 9.
    camera.orthographicSize =
        Near(aspect, 0.75F) || Near(aspect, 0.625F) ? cameraFixed / 0.5625F : cameraFixed / aspect;
}

float FlyCam::Clamp(float height) const {
    // A mine shorter than the screen has its lowest height above its highest: it stays at the top.
    return std::clamp(height, std::min(minPosition, maxPosition), maxPosition);
}

void FlyCam::Update(float deltaSeconds, const Pointer& pointer) {
    if (!canDrag) return;
    if (!onDrag) {
        if (pointer.down) {
            touchPosition = camera.ScreenToWorld(pointer.x, pointer.y);
            timer = pressedTime;
            // Without a waiting time every press drags at once (a zero timer would never run out).
            if (!(pressedTime > 0)) onDrag = true;
        }
        if (timer > 0) {
            timer -= deltaSeconds;
            if (timer <= 0) onDrag = true;
        }
    }
    if (onDrag && pointer.held) {
        offset = (camera.ScreenToWorld(pointer.x, pointer.y) - touchPosition) * dragSpeed;
        target = camera.position;
        target.y = Clamp(camera.position.y - offset.y);
    }
    if (pointer.up) Reset();
    // The zero vector stands for no target, so the camera stays put until a drag or scroll sets
    // one.
    if (!(target == engine::Vector3{})) {
        // At rate 10 a frame of 0.02 s covers a fifth of the remaining way; the clamp keeps a long
        // frame from overshooting.
        const float t = std::clamp(deltaSeconds * smoothTime, 0.0F, 1.0F);
        camera.position = camera.position + (target - camera.position) * t;
    }
}

void FlyCam::Scroll(float worldUnits) {
    if (!canDrag) return;
    // Counting from the pending target lets quick scroll steps add up while the camera is still
    // easing.
    const float from = target == engine::Vector3{} ? camera.position.y : target.y;
    target = camera.position;
    target.y = Clamp(from + worldUnits);
}

void FlyCam::CanDrag(bool value) {
    canDrag = value;
    if (!value) Reset();
}

void FlyCam::Reset() {
    timer = 0;
    onDrag = false;
    touchPosition = {};
    offset = {};
}
