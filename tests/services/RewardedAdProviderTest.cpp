/*
 * Checks the path of a rewarded video from a feature's request through the provider to one of two
 * networks, and back as a payment or a failure. A test scripts the network choice before
 * requesting, ends the video by time, by skipping or by closing it, then advances the frames to
 * see when the reward arrives. The payment is delayed on the bound scene's scheduler, so later
 * requests, repeated results or the scene's end can still change it.
 */
#include "services/RewardedAdProvider.h"

#include <gtest/gtest.h>

#include "services/AdsTestFixture.h"
#include "services/MyAdvertisement.h"
#include "services/Tracking.h"

namespace {

using services_test::AdsFixture;
using services_test::kNetworkAFirst;
using services_test::kNetworkBFirst;
using Network = VideoPlayback::Network;

class RewardedAdProviderTest : public ::testing::Test, public AdsFixture {};

struct WatchCase {
    std::int32_t choice;
    Network shown;
    // Sat through to the end of the countdown rather than skipped to it.
    bool countdownRunsOut;
};

// Runs for both networks and both ways of reaching the end, since the payment must not depend on
// either.
class WatchedVideoTest : public ::testing::TestWithParam<WatchCase>, public AdsFixture {};

TEST_P(WatchedVideoTest, PaysOnceHalfASecondAfterTheVideo) {
    const auto& c = GetParam();
    StartAndLoad();
    random.Push(c.choice);
    Request();
    VideoPlayback* video = services.advertisement.Playback();
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->Source(), c.shown);
    EXPECT_DOUBLE_EQ(video->SecondsLeft(), 5);
    Advance(2);
    EXPECT_NEAR(video->SecondsLeft(), 3, 1e-6);

    if (c.countdownRunsOut) {
        // Two seconds have passed already, so three more complete the five-second video.
        Advance(3);
    } else {
        EXPECT_TRUE(services.advertisement.WatchToEnd());
    }
    EXPECT_EQ(services.advertisement.Playback(), nullptr);
    // With the video gone there is nothing left to watch, so a second call returns false.
    EXPECT_FALSE(services.advertisement.WatchToEnd());
    EXPECT_EQ(paid, 0) << "the reward never comes with the video's end itself";
    Advance(0.4);
    EXPECT_EQ(paid, 0);
    // 0.4 seconds is short of the half-second delay; 0.15 more makes 0.55 and passes it.
    Advance(0.15);
    EXPECT_EQ(paid, 1);
    Advance(10);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(services.tracking.AdsCount(), 1);
    // Network A loads its next video as soon as the reward is earned; network B readies its own.
    EXPECT_TRUE(services.networkA.IsLoaded());
    EXPECT_TRUE(services.networkB.IsReady("rewardedVideo"));
}

INSTANTIATE_TEST_SUITE_P(Networks, WatchedVideoTest,
                         ::testing::Values(WatchCase{kNetworkAFirst, Network::A, false},
                                           WatchCase{kNetworkBFirst, Network::B, false},
                                           WatchCase{kNetworkAFirst, Network::A, true},
                                           WatchCase{kNetworkBFirst, Network::B, true}));

class ClosedEarlyTest : public ::testing::TestWithParam<std::int32_t>, public AdsFixture {};

TEST_P(ClosedEarlyTest, PaysNothingAndTellsNothing) {
    StartAndLoad();
    random.Push(GetParam());
    Request();
    ASSERT_NE(services.advertisement.Playback(), nullptr);
    const Network shown = services.advertisement.Playback()->Source();
    Advance(1);
    EXPECT_TRUE(services.advertisement.CloseEarly());
    // Long enough for a half-second payment to show up if one were pending, and for network A's
    // one-second load to finish.
    Advance(3);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(services.tracking.AdsCount(), 0);
    if (shown == Network::A) {
        // Closed before its reward: network A starts loading the next video.
        EXPECT_TRUE(services.networkA.IsLoaded());
    } else {
        EXPECT_TRUE(Logged("Video was skipped - Do NOT reward the player"));
    }
}

INSTANTIATE_TEST_SUITE_P(Networks, ClosedEarlyTest, ::testing::Values(kNetworkAFirst, kNetworkBFirst));

