// What the update of a busy 30-shaft mine costs against a bare loop that moves as many workers,
// and how fast the mine plays headless (game-seconds per CPU-second).
#include <cstddef>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BusyMine.h"

#include "core/Database.h"
#include "core/MineLayoutLoader.h"
#include "core/SettingLoader.h"
#include "engine/AudioPlayer.h"
#include "engine/DateTime.h"
#include "engine/Geometry.h"
#include "engine/MemoryStore.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/ScriptedTextRequest.h"
#include "game/Controller.h"
#include "game/GameApp.h"
#include "mine/Elevator.h"
#include "mine/MineShaft.h"
#include "mine/Warehouse.h"

namespace {

constexpr int kShafts = 30;
constexpr double kFrame = 1.0 / 60;

// A started 30-shaft mine with every worker under way.
struct RunningMine {
    Setting setting = LoadSetting(OREFALL_SOURCE_DIR "/data/setting.json");
    MineLayout layout = LoadMineLayout(OREFALL_SOURCE_DIR "/data/scenes/game.json");
    engine::ManualClock clock;
    engine::MemoryStore store;
    engine::SeededRandom random{7};
    engine::ScriptedTextRequest request;
    engine::RecordingAudioPlayer audio;
    std::unique_ptr<GameApp> app;

    RunningMine() {
        store.SetInt("Tutorial", 8);
        store.SetText(Database::kDefaultDataName, Database::ToText(BusyMine(setting, layout, kShafts)));
        app = std::make_unique<GameApp>(GameApp::Services{clock, store, random, &request, audio}, setting, layout);
        app->Start();
        for (int frame = 0; frame < 60 * 20; ++frame)
            app->Step(kFrame);
    }

    std::size_t Workers() {
        Controller& game = *app->MainController();
        std::size_t count = 1 + game.GetWarehouse().transporterList.size();
        for (const auto& shaft : game.MineShafts())
            count += shaft->Miners().size();
        return count;
    }
};

// One frame of the mine's update.
void MineUpdate(benchmark::State& state) {
    RunningMine mine;
    if (!mine.app->MainController()) state.SkipWithError("the mine did not start");
    for (auto _ : state) {
        mine.app->Step(kFrame);
        if (mine.audio.calls.size() > 4096) mine.audio.calls.clear();
    }
    state.counters["workers"] = static_cast<double>(mine.Workers());
}
BENCHMARK(MineUpdate)->Unit(benchmark::kMicrosecond);

// The reference: a plain loop stepping as many walkers back and forth, each frame.
void MineUpdateBareLoop(benchmark::State& state) {
    const std::size_t workers = RunningMine().Workers();
    struct Walker {
        engine::Vector3 position;
        engine::Vector3 target;
        float speed;
    };
    std::vector<Walker> walkers;
    for (std::size_t i = 0; i < workers; ++i)
        walkers.push_back({{0, -static_cast<float>(i), 0},
                           {3.0F + static_cast<float>(i % 5), -static_cast<float>(i), 0},
                           1.0F + static_cast<float>(i % 3)});
    for (auto _ : state) {
        for (Walker& walker : walkers) {
            walker.position = engine::MoveTowards(walker.position, walker.target,
                                                  static_cast<float>(kFrame * static_cast<double>(walker.speed)));
            if (walker.position == walker.target) walker.target.x = walker.target.x > 0 ? 0 : 4;
        }
        benchmark::DoNotOptimize(walkers.data());
    }
    state.counters["workers"] = static_cast<double>(workers);
}
BENCHMARK(MineUpdateBareLoop)->Unit(benchmark::kMicrosecond);

// A minute of game time played headless, frame by frame (argument 0), or as `orefall simulate`
// and `orefall balance` play an "advance" step at 60 fps (argument 1): the waits and walks worked
// out ahead, and the frames in which every one of them sleeps passed over but for the per-frame
// callbacks.
void MineFastForward(benchmark::State& state) {
    RunningMine mine;
    constexpr int kSeconds = 60;
    engine::Scheduler& scheduler = mine.app->Scenes().Current()->GetScheduler();
    scheduler.PlanAhead(state.range(0) != 0);
    for (auto _ : state) {
        for (int frame = 0; frame < kSeconds * 60; ++frame)
            mine.app->Step(kFrame);
        if (mine.audio.calls.size() > 4096) mine.audio.calls.clear();
    }
    scheduler.PlanAhead(false);
    state.counters["game_s_per_cpu_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(MineFastForward)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
