#pragma once
// The event as `orefall simulate` prints it: whether one runs and its time left, the points, the
// difficulties (open, under way), the reward track with what may be claimed, and the popups.

#include "engine/Json.h"
#include "features/EventDatabase.h"

namespace event {
class EventController;
} // namespace event

namespace cli {

engine::Json EventStateJson(const event::EventController& events);
// In the event mine: the stored event and its run as the last store left them.
engine::Json EventMineJson(const event::Database::Data& data);

} // namespace cli
