#include "view/DailyMissionView.h"

#include <fmt/format.h>

#include "core/Enums.h"
#include "game/GameScene.h"
#include "ui/ViewCamera.h"
#include "ui/ViewShapes.h"
#include "ui/ViewTree.h"

namespace {

using namespace shapes;

constexpr ViewColor kCoinDark{214, 138, 22, 255};
constexpr ViewColor kGemDark{46, 150, 70, 255};
// The locked rows are drawn in the stone grey of the map's locked mines.
constexpr ViewColor kLockTop{150, 150, 160, 255};
constexpr ViewColor kLockBottom{210, 210, 220, 255};

// The difficulties get warmer the harder they are.
constexpr ViewColor kDifficulty[DailyMission::kMissionCount] = {
    {120, 196, 255, 255}, {255, 178, 56, 255}, {236, 92, 64, 255}};

} // namespace

DailyMissionView::DailyMissionView(GameScene& scene_)
    : scene(scene_), palette(ViewPalette::For(scene_.controller.GetMineral())) {}

bool DailyMissionView::Modal() const { return scene.dailyMission.IsOpen(); }

void DailyMissionView::Build(ViewTree& tree, const ViewCamera& camera, double /*time*/) {
    tree.BeginInterface();
    if (scene.dailyMission.IsOpen()) {
        BuildPopup(tree, camera);
        return;
    }
    BuildButton(tree, camera);
}

// ---- The HUD's mission button ----------------------------------------------------------------

void DailyMissionView::BuildButton(ViewTree& tree, const ViewCamera& camera) const {
    DailyMission& mission = scene.dailyMission;
    if (!mission.dailyMissionButton.active) return;
    // Another popup holds the screen: the button waits until it is closed.
    if (scene.graphic.PopupIsShow() || scene.graphic.ExitIsShow()) return;
    // Above the map button at the bottom of the right edge, as the items sit above the boost on
    // the left.
    const ViewRect rect{camera.ScreenWidth() - 130, camera.ScreenHeight() - 158, 118, 62};
    Button(tree, palette, rect, mission.openButton, "", false, "hud.dailyMission");
    tree.Open();
    Picture(tree, {rect.x + 6, rect.y + 14, 34, 34}, "pickaxe", palette.cream, palette.woodDark);
    Text(tree, {rect.x + 38, rect.y, rect.w - 42, rect.h}, "Mission", 18, kWhite, true, ViewAlign::Center,
         palette.outline);
    tree.Close();
    // A mission waits to be played today.
    if (mission.Property.missionState != MissionState::Complete) {
        ViewNode& dot = Panel(tree, {rect.Right() - 14, rect.y - 6, 18, 18}, kRedTop, kRedBottom, 9, 2);
        dot.border = kWhite;
        dot.borderWidth = 2;
        dot.id.assign("hud.dailyMission.ready");
    }
}

// ---- The popup -------------------------------------------------------------------------------

void DailyMissionView::BuildPopup(ViewTree& tree, const ViewCamera& camera) const {
    DailyMission& mission = scene.dailyMission;
    const ViewRect w{24, 190, camera.ScreenWidth() - 48, 610};
    Window(tree, palette, camera, w, "Daily Mission", "dailyMission");
    CloseButton(tree, palette, w, mission.closeButton, "dailyMission");

    Text(tree, {w.x + 20, w.y + 42, w.w - 40, 34}, mission.descriptionLabel.text, 22, palette.text, true)
        .id.assign("dailyMission.description");
    Text(tree, {w.x + 20, w.y + 76, w.w - 40, 26}, "Play a small mine for a reward. One mission a day.", 17,
         palette.wood, false);

    float y = w.y + 112;
    for (std::size_t i = 0; i < DailyMission::kMissionCount; ++i) {
        BuildRow(tree, {w.x + 18, y, w.w - 36, 128}, i);
        y += 140;
    }

    // Today's mission is done: a stamp across the foot of the window until tomorrow's.
    if (mission.missiontComplete.active) {
        const ViewRect stamp{w.x + w.w * 0.18F, w.Bottom() - 72, w.w * 0.64F, 52};
        ViewNode& done = Panel(tree, stamp, palette.greenTop, palette.greenBottom, 26, 4);
        done.border = palette.outline;
        done.borderWidth = 3;
        done.id.assign("dailyMission.complete");
        Text(tree, stamp, "Done for today!", 24, kWhite, true, ViewAlign::Center, palette.outline);
    }
}

void DailyMissionView::BuildRow(ViewTree& tree, const ViewRect& r, std::size_t index) const {
    DailyMission::MissionElement& row = scene.dailyMission.missionElement[index];
    const std::string id = fmt::format("dailyMission.row.{}", index);
    const bool locked = row.notification.active;
    ViewNode& panel = Panel(tree, r, palette.cream.Scaled(1.02F), palette.creamDark, 18, 3);
    panel.border = palette.wood.WithAlpha(160);
    panel.borderWidth = 2;
    panel.id = id;

    // The difficulty's badge and name.
    const ViewColor color = locked ? kLockTop : kDifficulty[index];
    const ViewRect badge{r.x + 12, r.y + 14, 44, 44};
    ViewNode& round = Panel(tree, badge, color.Scaled(1.1F), color.Scaled(0.8F), 22, 2);
    round.border = palette.outline;
    round.borderWidth = 2;
    Text(tree, badge, fmt::format("{}", index + 1), 24, kWhite, true, ViewAlign::Center, palette.outline);
    Text(tree, {r.x + 64, r.y + 14, r.w * 0.6F, 44}, std::string(enums::Name(static_cast<MissionTYPE>(index))), 24,
         palette.text, true, ViewAlign::Left)
        .id = id + ".name";

    // The reward: cash and super cash.
    Picture(tree, {r.x + 14, r.y + 72, 36, 36}, "coin", palette.coin, kCoinDark);
    Text(tree, {r.x + 54, r.y + 68, 150, 44}, row.bonusCash.text, 24, palette.text, true, ViewAlign::Left).id =
        id + ".cash";
    Picture(tree, {r.x + 200, r.y + 72, 36, 36}, "gem", palette.gem, kGemDark);
    Text(tree, {r.x + 240, r.y + 68, 60, 44}, row.bonusSuperCash.text, 24, palette.text, true, ViewAlign::Left).id =
        id + ".superCash";

    // A locked row keeps its dead start button, with the padlock on it and what opens it below.
    const ViewRect start{r.Right() - 136, r.y + 24, 124, 56};
    ViewNode& button = Button(tree, palette, start, row.startButton, locked ? "" : "Start", true, id + ".start");
    button.textSize = 24;
    if (!locked) return;
    tree.Open();
    Picture(tree, {start.CenterX() - 20, start.y + 6, 40, 44}, "padlock", kLockTop, kLockBottom).id = id + ".lock";
    tree.Close();
    Text(tree, {start.x - 20, start.Bottom() + 8, start.w + 32, 30}, fmt::format("Needs {} mines", index + 1), 17,
         palette.wood, true)
        .id = id + ".needs";
}
