/*
 * Drives a Scheduler with hand-picked time steps and compares the frame, order and side effects of
 * what runs with worked-out values. Small coroutines take references to a test's locals, run
 * inside Start up to their first wait, then resume inside Step and leave evidence in counters,
 * lines or frame numbers. A test keeps the handle it gets from Start, since letting go of it stops
 * the sequence. The fixture supplies a shared scheduler and captures the log; several tests build
 * their own scheduler to start from frame 0. Later tests step two schedulers side by side, or play
 * one scenario twice, and demand equal results.
 */
#include "engine/Scheduler.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

// Sets a flag when the coroutine frame holding it is destroyed.
struct FrameGuard {
    // Not owned: the flag must outlive the coroutine frame, because the destructor writes through
    // this pointer.
    bool* destroyed;
    ~FrameGuard() { *destroyed = true; }
};

Sequence WaitThenMark(double seconds, Scheduler& scheduler, std::uint64_t& resumedAt) {
    co_await Wait(seconds);
    // Written through a reference, so the caller's variable must live until the sequence ends or
    // is stopped. The frame number is at least 1 here, which lets a caller use 0 for "not resumed
    // yet".
    resumedAt = scheduler.Frame();
}

Sequence TwoWaitsThenLog(double first, double second, std::string name, Lines& lines) {
    co_await Wait(first);
    co_await Wait(second);
    lines.push_back(name);
}

Sequence CountFrames(bool useWaitZero, Scheduler& scheduler, std::vector<std::uint64_t>& frames) {
    // Has no end of its own: it runs until its handle is let go or its scheduler is destroyed, and
    // adds one entry for each resume.
    for (;;) {
        if (useWaitZero) {
            co_await Wait(0);
        } else {
            co_await NextFrame();
        }
        frames.push_back(scheduler.Frame());
    }
}

Sequence GuardedForever(bool& destroyed, int& resumes) {
    // Lives in the coroutine frame, so the flag turns true exactly when the frame goes, even
    // though the loop below never finishes.
    FrameGuard guard{&destroyed};
    for (;;) {
        co_await NextFrame();
        ++resumes;
    }
}

Sequence Throws(bool beforeFirstWait) {
    // With true the exception leaves during the first part, inside Start; with false it leaves
    // during a later Step. The co_await also makes this function a coroutine, whichever branch is
    // taken.
    if (!beforeFirstWait) {
        co_await NextFrame();
    }
    throw std::runtime_error("the rock face caved in");
}

// Catches the game log so tests can see what a failing sequence reported.
class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this, so TearDown has to put the old one back before the fixture is
        // destroyed. Each line is copied into a string because a string_view does not keep its
        // text alive.
        previousSink = SetLogSink([this](LogLevel, std::string_view line) { logged.emplace_back(line); });
    }
    void TearDown() override { SetLogSink(std::move(previousSink)); }

    void StepFrames(int count, double delta = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) {
            scheduler.Step(delta);
        }
    }

    // Handles are locals of the test body, so they are gone before this scheduler is destroyed.
    Scheduler scheduler;
    Lines logged;
    LogSink previousSink;
};

