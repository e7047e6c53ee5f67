#include "engine/DateTime.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <stdexcept>

#include <fmt/format.h>

namespace engine {

namespace {

constexpr std::int64_t kMicrosPerMinute = 60 * DateTime::kMicrosPerSecond;
constexpr std::int64_t kMicrosPerHour = 60 * kMicrosPerMinute;
constexpr std::int64_t kMicrosPerDay = 24 * kMicrosPerHour;

// Days of 0001-01-01 counted from 1970-01-01, the origin the civil-date formulas below use.
constexpr std::int64_t kDaysBeforeUnixEpoch = 719'162;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil): the year
// is shifted to start in March so the leap day falls at the end of it.
constexpr std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146'097 + static_cast<std::int64_t>(dayOfEra) - 719'468;
}

static_assert(DaysFromCivil(1, 1, 1) == -kDaysBeforeUnixEpoch);
static_assert(DaysFromCivil(1970, 1, 1) == 0);

struct Civil {
    int year, month, day, hour, minute, second;
};

// The inverse of DaysFromCivil, plus the time of day.
Civil ToCivil(std::int64_t micros) {
    const std::int64_t days = micros / kMicrosPerDay - kDaysBeforeUnixEpoch + 719'468;
    const std::int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146'097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthFromMarch = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
    const unsigned month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
    const std::int64_t year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);

    const std::int64_t ofDay = micros % kMicrosPerDay;
    return Civil{static_cast<int>(year),
                 static_cast<int>(month),
                 static_cast<int>(day),
                 static_cast<int>(ofDay / kMicrosPerHour),
                 static_cast<int>(ofDay % kMicrosPerHour / kMicrosPerMinute),
                 static_cast<int>(ofDay % kMicrosPerMinute / DateTime::kMicrosPerSecond)};
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// A fixed-width run of decimal digits, or -1 when any character is not a digit.
int ReadDigits(std::string_view text, std::size_t offset, std::size_t count) {
    int value = 0;
    for (std::size_t i = offset; i < offset + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// A broken-down local time as the C library gives it, with the microseconds it cannot hold.
std::optional<DateTime> FromLocalSeconds(std::time_t seconds, int micros) {
    std::tm local{};
    if (::localtime_r(&seconds, &local) == nullptr) return std::nullopt;
    // A leap second (tm_sec 60) is shown as the last second of its minute; the calendar has no slot for it.
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
    return DateTime::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                               second, micros);
}

} // namespace

std::optional<DateTime> DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                                            int micros) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    if (micros < 0 || micros >= kMicrosPerSecond) return std::nullopt;
    const std::int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kDaysBeforeUnixEpoch;
    return DateTime(days * kMicrosPerDay + hour * kMicrosPerHour + minute * kMicrosPerMinute +
                    second * kMicrosPerSecond + micros);
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    // yyyy-MM-dd HH:mm:ss
    // 0123456789012345678
    if (text.size() != 19) return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':') return std::nullopt;
    const int year = ReadDigits(text, 0, 4);
    const int month = ReadDigits(text, 5, 2);
    const int day = ReadDigits(text, 8, 2);
    const int hour = ReadDigits(text, 11, 2);
    const int minute = ReadDigits(text, 14, 2);
    const int second = ReadDigits(text, 17, 2);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0) return std::nullopt;
    return FromCivil(year, month, day, hour, minute, second);
}

std::optional<DateTime> DateTime::FromUnixLocal(double unixSeconds) {
    // Far wider than the calendar in any time zone, and narrow enough that the cast to time_t is safe;
    // FromCivil draws the exact line.
    constexpr double kLimit = 1e12;
    if (!std::isfinite(unixSeconds) || unixSeconds < -kLimit || unixSeconds > kLimit) return std::nullopt;
    double whole = std::floor(unixSeconds);
    auto micros = static_cast<int>(std::llround((unixSeconds - whole) * static_cast<double>(kMicrosPerSecond)));
    if (micros >= kMicrosPerSecond) {
        // A fraction within half a microsecond of the next second belongs to it.
        whole += 1;
        micros = 0;
    }
    return FromLocalSeconds(static_cast<std::time_t>(whole), micros);
}

std::string DateTime::ToText() const {
    const Civil c = ToCivil(micros);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", c.year, c.month, c.day, c.hour, c.minute, c.second);
}

DateTime DateTime::AddSeconds(double seconds) const {
    if (std::isnan(seconds)) throw std::invalid_argument("cannot add NaN seconds to a date-time");
    const double delta = seconds * static_cast<double>(kMicrosPerSecond);
    // Compare before converting: no sum of two in-range values can overflow, and a delta wider
    // than the whole calendar lands on an end whatever the start.
    constexpr auto kSpan = static_cast<double>(kMaxMicros);
    if (delta >= kSpan) return MaxValue();
    if (delta <= -kSpan) return MinValue();
    const std::int64_t result = micros + std::llround(delta);
    if (result < 0) return MinValue();
    if (result > kMaxMicros) return MaxValue();
    return DateTime(result);
}

int DateTime::Year() const { return ToCivil(micros).year; }
int DateTime::Month() const { return ToCivil(micros).month; }
int DateTime::Day() const { return ToCivil(micros).day; }
int DateTime::Hour() const { return ToCivil(micros).hour; }
int DateTime::Minute() const { return ToCivil(micros).minute; }
int DateTime::Second() const { return ToCivil(micros).second; }

DateTime SystemClock::Now() const {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<microseconds>(system_clock::now().time_since_epoch());
    const auto whole = floor<seconds>(sinceEpoch);
    const auto micros = static_cast<int>((sinceEpoch - whole).count());
    auto now = FromLocalSeconds(static_cast<std::time_t>(whole.count()), micros);
    if (!now) throw std::runtime_error("the system clock shows a time outside 0001-01-01 … 9999-12-31");
    return *now;
}

} // namespace engine
