/*
 * Lays out the super cash shop from the Shop's state: the popup while it is open, otherwise the
 * HUD button that opens it. BuildPopup works out the height of the scrolled list first, then
 * passes a running `y` through the section methods, and each gives back where the next section
 * starts. Two rules keep this right: the height summed in BuildPopup must match what the sections
 * advance, and a booth skipped as out of view must still take its room. The nodes point at the
 * Shop's own buttons, so a tap acts on the game and nothing is kept here between frames.
 */
#include "view/ShopView.h"

#include <cstddef>

#include <fmt/format.h>

#include "features/Shop.h"
#include "game/GameScene.h"
#include "ui/ViewCamera.h"
#include "ui/ViewShapes.h"
#include "ui/ViewTree.h"
#include "view/HudPieces.h"

namespace {

using namespace shapes;

constexpr ViewColor kCoinDark{214, 138, 22, 255};
constexpr ViewColor kGemDark{46, 150, 70, 255};

// The list's measures: a section's heading, the free booth across the list, the other booths
// two a row.
constexpr float kMargin = 6;
// Heading draws its text 6 shorter than this, which leaves the space between a heading and its
// cards.
constexpr float kHeading = 40;
constexpr float kGap = 12;
constexpr float kFreeHeight = 150;
constexpr float kCellHeight = 196;
// The cell widths below take off a single kGap, which fits two columns; another count needs those
// formulas changed as well.
constexpr int kColumns = 2;

// How tall a section of `booths` booths two a row is, its heading included.
float SectionHeight(std::size_t booths) {
    // An empty section takes no room, not even for a heading, just as BuildChests and
    // BuildProducts return `y` unchanged for one.
    if (booths == 0) return 0;
    // Rounds up, so an odd booth gets a row of its own: 3 booths make (3 + 1) / 2 = 2 rows, and
    // the section is 40 + 2 * 208 = 456 tall.
    const std::size_t rows = (booths + kColumns - 1) / kColumns;
    return kHeading + static_cast<float>(rows) * (kCellHeight + kGap);
}

// Whatever is not Small is titled as the medium chest, so a further kind needs its own case here.
const char* ChestTitle(Shop::ChestKind kind) { return kind == Shop::ChestKind::Small ? "Small Chest" : "Medium Chest"; }

} // namespace

// The palette is picked once, from the mineral at the time of construction.
ShopView::ShopView(GameScene& scene_)
    : scene(scene_), shop(scene_.shop), palette(ViewPalette::For(scene_.controller.GetMineral())) {}

bool ShopView::Modal() const { return shop.IsOpen(); }

void ShopView::Build(ViewTree& tree, const ViewCamera& camera, double /*time*/) {
    tree.BeginInterface();
    if (shop.IsOpen()) {
        BuildPopup(tree, camera);
        return;
    }
    BuildButton(tree, camera);
}

// ---- The HUD's shop button -------------------------------------------------------------------

void ShopView::BuildButton(ViewTree& tree, const ViewCamera& camera) const {
    // The game decides whether the button exists at all; the popup test after it merely hides it
    // for a while.
    if (!shop.shopButtonView.active) return;
    // Another popup holds the screen: the button waits until it is closed.
    if (scene.graphic.PopupIsShow() || scene.graphic.ExitIsShow()) return;
    // At the left edge above the boost and the items buttons.
    const ViewRect rect{12, camera.ScreenHeight() - 232, 118, 62};
    // The button's own text stays empty because the label is placed by hand beside the gem.
    Button(tree, palette, rect, shop.shopButton, "", true, "hud.shop");
    tree.Open();
    Picture(tree, {rect.x + 8, rect.y + 12, 38, 38}, "gem", palette.gem, kGemDark);
    // Centred in the part right of the gem: on the 118 wide button the text box runs from 44 to
    // 114.
    Text(tree, {rect.x + 44, rect.y, rect.w - 48, rect.h}, "Shop", 20, kWhite, true, ViewAlign::Center,
         palette.outline);
    tree.Close();
    // Today's free super cash waits in the shop.
    if (shop.superCashAds.notification.active) {
        // Sticks out 4 past the button's right edge and 6 above its top; a radius of half its size
        // makes it round.
        ViewNode& dot = Panel(tree, {rect.Right() - 14, rect.y - 6, 18, 18}, kRedTop, kRedBottom, 9, 2);
        dot.border = kWhite;
        dot.borderWidth = 2;
        dot.id.assign("hud.shop.badge");
    }
}

