/*
 * Draws the event from the state held by the scene's event controller, as one of three things: the
 * reward track, the popup with the difficulties, or the HUD button. Build refreshes the controller
 * first and then picks the form, in that order of precedence. The controller's own button objects
 * go into the layout, so taps reach the controller, and the layout is made again from its state on
 * the next Build. Without a configuration nothing is drawn, and the popup and the track rely on
 * that check.
 */
#include "view/EventView.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "core/Enums.h"
#include "game/GameScene.h"
#include "ui/ViewCamera.h"
#include "ui/ViewShapes.h"
#include "ui/ViewTree.h"

namespace {

using namespace shapes;

// The event's own colours: a night-violet ribbon and gold points.
constexpr ViewColor kEventTop{126, 74, 196, 255};
constexpr ViewColor kEventBottom{78, 40, 140, 255};
constexpr ViewColor kPointsGold{241, 255, 0, 255};
constexpr ViewColor kCoinDark{214, 138, 22, 255};
constexpr ViewColor kGemDark{46, 150, 70, 255};
// Indexed by the same number as the rows, the select buttons and MissionTYPE, so the order here
// has to follow that enum, and there must be one colour per mission.
constexpr ViewColor kDifficulty[event::EventController::kMissionCount] = {
    {120, 196, 255, 255}, {255, 178, 56, 255}, {236, 92, 64, 255}};

// The game's texts colour their numbers with markup the window draws plainly.
std::string Plain(const std::string& text) {
    // Copies the text without its angle-bracket tags. The order of the three tests matters: an
    // opening bracket raises the flag before the copy and a closing one lowers it after, so both
    // brackets are dropped with what lies between them. A tag that is never closed swallows the
    // rest of the text.
    std::string plain;
    bool inTag = false;
    for (char c : text) {
        if (c == '<') inTag = true;
        if (!inTag) plain.push_back(c);
        if (c == '>') inTag = false;
    }
    return plain;
}

// The red dot on a button while a reward waits to be claimed.
void ReadyDot(ViewTree& tree, const ViewRect& button, const char* id) {
    // The dot hangs over the button's top right corner, 4 beyond its right edge and 6 above its
    // top; a radius of 9 on a side of 18 makes it round.
    ViewNode& dot = Panel(tree, {button.Right() - 14, button.y - 6, 18, 18}, kRedTop, kRedBottom, 9, 2);
    dot.border = kWhite;
    dot.borderWidth = 2;
    dot.id.assign(id);
}

const char* RewardPicture(event::RewardTYPE type) {
    switch (type) {
    case event::RewardTYPE::Chest: return "crate";
    case event::RewardTYPE::Boost: return "bolt";
    case event::RewardTYPE::SuperCash: return "gem";
    case event::RewardTYPE::ManagerCard: return "managerSlot";
    }
    // Reached for a value outside the listed kinds. With no default in the switch, compilers can
    // warn when a new kind is added without a picture.
    return "gem";
}

} // namespace

// The palette is looked up once, from the mineral at construction, and Build does not renew it.
EventView::EventView(GameScene& scene_) : scene(scene_), palette(ViewPalette::For(scene_.controller.GetMineral())) {}

bool EventView::Modal() const {
    const auto& events = scene.eventController;
    // The same two flags choose the form in Build, so the view is modal for the popup and the
    // track but not for the HUD button.
    return events.EventPopupShown() || events.RewardPopupShown();
}

void EventView::Build(ViewTree& tree, const ViewCamera& camera, double /*time*/) {
    auto& events = scene.eventController;
    // BuildPopup and BuildTrack dereference the configuration without testing it again, so this
    // check has to stay ahead of them.
    if (!events.GetConfiguration()) return;
    // Comes before the flags are read, so that the choice below and everything drawn use the
    // refreshed state.
    events.Refresh();
    tree.BeginInterface();
    // If both popups are marked as shown, the track wins and the difficulties are left out.
    if (events.RewardPopupShown()) {
        BuildTrack(tree, camera);
    } else if (events.EventPopupShown()) {
        BuildPopup(tree, camera);
    } else {
        BuildButton(tree, camera);
    }
}

