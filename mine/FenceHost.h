#pragma once
// What a barrier asks of the mine around it: the frame loop its countdown runs on, the two
// currencies, the opening of the way down, and the scene's notice, sound, confirmation dialog
// and rewarded videos. The controller implements it; barrier tests use a small stand-in.

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Scheduler;
} // namespace engine

class Notify;
class Sound;

class FenceHost {
public:
    virtual ~FenceHost() = default;

    virtual engine::Scheduler& GetScheduler() = 0;
    virtual Sound& GetSound() = 0;
    virtual Notify& GetNotify() = 0;

    virtual double GetCash() const = 0;
    virtual void SetCash(double value) = 0;
    virtual std::int32_t GetSuperCash() const = 0;
    virtual void SetSuperCash(std::int32_t value) = 0;
    // The current barrier was cleared and tapped open: the way to the next block is free.
    virtual void UnlockFence() = 0;

    // Asks the player yes or no with `text`; `action` runs on yes only.
    virtual void ShowConfirm(std::function<void()> action, std::string text) = 0;
    // Plays a rewarded video when one is ready. `onRewarded` runs on the game loop once the video
    // was watched to its end; `onFailed` runs when there is no video or it could not be shown.
    virtual void ShowReward(std::function<void()> onRewarded, std::function<void()> onFailed) = 0;
};
