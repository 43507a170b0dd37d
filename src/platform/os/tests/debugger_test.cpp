#include "qvx/os/debugger.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/ptrace.h>
#include <test_child.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "child_helpers.h"

namespace qvx::os {
namespace {

using testing::child_command;
using testing::debugger_attached_code;
using testing::debugger_detached_code;
using testing::file_text;
using testing::fresh_folder;

constexpr int ptrace_refused = 12;
constexpr int exec_failed = 127;

// Runs this test program as a child, traced by this process or not, that does the child task `task`. Gives the
// child's exit code. The child only asks to be traced and starts the program between fork and exec, as a child
// forked from a program with threads may do nothing else safely.
int run_task(bool traced, const std::vector<std::string>& task) {
    std::vector<std::string> command = child_command(task);
    std::vector<std::string> environment = qvx::testing::traced_child_environment();
    const std::vector<char*> argv = qvx::testing::exec_pointers(command);
    const std::vector<char*> envp = qvx::testing::exec_pointers(environment);
    const pid_t child = fork();
    if (child == 0) {
        if (traced && ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            _exit(ptrace_refused);
        execve(argv[0], argv.data(), envp.data());
        _exit(exec_failed);
    }
    return traced ? qvx::testing::traced_exit_code(child, "the child writing debugger output")
                  : qvx::testing::exit_code_of(child, "the child writing debugger output");
}

// A child that writes debugger output with its standard error going to `output`.
int run_child(bool traced, const std::filesystem::path& output) {
    return run_task(traced, {"write-debugger-output", output.string()});
}

TEST(Debugger, WritesNothingWithoutATracer) {
    const auto output = fresh_folder() / "stderr";
    EXPECT_EQ(run_child(false, output), debugger_detached_code);
    EXPECT_EQ(file_text(output), "");
}

TEST(Debugger, WritesToTheTracerWhileOneIsAttached) {
    const auto output = fresh_folder() / "stderr";
    const int code = run_child(true, output);
    if (code == ptrace_refused)
        GTEST_SKIP() << "tracing is not permitted here";
    EXPECT_EQ(code, debugger_attached_code);
    EXPECT_EQ(file_text(output), "for the debugger\n");
}

// Debugger output is a side channel: a standard error whose reader has gone loses it, and the program goes on.
TEST(Debugger, OutputIntoAStandardErrorWhoseReaderHasGoneIsLostAndTheProgramGoesOn) {
    const int code = run_task(true, {"write-debugger-output-without-reader"});
    if (code == ptrace_refused)
        GTEST_SKIP() << "tracing is not permitted here";
    EXPECT_EQ(code, debugger_attached_code);
}

}  // namespace
}  // namespace qvx::os
