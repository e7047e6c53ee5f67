#pragma once
// The ads services of one run with a scene bound, networks that answer for certain, and the
// network choice scripted, for the ads tests.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "engine/MemoryStore.h"
#include "engine/Random.h"
#include "engine/Scheduler.h"
#include "services/PlatformServices.h"
#include "services/RecordingAnalyticsSink.h"
#include "services/VideoPlayback.h"

namespace services_test {

// Chances of 0 and 100 draw nothing, so the script only answers the provider's network choice.
inline SimulatedAdSettings CertainSettings() {
    SimulatedAdSettings settings;
    settings.videoSeconds = 5;
    settings.sdk.loadSeconds = 1;
    settings.sdk.fillPercent = 100;
    settings.service.loadSeconds = 1;
    settings.service.retrySeconds = 3;
    settings.service.fillPercent = 100;
    settings.service.showFailPercent = 0;
    return settings;
}

inline constexpr std::int32_t kNetworkAFirst = 0;
inline constexpr std::int32_t kNetworkBFirst = 1;

class AdsFixture {
public:
    AdsFixture() {
        previousLog = engine::SetLogSink([this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
    }
    ~AdsFixture() { engine::SetLogSink(previousLog); }
    AdsFixture(const AdsFixture&) = delete;
    AdsFixture& operator=(const AdsFixture&) = delete;

    // The app's frames: the scene first, then the platform services, as the app steps them.
    void Advance(double seconds) {
        const double frame = 0.05;
        for (double done = 0; done + 1e-9 < seconds; done += frame) {
            scene.Step(frame);
            services.Step(frame);
        }
    }

    // Starts the provider and lets both networks ready their first video.
    void StartAndLoad() {
        services.Start();
        Advance(1.5);
    }

    // A feature asking for a video, counting what it gets.
    void Request(int& paidCount, int& failedCount) {
        services.advertisement.ShowReward([&paidCount] { ++paidCount; }, [&failedCount] { ++failedCount; });
    }
    void Request() { Request(paid, failed); }

    bool Logged(std::string_view text) const {
        for (const auto& line : log)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    engine::MemoryStore store;
    RecordingAnalyticsSink sink;
    engine::ScriptedRandom random;
    engine::Scheduler scene;
    PlatformServices services{store, random, sink, CertainSettings()};
    RewardedAdProvider::SceneBinding binding = services.BindScene(scene);
    int paid = 0;
    int failed = 0;
    std::vector<std::string> log;

private:
    engine::LogSink previousLog;
};

} // namespace services_test
