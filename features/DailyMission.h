#pragma once
// The daily mission offer of the main mine: which mission is on today and how far it has come.

#include <cstdint>

#include "core/Records.h"
#include "core/SavedPiece.h"

class DailyMission final : public SavedPiece {
public:
    using Properties = DailyMissionProperties;

    Properties Property;

    // Called once daily missions are switched on, when the mine starts and on every return from
    // the background: the offer checks the server date for a new mission. The check comes with
    // the mission screen.
    void Initialize();

    // The offer keeps its record even while missions are off, so a save gives it back unchanged;
    // it checks for a mission only once they are on.
    void Load(Database::Data& data) override {
        Property = data.quest;
        if (data.mission) Initialize();
    }
    void Save(Database::Data& data) const override { data.quest = Property; }

    std::int32_t Initializations() const { return initializations; }

private:
    std::int32_t initializations = 0;
};
