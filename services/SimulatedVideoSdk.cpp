/*
 * Runs a rewarded video through load, show and end, and tells the registered listeners about each
 * stage. LoadAd starts a delayed sequence that ends in loaded or failed; Show turns the loaded
 * video into a playback, whose end comes back through Ended. The loading and loaded flags keep it
 * to one load or one waiting video at a time.
 */
#include "services/SimulatedVideoSdk.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "engine/Log.h"
#include "services/RewardBasedVideoListener.h"
#include "services/SimulatedAdSettings.h"

SimulatedVideoSdk::SimulatedVideoSdk(engine::Scheduler& scheduler_, engine::Random& random_,
                                     const SimulatedAdSettings& settings_)
    : scheduler(scheduler_), random(random_), settings(settings_) {}

void SimulatedVideoSdk::Initialize(std::string_view applicationId_) { applicationId = applicationId_; }

// Only the address is kept, so a listener must be removed before it is destroyed.
void SimulatedVideoSdk::AddListener(RewardBasedVideoListener& listener) {
    if (std::find(listeners.begin(), listeners.end(), &listener) == listeners.end()) listeners.push_back(&listener);
}

void SimulatedVideoSdk::RemoveListener(RewardBasedVideoListener& listener) {
    listeners.erase(std::remove(listeners.begin(), listeners.end(), &listener), listeners.end());
}

template <class Event> void SimulatedVideoSdk::Report(Event event) {
    // Handlers may change the list, which would invalidate iterators over it. A listener added
    // during a round hears only later events.
    const auto current = listeners;
    for (auto* listener : current) {
        // A listener removed by an earlier one in this round hears nothing more.
        if (std::find(listeners.begin(), listeners.end(), listener) != listeners.end()) event(*listener);
    }
}

void SimulatedVideoSdk::LoadAd(std::string_view unitId) {
    if (loading || loaded) return;
    // The problem is settled here but reported by Load after the delay, so initialising in the
    // meantime does not rescue a load that was asked for too early.
    std::string problem;
    if (!IsInitialized()) {
        problem = "Network A is not initialised with an application id";
    } else if (unitId.empty()) {
        problem = "Network A was asked for an empty ad unit id";
    }
    loading = true;
    // The unit id is copied because the sequence outlives this call and the caller's text may not.
    loadSequence = scheduler.Start(Load(std::string(unitId), std::move(problem)));
}

engine::Sequence SimulatedVideoSdk::Load(std::string unitId, std::string problem) {
    co_await engine::Wait(settings.sdk.loadSeconds);
    // Cleared before any report, so listeners asking from their handler see the load as over.
    loading = false;
    // A problem already known skips the draw and keeps its own message instead of "No fill".
    if (problem.empty() && !DrawChance(random, settings.sdk.fillPercent)) problem = "No fill";
    if (!problem.empty()) {
        Report([&](RewardBasedVideoListener& listener) { listener.OnAdFailedToLoad(*this, problem); });
        co_return;
    }
    // Both fields are set before the report, so a handler finds the video loaded and ToText names
    // its unit.
    loaded = true;
    loadedUnit = std::move(unitId);
    Report([&](RewardBasedVideoListener& listener) { listener.OnAdLoaded(*this); });
}

void SimulatedVideoSdk::Show() {
    if (Playing()) {
        engine::Log(engine::LogLevel::Warning, "Network A was asked to show a video while one is playing");
        return;
    }
    if (!loaded) {
        engine::Log(engine::LogLevel::Warning, "Network A was asked to show a video before one was loaded");
        return;
    }
    playback = std::make_unique<VideoPlayback>(
        VideoPlayback::Network::A, settings.videoSeconds, scheduler,
        VideoPlayback::Listener{
            [this](VideoPlayback::State how) { Ended(how); },
            [this] { Report([&](RewardBasedVideoListener& l) { l.OnAdLeavingApplication(*this); }); }});
    // Cleared before the opening event, so the next video can be loaded while this one plays.
    loaded = false;
    Report([&](RewardBasedVideoListener& listener) { listener.OnAdOpening(*this); });
    Report([&](RewardBasedVideoListener& listener) { listener.OnAdStarted(*this); });
}

// The reward is reported between completed and closed, so by the time a listener hears closed it
// already knows whether the video earned one.
void SimulatedVideoSdk::Ended(VideoPlayback::State how) {
    if (how == VideoPlayback::State::Watched) {
        Report([&](RewardBasedVideoListener& listener) { listener.OnAdCompleted(*this); });
        Report([&](RewardBasedVideoListener& listener) { listener.OnAdRewarded(*this); });
    }
    Report([&](RewardBasedVideoListener& listener) { listener.OnAdClosed(*this); });
}

VideoPlayback* SimulatedVideoSdk::Playing() { return playback && playback->IsPlaying() ? playback.get() : nullptr; }

const VideoPlayback* SimulatedVideoSdk::Playing() const {
    return playback && playback->IsPlaying() ? playback.get() : nullptr;
}

// The unit is the last one loaded successfully and stays named after its video was shown.
std::string SimulatedVideoSdk::ToText() const {
    return fmt::format(R"(SimulatedVideoSdk(app "{}", unit "{}"))", applicationId, loadedUnit);
}
