/*
 * Pins down how cash and durations are written for the player and how the time since a save is
 * counted. The formatting functions are static but take their letters and suffixes from a shared
 * instance when one is set, and fall back to built-in ones otherwise. Offline time is measured
 * against a clock passed in, so a manual clock makes the results exact.
 */
#include "core/Utilities.h"

#include <limits>

#include <gtest/gtest.h>

#include "engine/DateTime.h"

namespace {

TEST(UtilitiesTest, ConvertCash) {
    // The suffix is chosen from the unrounded amount: 999999 is below a million, so it stays in K,
    // and 999.999 rounds to "1000K" instead of becoming "1M". Negative amounts get no suffix, and
    // -0.3 must not appear as "-0".
    const struct {
        double cash;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.3, "0"},
        {-1500, "-1500"},
        {12.5, "12"}, // halves to even
        {13.5, "14"},
        {999.4, "999"},
        {999.5, "1000"}, // rounds up to a thousand, still without suffix
        {1000, "1K"},
        {1250, "1.2K"}, // one decimal, halves to even
        {1500, "1.5K"},
        {12345, "12.3K"},
        {99949, "99.9K"},
        {99960, "100K"}, // decided before rounding: not "100.0K"
        {123456, "123K"},
        {999999, "1000K"},
        {2500000, "2.5M"},
        {999.5e9, "1000B"},
        {7.25e12, "7.2T"},
        {1e15, "1000T"},
        {2.5e15, "2500T"}, // past the last suffix it keeps counting in its units
        {1234567.8912345678e12, "1234567.89123457T"},
        {1e30, "1E+18T"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utilities::ConvertCash(c.cash), c.text) << c.cash;
}

TEST(UtilitiesTest, ConvertTime) {
    // At most the two largest units are shown and the rest is cut off, not rounded: 90061 seconds
    // are 1d 1h 1m 1s and give "1d1h". A second unit of zero is left out, so 3600 is "1h".
    const struct {
        std::int32_t second;
        const char* text;
    } cases[] = {
        {0, "0s"},        {45, "45s"},     {59, "59s"},      {60, "1m"},       {307, "5m7s"},
        {3599, "59m59s"}, {3600, "1h"},    {3660, "1h1m"},   {12000, "3h20m"}, {86399, "23h59m"},
        {86400, "1d"},    {90061, "1d1h"}, {183600, "2d3h"}, {-5, "-5s"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utilities::ConvertTime(c.second), c.text) << c.second;
}

TEST(UtilitiesTest, TheSceneInstanceSuppliesLettersAndSuffixes) {
    Utilities scene;
    scene.timeFormat = {"D", "H", "M", "S"};
    scene.cashFormat = {"k", "m"};
    // The instance is kept as a pointer to this local object, so later changes to its fields take
    // effect without setting it again.
    Utilities::SetInstance(&scene);
    EXPECT_EQ(Utilities::Instance(), &scene);
    EXPECT_EQ(Utilities::ConvertTime(183600), "2D3H");
    EXPECT_EQ(Utilities::ConvertTime(307), "5M7S");
    EXPECT_EQ(Utilities::ConvertCash(1500), "1.5k");
    // With two suffixes the last one also serves larger amounts, so 2.5e9 becomes 2500 of "m".
    EXPECT_EQ(Utilities::ConvertCash(2.5e9), "2500m");

    scene.cashFormat.clear();
    EXPECT_EQ(Utilities::ConvertCash(2.5e9), "2500000000");

    // Must happen before the local object goes out of scope, or later tests in the process would
    // format through a dangling pointer.
    Utilities::SetInstance(nullptr);
    EXPECT_EQ(Utilities::ConvertTime(307), "5m7s");
    EXPECT_EQ(Utilities::ConvertCash(2.5e9), "2.5B");
}

TEST(UtilitiesTest, GetOfflineTime) {
    engine::ManualClock clock(*engine::DateTime::FromCivil(2026, 1, 1, 12, 0, 0));
    // A saved time ahead of the clock gives a negative count, which callers have to expect. From
    // year 1 the difference is far beyond 32 bits, so it stops at the largest value instead of
    // wrapping.
    const struct {
        const char* saved;
        std::int32_t seconds;
    } cases[] = {
        {"", 0},
        {"2026-01-01 11:00:00", 3600},
        {"2026-01-01 12:00:00", 0},
        {"2026-01-01 13:00:00", -3600}, // a saved time ahead of the clock
        {"2025-12-31 12:00:00", 86400},
        {"0001-01-01 00:00:00", std::numeric_limits<std::int32_t>::max()},
        {"yesterday", 0}, // unreadable: no time proven to have passed
        {"2026-13-01 12:00:00", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utilities::GetOfflineTime(c.saved, clock), c.seconds) << c.saved;
}

TEST(UtilitiesTest, OfflineTimeRoundsHalfSecondsToEven) {
    const engine::DateTime saved = *engine::DateTime::FromCivil(2026, 1, 1, 12, 0, 0);
    const struct {
        double elapsed;
        std::int32_t seconds;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {2.6, 3}, {-0.5, 0}, {-1.5, -2}};
    for (const auto& c : cases) {
        // A new clock for each case keeps the advances from adding up. The saved moment has no
        // fraction, so writing it as text loses nothing.
        engine::ManualClock clock(saved);
        clock.Advance(c.elapsed);
        EXPECT_EQ(Utilities::GetOfflineTime(saved.ToText(), clock), c.seconds) << c.elapsed;
    }
}

} // namespace
