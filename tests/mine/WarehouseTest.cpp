/*
 * Runs a Warehouse against a real Elevator and a fake host, and follows its transporters through a
 * trip: out to the elevator, loading, back, unloading and rest. Money moves from the elevator's
 * top storage to a transporter and then through Cash to the host, where the tests read it. Time
 * passes only when a test steps the host's scheduler. The tests set properties, layout and host
 * first and then call Build, because the warehouse takes its starting state from them. Other tests
 * cover managers, upgrades, skins, buttons and refused calls.
 */
#include "mine/Warehouse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "mine/Elevator.h"
#include "mine/MineShaft.h"
#include "support/FakeMineHost.h"

namespace {

using Phase = Transporter::Phase;

// A warehouse 10 units from the elevator: at walking speed 5 a walk takes 2 s, and at loading
// speed 10 a full load of 20 takes 2 s to load and 2 s to unload.
class WarehouseTest : public ::testing::Test {
protected:
    WarehouseTest() {
        layout.gatheringPoint = {0, 0, 0};
        layout.exploitedPoint = {10, 0, 0};
        layout.jumpCashPoint = {1, 2, 3};
        layout.transporterOffset = 1;
        properties.level = 1;
        properties.transporter = 1;
        properties.walkingSpeed = 5;
        properties.loadingSpeed = 10;
        properties.loadPerTransporter = 20;
        properties.totalTransportation = 4;
    }

    // May be called repeatedly in one test to start afresh with changed properties. The old
    // warehouse goes first because it was built on the old elevator. The host is kept, so its cash
    // and its recorded calls carry over from one build to the next.
    void Build() {
        warehouse.reset();
        elevator.reset();
        elevator = std::make_unique<Elevator>(host, MineLayout::Elevator{});
        // The list stays empty in these tests, so the top storage holds just what a test puts
        // there with SetCash.
        elevator->SetMineShafts(&shafts);
        elevator->Initialize(5);
        warehouse = std::make_unique<Warehouse>(host, *elevator, layout);
        // The properties go in before Initialize, which creates as many transporters as they ask
        // for.
        warehouse->SetProperty(properties);
        warehouse->Initialize();
    }

    // The checked at() turns a wrong index into an exception, which fails the test instead of
    // reading past the list.
    Transporter& At(std::size_t i) { return *warehouse->transporterList.at(i); }
    double TopStorage() const { return elevator->Property().cash; }

    // Steps 60 Hz frames until the condition holds; false if it does not within the limit.
    bool RunUntil(const std::function<bool()>& condition, double maxSeconds = 30) {
        // The condition is tested before each step, so one that already holds costs no time, and
        // once more after the last step. A limit of 2.1 s allows 126 frames, the default of 30 s
        // allows 1800.
        for (int frame = 0; frame < static_cast<int>(maxSeconds * 60); ++frame) {
            if (condition()) return true;
            host.scheduler.Step(1.0 / 60);
        }
        return condition();
    }
    bool AllResting() {
        return std::all_of(warehouse->transporterList.begin(), warehouse->transporterList.end(),
                           [](const auto& t) { return t->IsIdle(); });
    }

    void AssignManager() {
        // The profile has to be set first: ManagerAssign throws when there is none.
        warehouse->SetProfiles(std::make_shared<Profile>());
        warehouse->ManagerAssign();
    }

