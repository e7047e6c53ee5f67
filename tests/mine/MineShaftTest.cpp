/*
 * Drives a mine shaft on a fake host whose scheduler is stepped by hand, so walks and digs take
 * simulated rather than real time. A tap or an assigned manager sends the miners out; each test
 * then steps frames and compares phases, idle counts, button state, labels and crate cash with
 * values worked out from the layout. Properties go in before Initialize, and a profile goes in
 * before ManagerAssign. Skins, bonuses and upgrades are also changed in the middle of a trip, to
 * pin down when the shaft reads them. The last tests cover refused input and destruction while
 * miners are out.
 */
#include "mine/MineShaft.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/Utilities.h"
#include "support/FakeMineHost.h"

namespace {

using testing_support::FakeMineHost;

// The crate at x = 0, the rock face 6 units to the right, miners one unit apart. At walking
// speed 1.5 a walk to the face takes 4 s; 20 ore at 10 per second take 2 s to dig. Miner i
// rests at x = i, digs at x = 6 + i, and its round trip lasts 4 + 2 + (6 + i) / 1.5 + i / 1.5 s.
constexpr double kWalkOut = 4.0;
// Follows from the figures in Level: a capacity of 20 divided by a mining speed of 10. Change
// either one and this constant has to follow.
constexpr double kDig = 2.0;

// In order: the gathering point, the exploited point, and the spacing between neighbouring miners.
// All are relative to the position passed to the shaft's constructor.
MineLayout::Shaft Layout() { return {{0, 0, 0}, {6, 0, 0}, 1.0F}; }

// Leaves cash at its default, so a shaft built from it starts with an empty crate. Tests vary the
// level, the miner count and the load; the speeds stay fixed because the timing constants depend
// on them.
MineShaft::Properties Level(std::int32_t level, std::int32_t miners, double workerCapacity = 20) {
    MineShaft::Properties p;
    p.floor = 0;
    p.level = level;
    p.miners = miners;
    p.miningSpeed = 10;
    p.workerCapacity = workerCapacity;
    p.totalExtraction = 5;
    p.walkingSpeed = 1.5F;
    return p;
}

// The walk out is 6 units for every index, but the way back ends at the crate, so it grows with
// the index, and so does the last walk to the resting place. Miner 0 needs 4 + 2 + 4 + 0 = 10 s,
// miner 1 about 11.33 s and miner 2 about 12.67 s. Tests rely on the miners coming home in index
// order.
double RoundTrip(int minerIndex) { return kWalkOut + kDig + (6.0 + minerIndex) / 1.5 + minerIndex / 1.5; }

// Hands out a new profile on each call, so a test may change its experience or skill without
// affecting another one.
std::shared_ptr<Profile> JuniorManager() {
    auto profile = std::make_shared<Profile>();
    profile->experience = Experience::Junior;
    profile->skill = Skill::MiningSpeed;
    profile->position = Position::MineShaft;
    return profile;
}

// GoogleTest builds a new fixture for each test, so the clock, the store, the equipped skin and
// the recorded calls do not carry over from one test to the next.
class MineShaftTest : public testing::Test {
protected:
    // Builds the shaft at (0, -3, 0), so its points are the layout's moved down.
    MineShaft& Make(std::int32_t miners) {
        // On a repeated call the new shaft is constructed before the old one is destroyed, so for
        // a moment both exist on the same host.
        shaft = std::make_unique<MineShaft>(host, engine::Vector3{0, -3, 0}, Layout());
        // Must come before Initialize, which throws std::invalid_argument on a shaft whose
        // properties were never set.
        shaft->SetProperty(Level(1, miners));
        shaft->Initialize();
        return *shaft;
    }

    // The argument tells the button whether the pointer is over the interface; with false the tap
    // reaches the shaft.
    void Tap() { shaft->appointButton.Click(false); }

    // Steps single frames until the condition holds; false if it never does within the time.
    template <typename Condition> bool RunUntil(Condition condition, double maxSeconds, double fps = 60) {
        // The condition is tested before each step, so one that already holds uses no time, and
        // once more after the last step. With 20 s at 60 fps that is at most 1200 frames.
        for (int i = 0; i < static_cast<int>(maxSeconds * fps); ++i) {
            if (condition()) return true;
            host.scheduler.Step(1.0 / fps);
        }
        return condition();
    }

