#pragma once
// The event mine's formulas: the mission mine's over the stations' balance, and the barriers the
// event's data times.

#include <cstdint>

#include "core/EventConfiguration.h"
#include "core/MissionSystem.h"
#include "core/Records.h"

namespace event {

class System final : public mission::System {
public:
    // Both balances and the random source outlive the formulas.
    System(const mission::Configuration& stations, const Configuration& events, engine::Random& source);

    // The barrier below the block that ends at `floor` shafts: priced as that floor's shaft divided
    // by the block's price step, timed by the event's table. A floor the table has no barrier for
    // gives an empty record.
    FenceProperties GetFenceProperties(std::int32_t floor) const;

private:
    const Configuration& events;
};

} // namespace event
