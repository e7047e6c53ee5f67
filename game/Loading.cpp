#include "game/Loading.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/SceneManager.h"

namespace {
// Game time is a sum of frame deltas; a deadline this close counts as reached, so rounding never
// costs a frame.
constexpr double kTimeTolerance = 1e-6;
} // namespace

Loading::Loading(engine::Scheduler& scheduler_, engine::SceneManager& scenes_, Database& database_, float loadingTime_)
    : scheduler(scheduler_), scenes(scenes_), database(database_), loadingTime(loadingTime_) {
    if (!std::isfinite(loadingTime) || loadingTime < 0) {
        throw std::invalid_argument(fmt::format("Loading: the loading time {} is not a number of seconds, 0 or more",
                                                static_cast<double>(loadingTime)));
    }
}

void Loading::Start() {
    data = database.GetData();
    targetScene = gameScene;
    // A started mission opens the mission mine. It stays started in the store while the mine
    // runs, so a game closed or killed there comes back to it; the mission mine itself ends it.
    if (data.quest.missionState == MissionState::Received) {
        if (scenes.IsRegistered(missionScene)) {
            targetScene = missionScene;
        } else {
            // An app made without the mission mine (a test of the main mine alone) drops it.
            data.quest.missionState = MissionState::None;
            database.SetData(data);
        }
    }
    fill = scheduler.Start(Fill());
}

engine::Sequence Loading::Fill() {
    // Each wait is measured from the start, so frames that overshoot one wait do not add up and
    // the bar takes its loading time at any frame rate.
    const double stepTime = static_cast<double>(loadingTime) / 100.0;
    const double start = scheduler.Time();
    for (std::int32_t i = 0; i < fillSteps; ++i) {
        fillBar.fillAmount = static_cast<float>(i) / 100.0F;
        ++steps;
        const double left = start + stepTime * (i + 1) - scheduler.Time();
        if (left > kTimeTolerance) co_await engine::Wait(left);
    }
    scenes.LoadScene(targetScene);
}
