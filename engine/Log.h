#pragma once
// The game's log: one line per event on standard error, or into a sink a test or the front-end
// installs to show problems to the player.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

// Replaces where log lines go; an empty sink restores standard error. Returns the previous sink.
LogSink SetLogSink(LogSink sink);
void Log(LogLevel level, std::string_view message);

} // namespace engine
