#pragma once
// The 60 Hz game clock of the window: real time comes in as it passes, whole game steps go out.

namespace app {

// Counts the fixed steps owed for the real time that passed. Every step is run: a slow frame or a
// fast-forward runs more steps before the next drawing, never longer ones and never fewer.
class FixedStep {
public:
    // `step` seconds per game step; `maxBatch` steps at most between two drawings, so a long
    // catch-up keeps the window responsive (the rest stays owed).
    explicit FixedStep(double step = 1.0 / 60.0, int maxBatch = 600);

    // Adds `seconds` of real time (negative or non-finite amounts count as none) and returns how
    // many steps to run now.
    int Advance(double seconds);
    // Forgets the time owed, after the game was away in the background.
    void Reset() { owed = 0; }

    double Step() const { return step; }
    // Real time owed and not yet stepped.
    double Owed() const { return owed; }

private:
    double step;
    int maxBatch;
    double owed = 0;
};

} // namespace app
