#pragma once
// The random draws the game makes, behind one interface so tests can fix or script them.

#include <cstdint>
#include <deque>
#include <random>

#include "engine/Geometry.h"

namespace engine {

class Random {
public:
    virtual ~Random() = default;
    // Uniform integer in [min, max); min when the range is empty.
    virtual std::int32_t Range(std::int32_t min, std::int32_t max) = 0;
    // Uniform float in [min, max].
    virtual float RangeFloat(float min, float max) = 0;
    // Uniform float in [0, 1].
    virtual float Value() = 0;
    // Uniform point inside the unit sphere.
    virtual Vector3 InsideUnitSphere() = 0;
};

// std::mt19937 with a seed chosen by the caller (the game seeds from the clock once at start).
class SeededRandom final : public Random {
public:
    explicit SeededRandom(std::uint32_t seed) : engine(seed) {}
    std::int32_t Range(std::int32_t min, std::int32_t max) override;
    float RangeFloat(float min, float max) override;
    float Value() override;
    Vector3 InsideUnitSphere() override;

private:
    std::mt19937 engine;
};

// Answers integer draws from a script (each value clamped into the asked range), then falls
// back to a seeded generator; for tests that need a particular draw.
class ScriptedRandom final : public Random {
public:
    explicit ScriptedRandom(std::uint32_t seed = 1) : fallback(seed) {}
    void Push(std::int32_t value) { script.push_back(value); }
    std::size_t Remaining() const { return script.size(); }
    std::int32_t Range(std::int32_t min, std::int32_t max) override;
    float RangeFloat(float min, float max) override { return fallback.RangeFloat(min, max); }
    float Value() override { return fallback.Value(); }
    Vector3 InsideUnitSphere() override { return fallback.InsideUnitSphere(); }

private:
    std::deque<std::int32_t> script;
    SeededRandom fallback;
};

} // namespace engine
