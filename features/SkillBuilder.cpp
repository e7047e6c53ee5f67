/*
 * Two counters carry the tower: `currentSkill` counts the floors earned and `lastSkill` the floors
 * built, and a point waits while the first is ahead. A prestige raises the first and applies the
 * floor's effect; building, or closing the popup, brings the second level and stores the game. The
 * animations run as scheduler sequences and change only what is drawn, never the counters. Until
 * services are bound the counters still move, but nothing is shown, played, paid or stored.
 */
#include "features/SkillBuilder.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/Constant.h"
#include "core/Utilities.h"
#include "core/Wallet.h"
#include "engine/Scheduler.h"
#include "features/Collectible.h"
#include "ui/GraphicGame.h"
#include "ui/Notify.h"
#include "ui/Sound.h"

namespace {

// Captions end where the number goes; `Caption` appends the value and, for floors that unlock no
// skin, a percent sign.
const char* CaptionOf(SkillTYPE kind) {
    switch (kind) {
    case SkillTYPE::MinerSkin: return "Mine Shaft Total Extraction x";
    case SkillTYPE::AdsBoostTime: return "Boost Income Duration + ";
    case SkillTYPE::AdsBoostBonus: return "Boost Income Bonus +";
    case SkillTYPE::AssistantSkin: return "Elevator Total Transportation x";
    case SkillTYPE::TransporterSkin: return "Warehouse Total Transportation x";
    case SkillTYPE::ManagerBoostTime: return "Manager Boost Duration +";
    case SkillTYPE::ProductionAllMine: return "Production All Mine + ";
    case SkillTYPE::MaximumAdsBoostTime: return "Maximum Boost Income Duration + ";
    }
    // Reached only by a value outside the listed kinds; the caption is then just the number.
    return "";
}

} // namespace

// Keeps a reference, not a copy, so a tower passed in must outlive this object; null falls back to
// the built-in one. The handlers capture `this`, which is why the class can't be copied.
SkillBuilder::SkillBuilder(const SkillTower* tower_) : tower(tower_ ? *tower_ : ShippedSkillTower()) {
    floorButtons.resize(tower.skillTree.size());
    openButton.onClicked.push_back([this] { OpenPrestigeTower(); });
    closeButton.onClicked.push_back([this] { ClosePrestigeTower(); });
    buildButton.onClicked.push_back([this] { Build(); });
    for (std::size_t i = 0; i < floorButtons.size(); ++i)
        floorButtons[i].onClicked.push_back([this, i] { TapFloor(static_cast<std::int32_t>(i)); });
    RefreshButtons();
}

void SkillBuilder::Initialize() {
    building.reset();
    preview.reset();
    RefreshButtons();
    // The player meets the tower right after every prestige.
    if (PointWaiting() && services && !openPrestigeTower) {
        // Set together with the popup, so a press on the open button meanwhile does nothing and
        // closing builds the waiting point.
        openPrestigeTower = true;
        services->graphic.ShowPopup(true, GraphicGame::Dialog::SkillBuilder);
    }
}

std::string SkillBuilder::BonusNotice(std::int32_t superCash) {
    return fmt::format("The skill tower is complete: your prestige paid {} super cash.", superCash);
}

void SkillBuilder::TellBonus() {
    // A damaged count is no bonus to tell of.
    if (Property.untoldBonusSuperCash <= 0 || !services) {
        // Without services a positive amount passes through unchanged and stays untold; only a
        // negative one becomes 0.
        Property.untoldBonusSuperCash = std::max(0, Property.untoldBonusSuperCash);
        return;
    }
    services->notify.ShowNotification(BonusNotice(Property.untoldBonusSuperCash));
    services->sound.Play(Constant::bonus);
    // Told once: the next save clears it.
    Property.untoldBonusSuperCash = 0;
}

// Must run once per floor earned: the boosts are running sums inside the saved `Property`, so
// applying floors again after a load would count them twice. A bonus of 10 and a floor of 20 give
// 30.
void SkillBuilder::Apply(const SkillTree& floor) {
    SkinTYPE worker{};
    if (UnlocksSkin(floor.skillTYPE, &worker)) {
        // For a skin floor `effective` is the multiplier that picks which of the worker's skins to
        // unlock, not an amount to add.
        if (services) services->collectible.UnlockSkin(worker, floor.effective);
        return;
    }
    switch (floor.skillTYPE) {
    case SkillTYPE::AdsBoostTime: Property.adsBoostTime += floor.effective; break;
    case SkillTYPE::AdsBoostBonus: Property.adsBoostBonus += floor.effective; break;
    case SkillTYPE::ManagerBoostTime: Property.managerBoostTime += floor.effective; break;
    case SkillTYPE::ProductionAllMine: Property.productionAllMine += floor.effective; break;
    case SkillTYPE::MaximumAdsBoostTime: Property.maximumAdsBoostTime += floor.effective; break;
    default: break;
    }
}

SkillBuilder::EarnOutcome SkillBuilder::UpgradeSkillTree() {
    // Past the top floor there is nothing left to build: the point is paid out instead of
    // counting floors the tower does not have.
    if (Property.currentSkill >= FloorCount()) {
        // Counted with the super cash it paid, in the same save, so a restart neither pays it
        // again nor forgets to tell the player.
        Property.bonusPrestiges = std::max(0, Property.bonusPrestiges) + 1;
        // Adds up until told: two such prestiges at 100 each before the next load are announced as
        // 200.
        Property.untoldBonusSuperCash = std::max(0, Property.untoldBonusSuperCash) + tower.superCashBeyondTop;
        if (services) services->wallet.AddSuperCash(tower.superCashBeyondTop);
        return EarnOutcome::BonusPaid;
    }
    // Read before the count goes up, since the count of earned floors is also the index of the
    // next one. With 12 floors, a count of 11 earns index 11 and becomes 12; the prestige after
    // that takes the bonus branch above.
    const SkillTree& floor = tower.skillTree[static_cast<std::size_t>(Property.currentSkill)];
    ++Property.currentSkill;
    RefreshButtons();
    // The effect is in force before the player builds the floor.
    Apply(floor);
    return EarnOutcome::FloorEarned;
}

