#pragma once
// One rewarded video on screen: the full-screen countdown the player either sits through for the
// reward or closes early. The front-end draws it; the network that showed it hears how it ended.

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/Scheduler.h"

// The state of one simulated video from the moment it opens until it ends, counted down on the
// app's own scheduler so it keeps running while scenes change beneath it.
class VideoPlayback {
public:
    // Which of the two rewarded-video networks shows the video.
    enum class Network : std::uint8_t {
        A, // the SDK that keeps one video loaded
        B, // the runtime's ad service with placements
    };
    enum class State : std::uint8_t { Playing, Watched, ClosedEarly };

    // What the showing network wants to hear about; either may be empty.
    struct Listener {
        // Called once, when the video ends either way.
        std::function<void(State)> ended;
        // The player tapped through to the advertiser while the video played.
        std::function<void()> visitedAdvertiser;
    };

    // Starts the countdown of `seconds` (> 0) on `scheduler`, which must outlive the playback.
    VideoPlayback(Network network, double seconds, engine::Scheduler& scheduler, Listener listener);
    VideoPlayback(const VideoPlayback&) = delete;
    VideoPlayback& operator=(const VideoPlayback&) = delete;

    Network Source() const { return network; }
    // "Network A" or "Network B", for the screen.
    std::string_view SourceName() const;
    State GetState() const { return state; }
    bool IsPlaying() const { return state == State::Playing; }
    double Duration() const { return duration; }
    // Whole countdown left, 0 once the video has ended.
    double SecondsLeft() const;

    // The player closes the video before its end: no reward. Nothing once it has ended.
    void Close();
    // The video runs to its end now, as if the countdown had run out. Nothing once it has ended.
    void Finish();
    // The player taps the advertisement; the video keeps playing.
    void VisitAdvertiser() const;

private:
    engine::Sequence Countdown();
    void End(State how);

    Network network;
    double duration;
    engine::Scheduler& scheduler;
    double endTime;
    Listener listener;
    State state = State::Playing;
    engine::SequenceHandle countdown;
};
