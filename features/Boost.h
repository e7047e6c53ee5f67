#pragma once
// The income multipliers of the running mine: the rewarded-video boost, the item boosts and the
// permanent multiplier, combined into the one factor the warehouse pays with.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Records.h"

class Boost {
public:
    // The combined income multiplier; 1 when nothing runs.
    float BoostEffective() const { return totalBoostEffective; }

    std::int32_t foreverBoost = 1;
    std::int32_t idleCashBoost = 1;
    std::int32_t adsBoostRemaining = 0;
    // Shared with the controller, which saves them with the mine.
    std::vector<std::shared_ptr<ItemBoost>> itemBoost;

    float totalBoostEffective = 1;
};
