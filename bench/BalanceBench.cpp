// What a designer waits for: the built-in player's day of four 30-minute visits on the game's own
// balance (`orefall balance --days 1`).
#include <benchmark/benchmark.h>

#include "cli/BalancePlayer.h"
#include "core/MineLayoutLoader.h"
#include "core/SettingLoader.h"

namespace {

void BalanceDayOfVisits(benchmark::State& state) {
    const auto setting = LoadSetting(OREFALL_SOURCE_DIR "/data/setting.json");
    const auto layout = LoadMineLayout(OREFALL_SOURCE_DIR "/data/scenes/game.json");
    cli::balance::Options options;
    options.days = 1;
    for (auto _ : state) {
        const auto outcome = cli::balance::Play({setting, layout}, options);
        benchmark::DoNotOptimize(outcome.purchases.size());
    }
}
BENCHMARK(BalanceDayOfVisits)->Unit(benchmark::kMillisecond);

} // namespace
