#include "little_room.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <new>

namespace qvx::testing {
namespace {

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
    if (waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace qvx::testing
