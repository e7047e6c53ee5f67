/*
 * Turns amounts and durations into short labels and measures the time since a saved date. The
 * label functions take their units, suffixes and notation from one shared object, reached through
 * Current(), which falls back to defaults while none is set. FormatCash picks the notation and
 * leaves suffix labels to ConvertCash, which prints its numbers through FormatGeneral.
 */
#include "core/Utilities.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/Rounding.h"
#include "engine/DateTime.h"

// Not owned: the object set here must stay alive until another one or nullptr replaces it.
const Utilities* Utilities::instance = nullptr;

void Utilities::SetInstance(const Utilities* utilities) { instance = utilities; }

const Utilities* Utilities::Instance() { return instance; }

const Utilities& Utilities::Current() {
    static const Utilities defaults;
    return instance != nullptr ? *instance : defaults;
}

std::string Utilities::FormatGeneral(double value) {
    // -0 (a small negative amount rounded away) reads as 0.
    if (value == 0.0) value = 0.0;
    // Fifteen significant digits hide the binary noise of divisions (1234567.8912345679 reads
    // 1234567.89123457) and switch to exponent form only past 10^15, where no label is readable anyway.
    std::string text = fmt::format("{:.15g}", value);
    std::replace(text.begin(), text.end(), 'e', 'E');
    return text;
}

std::string Utilities::ConvertCash(double cash) {
    const std::vector<std::string>& suffixes = Current().cashFormat;
    // Negative amounts also end here, so they never get a suffix: -5000 reads -5000.
    if (cash < 1000.0 || suffixes.empty()) return FormatGeneral(RoundEven(cash));
    double unit = 1.0;
    double scaled = cash;
    for (const std::string& suffix : suffixes) {
        unit *= 1000.0;
        // Divided from the full amount each time, so rounding errors do not build up. For 1234567
        // the first pass gives 1234.567, too large for K, and the second 1.234567, which reads
        // 1.2M.
        scaled = cash / unit;
        if (scaled < 1000.0) {
            // Decided before rounding: 99.96K becomes 100K, not 100.0K.
            return FormatGeneral(RoundEvenTo(scaled, scaled < 100.0 ? 1 : 0)) + suffix;
        }
    }
    return FormatGeneral(scaled) + suffixes.back();
}

std::string Utilities::FormatCash(double cash) {
    const Notation chosen = Current().notation;
    // Decided on the rounded amount, as ConvertCash decides: 999.5 is 1000, so it is 1.00e3 too.
    if (chosen == Notation::Suffix || !std::isfinite(cash) || std::fabs(RoundEven(cash)) < 1000.0)
        return ConvertCash(cash);
    return notation::Exponent(cash, chosen);
}

std::string Utilities::ConvertTime(std::int32_t second) {
    const std::array<std::string, 4>& unit = Current().timeFormat;
    // Each remainder drops the larger units first: 93784 seconds split into 1 day, 2 hours, 3
    // minutes and 4 seconds, and the label keeps 1d2h.
    const std::int32_t days = second / 86400;
    const std::int32_t hours = second % 86400 / 3600;
    const std::int32_t minutes = second % 3600 / 60;
    const std::int32_t seconds = second % 60;
    if (second >= 86400) {
        return hours > 0 ? fmt::format("{}{}{}{}", days, unit[0], hours, unit[1]) : fmt::format("{}{}", days, unit[0]);
    }
    if (second >= 3600) {
        return minutes > 0 ? fmt::format("{}{}{}{}", hours, unit[1], minutes, unit[2])
                           : fmt::format("{}{}", hours, unit[1]);
    }
    // Zero is answered here as 0s, so a label is never blank.
    if (second < 60) return fmt::format("{}{}", seconds, unit[3]);
    return seconds > 0 ? fmt::format("{}{}{}{}", minutes, unit[2], seconds, unit[3])
                       : fmt::format("{}{}", minutes, unit[2]);
}

std::int32_t Utilities::GetOfflineTime(const std::string& dateTime, const engine::Clock& clock) {
    if (dateTime.empty()) return 0;
    const std::optional<engine::DateTime> saved = engine::DateTime::Parse(dateTime);
    if (!saved) return 0;
    // Limited to the 32-bit range, so a very old date cannot wrap round into a negative time.
    return SaturatingToInt32(RoundEven(clock.Now().SecondsSince(*saved)));
}
