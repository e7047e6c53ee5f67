#include "ui/EffectButton.h"

#include <algorithm>
#include <cmath>

namespace {

// The gap between two turns of a loop.
constexpr double kGap = 0.1;

// A whole angle in [0, 360) for the `turn`-th flash of a ray: the same turn always looks the same.
float AngleOf(std::uint64_t turn, std::uint32_t seed) {
    std::uint64_t x = turn * 0x9E3779B97F4A7C15ULL + seed * 0xBF58476D1CE4E5B9ULL + 1;
    x ^= x >> 31;
    x *= 0x94D049BB133111EBULL;
    x ^= x >> 29;
    return static_cast<float>(x % 360);
}

} // namespace

EffectButton::Look EffectButton::At(double now) const {
    const double t = std::max(0.0, now - started);
    const double a = timeA;
    Look look;
    look.rings = {RingAt(t, 0), RingAt(t, a / 3), RingAt(t, 2 * a / 3)};
    look.rays = {RayAt(t, 0, 1), RayAt(t, a / 3, 2)};
    return look;
}

EffectButton::Ring EffectButton::RingAt(double elapsed, double delay) const {
    const double a = std::max(static_cast<double>(timeA), 2 * kGap);
    const double shrink = a - kGap;
    Ring ring;
    if (elapsed < delay) return ring;
    double s = elapsed - delay;
    // After the first turn, each turn waits the gap, then shrinks again.
    if (s >= shrink) {
        s = std::fmod(s - shrink, a);
        if (s < kGap) return ring;
        s -= kGap;
    }
    ring.alpha = static_cast<float>(std::min(1.0, s / (a * 0.5)));
    ring.scale = static_cast<float>(1.1 * std::max(0.0, 1 - s / shrink));
    return ring;
}

EffectButton::Ray EffectButton::RayAt(double elapsed, double delay, std::uint32_t seed) const {
    const double a = std::max(static_cast<double>(timeA), 2 * kGap);
    const double fade = a / 3;
    // A turn: (delay) fade in, hold the gap, fade out; the next turn's delay is the gap.
    const double turn = fade + kGap + fade;
    Ray ray;
    std::uint64_t index = 0;
    double s = elapsed - delay;
    if (s >= turn) {
        s -= turn;
        const double cycle = kGap + turn;
        index = 1 + static_cast<std::uint64_t>(s / cycle);
        s = std::fmod(s, cycle) - kGap;
    }
    ray.angle = AngleOf(index, seed);
    if (s < 0) return ray;
    if (s < fade) {
        ray.alpha = static_cast<float>(s / fade);
    } else if (s < fade + kGap) {
        ray.alpha = 1;
    } else {
        ray.alpha = static_cast<float>(std::max(0.0, 1 - (s - fade - kGap) / fade));
    }
    return ray;
}
