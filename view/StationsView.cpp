/*
 * Turns the state of the mine's stations into view nodes, anew on each Build: ground, surface,
 * elevator, shafts, walls, marker and effects in world units, then the HUD after BeginInterface.
 * Later nodes lie over earlier ones, so the order of the calls is the drawing order. The world
 * pieces are placed with the camera's WorldRect and skipped when Visible finds their span of
 * heights outside the view. Shared pieces such as Worker, LevelButton, ManagerCard and AppointArea
 * give the stations one look and tie nodes to the game's buttons. BuildEffects remembers the last
 * debris count and its time from frame to frame.
 */
#include "view/StationsView.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <fmt/format.h>

#include "core/Constant.h"
#include "features/JumpCash.h"
#include "mine/Elevator.h"
#include "mine/Environment.h"
#include "mine/Fence.h"
#include "mine/MineShaft.h"
#include "mine/Miner.h"
#include "mine/Transporter.h"
#include "mine/Warehouse.h"
#include "ui/GUIButton.h"
#include "ui/ViewCamera.h"
#include "ui/ViewShapes.h"
#include "ui/ViewTree.h"
#include "view/ManagerLook.h"

namespace {

using engine::Vector3;
using namespace shapes;

// Where the mine's pieces stand around their stations, in world units.
constexpr float kRoomLeft = -1.9F;
constexpr float kRoomRight = 2.2F;
// The floor that can be tapped in BuildShaft ends here, so the rock face is left out of it.
constexpr float kRockLeft = 1.45F;
// Measured from a shaft's own height, not from the surface: a room reaches from 0.95 below it to
// 1.2 above. The marker and BarrierWall use the same measures, so they fill a room's place
// exactly.
constexpr float kRoomTop = 1.2F;
constexpr float kColumnLeft = -3.15F;
constexpr float kColumnRight = -1.85F;
// The middle of the column, (-3.15 - 1.85) / 2; the cable, the cabin and the floor plaques are
// centred on it, so it has to move with the column's edges.
constexpr float kCableX = -2.5F;
constexpr float kLevelLeft = -4.35F;
constexpr float kLevelRight = -3.3F;
constexpr float kWorkerHeight = 1.15F;
// A room of a shaft nothing dressed: the Gold rock.
constexpr const char* kPlainRoom = "GoldRoom";
// How big a glint on a rock face is, in world units, and how many brightnesses its twinkle
// takes (few, so each brightness is one small texture drawn once).
constexpr float kSparkSize = 0.36F;
// A float, so that dividing the rounded twinkle by it keeps the fraction.
constexpr float kTwinkleSteps = 4;
// How long the burst where a shaft opens stays on screen, in seconds.
constexpr double kDebrisSeconds = 0.9;

// Appends to the id instead of replacing it, so a second call extends the name; LevelButton relies
// on this for its arrows.
template <class... Args> void Name(ViewNode& node, fmt::format_string<Args...> format, Args&&... args) {
    fmt::format_to(std::back_inserter(node.id), format, std::forward<Args>(args)...);
}

// A negative floor means a station without floors: "warehouse.level" against "shaft.2.level".
void NameStation(ViewNode& node, const char* station, int floor, const char* what) {
    if (floor >= 0) {
        Name(node, "{}.{}.{}", station, floor, what);
    } else {
        Name(node, "{}.{}", station, what);
    }
}

// How full a container looks: a sliver as soon as it holds anything, full at `full`.
float FillOf(double amount, double full) {
    // Written as a negated test so that a NaN counts as empty too.
    if (!(amount > 0)) return 0;
    // Without a usable full mark there is nothing to divide by, so any content looks full.
    if (!(full > 0)) return 1;
    // 5 of 100 would be 0.05 and is raised to 0.2; 150 of 100 is held at 1.
    return std::clamp(static_cast<float>(amount / full), 0.2F, 1.0F);
}

// A picture the dressing names, or the plain one when it names none.
const char* Dressed(const std::string& name, const char* plain) { return name.empty() ? plain : name.c_str(); }

} // namespace

// Starting from the present debris count keeps a burst from before the view was made from playing
// when it first draws.
StationsView::StationsView(const Stations& stations_, const ViewPalette& palette_, Dressing dressing_, float hudRoom_)
    : palette(palette_), stations(stations_), dressing(dressing_), hudRoom(hudRoom_),
      debrisStarts(stations_.debris.starts) {}

// The order is back to front. BeginInterface has to stand between the world's pieces and the HUD.
void StationsView::Build(ViewTree& tree, const ViewCamera& camera, double time) {
    BuildGround(tree, camera, time);
    BuildSurface(tree, camera, time);
    BuildElevator(tree, camera, time);
    for (std::size_t floor = 0; floor < stations.shafts.size(); ++floor)
        BuildShaft(tree, camera, time, floor);
    BuildWalls(tree, camera);
    BuildMarker(tree, camera);
    BuildEffects(tree, camera, time);
    tree.BeginInterface();
    BuildHud(tree, camera);
}

// For sizes that do not go through WorldRect, such as text, corner radii and borders.
float StationsView::Px(const ViewCamera& camera, float units) { return units * camera.PixelsPerUnit(); }

// Tests heights alone, not the sides. A span from -3 to 0 shows in a view from -5 to -2, since 0
// >= -5 and -3 <= -2; touching edges count as visible.
bool StationsView::Visible(const ViewCamera& camera, float low, float high) {
    return high >= camera.BottomWorldY() && low <= camera.TopWorldY();
}

// Swings between 0 and 1, starting at 0.5; the long number is two pi, so `period` is one full
// swing in seconds and must not be 0. With a period of 1.2 it peaks at 0.3 seconds.
float StationsView::Bob(double time, double period) {
    return static_cast<float>(0.5 + 0.5 * std::sin(time * 6.283185307179586 / period));
}

// Heights go down from 0 at the surface. Reading the last shaft alone relies on the list running
// from top to bottom; the marker counts while it shows.
float StationsView::LowestWorldY() const {
    float lowest = 0;
    if (!stations.shafts.empty()) lowest = stations.shafts.back()->transform.position.y;
    if (stations.marker.barrier.active) lowest = std::min(lowest, stations.marker.barrier.position.y);
    return lowest;
}

// The orthographic size is half the view's height, so the top edge of the view lands at kSkyTop +
// hudRoom.
float StationsView::TopCameraHeight(float orthographicSize) const { return kSkyTop + hudRoom - orthographicSize; }

