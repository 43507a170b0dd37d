/*
 * Checks how child processes are started, watched and waited for. The children are mostly this
 * test program in its child role, which exits with a given code, reports its arguments or
 * environment to a file, or waits for a file to appear. Waits on a child that may take its time
 * run under a watchdog helper.
 */
#include "qvx/os/process.h"

#include <gmock/gmock.h>
#include <signal.h>
#include <watchdog.h>

#include "child_helpers.h"

namespace qvx::os {
namespace {

using testing::child_command;
using testing::file_text;
using testing::fresh_folder;
using testing::touch;

TEST(Process, GivesTheExitCode) {
    // 255 is the largest exit code that the eight bits of a POSIX exit status can carry.
    for (const int code : {0, 1, 7, 255}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(run(child_command({"exit", std::to_string(code)})), code);
    }
}

TEST(Process, PassesArgumentsAsTheyStandWithoutAShell) {
    const auto report = fresh_folder() / "arguments";
    // A shell would split, expand or run most of these. The empty last argument must arrive too:
    // it shows in the report as an empty line.
    const std::vector<std::string> arguments = {"two words", "'quoted'", "$HOME", "a;b|c", "*", "\xC3\xBC", ""};
    auto command = child_command({"report-arguments", report.string()});
    command.insert(command.end(), arguments.begin(), arguments.end());
    ASSERT_EQ(run(command), 0);
    std::string expected;
    for (const auto& argument : arguments)
        expected += argument + "\n";
    EXPECT_EQ(file_text(report), expected);
}

TEST(Process, StartsInTheWorkingFolderWithTheAddedVariables) {
    const auto folder = fresh_folder();
    const auto report = folder / "environment";
    const ProcessOptions options{.working_folder = folder,
                                 .environment = {{"QVX_PROBE", "probe value"}, {"HOME", "/elsewhere"}}};
    // USER is not among the added variables, so the child must inherit it: additions join the
    // parent's environment and do not replace it.
    const std::string user = std::getenv("USER") != nullptr ? std::getenv("USER") : "<unset>";
    ASSERT_EQ(run(child_command({"report-environment", report.string(), "QVX_PROBE", "HOME", "USER"}), options), 0);
    EXPECT_EQ(file_text(report), folder.string() + "\nprobe value\n/elsewhere\n" + user + "\n");
}

TEST(Process, LooksProgramsUpInThePath) {
    EXPECT_EQ(run({"true"}), 0);
}

TEST(Process, ReportsWhatCannotBeStarted) {
    EXPECT_THROW(run({"qvx-no-such-program"}), std::system_error);
    EXPECT_THROW(run({"true"}, {.working_folder = fresh_folder() / "missing"}), std::system_error);
    EXPECT_THROW(run({}), std::invalid_argument);
}

TEST(Process, TellsWhetherTheChildRuns) {
    const auto go = fresh_folder() / "go";
    // The child cannot end before the file "go" exists, so the checks for a running child do not
    // depend on timing.
    Process child = Process::start(child_command({"wait-for", go.string()}));
    EXPECT_TRUE(child.running());
    EXPECT_FALSE(child.exit_code());
    touch(go);
    EXPECT_EQ(qvx::testing::within("the child to end", [&] { return child.wait(); }), 0);
    EXPECT_FALSE(child.running());
    EXPECT_EQ(child.exit_code(), 0);
    // The exit code must be kept after the first wait, since the system hands out a child's status
    // only once.
    EXPECT_EQ(child.wait(), 0);
}

TEST(Process, CountsASignalAsExitCode128AndItsNumber) {
    Process child = Process::start(child_command({"wait-for", (fresh_folder() / "never").string()}));
    kill(child.id(), SIGTERM);
    EXPECT_EQ(qvx::testing::within("the child to end", [&] { return child.wait(); }), 128 + SIGTERM);
}

}  // namespace
}  // namespace qvx::os
