#include "ui/Click.h"

#include <algorithm>
#include <cmath>

#include "ui/ViewCamera.h"
#include "ui/ViewTree.h"

namespace {

// How wide the ring is as it starts and as it ends, in logical pixels.
constexpr float kStartSize = 14;
constexpr float kEndSize = 64;
// The ring opens in this many steps, so each of its looks is drawn once and then reused.
constexpr float kSteps = 12;
const ViewColor kRing{255, 232, 140, 255};
const ViewColor kCore{255, 214, 90, 255};

} // namespace

void Click::Update(float delta, const FlyCam::Pointer& pointer, const ViewCamera& camera) {
    for (Effect& effect : pool) {
        if (!effect.active) continue;
        effect.age += delta;
        if (effect.age >= kDuration) effect.active = false;
    }
    if (pointer.down) {
        touch = true;
        time = 0;
    }
    if (touch) time += delta;
    if (!pointer.up || !touch) return;
    if (time < touchTime) {
        engine::Vector3 at = camera.ScreenToWorld(pointer.x, pointer.y);
        at.z = 0;
        Place(at);
    }
    time = 0;
    touch = false;
}

void Click::Place(engine::Vector3 position) {
    auto free = std::find_if(pool.begin(), pool.end(), [](const Effect& effect) { return !effect.active; });
    Effect& effect = free != pool.end() ? *free : pool.emplace_back();
    effect = Effect{.position = position, .age = 0, .active = true};
}

void Click::Clear() {
    pool.clear();
    touch = false;
    time = 0;
}

std::int32_t Click::Playing() const {
    return static_cast<std::int32_t>(
        std::count_if(pool.begin(), pool.end(), [](const Effect& effect) { return effect.active; }));
}

void Click::Build(ViewTree& tree, const ViewCamera& camera) const {
    for (const Effect& effect : pool) {
        if (!effect.active) continue;
        const float t = std::floor(std::clamp(effect.age / kDuration, 0.0F, 1.0F) * kSteps) / kSteps;
        const ViewPoint at = camera.WorldToScreen(effect.position);
        const auto fade = static_cast<std::uint8_t>(std::lround(255.0F * (1.0F - t * t)));

        // An opening ring, thinner as it grows.
        const float size = kStartSize + (kEndSize - kStartSize) * t;
        ViewNode& ring = tree.Add(ViewKind::Panel, {at.x - size / 2, at.y - size / 2, size, size});
        ring.color = kRing.WithAlpha(0);
        ring.secondary = kRing.WithAlpha(0);
        ring.radius = size / 2;
        ring.border = kRing.WithAlpha(fade);
        ring.borderWidth = 5.0F - 3.0F * t;
        ring.id.assign("tap.effect");
        // Looks in the mine, even over the screen's own buttons: it never takes a press.
        ring.interface = false;

        // A bright spot under the finger that shrinks away first.
        const float core = kStartSize * std::max(0.0F, 1.0F - 2 * t);
        if (core <= 0) continue;
        ViewNode& spot = tree.Add(ViewKind::Panel, {at.x - core / 2, at.y - core / 2, core, core});
        spot.color = kCore.WithAlpha(fade);
        spot.secondary = kCore.Scaled(0.9F).WithAlpha(fade);
        spot.radius = core / 2;
        spot.interface = false;
    }
}
