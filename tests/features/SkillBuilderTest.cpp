/*
 * Checks how a SkillBuilder turns prestiges into floors of a tower and how their percentages reach
 * the rest of the game. UpgradeSkillTree earns a floor and puts its effect into Property at once,
 * while Build later constructs it on screen and stores the game. The fixture binds a Boost to that
 * same Property, so a test earns a floor first and then reads what the boost grants. Time passes
 * only through the fixture's scheduler, which Run steps frame by frame. The last test leaves the
 * fixture aside and feeds broken tower texts to ParseSkillTower and CheckSkillTower.
 */
#include "features/SkillBuilder.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/SettingLoader.h"
#include "core/Wallet.h"
#include "features/Boost.h"
#include "support/ScreenParts.h"
#include "support/TestPaths.h"

namespace {

// A tower of its own floors bound to a real screen, wallet and collectibles, with the boost that
// reads its percentages.
class SkillBuilderTest : public ::testing::Test {
protected:
    // Makes a new builder on the fixture's tower, so a second call in one test starts with no
    // floors earned, and a reference returned by an earlier call is dead. The builder has to exist
    // before boost.Bind, which reads builder->Property. The 40 super cash, 0.2 s of shake and the
    // store counter are what the expectations below count on.
    SkillBuilder& Tower(std::vector<SkillTree> floors) {
        tower.skillTree = std::move(floors);
        tower.superCashBeyondTop = 40;
        tower.shakeTime = 0.2F;
        tower.shakeAmount = 5;
        builder = std::make_unique<SkillBuilder>(&tower);
        builder->Bind(SkillBuilder::Services{
            .scheduler = scheduler,
            .graphic = graphic,
            .notify = notify,
            .sound = sound,
            .wallet = wallet,
            .collectible = collectible,
            .storeNow = [this] { ++stores; },
            .closeWorldMap = [] {},
        });
        boost.Bind(Boost::Services{
            .scheduler = scheduler,
            .sound = sound,
            .notify = notify,
            .graphic = graphic,
            .skills = builder->Property,
            .showReward = [](const std::function<void()>& onRewarded, const std::function<void()>&) { onRewarded(); },
            .updateIdleCash = [] {},
            .adsRevenue = [](std::string_view) {},
        });
        return *builder;
    }
    // Steps whole frames of 1/60 s and cuts off a fraction: 0.1 s runs 6 frames and 1.2 s runs 72.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
            scheduler.Step(1.0 / 60);
    }

    // The order of these members matters. They are destroyed in reverse, so the builder goes
    // before the tower, the wallet, the screen and the scheduler it was bound to.
    engine::Scheduler scheduler;
    testing_support::ScreenParts screen;
    // These four are aliases into screen, which must stay declared above them so that it is
    // constructed first.
    Sound& sound = screen.sound;
    Notify& notify = screen.notify;
    Collectible& collectible = screen.collectible;
    GraphicGame& graphic = screen.graphic;
    Wallet wallet;
    Boost boost;
    SkillTower tower;
    std::unique_ptr<SkillBuilder> builder;
    int stores = 0;
};

