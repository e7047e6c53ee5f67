#pragma once
// The rules of the super manager cards: which skills have a super manager and at which station,
// how collected copies raise a card's level, and the values a super manager takes from its card.
// The main mine's roster, its recruitment draw, the chests and the command line share them.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "core/Records.h"
#include "core/Setting.h"

namespace manager_cards {

// A skill that has a super manager, and the station kind that super manager serves.
struct SuperSkill {
    Skill skill;
    Position position;
};

inline constexpr std::array<SuperSkill, 12> kSuperSkills{{
    {Skill::MiningSpeed, Position::MineShaft},
    {Skill::WalkingSpeed, Position::MineShaft},
    {Skill::WalkingSpeedAndMiningSpeed, Position::MineShaft},
    {Skill::InstantBigBonusCash, Position::MineShaft},
    {Skill::SpawnBonusCashEveryFiveSeconds, Position::MineShaft},
    {Skill::MultiplyIncomesCurrentAboveBelowShafts, Position::MineShaft},
    {Skill::MovementSpeedAndLoadingSpeed, Position::Elevator},
    {Skill::InstantCashToElevatorPerSeconds, Position::Elevator},
    {Skill::MultiplyTotalTransportation, Position::Elevator},
    {Skill::WalkingSpeedAndLoadingSpeed, Position::Warehouse},
    {Skill::InstantCashToWarehousePerSeconds, Position::Warehouse},
    {Skill::GiftPigAppearRate, Position::Warehouse},
}};

bool IsSuperSkill(Skill skill);
// The station kind a super skill's manager serves; the shafts for a skill that has none.
Position PositionOf(Skill skill);
// Asset name of a super manager's portrait.
std::string Avatar(Skill skill);

// The player's card of `skill` (the first one, should a save hold two), or nullptr.
const ManagerCard* Find(const std::vector<ManagerCard>& cards, Skill skill);

// Copies a card spends to rise from `level` - 1 to `level`; 0 when the table has no such level.
std::int32_t CardsNeeded(const Setting& setting, std::int32_t level);

// The super manager's values at its card's current level: nullptr without a card of the skill or
// without an entry for that level (a card at level 0 is locked and has none).
const Setting::SuperManagerProfile* Values(const Setting& setting, const std::vector<ManagerCard>& cards, Skill skill);

// Raises every card as far as its copies reach, in list order. A card at the top level spends
// whatever copies it holds; the count of such cards is returned, each worth one payment.
std::int32_t Validate(const Setting& setting, std::vector<ManagerCard>& cards);

// Merges a grant into the list: its copies join the card of the same skill (whose `addCard`
// becomes the grant's), or the grant becomes a new card. Cards are not levelled here.
void Merge(std::vector<ManagerCard>& cards, const ManagerCard& grant);

// How far a card is on its way to the next level, as the chest show and the collection read it.
struct Progress {
    bool max = false;
    // Copies held, and the copies the next level takes (0 at the top level).
    std::int32_t held = 0;
    std::int32_t needed = 0;
    // "held/needed", or "Max" at the top level.
    std::string text;
};
Progress ProgressOf(const Setting& setting, const ManagerCard& card);

} // namespace manager_cards
