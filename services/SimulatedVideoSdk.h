#pragma once
// Network A as it runs on the desktop: a stand-in for an ad SDK that keeps one rewarded video
// loaded at a time and reports what happens to it through listeners.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Scheduler.h"
#include "services/VideoPlayback.h"

namespace engine {
class Random;
} // namespace engine

class RewardBasedVideoListener;
struct SimulatedAdSettings;

// The rewarded-video SDK of network A, one per application: initialised with an application
// id, it loads a video by unit id after a short delay (or reports that it failed to load), and
// shows the loaded video as a VideoPlayback. Loads and videos run on the app's scheduler.
class SimulatedVideoSdk {
public:
    // Everything given must outlive the SDK; the settings are read at each load and show, so
    // changing them takes effect from then on.
    SimulatedVideoSdk(engine::Scheduler& scheduler, engine::Random& random, const SimulatedAdSettings& settings);
    SimulatedVideoSdk(const SimulatedVideoSdk&) = delete;
    SimulatedVideoSdk& operator=(const SimulatedVideoSdk&) = delete;

    // The platform option to pause the application while one of this network's videos shows.
    // Recorded for the front-end, which may hold the scene still during such a video.
    void SetPauseAppWhileShowing(bool value) { pauseAppWhileShowing = value; }
    bool PausesAppWhileShowing() const { return pauseAppWhileShowing; }

    // Loads before a non-empty application id was given fail with a message saying so.
    void Initialize(std::string_view applicationId);
    bool IsInitialized() const { return !applicationId.empty(); }

    // Listeners hear events in the order they were added; adding one twice has no effect.
    void AddListener(RewardBasedVideoListener& listener);
    void RemoveListener(RewardBasedVideoListener& listener);

    // Starts loading a video for the unit; the outcome (loaded, or failed to load with a
    // message) is reported after the load delay. Asking again while a load runs or while a
    // video waits to be shown changes nothing.
    void LoadAd(std::string_view unitId);
    bool IsLoaded() const { return loaded; }
    bool IsLoading() const { return loading; }

    // Shows the loaded video: reports opening and started, then completed, rewarded and closed
    // when it is watched to the end, or only closed when the player closes it early. Without a
    // loaded video, or while one plays, only writes a warning to the game's log.
    void Show();
    // The video on screen, or nullptr.
    VideoPlayback* Playing();
    const VideoPlayback* Playing() const;

    // How the SDK names itself as the sender of its events.
    std::string ToText() const;

private:
    engine::Sequence Load(std::string unitId, std::string problem);
    void Ended(VideoPlayback::State how);
    // Calls `event` on each listener, over a copy of the list so a listener may remove itself.
    template <class Event> void Report(Event event);

    engine::Scheduler& scheduler;
    engine::Random& random;
    const SimulatedAdSettings& settings;
    std::string applicationId;
    std::string loadedUnit;
    bool pauseAppWhileShowing = false;
    bool loading = false;
    bool loaded = false;
    std::vector<RewardBasedVideoListener*> listeners;
    std::unique_ptr<VideoPlayback> playback;
    engine::SequenceHandle loadSequence;
};