    // Asks each miner directly instead of using the shaft's IdleMinerCount, so that the tests can
    // check the shaft's own count against it.
    int RestingMiners() const {
        int count = 0;
        for (const auto& miner : shaft->Miners())
            count += miner->IsIdle() ? 1 : 0;
        return count;
    }

    // Declared before the shaft so that it is destroyed after it: members go in reverse order, and
    // the shaft is built on this host.
    FakeMineHost host;
    std::unique_ptr<MineShaft> shaft;
};

TEST_F(MineShaftTest, StartsWithRestingMinersSideBySideAndItsLabels) {
    Make(3);
    EXPECT_EQ(shaft->GatheringPoint(), (engine::Vector3{0, -3, 0}));
    EXPECT_EQ(shaft->ExploitedPoint(), (engine::Vector3{6, -3, 0}));
    ASSERT_EQ(shaft->Miners().size(), 3U);
    for (int i = 0; i < 3; ++i) {
        const Miner& miner = *shaft->Miners()[static_cast<std::size_t>(i)];
        EXPECT_EQ(miner.RestingPosition(), (engine::Vector3{static_cast<float>(i), -3, 0}));
        // Each miner digs at its own spot, shifted from the face by the same offset as its resting
        // place: miner 2 rests at x = 2 and digs at x = 8.
        EXPECT_EQ(miner.ExploitedPoint(), (engine::Vector3{6.0F + static_cast<float>(i), -3, 0}));
        EXPECT_TRUE(miner.IsIdle());
        EXPECT_EQ(miner.CurrentPhase(), Miner::Phase::Resting);
    }
    EXPECT_EQ(shaft->IdleMinerCount(), 3);
    EXPECT_TRUE(shaft->appointButton.IsInteractable());
    EXPECT_EQ(shaft->levelLabel.text, "Level\n1");
    EXPECT_EQ(shaft->cashLabel.text, Utilities::ConvertCash(0));
    EXPECT_EQ(shaft->Boosts(), MineShaft::MineShaftBoost{});
    EXPECT_FALSE(shaft->boostButtonView.active);
}

TEST_F(MineShaftTest, ManagerButtonShowsOnlyPastTheTutorialsManagerStep) {
    // The values 4 and 5 sit on either side of the threshold. The store is written before Make
    // because the view is checked straight after the build.
    for (auto [tutorial, shown] : std::vector<std::pair<int, bool>>{{0, false}, {4, false}, {5, true}, {100, true}}) {
        host.store.SetInt("Tutorial", tutorial);
        Make(1);
        EXPECT_EQ(shaft->managerButtonView.active, shown) << "Tutorial " << tutorial;
    }
}

TEST_F(MineShaftTest, OneTapSendsAllMinersAndTheButtonWakesWhenTheLastRests) {
    Make(3);
    Tap();
    EXPECT_EQ(RestingMiners(), 0);
    EXPECT_EQ(shaft->IdleMinerCount(), 0);
    EXPECT_FALSE(shaft->appointButton.IsInteractable());

    // A dead button ignores further taps: nobody sets off twice.
    Tap();
    // Miner 0 is home after about 10 s and miner 1 only after about 11.33 s, so exactly one is
    // resting at this point.
    ASSERT_TRUE(RunUntil([&] { return shaft->Miners()[0]->IsIdle(); }, 20));
    EXPECT_EQ(RestingMiners(), 1);
    EXPECT_FALSE(shaft->appointButton.IsInteractable());

    ASSERT_TRUE(RunUntil([&] { return RestingMiners() == 3; }, 20));
    EXPECT_TRUE(shaft->appointButton.IsInteractable());
    // One load of 20 per miner. Had the second tap started another trip for any of them, the sum
    // or the idle states would differ.
    EXPECT_DOUBLE_EQ(shaft->Property().cash, 3 * 20.0);
    EXPECT_EQ(shaft->cashLabel.text, Utilities::ConvertCash(60));
    EXPECT_EQ(shaft->Miners()[2]->animator.clip, "Idle");
    EXPECT_EQ(shaft->Miners()[2]->transform.position, shaft->Miners()[2]->RestingPosition());
}

TEST_F(MineShaftTest, UpgradeDuringATripAddsARestingMinerWhoGoesWithTheNextTap) {
    Make(3);
    Tap();
    // One second into the 4 s walk out, so no load has reached the crate when the upgrade comes.
    host.Run(1);
    MineShaft::Properties next = Level(2, 4, 25);
    shaft->Upgrade(next);

    ASSERT_EQ(shaft->Miners().size(), 4U);
    EXPECT_EQ(shaft->Property().miners, 4);
    EXPECT_EQ(shaft->Property().level, 2);
    EXPECT_EQ(shaft->levelLabel.text, "Level\n2");
    EXPECT_TRUE(shaft->Miners()[3]->IsIdle());
    EXPECT_EQ(shaft->Miners()[3]->RestingPosition(), (engine::Vector3{3, -3, 0}));
    // Only the newcomer is idle. The button stays dead although somebody could go, because it
    // waits for the whole crew.
    EXPECT_EQ(shaft->IdleMinerCount(), 1);
    EXPECT_FALSE(shaft->appointButton.IsInteractable());

    // These three are the newcomer and miners 0 and 1; miner 2 is still on its way, which keeps
    // the button dead until the next wait ends.
    ASSERT_TRUE(RunUntil([&] { return RestingMiners() == 3; }, 20));
    EXPECT_FALSE(shaft->appointButton.IsInteractable());
    ASSERT_TRUE(RunUntil([&] { return RestingMiners() == 4; }, 20));
    EXPECT_TRUE(shaft->appointButton.IsInteractable());
    // The miners were digging before the upgrade: they brought the new load to the crate.
    EXPECT_DOUBLE_EQ(shaft->Property().cash, 3 * 25.0);

    Tap();
    EXPECT_EQ(RestingMiners(), 0);
}

TEST_F(MineShaftTest, UpgradeWhileOneMinerIsStillOutKeepsTheButtonDead) {
    Make(3);
    Tap();
    // Reached after about 11.33 s, when miners 0 and 1 rest and miner 2 still has over a second to
    // go.
    ASSERT_TRUE(RunUntil([&] { return RestingMiners() == 2; }, 20));
    // Three of four resting: the count before the upgrade (three) must not wake the button.
    shaft->Upgrade(Level(2, 4));
    EXPECT_EQ(shaft->IdleMinerCount(), 3);
    EXPECT_FALSE(shaft->appointButton.IsInteractable());
    ASSERT_TRUE(RunUntil([&] { return RestingMiners() == 4; }, 20));
    EXPECT_TRUE(shaft->appointButton.IsInteractable());
}

TEST_F(MineShaftTest, UpgradeKeepsFloorCashAndWalkingSpeedAndNeverDropsMiners) {
    Make(3);
    shaft->SetCash(40);
    // Asks for two miners where three exist. The count may grow through an upgrade but not shrink,
    // so the stored property stays at 3 as well.
    MineShaft::Properties next = Level(2, 2, 30);
    next.floor = 7;
    next.cash = 999;
    next.walkingSpeed = 9;
    shaft->Upgrade(next);
    EXPECT_EQ(shaft->Property().floor, 0);
    EXPECT_DOUBLE_EQ(shaft->Property().cash, 40);
    EXPECT_FLOAT_EQ(shaft->Property().walkingSpeed, 1.5F);
    EXPECT_DOUBLE_EQ(shaft->Property().workerCapacity, 30);
    EXPECT_EQ(shaft->Miners().size(), 3U);
    EXPECT_EQ(shaft->Property().miners, 3);
}

// Uses a separate host for each frame rate so that every clock starts at zero and the scheduler
// time can be read directly as the length of the trip.
TEST_F(MineShaftTest, TripLastsTheWalkAndTheDigAtAnyFrameRate) {
    for (double fps : {30.0, 60.0, 144.0}) {
        FakeMineHost local;
        MineShaft one(local, {0, 0, 0}, Layout());
        one.SetProperty(Level(1, 2));
        one.Initialize();
        one.appointButton.Click(false);
        for (int index = 0; index < 2; ++index) {
            const Miner& miner = *one.Miners()[static_cast<std::size_t>(index)];
            // The 60 s limit ends the loop if a miner never comes home; the comparison below then
            // fails instead of the test hanging. Miner 1 continues on the clock where miner 0
            // stopped, which works because it is the later of the two.
            while (!miner.IsIdle() && local.scheduler.Time() < 60)
                local.scheduler.Step(1.0 / fps);
            // Each of the four legs may end up to a frame late.
            EXPECT_NEAR(local.scheduler.Time(), RoundTrip(index), 4.0 / fps) << fps << " fps, miner " << index;
        }
    }
}

// Samples the phase after every frame and notes the yaw at each change, so a phase shorter than
// one frame would not be seen.
TEST_F(MineShaftTest, MinerWalksDigsCarriesAndRestsInThatOrder) {
    Make(2);
    Tap();
    // Miner 1 rather than miner 0, whose resting place is the crate itself: its walk to rest has
    // no length, so that phase could pass unseen.
    const Miner& miner = *shaft->Miners()[1];
    std::vector<Miner::Phase> phases{miner.CurrentPhase()};
    std::vector<float> yaws{miner.transform.yaw};
    while (!miner.IsIdle() && host.scheduler.Time() < 30) {
        host.scheduler.Step(1.0 / 60);
        if (miner.CurrentPhase() != phases.back()) {
            phases.push_back(miner.CurrentPhase());
            yaws.push_back(miner.transform.yaw);
        }
    }
    using P = Miner::Phase;
    EXPECT_EQ(phases, (std::vector<P>{P::WalkingOut, P::Digging, P::CarryingBack, P::WalkingToRest, P::Resting}));
    // Turned round for the way back, and again at the crate.
    EXPECT_EQ(yaws, (std::vector<float>{0, 0, 180, 0, 0}));
    EXPECT_EQ(Miner::PhaseName(P::CarryingBack), "CarryingBack");
}

// Skin id, the look it wears, the clip it digs with, its production multiplier.
struct SkinCase {
    std::int32_t skin;
    const char* asset;
    const char* digClip;
    double multiplier;
};

// Takes over the shaft fixture and runs its test once for each skin listed below.
class MineShaftSkinTest : public MineShaftTest, public testing::WithParamInterface<SkinCase> {};

TEST_P(MineShaftSkinTest, SkinChoosesLookDigClipAndLoad) {
    const SkinCase& c = GetParam();
    // Equipped before the shaft is built, so this covers the look a miner starts with; a change
    // during a trip is covered by the deposit test further down.
    host.collectible.Equip(SkinTYPE::Miner, c.skin);
    Make(1);
    const Miner& miner = *shaft->Miners()[0];
    EXPECT_EQ(miner.figure.skin, c.asset);
    EXPECT_EQ(miner.SkinID(), c.skin);
    Tap();
    ASSERT_TRUE(RunUntil([&] { return miner.CurrentPhase() == Miner::Phase::Digging; }, 10));
    EXPECT_EQ(miner.animator.clip, c.digClip);
    ASSERT_TRUE(RunUntil([&] { return miner.IsIdle(); }, 20));
    // The multiplier scales the load that is delivered, not the capacity: skin 1 turns 20 into 30,
    // and skin 2 turns it into 40.
    EXPECT_DOUBLE_EQ(shaft->Property().cash, 20 * c.multiplier);
}

INSTANTIATE_TEST_SUITE_P(Skins, MineShaftSkinTest,
                         testing::Values(SkinCase{0, "Miner1", "Digging", 1.0}, SkinCase{1, "miner1Epic", "Pick", 1.5},
                                         SkinCase{2, "miner1Legend", "Digging", 2.0}));

// Changes all three factors while the miner is already carrying its load. With the values from the
// start of the trip the crate would get 20 * 1 * 1 = 20; with those at the deposit it gets 30 * 2
// * 3 = 180.
TEST_F(MineShaftTest, DepositReadsSkinBonusAndCapacityWhenItLands) {
    Make(1);
    const Miner& miner = *shaft->Miners()[0];
    Tap();
    ASSERT_TRUE(RunUntil([&] { return miner.CurrentPhase() == Miner::Phase::CarryingBack; }, 10));
    const int poses = miner.figure.poseResets;
    host.collectible.Equip(SkinTYPE::Miner, 2);
    shaft->BonusTotalExtraction(3);
    shaft->Upgrade(Level(2, 1, 30));
    EXPECT_EQ(miner.figure.skin, "miner1Legend");
    // Changing the look resets the pose exactly once; the bonus and the upgrade that follow add no
    // further reset.
    EXPECT_EQ(miner.figure.poseResets, poses + 1);

    ASSERT_TRUE(RunUntil([&] { return shaft->Property().cash > 0; }, 10));
    EXPECT_DOUBLE_EQ(shaft->Property().cash, 30 * 2.0 * 3);
}

TEST_F(MineShaftTest, BoostsSpeedUpThePictureWithTheWork) {
    Make(1);
    // The trip passes the boost record's multipliers to Animate, where they reach the miner.
    Miner& miner = *shaft->Miners()[0];
    // The multiplier acts on the quantity that belongs to the clip: "Walk" at 2 doubles the speed
    // from 1.5 to 3, and the picture plays at the same factor.
    miner.Animate("Walk", 2);
    EXPECT_FLOAT_EQ(miner.WalkingSpeed(), 3.0F);
    EXPECT_FLOAT_EQ(miner.animator.speed, 2.0F);
    miner.Animate("Digging", 4);
    // The plain dig takes 20 / 10 = 2 s, and a multiplier of 4 brings it down to 0.5 s.
    EXPECT_FLOAT_EQ(miner.MiningTime(), 0.5F);
    // Carrying counts as walking, so a multiplier of 1 brings the speed back to 1.5. The mining
    // time keeps the value from the last dig clip.
    miner.Animate("Collect", 1);
    EXPECT_FLOAT_EQ(miner.WalkingSpeed(), 1.5F);
    EXPECT_FLOAT_EQ(miner.MiningTime(), 0.5F);
}

TEST_F(MineShaftTest, ManagedMinersGoStraightOutFromTheCrate) {
    Make(3);
    // The profile must be set first: ManagerAssign throws std::logic_error without one. Assigning
    // then sends the resting miners out without a tap.
    shaft->SetProfiles(JuniorManager());
    shaft->ManagerAssign();
    EXPECT_EQ(RestingMiners(), 0);
    EXPECT_TRUE(shaft->targetManager.active);
    EXPECT_FALSE(shaft->managerNull.active);
    EXPECT_EQ(shaft->targetManagerFigure.skin, "manager3");
    EXPECT_TRUE(shaft->boostButtonView.active);

    int deposits = 0;
    double lastCash = 0;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        host.scheduler.Step(1.0 / 60);
        for (const auto& miner : shaft->Miners()) {
            ASSERT_NE(miner->CurrentPhase(), Miner::Phase::WalkingToRest) << "frame " << frame;
            ASSERT_NE(miner->CurrentPhase(), Miner::Phase::Resting) << "frame " << frame;
        }
        // Nothing takes cash out during this test, so a changed amount means a delivery. Two
        // deposits landing in the same frame count as one.
        if (shaft->Property().cash != lastCash) {
            ++deposits;
            lastCash = shaft->Property().cash;
        }
    }
    // Each loop is 4 + 2 + (6 + i) / 1.5 s: in 40 s every miner delivers at least three times.
    EXPECT_GE(deposits, 9);
    EXPECT_FALSE(shaft->appointButton.IsInteractable());
}