TEST_F(SchedulerTest, WaitResumesOnTheFirstStepThatReachesItsDuration) {
    struct Case {
        const char* name;
        double startTime; // game time already passed when the sequence starts
        double seconds;
        double hz;
        std::uint64_t expectedStep;
    };
    // The expected step is the first whose total reaches the wait. At 60 Hz, 0.999 s is not
    // reached after 59 steps (0.983) but is after 60, while 1.01 s needs step 61 (1.017). Around
    // 3e8 neighbouring doubles lie about 6e-8 apart, so adding 1/60 sixty times to a running total
    // rounds noticeably each time, yet the wait must still take 60 steps.
    const Case cases[] = {
        {"one second at 60 Hz", 0, 1.0, 60, 60},
        {"half a second", 0, 0.5, 60, 30},
        {"exactly one step", 0, 1.0 / 60.0, 60, 1},
        {"a tenth, not a step multiple of 1/60 in binary", 0, 0.1, 60, 6},
        {"just short of a step boundary", 0, 0.999, 60, 60},
        {"just past a step boundary", 0, 1.01, 60, 61},
        {"zero waits for the next step", 0, 0, 60, 1},
        {"negative waits for the next step", 0, -2, 60, 1},
        {"30 Hz", 0, 1.0, 30, 30},
        {"steps of 0.1", 0, 2.0, 10, 20},
        {"late in a long session", 1e6, 1.0, 60, 60},
        {"late in a very long session", 3e8, 1.0, 60, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scheduler local;
        if (c.startTime > 0) {
            // One big step brings the clock to the start time, which also uses up a frame; the
            // check below therefore compares the difference from startFrame, not the plain frame
            // number.
            local.Step(c.startTime);
        }
        const std::uint64_t startFrame = local.Frame();
        std::uint64_t resumedAt = 0;
        SequenceHandle handle = local.Start(WaitThenMark(c.seconds, local, resumedAt));
        // The cap of 1000 steps keeps a wait that never ends from hanging the test; resumedAt then
        // stays 0 and the comparison fails.
        for (int i = 0; i < 1000 && resumedAt == 0; ++i) {
            local.Step(1.0 / c.hz);
        }
        EXPECT_EQ(resumedAt - startFrame, c.expectedStep);
        EXPECT_FALSE(handle.IsRunning());
    }
}

TEST_F(SchedulerTest, SequencesWakingInTheSameStepResumeInStartOrder) {
    Lines lines;
    // All three are due at step 60; the first registered its last wait latest.
    SequenceHandle first = scheduler.Start(TwoWaitsThenLog(0.5, 0.5, "first", lines));
    // Wait(0.0) ends at step 1 and the remaining 59/60 s at step 60. The last waits thus begin at
    // steps 30, 1 and 45 for first, second and third, so resuming in the order of registration
    // would give another result than the start order expected here.
    SequenceHandle second = scheduler.Start(TwoWaitsThenLog(0.0, 1.0 - 1.0 / 60.0, "second", lines));
    SequenceHandle third = scheduler.Start(TwoWaitsThenLog(0.75, 0.25, "third", lines));
    StepFrames(59);
    EXPECT_TRUE(lines.empty());
    StepFrames(1);
    EXPECT_EQ(lines, (Lines{"first", "second", "third"}));
}

TEST_F(SchedulerTest, NextFrameAndWaitZeroResumeExactlyOncePerStep) {
    for (bool useWaitZero : {false, true}) {
        SCOPED_TRACE(useWaitZero ? "Wait(0)" : "NextFrame");
        Scheduler local;
        std::vector<std::uint64_t> frames;
        // The handle looks idle but has to stay in scope: destroying it would stop the sequence
        // before the steps below.
        SequenceHandle handle = local.Start(CountFrames(useWaitZero, local, frames));
        EXPECT_TRUE(frames.empty());
        for (int i = 0; i < 3; ++i) {
            local.Step(1.0 / 60.0);
        }
        EXPECT_EQ(frames, (std::vector<std::uint64_t>{1, 2, 3}));
    }
}

TEST_F(SchedulerTest, StartRunsTheFirstPartAtOnceAndASequenceStartedInAStepWaitsFromThen) {
    Lines lines;
    SequenceHandle inner;
    // A lambda coroutine reaches its captures through the closure object, not through a copy in
    // its frame. The lambda is therefore a named local that outlives the run; calling a temporary
    // would leave the captures dangling after the first wait.
    auto innerSequence = [&]() -> Sequence {
        lines.push_back(fmt::format("inner first part in frame {}", scheduler.Frame()));
        co_await Wait(0);
        lines.push_back(fmt::format("inner resumed in frame {}", scheduler.Frame()));
    };
    auto outerSequence = [&]() -> Sequence {
        lines.push_back("outer first part");
        co_await NextFrame();
        // Start runs the inner first part before it returns, so that line is logged ahead of the
        // outer one below. The inner Wait(0) begins in frame 1 and must not be served in that same
        // step, hence its resume in frame 2.
        inner = scheduler.Start(innerSequence());
        lines.push_back("outer after starting inner");
    };
    SequenceHandle outer = scheduler.Start(outerSequence());
    EXPECT_EQ(lines, (Lines{"outer first part"}));
    StepFrames(1);
    EXPECT_EQ(lines, (Lines{"outer first part", "inner first part in frame 1", "outer after starting inner"}));
    StepFrames(1);
    EXPECT_EQ(lines.back(), "inner resumed in frame 2");
    EXPECT_FALSE(inner.IsRunning());
}

TEST_F(SchedulerTest, EveryWayOfStoppingEndsTheSequenceAtOnce) {
    struct Case {
        const char* name;
        std::function<void(SequenceHandle&, Scheduler&)> letGo;
    };
    const Case cases[] = {
        {"Stop", [](SequenceHandle& handle, Scheduler&) { handle.Stop(); }},
        {"destroy", [](SequenceHandle& handle, Scheduler&) { SequenceHandle gone = std::move(handle); }},
        {"reassign", [](SequenceHandle& handle, Scheduler&) { handle = SequenceHandle(); }},
        {"StopAll", [](SequenceHandle&, Scheduler& owner) { owner.StopAll(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scheduler local;
        bool destroyed = false;
        int resumes = 0;
        SequenceHandle handle = local.Start(GuardedForever(destroyed, resumes));
        local.Step(0.1);
        // Proves the sequence was alive and waiting before it is let go; otherwise the unchanged
        // count after the second step would show nothing.
        ASSERT_EQ(resumes, 1);
        c.letGo(handle, local);
        EXPECT_TRUE(destroyed);
        EXPECT_FALSE(handle.IsRunning());
        EXPECT_EQ(local.RunningSequences(), 0u);
        local.Step(0.1);
        EXPECT_EQ(resumes, 1);
    }
}

// A station that keeps the handle of its own trip, as game objects do.
struct Owner {
    SequenceHandle trip;
    Lines lines;
    bool tripDestroyed = false;
};

Sequence StopsItsOwnHandle(Owner& owner) {
    FrameGuard guard{&owner.tripDestroyed};
    co_await NextFrame();
    // The frame is executing at this moment, so it can't be destroyed yet: tripDestroyed is still
    // false on the next line. The code runs on to its next co_await, after which the frame is
    // destroyed and the last line here is never reached.
    owner.trip.Stop();
    owner.lines.push_back(owner.tripDestroyed ? "destroyed under its own feet" : "runs on to its next wait");
    co_await NextFrame();
    owner.lines.push_back("resumed after stopping");
}

Sequence Replacement(Owner& owner) {
    owner.lines.push_back("replacement started");
    co_await NextFrame();
    owner.lines.push_back("replacement resumed");
}

Sequence ReplacesItself(Owner& owner, Scheduler& scheduler) {
    FrameGuard guard{&owner.tripDestroyed};
    co_await NextFrame();
    // Start logs "replacement started" before the assignment happens. The assignment then lets go
    // of the sequence that is running this very line, which goes on to its next wait and ends
    // there, while owner.trip already refers to the successor.
    owner.trip = scheduler.Start(Replacement(owner));
    owner.lines.push_back("old trip goes on");
    co_await NextFrame();
    owner.lines.push_back("old trip resumed");
}

TEST_F(SchedulerTest, ASequenceStoppingItselfIsDestroyedWhenItsResumeReturns) {
    Owner owner;
    owner.trip = scheduler.Start(StopsItsOwnHandle(owner));
    scheduler.Step(0.1);
    EXPECT_EQ(owner.lines, (Lines{"runs on to its next wait"}));
    // Checked right after the Step, without another one: the frame must be gone by the time that
    // Step returns, not one frame later.
    EXPECT_TRUE(owner.tripDestroyed);
    EXPECT_FALSE(owner.trip.IsRunning());
    StepFrames(2);
    EXPECT_EQ(owner.lines.size(), 1u);
}

TEST_F(SchedulerTest, ASequenceReplacingItsOwnHandleEndsAndItsSuccessorRuns) {
    Owner owner;
    owner.trip = scheduler.Start(ReplacesItself(owner, scheduler));
    scheduler.Step(0.1);
    EXPECT_TRUE(owner.tripDestroyed);
    EXPECT_TRUE(owner.trip.IsRunning());
    scheduler.Step(0.1);
    EXPECT_EQ(owner.lines, (Lines{"replacement started", "old trip goes on", "replacement resumed"}));
}

TEST_F(SchedulerTest, ASequenceCanStopOneThatIsDueLaterInTheSameStep) {
    bool victimDestroyed = false;
    int victimResumes = 0;
    SequenceHandle victim;
    auto stopper = [&]() -> Sequence {
        co_await NextFrame();
        victim.Stop();
    };
    // Start order decides who resumes first, so the stopper must be started before the victim.
    // Both are due in step 1; the victim is destroyed before its turn and its count stays 0.
    SequenceHandle first = scheduler.Start(stopper());
    victim = scheduler.Start(GuardedForever(victimDestroyed, victimResumes));
    scheduler.Step(0.1);
    EXPECT_TRUE(victimDestroyed);
    EXPECT_EQ(victimResumes, 0);
}

TEST_F(SchedulerTest, HandlesOutlivingTheSchedulerAreInert) {
    auto owner = std::make_unique<Scheduler>();
    bool destroyed = false;
    int resumes = 0;
    int calls = 0;
    SequenceHandle sequence = owner->Start(GuardedForever(destroyed, resumes));
    FrameCallbackHandle callback = owner->AddFrameCallback([&calls](double) { ++calls; });
    // Destroys the scheduler while both handles still exist. They must report themselves inactive,
    // and the Stop and Reset calls below must do nothing harmful although their owner is gone.
    owner.reset();
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(sequence.IsRunning());
    EXPECT_FALSE(callback.IsActive());
    sequence.Stop();
    callback.Reset();
}

Sequence TripLeg(Lines& lines, std::string name, double seconds) {
    co_await Wait(seconds);
    lines.push_back(name);
}

Sequence Trip(Lines& lines, Scheduler& scheduler) {
    // Each leg begins its wait in the frame in which the previous one ended, so no frame is lost
    // in between: the legs end in frames 60, 180 and 240.
    co_await TripLeg(lines, "walked down", 1.0);
    co_await TripLeg(lines, "dug", 2.0);
    co_await TripLeg(lines, "walked back", 1.0);
    lines.push_back(fmt::format("trip done in frame {}", scheduler.Frame()));
}

TEST_F(SchedulerTest, ChildSequencesRunInTurnAndResumeTheParentWhenTheyEnd) {
    Lines lines;
    SequenceHandle trip = scheduler.Start(Trip(lines, scheduler));
    StepFrames(60);
    EXPECT_EQ(lines, (Lines{"walked down"}));
    // Stops at frame 239, one short of the end of the last leg. The single step after it finishes
    // the leg and the parent together, so the parent is resumed in the same step as its child's
    // end.
    StepFrames(179);
    EXPECT_EQ(lines, (Lines{"walked down", "dug"}));
    StepFrames(1);
    EXPECT_EQ(lines, (Lines{"walked down", "dug", "walked back", "trip done in frame 240"}));
    EXPECT_FALSE(trip.IsRunning());
}

Sequence NoWait(Lines& lines) {
    lines.push_back("child without a wait");
    // Needed to make this a coroutine: without any co_ keyword it would be a plain function that
    // returns no Sequence.
    co_return;
}

Sequence ParentOfInstantChild(Lines& lines) {
    co_await NoWait(lines);
    lines.push_back("parent goes on in the same resume");
}

TEST_F(SchedulerTest, AChildThatNeverWaitsHandsBackAtOnce) {
    Lines lines;
    SequenceHandle parent = scheduler.Start(ParentOfInstantChild(lines));
    EXPECT_EQ(lines, (Lines{"child without a wait", "parent goes on in the same resume"}));
    EXPECT_FALSE(parent.IsRunning());
}

Sequence GuardedChild(bool& destroyed) {
    FrameGuard guard{&destroyed};
    co_await Wait(10);
}

Sequence ParentOfGuardedChild(bool& childDestroyed, bool& parentDestroyed) {
    FrameGuard guard{&parentDestroyed};
    co_await GuardedChild(childDestroyed);
}

TEST_F(SchedulerTest, StoppingAParentDestroysTheChildItWaitsOn) {
    bool childDestroyed = false;
    bool parentDestroyed = false;
    SequenceHandle parent = scheduler.Start(ParentOfGuardedChild(childDestroyed, parentDestroyed));
    // Three steps are far less than the child's 10 seconds, so the parent is stopped while it is
    // still suspended on the child. Only the parent has a handle; destroying it must take the
    // child's frame along.
    StepFrames(3);
    parent.Stop();
    EXPECT_TRUE(childDestroyed);
    EXPECT_TRUE(parentDestroyed);
}

Sequence CatchesChild(Lines& lines) {
    try {
        co_await Throws(false);
    } catch (const std::runtime_error& error) {
        lines.push_back(error.what());
    }
    // C++ does not allow co_await inside a catch handler, so the wait comes after it. It also
    // shows that the parent can still be scheduled after catching: the exception arrives in step 1
    // and the last line in step 2.
    co_await NextFrame();
    lines.push_back("parent went on");
}

TEST_F(SchedulerTest, AChildsExceptionReachesItsParent) {
    Lines lines;
    SequenceHandle parent = scheduler.Start(CatchesChild(lines));
    StepFrames(2);
    EXPECT_EQ(lines, (Lines{"the rock face caved in", "parent went on"}));
    EXPECT_TRUE(logged.empty());
}

Sequence ThrowsWhileWaiting() {
    co_await WaitUntil([]() -> bool { throw std::runtime_error("the condition broke"); });
}

Sequence WaitsOnNaN() { co_await Wait(std::numeric_limits<double>::quiet_NaN()); }

Sequence ParentOfThrower() { co_await Throws(false); }

TEST_F(SchedulerTest, AnExceptionIsLoggedAndEndsOnlyThatSequence) {
    struct Case {
        const char* name;
        std::function<Sequence()> make;
        const char* expectedInLog;
    };
    const Case cases[] = {
        {"in the first part", [] { return Throws(true); }, "the rock face caved in"},
        {"after a wait", [] { return Throws(false); }, "the rock face caved in"},
        {"uncaught in a child", [] { return ParentOfThrower(); }, "the rock face caved in"},
        {"in a wait condition", [] { return ThrowsWhileWaiting(); }, "the condition broke"},
        {"waiting NaN seconds", [] { return WaitsOnNaN(); }, "NaN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sink belongs to the fixture and collects across cases, so it is emptied to let the
        // count below refer to this case alone.
        logged.clear();
        Scheduler local;
        bool bystanderDestroyed = false;
        int bystanderResumes = 0;
        SequenceHandle bystander = local.Start(GuardedForever(bystanderDestroyed, bystanderResumes));
        SequenceHandle failing;
        // The first case throws during this very call, so Start too has to keep the exception in
        // and hand back a handle that is not running.
        EXPECT_NO_THROW(failing = local.Start(c.make()));
        EXPECT_NO_THROW(local.Step(0.1));
        // A second step shows that the failed sequence is neither resumed nor reported again: one
        // log line in total, while the bystander reaches two resumes.
        EXPECT_NO_THROW(local.Step(0.1));
        EXPECT_FALSE(failing.IsRunning());
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find(c.expectedInLog), std::string::npos) << logged[0];
        EXPECT_EQ(bystanderResumes, 2);
    }
}

TEST_F(SchedulerTest, WaitUntilIsFirstCheckedOnTheNextStepThenEveryStep) {
    int checks = 0;
    bool open = true;
    std::uint64_t resumedAt = 0;
    auto waiter = [&]() -> Sequence {
        co_await WaitUntil([&] {
            ++checks;
            return open;
        });
        resumedAt = scheduler.Frame();
    };
    SequenceHandle handle = scheduler.Start(waiter());
    // The condition would already be true here, so a check at the time of the wait would show up
    // as a count of 1 and an early resume.
    EXPECT_EQ(checks, 0);
    EXPECT_EQ(resumedAt, 0u);
    open = false;
    StepFrames(3);
    EXPECT_EQ(checks, 3);
    open = true;
    StepFrames(1);
    EXPECT_EQ(resumedAt, 4u);
    StepFrames(1);
    // Steps 1 to 3 check and find it closed, step 4 checks and resumes. Step 5 adds nothing,
    // because a condition that has been met is not asked again.
    EXPECT_EQ(checks, 4);
}

TEST_F(SchedulerTest, FrameCallbacksRunAfterSequencesInTheOrderAdded) {
    Lines lines;
    auto sequence = [&]() -> Sequence {
        for (;;) {
            co_await NextFrame();
            lines.push_back("sequence");
        }
    };
    // Added before the sequence is started, yet expected after it in the output: the step runs
    // sequences first, whatever the order of registration.
    FrameCallbackHandle first = scheduler.AddFrameCallback([&](double) { lines.push_back("first"); });
    SequenceHandle handle = scheduler.Start(sequence());
    FrameCallbackHandle second =
        scheduler.AddFrameCallback([&](double delta) { lines.push_back(fmt::format("second {}", delta)); });
    scheduler.Step(0.5);
    EXPECT_EQ(lines, (Lines{"sequence", "first", "second 0.5"}));
}

TEST_F(SchedulerTest, CallbacksRemovedOrAddedDuringAStepTakeEffectAsDocumented) {
    Lines lines;
    FrameCallbackHandle self;
    FrameCallbackHandle later;
    FrameCallbackHandle added;
    // Captures a string so a callback destroyed mid-call would show up under the sanitizers.
    std::string selfName = "removes itself";
    self = scheduler.AddFrameCallback([&, selfName](double) {
        // Resets its own handle while the call is in progress, then still reads the captured
        // selfName, so the closure has to stay alive until the call returns. The later callback
        // loses its turn in this step, and the added one gets its first turn in the next.
        self.Reset();
        lines.push_back(selfName);
        later.Reset();
        added = scheduler.AddFrameCallback([&](double) { lines.push_back("added"); });
    });
    later = scheduler.AddFrameCallback([&](double) { lines.push_back("removed by the first"); });
    scheduler.Step(0.1);
    EXPECT_EQ(lines, (Lines{"removes itself"}));
    EXPECT_FALSE(self.IsActive());
    EXPECT_FALSE(later.IsActive());
    scheduler.Step(0.1);
    EXPECT_EQ(lines, (Lines{"removes itself", "added"}));
}

TEST_F(SchedulerTest, AThrowingCallbackIsLoggedAndRemoved) {
    int calls = 0;
    FrameCallbackHandle failing = scheduler.AddFrameCallback([](double) { throw std::runtime_error("label broke"); });
    FrameCallbackHandle healthy = scheduler.AddFrameCallback([&calls](double) { ++calls; });
    // The failing callback throws in the first step only, being removed by then; that gives one
    // log line, while the healthy one added after it is called in both steps.
    EXPECT_NO_THROW(StepFrames(2));
    EXPECT_FALSE(failing.IsActive());
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("label broke"), std::string::npos);
}

TEST_F(SchedulerTest, StepRefusesDeltasThatAreNotTime) {
    for (double delta : {-0.1, std::nan(""), std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(scheduler.Step(delta), std::invalid_argument) << delta;
    }
    // A refused delta must leave no trace, neither in the frame count nor in the time, so it has
    // to be rejected before either is advanced.
    EXPECT_EQ(scheduler.Frame(), 0u);
    EXPECT_EQ(scheduler.Time(), 0.0);
    scheduler.Step(0.25);
    scheduler.Step(0.25);
    EXPECT_EQ(scheduler.Frame(), 2u);
    EXPECT_DOUBLE_EQ(scheduler.Time(), 0.5);
}

TEST_F(SchedulerTest, AFullMineOfSequencesEachResumeOncePerDueStep) {
    std::vector<SequenceHandle> handles;
    // Sized in full before the loop, because each coroutine keeps a reference to its element and
    // growing the vector would move them.
    std::vector<std::vector<std::uint64_t>> frames(200);
    for (auto& perSequence : frames) {
        handles.push_back(scheduler.Start(CountFrames(false, scheduler, perSequence)));
    }
    StepFrames(5);
    for (const auto& perSequence : frames) {
        EXPECT_EQ(perSequence, (std::vector<std::uint64_t>{1, 2, 3, 4, 5}));
    }
    // The erase moves the last 100 handles down over the first 100, and assigning to a handle
    // stops the sequence it held. Sequences 0 to 99 end at 5 entries, 100 to 199 go on to 6.
    handles.erase(handles.begin(), handles.begin() + 100);
    StepFrames(1);
    EXPECT_EQ(scheduler.RunningSequences(), 100u);
    EXPECT_EQ(frames[0].size(), 5u);
    EXPECT_EQ(frames[199].size(), 6u);
}

// A walker's own loop, one resume a frame: what a walk in the scheduler has to match step for step.
Sequence WalkFrameByFrame(Scheduler& scheduler, Vector3& position, Vector3 target, const float& speed, StepRule rule) {
    double lastTime = scheduler.Time();
    while (!(position == target)) {
        co_await NextFrame();
        // Taken from the difference of two clock readings instead of the step's delta, so any
        // rounding in the scheduler's clock is part of the walk.
        const double passed = scheduler.Time() - lastTime;
        lastTime = scheduler.Time();
        float step = 0;
        // The rules differ in where they round: here the time is narrowed to float before
        // multiplying, below the product is formed in double and narrowed once. The results can
        // differ in the last bit, which the exact comparisons would notice.
        if (rule == StepRule::FloatTimeClamped) {
            step = std::max(static_cast<float>(passed) * speed, 0.0F);
        } else {
            step = static_cast<float>(passed * static_cast<double>(speed));
            // Skips a frame without progress, such as one of length 0. lastTime has already been
            // moved on, so the skipped time is not made up later.
            if (rule == StepRule::PositiveProduct && !(step > 0)) continue;
        }
        position = MoveTowards(position, target, step);
    }
}

Sequence WalkThenMark(Walk walk, Scheduler& scheduler, std::uint64_t& arrivedAt) {
    co_await walk;
    arrivedAt = scheduler.Frame();
}

TEST_F(SchedulerTest, AWalkLandsOnTheSameFloatsAndFrameAsAWalkerStepping) {
    struct Case {
        StepRule rule;
        Vector3 from, to;
        float speed;
    };
    // The diagonal walk is about 4.27 long. At speed 40 the first five deltas cover 3.33, leaving
    // 0.94, and the sixth (0.05 s) allows a step of 2.0, so the walker has to stop on the target
    // instead of passing it.
    const Case cases[] = {
        {StepRule::Product, {0, 0, 0}, {7.3F, 0, 0}, 1.7F},
        {StepRule::PositiveProduct, {3.1F, -2, 0}, {-4.9F, -2, 0}, 2.25F},
        {StepRule::FloatTimeClamped, {0, 0, 0}, {0, -61.5F, 0}, 9.0F},
        // Diagonal, and fast enough to overshoot the target on the last step.
        {StepRule::Product, {1, 1, 0}, {2.5F, -3, 0}, 40.0F},
    };
    // Uneven frames, as a window's fixed steps after a fps change.
    const double deltas[] = {1.0 / 60, 1.0 / 60, 1.0 / 30, 0.0, 1.0 / 60, 0.05};
    for (const Case& c : cases) {
        Scheduler reference;
        Vector3 stepped = c.from;
        Vector3 walked = c.from;
        float speed = c.speed;
        std::uint64_t arrivedAt = 0;
        auto loop = reference.Start(WalkFrameByFrame(reference, stepped, c.to, speed, c.rule));
        // Walk takes pointers to the position and the speed, so both locals must outlive it;
        // reading through the pointer is what lets the change at frame 7 reach a walk under way.
        auto walk = scheduler.Start(WalkThenMark({&walked, c.to, &speed, c.rule}, scheduler, arrivedAt));
        for (int frame = 0; frame < 2000 && loop.IsRunning(); ++frame) {
            const double delta = deltas[frame % std::size(deltas)];
            // The speed changes mid-walk (a boost): both read it on the next step.
            if (frame == 7) speed *= 2;
            reference.Step(delta);
            scheduler.Step(delta);
            ASSERT_EQ(walked, stepped) << "frame " << frame;
            ASSERT_EQ(walk.IsRunning(), loop.IsRunning()) << "frame " << frame;
        }
        EXPECT_FALSE(loop.IsRunning());
        EXPECT_EQ(walked, c.to);
        // The fixture's scheduler carries on from case to case while reference is new each time,
        // so the arrival is compared with the scheduler's own frame count. The loop ended on the
        // step of arrival, which makes that count the arrival frame.
        EXPECT_EQ(arrivedAt, scheduler.Frame());
    }
}

TEST_F(SchedulerTest, AWalkOnTheSpotGoesOnAtOnceAndAStoppedWalkStandsStill) {
    Vector3 position{2, 0, 0};
    const float speed = 1;
    // Starts at 99 so that the 0 expected below proves the line after the walk ran inside Start,
    // in frame 0.
    std::uint64_t arrivedAt = 99;
    auto still = scheduler.Start(WalkThenMark({&position, position, &speed}, scheduler, arrivedAt));
    EXPECT_EQ(arrivedAt, 0u);
    EXPECT_FALSE(still.IsRunning());

    auto walk = scheduler.Start(WalkThenMark({&position, {10, 0, 0}, &speed}, scheduler, arrivedAt));
    StepFrames(3, 0.5);
    // Three steps of 0.5 s at speed 1 cover 1.5 from x = 2; these values are exact in binary, so
    // plain equality holds.
    EXPECT_EQ(position, (Vector3{3.5F, 0, 0}));
    walk.Stop();
    StepFrames(3, 0.5);
    EXPECT_EQ(position, (Vector3{3.5F, 0, 0}));
    EXPECT_EQ(scheduler.RunningSequences(), 0u);
}

// A worker's round: walk out, wait, walk back, forever; logs the frame of every arrival.
Sequence Rounds(Scheduler& scheduler, Vector3& position, const float& speed, StepRule rule, double dig,
                std::vector<std::uint64_t>& arrivals) {
    // Read during Start, so the position must be set beforehand; a copy, because the walks change
    // the original.
    const Vector3 rest = position;
    for (;;) {
        co_await Walk{&position, {rest.x + 7.25F, rest.y - 0.5F, 0}, &speed, rule};
        arrivals.push_back(scheduler.Frame());
        co_await Wait(dig);
        arrivals.push_back(scheduler.Frame());
        co_await Walk{&position, rest, &speed, rule};
        arrivals.push_back(scheduler.Frame());
    }
}

TEST_F(SchedulerTest, WorkedOutAheadWaitsAndWalksMatchCheckingEveryFrame) {
    const StepRule rules[] = {StepRule::Product, StepRule::PositiveProduct, StepRule::FloatTimeClamped};
    Scheduler checked;
    // Full size from the start: the sequences hold references into these vectors for the whole
    // test.
    std::vector<Vector3> stepped(3), planned(3);
    std::vector<std::vector<std::uint64_t>> steppedArrivals(3), plannedArrivals(3);
    const float speed = 1.35F;
    std::vector<SequenceHandle> handles;
    scheduler.PlanAhead(true);
    for (std::size_t i = 0; i < 3; ++i) {
        stepped[i] = planned[i] = {static_cast<float>(i), -static_cast<float>(i), 0};
        handles.push_back(checked.Start(
            Rounds(checked, stepped[i], speed, rules[i], 0.4 + 0.3 * static_cast<double>(i), steppedArrivals[i])));
        handles.push_back(scheduler.Start(
            Rounds(scheduler, planned[i], speed, rules[i], 0.4 + 0.3 * static_cast<double>(i), plannedArrivals[i])));
    }
    // Long runs at 60 and 30 fps with changes between, a frame of 0 and positions read mid-walk.
    auto run = [&](int frames, double delta) {
        for (int f = 0; f < frames; ++f) {
            checked.Step(delta);
            scheduler.Step(delta);
        }
        // Called before the planned positions are read, since the runs end mid-walk and a sleeping
        // walker's position has to be current for the comparison.
        scheduler.Settle();
        EXPECT_EQ(planned, stepped) << "after " << checked.Frame() << " frames";
        EXPECT_EQ(plannedArrivals, steppedArrivals) << "after " << checked.Frame() << " frames";
    };
    run(1000, 1.0 / 60);
    run(777, 1.0 / 30);
    run(1, 0.0);
    run(3001, 1.0 / 60);
    // Guards against two empty lists comparing equal. A walk is 7.27 long and takes 5.38 s, so
    // walker 0 needs about 11.2 s a round with its 0.4 s wait; the 92.6 s so far give eight rounds
    // of three arrivals, or 24.
    EXPECT_GT(plannedArrivals[0].size(), 20U);
    // A walker stopped while it sleeps stands where it was, and stays there.
    run(10, 1.0 / 60);
    // Handles were added in pairs, the checked scheduler's first, so 1 and 0 are both walker 0,
    // once planned and once checked.
    handles[1].Stop();
    handles[0].Stop();
    run(100, 1.0 / 60);
    // Switched off while the other walkers are under way; what was planned must carry over into
    // frame-by-frame running without a difference.
    scheduler.PlanAhead(false);
    run(500, 1.0 / 60);
}

Sequence CountThenWait(Scheduler& scheduler, int& counted, std::vector<std::uint64_t>& marks) {
    for (int i = 0; i < 5; ++i) {
        co_await NextFrame();
        ++counted;
    }
    // The condition itself counts, so a skipped or extra check changes the result. The sequence
    // started in frame 40 counts to 5 by frame 45, and the checks from frame 46 on reach 13 in
    // frame 53.
    co_await WaitUntil([&counted] { return ++counted > 12; });
    marks.push_back(scheduler.Frame());
    co_await Wait(0.5);
    marks.push_back(scheduler.Frame());
}

// Sequences begun from a frame callback while every other one sleeps (a wait, a frame-by-frame
// count and a condition) run from the next step on as they would unplanned.
TEST_F(SchedulerTest, WhatAFrameCallbackStartsWhileAllSleepRunsOnTheNextStep) {
    auto play = [](bool plan) {
        Scheduler s;
        s.PlanAhead(plan);
        std::vector<std::uint64_t> marks;
        std::uint64_t woken = 0;
        std::vector<SequenceHandle> handles;
        int counted = 0;
        FrameCallbackHandle starter = s.AddFrameCallback([&](double) {
            if (s.Frame() == 1) handles.push_back(s.Start(WaitThenMark(4.0, s, woken)));
            if (s.Frame() == 40 || s.Frame() == 100) handles.push_back(s.Start(CountThenWait(s, counted, marks)));
            // The first wait would have ended in frame 241, so it is stopped while asleep and
            // never writes woken. The value reported comes from the one started in frame 300, due
            // in frame 360.
            if (s.Frame() == 150) handles.front().Stop();
            if (s.Frame() == 300) handles.push_back(s.Start(WaitThenMark(1.0, s, woken)));
        });
        for (int f = 0; f < 400; ++f)
            s.Step(1.0 / 60);
        marks.push_back(woken);
        marks.push_back(static_cast<std::uint64_t>(counted));
        return marks;
    };
    const auto planned = play(true);
    EXPECT_EQ(planned, play(false));
    // Each of the two counting sequences leaves two marks (53 and 83, then 106 and 136), followed
    // by woken and the final count of 19. The size shows that both really got to their end.
    EXPECT_EQ(planned.size(), 6U);
}

} // namespace
} // namespace engine