// With a size of 5 and the lowest row at -10 the camera stops at -6.6, its lower edge at -11.6. In
// a mine shorter than the screen that height would come out above the top one, so the smaller is
// taken and the range never turns round.
float StationsView::BottomCameraHeight(float orthographicSize) const {
    // The lowest row shows whole, with a little rock under it.
    return std::min(TopCameraHeight(orthographicSize), LowestWorldY() - 1.6F + orthographicSize);
}

// ---- The ground ------------------------------------------------------------------------------

void StationsView::BuildGround(ViewTree& tree, const ViewCamera& camera, double time) const {
    // The backdrop moves with the camera and reaches 20 units to either side, so its ends stay far
    // from the middle of the view.
    const float left = camera.position.x - 20;
    const float right = camera.position.x + 20;
    if (Visible(camera, -1, kSkyTop + 1)) {
        Panel(tree, camera.WorldRect(left, -0.8F, right, kSkyTop + 0.6F), palette.skyTop, palette.skyBottom, 0, 0);
        // Continues the sky in one flat colour and starts 0.1 below the gradient's top edge, so no
        // seam opens between them.
        Panel(tree, camera.WorldRect(left, kSkyTop + 0.5F, right, kSkyTop + 30), palette.skyTop, palette.skyTop, 0, 0);
        Picture(tree, camera.WorldRect(0.6F, 2.0F, 1.8F, 3.2F), "sun", {255, 240, 190, 255}, {255, 214, 120, 255});
        // Two clouds drift across and come round again.
        for (int i = 0; i < 2; ++i) {
            const double span = 12.0;
            // The position depends on time alone. The remainder runs from 0 to 12 and is shifted
            // to -6 to 6; the first cloud takes 12 / 0.12 = 100 seconds to cross, and the second
            // is faster and starts 4 units further on.
            const double x = std::fmod(time * (0.12 + 0.05 * i) + 4.0 * i, span) - span / 2;
            const auto cx = static_cast<float>(x);
            const float cy = 1.7F + 0.9F * static_cast<float>(i);
            Picture(tree, camera.WorldRect(cx - 0.8F, cy - 0.3F, cx + 0.8F, cy + 0.3F), "cloud", {255, 252, 244, 235},
                    {255, 232, 210, 235});
        }
        // After the clouds, so they pass behind the hills.
        Picture(tree, camera.WorldRect(left, -0.8F, right, 0.9F), "hills", palette.hills, palette.hillsDark);
    }
    // Earth reaches 12 units below the lowest row, well past the 1.6 the camera's lower limit
    // leaves under it.
    const float bottom = LowestWorldY() - 12;
    if (Visible(camera, bottom, -0.8F)) {
        Panel(tree, camera.WorldRect(left, bottom, right, -0.85F), palette.earthTop, palette.earthDeep, 0, 0);
        // Strata and stones in the earth, so a drag shows the depth going by.
        int band = 0;
        // `band` goes up in the loop's header, so bands skipped as out of view are counted too and
        // the others keep their stones during a drag.
        for (float y = -1.6F; y > bottom; y -= 1.5F, ++band) {
            if (!Visible(camera, y - 1.6F, y + 0.2F)) continue;
            Panel(tree, camera.WorldRect(left, y - 0.04F, right, y + 0.02F), {0, 0, 0, 22}, {0, 0, 0, 10}, 0, 0);
            for (int i = 0; i < 5; ++i) {
                // A hash of band and stone instead of a random number, so each stone stays the
                // same from frame to frame. Its last three digits give `x`, the next three the
                // depth and the rest the size. Band 0, stone 0 hashes to 0 and lies at x -4.4, 0.2
                // under the band's line, with the smallest radius, 0.06. The product wraps round,
                // which is well defined for unsigned numbers.
                const unsigned hash = static_cast<unsigned>(band * 7919 + i * 104729) * 2654435761U;
                const float x = -4.4F + 8.8F * static_cast<float>(hash % 1000U) / 1000.0F;
                const float sy = y - 0.2F - 1.1F * static_cast<float>((hash / 1000U) % 1000U) / 1000.0F;
                const float r = 0.06F + 0.06F * static_cast<float>((hash / 1000000U) % 3U);
                Picture(tree, camera.WorldRect(x - r * 1.4F, sy - r, x + r * 1.4F, sy + r), "pebble",
                        palette.earthTop.Mix(palette.earthDeep, 0.5F).Scaled(1.15F), palette.earthDeep);
            }
        }
    }
    if (Visible(camera, -1.0F, -0.7F)) {
        // After sky and earth, since the grass lies over the line where the two meet.
        Panel(tree, camera.WorldRect(left, -0.95F, right, -kFeet), palette.grass, palette.grass.Scaled(0.8F), 0, 0);
    }
}

// ---- The warehouse's side of the surface -----------------------------------------------------

void StationsView::BuildWarehouseControls(ViewTree& tree, const ViewCamera& camera, double time) const {
    if (!Visible(camera, -1.2F, 3.0F)) return;
    Warehouse& warehouse = stations.warehouse;
    const float ground = -kFeet;
    // The building is tapped to send the workers out.
    const bool resting = !warehouse.transporterList.empty() && warehouse.appointButton.IsInteractable();
    // The tap area covers the whole building, so it goes in before the level button and the
    // manager card, which lie within it and have to end up on top. The arrow shows while there are
    // workers, the button can be pressed and no manager is in place.
    AppointArea(tree, camera.WorldRect(2.75F, ground, 4.5F, 2.9F), warehouse.appointButton,
                resting && !warehouse.HasManager(), camera.WorldRect(2.72F, 0.35F, 3.28F, 0.91F), time, "warehouse",
                -1);
    LevelButton(tree, camera.WorldRect(3.35F, -0.5F, 4.4F, 0.5F), warehouse.levelButton, warehouse.levelLabel.text,
                warehouse.levelUpArrows, "warehouse", -1);
    // The first-run tutorial brings the warehouse's manager out with its last step.
    if (!dressing.tutorial || dressing.tutorial->ManagerButtonShown(Position::Warehouse))
        ManagerCard(tree, camera.WorldRect(3.3F, 0.75F, 4.45F, 1.95F),
                    {warehouse.managerButton, warehouse.boostButton, warehouse.targetManager.active,
                     warehouse.managerFigure.skin, warehouse.boostButtonView.active, warehouse.timerLabel.text,
                     warehouse.Profiles().get()},
                    time, "warehouse", -1);
}

