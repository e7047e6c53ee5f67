#pragma once
// How the game writes large amounts: the mine's short suffixes, or one of the two exponent forms
// players of long runs prefer once the suffixes run into letter pairs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class KeyValueStore;
}

// The player's choice of notation, kept in the key-value store under `storeKey`.
enum class Notation : std::int32_t {
    // 1.5K, 12.3M, 7.2T, 2.5aa: what the game has always shown.
    Suffix = 0,
    // One digit before the point, two after, the exponent of ten: 1.23e15.
    Scientific = 1,
    // The exponent a multiple of three, three significant digits: 1.23E+15, 12.3E+15, 123E+15.
    Engineering = 2,
};

namespace notation {

inline constexpr std::string_view storeKey = "Notation";
inline constexpr std::int32_t kCount = 3;

// The name the settings show for it: "Suffixes", "Scientific", "Engineering".
std::string_view Name(Notation notation);
// The notation of that name as the settings and the scripts write it ("suffix", "scientific",
// "engineering"), or nothing.
std::optional<Notation> FromName(std::string_view name);
// The next one in the settings' cycle, wrapping round.
Notation Next(Notation notation);

// The stored choice; a missing or unknown number reads as the suffixes.
Notation Load(const engine::KeyValueStore& store);
void Store(engine::KeyValueStore& store, Notation notation);

// A finite `value` at least a thousand away from zero in an exponent form, the sign in front.
// Utilities::FormatCash leaves smaller amounts (and the suffixes) to Utilities::ConvertCash.
std::string Exponent(double value, Notation notation);

} // namespace notation
