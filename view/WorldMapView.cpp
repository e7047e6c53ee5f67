#include "view/WorldMapView.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "core/Enums.h"
#include "game/GameScene.h"
#include "ui/ViewCamera.h"
#include "ui/ViewShapes.h"
#include "ui/ViewTree.h"

namespace {

using Dialog = GraphicGame::Dialog;
using namespace shapes;

constexpr ViewColor kMeadow{170, 206, 112, 255};
constexpr ViewColor kMeadowDark{118, 164, 84, 255};
constexpr ViewColor kTrail{214, 176, 120, 255};

// Where each mine sits on the map, as parts of the window's width and height: Gold at the foot
// of the path, Diamond halfway up on the other side, Ruby at the top.
constexpr std::array<std::array<float, 2>, WorldMap::kMineCount> kSpots{{{0.28F, 0.71F}, {0.7F, 0.47F}, {0.3F, 0.22F}}};
constexpr float kSpotSize = 112;

std::string MineName(std::size_t index) { return fmt::format("{} Mine", enums::Name(static_cast<Mineral>(index))); }

// Gold shows as a nugget, the two gem mines as cut stones.
const char* MinePicture(std::size_t index) { return index == 0 ? "nugget" : "gem"; }

ViewRect Spot(const ViewRect& window, std::size_t index) {
    const auto& spot = kSpots[index];
    return {window.x + window.w * spot[0] - kSpotSize / 2, window.y + window.h * spot[1] - kSpotSize / 2, kSpotSize,
            kSpotSize};
}

// A bar covers the whole map down to the tabs: a mine half under it would show a cut caption.
float BarHeight(const ViewRect& window, float least) { return std::max(least, window.h - 88 - 78); }

// A point of the trail from mine `from` to mine `to`: a bend to one side, then the other.
std::array<float, 2> TrailPoint(const ViewRect& from, const ViewRect& to, std::size_t leg, float t) {
    const float bendX = (from.CenterX() + to.CenterX()) / 2 + (leg % 2 == 0 ? 90.0F : -90.0F);
    const float bendY = (from.CenterY() + to.CenterY()) / 2;
    const float u = 1 - t;
    return {u * u * from.CenterX() + 2 * u * t * bendX + t * t * to.CenterX(),
            u * u * from.CenterY() + 2 * u * t * bendY + t * t * to.CenterY()};
}

constexpr ViewColor kWater{96, 170, 222, 255};
constexpr ViewColor kWaterLight{150, 206, 240, 255};
constexpr ViewColor kTree{70, 130, 60, 255};
constexpr ViewColor kTreeDark{46, 96, 44, 255};
constexpr ViewColor kTrunk{120, 80, 46, 255};
constexpr ViewColor kPeak{150, 140, 128, 255};
constexpr ViewColor kPeakDark{112, 102, 94, 255};
// Where the river runs across the map, as a part of its height.
constexpr float kRiverAt = 0.37F;
// The trees, as parts of the map's width and height, clear of the mines and the trail.
constexpr std::array<std::array<float, 2>, 9> kTrees{{{0.08F, 0.5F},
                                                      {0.14F, 0.56F},
                                                      {0.92F, 0.62F},
                                                      {0.9F, 0.8F},
                                                      {0.92F, 0.33F},
                                                      {0.1F, 0.83F},
                                                      {0.62F, 0.83F},
                                                      {0.12F, 0.3F},
                                                      {0.86F, 0.26F}}};

} // namespace

WorldMapView::WorldMapView(GameScene& scene_)
    : scene(scene_), palette(ViewPalette::For(scene_.controller.GetMineral())) {
    SettleBars();
}

bool WorldMapView::Modal() const { return scene.worldMap.IsOpen(); }

