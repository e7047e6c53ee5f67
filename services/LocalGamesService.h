#pragma once
// The desktop's stand-in for the platform games service: signing in always succeeds, and the
// scores the game reports are kept in the save file under a key of their own, one best total per
// day, which its leaderboard screen lists.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "services/GamesService.h"

namespace engine {
class Clock;
class KeyValueStore;
} // namespace engine

class LocalGamesService final : public GamesService {
public:
    // The key of the score table in the save file.
    static constexpr const char* key = "Leaderboard";
    // Days kept per leaderboard: the best ones.
    static constexpr std::size_t kMaxRows = 30;

    // One row of the table: the best score of a leaderboard on one day.
    struct Score {
        std::string leaderboard;
        std::int64_t score = 0;
        // "yyyy-MM-dd", the day the score was reached.
        std::string date;
        bool operator==(const Score&) const = default;
    };

    // The store and the clock outlive the service.
    LocalGamesService(engine::KeyValueStore& store, const engine::Clock& clock);

    void SignIn(Answer done) override;
    void ReportScore(const std::string& leaderboardId, std::int64_t score, Answer done) override;
    void ReportProgress(const std::string& achievementId, double progress, Answer done) override;
    void ShowLeaderboardUI(const std::string& leaderboardId) override;
    void ShowAchievementsUI() override;

    // The best scores of a leaderboard, best first (the earlier day first among equals).
    std::vector<Score> Best(const std::string& leaderboardId, std::size_t count = 10) const;
    // The leaderboard screen: which board it shows, if it is up; closing it.
    const std::optional<std::string>& ShownLeaderboard() const { return shownLeaderboard; }
    void CloseScreen() { shownLeaderboard.reset(); }
    const std::vector<std::string>& UnlockedAchievements() const { return achievements; }

    // What sign-in answers from now on; always yes unless a test or script says otherwise.
    bool signInAnswer = true;
    // Sign-ins asked for so far; achievement screens asked for.
    int signIns = 0;
    int achievementScreens = 0;

private:
    // The stored table; nothing when it cannot be read.
    std::optional<std::vector<Score>> Read() const;

    engine::KeyValueStore& store;
    const engine::Clock& clock;
    bool signedIn = false;
    std::optional<std::string> shownLeaderboard;
    std::vector<std::string> achievements;
};

OREFALL_JSON_RECORD(LocalGamesService::Score, leaderboard, score, date)
