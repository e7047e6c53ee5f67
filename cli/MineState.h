#pragma once
// The running game's state as JSON, as `orefall simulate` prints it: currencies, every station
// with its numbers, workers, labels (their exact texts) and buttons.

#include "engine/Json.h"

class Controller;
class Fence;
class GameApp;

namespace mission {
class Controller;
} // namespace mission

namespace cli {

// The scene that runs and, in the main mine or the mission mine, everything in it; the two mines'
// stations, managers, boost and shared popups print in one shape.
engine::Json MineStateJson(GameApp& app);

// The barrier that stands below the last shaft now (to pay, clearing, or waiting for the opening
// tap), or nullptr when none is in the way.
Fence* StandingFence(Controller& controller);
// The same in a side mine whose run has barriers (the event mine).
Fence* StandingFence(mission::Controller& controller);

} // namespace cli
