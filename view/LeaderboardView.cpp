/*
 * Draws a full-screen score table while the local games service reports one as shown, and nothing
 * otherwise. The service is looked up afresh for drawing, for the modal test and for the close
 * tap, so the view holds no pointer to it. Closing only tells the service; the view goes by
 * ShownLeaderboard. Scores appear in the order Best returns them, the first one highlighted.
 */
#include "view/LeaderboardView.h"

#include <fmt/format.h>

#include "game/GameScene.h"
#include "services/LeaderboardService.h"
#include "services/LocalGamesService.h"
#include "ui/ViewCamera.h"
#include "ui/ViewShapes.h"
#include "ui/ViewTree.h"

namespace {

using namespace shapes;

// The games service's own screen is drawn in its colours, not the mine's.
constexpr ViewColor kBoardTop{36, 48, 78, 255};
constexpr ViewColor kBoardBottom{18, 24, 44, 255};
constexpr ViewColor kBoardRow{58, 74, 112, 255};
constexpr ViewColor kBoardText{236, 240, 255, 255};
constexpr ViewColor kBoardGold{255, 206, 72, 255};

// A one-digit level total and a long one read alike: thousands are spaced.
std::string Grouped(std::int64_t value) {
    std::string digits = fmt::format("{}", value);
    // Works from the right so that an insertion doesn't shift the places still to come: 1234567
    // gets a comma at 4, then at 1, giving 1,234,567. The index is signed because a short number
    // starts it at or below zero, where an unsigned one would wrap.
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

} // namespace

LeaderboardView::LeaderboardView(GameScene& scene) : palette(ViewPalette::For(scene.controller.GetMineral())) {
    closeButton.onClicked.push_back([] {
        if (LocalGamesService* games = Games()) games->CloseScreen();
    });
}

// Null when there is no leaderboard service or its games service is of another type; the screen is
// then neither drawn nor modal.
LocalGamesService* LeaderboardView::Games() {
    LeaderboardService* board = LeaderboardService::Instance;
    return board ? dynamic_cast<LocalGamesService*>(&board->Service()) : nullptr;
}

bool LeaderboardView::Modal() const {
    const LocalGamesService* games = Games();
    return games && games->ShownLeaderboard();
}

void LeaderboardView::Build(ViewTree& tree, const ViewCamera& camera, double /*time*/) {
    const LocalGamesService* games = Games();
    // The same condition as in Modal, so the view claims the screen just when it draws; it also
    // ensures Instance is set for the Best call below.
    if (!games || !games->ShownLeaderboard()) return;
    tree.BeginInterface();
    const float width = camera.ScreenWidth();
    const float height = camera.ScreenHeight();
    Panel(tree, {0, 0, width, height}, kBoardTop, kBoardBottom, 0, 0).id.assign("leaderboard");
    Text(tree, {0, 40, width, 44}, "Leaderboard", 34, kBoardText, true).id.assign("leaderboard.title");
    Text(tree, {0, 86, width, 28}, "Total level of every station", 19, kBoardText.WithAlpha(190), false);
    ViewNode& close = Button(tree, palette, {width - 74, 36, 56, 56}, closeButton, "X", false, "leaderboard.close");
    close.color = kRedTop;
    close.secondary = kRedBottom;
    close.radius = 28;

    const auto best = games->Best(LeaderboardService::Instance->LeaderboardId());
    if (best.empty()) {
        Text(tree, {30, 300, width - 60, 60}, "No scores yet: upgrade a station to get on the board.", 20, kBoardText,
             false)
            .id.assign("leaderboard.empty");
        return;
    }
    // Rows are 64 tall on a step of 72, which leaves gaps of 8: the third starts at 140 + 2 * 72 =
    // 284.
    float y = 140;
    for (std::size_t i = 0; i < best.size(); ++i) {
        const ViewRect row{24, y, width - 48, 64};
        ViewNode& panel = Panel(tree, row, i == 0 ? kBoardRow.Scaled(1.25F) : kBoardRow, kBoardRow.Scaled(0.8F), 16, 2);
        panel.id = fmt::format("leaderboard.row.{}", i);
        if (i == 0) {
            panel.border = kBoardGold;
            panel.borderWidth = 2;
        }
        Text(tree, {row.x + 10, row.y, 56, row.h}, fmt::format("{}", i + 1), 26, i == 0 ? kBoardGold : kBoardText,
             true);
        Text(tree, {row.x + 74, row.y, 200, row.h}, Grouped(best[i].score), 26, kBoardText, true, ViewAlign::Left).id =
            fmt::format("leaderboard.row.{}.score", i);
        Text(tree, {row.Right() - 180, row.y, 166, row.h}, best[i].date, 20, kBoardText.WithAlpha(200), false,
             ViewAlign::Right)
            .id = fmt::format("leaderboard.row.{}.date", i);
        y += 72;
    }
}
