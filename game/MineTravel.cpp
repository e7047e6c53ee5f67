/*
 * Moves the player out of the running mine: into another one, into a newly bought one, into one
 * that starts over, or to the event scene. Each trip copies the live state into the shared record
 * with saveData, edits that record where needed, writes it to the database and only then loads a
 * scene. A bad index or a refused payment returns before any mine record is replaced or added.
 */
#include "game/MineTravel.h"

#include <fmt/format.h>

#include "core/Model.h"
#include "core/Setting.h"
#include "core/Wallet.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"

namespace {

constexpr const char* kSplashScene = "Splash";
constexpr const char* kEventsScene = "Events";

} // namespace

MineTravel::MineTravel(Collaborators collaborators) : c(std::move(collaborators)) {}

void MineTravel::Store() {
    c.saveData();
    c.database.SetData(c.data);
}

void MineTravel::EnterMine(std::int32_t index) {
    if (index == c.data.targetMine) {
        c.closeWorldMap();
        return;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= c.data.mine.size()) {
        engine::Log(engine::LogLevel::Error,
                    fmt::format("mine {} is not unlocked; the player stays in this mine", index));
        return;
    }
    // The live state is copied while targetMine still names the mine being left; the new target is
    // set afterwards and stored with it.
    c.saveData();
    c.data.targetMine = index;
    c.database.SetData(c.data);
    c.scenes.LoadScene(kSplashScene);
}

void MineTravel::UnlockMine(std::int32_t index) {
    // A mine's place in the saved list is its number, so only the next mine can be unlocked.
    if (index < 0 || static_cast<std::size_t>(index) != c.data.mine.size() ||
        !c.setting.FindMine(static_cast<Mineral>(index))) {
        engine::Log(engine::LogLevel::Error,
                    fmt::format("mine {} cannot be unlocked: {} mines are unlocked", index, c.data.mine.size()));
        return;
    }
    if (!c.wallet.Spend(c.model.GetMineUnlockPrice(static_cast<Mineral>(index)))) {
        c.notEnoughCash();
        return;
    }
    Database::Mine fresh;
    fresh.Initialize();
    // With 2 mines only index 2 gets here; the list then holds 3, so EnterMine's range check
    // passes and it stores the game.
    c.data.mine.push_back(fresh);
    EnterMine(index);
}

void MineTravel::ResetMine(std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= c.data.mine.size()) {
        engine::Log(engine::LogLevel::Error, fmt::format("mine {} is not unlocked and cannot be reset", index));
        return;
    }
    const auto resetMineral = static_cast<Mineral>(index);
    const double price =
        c.model.GetPrestigePrice(resetMineral, c.data.mine[static_cast<std::size_t>(index)].resetCount + 1);
    // Runs before Spend, so the price is still in the wallet at this point.
    if (c.beforePrestige && c.wallet.Cash() >= price) c.beforePrestige();
    if (!c.wallet.Spend(price)) {
        c.notEnoughCash();
        return;
    }
    c.wallet.AddSuperCash(c.model.GetSuperCashBonusOnReset(resetMineral));
    if (c.onPrestige) c.onPrestige();
    c.data.totalLvlBeforeReset = c.data.totalLevel;
    // Must come before the record is replaced: when the running mine is the one reset, a later
    // copy would put its old state over the fresh record.
    c.saveData();
    // The record starts over exactly as a newly unlocked mine does, keeping only its prestiges.
    Database::Mine& reset = c.data.mine[static_cast<std::size_t>(index)];
    const std::int32_t resetCount = reset.resetCount;
    Database::Mine fresh;
    fresh.Initialize();
    fresh.resetCount = resetCount + 1;
    reset = fresh;
    c.data.targetMine = index;
    c.database.SetData(c.data);
    c.scenes.LoadScene(kSplashScene);
}

void MineTravel::ComeInEventMine() {
    Store();
    if (!c.scenes.IsRegistered(kEventsScene)) {
        engine::Log(engine::LogLevel::Warning, "the event mine is not part of this build; the player stays here");
        return;
    }
    c.scenes.LoadScene(kEventsScene);
}