TEST_F(RewardedAdProviderTest, ASecondRequestDuringTheVideoTakesTheRewardAlone) {
    StartAndLoad();
    int firstPaid = 0, firstFailed = 0;
    random.Push(kNetworkAFirst);
    Request(firstPaid, firstFailed);
    const VideoPlayback* first = services.advertisement.Playback();
    // No choice is scripted for this request, as no second video starts. Its callbacks take the
    // place of the first one's.
    Request();
    EXPECT_EQ(services.advertisement.Playback(), first) << "one video at a time";
    services.advertisement.WatchToEnd();
    Advance(2);
    EXPECT_EQ(firstPaid, 0);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(firstFailed + failed, 0);
}

TEST_F(RewardedAdProviderTest, ARequestBeforeThePayoutTakesThatPayout) {
    StartAndLoad();
    int firstPaid = 0, firstFailed = 0;
    random.Push(kNetworkAFirst);
    Request(firstPaid, firstFailed);
    services.advertisement.WatchToEnd();
    // The first payment is still 0.3 seconds away when the next request comes in.
    Advance(0.2);
    random.Push(kNetworkBFirst);
    Request();
    ASSERT_NE(services.advertisement.Playback(), nullptr);
    // By 0.7 seconds after the first video's end its payment has been made, to the newest
    // callbacks, while the second video is still playing.
    Advance(0.5);
    EXPECT_EQ(firstPaid, 0);
    EXPECT_EQ(paid, 1);
    // The second video closed early adds nothing to it.
    services.advertisement.CloseEarly();
    Advance(2);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(firstPaid, 0);
}

class NoVideoTest : public ::testing::TestWithParam<std::int32_t>, public AdsFixture {};

TEST_P(NoVideoTest, TellsTheFeatureAtOnce) {
    // Set before loading, because the fill chance decides whether the loads in StartAndLoad yield
    // a video.
    services.adSettings.sdk.fillPercent = 0;
    services.adSettings.service.fillPercent = 0;
    StartAndLoad();
    random.Push(GetParam());
    Request();
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(services.advertisement.Playback(), nullptr);
    // Leaves time for network B to try again, 3 seconds after a failed load; that must not report
    // the same request a second time.
    Advance(5);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(failed, 1);
}

INSTANTIATE_TEST_SUITE_P(Networks, NoVideoTest, ::testing::Values(kNetworkAFirst, kNetworkBFirst));

TEST_F(RewardedAdProviderTest, NetworkAFailingToLoadLeavesTheVideoToNetworkB) {
    services.adSettings.sdk.fillPercent = 0;
    StartAndLoad();
    EXPECT_TRUE(Logged("No fill HandleAdFailedToLoadVideoRewarded SimulatedVideoSdk"));
    EXPECT_FALSE(services.networkA.IsLoaded());
    EXPECT_FALSE(services.networkA.IsLoading()) << "a failed load is not retried by itself";

    random.Push(kNetworkAFirst);
    Request();
    // The scripted choice prefers A, but only B has a video, so B's is shown.
    ASSERT_NE(services.advertisement.Playback(), nullptr);
    EXPECT_EQ(services.advertisement.Playback()->Source(), Network::B);
    EXPECT_TRUE(services.networkA.IsLoading()) << "preferring A and finding none starts a new A load";
    services.advertisement.WatchToEnd();
    Advance(0.6);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(failed, 0);
}

TEST_F(RewardedAdProviderTest, NetworkBFailingToShowTellsTheFeature) {
    // The video loads normally and fails only when it is shown.
    services.adSettings.service.showFailPercent = 100;
    StartAndLoad();
    random.Push(kNetworkBFirst);
    Request();
    EXPECT_EQ(services.advertisement.Playback(), nullptr);
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(Logged("Video failed to show"));
}

TEST_F(RewardedAdProviderTest, NetworkAPaysHalfASecondAfterTheCloseThatFollowsTheReward) {
    StartAndLoad();
    random.Push(kNetworkAFirst);
    Request();
    // Ends the video without a reward, leaving the request's callbacks in place; the handlers are
    // then called by hand to control their order.
    services.advertisement.CloseEarly();
    auto& provider = services.provider;

    provider.HandleRewardBasedVideoRewarded();
    EXPECT_TRUE(provider.isFinishedAds);
    // Two seconds pass with the reward earned but no close, so the half-second delay has not
    // begun.
    Advance(2);
    EXPECT_EQ(paid, 0);
    provider.HandleAdCloseVideoRewarded();
    EXPECT_FALSE(provider.isFinishedAds);
    Advance(0.4);
    EXPECT_EQ(paid, 0);
    Advance(0.15);
    EXPECT_EQ(paid, 1);
    // A close without a reward before it pays nothing.
    provider.HandleAdCloseVideoRewarded();
    Advance(2);
    EXPECT_EQ(paid, 1);
}

