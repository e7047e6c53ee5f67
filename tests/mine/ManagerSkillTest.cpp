// The managers' skills on the three stations: firing, the active phase and its extension by the
// skill tower, the recharge, catching up with the wall clock, and each station's own skills.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/Utilities.h"
#include "engine/DateTime.h"
#include "features/PigletGift.h"
#include "mine/Elevator.h"
#include "mine/ManagerSeat.h"
#include "mine/MineShaft.h"
#include "mine/SkillTimer.h"
#include "mine/Warehouse.h"
#include "support/FakeMineHost.h"

namespace {

using testing_support::FakeMineHost;

// Every profile starts ready: no seconds are left in either phase, so assigning it at once raises
// the ready count. The pointer is shared with the station, which lets a test read the countdown
// straight from the profile it hired.
std::shared_ptr<Profile> MakeProfile(Position position, Skill skill, std::int32_t maintain, std::int32_t cooldown,
                                     std::int32_t effective) {
    auto profile = std::make_shared<Profile>();
    profile->position = position;
    profile->skill = skill;
    profile->experience = Experience::Senior;
    profile->maintain = maintain;
    profile->cooldown = cooldown;
    profile->effective = effective;
    profile->assign = true;
    return profile;
}

// A mine whose workers move no ore by themselves: shafts without miners, an elevator whose cabin
// holds nothing and transporters that carry nothing. Only the skills change crates, storage and
// cash, and timers are stepped one second per frame.
class SkillMine : public testing::Test {
protected:
    // Floors number from zero in the order of the calls, and each shaft lies two units below the
    // last: the first at y = -2, the second at -4. The returned reference stays good when more
    // shafts are added, because the list holds pointers and only those move.
    MineShaft& AddShaft(double crate = 0) {
        MineShaft::Properties p;
        p.floor = static_cast<std::int32_t>(host.shafts.size());
        p.level = 1;
        p.miners = 0;
        p.cash = crate;
        p.miningSpeed = 1;
        p.workerCapacity = 1;
        // The instant bonus is worked out from this figure, so its tests expect 5 times the
        // manager's effect.
        p.totalExtraction = 5;
        p.walkingSpeed = 1;
        const float y = -2.0F * static_cast<float>(host.shafts.size() + 1);
        auto& shaft = host.shafts.emplace_back(
            std::make_unique<MineShaft>(host, engine::Vector3{3, y, 0}, MineLayout::Shaft{{0, 0, 0}, {4, 0, 0}, 1}));
        shaft->SetProperty(p);
        shaft->Initialize();
        return *shaft;
    }

    // With the default load of 0 the cabin can travel but brings nothing up, so cash in the
    // elevator comes from a skill alone. A test that wants real trips passes a load.
    Elevator& BuildElevator(double load = 0) {
        Elevator::Properties p;
        p.level = 1;
        p.load = load;
        p.loadingSpeed = 50;
        p.movementSpeed = 10;
        elevator = std::make_unique<Elevator>(host, MineLayout::Elevator{{1, 0, 0}});
        elevator->SetProperty(p);
        // The elevator gets a pointer to the host's own list, not a copy. It is set before
        // Initialize, and the tests that need crates add their shafts before they build the
        // elevator.
        elevator->SetMineShafts(&host.shafts);
        elevator->Initialize(2);
        return *elevator;
    }

    Warehouse& BuildWarehouse() {
        // The warehouse is constructed from *elevator, so one has to exist. A test that built its
        // own elevator keeps it.
        if (!elevator) BuildElevator();
        Warehouse::Properties p;
        p.level = 1;
        // Two transporters at loading speed 10 move 20 a second before any skill; the payment test
        // multiplies this by the manager's effect.
        p.transporter = 2;
        p.walkingSpeed = 5;
        p.loadingSpeed = 10;
        p.loadPerTransporter = 0;
        MineLayout::Warehouse layout;
        layout.exploitedPoint = {10, 0, 0};
        layout.transporterOffset = 1;
        warehouse = std::make_unique<Warehouse>(host, *elevator, layout);
        warehouse->SetProperty(p);
        warehouse->Initialize();
        return *warehouse;
    }

    // The floor goes into the profile before the station receives it, since MakeProfile leaves it
    // unset. Moving the pointer gives up only this function's share, so a caller that kept its own
    // copy still sees the same profile.
    static void Assign(MineShaft& shaft, std::shared_ptr<Profile> profile) {
        profile->floor = shaft.Property().floor;
        shaft.SetProfiles(std::move(profile));
        shaft.ManagerAssign();
    }

    // Runs the frames only and leaves the wall clock where it is. Tests that compare skillTime or
    // model time spent away must move host.clock themselves.
    void Seconds(double seconds) { host.Run(seconds, 1); }
    std::int32_t Ready() const { return host.manager.ReadyCount(); }
    std::string Now() const { return host.clock.Now().ToText(); }

