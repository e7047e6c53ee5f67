#pragma once
// The publisher's ad identifiers, fixed when the game is built.

// Static configuration of the rewarded-video networks.
struct GlobalVariable {
    // Network A's rewarded-video unit id.
    static constexpr const char* rewardedvideo = "orefall-rewarded-video";
    // Network A's application id, passed once at start-up.
    static constexpr const char* applicationId = "orefall-desktop";
};
