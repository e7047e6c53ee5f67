// What storing a late game costs: three mines of 30 shafts, 60 managers and 50 item stacks,
// written whole as one JSON document into the save store.
#include <filesystem>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "core/Database.h"
#include "engine/DateTime.h"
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

void SetDataInMemory(benchmark::State& state) {
    engine::MemoryStore store;
    engine::ManualClock clock;
    Database db(store, clock);
    const auto data = LateGame();
    for (auto _ : state)
        db.SetData(data);
    state.counters["bytes"] = static_cast<double>(Database::ToText(data).size());
}
BENCHMARK(SetDataInMemory);

void SetDataToSqliteFile(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / ("orefall-bench-" + std::to_string(::getpid()));
    {
        engine::SqliteStore store(dir / "save.db");
        engine::ManualClock clock;
        Database db(store, clock);
        const auto data = LateGame();
        for (auto _ : state)
            db.SetData(data);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(SetDataToSqliteFile)->Unit(benchmark::kMillisecond);

} // namespace
