#pragma once
// The game's log lines kept while a test runs, so a test can check what it was told.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"

namespace testing_support {

// Takes the log over while alive, keeping every line (or only those of one level), and hands it
// back to the sink it had before.
class LogCapture {
public:
    explicit LogCapture(std::optional<engine::LogLevel> only = std::nullopt) {
        previous = engine::SetLogSink([this, only](engine::LogLevel level, std::string_view line) {
            if (!only || level == *only) lines.emplace_back(line);
        });
    }
    ~LogCapture() { engine::SetLogSink(previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines;

private:
    engine::LogSink previous;
};

} // namespace testing_support
