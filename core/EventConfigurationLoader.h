#pragma once
// Reads and checks the event's data file.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/EventConfiguration.h"
#include "core/MissionConfiguration.h"
#include "core/SettingLoader.h"

// Reads, parses and validates the event file; `file` names it in every BalanceError.
event::Configuration LoadEventConfiguration(const std::filesystem::path& file);

// Parses and validates event JSON; `fileName` is only used in error messages.
event::Configuration ParseEventConfiguration(std::string_view text, const std::string& fileName);

// Throws BalanceError for the first broken rule.
void ValidateEventConfiguration(const event::Configuration& configuration, const std::string& fileName);

// The event mine's stations come from the mission file: throws BalanceError naming `fileName` (the
// event file) when its barrier table has fewer than one entry per block of the stations'
// floorStep shafts below the largest missionUnlockCondition.
void CheckEventBarriers(const event::Configuration& configuration, const std::string& fileName,
                        const mission::Configuration& stations);
