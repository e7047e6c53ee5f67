#pragma once
// The signals that end a program from outside (a closed terminal, Ctrl-C, Ctrl-\, kill, a timer)
// ask the game to close as the window's close button does, so it stores itself first.

namespace app {

// Installs the handlers, once; later calls do nothing.
void CatchTerminationSignals();
// The number of the first such signal since the handlers were installed, or 0.
int TerminationSignal();
// Forgets the signal received, so a program that handled it may run a game loop again.
void ForgetTerminationSignal();

} // namespace app