    // Declared first so that it is destroyed last: the stations are built on the host, and the
    // warehouse, declared after the elevator, goes before the elevator it was built from.
    FakeMineHost host;
    std::unique_ptr<Elevator> elevator;
    std::unique_ptr<Warehouse> warehouse;
};

// ---- Timing rules shared by the three stations ------------------------------------------------

enum class Kind { Shaft, Elevator, Warehouse };

// Names the instances after their station, so a failure reads as .../Elevator and not as .../1.
std::string KindName(const testing::TestParamInfo<Kind>& info) {
    switch (info.param) {
    case Kind::Shaft: return "Shaft";
    case Kind::Elevator: return "Elevator";
    case Kind::Warehouse: return "Warehouse";
    }
    return "";
}

// One station seen through what every station has: its manager hooks, its skill visuals and
// whether its boost record holds anything.
struct Station {
    std::function<void(std::shared_ptr<Profile>)> assign;
    std::function<void()> unassign;
    std::function<void()> fire;
    // True as soon as the boost record differs in any field from a freshly made one, so the shared
    // tests need not know which field a skill raises.
    std::function<bool()> boosted;
    // The boost button, and its view that shows while the skill is ready.
    GUIButton* boostButton = nullptr;
    // These pointers lead into the station itself and own nothing; they are good for as long as
    // the station lives.
    engine::Transform* aura = nullptr;
    engine::Transform* button = nullptr;
    engine::Label* timer = nullptr;
    std::string* skillSprite = nullptr;
    Position position = Position::MineShaft;
    // A skill of that station with a plain boost timer.
    Skill skill = Skill::UpgradeCost;
};

// The three stations seat their managers alike, so one adapter serves them all.
template <class S> Station AsStation(S& s, Position position, Skill skill) {
    // The values must follow the order of the members in Station, because they are matched by
    // position. The lambdas and pointers refer to s itself, so s must outlive the result. Boosts()
    // is compared with a value-initialised record of the station's own type, which is why one
    // template serves three different records.
    return {[&s](std::shared_ptr<Profile> p) {
                s.SetProfiles(std::move(p));
                s.ManagerAssign();
            },
            [&s] { s.ManagerUnassign(); },
            [&s] { s.ManagerSkill(); },
            [&s] { return !(s.Boosts() == decltype(s.Boosts()){}); },
            &s.boostButton,
            &s.boostAura,
            &s.boostButtonView,
            &s.timerLabel,
            &s.skillSprite,
            position,
            skill};
}

class StationSkillTest : public SkillMine, public testing::WithParamInterface<Kind> {
protected:
    // The base fixture is complete by now, so the host and the builders can be used here. Each
    // case pairs the station with a skill that runs a plain timed boost, as the shared tests
    // expect an aura, a boost record and a countdown.
    StationSkillTest() {
        switch (GetParam()) {
        case Kind::Shaft: station = AsStation(AddShaft(), Position::MineShaft, Skill::MiningSpeed); break;
        case Kind::Elevator:
            // Gives the elevator one floor to serve. Its crate is empty, so trips change no cash.
            AddShaft();
            station = AsStation(BuildElevator(), Position::Elevator, Skill::MovementSpeed);
            break;
        case Kind::Warehouse: station = AsStation(BuildWarehouse(), Position::Warehouse, Skill::LoadingSpeed); break;
        }
    }

    // Fits whichever station is under test. The defaults give 60 s active and 300 s of recharge,
    // and 3 is the strength of the effect.
    std::shared_ptr<Profile> Hire(std::int32_t maintain = 60, std::int32_t cooldown = 300) {
        return MakeProfile(station.position, station.skill, maintain, cooldown, 3);
    }

