#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <test_child.h>
#include <unistd.h>
#include <watchdog.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// The cases below, a hung case among them, run in a program of their own, started by the test at the end; in
// the program as the test runner starts it, they do nothing.
constexpr const char* cases_variable = "QVX_CASE_WATCHDOG_CASES";

class CaseWatchdogCases : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::getenv(cases_variable) == nullptr) {
            GTEST_SKIP() << "a case that the watchdog's test runs in a program of its own";
        }
    }
};

// Blocks for good in a read of a pipe that nothing writes: a call that no wait of the test can bound.
[[gnu::noinline]] void read_what_nothing_writes() {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    char byte = 0;
    EXPECT_EQ(::read(ends[0], &byte, 1), 1);
}

[[gnu::noinline]] void keep_a_second_thread_waiting() {
    static std::mutex mutex;
    static std::condition_variable never_told;
    std::unique_lock lock(mutex);
    never_told.wait(lock, [] { return false; });
}

TEST_F(CaseWatchdogCases, PassesAtOnce) {
    SUCCEED();
}

// Starts programs that share this one's output and outlive it by far, as an X server of a test does: one as its
// child, one left behind by a script that started it in the background and ended.
void start_long_children() {
    const std::vector<std::string> programs[] = {{"sleep", "120"}, {"sh", "-c", "sleep 120 & exit 0"}};
    for (std::vector<std::string> arguments : programs) {
        std::vector<char*> pointers = qvx::testing::exec_pointers(arguments);
        pid_t child = -1;
        ASSERT_EQ(::posix_spawnp(&child, pointers.front(), nullptr, nullptr, pointers.data(), environ), 0);
    }
}

TEST_F(CaseWatchdogCases, HangsOutsideAnyBoundedWait) {
    start_long_children();
    std::thread second([] {
        pthread_setname_np(pthread_self(), "second waiter");
        keep_a_second_thread_waiting();
    });
    second.detach();
    const qvx::testing::Waiting waiting("a byte from a pipe that nothing writes");
    read_what_nothing_writes();
}

TEST_F(CaseWatchdogCases, ComesAfterTheHungCase) {
    ADD_FAILURE() << "a case ran after the hung one";
}

// Reads `descriptor` to its end, as a test runner reads a test's output; what came until `bound` has passed.
std::string read_to_end(int descriptor, std::chrono::milliseconds bound, bool& ended) {
    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + bound;
    ended = false;
    while (!ended && std::chrono::steady_clock::now() < deadline) {
        pollfd readable{descriptor, POLLIN, 0};
        if (::poll(&readable, 1, 100) <= 0) {
            continue;
        }
        std::array<char, 4096> buffer{};
        const ssize_t got = ::read(descriptor, buffer.data(), buffer.size());
        ended = got <= 0;
        output.append(buffer.data(), got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    return output;
}

// Runs the cases above with `environment` added and gives what they wrote, both streams in one through a pipe,
// and whether that output ended within the test's patience.
std::string output_of_cases(const std::vector<std::string>& environment, int& exit_code, bool& output_ended) {
    int ends[2];
    EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    std::vector<std::string> arguments{"/proc/self/exe", "--gtest_filter=CaseWatchdogCases.*"};
    std::vector<std::string> entries(environment);
    entries.push_back(std::string(cases_variable).append("=1"));
    for (char** entry = environ; *entry != nullptr; ++entry) {
        entries.emplace_back(*entry);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
    pid_t child = -1;
    std::vector<char*> argument_pointers = qvx::testing::exec_pointers(arguments);
    std::vector<char*> environment_pointers = qvx::testing::exec_pointers(entries);
    const int started = ::posix_spawn(&child, argument_pointers.front(), &actions, nullptr, argument_pointers.data(),
                                      environment_pointers.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    EXPECT_EQ(started, 0);
    std::string output = read_to_end(ends[0], qvx::testing::patience, output_ended);
    ::close(ends[0]);
    exit_code = started == 0 ? qvx::testing::exit_code_of(child, "the cases of the case watchdog") : -1;
    return output;
}

// The lines of `output` from the heading of the thread that `heading` names to the next thread's heading.
std::string stack_under(const std::string& output, const std::string& heading) {
    const auto start = output.find(heading);
    if (start == std::string::npos) {
        return {};
    }
    const auto end = output.find("[ WATCHDOG ] thread", start + heading.size());
    return output.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

struct Bound {
    std::string variable;
    std::string said;
};

TEST(CaseWatchdog, NamesAHungCaseWithWhatItWaitedForAndTheStackOfEveryThread) {
    const Bound bounds[] = {
        {"QVX_CASE_BOUND_MS=1000", "longer than its bound of 1000 ms"},
        {"QVX_TEST_TIMEOUT=2", "near its time-out; ending the program"},
    };
    for (const auto& [variable, said] : bounds) {
        SCOPED_TRACE(variable);
        const auto start = std::chrono::steady_clock::now();
        int exit_code = 0;
        bool output_ended = false;
        const std::string output = output_of_cases({variable}, exit_code, output_ended);
        SCOPED_TRACE(output);

        EXPECT_NE(exit_code, 0);
        EXPECT_TRUE(output_ended) << "a child of the hung case held the output open";
        EXPECT_LT(std::chrono::steady_clock::now() - start, qvx::testing::patience) << "the hung case failed fast";
        EXPECT_THAT(output, HasSubstr("[       OK ] CaseWatchdogCases.PassesAtOnce"));
        EXPECT_THAT(output, HasSubstr("[ WATCHDOG ] CaseWatchdogCases.HangsOutsideAnyBoundedWait has run for"));
        EXPECT_THAT(output, HasSubstr(said));
        EXPECT_THAT(output, HasSubstr("for a byte from a pipe that nothing writes, since"));
        EXPECT_THAT(stack_under(output, "(the main thread)"), HasSubstr("read_what_nothing_writes"));
        EXPECT_THAT(stack_under(output, "(the main thread)"), HasSubstr("in the system call read"));
        EXPECT_THAT(stack_under(output, "\"second waiter\""), HasSubstr("keep_a_second_thread_waiting"));
        EXPECT_THAT(output, HasSubstr("[  FAILED  ] CaseWatchdogCases.HangsOutsideAnyBoundedWait ("));
        EXPECT_THAT(output, Not(HasSubstr("a case ran after the hung one")));
    }
}

}  // namespace
