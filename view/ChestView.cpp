/*
 * Draws the manager chests' two screens, the offer with both chests and the opening show, afresh
 * each frame from ManagerChest's state. Build picks the screen; nothing is kept between frames
 * here, so each position, scale and card angle is worked out from the clocks. The show takes the
 * chest's pose from its phase and show time, then lays out the shown slots and hands each to
 * BuildSlot, which turns the card by the scheduler's time since it was dealt. Buttons are passed
 * to the layout by reference, so taps go straight to the chest's own button objects.
 */
#include "view/ChestView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "core/Constant.h"
#include "features/ManagerChest.h"
#include "game/GameScene.h"
#include "ui/ViewCamera.h"
#include "ui/ViewShapes.h"
#include "ui/ViewTree.h"
#include "view/ManagerLook.h"

namespace {

using namespace shapes;
using Phase = ManagerChest::Phase;

constexpr ViewColor kGemDark{46, 150, 70, 255};
// The show's night behind the chest, and the light the open chest throws.
constexpr ViewColor kNight{20, 10, 30, 236};
// Used with its alpha replaced, both for the glow inside the chest and for the rings of the shine.
constexpr ViewColor kLight{255, 236, 150, 255};
constexpr ViewColor kCardBack{120, 40, 110, 255};
// Seconds a card takes to turn face up once dealt.
constexpr double kTurn = 0.25;

// Indexed like chest.offers: entry 0 is the small chest, which BuildOffer also draws smaller and
// without gold. A new kind needs an entry in both tables, or its pointer here is null.
const char* const kChestNames[ManagerChest::kKindCount] = {"Small Chest", "Medium Chest"};
// These go into the node ids, such as "chest.small.buy", so renaming one changes the ids of its
// whole panel.
const char* const kChestIds[ManagerChest::kKindCount] = {"small", "medium"};

// Clamps while still a double, so a time long past its end becomes exactly 1 before it is
// narrowed.
float Clamp01(double value) { return static_cast<float>(std::clamp(value, 0.0, 1.0)); }
// Eases in and out, 0 to 1.
float Ease(float t) { return t * t * (3 - 2 * t); }

// Strips spaces at both ends, but no other white space. Text of spaces alone gives an empty
// string; without that early return, substr would throw on npos.
std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

} // namespace

// The palette is chosen once, from the mineral at construction, so a later change of mineral does
// not recolour this view.
ChestView::ChestView(GameScene& scene_)
    : scene(scene_), chest(scene_.managerChest), palette(ViewPalette::For(scene_.controller.GetMineral())) {}

// True for the show as well as for the offer.
bool ChestView::Modal() const { return chest.CurrentScreen() != ManagerChest::Screen::Closed; }

// The interface is begun even when the chest is closed and nothing is added. `time` only drives
// idle motion such as the rocking and the shine's pulse; the show's steps run on ShowTime.
void ChestView::Build(ViewTree& tree, const ViewCamera& camera, double time) {
    tree.BeginInterface();
    switch (chest.CurrentScreen()) {
    case ManagerChest::Screen::Closed: return;
    case ManagerChest::Screen::Offer: BuildOffer(tree, camera, time); return;
    case ManagerChest::Screen::Show: BuildShow(tree, camera, time); return;
    }
}

// ---- The chest popup: both chests on offer ----------------------------------------------------

