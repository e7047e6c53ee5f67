#include "engine/Scheduler.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

#include "engine/Log.h"

namespace engine {
namespace {

// Fixed steps of 1/60 s summed sixty times fall short of 1.0 by rounding; a wait counts as over
// when it is this close.
constexpr double kTimeEpsilon = 1e-9;

// Most scenes run a few hundred sequences (a full mine has about 200); reserving keeps a
// normal step free of allocations.
constexpr std::size_t kReservedSequences = 256;
constexpr std::size_t kReservedCallbacks = 64;

std::string Describe(const std::exception_ptr& exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}

void DestroyFrames(detail::SequenceState& state) noexcept {
    state.running = false;
    state.current = {};
    state.until = nullptr;
    // Cleared first: the frame's destructors may reach this sequence's handle again.
    if (auto root = std::exchange(state.root, {})) {
        root.destroy();
    }
}

void StopSequence(detail::SequenceState& state) noexcept {
    if (!state.running) {
        return;
    }
    state.running = false;
    // The sequence's code is on the stack: the scheduler destroys it once the resume returns.
    if (!state.resuming) {
        DestroyFrames(state);
    }
}

// One frame of a walk, as the walker's own loop did it: the step from the game time since the
// last one, then whether it stands on the target.
bool WalkStep(detail::WalkState& walk, double now) {
    const double passed = now - walk.lastTime;
    walk.lastTime = now;
    const float speed = *walk.speed;
    float step = 0;
    switch (walk.rule) {
    case StepRule::Product: step = static_cast<float>(passed * static_cast<double>(speed)); break;
    case StepRule::PositiveProduct:
        step = static_cast<float>(passed * static_cast<double>(speed));
        if (!(step > 0)) return *walk.position == walk.target;
        break;
    case StepRule::FloatTimeClamped: step = std::max(static_cast<float>(passed) * speed, 0.0F); break;
    }
    *walk.position = MoveTowards(*walk.position, walk.target, step);
    return *walk.position == walk.target;
}

} // namespace

SequenceHandle& SequenceHandle::operator=(SequenceHandle&& other) noexcept {
    if (this != &other) {
        Stop();
        state = std::move(other.state);
    }
    return *this;
}

void SequenceHandle::Stop() noexcept {
    if (auto shared = state.lock()) {
        StopSequence(*shared);
    }
    state.reset();
}

bool SequenceHandle::IsRunning() const noexcept {
    auto shared = state.lock();
    return shared && shared->running;
}

FrameCallbackHandle& FrameCallbackHandle::operator=(FrameCallbackHandle&& other) noexcept {
    if (this != &other) {
        Reset();
        state = std::move(other.state);
    }
    return *this;
}

void FrameCallbackHandle::Reset() noexcept {
    if (auto shared = state.lock()) {
        shared->active = false;
        if (!shared->calling) {
            shared->callback = nullptr;
        }
    }
    state.reset();
}

bool FrameCallbackHandle::IsActive() const noexcept {
    auto shared = state.lock();
    return shared && shared->active;
}

Scheduler::Scheduler() {
    sequences.reserve(kReservedSequences);
    callbacks.reserve(kReservedCallbacks);
}

Scheduler::~Scheduler() {
    closing = true;
    StopAll();
    // By index: clearing a callback destroys what it captured, which may add another.
    // NOLINTNEXTLINE(modernize-loop-convert): a range-for would not survive the list growing
    for (std::size_t i = 0; i < callbacks.size(); ++i) {
        callbacks[i]->active = false;
        callbacks[i]->callback = nullptr;
    }
}

void Scheduler::Step(double deltaSeconds) {
    if (!std::isfinite(deltaSeconds) || deltaSeconds < 0) {
        throw std::invalid_argument(
            fmt::format("Scheduler::Step: the delta must be a finite number of seconds >= 0, got {}", deltaSeconds));
    }
    if (stepping) {
        throw std::logic_error("Scheduler::Step was called from inside a step of the same scheduler");
    }
    stepping = true;
    time += deltaSeconds;
    ++frame;

    // Indexes, not iterators: sequences and callbacks may be added while these loops run, and
    // nothing is removed from the lists until both are done. Only the entries there when the step
    // began are visited, each once, so whatever is started, added or made to wait during this
    // step is first due on the next one.
    const std::size_t sequenceCount = sequences.size();
    for (std::size_t i = 0; i < sequenceCount; ++i) {
        detail::SequenceState* state = sequences[i].get();
        if (state->running && IsDue(*state, deltaSeconds)) {
            Resume(*state);
        }
    }

    const std::size_t callbackCount = callbacks.size();
    for (std::size_t i = 0; i < callbackCount; ++i) {
        detail::FrameCallbackState* entry = callbacks[i].get();
        if (!entry->active) {
            continue;
        }
        entry->calling = true;
        try {
            entry->callback(deltaSeconds);
        } catch (...) {
            Log(LogLevel::Error, fmt::format("A per-frame callback was removed after an exception: {}",
                                             Describe(std::current_exception())));
            entry->active = false;
        }
        entry->calling = false;
        if (!entry->active) {
            entry->callback = nullptr;
        }
    }

    std::erase_if(sequences, [](const auto& state) { return !state->running; });
    std::erase_if(callbacks, [](const auto& entry) { return !entry->active; });
    stepping = false;
}

SequenceHandle Scheduler::Start(Sequence sequence) {
    Sequence::Handle coroutine = sequence.Release();
    if (!coroutine || coroutine.done() || closing) {
        if (coroutine) {
            coroutine.destroy();
        }
        return {};
    }
    auto state = std::make_shared<detail::SequenceState>();
    state->root = coroutine;
    state->current = coroutine;
    state->running = true;
    state->clock = &time;
    coroutine.promise().state = state.get();
    sequences.push_back(state);
    Resume(*state);
    return SequenceHandle(state);
}

FrameCallbackHandle Scheduler::AddFrameCallback(std::function<void(double delta)> callback) {
    if (!callback) {
        throw std::invalid_argument("Scheduler::AddFrameCallback: the callback is empty");
    }
    auto entry = std::make_shared<detail::FrameCallbackState>();
    entry->callback = std::move(callback);
    callbacks.push_back(entry);
    return FrameCallbackHandle(entry);
}

void Scheduler::StopAll() noexcept {
    // By index: destroying a frame may start or stop other sequences.
    // NOLINTNEXTLINE(modernize-loop-convert): a range-for would not survive the list growing
    for (std::size_t i = 0; i < sequences.size(); ++i) {
        StopSequence(*sequences[i]);
    }
}

std::size_t Scheduler::RunningSequences() const {
    return static_cast<std::size_t>(
        std::count_if(sequences.begin(), sequences.end(), [](const auto& state) { return state->running; }));
}

bool Scheduler::IsDue(detail::SequenceState& state, double deltaSeconds) {
    switch (state.wait) {
    case detail::WaitKind::Seconds: state.elapsed += deltaSeconds; return state.elapsed + kTimeEpsilon >= state.seconds;
    case detail::WaitKind::Frame: return true;
    case detail::WaitKind::Until: try { return state.until();
        } catch (...) {
            Log(LogLevel::Error, fmt::format("A timed sequence stopped on an exception in its wait condition: {}",
                                             Describe(std::current_exception())));
            StopSequence(state);
            return false;
        }
    case detail::WaitKind::Walk: return WalkStep(state.walk, time);
    case detail::WaitKind::None: break;
    }
    return false;
}

void Scheduler::Resume(detail::SequenceState& state) {
    state.wait = detail::WaitKind::None;
    state.until = nullptr;
    state.resuming = true;
    state.current.resume();
    state.resuming = false;
    Finish(state);
}

void Scheduler::Finish(detail::SequenceState& state) {
    auto root = Sequence::Handle::from_address(state.root.address());
    if (root.done() && root.promise().exception) {
        Log(LogLevel::Error,
            fmt::format("A timed sequence stopped on an exception: {}", Describe(root.promise().exception)));
    }
    if (!state.running || root.done()) {
        DestroyFrames(state);
    }
}

} // namespace engine
