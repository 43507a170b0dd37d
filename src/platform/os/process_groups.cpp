#include "qvx/os/process.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <atomic>
#include <cstdlib>
#include <mutex>

namespace qvx::os {
namespace {

// Signals that end the program, after which nothing of its own would end the groups it started.
constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// A signal handler may neither lock nor allocate, so the kept leaders are slots of atomics; 0 is a free slot.
std::array<std::atomic<pid_t>, process_groups_kept> kept_leaders{};

void end_kept_groups() noexcept {
    for (auto& leader : kept_leaders) {
        const pid_t group = leader.load();
        if (group > 0)
            ::kill(-group, SIGKILL);
    }
}

// Runs with the signal's default disposition back in place (SA_RESETHAND), so the signal raised again, or the
// fault met again on return, ends the program as it would have without this handler.
void end_groups_and_go_on(int signal) {
    const int saved_errno = errno;
    end_kept_groups();
    ::raise(signal);
    errno = saved_errno;
}

void handle_where_default(int signal) noexcept {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
        (current.sa_flags & SA_SIGINFO) != 0)
        return;
    struct sigaction ending {};
    ending.sa_handler = end_groups_and_go_on;
    sigemptyset(&ending.sa_mask);
    ending.sa_flags = SA_RESETHAND | SA_NODEFER;
    ::sigaction(signal, &ending, nullptr);
}

void install_endings() noexcept {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const int signal : ending_signals)
            handle_where_default(signal);
        std::atexit(end_kept_groups);
    });
}

}  // namespace

void lead_own_process_group() noexcept {
    ::setpgid(0, 0);
}

void kill_process_group(pid_t leader) noexcept {
    if (leader > 0)
        ::kill(-leader, SIGKILL);
}

bool end_process_group_with_program(pid_t leader) noexcept {
    if (leader <= 0)
        return false;
    install_endings();
    for (auto& slot : kept_leaders) {
        pid_t free_slot = 0;
        if (slot.compare_exchange_strong(free_slot, leader))
            return true;
    }
    return false;
}

void forget_process_group(pid_t leader) noexcept {
    if (leader <= 0)
        return;
    for (auto& slot : kept_leaders) {
        pid_t kept = leader;
        if (slot.compare_exchange_strong(kept, 0))
            return;
    }
}

}  // namespace qvx::os
