/*
 * Puts the mine's rating popup, its list of other games and two small HUD buttons into the layout,
 * from the scene's current state. Build is the entry point: it yields to the local games service's
 * leaderboard when that is showing, then lays out the open popups, and adds the HUD buttons only
 * when nothing else is up. The leaderboard service is looked up again at each use and may be
 * absent, so its users check for null.
 */
#include "view/ServicesView.h"

#include <fmt/format.h>

#include "game/GameScene.h"
#include "services/LeaderboardService.h"
#include "services/LocalGamesService.h"
#include "ui/ViewCamera.h"
#include "ui/ViewShapes.h"
#include "ui/ViewTree.h"

namespace {

using namespace shapes;

// The dark shade of a lit star serves both as the star button's secondary colour and as the
// outline of its glyph; an unlit button takes the palette's cream instead, so the last two colours
// touch only the glyph.
constexpr ViewColor kStarOn{255, 204, 40, 255};
constexpr ViewColor kStarOnDark{224, 142, 20, 255};
constexpr ViewColor kStarOff{214, 200, 178, 255};
constexpr ViewColor kStarOffDark{184, 168, 146, 255};
} // namespace

ServicesView::ServicesView(GameScene& scene_)
    : scene(scene_), palette(ViewPalette::For(scene_.controller.GetMineral())) {
    // The handler captures nothing and looks the service up when tapped, so a tap after the
    // service has gone does nothing.
    leaderboardButton.onClicked.push_back([] {
        if (LeaderboardService* board = Board()) board->ShowLeaderBoard();
    });
}

LeaderboardService* ServicesView::Board() { return LeaderboardService::Instance; }

// Null in two cases: there is no leaderboard service, or the one behind it is not the local
// implementation. Callers must test the result.
LocalGamesService* ServicesView::Games() {
    LeaderboardService* board = Board();
    return board ? dynamic_cast<LocalGamesService*>(&board->Service()) : nullptr;
}

// The leaderboard counts as modal here although this view draws none of it, which also keeps the
// HUD buttons away.
bool ServicesView::Modal() const {
    const LocalGamesService* games = Games();
    return scene.rating.IsOpen() || scene.moreGame.IsOpen() || (games && games->ShownLeaderboard());
}

void ServicesView::Build(ViewTree& tree, const ViewCamera& camera, double /*time*/) {
    tree.BeginInterface();
    // The games service's screen covers everything; it is drawn by its own view.
    if (const LocalGamesService* games = Games(); games && games->ShownLeaderboard()) return;
    if (scene.rating.IsOpen()) BuildRating(tree, camera);
    if (scene.moreGame.IsOpen()) BuildMoreGames(tree, camera);
    // Popups held by the scene's graphic are not part of Modal(), so they are asked for
    // separately.
    if (!Modal() && !scene.graphic.PopupIsShow() && !scene.graphic.ExitIsShow()) BuildButtons(tree, camera);
}

// ---- The HUD's buttons -----------------------------------------------------------------------

void ServicesView::BuildButtons(ViewTree& tree, const ViewCamera& camera) {
    // On the right edge above the map, mission and gift buttons: two small buttons side by side,
    // so that they cover no more of the mine than one row.
    const float x = camera.ScreenWidth() - 130;
    // The pair is 56 + 6 + 56 = 118 wide, so starting 130 from the right edge leaves a margin of
    // 12.
    const float y = camera.ScreenHeight() - 302;
    const auto small = [&](const ViewRect& rect, GUIButton& button, const char* icon, ViewColor iconColor,
                           const char* label, const char* id) {
        // The button's own label stays empty because icon and caption are separate texts of
        // different sizes.
        Button(tree, palette, rect, button, "", false, id);
        tree.Open();
        Text(tree, {rect.x, rect.y + 2, rect.w, 36}, icon, 28, iconColor, true, ViewAlign::Center, palette.outline);
        Text(tree, {rect.x, rect.y + 36, rect.w, 20}, label, 13, kWhite, true, ViewAlign::Center, palette.outline);
        tree.Close();
    };
    // Without a leaderboard service this slot stays empty; the games button keeps its place.
    if (Board()) small({x, y, 56, 58}, leaderboardButton, "\u2605", palette.coin, "Ranks", "hud.leaderboard");
    small({x + 62, y, 56, 58}, scene.moreGame.moreGameButton, "+", palette.cream, "Games", "hud.moreGames");
}

// ---- The rating popup ------------------------------------------------------------------------

