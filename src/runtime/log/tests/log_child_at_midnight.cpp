// Logs into a rotating log of the chosen name in its first argument (the numbered files of the program where it is
// empty), with a clock of its own that stands a second before midnight (UTC) at the start and moves past midnight
// once the file in its second argument is there. The clock takes the place of the system's for the whole process,
// the logging library included.

#include <dlfcn.h>
#include <sys/time.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>

#include "qvx/log/log.h"

namespace {

// Seconds added to the system's time, set as the program starts.
std::atomic<time_t> shift = 0;

int system_clock_gettime(clockid_t clock, timespec* time) {
    using Function = int (*)(clockid_t, timespec*);
    static const auto function = reinterpret_cast<Function>(::dlsym(RTLD_NEXT, "clock_gettime"));
    return function(clock, time);
}

// A second before the next midnight of the system's time.
time_t shift_to_a_second_before_midnight() {
    constexpr time_t day = 24 * 60 * 60;
    timespec now{};
    system_clock_gettime(CLOCK_REALTIME, &now);
    return (now.tv_sec / day + 1) * day - 1 - now.tv_sec;
}

}  // namespace

extern "C" int clock_gettime(clockid_t clock, timespec* time) {
    const int result = system_clock_gettime(clock, time);
    if (result == 0 && (clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE))
        time->tv_sec += shift;
    return result;
}

extern "C" int gettimeofday(timeval* time, void*) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    time->tv_sec = now.tv_sec;
    time->tv_usec = static_cast<suseconds_t>(now.tv_nsec / 1000);
    return 0;
}

extern "C" time_t time(time_t* result) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (result != nullptr)
        *result = now.tv_sec;
    return now.tv_sec;
}

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    shift = shift_to_a_second_before_midnight();
    if (argv[1][0] != '\0')
        qvx::log::set_log_filename(argv[1]);
    qvx::log::enable_log_rotation();
    QVX_LOG(0) << "before midnight";
    const std::filesystem::path go = argv[2];
    while (!std::filesystem::exists(go))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    shift += 2;
    QVX_LOG(0) << "after midnight";
    QVX_LOG(0) << "after midnight again";
    qvx::log::stop();
    return 0;
}
