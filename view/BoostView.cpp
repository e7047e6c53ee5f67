/*
 * Lays out the boost border, the HUD buttons and the boost and inventory popups from the game's
 * own state. Most texts come ready from labels that Boost and the item slots keep, and their
 * active flags decide which parts appear, so little is worked out here beyond positions. The
 * inventory is optional: without it there is neither a bag button nor an inventory popup. Build
 * adds the border and HUD before the popups, so an open popup covers them and takes their taps.
 */
#include "view/BoostView.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/Constant.h"
#include "features/ItemSlot.h"
#include "game/GameScene.h"
#include "ui/ViewCamera.h"
#include "ui/ViewShapes.h"
#include "ui/ViewTree.h"
#include "view/HudPieces.h"

namespace {

using Dialog = GraphicGame::Dialog;
using namespace shapes;

// The frame of a boosted screen.
constexpr ViewColor kBoostGlow{255, 214, 64, 210};

// Turns a bar width kept by Boost into the 0 to 1 share a Bar node takes; widths outside the bar
// are held at its ends.
float BarFill(float width) { return std::clamp(width / Boost::kBarWidth, 0.0F, 1.0F); }

} // namespace

BoostView::BoostView(const Parts& parts_, const ViewPalette& palette_) : parts(parts_), palette(palette_) {}

// The view keeps pointing into the scene, so the scene must outlive it. The palette is picked
// once, here.
BoostView::BoostView(GameScene& scene)
    : BoostView(Parts{.boost = scene.boost, .graphic = scene.graphic, .inventory = &scene.inventory},
                ViewPalette::For(scene.controller.GetMineral())) {}

bool BoostView::Modal() const {
    // Has to agree with the conditions in Build: an inventory dialog without an inventory lays out
    // nothing, so it must not hold the screen either.
    return parts.graphic.IsShown(Dialog::Boost) || (parts.inventory && parts.graphic.IsShown(Dialog::Inventory));
}

std::string BoostView::ButtonText() const {
    const Boost& boost = parts.boost;
    // The negated test also sends a NaN to the plain caption. A running boost gives two lines, the
    // total over the time left.
    if (!(boost.BoostEffective() > 1)) return std::string(Constant::boost);
    return fmt::format("{}\n{}", boost.boostTotalLabel.text, boost.inventoryBoostRemaining.text);
}

void BoostView::Build(ViewTree& tree, const ViewCamera& camera, double /*time*/) {
    // Called even with no popup open, because the border and HUD buttons are interface elements
    // too and come before the mine's buttons in the hit test.
    tree.BeginInterface();
    BuildBorder(tree, camera);
    BuildHud(tree, camera);
    if (parts.graphic.IsShown(Dialog::Boost)) BuildBoostPopup(tree, camera);
    if (parts.inventory && parts.graphic.IsShown(Dialog::Inventory)) BuildInventoryPopup(tree, camera);
}

// ---- The HUD ---------------------------------------------------------------------------------

void BoostView::BuildBorder(ViewTree& tree, const ViewCamera& camera) const {
    if (!parts.boost.boostBorder.active) return;
    const float w = camera.ScreenWidth();
    const float h = camera.ScreenHeight();
    // Thin, so the mine's buttons along the edges stay reachable.
    constexpr float kThick = 5;
    const ViewRect sides[] = {
        {0, 0, w, kThick}, {0, h - kThick, w, kThick}, {0, 0, kThick, h}, {w - kThick, 0, kThick, h}};
    bool first = true;
    for (const ViewRect& side : sides) {
        ViewNode& strip = Panel(tree, side, kBoostGlow, kBoostGlow, 0, 0);
        // One id stands for the whole border, as Find returns the first node that carries it.
        if (first) strip.id.assign("boost.border");
        first = false;
    }
}

void BoostView::BuildHud(ViewTree& tree, const ViewCamera& camera) const {
    // Bottom of the left edge: the map button takes the right edge, the currencies, sound
    // switches, settings and overview the top.
    const float bottom = camera.ScreenHeight() - 18;
    Boost& boost = parts.boost;
    // The same test as in ButtonText, so the smaller text size goes with the two-line caption.
    const bool boosted = boost.BoostEffective() > 1;
    // Without an inventory the boost button takes the corner.
    const float top = parts.inventory ? bottom - 140 : bottom - 66;
    // On a screen 800 tall bottom is 782: the boost button spans 642 to 704 and the bag 716 to
    // 778, 12 apart. Without a bag the boost button takes the 716 to 778 place.
    ViewNode& button = Button(tree, palette, {12, top, 118, 62}, boost.boostButton, ButtonText(), boosted, "hud.boost");
    button.textSize = boosted ? 20 : 24;
    if (!parts.inventory) return;

    ViewNode& bag =
        Button(tree, palette, {12, bottom - 66, 118, 62}, parts.inventory->inventoryButton, "", false, "hud.inventory");
    // Must come right after the bag button is added. The crate and label become its children, so a
    // tap on either climbs to the bag; ungrouped, they would cover it and swallow the tap.
    tree.Open();
    Picture(tree, {bag.rect.x + 8, bag.rect.y + 9, 44, 44}, "crate", palette.ore, palette.oreDark).fill = 1;
    Text(tree, {bag.rect.x + 50, bag.rect.y, 66, bag.rect.h}, "Items", 18, kWhite, true, ViewAlign::Center,
         palette.outline);
    tree.Close();
}

