#pragma once
// The frame loop of one scene: game time, timed sequences and per-frame callbacks, advanced by
// whoever drives the scene (the app at 60 Hz, a test with fixed steps).

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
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

    // Headless fast-forward: while on, a wait or a walk that begins in a step is worked out ahead
    // for that step's delta and sleeps until the frame it is due instead of being checked every
    // frame, with the same frames, times and float positions as checking it would give. A step of
    // another delta first wakes every sleeper as it would stand then. The position of a sleeping
    // walker is only written on Settle(), when it arrives or stops, and when this is turned off.
    void PlanAhead(bool on);
    // Writes every sleeping walker's position as it stands after the last step.
    void Settle();

    // Sum of the deltas stepped so far.
    double Time() const { return time; }
    // Number of steps so far.
    std::uint64_t Frame() const { return frame; }
    std::size_t RunningSequences() const;

    // The bits of a few numbers side by side, as a key of the scheduler's caches.
    using BitsKey = std::array<std::uint64_t, 4>;
    struct BitsKeyHash {
        std::size_t operator()(const BitsKey& key) const noexcept;
    };

private:
    bool IsDue(detail::SequenceState& state, double deltaSeconds) const;
    void Resume(detail::SequenceState& state);
    void Finish(detail::SequenceState& state);
    // Puts the wait the sequence just began to sleep, if it can be worked out ahead.
    void Plan(detail::SequenceState& state, double deltaSeconds);
    // Wakes every sleeper as it stands after the last step, to be checked every frame again.
    void WakeAll();
    const std::vector<Vector3>* PathOf(Vector3 from, Vector3 to, float step);

    std::vector<std::shared_ptr<detail::SequenceState>> sequences;
    // Beside each sequence, the frame its sleep ends (0: checked every frame), so a step passes
    // over the sleepers without reaching into them.
    std::vector<std::uint64_t> wakeFrames;
    bool anyEnded = false;
    // No sequence is visited before this frame: all of them sleep until then (0: visit them).
    std::uint64_t quietUntil = 0;
    std::vector<std::shared_ptr<detail::FrameCallbackState>> callbacks;
    double time = 0;
    std::uint64_t frame = 0;
    bool planning = false;
    std::size_t sleepers = 0;
    double stepDelta = 0;
    // Walks worked out ahead, by start, target and step (bit for bit), and the frames of Seconds
    // waits by seconds and delta: a managed mine walks the same few walks over and over. Both
    // keep at most a few thousand; beyond that a wait is worked out each time, a walk checked
    // every frame.
    std::unordered_map<BitsKey, std::vector<Vector3>, BitsKeyHash> paths;
    std::unordered_map<BitsKey, std::uint64_t, BitsKeyHash> waitFrames;
    bool stepping = false;
    bool closing = false;
};

} // namespace engine
