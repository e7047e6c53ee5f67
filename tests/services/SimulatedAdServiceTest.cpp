/*
 * Checks the simulated ad service on its own, with a scheduler stepped by hand. Results from the
 * show callback are gathered in order, so a test can compare the whole sequence.
 */
#include "services/SimulatedAdService.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/Random.h"
#include "services/AdsTestFixture.h"
#include "services/SimulatedAdSettings.h"

namespace {

using Result = SimulatedAdService::ShowResult;

class SimulatedAdServiceTest : public ::testing::Test {
protected:
    void Run(double seconds) {
        // Twenty steps of 0.05 make a second; adding 0.5 rounds to the nearest step, so a product
        // such as 55.999 still gives 56.
        for (int i = 0; i < static_cast<int>(seconds * 20 + 0.5); ++i)
            scheduler.Step(0.05);
    }
    void Show() {
        service.Show("rewardedVideo", [this](Result result) { results.push_back(result); });
    }

    // Tests change this after the service is built, and the service works with the changed values.
    SimulatedAdSettings settings = services_test::CertainSettings();
    engine::Scheduler scheduler;
    engine::ScriptedRandom random;
    SimulatedAdService service{scheduler, random, settings};
    std::vector<Result> results;
};

TEST_F(SimulatedAdServiceTest, ReadiesItselfAndRetriesAfterNoFill) {
    // A draw of 50 is not below 50, so it gives no fill, while 10 does fill. The checks fall at
    // 1.1, 3.9 and 4.1 seconds, around the retry due at 4.
    settings.service.fillPercent = 50;
    random.Push(50); // no fill at 1 s
    random.Push(10); // a video at the retry, 3 s later
    EXPECT_FALSE(service.IsReady("rewardedVideo"));
    Run(1.1);
    EXPECT_FALSE(service.IsReady("rewardedVideo"));
    Run(2.8);
    EXPECT_FALSE(service.IsReady("rewardedVideo"));
    Run(0.2);
    EXPECT_TRUE(service.IsReady("rewardedVideo"));
    EXPECT_FALSE(service.IsReady("interstitial"));
}

TEST_F(SimulatedAdServiceTest, ReportsOneResultPerVideo) {
    Run(1);
    Show();
    ASSERT_NE(service.Playing(), nullptr);
    EXPECT_EQ(service.Playing()->Source(), VideoPlayback::Network::B);
    EXPECT_FALSE(service.IsReady("rewardedVideo")) << "the next video is readied from now";
    Show();
    service.Playing()->Finish();
    service.Show("interstitial", [this](Result result) { results.push_back(result); });
    Run(1);
    Show();
    service.Playing()->Close();
    service.Playing();
    // In order: the Show during a video fails at once, Finish gives Finished, the interstitial
    // request fails, and Close gives Skipped.
    EXPECT_EQ(results, (std::vector<Result>{Result::Failed, Result::Finished, Result::Failed, Result::Skipped}));
}

TEST_F(SimulatedAdServiceTest, AShowThatFailsUsesUpTheVideo) {
    settings.service.showFailPercent = 100;
    Run(1);
    Show();
    EXPECT_EQ(service.Playing(), nullptr);
    EXPECT_EQ(results, (std::vector<Result>{Result::Failed}));
    EXPECT_FALSE(service.IsReady("rewardedVideo"));
    // One second is enough: this is a normal load, not the 3-second retry after no fill.
    Run(1);
    EXPECT_TRUE(service.IsReady("rewardedVideo"));
}

} // namespace
