// The reminders, the rating popup and the leaderboard as the running game uses them.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "features/PushNotification.h"
#include "features/Rating.h"
#include "services/PlatformFacades.h"
#include "services/RecordedReminders.h"
#include "support/GameHarness.h"
#include "ui/GraphicGame.h"

namespace {

using testing_support::GameHarness;
using Dialog = GraphicGame::Dialog;

// Starts a game for each test with the rating's link opener replaced by one that records the
// address and reports success. The large sum of cash keeps shaft and level purchases from failing
// for lack of money.
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Controller& game = h.StartGame();
        h.Scene().rating.openUrl = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        h.Scene().rating.storePage = "https://example.org/orefall";
        game.SetCash(1e15);
    }
    // The count is the total wanted, not the number to add: after four, asking for five buys one.
    // The limit of 20 tries ends the loop if purchases stop succeeding, and the assertion then
    // reports it.
    void BuildShaftsUpTo(std::size_t count) {
        Controller& game = h.Game();
        for (int tries = 0; tries < 20 && game.MineShafts().size() < count; ++tries)
            game.UnlockMineShaftWithCash();
        ASSERT_EQ(game.MineShafts().size(), count);
    }
    Rating& TheRating() { return h.Scene().rating; }
    // The cast to a reference throws if the app runs with another reminder service.
    const RecordedReminders& Reminders() { return dynamic_cast<const RecordedReminders&>(h.app.Reminders().Service()); }

    GameHarness h;
    std::vector<std::string> opened;
};

TEST_F(ServicesTest, TheFifthShaftAsksForARatingAndALowOneShowsTheThanks) {
    BuildShaftsUpTo(4);
    EXPECT_FALSE(TheRating().IsOpen());
    BuildShaftsUpTo(5);
    ASSERT_TRUE(TheRating().IsOpen());
    EXPECT_TRUE(h.app.Scenes().Current() && h.Scene().graphic.popup.overlay.active);

    // Index 2 is the third star, so this is a rating of three.
    TheRating().stars[2].button.Click(false);
    // A second tap in the half second changes nothing.
    TheRating().stars[4].button.Click(false);
    // Stored at the tap, before the half second is over. The value is 1 although three stars were
    // given, so it marks that a rating was made, not how high.
    EXPECT_EQ(h.store.GetInt(Rating::key), 1);
    // The first three stars play once each; had the second tap counted, the last two would have
    // played as well.
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(TheRating().stars[i].animator.plays, i < 3 ? 1 : 0) << i;
    EXPECT_FALSE(TheRating().notGoodLayout.active);
    h.RunSeconds(0.6);
    EXPECT_TRUE(TheRating().notGoodLayout.active);
    EXPECT_FALSE(TheRating().starLayout.active);
    EXPECT_TRUE(TheRating().IsOpen());
    EXPECT_TRUE(opened.empty());

    TheRating().closeButton.Click(false);
    EXPECT_FALSE(TheRating().IsOpen());
    // Rated: the popup is not offered again.
    EXPECT_FALSE(TheRating().Offer());
    EXPECT_FALSE(TheRating().IsOpen());
}

TEST_F(ServicesTest, FiveStarsOpenTheStorePageOnce) {
    BuildShaftsUpTo(5);
    ASSERT_TRUE(TheRating().IsOpen());
    TheRating().Rate(5);
    // The repeated call comes while the first is still waiting, and must not open the page a
    // second time.
    TheRating().Rate(5);
    h.RunSeconds(2);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/orefall"});
    EXPECT_FALSE(TheRating().IsOpen());
    EXPECT_FALSE(h.Scene().graphic.popup.overlay.active);
    EXPECT_TRUE(TheRating().Rated());
}

TEST_F(ServicesTest, OutOfRangeStarsAndAClosedPopupRateNothing) {
    BuildShaftsUpTo(5);
    // Ratings run from 1 to 5. A refused value stores nothing and leaves the popup able to take
    // the valid rating below.
    TheRating().Rate(0);
    TheRating().Rate(6);
    EXPECT_FALSE(h.store.HasKey(Rating::key));
    // Closed before the half second: stored, but no page and no thanks.
    TheRating().Rate(5);
    TheRating().Close();
    h.RunSeconds(1);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(TheRating().Rated());
}

TEST_F(ServicesTest, PausingTheMineSchedulesOneSetWithItsFullOfflineCashAndReturningClearsIt) {
    // A second pause without a return between them must leave three reminders, not six.
    h.app.Pause(true);
    h.app.Pause(true);
    ASSERT_EQ(Reminders().Scheduled().size(), 3U);
    EXPECT_EQ(Reminders().Scheduled()[2].message,
              std::string(PushNotification::storageFullMessage) + h.Game().GetFullOfflineCash());
    h.clock.Advance(600);
    h.app.Pause(false);
    EXPECT_TRUE(Reminders().Scheduled().empty());
    // Quitting from the running state schedules the set again, without a pause before it.
    h.app.Quit();
    EXPECT_EQ(Reminders().Scheduled().size(), 3U);
}

TEST_F(ServicesTest, BoughtLevelsReachTheLeaderboardAndItsButtonShowsThem) {
    Controller& game = h.Game();
    game.ElevatorPropertyDisplay();
    game.SetUpgradeElevatorStep(10);
    game.UpgradeElevator();
    // Read after the purchase, so the expected score is the game's whole level total, not just the
    // levels bought here.
    const std::int32_t total = game.Data().totalLevel;
    PlatformFacades& facades = h.app.Facades();
    // Looked up before the leaderboard is shown, which proves that the purchase itself submitted
    // the score.
    const auto best = facades.games.Best(facades.leaderboard.LeaderboardId());
    ASSERT_EQ(best.size(), 1U);
    EXPECT_EQ(best[0].score, total);
    EXPECT_EQ(best[0].date, h.clock.Now().ToText().substr(0, 10));
    facades.leaderboard.ShowLeaderBoard();
    EXPECT_EQ(facades.leaderboard.TotalLevel(), total);
    EXPECT_TRUE(facades.games.ShownLeaderboard());
}

} // namespace
