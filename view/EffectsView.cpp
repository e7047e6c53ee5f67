/*
 * Decorates buttons that are already in the tree: stars and rings round three upgrade buttons, and
 * a passing band of light over two on the HUD. EffectsView::Build looks up each target by id, asks
 * Reachable whether something covers it, and hands its rect to Sparkles or Shine, which add
 * touch-through panels for the given time. It therefore has to run after the views that add those
 * buttons. MotionToggle stands apart and adds the settings switch for reduced motion.
 */
#include "view/EffectsView.h"

#include <algorithm>
#include <cmath>

#include "game/GameScene.h"
#include "ui/GraphicGame.h"
#include "ui/Motion.h"
#include "ui/ViewPalette.h"
#include "ui/ViewShapes.h"
#include "ui/ViewTree.h"

namespace effects {

namespace {

constexpr ViewColor kSpark{255, 252, 226, 255};

// Returns the same node, so a call to Panel can be wrapped in place and still be styled
// afterwards. Without the flag an effect lying over its button could take the tap meant for it.
ViewNode& Through(ViewNode& node) {
    node.touchThrough = true;
    return node;
}

} // namespace

bool Reachable(const ViewTree& tree, const ViewNode& node) {
    // The match is by address, so the node must be the tree's own element; a copy would not match.
    // A negative index means no button was hit and is ruled out before the cast to unsigned.
    const ViewTree::Hit hit = tree.HitTest(node.rect.CenterX(), node.rect.CenterY());
    return hit.button >= 0 && &tree[static_cast<std::size_t>(hit.button)] == &node;
}

void Sparkles(ViewTree& tree, ViewRect rect, const EffectButton& effect, double time) {
    const EffectButton::Look look = effect.At(time);
    // The rings close in on the button from a little outside it.
    for (const EffectButton::Ring& ring : look.rings) {
        if (ring.alpha <= 0.01F || ring.scale <= 0.01F) continue;
        // A ring of scale 1 is drawn at 1.1 times the button's size, and one near 0 at about 0.55
        // of it.
        ViewNode& node = Through(shapes::Panel(tree, rect.Scaled(0.55F + 0.55F * ring.scale), shapes::kNone,
                                               shapes::kNone, std::min(rect.w, rect.h) * 0.5F, 0));
        node.border = kSpark.WithAlpha(static_cast<std::uint8_t>(200 * ring.alpha));
        node.borderWidth = 3;
        node.radius = node.rect.h * 0.45F;
    }
    // The rays flash as small four-pointed stars on the button's rim.
    for (const EffectButton::Ray& ray : look.rays) {
        if (ray.alpha <= 0.01F) continue;
        const float radians = ray.angle * 3.14159265F / 180;
        const float x = rect.CenterX() + std::cos(radians) * rect.w * 0.52F;
        const float y = rect.CenterY() + std::sin(radians) * rect.h * 0.62F;
        // A button 56 high gets arms of about 23.5; one 20 high would get 8.4 and is raised to 12.
        const float arm = std::clamp(rect.h * 0.42F, 12.0F, 26.0F);
        const ViewColor colour = kSpark.WithAlpha(static_cast<std::uint8_t>(255 * ray.alpha));
        Through(shapes::Panel(tree, {x - arm / 2, y - 2, arm, 4}, colour, colour, 2, 0));
        Through(shapes::Panel(tree, {x - 2, y - arm / 2, 4, arm}, colour, colour, 2, 0));
    }
}

void Shine(ViewTree& tree, ViewRect rect, const Shining& shining, double time) {
    const float f = shining.TimeController(time);
    if (f < 0) return;
    // A band of light crossing the picture from its left edge to its right, kept inside it.
    const float band = rect.w * shining.width;
    // The band starts fully outside on the left and ends fully outside on the right. With a rect
    // 100 wide and a band of 30, an f of 0.5 puts it from 35 to 65.
    const float left = rect.x - band + (rect.w + band) * f;
    const float from = std::max(left, rect.x + 4);
    const float to = std::min(left + band, rect.Right() - 4);
    if (to - from < 1) return;
    const ViewColor light{255, 255, 255, 90};
    Through(shapes::Panel(tree, {from, rect.y + 4, to - from, rect.h - 8}, light, light.WithAlpha(40), 6, 0));
}

ViewNode& MotionToggle(ViewTree& tree, const ViewPalette& palette, ViewRect rect, GraphicGame& graphic) {
    const bool reduced = graphic.reducedMotion && graphic.reducedMotion();
    ViewNode& button = tree.Add(ViewKind::Button, rect);
    button.id.assign("settings.motion");
    // Green while it is on, as the music and sound switches are.
    button.color = reduced ? palette.greenTop : palette.buttonTop;
    button.secondary = reduced ? palette.greenBottom : palette.buttonBottom;
    button.border = palette.outline;
    button.borderWidth = 3;
    button.radius = 22;
    button.shadow = 5;
    button.text.assign(reduced ? "REDUCED MOTION ON" : "REDUCED MOTION OFF");
    button.textSize = 26;
    button.textOutline = palette.outline;
    button.bold = true;
    // The setting is read again at the tap, so the switch flips its current value, not the one
    // drawn. The capture is a reference: graphic must outlive the node.
    button.onClick = [&graphic] {
        if (graphic.setReducedMotion && graphic.reducedMotion) graphic.setReducedMotion(!graphic.reducedMotion());
    };
    return button;
}

} // namespace effects

EffectsView::EffectsView(GameScene& scene_) : scene(scene_) {}

void EffectsView::Build(ViewTree& tree, const ViewCamera& /*camera*/, double time) {
    if (motion::Reduced(scene.controller.Store())) return;
    tree.BeginInterface();
    // Each id is looked up afresh, because the panels added for one button can move the tree's
    // nodes and leave an earlier pointer dangling.
    for (const char* id : {"upgrade.mineShaft.upgrade", "upgrade.elevator.upgrade", "upgrade.warehouse.upgrade"}) {
        const ViewNode* button = tree.Find(id);
        if (button && button->enabled && effects::Reachable(tree, *button))
            effects::Sparkles(tree, button->rect, sparkle, time);
    }
    for (const char* id : {"hud.shop", "hud.boost"}) {
        if (const ViewNode* button = tree.Find(id); button && effects::Reachable(tree, *button))
            effects::Shine(tree, button->rect, shining, time);
    }
}
