#pragma once
// The analytics service of the desktop game: events go to a file of JSON lines beside the saves.

#include <cstdint>
#include <filesystem>

#include "services/AnalyticsSink.h"

namespace engine {
class Clock;
} // namespace engine

// Appends each event as one JSON line {"time", "name", "parameters"} to a file, and keeps the
// file small by moving it aside (one older file is kept) before it would grow past its limit.
class FileAnalyticsSink final : public AnalyticsSink {
public:
    static constexpr std::uintmax_t kDefaultMaxBytes = std::uintmax_t{1024} * 1024;

    // The file and its folder are created on the first event. Throws std::invalid_argument for an
    // empty path or a zero limit.
    FileAnalyticsSink(std::filesystem::path file, const engine::Clock& clock,
                      std::uintmax_t maxBytes = kDefaultMaxBytes);

    // "analytics.jsonl" in the folder of the saves (engine::SqliteStore::DefaultPath()'s folder).
    // Throws std::runtime_error when there is no per-user data folder.
    static std::filesystem::path DefaultPath();

    // A line that cannot be written is reported in the game's log (once until writing works
    // again) and dropped.
    void Log(std::string_view name, const Parameters& parameters) override;

    const std::filesystem::path& File() const { return file; }
    // Where the previous file goes when the current one is full: "<file>.1".
    std::filesystem::path RotatedFile() const;
    std::uintmax_t MaxBytes() const { return maxBytes; }

private:
    // Moves a file that the line would push past the limit aside; false when that failed.
    bool MakeRoomFor(std::uintmax_t lineBytes, std::string& problem);

    std::filesystem::path file;
    const engine::Clock& clock;
    std::uintmax_t maxBytes;
    bool failing = false;
};
