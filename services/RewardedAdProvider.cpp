/*
 * Runs a rewarded video from request to payout. ShowAd stores the callbacks and picks a network;
 * network A answers through listener events, network B through a result callback, and both end in
 * FinishShowResultCor, which starts the delayed delivery on the bound scene's scheduler. The
 * callbacks, the scene and the delivery handle are shared by all requests, so the latest request
 * wins. A scene must be bound before a video is asked for, and Start must have run before network
 * A can be used.
 */
#include "services/RewardedAdProvider.h"

#include <utility>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Random.h"
#include "services/GlobalVariable.h"
#include "services/SimulatedVideoSdk.h"
#include "services/VideoPlayback.h"

RewardedAdProvider* RewardedAdProvider::instance = nullptr;

namespace {

void Info(std::string_view message) { engine::Log(engine::LogLevel::Info, message); }

} // namespace

RewardedAdProvider::SceneBinding& RewardedAdProvider::SceneBinding::operator=(SceneBinding&& other) noexcept {
    // Without this check, assigning a binding to itself would release it.
    if (this != &other) {
        Release();
        provider = std::move(other.provider);
        id = std::exchange(other.id, 0);
    }
    return *this;
}

void RewardedAdProvider::SceneBinding::Release() noexcept {
    // The weak pointer locks only while the provider's anchor exists, so a late release does
    // nothing. Resetting it afterwards makes a second release harmless as well.
    if (auto owner = provider.lock()) (*owner)->Unbind(id);
    provider.reset();
}

bool RewardedAdProvider::SceneBinding::IsBound() const {
    auto owner = provider.lock();
    // A binding replaced by a later scene still locks the provider, but its id no longer matches.
    return owner && (*owner)->sceneId == id;
}

RewardedAdProvider::RewardedAdProvider(SimulatedVideoSdk& networkA_, SimulatedAdService& networkB_,
                                       engine::Random& random_)
    : networkA(networkA_), networkB(networkB_), random(random_) {
    if (!instance) instance = this;
}

RewardedAdProvider::~RewardedAdProvider() {
    // The handle is null until the first load, and the listener is added in that same call, so
    // null means there is nothing to remove.
    if (rewardBasedVideo) rewardBasedVideo->RemoveListener(listener);
    if (instance == this) instance = nullptr;
}

void RewardedAdProvider::Start() {
    if (!IsLive()) return;
    networkA.SetPauseAppWhileShowing(true);
    networkA.Initialize(GlobalVariable::applicationId);
    RequestRewardVideoAds();
}

void RewardedAdProvider::RequestRewardVideoAds() {
    if (!IsLive()) return;
    rewardBasedVideo = &networkA;
    // Added once, however many loads follow, so that each event is not handled twice.
    if (!rewardBasedEventHandlersSet) {
        rewardBasedEventHandlersSet = true;
        rewardBasedVideo->AddListener(listener);
    }
    rewardBasedVideo->LoadAd(GlobalVariable::rewardedvideo);
}

// False before the first load, when there is no handle yet.
bool RewardedAdProvider::NetworkAHasVideo() const { return rewardBasedVideo && rewardBasedVideo->IsLoaded(); }

void RewardedAdProvider::ShowAd(const std::function<void()>& onStart, std::function<void()> onFinish_,
                                std::function<void()> onFailed_) {
    static_cast<void>(onStart);
    if (!IsLive()) return;
    // Stored before any check, so that Fail below calls this request's callback and a video
    // already on screen pays this request.
    onFinish = std::move(onFinish_);
    onFailed = std::move(onFailed_);
    if (!scene) {
        engine::Log(engine::LogLevel::Error, "a rewarded video was asked for with no scene to deliver its reward");
        Fail();
        return;
    }
    // One video at a time: the one on screen pays the request just made.
    if (CurrentVideo()) return;

    // The draw decides only which network is asked first. If that one has no video the other is
    // tried, and the request fails only when both have none.
    const bool networkBFirst = random.Range(0, 2) == 1;
    if (networkBFirst) {
        if (networkB.IsReady(placementId)) {
            ShowOnNetworkB();
        } else if (NetworkAHasVideo()) {
            rewardBasedVideo->Show();
        } else {
            Fail();
        }
    } else {
        if (NetworkAHasVideo()) {
            rewardBasedVideo->Show();
        } else if (networkB.IsReady(placementId)) {
            // Network A was preferred but had nothing, so a new load starts there for a later
            // request while B's video plays.
            RequestRewardVideoAds();
            ShowOnNetworkB();
        } else {
            Fail();
        }
    }
}

void RewardedAdProvider::ShowOnNetworkB() {
    networkB.Show(placementId, [this](SimulatedAdService::ShowResult result) { HandleShowResult(result); });
}

void RewardedAdProvider::Fail() {
    // Copied first: the callback may ask for another video, which replaces it.
    auto callback = onFailed;
    if (callback) callback();
}

// Only Finished leads to a payout and only Failed calls `onFailed`; a skipped video leaves both
// callbacks uncalled.
void RewardedAdProvider::HandleShowResult(SimulatedAdService::ShowResult result) {
    switch (result) {
    case SimulatedAdService::ShowResult::Failed:
        engine::Log(engine::LogLevel::Error, "Video failed to show");
        Fail();
        break;
    case SimulatedAdService::ShowResult::Skipped:
        engine::Log(engine::LogLevel::Warning, "Video was skipped - Do NOT reward the player");
        break;
    case SimulatedAdService::ShowResult::Finished:
        FinishShowResultCor();
        Info("Video completed - Offer a reward to the player");
        break;
    }
}

