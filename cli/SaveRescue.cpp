/*
 * Carries a game's text past a failed store by way of a file beside the save. WriteRescue puts the
 * text there, and RestoreRescue, on a later start, checks it, puts it into the store and renames
 * the file. Both find the file through RescuePath, so they must be given the same save path.
 */
#include "cli/SaveRescue.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include <fmt/format.h>

#include "core/Database.h"
#include "engine/DateTime.h"
#include "engine/Json.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"

namespace cli {

namespace {

// A rescue copy is one saved game; a file far larger is not one.
constexpr std::uintmax_t kMaxRescueBytes = std::uintmax_t{64} * 1024 * 1024;

} // namespace

// Appends to the whole file name and keeps the extension: "orefall.db" becomes
// "orefall.db.rescue.json".
std::filesystem::path RescuePath(const std::filesystem::path& save) {
    std::filesystem::path path = save;
    path += ".rescue.json";
    return path;
}

std::optional<std::string> WriteRescue(const std::filesystem::path& save, const std::string& text) {
    const std::filesystem::path target = RescuePath(save);
    std::filesystem::path partial = target;
    partial += ".partial";
    {
        // The inner block closes the stream before the rename, which some platforms refuse for an
        // open file. A failed write returns from here with any earlier rescue copy still in place.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) return fmt::format("could not write {}", partial.string());
    }
    std::error_code error;
    std::filesystem::rename(partial, target, error);
    if (error) return fmt::format("could not move {} to {}: {}", partial.string(), target.string(), error.message());
    return std::nullopt;
}

std::optional<std::string> RestoreRescue(const std::filesystem::path& save, engine::KeyValueStore& store,
                                         const engine::Clock& clock, const std::string& dataName) {
    const std::filesystem::path rescue = RescuePath(save);
    std::error_code error;
    // An error while looking counts as no rescue copy, so the start goes on without a message.
    if (!std::filesystem::is_regular_file(rescue, error)) return std::nullopt;
    const auto size = std::filesystem::file_size(rescue, error);
    std::string text;
    if (!error && size <= kMaxRescueBytes) {
        std::ifstream in(rescue, std::ios::binary);
        std::ostringstream read;
        read << in.rdbuf();
        text = read.str();
    }
    try {
        // A failed size query or an oversized file joins the path of unreadable text, so both give
        // the player the same kind of message.
        if (error || size > kMaxRescueBytes) throw engine::JsonError("", "not a saved game's size");
        // Parsed only as a check, with the result dropped. Text that does not parse throws before
        // the store has been touched.
        Database::FromText(text);
    } catch (const engine::JsonError& e) {
        return fmt::format("A rescue copy of your game could not be read ({}); it stays at {}.", e.what(),
                           rescue.string());
    }
    std::vector<std::pair<std::string, std::string>> rows;
    // With nothing stored under dataName there is no earlier game to keep, and only the rescued
    // row is written.
    if (auto current = store.GetText(dataName)) rows.emplace_back(dataName + ".previous", *current);
    rows.emplace_back(dataName, text);
    store.SetTexts(rows);
    std::string stamp = clock.Now().ToText();
    // Colons are not allowed in Windows file names, so "03:04" becomes "03-04".
    for (char& c : stamp)
        if (c == ' ' || c == ':') c = '-';
    std::filesystem::path used = save;
    used += ".rescued-" + stamp + ".json";
    // Moved only after SetTexts has returned, so the copy is still in its place if storing throws.
    // A failed rename does not undo the restore; it only leaves the new name out of the message.
    std::filesystem::rename(rescue, used, error);
    engine::Log(engine::LogLevel::Warning, fmt::format("took the rescue copy {} back into the save", rescue.string()));
    return fmt::format("Your game could not be stored when it last closed; the copy kept beside the save was "
                       "loaded{}.",
                       error ? "" : fmt::format(" (it is kept as {})", used.string()));
}

} // namespace cli
