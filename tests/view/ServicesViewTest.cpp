/*
 * Checks the rating popup, the leaderboard and the list of other games, drawn over a mine with two
 * shafts. Each test reaches its popup through the scene or a HUD button, compares the nodes with
 * the state of the service behind them and closes it again. The fixture opens the same game before
 * each test, so no test depends on another.
 */
#include "view/ServicesView.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "services/LeaderboardService.h"
#include "services/LocalGamesService.h"
#include "support/StageHarness.h"

namespace {

class ServicesViewTest : public testing_support::StageHarness {
protected:
    void SetUp() override {
        Database::Data data;
        data.Initialize();
        data.cash = 1e6;
        OpenGame(data, {.shafts = 2});
    }
    // The cast is to a reference, so any other kind of service throws `std::bad_cast` here and the
    // test fails at once.
    LocalGamesService& Games() { return dynamic_cast<LocalGamesService&>(LeaderboardService::Instance->Service()); }
};

TEST_F(ServicesViewTest, TheStarsTappedLightUpToTheOneTappedAndTheThanksFollow) {
    h.store.SetInt("Rated", 0);
    ASSERT_TRUE(h.Scene().rating.Offer());
    Frame();
    EXPECT_TRUE(Has("rating.question"));
    EXPECT_FALSE(Has("hud.leaderboard")) << "the HUD's buttons hide under the popup";
    TapOn("rating.star.4");
    EXPECT_FALSE(Has("rating.question"));
    EXPECT_EQ(h.Scene().rating.Given(), 4);
    // A tap on another star in the half second counts for nothing.
    TapOn("rating.star.5");
    EXPECT_EQ(h.Scene().rating.Given(), 4);
    // Forty frames outlast the pause after the tap. Only then do the stars give way to the thanks,
    // which for 4 stars is the "not good" one.
    for (int i = 0; i < 40; ++i)
        Frame();
    EXPECT_TRUE(Has("rating.notGood"));
    EXPECT_FALSE(Has("rating.star.1"));
    TapOn("rating.close");
    EXPECT_FALSE(Has("rating"));
    EXPECT_TRUE(Has("hud.leaderboard"));
}

TEST_F(ServicesViewTest, TheRanksButtonOpensTheBoardWithTheBestTotalsOverEverything) {
    // The upgrade raises the total level that the board should show as its score. The elevator
    // popup is closed again before the HUD button is tapped.
    h.Game().ElevatorPropertyDisplay();
    h.Game().SetUpgradeElevatorStep(10);
    h.Game().UpgradeElevator();
    h.Game().CloseElevatorPopup();
    Frame();
    TapOn("hud.leaderboard");
    ASSERT_TRUE(Games().ShownLeaderboard());
    EXPECT_EQ(Node("leaderboard.row.0.score").text, fmt::format("{}", h.Game().Data().totalLevel));
    // The first ten characters of the clock's text are compared, which leaves the date without the
    // time of day.
    EXPECT_EQ(Node("leaderboard.row.0.date").text, h.clock.Now().ToText().substr(0, 10));
    EXPECT_FALSE(Has("leaderboard.row.1"));
    EXPECT_TRUE(stage.Modal());
    TapOn("leaderboard.close");
    EXPECT_FALSE(Games().ShownLeaderboard());
    EXPECT_FALSE(Has("leaderboard"));
}

TEST_F(ServicesViewTest, TheGamesButtonOpensOurListAndTheBackKeyClosesIt) {
    h.Scene().moreGame.content = {{"Orefall Tower", "Floor by floor."}};
    Frame();
    TapOn("hud.moreGames");
    EXPECT_TRUE(h.Scene().moreGame.IsOpen());
    EXPECT_TRUE(Has("moreGames.row.0"));
    EXPECT_TRUE(h.Scene().graphic.popup.overlay.active);
    // The key goes straight to the game, not through the stage, so a frame must follow before the
    // nodes are checked.
    h.Scene().graphic.BackKey();
    Frame();
    EXPECT_FALSE(h.Scene().moreGame.IsOpen());
    EXPECT_FALSE(Has("moreGames"));
}

} // namespace