void WorldMapView::Build(ViewTree& tree, const ViewCamera& camera, double time) {
    tree.BeginInterface();
    if (!scene.worldMap.IsOpen()) {
        // Closing puts both bars back out at once: the next opening starts with them settled
        // there rather than sliding away from where they were left.
        SettleBars();
        BuildMapButton(tree, camera);
        return;
    }
    BuildMap(tree, camera, time);
    if (scene.worldMap.prestige.active) BuildPrestigePopup(tree, camera);
}

// ---- The HUD's map button --------------------------------------------------------------------

void WorldMapView::BuildMapButton(ViewTree& tree, const ViewCamera& camera) const {
    // Another popup holds the screen: the map waits until it is closed.
    if (scene.graphic.PopupIsShow() || scene.graphic.ExitIsShow()) return;
    const float width = camera.ScreenWidth();
    // The bottom of the right edge: the boost buttons take the left one, the currencies, sound
    // switches, settings and overview the top.
    const ViewRect rect{width - 130, camera.ScreenHeight() - 84, 118, 62};
    Button(tree, palette, rect, scene.worldMap.openButton, "", false, "worldMap.open");
    tree.Open();
    Picture(tree, {rect.x + 8, rect.y + 9, 46, 44}, "worldMap", palette.cream, palette.woodDark);
    Text(tree, {rect.x + 54, rect.y, rect.w - 60, rect.h}, "Map", 24, kWhite, true, ViewAlign::Center, palette.outline);
    tree.Close();
}

// ---- The map ---------------------------------------------------------------------------------

void WorldMapView::BuildMap(ViewTree& tree, const ViewCamera& camera, double time) {
    WorldMap& map = scene.worldMap;
    // The map does not dim the mine, but the mine under it takes no taps while it shows.
    Cover(tree, camera, kNone).id = "worldMap.shield";

    const ViewRect w{16, 214, camera.ScreenWidth() - 32, std::min(730.0F, camera.ScreenHeight() - 230)};
    WindowPanel(tree, palette, w, kMeadow, kMeadowDark).id = "worldMap.window";
    const ViewRect ribbon{w.x + w.w * 0.16F, w.y - 26, w.w * 0.68F, 56};
    TitleRibbon(tree, palette, ribbon, "World Map").id = "worldMap.title";
    CloseButton(tree, palette, w, map.closeButton, "worldMap");

    // The cash the player can spend here.
    Picture(tree, {w.x + 22, w.y + 40, 30, 30}, "coin", palette.coin, {214, 138, 22, 255});
    Text(tree, {w.x + 58, w.y + 38, w.w * 0.5F, 34}, scene.graphic.worldMap.cash.text, 24, palette.text, true,
         ViewAlign::Left)
        .id = "worldMap.cash";

    BuildTerrain(tree, w);
    for (std::size_t i = 0; i < WorldMap::kMineCount; ++i)
        BuildMine(tree, Spot(w, i), i, time);

    // The two tabs that slide the bars in.
    const float tabWidth = (w.w - 60) / 2;
    const ViewRect incomeTab{w.x + 20, w.Bottom() - 66, tabWidth, 50};
    const ViewRect prestigeTab{w.x + 40 + tabWidth, w.Bottom() - 66, tabWidth, 50};
    ViewNode& income = Button(tree, palette, incomeTab, map.collectBarButton, "Income", false, "worldMap.tab.income");
    ViewNode& prestige =
        Button(tree, palette, prestigeTab, map.prestigeBarButton, "Prestige", false, "worldMap.tab.prestige");
    if (map.IsCollectBarIn()) income.border = kWhite;
    if (map.IsPrestigeBarIn()) prestige.border = kWhite;
    // A bar on its way out stays drawn until it is there.
    const float collect = Slid(collectSlide, map.collectBarRect.position.x, time);
    if (map.IsCollectBarIn() || time - collectSlide.since < kSlideSeconds) BuildCollectBar(tree, w, collect);
    const float prestigeX = Slid(prestigeSlide, map.prestigeBarRect.position.x, time);
    if (map.IsPrestigeBarIn() || time - prestigeSlide.since < kSlideSeconds)
        BuildPrestigeBar(tree, w, prestigeX, !map.IsPrestigeBarIn());
}