TEST_F(MineShaftTest, MinerAddedToAManagedShaftStartsWithTheNextDeposit) {
    Make(3);
    shaft->SetProfiles(JuniorManager());
    shaft->ManagerAssign();
    host.Run(1);
    shaft->Upgrade(Level(2, 4));
    const Miner& added = *shaft->Miners()[3];
    EXPECT_TRUE(added.IsIdle());

    // Not started by the upgrade, nor by time passing: only by a deposit.
    ASSERT_TRUE(RunUntil(
        [&] {
            // Checked on every frame: the newcomer may leave its place only once cash has arrived.
            // The first load lands after about 10 s, within the 15 s allowed.
            EXPECT_TRUE(added.IsIdle() || shaft->Property().cash > 0);
            return shaft->Property().cash > 0;
        },
        15));
    EXPECT_FALSE(added.IsIdle());
    EXPECT_EQ(added.CurrentPhase(), Miner::Phase::WalkingOut);
    EXPECT_EQ(shaft->IdleMinerCount(), 0);
}

// SetCash adds its argument to the crate, so 50 + 0 - 5 leaves 45. Only a positive amount counts
// as a deposit that wakes an idle miner; the zero and the withdrawal must not.
TEST_F(MineShaftTest, TakingCashOutOfTheCrateStartsNobody) {
    Make(2);
    shaft->SetCash(50);
    shaft->SetProfiles(JuniorManager());
    shaft->ManagerAssign();
    // One second is too short for any miner to deliver, so the only changes to the crate are the
    // ones made here.
    host.Run(1);
    shaft->Upgrade(Level(2, 3));
    shaft->SetCash(0);
    shaft->SetCash(-5);
    EXPECT_TRUE(shaft->Miners()[2]->IsIdle());
    EXPECT_DOUBLE_EQ(shaft->Property().cash, 45);
}

