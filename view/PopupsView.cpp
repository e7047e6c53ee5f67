/*
 * Lays out the popups a mine's screen can show, the HUD's settings and overview buttons beneath
 * them, and the rewarded video's countdown above them. Build reads the game's own popup state and
 * draws what is active, back to front; the buttons lead taps back into the game, which changes
 * that state for the next build. Modal gathers the same conditions into one answer, so a popup
 * added to Build belongs in Modal too. Between builds the view remembers which managers topped
 * their lists, to know when to scroll back. Overlays stacks this view among the main mine's
 * others.
 */
#include "view/PopupsView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include <fmt/format.h>

#include "core/Constant.h"
#include "game/GameScene.h"
#include "game/UpgradeFlow.h"
#include "mine/MineShaft.h"
#include "mine/OverviewItem.h"
#include "mine/ProfileItem.h"
#include "services/MyAdvertisement.h"
#include "services/VideoPlayback.h"
#include "ui/NoticeView.h"
#include "ui/Sound.h"
#include "ui/ViewCamera.h"
#include "ui/ViewShapes.h"
#include "ui/ViewTree.h"
#include "view/BackupView.h"
#include "view/BoostView.h"
#include "view/ChestView.h"
#include "view/CollectiblesView.h"
#include "view/DailyMissionView.h"
#include "view/EffectsView.h"
#include "view/EventView.h"
#include "view/GiftsView.h"
#include "view/KeyBindings.h"
#include "view/LeaderboardView.h"
#include "view/ManagerLook.h"
#include "view/MineView.h"
#include "view/PickupView.h"
#include "view/ServicesView.h"
#include "view/ShopView.h"
#include "view/SkillTowerView.h"
#include "view/StatisticsView.h"
#include "view/TutorialView.h"
#include "view/WorldMapView.h"

namespace {

// The game's questions mark their prices with colour tags ("<color=#5CEC1FFF>40</color>"); the
// window draws the words without the tags.
std::string WithoutTags(const std::string& text) {
    // Copies the text one character at a time and jumps over the tags, so "Pay
    // <color=#5CEC1FFF>40</color> now" becomes "Pay 40 now". Other text in angle brackets is kept.
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Near the end of the text compare looks at the characters that are left, which then
        // simply don't match, so no length check is needed.
        const bool opens = text.compare(i, 7, "<color=") == 0;
        const bool closes = text.compare(i, 8, "</color>") == 0;
        if (opens || closes) {
            const std::size_t end = text.find('>', i);
            // A tag that is never closed ends the text: what came before it is returned and the
            // rest is dropped.
            if (end == std::string::npos) break;
            // Stops on the closing bracket; the loop's own step then moves past it.
            i = end;
            continue;
        }
        plain += text[i];
    }
    return plain;
}

using Dialog = GraphicGame::Dialog;
using namespace shapes;

// A grade's colour as the roster stores it, "#RRGGBBAA"; white when the text is not one.
ViewColor ParseColor(const std::string& text) {
    // Nine characters are the mark and eight digits. An empty text, as an item without a grade may
    // have, also ends here as white.
    if (text.size() != 9 || text[0] != '#') return kWhite;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str() + 1, &end, 16);
    // strtoul stops at the first character that is not a hex digit, so "#12G45678" leaves the end
    // short of the ninth character and gives white.
    if (end != text.c_str() + 9) return kWhite;
    // Each cast keeps the lowest byte after its shift: "#5CEC1FFF" gives red 92, green 236, blue
    // 31 and alpha 255.
    return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
            static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

// The grade's colour for the grade's name: white grades are written dark on the cream rows.
ViewColor NameColor(ViewColor grade, ViewColor text) {
    // All three channels must be above 230 to count as white. A bright yellow such as (255, 240,
    // 100) fails on blue and so keeps its own hue, scaled by 0.9.
    return grade.r > 230 && grade.g > 230 && grade.b > 230 ? text : grade.Scaled(0.9F);
}

// The skin a manager of that grade wears on the stations.
const char* PortraitSkin(const Profile& profile) {
    // A grade without a skin of its own here falls through to the super one, so a name is returned
    // for any value.
    switch (profile.experience) {
    case Experience::Junior: return "manager3";
    case Experience::Senior: return "manager2";
    case Experience::Executive: return "manager1";
    case Experience::Expert: break;
    }
    return "managerSuper";
}

// A super manager's row is edged in the super grade's pink, its portrait's frame in gold.
void SuperEdge(ViewNode& node, const Profile* profile, ViewColor edge) {
    // Leaves the node as it is for an empty station or a lower grade. It overwrites the border, so
    // callers set the ordinary border first and call this after it.
    if (!profile || profile->experience != Experience::Expert) return;
    node.border = edge;
    node.borderWidth = 3;
}

// A manager standing in its portrait frame, or the empty frame of a station nobody runs. A super
// manager has a portrait of its own skill, named `id` + ".super".
void Portrait(ViewTree& tree, const ViewRect& frame, const Profile* profile, ViewColor empty, ViewColor mark,
              const std::string& id) {
    // A null profile is the normal state of a station without a manager, so it must be handled
    // before the grade is read.
    if (!profile) {
        Picture(tree, frame.Inset(6), "managerSlot", empty, mark);
        return;
    }
    if (profile->experience == Experience::Expert) {
        manager_look::SuperPortrait(tree, frame, profile->skill, 0, id + ".super");
        return;
    }
    // The figure is sized by the frame's height: 0.6 of it wide, set back by half of that from the
    // centre. In a frame 68 high it is about 41 wide.
    ViewNode& figure =
        tree.Add(ViewKind::Figure, {frame.CenterX() - frame.h * 0.3F, frame.y + 3, frame.h * 0.6F, frame.h * 0.94F});
    figure.picture.assign(PortraitSkin(*profile));
    figure.clip.assign(Constant::idle);
}

// The width a bar of the upgrade popup shows, as a part of the full bar.
float BarFill(const engine::Image& bar) { return std::clamp(bar.width / GraphicGame::kBarWidth, 0.0F, 1.0F); }