void StationsView::BuildStorage(ViewTree& tree, const ViewCamera& camera) const {
    if (!Visible(camera, -1.2F, 3.0F)) return;
    const Elevator& elevator = stations.elevator;
    const auto& storage = elevator.Property();
    const auto& load = stations.warehouse.Property();
    // The bin looks full at two loads of every transporter together. With 50 a load and 3
    // transporters that is 300, so 90 in storage fills it to 0.3. The max keeps the mark above
    // zero while there are no transporters.
    ViewNode& bin =
        Picture(tree, camera.WorldRect(-1.85F, -kFeet, -1.15F, -0.3F), "oreBin", palette.ore, palette.oreDark,
                FillOf(storage.cash, load.loadPerTransporter * std::max(1, load.transporter) * 2.0));
    bin.id.assign("elevator.storage");
    Tag(tree, camera.WorldRect(-1.6F, 0.55F, -0.5F, 0.87F), elevator.cashLabel.text, Px(camera, 0.27F))
        .id.assign("elevator.cash");
}

void StationsView::BuildTransporters(ViewTree& tree, const ViewCamera& camera, double time) const {
    if (!Visible(camera, -1.2F, 3.0F)) return;
    int index = 0;
    for (const auto& transporter : stations.warehouse.transporterList) {
        const Vector3 at = transporter->transform.position;
        // Transporters face the elevator (left) until they turn round with a load.
        const bool left = transporter->transform.yaw < 90.0F;
        // Each worker runs 0.37 ahead of the one before in its clip, so they do not step in
        // unison.
        ViewNode& figure = Worker(tree, camera, {at.x, at.y - kFeet, at.z}, kWorkerHeight, transporter->figure,
                                  transporter->animator, left, time, 0.37F * static_cast<float>(index));
        figure.carrying = transporter->carryingOreVisible;
        Name(figure, "transporter.{}", index);
        // An empty label would leave a bare pill in the air, so the text is tested as well as the
        // flag.
        if (transporter->cashIconVisible && !transporter->cashLabel.text.empty()) {
            Tag(tree, camera.WorldRect(at.x - 0.55F, at.y + 0.5F, at.x + 0.55F, at.y + 0.8F),
                transporter->cashLabel.text, Px(camera, 0.24F));
        }
        ++index;
    }
}

// ---- The elevator ----------------------------------------------------------------------------

void StationsView::BuildElevator(ViewTree& tree, const ViewCamera& camera, double time) const {
    Elevator& elevator = stations.elevator;
    // The cable's height is a length, so it is negated to give a world height; 0.95 more reaches
    // the floor of a room at that depth. A height of 6 gives -6.95.
    const float columnBottom = -elevator.cable.height - 0.95F;
    const Vector3 cabin = elevator.cabinTransform.position;

    if (Visible(camera, columnBottom, 0.5F)) {
        Panel(tree, camera.WorldRect(kColumnLeft, columnBottom, kColumnRight, 0.45F), {52, 34, 26, 255},
              {36, 24, 20, 255}, Px(camera, 0.08F), 0);
        // Both rails are 0.06 wide and 0.12 in from their edge; the right one takes 0.18 off
        // because `x` is its left side.
        for (float x : {kColumnLeft + 0.12F, kColumnRight - 0.18F})
            Panel(tree, camera.WorldRect(x, columnBottom, x + 0.06F, 0.45F), palette.beam, palette.beam, 0, 0);
        for (const auto& board : elevator.floorBoards) {
            const float y = board.transform.position.y;
            // The column can be many screens long, so each plaque is tested by itself.
            if (!Visible(camera, y - 0.5F, y + 1.3F)) continue;
            ViewNode& plaque = Panel(tree, camera.WorldRect(kCableX - 0.3F, y + 0.82F, kCableX + 0.3F, y + 1.16F),
                                     palette.cream, palette.creamDark, Px(camera, 0.1F), Px(camera, 0.03F));
            plaque.border = palette.wood;
            plaque.borderWidth = 1.5F;
            Text(tree, plaque.rect, board.label.text, Px(camera, 0.26F), palette.text, true);
        }
    }

    // The cable from the wheel at the top of the headframe down to the cabin.
    const float wheelY = 2.1F;
    if (Visible(camera, cabin.y, wheelY)) {
        // Ends at the cabin's top edge, the same 0.45 that cabinRect uses; change the two
        // together.
        Panel(tree, camera.WorldRect(kCableX - 0.025F, cabin.y + 0.45F, kCableX + 0.025F, wheelY), {40, 30, 26, 255},
              {40, 30, 26, 255}, 0, 0);
    }

    if (Visible(camera, -1.0F, 2.6F)) {
        Picture(tree, camera.WorldRect(-3.4F, -kFeet, -1.6F, 2.5F), "headframe", palette.wood.Scaled(1.25F),
                palette.woodDark);
        // The arrow asks for a tap while the elevator stands still, has no manager profile and
        // there is at least one shaft to fetch from.
        AppointArea(tree, camera.WorldRect(-3.3F, 0.5F, -1.7F, 2.5F), elevator.appointButton,
                    !elevator.IsTransporting() && !elevator.Profiles() && !stations.shafts.empty(),
                    camera.WorldRect(-2.78F, 2.6F, -2.22F, 3.16F), time, "elevator", -1);
        if (elevator.assistantObject.active) {
            ViewNode& operatorFigure = Worker(tree, camera, {kCableX, 0.55F, 0}, 0.95F, elevator.assistantFigure,
                                              elevator.assistant, false, time, 0.2F);
            operatorFigure.id.assign("elevator.operator");
        }
        LevelButton(tree, camera.WorldRect(kLevelLeft, -0.5F, kLevelRight, 0.5F), elevator.levelButton,
                    elevator.levelLabel.text, elevator.levelUpArrows, "elevator", -1);
        // Without a tutorial the card is laid out; with one it waits until the tutorial lets the
        // elevator's manager button show.
        if (!dressing.tutorial || dressing.tutorial->ManagerButtonShown(Position::Elevator))
            ManagerCard(tree, camera.WorldRect(kLevelLeft - 0.1F, 0.65F, kLevelRight + 0.1F, 1.95F),
                        {elevator.managerButton, elevator.boostButton, elevator.targetManager.active,
                         elevator.targetManagerFigure.skin, elevator.boostButtonView.active, elevator.timerLabel.text,
                         elevator.Profiles().get()},
                        time, "elevator", -1);
    }

    // Tested apart from the headframe, because the cabin can be deep in the mine while the surface
    // is out of view. It comes after the column and the cable, so it hangs in front of both.
    if (Visible(camera, cabin.y - 1, cabin.y + 1)) {
        const ViewRect cabinRect = camera.WorldRect(kCableX - 0.46F, cabin.y - kFeet, kCableX + 0.46F, cabin.y + 0.45F);
        // The cabin carries the mine's own ore, as the elevator's look for this mineral says.
        const char* load = dressing.environment ? Dressed(dressing.environment->mineralOnCabin, "cabin") : "cabin";
        // The level is the cabin's own fill amount, not FillOf, so a small load gets no minimum
        // sliver here.
        ViewNode& box = Picture(tree, cabinRect, load, palette.ore, palette.oreDark, elevator.cabin.mineral.fillAmount);
        box.id.assign("elevator.cabin");
        Tag(tree, camera.WorldRect(kCableX - 0.42F, cabin.y + 0.12F, kCableX + 0.42F, cabin.y + 0.4F),
            elevator.cabinLabel.text, Px(camera, 0.22F))
            .id.assign("elevator.cabinLabel");
    }
}

