#pragma once
// Reading the main mine's scene layout and checking what the stations rely on, so a layout that
// would make workers walk backwards or stand on each other is refused when it loads.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/MineLayout.h"
#include "core/SettingLoader.h"

// Reads, parses and validates a layout file; `file` names it in every BalanceError.
MineLayout LoadMineLayout(const std::filesystem::path& file);

// Parses and validates layout JSON; `fileName` is only used in error messages.
MineLayout ParseMineLayout(std::string_view text, const std::string& fileName);

// Throws BalanceError for the first broken rule.
void ValidateMineLayout(const MineLayout& layout, const std::string& fileName);
