#include "qvx/os/debugger.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include "child_helpers.h"

namespace qvx::os {
namespace {

using testing::file_text;
using testing::fresh_folder;

constexpr int attached_code = 10;
constexpr int detached_code = 11;
constexpr int ptrace_refused = 12;

// Runs a forked child, traced by this process or not, that writes debugger output with its standard error
// going to `output`. Gives the child's exit code.
int run_child(bool traced, const std::filesystem::path& output) {
    const pid_t child = fork();
    if (child == 0) {
        if (traced && ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            _exit(ptrace_refused);
        const int file = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(file, STDERR_FILENO);
        write_debugger_output("for the debugger\n");
        _exit(debugger_attached() ? attached_code : detached_code);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Debugger, WritesNothingWithoutATracer) {
    const auto output = fresh_folder() / "stderr";
    EXPECT_EQ(run_child(false, output), detached_code);
    EXPECT_EQ(file_text(output), "");
}

TEST(Debugger, WritesToTheTracerWhileOneIsAttached) {
    const auto output = fresh_folder() / "stderr";
    const int code = run_child(true, output);
    if (code == ptrace_refused)
        GTEST_SKIP() << "tracing is not permitted here";
    EXPECT_EQ(code, attached_code);
    EXPECT_EQ(file_text(output), "for the debugger\n");
}

}  // namespace
}  // namespace qvx::os
