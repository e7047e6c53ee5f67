#pragma once
// The rounding the whole game agrees on. Prices shown, prices charged and stored station values
// must match to the unit, so every rounded amount goes through these and never through
// std::round (which sends halves away from zero).

#include <cmath>
#include <cstdint>
#include <limits>

// Nearest whole number, exact halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// std::nearbyint follows the current rounding mode; the game never leaves the default
// round-to-nearest-even mode, so this is banker's rounding.
inline double RoundEven(double value) { return std::nearbyint(value); }

// Even-rounding at a decimal place, the way the balance was tuned: scale by 10^decimals, round,
// scale back. The scaling can move a value that prints as a half (12.35 is really
// 12.3499999...), and we accept that on purpose so labels and stored values agree with the
// tuning. Values too large to carry any decimals are returned unchanged.
inline double RoundEvenTo(double value, int decimals) {
    if (!(std::fabs(value) < 1e16)) return value;
    const double scale = std::pow(10.0, decimals);
    return RoundEven(value * scale) / scale;
}

// Truncates toward zero into 32 bits. A quotient beyond the range (a price divided by an idle
// income of 0) saturates instead of wrapping; NaN (0 / 0) counts as nothing.
inline std::int32_t SaturatingToInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}
