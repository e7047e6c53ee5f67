#include "core/RecruitmentRules.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "core/ManagerDraw.h"

namespace balance {

namespace {

constexpr Position kPositions[] = {Position::Elevator, Position::Warehouse, Position::MineShaft};
constexpr auto kMaxRate = static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max());

} // namespace

void ValidateRecruitmentTables(const Rules& rules, const std::string& prefix,
                               const std::vector<Setting::SkillRate>& skillRate,
                               const std::vector<Setting::ExperienceRate>& experienceRate,
                               const std::vector<Setting::SkillEffective>& skillEffective) {
    using manager_draw::CanBeDrawn;
    const std::string skills = prefix + "skillRate";
    const std::string grades = prefix + "experienceRate";
    const std::string timings = prefix + "skillEffective";

    // Draws are made over the sum of the rates, so it must be a positive 32-bit number.
    std::int64_t skillSum = 0;
    std::set<Skill> drawnSkills;
    std::set<Skill> weightedSkills;
    for (std::size_t i = 0; i < skillRate.size(); ++i) {
        const auto& entry = skillRate[i];
        const auto at = Element(skills, i);
        rules.Known(at + ".skill", entry.skill, "Skill");
        rules.Check(OREFALL_BALANCE_MEMBER(at, entry, rate, NonNegative));
        skillSum += entry.rate;
        if (CanBeDrawn(i, entry.rate)) drawnSkills.insert(entry.skill);
        if (entry.rate > 0) weightedSkills.insert(entry.skill);
    }
    rules.Require(skillSum > 0, skills, "rates must add up to more than 0");
    rules.Require(skillSum <= kMaxRate, skills, "rates must add up to at most 2147483647");

    std::int64_t experienceSum = 0;
    std::set<Experience> drawnExperiences;
    for (std::size_t i = 0; i < experienceRate.size(); ++i) {
        const auto& entry = experienceRate[i];
        const auto at = Element(grades, i);
        rules.Known(at + ".experience", entry.experience, "Experience");
        rules.Check(OREFALL_BALANCE_MEMBER(at, entry, rate, NonNegative));
        experienceSum += entry.rate;
        if (!CanBeDrawn(i, entry.rate)) continue;
        // An Expert takes its values from a card of its skill, which an ordinary hire has not got.
        rules.Require(entry.experience != Experience::Expert, at,
                      "Expert is kept for super managers and must not be drawn (rate 0, not first)");
        drawnExperiences.insert(entry.experience);
    }
    rules.Require(experienceSum > 0, grades, "rates must add up to more than 0");
    rules.Require(experienceSum <= kMaxRate, grades, "rates must add up to at most 2147483647");
    // A video hire draws again until the grade is not Junior.
    rules.Require(drawnExperiences.count(Experience::Senior) + drawnExperiences.count(Experience::Executive) > 0,
                  grades, "a video hire needs Senior or Executive with a rate above 0");

    for (Position position : kPositions) {
        // The draw repeats while the skill does not suit the station, so a skill that suits it must
        // come up often: one with a weight (a first entry of weight 0 only takes a roll of 0).
        const bool suited = std::any_of(weightedSkills.begin(), weightedSkills.end(),
                                        [&](Skill skill) { return !manager_draw::IsExcluded(position, skill); });
        rules.Require(suited, skills,
                      fmt::format("no skill allowed for {} managers has a rate above 0", enums::Name(position)));
    }

    std::set<std::pair<Skill, Experience>> effective;
    for (std::size_t i = 0; i < skillEffective.size(); ++i) {
        const auto& entry = skillEffective[i];
        const auto at = Element(timings, i);
        rules.Known(at + ".skill", entry.skill, "Skill");
        rules.Known(at + ".experience", entry.experience, "Experience");
        rules.Check({
            OREFALL_BALANCE_MEMBER(at, entry, cooldown, NonNegative),
            OREFALL_BALANCE_MEMBER(at, entry, maintain, NonNegative),
            OREFALL_BALANCE_MEMBER(at, entry, effective, NonNegative),
        });
        effective.emplace(entry.skill, entry.experience);
    }
    // A manager drawn without timings would hold a skill that never works.
    for (Skill skill : drawnSkills)
        for (Experience experience : drawnExperiences)
            rules.Require(effective.contains({skill, experience}), timings,
                          fmt::format("no entry for {} {}", enums::Name(skill), enums::Name(experience)));
}

} // namespace balance
