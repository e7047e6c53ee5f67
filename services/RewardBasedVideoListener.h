#pragma once
// The events network A reports about its rewarded video.

#include <string_view>

class SimulatedVideoSdk;

// Receives network A's rewarded-video events; every event has an empty default, so a listener
// overrides only what it cares about.
class RewardBasedVideoListener {
public:
    virtual ~RewardBasedVideoListener() = default;
    virtual void OnAdLoaded(SimulatedVideoSdk& sender) { static_cast<void>(sender); }
    virtual void OnAdFailedToLoad(SimulatedVideoSdk& sender, std::string_view message) {
        static_cast<void>(sender);
        static_cast<void>(message);
    }
    virtual void OnAdOpening(SimulatedVideoSdk& sender) { static_cast<void>(sender); }
    virtual void OnAdStarted(SimulatedVideoSdk& sender) { static_cast<void>(sender); }
    // The player earned the reward.
    virtual void OnAdRewarded(SimulatedVideoSdk& sender) { static_cast<void>(sender); }
    // The video played to its end.
    virtual void OnAdCompleted(SimulatedVideoSdk& sender) { static_cast<void>(sender); }
    virtual void OnAdLeavingApplication(SimulatedVideoSdk& sender) { static_cast<void>(sender); }
    virtual void OnAdClosed(SimulatedVideoSdk& sender) { static_cast<void>(sender); }
};
