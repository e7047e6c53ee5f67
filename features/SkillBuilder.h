#pragma once
// The skill tower: floors built from prestige points that raise boosts, skill durations and the
// production of every mine.

#include "core/Records.h"
#include "core/SavedPiece.h"

// The code's SkillBuilder is the skill tower the player sees.
class SkillBuilder final : public SavedPiece {
public:
    using Properties = SkillBuilderProperties;

    Properties Property;

    // Called once the saved properties are in place.
    void Initialize() {}

    // The tower's floors are the game's, shared by every mine.
    void Load(Database::Data& data) override {
        Property = data.skill;
        Initialize();
    }
    void Save(Database::Data& data) const override { data.skill = Property; }
};
