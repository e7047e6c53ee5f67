#pragma once
// The platform games service as the game sees it: signing the player in, one leaderboard of the
// total level, achievements and the platform's own screens for them.

#include <cstdint>
#include <functional>
#include <string>

class GamesService {
public:
    using Answer = std::function<void(bool success)>;

    virtual ~GamesService() = default;
    // Asks the local user to sign in; the answer comes through `done`.
    virtual void SignIn(Answer done) = 0;
    virtual void ReportScore(const std::string& leaderboardId, std::int64_t score, Answer done) = 0;
    virtual void ReportProgress(const std::string& achievementId, double progress, Answer done) = 0;
    virtual void ShowLeaderboardUI(const std::string& leaderboardId) = 0;
    virtual void ShowAchievementsUI() = 0;
};
