#pragma once
// What a script says about the game it plays besides its steps: the random seed, the local start
// time, the frame rate, the tutorial's progress and the stand-in ad networks. Read and checked
// apart from the game, so the reader can be fuzzed on its own.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/DateTime.h"
#include "engine/Json.h"
#include "services/SimulatedAdSettings.h"

namespace cli {

// What a script may ask for: a few steps to days of play, never more than memory or the clock holds.
inline constexpr std::size_t kMaxScriptBytes = 16U << 20U;
inline constexpr std::size_t kMaxSteps = 1'000'000;
inline constexpr std::size_t kMaxPrints = 10'000;
inline constexpr double kMaxAdvanceFrames = 100'000'000;
inline constexpr double kMaxWaitSeconds = 100.0 * 365 * 24 * 3600;

struct ScriptSettings {
    std::uint32_t seed = 1;
    engine::DateTime clock;
    double fps = 60;
    // Past the first-run tutorial unless the script says otherwise.
    int tutorial = 8;
    SimulatedAdSettings ads;
    // The local time the time server answers with, always the same moment; none: it never
    // answers, so the daily features learn no date.
    std::optional<engine::DateTime> serverTime;
};

// The whole text of a file; refused (std::invalid_argument) past the size a script may be.
std::string ReadFile(const std::filesystem::path& file);

// The settings of a script object (an empty object for a bare list of steps); throws
// std::invalid_argument naming the field and what is wrong with it.
ScriptSettings ReadScriptSettings(const engine::Json& script);

// The time server's answer a script gives under `key` of `object`: a local "yyyy-MM-dd HH:mm:ss"
// or null (no answer); throws std::invalid_argument naming `key` for anything else.
std::optional<engine::DateTime> ReadServerTime(const engine::Json& object, const char* key);

// Seconds since 1970-01-01 00:00:00 UTC of a local date-time, in the time zone the process runs in.
double UnixSecondsOfLocal(const engine::DateTime& local);

// The steps of a parsed script (the script itself when it is a bare list); throws
// std::invalid_argument when there are none or too many.
const engine::Json& ScriptSteps(const engine::Json& script);

} // namespace cli
