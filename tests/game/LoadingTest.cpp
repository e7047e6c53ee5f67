/*
 * Runs the start-up scene frame by frame to check how long the loading bar takes and which scene
 * opens after it. A harness starts the app, LoadingOf reaches the Loading object inside the splash
 * scene, and the tests read its steps, fill and target. A saved mission state and any registered
 * mission scene must be in place before Start, because the target is already settled when Start
 * returns.
 */
#include "game/Loading.h"

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "game/SplashScene.h"
#include "support/GameHarness.h"

namespace {

using testing_support::GameHarness;

// The reference points into the splash scene, so use it only while that scene is current; once
// another has opened, this throws.
Loading& LoadingOf(GameHarness& h) {
    auto* splash = dynamic_cast<SplashScene*>(h.app.Scenes().Current());
    if (!splash) throw std::logic_error("the start-up scene is not open");
    return splash->GetLoading();
}

// A stand-in for the daily-mission mine, which this build does not have yet.
class MissionScene final : public engine::Scene {
public:
    MissionScene() : engine::Scene(Loading::missionScene) {}
    void Start() override {}
};

// The bar takes 101 waits of a hundredth of the loading time, whatever the frame rate.
class LoadingFrameRateTest : public testing::TestWithParam<double> {};

TEST_P(LoadingFrameRateTest, TheBarFillsInAHundredAndOneStepsThenOpensTheMine) {
    const double fps = GetParam();
    GameHarness h;
    h.app.Start();
    ASSERT_EQ(h.app.SceneName(), "Splash");
    Loading& loading = LoadingOf(h);
    EXPECT_EQ(loading.Steps(), 1);
    EXPECT_EQ(loading.fillBar.fillAmount, 0.0F);
    EXPECT_EQ(loading.TargetScene(), "Game");

    // A loading time of 2 seconds, for example, gives waits of 0.02 and a total of 2.02, which
    // takes 122 frames at 60 per second.
    const double full = static_cast<double>(h.layout.loadingTime) * 1.01;
    int frames = 0;
    float lastFill = 0;
    // The small margin keeps a rounding error from asking for one more frame when the frame times
    // add up exactly to the total.
    while (frames * (1.0 / fps) < full - 1e-9) {
        h.RunFrames(1, fps);
        ++frames;
        ASSERT_EQ(h.app.SceneName(), "Splash") << "opened early, at frame " << frames;
        EXPECT_GE(loading.fillBar.fillAmount, lastFill);
        lastFill = loading.fillBar.fillAmount;
    }
    EXPECT_EQ(loading.Steps(), 101);
    EXPECT_EQ(loading.fillBar.fillAmount, 1.0F);
    // The frame that fills the bar only requests the scene; the next one opens it, so the bar is
    // read before that.
    EXPECT_EQ(h.app.Scenes().PendingName(), "Game");

    h.RunFrames(1, fps);
    EXPECT_EQ(h.app.SceneName(), "Game");
    EXPECT_NE(h.app.MainController(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, LoadingFrameRateTest, testing::Values(60.0, 24.0, 7.0));

TEST(LoadingTest, AnAppWithoutTheMissionMineDropsAStartedMission) {
    GameHarness h;
    Database::Data data;
    data.quest.missionState = MissionState::Received;
    h.Save(data);

    h.app.Start();

    EXPECT_EQ(h.Stored().quest.missionState, MissionState::None);
    EXPECT_EQ(LoadingOf(h).TargetScene(), "Game");
    h.StartGame();
    EXPECT_EQ(h.app.SceneName(), "Game");
}

TEST(LoadingTest, AReceivedMissionOpensTheMissionMineWhenThereIsOne) {
    GameHarness h;
    h.app.Scenes().Register(Loading::missionScene,
                            [](engine::AppContext&) { return std::make_unique<MissionScene>(); });
    Database::Data data;
    data.quest.missionState = MissionState::Received;
    h.Save(data);

    h.app.Start();
    EXPECT_EQ(LoadingOf(h).TargetScene(), "Cheese");
    h.RunSeconds(3);
    EXPECT_EQ(h.app.SceneName(), "Cheese");
    // Still started in the store: a game killed in the mission mine comes back to it.
    EXPECT_EQ(h.app.GetDatabase().GetData().quest.missionState, MissionState::Received);
}

TEST(LoadingTest, ALoadingTimeThatIsNotANumberOfSecondsIsRefused) {
    GameHarness h;
    h.app.Start();
    // NaN compares false with everything and infinity is above zero, so a plain test for negative
    // values would let both through.
    for (float bad : {-1.0F, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_THROW(Loading(h.app.Scenes().Current()->GetScheduler(), h.app.Scenes(), h.app.GetDatabase(), bad),
                     std::invalid_argument);
    }
}

} // namespace
