#pragma once
// The leaderboard, social and push facades of one run with their desktop stand-ins, made once by
// the app and kept across every scene.

#include <cstdint>
#include <functional>
#include <optional>

#include "services/LeaderboardService.h"
#include "services/LocalGamesService.h"
#include "services/PlatformSettings.h"
#include "services/SocialService.h"

namespace engine {
class Clock;
class KeyValueStore;
} // namespace engine

struct PlatformFacades {
    // The store, the clock and the settings outlive the facades.
    PlatformFacades(engine::KeyValueStore& store, const engine::Clock& clock, const PlatformSettings& settings,
                    std::function<std::optional<std::int32_t>()> totalLevel);

    // At the start of the application: sign-in, the social activation, the push registration.
    void Start();
    // The stand-ins say what the game asks of them in the log (the window's game does; the
    // scripts and tests print or read it instead).
    void SetVerbose(bool value);

    LocalGamesService games;
    LeaderboardService leaderboard;
    SocialService social;
    PushService push;
};
