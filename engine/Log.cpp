/*
 * Hands a log line to the installed sink, or prints it tagged on standard error when there is
 * none.
 */
#include "engine/Log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {
LogSink& Sink() {
    static LogSink sink;
    return sink;
}
} // namespace

LogSink SetLogSink(LogSink sink) { return std::exchange(Sink(), std::move(sink)); }

void Log(LogLevel level, std::string_view message) {
    if (Sink()) {
        Sink()(level, message);
        return;
    }
    const char* tag = level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warning" : "info";
    // The explicit length is needed because a string_view may lack a terminator.
    std::fprintf(stderr, "orefall %s: %.*s\n", tag, static_cast<int>(message.size()), message.data());
}

} // namespace engine
