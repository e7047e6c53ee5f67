/*
 * Checks the pacing of forced ads: a close counts only when its conditions hold, and the count
 * decides when one is due. The fixture wires the pacing to real tracking, remote settings and ads
 * objects, so a test changes a condition by setting a value on one of them.
 */
#include "services/ForcedInterstitial.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/MemoryStore.h"
#include "services/MyAdvertisement.h"
#include "services/RecordingAnalyticsSink.h"
#include "services/RemoteController.h"
#include "services/Tracking.h"

namespace {

class ForcedInterstitialTest : public ::testing::Test {
public:
    // Closes with every condition met: past the delay, five shafts.
    std::vector<bool> Close(int times) {
        std::vector<bool> reached;
        for (int i = 0; i < times; ++i)
            reached.push_back(pacing.ForceAds(61, 5));
        return reached;
    }

    engine::MemoryStore store;
    RecordingAnalyticsSink sink;
    Tracking tracking{sink, store};
    RemoteController remote{2, 60, true};
    MyAdvertisement ads{tracking};
    ForcedInterstitial pacing{tracking, remote, ads};
};

TEST_F(ForcedInterstitialTest, EveryThirdCloseReachesTheHookWithARateOfTwo) {
    // With a rate of 2 the count goes to 1 and 2 without an ad; the third close is due and puts it
    // back to 0.
    EXPECT_EQ(Close(6), (std::vector<bool>{false, false, true, false, false, true}));
    EXPECT_EQ(pacing.forceAdsCount, 0);
    Close(1);
    EXPECT_EQ(pacing.forceAdsCount, 1);
}

TEST_F(ForcedInterstitialTest, ARateOfZeroMakesEveryCloseDue) {
    remote.adsRate = 0;
    EXPECT_EQ(Close(3), (std::vector<bool>{true, true, true}));
}

TEST_F(ForcedInterstitialTest, NothingIsCountedUnlessEveryConditionHolds) {
    // A case starts from conditions that all hold and breaks one, through the setter, the clock or
    // the shaft count.
    struct Case {
        const char* label;
        std::function<void(ForcedInterstitialTest&)> set;
        double clock;
        std::int32_t shafts;
    };
    const std::vector<Case> cases = {
        {"four shafts", [](ForcedInterstitialTest&) {}, 61, 4},
        {"no main mine", [](ForcedInterstitialTest&) {}, 61, 0},
        {"twenty videos paid", [](ForcedInterstitialTest& t) { t.tracking.SetAdsCount(20); }, 61, 5},
        {"switched off", [](ForcedInterstitialTest& t) { t.remote.forceAds = false; }, 61, 5},
        {"clock at the delay", [](ForcedInterstitialTest&) {}, 60, 5},
        {"video just watched", [](ForcedInterstitialTest& t) { t.ads.watchedAds = true; }, 61, 5},
    };
    for (const auto& c : cases) {
        // The cases share one fixture, so whatever the last one changed is put back first.
        tracking.SetAdsCount(0);
        remote.forceAds = true;
        ads.watchedAds = false;
        pacing.forceAdsCount = 0;
        c.set(*this);
        // Five closes are enough to be due once at a rate of 2, so a condition that was ignored
        // would show.
        for (int i = 0; i < 5; ++i)
            EXPECT_FALSE(pacing.ForceAds(c.clock, c.shafts)) << c.label;
        EXPECT_EQ(pacing.forceAdsCount, 0) << c.label;
    }
}

} // namespace
