#pragma once
// Positions in the scene's world units: x to the right, y up, z toward the viewer.

#include <cmath>

namespace engine {

struct Vector3 {
    float x = 0, y = 0, z = 0;

    friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    bool operator==(const Vector3&) const = default;
};

inline float Distance(Vector3 a, Vector3 b) {
    auto d = b - a;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// One movement step straight toward the target, at most maxDistance long; the step that would
// reach or pass the target lands exactly on it.
inline Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    auto d = target - current;
    float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (length <= maxDistance || length == 0.0F) return target;
    return current + d * (maxDistance / length);
}

} // namespace engine
