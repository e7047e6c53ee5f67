#include "view/MissionView.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/MissionSystem.h"
#include "mine/MineShaft.h"
#include "mine/Transporter.h"
#include "modes/EventMine.h"
#include "modes/MissionScene.h"
#include "ui/NoticeView.h"
#include "ui/ViewCamera.h"
#include "ui/ViewShapes.h"
#include "ui/ViewTree.h"
#include "view/BoostView.h"
#include "view/HudPieces.h"
#include "view/MissionPopupsView.h"
#include "view/PickupView.h"
#include "view/PopupsView.h"

namespace {

using engine::Vector3;
using namespace shapes;

// Shafts per block the walls close off.
constexpr float kWallBlock = 5;
// The belt's top, where the boxes ride, and its ends: it runs on into the depot, where the
// boxes rest.
constexpr float kBeltTop = -StationsView::kFeet;
constexpr float kBeltLeft = -1.95F;
constexpr float kBeltRight = 3.5F;
constexpr float kBoxWidth = 0.62F;
constexpr float kBoxHeight = 0.5F;
// The depot the boxes unload at, and the belt's steel.
constexpr ViewColor kDepotWall{86, 156, 226, 255};
constexpr ViewColor kDepotRoof{40, 96, 170, 255};
constexpr ViewColor kBeltTopColor{92, 102, 122, 255};
constexpr ViewColor kBeltBottomColor{48, 54, 68, 255};
constexpr ViewColor kRoller{176, 186, 204, 255};
constexpr ViewColor kRollerDark{112, 122, 140, 255};
// The sky the camera shows above the main mine's top, so the banner and the currencies stand
// clear of the stations' cards.
constexpr float kHudRoom = 1.15F;
// The banner across the top.
constexpr ViewColor kBannerTop{96, 186, 255, 255};
constexpr ViewColor kBannerBottom{44, 128, 222, 255};

// The event mine has a night look of its own.
bool IsEventMine(const mission::Scene& scene) { return scene.Name() == event::MineRun::sceneName; }

ViewPalette PaletteOf(const mission::Scene& scene) {
    return IsEventMine(scene) ? ViewPalette::Event() : ViewPalette::Mission();
}

} // namespace

MissionView::MissionView(mission::Scene& scene_)
    : StationsView(StationsOf(scene_, scene_.controller.unlockPriceText, nullptr), PaletteOf(scene_), {}, kHudRoom),
      scene(scene_) {}

std::vector<std::unique_ptr<ViewBuilder>> MissionView::Overlays(mission::Scene& scene) {
    const ViewPalette palette = PaletteOf(scene);
    std::vector<std::unique_ptr<ViewBuilder>> overlays;
    overlays.push_back(
        std::make_unique<BoostView>(BoostView::Parts{.boost = scene.boost, .graphic = scene.graphic}, palette));
    // Under the popups, as in the main mine. Only the event mine flies coins or makes an offer.
    overlays.push_back(std::make_unique<PickupView>(
        PickupView::Parts{.coins = scene.collectCash, .offer = scene.recollect, .graphic = scene.graphic}, palette));
    // Under the shared popups, so the video that doubles the reward shows over the completion.
    overlays.push_back(std::make_unique<MissionPopupsView>(scene, palette));
    const mission::Graphic& screen = scene.missionGraphic;
    overlays.push_back(std::make_unique<PopupsView>(
        PopupsView::Parts{.graphic = scene.graphic,
                          .manager = scene.manager,
                          .confirm = scene.confirm,
                          .upgrades = scene.controller.Upgrades(),
                          .holdsScreen =
                              [&screen] {
                                  return screen.IsShown(mission::Graphic::Dialog::Complete) ||
                                         screen.IsShown(mission::Graphic::Dialog::Exit);
                              }},
        palette, kHudBottom));
    overlays.push_back(std::make_unique<NoticeView>(scene.notify));
    return overlays;
}

// ---- Heights ---------------------------------------------------------------------------------

