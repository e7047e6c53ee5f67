/*
 * The handler only records a signal number in an atomic, and the program polls it with
 * TerminationSignal and acts on it in ordinary code, where more than async-signal-safe calls is
 * allowed.
 */
#include "app/TerminationSignals.h"

#include <atomic>
#include <csignal>

namespace app {

namespace {

std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch a lock-free atomic");

extern "C" void Note(int signal) {
    int none = 0;
    // Succeeds only while the value is 0, so the first signal wins: SIGINT followed by SIGTERM
    // still reads as SIGINT.
    received.compare_exchange_strong(none, signal);
}

} // namespace

void CatchTerminationSignals() {
    // A static local's initializer runs once, even when threads race to it.
    static const bool installed = [] {
        struct sigaction action {};
        action.sa_handler = Note;
        sigemptyset(&action.sa_mask);
        // Lets many interrupted system calls resume instead of failing with EINTR.
        action.sa_flags = SA_RESTART;
        for (int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF})
            sigaction(signal, &action, nullptr);
        // A peer that hangs up on the time server must not end the game.
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, nullptr);
        return true;
    }();
    static_cast<void>(installed);
}

int TerminationSignal() { return received.load(); }

void ForgetTerminationSignal() { received.store(0); }

} // namespace app
