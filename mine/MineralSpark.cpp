#include "mine/MineralSpark.h"

#include <array>
#include <utility>

#include "engine/Random.h"
#include "engine/Sequence.h"

namespace {

// Where the glints of each group sit, relative to the shaft: over the rock face at the far end
// of the room, mostly above the miners' heads, where they show while the miners dig.
constexpr std::array<std::array<std::array<float, 2>, 3>, 3> kGoldPattern{{
    {{{1.62F, 0.82F}, {1.98F, 0.55F}, {1.75F, 0.18F}}},
    {{{1.92F, 0.88F}, {1.60F, 0.45F}, {2.05F, 0.02F}}},
    {{{1.70F, 0.66F}, {2.06F, 0.36F}, {1.58F, -0.10F}}},
}};
// The middle of the rock face, about which the other mines' patterns turn Gold's round.
constexpr float kFaceMiddleX = 1.825F;
constexpr float kFaceMiddleY = 0.39F;

} // namespace

std::vector<MineralSpark::SparkGroup> MineralSpark::DefaultGroups(Mineral mineral, engine::Vector3 shaftPosition) {
    std::vector<SparkGroup> groups;
    for (const auto& pattern : kGoldPattern) {
        SparkGroup& group = groups.emplace_back();
        group.transform.position = shaftPosition;
        for (const auto& at : pattern) {
            float x = at[0];
            float y = at[1];
            // Each mine's rock breaks differently: Diamond's glints mirror Gold's, Ruby's are upside down.
            if (mineral == Mineral::Diamond) x = 2 * kFaceMiddleX - x;
            if (mineral == Mineral::Ruby) y = 2 * kFaceMiddleY - y;
            Spark& spark = group.animations.emplace_back();
            spark.transform.position = shaftPosition + engine::Vector3{x, y, 0};
        }
    }
    return groups;
}

MineralSpark::MineralSpark(engine::Scheduler& scheduler_, engine::Random& random_, Mineral mineral_,
                           std::vector<SparkGroup> groups)
    : mineral(mineral_), goldSpark(std::move(groups)), scheduler(scheduler_), random(random_) {}

void MineralSpark::Start(Mineral current) {
    lighting.Stop();
    for (SparkGroup& group : goldSpark) {
        group.transform.active = false;
        for (Spark& spark : group.animations)
            spark.transform.active = false;
    }
    if (current != mineral || goldSpark.empty()) return;
    const auto chosen = static_cast<std::size_t>(random.Range(0, static_cast<std::int32_t>(goldSpark.size())));
    goldSpark[chosen].transform.active = true;
    lighting = scheduler.Start(LightUp(chosen));
}

int MineralSpark::ActiveGroup() const {
    for (std::size_t i = 0; i < goldSpark.size(); ++i)
        if (goldSpark[i].transform.active) return static_cast<int>(i);
    return -1;
}

engine::Sequence MineralSpark::LightUp(std::size_t group) {
    for (Spark& spark : goldSpark[group].animations) {
        co_await engine::Wait(random.RangeFloat(0, 1));
        spark.transform.active = true;
        spark.animator.Play(sparkClip);
    }
}
