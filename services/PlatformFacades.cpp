#include "services/PlatformFacades.h"

#include <utility>

PlatformFacades::PlatformFacades(engine::KeyValueStore& store, const engine::Clock& clock,
                                 const PlatformSettings& settings,
                                 std::function<std::optional<std::int32_t>()> totalLevel)
    : games(store, clock), leaderboard(games, settings.leaderboardId, std::move(totalLevel)),
      social(settings.socialAppId), push(settings.pushAppId) {}

void PlatformFacades::Start() {
    leaderboard.Start();
    social.Start();
    push.Start();
}

void PlatformFacades::SetVerbose(bool value) {
    leaderboard.verbose = value;
    social.verbose = value;
    push.verbose = value;
}