// Used where a station's name stands alone in a title. Several trailing blanks all go, and a text
// of nothing but blanks becomes empty.
std::string Trimmed(std::string_view text) {
    std::string out(text);
    // The station names carry a trailing blank for the number that follows them.
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

} // namespace

// The parts are moved in because they carry a callable, which may own captured data. The game
// objects in them are referred to, not copied.
PopupsView::PopupsView(Parts parts_, const ViewPalette& palette_, float hudTop_)
    : parts(std::move(parts_)), palette(palette_), hudTop(hudTop_) {}

PopupsView::PopupsView(GameScene& scene)
    : PopupsView(Parts{.graphic = scene.graphic,
                       .manager = scene.manager,
                       .confirm = scene.confirm,
                       .upgrades = scene.controller.Upgrades(),
                       .holdsScreen =
                           [&scene] {
                               // These popups are laid out by another view, so Modal doesn't see
                               // them. Through this callback Build learns to keep the HUD's
                               // buttons off them.
                               return scene.eventController.EventPopupShown() ||
                                      scene.eventController.RewardPopupShown();
                           },
                       .statistics = &scene.statistics},
                 ViewPalette::For(scene.controller.GetMineral())) {}

// The vector's order is the drawing order, back to front, so where a view is inserted decides what
// covers it. The comments between the lines give the pairs whose order matters.
std::vector<std::unique_ptr<ViewBuilder>> PopupsView::Overlays(GameScene& scene) {
    std::vector<std::unique_ptr<ViewBuilder>> overlays;
    overlays.push_back(std::make_unique<BoostView>(scene));
    // Over the HUD's buttons but under the popups, so the shared question and the video
    // countdown stay on top of the map.
    overlays.push_back(std::make_unique<WorldMapView>(scene));
    overlays.push_back(std::make_unique<DailyMissionView>(scene));
    overlays.push_back(std::make_unique<CollectiblesView>(scene));
    overlays.push_back(std::make_unique<SkillTowerView>(scene));
    // Under the chests, whose show plays over the shop they were bought in.
    overlays.push_back(std::make_unique<ShopView>(scene));
    // The piglet and the gift calendar under the coins, which fly across them to the counter.
    overlays.push_back(std::make_unique<GiftsView>(scene));
    overlays.push_back(std::make_unique<PickupView>(scene));
    overlays.push_back(std::make_unique<ServicesView>(scene));
    // Over the shop's button, under a chest's show that a claim opens.
    overlays.push_back(std::make_unique<EventView>(scene));
    // Under the popups' overlay: a chest's question is the shared one.
    overlays.push_back(std::make_unique<ChestView>(scene));
    // Under the popups' overlay too: a restore's question is the shared one.
    overlays.push_back(std::make_unique<BackupView>(scene));
    overlays.push_back(std::make_unique<PopupsView>(scene));
    // Over the settings it is opened from.
    overlays.push_back(std::make_unique<StatisticsView>(scene));
    // Over the popups, whose buttons the sparkles and the tutorial's later steps point into.
    overlays.push_back(std::make_unique<EffectsView>(scene));
    overlays.push_back(std::make_unique<TutorialView>(scene));
    // The games service's screen covers the mine's popups and HUD.
    overlays.push_back(std::make_unique<LeaderboardView>(scene));
    // Last: a notice is about the tap just made, wherever it was, and must not hide under a popup.
    overlays.push_back(std::make_unique<NoticeView>(scene.notify));
    return overlays;
}

// True while any popup that Build can lay out is active, the video included. The popups behind
// holdsScreen are left out: they hide the HUD's buttons, but it is not this view that holds the
// screen for them.
bool PopupsView::Modal() const {
    const GraphicGame& graphic = parts.graphic;
    const Manager& manager = parts.manager;
    // The screen's own advertisement comes first and the shared instance is the fallback.
    // BuildVideo chooses the same way, and the two must agree, or a video could be drawn without
    // holding the screen.
    const MyAdvertisement* ads = parts.graphic.ads ? parts.graphic.ads : MyAdvertisement::instance;
    const bool video = ads && ads->Playback() && ads->Playback()->IsPlaying();
    return graphic.PopupIsShow() || graphic.ExitIsShow() || parts.confirm.IsShowing() || manager.managerPopup.active ||
           manager.overviewPopup.active || manager.confirmPopup.active || video;
}

// Starts the interface layer before anything is added, then tests each popup on its own, so
// several can be laid out in one build and stack in the order below.
void PopupsView::Build(ViewTree& tree, const ViewCamera& camera, double /*time*/) {
    tree.BeginInterface();
    GraphicGame& graphic = parts.graphic;
    Manager& manager = parts.manager;
    // The HUD is drawn last of all overlays, so while any popup holds the screen it would sit on
    // that popup's dimming and still take taps: it only shows over the bare mine.
    if (!Modal() && !(parts.holdsScreen && parts.holdsScreen())) BuildHudButtons(tree, camera);
    // The order of these tests is the stacking: the sale question lies over the manager list it
    // belongs to, the shared question over both, and the video over them all.
    if (graphic.IsShown(Dialog::MineShaft)) BuildUpgrade(tree, camera, Position::MineShaft);
    if (graphic.IsShown(Dialog::Elevator)) BuildUpgrade(tree, camera, Position::Elevator);
    if (graphic.IsShown(Dialog::Warehouse)) BuildUpgrade(tree, camera, Position::Warehouse);
    if (graphic.IsShown(Dialog::Setting)) BuildSettings(tree, camera);
    if (graphic.IsShown(Dialog::Collect)) BuildCollect(tree, camera);
    if (manager.managerPopup.active) BuildManager(tree, camera);
    if (manager.overviewPopup.active) BuildOverview(tree, camera);
    if (manager.confirmPopup.active) BuildSellConfirm(tree, camera);
    if (parts.confirm.IsShowing()) BuildConfirm(tree, camera);
    if (graphic.ExitIsShow()) BuildExit(tree, camera);
    // Called without a condition because BuildVideo checks for itself whether one is playing.
    BuildVideo(tree, camera);
}

// ---- The HUD's buttons -----------------------------------------------------------------------

