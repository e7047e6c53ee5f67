// The skill tower from a script: a prestige in any mine earns a floor, the steps build and tap it,
// and the mine's readers use what the floors raised.
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "engine/Json.h"
#include "features/SkillBuilder.h"
#include "mine/Elevator.h"
#include "mine/SkillTimer.h"
#include "mine/Warehouse.h"
#include "support/FakeMineHost.h"
#include "support/ScriptHarness.h"
#include "support/TestPaths.h"

namespace {

using engine::Json;

// Adds nothing to the shared harness, which supplies Run and Refusal; the type gives these tests a
// suite name of their own.
class SkillTowerStepsTest : public testing_support::ScriptHarness {};

TEST_F(SkillTowerStepsTest, APrestigeInEachMineEarnsAPointAndOpensTheTower) {
    // The steps that make each mine available, indexed by mine. The first needs none. The third
    // has to go through the second and takes another gift of cash on the way. The texts are pasted
    // into the middle of an array, hence the comma at the end of those that are not empty.
    const char* reach[] = {
        "",
        R"({"do": "openMap"}, {"do": "unlockMine", "mine": 1},)",
        R"({"do": "openMap"}, {"do": "unlockMine", "mine": 1}, {"do": "giveCash", "amount": 1e45},
           {"do": "openMap"}, {"do": "unlockMine", "mine": 2},)",
    };
    for (int mine = 0; mine < 3; ++mine) {
        SCOPED_TRACE(mine);
        // For mine 1 this gives cash, unlocks the mine from the map, opens the map again, and then
        // goes through the bar and the popup to the prestige.
        const Json prints = Run(Json::parse(std::string(R"([{"do": "giveCash", "amount": 1e45},)") + reach[mine] +
                                            R"({"do": "openMap"}, {"do": "prestigeBar"},
            {"do": "prestigePopup", "mine": )" +
                                            std::to_string(mine) + R"(}, {"do": "prestige"}, {"do": "print"}])"));
        const Json& tower = prints.at(0)["skillTower"];
        EXPECT_EQ(prints[0]["mines"][static_cast<std::size_t>(mine)]["resetCount"], 1);
        EXPECT_EQ(tower["points"], 1);
        // The point is earned but not yet spent, so no floor is built and floor 0 is the one on
        // offer.
        EXPECT_EQ(tower["floorsBuilt"], 0);
        EXPECT_TRUE(tower["floors"][0]["next"].get<bool>());
        EXPECT_EQ(tower["popup"]["progress"], "0/18");
        EXPECT_FALSE(tower["popup"]["closeShown"].get<bool>());
    }
}

TEST_F(SkillTowerStepsTest, TheExampleBuildsTheFloorAndAnUnbuiltOneTellsWhy) {
    std::ifstream in(testing_support::SourceDir() / "examples" / "skill-tower.json");
    const Json prints = Run(Json::parse(std::string(std::istreambuf_iterator<char>(in), {})));
    ASSERT_EQ(prints.size(), 1U);
    const Json& tower = prints[0]["skillTower"];
    EXPECT_EQ(tower["floorsBuilt"], 1);
    EXPECT_EQ(tower["productionAllMine"], 10.0);
    EXPECT_EQ(tower["floors"][0]["caption"], "Production All Mine + 10%");
    EXPECT_EQ(tower["floors"][0]["fill"], 1.0);
    EXPECT_EQ(tower["popup"]["progress"], "1/18");
    EXPECT_EQ(tower["popup"]["preview"], 3);
    EXPECT_EQ(prints[0]["labels"]["notification"], SkillBuilder::kLockedNotice);
}

TEST_F(SkillTowerStepsTest, StepsTheTowerCannotTakeAreRefusedByName) {
    EXPECT_NE(Refusal(R"([{"do": "buildFloor"}])").find("not open"), std::string::npos);
    EXPECT_NE(Refusal(R"([{"do": "openSkillTower"}, {"do": "buildFloor"}])").find("no point waits"), std::string::npos);
    // The 18 floors are numbered from 0, which makes 18 the first number out of range.
    EXPECT_NE(Refusal(R"([{"do": "openSkillTower"}, {"do": "tapFloor", "floor": 18}])").find("0 to 17"),
              std::string::npos);
}

// The mine's own readers of the percentages the floors raise.
TEST(SkillTowerReadersTest, TheManagersTimeAndTheWarehousesDeliveryUseTheFloors) {
    // Floors are built in the order listed: the first upgrade raises the managers' time by 50
    // percent and the second raises production by 10.
    const SkillTower tower{.skillTree = {{SkillTYPE::ManagerBoostTime, 50}, {SkillTYPE::ProductionAllMine, 10}},
                           .superCashBeyondTop = 1};
    SkillBuilder builder(&tower);
    EXPECT_EQ(SkillTimer::Duration(60, builder.Property.managerBoostTime), 60);
    builder.UpgradeSkillTree();
    // 60 seconds and 50 percent more make 90.
    EXPECT_EQ(SkillTimer::Duration(60, builder.Property.managerBoostTime), 90);

    testing_support::FakeMineHost host;
    std::vector<std::unique_ptr<MineShaft>> shafts;
    Elevator elevator(host, MineLayout::Elevator{});
    // The elevator is given a pointer to the list, which is declared before it and so outlives it.
    elevator.SetMineShafts(&shafts);
    elevator.Initialize(5);
    Warehouse warehouse(host, elevator, MineLayout::Warehouse{});
    warehouse.SetProperty(Warehouse::Properties{.level = 1, .transporter = 1});
    warehouse.Initialize();
    // The host has a builder of its own, so the raised values must be copied over after each
    // upgrade before the warehouse can use them.
    host.skillBuilder.Property = builder.Property;
    // Only the managers' floor stands so far, so the delivery is paid at its plain value.
    warehouse.Cash(1000);
    EXPECT_DOUBLE_EQ(host.cash, 1000);

    builder.UpgradeSkillTree();
    host.skillBuilder.Property = builder.Property;
    warehouse.Cash(1000);
    // The cash adds up over both deliveries: 1000 from the first and 1000 x 1.1 = 1100 from the
    // second.
    EXPECT_DOUBLE_EQ(host.cash, 2100);
}

} // namespace