// ---- The popup -------------------------------------------------------------------------------

void ShopView::BuildPopup(ViewTree& tree, const ViewCamera& camera) const {
    const ViewRect w{16, 96, camera.ScreenWidth() - 32, camera.ScreenHeight() - 124};
    // Starts 96 down and is 124 shorter than the screen, so 28 stay free below it and 16 on either
    // side.
    Window(tree, palette, camera, w, "Shop", "shop");
    CloseButton(tree, palette, w, shop.closeButton, "shop");

    // What the player has to spend, and the cash it is spent for.
    const float half = (w.w - 48) / 2;
    // The 48 taken off the width are three gaps of 16: before, between and after the two panels.
    hud::CurrencyPanel(tree, palette,
                       {.rect = {w.x + 16, w.y + 40, half, 40},
                        .icon = {w.x + 20, w.y + 43, 34, 34},
                        .picture = "gem",
                        .light = palette.gem,
                        .dark = kGemDark,
                        .textRect = {w.x + 60, w.y + 40, half - 48, 40},
                        .textSize = 22,
                        .id = "shop.superCashPanel",
                        .textId = "shop.superCash"},
                       scene.graphic.shopPopup.superCash.text);
    // The same panel moved right by `half` + 16; a change to one panel's offsets has to be made in
    // both.
    hud::CurrencyPanel(tree, palette,
                       {.rect = {w.x + 32 + half, w.y + 40, half, 40},
                        .icon = {w.x + 36 + half, w.y + 43, 34, 34},
                        .picture = "coin",
                        .light = palette.coin,
                        .dark = kCoinDark,
                        .textRect = {w.x + 76 + half, w.y + 40, half - 48, 40},
                        .textSize = 22,
                        .id = "shop.cashPanel",
                        .textId = "shop.cash"},
                       scene.graphic.shopPopup.cash.text);

    // Counted before anything is laid out, because BeginScroll needs the full height of the
    // content.
    std::size_t boosts = 0;
    std::size_t cash = 0;
    // A product that is not a Boost counts as cash, the same split BuildProducts makes.
    for (const auto& product : shop.Catalogue().superCashProduct)
        (product.productTYPE == ProductTYPE::Boost ? boosts : cash) += 1;
    const std::size_t chests = shop.openChest ? Shop::kChestCount : 0;
    // Must add up to what the sections below advance, or the list scrolls too far or stops short.
    // With no chests, 4 boosts and 3 cash products it is 12 + 40 + 150 + 12 + 456 + 456 = 1126.
    const float content = 2 * kMargin + kHeading + kFreeHeight + kGap + SectionHeight(chests) + SectionHeight(boosts) +
                          SectionHeight(cash);
    const ViewRect area{w.x + 8, w.y + 92, w.w - 16, w.h - 92 - 14};
    const float offset = tree.BeginScroll(listId, area, content);
    // From here `y` is a place on the screen with the scrolling already taken off, so the sections
    // need not know the offset.
    float y = area.y + kMargin - offset;
    y = BuildFree(tree, area, y);
    y = BuildChests(tree, area, y);
    y = BuildProducts(tree, area, y, true);
    // The last section, so where it ends is of no use.
    BuildProducts(tree, area, y, false);
    ScrollThumb(tree, palette, area, content, offset);
    tree.EndScroll();
}

void ShopView::Heading(ViewTree& tree, const ViewRect& area, float y, const std::string& text) const {
    const ViewRect rect{area.x + 12, y, area.w - 24, kHeading - 6};
    // Skipping the text does not move the layout, since the caller advances `y` by itself.
    if (!tree.Shows(rect)) return;
    Text(tree, rect, text, 22, palette.wood, true, ViewAlign::Left);
}

void ShopView::Card(ViewTree& tree, const ViewRect& rect, const std::string& id) const {
    ViewNode& panel = Panel(tree, rect, palette.cream.Scaled(1.02F), palette.creamDark, 16, 3);
    panel.border = palette.wood.WithAlpha(160);
    panel.borderWidth = 2;
    panel.id = id;
}

