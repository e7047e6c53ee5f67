/*
 * Lays out the mission's completion and leave popups from flags and label texts held in the
 * scene's graphic. The view places the popups' own buttons, and what a tap does belongs to those
 * buttons. The completion window has two forms, points or two currency rewards, chosen by whether
 * the total points label has text. Both popups can be up at once, with the leave question drawn
 * last.
 */
#include "view/MissionPopupsView.h"

#include <string>

#include <fmt/format.h>

#include "modes/MissionScene.h"
#include "ui/ViewCamera.h"
#include "ui/ViewShapes.h"
#include "ui/ViewTree.h"

namespace {

using Dialog = mission::Graphic::Dialog;
using namespace shapes;

// A label's text without its colour tags, which the window draws in one colour.
std::string Plain(std::string text) {
    // Each pass removes one tag and searches again from the same place, since the text after it
    // has moved there. A '<' with no '>' after it ends the loop and stays in the text.
    for (std::size_t open = text.find('<'); open != std::string::npos; open = text.find('<', open)) {
        const std::size_t close = text.find('>', open);
        if (close == std::string::npos) break;
        text.erase(open, close - open + 1);
    }
    return text;
}

} // namespace

MissionPopupsView::MissionPopupsView(mission::Scene& scene_, const ViewPalette& palette_)
    : scene(scene_), palette(palette_) {}

// Tests the same two flags as Build, so the view is modal whenever one of its popups is drawn.
bool MissionPopupsView::Modal() const {
    const mission::Graphic& screen = scene.missionGraphic;
    return screen.IsShown(Dialog::Complete) || screen.IsShown(Dialog::Exit);
}

void MissionPopupsView::Build(ViewTree& tree, const ViewCamera& camera, double /*time*/) {
    tree.BeginInterface();
    const mission::Graphic& screen = scene.missionGraphic;
    if (screen.IsShown(Dialog::Complete)) BuildComplete(tree, camera);
    // Over the completion, which stays until its claim.
    if (screen.IsShown(Dialog::Exit)) BuildExit(tree, camera);
}

void MissionPopupsView::BuildComplete(ViewTree& tree, const ViewCamera& camera) const {
    mission::Graphic::CompletePopup& popup = scene.missionGraphic.completePopup;
    const ViewRect w{40, 250, camera.ScreenWidth() - 80, 470};
    Window(tree, palette, camera, w, completeTitle, "complete", 26);
    float y = w.y + 48;
    Picture(tree, {w.CenterX() - 40, y, 80, 70}, "cheese", palette.coin, palette.oreDark);
    y += 78;
    Text(tree, {w.x + 20, y, w.w - 40, 56}, completeText, 21, palette.text, true).id.assign("complete.text");
    y += 66;
    // The two rewards, side by side: cash and super cash.
    const struct {
        const char* picture;
        ViewColor light;
        ViewColor dark;
        const std::string& text;
        const char* id;
    } rewards[] = {{"coin", palette.coin, palette.oreDark, popup.cashBonus.text, "complete.cash"},
                   {"gem", palette.gem, {46, 150, 70, 255}, popup.superCashBonus.text, "complete.superCash"}};
    if (!popup.totalPoints.text.empty()) {
        // The event mine pays points: the run's, then all the event's so far where the doubling
        // video of the mission mine would stand.
        Panel(tree, {w.x + 20, y, w.w - 40, 64}, palette.creamDark, palette.creamDark, 18, 0);
        Text(tree, {w.x + 20, y, w.w - 40, 64}, "+" + popup.points.text, 30, palette.text, true)
            .id.assign("complete.points");
        Text(tree, {w.x + 20, y + 86, w.w - 40, 64}, Plain(popup.totalPoints.text), 24, palette.text, true)
            .id.assign("complete.totalPoints");
        // 172 equals the two steps of 86 the other form takes, so Claim stands at 442 + 172 = 614
        // in both.
        y += 172;
        Button(tree, palette, {w.x + w.w * 0.2F, y, w.w * 0.6F, 64}, popup.claimButton, "Claim", true,
               "complete.claim");
        return;
    }
    // The 60 is a margin of 20 on either side and 20 between the halves: in a window 460 wide each
    // half is 200.
    const float half = (w.w - 60) / 2;
    float x = w.x + 20;
    for (const auto& reward : rewards) {
        Panel(tree, {x, y, half, 64}, palette.creamDark, palette.creamDark, 18, 0);
        Picture(tree, {x + 8, y + 8, 48, 48}, reward.picture, reward.light, reward.dark);
        Text(tree, {x + 60, y, half - 66, 64}, reward.text, 30, palette.text, true, ViewAlign::Left)
            .id.assign(reward.id);
        x += half + 20;
    }
    y += 86;
    if (popup.doubleButtonView.active) {
        Button(tree, palette, {w.x + 30, y, w.w - 60, 72}, popup.doubleButton, "x2 reward\nby video", false,
               "complete.double")
            .textSize = 22;
    }
    // Advances even without the video button, so Claim keeps its place and a gap stays above it.
    y += 86;
    Button(tree, palette, {w.x + w.w * 0.2F, y, w.w * 0.6F, 64}, popup.claimButton, "Claim", true, "complete.claim");
}

void MissionPopupsView::BuildExit(ViewTree& tree, const ViewCamera& camera) const {
    mission::Graphic::ExitPopup& popup = scene.missionGraphic.exitPopup;
    const ViewRect w{50, 330, camera.ScreenWidth() - 100, 290};
    Window(tree, palette, camera, w, exitTitle, "leave");
    Text(tree, {w.x + 20, w.y + 46, w.w - 40, 100}, exitQuestion, 23, palette.text, true).id.assign("leave.question");
    // Each button is half the window less 45, which is the outer margin of 30 and half of the 30
    // between them: in a window 440 wide both are 175.
    Button(tree, palette, {w.x + 30, w.Bottom() - 100, w.w / 2 - 45, 70}, popup.leaveButton, "Leave", false,
           "leave.leave");
    Button(tree, palette, {w.x + w.w / 2 + 15, w.Bottom() - 100, w.w / 2 - 45, 70}, popup.stayButton, "Stay", true,
           "leave.stay");
}