void PopupsView::BuildHudButtons(ViewTree& tree, const ViewCamera& camera) const {
    const float width = camera.ScreenWidth();
    // Settings: a round button under the sound switches, with three bars as its icon.
    ViewNode& settings = Button(tree, palette, {width - 62, hudTop, 50, 50}, parts.graphic.mainScreen.settingButton, "",
                                false, "hud.settings");
    // Half the button's 50, which turns the square into a circle.
    settings.radius = 25;
    tree.Open();
    for (int i = 0; i < 3; ++i)
        Panel(tree, {width - 50, hudTop + 13 + 10 * static_cast<float>(i), 26, 5}, kWhite, palette.cream, 2.5F, 0);
    tree.Close();

    // The overview of every station, with a dot while a manager's skill is ready.
    Manager& manager = parts.manager;
    // Set up by hand because it runs a callback, while the Button helper takes one of the game's
    // own buttons.
    ViewNode& overview = tree.Add(ViewKind::Button, {12, hudTop, 140, 44});
    overview.id.assign("hud.overview");
    overview.color = palette.buttonTop;
    overview.secondary = palette.buttonBottom;
    overview.border = palette.outline;
    overview.borderWidth = 3;
    overview.radius = 18;
    overview.shadow = 4;
    overview.text.assign("Overview");
    overview.textSize = 20;
    overview.textOutline = palette.outline;
    overview.bold = true;
    // The capture refers to the manager itself, not to this method's local name for it, so it
    // stays valid after the build for as long as the manager lives.
    overview.onClick = [&manager] { manager.OverviewDisplay(); };
    if (manager.iconNotify.active) {
        ViewNode& dot = Panel(tree, {140, hudTop - 6, 18, 18}, kRedTop, kRedBottom, 9, 2);
        dot.border = kWhite;
        dot.borderWidth = 2;
        dot.id.assign("hud.overview.ready");
    }
}

// ---- Upgrade popups --------------------------------------------------------------------------

void PopupsView::BuildUpgrade(ViewTree& tree, const ViewCamera& camera, Position position) const {
    // One layout serves the three stations. The switch picks the title and the rows of numbers,
    // and everything below it works from those two and the popup they share in shape. The id
    // prefixes every node, so the same part has a different name for each station.
    GraphicGame& graphic = parts.graphic;
    GraphicGame::UpgradePopup& popup = graphic.PopupOf(position);
    const char* id = position == Position::MineShaft  ? "upgrade.mineShaft"
                     : position == Position::Elevator ? "upgrade.elevator"
                                                      : "upgrade.warehouse";
    std::string title;
    // Points at labels that live in the game's popups, so the rows show their present text without
    // copying it. The table lasts for this one call.
    struct Row {
        const char* name;
        const GraphicGame::ValueLabel* label;
    };
    std::vector<Row> rows;
    switch (position) {
    case Position::MineShaft: {
        // There may be no target shaft, and then the title is the bare name. Floors count from
        // zero, so floor 0 is titled with 1.
        const MineShaft* shaft = parts.upgrades.TargetMineShaft();
        title = shaft ? fmt::format("{}{}", Constant::mineShaft, shaft->Property().floor + 1)
                      : Trimmed(Constant::mineShaft);
        const auto& p = graphic.mineShaftPopup;
        rows = {{"Total Extraction", &p.totalExtraction},
                {"Miners", &p.miners},
                {"Walking Speed", &p.walkingSpeed},
                {"Mining Speed", &p.miningSpeed},
                {"Worker Capacity", &p.workerCapacity}};
        break;
    }
    case Position::Elevator: {
        title = Trimmed(Constant::elevator);
        const auto& p = graphic.elevatorPopup;
        rows = {{"Load", &p.load},
                {"Movement Speed", &p.movementSpeed},
                {"Loading Speed", &p.loadingSpeed},
                {"Total Transportation", &p.totalTransportation}};
        break;
    }
    case Position::Warehouse: {
        title = Trimmed(Constant::warehouse);
        const auto& p = graphic.warehousePopup;
        rows = {{"Transporters", &p.transporter},
                {"Walking Speed", &p.walkingSpeed},
                {"Loading Speed", &p.loadingSpeed},
                {"Load Per Transporter", &p.loadPerTransporter},
                {"Total Transportation", &p.totalTransportation}};
        break;
    }
    }

    const ViewRect w{28, 150, camera.ScreenWidth() - 56, 680};
    Window(tree, palette, camera, w, title, id);
    CloseButton(tree, palette, w, popup.closeButton, id);

    // A running height: each block draws at y and then moves it on by its own space. With five
    // rows the upgrade button ends at 790 in a window that ends at 830; a sixth row of 52 would
    // push it past the edge.
    float y = w.y + 42;
    Text(tree, {w.x, y, w.w, 40}, popup.level.text, 32, palette.text, true).id = fmt::format("{}.level", id);
    y += 40;
    Text(tree, {w.x, y, w.w, 28}, popup.nextBoost.text, 20, palette.wood, false).id = fmt::format("{}.nextBoost", id);
    y += 34;

    // The level bar: the offered levels in light green, the current level over them.
    const ViewRect barRect{w.x + 40, y, w.w - 80, 26};
    // Both bars share one rectangle. This one comes first and brings the dark track, so the part
    // past the current level remains visible as the levels on offer.
    ViewNode& preview = tree.Add(ViewKind::Bar, barRect);
    preview.id = fmt::format("{}.previewBar", id);
    preview.fill = BarFill(popup.previewBar);
    preview.color = palette.greenTop.Scaled(1.2F).WithAlpha(200);
    preview.secondary = palette.woodDark.WithAlpha(110);
    preview.radius = 13;
    ViewNode& current = tree.Add(ViewKind::Bar, barRect);
    current.id = fmt::format("{}.currentBar", id);
    current.fill = BarFill(popup.currentBar);
    current.color = palette.greenBottom;
    // No track of its own: a filled one would cover the preview bar beneath.
    current.secondary = kNone;
    current.radius = 13;
    y += 44;

    // The station's numbers, each with what the offered levels add.
    const float rowHeight = 52;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ViewRect r{w.x + 24, y, w.w - 48, rowHeight - 6};
        const ViewColor shade = i % 2 == 0 ? palette.creamDark : palette.cream.Scaled(0.98F);
        Panel(tree, r, shade, shade, 14, 0);
        Text(tree, {r.x + 14, r.y, r.w * 0.5F, r.h}, rows[i].name, 19, palette.text, false, ViewAlign::Left);
        // The value is aligned right and ends at 76% of the row; the difference is aligned left
        // and starts at 78%. The two therefore meet at the same gap whatever their lengths.
        Text(tree, {r.x + r.w * 0.48F, r.y, r.w * 0.28F, r.h}, rows[i].label->value.text, 20, palette.text, true,
             ViewAlign::Right)
            .id = fmt::format("{}.row.{}.value", id, i);
        Text(tree, {r.x + r.w * 0.78F, r.y, r.w * 0.21F, r.h}, rows[i].label->difference.text, 19,
             palette.greenBottom.Scaled(0.8F), true, ViewAlign::Left)
            .id = fmt::format("{}.row.{}.difference", id, i);
        y += rowHeight;
    }
    y += 8;

    // The step choices: how many levels one press of the upgrade button buys.
    const char* stepNames[] = {"x1", "x10", "x50", "Max"};
    const float gap = 12;
    // Four buttons and three gaps fill the window between margins of 24. On a screen 540 wide the
    // window is 484 and each button is 100.
    const float stepWidth = (w.w - 48 - gap * 3) / 4;
    // The names are read with the button's index and the width is divided by four, so a fifth step
    // would need a name and a new divisor.
    for (std::size_t i = 0; i < popup.stepButtons.size(); ++i) {
        const ViewRect r{w.x + 24 + (stepWidth + gap) * static_cast<float>(i), y, stepWidth, 50};
        // A highlighted step outside the buttons' range matches none of them, and then no step is
        // marked.
        const bool chosen = static_cast<std::size_t>(popup.highlightedStep) == i;
        ViewNode& step =
            Button(tree, palette, r, popup.stepButtons[i], stepNames[i], false, fmt::format("{}.step.{}", id, i));
        // Button has already given every step the usual colours. The steps not chosen are
        // repainted pale, without an outline, so the chosen one stands out.
        if (!chosen) {
            step.color = palette.cream;
            step.secondary = palette.creamDark;
            step.textColor = palette.text;
            step.textOutline = kNone;
            step.border = palette.wood;
        } else {
            Panel(tree, {r.x + r.w * 0.2F, r.Bottom() + 5, r.w * 0.6F, 6}, palette.wood, palette.wood, 3, 0).id =
                fmt::format("{}.highlight", id);
        }
    }
    // The button's 50 and another 24, which leaves room for the chosen step's underline just below
    // it.
    y += 74;

    if (popup.bonusSuperCash.active && !popup.bonusSuperCash.text.empty()) {
        Picture(tree, {w.x + w.w / 2 - 80, y - 2, 30, 30}, "gem", palette.gem, {46, 150, 70, 255});
        Text(tree, {w.x + w.w / 2 - 44, y, 160, 28}, popup.bonusSuperCash.text, 22, palette.text, true, ViewAlign::Left)
            .id = fmt::format("{}.bonus", id);
    }
    // Moves on whether or not there is a bonus, so the upgrade button stays in place when the
    // bonus comes and goes.
    y += 34;

    Text(tree, {w.x, y, w.w, 30}, popup.upgradeLevel.text, 22, palette.text, true).id =
        fmt::format("{}.upgradeLevel", id);
    y += 34;
    ViewNode& upgrade =
        Button(tree, palette, {w.x + w.w * 0.2F, y, w.w * 0.6F, 70}, popup.upgradeButton,
               fmt::format("{}\n{}", Constant::upgrade, popup.upgradePrice.text), true, fmt::format("{}.upgrade", id));
    upgrade.textSize = 24;
}

