#include "core/NumberNotation.h"

#include <array>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/KeyValueStore.h"

namespace notation {

namespace {

constexpr std::array<std::string_view, kCount> kNames{"Suffixes", "Scientific", "Engineering"};
constexpr std::array<std::string_view, kCount> kKeys{"suffix", "scientific", "engineering"};

// `magnitude` (finite) rounded to three significant digits as fmt rounds them (exactly, ties to
// even, as the suffixes' rounding does), split into the digits and the power of ten. The rounding
// carries into the exponent by itself: 9.996e15 is 1.00e16, never 10.0e15.
struct Rounded {
    std::string digits; // three digits, no point
    int exponent = 0;
};

Rounded RoundTo3(double magnitude) {
    const std::string text = fmt::format("{:.2e}", magnitude); // "d.dde+XX"
    const std::size_t e = text.find('e');
    return {text.substr(0, 1) + text.substr(2, 2), std::stoi(text.substr(e + 1))};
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
    const std::string_view sign = value < 0 ? "-" : "";
    const Rounded r = RoundTo3(std::fabs(value));
    if (notation == Notation::Scientific)
        return fmt::format("{}{}.{}e{}", sign, r.digits[0], r.digits.substr(1), r.exponent);
    // The point moves right until the exponent is a multiple of three: 1.23, 12.3, 123.
    const int shift = ((r.exponent % 3) + 3) % 3;
    const auto whole = static_cast<std::size_t>(shift + 1);
    const std::string mantissa = whole >= 3 ? r.digits : r.digits.substr(0, whole) + "." + r.digits.substr(whole);
    return fmt::format("{}{}E+{}", sign, mantissa, r.exponent - shift);
}

} // namespace notation
