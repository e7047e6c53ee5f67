#pragma once
// The scene data of the main mine's two gift features: the daily gift calendar's seven days and
// the flying piglet's values (`scenes/gifts.json`). Refused on load when a rule the game relies on
// is broken.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "features/DailyGifts.h"
#include "features/PigletGift.h"

struct GiftData {
    std::vector<DailyGifts::Days> days;
    PigletGift::Configuration piglet;
};

// Reads, parses and validates a gifts file; `file` names it in every BalanceError.
GiftData LoadGiftData(const std::filesystem::path& file);

// Parses and validates gifts JSON; `fileName` is only used in error messages.
GiftData ParseGiftData(std::string_view text, const std::string& fileName);

// Throws BalanceError for the first broken rule.
void ValidateGiftData(const GiftData& data, const std::string& fileName);

// The gifts the game was built with (its data file, compiled in).
const GiftData& ShippedGiftData();
