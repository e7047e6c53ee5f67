/*
 * Draws the daily gifts and the piglet over the main mine. Build shows one thing that holds the
 * screen, the calendar before the piglet's popup, and otherwise the HUD's gift button and the
 * flying piglet. Game state is read anew from DailyGifts, PigletGift and the scene's graphic on
 * each Build; the view itself keeps just the scene and a palette. The game's own button objects
 * are placed in the layout, so taps go to them and not to this view.
 */
#include "view/GiftsView.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "features/DailyGifts.h"
#include "features/PigletGift.h"
#include "game/GameScene.h"
#include "ui/ViewCamera.h"
#include "ui/ViewShapes.h"
#include "ui/ViewTree.h"

namespace {

using namespace shapes;

constexpr ViewColor kCoinDark{214, 138, 22, 255};
constexpr ViewColor kGemDark{46, 150, 70, 255};
constexpr ViewColor kBoltColor{255, 214, 64, 255};
constexpr ViewColor kGiftBox{232, 72, 96, 255};
constexpr ViewColor kRibbon{255, 206, 60, 255};
constexpr ViewColor kPigPink{255, 170, 190, 255};
constexpr ViewColor kPigDark{200, 96, 122, 255};
constexpr ViewColor kFrame{255, 200, 40, 255};
// The pickups' units: the screen is 10 wide, y up, the origin at its centre.
constexpr float kUnitsAcross = 10;

// One gift's picture by its kind.
void GiftPicture(ViewTree& tree, const ViewRect& rect, ItemTYPE kind, const ViewPalette& palette) {
    // A kind outside these four draws no picture; the caller still writes the amount below the
    // empty place.
    switch (kind) {
    case ItemTYPE::InstantCash: Picture(tree, rect, "coin", palette.coin, kCoinDark); break;
    case ItemTYPE::SuperCash: Picture(tree, rect, "gem", palette.gem, kGemDark); break;
    case ItemTYPE::BoostIncome: Picture(tree, rect, "bolt", kBoltColor, kBoltColor); break;
    case ItemTYPE::BoostIdleCash: Picture(tree, rect, "giftBox", kGiftBox, kRibbon); break;
    }
}

} // namespace

// The palette is chosen once, by the mineral at construction, and Build does not renew it.
GiftsView::GiftsView(GameScene& scene_) : scene(scene_), palette(ViewPalette::For(scene_.controller.GetMineral())) {}

// The two conditions match the two early returns in Build; a further popup has to be added in both
// places, or it would show without holding the screen.
bool GiftsView::Modal() const { return scene.dailyGifts.IsOpen() || scene.controller.GetPigletGift().PopupShown(); }

void GiftsView::Build(ViewTree& tree, const ViewCamera& camera, double time) {
    tree.BeginInterface();
    // The calendar comes first: if the piglet's popup is up as well, it is not built until the
    // calendar closes.
    if (scene.dailyGifts.IsOpen()) {
        BuildCalendar(tree, camera);
        return;
    }
    const PigletGift& piglet = scene.controller.GetPigletGift();
    if (piglet.PopupShown()) {
        BuildPigletPopup(tree, camera);
        return;
    }
    // Another popup holds the screen: the button and the piglet wait until it is closed.
    if (scene.graphic.PopupIsShow() || scene.graphic.ExitIsShow()) return;
    BuildButton(tree, camera, time);
    BuildPiglet(tree, camera, time);
}

// ---- The HUD's gift button -------------------------------------------------------------------

