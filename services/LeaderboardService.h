#pragma once
// The facade over the platform games service: signs the player in, reports the level total to
// the game's leaderboard and opens the platform's leaderboard and achievement screens.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class GamesService;

// Without a sign-in every score is dropped without a word; the leaderboard button asks again.
class LeaderboardService {
public:
    // The facade of this run; set when one is made (a later one replaces it).
    static LeaderboardService* Instance;

    // The service outlives the facade. `totalLevel` reads the main mine's level total, nothing
    // while no main mine runs.
    LeaderboardService(GamesService& service, std::string leaderboardId,
                       std::function<std::optional<std::int32_t>()> totalLevel);
    ~LeaderboardService();
    LeaderboardService(const LeaderboardService&) = delete;
    LeaderboardService& operator=(const LeaderboardService&) = delete;

    // Signs in when `_authOnStart`.
    void Start();
    void ShowLeaderBoard();
    void ShowAchievement();
    void UnlockAchievement(const std::string& id, std::function<void()> callback);
    // Only while signed in; `callback` only after a report that went through.
    void ReportScore(const std::string& id, std::int64_t score, std::function<void()> callback = {});

    const std::string& LeaderboardId() const { return leaderboardId; }
    // The platform service behind the facade (its screens are drawn by the front-end).
    GamesService& Service() const { return service; }
    bool IsAuth() const { return isAuth; }
    std::int32_t TotalLevel() const { return totalLevel; }

    bool _authOnStart = true;
    // Whether sign-ins and the level total read go to the game's log.
    bool verbose = false;

private:
    GamesService& service;
    std::string leaderboardId;
    std::function<std::optional<std::int32_t>()> readTotalLevel;
    bool isAuth = false;
    std::int32_t totalLevel = 0;
};
