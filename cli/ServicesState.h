#pragma once
// The reminders, the rating popup, the leaderboard and the more-games popup as `orefall simulate`
// prints them.

#include <string>
#include <vector>

#include "engine/Json.h"

class GameApp;
class RecordedReminders;

namespace engine {
class KeyValueStore;
} // namespace engine

namespace cli {

// What is scheduled now, in order: each reminder's delay, title, message and small icon.
engine::Json RemindersJson(const RecordedReminders& reminders);
// Whether the player has rated, the popup's layout and stars while it shows, and every link the
// game opened.
engine::Json RatingJson(GameApp& app, const engine::KeyValueStore& store, const std::vector<std::string>& openedUrls);
// The sign-in, the level total last read, the leaderboard screen and the best totals kept.
engine::Json LeaderboardJson(GameApp& app);
engine::Json MoreGamesJson(GameApp& app);

} // namespace cli