void GiftsView::BuildButton(ViewTree& tree, const ViewCamera& camera, double time) const {
    DailyGifts& gifts = scene.dailyGifts;
    if (!gifts.dailyButton.active) return;
    // Above the mission button at the right edge. While a gift waits it bobs.
    const float bob = gifts.AnimationLoops() ? 4.0F * static_cast<float>(std::sin(time * 5.0)) : 0.0F;
    // The rect leaves out the bob, which shifts just the picture by up to 4 either way, so the
    // area to tap stays still.
    const ViewRect rect{camera.ScreenWidth() - 130, camera.ScreenHeight() - 234, 118, 62};
    Button(tree, palette, rect, gifts.openButton, "", false, "hud.dailyGift");
    tree.Open();
    Picture(tree, {rect.x + 6, rect.y + 12 - bob, 36, 38}, "giftBox", kGiftBox, kRibbon);
    Text(tree, {rect.x + 40, rect.y, rect.w - 44, rect.h}, "Gifts", 19, kWhite, true, ViewAlign::Center,
         palette.outline);
    tree.Close();
    // Added after Close, so the dot is not a child of the button and can hang over its corner.
    if (gifts.Collectable()) {
        ViewNode& dot = Panel(tree, {rect.Right() - 14, rect.y - 6, 18, 18}, kRedTop, kRedBottom, 9, 2);
        dot.border = kWhite;
        dot.borderWidth = 2;
        dot.id.assign("hud.dailyGift.ready");
    }
}

// ---- The calendar ----------------------------------------------------------------------------

void GiftsView::BuildCalendar(ViewTree& tree, const ViewCamera& camera) const {
    DailyGifts& gifts = scene.dailyGifts;
    const ViewRect w{24, 170, camera.ScreenWidth() - 48, 640};
    Window(tree, palette, camera, w, "Daily Gifts", "dailyGift");
    CloseButton(tree, palette, w, gifts.closeButton, "dailyGift");
    Text(tree, {w.x + 20, w.y + 40, w.w - 40, 30}, "Come back every day for a gift!", 19, palette.wood, true);

    // Days 1 to 6 in two rows of three, day 7 across the foot.
    constexpr float kGap = 12;
    // The width left after margins of 18 and two gaps is split in three. On a screen 540 wide the
    // window is 492, so a cell is (492 - 36 - 24) / 3 = 144, and the columns start at 18, 174 and
    // 330.
    const float cellW = (w.w - 36 - 2 * kGap) / 3;
    constexpr float kCellH = 150;
    std::array<ViewRect, DailyGifts::kDayCount> cells{};
    // The last day is left out here because its cell has another shape. As an example, day 5 has
    // index 4, which gives row 1 and column 1, the middle of the second row.
    for (std::size_t i = 0; i + 1 < DailyGifts::kDayCount; ++i) {
        // Days 1 to 3 on the first row, 4 to 6 on the second.
        const std::size_t rowIndex = i / 3;
        const auto column = static_cast<float>(i % 3);
        const auto row = static_cast<float>(rowIndex);
        cells[i] = {w.x + 18 + column * (cellW + kGap), w.y + 80 + row * (kCellH + kGap), cellW, kCellH};
    }
    // The factor 2 stands for the two rows above, so another number of days would need a new
    // layout. This cell ends at 80 + 324 + 150 = 554, just above the Collect button at 556.
    cells[DailyGifts::kDayCount - 1] = {w.x + 18, w.y + 80 + 2 * (kCellH + kGap), w.w - 36, kCellH};

    // Today's frame: the marked cell grown by 5 on every side, drawn under it.
    const ViewRect marked = cells[gifts.CurrentDay()];
    // The frame must be added before the days, whose panels then paint over all but its rim. With
    // gaps of 12 between cells, 7 stay free beside it. CurrentDay has to be an index from zero and
    // below kDayCount, as it picks the cell directly.
    ViewNode& frame =
        Panel(tree, {marked.x - 5, marked.y - 5, marked.w + 10, marked.h + 10}, kFrame, kFrame.Scaled(0.85F), 22, 0);
    frame.id.assign("dailyGift.currentDay");
    for (std::size_t i = 0; i < DailyGifts::kDayCount; ++i)
        BuildDay(tree, cells[i], i);

    const ViewRect collect{w.CenterX() - 110, w.Bottom() - 84, 220, 64};
    Button(tree, palette, collect, gifts.collectButton, "Collect", true, "dailyGift.collect");
}

