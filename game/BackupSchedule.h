#pragma once
// Makes the hourly backups of the game while it is played: the play time since the last one is
// counted across runs (kept in the store, written once a minute of play), and when an hour is full
// the game is stored and backed up. Prestige backups are asked for by the mine itself.

#include <cstdint>
#include <functional>

#include "core/SaveBackups.h"
#include "engine/Scheduler.h"

class BackupSchedule {
public:
    static constexpr double kEvery = 3600.0;
    // How often the play time counted is written down.
    static constexpr double kTally = 60.0;
    // Where the play time since the last hourly backup is kept (not part of the game itself).
    static constexpr const char* kPlayedKey = "Backup played";

    // `store` writes the running game to the store before a backup copies it.
    BackupSchedule(engine::Scheduler& scheduler, SaveBackups& backups, engine::KeyValueStore& store,
                   std::function<void()> storeGame);
    BackupSchedule(const BackupSchedule&) = delete;
    BackupSchedule& operator=(const BackupSchedule&) = delete;

    // Stores the game and backs it up now as `kind`; a store that cannot be written is logged and
    // the game plays on.
    void BackUp(SaveBackups::Kind kind);
    // Seconds of play counted towards the next hourly backup.
    double Played() const { return played; }

private:
    void Frame(double delta);

    SaveBackups& backups;
    engine::KeyValueStore& store;
    std::function<void()> storeGame;
    double played = 0;
    double sinceTally = 0;
    engine::FrameCallbackHandle frame;
};