    // Holds references into the stations of the base class, which are destroyed after it.
    Station station;
};

// Follows one manager through the whole cycle of ready, active, recharging and ready again, and
// checks at each change that the profile, the button, the aura, the label and the ready count
// agree.
TEST_P(StationSkillTest, ReadySkillFiresRunsExtendedThenRechargesAndIsReadyAgain) {
    // The skill tower's extension in percent. It is set before firing because the duration is
    // taken at that moment.
    host.skillBuilder.Property.managerBoostTime = 33;
    auto profile = Hire();
    station.assign(profile);
    EXPECT_TRUE(station.button->active);
    EXPECT_EQ(Ready(), 1);
    EXPECT_TRUE(host.manager.iconNotify.active);
    // The second argument picks the picture of a ready skill, the third that of an expert. The
    // hired manager is a Senior, hence false.
    EXPECT_EQ(*station.skillSprite, Manager::GetSkillSprite(station.skill, true, false));

    station.fire();
    EXPECT_FALSE(station.button->active);
    EXPECT_EQ(Ready(), 0);
    EXPECT_FALSE(host.manager.iconNotify.active);
    EXPECT_TRUE(station.aura->active);
    EXPECT_TRUE(station.boosted());
    // 60 s and 33 % more: 19.8 s, of which the whole 19 count.
    EXPECT_EQ(profile->maintainRemaining, 79);
    EXPECT_EQ(station.timer->text, "1m19s");
    // Firing stamps the start of the phase; catching up after an absence is reckoned from this
    // stamp.
    EXPECT_EQ(profile->skillTime, Now());
    ASSERT_FALSE(host.audio.calls.empty());
    EXPECT_EQ(host.audio.calls.back().clip, "Boost");

    // Firing again while active changes nothing.
    station.fire();
    EXPECT_EQ(profile->maintainRemaining, 79);
    EXPECT_EQ(Ready(), 0);

    // Clock and frames move by the same amount, as in real play. 78 of the 79 seconds pass, which
    // leaves the last one for the next step.
    host.clock.Advance(78);
    Seconds(78);
    EXPECT_TRUE(station.boosted());
    EXPECT_EQ(station.timer->text, "1s");

    // The clock has to move before the frame that ends the phase, because that frame writes the
    // clock's time into skillTime. In the other order the stamp would be one second behind Now()
    // below.
    host.clock.Advance(1);
    Seconds(1);
    EXPECT_FALSE(station.boosted());
    EXPECT_FALSE(station.aura->active);
    EXPECT_EQ(profile->maintainRemaining, 0);
    // The recharge is the plain 300 s: the tower's 33 % lengthens the active phase only.
    EXPECT_EQ(profile->cooldownRemaining, 300);
    EXPECT_EQ(profile->skillTime, Now());
    EXPECT_EQ(station.timer->text, "5m");
    EXPECT_FALSE(station.button->active);

    // The clock stands still here, yet the recharge goes on: with the manager seated it is counted
    // by the frames.
    Seconds(299);
    EXPECT_EQ(station.timer->text, "1s");
    EXPECT_EQ(Ready(), 0);
    Seconds(1);
    EXPECT_TRUE(station.button->active);
    // A ready skill clears the label instead of showing zero seconds.
    EXPECT_EQ(station.timer->text, "");
    EXPECT_EQ(profile->cooldownRemaining, 0);
    EXPECT_EQ(Ready(), 1);
}

// Leaving early forfeits what is left of the phase and costs the whole recharge. That recharge is
// then reckoned from skillTime, since no station is counting it.
TEST_P(StationSkillTest, UnassigningCutsTheActivePhaseIntoACooldownThatRunsOnTheWallClock) {
    auto profile = Hire(60, 300);
    station.assign(profile);
    station.fire();
    host.clock.Advance(10);
    Seconds(10);
    // 60 s less the 10 that ran; no extension is set in this test.
    EXPECT_EQ(profile->maintainRemaining, 50);

    station.unassign();
    // The 50 s left are dropped, not kept for the return, and the recharge starts at its full
    // length with a new stamp.
    EXPECT_EQ(profile->maintainRemaining, 0);
    EXPECT_EQ(profile->cooldownRemaining, 300);
    EXPECT_EQ(profile->skillTime, Now());
    EXPECT_FALSE(station.boosted());
    EXPECT_FALSE(station.aura->active);
    EXPECT_FALSE(station.button->active);
    EXPECT_EQ(station.timer->text, "");
    EXPECT_EQ(Ready(), 0);

    // No timer of the station touches the manager while it is away.
    host.clock.Advance(100);
    // Enough frames to bring the recharge down to 200 if the old station were still counting. The
    // value must stay at 300 until the manager is seated again.
    Seconds(100);
    EXPECT_EQ(profile->cooldownRemaining, 300);

    station.assign(profile);
    // 300 s of recharge less the 100 s the clock moved since skillTime. The 100 s of frames are
    // not taken off as well, or 100 would be left.
    EXPECT_EQ(profile->cooldownRemaining, 200);
    EXPECT_FALSE(station.button->active);
    EXPECT_FALSE(station.aura->active);
    EXPECT_EQ(station.timer->text, "3m20s");
    EXPECT_EQ(Ready(), 0);
    // From here the seated manager counts by frames again, so the clock need not move.
    Seconds(200);
    EXPECT_TRUE(station.button->active);
    EXPECT_EQ(Ready(), 1);
}

// A manager that leaves while ready has spent nothing, so no recharge begins; only the count and
// the notification must drop.
TEST_P(StationSkillTest, UnassigningAReadyManagerTakesItOffTheReadyCount) {
    auto profile = Hire();
    station.assign(profile);
    ASSERT_EQ(Ready(), 1);
    station.unassign();
    EXPECT_EQ(Ready(), 0);
    EXPECT_FALSE(host.manager.iconNotify.active);
    EXPECT_EQ(profile->cooldownRemaining, 0);
    EXPECT_EQ(profile->maintainRemaining, 0);
    // A station without a manager fires nothing.
    station.fire();
    EXPECT_FALSE(station.boosted());
    EXPECT_EQ(Ready(), 0);
}

// A station taking a manager back (at scene start, or after it was away) finds the timers where
// the wall clock says they are.
struct RestoreCase {
    const char* name;
    // The two remaining times as the profile last stored them. They may be out of date, and
    // assigning has to correct them.
    std::int32_t cooldownRemaining;
    std::int32_t maintainRemaining;
    double secondsAgo; // since skillTime; negative: the clock was set back
    std::int32_t cooldownAfter;
    std::int32_t maintainAfter;
};

TEST_P(StationSkillTest, AssignCatchesTheTimersUpFromSkillTime) {
    // What is left comes from the full length less the time since skillTime, and never exceeds the
    // stored rest. A recharge of 300 that began 120 s ago leaves 180, not 200 - 120 = 80. A phase
    // of 60 begun 10 s ago leaves 50, not 45. With the clock set back by 500 s the sum would give
    // 800, so the stored 100 stands.
    const RestoreCase cases[] = {
        {"active, returning after its duration: ready at once", 0, 40, 100, 0, 0},
        {"active, 10 s in: the rest of the plain duration", 0, 55, 10, 0, 50},
        {"recharging, part of it spent away", 200, 0, 120, 180, 0},
        {"recharging, all of it spent away", 200, 0, 1000, 0, 0},
        {"recharging, clock set back: no longer than before", 100, 0, -500, 100, 0},
        {"ready, nothing to catch up", 0, 0, 50, 0, 0},
    };
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto profile = Hire(60, 300);
        profile->cooldownRemaining = c.cooldownRemaining;
        profile->maintainRemaining = c.maintainRemaining;
        // A negative secondsAgo puts the stamp in the future, which is how a clock that was set
        // back looks to the station.
        profile->skillTime = host.clock.Now().AddSeconds(-c.secondsAgo).ToText();
        station.assign(profile);
        EXPECT_EQ(profile->cooldownRemaining, c.cooldownAfter);
        EXPECT_EQ(profile->maintainRemaining, c.maintainAfter);
        // Ready means that neither phase has time left. The boost and the aura, on the other hand,
        // belong to the active phase alone.
        const bool ready = c.cooldownAfter == 0 && c.maintainAfter == 0;
        EXPECT_EQ(station.button->active, ready);
        EXPECT_EQ(Ready(), ready ? 1 : 0);
        EXPECT_EQ(station.boosted(), c.maintainAfter > 0 && c.cooldownAfter == 0);
        EXPECT_EQ(station.aura->active, c.maintainAfter > 0 && c.cooldownAfter == 0);
        // All rows share one station and one host, so each has to leave the seat empty and the
        // ready count at 0 for the next.
        station.unassign();
        EXPECT_EQ(Ready(), 0);
        EXPECT_FALSE(station.boosted());
    }
}