void WorldMapView::BuildTerrain(ViewTree& tree, const ViewRect& w) const {
    // Rocky ground round the top, where the deepest mine is.
    for (const auto& [x, y, size] : {std::array<float, 3>{0.58F, 0.2F, 56}, std::array<float, 3>{0.72F, 0.18F, 44},
                                     std::array<float, 3>{0.1F, 0.2F, 40}, std::array<float, 3>{0.5F, 0.27F, 34}}) {
        Picture(tree, {w.x + w.w * x - size / 2, w.y + w.h * y - size / 2, size, size}, "rockChunk", kPeak, kPeakDark);
    }
    // The river winding across the meadow.
    const float riverY = w.y + w.h * kRiverAt;
    for (float x = w.x + 20; x < w.Right() - 42; x += 10) {
        const float y = riverY + std::sin((x - w.x) / 46) * 12;
        Panel(tree, {x, y - 13, 22, 26}, kWater, kWater.Scaled(0.9F), 11, 0);
    }
    for (float x = w.x + 24; x < w.Right() - 38; x += 10) {
        const float y = riverY + std::sin((x - w.x) / 46) * 12;
        Panel(tree, {x, y - 4, 14, 8}, kWaterLight, kWaterLight, 4, 0);
    }
    // The trail from one mine up to the next: a beaten path with a darker edge.
    for (const bool edge : {true, false}) {
        for (std::size_t i = 0; i + 1 < WorldMap::kMineCount; ++i) {
            constexpr int kSteps = 70;
            for (int step = 0; step <= kSteps; ++step) {
                const auto [x, y] = TrailPoint(Spot(w, i), Spot(w, i + 1), i, static_cast<float>(step) / kSteps);
                const float r = edge ? 13 : 10;
                const ViewColor colour = edge ? kTrail.Scaled(0.78F) : kTrail;
                ViewNode& dot = Panel(tree, {x - r, y - r, 2 * r, 2 * r}, colour, colour, r, 0);
                if (!edge && step == kSteps / 2) dot.id = fmt::format("worldMap.trail.{}", i);
            }
        }
    }
    // A bridge where the trail crosses the river.
    for (std::size_t i = 0; i + 1 < WorldMap::kMineCount; ++i) {
        for (int step = 0; step < 100; ++step) {
            const auto a = TrailPoint(Spot(w, i), Spot(w, i + 1), i, static_cast<float>(step) / 100);
            const auto b = TrailPoint(Spot(w, i), Spot(w, i + 1), i, static_cast<float>(step + 1) / 100);
            const float river = riverY + std::sin((a[0] - w.x) / 46) * 12;
            if ((a[1] - river) * (b[1] - river) > 0) continue;
            ViewNode& bridge = Panel(tree, {a[0] - 26, river - 20, 52, 40}, palette.planks, palette.beam, 6, 3);
            bridge.border = palette.woodDark;
            bridge.borderWidth = 2;
            bridge.id = fmt::format("worldMap.bridge.{}", i);
            break;
        }
    }
    // Trees dotted about.
    for (const auto& spot : kTrees) {
        const float x = w.x + w.w * spot[0];
        const float y = w.y + w.h * spot[1];
        Panel(tree, {x - 4, y + 8, 8, 16}, kTrunk, kTrunk, 2, 0);
        Panel(tree, {x - 17, y - 20, 34, 34}, kTree, kTreeDark, 17, 2);
    }
}

void WorldMapView::SettleBars() {
    const float collect = scene.worldMap.collectBarRect.position.x;
    const float prestige = scene.worldMap.prestigeBarRect.position.x;
    collectSlide = {.from = collect, .to = collect};
    prestigeSlide = {.from = prestige, .to = prestige};
}

