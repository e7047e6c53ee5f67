#pragma once
// The barriers of a mine, one below every full block of shafts: which one stands in the way, putting
// it up when its block is full, telling it whether its price is there, opening it, and the record
// of it the mine keeps. The main mine and the event mine share it; each keeps its own count of the
// shafts at which the next uncleared barrier stands (`fenceIndex`) and hands it in.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/Records.h"
#include "engine/Geometry.h"
#include "engine/SceneObjects.h"

class Fence;
class FenceHost;

class FenceGroup {
public:
    // The barrier record of the block that ends at `floor` shafts, as the mine's balance prices it.
    using Fresh = std::function<FenceProperties(std::int32_t floor)>;

    // The barriers and the host outlive the group. `step` shafts make a block (0: the mine has no
    // barriers); none stands at or past `lastFloor` shafts, where the mine ends.
    FenceGroup(std::vector<std::unique_ptr<Fence>>& fences, FenceHost& host, Fresh fresh, std::int32_t step,
               std::int32_t lastFloor);

    // `count` barriers for blocks of `step` shafts, the first where shaft `step` would stand below
    // `origin` (where the first shaft stands), each block `offset` apart a shaft.
    static std::vector<std::unique_ptr<Fence>> Build(std::size_t count, engine::Vector3 origin, float offset,
                                                     std::int32_t step);

    void SetLastFloor(std::int32_t value) { lastFloor = value; }
    bool Enabled() const { return step > 0; }

    // The barriers from the mine's saved record, once its shafts are built: those above the current
    // one are gone; a removal under way is charged `away` seconds. `fenceIndex` 0 (a mine that never
    // had a barrier) becomes the first block.
    void Load(std::int32_t count, std::int32_t& fenceIndex, const FenceProperties& saved, std::int32_t away);
    // A shaft was bought: one that completes a block puts up the barrier below it.
    void Update(std::int32_t count, std::int32_t fenceIndex, double cash);
    // Affordability after a change of cash, for a barrier not paid yet.
    void Check(std::int32_t count, double cash);
    // Whether a barrier stands below the last of `count` shafts, so no shaft can be bought.
    bool Blocks(std::int32_t count, std::int32_t fenceIndex) const;
    // The barrier below the last shaft was cleared and tapped open: the next block's barrier becomes
    // the one to wait for, the opened one bursts and goes. False when no barrier stood there.
    bool Open(std::int32_t count, std::int32_t& fenceIndex, engine::Vector3& debrisPosition, engine::Effect& debris);
    // The seconds the game spent in the background, off the removal of the current barrier.
    void Return(std::int32_t fenceIndex, std::int32_t seconds);
    // The current barrier's record as the mine keeps it, while it stands below the last shaft.
    std::optional<FenceProperties> Saved(std::int32_t count, std::int32_t fenceIndex) const;

    // The barrier in front of the next block: index count div step - 1. nullptr when there is none.
    Fence* Current(std::int32_t count) const;
    Fence* FenceAt(std::int32_t index) const;

private:
    std::vector<std::unique_ptr<Fence>>& fences;
    FenceHost& host;
    Fresh fresh;
    std::int32_t step;
    std::int32_t lastFloor;
};
