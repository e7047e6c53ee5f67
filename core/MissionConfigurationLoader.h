#pragma once
// Reading the daily mission mine's balance file and checking every rule its formulas rely on, so a
// bad number is refused when the file loads instead of dividing by zero or redrawing a manager
// forever in play.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/MissionConfiguration.h"
#include "core/SettingLoader.h"

// Reads, parses and validates the mission balance file; `file` names it in every BalanceError.
mission::Configuration LoadMissionConfiguration(const std::filesystem::path& file);

// Parses and validates mission balance JSON; `fileName` is only used in error messages.
mission::Configuration ParseMissionConfiguration(std::string_view text, const std::string& fileName);

// Throws BalanceError for the first broken rule.
void ValidateMissionConfiguration(const mission::Configuration& configuration, const std::string& fileName);
