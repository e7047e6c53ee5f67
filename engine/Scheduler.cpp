#include "engine/Scheduler.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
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
    if (state.ended != nullptr) *state.ended = true;
    state.current = {};
    state.until = nullptr;
    // Cleared first: the frame's destructors may reach this sequence's handle again.
    if (auto root = std::exchange(state.root, {})) {
        root.destroy();
    }
}

// A sleeping walker stands where its steps so far have brought it.
void SettleWalk(detail::SequenceState& state) noexcept {
    if (!state.sleeping || state.wait != detail::WaitKind::Walk || state.walk.path == nullptr) return;
    const std::uint64_t steps = *state.frameClock - state.sleepFrame;
    if (steps > 0) *state.walk.position = (*state.walk.path)[std::min<std::size_t>(steps, state.walk.path->size()) - 1];
}

void StopSequence(detail::SequenceState& state) noexcept {
    if (!state.running) {
        return;
    }
    state.running = false;
    state.sleeping = false;
    if (state.ended != nullptr) *state.ended = true;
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
        if (shared->running) SettleWalk(*shared);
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
    wakeFrames.reserve(kReservedSequences);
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
    if (sleepers > 0 && deltaSeconds != stepDelta) WakeAll();
    stepDelta = deltaSeconds;
    time += deltaSeconds;
    ++frame;

    // Indexes, not iterators: sequences and callbacks may be added while these loops run, and
    // nothing is removed from the lists until both are done. Only the entries there when the step
    // began are visited, each once, so whatever is started, added or made to wait during this
    // step is first due on the next one.
    // When every sequence sleeps and none is due yet, the whole list would be passed over.
    const std::size_t sequenceCount = frame < quietUntil ? 0 : sequences.size();
    if (sequenceCount > 0) quietUntil = planning ? std::numeric_limits<std::uint64_t>::max() : 0;
    for (std::size_t i = 0; i < sequenceCount; ++i) {
        if (wakeFrames[i] != 0 && wakeFrames[i] != frame) {
            quietUntil = std::min(quietUntil, wakeFrames[i]);
            continue;
        }
        detail::SequenceState* state = sequences[i].get();
        if (!state->running) continue;
        if (state->sleeping) {
            if (state->dueFrame != frame) {
                quietUntil = std::min(quietUntil, state->dueFrame);
                continue;
            }
            // The step that lands on the target, or the frame the wait is over.
            state->sleeping = false;
            --sleepers;
            if (state->wait == detail::WaitKind::Walk) *state->walk.position = state->walk.path->back();
        } else if (!IsDue(*state, deltaSeconds)) {
            quietUntil = 0;
            continue;
        }
        Resume(*state);
        if (planning && state->running) Plan(*state, deltaSeconds);
        wakeFrames[i] = state->sleeping ? state->dueFrame : 0;
        if (state->running) quietUntil = std::min(quietUntil, state->sleeping ? state->dueFrame : 0);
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

    if (anyEnded) {
        anyEnded = false;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < sequences.size(); ++i) {
            if (!sequences[i]->running) continue;
            sequences[kept] = std::move(sequences[i]);
            wakeFrames[kept] = wakeFrames[i];
            ++kept;
        }
        sequences.resize(kept);
        wakeFrames.resize(kept);
    }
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
    state->frameClock = &frame;
    state->ended = &anyEnded;
    coroutine.promise().state = state.get();
    const std::size_t index = sequences.size();
    sequences.push_back(state);
    wakeFrames.push_back(0);
    quietUntil = 0;
    Resume(*state);
    if (planning && stepping && state->running) {
        Plan(*state, stepDelta);
        if (state->sleeping) wakeFrames[index] = state->dueFrame;
    }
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

void Scheduler::PlanAhead(bool on) {
    planning = on;
    if (!on) WakeAll();
}

void Scheduler::Settle() {
    if (sleepers == 0) return;
    for (const auto& state : sequences)
        if (state->running) SettleWalk(*state);
}

void Scheduler::WakeAll() {
    for (const auto& shared : sequences) {
        detail::SequenceState& state = *shared;
        if (!state.sleeping) continue;
        if (state.running) {
            SettleWalk(state);
            const std::uint64_t steps = frame - state.sleepFrame;
            if (state.wait == detail::WaitKind::Seconds) {
                // The same sum, term by term, as checking every frame would have made.
                double elapsed = 0;
                for (std::uint64_t k = 0; k < steps; ++k)
                    elapsed += state.sleepDelta;
                state.elapsed = elapsed;
            }
            // The last step was this frame's, or the walk began in it.
            state.walk.lastTime = time;
        }
        state.sleeping = false;
    }
    std::fill(wakeFrames.begin(), wakeFrames.end(), 0);
    sleepers = 0;
    quietUntil = 0;
}

namespace {

// Longest wait or walk worked out ahead, in frames, and how many different walks are kept.
constexpr std::uint64_t kMaxPlannedFrames = 1'000'000;
constexpr std::size_t kMaxPaths = 4096;

template <typename... T> Scheduler::BitsKey KeyOf(const T&... values) {
    static_assert((sizeof(T) + ...) <= sizeof(Scheduler::BitsKey));
    Scheduler::BitsKey key{};
    auto* bytes = reinterpret_cast<unsigned char*>(key.data());
    ((std::memcpy(bytes, &values, sizeof values), bytes += sizeof values), ...);
    return key;
}

// A walk's step for a frame of `passed` seconds, by its rule.
float StepFor(StepRule rule, double passed, float speed) {
    if (rule == StepRule::FloatTimeClamped) return std::max(static_cast<float>(passed) * speed, 0.0F);
    return static_cast<float>(passed * static_cast<double>(speed));
}

} // namespace

std::size_t Scheduler::BitsKeyHash::operator()(const BitsKey& key) const noexcept {
    std::uint64_t hash = 0x9E3779B97F4A7C15U;
    for (const std::uint64_t word : key)
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDU;
    return static_cast<std::size_t>(hash ^ (hash >> 32));
}

const std::vector<Vector3>* Scheduler::PathOf(Vector3 from, Vector3 to, float step) {
    const BitsKey key = KeyOf(from, to, step);
    if (auto found = paths.find(key); found != paths.end()) return &found->second;
    if (paths.size() >= kMaxPaths) return nullptr;
    std::vector<Vector3> path;
    Vector3 position = from;
    while (!(position == to)) {
        position = MoveTowards(position, to, step);
        path.push_back(position);
        if (path.size() > kMaxPlannedFrames) return nullptr;
    }
    if (path.empty()) return nullptr;
    return &paths.emplace(key, std::move(path)).first->second;
}

void Scheduler::Plan(detail::SequenceState& state, double deltaSeconds) {
    if (!(deltaSeconds > 0) || (sleepers > 0 && deltaSeconds != stepDelta)) return;
    std::uint64_t frames = 0;
    if (state.wait == detail::WaitKind::Seconds) {
        const BitsKey key = KeyOf(state.seconds, deltaSeconds);
        if (auto found = waitFrames.find(key); found != waitFrames.end()) {
            frames = found->second;
        } else {
            double elapsed = 0;
            do {
                elapsed += deltaSeconds;
                ++frames;
                if (frames > kMaxPlannedFrames) return;
            } while (!(elapsed + kTimeEpsilon >= state.seconds));
            if (waitFrames.size() < kMaxPaths) waitFrames.emplace(key, frames);
        }
    } else if (state.wait == detail::WaitKind::Walk) {
        detail::WalkState& walk = state.walk;
        const float step = StepFor(walk.rule, deltaSeconds, *walk.speed);
        if (!(step > 0)) return;
        const std::vector<Vector3>* path = PathOf(*walk.position, walk.target, step);
        if (path == nullptr) return;
        // A frame's time is the difference of two sums of deltas, off from the delta by rounding
        // that grows with the game time; worked out ahead only when no such error up to the walk's
        // end can change the float step.
        const double end = time + deltaSeconds * static_cast<double>(path->size() + 2);
        const double error = std::ldexp(end + deltaSeconds, -49);
        if (StepFor(walk.rule, deltaSeconds - error, *walk.speed) != step ||
            StepFor(walk.rule, deltaSeconds + error, *walk.speed) != step)
            return;
        walk.path = path;
        frames = path->size();
    } else {
        return;
    }
    state.sleeping = true;
    state.sleepFrame = frame;
    state.dueFrame = frame + frames;
    state.sleepDelta = deltaSeconds;
    ++sleepers;
}

bool Scheduler::IsDue(detail::SequenceState& state, double deltaSeconds) const {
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
