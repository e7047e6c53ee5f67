#pragma once
// The skill tower: floors built from prestige points that raise boosts, skill durations and the
// production of every mine.

#include "core/Records.h"

class SkillBuilder {
public:
    using Properties = SkillBuilderProperties;

    Properties Property;

    // Called once the saved properties are in place.
    void Initialize() {}
};
