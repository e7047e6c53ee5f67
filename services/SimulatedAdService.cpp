/*
 * Keeps one video in supply for a single placement. A scheduler sequence waits, draws whether a
 * video was found and raises the ready flag; Show uses that video up and starts the next sequence,
 * whether the showing works or is drawn to fail.
 */
#include "services/SimulatedAdService.h"

#include <utility>

#include "services/SimulatedAdSettings.h"

SimulatedAdService::SimulatedAdService(engine::Scheduler& scheduler_, engine::Random& random_,
                                       const SimulatedAdSettings& settings_)
    : scheduler(scheduler_), random(random_), settings(settings_) {
    StartReadying(settings.service.loadSeconds);
}

// Runs from the constructor, and from Show only once ready is true, so the previous sequence has
// already left its loop and two never compete for the flag.
void SimulatedAdService::StartReadying(double delay) {
    ready = false;
    readying = scheduler.Start(Ready(delay));
}

engine::Sequence SimulatedAdService::Ready(double delay) {
    for (;;) {
        // The first wait is the load time and later ones the retry time: with 1.5 and 10 seconds,
        // attempts come at 1.5, 11.5 and 21.5 seconds.
        co_await engine::Wait(delay);
        if (DrawChance(random, settings.service.fillPercent)) break;
        delay = settings.service.retrySeconds;
    }
    ready = true;
}

bool SimulatedAdService::IsReady(std::string_view placementId) const {
    return ready && placementId == settings.service.placementId;
}

void SimulatedAdService::Show(std::string_view placementId, ResultCallback onResult) {
    // Readiness alone is not enough, because the next video can become ready while the current one
    // is still on screen.
    if (Playing() || !IsReady(placementId)) {
        if (onResult) onResult(ShowResult::Failed);
        return;
    }
    if (DrawChance(random, settings.service.showFailPercent)) {
        StartReadying(settings.service.loadSeconds);
        if (onResult) onResult(ShowResult::Failed);
        return;
    }
    playback = std::make_unique<VideoPlayback>(
        VideoPlayback::Network::B, settings.videoSeconds, scheduler,
        VideoPlayback::Listener{[onResult = std::move(onResult)](VideoPlayback::State how) {
                                    if (onResult) {
                                        onResult(how == VideoPlayback::State::Watched ? ShowResult::Finished
                                                                                      : ShowResult::Skipped);
                                    }
                                },
                                {}});
    StartReadying(settings.service.loadSeconds);
}

VideoPlayback* SimulatedAdService::Playing() { return playback && playback->IsPlaying() ? playback.get() : nullptr; }

const VideoPlayback* SimulatedAdService::Playing() const {
    return playback && playback->IsPlaying() ? playback.get() : nullptr;
}
