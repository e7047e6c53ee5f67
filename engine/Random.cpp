#include "engine/Random.h"

#include <algorithm>

namespace engine {

std::int32_t SeededRandom::Range(std::int32_t min, std::int32_t max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<std::int32_t>(min, max - 1)(engine);
}

float SeededRandom::RangeFloat(float min, float max) {
    // Interpolating in double keeps both ends reachable and cannot overflow for the widest float range;
    // the clamp guards the last rounding step back to float.
    const auto t = static_cast<double>(Value());
    const double value = static_cast<double>(min) * (1.0 - t) + static_cast<double>(max) * t;
    const auto result = static_cast<float>(value);
    return min <= max ? std::clamp(result, min, max) : std::clamp(result, max, min);
}

float SeededRandom::Value() {
    // Dividing by the largest draw (not one past it) makes 1 as reachable as 0.
    const double draw = static_cast<double>(engine() - std::mt19937::min()) /
                        static_cast<double>(std::mt19937::max() - std::mt19937::min());
    return static_cast<float>(draw);
}

Vector3 SeededRandom::InsideUnitSphere() {
    // Rejection from the enclosing cube keeps the points uniform over the volume
    // (about half of the draws are kept).
    for (;;) {
        const Vector3 p{RangeFloat(-1, 1), RangeFloat(-1, 1), RangeFloat(-1, 1)};
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0F) return p;
    }
}

std::int32_t ScriptedRandom::Range(std::int32_t min, std::int32_t max) {
    if (script.empty()) return fallback.Range(min, max);
    // Every draw takes one scripted value, even an empty range, so a script lines up with the
    // calls the code under test makes.
    const std::int32_t value = script.front();
    script.pop_front();
    if (max <= min) return min;
    return std::clamp(value, min, max - 1);
}

} // namespace engine