// ---- Managers --------------------------------------------------------------------------------

void PopupsView::ProfileRow(ViewTree& tree, const ViewRect& r, ProfileItem& item, const std::string& id) const {
    // Draws one manager for both lists of the manager popup. Everything is placed from the row's
    // rectangle, so the caller can slide it, and the id is extended for each part, so it must be
    // unique among the rows.
    ViewNode& row = Panel(tree, r, palette.cream.Scaled(1.02F), palette.creamDark, 16, 3);
    row.border = palette.wood.WithAlpha(160);
    row.borderWidth = 2;
    row.id = id;
    // After the ordinary border, which it replaces for a super manager. The frame below follows
    // the same order.
    SuperEdge(row, item.GetProfile().get(), manager_look::kSuperFrame);
    const ViewColor grade = ParseColor(item.experienceColor);
    // The portrait's frame in the grade's colour.
    ViewNode& frame = Panel(tree, {r.x + 8, r.y + 8, r.h - 16, r.h - 16}, grade, grade.Scaled(0.8F), 12, 0);
    frame.border = palette.outline;
    frame.borderWidth = 2;
    SuperEdge(frame, item.GetProfile().get(), manager_look::kSuperGold);
    Portrait(tree, frame.rect, item.GetProfile().get(), palette.woodDark, palette.greenBottom, id);
    // The portrait's frame is a square with a margin of 8 inside the row, so one row height from
    // the left clears it: in a row 84 high the frame ends at 76 and the text starts at 84.
    const float left = r.x + r.h;
    Text(tree, {left, r.y + 4, r.w * 0.4F, 26}, item.experienceLabel.text, 20, NameColor(grade, palette.text), true,
         ViewAlign::Left)
        .id = id + ".experience";
    Text(tree, {left, r.y + 30, r.w - r.h - 120, 22}, item.skillNameLabel.text, 16, palette.text, false,
         ViewAlign::Left)
        .id = id + ".skill";
    Text(tree, {left, r.y + 52, r.w - r.h - 120, 22}, item.skillTimeLabel.text, 16, palette.wood, false,
         ViewAlign::Left)
        .id = id + ".duration";
    const float bx = r.Right() - 112;
    // Stands in the middle of the column where Assign and Sell are stacked. In a row 84 high it
    // covers 20 to 64, the others 6 to 40 and 44 to 78, so it would overlap them if the item
    // showed all three.
    if (item.unassignButtonView.active)
        Button(tree, palette, {bx, r.y + r.h / 2 - 22, 102, 44}, item.unassignButton, "Unassign", false,
               id + ".unassign")
            .textSize = 18;
    if (item.assignButtonView.active)
        Button(tree, palette, {bx, r.y + 6, 102, 34}, item.assignButton, "Assign", true, id + ".assign").textSize = 18;
    if (item.sellButtonView.active)
        Button(tree, palette, {bx, r.Bottom() - 40, 102, 34}, item.sellButton, "Sell", false, id + ".sell").textSize =
            18;
}

