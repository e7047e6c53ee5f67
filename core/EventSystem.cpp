/*
 * Builds the record of an event mine barrier, taking its price from the mission formulas and its
 * times from the event data.
 */
#include "core/EventSystem.h"

#include "core/Rounding.h"

namespace event {

System::System(const mission::Configuration& stations, const Configuration& events_, engine::Random& source)
    : mission::System(stations, source), events(events_) {}

FenceProperties System::GetFenceProperties(std::int32_t floor) const {
    const std::int32_t step = GetConfiguration().mineShaft.floorStep;
    if (step <= 0) return {};
    // With floorStep 10, floor 10 gives index 0 and floor 20 index 1. Floors 1 to 9 give -1 and so
    // get the empty record.
    const std::int64_t index = floor / step - 1;
    if (index < 0 || index >= static_cast<std::int64_t>(events.blockUnlockAtFloor.size())) return {};
    const Configuration::BlockUnlockAtFloor& block = events.blockUnlockAtFloor[static_cast<std::size_t>(index)];
    FenceProperties fence;
    fence.locked = true;
    fence.reduced = block.processReduceTime;
    fence.duration = block.blockTime;
    fence.remaining = block.blockTime;
    fence.cashPrice =
        RoundEven(GetMineShaftUnlockPrice(floor) / static_cast<double>(GetConfiguration().mineShaft.stepFactor));
    return fence;
}

} // namespace event
