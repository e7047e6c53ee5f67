#include "view/SkillTowerView.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "features/SkillBuilder.h"
#include "game/GameScene.h"
#include "ui/Motion.h"
#include "ui/ViewCamera.h"
#include "ui/ViewShapes.h"
#include "ui/ViewTree.h"
#include "view/PopupsView.h"

namespace {

using namespace shapes;

// A built floor's warm light, the skin floors' violet, and the stone of a floor still to build.
constexpr ViewColor kLit{255, 214, 90, 255};
constexpr ViewColor kLitBottom{222, 160, 40, 255};
constexpr ViewColor kSkin{176, 108, 230, 255};
constexpr ViewColor kSkinBottom{120, 64, 180, 255};
constexpr ViewColor kStone{120, 112, 104, 255};
constexpr ViewColor kStoneBottom{86, 80, 74, 255};
constexpr ViewColor kNextFrame{90, 220, 110, 255};
constexpr ViewColor kLockedInk{214, 206, 196, 255};

} // namespace

SkillTowerView::SkillTowerView(GameScene& scene_)
    : scene(scene_), tower(scene_.skillBuilder), palette(ViewPalette::For(scene_.controller.GetMineral())) {}

bool SkillTowerView::Modal() const { return tower.IsOpen(); }

void SkillTowerView::Build(ViewTree& tree, const ViewCamera& camera, double time) {
    static_cast<void>(time);
    tree.BeginInterface();
    if (tower.IsOpen()) {
        BuildPopup(tree, camera);
        return;
    }
    BuildButton(tree, camera);
}

void SkillTowerView::BuildButton(ViewTree& tree, const ViewCamera& camera) const {
    if (scene.worldMap.IsOpen() && !scene.worldMap.prestige.active && !scene.graphic.ExitIsShow() &&
        !scene.confirm.IsShowing()) {
        // On the map, in the corner across from its cash: the tower stands beside the prestiges.
        const ViewRect onMap{camera.ScreenWidth() - 144, 250, 112, 40};
        ViewNode& button = Button(tree, palette, onMap, tower.openButton, "Tower", false, "skillTower.mapOpen");
        button.radius = 16;
        button.textSize = 18;
        return;
    }
    // Another popup holds the screen: the button waits until it is closed.
    if (scene.graphic.PopupIsShow() || scene.graphic.ExitIsShow()) return;
    // Beside the collection button, over the sky.
    const ViewRect rect{326, PopupsView::kHudTop, std::min(118.0F, camera.ScreenWidth() - 338), 44};
    ViewNode& button = Button(tree, palette, rect, tower.openButton, "Tower", false, "skillTower.open");
    button.radius = 18;
    button.textSize = 19;
    if (tower.PointWaiting()) button.border = kNextFrame;
}

void SkillTowerView::BuildPopup(ViewTree& tree, const ViewCamera& camera) const {
    // With reduced motion the tower stands still while a floor goes up.
    const bool still = motion::Reduced(scene.controller.Store());
    const ViewRect w{16 + (still ? 0 : tower.ShakeX()), 150 + (still ? 0 : tower.ShakeY()), camera.ScreenWidth() - 32,
                     std::min(camera.ScreenHeight() - 180, 800.0F)};
    Window(tree, palette, camera, w, "Skill Tower", "skillTower");
    // While a point waits the popup closes only by building it.
    if (!tower.PointWaiting()) CloseButton(tree, palette, w, tower.closeButton, "skillTower");
    Text(tree, {w.x, w.y + 40, w.w, 30}, tower.ProgressText(), 24, palette.text, true).id = "skillTower.progress";

    const auto floors = tower.Floors();
    const float top = w.y + 76;
    const float bottom = w.y + w.h - 84;
    const float count = static_cast<float>(std::max<std::size_t>(floors.size(), 1));
    const float step = (bottom - top) / count;
    // The tower grows upwards: the first floor stands at the bottom.
    for (std::size_t i = 0; i < floors.size(); ++i) {
        const auto& floor = floors[i];
        const float y = bottom - step * static_cast<float>(i + 1);
        const ViewRect rect{w.x + 40, y + 2, w.w - 80, step - 4};
        const std::string id = fmt::format("skillTower.floor.{}", i);
        ViewNode& stone = Button(tree, palette, rect, tower.floorButtons[i], "", false, id);
        stone.color = kStone;
        stone.secondary = kStoneBottom;
        stone.radius = 6;
        if (floor.next) stone.border = kNextFrame;
        tree.Open();
        if (floor.fill > 0) {
            const ViewRect lit{rect.x, rect.y, rect.w * floor.fill, rect.h};
            Panel(tree, lit, floor.skin ? kSkin : kLit, floor.skin ? kSkinBottom : kLitBottom, 6, 0).id = id + ".fill";
        }
        // A locked floor tapped lights its caption for a preview.
        const bool preview = tower.PreviewFloor() == static_cast<std::int32_t>(i);
        const ViewColor ink = floor.built ? palette.text : preview ? kLit : kLockedInk;
        Text(tree, rect, floor.caption, std::min(18.0F, step * 0.6F), ink, floor.built || preview).id = id + ".caption";
        tree.Close();
    }
    const ViewRect build{w.CenterX() - 110, w.y + w.h - 72, 220, 56};
    Button(tree, palette, build, tower.buildButton, "Build", true, "skillTower.build");
}
