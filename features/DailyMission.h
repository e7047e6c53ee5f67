#pragma once
// The daily mission offer of the main mine: which mission is on today and how far it has come.

#include <cstdint>

#include "core/Records.h"

class DailyMission {
public:
    using Properties = DailyMissionProperties;

    Properties Property;

    // Called once daily missions are switched on, when the mine starts and on every return from
    // the background: the offer checks the server date for a new mission. The check comes with
    // the mission screen.
    void Initialize();

    std::int32_t Initializations() const { return initializations; }

private:
    std::int32_t initializations = 0;
};
