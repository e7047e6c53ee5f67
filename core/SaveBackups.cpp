/*
 * Turns the stored game into one-line backups and puts such lines back in its place. Each path
 * that writes first collects its changes in a list and hands them to the store in one Apply, so
 * new backups, removals and a replacing game go in together. Restoring and importing both decode
 * the line first and then meet in Replace, which keeps the current game before overwriting it. The
 * prefix of a key is what marks a backup and its kind, so listing, trimming and restoring all
 * depend on it.
 */
#include "core/SaveBackups.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/Database.h"
#include "core/Enums.h"
#include "engine/DateTime.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"

namespace {

// Indexed by the value of Kind, so the order must follow the enum. The names are part of stored
// keys: after a renaming, older backups would no longer be listed, restored or trimmed.
constexpr std::array<std::string_view, 4> kKindNames = {"hourly", "daily", "prestige", "replaced"};

std::string Prefix(SaveBackups::Kind kind) {
    return fmt::format("Backup {} ", kKindNames[static_cast<std::size_t>(kind)]);
}

} // namespace

std::string_view SaveBackups::KindName(Kind kind) { return kKindNames[static_cast<std::size_t>(kind)]; }

SaveBackups::SaveBackups(engine::KeyValueStore& store_, const engine::Clock& clock_, std::string dataName_)
    : store(store_), clock(clock_), dataName(std::move(dataName_)) {}

std::string SaveBackups::AddBackup(Kind kind, const std::string& line, std::vector<engine::StoreChange>& changes,
                                   const std::vector<std::string>& keys) const {
    const std::string prefix = Prefix(kind);
    std::vector<std::string> kept;
    for (const std::string& key : keys)
        if (key.rfind(prefix, 0) == 0) kept.push_back(key);
    // Keys name their time, so they sort oldest first.
    std::sort(kept.begin(), kept.end());
    const std::size_t limit = kKept[static_cast<std::size_t>(kind)];
    // Leaves one fewer than the limit, so that the new backup fills it: with 6 hourly backups
    // kept, 0 + 6 <= 6 removes the oldest, 5 stay and the new one makes 6.
    for (std::size_t i = 0; i + limit <= kept.size(); ++i)
        changes.push_back({kept[i], {}});
    const std::string stamp = clock.Now().ToText();
    std::string key = prefix + stamp;
    // A second backup of one kind within the same second is named with " #2", then " #3", so it
    // does not overwrite the first.
    for (int n = 2; std::find(keys.begin(), keys.end(), key) != keys.end(); ++n)
        key = fmt::format("{}{} #{}", prefix, stamp, n);
    changes.push_back({key, line});
    return key;
}

std::string SaveBackups::Make(Kind kind) {
    if (!store.GetText(dataName)) return {};
    const std::string line = SaveArchive::Capture(store, clock.Now().ToText()).Encode();
    const std::vector<std::string> keys = store.Keys();
    std::vector<engine::StoreChange> changes;
    std::string key = AddBackup(kind, line, changes, keys);
    if (kind == Kind::Hourly) {
        // The first ten characters of the time are its date, so a daily backup made at any time
        // today matches.
        const std::string today = Prefix(Kind::Daily) + clock.Now().ToText().substr(0, 10);
        const bool dayKept =
            std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return k.rfind(today, 0) == 0; });
        if (!dayKept) AddBackup(Kind::Daily, line, changes, keys);
    }
    store.Apply(changes);
    engine::Log(engine::LogLevel::Info, fmt::format("backed up the game as \"{}\"", key));
    return key;
}

std::vector<SaveBackups::Entry> SaveBackups::List() const {
    std::vector<Entry> entries;
    for (const std::string& key : store.Keys()) {
        for (std::size_t k = 0; k < kKindNames.size(); ++k) {
            const Kind kind = static_cast<Kind>(k);
            if (key.rfind(Prefix(kind), 0) != 0) continue;
            // An unreadable backup is logged and left out, so it cannot hide the others. A main
            // save that is missing from the archive or is not text throws here too.
            try {
                const auto text = store.GetText(key);
                if (!text) throw SaveArchiveError("not a text");
                const SaveArchive archive = SaveArchive::Decode(*text, dataName);
                const Database::Data data = Database::FromText(std::get<std::string>(archive.entries.at(dataName)));
                Entry entry;
                entry.key = key;
                entry.kind = kind;
                entry.made = archive.made;
                entry.mine = std::string(enums::Name(static_cast<Mineral>(data.targetMine)));
                entry.cash = data.cash;
                for (const auto& mine : data.mine)
                    entry.prestiges += mine.resetCount;
                entries.push_back(std::move(entry));
            } catch (const std::exception& e) {
                engine::Log(engine::LogLevel::Warning,
                            fmt::format("the backup \"{}\" cannot be read: {}", key, e.what()));
            }
        }
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.made != b.made ? a.made > b.made : a.key > b.key; });
    return entries;
}

void SaveBackups::Replace(const SaveArchive& archive) {
    const std::vector<std::string> keys = store.Keys();
    std::vector<engine::StoreChange> changes;
    // Read before Apply overwrites it. With no current game there is nothing to keep, so neither a
    // backup nor a previous copy is written.
    const auto current = store.GetText(dataName);
    if (current) AddBackup(Kind::Replaced, SaveArchive::Capture(store, clock.Now().ToText()).Encode(), changes, keys);
    const auto replacing = archive.Replacing(store);
    changes.insert(changes.end(), replacing.begin(), replacing.end());
    if (current) changes.push_back({dataName + ".previous", *current});
    store.Apply(changes);
}

void SaveBackups::Restore(const std::string& key) {
    bool isBackup = false;
    for (std::size_t k = 0; k < kKindNames.size(); ++k)
        isBackup = isBackup || key.rfind(Prefix(static_cast<Kind>(k)), 0) == 0;
    // A key without a backup prefix is refused even if the store holds a text under it.
    const auto text = isBackup ? store.GetText(key) : std::nullopt;
    if (!text) throw SaveArchiveError(fmt::format("There is no backup \"{}\".", key));
    // The line is already decoded when Replace trims the backups, so restoring the oldest of three
    // replaced games works although its own key is removed.
    Replace(SaveArchive::Decode(*text, dataName));
    engine::Log(engine::LogLevel::Warning, fmt::format("restored the backup \"{}\"", key));
}

void SaveBackups::Import(std::string_view line) {
    Replace(SaveArchive::Decode(line, dataName));
    engine::Log(engine::LogLevel::Warning, "imported a saved game");
}

std::string SaveBackups::Export() const {
    if (!store.GetText(dataName)) throw SaveArchiveError("There is no saved game to export yet.");
    return SaveArchive::Capture(store, clock.Now().ToText()).Encode();
}
