/*
 * Plays the part of a platform games service on the local machine, answering each request within
 * the call itself. Scores of all boards share one JSON table in the key-value store, with one row
 * per board and day holding that day's best. Reporting requires a sign-in, while reading the best
 * rows does not. Unlocked achievements and requests to show screens are only noted in this object.
 */
#include "services/LocalGamesService.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/DateTime.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"

namespace {

// Ranks higher scores first and, between equal ones, the smaller date text, so a later day must
// beat an older score to pass it.
bool Better(const LocalGamesService::Score& a, const LocalGamesService::Score& b) {
    return a.score != b.score ? a.score > b.score : a.date < b.date;
}

} // namespace

LocalGamesService::LocalGamesService(engine::KeyValueStore& store_, const engine::Clock& clock_)
    : store(store_), clock(clock_) {}

void LocalGamesService::SignIn(Answer done) {
    ++signIns;
    // Set before the answer goes out, because the callback may report a score straight away, as
    // LeaderboardService does.
    signedIn = signInAnswer;
    if (done) done(signedIn);
}

// Keeps two cases apart: a missing entry is an empty table, while text that cannot be read gives
// nullopt, which tells ReportScore to put that text aside before overwriting it.
std::optional<std::vector<LocalGamesService::Score>> LocalGamesService::Read() const {
    const auto text = store.GetText(key);
    if (!text) return std::vector<Score>{};
    try {
        return engine::FromJson<std::vector<Score>>(engine::ParseJson(*text));
    } catch (const engine::JsonError& e) {
        engine::Log(engine::LogLevel::Warning, fmt::format("the leaderboard's scores could not be read: {}", e.what()));
        return std::nullopt;
    }
}

void LocalGamesService::ReportScore(const std::string& leaderboardId, std::int64_t score, Answer done) {
    if (!signedIn) {
        if (done) done(false);
        return;
    }
    std::optional<std::vector<Score>> read = Read();
    if (!read) {
        // The table is only a record of past days: a broken one is kept aside, not lost, and a
        // new one starts.
        store.SetText(std::string(key) + ".unread", store.GetText(key, ""));
        read.emplace();
    }
    std::vector<Score>& table = *read;
    // The first ten characters of the clock's text serve as the day, and together with the board
    // they identify a row.
    const std::string today = clock.Now().ToText().substr(0, 10);
    auto same = std::find_if(table.begin(), table.end(),
                             [&](const Score& row) { return row.leaderboard == leaderboardId && row.date == today; });
    bool changed = false;
    if (same == table.end()) {
        table.push_back({leaderboardId, score, today});
        // With 50 stored for today, a 40 or another 50 changes nothing and skips the write, while
        // a 60 replaces it.
        changed = true;
    } else if (score > same->score) {
        same->score = score;
        changed = true;
    }
    if (changed) {
        // Only the best days of each board stay.
        std::stable_sort(table.begin(), table.end(), Better);
        std::size_t kept = 0;
        // The board test comes first, so rows of other boards neither raise the count nor get
        // erased. As the table is sorted best first, the rows past kMaxRows are this board's
        // weakest.
        std::erase_if(table, [&](const Score& row) { return row.leaderboard == leaderboardId && ++kept > kMaxRows; });
        store.SetText(key, engine::ToJson(table).dump());
    }
    if (done) done(true);
}

void LocalGamesService::ReportProgress(const std::string& achievementId, double progress, Answer done) {
    if (!signedIn) {
        if (done) done(false);
        return;
    }
    // Partial progress is answered with success but not recorded, and a repeated unlock adds no
    // second entry.
    if (progress >= 100 && std::find(achievements.begin(), achievements.end(), achievementId) == achievements.end())
        achievements.push_back(achievementId);
    if (done) done(true);
}

void LocalGamesService::ShowLeaderboardUI(const std::string& leaderboardId) { shownLeaderboard = leaderboardId; }

void LocalGamesService::ShowAchievementsUI() {
    // The desktop has no achievements screen; the leaderboard screen is ours.
    ++achievementScreens;
}

std::vector<LocalGamesService::Score> LocalGamesService::Best(const std::string& leaderboardId,
                                                              std::size_t count) const {
    std::vector<Score> rows;
    // A table that cannot be read shows as an empty board here, and its stored text stays
    // untouched.
    for (Score& row : Read().value_or(std::vector<Score>{}))
        if (row.leaderboard == leaderboardId) rows.push_back(std::move(row));
    std::stable_sort(rows.begin(), rows.end(), Better);
    // Only ever shortens; resizing up to a larger count would add blank rows.
    if (rows.size() > count) rows.resize(count);
    return rows;
}
