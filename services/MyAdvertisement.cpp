/*
 * Passes reward requests and screen actions to the registered RewardedAdProvider, which is looked
 * up anew on every call, so nothing here holds a pointer to it. The payout goes out wrapped, so
 * that it is counted before the game's own callback runs.
 */
#include "services/MyAdvertisement.h"

#include <cstdint>
#include <limits>
#include <utility>

#include "services/RewardedAdProvider.h"
#include "services/Tracking.h"
#include "services/VideoPlayback.h"

MyAdvertisement* MyAdvertisement::instance = nullptr;

MyAdvertisement::MyAdvertisement(Tracking& tracking_) : tracking(tracking_) {
    if (!instance) instance = this;
}

// A duplicate that is discarded leaves the live facade registered.
MyAdvertisement::~MyAdvertisement() {
    if (instance == this) instance = nullptr;
}

void MyAdvertisement::ShowReward(std::function<void()> onRewarded, std::function<void()> onFailed) {
    auto* provider = RewardedAdProvider::Instance();
    if (!provider) {
        if (onFailed) onFailed();
        return;
    }
    // The wrapper captures this object, so the facade must still exist when the provider pays. A
    // count of 4 becomes 5 before `onRewarded` runs; at the largest int32 value it stays put
    // instead of overflowing.
    auto paid = [this, onRewarded = std::move(onRewarded)] {
        const std::int32_t count = tracking.AdsCount();
        if (count < std::numeric_limits<std::int32_t>::max()) tracking.SetAdsCount(count + 1);
        if (onRewarded) onRewarded();
    };
    provider->ShowAd({}, std::move(paid), std::move(onFailed));
}

VideoPlayback* MyAdvertisement::Playback() {
    auto* provider = RewardedAdProvider::Instance();
    return provider ? provider->CurrentVideo() : nullptr;
}

const VideoPlayback* MyAdvertisement::Playback() const {
    const auto* provider = RewardedAdProvider::Instance();
    return provider ? provider->CurrentVideo() : nullptr;
}

bool MyAdvertisement::WatchToEnd() {
    auto* video = Playback();
    if (!video) return false;
    // This only ends the video; the reward follows through the provider's own handling of the
    // result.
    video->Finish();
    return true;
}

bool MyAdvertisement::CloseEarly() {
    auto* video = Playback();
    if (!video) return false;
    video->Close();
    return true;
}
