/*
 * Looks after the player's super manager cards: adding granted copies, spending them on levels and
 * finding the values a card gives. Merge only piles copies up; levels rise in Validate, so it has
 * to run afterwards for a grant to take effect. Its result is the number of payments owed for
 * copies held at the top level. Lookups take the first card of a skill, and Merge keeps to one
 * card per skill by adding to the one it finds.
 */
#include "core/ManagerCards.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "core/Constant.h"

namespace manager_cards {

namespace {

const SuperSkill* FindSuper(Skill skill) {
    const auto* it = std::find_if(kSuperSkills.begin(), kSuperSkills.end(),
                                  [skill](const SuperSkill& super) { return super.skill == skill; });
    return it == kSuperSkills.end() ? nullptr : it;
}

} // namespace

bool IsSuperSkill(Skill skill) { return FindSuper(skill) != nullptr; }

Position PositionOf(Skill skill) {
    const SuperSkill* super = FindSuper(skill);
    // A skill outside the super skills counts as a mine shaft's.
    return super ? super->position : Position::MineShaft;
}

std::string Avatar(Skill skill) { return fmt::format("superManagerAvatar{}", enums::Name(skill)); }

// The pointer leads into the vector, so it must not be kept across a Merge, which may add a card
// and move the others.
const ManagerCard* Find(const std::vector<ManagerCard>& cards, Skill skill) {
    const auto it =
        std::find_if(cards.begin(), cards.end(), [skill](const ManagerCard& card) { return card.skill == skill; });
    return it == cards.end() ? nullptr : &*it;
}

std::int32_t CardsNeeded(const Setting& setting, std::int32_t level) {
    const Setting::SuperManagerCard* entry = setting.FindSuperManagerCard(level);
    return entry ? entry->cards : 0;
}

// Null both when the card is not owned and when the setting has no profile for its level.
const Setting::SuperManagerProfile* Values(const Setting& setting, const std::vector<ManagerCard>& cards, Skill skill) {
    const ManagerCard* card = Find(cards, skill);
    return card ? setting.FindSuperManagerProfile(skill, card->level) : nullptr;
}

std::int32_t Validate(const Setting& setting, std::vector<ManagerCard>& cards) {
    const std::int32_t maxLevel = setting.superManagerConfig.maxLevel;
    std::int32_t payments = 0;
    for (ManagerCard& card : cards) {
        // Say level 2 costs 4 copies, level 3 costs 6 and is the top. A level 1 card with 12
        // copies rises to level 3 with 2 left, and the next pass turns those 2 into one payment.
        while (true) {
            // A card at the top level turns whatever it holds into one payment, however many
            // copies that is.
            if (card.leftCard > 0 && card.level == maxLevel) {
                ++payments;
                card.leftCard = 0;
            }
            if (card.leftCard <= 0 || card.level >= maxLevel) break;
            const std::int32_t need = CardsNeeded(setting, card.level + 1);
            if (card.leftCard < need) break;
            ++card.level;
            card.leftCard -= need;
            if (card.leftCard <= 0) break;
        }
    }
    return payments;
}

void Merge(std::vector<ManagerCard>& cards, const ManagerCard& grant) {
    const auto it = std::find_if(cards.begin(), cards.end(),
                                 [&grant](const ManagerCard& card) { return card.skill == grant.skill; });
    if (it == cards.end()) {
        cards.push_back(grant);
        return;
    }
    // Copies pile up to the largest count a card can hold rather than wrapping round.
    const std::int64_t held = std::int64_t{it->leftCard} + grant.leftCard;
    it->leftCard = static_cast<std::int32_t>(std::clamp<std::int64_t>(held, std::numeric_limits<std::int32_t>::min(),
                                                                      std::numeric_limits<std::int32_t>::max()));
    // Holds the latest grant's figure, not a sum; the level of an owned card stays as it was.
    it->addCard = grant.addCard;
}

Progress ProgressOf(const Setting& setting, const ManagerCard& card) {
    Progress progress;
    progress.held = card.leftCard;
    if (card.level >= setting.superManagerConfig.maxLevel) {
        progress.max = true;
        progress.text = Constant::max;
        return progress;
    }
    progress.needed = CardsNeeded(setting, card.level + 1);
    progress.text = fmt::format("{}{}{}", card.leftCard, Constant::per, progress.needed);
    return progress;
}

} // namespace manager_cards