TEST_F(MineShaftTest, UnassignedManagerLetsTheMinersFinishAndRest) {
    Make(3);
    auto profile = JuniorManager();
    shaft->SetProfiles(profile);
    shaft->ManagerAssign();
    shaft->BonusTotalExtraction(3);
    // After 5 s the miners are digging, and the first deposit is still about 5 s away.
    host.Run(5);

    shaft->ManagerUnassign();
    EXPECT_EQ(shaft->Profiles(), nullptr);
    // The neighbour's income skill still covers the shaft; only this manager's own effect goes.
    MineShaft::MineShaftBoost covered;
    covered.bonusTotalExtraction = 3;
    EXPECT_EQ(shaft->Boosts(), covered);
    EXPECT_TRUE(shaft->managerNull.active);
    EXPECT_FALSE(shaft->targetManager.active);
    EXPECT_FALSE(shaft->boostButtonView.active);
    EXPECT_TRUE(shaft->timerLabel.text.empty());
    // Nobody drops the load: every miner is still out.
    EXPECT_EQ(RestingMiners(), 0);

    ASSERT_TRUE(RunUntil([&] { return RestingMiners() == 3; }, 20));
    EXPECT_TRUE(shaft->appointButton.IsInteractable());
    // Each load is 20 times the neighbour's bonus of 3, so three miners bring 180. The bonus still
    // applies after the manager has gone.
    EXPECT_DOUBLE_EQ(shaft->Property().cash, 3 * 20.0 * 3);
    // Ten more seconds prove that nobody sets off again: without a manager the miners wait for a
    // tap.
    host.Run(10);
    EXPECT_DOUBLE_EQ(shaft->Property().cash, 3 * 20.0 * 3);
}

