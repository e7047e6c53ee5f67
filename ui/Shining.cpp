/*
 * Turns elapsed seconds into a sweep position; with the defaults a cycle lasts 1.9 s, so 2.35 s
 * gives 0.5.
 */
#include "ui/Shining.h"

#include <cmath>

float Shining::TimeController(double elapsed) const {
    if (!(shiningTime > 0) || elapsed < 0) return -1;
    const double cycle = static_cast<double>(shiningTime) + kRest;
    const double s = std::fmod(elapsed, cycle);
    if (s >= shiningTime) return -1;
    return static_cast<float>(s / shiningTime);
}
