#pragma once
// The internet time request: where it goes and how its answer is read. Daily gifts, the shop's
// free super cash, daily missions and the event all date themselves by this answer, so a garbled
// one must read as "no server time" rather than as some far-off date.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The query appended to the configured time server.
inline constexpr std::string_view kServerTimeQuery = "index.php?index=get_time";

// The full request URL for a time server given as "http://host:port" or "http://host:port/dir/".
std::string ServerTimeUrl(std::string_view server);

// Seconds since 1970-01-01 00:00:00 UTC from the server's answer: a plain decimal number with an
// optional fraction, blanks around it allowed. Signs, exponents, hex, NaN, infinities and moments
// before 2000-01-01 or after 2200-01-01 give nullopt, which callers treat as no time known.
std::optional<double> ParseServerTime(std::string_view body);

} // namespace engine
