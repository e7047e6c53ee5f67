#pragma once
// A local calendar date-time with microseconds, as the game shows and saves it. Differences are
// taken on the calendar itself, so a saved time and "now" compare the way the player reads them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DateTime {
public:
    // 0001-01-01 00:00:00, the earliest date-time a save can hold.
    static constexpr DateTime MinValue() { return DateTime(0); }
    // 9999-12-31 23:59:59.999999, the latest one.
    static constexpr DateTime MaxValue() { return DateTime(kMaxMicros); }
    static constexpr std::int64_t kMicrosPerSecond = 1'000'000;

    constexpr DateTime() = default;
    // Fails (nullopt) for dates outside 0001-01-01 … 9999-12-31 or fields out of range.
    static std::optional<DateTime> FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                             int micros = 0);
    // Reads "yyyy-MM-dd HH:mm:ss"; anything else gives nullopt.
    static std::optional<DateTime> Parse(std::string_view text);
    // The local date-time of a moment given as seconds since 1970-01-01 00:00:00 UTC, in the
    // time zone the process runs in.
    static std::optional<DateTime> FromUnixLocal(double unixSeconds);

    // "yyyy-MM-dd HH:mm:ss"; microseconds are dropped, so Parse(ToText()) is this time to the second.
    std::string ToText() const;

    std::int64_t Micros() const { return micros; }
    double SecondsSince(const DateTime& earlier) const {
        return static_cast<double>(micros - earlier.micros) / static_cast<double>(kMicrosPerSecond);
    }
    // Rounded to the microsecond; a result beyond either end of the calendar stops at that end.
    // Throws std::invalid_argument for NaN.
    DateTime AddSeconds(double seconds) const;

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;

    auto operator<=>(const DateTime&) const = default;

private:
    // 3'652'059 days from 0001-01-01 to 9999-12-31 inclusive, less one microsecond.
    static constexpr std::int64_t kMaxMicros = 3'652'059LL * 86'400LL * kMicrosPerSecond - 1;

    explicit constexpr DateTime(std::int64_t micros_) : micros(micros_) {}
    // Microseconds since 0001-01-01 00:00:00 on the proleptic Gregorian calendar.
    std::int64_t micros = 0;
};

// The wall clock. Game code reads local time only through this, so tests can set it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime Now() const = 0;
};

// The computer's own clock, in the process's time zone.
class SystemClock final : public Clock {
public:
    DateTime Now() const override;
};

// A clock that stands still until told otherwise.
class ManualClock final : public Clock {
public:
    explicit ManualClock(DateTime start = *DateTime::FromCivil(2026, 1, 1, 12, 0, 0)) : now(start) {}
    DateTime Now() const override { return now; }
    void Set(DateTime value) { now = value; }
    void Advance(double seconds) { now = now.AddSeconds(seconds); }

private:
    DateTime now;
};

} // namespace engine