void EventView::BuildButton(ViewTree& tree, const ViewCamera& camera) const {
    auto& events = scene.eventController;
    if (!events.Available()) return;
    // The button stays away while another popup, the exit question, the daily mission or the shop
    // is open.
    if (scene.graphic.PopupIsShow() || scene.graphic.ExitIsShow() || scene.dailyMission.IsOpen() || scene.shop.IsOpen())
        return;
    // Above the mission button at the right edge.
    const ViewRect rect{camera.ScreenWidth() - 130, camera.ScreenHeight() - 228, 118, 62};
    // The button gets an empty text because its picture and label are added as its children
    // between Open and Close. Its colours are set before that, as adding nodes can move the tree's
    // storage and invalidate the reference.
    ViewNode& button = Button(tree, palette, rect, events.openButton, "", false, "hud.event");
    button.color = kEventTop;
    button.secondary = kEventBottom;
    tree.Open();
    Picture(tree, {rect.x + 6, rect.y + 14, 34, 34}, "gem", kPointsGold, kGemDark);
    Text(tree, {rect.x + 38, rect.y, rect.w - 42, rect.h}, "Event", 18, kWhite, true, ViewAlign::Center,
         palette.outline);
    tree.Close();
    if (events.CheckNotification()) ReadyDot(tree, rect, "hud.event.ready");
}

void EventView::BuildPopup(ViewTree& tree, const ViewCamera& camera) const {
    auto& events = scene.eventController;
    const event::Configuration& configuration = *events.GetConfiguration();
    const ViewRect w{24, 190, camera.ScreenWidth() - 48, 640};
    Window(tree, palette, camera, w, "Event", "event");
    CloseButton(tree, palette, w, events.closeButton, "event");
    Text(tree, {w.x + 20, w.y + 44, w.w - 40, 32}, Plain(events.RemainingText()), 22, kEventBottom, true)
        .id.assign("event.timeLeft");
    Text(tree, {w.x + 20, w.y + 78, w.w - 40, 26}, fmt::format("Event Points: {}", events.Data().eventPoints), 19,
         palette.wood, true)
        .id.assign("event.points");

    // Rows are 120 high and start 130 apart. The third ends at 116 + 260 + 120 = 496 below the
    // window's top, which leaves 60 free above the rewards button at 556.
    float y = w.y + 116;
    for (std::size_t i = 0; i < event::EventController::kMissionCount; ++i) {
        const ViewRect r{w.x + 18, y, w.w - 36, 120};
        const std::string id = fmt::format("event.row.{}", i);
        ViewNode& panel = Panel(tree, r, palette.cream.Scaled(1.02F), palette.creamDark, 18, 3);
        // A mission in progress stands out by a thicker violet border, a line of text under its
        // button and the label "Go on" in place of "Play".
        panel.border = events.InProgress(i) ? kEventTop : palette.wood.WithAlpha(160);
        panel.borderWidth = events.InProgress(i) ? 4 : 2;
        panel.id = id;
        const ViewRect badge{r.x + 12, r.y + 14, 44, 44};
        ViewNode& round = Panel(tree, badge, kDifficulty[i].Scaled(1.1F), kDifficulty[i].Scaled(0.8F), 22, 2);
        round.border = palette.outline;
        round.borderWidth = 2;
        Text(tree, badge, fmt::format("{}", i + 1), 24, kWhite, true, ViewAlign::Center, palette.outline);
        Text(tree, {r.x + 64, r.y + 14, r.w * 0.5F, 44}, std::string(enums::Name(static_cast<MissionTYPE>(i))), 24,
             palette.text, true, ViewAlign::Left);
        // The lookup can yield null for a difficulty the configuration lacks; the row is then
        // still drawn, with 0 points.
        const auto* mission = configuration.FindMission(static_cast<MissionTYPE>(i));
        Picture(tree, {r.x + 14, r.y + 70, 34, 34}, "gem", kPointsGold, kGemDark);
        Text(tree, {r.x + 54, r.y + 66, 200, 42},
             fmt::format("~{} points", mission ? mission->eventRewardMidPoints : 0), 21, palette.text, true,
             ViewAlign::Left)
            .id = id + ".points";
        if (events.InProgress(i))
            Text(tree, {r.Right() - 136, r.y + 88, 124, 26}, "In progress", 17, kEventTop, true).id =
                id + ".inProgress";
        const ViewRect select{r.Right() - 136, r.y + 24, 124, 56};
        Button(tree, palette, select, events.selectButtons[i], events.InProgress(i) ? "Go on" : "Play", true,
               id + ".select")
            .textSize = 24;
        y += 130;
    }
    const ViewRect track{w.x + w.w * 0.2F, w.Bottom() - 84, w.w * 0.6F, 60};
    ViewNode& rewards = Button(tree, palette, track, events.rewardsButton, "Rewards", false, "event.rewards");
    // Recoloured before ReadyDot adds its node, while the reference is still good.
    rewards.color = kEventTop;
    rewards.secondary = kEventBottom;
    if (events.CheckNotification()) ReadyDot(tree, track, "event.rewards.ready");
}

