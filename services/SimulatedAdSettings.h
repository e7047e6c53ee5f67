#pragma once
// How the desktop stand-ins for the two rewarded-video networks behave: how long a video lasts,
// how long loading takes, and how often a network has no video or fails to show one.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/Json.h"

namespace engine {
class Random;
} // namespace engine

// The behaviour of the simulated ad networks, read from the optional data file "ads.json". The
// defaults make videos usually available; lower fill percents show the no-video paths.
struct SimulatedAdSettings {
    // Network A: the SDK that keeps one rewarded video loaded at a time.
    struct VideoSdk {
        double loadSeconds = 1.5;
        // Chance in percent that a load finds a video; otherwise it reports "failed to load".
        std::int32_t fillPercent = 90;
        bool operator==(const VideoSdk&) const = default;
    };
    // Network B: the runtime's ad service with its placements.
    struct AdService {
        std::string placementId = "rewardedVideo";
        double loadSeconds = 1.5;
        // After a load found no video, the service tries again this much later.
        double retrySeconds = 10;
        std::int32_t fillPercent = 90;
        // Chance in percent that showing a ready video fails at once.
        std::int32_t showFailPercent = 2;
        bool operator==(const AdService&) const = default;
    };

    // Length of the full-screen countdown of one video.
    double videoSeconds = 5;
    VideoSdk sdk;
    AdService service;

    bool operator==(const SimulatedAdSettings&) const = default;

    // Reads the file; an absent file gives the defaults. Throws BalanceError (core/SettingLoader.h)
    // naming the file, the field and the broken rule.
    static SimulatedAdSettings Load(const std::filesystem::path& file);
    // Parses and checks JSON text; fields left out keep their defaults. `fileName` names the text
    // in errors.
    static SimulatedAdSettings Parse(std::string_view text, const std::string& fileName);
    // Throws BalanceError for the first broken rule.
    void Validate(const std::string& fileName) const;
};

// True with the given chance in percent. Chances of 0 and 100 are certain and draw nothing, so a
// scripted random source only answers the draws that can go either way.
bool DrawChance(engine::Random& random, std::int32_t percent);

OREFALL_JSON_RECORD(SimulatedAdSettings::VideoSdk, loadSeconds, fillPercent)
OREFALL_JSON_RECORD(SimulatedAdSettings::AdService, placementId, loadSeconds, retrySeconds, fillPercent,
                    showFailPercent)
OREFALL_JSON_RECORD(SimulatedAdSettings, videoSeconds, sdk, service)
