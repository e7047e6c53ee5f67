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

ShaftUnlocking::ShaftUnlocking(Collaborators collaborators) : c(std::move(collaborators)) {}

MineShaft& ShaftUnlocking::BuildShaft(engine::Vector3 position, const MineShaftProperties& properties) {
    auto& shaft = *c.shafts.emplace_back(std::make_unique<MineShaft>(c.mine, position, c.layout.shaft));
    shaft.SetProperty(properties);
    shaft.Initialize();
    if (c.onShaftBuilt) c.onShaftBuilt(shaft);
    return shaft;
}

void ShaftUnlocking::LoadFences(std::int32_t away) {
    Database::Mine& mine = CurrentMine();
    const std::int32_t step = c.setting.mineShaft.barrierUnlockStep;
    if (mine.fenceIndex == 0) mine.fenceIndex = step;
    const std::int32_t count = ShaftCount();
    if (count < step) return;
    const std::int32_t current = mine.fenceIndex / step - 1;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(c.fences.size()); ++i) {
        Fence& fence = *c.fences[static_cast<std::size_t>(i)];
        if (i < current) {
            fence.content.active = false;
            continue;
        }
        if (i > current || count != mine.fenceIndex) continue;
        FenceProperties record = mine.fence;
        if (!record.locked) {
            if (record.unlock || record.process) break;
            // A save from before this barrier was ever set up: without a barrier to pay, the
            // marker stays hidden and the mine could never grow again, so it gets a fresh one.
            record = c.model.GetFenceProperty(count);
        }
        // The removal runs on while the game is closed.
        if (record.process && !record.unlock) Fence::TakeTimeAway(record, away);
        fence.SetProperty(record);
        fence.Initialize(c.fenceHost);
    }
}

bool ShaftUnlocking::CanBuildNextShaft() const {
    const std::int32_t count = ShaftCount();
    if (count >= c.setting.mineShaft.maxFloor) return false;
    const std::int32_t step = c.setting.mineShaft.barrierUnlockStep;
    const auto& mine = c.data.mine[static_cast<std::size_t>(c.data.targetMine)];
    return !(count > 0 && count % step == 0 && mine.fenceIndex == count);
}

void ShaftUnlocking::UnlockWithCash() {
    // The marker is hidden at the last floor and behind a standing barrier; a call anyway builds nothing.
    if (!CanBuildNextShaft()) return;
    const double price = c.model.GetMineShaftPriceWithCash(ShaftCount());
    if (price > c.wallet.Cash()) return;
    UnlockMineShaft();
    UpdateFence();
    c.wallet.AddCash(-price);
    c.updateIdleCash();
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
    const engine::Vector3 position = c.shafts.empty()
                                         ? c.marker.barrier.position
                                         : c.shafts.back()->transform.position - engine::Vector3{0, offset, 0};
    c.marker.debrisPosition = {0, position.y, 0};
    c.marker.debrisParticle.Play();

    const std::int32_t floor = ShaftCount();
    auto& shaft = *c.shafts.emplace_back(std::make_unique<MineShaft>(c.mine, position, c.layout.shaft));
    const float distance = shaft.ExploitedPoint().x - shaft.GatheringPoint().x;
    const MineShaftProperties properties = c.model.GetMineShaftProperty(distance, floor, 1, 0, c.mineMultiplier());
    shaft.SetProperty(properties);
    shaft.Initialize();
    if (c.onShaftBuilt) c.onShaftBuilt(shaft);
    CurrentMine().mineShaft.push_back(properties);

    const std::int32_t count = ShaftCount();
    const ElevatorProperties cabin = c.elevator.Property();
    const double reach = c.model.GetTotalPerformance(1, offset * static_cast<float>(count), cabin.movementSpeed,
                                                     cabin.loadingSpeed, cabin.load);
    c.elevator.UpdateCable(count - 1, offset, reach);
    c.sound.Play(Constant::explosion);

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

void ShaftUnlocking::UpdateBarrier() {
    engine::Transform& barrier = c.marker.barrier;
    const std::int32_t count = ShaftCount();
    if (count >= c.setting.mineShaft.maxFloor) {
        barrier.active = false;
        return;
    }
    const std::int32_t step = c.setting.mineShaft.barrierUnlockStep;
    if (count > 0 && count % step == 0) {
        if (CurrentMine().fenceIndex == count) {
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

void ShaftUnlocking::UpdateFence() {
    const std::int32_t count = ShaftCount();
    const std::int32_t step = c.setting.mineShaft.barrierUnlockStep;
    if (count >= c.setting.mineShaft.maxFloor || count % step != 0) return;
    Fence* fence = FenceAt(CurrentMine().fenceIndex / step - 1);
    if (!fence) return;
    fence->SetProperty(c.model.GetFenceProperty(count));
    fence->CanUnlock(fence->Property().cashPrice <= c.wallet.Cash());
    fence->Initialize(c.fenceHost);
}

void ShaftUnlocking::UnlockFence() {
    Database::Mine& mine = CurrentMine();
    const std::int32_t count = ShaftCount();
    // Only the barrier standing below the last shaft can be opened, and only once.
    if (count == 0 || count != mine.fenceIndex) return;
    c.data.totalLevel += 1;
    mine.fenceIndex += c.setting.mineShaft.barrierUnlockStep;
    if (Fence* fence = CurrentFence()) {
        c.marker.debrisPosition = fence->content.position;
        c.marker.debrisParticle.Play();
        fence->content.active = false;
    }
    UpdateBarrier();
    if (c.onBarrierOpened) c.onBarrierOpened();
}

void ShaftUnlocking::CheckUnlockNewShaft() {
    c.marker.unlockButton.Interactable(c.model.GetMineShaftPriceWithCash(ShaftCount()) <= c.wallet.Cash());
}

void ShaftUnlocking::CheckUnlockFence() {
    const std::int32_t count = ShaftCount();
    const std::int32_t step = c.setting.mineShaft.barrierUnlockStep;
    if (count >= c.setting.mineShaft.maxFloor || count < step) return;
    Fence* fence = FenceAt(count / step - 1);
    if (!fence) return;
    const FenceProperties properties = fence->Property();
    if (!properties.process) fence->CanUnlock(properties.cashPrice <= c.wallet.Cash());
}

Fence* ShaftUnlocking::CurrentFence() { return FenceAt(ShaftCount() / c.setting.mineShaft.barrierUnlockStep - 1); }

Fence* ShaftUnlocking::FenceAt(std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= c.fences.size()) return nullptr;
    return c.fences[static_cast<std::size_t>(index)].get();
}