// Goes through the button's click handler rather than calling the station, so it fails if the
// station never connected the two.
TEST_P(StationSkillTest, TheBoostButtonFiresTheReadySkill) {
    station.assign(Hire());
    station.boostButton->Click(false);
    EXPECT_TRUE(station.boosted());
    EXPECT_TRUE(station.aura->active);
    EXPECT_FALSE(station.button->active);
    EXPECT_EQ(Ready(), 0);
}

TEST_P(StationSkillTest, TheDiscountIsRecheckedBeforeTheDurationOnlyWhereTheSkillTakesItFromItsCard) {
    // Takes the place of the station's usual skill, because only a discount changes which upgrades
    // can be afforded.
    auto profile = MakeProfile(station.position, Skill::UpgradeCost, 60, 300, 25);
    station.assign(profile);
    std::vector<std::int32_t> secondsLeftAtRecheck;
    // Installed after assigning, so that only rechecks caused by firing are recorded. Each one
    // notes the seconds left at that moment, which tells whether the duration had been taken yet.
    host.onCheckUpdate = [&] { secondsLeftAtRecheck.push_back(profile->maintainRemaining); };
    station.fire();
    // The shaft's skills go on before their duration is taken; the others' after.
    EXPECT_EQ(secondsLeftAtRecheck, std::vector<std::int32_t>{GetParam() == Kind::Shaft ? 0 : 60});
}

INSTANTIATE_TEST_SUITE_P(AllStations, StationSkillTest, testing::Values(Kind::Shaft, Kind::Elevator, Kind::Warehouse),
                         KindName);

TEST(SkillDuration, ExtendsByTheWholePartOfTheSkillTowerPercent) {
    struct Case {
        std::int32_t maintain;
        float percent;
        std::int32_t expected;
    };
    // The extension is cut to whole seconds: 10 % of 45 is 4.5, so 4 are added. A negative or NaN
    // percentage adds nothing, and a negative duration counts as zero before anything is added.
    const Case cases[] = {
        {60, 0, 60},
        {60, 25, 75},
        {60, 33, 79},
        {45, 10, 49},
        {0, 50, 0},
        {60, -20, 60},
        {60, std::numeric_limits<float>::quiet_NaN(), 60},
        {-5, 10, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SkillTimer::Duration(c.maintain, c.percent), c.expected)
            << c.maintain << " s at " << c.percent << " %";
    }
}

// ---- The seat on its own -----------------------------------------------------------------------

// A station around a seat whose hooks write down each call with the seconds the skill had left
// then. Its skills: LoadExpansion boosts, InstantCashToElevatorPerSeconds pays each second,
// InstantBigBonusCash pays at once.
struct StandIn {
    // The seat is given the views above it and changes them in place, so tests read its work from
    // the members of this struct.
    StandIn(FakeMineHost& host, bool effectBeforeDuration)
        : seat(host,
               {boostButton, boostButtonView, boostAura, timerLabel, targetManager, figure, managerNull, &tutorialArrow,
                skillSprite},
               Recording(effectBeforeDuration)) {
        seat.Initialize();
    }

    // Runs while the seat is still being constructed. That is fine only because the hooks merely
    // capture this; none of them may be called before the seat exists.
    ManagerSeat::Hooks Recording(bool effectBeforeDuration) {
        ManagerSeat::Hooks hooks;
        hooks.applyEffect = [this] { Note("apply"); };
        hooks.removeEffect = [this] { Note("remove"); };
        // A payment is tied to one skill, and the seat runs it for a manager with that skill only.
        // The boost cases below therefore see no \"pay\" call.
        hooks.eachSecond = ManagerSeat::Payment{Skill::InstantCashToElevatorPerSeconds, [this] { Note("pay"); }};
        hooks.atOnce = ManagerSeat::Payment{Skill::InstantBigBonusCash, [this] { Note("payAtOnce"); }};
        hooks.expertSkin = [](const Profile&) { return std::string(); };
        hooks.effectBeforeDuration = effectBeforeDuration;
        return hooks;
    }
    // One string holds both the call and its moment: \"pay 2\" is a payment made after a second
    // was counted, with two left. It reads the seated profile, so a hook that ran after the seat
    // had let its manager go would dereference null.
    void Note(const std::string& what) {
        calls.push_back(what + " " + std::to_string(seat.Profiles()->maintainRemaining));
    }

