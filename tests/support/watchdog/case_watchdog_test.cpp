#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <spawn.h>
#include <test_child.h>
#include <unistd.h>
#include <watchdog.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

TEST_F(CaseWatchdogCases, HangsOutsideAnyBoundedWait) {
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

// Runs the cases above with `environment` added and gives what they wrote, both streams in one.
std::string output_of_cases(const std::vector<std::string>& environment, int& exit_code) {
    const std::filesystem::path output = std::filesystem::temp_directory_path() / "cases.out";
    std::vector<std::string> arguments{"/proc/self/exe", "--gtest_filter=CaseWatchdogCases.*"};
    std::vector<std::string> entries(environment);
    entries.push_back(std::string(cases_variable).append("=1"));
    for (char** entry = environ; *entry != nullptr; ++entry) {
        entries.emplace_back(*entry);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = -1;
    std::vector<char*> argument_pointers = qvx::testing::exec_pointers(arguments);
    std::vector<char*> environment_pointers = qvx::testing::exec_pointers(entries);
    const int started = ::posix_spawn(&child, argument_pointers.front(), &actions, nullptr, argument_pointers.data(),
                                      environment_pointers.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(started, 0);
    exit_code = started == 0 ? qvx::testing::exit_code_of(child, "the cases of the case watchdog") : -1;
    std::ifstream file(output);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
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
        const std::string output = output_of_cases({variable}, exit_code);
        SCOPED_TRACE(output);

        EXPECT_NE(exit_code, 0);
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