bool SkillBuilder::Build() {
    if (!PointWaiting()) return false;
    // Builds every waiting point at once. With 5 earned and 3 built, both floors count as built,
    // but only the top one, index 4, is animated.
    Property.lastSkill = Property.currentSkill;
    RefreshButtons();
    // Stored before the animation starts, so leaving the game halfway through it does not lose the
    // floor.
    if (services) services->storeNow();
    const std::int32_t floor = Property.lastSkill - 1;
    if (services) {
        building = floor;
        // Reset before the sequence starts, because `Building` carries on from whatever fill it
        // finds.
        buildingFill = 0;
        buildTimer = services->scheduler.Start(Building(floor));
    }
    return true;
}

engine::Sequence SkillBuilder::Building(std::int32_t floor) {
    ScrollViewShake();
    if (services) services->sound.Play("Build");
    while (buildingFill < 1) {
        co_await engine::Wait(kBuildStep);
        // About twenty steps of 0.05, so roughly a second; the cap keeps float rounding from
        // pushing the fill past 1.
        buildingFill = std::min(1.0F, buildingFill + kFillStep);
    }
    // Clears the mark only if it still names this floor, so a build of another floor begun since
    // keeps its own.
    if (building == floor) building.reset();
}

void SkillBuilder::ScrollViewShake() {
    if (!services || tower.shakeTime <= 0) return;
    shakeTimer = services->scheduler.Start(Shaking());
}

engine::Sequence SkillBuilder::Shaking() {
    const double end = services->scheduler.Time() + tower.shakeTime;
    std::uniform_real_distribution<float> unit(-1, 1);
    while (services->scheduler.Time() < end) {
        // A point inside the unit circle, scaled to the shake's reach.
        float x = 0;
        float y = 0;
        // Draws from the square and throws away the corners: (0.9, 0.8) gives 1.45 and is drawn
        // again, (0.6, 0.7) gives 0.85 and is kept. This spreads the points evenly over the disc.
        do {
            x = unit(shakeRandom);
            y = unit(shakeRandom);
        } while (x * x + y * y > 1);
        shakeX = x * tower.shakeAmount;
        shakeY = y * tower.shakeAmount;
        co_await engine::NextFrame();
    }
    // The last offset would otherwise stay and leave the tower off its place.
    shakeX = 0;
    shakeY = 0;
}

void SkillBuilder::OpenPrestigeTower() {
    if (openPrestigeTower || !services) return;
    openPrestigeTower = true;
    preview.reset();
    if (services->closeWorldMap) services->closeWorldMap();
    services->graphic.ShowPopup(true, GraphicGame::Dialog::SkillBuilder);
    services->sound.Play("Popup");
}

void SkillBuilder::ClosePrestigeTower() {
    if (openPrestigeTower && PointWaiting()) {
        // Same step as `Build` but without the animation, as the popup is going away.
        Property.lastSkill = Property.currentSkill;
        RefreshButtons();
        if (services) services->storeNow();
    }
    // The floor was counted when its build began, so cutting the animation short loses nothing;
    // with `building` cleared it is drawn whole.
    buildTimer.Stop();
    building.reset();
    preview.reset();
    openPrestigeTower = false;
    if (services) services->graphic.ShowPopup(false, GraphicGame::Dialog::SkillBuilder);
}

SkillBuilder::TapOutcome SkillBuilder::TapFloor(std::int32_t floor) {
    if (floor < 0 || floor >= FloorCount()) return TapOutcome::NoSuchFloor;
    // With 3 floors built, 0 to 2 answer here and leave the preview alone; 3 and up become the
    // preview.
    if (floor < Property.lastSkill) return TapOutcome::Built;
    preview = floor;
    if (services) {
        services->notify.ShowNotification(kLockedNotice);
        services->sound.Play("Notification");
    }
    return TapOutcome::Locked;
}

std::string SkillBuilder::ProgressText() const { return fmt::format("{}/{}", Property.lastSkill, FloorCount()); }

std::string SkillBuilder::Caption(const SkillTree& floor) {
    // Skin values are multipliers and follow an "x"; all the other kinds, durations included, read
    // as percentages.
    const bool percent = !UnlocksSkin(floor.skillTYPE);
    return fmt::format("{}{}{}", CaptionOf(floor.skillTYPE), Utilities::FormatGeneral(floor.effective),
                       percent ? "%" : "");
}

std::vector<SkillBuilder::FloorRow> SkillBuilder::Floors() const {
    std::vector<FloorRow> rows;
    for (std::int32_t i = 0; i < FloorCount(); ++i) {
        const SkillTree& floor = tower.skillTree[static_cast<std::size_t>(i)];
        FloorRow row{.caption = Caption(floor),
                     .built = i < Property.lastSkill,
                     .fill = i < Property.lastSkill ? 1.0F : 0.0F,
                     .next = PointWaiting() && i == Property.lastSkill,
                     .skin = UnlocksSkin(floor.skillTYPE)};
        // A floor under construction already counts as built and would show full, so its running
        // fill replaces the 1.
        if (building == i) row.fill = buildingFill;
        rows.push_back(row);
    }
    return rows;
}
