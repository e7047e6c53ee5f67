#pragma once
// What the daily mission asks of the main mine around it: the saved game, the running mine's live
// idle income, and the trip to the mission mine. The main mine's controller implements it.

#include "core/Database.h"

class MissionHost {
public:
    virtual ~MissionHost() = default;

    // The working record of the saved game; the running mine's own record in it is as of its last
    // save, the other mines' are as they were left.
    virtual Database::Data Data() const = 0;
    // The running mine's idle income per second, as it is now.
    virtual double GetIdleCash() const = 0;
    // Saves the game and stores it, then leaves for the start-up scene, which opens the mission
    // mine. False when the store could not be written: the player stays in the main mine and is
    // told, and nothing changes scene.
    virtual bool ComeInMission() = 0;
};
