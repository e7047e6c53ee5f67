/*
 * Drives the world map popup from a copy of the saved game. Opening takes the copy, sets up the
 * path and the prestige rows from it, shows the popup and starts a coroutine that rewrites the
 * earnings labels each second; closing stops that coroutine and resets selection and bars. Button
 * handlers either change the map's own state or pass a mine index to the controller. Mines are
 * owned in index order, so the length of the copied mine list decides which are owned, next for
 * sale or still covered.
 */
#include "features/WorldMap.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/Constant.h"
#include "core/Model.h"
#include "core/Setting.h"
#include "core/Utilities.h"
#include "engine/Log.h"
#include "features/MapHost.h"
#include "ui/GraphicGame.h"
#include "ui/Sound.h"

WorldMap* WorldMap::instance = nullptr;

namespace {

// A save without the permanent offline multiplier (0, as absent fields read) means x1, exactly
// as the collect popup pays it, so the map never promises 0 for a mine that will pay.
double IdleCashBoostOf(const Database::Data& data) { return data.idleCashBoost <= 0 ? 1.0 : data.idleCashBoost; }

// Takes a float because fmt prints the shortest text that reads back to the same type: 1.1F gives
// 1.1, while the same value widened to double would give 1.100000023841858.
std::string Multiplier(float value) { return fmt::format("{}{}", Constant::x, value); }

} // namespace

WorldMap::WorldMap(Collaborators c)
    : controller(c.controller), model(c.model), setting(c.setting), graphic(c.graphic), sound(c.sound),
      scheduler(c.scheduler), clock(c.clock) {
    instance = this;
    // The closer lets the graphic side shut the map without its close button. It captures this
    // map, so the destructor has to replace it with an empty one.
    graphic.SetCloser(GraphicGame::Dialog::WorldMap, [this] {
        PrestigePopupClose();
        CloseWorldMap();
    });
    openButton.onClicked.push_back([this] { OpenWorldMap(); });
    closeButton.onClicked.push_back([this] { CloseWorldMap(); });
    collectBarButton.onClicked.push_back([this] { CollectBar(); });
    prestigeBarButton.onClicked.push_back([this] { PrestigeBar(); });
    prestigePopup.applyButton.onClicked.push_back([this] { PrestigeApply(); });
    prestigePopup.closeButton.onClicked.push_back([this] { PrestigePopupClose(); });
    for (std::size_t i = 0; i < kMineCount; ++i) {
        const auto index = static_cast<std::int32_t>(i);
        // One tap on an owned mine goes there; the highlight shows which one was taken.
        minePaths[i].enterButton.onClicked.push_back([this, index] {
            SelectMine(index);
            controller.EnterMine(index);
        });
        minePaths[i].unlockButton.onClicked.push_back([this, index] { controller.UnlockMine(index); });
        mineItems[i].prestigeButton.onClicked.push_back([this, index] { PrestigePopupDisplay(index); });
    }
}

WorldMap::~WorldMap() {
    graphic.SetCloser(GraphicGame::Dialog::WorldMap, {});
    // Cleared only while it still points here, so a newer map constructed in the meantime stays
    // registered.
    if (instance == this) instance = nullptr;
}

bool WorldMap::IsOpen() const { return graphic.IsShown(GraphicGame::Dialog::WorldMap); }

void WorldMap::OpenWorldMap() {
    data = controller.CurrentData();
    const std::int32_t owned = OwnedCount();
    for (std::size_t i = 0; i < kMineCount; ++i) {
        const auto index = static_cast<std::int32_t>(i);
        MinePath& path = minePaths[i];
        path.marker.active = index == data.targetMine;
        // With two mines in the save, 0 and 1 take this branch and 2 shows its price and unlock
        // control; with all three, the later branches are not reached. The label text of an owned
        // mine comes from ShowEarnings, and the running mine's label stays hidden.
        if (index < owned) {
            path.label.active = index != data.targetMine;
            path.mine.active = true;
            path.unlock.active = false;
            path.cover.active = false;
        } else if (index == owned) {
            path.label.active = true;
            path.label.text = Utilities::FormatCash(model.GetMineUnlockPrice(static_cast<Mineral>(index)));
            path.mine.active = false;
            path.unlock.active = true;
            path.cover.active = false;
        } else {
            path.marker.active = false;
            path.label.active = false;
            path.mine.active = false;
            path.unlock.active = false;
            path.highlight.active = false;
            path.cover.active = true;
        }
    }
    for (std::size_t i = 0; i < kMineCount; ++i) {
        const auto index = static_cast<std::int32_t>(i);
        PrestigeRow& row = mineItems[i];
        row.row.active = index < owned;
        if (!row.row.active) continue;
        const Database::Mine& mine = data.mine[i];
        const Setting::Mine* entry = setting.FindMine(static_cast<Mineral>(index));
        // A mineral the settings do not list counts as a limit of 0, so its row shows the maximum
        // and its button is dead.
        const bool atMax = mine.resetCount >= (entry ? entry->maxReset : 0);
        row.count.text = atMax ? std::string(Constant::max) : fmt::format("{}", mine.resetCount);
        row.prestigeButton.Interactable(!atMax);
        row.multiplier.text = Multiplier(model.GetMineMultiplier(static_cast<Mineral>(index), mine.resetCount));
        row.idleCash.text = fmt::format("{}{}", Utilities::FormatCash(mine.idleCash), Constant::perSeconds);
    }
    graphic.ShowPopup(true, GraphicGame::Dialog::WorldMap);
    refresh = scheduler.Start(Refresh());
}

