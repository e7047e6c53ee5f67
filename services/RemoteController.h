#pragma once
// The switches that pace forced interstitials, set with the scene and fixed for the run.

#include <cstdint>

// Holds how often and how soon forced interstitials may come. Lives for the whole run, owned by
// the app; nothing changes its values while the game runs.
class RemoteController {
public:
    // The live controller of this run, or nullptr.
    static RemoteController* instance;

    // Becomes the live controller unless one exists already; then this object is a duplicate
    // (IsLive() false) that the owner discards.
    RemoteController();
    RemoteController(std::int32_t adsRate, std::int32_t adsDelay, bool forceAds);
    ~RemoteController();
    RemoteController(const RemoteController&) = delete;
    RemoteController& operator=(const RemoteController&) = delete;

    bool IsLive() const { return instance == this; }

    // Qualifying popup closes skipped before a forced interstitial is due.
    std::int32_t adsRate = 3;
    // Seconds since the application started before any forced interstitial.
    std::int32_t adsDelay = 60;
    bool forceAds = true;
};
