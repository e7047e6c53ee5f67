#pragma once
// The one way a mine's controller hands its video boost what it needs: the scene's timer, sound,
// notices and screen, the skill tower, the mine's rewarded videos and idle income, and analytics.

class Boost;
class RosterHost;

namespace engine {
class Scheduler;
} // namespace engine

// Binds `boost` to the mine of `host`, whose scene runs on `scheduler`. A paid video is reported at
// the boost's own position.
void BindBoost(Boost& boost, RosterHost& host, engine::Scheduler& scheduler);
