#pragma once
// Everything the front-end shows of a running game, without a window: the screen of the scene
// that runs, the popups over it, the camera and its drag, and the pointer's taps.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "ui/Click.h"
#include "ui/ViewCamera.h"
#include "ui/ViewPointer.h"
#include "ui/ViewTree.h"

class FlyCam;
class GameApp;
class GameScene;
class MineView;
class MissionView;
class StationsView;
class ViewBuilder;

namespace engine {
class Scene;
}

namespace mission {
class Scene;
}

// Follows the app from scene to scene, lays out each frame and turns the pointer into taps and
// camera drags. The window only draws its tree and feeds it the pointer in logical pixels.
class ViewStage {
public:
    // The phone-like logical screen every layout is made for.
    static constexpr float kWidth = 540;
    static constexpr float kHeight = 960;

    // The popups of a main mine, built for each "Game" scene when it opens and drawn over it in
    // order; one that is Modal keeps the camera still.
    using MineOverlays = std::function<std::vector<std::unique_ptr<ViewBuilder>>(GameScene&)>;

    // The app must outlive the stage.
    explicit ViewStage(GameApp& app, float width = kWidth, float height = kHeight);
    ~ViewStage();
    ViewStage(const ViewStage&) = delete;
    ViewStage& operator=(const ViewStage&) = delete;

    void SetMineOverlays(MineOverlays factory) { mineOverlays = std::move(factory); }
    // Told each time a "Game" scene opens, after its view is built, so the front-end can hook
    // itself into the scene (how the scene ends the application, say).
    std::function<void(GameScene&)> onMineOpened;
    // The same for each visit of the daily mission mine ("Cheese"), which draws its own popups.
    std::function<void(mission::Scene&)> onMissionOpened;

    // One fixed frame of the presentation, after the game's own step: the camera follows the
    // pointer and eases toward its target.
    void Update(float deltaSeconds);
    // Lays out the frame to draw now; `time` is the presentation clock in seconds.
    void Build(double time);
    const ViewTree& Tree() const { return tree; }

    // The primary pointer, in logical pixels, against the frame last built.
    void PointerDown(float x, float y);
    void PointerMove(float x, float y);
    void PointerUp(float x, float y);
    // Mouse wheel notches, positive away from the player (the view goes up). Over an open popup
    // with a list it slides the list; otherwise it moves the camera.
    void Wheel(float notches);
    // A key of the keyboard, by the name the window gives it: taps the button it stands for, as a
    // tap at the button's middle would (nothing when that tap would reach something else), or
    // scrolls as the wheel does. False when the key does nothing now.
    bool Key(std::string_view name);

    ViewCamera& Camera() { return camera; }
    const ViewCamera& Camera() const { return camera; }
    // The camera drag of a mine, or nullptr while a scene without one runs.
    FlyCam* Fly() { return flyCam.get(); }
    // The main mine's view while "Game" runs, otherwise nullptr.
    MineView* Mine() { return mine; }
    // The mission mine's view while "Cheese" runs, otherwise nullptr.
    MissionView* Mission() { return missionView; }
    // Whether a popup holds the screen.
    bool Modal() const { return modal; }
    // The effects of the player's taps in the main mine.
    const Click& Taps() const { return click; }

private:
    // Builds the screens for the scene that runs now, when it is not the one they show.
    void Follow();
    // A mine's screen `view`: the camera starts at its top and is dragged within its heights.
    void ShowMine(std::unique_ptr<StationsView> view, bool canDrag);

    GameApp& app;
    ViewCamera camera;
    ViewTree tree;
    ViewPointer pointer;
    Click click;
    // Where the pointer was last seen, pressed or not: the wheel acts on what lies under it.
    float pointerX = -1, pointerY = -1;
    MineOverlays mineOverlays;

    const engine::Scene* shown = nullptr;
    std::uint64_t shownFrame = 0;
    std::unique_ptr<ViewBuilder> screen;
    std::vector<std::unique_ptr<ViewBuilder>> overlays;
    MineView* mine = nullptr;
    MissionView* missionView = nullptr;
    // The screen of the mine that runs, whichever mine: it says how far the camera goes.
    StationsView* world = nullptr;
    std::unique_ptr<FlyCam> flyCam;
    bool modal = false;
};
