#include "case_watchdog.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "child_processes.h"
#include "thread_stacks.h"
#include "waits.h"

namespace qvx::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Taken as the program's statics are made, before its main.
const Clock::time_point program_start = Clock::now();

// The test runner's time-out where none is given, as the build gives every test that names none.
constexpr long long default_runner_timeout_s = 300;
// The report comes with a sixth of the runner's time-out to spare for writing the stacks and ending the program.
constexpr long long report_sixths = 5;

std::optional<long long> positive_number(const char* variable) {
    const char* text = std::getenv(variable);
    if (text == nullptr || *text == '\0') {
        return std::nullopt;
    }
    char* end = nullptr;
    const long long number = std::strtoll(text, &end, 10);
    return *end == '\0' && number > 0 ? std::optional(number) : std::nullopt;
}

std::string full_name(const ::testing::TestInfo& test) {
    return std::string(test.test_suite_name()) + "." + test.name();
}

long long milliseconds_since(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

void write_waits(std::FILE* out) {
    const auto waits = current_waits();
    if (!waits) {
        std::fprintf(out, "[ WATCHDOG ] what it waits for cannot be read: a thread holds the list\n");
        return;
    }
    if (waits->empty()) {
        std::fprintf(out, "[ WATCHDOG ] it waits for nothing that the test named\n");
    }
    for (const NamedWait& wait : *waits) {
        std::fprintf(out, "[ WATCHDOG ] it waits, in thread %d, for %s, since %lld ms\n", static_cast<int>(wait.thread),
                     wait.what.c_str(), milliseconds_since(wait.since));
    }
}

}  // namespace

CaseWatchdog::CaseWatchdog(std::optional<std::chrono::milliseconds> case_bound, std::chrono::milliseconds program_bound)
    : case_bound_(case_bound), program_bound_(program_bound), report_(::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0)) {
    std::thread([this] { watch(); }).detach();
}

void CaseWatchdog::OnTestStart(const ::testing::TestInfo& test) {
    begin(full_name(test), true);
}

void CaseWatchdog::OnTestEnd(const ::testing::TestInfo& test) {
    begin("the program after the case " + full_name(test), false);
}

void CaseWatchdog::OnTestProgramEnd() {
    begin("the program's end after its cases", false);
}

void CaseWatchdog::begin(std::string name, bool is_case) {
    {
        const std::lock_guard lock(mutex_);
        running_ = Stretch{std::move(name), is_case, Clock::now(), ++stretches_begun_};
    }
    changed_.notify_one();
}

void CaseWatchdog::watch() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!running_) {
            changed_.wait(lock);
            continue;
        }
        // Nothing is allocated here but for the report: the tests that make chosen allocations fail count
        // those of every thread.
        const unsigned long long number = running_->number;
        const bool moved_on =
            changed_.wait_until(lock, report_time(*running_), [&] { return running_->number != number; });
        if (!moved_on) {
            const Stretch running = *running_;
            lock.unlock();
            report(running);
        }
    }
}

Clock::time_point CaseWatchdog::report_time(const Stretch& running) const {
    const Clock::time_point program_end = program_start + program_bound_;
    return case_bound_ && running.is_case ? std::min(program_end, running.start + *case_bound_) : program_end;
}

void CaseWatchdog::report(const Stretch& running) const {
    std::fflush(stdout);
    std::fflush(stderr);
    // The error output as the program began: a death test sends that of its own time elsewhere.
    std::FILE* out = report_ >= 0 ? ::fdopen(report_, "w") : nullptr;
    out = out != nullptr ? out : stderr;
    const long long ran = milliseconds_since(running.start);
    if (running.is_case && case_bound_ && running.start + *case_bound_ <= program_start + program_bound_) {
        std::fprintf(out,
                     "\n[ WATCHDOG ] %s has run for %lld ms, longer than its bound of %lld ms; ending the program\n",
                     running.name.c_str(), ran, static_cast<long long>(case_bound_->count()));
    } else {
        std::fprintf(out,
                     "\n[ WATCHDOG ] %s has run for %lld ms, and the program for %lld ms, near its time-out; "
                     "ending the program\n",
                     running.name.c_str(), ran, milliseconds_since(program_start));
    }
    write_waits(out);
    std::fflush(out);
    write_thread_stacks(out);
    if (running.is_case) {
        std::fprintf(out, "[  FAILED  ] %s (%lld ms): ended by the case watchdog\n", running.name.c_str(),
                     milliseconds_since(running.start));
    }
    std::fflush(out);
    end_child_processes();
    std::_Exit(EXIT_FAILURE);
}

namespace {

// Tells the watchdog GoogleTest's events. GoogleTest deletes its listeners as the program ends, but the watchdog
// watches that end too; and a child that a death test forked, which has no thread of the watchdog's, ends without
// waiting for one.
class WatchdogListener : public ::testing::EmptyTestEventListener {
  public:
    explicit WatchdogListener(CaseWatchdog& watchdog) : watchdog_(watchdog) {}

    void OnTestStart(const ::testing::TestInfo& test) override { watchdog_.OnTestStart(test); }
    void OnTestEnd(const ::testing::TestInfo& test) override { watchdog_.OnTestEnd(test); }
    void OnTestProgramEnd(const ::testing::UnitTest&) override { watchdog_.OnTestProgramEnd(); }

  private:
    CaseWatchdog& watchdog_;
};

}  // namespace

void watch_each_case() {
    prepare_thread_stacks();
    keep_left_processes();
    const long long timeout_s = positive_number("QVX_TEST_TIMEOUT").value_or(default_runner_timeout_s);
    const std::chrono::milliseconds program_bound(timeout_s * 1000 * report_sixths / 6);
    std::optional<std::chrono::milliseconds> case_bound;
    if (const auto bound_ms = positive_number("QVX_CASE_BOUND_MS")) {
        case_bound = std::chrono::milliseconds(*bound_ms);
    }
    static auto* const watchdog = new CaseWatchdog(case_bound, program_bound);
    ::testing::UnitTest::GetInstance()->listeners().Append(new WatchdogListener(*watchdog));
}

}  // namespace qvx::testing
