// The daily mission mine through the front-end's stage: its own banner, labels and conveyor, the
// walls where the mission ends, its completion and exit popups, and taps on its buttons reaching
// the mission's controller, all laid out from the running scene the way the window draws it.

#include "view/MissionView.h"

#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/Enums.h"
#include "core/MissionConfigurationLoader.h"
#include "core/Utilities.h"
#include "mine/Manager.h"
#include "mine/MineShaft.h"
#include "mine/Warehouse.h"
#include "modes/MissionScene.h"
#include "support/MissionHarness.h"
#include "support/StageHarness.h"
#include "ui/FlyCam.h"
#include "view/MissionPopupsView.h"

namespace {

using testing_support::MissionHarness;
using testing_support::StageHarness;
using Dialog = mission::Graphic::Dialog;

constexpr double kCashBonus = 12345;
constexpr std::int32_t kSuperCashBonus = 7;

// The mission's balance, kept for as long as any app that runs the mission mine.
const mission::Configuration& MissionBalance() {
    static const mission::Configuration configuration =
        LoadMissionConfiguration(testing_support::SourceDir() / "data" / "mission.json");
    return configuration;
}

// A started mission opened through the app, with the stage over it.
class MissionViewTest : public StageHarness {
protected:
    MissionViewTest() { mission::RegisterScene(h.app, MissionBalance(), h.layout); }

    void Open(MissionTYPE type = MissionTYPE::Beginner) {
        h.Save(MissionHarness::StartedMission(type, kCashBonus, kSuperCashBonus));
        h.app.Start();
        for (int i = 0; i < 100000 && h.app.SceneName() != mission::Scene::sceneName; ++i)
            h.RunFrames(1);
        ASSERT_EQ(h.app.SceneName(), mission::Scene::sceneName);
        Frame();
    }
    mission::Scene& Scene() { return dynamic_cast<mission::Scene&>(*h.app.Scenes().Current()); }
    mission::Controller& Mine() { return Scene().controller; }

