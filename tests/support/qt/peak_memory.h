#pragma once
// The most memory a test's process has held over a stretch of its work, as the system counts it.

#include <malloc.h>

#include <fstream>
#include <string>

namespace qvx::testing {

/// Whether `peak_memory` tells what the code under test holds. The address sanitizer pads every block and keeps
/// freed ones aside for a while, so under it the figures say more of the sanitizer than of the code.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool peak_memory_tells = false;
#else
inline constexpr bool peak_memory_tells = true;
#endif

/// The most memory the process has held since the last `forget_peak_memory`, in MiB; -1 where the system
/// does not say.
inline long peak_memory() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6)) / 1024;
        }
    }
    return -1;
}

/// Starts a new stretch for `peak_memory`. Memory freed before is given back first, so that a block an earlier
/// case freed is not counted as room the next case did not need.
inline void forget_peak_memory() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace qvx::testing
