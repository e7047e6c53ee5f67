/*
 * Counts play time on each frame and, once a minute, checks for a full hour and writes the count
 * down. BackUp can also be called directly for other kinds.
 */
#include "game/BackupSchedule.h"

#include <exception>

#include <fmt/format.h>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"

// The member store must stay declared before played, which reads it here; a negative saved count
// starts at 0.
BackupSchedule::BackupSchedule(engine::Scheduler& scheduler, SaveBackups& backups_, engine::KeyValueStore& store_,
                               std::function<void()> storeGame_)
    : backups(backups_), store(store_), storeGame(std::move(storeGame_)),
      played(static_cast<double>(std::max<std::int64_t>(0, store.GetInt(kPlayedKey, 0)))),
      frame(scheduler.AddFrameCallback([this](double delta) { Frame(delta); })) {}

void BackupSchedule::BackUp(SaveBackups::Kind kind) {
    try {
        storeGame();
        backups.Make(kind);
    } catch (const std::exception& e) {
        engine::Log(engine::LogLevel::Error, fmt::format("the game could not be backed up: {}", e.what()));
    }
}

void BackupSchedule::Frame(double delta) {
    played += delta;
    sinceTally += delta;
    if (sinceTally < kTally) return;
    sinceTally = 0;
    try {
        // A hair's allowance: an hour of frames adds up to a little less than 3600 in floating point.
        if (played >= kEvery - 1e-3) {
            // BackUp catches std::exception itself, so the count starts over after a failed backup
            // too and the next hourly try comes an hour later.
            BackUp(SaveBackups::Kind::Hourly);
            played = 0;
        }
        store.SetInt(kPlayedKey, static_cast<std::int64_t>(played));
    } catch (const std::exception& e) {
        engine::Log(engine::LogLevel::Warning, fmt::format("the play time could not be written: {}", e.what()));
    }
}
