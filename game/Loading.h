#pragma once
// The start-up scene's loading bar: fills in a hundred steps over the scene's loading time, then
// opens the main mine, or the daily-mission mine when a mission was just taken.

#include <cstdint>
#include <string>

#include "core/Database.h"
#include "engine/SceneObjects.h"
#include "engine/Scheduler.h"
#include "engine/Sequence.h"

namespace engine {
class SceneManager;
} // namespace engine

class Loading {
public:
    static constexpr const char* gameScene = "Game";
    static constexpr const char* missionScene = "Cheese";
    // Fill amounts 0/100 ... 100/100, one wait of loadingTime / 100 after each.
    static constexpr std::int32_t fillSteps = 101;

    // `loadingTime` in seconds, finite and 0 or more (std::invalid_argument otherwise).
    Loading(engine::Scheduler& scheduler, engine::SceneManager& scenes, Database& database, float loadingTime);
    Loading(const Loading&) = delete;
    Loading& operator=(const Loading&) = delete;

    // Chooses the scene to open (taking a received mission out of the Received state, stored at
    // once) and starts filling the bar.
    void Start();

    // The scene the bar opens when full.
    const std::string& TargetScene() const { return targetScene; }
    // Fill steps shown so far.
    std::int32_t Steps() const { return steps; }
    float LoadingTime() const { return loadingTime; }

    engine::Image fillBar{.fillAmount = 0, .width = 6, .height = 0.4F, .active = true};

private:
    engine::Sequence Fill();

    engine::Scheduler& scheduler;
    engine::SceneManager& scenes;
    Database& database;
    Database::Data data;
    float loadingTime;
    std::string targetScene = gameScene;
    std::int32_t steps = 0;
    // Last, so the fill stops before anything it uses goes away.
    engine::SequenceHandle fill;
};
