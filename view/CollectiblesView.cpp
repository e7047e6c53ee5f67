/*
 * Draws the collection: a button on the HUD while it is closed, or a tabbed window while it is
 * open. Build chooses between the two each frame; the window draws its tabs, then either a kind's
 * skins as tiles or the super manager cards as a scrolling list. What is owned, equipped and
 * counted is read anew from Collectible each time, and its own button objects are put in the
 * layout, so the view changes no game state itself.
 */
#include "view/CollectiblesView.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/Constant.h"
#include "features/Collectible.h"
#include "game/GameScene.h"
#include "ui/ViewCamera.h"
#include "ui/ViewShapes.h"
#include "ui/ViewTree.h"
#include "view/PopupsView.h"

namespace {

using namespace shapes;

// The equipped skin's frame and the super managers' gold.
constexpr ViewColor kGold{255, 200, 40, 255};
// The shade over a skin or a super manager the player does not have yet.
constexpr ViewColor kLockShade{52, 40, 36, 150};
// The padlock's steel.
constexpr ViewColor kSteel{150, 150, 160, 255};

// In the order of the tab numbers. The skin tabs' numbers are cast straight to SkinTYPE in
// BuildScreen, so the order here must follow that enum.
constexpr const char* kTabNames[Collectible::kTabCount] = {"Miners", "Assistant", "Transporters", "Cards"};

// Who wears a kind's skin, for the line over its tiles.
const char* Wearers(SkinTYPE type) {
    switch (type) {
    case SkinTYPE::Miner: return "Every miner of every mine wears the skin you equip.";
    case SkinTYPE::Assistant: return "The elevator's assistant of every mine wears it.";
    case SkinTYPE::Transporter: return "Every transporter of every mine wears it.";
    }
    // Reached only by a value outside the enum, since each kind returns above; the line over the
    // tiles is then blank.
    return "";
}

// Cuts spaces at the end only and keeps those in front. It works on its own copy, so the caller's
// string is untouched.
std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// Wraps the clock every 1000 seconds, so 3725.5 becomes 725.5. A float holds such small times
// finely enough for smooth motion, which it would lose as the game's time grew.
float ClipTime(double time) { return static_cast<float>(std::fmod(time, 1000.0)); }

// A worker standing on the bottom of `rect`, as tall as it, in `look`.
ViewNode& Standing(ViewTree& tree, const ViewRect& rect, const std::string& look, double time) {
    // The figure's width is 0.7 of its height whatever the width of `rect`, which only sets the
    // centre. The caller must leave enough width, as nothing is shrunk to fit.
    ViewNode& figure = tree.Add(ViewKind::Figure, {rect.CenterX() - rect.h * 0.35F, rect.y, rect.h * 0.7F, rect.h});
    figure.picture = look;
    figure.clip.assign(Constant::idle);
    figure.clipTime = ClipTime(time);
    return figure;
}

} // namespace

// The colours are fixed here from the current mineral; the palette is not chosen again later.
CollectiblesView::CollectiblesView(GameScene& scene_)
    : scene(scene_), collectible(scene_.collectible), palette(ViewPalette::For(scene_.controller.GetMineral())) {}

// The HUD button alone does not hold the screen, only the open window does.
bool CollectiblesView::Modal() const { return collectible.IsOpen(); }

// The button and the window are never laid out in the same frame, so the opening button cannot be
// tapped through the window.
void CollectiblesView::Build(ViewTree& tree, const ViewCamera& camera, double time) {
    tree.BeginInterface();
    if (collectible.IsOpen()) {
        BuildScreen(tree, camera, time);
        return;
    }
    BuildButton(tree, time);
}

// ---- The HUD's button ------------------------------------------------------------------------

void CollectiblesView::BuildButton(ViewTree& tree, double time) const {
    // Another popup holds the screen: the button waits until it is closed.
    if (scene.graphic.PopupIsShow() || scene.graphic.ExitIsShow()) return;
    // Beside the overview button, over the sky; it wears the miners' skin.
    const ViewRect rect{166, PopupsView::kHudTop, 152, 44};
    // The label is left empty because the text is added below, shifted right to make room for the
    // figure.
    ViewNode& button = Button(tree, palette, rect, collectible.openButton, "", false, "collectibles.open");
    button.radius = 18;
    // Nests the figure and the caption under the button; each Open needs its Close, or later nodes
    // would end up inside it too.
    tree.Open();
    Standing(tree, {rect.x + 6, rect.y + 3, 30, rect.h - 6}, collectible.EquippedSkinName(SkinTYPE::Miner), time);
    Text(tree, {rect.x + 34, rect.y, rect.w - 38, rect.h}, "Collection", 19, kWhite, true, ViewAlign::Center,
         palette.outline);
    tree.Close();
}

