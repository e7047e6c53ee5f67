/*
 * Runs an elevator through whole trips, managers, skins, upgrades and refused numbers on a fake
 * host whose scheduler is stepped by hand, so minutes of play need no real waiting. The fixture's
 * constructor only sets figures; Build then creates the shafts, hands their list to the elevator
 * and initializes it. From there a tap or a manager starts a trip, and ore goes from the crates
 * into the cabin and on to the top storage as frames are stepped. The elevator works on the
 * fixture's own list of shafts, so one added later can be served too. The cabin's fill display and
 * the look picked for a mineral are tested on their own, without the fixture.
 */
#include "mine/Elevator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "mine/Cabin.h"
#include "mine/Environment.h"
#include "mine/MineShaft.h"
#include "support/FakeMineHost.h"
#include "support/LogCapture.h"

namespace {

using Phase = Elevator::Phase;

// The same distance places the shafts and is passed to Initialize. The two have to agree, or the
// cable would not match the floors.
constexpr float kOffset = 2;

// A column of shafts without miners, so only the elevator changes the crates. Shaft i stands
// 2 units below the one above it; at movement speed 10 a floor takes 0.2 s, and at loading
// speed 10 a cabin of 100 loads in 10 s.
class ElevatorTest : public ::testing::Test {
protected:
    // Nothing is built yet, so a test can still change `properties`; a change made after Build
    // does not reach the elevator by itself.
    ElevatorTest() {
        properties.level = 3;
        properties.load = 100;
        properties.loadingSpeed = 10;
        properties.movementSpeed = 10;
        properties.totalTransportation = 7;
    }

    void AddShaft(double crate) {
        MineShaft::Properties p;
        p.floor = static_cast<std::int32_t>(shafts.size());
        p.level = 1;
        p.miners = 0;
        p.cash = crate;
        p.miningSpeed = 1;
        p.workerCapacity = 1;
        p.totalExtraction = 1;
        p.walkingSpeed = 1;
        // The size before the insertion gives the place: the first shaft lands at -2 and the
        // second at -4, which leaves 0 for the cabin's resting place.
        float y = -kOffset * static_cast<float>(shafts.size() + 1);
        auto& shaft =
            shafts.emplace_back(std::make_unique<MineShaft>(host, engine::Vector3{3, y, 0}, MineLayout::Shaft{}));
        shaft->SetProperty(p);
        shaft->Initialize();
    }

    void Build(const std::vector<double>& crates) {
        for (double crate : crates)
            AddShaft(crate);
        elevator = std::make_unique<Elevator>(host, MineLayout::Elevator{{1, 0, 5}});
        elevator->SetProperty(properties);
        // The elevator gets the address of the list, so the list must stay where it is for as long
        // as the elevator lives.
        elevator->SetMineShafts(&shafts);
        // Comes last, once the figures and the shafts are known, and only once: a second
        // Initialize throws.
        elevator->Initialize(kOffset);
    }

    double Crate(std::size_t floor) const { return shafts[floor]->Property().cash; }
    double TopStorage() const { return elevator->Property().cash; }

    // The floor the cabin stands beside, or -1 between floors and at the top.
    int FloorOfCabin() const {
        // Exact equality relies on the cabin landing on the shaft's own height. A tolerance would
        // also count a cabin that is just passing by.
        for (std::size_t i = 0; i < shafts.size(); ++i)
            if (shafts[i]->transform.position.y == elevator->cabinTransform.position.y) return static_cast<int>(i);
        return -1;
    }

    // Steps 60 Hz frames while the elevator is on a trip, calling `everyFrame` after each.
    void RunTrip(const std::function<void()>& everyFrame = {}) {
        // The limit of 7200 frames turns a trip that never ends into a failure instead of a
        // hanging test.
        for (int frame = 0; frame < 60 * 120 && elevator->IsTransporting(); ++frame) {
            host.scheduler.Step(1.0 / 60);
            // Calling an empty std::function throws, and the default argument is an empty one.
            if (everyFrame) everyFrame();
        }
        // ASSERT leaves only this helper, so after a failure the calling test still goes on to its
        // own checks.
        ASSERT_FALSE(elevator->IsTransporting()) << "the trip did not end within two minutes";
    }

