// What one frame of the window costs for a full 30-shaft mine with a manager on every station:
// the game's step, laying out the view tree and drawing it (software renderer, off screen), each
// apart, beside an empty frame (clear and present) of the same size.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "bench/BusyMine.h"

#include "app/SdlWindow.h"
#include "app/ViewRenderer.h"
#include "core/Database.h"
#include "core/MineLayoutLoader.h"
#include "core/Model.h"
#include "core/SettingLoader.h"
#include "engine/AudioPlayer.h"
#include "engine/DateTime.h"
#include "engine/MemoryStore.h"
#include "engine/Random.h"
#include "engine/ScriptedTextRequest.h"
#include "features/WorldMap.h"
#include "game/Controller.h"
#include "game/GameApp.h"
#include "ui/FlyCam.h"
#include "view/MineView.h"
#include "view/PopupsView.h"
#include "view/ViewStage.h"

namespace {

// Argument 0 draws with the software renderer, 1 with the graphics card's (where the off-screen
// driver has one; the label says which renderer ran).
app::WindowOptions Offscreen(bool software, int width = 540, int height = 960) {
    app::WindowOptions options;
    options.width = width;
    options.height = height;
    options.offscreen = true;
    options.software = software;
    options.vsync = false;
    return options;
}

// The busy mine in its window, every worker under way, the camera `depth` world units below
// the top (0 shows the surface and the first shafts; 12 only shafts, the most workers at once),
// drawn by the software renderer or the graphics card's, with the HUD and popups over it as the
// window has them.
class Fixture {
public:
    Fixture(float depth, bool software, int width = 540, int height = 960)
        : setting(LoadSetting(OREFALL_SOURCE_DIR "/data/setting.json")),
          layout(LoadMineLayout(OREFALL_SOURCE_DIR "/data/scenes/game.json")),
          window(Offscreen(software, width, height)), renderer(window.Renderer(), OREFALL_FONT_DIR),
          app({clock, store, random, &request, audio}, setting, layout), stage(app) {
        store.SetInt("Tutorial", 8);
        store.SetText(Database::kDefaultDataName, Database::ToText(BusyMine(setting, layout, 30)));
        stage.SetMineOverlays(&PopupsView::Overlays);
        app.Start();
        for (int frame = 0; frame < 60 * 20; ++frame)
            Step();
        stage.Build(0);
        stage.Camera().position.y -= depth;
    }
    void Step() {
        app.Step(1.0 / 60);
        stage.Update(1.0F / 60);
        if (audio.calls.size() > 4096) audio.calls.clear();
    }
    void Draw() { renderer.Draw(stage.Tree(), window.Box(ViewStage::kWidth, ViewStage::kHeight)); }

