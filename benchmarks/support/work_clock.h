#pragma once

#include <chrono>
#include <map>
#include <sys/types.h>

namespace qvx::bench {

/// What the scheduler counted for one thread: nanoseconds it ran, and nanoseconds it stood ready to run with
/// no processor free for it.
struct ThreadTimes {
    long long running = 0;
    long long ready = 0;
};

/// The times of every thread of this process, of every process it started and of the X server of this machine
/// that its DISPLAY names, by thread id: work that draws on a display waits for that server as for a thread of
/// its own.
std::map<pid_t, ThreadTimes> thread_times();

/// Times a piece of work by the wall clock, less the time that its threads, and those of the X server it draws
/// on, waited for a processor: the time the work took as a machine with processors to spare would have taken
/// it. Time spent waiting for a disk, a lock, another thread, a server the process started or the display
/// still counts; only the waits that the rest of a busy machine causes drop out. Where threads stood ready at
/// the same moment their waits overlap, so the figure is never taken below the time the threads ran, nor,
/// where they ran side by side, below the wall time. On a machine with processors to spare it is the wall time.
class WorkClock {
  public:
    WorkClock();
    /// The seconds since the clock was made.
    double seconds() const;

  private:
    std::map<pid_t, ThreadTimes> start_times_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace qvx::bench
