#pragma once
// The pacing of forced interstitials on the main mine: how many popup closes pass before one is
// due, and when none may come at all.

#include <cstdint>

class MyAdvertisement;
class RemoteController;
class Tracking;

// Counts the qualifying popup closes of one main-mine scene (the manager, overview and inventory
// popups) and reaches the interstitial hook on every (adsRate + 1)-th. Belongs to the scene's
// screen controller; the count starts at 0 with the scene and is not saved.
class ForcedInterstitial {
public:
    // The app-owned services must outlive this object.
    ForcedInterstitial(const Tracking& tracking, const RemoteController& remote, MyAdvertisement& ads);

    // One qualifying popup close. `gameClockSeconds` is the time since the application started;
    // `mineShaftCount` the main mine's shafts (0 when there is no main-mine controller). Counts
    // only while fewer than 20 rewarded videos were paid, forced interstitials are on, the game
    // clock is past adsDelay, the mine has more than 4 shafts and no video was just watched.
    // Returns true when the close reached ShowAdUnit().
    bool ForceAds(double gameClockSeconds, std::int32_t mineShaftCount);

    // Qualifying closes since the last due interstitial.
    std::int32_t forceAdsCount = 0;

private:
    const Tracking& tracking;
    const RemoteController& remote;
    MyAdvertisement& ads;
};