// Lays out the assigned managers at full height, then gives the unassigned ones the space left
// above the hire buttons as a scrolling list. It is not const because it records the top of both
// lists for the next build.
void PopupsView::BuildManager(ViewTree& tree, const ViewCamera& camera) {
    Manager& manager = parts.manager;
    // The title is refined step by step: a general word, then the station's name, then the shaft's
    // number when there is a target shaft. Each later match replaces the earlier one.
    std::string title = "Managers";
    if (manager.MineShaftManagerDisplay()) title = Trimmed(Constant::mineShaft);
    if (manager.ElevatorManagerDisplay()) title = Trimmed(Constant::elevator);
    if (manager.WarehouseManagerDisplay()) title = Trimmed(Constant::warehouse);
    if (manager.MineShaftManagerDisplay() && manager.TargetMineShaft())
        title = fmt::format("{}{}", Constant::mineShaft, manager.TargetMineShaft()->Property().floor + 1);

    const ViewRect w{24, 130, camera.ScreenWidth() - 48, 740};
    Window(tree, palette, camera, w, title, "manager");
    CloseButton(tree, palette, w, manager.closeButton, "manager");

    float y = w.y + 44;
    const float rowHeight = 90;
    Text(tree, {w.x + 24, y, w.w - 48, 26}, "Assigned", 20, palette.wood, true, ViewAlign::Left);
    y += 28;
    const auto assigned = Manager::Shown(manager.assignContent);
    // The placeholder takes as much height as one row, so the list below doesn't move when the
    // first manager is assigned or the last one leaves.
    if (assigned.empty()) {
        Panel(tree, {w.x + 20, y, w.w - 40, rowHeight - 6}, palette.creamDark.Scaled(0.95F),
              palette.creamDark.Scaled(0.95F), 16, 0);
        Text(tree, {w.x + 20, y, w.w - 40, rowHeight - 6}, std::string(Constant::noManagerAssign), 20, palette.wood,
             false);
        y += rowHeight;
    }
    // These rows don't scroll. Each one beyond the first pushes the unassigned list down by 90 and
    // shortens it by as much.
    for (std::size_t i = 0; i < assigned.size(); ++i) {
        ProfileRow(tree, {w.x + 20, y, w.w - 40, rowHeight - 6}, *assigned[i], fmt::format("manager.assigned.{}", i));
        y += rowHeight;
    }
    y += 6;
    Text(tree, {w.x + 24, y, w.w - 48, 26}, "Unassigned", 20, palette.wood, true, ViewAlign::Left);
    y += 28;
    // The list slides between its heading and the hire buttons when it holds more than fits.
    const auto unassigned = Manager::Shown(manager.unassignContent);
    // A manager just listed goes on top of its list, and the list goes back to its start to
    // show it.
    const Profile* newestAssigned = assigned.empty() ? nullptr : assigned.front()->GetProfile().get();
    const Profile* newestUnassigned = unassigned.empty() ? nullptr : unassigned.front()->GetProfile().get();
    // Scrolls back when either top differs from the last build's, and otherwise leaves the
    // player's own position alone. The profiles are compared by address and not read through the
    // old pointers. It must come before BeginScroll, which gives the offset the rows are placed
    // with.
    if (newestAssigned != shownAssignedTop || newestUnassigned != shownUnassignedTop)
        tree.ScrollTo(unassignedListId, 0);
    // Stored after the comparison; done before it, no change would ever be noticed.
    shownAssignedTop = newestAssigned;
    shownUnassignedTop = newestUnassigned;
    const float margin = 4;
    // Ends 8 above the hire buttons and starts a margin above the first row. With one assigned
    // manager it runs from 322 to 752, which is 430 high: four rows need 364 and fit, five need
    // 454 and scroll.
    const ViewRect area{w.x + 12, y - margin, w.w - 24, w.Bottom() - 118 - (y - margin)};
    const float content = unassigned.empty() ? 0 : margin + static_cast<float>(unassigned.size()) * rowHeight;
    const float offset = tree.BeginScroll(unassignedListId, area, content);
    for (std::size_t i = 0; i < unassigned.size(); ++i) {
        const ViewRect row{w.x + 20, area.y + margin + static_cast<float>(i) * rowHeight - offset, w.w - 40,
                           rowHeight - 6};
        // The row is tested a margin larger than it is, so its border and shadow don't vanish
        // while they still reach into the list. Skipped rows still count, so a manager's id
        // follows its place in the whole list, not on the screen.
        if (!tree.Shows(row.Inset(-margin))) continue;
        ProfileRow(tree, row, *unassigned[i], fmt::format("manager.unassigned.{}", i));
    }
    // Before EndScroll, while the list is still open, and with the same area, content and offset
    // as the rows, so the thumb matches what they show.
    ScrollThumb(tree, palette, area, content, offset);
    tree.EndScroll();

    const float by = w.Bottom() - 110;
    Button(tree, palette, {w.x + 24, by, w.w / 2 - 36, 84}, manager.hireButton,
           fmt::format("Hire\n{}", manager.hirePriceLabel.text), true, "manager.hire")
        .textSize = 24;
    Button(tree, palette, {w.x + w.w / 2 + 12, by, w.w / 2 - 36, 84}, manager.videoHireButton, "Hire\nby video", false,
           "manager.videoHire")
        .textSize = 24;
}

