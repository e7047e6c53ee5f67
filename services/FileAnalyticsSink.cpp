/*
 * Turns each event into one line of JSON and appends it to a file that is opened anew for every
 * event. The folder is created first, then a full file is moved aside, then the line is written; a
 * step that fails describes itself in a problem text and the event is dropped. One flag outlives
 * the call, so that a run of failures gives a single warning.
 */
#include "services/FileAnalyticsSink.h"

#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "engine/DateTime.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/SqliteStore.h"

FileAnalyticsSink::FileAnalyticsSink(std::filesystem::path file_, const engine::Clock& clock_, std::uintmax_t maxBytes_)
    : file(std::move(file_)), clock(clock_), maxBytes(maxBytes_) {
    if (file.empty()) throw std::invalid_argument("FileAnalyticsSink: the analytics file path is empty");
    if (maxBytes == 0) throw std::invalid_argument("FileAnalyticsSink: the size limit of the analytics file is zero");
}

std::filesystem::path FileAnalyticsSink::DefaultPath() {
    return engine::SqliteStore::DefaultPath().parent_path() / "analytics.jsonl";
}

std::filesystem::path FileAnalyticsSink::RotatedFile() const {
    auto rotated = file;
    // Appends to the name without a separator and keeps the extension: "analytics.jsonl" becomes
    // "analytics.jsonl.1".
    rotated += ".1";
    return rotated;
}

// With a limit of 100, a 90-byte file still takes a 10-byte line, while an 11-byte line moves the
// file aside first. An empty file is not moved, so a line longer than the whole limit is still
// written.
bool FileAnalyticsSink::MakeRoomFor(std::uintmax_t lineBytes, std::string& problem) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    // No file yet (or one we cannot measure, which the append below will report): nothing to move.
    if (error || size == 0 || size + lineBytes <= maxBytes) return true;
    // The rename replaces an earlier rotated file, which is why just one older file remains.
    std::filesystem::rename(file, RotatedFile(), error);
    if (error) {
        problem = fmt::format(R"(could not move "{}" aside to "{}": {})", file.string(), RotatedFile().string(),
                              error.message());
        return false;
    }
    return true;
}

void FileAnalyticsSink::Log(std::string_view name, const Parameters& parameters) {
    engine::Json line = engine::Json::object();
    line["time"] = clock.Now().ToText();
    line["name"] = std::string(name);
    engine::Json values = engine::Json::object();
    for (const auto& [key, value] : parameters)
        values[key] = value;
    line["parameters"] = std::move(values);
    // Texts that are not valid UTF-8 are written with replacement characters rather than lost.
    std::string text = line.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
    text += '\n';

    std::string problem;
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (error) {
        problem = fmt::format("could not create the folder \"{}\": {}", file.parent_path().string(), error.message());
    } else if (MakeRoomFor(text.size(), problem)) {
        // Binary mode keeps the line break one byte on every platform, so the file grows by
        // exactly the size given to MakeRoomFor.
        std::ofstream out(file, std::ios::binary | std::ios::app);
        if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Forces buffered bytes out now, so that a failed write shows in the stream's state before
        // the check below.
        out.flush();
        if (!out) problem = fmt::format("could not append to \"{}\"", file.string());
    }

    if (problem.empty()) {
        // A success rearms the warning for the next failure.
        failing = false;
    } else if (!failing) {
        failing = true;
        engine::Log(engine::LogLevel::Warning,
                    fmt::format("analytics event \"{}\" was dropped: {}", std::string(name), problem));
    }
}
