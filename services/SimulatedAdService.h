#pragma once
// Network B as it runs on the desktop: a stand-in for the game runtime's built-in ad service,
// addressed by placement id, that reports one result per video shown.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/Scheduler.h"
#include "services/VideoPlayback.h"

namespace engine {
class Random;
} // namespace engine

struct SimulatedAdSettings;

// The runtime's ad service: it readies a video for its placement by itself (the game makes no
// start-up call), answers whether the placement is ready, and shows the video as a
// VideoPlayback whose end it reports as Finished or Skipped, or Failed when it cannot show.
class SimulatedAdService {
public:
    enum class ShowResult : std::uint8_t { Failed, Skipped, Finished };
    using ResultCallback = std::function<void(ShowResult)>;

    // Starts readying the first video at once. Everything given must outlive the service.
    SimulatedAdService(engine::Scheduler& scheduler, engine::Random& random, const SimulatedAdSettings& settings);
    SimulatedAdService(const SimulatedAdService&) = delete;
    SimulatedAdService& operator=(const SimulatedAdService&) = delete;

    // True when a video of this placement can be shown now.
    bool IsReady(std::string_view placementId) const;
    // Shows the placement's video and reports its result once, when it ends. An unknown or
    // unready placement, a video already playing, or a drawn show failure reports Failed at once.
    // Readying the next video starts as soon as one is shown.
    void Show(std::string_view placementId, ResultCallback onResult);

    // The video on screen, or nullptr.
    VideoPlayback* Playing();
    const VideoPlayback* Playing() const;

private:
    engine::Sequence Ready(double delay);
    void StartReadying(double delay);

    engine::Scheduler& scheduler;
    engine::Random& random;
    const SimulatedAdSettings& settings;
    bool ready = false;
    std::unique_ptr<VideoPlayback> playback;
    engine::SequenceHandle readying;
};
