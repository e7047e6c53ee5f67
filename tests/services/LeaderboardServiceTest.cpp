/*
 * Checks the leaderboard against a local games service that keeps its table in a memory store.
 * Sign-in is scripted through signInAnswer, the date comes from a hand-driven clock, and the
 * player's total is read through a callback. Reports and achievements depend on being signed in;
 * the screens ask for sign-in again when it is missing.
 */
#include "services/LeaderboardService.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/DateTime.h"
#include "engine/MemoryStore.h"
#include "services/LocalGamesService.h"

namespace {

using Score = LocalGamesService::Score;

class LeaderboardServiceTest : public ::testing::Test {
protected:
    engine::MemoryStore store;
    // One minute before midnight, so advancing 60 seconds moves on to the next day's row.
    engine::ManualClock clock{*engine::DateTime::FromCivil(2026, 12, 24, 23, 59, 0)};
    LocalGamesService games{store, clock};
    std::optional<std::int32_t> total = 40;
    // The lambda reads total when called, so a test can change it or empty it after construction.
    LeaderboardService leaderboard{games, "board", [this] { return total; }};

    std::vector<Score> Best() const { return games.Best("board"); }
};

TEST_F(LeaderboardServiceTest, WithoutSignInScoresAreDroppedAndTheButtonAsksAgainEachTime) {
    games.signInAnswer = false;
    leaderboard.Start();
    EXPECT_FALSE(leaderboard.IsAuth());
    bool called = false;
    leaderboard.ReportScore("board", 12, [&] { called = true; });
    EXPECT_FALSE(called);
    EXPECT_FALSE(store.HasKey(LocalGamesService::key));

    leaderboard.ShowLeaderBoard();
    leaderboard.ShowLeaderBoard();
    // One attempt from Start and one from each of the two presses of the button.
    EXPECT_EQ(games.signIns, 3);
    EXPECT_FALSE(games.ShownLeaderboard());

    // The sign-in works at last: the total read for the button is reported, then the screen opens.
    games.signInAnswer = true;
    leaderboard.ShowLeaderBoard();
    EXPECT_TRUE(leaderboard.IsAuth());
    EXPECT_EQ(leaderboard.TotalLevel(), 40);
    EXPECT_EQ(games.ShownLeaderboard(), "board");
    EXPECT_EQ(Best(), (std::vector<Score>{{"board", 40, "2026-12-24"}}));
}

TEST_F(LeaderboardServiceTest, SignedInTheScreenOpensWithoutAReportAndAMissingMineKeepsTheLastTotal) {
    leaderboard.Start();
    ASSERT_TRUE(leaderboard.IsAuth());
    leaderboard.ShowLeaderBoard();
    EXPECT_EQ(games.ShownLeaderboard(), "board");
    // The total is 40, yet opening the screen while already signed in reports nothing.
    EXPECT_TRUE(Best().empty());
    games.CloseScreen();
    total.reset();
    leaderboard.ShowLeaderBoard();
    // The empty total leaves the 40 read by the press before it.
    EXPECT_EQ(leaderboard.TotalLevel(), 40);
}

TEST_F(LeaderboardServiceTest, TheTableKeepsEachDaysBestAndOnlyTheBestDays) {
    leaderboard.Start();
    int reported = 0;
    leaderboard.ReportScore("board", 10, [&] { ++reported; });
    leaderboard.ReportScore("board", 30, [&] { ++reported; });
    // A lower score later the same day leaves the day's best.
    leaderboard.ReportScore("board", 20, [&] { ++reported; });
    EXPECT_EQ(reported, 3);
    clock.Advance(60);
    leaderboard.ReportScore("board", 25);
    leaderboard.ReportScore("other", 99);
    EXPECT_EQ(Best(), (std::vector<Score>{{"board", 30, "2026-12-24"}, {"board", 25, "2026-12-25"}}));

    // Far more days than are kept: only the best stay, whatever their order.
    for (int day = 0; day < 100; ++day) {
        // Each step is a new day, and since 37 and 100 share no factor the scores are 0 to 99 once
        // each in scattered order: 0, 37, 74, 11 and so on.
        clock.Advance(86400);
        leaderboard.ReportScore("board", (day * 37) % 100);
    }
    const auto all = games.Best("board", 1000);
    // The limit holds per board: this one is full, yet the single row of the other board stays.
    ASSERT_EQ(all.size(), LocalGamesService::kMaxRows);
    EXPECT_EQ(all.front().score, 99);
    EXPECT_GE(all.back().score, 70);
    EXPECT_EQ(games.Best("other"), (std::vector<Score>{{"other", 99, "2026-12-25"}}));
    EXPECT_EQ(games.Best("board", 3).size(), 3U);
}

TEST_F(LeaderboardServiceTest, AnUnreadableTableIsKeptAsideAndANewOneStarts) {
    store.SetText(LocalGamesService::key, "{not json");
    leaderboard.Start();
    EXPECT_TRUE(Best().empty());
    leaderboard.ReportScore("board", 5);
    // The text is kept under a second key, so saving the new table does not destroy it.
    EXPECT_EQ(store.GetText(std::string(LocalGamesService::key) + ".unread"), "{not json");
    EXPECT_EQ(Best(), (std::vector<Score>{{"board", 5, "2026-12-24"}}));
}

TEST_F(LeaderboardServiceTest, AchievementsAnswerOnlyWhenSignedIn) {
    games.signInAnswer = false;
    leaderboard.Start();
    bool unlocked = false;
    leaderboard.UnlockAchievement("first", [&] { unlocked = true; });
    EXPECT_FALSE(unlocked);
    leaderboard.ShowAchievement();
    EXPECT_EQ(games.achievementScreens, 0);
    games.signInAnswer = true;
    // Asking for the screen retries the sign-in, which lets the unlock below succeed without
    // another Start.
    leaderboard.ShowAchievement();
    EXPECT_EQ(games.achievementScreens, 1);
    leaderboard.UnlockAchievement("first", [&] { unlocked = true; });
    EXPECT_TRUE(unlocked);
    EXPECT_EQ(games.UnlockedAchievements(), std::vector<std::string>{"first"});
}

} // namespace