    // Members are destroyed in reverse order, so the host, with its scheduler and collectibles,
    // outlives the elevator and the warehouse that use it.
    testing_support::FakeMineHost host;
    std::vector<std::unique_ptr<MineShaft>> shafts;
    MineLayout::Warehouse layout;
    Warehouse::Properties properties;
    // The elevator outlives the warehouse, as in the mine.
    std::unique_ptr<Elevator> elevator;
    std::unique_ptr<Warehouse> warehouse;
};

TEST_F(WarehouseTest, TransportersStartAtRestInARowBehindTheGatheringPoint) {
    properties.transporter = 3;
    // Set before Build, because the ore picture checked below is that of the mine's mineral.
    host.mineral = Mineral::Diamond;
    Build();

    ASSERT_EQ(warehouse->transporterList.size(), 3U);
    for (std::size_t i = 0; i < 3; ++i) {
        // Each transporter stands one transporterOffset behind the one before, here at x = 0, -1
        // and -2. The first value is computed as -0.0, which compares equal to 0.
        EXPECT_EQ(At(i).transform.position, (engine::Vector3{-static_cast<float>(i), 0, 0}));
        EXPECT_EQ(At(i).RestingPosition(), At(i).transform.position);
        EXPECT_TRUE(At(i).IsIdle());
        EXPECT_EQ(At(i).figure.skin, "miner3");
        EXPECT_EQ(At(i).mineralPicture, "oreDiamond");
        EXPECT_FALSE(At(i).carryingOreVisible);
    }
    EXPECT_EQ(warehouse->IdleTransporters(), 3);
    EXPECT_TRUE(warehouse->appointButton.IsInteractable());
    EXPECT_EQ(warehouse->levelLabel.text, "Level\n1");
}

// Until the tutorial's third step is done the warehouse stands empty; the tutorial hires them.
TEST_F(WarehouseTest, TutorialHoldsBackTheTransportersUntilItsThirdStep) {
    struct Case {
        std::int64_t tutorial;
        std::size_t expected;
    };
    for (Case c : {Case{0, 0}, Case{2, 0}, Case{3, 2}}) {
        SCOPED_TRACE(c.tutorial);
        host.store.SetInt("Tutorial", c.tutorial);
        properties.transporter = 2;
        Build();
        EXPECT_EQ(warehouse->transporterList.size(), c.expected);
        // The argument is the total wanted and not a number to add: in the last case two are
        // already there and it stays at two.
        warehouse->SetTransporter(2);
        ASSERT_EQ(warehouse->transporterList.size(), 2U);
        EXPECT_EQ(warehouse->IdleTransporters(), 2);
        EXPECT_TRUE(warehouse->appointButton.IsInteractable());
    }
}

// Both stand at the elevator at once and both wait for a full load of 20; the one that finishes
// first takes 20 and the other takes the 10 left, so the storage never goes below 0.
TEST_F(WarehouseTest, TransportersLoadingTogetherShareWhatTheTopStorageHolds) {
    properties.transporter = 2;
    layout.transporterOffset = 0; // side by side, so they arrive together
    Build();
    elevator->SetCash(30);

    warehouse->appointButton.Click(false);
    ASSERT_TRUE(RunUntil([&] { return At(0).CurrentPhase() == Phase::Loading; }));
    EXPECT_EQ(At(1).CurrentPhase(), Phase::Loading);
    EXPECT_EQ(elevator->CollectCount(), 2);

    ASSERT_TRUE(RunUntil([&] { return At(1).CurrentPhase() == Phase::WalkingBack; }));
    // Each wait is 20 / 10 = 2 s and was fixed on arrival, when the storage of 30 still had a full
    // load for either of them. That the second one ends up with 10 does not shorten it.
    EXPECT_FLOAT_EQ(At(0).LoadingTime(), 2);
    EXPECT_FLOAT_EQ(At(1).LoadingTime(), 2);
    EXPECT_DOUBLE_EQ(At(0).TotalCashTransfer(), 20);
    EXPECT_DOUBLE_EQ(At(1).TotalCashTransfer(), 10);
    EXPECT_EQ(At(0).cashLabel.text, "20");
    EXPECT_EQ(At(1).cashLabel.text, "10");
    EXPECT_TRUE(At(1).cashIconVisible);
    EXPECT_TRUE(At(1).carryingOreVisible);
    EXPECT_DOUBLE_EQ(TopStorage(), 0);
    // Each transporter counts itself in when it starts to load and out when it is done, so the
    // count must return to 0.
    EXPECT_EQ(elevator->CollectCount(), 0);

    ASSERT_TRUE(RunUntil([&] { return AllResting(); }));
    // The host starts without cash and no boost is set, so the loads of 20 and 10 arrive as 30.
    EXPECT_DOUBLE_EQ(host.cash, 30);
    EXPECT_TRUE(At(0).cashLabel.text.empty());
    EXPECT_FALSE(At(0).cashIconVisible);
    EXPECT_FALSE(At(0).carryingOreVisible);
    EXPECT_TRUE(warehouse->appointButton.IsInteractable());
}

TEST_F(WarehouseTest, ATripWalksOutLoadsWalksBackUnloadsAndRests) {
    Build();
    elevator->SetCash(50);
    Transporter& t = At(0);

    warehouse->appointButton.Click(false);
    // The only transporter has left, so there is nobody to send and the button must go dead at
    // once.
    EXPECT_FALSE(warehouse->appointButton.IsInteractable());
    EXPECT_EQ(t.animator.clip, "Walk");
    EXPECT_FLOAT_EQ(t.WalkingSpeed(), 5);

    ASSERT_TRUE(RunUntil([&] { return t.CurrentPhase() == Phase::Loading; }));
    EXPECT_EQ(t.transform.position, layout.exploitedPoint);
    EXPECT_EQ(t.animator.clip, "Idle");
    EXPECT_FLOAT_EQ(t.transform.yaw, 0);

    ASSERT_TRUE(RunUntil([&] { return t.CurrentPhase() == Phase::WalkingBack; }));
    EXPECT_FLOAT_EQ(t.transform.yaw, 180);
    // A capacity of 20 leaves 30 of the 50. The storage is charged at the end of loading, before
    // anything has been paid to the host.
    EXPECT_DOUBLE_EQ(TopStorage(), 30);

    ASSERT_TRUE(RunUntil([&] { return t.CurrentPhase() == Phase::Unloading; }));
    EXPECT_TRUE(host.cashChanges.empty()) << "paid only once the unload wait is over";
    // Unloading 20 at speed 10 takes 2 s. The limit of 2.1 s leaves six frames of slack, so a
    // longer wait would fail here.
    ASSERT_TRUE(RunUntil([&] { return !host.cashChanges.empty(); }, 2.1));
    EXPECT_EQ(host.cashChanges, std::vector<double>{20});
    EXPECT_FLOAT_EQ(t.transform.yaw, 0);

    ASSERT_TRUE(RunUntil([&] { return t.IsIdle(); }));
    EXPECT_EQ(t.CurrentPhase(), Phase::Resting);
    EXPECT_EQ(t.transform.position, t.RestingPosition());
    EXPECT_EQ(t.animator.clip, "Idle");
    EXPECT_EQ(warehouse->IdleTransporters(), 1);
    EXPECT_TRUE(warehouse->appointButton.IsInteractable());
}

// An empty storage: no loading, no falling ore, a zero unload wait, 0 credited, and rest.
TEST_F(WarehouseTest, AnEmptyTopStorageSendsTheTransporterBackEmptyHanded) {
    Build();
    Transporter& t = At(0);
    warehouse->appointButton.Click(false);

    ASSERT_TRUE(RunUntil([&] { return t.CurrentPhase() == Phase::WalkingBack; }));
    EXPECT_EQ(elevator->CollectCount(), 0);
    EXPECT_FALSE(elevator->collectDown.playing);
    // The number of starts also catches an effect that began and ended between two checks, which
    // the playing flag alone would miss.
    EXPECT_EQ(elevator->collectDown.starts, 0);
    EXPECT_DOUBLE_EQ(t.TotalCashTransfer(), 0);
    EXPECT_FALSE(t.cashIconVisible);

    // 2 s back to the warehouse, no unload wait beyond a frame, and the first transporter rests
    // at the gathering point itself.
    ASSERT_TRUE(RunUntil([&] { return t.IsIdle(); }, 2.1));
    // The trip is still credited, once and with 0, but a credit of nothing must not raise a
    // floating text.
    EXPECT_EQ(host.cashChanges, std::vector<double>{0});
    EXPECT_TRUE(host.jumpCash.Texts().empty());
    EXPECT_TRUE(warehouse->appointButton.IsInteractable());
}

TEST_F(WarehouseTest, LoadingHoldsTheElevatorsFallingOreUntilTheLastTransporterIsDone) {
    properties.transporter = 2;
    layout.transporterOffset = 0;
    Build();
    elevator->SetCash(100);
    warehouse->StartTransport();

    ASSERT_TRUE(RunUntil([&] { return At(0).CurrentPhase() == Phase::Loading; }));
    EXPECT_EQ(elevator->CollectCount(), 2);
    EXPECT_TRUE(elevator->collectDown.playing);
    const auto rockFalling = [&] {
        // The whole recorded call is compared, its number and flag included, so the same clip
        // played with other settings would not count.
        return std::count(host.audio.calls.begin(), host.audio.calls.end(),
                          engine::RecordingAudioPlayer::Call{"effect", "RockFalling", 1, false});
    };
    EXPECT_GE(rockFalling(), 1);

    // Both arrived on the same frame and both wait 2 s, as 100 covers two loads of 20. Once the
    // first is seen walking back, the second has finished as well.
    ASSERT_TRUE(RunUntil([&] { return At(0).CurrentPhase() == Phase::WalkingBack; }));
    EXPECT_EQ(elevator->CollectCount(), 0);
    EXPECT_FALSE(elevator->collectDown.playing);
    EXPECT_EQ(host.audio.calls.back().what, "stop");
}

// What the player receives: (skill-tree percent of the unload + the unload) x the income
// multiplier; the floating text shows only the boosted unload, and only when boosted.
TEST_F(WarehouseTest, CashPaysWithTheMultipliersAndFloatsTheBoostedUnload) {
    struct Case {
        float boost;
        float productionAllMine;
        double unload;
        double paid;
        const char* text; // nullptr: no floating text
    };
    // Third row: 10 percent of 100 is 10, plus the unload gives 110, times 2 pays 220, while the
    // text shows 100 x 2 = 200. In the last row a boost below 1 still cuts the pay to 50 but shows
    // no text.
    const Case cases[] = {
        {1, 0, 100, 100, nullptr}, {1, 10, 100, 110, nullptr}, {2, 10, 100, 220, "200"},
        {2, 0, 0, 0, nullptr},     {1.5F, 0, 100, 150, "150"}, {0.5F, 0, 100, 50, nullptr},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "boost " << c.boost << " bonus " << c.productionAllMine);
        // One host serves all the rows, so the cash and the floating texts of the previous row
        // have to be cleared.
        host.cash = 0;
        host.jumpCash = JumpCash{};
        host.boost.totalBoostEffective = c.boost;
        host.skillBuilder.Property.productionAllMine = c.productionAllMine;

        warehouse->Cash(c.unload);

        EXPECT_DOUBLE_EQ(host.cash, c.paid);
        if (c.text == nullptr) {
            EXPECT_TRUE(host.jumpCash.Texts().empty());
        } else {
            ASSERT_EQ(host.jumpCash.Texts().size(), 1U);
            EXPECT_EQ(host.jumpCash.Texts()[0].text, c.text);
            EXPECT_EQ(host.jumpCash.Texts()[0].position, layout.jumpCashPoint);
        }
    }
}

