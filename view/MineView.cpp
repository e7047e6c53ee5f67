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

MineView::MineView(GameScene& scene_)
    : StationsView(StationsOf(scene_, scene_.controller.unlockPriceLabel, &scene_.controller.unlockSuperCash),
                   ViewPalette::For(scene_.controller.GetMineral()),
                   {.shafts = &scene_.shaftMinerals, .environment = &scene_.environment, .tutorial = &scene_.tutorial}),
      scene(scene_) {}

float MineView::LowestWorldY() const {
    float lowest = StationsView::LowestWorldY();
    for (const auto& fence : scene.fenceGroup)
        if (fence->IsInitialized() && fence->content.active) lowest = std::min(lowest, fence->content.position.y);
    return lowest;
}

// ---- The world -------------------------------------------------------------------------------

void MineView::BuildSurface(ViewTree& tree, const ViewCamera& camera, double time) const {
    if (!Visible(camera, -1.2F, 3.0F)) return;
    // A beaten path the transporters walk on.
    Panel(tree, camera.WorldRect(-1.9F, -0.95F, 3.0F, -0.72F), {214, 170, 112, 255}, {186, 138, 88, 255},
          Px(camera, 0.08F), 0);
    // The warehouse building; it runs on past the screen's edge.
    Picture(tree, camera.WorldRect(2.75F, -kFeet, 5.2F, 2.9F), "warehouse", {214, 96, 60, 255}, {150, 60, 44, 255});
    BuildWarehouseControls(tree, camera, time);
    BuildStorage(tree, camera);
    BuildTransporters(tree, camera, time);
}

void MineView::BuildWalls(ViewTree& tree, const ViewCamera& camera) const {
    int index = 0;
    for (const auto& entry : scene.fenceGroup) {
        Fence& fence = *entry;
        const int i = index++;
        if (!fence.IsInitialized() || !fence.content.active) continue;
        const float y = fence.content.position.y;
        if (!Visible(camera, y - 1.2F, y + 1.4F)) continue;

        ViewNode& wall = BarrierWall(tree, camera, y);
        wall.id = fmt::format("fence.{}", i);
        ViewNode& sign = Panel(tree, camera.WorldRect(-1.45F, y - 0.85F, 1.75F, y + 0.95F), palette.cream,
                               palette.creamDark, Px(camera, 0.16F), Px(camera, 0.08F));
        sign.border = palette.wood;
        sign.borderWidth = 2;
        const ViewRect s = sign.rect;
        const float row = s.h / 3;
        if (fence.unlockLayout.active) {
            Picture(tree, {s.x + row * 0.3F, s.y + row * 0.2F, row * 0.6F, row * 0.6F}, "clock", palette.wood,
                    palette.cream);
            Text(tree, {s.x + row, s.y, s.w - row * 1.2F, row}, fence.durationLabel.text, row * 0.45F, palette.text,
                 true)
                .id.assign("fence.duration");
        }
        if (fence.processLayout.active) {
            Text(tree, {s.x, s.y, s.w, row}, fence.processTimeLabel.text, row * 0.45F, palette.text, true);
            ViewNode& bar =
                tree.Add(ViewKind::Bar, {s.x + row * 0.4F, s.y + row * 1.15F, s.w - row * 0.8F, row * 0.45F});
            bar.fill = fence.processFillBar.fillAmount;
            bar.color = palette.greenTop;
            bar.secondary = palette.woodDark.WithAlpha(120);
            bar.radius = row * 0.2F;
            // The two offers that shorten the removal: a video, and super cash (which asks first).
            const struct {
                GUIButton& target;
                const std::string& text;
                const char* name;
                float x;
                bool green;
            } offers[] = {
                {fence.videoButton, fence.reducedTimeLabel.text, "video", s.x + row * 0.3F, false},
                {fence.superCashButton, fence.superCashPriceLabel.text, "superCash", s.x + s.w / 2 + row * 0.1F, true}};
            for (const auto& offer : offers) {
                ViewNode& button =
                    tree.Add(ViewKind::Button, {offer.x, s.y + row * 1.85F, s.w / 2 - row * 0.4F, row * 0.95F});
                button.id = fmt::format("fence.{}.{}", i, offer.name);
                button.button = &offer.target;
                button.enabled = offer.target.IsInteractable();
                button.scale = offer.target.LocalScale().x;
                button.color = !button.enabled ? palette.disabledTop
                               : offer.green   ? palette.greenTop
                                               : palette.buttonTop;
                button.secondary = !button.enabled ? palette.disabledBottom
                                   : offer.green   ? palette.greenBottom
                                                   : palette.buttonBottom;
                button.border = palette.outline;
                button.borderWidth = 2;
                button.radius = row * 0.3F;
                button.shadow = Px(camera, 0.04F);
                button.text = offer.text;
                button.textSize = row * 0.36F;
                button.textOutline = palette.outline;
                button.bold = true;
            }
        }
        if (fence.unlockButtonView.active && !fence.processLayout.active) {
            ViewNode& button = tree.Add(ViewKind::Button, {s.x + row * 0.5F, s.y + row * 1.3F, s.w - row, row * 1.35F});
            button.id = fmt::format("fence.{}.unlock", i);
            button.button = &fence.unlockButton;
            button.enabled = fence.unlockButton.IsInteractable();
            button.scale = fence.unlockButton.LocalScale().x;
            button.color = button.enabled ? palette.greenTop : palette.disabledTop;
            button.secondary = button.enabled ? palette.greenBottom : palette.disabledBottom;
            button.border = palette.outline;
            button.borderWidth = 2;
            button.radius = row * 0.35F;
            button.shadow = Px(camera, 0.05F);
            button.text = fence.cashPriceLabel.text;
            button.textSize = row * 0.55F;
            button.textOutline = palette.outline;
            button.bold = true;
        }
    }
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
    hud::SoundSwitches(tree, palette, scene.sound, width - 120, 16);
}