// ---- The shafts ------------------------------------------------------------------------------

void StationsView::BuildShaft(ViewTree& tree, const ViewCamera& camera, double time, std::size_t floor) const {
    MineShaft& shaft = *stations.shafts[floor];
    const float y = shaft.transform.position.y;
    // The margin of 1.6 is wider than the room and its boost glow, which reach from 1.05 below to
    // 1.32 above.
    if (!Visible(camera, y - 1.6F, y + 1.6F)) return;
    const int f = static_cast<int>(floor);
    // Taken once for the crate, which looks full at three loads of every miner: a capacity of 20
    // with 2 miners gives 120, so 30 in cash shows as 0.25.
    const MineShaft::Properties property = shaft.Property();

    if (shaft.boostAura.active) {
        // Keeps the glow between 0.6 and 1, an alpha from 90 to 150, so the aura pulses without
        // going out.
        const float glow = 0.6F + 0.4F * Bob(time, 1.2);
        // Laid before the room and slightly larger on each side, so the room covers its middle and
        // a glowing rim is left.
        Panel(tree, camera.WorldRect(kRoomLeft - 0.12F, y - 1.05F, kRoomRight + 0.12F, y + kRoomTop + 0.12F),
              palette.ore.WithAlpha(static_cast<std::uint8_t>(150 * glow)), palette.oreDark.WithAlpha(90),
              Px(camera, 0.2F), 0);
    }
    // The room and its rock face in the mine's rock, as the shaft was dressed for its mineral.
    const GameScene::ShaftMineral* look =
        dressing.shafts && floor < dressing.shafts->size() ? &(*dressing.shafts)[floor] : nullptr;
    // A floor without dressing, or past the end of the list of looks, falls back to the plain
    // room.
    ViewNode& room =
        Picture(tree, camera.WorldRect(kRoomLeft, y - 0.95F, kRoomRight, y + kRoomTop),
                look ? Dressed(look->mineralMine.room, kPlainRoom) : kPlainRoom, palette.rock, palette.ore);
    Name(room, "shaft.{}.room", f);
    Panel(tree, camera.WorldRect(kRoomLeft, y - 0.95F, kRoomRight, y - kFeet), palette.planks,
          palette.planks.Scaled(0.75F), Px(camera, 0.05F), 0);
    Panel(tree, camera.WorldRect(kRoomLeft, y + 1.0F, kRoomRight, y + kRoomTop), palette.beam,
          palette.beam.Scaled(0.8F), Px(camera, 0.05F), 0);
    // Two props, from the floor up to the underside of the ceiling beam at 1.0.
    for (float x : {-0.35F, 0.95F})
        Panel(tree, camera.WorldRect(x, y - kFeet, x + 0.1F, y + 1.0F), palette.beam.Scaled(0.9F),
              palette.beam.Scaled(0.7F), 0, 0);
    Picture(tree, camera.WorldRect(0.2F, y + 0.45F, 0.6F, y + 1.0F), "lamp", {255, 226, 150, 255}, {255, 190, 90, 90});
    // Before the miners, so the glints stay on the rock behind them.
    BuildSparks(tree, camera, time, floor);

    // The arrow shows just where a tap is of use: the button can be pressed and no manager is in
    // place.
    const bool waiting = shaft.appointButton.IsInteractable() && !shaft.HasManager();
    AppointArea(tree, camera.WorldRect(kRoomLeft, y - kFeet, kRockLeft, y + 1.0F), shaft.appointButton, waiting,
                camera.WorldRect(-0.62F, y + 0.42F, -0.06F, y + 0.98F), time, "shaft", f);

    int index = 0;
    for (const auto& miner : shaft.Miners()) {
        const Vector3 at = miner->transform.position;
        // Miners face the rock face (right) and turn round to carry ore back.
        const bool left = miner->transform.yaw >= 90.0F;
        // The floor goes into the phase too, so the first miners of neighbouring shafts are out of
        // step with each other.
        ViewNode& figure = Worker(tree, camera, {at.x, at.y - kFeet, at.z}, kWorkerHeight, miner->figure,
                                  miner->animator, left, time, 0.29F * static_cast<float>(index + f));
        // Miners have their load read from the clip they are playing, whereas transporters carry a
        // flag for it.
        figure.carrying = miner->animator.clip == Constant::collect;
        Name(figure, "shaft.{}.miner.{}", f, index);
        ++index;
    }

    // In front of the miners resting beside it.
    ViewNode& crate = Picture(tree, camera.WorldRect(-1.9F, y - kFeet, -1.2F, y - 0.25F),
                              look ? Dressed(look->mineralMine.crate, "crate") : "crate", palette.ore, palette.oreDark,
                              FillOf(property.cash, property.workerCapacity * std::max(1, property.miners) * 3.0));
    Name(crate, "shaft.{}.crate", f);

    ViewNode& tag =
        Tag(tree, camera.WorldRect(-1.85F, y + 0.5F, -0.7F, y + 0.82F), shaft.cashLabel.text, Px(camera, 0.27F));
    Name(tag, "shaft.{}.cash", f);

    LevelButton(tree, camera.WorldRect(kLevelLeft, y - 0.5F, kLevelRight, y + 0.5F), shaft.levelButton,
                shaft.levelLabel.text, shaft.levelUpArrows, "shaft", f);
    // The shaft's own flag decides about its card; the tutorial is not asked here as it is for the
    // warehouse and the elevator.
    if (shaft.managerButtonView.active) {
        ManagerCard(tree, camera.WorldRect(2.6F, y - 0.6F, 3.95F, y + 0.85F),
                    {shaft.managerButton, shaft.boostButton, shaft.targetManager.active, shaft.targetManagerFigure.skin,
                     shaft.boostButtonView.active, shaft.timerLabel.text, shaft.Profiles().get()},
                    time, "shaft", f);
    }
}

