/*
 * Follows a GameApp from Start to Quit or destruction: what it stores as it ends, what it still
 * reacts to afterwards, which instance may hold the progress, and when requests are answered. The
 * tests take clock, store and services from a GameHarness. The first builds its own GameApp on
 * them, so the app can be destroyed while the store stays readable.
 */
#include "game/GameApp.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "support/GameHarness.h"

namespace {

using testing_support::GameHarness;

TEST(GameAppTest, ClosingTheAppWhileTheMineRunsStoresTheGame) {
    GameHarness h;
    {
        GameApp app(GameApp::Services{h.clock, h.store, h.random, &h.request, h.audio}, h.setting, h.layout);
        app.Start();
        for (int i = 0; i < 1000 && app.SceneName() != "Game"; ++i)
            app.Step(1.0 / 60);
        ASSERT_NE(app.MainController(), nullptr);
        // Nothing is stored so far, so the save read after the block must come from the app's
        // destruction.
        EXPECT_FALSE(h.store.HasKey(Database::kDefaultDataName));
    }
    EXPECT_EQ(h.Stored().cash, h.setting.configuration.startedCash);
}

TEST(GameAppTest, AfterQuitFramesAndPausesDoNothing) {
    GameHarness h;
    h.StartGame();
    h.app.Quit();
    // Counted after the first Quit, so that its own writes are left out.
    const std::size_t writes = h.store.WriteCount();
    h.app.Pause(true);
    h.app.Quit();
    h.RunFrames(10);
    EXPECT_EQ(h.store.WriteCount(), writes);
    EXPECT_EQ(h.app.SceneName(), "Game");
}

TEST(GameAppTest, OnlyOneGameOfAProcessHoldsTheStoreOfProgress) {
    GameHarness first;
    GameHarness second;
    EXPECT_THROW(second.app.GetDatabase(), std::logic_error);
    first.app.Start();
    EXPECT_THROW(second.app.Start(), std::logic_error);
    EXPECT_THROW(first.app.Start(), std::logic_error);
}

TEST(GameAppTest, TheRequestServiceIsPolledEveryFrame) {
    GameHarness h;
    h.app.Start();
    bool answered = false;
    h.request.Answer("time", engine::TextResult::Success("1"));
    h.request.Send("http://127.0.0.1/time", [&answered](const engine::TextResult&) { answered = true; });
    h.RunFrames(1);
    EXPECT_TRUE(answered);
}

} // namespace
