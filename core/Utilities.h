#pragma once
// Short labels for cash amounts and durations, and seconds elapsed since a saved date-time text.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/NumberNotation.h"

namespace engine {
class Clock;
}

// Every money or time label in the game and every offline computation goes through these, so
// the scene's unit letters and suffixes apply everywhere at once.
class Utilities {
public:
    // Unit letters for days, hours, minutes and seconds.
    std::array<std::string, 4> timeFormat{"d", "h", "m", "s"};
    // Magnitude suffixes for 10^3, 10^6, 10^9, 10^12, ... in this order.
    std::vector<std::string> cashFormat{"K", "M", "B", "T"};
    // The notation the player chose in the settings; the scene reads it from the store.
    Notation notation = Notation::Suffix;

    // The suffixes a mine's labels use: a deep mine earns far past trillions, so past T they go on
    // in pairs of letters (aa = 10^15, ab = 10^18, ...) rather than counting thousands of trillions.
    static std::vector<std::string> MineCashFormat() {
        return {"K", "M", "B", "T", "aa", "ab", "ac", "ad", "ae", "af", "ag", "ah", "ai", "aj"};
    }

    // The scene's live object, whose letters and suffixes the static functions use; nullptr
    // (also when the scene ends) brings back the defaults.
    static void SetInstance(const Utilities* utilities);
    static const Utilities* Instance();

    // 999 below a thousand, then 1.5K, 12.3K, 123K, 2.5M ... ; past the last suffix the amount
    // keeps counting in units of it (2500T).
    static std::string ConvertCash(double cash);
    // What every cash and count label shows: ConvertCash under the suffixes, and below a thousand
    // in every notation; otherwise the chosen exponent form (1.23e15, 1.23E+15).
    static std::string FormatCash(double cash);
    // Compact duration: 45s, 5m7s, 3h20m, 2d5h (the two largest units, the smaller only if non-zero).
    static std::string ConvertTime(std::int32_t second);
    // Whole seconds from a saved "yyyy-MM-dd HH:mm:ss" local time to now, halves to even; negative
    // when the saved time lies ahead. Empty or unreadable text gives 0: time that cannot be
    // proven to have passed earns nothing.
    static std::int32_t GetOfflineTime(const std::string& dateTime, const engine::Clock& clock);

    // A number in the general format: no trailing zeros, no thousands separators (1.5, 12.3,
    // 1000), up to 15 significant digits, exponent form only for huge or tiny values (1E+18).
    static std::string FormatGeneral(double value);

private:
    static const Utilities& Current();

    static const Utilities* instance;
};
