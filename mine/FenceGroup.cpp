#include "mine/FenceGroup.h"

#include <utility>

#include "mine/Fence.h"

FenceGroup::FenceGroup(std::vector<std::unique_ptr<Fence>>& fences_, FenceHost& host_, Fresh fresh_, std::int32_t step_,
                       std::int32_t lastFloor_)
    : fences(fences_), host(host_), fresh(std::move(fresh_)), step(step_), lastFloor(lastFloor_) {}

std::vector<std::unique_ptr<Fence>> FenceGroup::Build(std::size_t count, engine::Vector3 origin, float offset,
                                                      std::int32_t step) {
    std::vector<std::unique_ptr<Fence>> built;
    const float blockHeight = offset * static_cast<float>(step);
    for (std::size_t i = 0; i < count; ++i) {
        auto fence = std::make_unique<Fence>();
        fence->content.position = origin - engine::Vector3{0, blockHeight * static_cast<float>(i + 1), 0};
        built.push_back(std::move(fence));
    }
    return built;
}

void FenceGroup::Load(std::int32_t count, std::int32_t& fenceIndex, const FenceProperties& saved, std::int32_t away) {
    if (!Enabled()) return;
    if (fenceIndex == 0) fenceIndex = step;
    // A mine kept from before it had barriers has shafts past the first block's: the barrier to
    // wait for is the one below the block the shafts have reached, never one above them.
    if (fenceIndex < count) fenceIndex = (count + step - 1) / step * step;
    if (count < step) return;
    const std::int32_t current = fenceIndex / step - 1;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(fences.size()); ++i) {
        Fence& fence = *fences[static_cast<std::size_t>(i)];
        if (i < current) {
            fence.content.active = false;
            continue;
        }
        if (i > current || count != fenceIndex) continue;
        FenceProperties record = saved;
        if (!record.locked) {
            if (record.unlock || record.process) break;
            // A save from before this barrier was ever set up: without a barrier to pay, the
            // marker stays hidden and the mine could never grow again, so it gets a fresh one.
            record = fresh(count);
        }
        // The removal runs on while the game is closed.
        if (record.process && !record.unlock) Fence::TakeTimeAway(record, away);
        fence.SetProperty(record);
        fence.Initialize(host);
    }
}

void FenceGroup::Update(std::int32_t count, std::int32_t fenceIndex, double cash) {
    if (!Enabled() || count >= lastFloor || count % step != 0) return;
    Fence* fence = FenceAt(fenceIndex / step - 1);
    if (!fence) return;
    fence->SetProperty(fresh(count));
    fence->CanUnlock(fence->Property().cashPrice <= cash);
    fence->Initialize(host);
}

// The group changes its barriers, which it holds by reference: not a const operation.
// NOLINTNEXTLINE(readability-make-member-function-const)
void FenceGroup::Check(std::int32_t count, double cash) {
    if (!Enabled() || count >= lastFloor || count < step) return;
    Fence* fence = Current(count);
    if (!fence) return;
    const FenceProperties properties = fence->Property();
    if (!properties.process) fence->CanUnlock(properties.cashPrice <= cash);
}

bool FenceGroup::Blocks(std::int32_t count, std::int32_t fenceIndex) const {
    // A block without a barrier to pay never closes the way: the mine could not grow again.
    return Enabled() && count > 0 && count % step == 0 && fenceIndex == count && Current(count) != nullptr;
}

// The group changes its barriers, which it holds by reference: not a const operation.
// NOLINTNEXTLINE(readability-make-member-function-const)
bool FenceGroup::Open(std::int32_t count, std::int32_t& fenceIndex, engine::Vector3& debrisPosition,
                      engine::Effect& debris) {
    // Only the barrier standing below the last shaft can be opened, and only once.
    if (!Enabled() || count == 0 || count != fenceIndex) return false;
    fenceIndex += step;
    if (Fence* fence = Current(count)) {
        debrisPosition = fence->content.position;
        debris.Play();
        fence->content.active = false;
    }
    return true;
}

// The group changes its barriers, which it holds by reference: not a const operation.
// NOLINTNEXTLINE(readability-make-member-function-const)
void FenceGroup::Return(std::int32_t fenceIndex, std::int32_t seconds) {
    if (!Enabled()) return;
    if (Fence* fence = FenceAt(fenceIndex / step - 1)) fence->Return(seconds);
}

std::optional<FenceProperties> FenceGroup::Saved(std::int32_t count, std::int32_t fenceIndex) const {
    if (!Enabled() || count != fenceIndex || count <= 0 || count >= lastFloor) return std::nullopt;
    if (Fence* fence = Current(count)) return fence->Property();
    return std::nullopt;
}

Fence* FenceGroup::Current(std::int32_t count) const { return Enabled() ? FenceAt(count / step - 1) : nullptr; }

Fence* FenceGroup::FenceAt(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= fences.size()) return nullptr;
    return fences[static_cast<std::size_t>(index)].get();
}