    Setting setting;
    MineLayout layout;
    engine::ManualClock clock;
    engine::MemoryStore store;
    engine::SeededRandom random{7};
    engine::ScriptedTextRequest request;
    engine::RecordingAudioPlayer audio;
    app::SdlWindow window;
    app::ViewRenderer renderer;
    GameApp app;
    ViewStage stage;
};

// Seconds of a clear and present of the window, the least a frame can cost.
double EmptyFrameSeconds(SDL_Renderer* renderer) {
    constexpr int kFrames = 300;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) {
        SDL_SetRenderDrawColor(renderer, 30, 20, 14, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kFrames;
}

// Times the loop of `state` running `frame`, and sets the counter "x_empty" to how many empty
// frames of the same window one of them costs.
template <typename Frame> void AgainstEmpty(benchmark::State& state, SDL_Renderer* renderer, Frame&& frame) {
    const double empty = EmptyFrameSeconds(renderer);
    std::int64_t frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        frame();
        ++frames;
    }
    const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (frames > 0 && empty > 0) state.counters["x_empty"] = spent / static_cast<double>(frames) / empty;
    state.counters["empty_us"] = empty * 1e6;
}

void WindowEmptyFrame(benchmark::State& state) {
    app::SdlWindow window(Offscreen(state.range(0) == 0));
    for (auto _ : state) {
        SDL_SetRenderDrawColor(window.Renderer(), 30, 20, 14, 255);
        SDL_RenderClear(window.Renderer());
        SDL_RenderPresent(window.Renderer());
    }
    state.SetLabel(window.RendererName());
}
BENCHMARK(WindowEmptyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void WindowMineUpdate(benchmark::State& state) {
    Fixture mine(static_cast<float>(state.range(0)), true);
    for (auto _ : state)
        mine.Step();
}
BENCHMARK(WindowMineUpdate)->Arg(0)->Unit(benchmark::kMicrosecond);

void WindowMineLayout(benchmark::State& state) {
    Fixture mine(static_cast<float>(state.range(0)), true);
    double time = 0;
    for (auto _ : state)
        mine.stage.Build(time += 1.0 / 60);
    state.counters["nodes"] = static_cast<double>(mine.stage.Tree().Size());
}
BENCHMARK(WindowMineLayout)->Arg(0)->Arg(12)->Unit(benchmark::kMicrosecond);

void WindowMineDraw(benchmark::State& state) {
    Fixture mine(static_cast<float>(state.range(1)), state.range(0) == 0);
    mine.stage.Build(1);
    for (auto _ : state) {
        mine.Draw();
        SDL_RenderPresent(mine.window.Renderer());
    }
    state.counters["triangles"] = static_cast<double>(mine.renderer.Triangles());
    state.SetLabel(mine.window.RendererName());
}
BENCHMARK(WindowMineDraw)->Args({0, 0})->Args({0, 12})->Args({1, 0})->Args({1, 12})->Unit(benchmark::kMicrosecond);

// A live frame of the software renderer: the game steps, the view is laid out and drawn with every
// worker moving, so poses the picture cache has not seen cost a drawing; the reference is the
// same frame with nothing moving. The counters show what the picture cache holds at the end.
void WindowMineLiveFrame(benchmark::State& state) {
    const bool moving = state.range(0) != 0;
    Fixture mine(12, true);
    double time = 1;
    for (auto _ : state) {
        if (moving) mine.Step();
        mine.stage.Build(moving ? (time += 1.0 / 60) : time);
        mine.Draw();
        SDL_RenderPresent(mine.window.Renderer());
    }
    state.counters["looks"] = static_cast<double>(mine.renderer.Looks().Cached());
    state.counters["look_MiB"] = static_cast<double>(mine.renderer.Looks().Bytes()) / (1024.0 * 1024.0);
    state.SetLabel(moving ? "moving" : "still");
}
BENCHMARK(WindowMineLiveFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// A frame of the software renderer at 540x960 and 1080x1920 (argument 1: 0 or 1), the view laid
// out and drawn: settled (argument 0 is 0: nothing moves, what stays put comes from the still
// picture) or live (1: the game steps, every worker moves), against an empty frame.
void WindowMineFrame(benchmark::State& state) {
    const bool moving = state.range(0) != 0;
    const bool large = state.range(1) != 0;
    Fixture mine(12, true, large ? 1080 : 540, large ? 1920 : 960);
    double time = 1;
    auto frame = [&] {
        if (moving) mine.Step();
        mine.stage.Build(moving ? (time += 1.0 / 60) : time);
        mine.Draw();
        SDL_RenderPresent(mine.window.Renderer());
    };
    // Long enough for what stays put to settle into the still picture.
    for (int i = 0; i < 90; ++i)
        frame();
    const std::size_t redraws = mine.renderer.Still().Redraws();
    const std::size_t looks = mine.renderer.Looks().Drawn();
    const std::size_t texts = mine.renderer.Texts().Rasterized();
    AgainstEmpty(state, mine.window.Renderer(), frame);
    const auto perFrame = [&](std::size_t count) {
        return benchmark::Counter(static_cast<double>(count), benchmark::Counter::kAvgIterations);
    };
    state.counters["still_redraws"] = static_cast<double>(mine.renderer.Still().Redraws() - redraws);
    state.counters["new_looks"] = perFrame(mine.renderer.Looks().Drawn() - looks);
    state.counters["new_texts"] = perFrame(mine.renderer.Texts().Rasterized() - texts);
    state.counters["kept"] = static_cast<double>(mine.renderer.Still().Kept());
    state.counters["nodes"] = static_cast<double>(mine.stage.Tree().Size());
    state.SetLabel(std::string(moving ? "live " : "settled ") + (large ? "1080x1920" : "540x960"));
}
BENCHMARK(WindowMineFrame)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMicrosecond);

// The world map open over the busy mine: its layout and its draw with the software renderer.
void WindowMapFrame(benchmark::State& state) {
    Fixture mine(0, true);
    if (WorldMap::instance) WorldMap::instance->OpenWorldMap();
    mine.Step();
    double time = 1;
    for (auto _ : state) {
        mine.stage.Build(time += 1.0 / 60);
        mine.Draw();
        SDL_RenderPresent(mine.window.Renderer());
    }
    state.counters["nodes"] = static_cast<double>(mine.stage.Tree().Size());
}
BENCHMARK(WindowMapFrame)->Unit(benchmark::kMicrosecond);

} // namespace
