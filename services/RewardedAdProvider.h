#pragma once
// The driver of the two rewarded-video networks: each request goes to one of them, picked at
// random, and a completed video pays the latest request's reward half a second later.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Scheduler.h"
#include "services/RewardBasedVideoListener.h"
#include "services/SimulatedAdService.h"

namespace engine {
class Random;
} // namespace engine

class SimulatedVideoSdk;
class VideoPlayback;

// Shows rewarded videos on network A or B and delivers the reward on the game loop of the
// scene that asked. Lives for the whole run, owned by the app; each scene binds its scheduler
// for as long as it runs, since the reward callbacks belong to that scene.
class RewardedAdProvider {
public:
    // A scene's hold on the provider: while it lives, rewards are delivered on that scene's
    // scheduler. Ending it (when the scene ends) stops a pending delivery and drops the
    // callbacks of that scene's requests. A later binding replaces an earlier one.
    // Harmless once the provider is gone.
    class SceneBinding {
    public:
        SceneBinding() = default;
        SceneBinding(SceneBinding&& other) noexcept = default;
        // Ends the binding this one held before taking the other one.
        SceneBinding& operator=(SceneBinding&& other) noexcept;
        SceneBinding(const SceneBinding&) = delete;
        SceneBinding& operator=(const SceneBinding&) = delete;
        ~SceneBinding() { Release(); }
        void Release() noexcept;
        // True while this binding is the one rewards are delivered through.
        bool IsBound() const;

    private:
        friend class RewardedAdProvider;
        SceneBinding(std::weak_ptr<RewardedAdProvider*> provider_, std::uint64_t id_)
            : provider(std::move(provider_)), id(id_) {}
        std::weak_ptr<RewardedAdProvider*> provider;
        std::uint64_t id = 0;
    };

    // The registered provider, or nullptr when the app has none.
    static RewardedAdProvider* Instance() { return instance; }

    // Becomes the registered provider unless one exists; then this one is a duplicate
    // (IsLive() false) that the owner discards and that does nothing. The networks and the
    // random source must outlive it.
    RewardedAdProvider(SimulatedVideoSdk& networkA, SimulatedAdService& networkB, engine::Random& random);
    ~RewardedAdProvider();
    RewardedAdProvider(const RewardedAdProvider&) = delete;
    RewardedAdProvider& operator=(const RewardedAdProvider&) = delete;

    bool IsLive() const { return instance == this; }

    // Start-up: the pause-while-showing option, network A's initialisation, the first load.
    void Start();

    // Starts one rewarded video; `onStart` is not used. `onFinish` becomes the reward callback
    // (replacing the previous request's). `onFailed` is called at once when neither network has
    // a video, when network B fails to show one, or when no scene is bound to deliver a reward;
    // a video the player closes early calls neither. While a video is already on screen the
    // request only takes over the callbacks: that video pays this request.
    void ShowAd(const std::function<void()>& onStart, std::function<void()> onFinish,
                std::function<void()> onFailed = {});
    // Starts loading a video on network A, registering the listeners the first time.
    void RequestRewardVideoAds();

    // Network B's result listener.
    void HandleShowResult(SimulatedAdService::ShowResult result);
    // Network A's listeners.
    void HandleRewardBasedVideoRewarded();
    void HandleAdCloseVideoRewarded();
    void HandleAdFailedToLoadVideoRewarded(std::string_view message, std::string_view sender);
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoLeftApplication();
    void HandleRewardBasedVideoCompleted();

    // Rewards are delivered on `sceneScheduler` until the binding ends; it must outlive the binding.
    [[nodiscard]] SceneBinding BindScene(engine::Scheduler& sceneScheduler);
    bool HasScene() const { return scene != nullptr; }
    // True while a reward waits for its half second.
    bool IsDelivering() const { return delivery.IsRunning(); }

    // The video on screen on either network, or nullptr.
    VideoPlayback* CurrentVideo();
    const VideoPlayback* CurrentVideo() const;

    // Network B's placement.
    std::string placementId = "rewardedVideo";
    // Network A's rewarded-video handle, taken at the first load.
    SimulatedVideoSdk* rewardBasedVideo = nullptr;
    bool rewardBasedEventHandlersSet = false;
    // From network A's rewarded event until the closed event that follows it.
    bool isFinishedAds = false;

private:
    // Forwards network A's events to the Handle operations.
    class NetworkAListener final : public RewardBasedVideoListener {
    public:
        explicit NetworkAListener(RewardedAdProvider& provider_) : provider(provider_) {}
        void OnAdLoaded(SimulatedVideoSdk& sender) override;
        void OnAdFailedToLoad(SimulatedVideoSdk& sender, std::string_view message) override;
        void OnAdOpening(SimulatedVideoSdk& sender) override;
        void OnAdStarted(SimulatedVideoSdk& sender) override;
        void OnAdRewarded(SimulatedVideoSdk& sender) override;
        void OnAdCompleted(SimulatedVideoSdk& sender) override;
        void OnAdLeavingApplication(SimulatedVideoSdk& sender) override;
        void OnAdClosed(SimulatedVideoSdk& sender) override;

    private:
        RewardedAdProvider& provider;
    };

    static RewardedAdProvider* instance;

    bool NetworkAHasVideo() const;
    void ShowOnNetworkB();
    void Fail();
    void Unbind(std::uint64_t id) noexcept;
    // Stops a pending delivery and starts a new one.
    void FinishShowResultCor();
    engine::Sequence Deliver();

    SimulatedVideoSdk& networkA;
    SimulatedAdService& networkB;
    engine::Random& random;
    NetworkAListener listener{*this};
    std::function<void()> onFinish;
    std::function<void()> onFailed;
    engine::Scheduler* scene = nullptr;
    std::uint64_t sceneId = 0;
    std::uint64_t nextSceneId = 1;
    engine::SequenceHandle delivery;
    // What bindings hold on to, so a binding that outlives the provider does nothing.
    std::shared_ptr<RewardedAdProvider*> anchor = std::make_shared<RewardedAdProvider*>(this);
};