// ---- The boost popup -------------------------------------------------------------------------

void BoostView::BuildBoostPopup(ViewTree& tree, const ViewCamera& camera) const {
    Boost& boost = parts.boost;
    const ViewRect w{28, 170, camera.ScreenWidth() - 56, 600};
    Window(tree, palette, camera, w, "Boost", "boost");
    CloseButton(tree, palette, w, boost.closeButton, "boost");

    // y runs down the popup by fixed steps, whether or not the optional parts are drawn, so the
    // offer below stays in place.
    float y = w.y + 46;
    // What boosts income now.
    const ViewRect now{w.x + 24, y, w.w - 48, 190};
    Panel(tree, now, palette.creamDark, palette.creamDark, 18, 0);
    // The enabled and disabled panels have flags of their own, tested separately; the backing
    // panel is drawn either way.
    if (boost.boostEnabledPanel.active) {
        Text(tree, {now.x, now.y + 8, now.w, 30}, "Income", 20, palette.wood, true);
        Text(tree, {now.x, now.y + 36, now.w, 50}, boost.inventoryBoostEffective.text, 44, palette.greenBottom, true,
             ViewAlign::Center, palette.outline)
            .id.assign("boost.total");
        Text(tree, {now.x, now.y + 88, now.w, 28}, boost.inventoryBoostRemaining.text, 22, palette.text, true)
            .id.assign("boost.remaining");
        // The running item boosts, one badge each.
        const float size = 56;
        float x = now.x + 16;
        // Icons and itemBoost are paired by index, so the loop stops at the shorter of the two.
        for (std::size_t i = 0; i < boost.boostItemIcon.size() && i < boost.itemBoost.size(); ++i) {
            // x advances only past drawn badges, so inactive ones leave no gap. Those that don't
            // fit are left out: in a panel 300 wide, badges end at 72, 138, 204 and 270, and a
            // fifth would end at 336.
            if (!boost.boostItemIcon[i].active || x + size > now.Right()) continue;
            hud::BoostBadge(tree, palette, {x, now.y + 122, size, size}, boost.itemBoost[i]->boostEffective,
                            fmt::format("boost.icon.{}", i));
            x += size + 10;
        }
    }
    if (boost.boostDisablePanel.active) {
        Text(tree, now, idleText, 26, palette.wood, true).id.assign("boost.disabled");
    }
    y = now.Bottom() + 20;

    if (boost.idleCashBoostLabel.active) {
        Text(tree, {w.x, y, w.w, 28}, fmt::format("Offline income {}", boost.idleCashBoostLabel.text), 20, palette.text,
             true)
            .id.assign("boost.idle");
    }
    // Added even when the offline income line is hidden.
    y += 36;

    // The video offer: what one more video adds, and the video boost now and after it.
    Text(tree, {w.x, y, w.w, 36}, boost.boostEffectiveBonus.text, 30, palette.text, true)
        .id.assign("boost.offer.effective");
    y += 38;
    Text(tree, {w.x, y, w.w, 28}, boost.boostTimeBonus.text, 22, palette.wood, false).id.assign("boost.offer.time");
    y += 40;
    const ViewRect barRect{w.x + 40, y, w.w - 80, 30};
    // Two bars share one rectangle. The lighter one, with the boost after another video, goes
    // first; the current one is drawn over it. With fills of 0.6 and 0.4 the darker green covers
    // the first 40% and the lighter shows from there to 60%.
    ViewNode& next = tree.Add(ViewKind::Bar, barRect);
    next.id.assign("boost.bar.next");
    next.fill = BarFill(boost.fillBarInner.width);
    next.color = palette.greenTop.Scaled(1.2F).WithAlpha(200);
    next.secondary = palette.woodDark.WithAlpha(110);
    next.radius = 15;
    ViewNode& current = tree.Add(ViewKind::Bar, barRect);
    current.id.assign("boost.bar.now");
    current.fill = BarFill(boost.fillBarOuter.width);
    current.color = palette.greenBottom;
    // A clear track, or it would hide the lighter bar beneath.
    current.secondary = kNone;
    current.radius = 15;
    Text(tree, barRect, boost.boostRemaining.text, 20, kWhite, true, ViewAlign::Center, palette.outline)
        .id.assign("boost.video.time");
    y += 60;

    // 15% free on each side centres the button.
    ViewNode& video = Button(tree, palette, {w.x + w.w * 0.15F, y, w.w * 0.7F, 80}, boost.videoButton, "Watch video",
                             true, "boost.video");
    video.textSize = 26;
}

// ---- The inventory popup ---------------------------------------------------------------------

