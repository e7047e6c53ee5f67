#pragma once
// The game in its window: the 60 Hz loop that steps the game, draws its frames and turns the
// window's events (pointer, keys, minimising, closing) into what the game understands.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "app/FixedStep.h"
#include "app/ViewRenderer.h"
#include "view/ViewStage.h"

class GameApp;
union SDL_Event;

namespace app {

class SdlWindow;

// CPU time spent per part of the frame, for `orefall play --frame-stats` and the benchmarks.
struct FrameStats {
    std::uint64_t frames = 0;
    std::uint64_t steps = 0;
    double stepSeconds = 0;   // GameApp::Step and the camera, all steps
    double layoutSeconds = 0; // building the view tree
    double drawSeconds = 0;   // drawing the tree into the renderer (not presenting)

    // One line of averages per frame in milliseconds.
    std::string Report() const;
};

// Drives one GameApp in one window. The game's state is only changed by its own steps and by the
// taps the pointer makes; drawing reads it.
class GameWindow {
public:
    // The window and the app must outlive this; fonts come from `fontDir`.
    GameWindow(SdlWindow& window, GameApp& app, const std::filesystem::path& fontDir);

    // Runs until the player closes the window; the game has quit (and stored itself) when this
    // returns.
    void Run();

    // The pieces of one pass of the loop, for tests and screenshots.
    // Handles one window event; false once the window is closing.
    bool HandleEvent(const SDL_Event& event);
    // Runs the game steps owed for `realSeconds` of real time.
    void Advance(double realSeconds);
    // Runs exactly one game step, whatever the real time.
    void StepOnce();
    // Lays out and draws the frame into the renderer (not yet presented).
    void Draw();
    void Present();
    // Closes the window at the end of the current pass of the loop, as the close button does.
    void RequestClose();

    ViewStage& Stage() { return stage; }
    const ViewRenderer& Renderer() const { return renderer; }
    const FrameStats& Stats() const { return stats; }
    bool Closed() const { return closed; }
    bool Minimized() const { return minimized; }

    // The back key (Escape, or a phone's back button). Set by the caller; nothing by default.
    std::function<void()> onBack;

private:
    void Minimize(bool value);
    ViewPoint ToLogical(ViewPoint pixels) const;

    SdlWindow& window;
    GameApp& app;
    ViewStage stage;
    ViewRenderer renderer;
    FixedStep clock;
    FrameStats stats;
    // The presentation clock: game steps run so far, in seconds.
    double presentationTime = 0;
    bool closed = false;
    bool minimized = false;
    // The finger that acts as the pointer, while one is down.
    std::int64_t finger = -1;
};

} // namespace app