    // Opens every shaft of the mission and buys each to the top level.
    void Complete() {
        Mine().SetCash(1e15);
        for (std::int32_t i = 0; i < Mine().UnlockCondition(); ++i)
            Mine().UnlockMineShaft();
        for (const auto& shaft : Mine().MineShafts()) {
            Mine().MineShaftPropertiesDisplay(*shaft);
            Mine().SetUpgradeMineShaftStep(0);
            Mine().UpgradeMineShaft();
        }
        Frame();
    }
    // Runs until the mission mine has been left.
    void LeftForTheMainMine() {
        for (int i = 0; i < 600 && h.app.SceneName() == mission::Scene::sceneName; ++i)
            Frame();
        EXPECT_NE(h.app.SceneName(), mission::Scene::sceneName);
    }
};

TEST_F(MissionViewTest, TheBannerAndTheHudShowTheMissionsOwnLabels) {
    Open();
    ASSERT_NE(stage.Mission(), nullptr);
    EXPECT_EQ(stage.Mine(), nullptr);
    mission::Scene& scene = Scene();
    // The sky is the mission's daylight, not the main mine's.
    EXPECT_EQ(stage.Tree()[0].color, ViewPalette::Mission().skyTop);
    EXPECT_NE(ViewPalette::Mission().skyTop, ViewPalette::For(Mineral::Gold).skyTop);
    EXPECT_EQ(Node("mission.title").text, MissionView::bannerTitle);
    EXPECT_EQ(Node("mission.condition").text, scene.missionGraphic.conditionLabel.text);
    EXPECT_EQ(Node("mission.condition").text, "0/3");
    EXPECT_EQ(Node("mission.progress").fill, 0);
    EXPECT_EQ(Node("hud.cash").text, scene.graphic.mainScreen.cash.text);
    EXPECT_EQ(Node("hud.cash").text, Utilities::ConvertCash(MissionBalance().general.startCash));
    EXPECT_EQ(Node("hud.idleCash").text, scene.graphic.mainScreen.idleCash.text);
    EXPECT_TRUE(Node("hud.idleCash").text.ends_with("/s"));
    EXPECT_EQ(Node("marker.price").text, Mine().unlockPriceText.text);
    // The main mine's super cash and map have no place here; the shared HUD buttons do.
    EXPECT_FALSE(Has("hud.superCash"));
    EXPECT_FALSE(Has("hud.map"));
    EXPECT_TRUE(Has("hud.settings"));
    EXPECT_TRUE(Has("hud.boost"));
    EXPECT_FALSE(Has("hud.inventory"));
}

TEST_F(MissionViewTest, TheWarehouseIsABeltWhoseBoxesRideIt) {
    Open();
    const Warehouse& warehouse = Scene().warehouse;
    ASSERT_GE(warehouse.transporterList.size(), 2U);
    EXPECT_FALSE(Has("transporter.0"));
    const ViewRect belt = Node("conveyor").rect;
    for (std::size_t i = 0; i < warehouse.transporterList.size(); ++i) {
        const ViewRect box = Node("box." + std::to_string(i)).rect;
        EXPECT_NEAR(box.Bottom(), belt.y, 0.5) << "box " << i << " stands on the belt";
        EXPECT_TRUE(box.x >= belt.x && box.Right() <= belt.Right());
    }
    // Sent out, the boxes move along the belt toward the elevator.
    const float before = Node("box.0").rect.x;
    Scene().warehouse.appointButton.Click(false);
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_LT(Node("box.0").rect.x, before);
    EXPECT_NEAR(Node("box.0").rect.Bottom(), belt.y, 0.5);
}

TEST_F(MissionViewTest, TapsOnTheMarkerAndTheStationsReachTheMissionsController) {
    Open();
    Mine().SetCash(1e6);
    Frame();
    const double cash = Mine().GetCash();
    TapOn("marker.unlock");
    ASSERT_EQ(Mine().MineShafts().size(), 1U);
    EXPECT_LT(Mine().GetCash(), cash);
    EXPECT_EQ(Node("shaft.0.level").text, Mine().MineShafts()[0]->levelLabel.text);
    EXPECT_GT(Node("marker.unlock").rect.y, Node("shaft.0.room").rect.Bottom()) << "the marker moves below the shaft";

    // The level button opens the shared upgrade popup, whose button buys a level.
    TapOn("shaft.0.level");
    EXPECT_EQ(Mine().TargetMineShaft(), Mine().MineShafts()[0].get());
    EXPECT_EQ(Node("upgrade.mineShaft.title").text, "Mine Shaft 1");
    EXPECT_TRUE(stage.Modal());
    TapOn("upgrade.mineShaft.upgrade");
    EXPECT_EQ(Mine().MineShafts()[0]->Property().level, 2);
    TapOn("upgrade.mineShaft.close");
    EXPECT_FALSE(Has("upgrade.mineShaft"));

    // The manager card opens the shared manager popup for that shaft.
    TapOn("shaft.0.manager");
    EXPECT_TRUE(Scene().manager.managerPopup.active);
    EXPECT_EQ(Node("manager.title").text, "Mine Shaft 1");
}

// Which of the two walls closes a mission of each difficulty off; from the camera's lowest the
// other is never in sight (hidden, or behind the first).
struct WallCase {
    MissionTYPE type;
    std::size_t wall;
};

class MissionWallsTest : public MissionViewTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(MissionWallsTest, TheWallStandsABlockOfShaftsBelowTheFirstPlaceAsTheMissionSays) {
    const WallCase c = GetParam();
    Open(c.type);
    const float offset = MissionBalance().mineShaft.mineShaftOffset;
    const float wallY = h.layout.barrierPosition.y - 5.0F * static_cast<float>(c.wall + 1) * offset;
    stage.Camera().position.y = stage.Fly()->minPosition;
    stage.Build(time);
    const std::string id = "mission.wall." + std::to_string(c.wall);
    ASSERT_TRUE(Has(id));
    const ViewRect expected = stage.Camera().WorldRect(-1.9F, wallY - 0.95F, 2.2F, wallY + 1.2F);
    EXPECT_NEAR(Node(id).rect.y, expected.y, 0.5);
    EXPECT_LT(Node(id).rect.Bottom(), stage.Camera().ScreenHeight()) << "the camera reaches the whole wall";
    EXPECT_FALSE(Has("mission.wall." + std::to_string(1 - c.wall)));
}

INSTANTIATE_TEST_SUITE_P(Difficulties, MissionWallsTest,
                         ::testing::Values(WallCase{MissionTYPE::Beginner, 0}, WallCase{MissionTYPE::Intermediate, 0},
                                           WallCase{MissionTYPE::Advanced, 1}),
                         [](const ::testing::TestParamInfo<WallCase>& param) {
                             return std::string(enums::Name(param.param.type));
                         });

TEST_F(MissionViewTest, TheCompletionShowsTheRewardAndOffersTheVideoOnlyUntilItIsWatched) {
    Open();
    Complete();
    ASSERT_TRUE(Mine().MissionComplete());
    EXPECT_EQ(Node("mission.condition").text, "3/3");
    EXPECT_EQ(Node("mission.progress").fill, 1);
    EXPECT_EQ(Node("complete.title").text, MissionPopupsView::completeTitle);
    EXPECT_EQ(Node("complete.cash").text, Utilities::ConvertCash(kCashBonus));
    EXPECT_EQ(Node("complete.superCash").text, std::to_string(kSuperCashBonus));
    EXPECT_TRUE(stage.Modal());
    EXPECT_FALSE(Has("hud.settings")) << "the HUD does not sit on the completion's dimming";
    // The buttons under the dimming take no taps.
    TapOn("mission.exit");
    EXPECT_FALSE(Has("leave"));

    Mine().showRewardedVideo = [](const std::function<void()>& onRewarded, const std::function<void()>&) {
        onRewarded();
    };
    TapOn("complete.double");
    EXPECT_FALSE(Has("complete.double"));
    EXPECT_EQ(Node("complete.cash").text, Utilities::ConvertCash(2 * kCashBonus));
    EXPECT_EQ(Node("complete.superCash").text, std::to_string(2 * kSuperCashBonus));

    TapOn("complete.claim");
    LeftForTheMainMine();
    EXPECT_EQ(h.Stored().quest.missionState, MissionState::Complete);
}

TEST_F(MissionViewTest, TheExitButtonAsksBeforeTheMissionIsLeftUnfinished) {
    Open();
    TapOn("mission.exit");
    EXPECT_EQ(Node("leave.question").text, MissionPopupsView::exitQuestion);
    EXPECT_TRUE(stage.Modal());
    TapOn("leave.stay");
    EXPECT_FALSE(Has("leave"));
    EXPECT_FALSE(stage.Modal());

    // The shared settings and the question whether to quit the game draw over the mission too.
    TapOn("hud.settings");
    EXPECT_TRUE(Has("settings.music"));
    Scene().missionGraphic.BackKey();
    Frame();
    EXPECT_FALSE(Has("settings"));
    Scene().missionGraphic.BackKey();
    Frame();
    EXPECT_TRUE(Has("exit.question"));
    TapOn("exit.no");

    TapOn("mission.exit");
    TapOn("leave.leave");
    LeftForTheMainMine();
    EXPECT_EQ(h.Stored().quest.missionState, MissionState::None);
}

} // namespace
