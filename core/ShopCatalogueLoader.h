#pragma once
// Reading the shop's products and checking what the shop relies on, so a booth that would give
// nothing, take super cash away or sell the same as another is refused when the file loads.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/SettingLoader.h"
#include "core/ShopCatalogue.h"

// Reads, parses and validates a shop file; `file` names it in every BalanceError.
ShopCatalogue LoadShopCatalogue(const std::filesystem::path& file);

// Parses and validates shop JSON; `fileName` is only used in error messages.
ShopCatalogue ParseShopCatalogue(std::string_view text, const std::string& fileName);

// Throws BalanceError for the first broken rule.
void ValidateShopCatalogue(const ShopCatalogue& catalogue, const std::string& fileName);