void ChestView::BuildOffer(ViewTree& tree, const ViewCamera& camera, double time) const {
    const ViewRect w{24, 200, camera.ScreenWidth() - 48, 560};
    Window(tree, palette, camera, w, "Manager Chests", "chest");
    CloseButton(tree, palette, w, chest.closeButton, "chest");
    Text(tree, {w.x + 24, w.y + 44, w.w - 48, 52},
         "Every chest holds super manager cards.\nCollect copies of a card to level it up.", 18, palette.wood, false)
        .id.assign("chest.hint");

    const float gap = 16;
    // Three gaps: left, between and right. A window 492 wide gives columns of (492 - 48) / 2 =
    // 222.
    const float column = (w.w - 3 * gap) / 2;
    for (std::size_t i = 0; i < ManagerChest::kKindCount; ++i) {
        // Not const, because the layout needs the real buy button; the const method may do this
        // since `chest` is a reference member.
        ManagerChest::Offer& offer = chest.offers[i];
        const std::string id = fmt::format("chest.{}", kChestIds[i]);
        // Starts 110 below the window's top to clear the title and hint, and ends 20 above its
        // foot.
        const ViewRect c{w.x + gap + static_cast<float>(i) * (column + gap), w.y + 110, column, w.h - 130};
        ViewNode& panel = Panel(tree, c, palette.cream.Scaled(1.03F), palette.creamDark, 20, 3);
        panel.border = i == 0 ? palette.wood.WithAlpha(170) : manager_look::kSuperGold;
        panel.borderWidth = i == 0 ? 2.0F : 3.0F;
        panel.id = id;
        Text(tree, {c.x, c.y + 10, c.w, 30}, kChestNames[i], 24, palette.text, true).id = id + ".name";
        // The chest rocks gently, waiting to be bought.
        const float rock = 3.0F * std::sin(static_cast<float>(time) * 2.2F + static_cast<float>(i));
        const float size = i == 0 ? 118.0F : 146.0F;
        // The 146 - size shift puts the smaller chest lower, so both stand at nearly the same
        // height: their feet are about 181 and 176 below the panel's top. The rocking adds at most
        // 3, which stays above the card text at 190.
        Chest(tree, {c.CenterX() - size / 2, c.y + 56 + (146 - size) + rock, size, size * 0.82F}, 0, i == 1);
        Text(tree, {c.x + 8, c.y + 190, c.w - 16, 48}, offer.cards.text, 17, palette.wood, false).id = id + ".cards";
        // The price in super cash.
        const ViewRect price{c.x + 20, c.y + 246, c.w - 40, 40};
        Picture(tree, {price.x, price.y + 2, 36, 36}, "gem", palette.gem, kGemDark);
        Text(tree, {price.x + 42, price.y, price.w - 42, price.h}, offer.price.text, 28, palette.text, true,
             ViewAlign::Left)
            .id = id + ".price";
        Button(tree, palette, {c.x + 16, c.Bottom() - 84, c.w - 32, 66}, offer.buyButton, "Buy", true, id + ".buy")
            .textSize = 28;
    }
}

// ---- The opening show -----------------------------------------------------------------------

void ChestView::Chest(ViewTree& tree, ViewRect rect, float open, bool medium) const {
    // Everything below is a fraction of `rect`, so the same drawing serves the offer and each zoom
    // of the show. Callers pass a height of 0.82 times the width to keep the proportions.
    const ViewColor wood = medium ? ViewColor{150, 70, 40, 255} : palette.wood;
    const ViewColor band = medium ? manager_look::kSuperGold : palette.woodDark;
    const ViewRect body{rect.x, rect.y + rect.h * 0.4F, rect.w, rect.h * 0.6F};
    // The light inside, seen as the lid rises.
    if (open > 0) {
        // Widens from 0.7 to 1.2 times the chest's width. It is added before the box and the lid
        // so that they cover its lower part, leaving the light above the rim.
        const float glow = rect.w * (0.7F + 0.5F * open);
        ViewNode& light =
            Panel(tree, {rect.CenterX() - glow / 2, body.y - glow * 0.45F, glow, glow * 0.6F},
                  kLight.WithAlpha(static_cast<std::uint8_t>(200 * open)), kLight.WithAlpha(0), glow * 0.3F, 0);
        light.id.assign("chest.light");
    }
    ViewNode& box = Panel(tree, body, wood.Scaled(1.15F), wood.Scaled(0.8F), rect.h * 0.08F, rect.h * 0.05F);
    box.border = palette.outline;
    box.borderWidth = 3;
    // Two bands placed evenly: they cover 18 to 26 and 74 to 82 percent of the width, leaving 18
    // percent outside each.
    for (const float x : {0.18F, 0.74F})
        Panel(tree, {body.x + body.w * x, body.y, body.w * 0.08F, body.h}, band, band.Scaled(0.8F), 2, 0);
    // The lid lifts and tips back as the chest opens.
    const float lift = rect.h * 0.42F * open;
    // Shut, the lid is 0.42 of the height and overlaps the box by 0.02, so no gap shows. Wide open
    // it shrinks to about 0.19 and its lower edge reaches rect.y, so an open chest rises above its
    // own rect.
    const float lidHeight = rect.h * 0.42F * (1.0F - 0.55F * open);
    ViewNode& lid =
        Panel(tree, {rect.x - rect.w * 0.03F, rect.y - lift + rect.h * 0.42F - lidHeight, rect.w * 1.06F, lidHeight},
              wood.Scaled(1.3F), wood, rect.h * 0.12F, rect.h * 0.03F);
    lid.border = palette.outline;
    lid.borderWidth = 3;
    // The lock stays on the box.
    const float lock = rect.w * 0.16F;
    // Placed from the body, not the lid, and added last so that it lies over the lid's edge when
    // shut.
    ViewNode& clasp = Panel(tree, {rect.CenterX() - lock / 2, body.y - lock * 0.3F, lock, lock * 1.1F},
                            manager_look::kSuperGold, manager_look::kSuperGoldDark, lock * 0.2F, 0);
    clasp.border = palette.outline;
    clasp.borderWidth = 2;
}