    GUIButton boostButton;
    engine::Transform boostButtonView;
    engine::Transform boostAura;
    engine::Label timerLabel;
    engine::Transform targetManager;
    engine::Figure figure;
    engine::Transform managerNull;
    engine::Transform tutorialArrow;
    std::string skillSprite;
    std::vector<std::string> calls;
    // Must stay the last member. It works on the views and the call log above, which are thus
    // built before it and destroyed after it.
    ManagerSeat seat;
};

using ManagerSeatTest = SkillMine;

// Runs each kind of skill through 3 s of activity and 5 s of recharge and compares the exact order
// of the hook calls, so a missing, doubled or misplaced call shows up.
TEST_F(ManagerSeatTest, EachKindOfSkillRunsItsOwnPhaseAndRecharges) {
    struct Case {
        const char* name;
        Skill skill;
        bool effectBeforeDuration;
        // The calls once fired, whether the aura is lit, and the calls 3 s later with the recharge left.
        std::vector<std::string> fired;
        bool aura;
        std::vector<std::string> later;
        std::int32_t cooldownLater;
    };
    // The first three kinds spend the 3 s in their active phase and then have the whole recharge
    // of 5 ahead. The instant payment has no phase, so its recharge has already run for those 3 s
    // and 2 are left. Only a boost gets a \"remove\" when its time runs out.
    const Case cases[] = {
        {"a boost: the effect once the duration is taken, off at the end",
         Skill::LoadExpansion,
         false,
         {"apply 3"},
         true,
         {"apply 3", "remove 0"},
         5},
        {"a boost whose effect goes on before the duration",
         Skill::LoadExpansion,
         true,
         {"apply 0"},
         true,
         {"apply 0", "remove 0"},
         5},
        {"paid after each second counted, nothing to take off",
         Skill::InstantCashToElevatorPerSeconds,
         false,
         {"apply 3"},
         true,
         {"apply 3", "pay 2", "pay 1", "pay 0"},
         5},
        {"paid at once, recharging from the start",
         Skill::InstantBigBonusCash,
         false,
         {"apply 3", "payAtOnce 3"},
         false,
         {"apply 3", "payAtOnce 3"},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandIn stand(host, c.effectBeforeDuration);
        auto profile = MakeProfile(Position::Elevator, c.skill, 3, 5, 2);
        stand.seat.SetProfiles(profile);
        stand.seat.Assign();
        ASSERT_EQ(Ready(), 1);

        stand.seat.Fire();
        EXPECT_EQ(stand.calls, c.fired);
        // The aura marks a running phase, so the instant payment must leave it dark.
        EXPECT_EQ(stand.boostAura.active, c.aura);
        EXPECT_FALSE(stand.boostButtonView.active);
        EXPECT_EQ(profile->skillTime, Now());
        EXPECT_EQ(Ready(), 0);

        Seconds(3);
        EXPECT_EQ(stand.calls, c.later);
        EXPECT_EQ(profile->cooldownRemaining, c.cooldownLater);
        EXPECT_FALSE(stand.boostAura.active);
        // The label now counts the recharge, with 5 or 2 seconds to go.
        EXPECT_EQ(stand.timerLabel.text, Utilities::ConvertTime(c.cooldownLater));

        // Runs the rest of the recharge, after which every kind must be ready again.
        Seconds(c.cooldownLater);
        // This matters for the instant payment: it still had 3 s noted when it paid, and a
        // leftover would pass for a running phase.
        EXPECT_EQ(profile->maintainRemaining, 0);
        EXPECT_TRUE(stand.boostButtonView.active);
        EXPECT_EQ(stand.timerLabel.text, "");
        EXPECT_EQ(Ready(), 1);
        // The next case uses the same host, so this manager has to come off the ready count before
        // its stand goes away.
        stand.seat.Unassign();
    }
}

// The effect lives in the station and not in the profile, so a manager that returns in mid-phase
// needs it applied anew, without firing and without a second full duration.
TEST_F(ManagerSeatTest, AManagerBackInItsPhaseGetsTheEffectAgainAndRunsTheRestOfThatPhase) {
    struct Case {
        Skill skill;
        std::vector<std::string> later;
    };
    const Case cases[] = {
        {Skill::LoadExpansion, {"apply 2", "remove 0"}},
        {Skill::InstantCashToElevatorPerSeconds, {"apply 2", "pay 1", "pay 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(enums::Name(c.skill));
        StandIn stand(host, false);
        auto profile = MakeProfile(Position::Elevator, c.skill, 3, 5, 2);
        // Two of three seconds are left and skillTime is now, so by the clock all 3 would remain.
        // The smaller stored value wins, as \"apply 2\" shows.
        profile->maintainRemaining = 2;
        profile->skillTime = Now();
        stand.seat.SetProfiles(profile);
        stand.seat.Assign();
        EXPECT_EQ(stand.calls, std::vector<std::string>{"apply 2"});
        EXPECT_TRUE(stand.boostAura.active);
        EXPECT_FALSE(stand.boostButtonView.active);
        EXPECT_EQ(Ready(), 0);

        Seconds(2);
        EXPECT_EQ(stand.calls, c.later);
        // The phase that was resumed ends like any other, with the full recharge.
        EXPECT_EQ(profile->cooldownRemaining, 5);
        stand.seat.Unassign();
    }
}

// Pins down when the callbacks given to Assign and Unassign run, because a station's own steps
// rely on the state they find at that moment.
TEST_F(ManagerSeatTest, TheStationsOwnStepsRunWithTheManagerShownAndBeforeItsSkillEnds) {
    StandIn stand(host, false);
    stand.figure.skin = "before";
    auto profile = MakeProfile(Position::Elevator, Skill::InstantCashToElevatorPerSeconds, 3, 5, 2);
    stand.seat.SetProfiles(profile);
    // Shows that the callback ran at all; without it, the expectations inside could be skipped
    // unnoticed.
    bool shown = false;
    stand.seat.Assign([&] {
        shown = true;
        EXPECT_TRUE(stand.targetManager.active);
        EXPECT_FALSE(stand.managerNull.active);
        EXPECT_FALSE(stand.tutorialArrow.active);
        // Not dressed yet, and the skill not yet counted.
        EXPECT_EQ(stand.figure.skin, "before");
        EXPECT_EQ(Ready(), 0);
    });
    ASSERT_TRUE(shown);
    // The figure is dressed after the callback, with the skin of a Senior.
    EXPECT_EQ(stand.figure.skin, "manager2");
    EXPECT_EQ(stand.skillSprite, Manager::GetSkillSprite(Skill::InstantCashToElevatorPerSeconds, true, false));

    stand.seat.Fire();
    // One second of the three: the skill pays once, with 2 left.
    Seconds(1);
    bool left = false;
    // The aura is already off and the arrow back, but the manager is still seated and its 2 s are
    // untouched. A station can therefore still ask who is leaving and whether the skill was
    // running.
    stand.seat.Unassign([&] {
        left = true;
        EXPECT_FALSE(stand.boostAura.active);
        EXPECT_TRUE(stand.tutorialArrow.active);
        EXPECT_EQ(stand.seat.Profiles(), profile);
        EXPECT_EQ(profile->maintainRemaining, 2);
    });
    ASSERT_TRUE(left);
    // The paying skill has its effect taken off when the manager leaves, and pays no more.
    EXPECT_EQ(stand.calls, (std::vector<std::string>{"apply 3", "pay 2", "remove 0"}));
    // As with a boost, leaving early starts the whole recharge.
    EXPECT_EQ(profile->cooldownRemaining, 5);
    EXPECT_FALSE(stand.seat.HasManager());
    EXPECT_FALSE(stand.targetManager.active);
    EXPECT_TRUE(stand.managerNull.active);
    // As long as the whole recharge. Neither the call log nor the profile may change, so no timer
    // has survived the departure.
    Seconds(5);
    EXPECT_EQ(stand.calls.size(), 3U);
    EXPECT_EQ(profile->cooldownRemaining, 5);
}

// ---- The shaft's own skills ----------------------------------------------------------------

using ShaftSkillTest = SkillMine;

// The income skill also reaches the floors directly above and below, so two managers two floors
// apart overlap on the one between them.
TEST_F(ShaftSkillTest, NeighbourIncomeSkillsAddUpOnSharedFloorsAndLeaveTheOtherWhenOneEnds) {
    for (int i = 0; i < 6; ++i)
        AddShaft();
    auto bonus = [this](int floor) {
        return host.shafts[static_cast<std::size_t>(floor)]->Boosts().bonusTotalExtraction;
    };
    auto three = MakeProfile(Position::MineShaft, Skill::MultiplyIncomesCurrentAboveBelowShafts, 10, 100, 3);
    auto two = MakeProfile(Position::MineShaft, Skill::MultiplyIncomesCurrentAboveBelowShafts, 20, 100, 2);
    Assign(*host.shafts[2], three);
    Assign(*host.shafts[4], two);
    // Floors 1 to 3 get 3 from the first manager, floors 3 to 5 get 2 from the second. The resting
    // value of 1 is replaced, not added to, so floor 1 shows 3 and the shared floor 3 shows 3 + 2
    // = 5.
    host.shafts[2]->ManagerSkill();
    host.shafts[4]->ManagerSkill();
    EXPECT_EQ((std::vector<int>{bonus(0), bonus(1), bonus(2), bonus(3), bonus(4), bonus(5)}),
              (std::vector<int>{1, 3, 3, 5, 2, 2}));

    // Ends the first manager's 10 s, with 10 of the second's 20 still to run. Floor 3 goes from 5
    // to 2, keeping the second share, while floors 1 and 2 fall back to the resting 1.
    Seconds(10);
    EXPECT_EQ((std::vector<int>{bonus(0), bonus(1), bonus(2), bonus(3), bonus(4), bonus(5)}),
              (std::vector<int>{1, 1, 1, 2, 2, 2}));

    // Unassigning a recharging income manager takes nothing more off its neighbours.
    host.shafts[2]->ManagerUnassign();
    EXPECT_EQ(bonus(3), 2);

    // Ends the second phase. Floor 3 must come back to exactly 1, which it would not if a share
    // had been taken off twice.
    Seconds(10);
    EXPECT_EQ((std::vector<int>{bonus(0), bonus(1), bonus(2), bonus(3), bonus(4), bonus(5)}),
              (std::vector<int>{1, 1, 1, 1, 1, 1}));
}

TEST_F(ShaftSkillTest, OwnSkillEndingKeepsTheNeighboursIncomeShare) {
    for (int i = 0; i < 3; ++i)
        AddShaft();
    // Sits on the top floor, where there is no shaft above; its share still reaches floor 1, the
    // shaft under test.
    Assign(*host.shafts[0], MakeProfile(Position::MineShaft, Skill::MultiplyIncomesCurrentAboveBelowShafts, 60, 10, 4));
    Assign(*host.shafts[1], MakeProfile(Position::MineShaft, Skill::MiningSpeed, 5, 10, 2));
    host.shafts[0]->ManagerSkill();
    host.shafts[1]->ManagerSkill();
    EXPECT_EQ(host.shafts[1]->Boosts().miningSpeed, 2);
    EXPECT_EQ(host.shafts[1]->Boosts().bonusTotalExtraction, 4);

    // Ends the mining boost of floor 1 while 55 s remain to floor 0. Only the field that the
    // ending skill raised may be reset; clearing the whole record would lose the neighbour's 4.
    Seconds(5);
    EXPECT_EQ(host.shafts[1]->Boosts().miningSpeed, 1);
    EXPECT_EQ(host.shafts[1]->Boosts().bonusTotalExtraction, 4);

    // Its manager leaving does not take the neighbour's share either.
    host.shafts[1]->ManagerUnassign();
    EXPECT_EQ(host.shafts[1]->Boosts().bonusTotalExtraction, 4);
}

TEST_F(ShaftSkillTest, SpawnBonusPaysIdleIncomeOnEveryFifthSecondLeft) {
    struct Case {
        std::int32_t maintain;
        std::vector<std::int32_t> paidAtLeft;
    };
    // A payment falls due when the seconds left, after counting one down, divide by five. From 12
    // that is at 10, 5 and 0; from 30 the first comes at 25, as the start itself pays nothing;
    // from 4 only the end pays.
    const Case cases[] = {{12, {10, 5, 0}}, {4, {0}}, {30, {25, 20, 15, 10, 5, 0}}};
    // The idle income times the effect of 3 gives the 30 expected for each payment.
    host.idleCash = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maintain);
        AddShaft();
        MineShaft& shaft = *host.shafts.back();
        auto profile = MakeProfile(Position::MineShaft, Skill::SpawnBonusCashEveryFiveSeconds, c.maintain, 50, 3);
        Assign(shaft, profile);
        shaft.ManagerSkill();
        EXPECT_TRUE(shaft.boostAura.active);

        std::vector<std::int32_t> paidAtLeft;
        // Steps one frame at a time so that a payment can be matched with the seconds left. The
        // one at 0 is still recorded, because the condition is checked only after the step.
        while (profile->maintainRemaining > 0) {
            const std::size_t before = host.cashChanges.size();
            Seconds(1);
            if (host.cashChanges.size() > before) {
                EXPECT_EQ(host.cashChanges.back(), 30);
                paidAtLeft.push_back(profile->maintainRemaining);
            }
        }
        EXPECT_EQ(paidAtLeft, c.paidAtLeft);
        // Paid to the player, not into the crate; the boost record is left alone.
        EXPECT_EQ(shaft.Property().cash, 0);
        EXPECT_EQ(shaft.Boosts(), MineShaft::MineShaftBoost{});
        EXPECT_EQ(profile->cooldownRemaining, 50);
        EXPECT_FALSE(shaft.boostAura.active);
        shaft.ManagerUnassign();
    }
}

// The crate starts at 7 to show that the bonus is added to what is there and does not replace it.
// The 30 s of duration never run.
TEST_F(ShaftSkillTest, BigBonusPaysIntoTheCrateAtOnceAndGoesStraightToItsCooldown) {
    MineShaft& shaft = AddShaft(7);
    auto profile = MakeProfile(Position::MineShaft, Skill::InstantBigBonusCash, 30, 20, 10);
    Assign(shaft, profile);
    shaft.ManagerSkill();
    // totalExtraction 5 times 10.
    EXPECT_EQ(shaft.Property().cash, 57);
    EXPECT_EQ(profile->cooldownRemaining, 20);
    EXPECT_FALSE(shaft.boostAura.active);
    EXPECT_FALSE(shaft.boostButtonView.active);
    EXPECT_EQ(shaft.timerLabel.text, "20s");
    EXPECT_EQ(Ready(), 0);

    Seconds(20);
    EXPECT_TRUE(shaft.boostButtonView.active);
    EXPECT_EQ(Ready(), 1);
    // Nothing of a phase is left over once recharged: the skill is ready and fires again.
    EXPECT_EQ(profile->maintainRemaining, 0);
    shaft.ManagerSkill();
    // 57 and another 50. The crate is not emptied in between, as this shaft has neither miners nor
    // an elevator.
    EXPECT_EQ(shaft.Property().cash, 107);
    EXPECT_EQ(Ready(), 0);
}

TEST_F(ShaftSkillTest, DiscountSkillAsksTheMineToRecheckAffordabilityAtStartAndEnd) {
    MineShaft& shaft = AddShaft();
    Assign(shaft, MakeProfile(Position::MineShaft, Skill::UpgradeCost, 5, 5, 25));
    // Drops the checks asked for while the shaft was set up and its manager assigned, so that
    // those left come from the skill.
    host.checks.clear();
    shaft.ManagerSkill();
    EXPECT_EQ(shaft.Boosts().upgradeCost, 25);
    EXPECT_EQ(host.checks, std::vector<std::string>{"MineShaft"});
    // The check is needed at the end too: when the 25 % discount goes, an upgrade that could be
    // afforded may no longer be.
    Seconds(5);
    EXPECT_EQ(shaft.Boosts().upgradeCost, 0);
    EXPECT_EQ(host.checks, (std::vector<std::string>{"MineShaft", "MineShaft"}));
}

// ---- The elevator's and warehouse's own skills ------------------------------------------------

TEST_F(SkillMine, InstantCashToElevatorLiftsFromTheTopCratesDown) {
    AddShaft(30);
    AddShaft(50);
    AddShaft(40);
    Elevator& e = BuildElevator();
    // Loading speed 50 times 2: 100 a second.
    auto profile = MakeProfile(Position::Elevator, Skill::InstantCashToElevatorPerSeconds, 2, 10, 2);
    e.SetProfiles(profile);
    e.ManagerAssign();
    e.ManagerSkill();
    EXPECT_TRUE(e.boostAura.active);

    // The 100 of this second empty the crates of 30 and 50 and take the last 20 from the third,
    // which keeps 20.
    Seconds(1);
    EXPECT_EQ(host.shafts[0]->Property().cash, 0);
    EXPECT_EQ(host.shafts[1]->Property().cash, 0);
    EXPECT_EQ(host.shafts[2]->Property().cash, 20);
    EXPECT_EQ(e.Property().cash, 100);

    // The second payment could lift 100 but finds only 20, so the elevator ends at 120 and not at
    // 200.
    Seconds(1);
    EXPECT_EQ(host.shafts[2]->Property().cash, 0);
    EXPECT_EQ(e.Property().cash, 120);
    EXPECT_EQ(profile->cooldownRemaining, 10);
    EXPECT_FALSE(e.boostAura.active);
    EXPECT_EQ(e.Boosts(), Elevator::ElevatorBoost{});
}

TEST_F(SkillMine, InstantCashToWarehousePaysFromTheTopStorageWithTheIncomeMultiplier) {
    Warehouse& w = BuildWarehouse();
    // The storage the skill draws from: two full payments of 100 and one of 50.
    elevator->SetCash(250);
    // Multiplies what the player receives, not what leaves the storage: 100 taken out pays 200.
    host.boost.totalBoostEffective = 2;
    // Loading speed 10, two transporters, 5: 100 a second.
    auto profile = MakeProfile(Position::Warehouse, Skill::InstantCashToWarehousePerSeconds, 4, 10, 5);
    w.SetProfiles(profile);
    w.ManagerAssign();
    host.cashChanges.clear();
    w.ManagerSkill();
    // The storage is empty after three seconds, so the fourth has nothing left to pay.
    Seconds(4);

    std::vector<double> paid;
    // Changes of zero are passed over, so the test does not depend on whether an empty payment is
    // reported.
    for (double change : host.cashChanges)
        if (change != 0) paid.push_back(change);
    EXPECT_EQ(paid, (std::vector<double>{200, 200, 100}));
    EXPECT_EQ(elevator->Property().cash, 0);
    EXPECT_EQ(profile->cooldownRemaining, 10);
}

TEST_F(SkillMine, PigletSkillShortensThePigletWhileActiveOnly) {
    Warehouse& w = BuildWarehouse();
    auto profile = MakeProfile(Position::Warehouse, Skill::GiftPigAppearRate, 5, 10, 30);
    w.SetProfiles(profile);
    w.ManagerAssign();
    w.ManagerSkill();
    // The effect of 30 is handed over as it stands; for this skill it is no multiplier.
    EXPECT_EQ(host.pigletGift.ReduceTime(), 30);
    Seconds(5);
    EXPECT_EQ(host.pigletGift.ReduceTime(), 0);

    // Sits out the recharge of 10 s, since the skill can fire a second time only when it is ready.
    Seconds(10);
    w.ManagerSkill();
    ASSERT_EQ(host.pigletGift.ReduceTime(), 30);
    // Leaving in mid-phase is the second way for the skill to end, and it has to take the
    // reduction off as well.
    w.ManagerUnassign();
    EXPECT_EQ(host.pigletGift.ReduceTime(), 0);
}

TEST_F(SkillMine, ElevatorSkillFiredDuringATripAppliesToTheRestOfIt) {
    AddShaft(80);
    AddShaft(80);
    // A cabin of 100 can take one crate of 80 and 20 of the next. Only the doubled load of 200
    // holds all 160.
    Elevator& e = BuildElevator(100);
    // 600 s outlast the trip, so the boost cannot run out on the way.
    e.SetProfiles(MakeProfile(Position::Elevator, Skill::LoadExpansion, 600, 10, 2));
    e.ManagerAssign();
    // On its way down to the first floor.
    for (int i = 0; i < 3; ++i)
        host.scheduler.Step(1.0 / 60);
    // The skill has to be fired after the trip has begun, otherwise the test would say nothing
    // about a change on the way.
    ASSERT_EQ(e.CurrentPhase(), Elevator::Phase::Descending);
    e.ManagerSkill();

    // Small frames let the cabin move smoothly. The limit of 3600 frames, one minute of play,
    // turns an elevator that never delivers into a failure instead of an endless loop.
    for (int frame = 0; frame < 60 * 60 && e.Property().cash == 0; ++frame)
        host.scheduler.Step(1.0 / 60);
    // Twice the cabin: both crates fit.
    EXPECT_EQ(e.Property().cash, 160);
    EXPECT_EQ(host.shafts[1]->Property().cash, 0);
}

} // namespace
