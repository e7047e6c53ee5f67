#pragma once
// How an ordinary manager is drawn from a mine's recruitment tables: a weighted walk for the grade,
// another for the skill (repeated until the station kind can use it) and the skill's timings for
// that grade. The main mine and the side mines draw the same way, each over its own tables.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/Enums.h"
#include "core/Records.h"
#include "engine/Random.h"

namespace manager_draw {

// A table in which every weighted skill is barred for a station kind would redraw forever; the
// balance loaders refuse such tables, and this bound keeps a bad one from hanging the game.
inline constexpr int kMaxSkillRedraws = 1000;

// The skills a manager of a station kind could never use there.
constexpr bool IsExcluded(Position position, Skill skill) {
    switch (position) {
    case Position::Elevator: return skill == Skill::MiningSpeed || skill == Skill::WalkingSpeed;
    case Position::Warehouse: return skill == Skill::MiningSpeed || skill == Skill::MovementSpeed;
    case Position::MineShaft:
        return skill == Skill::LoadExpansion || skill == Skill::MovementSpeed || skill == Skill::LoadingSpeed;
    }
    return false;
}

// Whether the walk below can ever take entry `index`: a positive rate, or the first entry, which
// also takes a roll of 0.
constexpr bool CanBeDrawn(std::size_t index, std::int32_t rate) { return rate > 0 || index == 0; }

// Weighted draw over a rate table. An entry takes the roll when its rate is at least what is left
// of it, so the first entry wins one roll more than its weight and the last one less; the
// recruitment odds were tuned with exactly this walk. Returns the entry's index, or -1 if none
// took it.
template <class Entry> std::ptrdiff_t DrawWeighted(const std::vector<Entry>& entries, engine::Random& random) {
    std::int64_t total = 0;
    for (const Entry& entry : entries)
        total += entry.rate;
    const auto bound =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(total, 0, std::numeric_limits<std::int32_t>::max()));
    std::int64_t roll = random.Range(0, bound);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].rate >= roll) return static_cast<std::ptrdiff_t>(i);
        roll -= entries[i].rate;
    }
    return -1;
}

// Fills `profile` as an ordinary manager of `position` from `tables`, any record with the lists
// `experienceRate`, `skillRate` and `skillEffective`. A grade or skill no entry takes stays as the
// profile had it; a pair without timings gets none.
template <class Tables>
void DrawOrdinary(Profile& profile, Position position, double price, const Tables& tables, engine::Random& random) {
    profile.position = position;
    profile.price = price;

    const std::ptrdiff_t experience = DrawWeighted(tables.experienceRate, random);
    if (experience >= 0) profile.experience = tables.experienceRate[static_cast<std::size_t>(experience)].experience;

    // The grade is kept; only the skill is drawn again until the station kind can use it.
    const auto drawSkill = [&] {
        const std::ptrdiff_t skill = DrawWeighted(tables.skillRate, random);
        if (skill >= 0) profile.skill = tables.skillRate[static_cast<std::size_t>(skill)].skill;
    };
    drawSkill();
    for (int redraw = 0; IsExcluded(position, profile.skill); ++redraw) {
        if (redraw == kMaxSkillRedraws) {
            // The table gives this station kind (almost) nothing usable: take the first usable
            // skill it lists, or, if it lists none, keep the last draw.
            const auto usable =
                std::find_if(tables.skillRate.begin(), tables.skillRate.end(),
                             [position](const auto& rate) { return !IsExcluded(position, rate.skill); });
            if (usable != tables.skillRate.end()) profile.skill = usable->skill;
            break;
        }
        drawSkill();
    }

    for (const auto& effective : tables.skillEffective) {
        if (effective.skill == profile.skill && effective.experience == profile.experience) {
            profile.cooldown = effective.cooldown;
            profile.maintain = effective.maintain;
            profile.effective = effective.effective;
            break;
        }
    }
}

} // namespace manager_draw