    // SetProfiles has to receive this profile before ManagerAssign is called, which throws without
    // one.
    std::shared_ptr<Profile> Junior() {
        auto profile = std::make_shared<Profile>();
        profile->assign = true;
        profile->position = Position::Elevator;
        profile->experience = Experience::Junior;
        profile->skill = Skill::MovementSpeed;
        return profile;
    }

    // Steps 60 Hz frames until the condition holds; false if it does not within a minute.
    bool RunUntil(const std::function<bool()>& condition) {
        // The condition is checked before each step, so one that already holds costs no frame.
        for (int frame = 0; frame < 60 * 60 && !condition(); ++frame)
            host.scheduler.Step(1.0 / 60);
        // Asked once more so that a condition met by the very last step still counts. It can
        // therefore run twice in the same state and should change nothing.
        return condition();
    }

    int AudioCalls(const std::string& what, const std::string& clip = "") const {
        return static_cast<int>(std::count_if(host.audio.calls.begin(), host.audio.calls.end(), [&](const auto& call) {
            return call.what == what && call.clip == clip;
        }));
    }

    // Declared first and so destroyed last: the shafts and the elevator are built on it.
    testing_support::FakeMineHost host;
    Elevator::Properties properties;
    std::vector<std::unique_ptr<MineShaft>> shafts;
    // After the shafts: its trip reads them until it stops.
    std::unique_ptr<Elevator> elevator;
};

// One trip over a column of crates, with a capacity of 100 and a loading speed of 10.
struct TripCase {
    // Also becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    std::vector<double> crates;
    std::set<int> stops;      // floors where the cabin waited to load
    int deepest;              // the lowest floor it reached
    double delivered;         // into the top storage
    std::vector<double> left; // the crates afterwards
    double lastWait;          // the last loading wait, in seconds
};

// GoogleTest finds this by argument type and prints the name in its messages instead of the raw
// bytes of the struct.
void PrintTo(const TripCase& tripCase, std::ostream* os) { *os << tripCase.name; }

class ElevatorTripTest : public ElevatorTest, public ::testing::WithParamInterface<TripCase> {};

TEST_P(ElevatorTripTest, ServesTheCratesItCanCarry) {
    const TripCase& c = GetParam();
    Build(c.crates);
    std::set<int> stops;
    int deepest = -1;
    float lowest = 0;
    elevator->appointButton.Click(false);
    RunTrip([&] {
        // Loading lasts for many frames on one floor; the set keeps each floor once. A wait
        // between floors would show up as -1.
        if (elevator->CurrentPhase() == Phase::Loading) stops.insert(FloorOfCabin());
        if (elevator->cabinTransform.position.y < lowest) {
            lowest = elevator->cabinTransform.position.y;
            // Overwritten at every new low, with -1 while the cabin is between floors. A cabin
            // that turned back halfway to a floor would therefore leave -1 here and fail the
            // check.
            deepest = FloorOfCabin();
        }
    });

    EXPECT_EQ(stops, c.stops);
    EXPECT_EQ(deepest, c.deepest);
    EXPECT_DOUBLE_EQ(TopStorage(), c.delivered);
    for (std::size_t i = 0; i < c.left.size(); ++i)
        EXPECT_DOUBLE_EQ(Crate(i), c.left[i]) << "floor " << i;
    // The duration of the last load stays readable after the trip. With crates of 80 and 80, the
    // first load takes 8 s and the remaining room of 20 takes 2 s, so 2 is expected.
    EXPECT_DOUBLE_EQ(elevator->TransferDuration(), c.lastWait);
    // Floors passed without a stop never see their crate poured.
    for (std::size_t i = 0; i < shafts.size(); ++i)
        EXPECT_EQ(shafts[i]->crateAnimation.queue.empty(), c.stops.count(static_cast<int>(i)) == 0) << "floor " << i;

    // Back at rest: at the top, empty, and ready for the next tap.
    EXPECT_EQ(elevator->cabinTransform.position, elevator->CabinPosition());
    EXPECT_EQ(elevator->CurrentPhase(), Phase::Idle);
    EXPECT_TRUE(elevator->appointButton.IsInteractable());
    EXPECT_EQ(elevator->cabinLabel.text, "0");
    EXPECT_FLOAT_EQ(elevator->cabin.mineral.fillAmount, 0);
    EXPECT_FALSE(elevator->collectUp.playing);
    EXPECT_FALSE(elevator->runningSound.playing);
}

// With 50 aboard from floor 2 the cabin still has room, so it goes on to floor 3 although that
// crate is empty. With 80 and 20 aboard it is full, turns back at floor 1 and leaves 60 there and
// the 10 below untouched.
INSTANTIATE_TEST_SUITE_P(
    Crates, ElevatorTripTest,
    ::testing::Values(TripCase{"PassesEmptyFloorsAndGoesToTheDeepest", {0, 0, 50, 0}, {2}, 3, 50, {0, 0, 0, 0}, 5},
                      TripCase{"FullCabinTurnsBackAtOnce", {80, 80, 10}, {0, 1}, 1, 100, {0, 60, 10}, 2},
                      TripCase{"ExactFitIsFull", {60, 40, 5}, {0, 1}, 1, 100, {0, 0, 5}, 4},
                      TripCase{"EmptyTripPassesEverything", {0, 0}, {}, 1, 0, {0, 0}, 0}),
    [](const ::testing::TestParamInfo<TripCase>& tripCase) { return std::string(tripCase.param.name); });

TEST_F(ElevatorTest, OreAddedDuringTheLoadingWaitGoesUpToo) {
    Build({30});
    elevator->StartTransport();
    bool added = false;
    RunTrip([&] {
        // One second into the 3 s wait, a miner drops 15 more.
        if (!added && elevator->CurrentPhase() == Phase::Loading) {
            // The callback runs between two steps and not inside one, so it may run the host
            // further by itself.
            host.Run(1);
            // SetCash adds to the crate rather than replacing its content, so 30 becomes 45.
            shafts[0]->SetCash(15);
            added = true;
        }
    });
    EXPECT_DOUBLE_EQ(elevator->CashBeforeTransfer(), 30);
    // The wait is fixed by the 30 found on arrival, 30 / 10 = 3 s, and the late 15 does not
    // lengthen it. The load is measured again when the wait ends.
    EXPECT_DOUBLE_EQ(elevator->TransferDuration(), 3);
    EXPECT_DOUBLE_EQ(elevator->CashAfterTransfer(), 45);
    EXPECT_DOUBLE_EQ(Crate(0), 0);
    EXPECT_DOUBLE_EQ(TopStorage(), 45);
}

TEST_F(ElevatorTest, AnEmptyTripSkipsUnloadingAndBringsTheButtonBack) {
    Build({0, 0});
    int enabled = 0, disabled = 0;
    // The counters are attached after Build, so they see only what the trip does to the button.
    elevator->appointButton.onEnabled.push_back([&] { ++enabled; });
    elevator->appointButton.onDisable.push_back([&] { ++disabled; });
    // Taken after Build, so an animation played during the setup does not count against the trip.
    const int plays = elevator->assistant.plays;

    elevator->appointButton.Click(false);
    EXPECT_TRUE(elevator->IsTransporting());
    EXPECT_FALSE(elevator->appointButton.IsInteractable());
    EXPECT_EQ(disabled, 1);
    // A second tap during the trip reaches a dead button.
    elevator->appointButton.Click(false);
    RunTrip();

    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(elevator->collectUp.starts, 0);
    EXPECT_EQ(elevator->assistant.plays, plays);
    EXPECT_DOUBLE_EQ(TopStorage(), 0);
    // A trip that brings up nothing must not report a change of cash to the host.
    EXPECT_TRUE(host.cashChanges.empty());
}

TEST_F(ElevatorTest, CabinShowsItsLoadWithASmallLoadAtOneFifth) {
    Build({5, 0});
    elevator->cabin.mineral.height = 4; // not taken: the cabin took its size at Initialize
    elevator->StartTransport();
    bool sawUnloading = false;
    RunTrip([&] {
        // The flag limits the checks to the first unloading frame seen, when the cabin still holds
        // its load, and shows afterwards that there was such a frame.
        if (elevator->CurrentPhase() == Phase::Unloading && !sawUnloading) {
            sawUnloading = true;
            EXPECT_FLOAT_EQ(elevator->cabin.mineral.fillAmount, 0.2F);
            EXPECT_EQ(elevator->cabinLabel.text, "5");
            EXPECT_TRUE(elevator->collectUp.playing);
            EXPECT_EQ(elevator->assistant.clip, "Collect");
        }
    });
    EXPECT_TRUE(sawUnloading);
    EXPECT_EQ(elevator->assistant.clip, "Idle");
    EXPECT_DOUBLE_EQ(TopStorage(), 5);
    EXPECT_EQ(elevator->cashLabel.text, "5");
}

TEST(CabinTest, FillClampsAndShowsSlivers) {
    struct Case {
        float value;
        float shown;
    };
    // Only 0 and less show an empty cabin; anything above shows at least a fifth, so 0.05 gives a
    // height of 2 * 0.2 = 0.4. NaN needs its own care because each comparison with it is false,
    // and a plain clamp would let it through.
    const Case cases[] = {{0, 0},       {0.05F, 0.2F}, {0.19F, 0.2F},
                          {0.2F, 0.2F}, {0.5F, 0.5F},  {1, 1},
                          {1.5F, 1},    {-1, 0},       {std::numeric_limits<float>::quiet_NaN(), 0}};
    Cabin cabin;
    cabin.mineral.width = 3;
    cabin.mineral.height = 2;
    // Start takes the current size as the full one, so the width and height have to be set before
    // it.
    cabin.Start();
    for (const Case& c : cases) {
        cabin.Fill(c.value);
        EXPECT_FLOAT_EQ(cabin.mineral.fillAmount, c.shown) << c.value;
        // The height is worked out from the full size and not from the last one shown, or each
        // fill would shrink the next.
        EXPECT_FLOAT_EQ(cabin.mineral.height, 2 * c.shown) << c.value;
        EXPECT_FLOAT_EQ(cabin.mineral.width, 3) << c.value;
    }
    // Starting again after an empty fill keeps the full size.
    cabin.Start();
    cabin.Fill(1);
    // The last case left the height at 0. Had the second Start taken that as the full size, a full
    // cabin would show 0 here.
    EXPECT_FLOAT_EQ(cabin.mineral.height, 2);
}

TEST_F(ElevatorTest, OreKeepsFallingUntilTheLastTransporterHasLoaded) {
    Build({});
    elevator->Collect(true);
    elevator->Collect(true);
    EXPECT_EQ(AudioCalls("effect", "RockFalling"), 2);

    // One of the two is still loading, so this end plays the falling sound again instead of
    // stopping it.
    elevator->Collect(false);
    EXPECT_EQ(AudioCalls("effect", "RockFalling"), 3);
    EXPECT_EQ(AudioCalls("stop"), 0);
    EXPECT_TRUE(elevator->collectDown.playing);

    elevator->Collect(false);
    EXPECT_EQ(AudioCalls("stop"), 1);
    EXPECT_FALSE(elevator->collectDown.playing);
    EXPECT_EQ(elevator->CollectCount(), 0);

    // An end without a start changes nothing; a start afterwards plays again.
    elevator->Collect(false);
    // The count must not drop to -1, or the next start would only bring it back to 0 and leave a
    // loading transporter uncounted.
    EXPECT_EQ(elevator->CollectCount(), 0);
    EXPECT_EQ(AudioCalls("stop"), 1);
    elevator->Collect(true);
    EXPECT_TRUE(elevator->collectDown.playing);
}

TEST_F(ElevatorTest, ManagedTripsFollowEachOtherUntilTheManagerLeaves) {
    Build({150});
    elevator->SetProfiles(Junior());
    elevator->ManagerAssign();
    // Assigning the manager starts the first trip at once, with no tap.
    EXPECT_TRUE(elevator->IsTransporting());
    EXPECT_TRUE(elevator->targetManager.active);
    EXPECT_FALSE(elevator->managerNull.active);
    EXPECT_FALSE(elevator->tutorialArrow.active);
    EXPECT_EQ(elevator->targetManagerFigure.skin, "manager3");
    EXPECT_TRUE(elevator->boostButtonView.active);

    // A tap does nothing while the manager runs the elevator.
    elevator->StartTransport();
    // Loading alone takes 10 s for the first 100 and 5 s for the other 50, so 40 s leaves time for
    // both trips and for empty ones after them.
    host.Run(40);
    EXPECT_DOUBLE_EQ(TopStorage(), 150);
    EXPECT_DOUBLE_EQ(Crate(0), 0);
    EXPECT_TRUE(elevator->IsTransporting());
    // Two trips carried it: 100, then 50.
    EXPECT_EQ(elevator->collectUp.starts, 2);

    // New ore is fetched without a tap; the manager leaves while the cabin loads it.
    shafts[0]->SetCash(20);
    // Waiting for the loading phase makes sure that the manager leaves in the middle of a trip and
    // not between two.
    ASSERT_TRUE(RunUntil([&] { return elevator->CurrentPhase() == Phase::Loading; }));
    elevator->ManagerUnassign();
    // The trip under way is not cut short: the button stays dead until the 20 being loaded is
    // delivered, which makes 150 + 20 = 170.
    EXPECT_FALSE(elevator->appointButton.IsInteractable());
    EXPECT_EQ(elevator->Profiles(), nullptr);
    EXPECT_TRUE(elevator->managerNull.active);
    EXPECT_FALSE(elevator->targetManager.active);
    EXPECT_FALSE(elevator->boostButtonView.active);
    EXPECT_TRUE(elevator->tutorialArrow.active);
    RunTrip();
    EXPECT_DOUBLE_EQ(TopStorage(), 170);
    EXPECT_TRUE(elevator->appointButton.IsInteractable());

    // Resting now: more ore waits for a tap.
    shafts[0]->SetCash(10);
    host.Run(5);
    EXPECT_FALSE(elevator->IsTransporting());
    EXPECT_DOUBLE_EQ(Crate(0), 10);
}

TEST_F(ElevatorTest, AManagerTakingOverAManualTripKeepsItGoing) {
    Build({100, 100});
    elevator->StartTransport();
    // After one second the cabin has come down 0.2 s and is loading at the first shaft, so the
    // manager takes over during the wait.
    host.Run(1);
    elevator->SetProfiles(Junior());
    elevator->ManagerAssign();
    host.Run(60);
    // The first crate alone fills the cabin, so 200 needs a second trip, and nobody taps for that
    // one.
    EXPECT_DOUBLE_EQ(TopStorage(), 200);
    EXPECT_TRUE(elevator->IsTransporting());
    EXPECT_FALSE(elevator->appointButton.IsInteractable());
}

TEST_F(ElevatorTest, ManagerAssignWithoutAProfileIsRefused) {
    Build({10});
    EXPECT_THROW(elevator->ManagerAssign(), std::logic_error);
    EXPECT_FALSE(elevator->IsTransporting());
}

TEST_F(ElevatorTest, AManagedElevatorOverACrateAtTheTopDoesNotSpin) {
    // A shaft level with the cabin's resting place: no distance to travel, nothing to carry.
    shafts.emplace_back(std::make_unique<MineShaft>(host, engine::Vector3{3, 0, 0}, MineLayout::Shaft{}));
    MineShaft::Properties p;
    p.miningSpeed = p.walkingSpeed = 1;
    shafts.back()->SetProperty(p);
    shafts.back()->Initialize();
    // Put together by hand because Build places its shafts below the top, and this one has to
    // stand level with the cabin.
    elevator = std::make_unique<Elevator>(host, MineLayout::Elevator{{1, 0, 5}});
    elevator->SetProperty(properties);
    elevator->SetMineShafts(&shafts);
    elevator->Initialize(kOffset);
    elevator->SetProfiles(Junior());
    elevator->ManagerAssign();
    // A managed trip without distance or load takes no time of its own. This call returns only if
    // the rounds still let frames pass between them.
    host.Run(0.5);
    EXPECT_TRUE(elevator->IsTransporting());
    elevator->ManagerUnassign();
    // The manager's leaving does not end the round under way; it gets this moment to finish.
    host.Run(0.1);
    EXPECT_FALSE(elevator->IsTransporting());
}

TEST_F(ElevatorTest, FloorBoardsAndCableFollowTheFloors) {
    Build({0, 0, 0});
    ASSERT_EQ(elevator->floorBoards.size(), 3U);
    // Boards count from 1 while floors count from 0. A board takes its height from the shaft and
    // its other two coordinates from the elevator.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(elevator->floorBoards[i].label.text, std::to_string(i + 1));
        EXPECT_EQ(elevator->floorBoards[i].transform.position,
                  (engine::Vector3{1, shafts[i]->transform.position.y, 5}));
    }
    EXPECT_FLOAT_EQ(elevator->cable.height, 3 * kOffset);
}

