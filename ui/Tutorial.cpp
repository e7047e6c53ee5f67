#include "ui/Tutorial.h"

void Tutorial::ActiveStep(std::int32_t step) {
    lastActivatedStep = step;
    ++activations;
}