void StationsView::BuildSparks(ViewTree& tree, const ViewCamera& camera, double time, std::size_t floor) const {
    // A shaft without dressing has no sparks to light.
    if (!dressing.shafts || floor >= dressing.shafts->size()) return;
    const GameScene::ShaftMineral& look = (*dressing.shafts)[floor];
    const int f = static_cast<int>(floor);
    // Only the mine's own sparks light (the others never do); each lit one twinkles in a rhythm
    // of its own.
    const ViewColor light = palette.ore.Mix({255, 255, 255, 255}, 0.6F);
    // Runs on across all the spark objects of the shaft, so the ids do not repeat within it.
    int index = 0;
    for (const auto& spark : look.mineralSparks) {
        const int group = spark->ActiveGroup();
        // A negative group means none is active, and it must not be used as an index.
        if (group < 0) continue;
        for (const auto& animation : spark->goldSpark[static_cast<std::size_t>(group)].animations) {
            // Taken before the active test, so a glint keeps its id and rhythm when others go on
            // or off.
            const int i = index++;
            if (!animation.transform.active) continue;
            const Vector3 at = animation.transform.position;
            // Three speeds, 0.9, 1.07 and 1.24 twinkles a second, with a shift per glint and
            // floor, keep neighbours from flashing together.
            const double phase = time * (0.9 + 0.17 * (i % 3)) + 0.31 * (i + f);
            const double wave = 0.5 + 0.5 * std::sin(phase * 6.283185307179586);
            // Rounds to the nearest quarter, so five levels from 0 to 1 come out: a wave of 0.6
            // becomes 2.4, then 2, then 0.5.
            const float level = std::round(static_cast<float>(wave) * kTwinkleSteps) / kTwinkleSteps;
            const float half = kSparkSize / 2;
            ViewNode& glint = Picture(tree, camera.WorldRect(at.x - half, at.y - half, at.x + half, at.y + half),
                                      "spark", light, palette.ore, level);
            Name(glint, "shaft.{}.spark.{}", f, i);
        }
    }
}

// ---- The marker and walls --------------------------------------------------------------------

void StationsView::BuildMarker(ViewTree& tree, const ViewCamera& camera) const {
    const Marker& marker = stations.marker;
    if (!marker.barrier.active) return;
    const float y = marker.barrier.position.y;
    if (!Visible(camera, y - 1.2F, y + 1.4F)) return;

    // A dim outline with a room's exact measures, showing where the next shaft will be.
    ViewNode& spot = Panel(tree, camera.WorldRect(kRoomLeft, y - 0.95F, kRoomRight, y + kRoomTop), {30, 18, 12, 90},
                           {30, 18, 12, 140}, Px(camera, 0.12F), 0);
    spot.border = {255, 236, 200, 120};
    spot.borderWidth = 2;
    spot.id.assign("marker");
    Picture(tree, camera.WorldRect(-1.75F, y + 0.2F, -0.95F, y + 1.0F), "pickaxe", {214, 214, 220, 255}, palette.wood);
    Text(tree, camera.WorldRect(-0.9F, y + 0.45F, 2.0F, y + 1.0F), "New Shaft", Px(camera, 0.36F), {255, 244, 222, 255},
         true, ViewAlign::Center, palette.outline);

    // The game's button supplies whether it can be pressed and its present scale; the colours
    // follow from the first.
    ViewNode& button = tree.Add(ViewKind::Button, camera.WorldRect(-0.95F, y - 0.62F, 1.85F, y + 0.3F));
    button.id.assign("marker.unlock");
    button.button = &marker.unlockButton;
    button.enabled = marker.unlockButton.IsInteractable();
    button.scale = marker.unlockButton.LocalScale().x;
    button.color = button.enabled ? palette.greenTop : palette.disabledTop;
    button.secondary = button.enabled ? palette.greenBottom : palette.disabledBottom;
    button.border = palette.outline;
    button.borderWidth = 2;
    button.radius = Px(camera, 0.22F);
    button.shadow = Px(camera, 0.07F);
    tree.Open();
    // The coin and the price are measured in shares of the button's height, so they keep their
    // proportions at any zoom: the coin covers 0.2 to 0.8 of it, and the price runs from 0.85 to
    // 0.15 short of the right edge.
    const ViewRect face = button.rect;
    Picture(tree, {face.x + face.h * 0.2F, face.y + face.h * 0.2F, face.h * 0.6F, face.h * 0.6F}, "coin", palette.coin,
            palette.oreDark);
    ViewNode& price = Text(tree, {face.x + face.h * 0.85F, face.y, face.w - face.h * 1.0F, face.h}, marker.price.text,
                           Px(camera, 0.4F), {255, 255, 255, 255}, true, ViewAlign::Center, palette.outline);
    price.id.assign("marker.price");
    tree.Close();

    // The pointer may be null, so it is tested before the flag and the text are read.
    if (marker.superCash && marker.superCash->active && !marker.superCash->text.empty()) {
        Tag(tree, camera.WorldRect(-0.6F, y - 0.92F, 1.5F, y - 0.66F), marker.superCash->text, Px(camera, 0.22F))
            .id.assign("marker.superCash");
    }
}

// Given back so the caller can set the id.
ViewNode& StationsView::BarrierWall(ViewTree& tree, const ViewCamera& camera, float y) const {
    return Picture(tree, camera.WorldRect(kRoomLeft, y - 0.95F, kRoomRight, y + kRoomTop), "barrier", palette.rock,
                   palette.planks);
}

