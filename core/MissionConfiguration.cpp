/*
 * Looks up entries in the mission balance's lists by scanning from the front. The pointers
 * returned lead into those vectors, so they last only while the configuration lives and its lists
 * stay unchanged.
 */
#include "core/MissionConfiguration.h"

#include <algorithm>

namespace mission {

const Configuration::Mission* Configuration::FindMission(MissionTYPE type) const {
    const auto found = std::find_if(mission.begin(), mission.end(),
                                    [type](const Mission& entry) { return entry.missionTYPE == type; });
    return found == mission.end() ? nullptr : &*found;
}

// Skill and grade must both match; a pair without an entry gives nullptr.
const Configuration::SkillEffective* Configuration::FindSkillEffective(::Skill skill, ::Experience experience) const {
    const auto found = std::find_if(skillEffective.begin(), skillEffective.end(), [&](const SkillEffective& entry) {
        return entry.skill == skill && entry.experience == experience;
    });
    return found == skillEffective.end() ? nullptr : &*found;
}

} // namespace mission