// The gem is a square 16 less than the button's height, 8 from its top and bottom: 32 on a 48 high
// button, with the price box from 46 to 10 short of the right edge.
void ShopView::PriceButton(ViewTree& tree, const ViewRect& rect, GUIButton& button, const std::string& price,
                           const std::string& id) const {
    Button(tree, palette, rect, button, "", true, id);
    tree.Open();
    const float icon = rect.h - 16;
    Picture(tree, {rect.x + 12, rect.y + 8, icon, icon}, "gem", palette.gem, kGemDark);
    Text(tree, {rect.x + icon + 14, rect.y, rect.w - icon - 24, rect.h}, price, 22, kWhite, true, ViewAlign::Center,
         palette.outline)
        .id = id + ".price";
    tree.Close();
}

// ---- The free super cash booth ---------------------------------------------------------------

float ShopView::BuildFree(ViewTree& tree, const ViewRect& area, float y) const {
    Heading(tree, area, y, "Free Super Cash");
    y += kHeading;
    const ViewRect card{area.x + 12, y, area.w - 24, kFreeHeight};
    // Worked out before the visibility test, so the sections below keep their places when this
    // booth is scrolled away.
    const float next = card.Bottom() + kGap;
    // The negative inset widens the tested rect by kMargin all round, so a card is still laid out
    // when just its rim reaches the list.
    if (!tree.Shows(card.Inset(-kMargin))) return next;
    const Shop::SuperCashAds& ads = shop.superCashAds;
    Card(tree, card, "shop.free");
    Picture(tree, {card.x + 16, card.y + 20, 80, 80}, "gem", palette.gem, kGemDark);
    Text(tree, {card.x + 10, card.y + 102, 92, 36}, fmt::format("+{}", ads.superCashBonus.text), 28,
         palette.greenBottom, true, ViewAlign::Center, palette.outline)
        .id.assign("shop.free.amount");

    // Both strings are filled by the switch; a new booth state without a case would show an empty
    // line and an empty button.
    std::string line;
    std::string press;
    switch (shop.Booth()) {
    case Shop::FreeBooth::Free:
        line = "Free once a day!";
        press = "Free";
        break;
    case Shop::FreeBooth::Video:
        line = fmt::format("Watch a video for more ({} left)", shop.VideosLeft());
        press = "Watch video";
        break;
    case Shop::FreeBooth::Wait:
        line = "More videos soon";
        // The button's label is the remaining time itself, with the clock added further down.
        press = ads.cooldownRemaining.text;
        break;
    }
    const float textX = card.x + 112;
    Text(tree, {textX, card.y + 14, card.Right() - textX - 12, 50}, line, 20, palette.text, true, ViewAlign::Left)
        .id.assign("shop.free.state");
    // One game button serves all three states; here they differ in the wording and the clock, and
    // what a tap does is left to the Shop.
    ViewNode& button = Button(tree, palette, {textX, card.y + 72, card.Right() - textX - 16, 62},
                              shop.superCashAds.watchAdsButton, press, true, "shop.free.button");
    button.textSize = 24;
    // While the booth waits its button counts down to the next videos.
    if (shop.Booth() == Shop::FreeBooth::Wait) {
        tree.Open();
        // 13 + 36 + 13 fills the 62 high button, so the clock sits midway.
        Picture(tree, {button.rect.x + 12, button.rect.y + 13, 36, 36}, "clock", palette.wood, palette.cream);
        tree.Close();
    }
    return next;
}

// ---- The manager chests ----------------------------------------------------------------------

