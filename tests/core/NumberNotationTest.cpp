/*
 * Checks how an amount of money becomes text in suffix, scientific and engineering notation, and
 * how the chosen notation is kept in a key-value store. The formatter reads its settings from one
 * shared Utilities instance, so the formatting tests install a local object, format, and clear the
 * pointer before that object goes away. The storage test needs no instance.
 */
#include "core/NumberNotation.h"

#include <limits>

#include <gtest/gtest.h>

#include "core/Utilities.h"
#include "engine/MemoryStore.h"

namespace {

// Each notation through the formatter every label uses, with the scene's object choosing it.
std::string Shown(double cash, Notation notation) {
    Utilities scene;
    scene.cashFormat = Utilities::MineCashFormat();
    scene.notation = notation;
    Utilities::SetInstance(&scene);
    std::string text = Utilities::FormatCash(cash);
    // The instance points at a local, so it is cleared before returning; otherwise later
    // formatting could reach a destroyed object.
    Utilities::SetInstance(nullptr);
    return text;
}

TEST(NumberNotationTest, EachNotationAtItsEdges) {
    // Scientific and engineering keep three significant digits, and engineering holds its exponent
    // to multiples of three: 12345 is 1.23e4 but 12.3E+3. Rounding does not move an amount to the
    // next suffix: 999600 stays 1000K while the others reach 1.00e6.
    const struct {
        double cash;
        const char* suffix;
        const char* scientific;
        const char* engineering;
    } cases[] = {
        {0, "0", "0", "0"},
        {-0.3, "0", "0", "0"},
        {999.4, "999", "999", "999"},
        // Rounded first, as the suffixes round: a thousand is written as one in every form.
        {999.5, "1000", "1.00e3", "1.00E+3"},
        {1000, "1K", "1.00e3", "1.00E+3"},
        {1234, "1.2K", "1.23e3", "1.23E+3"},
        {9994, "10K", "9.99e3", "9.99E+3"},
        // Rounding up carries into the exponent.
        {9996, "10K", "1.00e4", "10.0E+3"},
        {12345, "12.3K", "1.23e4", "12.3E+3"},
        {99960, "100K", "1.00e5", "100E+3"},
        {123456, "123K", "1.23e5", "123E+3"},
        {999499, "999K", "9.99e5", "999E+3"},
        {999600, "1000K", "1.00e6", "1.00E+6"},
        {1e6, "1M", "1.00e6", "1.00E+6"},
        {1e15, "1aa", "1.00e15", "1.00E+15"},
        {1.234e15, "1.2aa", "1.23e15", "1.23E+15"},
        {5e17, "500aa", "5.00e17", "500E+15"},
        {1e18, "1ab", "1.00e18", "1.00E+18"},
        {1e100, "1E+58aj", "1.00e100", "10.0E+99"},
        {std::numeric_limits<double>::max(), "1.79769313486232E+266aj", "1.80e308", "180E+306"},
        {-1500, "-1500", "-1.50e3", "-1.50E+3"},
        {-2.5e20, "-2.5E+20", "-2.50e20", "-250E+18"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Shown(c.cash, Notation::Suffix), c.suffix) << c.cash;
        EXPECT_EQ(Shown(c.cash, Notation::Scientific), c.scientific) << c.cash;
        EXPECT_EQ(Shown(c.cash, Notation::Engineering), c.engineering) << c.cash;
    }
}

TEST(NumberNotationTest, TheSuffixesAreConvertCashExactly) {
    for (const bool mine : {false, true}) {
        Utilities scene;
        if (mine) scene.cashFormat = Utilities::MineCashFormat();
        Utilities::SetInstance(&scene);
        // The scene's notation is left at its initial value, so this also pins that the default
        // output is the suffix form.
        for (double cash : {0.0, 12.5, 999.5, 1250.0, 99960.0, 2.5e15, 1e30})
            EXPECT_EQ(Utilities::FormatCash(cash), Utilities::ConvertCash(cash)) << cash;
        Utilities::SetInstance(nullptr);
    }
}

TEST(NumberNotationTest, TheChoiceIsStoredAndAnUnknownOneReadsAsSuffixes) {
    engine::MemoryStore store;
    EXPECT_EQ(notation::Load(store), Notation::Suffix);
    notation::Store(store, Notation::Engineering);
    EXPECT_EQ(notation::Load(store), Notation::Engineering);
    // Values on both sides of the known ones, the last too wide for 32 bits; each falls back
    // instead of failing.
    for (const std::int64_t stored : {std::int64_t{-1}, std::int64_t{3}, std::int64_t{1} << 40}) {
        store.SetInt(notation::storeKey, stored);
        EXPECT_EQ(notation::Load(store), Notation::Suffix) << stored;
    }
    EXPECT_EQ(notation::Next(Notation::Engineering), Notation::Suffix);
    EXPECT_EQ(notation::FromName("scientific"), Notation::Scientific);
    // Names match case-sensitively, and an unknown one gives no value, where Load would fall back
    // to suffixes.
    EXPECT_EQ(notation::FromName("Scientific"), std::nullopt);
}

} // namespace
