// Raises the assertions that the tests compare with their expected reports. Its standard error goes into
// the file named by its first argument; "after" is written there once every assertion has returned.
// With "reader-gone" as its second argument, its standard error has lost its reader and only "after" is written;
// with "refused-once", standard error refuses part of one report and takes what follows; with "controls", the
// assertion's texts hold control characters.

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <string>
#include <string_view>

#include "qvx/assert/smart_assert.h"

using qvx::smartassert::makeSmartAssert;

// Standard error becomes a pipe whose reader has gone, as for a program whose output was piped into one that ended;
// "after" then goes to `file`. The signal for a write there ends the program, as it does by default.
bool lose_the_reader_of_standard_error(int file) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0 || close(pipe_ends[0]) != 0 || dup2(pipe_ends[1], STDERR_FILENO) < 0 ||
        dup2(file, STDOUT_FILENO) < 0)
        return false;
    std::signal(SIGPIPE, SIG_DFL);
    return true;
}

// Standard error becomes a pipe that takes no more for a while: a report larger than the pipe holds is refused in
// part, as by a non-blocking output whose reader lags. Then the pipe is emptied, another assertion is raised and the
// program writes a line of its own; what the pipe then holds goes to `file`.
int refuse_a_report_then_take_the_next(int file) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0 || fcntl(pipe_ends[0], F_SETFL, O_NONBLOCK) != 0 ||
        fcntl(pipe_ends[1], F_SETFL, O_NONBLOCK) != 0 || dup2(pipe_ends[1], STDERR_FILENO) < 0)
        return 2;
    const std::string larger_than_the_pipe(1 << 20, 'v');
    makeSmartAssert("x > 0").printValue(larger_than_the_pipe, "v").debug("refused in part");
    char buffer[4096];
    while (read(pipe_ends[0], buffer, sizeof buffer) > 0) {
    }
    makeSmartAssert("y > 0").debug("taken");
    std::cerr << "after\n";
    for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
        if (write(file, buffer, static_cast<std::size_t>(got)) != got)
            return 2;
    return 0;
}

// Texts as a damaged file or a hostile client could hand them over: a terminal's commands to clear the screen
// and set the window title, line breaks and the other line ends.
void raise_one_with_control_characters() {
    auto check = makeSmartAssert("name != \"\x1b[2J\"");
    check.setFileContext("/src/a\nb.cpp", 7);
    check.printValue("/tmp/a\x1b[2J\nb.qdb", "path").printValue("C:\\data\\x.qdb", "w\rx");
    check.context().addValuePair(L"next", L"a\u0085b\u2028c\u2029d");
    check.debug("cannot open \x1b]0;title\x07 file\tnow\x7f");
}

int main(int argc, char** argv) {
    const std::string_view mode = argc == 3 ? argv[2] : "";
    if (argc != 2 && (argc != 3 || (mode != "reader-gone" && mode != "refused-once" && mode != "controls")))
        return 2;
    const int error_file = open(argv[1], O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (error_file < 0)
        return 2;
    if (mode == "refused-once")
        return refuse_a_report_then_take_the_next(error_file);
    if (mode == "controls") {
        if (dup2(error_file, STDERR_FILENO) < 0)
            return 2;
        raise_one_with_control_characters();
        return 0;
    }
    if (argc == 3 ? !lose_the_reader_of_standard_error(error_file) : dup2(error_file, STDERR_FILENO) < 0)
        return 2;
    close(error_file);

    makeSmartAssert("x > 0").setFileContext("/src/a.cpp", 12).debug("bad");
    {
        auto check = makeSmartAssert("w\xc3\xa4rme < 1");
        check.context().addValuePair(L"\u00e4", L"\u00fc\u20ac");
        check.printStreamedValue("count", 3).fatal(L"gro\u00df");
    }
    (argc == 3 ? std::cout : std::cerr) << "after\n";
    return 0;
}
