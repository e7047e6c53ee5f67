#pragma once
// A mine as the player sees it, whichever mine it is: the shafts with their miners, crates, level
// buttons and manager cards, the elevator with its cabin and cable, the warehouse's buttons and
// workers, the marker below the last shaft, and the ground they stand in.

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/SceneObjects.h"
#include "game/GameScene.h"
#include "ui/ViewBuilder.h"
#include "ui/ViewNode.h"
#include "ui/ViewPalette.h"

class Elevator;
class Environment;
class Fence;
class GUIButton;
class JumpCash;
class MineShaft;
struct Profile;
class Tutorial;
class ViewCamera;
class ViewTree;
class Warehouse;

// Lays out a mine's world from the plain state of its stations, in the mine's palette, and its
// HUD on top. The main mine and the side mines are screens of this kind: each adds what is its
// own (the surface its warehouse's workers move on, its barriers or walls, its HUD), so a shaft or
// a cabin looks the same in every mine but for the mine's colours. It only reads: the buttons it
// lays out are tapped by the pointer, never by the view.
class StationsView : public ViewBuilder {
public:
    // The marker below the last shaft: where the next shaft opens, and its unlock button.
    struct Marker {
        const engine::Transform& barrier;
        GUIButton& unlockButton;
        const engine::Label& price;
        // The super cash price shown under it, where the mine offers one.
        const engine::Label* superCash = nullptr;
    };
    // The stations and the marker of one mine; all belong to its scene and outlive the view.
    struct Stations {
        const std::vector<std::unique_ptr<MineShaft>>& shafts;
        Elevator& elevator;
        Warehouse& warehouse;
        Marker marker;
        // The burst where a shaft opens, and where it opened.
        const engine::Effect& debris;
        const engine::Vector3& debrisPosition;
        const JumpCash& jumpCash;
    };
    // How a mine dresses its stations beyond its colours: the rooms, crates and glints of each
    // shaft and the ore the cabin and the top storage show. Without them the stations wear the
    // plain gold look.
    struct Dressing {
        const std::vector<GameScene::ShaftMineral>* shafts = nullptr;
        const Environment* environment = nullptr;
        // The main mine's first-run tutorial, which holds some of the managers' buttons back.
        const Tutorial* tutorial = nullptr;
    };

    // The stations of a mine's scene, whose controller keeps the marker and the burst; `price` is
    // the marker's price label.
    template <class MineScene>
    static Stations StationsOf(MineScene& scene, const engine::Label& price, const engine::Label* superCash) {
        return {.shafts = scene.controller.MineShafts(),
                .elevator = scene.elevator,
                .warehouse = scene.warehouse,
                .marker = {.barrier = scene.controller.barrier,
                           .unlockButton = scene.controller.unlockButton,
                           .price = price,
                           .superCash = superCash},
                .debris = scene.controller.debrisParticle,
                .debrisPosition = scene.controller.debrisPosition,
                .jumpCash = scene.jumpCash};
    }

    // The world in drawing order (ground, surface, elevator, shafts, walls, marker, effects), then
    // the HUD. Not const: the effects remember when the last burst started.
    void Build(ViewTree& tree, const ViewCamera& camera, double time) final;

    // The camera heights that show the surface at the top (with the HUD's room above it), and the
    // lowest thing of the mine at the bottom, for a camera of that half-height.
    float TopCameraHeight(float orthographicSize) const;
    float BottomCameraHeight(float orthographicSize) const;

    const ViewPalette& Palette() const { return palette; }

    // World units in screen pixels.
    static float Px(const ViewCamera& camera, float units);
    // Whether a world band from `low` to `high` shows.
    static bool Visible(const ViewCamera& camera, float low, float high);
    // A gentle up-and-down for hints, 0 to 1.
    static float Bob(double time, double period = 0.9);

    // The height the top of the screen shows when the camera is as high as it goes.
    static constexpr float kSkyTop = 4.5F;
    // A station's own position is the height its workers walk at; their feet are kFeet below it.
    static constexpr float kFeet = 0.75F;

protected:
    // `hudRoom` is how much more sky (world units) the camera shows at its top, for a HUD taller
    // than the main mine's.
    StationsView(const Stations& stations, const ViewPalette& palette, Dressing dressing, float hudRoom = 0);

