#include "ui/Tutorial.h"

#include <algorithm>

#include "engine/KeyValueStore.h"
#include "services/Tracking.h"

namespace {

bool InRange(std::int32_t step) { return step >= 1 && step <= Tutorial::kLastStep; }

} // namespace

void Tutorial::Begin(engine::KeyValueStore& store_, Hooks hooks_) {
    store = &store_;
    hooks = std::move(hooks_);
    steps = {};
    const std::int32_t t = Step();
    const double cash = hooks.cash ? hooks.cash() : 0;
    // Steps 1 and 2 show until they are done; step 2's target only comes with the first shaft.
    for (const std::int32_t step : {1, 2}) {
        if (t >= step) continue;
        At(step).arrow = true;
        At(step).observing = true;
        Report(step, true);
    }
    // Steps 3 to 6 show only when they are the next one.
    for (std::int32_t step = 3; step <= 6; ++step) {
        if (t != step - 1) continue;
        At(step).arrow = true;
        At(step).observing = true;
    }
    // The managers' steps: their buttons show once reached, their arrows with the cash for a hire.
    for (const std::int32_t step : {7, 8}) {
        if (t >= step) {
            At(step).managerButton = true;
        } else if (t == step - 1 && cash >= kManagerCash) {
            At(step).arrow = true;
            At(step).observing = true;
            At(step).managerButton = true;
            lastActivatedStep = step;
            ++activations;
        }
    }
}

std::int32_t Tutorial::Step() const {
    if (!store) return kLastStep;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(store->GetInt(key, 0), 0, kLastStep));
}

void Tutorial::ActiveStep(std::int32_t step) {
    if (step < 3 || step > kLastStep || !store) return;
    // Only the next step starts, once; the managers' steps want the cash for a hire.
    if (Step() != step - 1 || At(step).observing) return;
    if (step >= 7 && (!hooks.cash || hooks.cash() < kManagerCash)) return;
    StepState& state = At(step);
    state.arrow = true;
    state.observing = true;
    state.clicked = false;
    if (step >= 7) state.managerButton = true;
    lastActivatedStep = step;
    ++activations;
    Report(step, true);
}

void Tutorial::StepDone(std::int32_t step) {
    if (!InRange(step) || !store) return;
    StepState& state = At(step);
    state.arrow = false;
    state.observing = false;
    // The progress never goes back, whatever order the buttons report in.
    if (Step() < step) store->SetInt(key, step);
    Report(step, false);
    switch (step) {
    case 2:
        if (hooks.showOperator) hooks.showOperator();
        break;
    case 3:
        if (hooks.sendTransporters) hooks.sendTransporters();
        break;
    case kLastStep:
        if (hooks.finished) hooks.finished();
        break;
    default: break;
    }
    if (step >= 2 && step <= 5) ActiveStep(step + 1);
}

void Tutorial::Clicked(Target target) {
    const std::int32_t step = static_cast<std::int32_t>(target) + 1;
    if (!InRange(step) || !At(step).observing) return;
    switch (step) {
    case 2:
    case 3:
    case 4:
        // The workers are on their way: the arrow goes, their return completes the step.
        At(step).arrow = false;
        At(step).clicked = true;
        break;
    case 1:
    case 5:
    case 6: StepDone(step); break;
    default: break;
    }
}

void Tutorial::Enabled(Target target) {
    const std::int32_t step = static_cast<std::int32_t>(target) + 1;
    if (step < 2 || step > 4 || !At(step).observing) return;
    StepDone(step);
}

void Tutorial::Hired(Position position) {
    if (position != Position::Elevator || Step() != 6 || !At(7).arrow) return;
    StepDone(7);
}

void Tutorial::Assigned(Position position) {
    if (position != Position::Warehouse || Step() != 7 || !At(8).arrow) return;
    StepDone(8);
}

bool Tutorial::ArrowShown(std::int32_t step) const { return InRange(step) && At(step).arrow; }

std::int32_t Tutorial::ArrowStep() const {
    for (std::int32_t step = 1; step <= kLastStep; ++step)
        if (At(step).arrow) return step;
    return 0;
}

bool Tutorial::ManagerButtonShown(Position position) const {
    if (!store) return true;
    switch (position) {
    case Position::Elevator: return Step() > 6 || At(7).managerButton;
    case Position::Warehouse: return Step() > 7 || At(8).managerButton;
    case Position::MineShaft: return true;
    }
    return true;
}

void Tutorial::Report(std::int32_t step, bool start) const {
    Tracking* tracking = Tracking::instance;
    if (!tracking) return;
    if (start) {
        tracking->Tutorial_Start(step);
    } else {
        tracking->Tutorial_End(step);
    }
}
