#include "view/ViewStage.h"

#include "game/GameApp.h"
#include "game/GameScene.h"
#include "game/SplashScene.h"
#include "modes/MissionScene.h"
#include "ui/FlyCam.h"
#include "ui/GUIButton.h"
#include "ui/ViewBuilder.h"
#include "view/KeyBindings.h"
#include "view/MineView.h"
#include "view/MissionView.h"
#include "view/ViewSplash.h"

namespace {
// The camera stands in front of the mine, as a scene's camera does.
constexpr float kCameraDepth = -10;
// World units one mouse wheel notch moves the camera.
constexpr float kWheelStep = 1.5F;
// Logical pixels one wheel notch slides a popup's list: about one row.
constexpr float kWheelListStep = 90;
} // namespace

ViewStage::ViewStage(GameApp& app_, float width, float height) : app(app_), camera(width, height, 8) {}

ViewStage::~ViewStage() = default;

void ViewStage::Follow() {
    const engine::Scene* current = app.Scenes().Current();
    // A new scene built where the old one stood is told apart by its frame count starting over.
    const std::uint64_t frame = current ? current->GetScheduler().Frame() : 0;
    const bool same = current == shown && frame >= shownFrame;
    shownFrame = frame;
    if (same) return;
    // The old scene's buttons are gone: nothing may tap them any more.
    pointer.Forget();
    click.Clear();
    tree.Clear();
    overlays.clear();
    screen.reset();
    flyCam.reset();
    mine = nullptr;
    missionView = nullptr;
    world = nullptr;
    modal = false;
    shown = current;
    if (auto* game = dynamic_cast<GameScene*>(app.Scenes().Current())) {
        auto view = std::make_unique<MineView>(*game);
        mine = view.get();
        // A popup that opened while the scene started has already switched the drag off.
        ShowMine(std::move(view), game->graphic.CanDrag());
        if (mineOverlays) overlays = mineOverlays(*game);
        if (onMineOpened) onMineOpened(*game);
    } else if (auto* visit = dynamic_cast<mission::Scene*>(app.Scenes().Current())) {
        auto view = std::make_unique<MissionView>(*visit);
        missionView = view.get();
        ShowMine(std::move(view), visit->graphic.CanDrag());
        overlays = MissionView::Overlays(*visit);
        if (onMissionOpened) onMissionOpened(*visit);
    } else if (auto* splash = dynamic_cast<SplashScene*>(app.Scenes().Current())) {
        screen = std::make_unique<ViewSplash>(*splash);
    }
}

void ViewStage::ShowMine(std::unique_ptr<StationsView> view, bool canDrag) {
    world = view.get();
    screen = std::move(view);
    flyCam = std::make_unique<FlyCam>(camera);
    flyCam->Start();
    camera.position = {0, world->TopCameraHeight(camera.orthographicSize), kCameraDepth};
    flyCam->maxPosition = world->TopCameraHeight(camera.orthographicSize);
    flyCam->minPosition = world->BottomCameraHeight(camera.orthographicSize);
    flyCam->CanDrag(canDrag);
}

void ViewStage::Update(float deltaSeconds) {
    Follow();
    const FlyCam::Pointer frame = pointer.TakeFrame();
    if (mine) click.Update(deltaSeconds, frame, camera);
    if (!flyCam) return;
    bool anyModal = false;
    for (const auto& overlay : overlays)
        anyModal = anyModal || overlay->Modal();
    // Only a change is passed on, so the scene's own switch (its popups turn the drag off through
    // FlyCam::instance) is not overruled.
    if (anyModal != modal) {
        modal = anyModal;
        flyCam->CanDrag(!modal);
    }
    // The mine grows downward as shafts open.
    flyCam->maxPosition = world->TopCameraHeight(camera.orthographicSize);
    flyCam->minPosition = world->BottomCameraHeight(camera.orthographicSize);
    flyCam->Update(deltaSeconds, frame);
}

void ViewStage::Build(double time) {
    Follow();
    tree.Clear();
    if (screen) screen->Build(tree, camera, time);
    if (mine) click.Build(tree, camera);
    tree.BeginInterface();
    for (const auto& overlay : overlays)
        overlay->Build(tree, camera, time);
}

void ViewStage::PointerDown(float x, float y) {
    pointerX = x;
    pointerY = y;
    pointer.Down(tree, x, y);
}

void ViewStage::PointerMove(float x, float y) {
    pointerX = x;
    pointerY = y;
    pointer.Move(x, y);
    if (const std::string_view area = pointer.DraggedArea(); !area.empty()) tree.ScrollTo(area, pointer.DragOffset());
}

void ViewStage::PointerUp(float x, float y) {
    // The last stretch of a drag still slides its list.
    PointerMove(x, y);
    pointer.Up(tree, x, y);
}

void ViewStage::Wheel(float notches) {
    if (const std::int32_t area = tree.WheelAreaAt(pointerX, pointerY); area >= 0) {
        const std::string& id = tree.Area(static_cast<std::size_t>(area)).id;
        // Turning away from the player shows what is above, as it does for the mine.
        tree.ScrollTo(id, tree.ScrollOffset(id) - notches * kWheelListStep);
        return;
    }
    if (flyCam) flyCam->Scroll(notches * kWheelStep);
}

namespace {

bool Matches(std::string_view id, std::string_view target) {
    if (target.starts_with('.')) return id.size() > target.size() && id.ends_with(target);
    return id == target;
}

} // namespace

bool ViewStage::Key(std::string_view name) {
    const KeyBinding* binding = FindKeyBinding(name);
    if (!binding) return false;
    if (binding->kind == KeyBinding::Kind::Scroll) {
        // The list of the popup on top, if it has one; otherwise the mine, when it may move.
        if (const std::size_t areas = tree.ScrollAreaCount(); areas > 0) {
            const std::string& id = tree.Area(areas - 1).id;
            tree.ScrollTo(id, tree.ScrollOffset(id) - binding->amount * kWheelListStep);
            return true;
        }
        if (!flyCam || modal) return false;
        flyCam->Scroll(binding->amount * kWheelStep);
        return true;
    }
    for (const std::string_view target : binding->targets) {
        for (std::size_t i = 0; i < tree.Size(); ++i) {
            const ViewNode& node = tree[i];
            if (node.kind != ViewKind::Button || !Matches(node.id, target)) continue;
            const float x = node.rect.x + node.rect.w / 2;
            const float y = node.rect.y + node.rect.h / 2;
            // Only what a finger on that spot would press: a button under a popup stays untouched.
            const ViewTree::Hit hit = tree.HitTest(x, y);
            if (hit.button != static_cast<std::int32_t>(i)) continue;
            if (node.button) {
                if (!node.button->IsInteractable()) continue;
                node.button->Click(false);
            } else if (node.onClick) {
                node.onClick();
            } else {
                continue;
            }
            return true;
        }
    }
    return false;
}
