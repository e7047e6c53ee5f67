#pragma once
// The end of a run in the event mine: the points it pays, the next difficulty opened, and the
// event state stored at once, so a game closed right after keeps the points.

#include <cstdint>

#include "core/EventConfiguration.h"
#include "features/EventDatabase.h"

namespace engine {
class Random;
} // namespace engine

namespace event {

// Completes the run of `data.missionTYPE`: a whole number of points drawn from
// [missionRewardPoints - offset, missionRewardPoints + offset) (exactly missionRewardPoints when
// offset is 0) is added, one more difficulty opens (at most Advanced), the run is no longer under
// way and is marked completed for the main mine. Stores the state; returns the points paid (0
// for a difficulty without an entry, which cannot complete).
std::int32_t CompleteRun(Database& database, const Configuration& configuration, engine::Random& random);

} // namespace event
