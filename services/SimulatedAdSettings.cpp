/*
 * Turns the optional settings file into checked values: Load reads the text, Parse fills a
 * default-constructed object from its JSON, and Validate rejects values the simulation cannot run
 * with. DrawChance then applies the percentages for both simulated networks.
 */
#include "services/SimulatedAdSettings.h"

#include <cmath>
#include <system_error>

#include "core/SettingLoader.h"
#include "engine/Random.h"

namespace {

void CheckSeconds(double value, bool zeroAllowed, const std::string& field, const std::string& fileName) {
    // The finite check is needed for NaN, which compares false with everything and would pass the
    // range tests.
    if (!std::isfinite(value) || value < 0 || (!zeroAllowed && value == 0)) {
        throw BalanceError(fileName, field,
                           zeroAllowed ? "must be a number of seconds, zero or more"
                                       : "must be more than zero seconds");
    }
}

void CheckPercent(std::int32_t value, const std::string& field, const std::string& fileName) {
    if (value < 0 || value > 100) throw BalanceError(fileName, field, "must be a percent from 0 to 100");
}

} // namespace

void SimulatedAdSettings::Validate(const std::string& fileName) const {
    CheckSeconds(videoSeconds, false, "videoSeconds", fileName);
    CheckSeconds(sdk.loadSeconds, true, "sdk.loadSeconds", fileName);
    CheckPercent(sdk.fillPercent, "sdk.fillPercent", fileName);
    if (service.placementId.empty()) throw BalanceError(fileName, "service.placementId", "must not be empty");
    CheckSeconds(service.loadSeconds, true, "service.loadSeconds", fileName);
    // A retry without delay would ask for a video every frame.
    CheckSeconds(service.retrySeconds, false, "service.retrySeconds", fileName);
    CheckPercent(service.fillPercent, "service.fillPercent", fileName);
    CheckPercent(service.showFailPercent, "service.showFailPercent", fileName);
}

SimulatedAdSettings SimulatedAdSettings::Parse(std::string_view text, const std::string& fileName) {
    SimulatedAdSettings settings;
    try {
        auto json = engine::ParseJson(text);
        if (!json.is_object()) throw BalanceError(fileName, "", "the ad settings must be a JSON object");
        from_json(json, settings);
    } catch (const engine::JsonError& e) {
        // Rewrapped so that a JSON error also names the file, in the same error type as a broken
        // range.
        throw BalanceError(fileName, e.Path(), e.Rule());
    }
    settings.Validate(fileName);
    return settings;
}

SimulatedAdSettings SimulatedAdSettings::Load(const std::filesystem::path& file) {
    std::error_code error;
    // With the error code overload a path that cannot be examined does not throw; it counts as
    // absent and gives the defaults too.
    if (!std::filesystem::exists(file, error)) return {};
    return Parse(ReadDataFile(file), file.string());
}

bool DrawChance(engine::Random& random, std::int32_t percent) {
    if (percent <= 0) return false;
    if (percent >= 100) return true;
    // At 90 percent a draw of 89 succeeds and a draw of 90 does not.
    return random.Range(0, 100) < percent;
}
