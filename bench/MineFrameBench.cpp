// What one frame of a busy main mine costs: every shaft's miners, the elevator and all
// transporters working under managers, from 5 to 30 shafts.
#include <filesystem>
#include <memory>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "bench/BusyMine.h"

#include "core/Database.h"
#include "core/MineLayoutLoader.h"
#include "core/Model.h"
#include "core/SettingLoader.h"
#include "engine/AudioPlayer.h"
#include "engine/DateTime.h"
#include "engine/MemoryStore.h"
#include "engine/Random.h"
#include "engine/ScriptedTextRequest.h"
#include "engine/SqliteStore.h"
#include "game/Controller.h"
#include "game/GameApp.h"

namespace {

void MineFrame(benchmark::State& state) {
    const auto setting = LoadSetting(OREFALL_SOURCE_DIR "/data/setting.json");
    const auto layout = LoadMineLayout(OREFALL_SOURCE_DIR "/data/scenes/game.json");
    engine::ManualClock clock;
    engine::MemoryStore store;
    engine::SeededRandom random(7);
    engine::ScriptedTextRequest request;
    engine::RecordingAudioPlayer audio;
    store.SetInt("Tutorial", 8);
    store.SetText(Database::kDefaultDataName,
                  Database::ToText(BusyMine(setting, layout, static_cast<int>(state.range(0)))));
    GameApp app({clock, store, random, &request, audio}, setting, layout);
    app.Start();
    // Start-up, then long enough for every worker to be on its way.
    for (int frame = 0; frame < 60 * 20; ++frame)
        app.Step(1.0 / 60);
    if (!app.MainController()) state.SkipWithError("the mine did not start");
    for (auto _ : state) {
        app.Step(1.0 / 60);
        // Keep the sound log from growing over millions of frames.
        if (audio.calls.size() > 4096) audio.calls.clear();
    }
    state.counters["shafts"] = static_cast<double>(state.range(0));
}
BENCHMARK(MineFrame)->Arg(5)->Arg(10)->Arg(20)->Arg(30)->Unit(benchmark::kMicrosecond);

// A frame of the 30-shaft mine in which the game stores itself into a save file (the autosave
// after a purchase): the frame and the whole store, with its wait for the disk.
void MineFrameWithStore(benchmark::State& state) {
    const auto setting = LoadSetting(OREFALL_SOURCE_DIR "/data/setting.json");
    const auto layout = LoadMineLayout(OREFALL_SOURCE_DIR "/data/scenes/game.json");
    const auto dir = std::filesystem::temp_directory_path() / ("orefall-bench-frame-" + std::to_string(::getpid()));
    {
        engine::ManualClock clock;
        engine::SqliteStore store(dir / "save.db");
        engine::SeededRandom random(7);
        engine::ScriptedTextRequest request;
        engine::RecordingAudioPlayer audio;
        store.SetInt("Tutorial", 8);
        store.SetText(Database::kDefaultDataName, Database::ToText(BusyMine(setting, layout, 30)));
        GameApp app({clock, store, random, &request, audio}, setting, layout);
        app.Start();
        for (int frame = 0; frame < 60 * 20; ++frame)
            app.Step(1.0 / 60);
        Controller* game = app.MainController();
        if (!game) state.SkipWithError("the mine did not start");
        for (auto _ : state) {
            game->StoreData();
            app.Step(1.0 / 60);
            if (audio.calls.size() > 4096) audio.calls.clear();
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(MineFrameWithStore)->Unit(benchmark::kMillisecond);

} // namespace
