#pragma once
// The frame loop of one scene: game time, timed sequences and per-frame callbacks, advanced by
// whoever drives the scene (the app at 60 Hz, a test with fixed steps).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Sequence.h"

namespace engine {

namespace detail {
// A per-frame callback as the scheduler keeps it, shared weakly with its handle.
struct FrameCallbackState {
    std::function<void(double)> callback;
    bool active = true;
    // True while the callback itself runs, so removing it then cannot destroy it mid-call.
    bool calling = false;
};
} // namespace detail

// The owner's grip on a started sequence: stops it when destroyed, reset or reassigned.
class SequenceHandle {
public:
    SequenceHandle() = default;
    SequenceHandle(SequenceHandle&& other) noexcept = default;
    // Stops the sequence this handle held before taking the other one.
    SequenceHandle& operator=(SequenceHandle&& other) noexcept;
    SequenceHandle(const SequenceHandle&) = delete;
    SequenceHandle& operator=(const SequenceHandle&) = delete;
    ~SequenceHandle() { Stop(); }

    // Ends the sequence. Called from the sequence's own code (directly or through its owner), the
    // code runs on to its next co_await, which never resumes. Harmless once the sequence or its
    // scheduler is gone.
    void Stop() noexcept;
    bool IsRunning() const noexcept;

private:
    friend class Scheduler;
    explicit SequenceHandle(std::weak_ptr<detail::SequenceState> state_) : state(std::move(state_)) {}
    std::weak_ptr<detail::SequenceState> state;
};

// The owner's grip on a per-frame callback: removes it when destroyed or reset.
class FrameCallbackHandle {
public:
    FrameCallbackHandle() = default;
    FrameCallbackHandle(FrameCallbackHandle&& other) noexcept = default;
    FrameCallbackHandle& operator=(FrameCallbackHandle&& other) noexcept;
    FrameCallbackHandle(const FrameCallbackHandle&) = delete;
    FrameCallbackHandle& operator=(const FrameCallbackHandle&) = delete;
    ~FrameCallbackHandle() { Reset(); }

    // Removes the callback; it is not called again, not even later in the current frame.
    void Reset() noexcept;
    bool IsActive() const noexcept;

private:
    friend class Scheduler;
    explicit FrameCallbackHandle(std::weak_ptr<detail::FrameCallbackState> state_) : state(std::move(state_)) {}
    std::weak_ptr<detail::FrameCallbackState> state;
};

// Runs a scene's timed sequences and per-frame callbacks on the one game thread.
class Scheduler {
public:
    Scheduler();
    // Destroys every sequence still running; handles left over afterwards are inert.
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Advances game time by deltaSeconds (finite, >= 0), resumes every sequence whose wait is due
    // in the order the sequences were started, then runs the per-frame callbacks in the order
    // they were added. Each sequence resumes at most once per step. Must not be called from
    // inside a sequence or callback of this scheduler.
    void Step(double deltaSeconds);

    // Runs the sequence at once up to its first co_await, then resumes it as its waits fall due.
    // An exception that escapes the sequence is logged and ends it; it never reaches the caller.
    [[nodiscard]] SequenceHandle Start(Sequence sequence);

    // Callbacks added during a step first run on the next step.
    [[nodiscard]] FrameCallbackHandle AddFrameCallback(std::function<void(double delta)> callback);

    // Ends every sequence, as when the scene closes; their frames (and what their locals hold)
    // are destroyed while the scene's objects still exist.
    void StopAll() noexcept;

    // Sum of the deltas stepped so far.
    double Time() const { return time; }
    // Number of steps so far.
    std::uint64_t Frame() const { return frame; }
    std::size_t RunningSequences() const;

private:
    bool IsDue(detail::SequenceState& state, double deltaSeconds);
    void Resume(detail::SequenceState& state);
    void Finish(detail::SequenceState& state);

    std::vector<std::shared_ptr<detail::SequenceState>> sequences;
    std::vector<std::shared_ptr<detail::FrameCallbackState>> callbacks;
    double time = 0;
    std::uint64_t frame = 0;
    bool stepping = false;
    bool closing = false;
};

} // namespace engine