TEST_F(ElevatorTest, AShaftUnlockedUnderAManagerIsServedAtOnce) {
    Build({});
    elevator->SetProfiles(Junior());
    elevator->ManagerAssign();
    // A manager without shafts has nowhere to send the cabin, so no trip starts until a shaft is
    // added.
    EXPECT_FALSE(elevator->IsTransporting());

    AddShaft(40);
    // The shaft has to be in the list before this call, which adds its board, sets the cable
    // length and the new total, and wakes the waiting manager.
    elevator->UpdateCable(0, kOffset, 12);
    EXPECT_TRUE(elevator->IsTransporting());
    EXPECT_EQ(elevator->floorBoards.back().label.text, "1");
    EXPECT_FLOAT_EQ(elevator->cable.height, kOffset);
    EXPECT_DOUBLE_EQ(elevator->Property().totalTransportation, 12);
    host.Run(10);
    EXPECT_DOUBLE_EQ(Crate(0), 0);
    EXPECT_DOUBLE_EQ(TopStorage(), 40);

    // The list holds only floor 0, so 1 is just past its end.
    EXPECT_THROW(elevator->UpdateCable(1, kOffset, 12), std::invalid_argument);
    EXPECT_THROW(elevator->UpdateCable(-1, kOffset, 12), std::invalid_argument);
}