float ShopView::BuildChests(ViewTree& tree, const ViewRect& area, float y) const {
    if (!shop.openChest) return y;
    Heading(tree, area, y, "Manager Chests");
    y += kHeading;
    const float cellWidth = (area.w - 24 - kGap) / kColumns;
    for (std::size_t i = 0; i < Shop::kChestCount; ++i) {
        // The chests stand in one row with `i` as the column, so kChestCount must stay within
        // kColumns.
        const ViewRect cell{area.x + 12 + static_cast<float>(i) * (cellWidth + kGap), y, cellWidth, kCellHeight};
        if (!tree.Shows(cell.Inset(-kMargin))) continue;
        const std::string id = fmt::format("shop.chest.{}", i);
        Card(tree, cell, id);
        Picture(tree, {cell.CenterX() - 40, cell.y + 12, 80, 64}, "crate", palette.wood, palette.woodDark).fill = 1;
        // The index is taken as the ChestKind, so chestBooth has to be in the order of that enum.
        Text(tree, {cell.x, cell.y + 80, cell.w, 30}, ChestTitle(static_cast<Shop::ChestKind>(i)), 20, palette.text,
             true)
            .id = id + ".name";
        Text(tree, {cell.x, cell.y + 108, cell.w, 24}, "Super manager cards", 16, palette.wood, false);
        Shop::ChestBooth& booth = shop.chestBooth[i];
        PriceButton(tree, {cell.x + 12, cell.Bottom() - 58, cell.w - 24, 48}, booth.button, booth.price.text,
                    id + ".buy");
    }
    // `y` is already past the heading, which SectionHeight counts too, so it is taken off once.
    return y + SectionHeight(Shop::kChestCount) - kHeading;
}

// ---- Boost items and instant cash ------------------------------------------------------------

float ShopView::BuildProducts(ViewTree& tree, const ViewRect& area, float y, bool boosts) const {
    // Both product sections walk this same list; `boosts` picks the kind to lay out.
    const auto& products = shop.Catalogue().superCashProduct;
    std::size_t count = 0;
    for (const auto& product : products)
        count += (product.productTYPE == ProductTYPE::Boost) == boosts ? 1 : 0;
    if (count == 0) return y;
    Heading(tree, area, y, boosts ? "Income Boosts" : "Instant Cash");
    const float top = y + kHeading;
    const float cellWidth = (area.w - 24 - kGap) / kColumns;
    std::size_t shown = 0;
    // Product `i` and booth `i` belong together, and the loop ends with the shorter of the two
    // lists.
    for (std::size_t i = 0; i < products.size() && i < shop.superCashBooth.size(); ++i) {
        const auto& product = products[i];
        if ((product.productTYPE == ProductTYPE::Boost) != boosts) continue;
        // `place` counts the products of this section, while `i` stays the catalogue index used
        // for the booth and the id. With Boost, cash, Boost the second Boost has `i` 2 but `place`
        // 1, so row 0, column 1. It must go up before the visibility test, or the cells would
        // shift while scrolling.
        const std::size_t place = shown++;
        const std::size_t row = place / kColumns;
        const std::size_t column = place % kColumns;
        const ViewRect cell{area.x + 12 + static_cast<float>(column) * (cellWidth + kGap),
                            top + static_cast<float>(row) * (kCellHeight + kGap), cellWidth, kCellHeight};
        if (!tree.Shows(cell.Inset(-kMargin))) continue;
        const std::string id = fmt::format("shop.product.{}", i);
        Shop::SuperCashBooth& booth = shop.superCashBooth[i];
        Card(tree, cell, id);
        if (boosts) {
            hud::BoostBadge(tree, palette, {cell.CenterX() - 34, cell.y + 10, 68, 68}, product.boostEffective,
                            id + ".icon");
        } else {
            // A heap of coins: cash paid at once.
            for (int coin = 0; coin < 3; ++coin) {
                // The coins sit at -22, 0 and 22 with the middle one 10 higher; being 48 wide,
                // they overlap into a heap.
                const float dx = static_cast<float>(coin - 1) * 22;
                const float dy = coin == 1 ? 0 : 10;
                Picture(tree, {cell.CenterX() - 24 + dx, cell.y + 16 + dy, 48, 48}, "coin", palette.coin, kCoinDark);
            }
        }
        Text(tree, {cell.x, cell.y + 84, cell.w, 32}, booth.value.text, 24, palette.text, true).id = id + ".value";
        Text(tree, {cell.x, cell.y + 114, cell.w, 22}, boosts ? "Item for the inventory" : "Cash at once", 16,
             palette.wood, false);
        PriceButton(tree, {cell.x + 12, cell.Bottom() - 58, cell.w - 24, 48}, booth.button, booth.price.text,
                    id + ".buy");
    }
    // `y` was left at the section's start here, so the whole height is added, heading included.
    return y + SectionHeight(count);
}
