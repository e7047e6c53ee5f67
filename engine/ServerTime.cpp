#include "engine/ServerTime.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace engine {

namespace {

// 2000-01-01 00:00:00 UTC and 2200-01-01 00:00:00 UTC. A clock outside them is broken, not
// early or late, and trusting it would hand out or lock away daily rewards for years.
constexpr double kEarliestServerTime = 946'684'800.0;
constexpr double kLatestServerTime = 7'258'118'400.0;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::string ServerTimeUrl(std::string_view server) {
    std::string url(server);
    if (url.empty() || url.back() != '/') {
        url += '/';
    }
    url += kServerTimeQuery;
    return url;
}

std::optional<double> ParseServerTime(std::string_view body) {
    while (!body.empty() && IsBlank(body.front())) {
        body.remove_prefix(1);
    }
    while (!body.empty() && IsBlank(body.back())) {
        body.remove_suffix(1);
    }
    // Digits, then optionally a point and more digits; from_chars alone would also take
    // exponents, "nan", "inf" and hex forms.
    std::size_t i = 0;
    while (i < body.size() && IsDigit(body[i])) {
        ++i;
    }
    if (i == 0) {
        return std::nullopt;
    }
    if (i < body.size() && body[i] == '.') {
        std::size_t fractionStart = ++i;
        while (i < body.size() && IsDigit(body[i])) {
            ++i;
        }
        if (i == fractionStart) {
            return std::nullopt;
        }
    }
    if (i != body.size()) {
        return std::nullopt;
    }
    double seconds = 0;
    auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), seconds, std::chars_format::fixed);
    if (error != std::errc{} || end != body.data() + body.size() || !std::isfinite(seconds)) {
        return std::nullopt;
    }
    if (seconds < kEarliestServerTime || seconds > kLatestServerTime) {
        return std::nullopt;
    }
    return seconds;
}

} // namespace engine