float WorldMapView::Offset(const BarSlide& slide, double time) {
    const double t = std::clamp((time - slide.since) / kSlideSeconds, 0.0, 1.0);
    // Quick off the mark, gentle on arrival.
    const auto eased = static_cast<float>(1 - (1 - t) * (1 - t) * (1 - t));
    return slide.from + (slide.to - slide.from) * eased;
}

float WorldMapView::Slid(BarSlide& slide, float place, double time) {
    if (place != slide.to) slide = {.from = Offset(slide, time), .to = place, .since = time};
    return Offset(slide, time);
}

void WorldMapView::BuildMine(ViewTree& tree, const ViewRect& spot, std::size_t index, double time) const {
    const WorldMap::MinePath& path = scene.worldMap.minePaths[index];
    WorldMap::MinePath& tappable = scene.worldMap.minePaths[index];
    const ViewPalette look = ViewPalette::For(static_cast<Mineral>(index));
    const std::string id = fmt::format("worldMap.mine.{}", index);

    if (path.highlight.active) {
        ViewNode& ring = Panel(tree, spot.Scaled(1.18F), kNone, kNone, spot.w * 0.59F, 0);
        ring.border = kWhite;
        ring.borderWidth = 5;
        ring.id = id + ".highlight";
    }
    // The mine's mouth in its mineral's colour; an owned mine is tapped to go there.
    ViewNode* face = nullptr;
    if (path.mine.active) {
        face = &Button(tree, palette, spot, tappable.enterButton, "", false, id);
        face->radius = spot.w / 2;
    } else {
        face = &Panel(tree, spot, kWhite, kWhite, spot.w / 2, 6);
        face->id = id;
    }
    face->color = look.rock.Scaled(1.1F);
    face->secondary = look.rock.Scaled(0.7F);
    face->border = look.oreDark;
    face->borderWidth = 4;
    tree.Open();
    Picture(tree, spot.Inset(24), MinePicture(index), look.ore, look.oreDark);
    tree.Close();

    const float below = spot.Bottom() + 4;
    if (!path.cover.active) {
        Text(tree, {spot.x - 50, below, spot.w + 100, 28}, MineName(index), 22, palette.cream, true, ViewAlign::Center,
             palette.outline)
            .id = id + ".name";
    }
    if (path.marker.active) {
        // The "you are here" arrow bobs over the running mine.
        const float bob = static_cast<float>(std::sin(time * 4.0)) * 5.0F;
        Picture(tree, {spot.CenterX() - 20, spot.y - 50 + bob, 40, 44}, "arrowDown", kRedTop, kRedBottom).id =
            id + ".marker";
    }
    if (path.label.active) {
        const ViewRect tag{spot.CenterX() - 80, below + 30, 160, 34};
        Panel(tree, tag, palette.woodDark.WithAlpha(210), palette.woodDark.WithAlpha(230), 17, 0);
        Picture(tree, {tag.x + 6, tag.y + 4, 26, 26}, "coin", palette.coin, {214, 138, 22, 255});
        Text(tree, {tag.x + 34, tag.y, tag.w - 40, tag.h}, path.label.text, 21, palette.cream, true).id = id + ".label";
    }
    if (path.unlock.active) {
        Button(tree, palette, {spot.CenterX() - 70, below + 70, 140, 48}, tappable.unlockButton, "Unlock", true,
               id + ".unlock");
    }
    if (path.cover.active) {
        ViewNode& cover = Panel(tree, spot.Scaled(1.06F), {60, 50, 44, 235}, {36, 30, 26, 245}, spot.w * 0.53F, 4);
        cover.id = id + ".cover";
        Picture(tree, spot.Inset(30), "padlock", {150, 150, 160, 255}, {210, 210, 220, 255});
        Text(tree, {spot.x - 50, below, spot.w + 100, 28}, "Locked", 22, palette.cream, true, ViewAlign::Center,
             palette.outline);
    }
}

// ---- The bars --------------------------------------------------------------------------------

