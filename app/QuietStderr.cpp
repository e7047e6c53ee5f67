/*
 * Swaps the process's descriptor 2 itself, so text that C libraries print is silenced too, and
 * restores it from the duplicate kept in `saved`.
 */
#include "app/QuietStderr.h"

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace app {

QuietStderr::QuietStderr() {
    // Text already buffered still goes to the real standard error.
    std::fflush(stderr);
    saved = dup(STDERR_FILENO);
    const int devnull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && devnull >= 0) dup2(devnull, STDERR_FILENO);
    if (devnull >= 0) close(devnull);
}

QuietStderr::~QuietStderr() {
    std::fflush(stderr);
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
}

} // namespace app