// ---- The screen ------------------------------------------------------------------------------

void CollectiblesView::BuildScreen(ViewTree& tree, const ViewCamera& camera, double time) const {
    // Low enough that a notice over the title leaves the tabs free to tap.
    const ViewRect w{16, 196, camera.ScreenWidth() - 32, std::min(camera.ScreenHeight() - 226, 730.0F)};
    // The height leaves 30 free under the window (226 = 196 + 30) and stops at 730: a screen 900
    // high gives 674, one 960 high gives 730.
    Window(tree, palette, camera, w, "Collection", "collectibles");
    CloseButton(tree, palette, w, collectible.closeButton, "collectibles");
    BuildTabs(tree, w);
    // The pages' area: it begins 14 below the tabs, which end at 94, and keeps 14 free at the
    // sides and the foot.
    const ViewRect area{w.x + 14, w.y + 108, w.w - 28, w.h - 122};
    const std::int32_t tab = collectible.CurrentTab();
    // The card tab must be caught first, because any other tab number is taken to be a skin kind.
    if (tab == Collectible::kCardTab) {
        BuildCards(tree, area, time);
    } else {
        BuildSkins(tree, area, static_cast<SkinTYPE>(tab), time);
    }
}

void CollectiblesView::BuildTabs(ViewTree& tree, const ViewRect& w) const {
    const float gap = 6;
    // Shares out what is left after the side margins and the gaps: a window 508 wide gives four
    // tabs of (508 - 28 - 18) / 4 = 115.5.
    const float width = (w.w - 28 - gap * static_cast<float>(Collectible::kTabCount - 1)) / Collectible::kTabCount;
    for (std::size_t i = 0; i < Collectible::kTabCount; ++i) {
        const ViewRect rect{w.x + 14 + static_cast<float>(i) * (width + gap), w.y + 44, width, 50};
        const bool current = static_cast<std::int32_t>(i) == collectible.CurrentTab();
        ViewNode& tab = Button(tree, palette, rect, collectible.tabButtons[i], kTabNames[i], false,
                               fmt::format("collectibles.tab.{}", i));
        tab.textSize = 17;
        tab.radius = 14;
        // The open tab is the page's own colour, the others stand out to be tapped.
        if (current) {
            // Overrides the colours Button has just set, so this has to come after that call.
            tab.color = palette.cream;
            tab.secondary = palette.creamDark;
            tab.textColor = palette.text;
            tab.textOutline = kNone;
            tab.border = palette.wood;
        }
    }
}