TEST_F(ElevatorTest, TheEquippedSkinIsOnFromTheStartWhateverTheTutorial) {
    host.store.SetInt("Tutorial", 0);
    // Set before Build so that Initialize finds the skin already equipped; the later changes
    // arrive through the listener.
    host.collectible.Property.assistantSkin = 1;
    Build({});
    EXPECT_EQ(elevator->assistantFigure.skin, "miner2Epic");
    EXPECT_FLOAT_EQ(elevator->SkinEffective(), 1.5F);

    host.collectible.Equip(SkinTYPE::Assistant, 2);
    EXPECT_EQ(elevator->assistantFigure.skin, "miner2Legend");
    EXPECT_FLOAT_EQ(elevator->SkinEffective(), 2.0F);
    host.collectible.Equip(SkinTYPE::Assistant, 0);
    EXPECT_EQ(elevator->assistantFigure.skin, "miner2");
    // The pose is reset once for the skin found at the start and once for each of the two changes.
    EXPECT_EQ(elevator->assistantFigure.poseResets, 3);

    // The listener does not outlive the elevator.
    elevator.reset();
    // No check follows: a listener left behind would call into the destroyed elevator here.
    host.collectible.Equip(SkinTYPE::Assistant, 1);
}

TEST_F(ElevatorTest, ASkinWithoutMultiplierCarriesNothingAndNeverStalls) {
    Build({50, 20});
    // Skin 7 is not in the catalogue: the look stays, the multiplier is 0.
    host.collectible.Equip(SkinTYPE::Assistant, 7);
    EXPECT_EQ(elevator->assistantFigure.skin, "miner2");
    EXPECT_FLOAT_EQ(elevator->SkinEffective(), 0);

    elevator->StartTransport();
    RunTrip();
    EXPECT_DOUBLE_EQ(Crate(0), 50);
    EXPECT_DOUBLE_EQ(Crate(1), 20);
    EXPECT_DOUBLE_EQ(TopStorage(), 0);
    EXPECT_TRUE(elevator->appointButton.IsInteractable());
    // A multiplier of 0 can turn the wait into a division by zero, and a wait that is infinite or
    // NaN would never end.
    EXPECT_TRUE(std::isfinite(elevator->TransferDuration()));
}

