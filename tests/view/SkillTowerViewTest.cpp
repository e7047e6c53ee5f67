#include "view/SkillTowerView.h"

#include <string>

#include <gtest/gtest.h>

#include "features/SkillBuilder.h"
#include "features/WorldMap.h"
#include "game/GameScene.h"
#include "support/StageHarness.h"

namespace {

using testing_support::StageHarness;

// The main mine with every overlay of the window over it, one prestige's point waiting.
class SkillTowerViewTest : public StageHarness {
protected:
    void SetUp() override {
        Database::Data data;
        data.Initialize();
        data.mine.resize(1);
        data.mine[0].Initialize();
        data.skill.currentSkill = 1;
        OpenGame(data, {.shafts = 1});
    }
    SkillBuilder& Tower() { return h.Scene().skillBuilder; }
};

TEST_F(SkillTowerViewTest, AWaitingPointOpensTheTowerWhoseBuildLightsTheFloor) {
    // The player meets the tower at once: the next floor marked, no way out but to build.
    ASSERT_TRUE(Tower().IsOpen());
    EXPECT_TRUE(stage.Modal());
    EXPECT_EQ(Node("skillTower.progress").text, "0/18");
    EXPECT_FALSE(Has("skillTower.close"));
    EXPECT_FALSE(Has("skillTower.floor.0.fill"));
    EXPECT_EQ(Node("skillTower.floor.0.caption").text, "Production All Mine + 10%");

    TapOn("skillTower.floor.4");
    EXPECT_EQ(h.Scene().notify.label.text, "Prestige more in any mine to unlock.");

    TapOn("skillTower.build");
    EXPECT_EQ(Node("skillTower.progress").text, "1/18");
    for (int i = 0; i < 90; ++i)
        Frame();
    EXPECT_TRUE(Has("skillTower.floor.0.fill"));
    ASSERT_TRUE(Has("skillTower.close"));

    TapOn("skillTower.close");
    EXPECT_FALSE(Tower().IsOpen());
    EXPECT_FALSE(stage.Modal());
    TapOn("skillTower.open");
    EXPECT_TRUE(Tower().IsOpen());
    TapOn("skillTower.close");

    // The world map has the tower's button too; the tower takes the map's place.
    h.Scene().worldMap.OpenWorldMap();
    Frame();
    EXPECT_FALSE(Has("skillTower.open"));
    TapOn("skillTower.mapOpen");
    EXPECT_TRUE(Tower().IsOpen());
    EXPECT_FALSE(h.Scene().worldMap.IsOpen());
}

} // namespace