void CollectiblesView::BuildSkins(ViewTree& tree, const ViewRect& area, SkinTYPE type, double time) const {
    // The kind's key is part of each tile's id, next to the skin's own id.
    const std::string kind(SkinKindKey(type));
    Text(tree, {area.x, area.y, area.w, 26}, Wearers(type), 17, palette.wood, false).id = "collectibles.wearers";
    // Only the tiles of this kind. Each tile's index points into the full list from Skins(), so it
    // must be used there and for SkinButton, never the position `n`.
    const std::vector<Collectible::SkinTile> tiles = collectible.Tiles(type);
    // Writes the line for the worn skin; if no tile is equipped, its place stays empty.
    for (const auto& tile : tiles) {
        if (!tile.equipped) continue;
        const Collectible::Skin& skin = collectible.Skins()[tile.index];
        Text(tree, {area.x, area.y + 28, area.w, 30}, fmt::format("{}: {} carried", skin.name, tile.effectiveText), 21,
             palette.text, true)
            .id = "collectibles.equipped";
    }

    const float gap = 12;
    constexpr std::size_t kColumns = 3;
    const float width = (area.w - 2 * gap) / kColumns;
    const float height = 380;
    // Takes the row's number from 0: row 0 starts 74 below the area's top, under the two text
    // lines, and each further row 392 lower.
    auto rowTop = [&](std::size_t row) { return area.y + 74 + static_cast<float>(row) * (height + gap); };
    for (std::size_t n = 0; n < tiles.size(); ++n) {
        const Collectible::SkinTile& tile = tiles[n];
        const Collectible::Skin& skin = collectible.Skins()[tile.index];
        const ViewRect t{area.x + static_cast<float>(n % kColumns) * (width + gap), rowTop(n / kColumns), width,
                         height};
        const std::string id = fmt::format("collectibles.{}.{}", kind, skin.skinID);

        // The whole tile is the skin's button.
        ViewNode& button = tree.Add(ViewKind::Button, t);
        GUIButton& target = collectible.SkinButton(tile.index);
        button.id = id;
        button.button = &target;
        // Follows the button's own current scale, so a change of its size shows on the whole tile.
        button.scale = target.LocalScale().x;
        button.color = tile.unlocked ? palette.cream.Scaled(1.02F) : palette.creamDark;
        button.secondary = tile.unlocked ? palette.creamDark : palette.creamDark.Scaled(0.9F);
        button.border = tile.equipped ? kGold : palette.wood.WithAlpha(160);
        button.borderWidth = tile.equipped ? 5 : 2;
        button.radius = 18;
        button.shadow = 3;
        tree.Open();
        Text(tree, {t.x, t.y + 8, t.w, 30}, skin.name, 21, palette.text, true).id = id + ".name";
        const ViewRect stage{t.x + 10, t.y + 42, t.w - 20, 230};
        Panel(tree, stage, palette.skyTop, palette.skyBottom, 12, 0);
        // Room above the head for a crest or a crown.
        Standing(tree, {stage.x, stage.y + 30, stage.w, stage.h - 36}, skin.look, time).id = id + ".figure";
        // Added after the figure so that the shade and the padlock lie over it; the skin can still
        // be made out before it is owned.
        if (!tile.unlocked) {
            Panel(tree, stage, kLockShade, kLockShade, 12, 0);
            Picture(tree, {stage.CenterX() - 28, stage.CenterY() - 32, 56, 64}, "padlock", kSteel, kSteel.Scaled(1.4F))
                .id = id + ".lock";
        }
        Text(tree, {t.x, stage.Bottom() + 4, t.w, 38}, tile.effectiveText, 28, palette.text, true).id =
            id + ".effective";
        const ViewRect band{t.x + 10, t.Bottom() - 56, t.w - 20, 44};
        // Equipped is tested before unlocked, so the worn skin gets green and not the plain button
        // colour of one that can be chosen.
        const ViewColor top = tile.equipped   ? palette.greenTop
                              : tile.unlocked ? palette.buttonTop
                                              : palette.disabledTop;
        const ViewColor bottom = tile.equipped   ? palette.greenBottom
                                 : tile.unlocked ? palette.buttonBottom
                                                 : palette.disabledBottom;
        ViewNode& state = Panel(tree, band, top, bottom, 14, 2);
        state.border = palette.outline;
        state.borderWidth = 2;
        Text(tree, band, tile.stateText, 19, kWhite, true, ViewAlign::Center, palette.outline).id = id + ".state";
        tree.Close();
        // Added after Close, so the mark is not nested in the tile. It sticks out 6 to the right
        // and 8 above, less than the gap of 12, and does not touch the next tile.
        if (tile.equipped) {
            // A gold tick on the corner of the worn skin.
            ViewNode& badge = Panel(tree, {t.Right() - 30, t.y - 8, 36, 36}, kGold, kGold.Scaled(0.8F), 18, 2);
            badge.border = kWhite;
            badge.borderWidth = 2;
            badge.id = id + ".equippedMark";
            Text(tree, badge.rect, "\u2713", 22, kWhite, true, ViewAlign::Center, palette.outline);
        }
    }
    // Goes under the last row, with the number of rows rounded up: three tiles make one row, four
    // make two. Without tiles it takes the first row's place.
    Text(tree, {area.x, rowTop((tiles.size() + kColumns - 1) / kColumns), area.w, 26}, "Tap a skin you own to wear it.",
         17, palette.wood, false);
}