void GiftsView::BuildDay(ViewTree& tree, const ViewRect& r, std::size_t day) const {
    DailyGifts& gifts = scene.dailyGifts;
    const DailyGifts::DayCell& cell = gifts.daysItem[day];
    // Ids and titles count days from 1 while the arrays count from 0, so index 0 becomes
    // "dailyGift.day.1".
    const std::string id = fmt::format("dailyGift.day.{}", day + 1);
    const bool last = day + 1 == DailyGifts::kDayCount;
    // The last day's panel is tinted a quarter of the way towards the ribbon's gold to set it
    // apart.
    ViewNode& panel = Panel(tree, r, last ? palette.cream.Mix(kRibbon, 0.25F) : palette.cream.Scaled(1.02F),
                            palette.creamDark, 18, 3);
    panel.border = palette.wood.WithAlpha(160);
    panel.borderWidth = 2;
    panel.id = id;
    Text(tree, {r.x, r.y + 6, r.w, 26}, fmt::format("Day {}", day + 1), 20, palette.text, true).id = id + ".title";

    const auto& calendar = gifts.Calendar();
    // The calendar can hold fewer days than there are cells; a cell past its end gets its panel
    // and title but no gifts.
    if (day < calendar.size()) {
        // The labels decide how many gifts are drawn, and the calendar's gifts are read by the
        // same index, so that day must have at least as many gifts as labels.
        const std::size_t shown = cell.labels.size();
        // The floor of 1 avoids a division by zero for a cell with no labels. Two gifts in a cell
        // 144 wide get slots of 72, with their centres at 36 and 108.
        const float slot = r.w / static_cast<float>(std::max<std::size_t>(shown, 1));
        for (std::size_t g = 0; g < shown; ++g) {
            const float cx = r.x + slot * (static_cast<float>(g) + 0.5F);
            GiftPicture(tree, {cx - 30, r.y + 40, 60, 60}, calendar[day].gifts[g].itemTYPE, palette);
            Text(tree, {cx - slot / 2, r.y + 104, slot, 36}, cell.labels[g].text, 24, palette.text, true,
                 ViewAlign::Center, kWhite)
                .id = fmt::format("{}.gift.{}", id, g);
        }
    }
    // The half-transparent veil goes on after the gifts, so it pales them, and the tick after the
    // veil, so it keeps its full colour.
    if (cell.collectedMark.active) {
        ViewNode& veil = Panel(tree, r, ViewColor{255, 255, 255, 120}, ViewColor{230, 230, 230, 120}, 18, 0);
        veil.id = id + ".collected";
        const ViewRect badge{r.Right() - 40, r.Bottom() - 40, 34, 34};
        ViewNode& tick = Panel(tree, badge, palette.greenTop, palette.greenBottom, 19, 2);
        tick.border = kWhite;
        tick.borderWidth = 2;
        Text(tree, badge, "\u2713", 24, kWhite, true, ViewAlign::Center, palette.outline);
    }
}

// ---- The piglet ------------------------------------------------------------------------------

void GiftsView::BuildPiglet(ViewTree& tree, const ViewCamera& camera, double time) const {
    PigletGift& piglet = scene.controller.GetPigletGift();
    if (!piglet.piglet.active) return;
    // One unit is a tenth of the screen's width on both axes, so the flight is not stretched on
    // tall screens.
    const float scale = camera.ScreenWidth() / kUnitsAcross;
    // Its wings keep it bobbing as it flies.
    const float bob = 3.0F * static_cast<float>(std::sin(time * 8.0));
    // On a screen of 540 by 960 a unit is 54, so position (2, 3) lands at x = 270 + 108 = 378 and
    // y = 480 - 162 = 318 before the bob. The y term is subtracted because screen coordinates grow
    // downwards.
    const float x = camera.ScreenWidth() / 2 + piglet.Position().x * scale;
    const float y = camera.ScreenHeight() / 2 - piglet.Position().y * scale + bob;
    // Unlike the gift button, the bob is part of the rect here, so the area to tap moves along
    // with the picture.
    const ViewRect rect{x - kPigletWidth / 2, y - kPigletHeight / 2, kPigletWidth, kPigletHeight};
    // Built as a bare node with transparent colours, so that the picture inside is all that shows.
    // The game's button is linked by pointer and must live as long as the node; its interactable
    // state is copied anew on each Build.
    ViewNode& button = tree.Add(ViewKind::Button, rect);
    button.id.assign("piglet");
    button.button = &piglet.pigletButton;
    button.enabled = piglet.pigletButton.IsInteractable();
    button.color = ViewColor{0, 0, 0, 0};
    button.secondary = ViewColor{0, 0, 0, 0};
    tree.Open();
    Picture(tree, rect, piglet.FacingRight() ? "pigletRight" : "pigletLeft", kPigPink, kPigDark)
        .id.assign("piglet.model");
    tree.Close();
}

