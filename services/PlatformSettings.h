#pragma once
// The identifiers and links of the platform services, read from the optional data file
// "services.json": the store page the rating sends a happy player to, the leaderboard's id, the
// social and push application ids, and what the more-games popup shows.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"

struct PlatformSettings {
    // One entry of the more-games popup.
    struct MoreGame {
        std::string title;
        std::string text;
        bool operator==(const MoreGame&) const = default;
    };

    // Opened by a five-star rating; an http(s) or appstream link.
    std::string storePage = "https://orefall.example.org/rate";
    std::string leaderboardId = "orefall.total_level";
    std::string socialAppId = "orefall-desktop";
    std::string pushAppId = "orefall-desktop";
    std::vector<MoreGame> moreGames;

    bool operator==(const PlatformSettings&) const = default;

    // Reads the file; an absent file gives the defaults. Throws BalanceError naming the file, the
    // field and the broken rule.
    static PlatformSettings Load(const std::filesystem::path& file);
    static PlatformSettings Parse(std::string_view text, const std::string& fileName);
    void Validate(const std::string& fileName) const;
};

OREFALL_JSON_RECORD(PlatformSettings::MoreGame, title, text)
OREFALL_JSON_RECORD(PlatformSettings, storePage, leaderboardId, socialAppId, pushAppId, moreGames)