TEST_F(ElevatorTest, ZeroLoadingSpeedCarriesNothingAndNeverStalls) {
    // Has to come before Build, which passes the figures on. A loading speed of 0 is accepted,
    // unlike a movement speed of 0, so the trip itself must cope with 50 / 0.
    properties.loadingSpeed = 0;
    Build({50});
    elevator->StartTransport();
    RunTrip();
    EXPECT_DOUBLE_EQ(Crate(0), 50);
    EXPECT_TRUE(elevator->appointButton.IsInteractable());
}

TEST_F(ElevatorTest, RunningSoundPlaysOnlyWhenEffectsAreOn) {
    Build({0});
    elevator->StartTransport();
    EXPECT_TRUE(elevator->runningSound.playing);
    RunTrip();
    EXPECT_FALSE(elevator->runningSound.playing);

    // The value 1 switches the effects off, so the next trip runs in silence and the number of
    // starts stays at 1.
    host.sound.SetSoundCheck(1);
    elevator->StartTransport();
    EXPECT_FALSE(elevator->runningSound.playing);
    EXPECT_EQ(elevator->runningSound.starts, 1);
    RunTrip();
}

TEST_F(ElevatorTest, NoShaftNoTrip) {
    Build({});
    elevator->StartTransport();
    EXPECT_FALSE(elevator->IsTransporting());
    EXPECT_TRUE(elevator->appointButton.IsInteractable());
}

