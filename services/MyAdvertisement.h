#pragma once
// The one door through which gameplay asks for rewarded videos and reaches the forced-interstitial
// hook; the video on screen is read and driven through it as well.

#include <functional>

class Tracking;
class VideoPlayback;

// The facade every feature that pays for a video calls. Lives for the whole run, owned by the
// app; it hands requests to the registered RewardedAdProvider.
// The code's MyAdvertisement is the rewarded videos the player watches for a reward.
class MyAdvertisement {
public:
    // The live facade of this run, or nullptr.
    static MyAdvertisement* instance;

    // Becomes the live facade unless one exists already; then this object is a duplicate
    // (IsLive() false) that the owner discards. `tracking` counts the rewarded videos paid out
    // and must outlive the facade.
    explicit MyAdvertisement(Tracking& tracking);
    ~MyAdvertisement();
    MyAdvertisement(const MyAdvertisement&) = delete;
    MyAdvertisement& operator=(const MyAdvertisement&) = delete;

    bool IsLive() const { return instance == this; }

    // Always true: whether a video is really there is only known when one is asked for, and
    // the failure callback of ShowReward tells the player when there was none.
    bool IsReady() const { return true; }
    // Always true; asked before a forced interstitial.
    bool IsReadySkip() const { return true; }

    // Asks for a rewarded video and returns at once. `onRewarded` runs on the asking scene's game
    // loop 0.5 s after the video was watched to its end, at most once per video, and only for
    // the latest request; each payout first raises Tracking::AdsCount by one. `onFailed` runs
    // when no network has a video (or none could be shown); a video closed early calls neither.
    // Without a provider, `onFailed` runs at once.
    void ShowReward(std::function<void()> onRewarded, std::function<void()> onFailed);

    // Where a due forced interstitial would be shown; the game requests none, so it shows nothing.
    void ShowAdUnit() {}

    // The rewarded video on screen, or nullptr.
    VideoPlayback* Playback();
    const VideoPlayback* Playback() const;
    // The player sits through the video on screen to its end; false when none is on screen.
    bool WatchToEnd();
    // The player closes the video on screen early, forgoing the reward; false when none is.
    bool CloseEarly();

    // Set by the scene; while true, no forced interstitial is due.
    bool watchedAds = false;

private:
    Tracking& tracking;
};