    // The ground the warehouse's workers move on and the warehouse building, with its buttons and
    // workers.
    virtual void BuildSurface(ViewTree& tree, const ViewCamera& camera, double time) const = 0;
    // What closes off the mine below its shafts.
    virtual void BuildWalls(ViewTree& tree, const ViewCamera& camera) const = 0;
    virtual void BuildHud(ViewTree& tree, const ViewCamera& camera) const = 0;
    // The lowest world height anything of the mine reaches: the shafts and the marker, and what
    // the mine adds below them.
    virtual float LowestWorldY() const;

    // The warehouse's tap area, level button and manager card, standing on its building.
    void BuildWarehouseControls(ViewTree& tree, const ViewCamera& camera, double time) const;
    // The elevator's top storage at the surface, where the warehouse's workers load.
    void BuildStorage(ViewTree& tree, const ViewCamera& camera) const;
    // The warehouse's workers walking between the storage and the warehouse.
    void BuildTransporters(ViewTree& tree, const ViewCamera& camera, double time) const;
    // A wall that closes the mine off at height `y`, over a shaft's room.
    ViewNode& BarrierWall(ViewTree& tree, const ViewCamera& camera, float y) const;
    // The path the warehouse's workers walk between the storage and the warehouse building (in
    // `wall` and `roof`), with the building's controls and the workers.
    void BuildWalkway(ViewTree& tree, const ViewCamera& camera, double time, ViewColor wall, ViewColor roof) const;
    // The timed barriers below full blocks of shafts, as every mine that has them shows them, the
    // super cash skip only on a barrier that offers it.
    void BuildFences(ViewTree& tree, const ViewCamera& camera, const std::vector<std::unique_ptr<Fence>>& fences) const;
    // The lower of `lowest` and the lowest barrier shown.
    static float LowestFence(const std::vector<std::unique_ptr<Fence>>& fences, float lowest);
    // A small rounded tag with text, the way every amount in the world is shown.
    ViewNode& Tag(ViewTree& tree, const ViewRect& rect, const std::string& text, float textSize) const;

    ViewPalette palette;

private:
    // The sky, the hills, the earth with its strata and the grass.
    void BuildGround(ViewTree& tree, const ViewCamera& camera, double time) const;
    void BuildElevator(ViewTree& tree, const ViewCamera& camera, double time) const;
    void BuildShaft(ViewTree& tree, const ViewCamera& camera, double time, std::size_t floor) const;
    // The lit glints on a shaft's rock face.
    void BuildSparks(ViewTree& tree, const ViewCamera& camera, double time, std::size_t floor) const;
    void BuildMarker(ViewTree& tree, const ViewCamera& camera) const;
    // The burst of a new shaft, the ore pouring at the top storage and the floating income texts.
    void BuildEffects(ViewTree& tree, const ViewCamera& camera, double time);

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
        // The manager at the station: a super manager's card shows its own portrait.
        const Profile* manager;
    };
    void ManagerCard(ViewTree& tree, const ViewRect& rect, const ManagerSeat& seat, double time, const char* station,
                     int floor) const;
    // An invisible button over a station for the game's button `target`, which sends its workers out,
    // with a bobbing hint while the station waits for a tap.
    void AppointArea(ViewTree& tree, const ViewRect& rect, GUIButton& target, bool hint, const ViewRect& hintRect,
                     double time, const char* station, int floor) const;
    // A worker figure standing with its feet at `feet`.
    ViewNode& Worker(ViewTree& tree, const ViewCamera& camera, engine::Vector3 feet, float height,
                     const engine::Figure& figure, const engine::Animator& animator, bool facingLeft, double time,
                     float phase) const;

    Stations stations;
    Dressing dressing;
    float hudRoom;
    // Presentation memory only: when the last burst where a shaft or barrier opened started, so
    // it plays out over the next frames.
    int debrisStarts = 0;
    double debrisTime = -100;
};