void ServicesView::BuildRating(ViewTree& tree, const ViewCamera& camera) const {
    Rating& rating = scene.rating;
    const ViewRect w{40, 300, camera.ScreenWidth() - 80, 330};
    Window(tree, palette, camera, w, "Rate Orefall", "rating");
    CloseButton(tree, palette, w, rating.closeButton, "rating");
    // This message replaces the question and the stars, whatever their layouts say. The close
    // button is already laid out above, so the popup can still be dismissed.
    if (rating.notGoodLayout.active) {
        Text(tree, {w.x + 20, w.y + 70, w.w - 40, 50}, Rating::notGoodTitle, 32, palette.text, true)
            .id.assign("rating.notGood");
        Text(tree, {w.x + 30, w.y + 140, w.w - 60, 30}, "We read every rating", 21, palette.wood, false);
        Text(tree, {w.x + 30, w.y + 172, w.w - 60, 30}, "and will make the mine better.", 21, palette.wood, false);
        return;
    }
    if (rating.ratingLayout.active) {
        Text(tree, {w.x + 20, w.y + 50, w.w - 40, 44}, Rating::question, 28, palette.text, true)
            .id.assign("rating.question");
        Text(tree, {w.x + 20, w.y + 96, w.w - 40, 30}, Rating::hint, 19, palette.wood, false);
    }
    if (!rating.starLayout.active) return;
    const float size = 70;
    const float gap = 10;
    // Centres the row: n stars have n - 1 gaps between them. Five stars would take 5 * 70 + 4 * 10
    // = 390, so the first would start 195 left of the centre.
    const float left = w.CenterX() - (Rating::kStars * size + (Rating::kStars - 1) * gap) / 2;
    for (std::int32_t i = 0; i < Rating::kStars; ++i) {
        Rating::Star& star = rating.stars[static_cast<std::size_t>(i)];
        // A star is lit once its animator has played; no rating value is read here.
        const bool lit = star.animator.plays > 0;
        const ViewRect rect{left + static_cast<float>(i) * (size + gap), w.y + 160, size, size};
        // Star ids count from 1, while the array index starts at 0.
        ViewNode& node = Button(tree, palette, rect, star.button, "", false, fmt::format("rating.star.{}", i + 1));
        node.color = lit ? kStarOn : palette.cream;
        node.secondary = lit ? kStarOnDark : palette.creamDark;
        // Half the side as radius turns the square button into a disc.
        node.radius = size / 2;
        node.scale = lit ? 1.08F : node.scale;
        tree.Open();
        Text(tree, rect, "\u2605", 52, lit ? kStarOn : kStarOff, true, ViewAlign::Center,
             lit ? kStarOnDark : kStarOffDark);
        tree.Close();
    }
    Text(tree, {w.x + 20, w.y + 250, w.w - 40, 30}, "Five stars take you to the store page.", 17, palette.wood, false);
}

// ---- The more-games popup --------------------------------------------------------------------

void ServicesView::BuildMoreGames(ViewTree& tree, const ViewCamera& camera) const {
    MoreGame& more = scene.moreGame;
    const auto count = static_cast<float>(more.content.size());
    // Each row takes 124 (110 high plus a gap of 14), and 80 covers the title and the bottom
    // margin. One game gives 204, raised to the minimum of 220; two give 328.
    const ViewRect w{30, 200, camera.ScreenWidth() - 60, std::max(220.0F, 80 + count * 124)};
    Window(tree, palette, camera, w, "More Games", "moreGames");
    CloseButton(tree, palette, w, more.closeButton, "moreGames");
    if (more.content.empty()) {
        Text(tree, {w.x + 20, w.y + 70, w.w - 40, 60}, "More games from us are on the way.", 21, palette.text, false)
            .id.assign("moreGames.empty");
        return;
    }
    float y = w.y + 50;
    for (std::size_t i = 0; i < more.content.size(); ++i) {
        const ViewRect row{w.x + 18, y, w.w - 36, 110};
        ViewNode& panel = Panel(tree, row, palette.cream.Scaled(1.02F), palette.creamDark, 18, 3);
        panel.border = palette.wood.WithAlpha(160);
        panel.borderWidth = 2;
        panel.id = fmt::format("moreGames.row.{}", i);
        Picture(tree, {row.x + 12, row.y + 22, 64, 64}, "pickaxe", palette.cream, palette.woodDark);
        // The text starts at 88, which is the picture's inset of 12, its width of 64 and another
        // 12; taking 100 off the width leaves 12 free on the right.
        Text(tree, {row.x + 88, row.y + 12, row.w - 100, 36}, more.content[i].title, 22, palette.text, true,
             ViewAlign::Left);
        Text(tree, {row.x + 88, row.y + 50, row.w - 100, 50}, more.content[i].text, 17, palette.wood, false,
             ViewAlign::Left);
        // Must match the row height used for the window's size above, or the rows no longer fit
        // it.
        y += 124;
    }
}