void WorldMapView::BuildCollectBar(ViewTree& tree, const ViewRect& window, float offset) const {
    WorldMap& map = scene.worldMap;
    // Slid in from the right: the offset says how far it still is from its place.
    const ViewRect bar{window.x + 18 + offset, window.y + 88, window.w - 36, BarHeight(window, 300)};
    ViewNode& panel = Panel(tree, bar, palette.cream, palette.creamDark, 22, 8);
    panel.border = palette.wood;
    panel.borderWidth = 3;
    panel.id = "worldMap.collectBar";
    Text(tree, {bar.x, bar.y + 8, bar.w, 34}, "Income of your mines", 24, palette.text, true);
    float y = bar.y + 52;
    for (std::size_t i = 0; i < WorldMap::kMineCount; ++i) {
        if (!map.mineItems[i].row.active) continue;
        const ViewRect r{bar.x + 16, y, bar.w - 32, 66};
        Panel(tree, r, palette.creamDark, palette.creamDark, 14, 0);
        const ViewPalette look = ViewPalette::For(static_cast<Mineral>(i));
        Picture(tree, {r.x + 8, r.y + 10, 46, 46}, MinePicture(i), look.ore, look.oreDark);
        Text(tree, {r.x + 62, r.y + 4, r.w * 0.45F, 30}, MineName(i), 21, palette.text, true, ViewAlign::Left);
        Text(tree, {r.x + 62, r.y + 34, r.w * 0.45F, 28}, map.mineItems[i].idleCash.text, 19, palette.wood, false,
             ViewAlign::Left)
            .id = fmt::format("worldMap.collectBar.{}.idleCash", i);
        const WorldMap::MinePath& path = map.minePaths[i];
        const std::string earned = path.label.active ? path.label.text : std::string("Playing");
        Text(tree, {r.x + r.w * 0.55F, r.y, r.w * 0.43F, r.h}, earned, 22, palette.greenBottom.Scaled(0.8F), true,
             ViewAlign::Right)
            .id = fmt::format("worldMap.collectBar.{}.earned", i);
        y += 74;
    }
}

void WorldMapView::BuildPrestigeBar(ViewTree& tree, const ViewRect& window, float offset, bool leaving) const {
    WorldMap& map = scene.worldMap;
    // Slid in from the left.
    const ViewRect bar{window.x + 18 + offset, window.y + 88, window.w - 36, BarHeight(window, 330)};
    ViewNode& panel = Panel(tree, bar, palette.cream, palette.creamDark, 22, 8);
    panel.border = palette.wood;
    panel.borderWidth = 3;
    panel.id = "worldMap.prestigeBar";
    Text(tree, {bar.x, bar.y + 8, bar.w, 34}, "Prestige", 24, palette.text, true);
    float y = bar.y + 52;
    for (std::size_t i = 0; i < WorldMap::kMineCount; ++i) {
        WorldMap::PrestigeRow& row = map.mineItems[i];
        if (!row.row.active) continue;
        const std::string id = fmt::format("worldMap.prestigeBar.{}", i);
        const ViewRect r{bar.x + 16, y, bar.w - 32, 80};
        Panel(tree, r, palette.creamDark, palette.creamDark, 14, 0);
        const ViewPalette look = ViewPalette::For(static_cast<Mineral>(i));
        Picture(tree, {r.x + 8, r.y + 16, 46, 46}, MinePicture(i), look.ore, look.oreDark);
        Text(tree, {r.x + 62, r.y + 4, 180, 28}, MineName(i), 20, palette.text, true, ViewAlign::Left);
        Text(tree, {r.x + 62, r.y + 30, 116, 24}, fmt::format("Prestige: {}", row.count.text), 17, palette.wood, false,
             ViewAlign::Left)
            .id = id + ".count";
        Text(tree, {r.x + 184, r.y + 30, 80, 24}, row.multiplier.text, 19, palette.greenBottom.Scaled(0.8F), true,
             ViewAlign::Left)
            .id = id + ".multiplier";
        Text(tree, {r.x + 62, r.y + 54, 180, 24}, row.idleCash.text, 17, palette.wood, false, ViewAlign::Left).id =
            id + ".idleCash";
        const bool atMax = !row.prestigeButton.IsInteractable();
        ViewNode& button = Button(tree, palette, {r.Right() - 150, r.y + 16, 140, 48}, row.prestigeButton,
                                  atMax ? "Max" : "Prestige", !atMax, id + ".button");
        // The player sent this bar away: a tap on it as it goes opens no prestige.
        if (leaving) button.button = nullptr;
        y += 88;
    }
}

