// What storing a late game costs: three mines of 30 shafts, 60 managers and 50 item stacks,
// written whole as one JSON document into the save store, against SQLite writing the same two rows
// (the save and the copy before it) bare, with the same settings, in one transaction.
#include <filesystem>

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include "core/Database.h"
#include "engine/DateTime.h"
#include "engine/Json.h"
#include "engine/MemoryStore.h"
#include "engine/SqliteStore.h"

namespace {

Database::Data LateGame() {
    Database::Data d;
    d.cash = 1.234567e15;
    d.Initialize();
    d.mine.resize(3);
    for (auto& mine : d.mine) {
        mine.offline = "2026-12-23 01:02:03";
        for (int f = 0; f < 30; ++f)
            mine.mineShaft.push_back({f, 300 + f, 7, 12345.678, 987.65, 43210.5, 1234.5678, 1.2F});
        for (int p = 0; p < 20; ++p)
            mine.profile.push_back({p < 10, 1.5e9 * p, p, 300, 60, 3, 120, 0, "2026-12-23 00:00:00", Skill::MiningSpeed,
                                    Position::MineShaft, Experience::Executive});
        mine.elevator = {500, 1e9, 5e8, 1e8, 2e7, 3.5F};
        mine.warehouse = {500, 5, 1.5F, 1e8, 1e9, 3e7};
    }
    for (int i = 0; i < 50; ++i)
        d.itemList->push_back({ItemTYPE::BoostIncome, i, 3600, 2, 0, 0});
    return d;
}

std::filesystem::path BenchDir() {
    return std::filesystem::temp_directory_path() / ("orefall-bench-" + std::to_string(::getpid()));
}

// The text alone: what writing the record costs before any store sees it.
void SaveText(benchmark::State& state) {
    auto data = LateGame();
    for (auto _ : state) {
        data.cash += 1;
        benchmark::DoNotOptimize(Database::ToText(data));
    }
    state.counters["bytes"] = static_cast<double>(Database::ToText(data).size());
}
BENCHMARK(SaveText)->Unit(benchmark::kMicrosecond);

// The same text through the JSON document, as saves were written before.
void SaveTextThroughDocument(benchmark::State& state) {
    auto data = LateGame();
    for (auto _ : state) {
        data.cash += 1;
        benchmark::DoNotOptimize(engine::ToJson(data).dump());
    }
}
BENCHMARK(SaveTextThroughDocument)->Unit(benchmark::kMicrosecond);

void SetDataInMemory(benchmark::State& state) {
    engine::MemoryStore store;
    engine::ManualClock clock;
    Database db(store, clock);
    auto data = LateGame();
    for (auto _ : state) {
        // Every save differs from the one before, as in play.
        data.cash += 1;
        db.SetData(data);
    }
    state.counters["bytes"] = static_cast<double>(Database::ToText(data).size());
}
BENCHMARK(SetDataInMemory);

void SetDataToSqliteFile(benchmark::State& state) {
    const auto dir = BenchDir();
    {
        engine::SqliteStore store(dir / "save.db");
        engine::ManualClock clock;
        Database db(store, clock);
        auto data = LateGame();
        for (auto _ : state) {
            data.cash += 1;
            db.SetData(data);
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(SetDataToSqliteFile)->Unit(benchmark::kMillisecond);

// The reference: the two rows of a save, their text made beforehand, written by SQLite itself.
void RawSqliteWriteOfTheSameRows(benchmark::State& state) {
    const auto dir = BenchDir();
    std::filesystem::create_directories(dir);
    sqlite3* db = nullptr;
    sqlite3_open((dir / "raw.db").c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "CREATE TABLE IF NOT EXISTS entries("
                 "key TEXT PRIMARY KEY NOT NULL, text TEXT, integer INTEGER, kind INTEGER NOT NULL)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v3(db, "INSERT OR REPLACE INTO entries(key, text, integer, kind) VALUES (?1, ?2, NULL, 0)", -1,
                       SQLITE_PREPARE_PERSISTENT, &put, nullptr);
    const std::string text = Database::ToText(LateGame());
    const std::string keys[] = {std::string(Database::kDefaultDataName) + ".previous",
                                std::string(Database::kDefaultDataName)};
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const std::string& key : keys) {
            sqlite3_bind_text(put, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_text(put, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            sqlite3_step(put);
            sqlite3_reset(put);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(put);
    sqlite3_close(db);
    std::filesystem::remove_all(dir);
}
BENCHMARK(RawSqliteWriteOfTheSameRows)->Unit(benchmark::kMillisecond);

// The save store alone, over the same two rows: what it adds to SQLite.
void StoreOnlyTwoRows(benchmark::State& state) {
    const auto dir = BenchDir();
    {
        engine::SqliteStore store(dir / "store.db");
        const std::string text = Database::ToText(LateGame());
        const std::string keys[] = {std::string(Database::kDefaultDataName) + ".previous",
                                    std::string(Database::kDefaultDataName)};
        for (auto _ : state)
            store.SetTexts({{keys[0], text}, {keys[1], text}});
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(StoreOnlyTwoRows)->Unit(benchmark::kMillisecond);

} // namespace
