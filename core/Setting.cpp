/*
 * Looks up entries of the balance tables by their keys with linear scans that share one helper,
 * each giving nullptr when nothing matches.
 */
#include "core/Setting.h"

namespace {
// The first match wins, so a later duplicate is never returned. The result points into the vector
// itself, so it is valid only while that vector lives and is not changed.
template <class T, class Match> const T* FirstMatch(const std::vector<T>& entries, Match match) {
    for (const auto& entry : entries)
        if (match(entry)) return &entry;
    return nullptr;
}
} // namespace

const Setting::Mine* Setting::FindMine(Mineral mineral) const {
    return FirstMatch(mine, [&](const Mine& m) { return m.mineral == mineral; });
}

const Setting::SkillEffective* Setting::FindSkillEffective(::Skill skill, ::Experience experience) const {
    return FirstMatch(recruiment.skillEffective,
                      [&](const SkillEffective& e) { return e.skill == skill && e.experience == experience; });
}

const Setting::SuperManagerProfile* Setting::FindSuperManagerProfile(::Skill skill, std::int32_t level) const {
    return FirstMatch(superManagerConfig.superManagerProfile,
                      [&](const SuperManagerProfile& p) { return p.skill == skill && p.level == level; });
}

const Setting::SuperManagerCard* Setting::FindSuperManagerCard(std::int32_t level) const {
    return FirstMatch(superManagerConfig.superManagerCard, [&](const SuperManagerCard& c) { return c.level == level; });
}
