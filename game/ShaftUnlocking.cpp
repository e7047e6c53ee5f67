/*
 * Sells the next mine shaft for cash or super cash and keeps the unlock marker, the fences, the
 * elevator and the saved record in step with the number of shafts. Both purchases pass
 * CanBuildNextShaft, build through UnlockMineShaft, then refresh the fence, take the payment and
 * refresh the marker. The shaft count drives prices, positions and fence checks, so code that
 * needs the old count reads it before building.
 */
#include "game/ShaftUnlocking.h"

#include <fmt/format.h>

#include "core/Constant.h"
#include "core/MineLayout.h"
#include "core/Model.h"
#include "core/Setting.h"
#include "core/Utilities.h"
#include "core/Wallet.h"
#include "mine/Elevator.h"
#include "mine/Fence.h"
#include "mine/MineHost.h"
#include "mine/MineShaft.h"
#include "services/Tracking.h"
#include "ui/GUIButton.h"
#include "ui/Notify.h"
#include "ui/Sound.h"

// The fences are built from c, not from the moved-from parameter, so c has to be initialized
// first; members are initialized in the order the class declares them.
ShaftUnlocking::ShaftUnlocking(Collaborators collaborators)
    : c(std::move(collaborators)),
      fences(
          c.fences, c.fenceHost, [this](std::int32_t floor) { return c.model.GetFenceProperty(floor); },
          c.setting.mineShaft.barrierUnlockStep, c.setting.mineShaft.maxFloor) {}

// Adds a shaft from properties that already exist, so unlike UnlockMineShaft it appends nothing to
// the saved record and charges nothing. The returned reference stays good when the list grows,
// because each shaft is held by its own pointer.
MineShaft& ShaftUnlocking::BuildShaft(engine::Vector3 position, const MineShaftProperties& properties) {
    auto& shaft = *c.shafts.emplace_back(std::make_unique<MineShaft>(c.mine, position, c.layout.shaft));
    shaft.SetProperty(properties);
    shaft.Initialize();
    if (c.onShaftBuilt) c.onShaftBuilt(shaft);
    return shaft;
}

void ShaftUnlocking::LoadFences(std::int32_t away) {
    Database::Mine& mine = CurrentMine();
    fences.Load(ShaftCount(), mine.fenceIndex, mine.fence, away);
}

bool ShaftUnlocking::CanBuildNextShaft() const {
    const std::int32_t count = ShaftCount();
    if (count >= c.setting.mineShaft.maxFloor) return false;
    const auto& mine = c.data.mine[static_cast<std::size_t>(c.data.targetMine)];
    return !fences.Blocks(count, mine.fenceIndex);
}

void ShaftUnlocking::UnlockWithCash() {
    // The marker is hidden at the last floor and behind a standing barrier; a call anyway builds nothing.
    if (!CanBuildNextShaft()) return;
    // Read before building, since the price depends on the shaft count and would be the following
    // shaft's price afterwards.
    const double price = c.model.GetMineShaftPriceWithCash(ShaftCount());
    if (price > c.wallet.Cash()) return;
    UnlockMineShaft();
    UpdateFence();
    c.wallet.AddCash(-price);
    c.updateIdleCash();
    // Runs after the payment, so the button compares the next price with the cash that is left.
    UpdateBarrier();
}

void ShaftUnlocking::UnlockWithSuperCash() {
    if (!CanBuildNextShaft()) return;
    const std::int32_t count = ShaftCount();
    const std::int32_t cost = c.model.GetMineShaftPriceWithSuperCash(count, c.mine.GetIdleCash());
    if (c.wallet.SuperCash() < cost) {
        NotEnoughSuperCash();
        return;
    }
    // Count and cost are captured by value: the player pays the price shown in the question, even
    // if the income it was reckoned from has changed since.
    c.showConfirm(
        [this, count, cost] {
            // The answer may come after the mine changed: only the shaft asked about is built, and
            // only while the super cash is still there.
            if (ShaftCount() != count || !CanBuildNextShaft()) return;
            if (c.wallet.SuperCash() < cost) {
                NotEnoughSuperCash();
                return;
            }
            UnlockMineShaft();
            UpdateFence();
            c.wallet.AddSuperCash(-cost);
            c.updateIdleCash();
            UpdateBarrier();
            if (Tracking::instance) Tracking::instance->SuperCashUseUnlockRoom(cost, ShaftCount());
        },
        fmt::format("Do you want to unlock mine shaft for <color=#5CEC1FFF>{}</color> super cash?", cost));
}

void ShaftUnlocking::NotEnoughSuperCash() {
    c.notify.ShowNotification(Constant::notEnoughSuperCash);
    c.sound.Play(Constant::notification);
}

