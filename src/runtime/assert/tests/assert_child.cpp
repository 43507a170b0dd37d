// Raises the assertions that the tests compare with their expected reports. Its standard error goes into
// the file named by its first argument; "after" is written there once every assertion has returned.
// With "reader-gone" as its second argument, its standard error has lost its reader and only "after" is written.

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <iostream>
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

int main(int argc, char** argv) {
    if (argc != 2 && (argc != 3 || std::string_view(argv[2]) != "reader-gone"))
        return 2;
    const int error_file = open(argv[1], O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (error_file < 0)
        return 2;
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