void StationsView::BuildFences(ViewTree& tree, const ViewCamera& camera,
                               const std::vector<std::unique_ptr<Fence>>& fences) const {
    int index = 0;
    for (const auto& entry : fences) {
        Fence& fence = *entry;
        // Counted before the skip, so a fence's id stays tied to its place in the list when others
        // go away.
        const int i = index++;
        // The content's position and layouts are read only after a fence is initialized.
        if (!fence.IsInitialized() || !fence.content.active) continue;
        const float y = fence.content.position.y;
        if (!Visible(camera, y - 1.2F, y + 1.4F)) continue;

        ViewNode& wall = BarrierWall(tree, camera, y);
        wall.id = fmt::format("fence.{}", i);
        ViewNode& sign = Panel(tree, camera.WorldRect(-1.45F, y - 0.85F, 1.75F, y + 0.95F), palette.cream,
                               palette.creamDark, Px(camera, 0.16F), Px(camera, 0.08F));
        sign.border = palette.wood;
        sign.borderWidth = 2;
        const ViewRect s = sign.rect;
        // The sign is split into three rows and nearly everything on it is measured in them, so
        // the contents scale with it. At 1.8 units high a row is 0.6.
        const float row = s.h / 3;
        if (fence.unlockLayout.active) {
            Picture(tree, {s.x + row * 0.3F, s.y + row * 0.2F, row * 0.6F, row * 0.6F}, "clock", palette.wood,
                    palette.cream);
            Text(tree, {s.x + row, s.y, s.w - row * 1.2F, row}, fence.durationLabel.text, row * 0.45F, palette.text,
                 true)
                .id.assign("fence.duration");
        }
        // The remaining time goes in the top row, the bar from 1.15 to 1.6 rows down and the
        // offers from 1.85 to 2.8. The top row is also where the duration stands, so the two
        // layouts are meant for different times.
        if (fence.processLayout.active) {
            Text(tree, {s.x, s.y, s.w, row}, fence.processTimeLabel.text, row * 0.45F, palette.text, true);
            ViewNode& bar =
                tree.Add(ViewKind::Bar, {s.x + row * 0.4F, s.y + row * 1.15F, s.w - row * 0.8F, row * 0.45F});
            bar.fill = fence.processFillBar.fillAmount;
            bar.color = palette.greenTop;
            bar.secondary = palette.woodDark.WithAlpha(120);
            bar.radius = row * 0.2F;
            // The offers that shorten the removal: a video, and super cash (which asks first) where the
            // mine has it; a lone video offer stands in the middle.
            const float offerWidth = s.w / 2 - row * 0.4F;
            // Side by side the offers leave 0.3 of a row at either end and 0.2 between them. Both
            // entries are filled in even where super cash is not offered, and the loop leaves that
            // one out.
            const struct {
                GUIButton& target;
                const std::string& text;
                const char* name;
                float x;
                bool green;
            } offers[] = {
                {fence.videoButton, fence.reducedTimeLabel.text, "video",
                 fence.superCashOffer ? s.x + row * 0.3F : s.x + (s.w - offerWidth) / 2, false},
                {fence.superCashButton, fence.superCashPriceLabel.text, "superCash", s.x + s.w / 2 + row * 0.1F, true}};
            for (const auto& offer : offers) {
                // `green` marks the super cash offer, so the one flag both drops it and picks its
                // colours.
                if (offer.green && !fence.superCashOffer) continue;
                ViewNode& button = tree.Add(ViewKind::Button, {offer.x, s.y + row * 1.85F, offerWidth, row * 0.95F});
                button.id = fmt::format("fence.{}.{}", i, offer.name);
                // `target` is a reference, so this is the address of the fence's own button and
                // stays good after the array is gone.
                button.button = &offer.target;
                button.enabled = offer.target.IsInteractable();
                button.scale = offer.target.LocalScale().x;
                button.color = !button.enabled ? palette.disabledTop
                               : offer.green   ? palette.greenTop
                                               : palette.buttonTop;
                button.secondary = !button.enabled ? palette.disabledBottom
                                   : offer.green   ? palette.greenBottom
                                                   : palette.buttonBottom;
                button.border = palette.outline;
                button.borderWidth = 2;
                button.radius = row * 0.3F;
                button.shadow = Px(camera, 0.04F);
                button.text = offer.text;
                button.textSize = row * 0.36F;
                button.textOutline = palette.outline;
                button.bold = true;
            }
        }
        // Held back during the removal because it spans 1.3 to 2.65 rows, right over the bar and
        // the offers.
        if (fence.unlockButtonView.active && !fence.processLayout.active) {
            ViewNode& button = tree.Add(ViewKind::Button, {s.x + row * 0.5F, s.y + row * 1.3F, s.w - row, row * 1.35F});
            button.id = fmt::format("fence.{}.unlock", i);
            button.button = &fence.unlockButton;
            button.enabled = fence.unlockButton.IsInteractable();
            button.scale = fence.unlockButton.LocalScale().x;
            button.color = button.enabled ? palette.greenTop : palette.disabledTop;
            button.secondary = button.enabled ? palette.greenBottom : palette.disabledBottom;
            button.border = palette.outline;
            button.borderWidth = 2;
            button.radius = row * 0.35F;
            button.shadow = Px(camera, 0.05F);
            button.text = fence.cashPriceLabel.text;
            button.textSize = row * 0.55F;
            button.textOutline = palette.outline;
            button.bold = true;
        }
    }
}

void StationsView::BuildWalkway(ViewTree& tree, const ViewCamera& camera, double time, ViewColor wall,
                                ViewColor roof) const {
    if (!Visible(camera, -1.2F, 3.0F)) return;
    // A beaten path the transporters walk on.
    Panel(tree, camera.WorldRect(-1.9F, -0.95F, 3.0F, -0.72F), {214, 170, 112, 255}, {186, 138, 88, 255},
          Px(camera, 0.08F), 0);
    // The warehouse building; it runs on past the screen's edge.
    Picture(tree, camera.WorldRect(2.75F, -kFeet, 5.2F, 2.9F), "warehouse", wall, roof);
    // After the building, because the tap area and the buttons lie on it. The transporters come
    // last, so they walk in front of the storage bin.
    BuildWarehouseControls(tree, camera, time);
    BuildStorage(tree, camera);
    BuildTransporters(tree, camera, time);
}