TEST_F(MineShaftTest, ManagerArrivingWhileMinersWalkToRestKeepsThemWorking) {
    Make(2);
    Tap();
    const Miner& miner = *shaft->Miners()[1];
    // For miner 1 this phase lasts only about 0.67 s, the one unit from the crate to its resting
    // place.
    ASSERT_TRUE(RunUntil([&] { return miner.CurrentPhase() == Miner::Phase::WalkingToRest; }, 20));
    shaft->SetProfiles(JuniorManager());
    shaft->ManagerAssign();
    // The first phase seen after the walk must be WalkingOut. Passing through Resting would leave
    // the miner idle although a manager is present.
    ASSERT_TRUE(RunUntil([&] { return miner.CurrentPhase() != Miner::Phase::WalkingToRest; }, 5));
    EXPECT_EQ(miner.CurrentPhase(), Miner::Phase::WalkingOut);
    EXPECT_FALSE(miner.IsIdle());
}

TEST_F(MineShaftTest, ManagerFigureFollowsExperience) {
    Make(1);
    struct Case {
        Experience experience;
        Skill skill;
        const char* skin;
    };
    // The order matters because all cases run on one shaft: the last one expects the look left by
    // the case before it.
    for (const Case& c : {Case{Experience::Junior, Skill::UpgradeCost, "manager3"},
                          Case{Experience::Senior, Skill::UpgradeCost, "manager2"},
                          Case{Experience::Executive, Skill::UpgradeCost, "manager1"},
                          Case{Experience::Expert, Skill::MiningSpeed, "managerExpertMiningSpeed"},
                          // An Expert whose skill has no look of its own keeps the current one.
                          Case{Experience::Expert, Skill::LoadingSpeed, "managerExpertMiningSpeed"}}) {
        auto profile = JuniorManager();
        profile->experience = c.experience;
        profile->skill = c.skill;
        shaft->SetProfiles(profile);
        shaft->ManagerAssign();
        EXPECT_EQ(shaft->targetManagerFigure.skin, c.skin);
        shaft->ManagerUnassign();
    }
}

