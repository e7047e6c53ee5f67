#pragma once
// Super manager cards as the tests hold and grant them.

#include <cstdint>

#include "core/ManagerCards.h"
#include "core/Records.h"

namespace testing_support {

// The player's card of `skill` at `level`, holding `left` copies toward the next level.
inline ManagerCard HeldCard(Skill skill, std::int32_t level, std::int32_t left = 0) {
    return ManagerCard{
        .skill = skill, .level = level, .addCard = 0, .leftCard = left, .position = manager_cards::PositionOf(skill)};
}

// `copies` copies of a card not unlocked yet, as a chest or a reward brings them.
inline ManagerCard CardGrant(Skill skill, std::int32_t copies) {
    return ManagerCard{.skill = skill,
                       .level = 0,
                       .addCard = copies,
                       .leftCard = copies,
                       .position = manager_cards::PositionOf(skill)};
}

} // namespace testing_support
