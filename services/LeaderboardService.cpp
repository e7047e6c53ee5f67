/*
 * Puts a remembered sign-in state in front of the platform's games service. Sign-in answers arrive
 * through callbacks that update the flag, and later calls read it to act at once, ask for a
 * sign-in or drop the request. The callbacks hold a pointer to the facade, so it must live until
 * pending answers have come.
 */
#include "services/LeaderboardService.h"

#include <utility>

#include <fmt/format.h>

#include "engine/Log.h"
#include "services/GamesService.h"

LeaderboardService* LeaderboardService::Instance = nullptr;

LeaderboardService::LeaderboardService(GamesService& service_, std::string leaderboardId_,
                                       std::function<std::optional<std::int32_t>()> totalLevel_)
    : service(service_), leaderboardId(std::move(leaderboardId_)), readTotalLevel(std::move(totalLevel_)) {
    Instance = this;
}

LeaderboardService::~LeaderboardService() {
    if (Instance == this) Instance = nullptr;
}

void LeaderboardService::Start() {
    if (!_authOnStart) return;
    service.SignIn([this](bool success) {
        isAuth = success;
        if (verbose)
            engine::Log(engine::LogLevel::Info, fmt::format("games service sign-in: {}", success ? "yes" : "no"));
    });
}

void LeaderboardService::ShowLeaderBoard() {
    if (readTotalLevel) {
        // With no main mine running there is no value, and the total from the last read stays, 0
        // before the first.
        if (auto level = readTotalLevel()) totalLevel = *level;
    }
    if (verbose) engine::Log(engine::LogLevel::Info, fmt::format("totalLevel:{}", totalLevel));
    if (isAuth) {
        service.ShowLeaderboardUI(leaderboardId);
        return;
    }
    // Signed out, three steps follow one another, each only if the one before succeeded: sign in,
    // report the total, open the screen.
    service.SignIn([this](bool success) {
        isAuth = success;
        if (!success) return;
        service.ReportScore(leaderboardId, totalLevel, [this](bool reported) {
            if (reported) service.ShowLeaderboardUI(leaderboardId);
        });
    });
}

void LeaderboardService::ShowAchievement() {
    if (isAuth) {
        service.ShowAchievementsUI();
        return;
    }
    service.SignIn([this](bool success) {
        isAuth = success;
        if (success) {
            service.ShowAchievementsUI();
        } else {
            engine::Log(engine::LogLevel::Error, "Sign in fail");
        }
    });
}

void LeaderboardService::UnlockAchievement(const std::string& id, std::function<void()> callback) {
    // LocalGamesService counts an achievement as unlocked from 100 on. The sign-in flag is not
    // consulted here; the service's answer decides whether the callback runs.
    service.ReportProgress(id, 100, [callback = std::move(callback)](bool success) {
        if (success && callback) callback();
    });
}

void LeaderboardService::ReportScore(const std::string& id, std::int64_t score, std::function<void()> callback) {
    if (!isAuth) return;
    service.ReportScore(id, score, [callback = std::move(callback)](bool success) {
        if (success && callback) callback();
    });
}
