#include "work_clock.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace qvx::bench {
namespace {

namespace fs = std::filesystem;

// A thread's line of the scheduler's statistics: nanoseconds run, nanoseconds waited ready, slices.
ThreadTimes read_schedstat(const fs::path& thread) {
    std::ifstream stream(thread / "schedstat");
    ThreadTimes times;
    stream >> times.running >> times.ready;
    return stream ? times : ThreadTimes{};
}

void add_process(pid_t process, std::map<pid_t, ThreadTimes>& times) {
    std::error_code gone;  // a process or thread that ends meanwhile is left out
    for (const auto& thread : fs::directory_iterator("/proc/" + std::to_string(process) + "/task", gone)) {
        const pid_t id = std::stoi(thread.path().filename().string());
        times[id] = read_schedstat(thread.path());
        std::ifstream children(thread.path() / "children");
        for (pid_t child = 0; children >> child;) {
            add_process(child, times);
        }
    }
}

}  // namespace

std::map<pid_t, ThreadTimes> thread_times() {
    std::map<pid_t, ThreadTimes> times;
    add_process(getpid(), times);
    return times;
}

WorkClock::WorkClock() : start_times_(thread_times()), start_(std::chrono::steady_clock::now()) {}

double WorkClock::seconds() const {
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    long long running = 0;
    long long ready = 0;
    // A thread that ended meanwhile took its figures with it, and its waits stay in the time; one that began
    // counts from nothing.
    for (const auto& [id, now] : thread_times()) {
        const auto before = start_times_.find(id);
        const ThreadTimes then = before == start_times_.end() ? ThreadTimes{} : before->second;
        running += now.running - then.running;
        ready += now.ready - then.ready;
    }
    // Threads that stood ready at the same moment waited in parallel, and their waits add up to more than the
    // time lost; the time they ran, or the wall time where they ran side by side, bounds the figure below.
    const double floor = std::min(static_cast<double>(running) * 1e-9, wall);
    return std::max(wall - static_cast<double>(ready) * 1e-9, floor);
}

}  // namespace qvx::bench
