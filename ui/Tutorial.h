#pragma once
// The first-run tutorial of the main mine: a chain of steps, each pointing at one button, whose
// progress is the "Tutorial" integer in the store.

#include <cstdint>
#include <string_view>

class Tutorial {
public:
    static constexpr std::string_view key = "Tutorial";

    // Steps 7 and 8 (hiring the elevator and warehouse managers) start while playing, once the
    // player has the cash for them; the mine asks again after every cash change. The steps'
    // arrows and observers come with the tutorial screens; until then the request is only
    // remembered.
    void ActiveStep(std::int32_t step);

    // The step asked to start last, 0 before any.
    std::int32_t LastActivatedStep() const { return lastActivatedStep; }
    // How many times a step was asked to start.
    std::int32_t Activations() const { return activations; }

private:
    std::int32_t lastActivatedStep = 0;
    std::int32_t activations = 0;
};