float MissionView::WallY(std::size_t index) const {
    const mission::Controller& controller = scene.controller;
    // The first shaft stands where the marker stood before any was bought.
    const float top = controller.MineShafts().empty() ? controller.barrier.position.y
                                                      : controller.MineShafts().front()->transform.position.y;
    const float offset = scene.system.GetConfiguration().mineShaft.mineShaftOffset;
    return top - kWallBlock * static_cast<float>(index + 1) * offset;
}

float MissionView::LowestWorldY() const {
    float lowest = LowestFence(scene.controller.fenceGroup, StationsView::LowestWorldY());
    // Nothing lies past the first wall that closes the mission off.
    for (std::size_t i = 0; i < scene.controller.barrierGroup.size(); ++i) {
        if (!scene.controller.barrierGroup[i].active) continue;
        lowest = std::min(lowest, WallY(i));
        break;
    }
    return lowest;
}

// ---- The world -------------------------------------------------------------------------------

void MissionView::BuildSurface(ViewTree& tree, const ViewCamera& camera, double time) const {
    // The event mine's transporters walk to its depot as the main mine's do; the mission mine's
    // ore rides a belt in boxes.
    if (IsEventMine(scene)) {
        BuildWalkway(tree, camera, time, kDepotWall, kDepotRoof);
        return;
    }
    if (!Visible(camera, -1.2F, 3.0F)) return;
    // The depot where the boxes are paid out; it runs on past the screen's edge.
    Picture(tree, camera.WorldRect(2.75F, kBeltTop, 5.2F, 2.9F), "warehouse", kDepotWall, kDepotRoof);
    // The belt on its rollers, from under the elevator's top storage into the depot.
    ViewNode& belt = Panel(tree, camera.WorldRect(kBeltLeft, kBeltTop - 0.2F, kBeltRight, kBeltTop), kBeltTopColor,
                           kBeltBottomColor, Px(camera, 0.1F), Px(camera, 0.04F));
    belt.id.assign("conveyor");
    for (float x = kBeltLeft + 0.25F; x < kBeltRight - 0.1F; x += 0.45F)
        Panel(tree, camera.WorldRect(x - 0.07F, kBeltTop - 0.17F, x + 0.07F, kBeltTop - 0.03F), kRoller, kRollerDark,
              Px(camera, 0.07F), 0);
    BuildWarehouseControls(tree, camera, time);
    BuildStorage(tree, camera);

    int index = 0;
    for (const auto& box : scene.warehouse.transporterList) {
        const Vector3 at = box->transform.position;
        // A box rides the belt with its load heaped in it.
        ViewNode& crate =
            Picture(tree, camera.WorldRect(at.x - kBoxWidth / 2, kBeltTop, at.x + kBoxWidth / 2, kBeltTop + kBoxHeight),
                    "crate", palette.ore, palette.oreDark, box->carryingOreVisible ? 1.0F : 0.0F);
        crate.id = fmt::format("box.{}", index);
        if (box->cashIconVisible && !box->cashLabel.text.empty()) {
            Tag(tree,
                camera.WorldRect(at.x - 0.5F, kBeltTop + kBoxHeight + 0.05F, at.x + 0.5F,
                                 kBeltTop + kBoxHeight + 0.35F),
                box->cashLabel.text, Px(camera, 0.24F))
                .id = fmt::format("box.{}.cash", index);
        }
        ++index;
    }
}

void MissionView::BuildWalls(ViewTree& tree, const ViewCamera& camera) const {
    const auto& walls = scene.controller.barrierGroup;
    for (std::size_t i = 0; i < walls.size(); ++i) {
        if (!walls[i].active) continue;
        const float y = WallY(i);
        if (!Visible(camera, y - 1.2F, y + 1.4F)) continue;
        BarrierWall(tree, camera, y).id = fmt::format("mission.wall.{}", i);
        Picture(tree, camera.WorldRect(-0.1F, y - 0.3F, 0.6F, y + 0.55F), "padlock", {132, 142, 160, 255},
                {86, 94, 110, 255});
    }
    // The event mine's timed barriers, as the main mine shows its own; there is no super cash here.
    BuildFences(tree, camera, scene.controller.fenceGroup);
}