// Starts from the caller's `lowest` and can only go further down, so an empty list gives it back
// unchanged. The test matches BuildFences, so a fence that is not drawn does not stretch the mine.
float StationsView::LowestFence(const std::vector<std::unique_ptr<Fence>>& fences, float lowest) {
    for (const auto& fence : fences)
        if (fence->IsInitialized() && fence->content.active) lowest = std::min(lowest, fence->content.position.y);
    return lowest;
}

// ---- Effects ---------------------------------------------------------------------------------

void StationsView::BuildEffects(ViewTree& tree, const ViewCamera& camera, double time) {
    // `starts` is a count, so a change means a new burst, and the clock begins again even if the
    // last one is still flying. Several starts between two frames show as one burst.
    if (stations.debris.starts != debrisStarts) {
        debrisStarts = stations.debris.starts;
        debrisTime = time;
    }
    const double age = time - debrisTime;
    // The lower bound leaves the burst out if `time` is behind the remembered start; the upper one
    // also keeps the alpha below from going negative.
    if (age >= 0 && age < kDebrisSeconds) {
        // Rocks thrown out of the new opening, falling back under their own weight.
        const Vector3 at = stations.debrisPosition;
        const auto t = static_cast<float>(age);
        // Every rock's place follows from its index and the age alone, so nothing is stored per
        // rock.
        for (int i = 0; i < 14; ++i) {
            const float angle = 0.45F * static_cast<float>(i) + 0.3F;
            const float speed = 2.2F + 0.35F * static_cast<float>(i % 4);
            // Odd rocks are mirrored to the other side, which spreads the throw to left and right.
            const float x = at.x + std::cos(angle) * speed * t * (i % 2 == 0 ? 1.0F : -1.0F);
            // Rises by its speed and falls by 4.5 * t * t, which is about 3.6 units by the end of
            // the burst.
            const float y = at.y + 0.2F + std::sin(angle) * speed * t - 4.5F * t * t;
            const float size = 0.12F + 0.05F * static_cast<float>(i % 3);
            // Fades evenly: halfway, at 0.45 seconds, the alpha is 127.
            const auto alpha = static_cast<std::uint8_t>(255.0 * (1.0 - age / kDebrisSeconds));
            Picture(tree, camera.WorldRect(x - size, y - size, x + size, y + size), "rockChunk",
                    palette.rock.Scaled(1.2F).WithAlpha(alpha), palette.ore.WithAlpha(alpha));
        }
    }

    // Ore pouring into the top storage, and falling from it while the workers load.
    const Elevator& elevator = stations.elevator;
    // One pass for each stream, as both can play at the same time.
    for (const bool down : {false, true}) {
        if (!(down ? elevator.collectDown.playing : elevator.collectUp.playing)) continue;
        // The pieces are of the mine's ore, as the elevator's look for this mineral says.
        const char* material = "nugget";
        if (dressing.environment)
            material = Dressed(
                down ? dressing.environment->collectDownMaterial : dressing.environment->collectUpMaterial, "nugget");
        for (int i = 0; i < 4; ++i) {
            // Four pieces a quarter of a fall apart make a steady stream; each falls 2.2 times a
            // second.
            const double phase = std::fmod(time * 2.2 + 0.25 * i, 1.0);
            const float x = (down ? -1.5F : -2.0F) + 0.12F * static_cast<float>(i % 2);
            // The pieces drop 0.55 in both streams: into the storage from 0.3, and out of it from
            // -0.1.
            const float y = (down ? -0.1F : 0.3F) - 0.55F * static_cast<float>(phase);
            Picture(tree, camera.WorldRect(x - 0.07F, y - 0.07F, x + 0.07F, y + 0.07F), material, palette.ore,
                    palette.oreDark);
        }
    }

    // Floating texts of boosted deliveries rise and fade.
    for (const auto& text : stations.jumpCash.Texts()) {
        const float rise = text.age * 1.2F;
        // The clamp matters when a text is older than its lifetime: a negative value must not be
        // cast to a byte.
        const auto alpha =
            static_cast<std::uint8_t>(255.0F * std::clamp(1.0F - text.age / JumpCash::kLifetime, 0.0F, 1.0F));
        const Vector3 at = text.position;
        Text(tree, camera.WorldRect(at.x - 1.2F, at.y + rise - 0.2F, at.x + 1.2F, at.y + rise + 0.25F), text.text,
             Px(camera, 0.34F), ViewColor{255, 240, 120, alpha}, true, ViewAlign::Center,
             palette.outline.WithAlpha(alpha));
    }
}

// ---- Pieces ----------------------------------------------------------------------------------

ViewNode& StationsView::Tag(ViewTree& tree, const ViewRect& rect, const std::string& text, float textSize) const {
    // Half the height as radius gives a pill. The panel is returned rather than the text, so an id
    // set by the caller names the whole tag.
    ViewNode& tag = Panel(tree, rect, {60, 34, 22, 200}, {40, 22, 16, 220}, rect.h / 2, 0);
    tree.Open();
    Text(tree, rect, text, textSize, {255, 248, 230, 255}, true);
    tree.Close();
    return tag;
}

// `feet` is the middle of the figure's lower edge, so callers pass the ground height and not the
// worker's centre.
ViewNode& StationsView::Worker(ViewTree& tree, const ViewCamera& camera, Vector3 feet, float height,
                               const engine::Figure& figure, const engine::Animator& animator, bool facingLeft,
                               double time, float phase) const {
    const float width = height * 0.7F;
    ViewNode& node =
        tree.Add(ViewKind::Figure, camera.WorldRect(feet.x - width / 2, feet.y, feet.x + width / 2, feet.y + height));
    node.picture = figure.skin;
    node.clip = animator.clip;
    node.clipSpeed = animator.speed;
    // Wrapped at 1000 while still a double, because a float loses the fine steps of a long running
    // time. `phase` shifts the worker within its clip.
    node.clipTime = static_cast<float>(std::fmod(time * static_cast<double>(animator.speed) + phase, 1000.0));
    node.facingLeft = facingLeft;
    node.color = palette.ore;
    node.secondary = palette.oreDark;
    return node;
}

