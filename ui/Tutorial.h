#pragma once
// The first-run tutorial of the main mine: a chain of eight steps, each pointing an arrow at one
// button and waiting for the player, whose progress is the "Tutorial" integer in the store (the
// number of the last step done, 0 to 8). It only grows, so an interrupted tutorial resumes at the
// same step after a restart and a finished one never shows again.
//
// The steps teach the mine's chain in the order a player needs it:
//   1 the New Shaft button (clicked)        5 the first shaft's level button (clicked)
//   2 the first shaft's miners (back again) 6 the Upgrade button in its popup (clicked)
//   3 the elevator (back at the top)        7 the elevator's manager (one hired)
//   4 the warehouse (its workers back)      8 the warehouse's manager (one assigned)
// Steps 7 and 8 wait until the player has 160 cash.

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/Enums.h"

namespace engine {
class KeyValueStore;
} // namespace engine

class Tutorial {
public:
    static constexpr std::string_view key = "Tutorial";
    static constexpr std::int32_t kLastStep = 8;
    // What steps 7 and 8 wait for.
    static constexpr double kManagerCash = 160;

    // What a step points at; the mine's buttons tell the tutorial about them.
    enum class Target {
        NewShaft,         // the marker's unlock button
        ShaftMiners,      // the first shaft's appoint button
        Elevator,         // the elevator's appoint button
        Warehouse,        // the warehouse's appoint button
        ShaftLevel,       // the first shaft's level button
        ShaftUpgrade,     // the upgrade button of the shaft's popup
        ElevatorManager,  // the elevator's manager button
        WarehouseManager, // the warehouse's manager button
    };
    static Target TargetOf(std::int32_t step) { return static_cast<Target>(step - 1); }

    // What the steps do to the rest of the mine.
    struct Hooks {
        // The elevator's operator comes out, in the equipped skin (step 2).
        std::function<void()> showOperator;
        // The warehouse gets its transporters (step 3).
        std::function<void()> sendTransporters;
        // The main mine's cash, for steps 7 and 8.
        std::function<double()> cash;
        // The last step is done: what waited for the end of the tutorial shows (the daily gifts).
        std::function<void()> finished = {};
    };

    // The scene starts: every step reads the stored progress once and shows its arrow, or not.
    // Without a Begin the tutorial counts as done (the side mines have none).
    void Begin(engine::KeyValueStore& store, Hooks hooks);

    // The stored progress: the last step done.
    std::int32_t Step() const;
    bool Done() const { return Step() >= kLastStep; }

    // Shows step 3 to 8 and starts watching its target; steps 7 and 8 only with 160 cash and the
    // step before done. Reports the start.
    void ActiveStep(std::int32_t step);
    // Ends a step: the arrow goes, the step is stored, the end is reported, and steps 2 to 5
    // start the next one.
    void StepDone(std::int32_t step);

    // The mine's buttons report here.
    void Clicked(Target target);
    void Enabled(Target target);
    // A manager was hired for, or put to work at, a station.
    void Hired(Position position);
    void Assigned(Position position);

    // Whether a step's arrow shows now.
    bool ArrowShown(std::int32_t step) const;
    // The step whose arrow the window draws, 0 for none: the earliest with its arrow up.
    std::int32_t ArrowStep() const;

    // What the progress gates elsewhere. Other screens ask these rather than read the store.
    bool OperatorShown() const { return Step() > 2; }
    bool TransportersArrived() const { return Step() > 2; }
    // The daily gift's button shows once the whole tutorial is done.
    bool DailyGiftShown() const { return Step() > 7; }
    // Whether the elevator's or warehouse's manager button shows (shafts follow their own rule).
    bool ManagerButtonShown(Position position) const;

    // The step asked to start last, 0 before any.
    std::int32_t LastActivatedStep() const { return lastActivatedStep; }
    // How many times a step was asked to start.
    std::int32_t Activations() const { return activations; }

private:
    struct StepState {
        bool arrow = false;
        bool observing = false;
        // Steps 2 to 4: the click was made, the button's return completes.
        bool clicked = false;
        // Steps 7 and 8: the manager button was shown.
        bool managerButton = false;
    };
    StepState& At(std::int32_t step) { return steps[static_cast<std::size_t>(step)]; }
    const StepState& At(std::int32_t step) const { return steps[static_cast<std::size_t>(step)]; }
    void Report(std::int32_t step, bool start) const;

    engine::KeyValueStore* store = nullptr;
    Hooks hooks;
    std::array<StepState, kLastStep + 1> steps{};
    std::int32_t lastActivatedStep = 0;
    std::int32_t activations = 0;
};
