/*
 * Passes control between nested coroutines and records, in the one state they share, what the
 * innermost is waiting for. Awaiting a child hands that state down and makes the child current;
 * the child's end makes its parent current again. Both switches return the next handle from
 * await_suspend, so deep nesting does not grow the stack.
 */
#include "engine/Sequence.h"

#include <cmath>
#include <stdexcept>

namespace engine {

Wait::Wait(double seconds_) : seconds(seconds_) {
    if (std::isnan(seconds)) {
        throw std::invalid_argument("Wait: the number of seconds is NaN");
    }
}

WaitUntil::WaitUntil(std::function<bool()> condition_) : condition(std::move(condition_)) {
    if (!condition) {
        throw std::invalid_argument("WaitUntil: the condition is empty");
    }
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (handle) {
            handle.destroy();
        }
        handle = std::exchange(other.handle, {});
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle) {
        handle.destroy();
    }
}

std::coroutine_handle<> Sequence::ChildAwaiter::await_suspend(Handle parent) const noexcept {
    promise_type& promise = child.promise();
    promise.state = parent.promise().state;
    promise.parent = parent;
    promise.state->current = child;
    return child;
}

void Sequence::ChildAwaiter::await_resume() const {
    // A finished child stays suspended at its end, so its promise can still be read here.
    if (child && child.promise().exception) {
        std::rethrow_exception(child.promise().exception);
    }
}

void Sequence::WaitAwaiter::await_suspend(Handle self) noexcept {
    detail::SequenceState& state = *self.promise().state;
    state.wait = kind;
    state.seconds = seconds;
    state.elapsed = 0;
    // For a wait without a condition this moves in an empty function, dropping the previous one.
    state.until = std::move(until);
}

void Sequence::WalkAwaiter::await_suspend(Handle self) const noexcept {
    detail::SequenceState& state = *self.promise().state;
    state.wait = detail::WaitKind::Walk;
    state.elapsed = 0;
    state.walk.position = walk.position;
    state.walk.target = walk.target;
    state.walk.speed = walk.speed;
    state.walk.rule = walk.rule;
    state.walk.path = nullptr;
    // Counting from the present game time keeps the first step from covering time before the walk
    // began.
    state.walk.lastTime = state.clock != nullptr ? *state.clock : 0;
}

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle self) noexcept {
    promise_type& promise = self.promise();
    if (promise.parent && promise.state != nullptr) {
        promise.state->current = promise.parent;
        return promise.parent;
    }
    // An exception that ended a root stays in its promise, as no parent rethrows it.
    return std::noop_coroutine();
}

} // namespace engine
