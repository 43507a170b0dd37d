#pragma once
// What the threads of a test program wait for now, as the `Waiting` objects of watchdog.h name it.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace qvx::testing {

struct NamedWait {
    std::string what;
    pid_t thread;
    std::chrono::steady_clock::time_point since;
};

/// The waits that live now, the oldest first; nothing when the list cannot be had within a second, as when a
/// thread stopped for good while it changed the list.
std::optional<std::vector<NamedWait>> current_waits();

}  // namespace qvx::testing
