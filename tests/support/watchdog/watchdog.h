#pragma once
// A bound for the waits of a test that the test cannot bound itself: a call that blocks, or an event loop
// that the code under test runs. When the bound has passed, the program ends with a message naming what it
// waited for, instead of hanging until the test runner's time-out.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "child_processes.h"

namespace qvx::testing {

using namespace std::chrono_literals;

/// How long a test waits for a window, a page or a process before it gives up: long enough for a machine
/// that is busy with a parallel build and a sanitizer, short enough to fail within the runner's time-out.
constexpr std::chrono::milliseconds patience = 30s;

/// Names, while it lives, what the thread that made it waits for: the case watchdog (case_watchdog.h) says it
/// when the case outlives its bound, beside where every thread stands. Every bounded wait of the tests makes one.
class Waiting {
  public:
    explicit Waiting(std::string what);
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;
    ~Waiting();

  private:
    unsigned long long id_;
};

/// Ends the test program with a message naming `what` when it is still alive `bound` after it was made:
/// for waits that the test cannot bound itself, such as a modal dialog's own event loop or a call that
/// blocks. Destroyed in time, it does nothing.
class Watchdog {
  public:
    Watchdog(std::string what, std::chrono::milliseconds bound)
        : what_(std::move(what)), waiting_(what_), bound_(bound), thread_([this] { watch(); }) {}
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
        end_child_processes();
        std::_Exit(EXIT_FAILURE);
    }

    std::string what_;
    Waiting waiting_;
    std::chrono::milliseconds bound_;
    std::mutex mutex_;
    std::condition_variable woken_;
    bool done_ = false;
    std::thread thread_;
};

/// Runs `wait`, a call that blocks until something outside the test happens, such as a child process
/// ending, and gives its result; ends the program with a message naming `what` when it outlives `bound`.
template <class Wait>
auto within(const std::string& what, Wait&& wait, std::chrono::milliseconds bound = patience) {
    const Watchdog watchdog(what, bound);
    return std::forward<Wait>(wait)();
}

}  // namespace qvx::testing
