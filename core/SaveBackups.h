#pragma once
// The backups of the whole game, kept in the store beside it under "Backup <kind> <time>": one
// every hour of play (the first of each day is kept as the day's too), one at every prestige, and
// one of the game that was playing whenever a backup or an imported game replaces it. Each kind
// keeps only its newest few, so the backups never grow without bound; each one is written in one
// transaction with the removal of the oldest.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/SaveArchive.h"

namespace engine {
class Clock;
class KeyValueStore;
} // namespace engine

class SaveBackups {
public:
    enum class Kind { Hourly = 0, Daily = 1, Prestige = 2, Replaced = 3 };
    // How many of each kind are kept: the last 6 hours, 3 days, 3 prestiges and 3 replaced games.
    static constexpr std::array<std::size_t, 4> kKept = {6, 3, 3, 3};
    static std::string_view KindName(Kind kind);

    // What the restore screen shows of one backup.
    struct Entry {
        std::string key;
        Kind kind = Kind::Hourly;
        std::string made;
        std::string mine;
        double cash = 0;
        std::int32_t prestiges = 0;
    };

    SaveBackups(engine::KeyValueStore& store, const engine::Clock& clock, std::string dataName);

    // Backs up the game as the store holds it now; nothing when no game is saved yet. An hourly
    // backup is the day's backup too when the day has none. Returns the key written, or empty.
    // Throws what the store throws when it cannot be written.
    std::string Make(Kind kind);
    // Every readable backup, newest first.
    std::vector<Entry> List() const;

    // Replaces the game by the backup under `key`, or by an exported line, after keeping the game
    // being replaced as a backup; all in one transaction, so a failure changes nothing. The
    // replaced main save also becomes the previous copy. Throws SaveArchiveError when the backup
    // or the line is not a whole game (nothing is changed then).
    void Restore(const std::string& key);
    void Import(std::string_view line);
    // The game as the store holds it now, as one line.
    std::string Export() const;

private:
    void Replace(const SaveArchive& archive);
    // Adds the writing of `archive` as a backup of `kind`, with the removal of the oldest past the
    // limit, to `changes`; `written` is the key.
    std::string AddBackup(Kind kind, const std::string& line, std::vector<engine::StoreChange>& changes,
                          const std::vector<std::string>& keys) const;

    engine::KeyValueStore& store;
    const engine::Clock& clock;
    std::string dataName;
};