TEST_F(WarehouseTest, AManagedWarehouseLoopsUntilTheManagerLeaves) {
    properties.transporter = 2;
    Build();
    elevator->SetCash(1000);
    bool tutorialTold = false;
    // Must be set before the manager is assigned, since the assignment is what calls it.
    warehouse->onManagerAssign = [&] { tutorialTold = true; };

    AssignManager();
    EXPECT_TRUE(tutorialTold);
    EXPECT_TRUE(warehouse->targetManager.active);
    EXPECT_FALSE(warehouse->managerNull.active);
    EXPECT_TRUE(warehouse->boostButtonView.active) << "a fresh manager's skill is ready";
    EXPECT_FALSE(warehouse->appointButton.IsInteractable());

    // Several rounds: they go straight from the warehouse back to the elevator, never to rest.
    bool rested = false;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        host.scheduler.Step(1.0 / 60);
        // Looked at after each frame, because a rest between two trips could be over within a
        // frame or two and would be missed by a check at the end.
        for (auto& t : warehouse->transporterList)
            rested = rested || t->IsIdle() || t->CurrentPhase() == Phase::WalkingToRest;
    }
    EXPECT_FALSE(rested);
    // A round is four parts of 2 s: out, load, back and unload. In 30 s each of the two
    // transporters completes three rounds of about 8 s, which makes six payments. The storage of
    // 1000 never runs short.
    EXPECT_GE(host.cashChanges.size(), 6U);

    warehouse->ManagerUnassign();
    EXPECT_EQ(warehouse->Profiles(), nullptr);
    EXPECT_FALSE(warehouse->targetManager.active);
    EXPECT_TRUE(warehouse->managerNull.active);
    EXPECT_FALSE(warehouse->boostButtonView.active);
    EXPECT_TRUE(warehouse->tutorialArrow.active);
    // The boosts have to go back to their defaults, or the bonus of a manager who has left would
    // keep working.
    EXPECT_EQ(warehouse->Boosts(), Warehouse::WarehouseBoost{});
    // Leaving does not call the transporters back. The count is taken here to show that the loads
    // already on their way are still paid afterwards.
    const std::size_t paidBefore = host.cashChanges.size();

    ASSERT_TRUE(RunUntil([&] { return AllResting(); }));
    EXPECT_GT(host.cashChanges.size(), paidBefore) << "the trips under way are finished and paid";
    EXPECT_TRUE(warehouse->appointButton.IsInteractable());
    for (auto& t : warehouse->transporterList)
        EXPECT_EQ(t->transform.position, t->RestingPosition());
}

