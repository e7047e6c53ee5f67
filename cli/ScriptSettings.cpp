/*
 * Turns a script file and its JSON into checked values. ReadFile bounds the text,
 * ReadScriptSettings fills a ScriptSettings key by key and keeps a default where a key is absent,
 * and ScriptSteps finds the list of steps on its own. Values that are refused leave as
 * std::invalid_argument with a message naming the key, while a file that cannot be opened is a
 * std::runtime_error.
 */
#include "cli/ScriptSettings.h"

#include <cmath>
#include <ctime>
#include <fstream>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "core/SettingLoader.h"

namespace cli {

using engine::Json;

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(fmt::format("{}: cannot be read", file.string()));
    // Read in pieces up to the bound, so an endless device (/dev/zero) is refused as well.
    std::string text;
    char chunk[65536];
    // The last, short read sets the fail state but still leaves its bytes in gcount, so the second
    // condition keeps the tail. A file of 70000 bytes comes in as 65536 and then 4464; the next
    // read yields 0 and ends the loop. An empty file gives an empty string.
    while (in.read(chunk, sizeof(chunk)) || in.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
        // Checked after each piece, so the text exceeds the bound by at most one chunk before it
        // is refused; a file of exactly kMaxScriptBytes passes.
        if (text.size() > kMaxScriptBytes)
            throw std::invalid_argument(
                fmt::format("{}: is larger than a script may be ({} MiB)", file.string(), kMaxScriptBytes >> 20U));
    }
    return text;
}

namespace {

// A whole number from `least` to `most` under `key` of the script, or `fallback` without one.
std::int64_t WholeNumber(const Json& script, const char* key, std::int64_t least, std::int64_t most,
                         std::int64_t fallback) {
    if (!script.contains(key)) return fallback;
    const Json& value = script.at(key);
    const bool number = value.is_number();
    const double real = number ? value.get<double>() : 0;
    // A float counts as whole when it has no fraction: 3.0 is taken as 3, 2.5 is refused. A value
    // that is not a number leaves `real` at 0 and is refused through `number`.
    const bool whole = value.is_number_integer() || (value.is_number_float() && std::trunc(real) == real);
    if (!number || !whole || real < static_cast<double>(least) || real > static_cast<double>(most))
        throw std::invalid_argument(
            fmt::format("\"{}\" must be a whole number from {} to {}, got {}", key, least, most, value.dump()));
    // The cast from double comes after the range check, so it cannot overflow.
    return value.is_number_integer() ? value.get<std::int64_t>() : static_cast<std::int64_t>(real);
}

} // namespace

ScriptSettings ReadScriptSettings(const Json& script) {
    if (!script.is_object()) throw std::invalid_argument("a script must be an object or a list of steps");
    ScriptSettings settings;
    settings.seed =
        static_cast<std::uint32_t>(WholeNumber(script, "seed", 0, std::numeric_limits<std::uint32_t>::max(), 1));
    // A fixed moment instead of today, so a script without "clock" starts at the same time
    // whenever it is run.
    settings.clock = *engine::DateTime::FromCivil(2026, 12, 23, 9, 0, 0);
    if (script.contains("clock")) {
        const Json& clock = script.at("clock");
        // get<std::string> throws on another type, so a non-string becomes nullopt and shares the
        // message for a malformed date.
        auto parsed = clock.is_string() ? engine::DateTime::Parse(clock.get<std::string>()) : std::nullopt;
        if (!parsed) throw std::invalid_argument("\"clock\" must read yyyy-MM-dd HH:mm:ss");
        settings.clock = *parsed;
    }
    if (script.contains("fps")) {
        const Json& fps = script.at("fps");
        // A value that is not a number becomes 0, which the range check below refuses.
        settings.fps = fps.is_number() ? fps.get<double>() : 0;
    }
    // Written as a negated range so that a NaN, for which both comparisons are false, is refused
    // too.
    if (!(settings.fps >= 1 && settings.fps <= 1000)) throw std::invalid_argument("\"fps\" must be from 1 to 1000");
    settings.tutorial = static_cast<int>(WholeNumber(script, "tutorial", 0, 100, 8));
    // The stand-in ad networks, in the form of data/ads.json; lower fill percents show the
    // no-video paths.
    if (script.contains("ads")) {
        try {
            settings.ads = SimulatedAdSettings::Parse(script.at("ads").dump(), "the script's \"ads\"");
        } catch (const BalanceError& e) {
            // Rethrown so that a bad "ads" block reaches the caller as the same type as the other
            // refusals.
            throw std::invalid_argument(e.what());
        }
    }
    // An absent key and an explicit null both leave serverTime empty.
    if (script.contains("serverTime")) settings.serverTime = ReadServerTime(script, "serverTime");
    return settings;
}

std::optional<engine::DateTime> ReadServerTime(const Json& object, const char* key) {
    // The key must be present, since at() throws on a missing one; callers test contains() first.
    const Json& value = object.at(key);
    if (value.is_null()) return std::nullopt;
    auto parsed = value.is_string() ? engine::DateTime::Parse(value.get<std::string>()) : std::nullopt;
    if (!parsed)
        throw std::invalid_argument(fmt::format(
            "\"{}\" must read yyyy-MM-dd HH:mm:ss (the time server's local time) or be null (no answer)", key));
    return parsed;
}

double UnixSecondsOfLocal(const engine::DateTime& local) {
    std::tm fields{};
    // std::tm counts years from 1900 and months from 0, so 2026-12-23 is stored as 126, 11, 23.
    fields.tm_year = local.Year() - 1900;
    fields.tm_mon = local.Month() - 1;
    fields.tm_mday = local.Day();
    fields.tm_hour = local.Hour();
    fields.tm_min = local.Minute();
    fields.tm_sec = local.Second();
    // The C library decides whether summer time holds on that day.
    fields.tm_isdst = -1;
    return static_cast<double>(std::mktime(&fields));
}

// Returns a reference into `script`, which must outlive it. An empty list passes; an object
// without "steps" does not.
const Json& ScriptSteps(const Json& script) {
    const Json* steps = &script;
    if (script.is_object()) {
        if (!script.contains("steps")) throw std::invalid_argument("needs \"steps\"");
        steps = &script.at("steps");
    }
    if (!steps->is_array()) throw std::invalid_argument("\"steps\" must be a list");
    if (steps->size() > kMaxSteps)
        throw std::invalid_argument(
            fmt::format("\"steps\" may hold at most {} steps, holds {}", kMaxSteps, steps->size()));
    return *steps;
}

} // namespace cli