// Offers two ways to sell the same manager: at once for the price shown, or for the full price by
// video. The close button leaves the question without choosing either.
void PopupsView::BuildSellConfirm(ViewTree& tree, const ViewCamera& camera) const {
    Manager& manager = parts.manager;
    auto& sell = manager.confirm;
    const ViewRect w{50, 300, camera.ScreenWidth() - 100, 360};
    Window(tree, palette, camera, w, "Sell manager", "sell");
    CloseButton(tree, palette, w, sell.closeButton, "sell");
    const ViewColor grade = ParseColor(sell.experienceColor);
    // The running height ends with the video button at 628, inside a window that ends at 660.
    float y = w.y + 48;
    Text(tree, {w.x, y, w.w, 32}, sell.experience.text, 26, NameColor(grade, palette.text), true).id =
        "sell.experience";
    y += 40;
    Text(tree, {w.x + 20, y, w.w - 40, 28}, sell.effective.text, 20, palette.text, false).id = "sell.effective";
    y += 32;
    Text(tree, {w.x + 20, y, w.w - 40, 28}, sell.duration.text, 20, palette.wood, false).id = "sell.duration";
    y += 48;
    Button(tree, palette, {w.x + 30, y, w.w - 60, 70}, sell.sellButton, fmt::format("Sell for\n{}", sell.price.text),
           false, "sell.sell")
        .textSize = 22;
    y += 90;
    Button(tree, palette, {w.x + 30, y, w.w - 60, 70}, sell.videoButton, "Full price\nby video", true, "sell.video")
        .textSize = 22;
}

// Scrolls like the unassigned managers but keeps its position, since nothing here asks for a
// return to the top. The total above and the button below stay fixed.
void PopupsView::BuildOverview(ViewTree& tree, const ViewCamera& camera) const {
    Manager& manager = parts.manager;
    const ViewRect w{24, 130, camera.ScreenWidth() - 48, 740};
    Window(tree, palette, camera, w, "Overview", "overview");
    CloseButton(tree, palette, w, manager.overviewCloseButton, "overview");
    float y = w.y + 44;
    Text(tree, {w.x, y, w.w, 30}, manager.totalExtractionLabel.text, 24, palette.text, true).id = "overview.total";
    y += 40;
    const float rowHeight = 76;
    const float margin = 4;
    const auto& overviews = manager.Overviews();
    // Runs from 210 to 760, so 550 high. Seven rows need 536 and fit; with eight the content is
    // 612 and the list scrolls.
    const ViewRect area{w.x + 12, y - margin, w.w - 24, w.Bottom() - 110 - (y - margin)};
    const float content = overviews.empty() ? 0 : margin + static_cast<float>(overviews.size()) * rowHeight;
    const float offset = tree.BeginScroll(overviewListId, area, content);
    for (std::size_t index = 0; index < overviews.size(); ++index) {
        const ViewRect r{w.x + 20, area.y + margin + static_cast<float>(index) * rowHeight - offset, w.w - 40,
                         rowHeight - 6};
        // Skips the rows out of sight before any node is made, so a long list costs little more
        // than a short one.
        if (!tree.Shows(r.Inset(-margin))) continue;
        OverviewItem& item = *overviews[index];
        const std::string id = fmt::format("overview.{}", index);
        ViewNode& row = Panel(tree, r, palette.cream.Scaled(1.02F), palette.creamDark, 16, 3);
        row.border = palette.wood.WithAlpha(160);
        row.borderWidth = 2;
        row.id = id;
        SuperEdge(row, item.GetProfile().get(), manager_look::kSuperFrame);
        const ViewColor grade = ParseColor(item.experienceColor);
        // A station without a manager has no grade to show, so its frame takes the row's neutral
        // shade and the item's grade colour is left unused.
        ViewNode& frame =
            Panel(tree, {r.x + 8, r.y + 8, r.h - 16, r.h - 16}, item.GetProfile() ? grade : palette.creamDark,
                  item.GetProfile() ? grade.Scaled(0.8F) : palette.creamDark, 12, 0);
        frame.border = palette.outline;
        frame.borderWidth = 2;
        SuperEdge(frame, item.GetProfile().get(), manager_look::kSuperGold);
        Portrait(tree, frame.rect, item.GetProfile().get(), palette.wood.WithAlpha(120), palette.greenBottom, id);
        Text(tree, {r.x + r.h, r.y + 4, r.w * 0.5F, 26}, item.title.text, 20, palette.text, true, ViewAlign::Left).id =
            id + ".title";
        Text(tree, {r.x + r.h, r.y + 32, r.w * 0.5F, 22}, item.totalExtraction.text, 17, palette.wood, false,
             ViewAlign::Left)
            .id = id + ".production";
        Text(tree, {r.x + r.w * 0.52F, r.y + 4, r.w * 0.3F, 26}, item.experience.text, 18,
             NameColor(grade, palette.text), true, ViewAlign::Left);
        Text(tree, {r.x + r.w * 0.52F, r.y + 32, r.w * 0.3F, 22}, item.duration.text, 16, palette.wood, false,
             ViewAlign::Left);
        // The button is there only while the item shows its skill icon; otherwise its place at the
        // row's end stays empty.
        if (item.iconSkillShown) {
            ViewNode& skill =
                Button(tree, palette, {r.Right() - 62, r.y + 10, 50, 50}, item.skillButton, "", false, id + ".skill");
            skill.radius = 25;
            // The bolt is added between Open and Close so that it belongs to the round button, as
            // the bars do in the settings button.
            tree.Open();
            Picture(tree, skill.rect.Inset(9), "bolt", {255, 250, 210, 255}, palette.outline);
            tree.Close();
        }
    }
    ScrollThumb(tree, palette, area, content, offset);
    tree.EndScroll();
    Button(tree, palette, {w.x + w.w * 0.2F, w.Bottom() - 96, w.w * 0.6F, 70}, manager.activeButton, "Activate All",
           true, "overview.activeAll");
}

// ---- Dialogs ---------------------------------------------------------------------------------

