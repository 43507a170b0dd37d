#include "child_processes.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace qvx::testing {
namespace {

// The parent of each process, as /proc tells it; the command name in the stat line may hold blanks and
// brackets, so the fields are read after its last ')'.
std::multimap<pid_t, pid_t> children_by_parent() {
    std::multimap<pid_t, pid_t> children;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        char* end = nullptr;
        const long process = std::strtol(name.c_str(), &end, 10);
        if (*end != '\0' || process <= 0) {
            continue;
        }
        std::ifstream stat_file(entry.path() / "stat");
        std::string line;
        std::getline(stat_file, line);
        const auto name_end = line.rfind(')');
        if (name_end == std::string::npos || name_end + 4 >= line.size()) {
            continue;
        }
        // ") S 1234 ...": the state, then the parent.
        const long parent = std::strtol(line.c_str() + name_end + 4, nullptr, 10);
        children.emplace(static_cast<pid_t>(parent), static_cast<pid_t>(process));
    }
    return children;
}

}  // namespace

void keep_left_processes() noexcept {
    // Where the system refuses, left processes go to the first process as before.
    (void)::prctl(PR_SET_CHILD_SUBREAPER, 1);
}

void end_child_processes() noexcept {
    try {
        const auto children = children_by_parent();
        std::vector<pid_t> descendants;
        std::vector<pid_t> parents{::getpid()};
        while (!parents.empty()) {
            const pid_t parent = parents.back();
            parents.pop_back();
            const auto [first, last] = children.equal_range(parent);
            for (auto child = first; child != last; ++child) {
                descendants.push_back(child->second);
                parents.push_back(child->second);
            }
        }
        // All at once, so that none starts another while the others go.
        for (const pid_t process : descendants) {
            ::kill(process, SIGKILL);
        }
    } catch (...) {
        // Without /proc nothing can be found: the program ends as it would have.
    }
}

}  // namespace qvx::testing
