#pragma once
// The main mine as the player sees it: shafts with their miners and crates, the elevator, the
// warehouse with its transporters, the marker and barriers, and the currencies at the top.

#include <array>
#include <cstddef>
#include <string>

#include "engine/SceneObjects.h"
#include "ui/ViewBuilder.h"
#include "ui/ViewPalette.h"

class GameScene;
class GUIButton;
class ViewTree;
struct ViewNode;
struct ViewRect;

// Lays out the running main mine from its scene's state each frame. World things go through the
// camera; the currencies are interface elements on top (the notice banner is NoticeView's). It only reads the
// scene: the buttons it lays out are tapped by the pointer, never by the view.
class MineView final : public ViewBuilder {
public:
    // The scene must outlive the view; a new scene gets a new view.
    explicit MineView(GameScene& scene);

    void Build(ViewTree& tree, const ViewCamera& camera, double time) override;

    // The camera heights that show the surface at the top, and the lowest thing of the mine (the
    // marker, a barrier, the last shaft) at the bottom, for a camera of that half-height.
    float TopCameraHeight(float orthographicSize) const;
    float BottomCameraHeight(float orthographicSize) const;

    const GameScene& Scene() const { return scene; }
    const ViewPalette& Palette() const { return palette; }

    // The height the top of the screen shows when the camera is as high as it goes.
    static constexpr float kSkyTop = 4.5F;

private:
    void BuildBackdrop(ViewTree& tree, const ViewCamera& camera, double time) const;
    void BuildSurface(ViewTree& tree, const ViewCamera& camera, double time) const;
    void BuildElevator(ViewTree& tree, const ViewCamera& camera, double time) const;
    void BuildShaft(ViewTree& tree, const ViewCamera& camera, double time, std::size_t floor) const;
    // The lit glints on a shaft's rock face.
    void BuildSparks(ViewTree& tree, const ViewCamera& camera, double time, std::size_t floor) const;
    void BuildMarker(ViewTree& tree, const ViewCamera& camera) const;
    void BuildFences(ViewTree& tree, const ViewCamera& camera) const;
    void BuildEffects(ViewTree& tree, const ViewCamera& camera, double time);
    void BuildHud(ViewTree& tree, const ViewCamera& camera) const;

    // The lowest world height anything of the mine reaches.
    float LowestWorldY() const;
    // A station's level button over the game's button `target`, with its "Level\nN" text and level-up
    // arrows.
    void LevelButton(ViewTree& tree, const ViewRect& rect, GUIButton& target, const std::string& text,
                     const std::array<engine::Transform, 3>& arrows, const char* station, int floor) const;
    // A station's manager card: the manager (with its skill button and timer) or the empty seat.
    struct ManagerSeat {
        GUIButton& managerButton;
        GUIButton& boostButton;
        bool shown;
        const std::string& skin;
        bool boostShown;
        const std::string& timer;
    };
    void ManagerCard(ViewTree& tree, const ViewRect& rect, const ManagerSeat& seat, double time, const char* station,
                     int floor) const;
    // An invisible button over a station for the game's button `target`, which sends its workers out,
    // with a bobbing hint while the station waits for a tap.
    void AppointArea(ViewTree& tree, const ViewRect& rect, GUIButton& target, bool hint, const ViewRect& hintRect,
                     double time, const char* station, int floor) const;
    // A small rounded tag with text, the way every amount in the world is shown.
    ViewNode& Tag(ViewTree& tree, const ViewRect& rect, const std::string& text, float textSize) const;
    // A worker figure standing with its feet at `feet`.
    ViewNode& Worker(ViewTree& tree, const ViewCamera& camera, engine::Vector3 feet, float height,
                     const engine::Figure& figure, const engine::Animator& animator, bool facingLeft, double time,
                     float phase) const;

    GameScene& scene;
    ViewPalette palette;
    // Presentation memory only: when the last burst where a shaft or barrier opened started, so
    // it plays out over the next frames.
    int debrisStarts = 0;
    double debrisTime = -100;
};
