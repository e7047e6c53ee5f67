#include "app/GameWindow.h"

#include <chrono>
#include <ctime>

#include <SDL.h>
#include <fmt/format.h>

#include "app/SdlWindow.h"
#include "app/TerminationSignals.h"
#include "game/GameApp.h"
#include "game/GameScene.h"
#include "modes/MissionScene.h"
#include "view/KeyBindings.h"
#include "view/PopupsView.h"

namespace app {

namespace {

// CPU time of this thread, so the figures leave out the audio and network threads.
double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

} // namespace

std::string FrameStats::Report() const {
    if (frames == 0) return "no frames drawn";
    const double perFrame = 1000.0 / static_cast<double>(frames);
    return fmt::format("{} frames, {} game steps: update {:.3f} ms/frame ({:.3f} ms/step), layout {:.3f} ms/frame, "
                       "draw {:.3f} ms/frame",
                       frames, steps, stepSeconds * perFrame,
                       steps ? stepSeconds * 1000.0 / static_cast<double>(steps) : 0.0, layoutSeconds * perFrame,
                       drawSeconds * perFrame);
}

GameWindow::GameWindow(SdlWindow& window_, GameApp& app_, const std::filesystem::path& fontDir)
    : window(window_), app(app_), stage(app_), renderer(window_.Renderer(), fontDir) {
    // The mine's quit question ends the application through the window.
    stage.onMineOpened = [this](GameScene& scene) { scene.graphic.quitApplication = [this] { RequestClose(); }; };
    stage.onMissionOpened = [this](mission::Scene& scene) {
        scene.graphic.quitApplication = [this] { RequestClose(); };
    };
    // The mine's popups are drawn over it, in `orefall play` and in screenshots alike.
    stage.SetMineOverlays(&PopupsView::Overlays);
}

void GameWindow::RequestClose() {
    if (closed) return;
    closed = true;
    app.Quit();
}

ViewPoint GameWindow::ToLogical(ViewPoint pixels) const {
    const Letterbox box = window.Box(ViewStage::kWidth, ViewStage::kHeight);
    return {box.ToLogicalX(pixels.x), box.ToLogicalY(pixels.y)};
}

void GameWindow::Minimize(bool value) {
    if (value == minimized) return;
    minimized = value;
    app.Pause(value);
    // The time in the background is the game's to charge, from its save, not the loop's to replay.
    clock.Reset();
}

bool GameWindow::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: closed = true; break;
    case SDL_APP_WILLENTERBACKGROUND: Minimize(true); break;
    case SDL_APP_DIDENTERFOREGROUND: Minimize(false); break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: closed = true; break;
        case SDL_WINDOWEVENT_MINIMIZED: Minimize(true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: Minimize(false); break;
        default: break;
        }
        break;
    case SDL_KEYDOWN: {
        const SDL_Keycode key = event.key.keysym.sym;
        if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
            if (onBack && !event.key.repeat) onBack();
        } else if (key == SDLK_F11 ||
                   ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT))) {
            if (!event.key.repeat) window.ToggleFullscreen();
        } else if ((event.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) == 0) {
            // Held arrows and page keys repeat, as a held wheel would; a held letter taps once.
            const std::string_view name = SDL_GetKeyName(key);
            const KeyBinding* binding = FindKeyBinding(name);
            if (binding && (!event.key.repeat || binding->kind == KeyBinding::Kind::Scroll)) stage.Key(name);
        }
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches arrive as finger events too; their mouse copies would tap twice.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
        {
            const ViewPoint at = ToLogical(
                window.WindowToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                stage.PointerDown(at.x, at.y);
            } else {
                stage.PointerUp(at.x, at.y);
            }
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        {
            const ViewPoint at = ToLogical(
                window.WindowToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            stage.PointerMove(at.x, at.y);
        }
        break;
    case SDL_MOUSEWHEEL: {
        float notches = event.wheel.preciseY;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        stage.Wheel(notches);
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const auto id = static_cast<std::int64_t>(event.tfinger.fingerId);
        if (event.type == SDL_FINGERDOWN && finger < 0) finger = id;
        if (id != finger) break;
        const ViewPoint at = ToLogical(window.TouchToPixels(event.tfinger.x, event.tfinger.y));
        if (event.type == SDL_FINGERDOWN) {
            stage.PointerDown(at.x, at.y);
        } else if (event.type == SDL_FINGERMOTION) {
            stage.PointerMove(at.x, at.y);
        } else {
            stage.PointerUp(at.x, at.y);
            finger = -1;
        }
        break;
    }
    default: break;
    }
    if (closed) app.Quit();
    return !closed;
}

void GameWindow::StepOnce() {
    const double start = CpuSeconds();
    app.Step(clock.Step());
    stage.Update(static_cast<float>(clock.Step()));
    presentationTime += clock.Step();
    stats.stepSeconds += CpuSeconds() - start;
    ++stats.steps;
}

void GameWindow::Advance(double realSeconds) {
    if (minimized || closed) return;
    const int steps = clock.Advance(realSeconds);
    for (int i = 0; i < steps; ++i)
        StepOnce();
}

void GameWindow::Draw() {
    const double start = CpuSeconds();
    stage.Build(presentationTime);
    const double built = CpuSeconds();
    renderer.Draw(stage.Tree(), window.Box(ViewStage::kWidth, ViewStage::kHeight));
    const double drawn = CpuSeconds();
    stats.layoutSeconds += built - start;
    stats.drawSeconds += drawn - built;
    ++stats.frames;
}

void GameWindow::Present() { SDL_RenderPresent(window.Renderer()); }

void GameWindow::Run() {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    SDL_Event event;
    CatchTerminationSignals();
    while (!closed) {
        // A signal from outside closes the game as the close button does: it stores itself.
        if (TerminationSignal() != 0) break;
        if (minimized) {
            // Nothing to step or draw in the background: sleep until the window comes back.
            if (SDL_WaitEventTimeout(&event, 250)) HandleEvent(event);
            last = Clock::now();
            continue;
        }
        while (!closed && SDL_PollEvent(&event))
            HandleEvent(event);
        if (closed) break;
        const auto now = Clock::now();
        Advance(std::chrono::duration<double>(now - last).count());
        last = now;
        if (minimized) continue;
        Draw();
        Present();
        // A present that does not wait for the display (no vsync, or a fast monitor) would
        // spin the loop; drawing more often than the game steps shows nothing new.
        const auto spent = Clock::now() - now;
        const auto frame = std::chrono::microseconds(16'000);
        if (spent < frame)
            SDL_Delay(
                static_cast<Uint32>(std::chrono::duration_cast<std::chrono::milliseconds>(frame - spent).count()));
    }
    app.Quit();
}

} // namespace app