// A transporter added by an upgrade waits at rest until the next unload sends it out.
TEST_F(WarehouseTest, TransportersAddedByAnUpgradeJoinAManagedWarehouseAtTheNextUnload) {
    Build();
    elevator->SetCash(1000);
    AssignManager();
    // One frame puts the first transporter on its way, so the upgrade below happens in the middle
    // of a trip.
    host.scheduler.Step(1.0 / 60);

    Warehouse::Properties next = properties;
    next.level = 2;
    next.transporter = 2;
    next.walkingSpeed = 99; // the walking speed is not an upgrade's
    next.loadPerTransporter = 40;
    warehouse->Upgrade(next);
    ASSERT_EQ(warehouse->transporterList.size(), 2U);
    EXPECT_EQ(warehouse->Property().transporter, 2);
    EXPECT_FLOAT_EQ(warehouse->Property().walkingSpeed, 5);
    EXPECT_EQ(warehouse->levelLabel.text, "Level\n2");
    EXPECT_TRUE(At(1).IsIdle());

    // After 2 s the first transporter has only just reached the elevator, so no unload has yet
    // called the new one.
    host.Run(2);
    EXPECT_TRUE(At(1).IsIdle()) << "nothing was unloaded yet";
    ASSERT_TRUE(RunUntil([&] { return !host.cashChanges.empty(); }));
    EXPECT_FALSE(At(1).IsIdle());
    EXPECT_EQ(warehouse->IdleTransporters(), 0);
    // The first trip was loaded with the capacity of the new level.
    EXPECT_EQ(host.cashChanges.front(), 40);
}