void EventView::BuildTrack(ViewTree& tree, const ViewCamera& camera) const {
    auto& events = scene.eventController;
    const event::Configuration& configuration = *events.GetConfiguration();
    const ViewRect w{24, 150, camera.ScreenWidth() - 48, 790};
    Window(tree, palette, camera, w, "Event Rewards", "eventRewards");
    CloseButton(tree, palette, w, events.backButton, "eventRewards");
    Text(tree, {w.x + 20, w.y + 44, w.w - 40, 30}, fmt::format("Event Points: {}", events.Data().eventPoints), 22,
         kEventBottom, true)
        .id.assign("eventRewards.points");
    // As many rows as fit; the track lists its rewards in the order they unlock.
    const std::size_t shown = std::min<std::size_t>(configuration.eventReward.size(), 10);
    // Ten rows at a step of 68 fill the window: the last ends at 82 + 9 * 68 + 62 = 756 of its
    // 790. Rewards after the tenth are not drawn, so showing more needs smaller rows or scrolling.
    float y = w.y + 82;
    for (std::size_t i = 0; i < shown; ++i) {
        const auto& reward = configuration.eventReward[i];
        const ViewRect r{w.x + 16, y, w.w - 32, 62};
        const std::string id = fmt::format("eventRewards.row.{}", i);
        // Claimed and Claimable both go by the reward's position in the configuration's list,
        // which also picks its claim button, so the list must not be reordered just for display.
        const bool claimed = events.Data().Claimed(static_cast<std::int32_t>(i));
        const bool claimable = events.Claimable(i);
        ViewNode& panel = Panel(tree, r, palette.cream.Scaled(1.02F), palette.creamDark, 14, 2);
        panel.border = claimable ? kPointsGold.Scaled(0.8F) : palette.wood.WithAlpha(140);
        panel.borderWidth = claimable ? 4 : 2;
        panel.id = id;
        Picture(tree, {r.x + 8, r.y + 11, 40, 40}, RewardPicture(reward.rewardTYPE), kPointsGold, kCoinDark);
        Text(tree, {r.x + 52, r.y + 8, 56, 50}, events.RewardAmount(i), 20, palette.text, true, ViewAlign::Left).id =
            id + ".amount";
        Text(tree, {r.x + 104, r.y + 8, r.w * 0.5F, 50}, Plain(events.RewardCaption(i)), 18, palette.text, true,
             ViewAlign::Left)
            .id = id + ".caption";
        const ViewRect claim{r.Right() - 120, r.y + 8, 110, 46};
        // The label takes the button's place once the reward is claimed. A reward that is not
        // claimable yet keeps its button, but without the gold border.
        if (claimed) {
            Text(tree, claim, "Claimed", 19, palette.greenBottom, true).id = id + ".claimed";
        } else {
            Button(tree, palette, claim, events.claimButtons[i], "Claim", true, id + ".claim").textSize = 20;
        }
        y += 68;
    }
}
