#pragma once
// Work of a test that must run in another process. A test never forks to do it: a child forked from a program
// whose other threads are busy (a sanitizer's, Qt's, a server's) inherits the locks they held at the fork, and
// hangs for good on the first of them it takes, in the allocator, the C library or Qt. The test starts its own
// program again instead, running only itself, and the copy, seeing `child_arguments()`, does the child's work
// and ends there.
//
//     if (const auto arguments = qvx::testing::child_arguments()) {
//         _exit(work_of_the_child(arguments->at(0)));
//     }
//     const pid_t child = qvx::testing::start_child({path.string()});

#include <sys/types.h>
#include <watchdog.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace qvx::testing {

/// In the copy of the test program that `start_child` started for the running test: the arguments that the
/// parent gave. Nothing in the program as the test runner started it.
std::optional<std::vector<std::string>> child_arguments();

/// Starts this test program again, running only the current test, with `arguments` for its
/// `child_arguments()`; gives the child's process id, or -1 after a test failure naming the reason. The child
/// inherits the open descriptors that are not marked close-on-exec, under the same numbers.
pid_t start_child(const std::vector<std::string>& arguments);

/// The command that runs the current test alone, as `start_child` does, for a caller that must run it itself
/// (from a forked child that first asks to be traced, say), with the environment entries to add for it.
struct ChildCommand {
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
};
ChildCommand child_command(const std::vector<std::string>& arguments);

/// `texts` as the null-ended array of pointers that exec and posix_spawn take; valid while `texts` lives unchanged.
std::vector<char*> exec_pointers(std::vector<std::string>& texts);

/// This program's environment for a child that is to run traced, with `entries` ("NAME=value") in place of
/// those of the same names, and the sanitizers' leak checker, which cannot work in a traced process, turned off.
std::vector<std::string> traced_child_environment(const std::vector<std::string>& entries = {});

/// Lets `child`, which asked to be traced by this process, go on at each of its stops until it ends, and gives
/// its exit code, or -1 when a signal ended it; ends the test program with a message naming `what` when the
/// child outlives `bound`.
int traced_exit_code(pid_t child, const std::string& what, std::chrono::milliseconds bound = patience);

/// Waits for `child` to end, and gives its exit code, or -1 when a signal ended it; ends the test program
/// with a message naming `what` when the child outlives `bound`.
int exit_code_of(pid_t child, const std::string& what, std::chrono::milliseconds bound = patience);

/// Waits for `child` to end, and tells whether `signal` ended it; bounded as `exit_code_of`.
bool ended_by(pid_t child, int signal, const std::string& what, std::chrono::milliseconds bound = patience);

}  // namespace qvx::testing