// Each floor carries 50 percent and raises one value of the boost: 600 s becomes 900 s, the
// ceiling of 1000 s becomes 1500 s, or x2 becomes x3. The other two values must stay as passed in.
TEST_F(SkillBuilderTest, ABoostFloorRaisesWhatTheBoostThenGrants) {
    struct Case {
        SkillTYPE kind;
        // What the boost set up with a video of 600 s, a ceiling of 1000 s and x2 grants then.
        std::int32_t bonusTime;
        std::int32_t maxDuration;
        float effective;
    };
    const Case cases[] = {
        {SkillTYPE::AdsBoostTime, 900, 1000, 2},
        {SkillTYPE::MaximumAdsBoostTime, 600, 1500, 2},
        {SkillTYPE::AdsBoostBonus, 600, 1000, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        SkillBuilder& b = Tower({{c.kind, 50}});

        // The floor is earned before boost.Initialize runs, because the boost works out its values
        // there from the percentages then in force.
        EXPECT_EQ(b.UpgradeSkillTree(), SkillBuilder::EarnOutcome::FloorEarned);
        // The same boost serves every pass, so Initialize must start from its arguments; a value
        // left from the previous case would fail the checks below.
        boost.Initialize(600, 1000, 2);

        EXPECT_EQ(boost.adsBoostBonusTime, c.bonusTime);
        EXPECT_EQ(boost.adsBoostMaxDuration, c.maxDuration);
        EXPECT_FLOAT_EQ(boost.adsBoostEffective, c.effective);
        // In force before the floor is built.
        EXPECT_EQ(b.Property.lastSkill, 0);
        // The prestige has counted one earned floor, while lastSkill is still 0 because Build has
        // not been called.
        EXPECT_EQ(b.Property.currentSkill, 1);
    }
}

// A skin floor has no skin number of its own: its multiplier picks the skin of that worker, so
// x1.5 unlocks skin 1 and x2 unlocks skin 2.
TEST_F(SkillBuilderTest, ASkinFloorUnlocksTheSkinItsMultiplierNames) {
    struct Case {
        SkillTYPE kind;
        SkinTYPE worker;
        float effective;
        std::int32_t skin;
    };
    const Case cases[] = {
        {SkillTYPE::MinerSkin, SkinTYPE::Miner, 1.5F, 1},
        {SkillTYPE::AssistantSkin, SkinTYPE::Assistant, 2, 2},
        {SkillTYPE::TransporterSkin, SkinTYPE::Transporter, 1.5F, 1},
    };
    // One tower holds all three floors in the order of the cases, since each UpgradeSkillTree in
    // the loop earns the next floor up.
    SkillBuilder& b = Tower({{cases[0].kind, cases[0].effective},
                             {cases[1].kind, cases[1].effective},
                             {cases[2].kind, cases[2].effective}});
    for (const Case& c : cases) {
        // Checked before the upgrade, so that an earlier floor unlocking too much would be
        // noticed.
        EXPECT_FALSE(collectible.IsUnlocked(c.worker, c.skin));
        b.UpgradeSkillTree();
        EXPECT_TRUE(collectible.IsUnlocked(c.worker, c.skin));
    }
    EXPECT_EQ(b.Floors()[0].caption, "Mine Shaft Total Extraction x1.5");
    // A whole multiplier is written without decimals, x2 and not x2.0.
    EXPECT_EQ(b.Floors()[1].caption, "Elevator Total Transportation x2");
}

// The tower has one floor, so the first prestige earns it and the next two pay 40 super cash each,
// 80 in all. Neither currentSkill nor the 10 percent may grow with them.
TEST_F(SkillBuilderTest, APrestigePastTheTopFloorPaysTheBonusAndCountsNoFloor) {
    SkillBuilder& b = Tower({{SkillTYPE::ProductionAllMine, 10}});
    b.UpgradeSkillTree();

    EXPECT_EQ(b.UpgradeSkillTree(), SkillBuilder::EarnOutcome::BonusPaid);
    EXPECT_EQ(b.UpgradeSkillTree(), SkillBuilder::EarnOutcome::BonusPaid);

    EXPECT_EQ(wallet.SuperCash(), 80);
    EXPECT_EQ(b.Property.currentSkill, 1);
    EXPECT_FLOAT_EQ(b.Property.productionAllMine, 10);
    EXPECT_EQ(b.BonusesPaid(), 2);
    b.Build();
    // The two bonuses leave nothing extra to build: progress ends at one floor of one.
    EXPECT_EQ(b.ProgressText(), "1/1");
}

TEST_F(SkillBuilderTest, BuildingFillsTheFloorShakesTheTowerAndStoresAtOnce) {
    SkillBuilder& b = Tower({{SkillTYPE::ProductionAllMine, 10}, {SkillTYPE::AdsBoostTime, 10}});
    // With no floor earned there is nothing to build, and Build says so by returning false.
    EXPECT_FALSE(b.Build());
    b.UpgradeSkillTree();
    // With a point waiting, Initialize opens the tower by itself and marks the floor to be built
    // next.
    b.Initialize();
    ASSERT_TRUE(b.IsOpen());
    EXPECT_TRUE(b.Floors()[0].next);
    EXPECT_EQ(b.ProgressText(), "0/2");

    ASSERT_TRUE(b.Build());
    // Read before any frame has run: the game is stored when building starts, not when the fill is
    // complete, so quitting during the animation loses nothing.
    EXPECT_EQ(stores, 1);
    EXPECT_EQ(b.ProgressText(), "1/2");
    // 0.1 s lies inside the 0.2 s shake and partway through the fill, so both can be seen in
    // motion.
    Run(0.1);
    EXPECT_TRUE(b.ShakeX() != 0 || b.ShakeY() != 0);
    EXPECT_GT(b.Floors()[0].fill, 0);
    EXPECT_LT(b.Floors()[0].fill, 1);
    // 1.3 s after Build the fill has reached 1, the shake is back at rest and no floor counts as
    // being built.
    Run(1.2);
    EXPECT_EQ(b.BuildingFloor(), std::nullopt);
    EXPECT_FLOAT_EQ(b.Floors()[0].fill, 1);
    EXPECT_EQ(b.ShakeX(), 0);
    EXPECT_EQ(b.Floors()[1].caption, "Boost Income Duration + 10%");
}

// Closing the tower with a point unspent builds the floor on the way out, with the same progress
// and store as a call to Build.
TEST_F(SkillBuilderTest, ClosingBuildsAWaitingPointAndAnUnbuiltFloorTellsWhy) {
    SkillBuilder& b = Tower({{SkillTYPE::ProductionAllMine, 10}, {SkillTYPE::AdsBoostBonus, 10}});
    b.OpenPrestigeTower();
    EXPECT_EQ(b.TapFloor(0), SkillBuilder::TapOutcome::Locked);
    EXPECT_EQ(notify.label.text, SkillBuilder::kLockedNotice);
    EXPECT_EQ(b.PreviewFloor(), 0);
    // Two floors have the indices 0 and 1, so 2 is the first index out of range.
    EXPECT_EQ(b.TapFloor(2), SkillBuilder::TapOutcome::NoSuchFloor);

    b.UpgradeSkillTree();
    b.ClosePrestigeTower();
    EXPECT_FALSE(b.IsOpen());
    EXPECT_EQ(b.ProgressText(), "1/2");
    EXPECT_EQ(stores, 1);
    b.OpenPrestigeTower();
    EXPECT_EQ(b.TapFloor(0), SkillBuilder::TapOutcome::Built);
    EXPECT_EQ(b.Floors()[1].caption, "Boost Income Bonus +10%");
}

TEST(SkillTowerFileTest, AFileBreakingARuleIsRefusedByFileFieldAndRule) {
    const Setting setting = LoadSetting(testing_support::SourceDir() / "data" / "setting.json");
    // Eighteen valid floors, so that a floor appended to them is skillTree[18] and the error can
    // be tied to that one.
    const std::string floors18 = [] {
        std::string s;
        for (int i = 0; i < 18; ++i)
            s += std::string(i ? "," : "") + R"({"skillTYPE": 6, "effective": 10})";
        return s;
    }();
    const auto file = [](const std::string& floors) {
        return R"({"superCashBeyondTop": 100, "shakeTime": 0.4, "shakeAmount": 6, "skillTree": [)" + floors + "]}";
    };
    struct Case {
        std::string text;
        const char* field;
        const char* rule;
    };
    // The first three cases spoil the appended floor, the fourth has too few floors, and the last
    // breaks a field outside the list. An effective of 3 fails for an assistant skin because no
    // assistant in the catalogue carries x3.
    const std::vector<Case> cases = {
        {file(floors18 + R"(,{"skillTYPE": 9, "effective": 1})"), "skillTree[18].skillTYPE", "not a valid"},
        {file(floors18 + R"(,{"skillTYPE": 1, "effective": 0})"), "skillTree[18].effective", "greater than 0"},
        {file(floors18 + R"(,{"skillTYPE": 3, "effective": 3})"), "skillTree[18].effective", "names no assistant"},
        {file(R"({"skillTYPE": 6, "effective": 10})"), "skillTree", "18 prestiges"},
        {R"({"superCashBeyondTop": 0, "skillTree": [{"skillTYPE": 6, "effective": 10}]})", "superCashBeyondTop",
         "greater than 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        try {
            // Parsing and checking share one try block, so a rule may be enforced by either of
            // them.
            const SkillTower tower = ParseSkillTower(c.text, "towers/bad.json");
            CheckSkillTower(tower, "towers/bad.json", setting, ShippedSkinCatalogue());
            // Unlike FAIL, ADD_FAILURE does not return from the test, so the remaining cases still
            // run.
            ADD_FAILURE() << "accepted";
        } catch (const BalanceError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("towers/bad.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.field), std::string::npos) << message;
            EXPECT_NE(message.find(c.rule), std::string::npos) << message;
        }
    }
    // The counterpart to the refusals: the shipped tower passes the same check with the same
    // setting and catalogue.
    EXPECT_NO_THROW(CheckSkillTower(ShippedSkillTower(), "skilltower.json", setting, ShippedSkinCatalogue()));
}

} // namespace