// Without a manager the appoint button stays dead until every transporter, old and new, rests.
TEST_F(WarehouseTest, AnUpgradeDuringATripKeepsTheAppointButtonDeadUntilAllRest) {
    Build();
    warehouse->appointButton.Click(false);
    Warehouse::Properties next = properties;
    next.transporter = 2;
    warehouse->Upgrade(next);
    // The one at rest is the new transporter. One idle out of two is not enough to bring the
    // button back.
    EXPECT_EQ(warehouse->IdleTransporters(), 1);
    EXPECT_FALSE(warehouse->appointButton.IsInteractable());

    // The new transporter has been resting all along, so the return of the first completes the
    // pair and the next click sends both.
    ASSERT_TRUE(RunUntil([&] { return At(0).IsIdle(); }));
    EXPECT_TRUE(warehouse->appointButton.IsInteractable());
    warehouse->appointButton.Click(false);
    EXPECT_FALSE(At(0).IsIdle());
    EXPECT_FALSE(At(1).IsIdle());
}

// Bad balance data or a skin missing from the catalogue must not stall a trip or poison the
// waits with NaN: the transporter still comes back and rests.
TEST_F(WarehouseTest, AZeroLoadingRateNeverStallsATrip) {
    struct Case {
        const char* name;
        double loadingSpeed;
        std::int32_t skin;
        double carried;
    };
    // Without a loading speed the wait is 0 and the full 20 is taken, leaving 30 in the storage.
    // With the unknown skin the transporter carries nothing and the 50 stays.
    for (Case c : {Case{"no loading speed", 0, 0, 20}, Case{"unknown skin", 10, 7, 0}}) {
        SCOPED_TRACE(c.name);
        properties.loadingSpeed = c.loadingSpeed;
        // Written directly and before Build, so the transporter is created with this skin instead
        // of being told of a change later.
        host.collectible.Property.transporterSkin = c.skin;
        // The host outlives each Build. Without this the second case would find the 20 of the
        // first in front of its own 0.
        host.cashChanges.clear();
        Build();
        elevator->SetCash(50);
        warehouse->StartTransport();
        ASSERT_TRUE(RunUntil([&] { return At(0).IsIdle(); }));
        EXPECT_FLOAT_EQ(At(0).LoadingTime(), 0);
        EXPECT_EQ(host.cashChanges, std::vector<double>{c.carried});
        EXPECT_DOUBLE_EQ(TopStorage(), 50 - c.carried);
    }
}

