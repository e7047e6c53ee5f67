#include "modes/EventMine.h"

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
#include "mine/MineShaft.h"
#include "modes/MissionScene.h"
#include "support/TestPaths.h"

namespace {

using testing_support::SourceDir;

// The shipped data, and one store the game is started over again and again, as a player's disk.
class EventMineTest : public testing::Test {
protected:
    // Starts the game over the store and opens the event mine on the stored choice of difficulty.
    mission::Scene& Open() {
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
        mission::RegisterScene(*app, missions, layout);
        event::RegisterScene(*app, missions, layout, events);
        app->Start();
        Run(event::MineRun::sceneName);
        return *dynamic_cast<mission::Scene*>(app->Scenes().Current());
    }
    void Run(const std::string& until) {
        for (int i = 0; i < 2000 && app->SceneName() != until; ++i) {
            if (app->SceneName() == GameScene::sceneName) app->Scenes().LoadScene(event::MineRun::sceneName);
            clock.Advance(1.0 / 60);
            app->Step(1.0 / 60);
        }
        ASSERT_EQ(app->SceneName(), until);
    }
    void Choose(MissionTYPE type) {
        event::Database::Data data;
        data.onGoing = true;
        data.missionTYPE = type;
        data.eventId = "event-1";
        store.SetText(event::Database::kDefaultDataName, event::Database::ToText(data));
    }
    event::Database::Data Stored() const {
        return event::Database::FromText(*store.GetText(event::Database::kDefaultDataName));
    }
    // The game dies: nothing it would have stored on closing reaches the disk.
    void Kill() {
        const auto main = store.GetText(Database::kDefaultDataName);
        const auto event = store.GetText(event::Database::kDefaultDataName);
        app.reset();
        if (main) store.SetText(Database::kDefaultDataName, *main);
        if (event) store.SetText(event::Database::kDefaultDataName, *event);
    }
    // A run with one shaft and no managers (it earns nothing more) left with offline cash of
    // kOffer waiting undoubled in its collect popup, three hours' worth.
    static constexpr double kOffer = 7200;
    void LeaveOfflineCashWaiting() {
        Choose(MissionTYPE::Beginner);
        mission::Controller& first = Open().controller;
        first.SetCash(100000);
        first.UnlockMineShaft();
        app.reset();
        event::Database::Data waiting = Stored();
        ASSERT_EQ(waiting.mineShaft.size(), 1U);
        waiting.offlineOffer = kOffer;
        waiting.offlineOfferFactor = 1;
        waiting.offlineOfferTime = 3 * 3600;
        store.SetText(event::Database::kDefaultDataName, event::Database::ToText(waiting));
    }
    static void TopLevel(mission::Controller& mine, std::int32_t floor) {
        mine.MineShaftPropertiesDisplay(*mine.ShaftAt(floor));
        mine.SetUpgradeMineShaftStep(0);
        mine.UpgradeMineShaft();
        mine.CloseMineShaftPopup();
    }

    Setting setting = LoadSetting(SourceDir() / "data" / "setting.json");
    MineLayout layout = LoadMineLayout(SourceDir() / "data" / "scenes" / "game.json");
    mission::Configuration missions = LoadMissionConfiguration(SourceDir() / "data" / "mission.json");
    event::Configuration events = LoadEventConfiguration(SourceDir() / "data" / "event.json");
    engine::ManualClock clock;
    engine::MemoryStore store;
    engine::SeededRandom random{5};
    engine::ScriptedTextRequest request;
    engine::RecordingAudioPlayer audio;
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
    app->Quit();
    app.reset();

    mission::Controller& again = Open().controller;
    ASSERT_EQ(again.MineShafts().size(), 2U);
    EXPECT_EQ(again.ShaftAt(0)->Property().level, missions.mineShaft.maxLevel);
    EXPECT_EQ(again.ShaftAt(1)->Property().level, 1);
    EXPECT_EQ(again.CurrentUnlocked(), 1);
    EXPECT_NEAR(again.GetCash(), cash, cash * 0.01) << "the stations kept earning until the close";
}

TEST_F(EventMineTest, ACompletedRunsPointsSurviveAKillAndTheClaimStartsTheNextRunFresh) {
    Choose(MissionTYPE::Beginner);
    mission::Controller& mine = Open().controller;
    mine.SetCash(1e9);
    const auto condition = events.FindMission(MissionTYPE::Beginner)->missionUnlockCondition;
    for (std::int32_t i = 0; i < condition; ++i)
        mine.UnlockMineShaft();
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
    EXPECT_FALSE(kept.onGoing);
    EXPECT_EQ(kept.missionUnlocked, 1);

    // Back in, the completed run waits for its claim, with its cash frozen; the claim clears it.
    mission::Controller& back = Open().controller;
    EXPECT_TRUE(back.MissionComplete());
    back.Claim();
    EXPECT_TRUE(Stored().mineShaft.empty());
    EXPECT_EQ(Stored().eventPoints, kept.eventPoints) << "paid once";
}

TEST_F(EventMineTest, OfflineCashWaitingToBeCollectedSurvivesKillsIsPaidOnceAndNeverReachesTheMainSave) {
    LeaveOfflineCashWaiting();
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
    EXPECT_EQ(Stored().cash, cash + 2 * kOffer);
    EXPECT_FALSE(back.recollect.Offered());
    EXPECT_EQ(Stored().recollectCash, 0.0);
}

} // namespace
