// The gift calendar and the piglet in the running main mine: what switches the piglet on, and a
// collected gift that reaches the store with its coins still in the air.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/Database.h"
#include "core/MineLayoutLoader.h"
#include "core/Model.h"
#include "core/SettingLoader.h"
#include "engine/AudioPlayer.h"
#include "engine/DateTime.h"
#include "engine/MemoryStore.h"
#include "engine/Random.h"
#include "engine/ScriptedTextRequest.h"
#include "features/DailyGifts.h"
#include "features/PigletGift.h"
#include "game/Controller.h"
#include "game/GameApp.h"
#include "game/GameScene.h"
#include "mine/Warehouse.h"
#include "support/TestPaths.h"

namespace {

using engine::DateTime;
using engine::TextResult;
using Phase = PigletGift::Phase;

// Finds the Unix seconds that the local zone shows as the given time. The first guess reads the
// local time as UTC, and each pass adds the gap between the wanted time and what the guess shows
// locally. At UTC+2, a wanted 10:00 first shows as 12:00, so 7200 seconds come off and the next
// pass adds 0. The further passes matter when a clock change lies between the guess and the
// result.
std::string ServerAnswer(const DateTime& local) {
    double seconds = local.SecondsSince(*DateTime::FromCivil(1970, 1, 1));
    for (int i = 0; i < 3; ++i)
        seconds += local.SecondsSince(*DateTime::FromUnixLocal(seconds));
    return fmt::format("{:.0f}", seconds);
}

// The shipped game with a scripted time server.
class GiftsGameTest : public ::testing::Test {
protected:
    // Writes a whole save before the app starts, because the game takes its shafts, managers and
    // piglet flag from it. Frames then run until the mine's scene is current, at most 1000 so that
    // a failed load cannot hang the test. Scene() is usable only after this.
    void Start(std::int32_t shafts, bool pigGift, const std::vector<Profile>& managers = {}) {
        Database::Data data;
        data.Initialize();
        data.cash = 1e9;
        data.pigGift = pigGift;
        // Shafts as the balance builds them.
        Model model(setting, random);
        const float walk = layout.shaft.exploitedPoint.x - layout.shaft.gatheringPoint.x;
        Database::Mine& mine = data.mine[0];
        mine.fenceIndex = setting.mineShaft.barrierUnlockStep;
        for (std::int32_t floor = 0; floor < shafts; ++floor)
            mine.mineShaft.push_back(model.GetMineShaftProperty(walk, floor, 1, 2 + floor, 1));
        // The first argument grows with the mine: three shafts give three times the offset of one.
        mine.elevator = model.GetElevatorProperty(setting.mineShaft.mineShaftOffset * static_cast<float>(shafts), 1, 3);
        mine.warehouse =
            model.GetWarehouseProperty(layout.warehouse.gatheringPoint.x - layout.warehouse.exploitedPoint.x, 1, 4);
        mine.profile = managers;
        store.SetText(Database::kDefaultDataName, Database::ToText(data));
        store.SetInt("Tutorial", 8);
        app.Start();
        for (int i = 0; i < 1000 && app.SceneName() != GameScene::sceneName; ++i)
            Frame();
    }
    void Frame() {
        clock.Advance(1.0 / 60);
        app.Step(1.0 / 60);
    }
    // Whole frames only, with the fraction cut off: 1 second is 60 frames, 0.01 seconds is none.
    // Waits on a piglet delay therefore add a second.
    void Seconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
            Frame();
    }
    // Throws std::bad_cast when the current scene is not the game.
    GameScene& Scene() { return dynamic_cast<GameScene&>(*app.Scenes().Current()); }
    // Parsed afresh from the store, so it shows what was written and not what the running game
    // holds in memory.
    Database::Data Stored() const { return Database::FromText(store.GetText(Database::kDefaultDataName).value_or("")); }

