#pragma once
// The rules a mine's recruitment tables must keep for its manager draws to end and to work: the
// weights of skills and grades, and the skills' timings by grade. The main mine's balance and the
// side mines' check the same tables.

#include <string>
#include <vector>

#include "core/BalanceRules.h"
#include "core/Setting.h"

namespace balance {

// Throws BalanceError for the first broken rule; `prefix` is where the tables sit in their file
// ("recruiment." in the main balance, "" at the top of a side mine's).
void ValidateRecruitmentTables(const Rules& rules, const std::string& prefix,
                               const std::vector<Setting::SkillRate>& skillRate,
                               const std::vector<Setting::ExperienceRate>& experienceRate,
                               const std::vector<Setting::SkillEffective>& skillEffective);

} // namespace balance