// ---- The interface ---------------------------------------------------------------------------

void MissionView::BuildHud(ViewTree& tree, const ViewCamera& camera) const {
    const float width = camera.ScreenWidth();
    const mission::Controller& controller = scene.controller;
    mission::Graphic& screen = scene.missionGraphic;

    // The banner: the mission's title and how many of its shafts are at the top level.
    const ViewRect banner{12, 10, width - 90, 62};
    const bool eventMine = IsEventMine(scene);
    ViewNode& band =
        Panel(tree, banner, eventMine ? palette.beam : kBannerTop, eventMine ? palette.woodDark : kBannerBottom, 22, 5);
    band.border = palette.outline;
    band.borderWidth = 3;
    band.id.assign("mission.banner");
    tree.Open();
    Picture(tree, {banner.x + 8, banner.y + 8, 50, 46}, eventMine ? "gem" : "cheese", palette.coin, palette.oreDark);
    Text(tree, {banner.x + 64, banner.y + 2, banner.w * 0.55F, 34}, eventMine ? eventTitle : bannerTitle, 26, kWhite,
         true, ViewAlign::Left, palette.outline)
        .id.assign("mission.title");
    ViewNode& progress = tree.Add(ViewKind::Bar, {banner.x + 66, banner.y + 40, banner.w * 0.5F, 12});
    progress.id.assign("mission.progress");
    progress.fill = controller.UnlockCondition() > 0 ? std::clamp(static_cast<float>(controller.CurrentUnlocked()) /
                                                                      static_cast<float>(controller.UnlockCondition()),
                                                                  0.0F, 1.0F)
                                                     : 0.0F;
    progress.color = palette.greenTop;
    progress.secondary = palette.woodDark.WithAlpha(150);
    progress.radius = 6;
    const ViewRect pill{banner.Right() - 112, banner.y + 10, 100, 42};
    ViewNode& count = Panel(tree, pill, palette.cream, palette.creamDark, 21, 0);
    count.border = palette.outline;
    count.borderWidth = 2;
    Text(tree, pill, screen.conditionLabel.text, 26, palette.text, true).id.assign("mission.condition");
    tree.Close();

    // The way out, in the corner: it asks first.
    ViewNode& exit = Button(tree, palette, {width - 70, 12, 58, 58}, screen.exitButton, "Exit", false, "mission.exit");
    exit.color = exit.enabled ? kRedTop : palette.disabledTop;
    exit.secondary = exit.enabled ? kRedBottom : palette.disabledBottom;
    exit.radius = 29;
    exit.textSize = 18;

    // The mine's cash, and the idle income it would make under managers.
    const float top = 82;
    hud::CurrencyPanel(tree, palette,
                       {.rect = {12, top, width * 0.5F, 54},
                        .icon = {16, top + 3, 48, 48},
                        .picture = "coin",
                        .light = palette.coin,
                        .dark = palette.oreDark,
                        .textRect = {70, top, width * 0.5F - 66, 54},
                        .textSize = 30,
                        .id = "hud.cashPanel",
                        .textId = "hud.cash"},
                       scene.graphic.mainScreen.cash.text);
    const float idleLeft = width * 0.5F + 22;
    const float idleWidth = width - idleLeft - 132;
    hud::CurrencyPanel(tree, palette,
                       {.rect = {idleLeft, top, idleWidth, 54},
                        .icon = {idleLeft + 8, top + 9, 36, 36},
                        .picture = "clock",
                        .light = palette.wood,
                        .dark = palette.cream,
                        .textRect = {idleLeft + 50, top, idleWidth - 56, 54},
                        .textSize = 22,
                        .id = "hud.idleCashPanel",
                        .textId = "hud.idleCash"},
                       scene.graphic.mainScreen.idleCash.text);
    hud::SoundSwitches(tree, palette, scene.sound, width - 120, top + 2);
}
