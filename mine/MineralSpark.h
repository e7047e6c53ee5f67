#pragma once
// The glints on a shaft's rock face that belong to one mineral: in a mine of that mineral one
// group of them lights up, spark after spark; in the other mines they stay dark.

#include <cstddef>
#include <vector>

#include "core/Enums.h"
#include "engine/Geometry.h"
#include "engine/SceneObjects.h"
#include "engine/Scheduler.h"

namespace engine {
class Random;
} // namespace engine

// Lights one randomly chosen group of its mineral's sparks when the shaft is built.
class MineralSpark {
public:
    // The clip a lit spark twinkles with.
    static constexpr const char* sparkClip = "Spark";

    // One glint: where it sits on the rock face, and its twinkle once lit. Dark until lit.
    struct Spark {
        Spark() { transform.active = false; }
        engine::Transform transform;
        engine::Animator animator;
    };
    // Glints lit together, one after another; shown only as the chosen group.
    struct SparkGroup {
        SparkGroup() { transform.active = false; }
        engine::Transform transform;
        std::vector<Spark> animations;
    };

    // The groups the game ships with for a shaft standing at `shaftPosition`: three groups of
    // three glints spread over its rock face, in a pattern of their own for each mineral.
    static std::vector<SparkGroup> DefaultGroups(Mineral mineral, engine::Vector3 shaftPosition);

    // The scheduler runs the lighting and must outlive this; the random draws choose the group
    // and the waits.
    MineralSpark(engine::Scheduler& scheduler, engine::Random& random, Mineral mineral, std::vector<SparkGroup> groups);
    // The lighting sequence points at this object.
    MineralSpark(const MineralSpark&) = delete;
    MineralSpark& operator=(const MineralSpark&) = delete;

    // In a mine of this spark's mineral: shows one group chosen uniformly at random and lights
    // its sparks in order, each after a wait of 0 to 1 second. Otherwise (or without groups)
    // everything stays dark. Starting again puts out what an earlier start lit first.
    void Start(Mineral current);

    // The shown group, or -1 while none is.
    int ActiveGroup() const;
    // Whether the sparks are still being lit.
    bool IsLighting() const { return lighting.IsRunning(); }

    Mineral mineral;
    // The groups to choose from, whatever the mineral (the name comes from the first mine).
    std::vector<SparkGroup> goldSpark;

private:
    engine::Sequence LightUp(std::size_t group);

    engine::Scheduler& scheduler;
    engine::Random& random;
    engine::SequenceHandle lighting;
};