void BoostView::BuildInventoryPopup(ViewTree& tree, const ViewCamera& camera) const {
    // Build calls this only with an inventory present, so the pointer can be followed unchecked.
    Inventory& inventory = *parts.inventory;
    const ViewRect w{24, 150, camera.ScreenWidth() - 48, 660};
    Window(tree, palette, camera, w, "Inventory", "inventory");
    CloseButton(tree, palette, w, inventory.closeButton, "inventory");

    // Three stacks a row, in the grid's order; used-up stacks leave no gap. A grid taller than
    // the window slides under it, so every stack stays in reach.
    constexpr int kColumns = 3;
    const float gap = 12;
    // Takes off 20 at each side and the two gaps between three cells: a window 400 wide gives
    // cells of 112, starting at 20, 144 and 268.
    const float cellWidth = (w.w - 40 - gap * (kColumns - 1)) / kColumns;
    const float cellHeight = 196;
    // Room above the first row and below the last for the cells' shadows.
    const float margin = 6;
    // Used both for counting and for laying out. The two loops must agree, or the content height
    // would not match the rows.
    auto stocked = [](const ItemSlot& slot) { return slot.transform.active && slot.GetItem(); };
    int stacks = 0;
    for (const auto& entry : inventory.Slots())
        stacks += stocked(*entry) ? 1 : 0;
    // Rounds up, so 7 stacks make 3 rows. Their content is 12 + 3 * 208 - 12 = 624 tall, the last
    // gap being taken off; the area is 604 tall, so it can slide by 20.
    const int rows = (stacks + kColumns - 1) / kColumns;
    const float content = rows == 0 ? 0 : 2 * margin + static_cast<float>(rows) * (cellHeight + gap) - gap;
    const ViewRect area{w.x + 8, w.y + 42, w.w - 16, w.h - 42 - 14};
    // Has to come before the cells: it returns the offset they are placed with, already held
    // within the range of this frame's content.
    const float offset = tree.BeginScroll(listId, area, content);
    int shown = 0;
    for (const auto& entry : inventory.Slots()) {
        ItemSlot& slot = *entry;
        if (!stocked(slot)) continue;
        // Counted before the visibility check, so a cell out of view still takes its place in the
        // grid and the ids don't shift as the list slides.
        const int index = shown++;
        // The slots fill the grid row by row.
        const int row = index / kColumns;
        const int column = index % kColumns;
        const float y = area.y + margin + static_cast<float>(row) * (cellHeight + gap) - offset;
        const float x = w.x + 20 + static_cast<float>(column) * (cellWidth + gap);
        const ViewRect cell{x, y, cellWidth, cellHeight};
        // The cell is tested with its margin added, so one whose shadow alone reaches into view is
        // still laid out.
        if (!tree.Shows(cell.Inset(-margin))) continue;
        const std::string id = fmt::format("inventory.slot.{}", index);
        ViewNode& panel = Panel(tree, cell, palette.cream.Scaled(1.02F), palette.creamDark, 16, 3);
        panel.border = palette.wood.WithAlpha(160);
        panel.borderWidth = 2;
        panel.id = id;
        // stocked has made sure there is an item.
        const Item& item = *slot.GetItem();
        if (item.itemTYPE == ItemTYPE::BoostIncome) {
            hud::BoostBadge(tree, palette, {cell.CenterX() - 30, cell.y + 10, 60, 60}, item.boostEffective,
                            id + ".icon");
        } else {
            Picture(tree, {cell.CenterX() - 28, cell.y + 12, 56, 56}, "coin", palette.coin, {214, 138, 22, 255}).id =
                id + ".icon";
        }
        Text(tree, {cell.x, cell.y + 76, cell.w, 26}, slot.itemValue.text, 20, palette.text, true).id = id + ".value";
        Text(tree, {cell.x, cell.y + 102, cell.w, 24}, slot.itemCount.text, 17, palette.wood, false).id = id + ".count";
        const bool usable = item.itemTYPE == ItemTYPE::BoostIncome && item.boostEffective > 0;
        ViewNode& use = Button(tree, palette, {cell.x + 10, cell.Bottom() - 56, cell.w - 20, 46}, slot.useButton, "Use",
                               true, id + ".use");
        use.textSize = 20;
        // Items other than income boosts, or with nothing to add, get a greyed button. Only the
        // colours change here; enabled stays as Button read it from useButton.
        if (!usable) {
            use.color = palette.disabledTop;
            use.secondary = palette.disabledBottom;
        }
    }
    // Added after the cells to be drawn over them, and before EndScroll so that it belongs to the
    // area; after it, the thumb would count as covering the list and block drags begun on it.
    ScrollThumb(tree, palette, area, content, offset);
    tree.EndScroll();
    // shown counts stocked slots, also those out of view, so this means the inventory is empty,
    // not that the list is slid away.
    if (shown == 0) {
        Text(tree, {w.x + 20, w.y + 200, w.w - 40, 120}, emptyText, 24, palette.wood, true)
            .id.assign("inventory.empty");
    }
}
