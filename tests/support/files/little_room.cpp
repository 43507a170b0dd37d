#include "little_room.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <new>
#include <thread>

namespace qvx::testing {
namespace {

// How long the child may take: far more than a call in little room needs on a loaded machine under a sanitizer,
// and within a test runner's time-out. A child forked from a program whose other threads held a lock at the fork
// can stop for good, and is then killed rather than waited for without end.
constexpr auto child_bound = std::chrono::seconds(120);
constexpr auto look_interval = std::chrono::milliseconds(20);

// The bytes of address room this process takes now.
std::uint64_t address_room() {
    std::ifstream status("/proc/self/statm");
    std::uint64_t pages = 0;
    status >> pages;
    return pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

int answer_within_little_room(std::uint64_t room, const std::function<bool()>& call) {
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        const rlimit bound{address_room() + room, RLIM_INFINITY};
        setrlimit(RLIMIT_AS, &bound);
        try {
            _exit(call() ? 0 : 1);
        } catch (const std::bad_alloc&) {
            _exit(2);
        }
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + child_bound;
    pid_t ended = 0;
    while ((ended = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(look_interval);
    if (ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return did_not_end;
    }
    if (ended != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace qvx::testing