TEST_F(MineShaftTest, ManagerAssignWithoutAProfileIsRefused) {
    Make(1);
    EXPECT_THROW(shaft->ManagerAssign(), std::logic_error);
    shaft->ManagerUnassign(); // nothing to release
    EXPECT_TRUE(shaft->managerNull.active);
}

TEST_F(MineShaftTest, NeighbourIncomeValuesAddUpAndFallBackToOne) {
    Make(1);
    struct Step {
        bool add;
        std::int32_t value;
        std::int32_t expected;
    };
    // The steps build on each other, starting from the neutral value 1. The first real value
    // replaces that 1 instead of being added to it, so adding 3 gives 3 and not 4. Removing the
    // last value would leave 0, which falls back to 1. In the last step 4,000,000,000 does not fit
    // into 32 bits and stops at the largest value.
    const std::vector<Step> steps{
        {true, 3, 3},
        {true, 2, 5},
        {false, 3, 2},
        {false, 2, 1},
        // Nothing to remove leaves the neutral value; a value of 1 on its own changes nothing.
        {false, 4, 1},
        {true, 1, 1},
        // Far beyond any skill: saturates instead of wrapping round.
        {true, 2'000'000'000, 2'000'000'000},
        {true, 2'000'000'000, 2'147'483'647}};
    for (const Step& s : steps) {
        if (s.add)
            shaft->BonusTotalExtraction(s.value);
        else
            shaft->RemoveBonusTotalExtraction(s.value);
        EXPECT_EQ(shaft->Boosts().bonusTotalExtraction, s.expected) << (s.add ? "+" : "-") << s.value;
    }
}

