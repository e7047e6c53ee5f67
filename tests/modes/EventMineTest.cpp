/*
 * Plays the event mine through the whole app, over a store and a clock that live in the fixture
 * and so outlast each GameApp built on them. Choose() writes the event record, Open() builds the
 * app on it and steps frames until the event scene is up, and the test then acts on the scene's
 * controller, barriers and popups. Results are read from the controller or, through Stored(), from
 * the record in the store. Closing the app and calling Open() again plays the next visit, so
 * Choose() has to come before the first Open(), and references into a scene end with app.reset().
 */
#include "modes/EventMine.h"

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/Database.h"
#include "core/EventConfigurationLoader.h"
#include "core/MineLayoutLoader.h"
#include "core/MissionConfigurationLoader.h"
#include "core/SettingLoader.h"
#include "engine/AudioPlayer.h"
#include "engine/MemoryStore.h"
#include "engine/Random.h"
#include "engine/ScriptedTextRequest.h"
#include "features/EventDatabase.h"
#include "game/GameApp.h"
#include "game/GameScene.h"
#include "mine/Fence.h"
#include "mine/MineShaft.h"
#include "mine/Transporter.h"
#include "modes/MissionScene.h"
#include "support/TestPaths.h"

namespace {

using testing_support::SourceDir;

// The shipped data, and one store the game is started over again and again, as a player's disk.
class EventMineTest : public testing::Test {
protected:
    // Starts the game over the store and opens the event mine on the stored choice of difficulty.
    mission::Scene& Open() {
        // The tests reset app before they open again: make_unique builds the new game before the
        // assignment releases an old one, so two games would otherwise share the store for a
        // moment.
        app = std::make_unique<GameApp>(GameApp::Services{.clock = clock,
                                                          .store = store,
                                                          .random = random,
                                                          .request = &request,
                                                          .audio = audio,
                                                          .analytics = nullptr,
                                                          .ads = nullptr,
                                                          .timeServer = {},
                                                          .skins = nullptr,
                                                          .shop = nullptr,
                                                          .events = &events},
                                        setting, layout);
        // Both scenes are registered before Start(), and the event mine takes the mission balance
        // as well as its own configuration.
        mission::RegisterScene(*app, missions, layout);
        event::RegisterScene(*app, missions, layout, events);
        app->Start();
        Run(event::MineRun::sceneName);
        // The scene belongs to app, so the reference, and any controller or fence reached through
        // it, is good only until app is reset.
        return *dynamic_cast<mission::Scene*>(app->Scenes().Current());
    }
    // Steps whole frames until the wanted scene is current, for at most 2000 frames, about 33
    // seconds of game time. The clock and the app advance by the same 1/60, so wall time and frame
    // time agree on the way in.
    void Run(const std::string& until) {
        for (int i = 0; i < 2000 && app->SceneName() != until; ++i) {
            // Startup may lead to the main mine first; from there the event mine is asked for,
            // again on each frame until the scene changes.
            if (app->SceneName() == GameScene::sceneName) app->Scenes().LoadScene(event::MineRun::sceneName);
            clock.Advance(1.0 / 60);
            app->Step(1.0 / 60);
        }
        // A fatal assertion can only stand in a function returning void, which Open() is not.
        ASSERT_EQ(app->SceneName(), until);
    }
    // Replaces the whole event record: the fields not set here keep their defaults, so the next
    // Open() finds a chosen difficulty with no shafts.
    void Choose(MissionTYPE type) {
        event::Database::Data data;
        data.onGoing = true;
        data.missionTYPE = type;
        data.eventId = "event-1";
        store.SetText(event::Database::kDefaultDataName, event::Database::ToText(data));
    }
    // Reads what has reached the store by now, not what the running controller holds. The record
    // must exist, as the optional is dereferenced without a check.
    event::Database::Data Stored() const {
        return event::Database::FromText(*store.GetText(event::Database::kDefaultDataName));
    }
    // An Intermediate run of ten shafts with its first block of five bought: the barrier below it
    // stands in the way of the sixth.
    mission::Controller& FirstBlock() {
        Choose(MissionTYPE::Intermediate);
        mission::Controller& mine = Open().controller;
        mine.SetCash(1e9);
        // One shaft is opened per call, so floorStep calls fill the block exactly and leave the
        // barrier as the next thing to pay.
        for (std::int32_t i = 0; i < missions.mineShaft.floorStep; ++i)
            mine.UnlockMineShaft();
        return mine;
    }
    // The game dies: nothing it would have stored on closing reaches the disk.
    void Kill() {
        // Both saves are read before app.reset(), because destroying the game may write them, and
        // are put back afterwards.
        const auto main = store.GetText(Database::kDefaultDataName);
        const auto event = store.GetText(event::Database::kDefaultDataName);
        app.reset();
        if (main) store.SetText(Database::kDefaultDataName, *main);
        if (event) store.SetText(event::Database::kDefaultDataName, *event);
    }
    // A run with one shaft and no managers (it earns nothing more) left with offline cash of
    // kOffer waiting undoubled in its collect popup, three hours' worth.
    static constexpr double kOffer = 7200;
    // Plays a short run, closes it, then edits the stored record by hand, so the offer is an exact
    // figure and not one that depends on earnings.
    void LeaveOfflineCashWaiting() {
        Choose(MissionTYPE::Beginner);
        mission::Controller& first = Open().controller;
        first.SetCash(100000);
        first.UnlockMineShaft();
        app.reset();
        event::Database::Data waiting = Stored();
        // Makes sure the record about to be edited is the run just played and not the blank one
        // from Choose().
        ASSERT_EQ(waiting.mineShaft.size(), 1U);
        waiting.offlineOffer = kOffer;
        // A factor of 1 is the undoubled offer; a watched video raises it to 2. The time is in
        // seconds, 10800 for the three hours.
        waiting.offlineOfferFactor = 1;
        waiting.offlineOfferTime = 3 * 3600;
        store.SetText(event::Database::kDefaultDataName, event::Database::ToText(waiting));
    }
    // Opening the popup selects the shaft that the next two calls work on. Step 0 buys as many
    // levels as the cash allows, so with enough cash a single upgrade reaches maxLevel.
    static void TopLevel(mission::Controller& mine, std::int32_t floor) {
        mine.MineShaftPropertiesDisplay(*mine.ShaftAt(floor));
        mine.SetUpgradeMineShaftStep(0);
        mine.UpgradeMineShaft();
        mine.CloseMineShaftPopup();
    }

