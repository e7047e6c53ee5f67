/*
 * Checks the calendar type, which counts microseconds from 0001-01-01 00:00:00 to the end of year
 * 9999, and the clocks built on it. Text, civil fields, arithmetic and Unix time are converted
 * into that count and back, with cases placed at leap days, year ends and both ends of the range.
 * Arithmetic stops at the ends, while parsing and construction return an empty optional for what
 * is not on the calendar. Tests that depend on the local time zone use a fixture that sets and
 * restores it for the whole process.
 */
#include "engine/DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace {

using engine::DateTime;

// Throws on a mistyped date in a test table, so the mistake is reported with its text instead of
// an empty optional being dereferenced.
DateTime At(const char* text) {
    auto parsed = DateTime::Parse(text);
    if (!parsed) throw std::invalid_argument(std::string("test date does not parse: ") + text);
    return *parsed;
}

TEST(DateTimeTest, TextRoundTripsAndSplitsIntoFields) {
    struct Case {
        const char* text;
        int year, month, day, hour, minute, second;
    };
    // 2000 is a leap year because it divides by 400 and 1900 is not, so the dates around the end
    // of February show whether the century rule is applied.
    const Case cases[] = {
        {"0001-01-01 00:00:00", 1, 1, 1, 0, 0, 0},        {"9999-12-31 23:59:59", 9999, 12, 31, 23, 59, 59},
        {"2024-02-29 12:34:56", 2024, 2, 29, 12, 34, 56}, {"2000-02-29 00:00:00", 2000, 2, 29, 0, 0, 0},
        {"1900-03-01 07:08:09", 1900, 3, 1, 7, 8, 9},     {"1970-01-01 00:00:00", 1970, 1, 1, 0, 0, 0},
        {"0400-12-31 23:59:59", 400, 12, 31, 23, 59, 59}, {"2026-10-05 00:00:01", 2026, 10, 5, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const DateTime parsed = At(c.text);
        EXPECT_EQ(parsed.ToText(), c.text);
        // FromCivil returns an optional, and an empty one does not equal any date, so this also
        // proves that the fields were accepted.
        EXPECT_EQ(parsed, DateTime::FromCivil(c.year, c.month, c.day, c.hour, c.minute, c.second));
        EXPECT_EQ(parsed.Year(), c.year);
        EXPECT_EQ(parsed.Month(), c.month);
        EXPECT_EQ(parsed.Day(), c.day);
        EXPECT_EQ(parsed.Hour(), c.hour);
        EXPECT_EQ(parsed.Minute(), c.minute);
        EXPECT_EQ(parsed.Second(), c.second);
    }
    EXPECT_EQ(DateTime::MinValue(), At("0001-01-01 00:00:00"));
    EXPECT_EQ(DateTime::MinValue().Micros(), 0);
    EXPECT_EQ(DateTime::MaxValue().ToText(), "9999-12-31 23:59:59");
    // The largest value includes the last microsecond of the year 9999, although its text shows
    // whole seconds only.
    EXPECT_EQ(DateTime::MaxValue(), DateTime::FromCivil(9999, 12, 31, 23, 59, 59, 999'999));
}

// The calendar arithmetic against the standard library's own, over the whole range of years.
TEST(DateTimeTest, DaysAgreeWithStdChronoCalendar) {
    using namespace std::chrono;
    const auto origin = sys_days(year_month_day(year(1), January, day(1)));
    // Steps of 13 days visit about 281,000 dates and land on changing days of the month, which
    // keeps the test quick while still covering each year.
    for (auto date = origin; date <= sys_days(year_month_day(year(9999), December, day(31))); date += days(13)) {
        const year_month_day expected(date);
        const int y = static_cast<int>(expected.year());
        const auto m = static_cast<int>(static_cast<unsigned>(expected.month()));
        const auto d = static_cast<int>(static_cast<unsigned>(expected.day()));
        const auto value = DateTime::FromCivil(y, m, d, 0, 0, 0);
        // Fatal checks stop at the first wrong date, as one mistake in the arithmetic would
        // otherwise be reported for thousands of them.
        ASSERT_TRUE(value) << y << "-" << m << "-" << d;
        ASSERT_EQ(value->Micros(), (date - origin).count() * 86'400 * DateTime::kMicrosPerSecond)
            << y << "-" << m << "-" << d;
        ASSERT_EQ(value->Year(), y);
        ASSERT_EQ(value->Month(), m);
        ASSERT_EQ(value->Day(), d);
    }
}

TEST(DateTimeTest, AddSecondsCrossesMonthsYearsAndStopsAtTheEnds) {
    struct Case {
        const char* start;
        double seconds;
        const char* expected;
    };
    // Thirty days after 31 January 2024 is 1 March, because February has 29 days that year. The
    // amounts of 1e300 are far beyond a 64-bit count, so the range has to be checked before
    // converting to an integer.
    const Case cases[] = {
        {"1900-02-28 00:00:00", 86'400, "1900-03-01 00:00:00"},
        {"2000-02-28 00:00:00", 86'400, "2000-02-29 00:00:00"},
        {"2024-02-28 12:00:00", 86'400, "2024-02-29 12:00:00"},
        {"2023-12-31 23:59:59", 1, "2024-01-01 00:00:00"},
        {"2024-03-01 00:00:00", -1, "2024-02-29 23:59:59"},
        {"2024-01-31 10:00:00", 30 * 86'400.0, "2024-03-01 10:00:00"},
        {"9999-12-31 23:59:59", 10, "9999-12-31 23:59:59"},
        {"0001-01-01 00:00:00", -1, "0001-01-01 00:00:00"},
        {"2024-01-01 00:00:00", 1e300, "9999-12-31 23:59:59"},
        {"2024-01-01 00:00:00", -1e300, "0001-01-01 00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " + " + std::to_string(c.seconds));
        EXPECT_EQ(At(c.start).AddSeconds(c.seconds).ToText(), c.expected);
    }
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(At("2024-01-01 00:00:00").AddSeconds(inf), DateTime::MaxValue());
    EXPECT_EQ(At("2024-01-01 00:00:00").AddSeconds(-inf), DateTime::MinValue());
    // NaN points to neither end of the range, so there is nothing to stop at and it is refused
    // with an exception.
    EXPECT_THROW(At("2024-01-01 00:00:00").AddSeconds(std::nan("")), std::invalid_argument);
}

TEST(DateTimeTest, AddSecondsRoundsToTheMicrosecond) {
    const DateTime start = At("2024-06-01 00:00:00");
    // 0.4 of a microsecond rounds down to none and 0.6 rounds up to one, so the result is rounded,
    // not cut off.
    EXPECT_EQ(start.AddSeconds(0.0000004).Micros(), start.Micros());
    EXPECT_EQ(start.AddSeconds(0.0000006).Micros(), start.Micros() + 1);
    EXPECT_EQ(start.AddSeconds(-1.5).Micros(), start.Micros() - 1'500'000);
    // Far from the origin the sum must still be exact to the microsecond.
    const DateTime late = DateTime::MaxValue().AddSeconds(-1);
    // The count here is about 3.2e17, where neighbouring doubles lie 64 apart. Adding in floating
    // point would lose this single microsecond, so the sum has to be made in integers.
    EXPECT_EQ(late.AddSeconds(0.000001).Micros(), late.Micros() + 1);

    engine::ManualClock clock(start);
    clock.Advance(90.25);
    // The quarter of a second is missing from the text but kept in the value, as the next check
    // shows.
    EXPECT_EQ(clock.Now().ToText(), "2024-06-01 00:01:30");
    EXPECT_DOUBLE_EQ(clock.Now().SecondsSince(start), 90.25);
}

TEST(DateTimeTest, SecondsSinceAcrossCalendarBoundaries) {
    struct Case {
        const char* earlier;
        const char* later;
        double seconds;
    };
    // The span from the end of 1999 to the end of 2000 holds 366 days, while 2100 is no leap year
    // and has 365. The full range is 3,652,059 days less one second.
    const Case cases[] = {
        {"2023-01-31 23:59:59", "2023-02-01 00:00:01", 2},
        {"2023-02-28 00:00:00", "2023-03-01 00:00:00", 86'400},
        {"2024-02-28 00:00:00", "2024-03-01 00:00:00", 2 * 86'400},
        {"2023-12-31 23:00:00", "2024-01-01 01:00:00", 7'200},
        {"1999-12-31 00:00:00", "2000-12-31 00:00:00", 366 * 86'400.0},
        {"2100-01-01 00:00:00", "2101-01-01 00:00:00", 365 * 86'400.0},
        {"0001-01-01 00:00:00", "9999-12-31 23:59:59", 315'537'897'599.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.earlier) + " .. " + c.later);
        EXPECT_DOUBLE_EQ(At(c.later).SecondsSince(At(c.earlier)), c.seconds);
        // Swapping the two moments must only change the sign.
        EXPECT_DOUBLE_EQ(At(c.earlier).SecondsSince(At(c.later)), -c.seconds);
    }
}

TEST(DateTimeTest, ParseRejectsAnythingButTheExactForm) {
    // The entries cover days and times that do not exist, wrong separators, surrounding
    // characters, missing digits and signs where a digit belongs. The string with an explicit
    // length of 19 ends in a NUL: it has the right length, so only a check of the last character
    // can refuse it. Without the length, the literal would stop before the NUL and test a shorter
    // text.
    const std::string rejected[] = {
        "",
        "2024-02-30 00:00:00",
        "2023-02-29 00:00:00",
        "1900-02-29 00:00:00",
        "2024-04-31 00:00:00",
        "2024-13-01 00:00:00",
        "2024-00-10 00:00:00",
        "2024-01-00 00:00:00",
        "0000-01-01 00:00:00",
        "2024-01-01 24:00:00",
        "2024-01-01 23:60:00",
        "2024-01-01 23:59:60",
        "2024-01-01T00:00:00",
        "2024/01/01 00:00:00",
        "2024-01-01\t00:00:00",
        "2024-01-01 00.00.00",
        "2024-01-01 00:00:00 ",
        " 2024-01-01 00:00:00",
        "2024-01-01 00:00:00Z",
        "2024-01-01 00:00:00.5",
        "2024-01-01 00:00",
        "2024-1-01 00:00:00",
        "24-01-01 00:00:00",
        "+024-01-01 00:00:00",
        "2024-01-01 -1:00:00",
        "2024-01-01 0a:00:00",
        "１２３４-01-01 00:00:00",
        std::string("2024-01-01 00:00:0\0", 19),
        "1/1/2024 12:00:00 AM",
    };
    for (const auto& text : rejected)
        EXPECT_EQ(DateTime::Parse(text), std::nullopt) << '"' << text << '"';
}

TEST(DateTimeTest, FromCivilRejectsFieldsOutOfRange) {
    EXPECT_FALSE(DateTime::FromCivil(10'000, 1, 1));
    EXPECT_FALSE(DateTime::FromCivil(0, 12, 31));
    EXPECT_FALSE(DateTime::FromCivil(2024, 2, 30));
    EXPECT_FALSE(DateTime::FromCivil(2024, 1, 1, -1));
    EXPECT_FALSE(DateTime::FromCivil(2024, 1, 1, 0, 0, 0, -1));
    // A full million microseconds is refused and not carried into the next second.
    EXPECT_FALSE(DateTime::FromCivil(2024, 1, 1, 0, 0, 0, 1'000'000));
    EXPECT_TRUE(DateTime::FromCivil(2024, 1, 1, 23, 59, 59, 999'999));
}

// Runs with the process's time zone set, and puts the previous one back.
class DateTimeZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied into a string at once, because the pointer from getenv may become invalid when
        // setenv changes the variable.
        if (const char* tz = std::getenv("TZ")) previous = tz;
        UseZone("UTC");
    }
    void TearDown() override {
        // An unset variable and an empty one mean different things to the C library, so a variable
        // that was not there is removed again.
        if (previous)
            ::setenv("TZ", previous->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    // The environment variable alone is not enough: tzset makes the C library read it again. Both
    // act on the whole process, so these tests must not share it with threads that use local time.
    static void UseZone(const char* zone) {
        ::setenv("TZ", zone, 1);
        ::tzset();
    }

private:
    // Empty when TZ was not set before the test.
    std::optional<std::string> previous;
};

TEST_F(DateTimeZoneTest, FromUnixLocalReadsTheMomentInTheLocalZone) {
    struct Case {
        double unixSeconds;
        const char* expected;
    };
    // The last two entries are the first and the last whole second that the calendar can hold.
    const Case cases[] = {
        {0, "1970-01-01 00:00:00"},
        {1e9, "2001-09-09 01:46:40"},
        {1'709'210'096, "2024-02-29 12:34:56"},
        {951'782'400, "2000-02-29 00:00:00"},
        {-1, "1969-12-31 23:59:59"},
        {-62'135'596'800.0, "0001-01-01 00:00:00"},
        {253'402'300'799.0, "9999-12-31 23:59:59"},
    };
    for (const auto& c : cases) {
        auto value = DateTime::FromUnixLocal(c.unixSeconds);
        ASSERT_TRUE(value) << c.unixSeconds;
        EXPECT_EQ(value->ToText(), c.expected) << c.unixSeconds;
    }

    const DateTime epoch = *DateTime::FromUnixLocal(0);
    EXPECT_EQ(DateTime::FromUnixLocal(1.25)->SecondsSince(epoch), 1.25);
    // Before the epoch the whole seconds must be rounded down, giving -1 second plus 500,000
    // microseconds. Cutting towards zero would leave a negative fraction.
    EXPECT_EQ(DateTime::FromUnixLocal(-0.5)->SecondsSince(epoch), -0.5);
    // At this size neighbouring doubles are about 0.24 microseconds apart, so the fraction is not
    // stored exactly and must be rounded to reach 250.
    EXPECT_EQ(DateTime::FromUnixLocal(1'709'210'096.000'25)->Micros() % DateTime::kMicrosPerSecond, 250);
    // Within half a microsecond of the next second: that second, not 1'000'000 micros of this one.
    EXPECT_EQ(DateTime::FromUnixLocal(0.999'999'9)->ToText(), "1970-01-01 00:00:01");

    // In this notation the sign is the offset to add to reach UTC, the reverse of the usual one:
    // -5:30 lies east and is ahead of UTC. The part in angle brackets is only the zone's name.
    UseZone("<+0530>-5:30");
    EXPECT_EQ(DateTime::FromUnixLocal(0)->ToText(), "1970-01-01 05:30:00");
    // Three hours behind UTC, so the epoch falls on the evening of the previous day.
    UseZone("<-03>3");
    EXPECT_EQ(DateTime::FromUnixLocal(0)->ToText(), "1969-12-31 21:00:00");
}

TEST_F(DateTimeZoneTest, FromUnixLocalRejectsMomentsOffTheCalendar) {
    // The last two values lie one second outside the calendar at either end. Unlike AddSeconds,
    // this conversion does not stop at the ends but returns nothing.
    const double rejected[] = {std::nan(""),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               1e300,
                               -1e300,
                               253'402'300'800.0,
                               -62'135'596'801.0};
    for (double value : rejected)
        EXPECT_EQ(DateTime::FromUnixLocal(value), std::nullopt) << value;
}

TEST_F(DateTimeZoneTest, SystemClockShowsTheCurrentLocalTime) {
    // The clock has no fixed answer, so it is held between two readings of the system time.
    const auto before = static_cast<double>(std::time(nullptr));
    const DateTime now = engine::SystemClock().Now();
    const auto after = static_cast<double>(std::time(nullptr));
    EXPECT_LE(*DateTime::FromUnixLocal(before), now);
    // std::time drops the fraction of a second, so the clock may already be past `after`, and the
    // upper bound has to be the following second.
    EXPECT_LT(now, *DateTime::FromUnixLocal(after + 1));
}

} // namespace