TEST_F(MineShaftTest, ButtonsOpenTheirPopupsButNotThroughTheInterface) {
    Make(1);
    shaft->levelButton.Click(true);
    shaft->managerButton.Click(true);
    shaft->appointButton.Press(true);
    shaft->appointButton.Click(true);
    EXPECT_TRUE(host.displays.empty());
    EXPECT_FALSE(host.manager.LastRequest().has_value());
    EXPECT_TRUE(shaft->Miners()[0]->IsIdle());
    EXPECT_TRUE(host.audio.calls.empty());
    // An ignored press must not start the button's scaling either, or it would stay visibly
    // pressed.
    EXPECT_EQ(shaft->appointButton.LocalScale(), (engine::Vector3{1, 1, 1}));

    shaft->levelButton.Click(false);
    EXPECT_EQ(host.displays, std::vector<std::string>{"MineShaft"});
    shaft->managerButton.Click(false);
    ASSERT_TRUE(host.manager.LastRequest().has_value());
    EXPECT_EQ(host.manager.LastRequest()->position, Position::MineShaft);
    int popups = 0;
    for (const auto& call : host.audio.calls)
        popups += call.what == "effect" && call.clip == "Popup" ? 1 : 0;
    EXPECT_EQ(popups, 2);
}

TEST_F(MineShaftTest, ArrowsShowTheAffordableLevels) {
    Make(1);
    struct Case {
        std::int32_t level;
        std::array<bool, 3> arrows;
    };
    // The levels sit on both sides of each threshold: the first arrow appears from 1, the second
    // from 10 and the third from 50. The arrows add up, so a higher one never shows without the
    // lower ones.
    for (const Case& c : {Case{0, {false, false, false}}, Case{1, {true, false, false}}, Case{9, {true, false, false}},
                          Case{10, {true, true, false}}, Case{49, {true, true, false}}, Case{50, {true, true, true}}}) {
        shaft->CanUpgrade(false, c.level);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(shaft->levelUpArrows[i].active, c.arrows[i]) << c.level;
    }
    EXPECT_TRUE(shaft->levelButton.IsInteractable());
}

