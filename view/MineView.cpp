/*
 * Supplies the main mine's surface, barriers and currency bar as overrides of StationsView. The
 * constructor hands the base the scene's parts, and the overrides read the same scene when called.
 * The HUD is placed in screen units from the current width, and its amounts are the texts of the
 * controller's labels.
 */
#include "view/MineView.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/GameScene.h"
#include "mine/Fence.h"
#include "ui/ViewCamera.h"
#include "ui/ViewShapes.h"
#include "ui/ViewTree.h"
#include "view/HudPieces.h"

namespace {

using namespace shapes;

} // namespace

// The base is built from `scene_` because bases are initialised before members, so `scene` is not
// bound yet at that point.
MineView::MineView(GameScene& scene_)
    : StationsView(StationsOf(scene_, scene_.controller.unlockPriceLabel, &scene_.controller.unlockSuperCash),
                   ViewPalette::For(scene_.controller.GetMineral()),
                   {.shafts = &scene_.shaftMinerals, .environment = &scene_.environment, .tutorial = &scene_.tutorial}),
      scene(scene_) {}

float MineView::LowestWorldY() const { return LowestFence(scene.fenceGroup, StationsView::LowestWorldY()); }

// ---- The world -------------------------------------------------------------------------------

void MineView::BuildSurface(ViewTree& tree, const ViewCamera& camera, double time) const {
    BuildWalkway(tree, camera, time, {214, 96, 60, 255}, {150, 60, 44, 255});
}

void MineView::BuildWalls(ViewTree& tree, const ViewCamera& camera) const {
    BuildFences(tree, camera, scene.fenceGroup);
}

// ---- The interface ---------------------------------------------------------------------------

void MineView::BuildHud(ViewTree& tree, const ViewCamera& camera) const {
    Controller& controller = scene.controller;
    const float width = camera.ScreenWidth();
    hud::CurrencyPanel(tree, palette,
                       {.rect = {12, 14, width * 0.5F, 54},
                        .icon = {16, 17, 48, 48},
                        .picture = "coin",
                        .light = palette.coin,
                        .dark = {214, 138, 22, 255},
                        .textRect = {70, 14, width * 0.5F - 66, 54},
                        .textSize = 30,
                        .id = "hud.cashPanel",
                        .textId = "hud.cash"},
                       controller.cashLabel.text);
    // This panel takes what is left between the cash panel and the switches. At a width of 540 the
    // cash panel spans 12 to 282, this one 292 to 408 and the switches 420 to 528, so changing one
    // offset changes the gap to its neighbour.
    const float superLeft = width * 0.5F + 22;
    const float superWidth = width - superLeft - 132;
    hud::CurrencyPanel(tree, palette,
                       {.rect = {superLeft, 14, superWidth, 54},
                        .icon = {superLeft + 6, 20, 42, 42},
                        .picture = "gem",
                        .light = palette.gem,
                        .dark = {46, 150, 70, 255},
                        .textRect = {superLeft + 52, 14, superWidth - 58, 54},
                        .textSize = 26,
                        .id = "hud.superCashPanel",
                        .textId = "hud.superCash"},
                       controller.superCashLabel.text);
    // Two buttons of 50 with a gap of 8 take 108, leaving a right margin of 12 like the cash
    // panel's on the left.
    hud::SoundSwitches(tree, palette, scene.sound, width - 120, 16);
}
