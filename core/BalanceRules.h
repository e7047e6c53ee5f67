#pragma once
// The checks every balance loader applies to the numbers its formulas read, so each loader only
// lists its fields and the bound each must keep. A broken rule throws BalanceError naming the file,
// the field and the rule.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "core/Enums.h"
#include "core/SettingLoader.h"

namespace balance {

// What a balance number must be for the formulas that read it to stay defined.
enum class Bound {
    Positive,      // divisors, speeds, sizes and growth factors of the economy
    NonNegative,   // prices, rewards and durations that may be zero but never take away
    Growth,        // upgrade price percent: price sums divide by (factor - 1), so the factor is > 0 and != 1
    AboveMinus100, // percent whose factor (percent + 100) / 100 must stay positive
    Percent,       // a chance from 0 to 100
    AboveOne,      // a plain growth factor that prices divide by (factor - 1) or take the logarithm of
    AtLeastOne,    // a count or multiplier that must not take away
};

struct Number {
    std::string field;
    double value;
    Bound bound;
};

// The percent factors are formed in 32-bit floats by the formulas, so they are judged the same way.
inline float PercentFactor(double percent) { return (static_cast<float>(percent) + 100.0F) / 100.0F; }

inline std::string Element(const std::string& array, std::size_t index) { return fmt::format("{}[{}]", array, index); }

// Applies balance rules one at a time and throws for the first one broken.
class Rules {
public:
    explicit Rules(const std::string& file_) : file(file_) {}

    void Require(bool ok, const std::string& field, const std::string& rule) const {
        if (!ok) throw BalanceError(file, field, rule);
    }

    void Check(const std::vector<Number>& numbers) const {
        for (const auto& n : numbers)
            Check(n);
    }

    void Check(const Number& n) const {
        Require(std::isfinite(n.value), n.field, "must be a finite number");
        switch (n.bound) {
        case Bound::Positive:
            Require(n.value > 0, n.field, fmt::format("must be greater than 0 (is {})", n.value));
            break;
        case Bound::NonNegative:
            Require(n.value >= 0, n.field, fmt::format("must not be negative (is {})", n.value));
            break;
        case Bound::Growth: {
            const float factor = PercentFactor(n.value);
            Require(factor > 0 && factor != 1.0F, n.field,
                    fmt::format("growth percent must be above -100 and not 0 (is {})", n.value));
            break;
        }
        case Bound::AboveMinus100:
            Require(PercentFactor(n.value) > 0, n.field, fmt::format("percent must be above -100 (is {})", n.value));
            break;
        case Bound::Percent:
            Require(n.value >= 0 && n.value <= 100, n.field, fmt::format("must be from 0 to 100 (is {})", n.value));
            break;
        case Bound::AboveOne:
            // Judged as the float the formulas subtract 1 from: 1.00000001 is 1 there.
            Require(static_cast<float>(n.value) > 1.0F, n.field,
                    fmt::format("must be greater than 1 (is {})", n.value));
            break;
        case Bound::AtLeastOne:
            Require(n.value >= 1, n.field, fmt::format("must be at least 1 (is {})", n.value));
            break;
        }
    }

    template <class E> void Known(const std::string& field, E value, std::string_view kind) const {
        const auto raw = static_cast<std::int64_t>(value);
        Require(enums::IsValid(value), field, fmt::format("{} is not a valid {} ({})", raw, kind, Range<E>()));
    }

    // Levels at which something happens, in the order the game counts them.
    void Ascending(const std::string& array, const std::vector<std::int32_t>& levels, bool strict,
                   const std::string& member = "") const {
        for (std::size_t i = 1; i < levels.size(); ++i) {
            const bool ok = strict ? levels[i] > levels[i - 1] : levels[i] >= levels[i - 1];
            Require(ok, Element(array, i) + member,
                    fmt::format("levels must be ascending ({} after {})", levels[i], levels[i - 1]));
        }
    }

private:
    template <class E> static std::string Range() {
        int low = 0;
        int high = 0;
        for (int v = 0; v < 64; ++v)
            if (enums::IsValid(static_cast<E>(v))) high = v;
        while (!enums::IsValid(static_cast<E>(low)) && low < high)
            ++low;
        return fmt::format("{}-{}", low, high);
    }

    const std::string& file;
};

// The price of the levels from `from` up to `to` when each level costs `factor` times the one
// before and the first costs `base`: the geometric sum base × (factor^to − factor^from) / (factor − 1),
// rounded to the nearest whole number. A factor of 1 (refused by the loaders, but never a division
// by zero) makes every level cost the base price, the limit of the sum.
inline double GeometricPrice(double base, float factor, double from, double to) {
    const float factorLessOne = factor - 1.0F;
    if (factorLessOne == 0.0F) return std::nearbyint(base * (to - from));
    const double wide = factor;
    return std::nearbyint(base * (std::pow(wide, to) - std::pow(wide, from)) / static_cast<double>(factorLessOne));
}

} // namespace balance

// The field names are spelt once, by the expressions that read them: `path` of `record`, or
// `member` of `record` under the already spelt `prefix` ("skillRate[2]").
// clang-format off
#define OREFALL_BALANCE_NUMBER(record, path, bound) \
    ::balance::Number{#path, static_cast<double>((record).path), ::balance::Bound::bound}
#define OREFALL_BALANCE_MEMBER(prefix, record, member, bound) \
    ::balance::Number{(prefix) + "." #member, static_cast<double>((record).member), ::balance::Bound::bound}
// clang-format on
