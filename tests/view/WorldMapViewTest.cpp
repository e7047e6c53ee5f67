#include "view/WorldMapView.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "core/Utilities.h"
#include "support/StageHarness.h"
#include "view/PopupsView.h"
#include "view/ViewStage.h"

namespace {

using testing_support::StageHarness;

// The main mine with every overlay of the window drawn over it, tapped through the stage the way
// the window taps it.
class WorldMapViewTest : public StageHarness {
protected:
    void Open(double cash, std::size_t mines, std::int32_t goldResets = 0) {
        Database::Data data;
        data.Initialize();
        data.cash = cash;
        data.mine.resize(mines);
        for (auto& mine : data.mine)
            mine.Initialize();
        data.mine[0].resetCount = goldResets;
        h.layout.loadingTime = 0;
        OpenGame(data, {.tutorial = 100});
    }
    WorldMap& Map() { return h.Scene().worldMap; }

    // A press and release on the node as last laid out, with no frame after it: the next layout
    // is built at whatever time the test picks.
    void Press(const std::string& id) {
        const ViewRect rect = Node(id).rect;
        stage.PointerDown(rect.CenterX(), rect.CenterY());
        stage.PointerUp(rect.CenterX(), rect.CenterY());
    }
    float BarX(const std::string& id) { return Node(id).rect.x; }
    // Where both bars sit once slid in.
    float Place() { return Node("worldMap.window").rect.x + 18; }
};

TEST_F(WorldMapViewTest, TheHudButtonOpensTheMapWithItsMines) {
    Open(1000, 1);
    ASSERT_TRUE(Has("worldMap.open"));
    EXPECT_FALSE(Has("worldMap.window"));

    TapOn("worldMap.open");

    EXPECT_TRUE(Map().IsOpen());
    EXPECT_TRUE(stage.Modal());
    EXPECT_FALSE(Has("worldMap.open"));
    EXPECT_EQ(Node("worldMap.title").text, "World Map");
    EXPECT_EQ(Node("worldMap.cash").text, "1K");
    EXPECT_EQ(Node("worldMap.mine.0.name").text, "Gold Mine");
    EXPECT_TRUE(Has("worldMap.mine.0.marker"));
    EXPECT_FALSE(Has("worldMap.mine.0.label"));
    EXPECT_EQ(Node("worldMap.mine.1.name").text, "Diamond Mine");
    EXPECT_EQ(Node("worldMap.mine.1.label").text, Utilities::ConvertCash(h.setting.mine[1].baseUnlockPrice));
    EXPECT_TRUE(Has("worldMap.mine.1.unlock"));
    EXPECT_TRUE(Has("worldMap.mine.2.cover"));
    EXPECT_FALSE(Has("worldMap.mine.2.name"));
    EXPECT_FALSE(Has("worldMap.mine.2.unlock"));

    // A tap beside the window reaches nothing of the mine under it.
    const std::size_t writes = h.store.WriteCount();
    stage.PointerDown(270, 190);
    stage.PointerUp(270, 190);
    Frame();
    EXPECT_TRUE(Map().IsOpen());
    EXPECT_EQ(h.store.WriteCount(), writes);

    TapOn("worldMap.close");
    EXPECT_FALSE(Map().IsOpen());
    EXPECT_TRUE(Has("worldMap.open"));
}

TEST_F(WorldMapViewTest, TappingUnlockWithEnoughCashLandsInDiamond) {
    Open(h.setting.mine[1].baseUnlockPrice * 2, 1);
    TapOn("worldMap.open");

    TapOn("worldMap.mine.1.unlock");
    Controller& diamond = h.StartGame();
    Frame();

    EXPECT_EQ(diamond.GetMineral(), Mineral::Diamond);
    EXPECT_EQ(h.Stored().mine.size(), 2U);
    TapOn("worldMap.open");
    EXPECT_TRUE(Has("worldMap.mine.1.marker"));
    EXPECT_TRUE(Has("worldMap.mine.0.label"));
    EXPECT_EQ(Node("worldMap.mine.2.label").text, Utilities::ConvertCash(h.setting.mine[2].baseUnlockPrice));

    // And back to Gold by tapping it.
    TapOn("worldMap.mine.0");
    EXPECT_EQ(h.StartGame().GetMineral(), Mineral::Gold);
}

TEST_F(WorldMapViewTest, BarsAndThePrestigePopupShowTheirTexts) {
    Open(1e30, 2, 1);
    TapOn("worldMap.open");

    TapOn("worldMap.tab.income");
    EXPECT_TRUE(Has("worldMap.collectBar"));
    EXPECT_EQ(Node("worldMap.collectBar.0.earned").text, "Playing");
    EXPECT_EQ(Node("worldMap.collectBar.1.earned").text, "0");
    EXPECT_FALSE(Has("worldMap.prestigeBar"));

    TapOn("worldMap.tab.prestige");
    stage.Build(time += 0.3);
    EXPECT_FALSE(Has("worldMap.collectBar"));
    EXPECT_EQ(Node("worldMap.prestigeBar.0.count").text, "Prestige: 1");
    EXPECT_EQ(Node("worldMap.prestigeBar.0.multiplier").text, "x2");
    EXPECT_EQ(Node("worldMap.prestigeBar.1.multiplier").text, "x10");
    EXPECT_EQ(Node("worldMap.prestigeBar.0.idleCash").text, "0/s");

    TapOn("worldMap.prestigeBar.0.button");
    EXPECT_EQ(Node("worldMap.prestige.before").text, "x2");
    EXPECT_EQ(Node("worldMap.prestige.after").text, "x4");
    EXPECT_EQ(Node("worldMap.prestige.superCash").text, "+50");
    EXPECT_EQ(Node("worldMap.prestige.apply").text,
              Utilities::ConvertCash(h.Scene().model.GetPrestigePrice(Mineral::Gold, 2)));

    TapOn("worldMap.prestige.apply");
    Controller& reset = h.StartGame();
    EXPECT_EQ(reset.Data().mine[0].resetCount, 2);
    EXPECT_TRUE(reset.MineShafts().empty());
}

TEST_F(WorldMapViewTest, TheMaxPrestigeButtonIsInert) {
    Open(1e30, 1, h.setting.mine[0].maxReset);
    TapOn("worldMap.open");
    TapOn("worldMap.tab.prestige");

    const ViewNode& button = Node("worldMap.prestigeBar.0.button");
    EXPECT_EQ(button.text, "Max");
    EXPECT_FALSE(button.enabled);
    EXPECT_EQ(Node("worldMap.prestigeBar.0.count").text, "Prestige: Max");

    TapOn("worldMap.prestigeBar.0.button");
    EXPECT_FALSE(Has("worldMap.prestige"));
    EXPECT_FALSE(Map().prestige.active);
}

// The game moves a bar at once; the window glides it there over the frames after.
TEST_F(WorldMapViewTest, EachBarSlidesInAndOutOverAQuarterSecond) {
    struct Case {
        const char* tab;
        const char* bar;
        float out;
        bool (WorldMap::*isIn)() const;
    };
    Open(1e30, 2);
    TapOn("worldMap.open");
    const float place = Place();
    for (const Case& c :
         {Case{"worldMap.tab.income", "worldMap.collectBar", WorldMap::kCollectBarOut, &WorldMap::IsCollectBarIn},
          Case{"worldMap.tab.prestige", "worldMap.prestigeBar", WorldMap::kPrestigeBarOut,
               &WorldMap::IsPrestigeBarIn}}) {
        SCOPED_TRACE(c.bar);
        for (const bool in : {true, false}) {
            const float from = in ? place + c.out : place;
            const float to = in ? place : place + c.out;
            TapOn(c.tab);
            ASSERT_EQ((Map().*c.isIn)(), in);

            stage.Build(time + 0.1);
            const float mid = BarX(c.bar);
            EXPECT_GT(mid, std::min(from, to) + 1);
            EXPECT_LT(mid, std::max(from, to) - 1);

            stage.Build(time += 0.3);
            if (in) {
                EXPECT_FLOAT_EQ(BarX(c.bar), place);
            } else {
                EXPECT_FALSE(Has(c.bar)) << "a bar that has gone out is not drawn";
            }
        }
    }
}

TEST_F(WorldMapViewTest, SwitchingBarsSlidesBothAndTurningRoundMidwayDoesNotJump) {
    Open(1e30, 2);
    TapOn("worldMap.open");
    const float place = Place();
    TapOn("worldMap.tab.prestige");
    stage.Build(time += 0.3);

    // The income tab sends the prestige bar out as the income bar comes in.
    Press("worldMap.tab.income");
    stage.Build(time);
    EXPECT_FLOAT_EQ(BarX("worldMap.prestigeBar"), place) << "a slide starts where the bar was drawn";
    EXPECT_FLOAT_EQ(BarX("worldMap.collectBar"), place + WorldMap::kCollectBarOut);
    stage.Build(time += 0.1);
    EXPECT_LT(BarX("worldMap.prestigeBar"), place - 1);
    EXPECT_GT(BarX("worldMap.collectBar"), place + 1);

    // The leaving bar's buttons no longer answer.
    Press("worldMap.prestigeBar.0.button");
    stage.Build(time);
    EXPECT_FALSE(Map().prestige.active);

    // A second tap on the income tab mid-slide turns the bar round from where it is.
    const float midway = BarX("worldMap.collectBar");
    Press("worldMap.tab.income");
    stage.Build(time);
    EXPECT_FALSE(Map().IsCollectBarIn());
    EXPECT_FLOAT_EQ(BarX("worldMap.collectBar"), midway);

    stage.Build(time += 0.3);
    EXPECT_FALSE(Has("worldMap.collectBar"));
    EXPECT_FALSE(Has("worldMap.prestigeBar"));

    // Closed mid-slide, the map opens again with both bars settled out.
    TapOn("worldMap.tab.income");
    TapOn("worldMap.close");
    TapOn("worldMap.open");
    stage.Build(time + 0.1);
    EXPECT_FALSE(Has("worldMap.collectBar"));
}

} // namespace