TEST_F(WarehouseTest, ASkinChangeRedressesEveryTransporterAndScalesItsLoad) {
    properties.transporter = 2;
    Build();
    // Equip is called after Build, so the transporters must hear of the change themselves; nothing
    // here refreshes them.
    host.collectible.Equip(SkinTYPE::Transporter, 1);
    for (auto& t : warehouse->transporterList) {
        EXPECT_EQ(t->figure.skin, "miner3Epic");
        EXPECT_FLOAT_EQ(t->SkinEffective(), 1.5F);
    }
    host.collectible.Equip(SkinTYPE::Transporter, 9);
    EXPECT_EQ(At(0).figure.skin, "miner3Epic") << "an unknown skin keeps the look";

    host.collectible.Equip(SkinTYPE::Transporter, 2);
    // Enough for both: two loads of 40 take 80 of the 100, so the result depends on the capacity
    // and not on the storage.
    elevator->SetCash(100);
    warehouse->StartTransport();
    ASSERT_TRUE(RunUntil([&] { return AllResting(); }));
    // Capacity 20 x 2 for each of the two transporters.
    EXPECT_DOUBLE_EQ(host.cash, 80);

    // The collectibles outlive the scene's transporters; a later change must not reach them.
    warehouse.reset();
    // If a deleted transporter were still registered for skin changes, this call would reach it.
    // There is nothing to compare afterwards; the test passes by getting through.
    host.collectible.Equip(SkinTYPE::Transporter, 0);
}

TEST_F(WarehouseTest, ButtonsOpenThePopupsAndArrowsShowAffordableLevels) {
    Build();
    warehouse->levelButton.Click(false);
    warehouse->managerButton.Click(false);
    EXPECT_EQ(host.displays, std::vector<std::string>{"Warehouse"});
    // Stops the test when no request was made, since the next line dereferences the optional.
    ASSERT_TRUE(host.manager.LastRequest().has_value());
    EXPECT_EQ(host.manager.LastRequest()->position, Position::Warehouse);
    const auto popups = std::count_if(host.audio.calls.begin(), host.audio.calls.end(),
                                      [](const auto& call) { return call.clip == "Popup"; });
    EXPECT_EQ(popups, 2);

    struct Case {
        std::int32_t level;
        std::array<bool, 3> arrows;
    };
    // The arrows depend on how many levels can be afforded: one at 1, two at 10, three at 50. The
    // case of 49 pins the last step from below, and 0 also makes the level button dead.
    for (Case c : {Case{0, {false, false, false}}, Case{1, {true, false, false}}, Case{10, {true, true, false}},
                   Case{49, {true, true, false}}, Case{50, {true, true, true}}}) {
        SCOPED_TRACE(c.level);
        warehouse->CanUpgrade(c.level > 0, c.level);
        EXPECT_EQ(warehouse->levelButton.IsInteractable(), c.level > 0);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(warehouse->levelUpArrows[i].active, c.arrows[i]);
    }
}

TEST_F(WarehouseTest, TheManagerFigureWearsItsGradeOrItsSuperSkill) {
    struct Case {
        Experience experience;
        Skill skill;
        const char* skin;
    };
    // The order of the rows matters. A profile without a look of its own keeps the one from the
    // row before: the fourth stays at manager1 from the third, and the last keeps the look of the
    // fifth.
    const Case cases[] = {
        {Experience::Junior, Skill::LoadingSpeed, "manager3"},
        {Experience::Senior, Skill::LoadingSpeed, "manager2"},
        {Experience::Executive, Skill::LoadingSpeed, "manager1"},
        {Experience::Expert, Skill::LoadingSpeed, "manager1"}, // keeps the previous look
        {Experience::Expert, Skill::InstantCashToWarehousePerSeconds, "managerExpertInstantCashToWarehousePerSeconds"},
        // An elevator's super skill has no look at the warehouse.
        {Experience::Expert, Skill::MovementSpeedAndLoadingSpeed, "managerExpertInstantCashToWarehousePerSeconds"},
    };
    // Built once for all the rows. Building inside the loop would lose the previous look that two
    // of the rows rely on.
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        auto profile = std::make_shared<Profile>();
        profile->experience = c.experience;
        profile->skill = c.skill;
        warehouse->SetProfiles(profile);
        warehouse->ManagerAssign();
        EXPECT_EQ(warehouse->managerFigure.skin, c.skin);
        // Unassigning must not reset the figure's skin either, as the rows that keep a look come
        // after this call.
        warehouse->ManagerUnassign();
    }
}

TEST_F(WarehouseTest, MisuseIsRefusedWithAnError) {
    Build();
    // Build has already initialized the warehouse, so this is a second call, and it is refused.
    EXPECT_THROW(warehouse->Initialize(), std::logic_error);
    EXPECT_THROW(warehouse->ManagerAssign(), std::logic_error);
    // NaN has to be stopped before it is paid, because a sum with NaN is NaN and the player's cash
    // would be lost for good. The check below shows that nothing reached the host.
    EXPECT_THROW(warehouse->Cash(std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
    EXPECT_TRUE(host.cashChanges.empty());
}

} // namespace
