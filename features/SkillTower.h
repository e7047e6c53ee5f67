#pragma once
// The skill tower's floors in build order (the Game scene's `scenes/skilltower.json`), what a
// prestige pays once every floor is earned, and how hard a new floor shakes the tower. Refused on
// load when a rule the game relies on is broken.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enums.h"
#include "features/SkinCatalogue.h"

struct Setting;

// The code's SkillTree is one floor of the tower.
struct SkillTree {
    SkillTYPE skillTYPE = SkillTYPE::ProductionAllMine;
    // Percentage points for the five bonus kinds; for the skin kinds the multiplier of the skin it
    // unlocks, which names that skin.
    float effective = 0;

    bool operator==(const SkillTree&) const = default;
};

struct SkillTower {
    std::vector<SkillTree> skillTree;
    // Paid for each prestige past the top floor, so a prestige always earns something.
    std::int32_t superCashBeyondTop = 0;
    // Seconds the tower shakes when a floor goes up, and how far, in pixels.
    float shakeTime = 0;
    float shakeAmount = 0;
};

// True for the three floor kinds that unlock a worker skin; `type` then receives the worker kind.
bool UnlocksSkin(SkillTYPE kind, SkinTYPE* type = nullptr);

// Reads, parses and validates a tower file; `file` names it in every BalanceError.
SkillTower LoadSkillTower(const std::filesystem::path& file);

// Parses and validates tower JSON; `fileName` is only used in error messages.
SkillTower ParseSkillTower(std::string_view text, const std::string& fileName);

// The rules the tower keeps with the rest of the game's data: every skin floor names a skin of its
// kind, and the tower has a floor for every prestige the mines allow.
void CheckSkillTower(const SkillTower& tower, const std::string& fileName, const Setting& setting,
                     const SkinCatalogue& skins);

// The tower the game was built with (its data file, compiled in).
const SkillTower& ShippedSkillTower();
