#pragma once
// The skill tower as `orefall simulate` prints it: points earned and floors built, the five
// percentages in force, every floor with its caption, and the popup while it is open.

#include "engine/Json.h"

class SkillBuilder;

namespace cli {

engine::Json SkillTowerStateJson(const SkillBuilder& tower);

} // namespace cli
