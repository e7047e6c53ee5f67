/*
 * Counts qualifying popup closes and asks for an interstitial once the count passes the remote
 * rate.
 */
#include "services/ForcedInterstitial.h"

#include <limits>

#include "services/MyAdvertisement.h"
#include "services/RemoteController.h"
#include "services/Tracking.h"

ForcedInterstitial::ForcedInterstitial(const Tracking& tracking_, const RemoteController& remote_,
                                       MyAdvertisement& ads_)
    : tracking(tracking_), remote(remote_), ads(ads_) {}

bool ForcedInterstitial::ForceAds(double gameClockSeconds, std::int32_t mineShaftCount) {
    if (tracking.AdsCount() >= 20 || !remote.forceAds || !(gameClockSeconds > remote.adsDelay) || mineShaftCount <= 4 ||
        ads.watchedAds) {
        return false;
    }
    // A rate so large that nothing is ever due must not overflow the count.
    if (forceAdsCount < std::numeric_limits<std::int32_t>::max()) ++forceAdsCount;
    // With an adsRate of 2, the closes counted 1 and 2 stop here and the third goes on.
    if (forceAdsCount <= remote.adsRate) return false;
    // The count restarts even when no ad is ready, so a missed turn waits a full round again.
    forceAdsCount = 0;
    if (!ads.IsReadySkip()) return false;
    ads.ShowAdUnit();
    return true;
}
