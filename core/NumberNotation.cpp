#include "core/NumberNotation.h"

#include <array>
#include <cmath>

#include <fmt/format.h>

#include "engine/KeyValueStore.h"

namespace notation {

namespace {

constexpr std::array<std::string_view, kCount> kNames{"Suffixes", "Scientific", "Engineering"};
constexpr std::array<std::string_view, kCount> kKeys{"suffix", "scientific", "engineering"};

// `magnitude` (at least 1000, finite) as mantissa and exponent, the exponent a multiple of `step`,
// the mantissa rounded to `digits` significant digits and carried into the next exponent when the
// rounding reaches it (9.995e15 is 1.00e16, not 10.00e15).
struct Split {
    double mantissa;
    int exponent;
};

Split SplitAt(double magnitude, int step, int digits) {
    int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
    // log10 of an exact power of ten can land a hair below the integer.
    if (std::pow(10.0, exponent + 1) <= magnitude) ++exponent;
    if (std::pow(10.0, exponent) > magnitude) --exponent;
    exponent -= ((exponent % step) + step) % step;
    double mantissa = magnitude / std::pow(10.0, exponent);
    const int whole = mantissa >= 100 ? 3 : mantissa >= 10 ? 2 : 1;
    const double scale = std::pow(10.0, digits - whole);
    mantissa = std::round(mantissa * scale) / scale;
    if (mantissa >= std::pow(10.0, step)) {
        mantissa /= std::pow(10.0, step);
        exponent += step;
    }
    return {mantissa, exponent};
}

} // namespace

std::string_view Name(Notation notation) {
    const auto index = static_cast<std::size_t>(notation);
    return index < kNames.size() ? kNames[index] : kNames[0];
}

std::optional<Notation> FromName(std::string_view name) {
    for (std::size_t i = 0; i < kKeys.size(); ++i)
        if (kKeys[i] == name) return static_cast<Notation>(i);
    return std::nullopt;
}

Notation Next(Notation notation) { return static_cast<Notation>((static_cast<std::int32_t>(notation) + 1) % kCount); }

Notation Load(const engine::KeyValueStore& store) {
    const std::int64_t value = store.GetInt(storeKey, 0);
    return value >= 0 && value < kCount ? static_cast<Notation>(value) : Notation::Suffix;
}

void Store(engine::KeyValueStore& store, Notation notation) {
    store.SetInt(storeKey, static_cast<std::int32_t>(notation));
}

std::string Exponent(double value, Notation notation) {
    const double magnitude = std::fabs(value);
    const std::string_view sign = value < 0 ? "-" : "";
    if (notation == Notation::Scientific) {
        const Split split = SplitAt(magnitude, 1, 3);
        return fmt::format("{}{:.2f}e{}", sign, split.mantissa, split.exponent);
    }
    const Split split = SplitAt(magnitude, 3, 3);
    const int decimals = split.mantissa >= 100 ? 0 : split.mantissa >= 10 ? 1 : 2;
    return fmt::format("{}{:.{}f}E+{}", sign, split.mantissa, decimals, split.exponent);
}

} // namespace notation