    Setting setting = LoadSetting(testing_support::SourceDir() / "data" / "setting.json");
    MineLayout layout = LoadMineLayout(testing_support::SourceDir() / "data" / "scenes" / "game.json");
    engine::ManualClock clock{*DateTime::FromCivil(2026, 3, 5, 10, 0, 0)};
    engine::MemoryStore store;
    engine::SeededRandom random{3};
    engine::ScriptedTextRequest request;
    engine::RecordingAudioPlayer audio;
    // Declared last because it works on the members above: it is built after them and destroyed
    // before them, while the store it may still write to exists.
    GameApp app{GameApp::Services{clock, store, random, &request, audio, nullptr, nullptr, "http://time.test/"},
                setting, layout};
};

TEST_F(GiftsGameTest, ThePigletFliesFromTheThirdShaftOnAndFromASaveThatHadIt) {
    // Two shafts and no saved flag keep the piglet off, so the third shaft, bought below, is what
    // switches it on.
    Start(2, false);
    PigletGift& piglet = Scene().controller.GetPigletGift();
    Seconds(1);
    EXPECT_EQ(piglet.CurrentPhase(), Phase::Off);
    Scene().controller.UnlockMineShaftWithCash();
    ASSERT_EQ(Scene().controller.MineShafts().size(), 3U);
    Frame();
    EXPECT_EQ(piglet.CurrentPhase(), Phase::Waiting);
    Seconds(piglet.Values().delayTime + 1);
    EXPECT_EQ(piglet.CurrentPhase(), Phase::Flying);
    EXPECT_TRUE(piglet.piglet.active);
}

TEST_F(GiftsGameTest, ASavedFlagStartsThePigletWithTheMine) {
    // One shaft is too few to start the piglet, which leaves the saved flag as the cause.
    Start(1, true);
    Frame();
    EXPECT_EQ(Scene().controller.GetPigletGift().CurrentPhase(), Phase::Waiting);
}

TEST_F(GiftsGameTest, AWarehouseManagersSkillCutsTheFlyingPigletsCooldown) {
    Profile manager;
    manager.assign = true;
    manager.position = Position::Warehouse;
    manager.experience = Experience::Expert;
    manager.skill = Skill::GiftPigAppearRate;
    // Comes back as ReduceTime and takes that percentage off the cooldown: 600 seconds would
    // become 300.
    manager.effective = 50;
    manager.maintain = 3600;
    manager.cooldown = 60;
    Start(3, true, {manager});
    GameScene& scene = Scene();
    scene.warehouse.ManagerSkill();
    PigletGift& piglet = scene.controller.GetPigletGift();
    ASSERT_EQ(piglet.ReduceTime(), 50);
    Seconds(piglet.Values().delayTime + 1);
    ASSERT_EQ(piglet.CurrentPhase(), Phase::Flying);
    ASSERT_EQ(piglet.ClickOnPiglet(), PigletGift::TapOutcome::Opened);
    piglet.ForceClose();
    // Read with no frame run since the close, so none of the cooldown has passed yet.
    EXPECT_EQ(piglet.CooldownLeft(), piglet.Values().cooldownTime / 2);
}

TEST_F(GiftsGameTest, ACollectedGiftIsStoredAtOnceWithItsCoinsInTheAir) {
    request.Answer("get_time", TextResult::Failure("no route to host"));
    Start(1, false);
    DailyGifts& gifts = Scene().dailyGifts;
    Seconds(1);
    EXPECT_FALSE(gifts.dailyButton.active);

    // The next return asks again, and this time the server answers.
    request.Answer("get_time", TextResult::Success(ServerAnswer(clock.Now())));
    app.Pause(true);
    app.Pause(false);
    Frame();
    ASSERT_TRUE(gifts.dailyButton.active);
    Scene().graphic.CloseAllPopup();
    gifts.openButton.Click(false);
    // Taken before collecting. No frame runs between the click and the read of the store, so the
    // click itself must have written the save, with the flying coins already counted: 1000 cash
    // and 50 in flight are stored as 1050.
    const double cash = Scene().controller.GetCash();
    gifts.collectButton.Click(false);
    EXPECT_GT(Scene().collectCash.AmountInFlight(), 0);
    const Database::Data stored = Stored();
    EXPECT_EQ(stored.dailyGifts, 1);
    EXPECT_EQ(stored.lastGift.substr(0, 10), "2026-03-05");
    EXPECT_DOUBLE_EQ(stored.cash, cash + Scene().collectCash.AmountInFlight());
}

} // namespace
