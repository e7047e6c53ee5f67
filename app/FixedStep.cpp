#include "app/FixedStep.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace app {

FixedStep::FixedStep(double step_, int maxBatch_) : step(step_), maxBatch(maxBatch_) {
    if (!(step > 0) || !std::isfinite(step)) throw std::invalid_argument("FixedStep: the step must be positive");
    if (maxBatch < 1) throw std::invalid_argument("FixedStep: at least one step must be allowed per batch");
}

int FixedStep::Advance(double seconds) {
    if (std::isfinite(seconds) && seconds > 0) owed += seconds;
    // A hair under a whole step still counts as one, so 60 frames of 1/60 s make 60 steps
    // despite rounding.
    const double due = std::floor(owed / step + 1e-9);
    const int steps = static_cast<int>(std::min(due, static_cast<double>(maxBatch)));
    owed = std::max(0.0, owed - steps * step);
    return steps;
}

} // namespace app
