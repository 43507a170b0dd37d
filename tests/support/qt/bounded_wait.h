#pragma once
// Waits of the tests that drive windows, web pages and processes. Every wait has a bound and, when it gives
// up, says what it waited for, so that a test on a busy machine fails with a reason instead of hanging
// until the test runner's time-out.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace qvx::testing {

using namespace std::chrono_literals;

/// How long a test waits for a window, a page or a process before it gives up: long enough for a machine
/// that is busy with a parallel build and a sanitizer, short enough to fail within the runner's time-out.
constexpr std::chrono::milliseconds patience = 30s;

/// Runs the event loop until `condition` holds; fails, naming `what`, once `bound` has passed.
inline ::testing::AssertionResult wait_for(const std::string& what, const std::function<bool()>& condition,
                                           std::chrono::milliseconds bound = patience) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > bound.count()) {
            return ::testing::AssertionFailure() << "gave up after " << clock.elapsed() << " ms waiting for " << what;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // A condition that asks a page or a process again is not asked in a busy loop.
        std::this_thread::sleep_for(10ms);
    }
    return ::testing::AssertionSuccess();
}

/// Lets the event loop run for `span`, as before a screenshot, so that what was shown has been painted.
inline void let_events_run(std::chrono::milliseconds span) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < span.count()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

/// Waits for a started process to end; fails, naming `what`, when it does not end within `bound` or
/// ends with a status other than 0.
inline ::testing::AssertionResult finishes(QProcess& process, const std::string& what,
                                           std::chrono::milliseconds bound = patience) {
    if (!process.waitForFinished(static_cast<int>(bound.count()))) {
        process.kill();
        process.waitForFinished(static_cast<int>(std::chrono::milliseconds(5s).count()));
        return ::testing::AssertionFailure() << "gave up after " << bound.count() << " ms waiting for " << what
                                             << " to end: " << process.errorString().toStdString();
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return ::testing::AssertionFailure() << what << " ended with status " << process.exitCode() << ": "
                                             << process.readAllStandardError().toStdString();
    }
    return ::testing::AssertionSuccess();
}

/// Ends the test program with a message naming `what` when it is still alive `bound` after it was made:
/// for waits that the test cannot bound itself, such as a modal dialog's own event loop or a call that
/// blocks. Destroyed in time, it does nothing.
class Watchdog {
  public:
    Watchdog(std::string what, std::chrono::milliseconds bound)
        : what_(std::move(what)), bound_(bound), thread_([this] { watch(); }) {}
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
    ~Watchdog() {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        woken_.notify_one();
        thread_.join();
    }

  private:
    void watch() {
        std::unique_lock lock(mutex_);
        if (woken_.wait_for(lock, bound_, [this] { return done_; })) {
            return;
        }
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::fprintf(stderr, "%s: gave up after %lld ms waiting for %s\n",
                     test != nullptr ? test->name() : "the test program", static_cast<long long>(bound_.count()),
                     what_.c_str());
        std::fflush(stderr);
        std::fflush(stdout);
        std::_Exit(EXIT_FAILURE);
    }

    std::string what_;
    std::chrono::milliseconds bound_;
    std::mutex mutex_;
    std::condition_variable woken_;
    bool done_ = false;
    std::thread thread_;
};

}  // namespace qvx::testing
