// What one cash change costs: every shaft, the elevator and the warehouse re-check how many
// levels the player can afford and what the chosen step would cost.
#include <benchmark/benchmark.h>

#include "core/Model.h"
#include "core/SettingLoader.h"
#include "engine/Random.h"

namespace {

void CashChangeChecks(benchmark::State& state) {
    const auto setting = LoadSetting(OREFALL_SOURCE_DIR "/data/setting.json");
    engine::SeededRandom random(1);
    Model model(setting, random);
    const int shafts = static_cast<int>(state.range(0));
    double cash = 1e9;
    for (auto _ : state) {
        cash *= 1.0000001;
        for (int floor = 0; floor < shafts; ++floor) {
            auto levels = model.GetMaxUpgradeLevel(cash, floor, 40 + floor, Position::MineShaft, 0);
            benchmark::DoNotOptimize(levels);
            benchmark::DoNotOptimize(model.GetUpgradePrice(floor, 40 + floor, 10, Position::MineShaft));
        }
        benchmark::DoNotOptimize(model.GetMaxUpgradeLevel(cash, 0, 120, Position::Elevator, 0));
        benchmark::DoNotOptimize(model.GetUpgradePrice(0, 120, 10, Position::Elevator));
        benchmark::DoNotOptimize(model.GetMaxUpgradeLevel(cash, 0, 120, Position::Warehouse, 0));
        benchmark::DoNotOptimize(model.GetUpgradePrice(0, 120, 10, Position::Warehouse));
    }
    state.SetItemsProcessed(state.iterations() * (shafts + 2));
}
BENCHMARK(CashChangeChecks)->Arg(30);

} // namespace
