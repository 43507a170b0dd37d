#include "qvx/os/broken_pipe.h"

#include <pthread.h>
#include <time.h>

#include <csignal>
#include <mutex>

namespace qvx::os {

void ignore_broken_pipe() {
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

namespace {

sigset_t broken_pipe_signal() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGPIPE);
    return signals;
}

bool broken_pipe_pending() {
    sigset_t pending;
    sigemptyset(&pending);
    return sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
}

}  // namespace

// The system sends the signal to the thread whose write failed: held off on that thread, it waits there, and is taken
// back before the thread meets signals again.
BrokenPipeHeldOff::BrokenPipeHeldOff() : pending_before_(broken_pipe_pending()) {
    const sigset_t signals = broken_pipe_signal();
    pthread_sigmask(SIG_BLOCK, &signals, &mask_before_);
}

BrokenPipeHeldOff::~BrokenPipeHeldOff() {
    if (!pending_before_) {
        const sigset_t signals = broken_pipe_signal();
        const timespec no_wait{};
        while (sigtimedwait(&signals, nullptr, &no_wait) == SIGPIPE) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &mask_before_, nullptr);
}

}  // namespace qvx::os
