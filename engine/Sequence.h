#pragma once
// Timed sequences: C++20 coroutines that run a piece of game logic across frames, such as a
// miner's trip or a once-per-second countdown. They only run under a Scheduler, which resumes
// them when what they wait for is due.
//
//     engine::Sequence Trip(Miner& miner) {
//         co_await Walk(miner);           // a child sequence; the trip goes on when it ends
//         co_await engine::Wait(digTime); // seconds of game time
//         co_await engine::NextFrame();
//     }

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

// How a walk turns a frame's game time into the length of its step.
enum class StepRule : std::uint8_t {
    // Time times speed, rounded to a float; every step is taken, even one of 0 or less.
    Product,
    // The same, but a step of 0 or less stands still.
    PositiveProduct,
    // Time rounded to a float, times the speed, never below 0.
    FloatTimeClamped,
};

namespace detail {

enum class WaitKind : std::uint8_t { None, Seconds, Frame, Until, Walk };

// A walk under way: the scheduler moves the position itself each step and resumes the sequence
// only on arrival.
struct WalkState {
    Vector3* position = nullptr;
    Vector3 target;
    const float* speed = nullptr;
    StepRule rule = StepRule::Product;
    // Game time of the last step (or of the walk's start).
    double lastTime = 0;
    // A walk worked out ahead: the positions after each step, the last on the target.
    const std::vector<Vector3>* path = nullptr;
};

// What the scheduler keeps about one started sequence. Shared with its SequenceHandle (weakly),
// so a handle can outlive both the sequence and the scheduler.
struct SequenceState {
    // The outermost coroutine, whose frame owns every child frame below it.
    std::coroutine_handle<> root;
    // The innermost coroutine waiting; the one to resume.
    std::coroutine_handle<> current;
    WaitKind wait = WaitKind::None;
    // Game time waited so far: summed per wait, so a long-running game does not lose precision.
    double elapsed = 0;
    double seconds = 0;
    std::function<bool()> until;
    WalkState walk;
    // The scheduler's game time, for a walk's first step, and its frame count.
    const double* clock = nullptr;
    const std::uint64_t* frameClock = nullptr;
    // Set when the sequence ends, so the scheduler knows to sweep its list.
    bool* ended = nullptr;
    // A wait or walk worked out ahead (see Scheduler::PlanAhead): not visited until `dueFrame`,
    // every frame from `sleepFrame` on a step of `sleepDelta`.
    bool sleeping = false;
    std::uint64_t sleepFrame = 0;
    std::uint64_t dueFrame = 0;
    double sleepDelta = 0;
    bool running = false;
    // True while the sequence's own code is on the stack; stopping it then only marks it.
    bool resuming = false;
};

} // namespace detail

// Resumes the sequence at the first step by which this much game time has passed; zero or less
// means the next step.
struct Wait {
    explicit Wait(double seconds_);
    double seconds;
};

// Resumes the sequence at the next step.
struct NextFrame {};

// Resumes the sequence at the first step (from the next one on) at which the condition holds.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> condition_);
    std::function<bool()> condition;
};

// Moves *position straight toward `target`, one step each frame at the game time that passed
// times *speed (read each frame, so a boost mid-walk counts from the next step); the sequence
// resumes in the frame whose step lands on the target, or goes on at once if it stands there.
// The step that would reach or pass the target lands exactly on it. Both pointers must outlive
// the walk. The walk costs the scheduler a few float operations a frame, not a resume.
struct Walk {
    Vector3* position;
    Vector3 target;
    const float* speed;
    StepRule rule = StepRule::Product;
};

// A timed sequence; returned by a coroutine and handed to Scheduler::Start, or awaited by
// another sequence to run as its child. Lazy: nothing runs until then.
class [[nodiscard]] Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // The parent's awaiter for a child sequence: runs the child at once and resumes the parent
    // when the child ends; an exception that ended the child is rethrown in the parent.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) const noexcept;
        void await_resume() const;
    };

    // Suspends the coroutine and records on its sequence what it waits for.
    struct WaitAwaiter {
        detail::WaitKind kind;
        double seconds = 0;
        std::function<bool()> until;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle self) noexcept;
        void await_resume() const noexcept {}
    };

    // Hands a walk to the scheduler; ready at once when the walker already stands on the target.
    struct WalkAwaiter {
        Walk walk;
        bool await_ready() const noexcept { return *walk.position == walk.target; }
        void await_suspend(Handle self) const noexcept;
        void await_resume() const noexcept {}
    };

    // Ends a coroutine: a child hands control back to its parent, a root stays suspended so the
    // scheduler sees it is done.
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle self) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::SequenceState* state = nullptr;
        std::coroutine_handle<> parent;
        std::exception_ptr exception;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }

        // Only these can be awaited: anything else would suspend with nothing to wake it.
        WaitAwaiter await_transform(Wait wait) const noexcept { return {detail::WaitKind::Seconds, wait.seconds, {}}; }
        WaitAwaiter await_transform(NextFrame) const noexcept { return {detail::WaitKind::Frame, 0, {}}; }
        WaitAwaiter await_transform(WaitUntil wait) const noexcept {
            return {detail::WaitKind::Until, 0, std::move(wait.condition)};
        }
        WalkAwaiter await_transform(Walk walk) const noexcept { return {walk}; }
        ChildAwaiter await_transform(Sequence&& child) const noexcept { return {child.handle}; }
        ChildAwaiter await_transform(Sequence& child) const noexcept { return {child.handle}; }
    };

    Sequence() = default;
    Sequence(Sequence&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    // The coroutine leaves this object (Scheduler::Start takes ownership of it).
    Handle Release() noexcept { return std::exchange(handle, {}); }

private:
    explicit Sequence(Handle handle_) : handle(handle_) {}
    Handle handle;
};

} // namespace engine
