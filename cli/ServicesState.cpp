/*
 * Takes JSON snapshots of the services and popups around the game. Reminders and the leaderboard
 * come from service objects and need no particular scene. The rating and more-games popups belong
 * to GameScene, so their functions ask MainScene for it on each call and return a shorter object
 * when another scene is current.
 */
#include "cli/ServicesState.h"

#include "engine/KeyValueStore.h"
#include "features/PushNotification.h"
#include "features/Rating.h"
#include "game/GameApp.h"
#include "game/GameScene.h"
#include "services/PlatformFacades.h"
#include "services/RecordedReminders.h"

namespace cli {

using engine::Json;

namespace {

const char* IconName(NotificationIcon icon) {
    switch (icon) {
    case NotificationIcon::Bell: return "Bell";
    case NotificationIcon::Clock: return "Clock";
    case NotificationIcon::Event: return "Event";
    case NotificationIcon::Heart: return "Heart";
    case NotificationIcon::Message: return "Message";
    case NotificationIcon::Star: return "Star";
    }
    // Reached only by a value outside the enumerators. Leaving out a default case lets the
    // compiler warn when an icon is added but not named here.
    return "?";
}

// Null when the current scene is not a GameScene, so callers must test the result before using it.
GameScene* MainScene(GameApp& app) { return dynamic_cast<GameScene*>(app.Scenes().Current()); }

} // namespace

Json RemindersJson(const RecordedReminders& reminders) {
    Json list = Json::array();
    for (const Reminder& reminder : reminders.Scheduled())
        list.push_back(Json{{"seconds", reminder.seconds},
                            {"title", reminder.title},
                            {"message", reminder.message},
                            {"icon", IconName(reminder.icon)}});
    return list;
}

Json RatingJson(GameApp& app, const engine::KeyValueStore& store, const std::vector<std::string>& openedUrls) {
    // Read from the store and not from the popup, so these two keys are present in any scene; a
    // store without the key counts as not rated.
    Json state{{"rated", store.GetInt(Rating::key, 0) != 0}, {"opened", openedUrls}};
    GameScene* scene = MainScene(app);
    if (!scene) return state;
    const Rating& rating = scene->rating;
    state["open"] = rating.IsOpen();
    // A closed popup ends the object here: "layout", "stars" and "given" exist only while it is
    // open.
    if (!rating.IsOpen()) return state;
    // The order decides: notGoodLayout wins over ratingLayout, and "stars" is what remains when
    // neither is active.
    state["layout"] = rating.notGoodLayout.active ? "notGood" : rating.ratingLayout.active ? "question" : "stars";
    Json stars = Json::array();
    for (const Rating::Star& star : rating.stars)
        stars.push_back(star.animator.plays > 0 ? Json(star.animator.clip) : Json(nullptr));
    state["stars"] = std::move(stars);
    state["given"] = rating.Given();
    return state;
}

Json LeaderboardJson(GameApp& app) {
    PlatformFacades& facades = app.Facades();
    const LeaderboardService& leaderboard = facades.leaderboard;
    Json best = Json::array();
    for (const LocalGamesService::Score& row : facades.games.Best(leaderboard.LeaderboardId()))
        best.push_back(Json{{"score", row.score}, {"date", row.date}});
    return Json{{"signedIn", leaderboard.IsAuth()},
                {"signIns", facades.games.signIns},
                {"totalLevel", leaderboard.TotalLevel()},
                {"screen", facades.games.ShownLeaderboard().has_value()},
                {"best", std::move(best)}};
}

Json MoreGamesJson(GameApp& app) {
    GameScene* scene = MainScene(app);
    // Without the main scene there is no "games" key; within it the titles are listed even while
    // the popup is closed.
    if (!scene) return Json{{"open", false}};
    Json games = Json::array();
    for (const auto& game : scene->moreGame.content)
        games.push_back(game.title);
    return Json{{"open", scene->moreGame.IsOpen()}, {"games", std::move(games)}};
}

} // namespace cli