void PopupsView::BuildCollect(ViewTree& tree, const ViewCamera& camera) const {
    // The one window of this group that offers neither a close button nor a "No": it is left
    // through the buttons laid out here.
    auto& collect = parts.graphic.collectPopup;
    const ViewRect w{50, 290, camera.ScreenWidth() - 100, 390};
    Window(tree, palette, camera, w, "Welcome back!", "collect");
    float y = w.y + 50;
    Text(tree, {w.x, y, w.w, 28}, "While you were away", 20, palette.wood, false);
    y += 30;
    Text(tree, {w.x, y, w.w, 30}, collect.offlineTime.text, 24, palette.text, true).id = "collect.time";
    y += 44;
    Picture(tree, {w.x + w.w / 2 - 110, y + 4, 52, 52}, "coin", palette.coin, {214, 138, 22, 255});
    Text(tree, {w.x + w.w / 2 - 50, y, w.w / 2 + 30, 60}, collect.offlineCash.text, 40, palette.text, true,
         ViewAlign::Left)
        .id = "collect.cash";
    y += 90;
    // This button and Claim share one place, so the game is expected to show one at a time. Both
    // quote the doubled amount: here as what a video would bring, there as what can be claimed.
    if (collect.doubleButtonView.active)
        Button(tree, palette, {w.x + 30, y, w.w - 60, 72}, collect.doubleButton,
               fmt::format("x2  {}\nby video", collect.doubleOfflineCash.text), false, "collect.double")
            .textSize = 22;
    if (collect.claimButtonView.active)
        Button(tree, palette, {w.x + 30, y, w.w - 60, 72}, collect.claimButton,
               fmt::format("Claim {}", collect.doubleOfflineCash.text), true, "collect.claim");
    // Outside both conditions, so Collect keeps its place even when neither button above it is
    // shown.
    y += 90;
    Button(tree, palette, {w.x + w.w * 0.22F, y, w.w * 0.56F, 64}, collect.collectButton,
           std::string(Constant::collect), true, "collect.collect");
}

// Works down the window from the two sound rows through the other switches to the list of keys.
// The switches are the game's own buttons; this method reads their state and changes nothing.
void PopupsView::BuildSettings(ViewTree& tree, const ViewCamera& camera) const {
    auto& settings = parts.graphic.settingPopup;
    const ViewRect w{40, 150, camera.ScreenWidth() - 80, 738};
    Window(tree, palette, camera, w, "Settings", "settings");
    CloseButton(tree, palette, w, settings.closeButton, "settings");
    // Whether music and sound are on is read from the icon the popup carries, so the switch's
    // colour and the icon can't disagree.
    const bool musicOn = settings.musicIcon == GraphicGame::onIcon;
    const bool soundOn = settings.soundIcon == GraphicGame::onIcon;
    const Sound& sound = parts.graphic.GetSound();
    // Each switch with its volume beside it: minus, the level as a bar, plus.
    const struct {
        // The buttons and labels are references to the game's own, so a tap reaches the real
        // button. The volumes are plain copies, read afresh at each build.
        GUIButton& button;
        const std::string& label;
        bool on;
        const char* id;
        GUIButton& down;
        GUIButton& up;
        int volume;
    } rows[] = {
        {settings.musicButton, settings.musicLabel.text, musicOn, "settings.music", settings.musicVolumeDown,
         settings.musicVolumeUp, sound.MusicVolume()},
        {settings.soundButton, settings.soundLabel.text, soundOn, "settings.sound", settings.soundVolumeDown,
         settings.soundVolumeUp, sound.SoundVolume()},
    };
    float y = w.y + 60;
    for (const auto& row : rows) {
        const std::string id = row.id;
        Button(tree, palette, {w.x + 24, y, 190, 64}, row.button, row.label, row.on, id);
        const float x = w.x + 226;
        Button(tree, palette, {x, y + 7, 50, 50}, row.down, "-", false, id + ".volumeDown");
        // Starts 8 after the minus button and ends 8 before the plus: 58 from x on the left, 82
        // from the window's edge on the right. It stretches with the window while the buttons keep
        // their size.
        ViewNode& bar = tree.Add(ViewKind::Bar, {x + 58, y + 22, w.Right() - x - 140, 20});
        // Volumes are percentages, so 40 fills 0.4 of the bar.
        bar.fill = static_cast<float>(row.volume) / 100.0F;
        bar.color = palette.greenTop;
        bar.secondary = palette.creamDark;
        bar.radius = 10;
        bar.id = id + ".volume";
        Text(tree, {x + 58, y - 6, w.Right() - x - 140, 26}, fmt::format("{}%", row.volume), 18, palette.text, true)
            .id = id + ".volumeText";
        Button(tree, palette, {w.Right() - 74, y + 7, 50, 50}, row.up, "+", false, id + ".volumeUp");
        y += 84;
    }
    // Without statistics the notation button takes the whole width. On a screen 540 wide that is
    // 412, or 200 for each of two buttons with a gap of 12.
    const float half = parts.statistics ? (w.w - 48 - 12) / 2 : w.w - 48;
    Button(tree, palette, {w.x + 24, y, half, 60}, settings.notationButton, settings.notationLabel.text, false,
           "settings.notation")
        .textSize = 20;
    if (parts.statistics)
        Button(tree, palette, {w.Right() - 24 - half, y, half, 60}, parts.statistics->openButton, "Statistics", false,
               "settings.statistics")
            .textSize = 20;
    y += 78;
    Button(tree, palette, {w.x + 24, y, (w.w - 60) / 2, 60}, settings.backupsButton, "BACKUPS", false,
           "settings.backups")
        .textSize = 20;
    // Built by the effects' own helper from the screen's state, but placed here to fill the right
    // half beside the backups button.
    effects::MotionToggle(tree, palette, {w.Right() - 24 - (w.w - 60) / 2, y, (w.w - 60) / 2, 60}, parts.graphic)
        .textSize = 18;
    y += 78;
    Text(tree, {w.x, y, w.w, 28}, "Keys", 24, palette.text, true).id = "settings.keys";
    y += 34;
    // The lines start at 568 in a window that ends at 888. Twelve of them fit at 25 each; a
    // thirteenth would run past the edge, so a longer list needs a taller window.
    for (const KeyHelp& line : KeyHelpLines()) {
        Text(tree, {w.x + 30, y, 150, 24}, std::string(line.keys), 17, palette.text, true, ViewAlign::Left);
        Text(tree, {w.x + 180, y, w.w - 200, 24}, std::string(line.action), 17, palette.text, false, ViewAlign::Left);
        y += 25;
    }
}

