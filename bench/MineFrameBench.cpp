// What one frame of a busy main mine costs: every shaft's miners, the elevator and all
// transporters working under managers, from 5 to 30 shafts.
#include <memory>

#include <benchmark/benchmark.h>

#include "core/Controller.h"
#include "core/Database.h"
#include "core/GameApp.h"
#include "core/MineLayoutLoader.h"
#include "core/Model.h"
#include "core/SettingLoader.h"
#include "engine/AudioPlayer.h"
#include "engine/DateTime.h"
#include "engine/MemoryStore.h"
#include "engine/Random.h"
#include "engine/ScriptedTextRequest.h"

namespace {

// A mine of `shafts` shafts at level 120 (every milestone miner hired), elevator and warehouse
// at level 600, and a manager on every station.
Database::Data BusyMine(const Setting& setting, const MineLayout& layout, int shafts) {
    engine::SeededRandom random(1);
    Model model(setting, random);
    Database::Data data;
    data.cash = 1e12;
    data.Initialize();
    auto& mine = data.mine[0];
    float walk = layout.shaft.exploitedPoint.x - layout.shaft.gatheringPoint.x;
    for (int floor = 0; floor < shafts; ++floor) {
        mine.mineShaft.push_back(model.GetMineShaftProperty(walk, floor, 1, 119, 1.0F));
        Profile manager;
        manager.assign = true;
        manager.position = Position::MineShaft;
        manager.floor = floor;
        manager.experience = Experience::Junior;
        mine.profile.push_back(manager);
    }
    mine.elevator = model.GetElevatorProperty(setting.mineShaft.mineShaftOffset * static_cast<float>(shafts), 1, 599);
    mine.warehouse =
        model.GetWarehouseProperty(layout.warehouse.gatheringPoint.x - layout.warehouse.exploitedPoint.x, 1, 599);
    for (auto position : {Position::Elevator, Position::Warehouse}) {
        Profile manager;
        manager.assign = true;
        manager.position = position;
        manager.experience = Experience::Junior;
        mine.profile.push_back(manager);
    }
    mine.fenceIndex = 100; // no barrier in the way
    return data;
}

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

} // namespace
