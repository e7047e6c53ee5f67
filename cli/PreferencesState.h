#pragma once
// The player's settings and statistics as `orefall simulate` prints them.

#include "engine/Json.h"

class GameScene;
class Statistics;

namespace cli {

// The notation in use and the two volumes with their switches.
engine::Json SettingsStateJson(const GameScene& scene);
// Every count of the record, the income samples (newest last) and whether the screen is open.
engine::Json StatisticsStateJson(const Statistics& statistics);

} // namespace cli