void StationsView::LevelButton(ViewTree& tree, const ViewRect& rect, GUIButton& target, const std::string& text,
                               const std::array<engine::Transform, 3>& arrows, const char* station, int floor) const {
    ViewNode& button = tree.Add(ViewKind::Button, rect);
    NameStation(button, station, floor, "level");
    button.button = &target;
    button.enabled = target.IsInteractable();
    // The x scale alone is taken, so the button grows and shrinks evenly.
    button.scale = target.LocalScale().x;
    button.color = button.enabled ? palette.buttonTop : palette.disabledTop;
    button.secondary = button.enabled ? palette.buttonBottom : palette.disabledBottom;
    button.border = palette.outline;
    button.borderWidth = 2.5F;
    button.radius = rect.h * 0.22F;
    button.shadow = rect.h * 0.08F;
    button.text = text;
    button.textSize = rect.h * 0.26F;
    button.textOutline = palette.outline;
    button.bold = true;
    tree.Open();
    // One arrow per threshold of affordable levels, in a row over the button's top left edge (the
    // right one is where a manager card's skill button may hang down).
    const float size = rect.h * 0.34F;
    for (std::size_t i = 0; i < arrows.size(); ++i) {
        // Skipped arrows leave their place empty instead of the others closing up. On a button 100
        // high an arrow is 34 wide and they start at -6.8, 17.68 and 42.16 from its left edge.
        if (!arrows[i].active) continue;
        ViewNode& arrow = Picture(
            tree, {rect.x - size * 0.2F + size * 0.72F * static_cast<float>(i), rect.y - size * 0.55F, size, size},
            "arrowUp", palette.greenTop, palette.greenBottom);
        NameStation(arrow, station, floor, "arrow");
        // Adds to the name set just before, giving "shaft.2.arrow.1".
        Name(arrow, ".{}", i);
    }
    tree.Close();
}

void StationsView::ManagerCard(ViewTree& tree, const ViewRect& rect, const ManagerSeat& seat, double time,
                               const char* station, int floor) const {
    ViewNode& card = tree.Add(ViewKind::Button, rect);
    NameStation(card, station, floor, "manager");
    card.button = &seat.managerButton;
    card.enabled = seat.managerButton.IsInteractable();
    card.scale = seat.managerButton.LocalScale().x;
    // An empty seat gets the duller cream.
    card.color = seat.shown ? palette.cream : palette.creamDark;
    card.secondary = seat.shown ? palette.creamDark : palette.creamDark.Scaled(0.88F);
    card.border = palette.wood;
    card.borderWidth = 2;
    card.radius = rect.w * 0.16F;
    card.shadow = rect.w * 0.05F;
    // The profile can be missing even on a seat that is shown, so it is tested before its
    // experience is read.
    const bool super = seat.shown && seat.manager && seat.manager->experience == Experience::Expert;
    if (super) {
        // A super manager's card is edged in the super grade's pink and gold.
        card.color = manager_look::kSuperFrame.Mix(palette.cream, 0.55F);
        card.secondary = manager_look::kSuperFrame.Mix(palette.creamDark, 0.3F);
        card.border = manager_look::kSuperGold;
        card.borderWidth = 3;
    }
    tree.Open();
    const ViewRect inner = rect.Inset(rect.w * 0.08F);
    if (super) {
        manager_look::SuperPortrait(tree, inner, seat.manager->skill, time, fmt::format("{}.super", card.id));
    } else if (seat.shown) {
        // 0.64 of the height wide and begun 0.32 left of the centre, which puts the figure in the
        // middle of the card.
        ViewNode& figure =
            tree.Add(ViewKind::Figure, {inner.CenterX() - inner.h * 0.32F, inner.y, inner.h * 0.64F, inner.h * 0.92F});
        figure.picture = seat.skin;
        figure.clip.assign(Constant::idle);
        figure.clipTime = static_cast<float>(std::fmod(time, 1000.0));
    } else {
        Picture(tree, inner, "managerSlot", palette.wood.WithAlpha(120), palette.greenBottom);
    }
    tree.Close();
    // Added after Close, so it stands beside the card's contents and not among them. It is half
    // the card's width, with a fifth of it hanging over the lower right corner.
    if (seat.shown && seat.boostShown) {
        const float size = rect.w * 0.5F;
        ViewNode& boost =
            tree.Add(ViewKind::Button, {rect.Right() - size * 0.8F, rect.Bottom() - size * 0.8F, size, size});
        NameStation(boost, station, floor, "boost");
        boost.button = &seat.boostButton;
        boost.enabled = seat.boostButton.IsInteractable();
        // Pulses up to 6 percent larger every 0.8 seconds, on top of the scale the game gives the
        // button.
        boost.scale = seat.boostButton.LocalScale().x * (1.0F + 0.06F * Bob(time, 0.8));
        boost.color = palette.buttonTop;
        boost.secondary = palette.buttonBottom;
        boost.border = palette.outline;
        boost.borderWidth = 2;
        boost.radius = size / 2;
        boost.shadow = size * 0.08F;
        tree.Open();
        Picture(tree, boost.rect.Inset(size * 0.18F), "bolt", {255, 250, 210, 255}, palette.outline);
        tree.Close();
    }
    // Depends on the text alone, so a running timer shows even when the seat or its boost button
    // does not.
    if (!seat.timer.empty()) {
        Tag(tree, {rect.x, rect.Bottom() + 2, rect.w, rect.h * 0.24F}, seat.timer, rect.h * 0.16F);
    }
}

void StationsView::AppointArea(ViewTree& tree, const ViewRect& rect, GUIButton& target, bool hint,
                               const ViewRect& hintRect, double time, const char* station, int floor) const {
    ViewNode& area = tree.Add(ViewKind::Button, rect);
    NameStation(area, station, floor, "appoint");
    area.button = &target;
    area.enabled = target.IsInteractable();
    // Fully transparent: the area is there to take the tap, and the station drawn beneath shows
    // through.
    area.color = {0, 0, 0, 0};
    area.secondary = {0, 0, 0, 0};
    if (!hint) return;
    // Subtracted below because screen heights grow downwards, so the arrow hops up by as much as
    // 18 percent of its height.
    const float lift = hintRect.h * 0.18F * Bob(time);
    ViewNode& bubble = Picture(tree, {hintRect.x, hintRect.y - lift, hintRect.w, hintRect.h}, "arrowDown",
                               palette.buttonTop, palette.buttonBottom);
    NameStation(bubble, station, floor, "hint");
}