namespace {

// Whether `inner` lies wholly inside `outer`, or wholly clear of it.
bool InsideOrClear(const ViewRect& inner, const ViewRect& outer) {
    const bool inside =
        inner.x >= outer.x && inner.Right() <= outer.Right() && inner.y >= outer.y && inner.Bottom() <= outer.Bottom();
    return inside || !inner.Intersects(outer);
}

TEST_F(WorldMapViewTest, TheMapIsAMeadowWithATrailAndABarOverItHidesNoCaptionByHalf) {
    Open(2e16, 1);
    TapOn("worldMap.open");
    // A trail runs from each mine to the next, and crosses the river on a bridge.
    EXPECT_TRUE(Has("worldMap.trail.0"));
    EXPECT_TRUE(Has("worldMap.trail.1"));
    EXPECT_TRUE(Has("worldMap.bridge.0") || Has("worldMap.bridge.1"));
    for (const char* tab : {"worldMap.tab.prestige", "worldMap.tab.income"}) {
        SCOPED_TRACE(tab);
        TapOn(tab);
        for (int frame = 0; frame < 60; ++frame)
            Frame();
        const ViewRect bar =
            Node(std::string(tab) == "worldMap.tab.prestige" ? "worldMap.prestigeBar" : "worldMap.collectBar").rect;
        for (const char* id : {"worldMap.mine.0.name", "worldMap.mine.1.name", "worldMap.mine.1.label",
                               "worldMap.mine.1.unlock", "worldMap.mine.2.name"}) {
            if (!Has(id)) continue;
            EXPECT_TRUE(InsideOrClear(Node(id).rect, bar)) << id;
        }
        TapOn(tab);
    }
}

} // namespace
