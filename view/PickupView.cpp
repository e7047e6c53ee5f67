/*
 * Lays out the bonus pickups as an interface layer over a mine: the collect-again offer as a popup
 * or as a HUD button, then the super cash flash, then the flying coins. Build works from what the
 * coins, the offer and the flash hold at that moment and keeps nothing between calls. The calls
 * run from back to front, which is why the coins come last, over the offer's popup. Modal asks the
 * offer the same question as Build does, so the view holds the screen while the popup is laid out
 * and not for the button alone.
 */
#include "view/PickupView.h"

#include <algorithm>
#include <string>

#include "features/CollectItem.h"
#include "features/Recollect.h"
#include "features/SCBonus.h"
#include "game/GameScene.h"
#include "ui/ViewCamera.h"
#include "ui/ViewShapes.h"
#include "ui/ViewTree.h"

namespace {

using namespace shapes;

// The pickups' units: the screen is 10 wide, y up, the origin at its centre.
constexpr float kUnitsAcross = 10;
// Measured on the screen, not in the pickups' ten-wide units, so a coin keeps its size when the
// screen gets wider.
constexpr float kCoinSize = 30;

} // namespace

PickupView::PickupView(Parts parts_, const ViewPalette& palette_) : parts(parts_), palette(palette_) {}

// Passes the flash by address because it is optional: BuildFlash skips a null one.
PickupView::PickupView(GameScene& scene)
    : PickupView(Parts{.coins = scene.collectCash,
                       .offer = scene.recollect,
                       .graphic = scene.graphic,
                       .flash = &scene.superCashBonus},
                 ViewPalette::For(scene.controller.GetMineral())) {}

bool PickupView::Modal() const { return parts.offer.PopupShown(); }

void PickupView::Build(ViewTree& tree, const ViewCamera& camera, double /*time*/) {
    tree.BeginInterface();
    if (parts.offer.PopupShown()) {
        BuildOffer(tree, camera);
    } else if (parts.offer.Offered() && !parts.graphic.PopupIsShow()) {
        // At the left edge above the shop button.
        const ViewRect rect{12, camera.ScreenHeight() - 306, 118, 62};
        ViewNode& button = Button(tree, palette, rect, parts.offer.recollectButton,
                                  "Collect\n" + parts.offer.durationLabel.text, true, "hud.recollect");
        button.textSize = 20;
    }
    BuildFlash(tree, camera);
    // Over everything: the coins fly across popups to the counter.
    BuildCoins(tree, camera);
}

// Turns the pickups' centred, y-up positions into the screen's y-down ones. On a screen 500 wide
// the scale is 50, so a coin at (2, 1) lands 100 right of the centre and 50 above it.
void PickupView::BuildCoins(ViewTree& tree, const ViewCamera& camera) const {
    const float scale = camera.ScreenWidth() / kUnitsAcross;
    const float centreX = camera.ScreenWidth() / 2;
    const float centreY = camera.ScreenHeight() / 2;
    for (const CollectItem::CashItem& item : parts.coins.Items()) {
        if (!item.Shown()) continue;
        const float x = centreX + item.position.x * scale;
        const float y = centreY - item.position.y * scale;
        ViewNode& coin = Picture(tree, {x - kCoinSize / 2, y - kCoinSize / 2, kCoinSize, kCoinSize}, "coin",
                                 palette.coin, {214, 138, 22, 255});
        coin.id.assign("pickups.coin");
    }
}

void PickupView::BuildFlash(ViewTree& tree, const ViewCamera& camera) const {
    if (!parts.flash || !parts.flash->target.active) return;
    const SCBonus& flash = *parts.flash;
    // Springs up under the super cash counter and fades.
    const float t = std::clamp(flash.Age() / SCBonus::kDuration, 0.0F, 1.0F);
    // The clamp on t keeps this within a byte. The square holds the text bright at first and drops
    // it late: 191 halfway through, 0 at the end.
    const auto alpha = static_cast<std::uint8_t>(255.0F * (1.0F - t * t));
    const float x = camera.ScreenWidth() * 0.5F + 22;
    // Climbs steadily from 114 to 74 over the flash's life.
    const float y = 74 + 40 * (1.0F - t);
    ViewNode& text = Text(tree, {x, y, 150, 40}, flash.superCashLabel.text, 30, palette.gem.WithAlpha(alpha), true,
                          ViewAlign::Center, ViewColor{20, 60, 30, alpha});
    text.id.assign("pickups.superCashBonus");
}

void PickupView::BuildOffer(ViewTree& tree, const ViewCamera& camera) const {
    Recollect& offer = parts.offer;
    const ViewRect w{40, camera.ScreenHeight() * 0.5F - 190, camera.ScreenWidth() - 80, 380};
    Window(tree, palette, camera, w, "Offline Cash", "recollect");
    CloseButton(tree, palette, w, offer.closeButton, "recollect");
    Text(tree, {w.x + 24, w.y + 56, w.w - 48, 70}, offerText, 22, palette.text, false);
    Picture(tree, {w.x + w.w / 2 - 110, w.y + 140, 56, 56}, "coin", palette.coin, {214, 138, 22, 255});
    Text(tree, {w.x + w.w / 2 - 46, w.y + 136, 180, 64}, parts.graphic.recollectPopup.offlineCash.text, 40,
         palette.text, true, ViewAlign::Left)
        .id.assign("recollect.cash");
    Text(tree, {w.x + 24, w.y + 212, w.w - 48, 40}, offer.durationLabel.text, 26, palette.text, true)
        .id.assign("recollect.time");
    Button(tree, palette, {w.x + w.w / 2 - 110, w.y + 276, 220, 70}, offer.videoButton, "Watch video", true,
           "recollect.video");
}