    // The expectations are taken from the same shipped configuration the game runs on, so a change
    // of balance moves both together.
    Setting setting = LoadSetting(SourceDir() / "data" / "setting.json");
    MineLayout layout = LoadMineLayout(SourceDir() / "data" / "scenes" / "game.json");
    mission::Configuration missions = LoadMissionConfiguration(SourceDir() / "data" / "mission.json");
    event::Configuration events = LoadEventConfiguration(SourceDir() / "data" / "event.json");
    // Moves only when a test advances it, also while no app exists, which is how time passes in a
    // closed game.
    engine::ManualClock clock;
    engine::MemoryStore store;
    // The fixed seed makes each run draw the same numbers.
    engine::SeededRandom random{5};
    engine::ScriptedTextRequest request;
    engine::RecordingAudioPlayer audio;
    // Declared last and so destroyed first: the game can still use the store, the clock and the
    // other services while it closes.
    std::unique_ptr<GameApp> app;
};

TEST_F(EventMineTest, ARunGoesOnAfterTheGameClosesAndOpensAgain) {
    Choose(MissionTYPE::Beginner);
    mission::Controller& first = Open().controller;
    EXPECT_EQ(first.GetCash(), missions.general.startCash) << "a new run";
    first.SetCash(100000);
    first.UnlockMineShaft();
    first.UnlockMineShaft();
    TopLevel(first, 0);
    const double cash = first.GetCash();
    // An orderly close, unlike Kill(): what the game stores on quitting is kept for the next
    // visit.
    app->Quit();
    app.reset();

    mission::Controller& again = Open().controller;
    ASSERT_EQ(again.MineShafts().size(), 2U);
    EXPECT_EQ(again.ShaftAt(0)->Property().level, missions.mineShaft.maxLevel);
    EXPECT_EQ(again.ShaftAt(1)->Property().level, 1);
    // CurrentUnlocked() counts from 0, so two shafts give 1.
    EXPECT_EQ(again.CurrentUnlocked(), 1);
    EXPECT_NEAR(again.GetCash(), cash, cash * 0.01) << "the stations kept earning until the close";
}

TEST_F(EventMineTest, APurchaseAndAnOpenedBarrierAreStoredWithinASecondWithoutAPause) {
    mission::Controller& mine = FirstBlock();
    // Sixty steps of 1/60 make one second of frames. The clock is not advanced, so no wall time
    // passes for the game.
    for (int i = 0; i < 60; ++i)
        app->Step(1.0 / 60);
    EXPECT_EQ(Stored().mineShaft.size(), static_cast<std::size_t>(missions.mineShaft.floorStep))
        << "the shafts bought are stored before any pause";
    Fence* fence = mine.CurrentFence();
    ASSERT_NE(fence, nullptr);
    fence->unlockButton.Click(false);
    for (int i = 0; i < 60; ++i)
        app->Step(1.0 / 60);
    EXPECT_TRUE(Stored().fence.process) << "the paid barrier is stored";

    // Killed after the clearing time and the opening tap: the opened way is kept.
    app->Pause(true);
    // One second more than the barrier needs, so the remaining time has to stop at 0 and not run
    // below it. The time away is taken off when the pause ends.
    clock.Advance(events.blockUnlockAtFloor[0].blockTime + 1.0);
    app->Pause(false);
    for (int i = 0; i < 2; ++i)
        app->Step(1.0 / 60);
    EXPECT_EQ(fence->Property().remaining, 0);
    ASSERT_TRUE(fence->unlockButton.IsInteractable());
    // The same button serves twice: the first tap paid and started the clearing, this one opens
    // the way.
    fence->unlockButton.Click(false);
    // FenceIndex() is the number of shafts at which the next barrier stands: with blocks of five
    // it moves on to 10.
    ASSERT_EQ(mine.FenceIndex(), 2 * missions.mineShaft.floorStep);
    for (int i = 0; i < 60; ++i)
        app->Step(1.0 / 60);
    EXPECT_EQ(Stored().fenceIndex, 2 * missions.mineShaft.floorStep);
}

TEST_F(EventMineTest, ACompletedRunsPointsSurviveAKillAndTheClaimStartsTheNextRunFresh) {
    Choose(MissionTYPE::Beginner);
    mission::Controller& mine = Open().controller;
    mine.SetCash(1e9);
    const auto condition = events.FindMission(MissionTYPE::Beginner)->missionUnlockCondition;
    for (std::int32_t i = 0; i < condition; ++i)
        mine.UnlockMineShaft();
    // Opening the shafts does not finish the run; each of them must also reach the highest level,
    // and the last one completes it.
    for (std::int32_t i = 0; i < condition; ++i)
        TopLevel(mine, i);
    ASSERT_TRUE(mine.MissionComplete());
    // Killed now: the store holds what the completion wrote, and nothing after.
    const std::string left = *store.GetText(event::Database::kDefaultDataName);
    app.reset();
    store.SetText(event::Database::kDefaultDataName, left);
    const auto kept = Stored();
    EXPECT_GE(kept.eventPoints, 80);
    EXPECT_LT(kept.eventPoints, 120);
    // The run is no longer going on, yet its shafts stay in the record until the claim, which is
    // how the next visit knows it as complete.
    EXPECT_FALSE(kept.onGoing);
    EXPECT_EQ(kept.missionUnlocked, 1);

    // Back in, the completed run waits for its claim, with its cash frozen; the claim clears it.
    mission::Controller& back = Open().controller;
    EXPECT_TRUE(back.MissionComplete());
    back.Claim();
    EXPECT_TRUE(Stored().mineShaft.empty());
    // The points were added on completion, so the claim only clears the run and must leave them as
    // they were.
    EXPECT_EQ(Stored().eventPoints, kept.eventPoints) << "paid once";
}

TEST_F(EventMineTest, ABarrierPaidClearsWhileTheGameIsClosedAndOneMoreTapOpensTheNextBlock) {
    mission::Controller& mine = FirstBlock();
    const std::int32_t step = missions.mineShaft.floorStep;
    Fence* fence = mine.CurrentFence();
    ASSERT_NE(fence, nullptr);
    // A copy, so the price can still be compared after the tap has changed the barrier's own
    // record.
    const FenceProperties fresh = fence->Property();
    EXPECT_TRUE(fresh.locked);
    EXPECT_EQ(fresh.duration, events.blockUnlockAtFloor[0].blockTime);
    EXPECT_EQ(fresh.reduced, events.blockUnlockAtFloor[0].processReduceTime);
    EXPECT_GT(fresh.cashPrice, 0);
    EXPECT_FALSE(mine.barrier.active) << "the shaft marker waits behind the barrier";
    mine.UnlockMineShaft();
    EXPECT_EQ(mine.MineShafts().size(), static_cast<std::size_t>(step)) << "no shaft past a standing barrier";

    const double cash = mine.GetCash();
    ASSERT_TRUE(fence->unlockButton.IsInteractable());
    fence->unlockButton.Click(false);
    EXPECT_TRUE(fence->Property().process);
    EXPECT_DOUBLE_EQ(mine.GetCash(), cash - fresh.cashPrice);

    // Closed for three hours, far past the clearing time.
    app->Quit();
    app.reset();
    // Three hours are 10800 seconds. No app exists at this point, so the next one has to work out
    // the clearing from the stored record and the clock.
    clock.Advance(3 * 3600.0);
    mission::Controller& again = Open().controller;
    // The old pointer went with the closed game, so the barrier is looked up again in the new
    // scene.
    fence = again.CurrentFence();
    ASSERT_NE(fence, nullptr);
    EXPECT_EQ(fence->Property().remaining, 0);
    EXPECT_TRUE(fence->unlockButtonView.active);
    EXPECT_TRUE(fence->unlockButton.IsInteractable());
    fence->unlockButton.Click(false);
    EXPECT_EQ(again.FenceIndex(), 2 * step);
    // The pointer still refers to the barrier just opened, although the index has moved on: its
    // content is hidden and the shaft marker returns.
    EXPECT_FALSE(fence->content.active);
    EXPECT_TRUE(again.barrier.active);
    again.UnlockMineShaft();
    // The sixth shaft, refused while the barrier stood, can now be bought.
    EXPECT_EQ(again.MineShafts().size(), static_cast<std::size_t>(step + 1));

    // The opened barrier stays open across another visit.
    app->Quit();
    app.reset();
    mission::Controller& third = Open().controller;
    EXPECT_EQ(third.FenceIndex(), 2 * step);
    EXPECT_EQ(third.MineShafts().size(), static_cast<std::size_t>(step + 1));
    EXPECT_FALSE(third.fenceGroup[0]->content.active);
}

TEST_F(EventMineTest, AClearingIsShortenedByTheBackgroundAndByAVideoButNeverForSuperCash) {
    mission::Controller& mine = FirstBlock();
    Fence& fence = *mine.CurrentFence();
    fence.unlockButton.Click(false);
    const std::int32_t duration = fence.Property().duration;
    // The steps below take off 100 seconds and need time left over, so a shorter configured
    // clearing stops the test here.
    ASSERT_GT(duration, 100 + fence.Property().reduced);

    app->Pause(true);
    // No frame is stepped while paused; the 100 seconds come off in one piece on resuming.
    clock.Advance(100);
    app->Pause(false);
    EXPECT_EQ(fence.Property().remaining, duration - 100);

    // The event mine has no super cash price: its skip spends nothing and leaves the time.
    const std::int32_t superCash = app->GetDatabase().GetData().superCash;
    fence.superCashButton.Click(false);
    EXPECT_EQ(fence.Property().remaining, duration - 100);
    EXPECT_EQ(app->GetDatabase().GetData().superCash, superCash);

    // A video that takes off more than is left ends the clearing at once.
    mine.showRewardedVideo = [](std::function<void()> onRewarded, std::function<void()>) { onRewarded(); };
    FenceProperties record = fence.Property();
    // A video's saving is set one minute above what is left, so plain subtraction would give -60;
    // the test expects 0.
    record.reduced = record.remaining + 60;
    fence.SetProperty(record);
    // The changed record is set first and the fence then initialized again, so that it works from
    // the new figures.
    fence.Initialize(mine);
    fence.videoButton.Click(false);
    EXPECT_EQ(fence.Property().remaining, 0);
    // The video ends the clearing between frames; a second of frames lets the barrier's view show
    // its unlock button again.
    for (int i = 0; i < 60; ++i) {
        clock.Advance(1.0 / 60);
        app->Step(1.0 / 60);
    }
    EXPECT_TRUE(fence.unlockButtonView.active);
    fence.unlockButton.Click(false);
    EXPECT_EQ(mine.FenceIndex(), 2 * missions.mineShaft.floorStep);
}

// A run kept from before the event mine had barriers may have shafts past a block: the barrier
// to pay is the one below the block its shafts reach, never one above them.
TEST_F(EventMineTest, ARunKeptWithShaftsPastABlockWaitsForTheBarrierBelowTheBlockItReaches) {
    Choose(MissionTYPE::Advanced);
    mission::Controller& mine = Open().controller;
    mine.SetCash(1e9);
    for (std::int32_t i = 0; i < missions.mineShaft.floorStep; ++i)
        mine.UnlockMineShaft();
    app->Quit();
    app.reset();
    auto kept = Stored();
    const std::int32_t step = missions.mineShaft.floorStep;
    for (std::int32_t floor = step; floor < step + 2; ++floor) {
        // Each added shaft copies the deepest one and takes the next floor: with blocks of five,
        // floors 5 and 6 join 0 to 4, giving seven shafts.
        kept.mineShaft.push_back(kept.mineShaft.back());
        kept.mineShaft.back().floor = floor;
    }
    // An index of 0 and an empty fence are what a record without barriers holds, so the game must
    // derive the index from the shafts: seven lie between 5 and 10, which gives 10.
    kept.fenceIndex = 0;
    kept.fence = {};
    store.SetText(event::Database::kDefaultDataName, event::Database::ToText(kept));

    mission::Controller& again = Open().controller;
    ASSERT_EQ(again.MineShafts().size(), static_cast<std::size_t>(step + 2));
    EXPECT_EQ(again.FenceIndex(), 2 * step);
    EXPECT_FALSE(again.fenceGroup[0]->content.active) << "no barrier above the shafts";
    EXPECT_TRUE(again.barrier.active);
    // Five calls, but only three can succeed: seven shafts grow to ten and the second barrier
    // stops the other two.
    for (std::int32_t i = 0; i < step; ++i)
        again.UnlockMineShaft();
    EXPECT_EQ(again.MineShafts().size(), static_cast<std::size_t>(2 * step));
    ASSERT_NE(again.CurrentFence(), nullptr);
    EXPECT_TRUE(again.CurrentFence()->Property().locked);
    EXPECT_EQ(again.CurrentFence()->Property().duration, events.blockUnlockAtFloor[1].blockTime);
}

// The event mine's transporters walk the ground between the elevator and the warehouse.
TEST_F(EventMineTest, TransportersWalkBetweenTheElevatorAndTheWarehouse) {
    Choose(MissionTYPE::Beginner);
    mission::Scene& scene = Open();
    scene.controller.SetCash(1e6);
    scene.controller.UnlockMineShaft();
    ASSERT_FALSE(scene.warehouse.transporterList.empty());
    const Transporter& walker = *scene.warehouse.transporterList.front();
    const float toElevator = scene.warehouse.ExploitedPoint().x;
    const float toWarehouse = scene.warehouse.GatheringPoint().x;
    // The arrivals below are judged within 0.01, so the two points must lie clearly apart or one
    // position could count as both.
    ASSERT_GT(std::abs(toElevator - toWarehouse), 1.0F);
    scene.warehouse.appointButton.Click(false);
    // Out to the elevator's storage first, then back to the warehouse.
    bool atElevator = false;
    bool backAtWarehouse = false;
    // Gives up after 3600 frames, one minute of game time.
    for (int i = 0; i < 60 * 60 && !backAtWarehouse; ++i) {
        clock.Advance(1.0 / 60);
        app->Step(1.0 / 60);
        const float x = walker.transform.position.x;
        if (std::abs(x - toElevator) < 0.01F) atElevator = true;
        // Counts only after the elevator was reached, since a walker that starts at the warehouse
        // would otherwise pass at once.
        if (atElevator && std::abs(x - toWarehouse) < 0.01F) backAtWarehouse = true;
    }
    EXPECT_TRUE(atElevator);
    EXPECT_TRUE(backAtWarehouse);
}

TEST_F(EventMineTest, OfflineCashWaitingToBeCollectedSurvivesKillsIsPaidOnceAndNeverReachesTheMainSave) {
    LeaveOfflineCashWaiting();
    // Kept whole and compared at the end, after the last close, so any change to the main save
    // would show.
    const auto mainSave = store.GetText(Database::kDefaultDataName);

    // A mine without managers earns nothing more, but what waited is offered at every start.
    for (int visit = 0; visit < 2; ++visit) {
        mission::Scene& scene = Open();
        EXPECT_TRUE(scene.graphic.IsShown(GraphicGame::Dialog::Collect)) << visit;
        EXPECT_EQ(scene.controller.OfflineCash(), kOffer) << visit;
        Kill();
    }

    mission::Scene& scene = Open();
    const double cash = scene.controller.GetCash();
    scene.graphic.collectPopup.collectButton.Click(false);
    // Stored at once, the coins still flying counted in, and offered once more by a video.
    EXPECT_EQ(Stored().cash, cash + kOffer);
    EXPECT_EQ(Stored().offlineOffer, 0.0);
    EXPECT_EQ(Stored().recollectCash, kOffer);
    // The kill follows the collecting with no frame between, so the next visit sees only what the
    // tap itself stored.
    Kill();

    mission::Scene& back = Open();
    EXPECT_FALSE(back.graphic.IsShown(GraphicGame::Dialog::Collect)) << "paid once";
    EXPECT_EQ(back.controller.GetCash(), cash + kOffer);
    EXPECT_TRUE(back.recollect.Offered());
    EXPECT_EQ(back.recollect.StorageCash(), kOffer);
    app.reset();
    EXPECT_EQ(store.GetText(Database::kDefaultDataName), mainSave);
}

TEST_F(EventMineTest, ADoublingVideoIsStoredAtOnceAndTheDoubledCashIsNotOfferedAgain) {
    LeaveOfflineCashWaiting();
    mission::Scene& scene = Open();
    // Captured by reference, so one callback plays both the missing video and the watched one.
    bool watched = false;
    scene.controller.showRewardedVideo = [&watched](const std::function<void()>& onRewarded,
                                                    const std::function<void()>& onFailed) {
        watched ? onRewarded() : onFailed();
    };
    scene.graphic.collectPopup.doubleButton.Click(false);
    EXPECT_EQ(scene.notify.label.text, "No video rewarded.");
    EXPECT_EQ(scene.controller.OfflineCashFactor(), 1);
    watched = true;
    scene.graphic.collectPopup.doubleButton.Click(false);
    EXPECT_EQ(Stored().offlineOfferFactor, 2) << "a crash must not take the video away";
    Kill();

    mission::Scene& back = Open();
    ASSERT_TRUE(back.graphic.IsShown(GraphicGame::Dialog::Collect));
    EXPECT_EQ(back.controller.OfflineCashFactor(), 2);
    const double cash = back.controller.GetCash();
    back.graphic.collectPopup.claimButton.Click(false);
    // The factor kept from the killed visit counts: 2 * 7200 = 14400 is paid. An offer already
    // doubled is not followed by a second video offer, unlike one collected plain.
    EXPECT_EQ(Stored().cash, cash + 2 * kOffer);
    EXPECT_FALSE(back.recollect.Offered());
    EXPECT_EQ(Stored().recollectCash, 0.0);
}

} // namespace