void CollectiblesView::BuildCards(ViewTree& tree, const ViewRect& area, double time) const {
    Text(tree, {area.x, area.y, area.w, 34}, collectible.HiredText(), 24, palette.text, true).id = "collectibles.hired";
    const std::vector<Collectible::CardRow> rows = collectible.CardRows();
    // Leaves before the scroll area is begun, so there is nothing to end on this path.
    if (rows.empty()) {
        Text(tree, {area.x, area.y + 60, area.w, 60}, "No super manager cards yet.\nManager chests bring them.", 20,
             palette.wood, false)
            .id = "collectibles.noCards";
        return;
    }
    // The distance from one row to the next; the panel itself is 8 less, which makes the gap.
    const float rowHeight = 100;
    const float margin = 4;
    // The area starts `margin` higher and the rows start `margin` lower inside it, so the first
    // row keeps its place while its border has room within the area's edge.
    const ViewRect list{area.x, area.y + 44 - margin, area.w, area.h - 44};
    // The full height of all rows, drawn or not: seven cards give 704. The scroll area and its
    // thumb must get the same value.
    const float content = margin + static_cast<float>(rows.size()) * rowHeight;
    const float offset = tree.BeginScroll("collectibles.cards", list, content);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Collectible::CardRow& row = rows[i];
        const ViewRect r{list.x + 4, list.y + margin + static_cast<float>(i) * rowHeight - offset, list.w - 8,
                         rowHeight - 8};
        // Skips rows out of sight. The rect is grown by `margin`, so a row is still drawn when
        // only its border or shadow could show. Ids use the row's number, so skipping does not
        // change them.
        if (!tree.Shows(r.Inset(-margin))) continue;
        const std::string id = fmt::format("collectibles.card.{}", i);
        ViewNode& panel = Panel(tree, r, palette.cream.Scaled(1.02F), palette.creamDark, 16, 3);
        panel.border = row.enabled ? kGold : palette.wood.WithAlpha(160);
        panel.borderWidth = row.enabled ? 3 : 2;
        panel.id = id;

        // The super manager in its frame, greyed until hired.
        const ViewRect frame{r.x + 8, r.y + 8, r.h - 16, r.h - 16};
        Panel(tree, frame, palette.skyTop, palette.skyBottom, 12, 0);
        Standing(tree, frame.Inset(4), "managerSuper", time);
        // The shade comes after the figure to lie over it, and its id exists only while the card
        // is not enabled.
        if (!row.enabled) Panel(tree, frame, kLockShade, kLockShade, 12, 0).id = id + ".disabled";

        const float x = frame.Right() + 12;
        const float textWidth = r.Right() - x - 10;
        Text(tree, {x, r.y + 6, textWidth, 26}, row.skillText, 19, palette.text, true, ViewAlign::Left).id =
            id + ".skill";
        // Position and level share one line, split 60 to 40. The trailing spaces are cut from the
        // position before it is drawn.
        Text(tree, {x, r.y + 32, textWidth * 0.6F, 22}, Trimmed(row.positionText), 16, palette.wood, false,
             ViewAlign::Left)
            .id = id + ".position";
        Text(tree, {x + textWidth * 0.6F, r.y + 32, textWidth * 0.4F, 22}, row.levelText, 17, palette.text, true,
             ViewAlign::Right)
            .id = id + ".level";
        const ViewRect track{x, r.y + 60, textWidth, 24};
        ViewNode& bar = tree.Add(ViewKind::Bar, track);
        bar.id = id + ".bar";
        // The row gives a width out of kCardBarWidth; the node wants a share of 1, so half that
        // width gives 0.5.
        bar.fill = row.barWidth / Collectible::kCardBarWidth;
        // Gold marks a card whose count reads as the maximum text; the choice rests on that text,
        // not on the bar's fill.
        bar.color = row.countText == Constant::max ? kGold : palette.greenTop;
        bar.secondary = palette.woodDark.WithAlpha(120);
        bar.radius = 12;
        Text(tree, track, row.countText, 16, kWhite, true, ViewAlign::Center, palette.outline).id = id + ".count";
    }
    // Drawn after the rows so that it lies over them, and before the scroll area is ended. The
    // loop above only skips rows and never returns, so EndScroll is always reached.
    ScrollThumb(tree, palette, list, content, offset);
    tree.EndScroll();
}