TEST_F(ElevatorTest, InitializeShowsTheStationAndWiresItsButtons) {
    properties.cash = 1500;
    Build({});
    EXPECT_EQ(elevator->cashLabel.text, "1.5K");
    EXPECT_EQ(elevator->levelLabel.text, "Level\n3");
    EXPECT_EQ(elevator->cabinLabel.text, "0");
    EXPECT_EQ(elevator->CabinPosition(), (engine::Vector3{1, 0, 5}));
    EXPECT_FALSE(elevator->boostButtonView.active);
    EXPECT_EQ(elevator->Boosts(), Elevator::ElevatorBoost{});
    EXPECT_THROW(elevator->Initialize(kOffset), std::logic_error);

    elevator->levelButton.Click(false);
    EXPECT_EQ(host.displays, std::vector<std::string>{"Elevator"});
    elevator->managerButton.Click(false);
    ASSERT_TRUE(host.manager.LastRequest().has_value());
    EXPECT_EQ(host.manager.LastRequest()->position, Position::Elevator);
    // One popup sound for each of the two buttons clicked.
    EXPECT_EQ(AudioCalls("effect", "Popup"), 2);
    // A tap through a popup reaches nothing.
    elevator->levelButton.Click(true);
    EXPECT_EQ(host.displays.size(), 1U);
}