TEST_F(RewardedAdProviderTest, NetworkBFinishedTwiceWithinHalfASecondPaysOnce) {
    StartAndLoad();
    random.Push(kNetworkBFirst);
    Request();
    services.advertisement.CloseEarly();
    services.provider.HandleShowResult(SimulatedAdService::ShowResult::Finished);
    Advance(0.3);
    // The second result restarts the delay: the first would have paid at 0.5 seconds, the new one
    // pays at 0.8. So nothing has come at 0.6, and the payment is there at 0.85.
    services.provider.HandleShowResult(SimulatedAdService::ShowResult::Finished);
    Advance(0.3);
    EXPECT_EQ(paid, 0) << "the first delivery was stopped";
    Advance(0.25);
    EXPECT_EQ(paid, 1);
    Advance(2);
    EXPECT_EQ(paid, 1);
}

TEST_F(RewardedAdProviderTest, EndingTheSceneDropsItsPendingReward) {
    StartAndLoad();
    random.Push(kNetworkBFirst);
    Request();
    services.advertisement.WatchToEnd();
    Advance(0.2);
    // Releasing at 0.2 seconds drops the payment due at 0.5.
    binding.Release();
    Advance(2);
    EXPECT_EQ(paid, 0);

    // Without a scene no video is started; the next scene gets its rewards again.
    Request();
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(services.advertisement.Playback(), nullptr);
    engine::Scheduler nextScene;
    // Declared after nextScene, so it is destroyed first and does not outlive the scheduler it is
    // bound to.
    auto next = services.BindScene(nextScene);
    random.Push(kNetworkAFirst);
    Request();
    services.advertisement.WatchToEnd();
    // Advance steps the fixture's own scene, so the new scheduler is stepped here: 20 frames of
    // 0.05 make one second.
    for (int i = 0; i < 20; ++i)
        nextScene.Step(0.05);
    EXPECT_EQ(paid, 1);
}

TEST_F(RewardedAdProviderTest, ANewerSceneBindingReplacesTheOlderOne) {
    engine::Scheduler nextScene;
    auto next = services.BindScene(nextScene);
    EXPECT_FALSE(binding.IsBound());
    EXPECT_TRUE(next.IsBound());
    // The old scene's end no longer concerns the provider.
    binding.Release();
    EXPECT_TRUE(services.provider.HasScene());
    next.Release();
    EXPECT_FALSE(services.provider.HasScene());
}

// Uses no fixture, because the fixture's services would register a provider and this case needs
// Instance to be null.
TEST(RewardedAdProviderWithout, NoProviderMeansNoVideo) {
    engine::MemoryStore store;
    RecordingAnalyticsSink sink;
    Tracking tracking(sink, store);
    MyAdvertisement ads(tracking);
    ASSERT_EQ(RewardedAdProvider::Instance(), nullptr);
    int paid = 0, failed = 0;
    ads.ShowReward([&] { ++paid; }, [&] { ++failed; });
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(ads.Playback(), nullptr);
    EXPECT_FALSE(ads.CloseEarly());
}

TEST_F(RewardedAdProviderTest, SingletonsPointAtTheAppsObjects) {
    EXPECT_EQ(RewardedAdProvider::Instance(), &services.provider);
    EXPECT_EQ(MyAdvertisement::instance, &services.advertisement);
    EXPECT_EQ(Tracking::instance, &services.tracking);
    EXPECT_EQ(RemoteController::instance, &services.remote);
    engine::MemoryStore otherStore;
    // A second set of services built while the first is alive must not take over the shared
    // instances.
    PlatformServices duplicate(otherStore, random, sink);
    EXPECT_FALSE(duplicate.provider.IsLive());
    EXPECT_FALSE(duplicate.advertisement.IsLive());
    EXPECT_EQ(RewardedAdProvider::Instance(), &services.provider);
}

} // namespace