// Asks before leaving the mine. There is no close button, so "No" is the way back offered by the
// window.
void PopupsView::BuildExit(ViewTree& tree, const ViewCamera& camera) const {
    auto& popup = parts.graphic.popup;
    const ViewRect w{60, 340, camera.ScreenWidth() - 120, 260};
    Window(tree, palette, camera, w, "Quit", "exit");
    Text(tree, {w.x + 20, w.y + 50, w.w - 40, 70}, "Leave the mine for now?", 24, palette.text, true).id =
        "exit.question";
    // The two buttons are measured from the window's bottom and middle: margins of 30 at the sides
    // and 30 between them, whatever the width. BuildConfirm places its pair the same way.
    Button(tree, palette, {w.x + 30, w.Bottom() - 100, w.w / 2 - 45, 70}, popup.quitButton, "Yes", true, "exit.yes");
    Button(tree, palette, {w.x + w.w / 2 + 15, w.Bottom() - 100, w.w / 2 - 45, 70}, popup.cancelButton, "No", false,
           "exit.no");
}

// The question other parts of the game share: the words come from the confirm object, while the
// title and the two answers are fixed here. It is drawn after the manager popups so that it can
// lie over them.
void PopupsView::BuildConfirm(ViewTree& tree, const ViewCamera& camera) const {
    Confirm& confirm = parts.confirm;
    const ViewRect w{50, 330, camera.ScreenWidth() - 100, 300};
    Window(tree, palette, camera, w, "Confirm", "confirm");
    // The tags are taken out for drawing alone; the stored text keeps them.
    Text(tree, {w.x + 24, w.y + 44, w.w - 48, 130}, WithoutTags(confirm.content.text), 22, palette.text, true).id =
        "confirm.content";
    Button(tree, palette, {w.x + 30, w.Bottom() - 100, w.w / 2 - 45, 70}, confirm.yesButton, "Yes", true,
           "confirm.yes");
    Button(tree, palette, {w.x + w.w / 2 + 15, w.Bottom() - 100, w.w / 2 - 45, 70}, confirm.noButton, "No", false,
           "confirm.no");
}

// ---- The rewarded video ----------------------------------------------------------------------

void PopupsView::BuildVideo(ViewTree& tree, const ViewCamera& camera) const {
    // The same choice as in Modal. With no advertisement, no playback or nothing playing, the
    // method adds nothing.
    MyAdvertisement* ads = parts.graphic.ads ? parts.graphic.ads : MyAdvertisement::instance;
    if (!ads) return;
    const VideoPlayback* playback = ads->Playback();
    if (!playback || !playback->IsPlaying()) return;
    const float width = camera.ScreenWidth();
    const float height = camera.ScreenHeight();
    // Opaque and as large as the screen, so it hides whatever was laid out before it. Everything
    // for the video must therefore be added after it.
    Panel(tree, {0, 0, width, height}, {28, 22, 34, 255}, {10, 8, 14, 255}, 0, 0).id.assign("video");
    Text(tree, {0, 60, width, 36}, std::string(playback->SourceName()), 26, palette.cream, true)
        .id.assign("video.source");
    Text(tree, {0, 100, width, 30}, "Rewarded video", 20, palette.creamDark.WithAlpha(200), false);
    const double left = playback->SecondsLeft();
    // Rounded up, so 4.2 seconds left read as 5 and the last part of a second still reads as 1,
    // not 0.
    const auto seconds = static_cast<int>(std::ceil(left));
    ViewNode& ring =
        Panel(tree, {width / 2 - 90, height / 2 - 150, 180, 180}, palette.buttonTop, palette.buttonBottom, 90, 8);
    ring.border = palette.cream;
    ring.borderWidth = 5;
    Text(tree, ring.rect, fmt::format("{}", seconds), 72, kWhite, true, ViewAlign::Center, palette.outline)
        .id.assign("video.seconds");
    ViewNode& bar = tree.Add(ViewKind::Bar, {width * 0.15F, height / 2 + 60, width * 0.7F, 18});
    // The part already played: with 12 of 30 seconds left the bar is at 0.6. A duration of zero
    // would divide by zero, so it counts as finished and fills the bar.
    bar.fill = playback->Duration() > 0 ? static_cast<float>(1.0 - left / playback->Duration()) : 1.0F;
    bar.color = palette.greenTop;
    bar.secondary = {255, 255, 255, 50};
    bar.radius = 9;
    bar.id.assign("video.progress");

    // The video's buttons run callbacks and not game buttons, so they are built by hand like the
    // overview button. The chosen colour sets the main action apart from the way out.
    const auto callbackButton = [&](const ViewRect& rect, const char* text, bool green, const char* id,
                                    std::function<void()> click) {
        ViewNode& button = tree.Add(ViewKind::Button, rect);
        button.id.assign(id);
        button.color = green ? palette.greenTop : palette.disabledTop;
        button.secondary = green ? palette.greenBottom : palette.disabledBottom;
        button.border = palette.outline;
        button.borderWidth = 3;
        button.radius = 22;
        button.shadow = 5;
        button.text.assign(text);
        button.textSize = 24;
        button.textOutline = palette.outline;
        button.bold = true;
        // The callback is handed over to the node, which keeps it until a tap after this build.
        button.onClick = std::move(click);
    };
    // The pointer is captured by value: the local variable is gone when the tap comes, while the
    // advertisement it points to must still be alive.
    callbackButton({width * 0.15F, height - 250, width * 0.7F, 72}, "Watch to the end", true, "video.watch",
                   [ads] { ads->WatchToEnd(); });
    callbackButton({width * 0.3F, height - 160, width * 0.4F, 60}, "Close", false, "video.close",
                   [ads] { ads->CloseEarly(); });
}