TEST_F(ElevatorTest, UpgradeDisplayAndNewLevel) {
    Build({});
    struct Case {
        bool affordable;
        std::int32_t levels;
        bool arrows[3];
    };
    // The arrows add up as more levels become affordable, at 1, 10 and 50: 49 still shows two and
    // 50 shows all three.
    const Case cases[] = {{false, 0, {false, false, false}},
                          {true, 1, {true, false, false}},
                          {true, 10, {true, true, false}},
                          {true, 49, {true, true, false}},
                          {true, 50, {true, true, true}}};
    for (const Case& c : cases) {
        elevator->CanUpgrade(c.affordable, c.levels);
        EXPECT_EQ(elevator->levelButton.IsInteractable(), c.affordable) << c.levels;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(elevator->levelUpArrows[i].active, c.arrows[i]) << c.levels << " " << i;
    }

    elevator->SetCash(40);
    // Amounts are added to the storage, so 40 and then -15 leave 25.
    elevator->SetCash(-15);
    EXPECT_EQ(elevator->cashLabel.text, "25");
    Elevator::Properties next = properties;
    next.level = 4;
    next.load = 200;
    next.cash = 999; // the top storage is not the upgrade's to change
    elevator->Upgrade(next);
    EXPECT_EQ(elevator->Property().level, 4);
    EXPECT_DOUBLE_EQ(elevator->Property().load, 200);
    EXPECT_DOUBLE_EQ(elevator->Property().cash, 25);
    EXPECT_EQ(elevator->levelLabel.text, "Level\n4");
}

