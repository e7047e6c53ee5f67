/*
 * Runs one simulated video from its opening to a single end. The countdown sequence, Close and
 * Finish all lead to End, which sets the state, stops the countdown and reports once to the
 * listener.
 */
#include "services/VideoPlayback.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

VideoPlayback::VideoPlayback(Network network_, double seconds, engine::Scheduler& scheduler_, Listener listener_)
    : network(network_), duration(seconds), scheduler(scheduler_), endTime(scheduler_.Time() + seconds),
      listener(std::move(listener_)) {
    // Checked before the countdown starts, so a refused length schedules nothing. NaN is not <= 0,
    // so only isfinite catches it.
    if (!std::isfinite(seconds) || seconds <= 0) {
        throw std::invalid_argument(
            fmt::format("VideoPlayback: a video must last more than zero seconds, not {}", seconds));
    }
    countdown = scheduler.Start(Countdown());
}

std::string_view VideoPlayback::SourceName() const { return network == Network::A ? "Network A" : "Network B"; }

double VideoPlayback::SecondsLeft() const {
    if (!IsPlaying()) return 0;
    return std::max(0.0, endTime - scheduler.Time());
}

engine::Sequence VideoPlayback::Countdown() {
    co_await engine::Wait(duration);
    End(State::Watched);
}

void VideoPlayback::Close() {
    if (IsPlaying()) End(State::ClosedEarly);
}

void VideoPlayback::Finish() {
    if (IsPlaying()) End(State::Watched);
}

void VideoPlayback::VisitAdvertiser() const {
    if (IsPlaying() && listener.visitedAdvertiser) listener.visitedAdvertiser();
}

void VideoPlayback::End(State how) {
    // Set before the callback runs, so a Close or Finish called from inside it finds the video
    // ended and does nothing.
    state = how;
    countdown.Stop();
    // The network may replace this playback from inside its callback, so nothing of this object
    // is touched once the callback runs.
    auto ended = std::move(listener.ended);
    if (ended) ended(how);
}
