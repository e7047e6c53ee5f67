#pragma once
// Silences the process's standard error for a moment: SDL's audio and video back-ends print their
// own complaints (no sound card, no Wayland) while they are probed, and the game reports the
// outcome once in its own words instead.

namespace app {

// Points standard error at /dev/null from construction to destruction.
class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved = -1;
};

} // namespace app
