/*
 * Keeps the program-wide list of live waits: making a `Waiting` adds an entry under the mutex,
 * destroying it removes that entry, and `current_waits` copies the list out for a report.
 */
#include "waits.h"

#include <sys/syscall.h>
#include <unistd.h>
#include <watchdog.h>

#include <map>
#include <mutex>

namespace qvx::testing {
namespace {

using namespace std::chrono_literals;

struct Waits {
    std::timed_mutex mutex;
    unsigned long long next_id = 0;
    std::map<unsigned long long, NamedWait> by_id;
};

// Made on first use and never destroyed: a thread may still wait while the program ends.
Waits& waits() {
    static auto* const all = new Waits;
    return *all;
}

}  // namespace

Waiting::Waiting(std::string what) {
    Waits& all = waits();
    const std::lock_guard lock(all.mutex);
    // Ids only grow, and the id and the start time are taken under one lock, so walking the map by
    // key gives the oldest wait first.
    id_ = all.next_id++;
    all.by_id.emplace(
        id_, NamedWait{std::move(what), static_cast<pid_t>(::syscall(SYS_gettid)), std::chrono::steady_clock::now()});
}

Waiting::~Waiting() {
    Waits& all = waits();
    const std::lock_guard lock(all.mutex);
    all.by_id.erase(id_);
}

std::optional<std::vector<NamedWait>> current_waits() {
    Waits& all = waits();
    const std::unique_lock lock(all.mutex, 1s);
    if (!lock.owns_lock()) {
        return std::nullopt;
    }
    std::vector<NamedWait> now;
    for (const auto& [id, wait] : all.by_id) {
        // Copied, because an entry may be erased as soon as the lock is released.
        now.push_back(wait);
    }
    return now;
}

}  // namespace qvx::testing