TEST_F(MineShaftTest, CashLabelFollowsTheCrate) {
    Make(1);
    shaft->SetCash(1500);
    EXPECT_EQ(shaft->cashLabel.text, Utilities::ConvertCash(1500));
    shaft->SetCash(-1500);
    EXPECT_EQ(shaft->cashLabel.text, Utilities::ConvertCash(0));
    // NaN is refused before the sum is touched. Once added, it would turn every later amount in
    // the crate into NaN.
    EXPECT_THROW(shaft->SetCash(std::nan("")), std::invalid_argument);
    EXPECT_DOUBLE_EQ(shaft->Property().cash, 0);
}

TEST_F(MineShaftTest, CrateQueueKeepsTheLatestClipsOnly) {
    Make(1);
    for (int i = 0; i < 100; ++i)
        shaft->CrateAnimation(i % 2 == 0);
    shaft->CrateAnimation(false);
    // A hundred and one requests leave at most two clips waiting, so the crate does not play
    // through a long backlog. The last request still decides where the animation settles.
    EXPECT_LE(shaft->crateAnimation.queue.size(), 2U);
    EXPECT_EQ(shaft->crateAnimation.Settled(), "Crate Null");
    shaft->CrateAnimation(true);
    EXPECT_EQ(shaft->crateAnimation.Settled(), "Crate Pour");
}

TEST_F(MineShaftTest, NumbersThatWouldStallTheMinersAreRefusedByName) {
    struct Case {
        const char* field;
        void (*spoil)(MineShaft::Properties&);
        // An upgrade takes over neither the walking speed nor the crate, so it cannot spoil them.
        bool upgradeRefuses;
    };
    // The cases that Upgrade refuses come first: they expect the level to still be 1, and the
    // first accepted upgrade raises it to 2.
    const Case cases[] = {
        {"miningSpeed", [](MineShaft::Properties& p) { p.miningSpeed = 0; }, true},
        {"workerCapacity", [](MineShaft::Properties& p) { p.workerCapacity = std::nan(""); }, true},
        {"miners", [](MineShaft::Properties& p) { p.miners = -2; }, true},
        {"walkingSpeed", [](MineShaft::Properties& p) { p.walkingSpeed = -1; }, false},
        {"cash", [](MineShaft::Properties& p) { p.cash = INFINITY; }, false},
    };
    Make(1);
    for (const Case& c : cases) {
        MineShaft::Properties p = Level(2, 1);
        c.spoil(p);
        try {
            // The shaft is already initialized and running here, so a refused record must leave
            // its current properties as they were.
            shaft->SetProperty(p);
            ADD_FAILURE() << c.field << " was accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(c.field), std::string::npos) << error.what();
        }
        if (c.upgradeRefuses) {
            EXPECT_THROW(shaft->Upgrade(p), std::invalid_argument) << c.field;
            EXPECT_EQ(shaft->Property().level, 1) << c.field;
        } else {
            // Accepted because these two fields are ignored: the checks after the loop find the
            // walking speed still at 1.5 and the crate still at 0.
            EXPECT_NO_THROW(shaft->Upgrade(p)) << c.field;
        }
    }
    EXPECT_FLOAT_EQ(shaft->Property().walkingSpeed, 1.5F);
    EXPECT_DOUBLE_EQ(shaft->Property().cash, 0);
    // Make has already initialized this shaft; a second call is an error and does not build the
    // miners again.
    EXPECT_THROW(shaft->Initialize(), std::logic_error);

    MineShaft unset(host, {0, 0, 0}, Layout());
    EXPECT_THROW(unset.Initialize(), std::invalid_argument);
}

TEST_F(MineShaftTest, ShaftGoneMidTripLeavesNothingBehind) {
    Make(3);
    Tap();
    host.Run(3);
    // One running sequence per miner. Destroying the shaft has to stop them all, or the next step
    // would resume a trip for a miner that no longer exists.
    EXPECT_EQ(host.scheduler.RunningSequences(), 3U);
    shaft.reset();
    EXPECT_EQ(host.scheduler.RunningSequences(), 0U);
    host.Run(1);
    // The miners' skin listeners outlive them with the collectibles; they must reach nobody.
    host.collectible.Equip(SkinTYPE::Miner, 1);
}

} // namespace