void GiftsView::BuildPigletPopup(ViewTree& tree, const ViewCamera& camera) const {
    PigletGift& piglet = scene.controller.GetPigletGift();
    // Half of the height of 440 is taken off the middle, which centres the window vertically.
    const ViewRect w{40, camera.ScreenHeight() * 0.5F - 220, camera.ScreenWidth() - 80, 440};
    Window(tree, palette, camera, w, "Piggy Bank", "piggyBank");
    CloseButton(tree, palette, w, piglet.closeButton, "piggyBank");
    Picture(tree, {w.CenterX() - 60, w.y + 44, 120, 94}, "pigletLeft", kPigPink, kPigDark);
    // An active cashLayout offers cash, free or for a video; otherwise the offer is super cash,
    // with a video as the one way to take it.
    if (piglet.cashLayout.active) {
        Text(tree, {w.x + 20, w.y + 146, w.w - 40, 30}, "The piglet brings you cash!", 21, palette.text, true);
        // The free gift and, beside it, the bigger one for a video.
        const float half = (w.w - 60) / 2;
        // The two boxes share the width left by three spaces of 20. In a window 460 wide each is
        // 200, the first from 20 to 220 and the second from 240 to 440.
        const ViewRect free{w.x + 20, w.y + 190, half, 150};
        const ViewRect video{w.x + 40 + half, w.y + 190, half, 150};
        // Labels and buttons are passed as pointers because a tuple would copy them, and the
        // layout needs the game's own button. Both tuples must deduce to the same type, or the
        // braced list does not compile.
        for (const auto& [rect, label, button, text, green, id] :
             {std::tuple{free, &scene.graphic.piggyBankPopup.cash, &piglet.freeButton, "Free", false, "free"},
              std::tuple{video, &scene.graphic.piggyBankPopup.fiveFoldCash, &piglet.adsButton, "Watch video", true,
                         "video"}}) {
            ViewNode& panel = Panel(tree, rect, palette.cream.Scaled(1.02F), palette.creamDark, 16, 3);
            panel.border = palette.wood.WithAlpha(160);
            panel.borderWidth = 2;
            Picture(tree, {rect.x + 10, rect.y + 16, 36, 36}, "coin", palette.coin, kCoinDark);
            Text(tree, {rect.x + 48, rect.y + 10, rect.w - 54, 48}, label->text, 26, palette.text, true,
                 ViewAlign::Left)
                .id = fmt::format("piggyBank.{}.cash", id);
            Button(tree, palette, {rect.x + 10, rect.y + 78, rect.w - 20, 56}, *button, text, green,
                   fmt::format("piggyBank.{}", id))
                .textSize = 20;
        }
    } else {
        Text(tree, {w.x + 20, w.y + 146, w.w - 40, 30}, "The piglet brings you super cash!", 21, palette.text, true);
        Picture(tree, {w.CenterX() - 70, w.y + 196, 48, 48}, "gem", palette.gem, kGemDark);
        Text(tree, {w.CenterX() - 16, w.y + 190, 120, 60}, fmt::format("{}", piglet.Values().superCashAdsValue), 36,
             palette.text, true, ViewAlign::Left)
            .id.assign("piggyBank.superCash.amount");
        Button(tree, palette, {w.CenterX() - 120, w.y + 270, 240, 66}, piglet.superCashButton, "Watch video", true,
               "piggyBank.superCash");
    }
    // Shared by both offers. It starts 364 below the window's top, clear of the cash boxes ending
    // at 340 and the super cash button ending at 336.
    Button(tree, palette, {w.CenterX() - 80, w.Bottom() - 76, 160, 54}, piglet.cancelButton, "No, thanks", false,
           "piggyBank.cancel")
        .textSize = 19;
}
