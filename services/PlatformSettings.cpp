/*
 * Turns the optional settings file into checked values: Load reads the text, Parse fills a
 * default-constructed object from it, and Validate has the last word before the object is
 * returned.
 */
#include "services/PlatformSettings.h"

#include <system_error>

#include <fmt/format.h>

#include "core/SettingLoader.h"

void PlatformSettings::Validate(const std::string& fileName) const {
    // The link goes to the desktop's opener: only a web page or a software centre page, never a
    // file or a program.
    const std::string_view page(storePage);
    if (!page.starts_with("https://") && !page.starts_with("http://") && !page.starts_with("appstream:"))
        throw BalanceError(fileName, "storePage", "must be an https://, http:// or appstream: link");
    if (leaderboardId.empty()) throw BalanceError(fileName, "leaderboardId", "must not be empty");
    if (socialAppId.empty()) throw BalanceError(fileName, "socialAppId", "must not be empty");
    if (pushAppId.empty()) throw BalanceError(fileName, "pushAppId", "must not be empty");
    // The index in the message counts from zero: an empty title in the second entry is reported as
    // moreGames[1].title. An empty `text` is accepted.
    for (std::size_t i = 0; i < moreGames.size(); ++i) {
        if (moreGames[i].title.empty())
            throw BalanceError(fileName, fmt::format("moreGames[{}].title", i), "must not be empty");
    }
}

PlatformSettings PlatformSettings::Parse(std::string_view text, const std::string& fileName) {
    PlatformSettings settings;
    try {
        auto json = engine::ParseJson(text);
        if (!json.is_object()) throw BalanceError(fileName, "", "the platform settings must be a JSON object");
        from_json(json, settings);
    } catch (const engine::JsonError& e) {
        // Rethrown with the file name added, so a JSON error reaches the caller as the same type
        // as a broken rule.
        throw BalanceError(fileName, e.Path(), e.Rule());
    }
    settings.Validate(fileName);
    return settings;
}

PlatformSettings PlatformSettings::Load(const std::filesystem::path& file) {
    std::error_code error;
    // With the error code this overload does not throw; a lookup that fails counts as absent and
    // also gives the defaults.
    if (!std::filesystem::exists(file, error)) return {};
    return Parse(ReadDataFile(file), file.string());
}