// Notes that the reward is earned but does not pay yet: payment waits for the closed event. The
// next load starts here, which is why closing a rewarded video does not ask for one.
void RewardedAdProvider::HandleRewardBasedVideoRewarded() {
    Info("HandleRewardBasedVideoRewarded");
    isFinishedAds = true;
    if (rewardBasedVideo) rewardBasedVideo->LoadAd(GlobalVariable::rewardedvideo);
}

void RewardedAdProvider::HandleAdCloseVideoRewarded() {
    Info("HandleAdCloseVideoRewarded");
    // Rewarded then closed pays; closed alone means the player left early, so only a new video is
    // loaded. The flag is cleared last, so the next video has to earn its own reward.
    if (isFinishedAds) {
        FinishShowResultCor();
    } else {
        RequestRewardVideoAds();
    }
    isFinishedAds = false;
}

// Logs only; the next load comes from a later close or from a request that finds network A empty.
void RewardedAdProvider::HandleAdFailedToLoadVideoRewarded(std::string_view message, std::string_view sender) {
    Info(fmt::format("{} HandleAdFailedToLoadVideoRewarded {}", message, sender));
}

void RewardedAdProvider::HandleRewardBasedVideoLoaded() { Info("HandleRewardBasedVideoLoaded"); }
void RewardedAdProvider::HandleRewardBasedVideoOpened() { Info("HandleRewardBasedVideoOpened"); }
void RewardedAdProvider::HandleRewardBasedVideoStarted() { Info("HandleRewardBasedVideoStarted"); }
void RewardedAdProvider::HandleRewardBasedVideoLeftApplication() { Info("HandleRewardBasedVideoLeftApplication"); }
// Playing to the end pays nothing by itself; the rewarded and closed events decide that.
void RewardedAdProvider::HandleRewardBasedVideoCompleted() { Info("HandleRewardBasedVideoCompleted"); }

void RewardedAdProvider::FinishShowResultCor() {
    // At most one delivery is pending: if videos finish at 0.0 s and 0.3 s, the first delivery is
    // stopped and a single payout comes at 0.8 s.
    delivery.Stop();
    if (!scene) {
        engine::Log(engine::LogLevel::Warning, "a watched video's reward was dropped: its scene has ended");
        return;
    }
    delivery = scene->Start(Deliver());
}

engine::Sequence RewardedAdProvider::Deliver() {
    // The callback is read after the wait, so it is the one stored at that moment. The wait runs
    // on the scene's scheduler, and Unbind stops it when the scene ends.
    co_await engine::Wait(0.5);
    // Copied first: the reward may ask for another video, which replaces the callback.
    auto callback = onFinish;
    if (callback) callback();
}

RewardedAdProvider::SceneBinding RewardedAdProvider::BindScene(engine::Scheduler& sceneScheduler) {
    // The earlier scene's delivery and callbacks are dropped before the new scene takes over. Ids
    // count up from 1 and are not reused here, which lets Unbind recognise an old binding.
    if (scene) Unbind(sceneId);
    scene = &sceneScheduler;
    sceneId = nextSceneId++;
    return {anchor, sceneId};
}

void RewardedAdProvider::Unbind(std::uint64_t id) noexcept {
    // If scene 1 is replaced by scene 2 and its binding ends later, id 1 does not match 2 and the
    // new scene keeps its callbacks. Zero stands for no scene.
    if (id == 0 || id != sceneId) return;
    delivery.Stop();
    onFinish = nullptr;
    onFailed = nullptr;
    scene = nullptr;
    sceneId = 0;
}

VideoPlayback* RewardedAdProvider::CurrentVideo() {
    // Network A comes first, so its video is the one returned if both have one.
    if (auto* video = networkA.Playing()) return video;
    return networkB.Playing();
}

const VideoPlayback* RewardedAdProvider::CurrentVideo() const {
    // The members are references, so a const method does not make the networks const; these
    // aliases select the const Playing.
    const SimulatedVideoSdk& a = networkA;
    const SimulatedAdService& b = networkB;
    if (const auto* video = a.Playing()) return video;
    return b.Playing();
}

void RewardedAdProvider::NetworkAListener::OnAdLoaded(SimulatedVideoSdk& /*sender*/) {
    provider.HandleRewardBasedVideoLoaded();
}
void RewardedAdProvider::NetworkAListener::OnAdFailedToLoad(SimulatedVideoSdk& sender, std::string_view message) {
    // The handler takes text instead of the network object, so the sender is converted here.
    provider.HandleAdFailedToLoadVideoRewarded(message, sender.ToText());
}
void RewardedAdProvider::NetworkAListener::OnAdOpening(SimulatedVideoSdk& /*sender*/) {
    provider.HandleRewardBasedVideoOpened();
}
void RewardedAdProvider::NetworkAListener::OnAdStarted(SimulatedVideoSdk& /*sender*/) {
    provider.HandleRewardBasedVideoStarted();
}
void RewardedAdProvider::NetworkAListener::OnAdRewarded(SimulatedVideoSdk& /*sender*/) {
    provider.HandleRewardBasedVideoRewarded();
}
void RewardedAdProvider::NetworkAListener::OnAdCompleted(SimulatedVideoSdk& /*sender*/) {
    provider.HandleRewardBasedVideoCompleted();
}
void RewardedAdProvider::NetworkAListener::OnAdLeavingApplication(SimulatedVideoSdk& /*sender*/) {
    provider.HandleRewardBasedVideoLeftApplication();
}
void RewardedAdProvider::NetworkAListener::OnAdClosed(SimulatedVideoSdk& /*sender*/) {
    provider.HandleAdCloseVideoRewarded();
}
