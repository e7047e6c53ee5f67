#pragma once
// The visible state of scene objects as plain data. Game code writes it, tests read it, and the
// front-end draws it; none of these know how they are drawn.

#include <deque>
#include <string>
#include <utility>

#include "engine/Geometry.h"

namespace engine {

// Where an object stands, how it is turned about the vertical axis (degrees) and scaled, and
// whether it is shown.
struct Transform {
    Vector3 position;
    float yaw = 0;
    Vector3 localScale{1, 1, 1};
    bool active = true;

    // Turns the picture round, as a worker does when it walks back.
    void TurnAround() { yaw = yaw >= 180.0F ? yaw - 180.0F : yaw + 180.0F; }
};

// A line (or lines) of text on screen or in the world.
struct Label {
    std::string text;
    bool active = true;
};

// Plays animation clips by name at a playback speed; queued clips follow the one playing.
struct Animator {
    std::string clip;
    float speed = 1;
    std::deque<std::string> queue;
    // Counts every Play, so a restart of the same clip is visible too.
    int plays = 0;

    void Play(std::string name, float playbackSpeed = 1) {
        clip = std::move(name);
        speed = playbackSpeed;
        queue.clear();
        ++plays;
    }
    void PlayQueued(std::string name) { queue.push_back(std::move(name)); }
    // The clip the animator ends on once the queue has played out.
    const std::string& Settled() const { return queue.empty() ? clip : queue.back(); }
};

// A picture with a fill amount (bars, the cabin's ore) and a size in world units.
struct Image {
    float fillAmount = 1;
    float width = 1;
    float height = 1;
    bool active = true;
};

// A skinned character: which skin asset it wears and how often its pose was reset.
struct Figure {
    std::string skin;
    int poseResets = 0;
};

// A particle effect or a sound source that runs until stopped.
struct Effect {
    bool playing = false;
    int starts = 0;

    void Play() {
        playing = true;
        ++starts;
    }
    void Stop() { playing = false; }
};

} // namespace engine