engine::Sequence WorldMap::Refresh() {
    // With one mine or none there is no other mine whose earnings could be shown.
    if (OwnedCount() <= 1) co_return;
    while (true) {
        ShowEarnings();
        co_await engine::Wait(1.0);
    }
}

double WorldMap::EarnedSinceLeft(const Database::Mine& mine) const {
    // The storage limit is raised to at least 0 below because std::clamp is undefined when its
    // upper bound lies under the lower one.
    const std::int32_t away = Utilities::GetOfflineTime(mine.offline, clock);
    // A save dated ahead of the clock has earned nothing yet.
    const std::int32_t seconds = std::clamp(away, 0, std::max(0, setting.configuration.maxStorageTime));
    // At 10 per second, 3600 seconds away, a storage limit of 1800, an offline multiplier of 2 and
    // a saved boost of 0, this gives 10 * 1800 * 2 * 1 = 36000.
    return mine.idleCash * static_cast<double>(seconds) * static_cast<double>(controller.OfflineMultiplier(mine)) *
           IdleCashBoostOf(data);
}

void WorldMap::ShowEarnings() {
    const std::size_t owned = std::min(data.mine.size(), kMineCount);
    for (std::size_t i = 0; i < owned; ++i) {
        if (static_cast<std::int32_t>(i) == data.targetMine) continue;
        minePaths[i].label.text = Utilities::FormatCash(EarnedSinceLeft(data.mine[i]));
    }
}

void WorldMap::CloseWorldMap() {
    if (mineSelected >= 0 && static_cast<std::size_t>(mineSelected) < kMineCount) {
        minePaths[static_cast<std::size_t>(mineSelected)].highlight.active = false;
    }
    mineSelected = -1;
    collectBar = false;
    prestigeBar = false;
    // Without this the coroutine would go on rewriting labels on a hidden map.
    refresh.Stop();
    // The prestige popup belongs to the map: it never stays over a closed one.
    if (prestigeSelected >= 0 || prestige.active) PrestigePopupClose();
    graphic.ShowPopup(false, GraphicGame::Dialog::WorldMap);
    collectBarRect.position.x = kCollectBarOut;
    prestigeBarRect.position.x = kPrestigeBarOut;
}

void WorldMap::SelectMine(std::int32_t index) {
    // An index off the path leaves the earlier selection and its highlight untouched.
    if (index < 0 || static_cast<std::size_t>(index) >= kMineCount) return;
    if (mineSelected >= 0 && static_cast<std::size_t>(mineSelected) < kMineCount) {
        minePaths[static_cast<std::size_t>(mineSelected)].highlight.active = false;
    }
    minePaths[static_cast<std::size_t>(index)].highlight.active = true;
    mineSelected = index;
}

void WorldMap::CollectBar() {
    // The flag flips first and then picks both clip and position. At most one bar is in: pressing
    // this while the prestige bar is in ends with this bar at 0 and the other at -280.
    collectBar = !collectBar;
    collectBarAnimator.PlayQueued(std::string(collectBar ? collectBarFadeIn : collectBarFadeOut));
    // The clips end with the bar slid in (0) or back at its resting place.
    collectBarRect.position.x = collectBar ? 0 : kCollectBarOut;
    if (prestigeBar) {
        prestigeBar = false;
        prestigeBarAnimator.PlayQueued(std::string(prestigeBarFadeOut));
        prestigeBarRect.position.x = kPrestigeBarOut;
    }
}

void WorldMap::PrestigeBar() {
    prestigeBar = !prestigeBar;
    prestigeBarAnimator.PlayQueued(std::string(prestigeBar ? prestigeBarFadeIn : prestigeBarFadeOut));
    prestigeBarRect.position.x = prestigeBar ? 0 : kPrestigeBarOut;
    if (collectBar) {
        collectBar = false;
        collectBarAnimator.PlayQueued(std::string(collectBarFadeOut));
        collectBarRect.position.x = kCollectBarOut;
    }
    if (prestigeBar) sound.Play(Constant::popup);
}

void WorldMap::PrestigePopupDisplay(std::int32_t index) {
    if (index < 0 || index >= OwnedCount()) {
        engine::Log(engine::LogLevel::Error, fmt::format("mine {} is not unlocked and has no prestige", index));
        return;
    }
    const auto mineral = static_cast<Mineral>(index);
    // The count comes from the copy taken on opening. With 2 prestiges done, the price is that of
    // the third and the multipliers shown are those for 2 and 3.
    const std::int32_t resetCount = data.mine[static_cast<std::size_t>(index)].resetCount;
    prestigeSelected = index;
    prestigePopup.resetPrice.text = Utilities::FormatCash(model.GetPrestigePrice(mineral, resetCount + 1));
    prestigePopup.resetBeforeIncome.text = Multiplier(model.GetMineMultiplier(mineral, resetCount));
    prestigePopup.resetAfterIncome.text = Multiplier(model.GetMineMultiplier(mineral, resetCount + 1));
    prestigePopup.superCashBonus.text = fmt::format("{}{}", Constant::plus, model.GetSuperCashBonusOnReset(mineral));
    overlay.active = true;
    prestige.active = true;
}

void WorldMap::PrestigePopupClose() {
    // PrestigeApply tests for a negative selection, so this also disarms the apply button.
    prestigeSelected = -1;
    overlay.active = false;
    prestige.active = false;
}

void WorldMap::PrestigeApply() {
    // The apply button only shows with the popup; a stray press has no mine to reset.
    if (prestigeSelected < 0) return;
    controller.ResetMine(prestigeSelected);
}