void ShaftUnlocking::UnlockMineShaft() {
    const float offset = c.setting.mineShaft.mineShaftOffset;
    // The first shaft takes the marker's own place; later ones go one offset below the last. With
    // an offset of 3 and the last shaft at y = -6, the new one stands at y = -9.
    const engine::Vector3 position = c.shafts.empty()
                                         ? c.marker.barrier.position
                                         : c.shafts.back()->transform.position - engine::Vector3{0, offset, 0};
    c.marker.debrisPosition = {0, position.y, 0};
    c.marker.debrisParticle.Play();

    // Taken before the shaft is added, so it is the new shaft's zero-based index; the count read
    // further down is one higher.
    const std::int32_t floor = ShaftCount();
    auto& shaft = *c.shafts.emplace_back(std::make_unique<MineShaft>(c.mine, position, c.layout.shaft));
    // The distance comes from the shaft's own points, so the shaft has to exist before its
    // properties can be worked out.
    const float distance = shaft.ExploitedPoint().x - shaft.GatheringPoint().x;
    const MineShaftProperties properties = c.model.GetMineShaftProperty(distance, floor, 1, 0, c.mineMultiplier());
    shaft.SetProperty(properties);
    shaft.Initialize();
    if (c.onShaftBuilt) c.onShaftBuilt(shaft);
    // Appended in the same order as the live shafts, so an index means the same floor in both
    // lists.
    CurrentMine().mineShaft.push_back(properties);

    const std::int32_t count = ShaftCount();
    const ElevatorProperties cabin = c.elevator.Property();
    // Reckoned over the depth of the whole mine: 4 shafts at an offset of 3 give 12.
    const double reach = c.model.GetTotalPerformance(1, offset * static_cast<float>(count), cabin.movementSpeed,
                                                     cabin.loadingSpeed, cabin.load);
    c.elevator.UpdateCable(count - 1, offset, reach);
    c.sound.Play(Constant::explosion);

    // The new shaft is at count - 1 and the one above it at count - 2, so a single shaft has no
    // neighbour to look up. A skill still running above that also covers the shaft below is
    // applied to the new shaft, which was not there when it began.
    if (count >= 2) {
        const std::shared_ptr<Profile> above = c.shafts[static_cast<std::size_t>(count - 2)]->Profiles();
        if (above && above->skill == Skill::MultiplyIncomesCurrentAboveBelowShafts && above->maintainRemaining > 0) {
            shaft.BonusTotalExtraction(above->effective);
        }
    }
    if (count >= 3) c.data.pigGift = true;
    if (count == 5 && c.onFifthShaft) c.onFifthShaft();
    if (c.onShaftBought) c.onShaftBought();
}

// Places the marker where the next shaft would go and shows its price. It is hidden at the last
// floor or while a fence blocks the way, and those early returns leave position and price
// untouched.
void ShaftUnlocking::UpdateBarrier() {
    engine::Transform& barrier = c.marker.barrier;
    const std::int32_t count = ShaftCount();
    if (count >= c.setting.mineShaft.maxFloor) {
        barrier.active = false;
        return;
    }
    const std::int32_t step = c.setting.mineShaft.barrierUnlockStep;
    // Only multiples of the step change visibility here. With a step of 5, shaft 5 hides the
    // marker until its fence is opened, and shaft 6 leaves it as it was. An empty mine is excluded
    // because 0 is a multiple of every step.
    if (count > 0 && count % step == 0) {
        if (fences.Blocks(count, CurrentMine().fenceIndex)) {
            barrier.active = false;
            return;
        }
        barrier.active = true;
    }
    if (count >= 1) {
        barrier.position =
            c.shafts.back()->transform.position - engine::Vector3{0, c.setting.mineShaft.mineShaftOffset, 0};
    }
    const double price = c.model.GetMineShaftPriceWithCash(count);
    c.marker.unlockButton.Interactable(price <= c.wallet.Cash());
    c.marker.unlockPriceLabel.text = Utilities::FormatCash(price);
}

void ShaftUnlocking::UpdateFence() { fences.Update(ShaftCount(), CurrentMine().fenceIndex, c.wallet.Cash()); }

void ShaftUnlocking::UnlockFence() {
    Database::Mine& mine = CurrentMine();
    if (!fences.Open(ShaftCount(), mine.fenceIndex, c.marker.debrisPosition, c.marker.debrisParticle)) return;
    c.data.totalLevel += 1;
    // Needed once the fence is open, because UpdateBarrier then asks about it again and can bring
    // the marker back.
    UpdateBarrier();
    if (c.onBarrierOpened) c.onBarrierOpened();
}

void ShaftUnlocking::CheckUnlockNewShaft() {
    c.marker.unlockButton.Interactable(c.model.GetMineShaftPriceWithCash(ShaftCount()) <= c.wallet.Cash());
}

void ShaftUnlocking::CheckUnlockFence() { fences.Check(ShaftCount(), c.wallet.Cash()); }

Fence* ShaftUnlocking::CurrentFence() { return fences.Current(ShaftCount()); }

Fence* ShaftUnlocking::FenceAt(std::int32_t index) { return fences.FenceAt(index); }

std::optional<FenceProperties> ShaftUnlocking::SavedFence() {
    return fences.Saved(ShaftCount(), CurrentMine().fenceIndex);
}