void ChestView::BuildShow(ViewTree& tree, const ViewCamera& camera, double time) const {
    const float width = camera.ScreenWidth();
    const float height = camera.ScreenHeight();
    Cover(tree, camera, kNight).id.assign("chest.show");
    // The animations below expect zooming in to start at 0.5 s on this clock, opening at 1.0 and
    // zooming out at 1.5, each lasting 0.5. These must agree with the chest's phases, or the
    // picture jumps when the phase changes.
    const double t = chest.ShowTime();
    const Phase phase = chest.CurrentPhase();

    // The chest: it zooms in, opens, then zooms out to the foot of the screen for the cards.
    float scale = 1;
    float open = 0;
    float drop = 0;
    switch (phase) {
    case Phase::None:
    case Phase::Waiting: break;
    // Grows from 1 to 1.45; at t = 0.75 the eased value is 0.5 and the scale 1.225.
    case Phase::ZoomIn: scale = 1 + 0.45F * Ease(Clamp01((t - 0.5) / 0.5)); break;
    case Phase::Opening:
        scale = 1.45F;
        open = Ease(Clamp01((t - 1.0) / 0.5));
        break;
    case Phase::ZoomOut: {
        const float k = Ease(Clamp01((t - 1.5) / 0.5));
        // Runs from 1.45 to 0.5, so it joins the end of the opening and the fixed scale of the
        // dealing without a jump.
        scale = 1.45F - 0.95F * k;
        open = 1;
        drop = k;
        break;
    }
    case Phase::Dealing:
    case Phase::Done:
        scale = 0.5F;
        open = 1;
        drop = 1;
        break;
    }
    const float size = 220 * scale;
    // Moves the centre from 45 percent of the screen's height down to 83 percent as `drop` goes
    // from 0 to 1.
    const float centerY = height * 0.45F + (height * 0.83F - height * 0.45F) * drop;
    // The shine turns slowly behind everything once the cards are out.
    if (chest.shineEffect.active) {
        // Three circles with one centre, each wider and fainter than the last, with alpha 40, 30
        // and 20; where they overlap the light adds up, so the middle is brightest.
        for (int ring = 0; ring < 3; ++ring) {
            const float pulse = 0.5F + 0.5F * std::sin(static_cast<float>(time) * 2.0F + static_cast<float>(ring));
            const float r = width * (0.55F + 0.18F * static_cast<float>(ring)) + 12 * pulse;
            ViewNode& shine =
                Panel(tree, {width / 2 - r / 2, height * 0.38F - r / 2, r, r},
                      kLight.WithAlpha(static_cast<std::uint8_t>(40 - 10 * ring)), kLight.WithAlpha(0), r / 2, 0);
            if (ring == 0) shine.id.assign("chest.shine");
        }
    }
    // 0.41 is half of the 0.82 height ratio, which centres the chest on centerY. It is added
    // before the cards, so they lie over it.
    Chest(tree, {width / 2 - size / 2, centerY - size * 0.41F, size, size * 0.82F}, open, true);

    // The cards, three to a row, centred, turning face up one by one as they are dealt.
    std::size_t count = 0;
    // Counted first, since the number of rows and the centring of the last row depend on the
    // total.
    for (const ManagerChest::Slot& slot : chest.properties)
        if (slot.shown) ++count;
    if (chest.openCard.active && count > 0) {
        const float gap = 12;
        const float cardWidth = (width - 48 - 2 * gap) / 3;
        const float cardHeight = 196;
        const std::size_t rows = (count + 2) / 3;
        // Three rows start at 96, and each missing row moves the start down by half a row: two
        // start at 200, one at 304.
        const float top = 96 + (3 - static_cast<float>(rows)) * (cardHeight + gap) / 2;
        // The dealing times are measured on the scheduler's clock, so the turn must use it too and
        // not `time`.
        const double now = scene.GetScheduler().Time();
        // Counts shown cards to place them without holes, while `i` stays the slot's own number
        // and goes into its id.
        std::size_t index = 0;
        for (std::size_t i = 0; i < chest.properties.size(); ++i) {
            if (!chest.properties[i].shown) continue;
            const std::size_t row = index / 3;
            // Cards in this row: with five shown, the second row has two. It is at least 1 because
            // the index is below the count, so inRow - 1 cannot wrap round.
            const std::size_t inRow = std::min<std::size_t>(3, count - row * 3);
            const float rowLeft =
                (width - static_cast<float>(inRow) * cardWidth - static_cast<float>(inRow - 1) * gap) / 2;
            const ViewRect rect{rowLeft + static_cast<float>(index % 3) * (cardWidth + gap),
                                top + static_cast<float>(row) * (cardHeight + gap), cardWidth, cardHeight};
            BuildSlot(tree, rect, i, now, time);
            ++index;
        }
    }

    if (chest.showCloseButtonView.active) {
        Button(tree, palette, {width * 0.25F, height - 84, width * 0.5F, 64}, chest.showCloseButton, "Continue", true,
               "chest.show.close")
            .textSize = 26;
    }
}

