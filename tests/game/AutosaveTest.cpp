#include "game/Autosave.h"

#include <gtest/gtest.h>

#include "core/Database.h"
#include "engine/Scheduler.h"
#include "game/Controller.h"
#include "mine/MineShaft.h"
#include "support/GameHarness.h"

namespace {

using testing_support::GameHarness;

void Play(engine::Scheduler& scheduler, double seconds, double fps = 60) {
    for (int i = 0; i < static_cast<int>(seconds * fps + 0.5); ++i)
        scheduler.Step(1.0 / fps);
}

TEST(AutosaveTest, ABurstOfChangesIsStoredOnceSoonAfterItsFirstAndPlayAloneEveryInterval) {
    engine::Scheduler scheduler;
    int stores = 0;
    Autosave autosave(
        scheduler, [&] { ++stores; }, 1.0, 30.0);

    // Ten changes within half a second: one store, a second after the first of them.
    for (int i = 0; i < 10; ++i) {
        autosave.Soon();
        Play(scheduler, 0.05);
    }
    EXPECT_EQ(stores, 0);
    Play(scheduler, 0.55);
    EXPECT_EQ(stores, 1);
    EXPECT_FALSE(autosave.Due());

    // Nothing changes: the next store comes with the interval, then every interval.
    Play(scheduler, 29.0);
    EXPECT_EQ(stores, 1);
    Play(scheduler, 1.1);
    EXPECT_EQ(stores, 2);
    Play(scheduler, 3 * 30.0);
    EXPECT_EQ(stores, 5);

    // A store made another way (a pause) clears what was due and starts the interval over.
    autosave.Soon();
    autosave.Stored();
    Play(scheduler, 29.0);
    EXPECT_EQ(stores, 5);
    EXPECT_EQ(autosave.Stores(), 5U);
}

TEST(AutosaveTest, AStoreThatFailedIsTriedAgainTenSecondsLaterNotEveryFrame) {
    engine::Scheduler scheduler;
    int tries = 0;
    Autosave* self = nullptr;
    Autosave autosave(
        scheduler,
        [&] {
            ++tries;
            if (tries < 3) self->Failed();
        },
        1.0, 30.0);
    self = &autosave;
    autosave.Soon();
    Play(scheduler, 1.1);
    EXPECT_EQ(tries, 1);
    Play(scheduler, Autosave::kRetry - 0.5);
    EXPECT_EQ(tries, 1);
    Play(scheduler, 1.0);
    EXPECT_EQ(tries, 2);
    Play(scheduler, Autosave::kRetry + 0.5);
    EXPECT_EQ(tries, 3);
    EXPECT_FALSE(autosave.Due());
}

// What the player would hate to lose is in the store a moment later, without a pause or a quit:
// a game killed then has it.
TEST(AutosaveTest, APurchaseIsInTheStoreASecondLaterWithoutAPause) {
    GameHarness h;
    h.store.SetInt("Tutorial", 100);
    Controller& game = h.StartGame();
    game.SetCash(1e6);
    game.UnlockMineShaftWithCash();
    ASSERT_EQ(game.MineShafts().size(), 1U);
    game.MineShaftPropertyDisplay(*game.MineShafts()[0]);
    for (int i = 0; i < 5; ++i)
        game.UpgradeMineShaft();
    const std::size_t writesBefore = h.store.WriteCount();
    h.RunSeconds(1.1);
    // The whole burst went in one save (its two rows: the game and the copy before it).
    EXPECT_LE(h.store.WriteCount() - writesBefore, 2U);
    const Database::Data stored = h.Stored();
    ASSERT_EQ(stored.mine[0].mineShaft.size(), 1U);
    EXPECT_EQ(stored.mine[0].mineShaft[0].level, 6);
    EXPECT_EQ(stored.cash, game.GetCash());
}

TEST(AutosaveTest, DeliveriesAloneAreStoredWithTheInterval) {
    GameHarness h;
    h.store.SetInt("Tutorial", 100);
    Controller& game = h.StartGame();
    game.SetCash(1e6);
    game.UnlockMineShaftWithCash();
    h.RunSeconds(1.1);
    const std::uint64_t stores = game.GetAutosave().Stores();
    // A deposit of cash is no purchase: the next store waits for the interval.
    game.SetCash(5);
    h.RunSeconds(5);
    EXPECT_EQ(game.GetAutosave().Stores(), stores);
    h.RunSeconds(Autosave::kInterval);
    EXPECT_EQ(game.GetAutosave().Stores(), stores + 1);
}

} // namespace