// ---- The prestige popup ----------------------------------------------------------------------

void WorldMapView::BuildPrestigePopup(ViewTree& tree, const ViewCamera& camera) const {
    WorldMap& map = scene.worldMap;
    WorldMap::PrestigePopup& popup = map.prestigePopup;
    const ViewRect w{36, 300, camera.ScreenWidth() - 72, 430};
    const std::size_t index = static_cast<std::size_t>(std::max(0, map.PrestigeSelected()));
    Window(tree, palette, camera, w, fmt::format("Prestige {}", MineName(std::min(index, WorldMap::kMineCount - 1))),
           "worldMap.prestige", 26);
    CloseButton(tree, palette, w, popup.closeButton, "worldMap.prestige");

    Text(tree, {w.x + 20, w.y + 44, w.w - 40, 56}, "Start this mine over for good: its production rises for ever.", 19,
         palette.text, false);
    // Income multiplier now and after the prestige.
    const ViewRect incomeRow{w.x + 30, w.y + 110, w.w - 60, 70};
    Panel(tree, incomeRow, palette.creamDark, palette.creamDark, 16, 0);
    Text(tree, {incomeRow.x + 14, incomeRow.y, 120, incomeRow.h}, "Income", 22, palette.text, true, ViewAlign::Left);
    Text(tree, {incomeRow.x + 130, incomeRow.y, 80, incomeRow.h}, popup.resetBeforeIncome.text, 28, palette.wood, true)
        .id = "worldMap.prestige.before";
    Picture(tree, {incomeRow.x + 216, incomeRow.y + 20, 40, 30}, "arrowUp", palette.greenTop, palette.greenBottom);
    Text(tree, {incomeRow.x + 262, incomeRow.y, 100, incomeRow.h}, popup.resetAfterIncome.text, 32,
         palette.greenBottom.Scaled(0.8F), true)
        .id = "worldMap.prestige.after";
    // The super cash it brings.
    const ViewRect bonusRow{w.x + 30, w.y + 192, w.w - 60, 60};
    Panel(tree, bonusRow, palette.creamDark, palette.creamDark, 16, 0);
    Text(tree, {bonusRow.x + 14, bonusRow.y, 160, bonusRow.h}, "Super cash", 22, palette.text, true, ViewAlign::Left);
    Picture(tree, {bonusRow.x + 220, bonusRow.y + 12, 36, 36}, "gem", palette.gem, {46, 150, 70, 255});
    Text(tree, {bonusRow.x + 262, bonusRow.y, 100, bonusRow.h}, popup.superCashBonus.text, 28, palette.text, true).id =
        "worldMap.prestige.superCash";
    // The price on the button that pays it.
    Text(tree, {w.x, w.y + 266, w.w, 34}, "Price", 20, palette.wood, false);
    ViewNode& apply = Button(tree, palette, {w.x + w.w * 0.2F, w.y + 304, w.w * 0.6F, 70}, popup.applyButton,
                             popup.resetPrice.text, true, "worldMap.prestige.apply");
    apply.textSize = 28;
    tree.Open();
    Picture(tree, {apply.rect.x + 14, apply.rect.y + 18, 34, 34}, "coin", palette.coin, {214, 138, 22, 255});
    tree.Close();
}