// `rect` is the card's full place. Only the card's panel narrows during the turn; the contents are
// placed by `rect` once it is face up.
void ChestView::BuildSlot(ViewTree& tree, const ViewRect& rect, std::size_t index, double now, double time) const {
    const ManagerChest::Slot& slot = chest.properties[index];
    const std::string id = fmt::format("chest.slot.{}", index);
    // A card not dealt yet lies face down; a dealt one turns over: it narrows to its edge, then
    // widens again face up.
    const float turned = slot.dealt ? Clamp01((now - slot.dealtAt) / kTurn) : 0;
    const bool faceUp = slot.dealt && turned >= 0.5F;
    // Goes from 1 to 0 at half the turn and back to 1, so the back is swapped for the face when
    // the card is at its narrowest. The floor of 0.08 below keeps a thin edge in sight.
    const float squeeze = std::abs(1 - 2 * turned);
    const float cardWidth = rect.w * std::max(0.08F, slot.dealt ? squeeze : 1.0F);
    const ViewRect card{rect.CenterX() - cardWidth / 2, rect.y, cardWidth, rect.h};
    if (!faceUp) {
        ViewNode& back = Panel(tree, card, kCardBack.Scaled(1.2F), kCardBack.Scaled(0.8F), 14, 4);
        back.border = manager_look::kSuperGold;
        back.borderWidth = 3;
        back.id = id + ".back";
        // The emblem is dropped once the card is 40 wide or less, where it would be only a sliver.
        if (card.w > 40) Picture(tree, card.Inset(card.w * 0.3F), "sun", manager_look::kSuperGold, kCardBack);
        return;
    }
    ViewNode& face = Panel(tree, card, palette.cream.Scaled(1.03F), palette.creamDark, 14, 4);
    face.border = manager_look::kSuperFrame;
    face.borderWidth = 3;
    face.id = id;
    // Only a card fully turned carries its texts; half way it is a plain face.
    if (turned < 1) return;

    const float portrait = rect.w - 40;
    manager_look::SuperPortrait(tree, {rect.CenterX() - portrait / 2, rect.y + 10, portrait, portrait}, slot.skill,
                                time, id);
    // How many copies the chest brought.
    const ViewRect count{rect.Right() - 54, rect.y + 4, 50, 30};
    ViewNode& badge = Panel(tree, count, palette.greenTop, palette.greenBottom, 15, 2);
    badge.border = palette.outline;
    badge.borderWidth = 2;
    Text(tree, count, slot.cardCount.text, 18, kWhite, true, ViewAlign::Center, palette.outline).id = id + ".count";
    // From here `y` is the running top of the next line, starting 4 below the portrait.
    float y = rect.y + 14 + portrait;
    Text(tree, {rect.x + 4, y, rect.w - 8, 18}, Trimmed(Constant::SkillLabel(slot.skill)), 12, palette.wood, false).id =
        id + ".skill";
    y += 18;
    Text(tree, {rect.x + 4, y, rect.w - 8, 24}, slot.cardLevel.text, 20, palette.text, true).id = id + ".level";
    y += 26;
    ViewNode& bar = tree.Add(ViewKind::Bar, {rect.x + 10, y, rect.w - 20, 24});
    bar.id = id + ".bar";
    // Turns the slot's bar width into the 0 to 1 share the bar node takes; half of kBarWidth gives
    // 0.5.
    bar.fill = std::clamp(slot.barWidth / ManagerChest::kBarWidth, 0.0F, 1.0F);
    bar.color = palette.greenTop;
    bar.secondary = palette.woodDark.WithAlpha(110);
    bar.radius = 12;
    Text(tree, {rect.x + 10, y, rect.w - 20, 24}, slot.cardProcess.text, 16, kWhite, true, ViewAlign::Center,
         palette.outline)
        .id = id + ".progress";
    if (slot.levelUp) {
        // The ribbon of a card this chest raised a level, over the portrait's top.
        const ViewRect ribbon{rect.x + 8, rect.y + portrait - 16, rect.w - 16, 26};
        // The ribbon covers the last 26 of the portrait's height and ends exactly at its foot, so
        // the skill line below stays readable.
        ViewNode& up = Panel(tree, ribbon, manager_look::kSuperGold, manager_look::kSuperGoldDark, 8, 2);
        up.border = palette.outline;
        up.borderWidth = 2;
        up.id = id + ".levelUp";
        Text(tree, ribbon, "LEVEL UP!", 16, kWhite, true, ViewAlign::Center, palette.outline);
    }
}
