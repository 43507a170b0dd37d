#pragma once
// The watch over every case of a test program. A case that hangs where no bounded wait of its own can speak (a
// call that blocks, a lock, a loop that never returns to the event loop) would stand until the test runner's
// time-out, which names nothing. The watchdog speaks first: it says which case, what the case waited for
// (`Waiting`, watchdog.h), and where every thread of the program stands, then fails the case by ending the
// program, whose hung case cannot go on. It watches the program between its cases and at its end, after the
// last case, as well: the application object and the libraries it unloads may hang there.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>

namespace qvx::testing {

/// Reports a case still running at its bound, as the header says, told of the cases by GoogleTest's events. A
/// case's report comes at the earlier of `case_bound` after its start, when given, and `program_bound` after the
/// program began; that of the program between its cases or at its end, at `program_bound`. Its thread watches
/// until the process ends, so a watchdog is made once and never destroyed (`watch_each_case` does that).
class CaseWatchdog {
  public:
    CaseWatchdog(std::optional<std::chrono::milliseconds> case_bound, std::chrono::milliseconds program_bound);
    CaseWatchdog(const CaseWatchdog&) = delete;
    CaseWatchdog& operator=(const CaseWatchdog&) = delete;

    void OnTestStart(const ::testing::TestInfo& test);
    void OnTestEnd(const ::testing::TestInfo& test);
    void OnTestProgramEnd();

  private:
    // A case, or the program's time between two cases or after the last.
    struct Stretch {
        std::string name;
        bool is_case;
        std::chrono::steady_clock::time_point start;
        unsigned long long number;
    };

    void begin(std::string name, bool is_case);
    void watch();
    std::chrono::steady_clock::time_point report_time(const Stretch& running) const;
    [[noreturn]] void report(const Stretch& running) const;

    std::optional<std::chrono::milliseconds> case_bound_;
    std::chrono::milliseconds program_bound_;
    // A copy of the error output as the program began, where the report goes.
    int report_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Stretch> running_;
    unsigned long long stretches_begun_ = 0;
};

/// Puts a `CaseWatchdog` over the cases of this program, after GoogleTest has read its switches. The program's
/// bound is five sixths of the test runner's time-out that QVX_TEST_TIMEOUT gives, in seconds (300 without it);
/// QVX_CASE_BOUND_MS gives one case a bound of its own, for a test of the watchdog itself.
void watch_each_case();

}  // namespace qvx::testing