TEST_F(ElevatorTest, NumbersThatWouldBreakTheElevatorAreRefused) {
    Build({});
    // Starts from valid figures and changes one of them, so a refusal can only be due to that one.
    auto with = [&](auto change) {
        Elevator::Properties p = properties;
        change(p);
        return p;
    };
    EXPECT_THROW(elevator->SetProperty(with([](auto& p) { p.movementSpeed = 0; })), std::invalid_argument);
    EXPECT_THROW(elevator->SetProperty(with([](auto& p) { p.load = -1; })), std::invalid_argument);
    // NaN needs its own check: a test such as `value < 0` is false for it and would let it in.
    EXPECT_THROW(elevator->Upgrade(with([](auto& p) { p.loadingSpeed = std::nan(""); })), std::invalid_argument);
    EXPECT_THROW(elevator->SetCash(std::numeric_limits<double>::infinity()), std::invalid_argument);
    // Figures are checked before they are stored, so four refusals in a row leave the old ones
    // whole.
    EXPECT_EQ(elevator->Property(), properties);
}

TEST(EnvironmentTest, DressesTheEffectsForTheMine) {
    struct Case {
        Mineral mineral;
        const char* vfx;
        const char* cabin;
    };
    const Case cases[] = {{Mineral::Gold, "GoldCollect", "GoldOnCabin"},
                          {Mineral::Diamond, "DiamondCollect", "DiamondOnCabin"},
                          {Mineral::Ruby, "RubyCollect", "RubyOnCabin"}};
    // One object serves all cases, so each Initialize has to replace the look left by the one
    // before.
    Environment environment;
    for (const Case& c : cases) {
        environment.Initialize(c.mineral);
        EXPECT_EQ(environment.collectUpMaterial, c.vfx);
        EXPECT_EQ(environment.collectDownMaterial, c.vfx);
        EXPECT_EQ(environment.mineralOnCabin, c.cabin);
    }
}

TEST(EnvironmentTest, TheFirstMatchCountsAndAMissingMineralIsDressedAsGoldWithAWarning) {
    testing_support::LogCapture logged{engine::LogLevel::Warning};
    // A reference and not a copy, so warnings logged later show up in it.
    const std::vector<std::string>& warnings = logged.lines;
    Environment environment({{Mineral::Diamond, "x", "y"}, {Mineral::Gold, "a", "b"}, {Mineral::Gold, "c", "d"}});
    environment.Initialize(Mineral::Gold);
    EXPECT_EQ(environment.collectUpMaterial, "a");
    EXPECT_TRUE(warnings.empty());
    // A save playing a mine past Ruby still opens, in the Gold look.
    environment.Initialize(static_cast<Mineral>(3));
    EXPECT_EQ(environment.mineralOnCabin, "b");
    ASSERT_EQ(warnings.size(), 1U);
    // A value without a name can only be reported by its number.
    EXPECT_NE(warnings[0].find("mineral 3"), std::string::npos) << warnings[0];

    // With no Gold look to fall back on, the refusal names the mineral and the look stays.
    Environment noGold({{Mineral::Diamond, "x", "y"}});
    // Puts on a valid look first, so that the check at the end can tell whether the refusal left
    // it alone.
    noGold.Initialize(Mineral::Diamond);
    try {
        noGold.Initialize(Mineral::Ruby);
        FAIL() << "expected a refusal";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("Ruby"), std::string::npos) << error.what();
    }
    EXPECT_EQ(noGold.mineralOnCabin, "y");
}

} // namespace
