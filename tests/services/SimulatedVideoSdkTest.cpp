/*
 * Takes SimulatedVideoSdk through loading, showing and closing a rewarded video and checks the
 * order of the callbacks it makes. The fixture registers an EventLog as listener, which turns each
 * callback into a string, and game time passes only when Run steps the scheduler. Settings and
 * numbers pushed into the scripted random source fix the outcomes, so each test can compare the
 * whole log with an exact list.
 */
#include "services/SimulatedVideoSdk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Random.h"
#include "services/AdsTestFixture.h"
#include "services/RewardBasedVideoListener.h"
#include "services/SimulatedAdSettings.h"

namespace {

// Writes down network A's events by name.
class EventLog final : public RewardBasedVideoListener {
public:
    void OnAdLoaded(SimulatedVideoSdk&) override { events.emplace_back("loaded"); }
    void OnAdFailedToLoad(SimulatedVideoSdk&, std::string_view message) override {
        events.push_back("failed: " + std::string(message));
    }
    void OnAdOpening(SimulatedVideoSdk&) override { events.emplace_back("opening"); }
    void OnAdStarted(SimulatedVideoSdk&) override { events.emplace_back("started"); }
    void OnAdRewarded(SimulatedVideoSdk&) override { events.emplace_back("rewarded"); }
    void OnAdCompleted(SimulatedVideoSdk&) override { events.emplace_back("completed"); }
    void OnAdLeavingApplication(SimulatedVideoSdk&) override { events.emplace_back("leaving"); }
    void OnAdClosed(SimulatedVideoSdk&) override { events.emplace_back("closed"); }
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

class SimulatedVideoSdkTest : public ::testing::Test {
protected:
    SimulatedVideoSdkTest() { sdk.AddListener(events); }

    // Rounds to whole steps of 0.05 s; the added 0.5 keeps a product that lands just under a whole
    // number from losing a step. Run(0.9) makes 18 steps and Run(0.2) makes 4.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 20 + 0.5); ++i)
            scheduler.Step(0.05);
    }

    SimulatedAdSettings settings = services_test::CertainSettings();
    engine::Scheduler scheduler;
    engine::ScriptedRandom random;
    SimulatedVideoSdk sdk{scheduler, random, settings};
    EventLog events;
};

TEST_F(SimulatedVideoSdkTest, ReportsAWatchedVideoFromLoadToClose) {
    sdk.Initialize("app");
    sdk.LoadAd("unit");
    // A request made while one is loading must not start a second load: the log at the end holds a
    // single "loaded".
    sdk.LoadAd("unit");
    EXPECT_TRUE(sdk.IsLoading());
    Run(0.9);
    EXPECT_TRUE(events.events.empty()) << "a load takes its delay";
    Run(0.2);
    EXPECT_TRUE(sdk.IsLoaded());
    sdk.Show();
    ASSERT_NE(sdk.Playing(), nullptr);
    sdk.Playing()->VisitAdvertiser();
    sdk.Playing()->Finish();
    EXPECT_EQ(sdk.Playing(), nullptr);
    // "leaving" sits between "started" and "completed" because the advertiser is visited before
    // the video finishes.
    EXPECT_EQ(events.events, (Events{"loaded", "opening", "started", "leaving", "completed", "rewarded", "closed"}));
}

TEST_F(SimulatedVideoSdkTest, AVideoClosedEarlyOnlyCloses) {
    sdk.Initialize("app");
    sdk.LoadAd("unit");
    Run(1);
    sdk.Show();
    sdk.Playing()->Close();
    EXPECT_EQ(events.events, (Events{"loaded", "opening", "started", "closed"}));
    // Showing uses the video up, even when it is not watched to the end.
    EXPECT_FALSE(sdk.IsLoaded());
}

TEST_F(SimulatedVideoSdkTest, LoadsFailWithAMessageWithoutInitialisationOrFill) {
    sdk.LoadAd("unit");
    Run(1);
    // The sdk already exists here, so the "No fill" expected below needs it to see this change in
    // the fixture's settings.
    settings.sdk.fillPercent = 40;
    sdk.Initialize("app");
    random.Push(40); // 40 is not below a 40 percent chance
    sdk.LoadAd("unit");
    Run(1);
    // Nothing to show after a failed load, and no retry by itself.
    sdk.Show();
    // Gives a retry time to happen; one would add an extra event to the log.
    Run(5);
    EXPECT_EQ(sdk.Playing(), nullptr);
    // 39 is below 40, so this load is filled.
    random.Push(39);
    sdk.LoadAd("unit");
    Run(1);
    EXPECT_EQ(events.events,
              (Events{"failed: Network A is not initialised with an application id", "failed: No fill", "loaded"}));
}

} // namespace
