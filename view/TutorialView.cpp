#include "view/TutorialView.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/GameScene.h"
#include "ui/Motion.h"
#include "ui/ViewCamera.h"
#include "ui/ViewShapes.h"
#include "ui/ViewTree.h"
#include "view/EffectsView.h"

namespace {

using namespace shapes;

// The arrow's side in logical pixels, whatever the target's size, and the seconds of one pulse.
constexpr float kArrowMin = 54;
constexpr float kArrowMax = 84;
constexpr double kPulseSeconds = 0.8;
// Nothing of the tutorial goes under the currencies at the top.
constexpr float kHudBottom = 76;
constexpr ViewColor kArrowFace{255, 236, 92, 255};
constexpr ViewColor kArrowRim{200, 70, 24, 255};

} // namespace

TutorialView::TutorialView(GameScene& scene_)
    : scene(scene_), palette(ViewPalette::For(scene_.controller.GetMineral())) {}

std::string TutorialView::StepText(int step) {
    static const std::array<const char*, 8> texts = {
        "Tap here to dig your first shaft!",       "Tap the shaft to send the miners in",
        "Tap the elevator to haul the ore up",     "Tap the warehouse to sell the ore",
        "Tap the shaft's level to make it better", "Upgrade it: more ore every trip!",
        "Hire a manager to run the elevator",      "Hire a manager for the warehouse too",
    };
    if (step < 1 || step > static_cast<int>(texts.size())) return {};
    return texts[static_cast<std::size_t>(step - 1)];
}

std::vector<std::string> TutorialView::TargetIds(int step) const {
    const Manager& manager = scene.manager;
    const auto managerOf = [](bool open, const char* station) -> std::vector<std::string> {
        if (open) return {"manager.hire"};
        return {std::string(station) + ".manager"};
    };
    switch (step) {
    case 1: return {"marker.unlock"};
    case 2: return {"shaft.0.appoint"};
    case 3: return {"elevator.appoint"};
    case 4: return {"warehouse.appoint"};
    case 5: return {"shaft.0.level"};
    case 6: return {"upgrade.mineShaft.upgrade", "shaft.0.level"};
    case 7: return managerOf(manager.ElevatorManagerDisplay(), "elevator");
    case 8: return managerOf(manager.WarehouseManagerDisplay(), "warehouse");
    default: return {};
    }
}

void TutorialView::Build(ViewTree& tree, const ViewCamera& camera, double time) {
    const int step = scene.tutorial.ArrowStep();
    if (step == 0) return;
    const ViewNode* target = nullptr;
    for (const std::string& id : TargetIds(step)) {
        if (const ViewNode* node = tree.Find(id); node && effects::Reachable(tree, *node)) {
            target = node;
            break;
        }
    }
    // The target is off the screen or under a popup: the arrow waits for it.
    if (!target) return;

    tree.BeginInterface();
    // The New Shaft button is pointed at over its sign, whose caption stays readable.
    const ViewNode* marker = step == 1 ? tree.Find("marker") : nullptr;
    const ViewRect r = marker ? marker->rect : target->rect;
    const float width = camera.ScreenWidth();
    const float height = camera.ScreenHeight();
    const bool still = motion::Reduced(scene.controller.Store());
    const float pulse = still ? 0 : static_cast<float>(0.5 + 0.5 * std::sin(time * 6.283185307179586 / kPulseSeconds));
    const float side = std::clamp(std::min(r.w, r.h) * 0.8F, kArrowMin, kArrowMax);
    // Above the target pointing down, or below it pointing up where the top has no room.
    // Above the target pointing down where there is room under the HUD; else beside it, pointing
    // in from the side, so the arrow never lies on the buttons under a target at the top; below it
    // as a last resort.
    enum class Side { Above, Right, Left, Below };
    const float textHeight = 54;
    Side place = Side::Above;
    if (r.y - side * 1.5F - textHeight - 8 < kHudBottom) {
        place = r.Right() + side + 8 <= width ? Side::Right : r.x - side - 8 >= 0 ? Side::Left : Side::Below;
    }
    const float travel = side * 0.3F * pulse;
    const float cx = std::clamp(r.CenterX(), side / 2, width - side / 2);
    const float drawn = side * (1 + 0.08F * pulse);
    ViewRect arrowRect;
    const char* picture = "arrowDown";
    switch (place) {
    case Side::Above: arrowRect = {cx - drawn / 2, std::max(r.y - drawn - 4 - travel, kHudBottom), drawn, drawn}; break;
    case Side::Below:
        arrowRect = {cx - drawn / 2, std::min(r.Bottom() + 4 + travel, height - drawn), drawn, drawn};
        picture = "arrowUp";
        break;
    case Side::Right:
        arrowRect = {std::min(r.Right() + 4 + travel, width - drawn), r.CenterY() - drawn / 2, drawn, drawn};
        picture = "arrowLeft";
        break;
    case Side::Left:
        arrowRect = {std::max(r.x - drawn - 4 - travel, 0.0F), r.CenterY() - drawn / 2, drawn, drawn};
        picture = "arrowRight";
        break;
    }
    // The button itself sparkles.
    if (!still) effects::Sparkles(tree, target->rect, sparkle, time);
    ViewNode& arrow = Picture(tree, arrowRect, picture, kArrowFace, kArrowRim);
    arrow.id = "tutorial.arrow";
    arrow.touchThrough = true;

    // The line of the step, beyond the arrow, kept on the screen.
    float textWidth = std::min(width - 24, 400.0F);
    float tx = std::clamp(cx - textWidth / 2, 12.0F, width - 12 - textWidth);
    float ty = std::max(r.y - side * 1.5F - textHeight - 8, kHudBottom);
    if (place == Side::Below) ty = std::min(r.Bottom() + side * 1.5F + 8, height - textHeight - 8);
    if (place == Side::Right || place == Side::Left) {
        // Level with the arrow, in the room left on its side of the screen.
        const float from = place == Side::Right ? arrowRect.Right() + side * 0.3F + 6 : 12;
        const float to = place == Side::Right ? width - 12 : arrowRect.x - side * 0.3F - 6;
        textWidth = std::max(to - from, 200.0F);
        tx = std::clamp(from, 12.0F, width - 12 - textWidth);
        ty = std::clamp(r.CenterY() - textHeight / 2, kHudBottom, height - textHeight - 8);
    }
    ViewNode& bubble =
        Panel(tree, {tx, ty, textWidth, textHeight}, palette.cream, palette.creamDark, textHeight / 2, 4);
    bubble.border = palette.wood;
    bubble.borderWidth = 2;
    bubble.id = "tutorial.bubble";
    bubble.touchThrough = true;
    ViewNode& text = Text(tree, {tx + 12, ty, textWidth - 24, textHeight}, StepText(step), 21, palette.text, true);
    text.id = "tutorial.text";
    text.touchThrough = true;
}
