// Raises the assertions that the tests compare with their expected reports. Its standard error goes into
// the file named by its first argument; "after" is written there once every assertion has returned.

#include <fcntl.h>
#include <unistd.h>

#include <iostream>

#include "qvx/assert/smart_assert.h"

using qvx::smartassert::makeSmartAssert;

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const int error_file = open(argv[1], O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (error_file < 0 || dup2(error_file, STDERR_FILENO) < 0)
        return 2;
    close(error_file);

    makeSmartAssert("x > 0").setFileContext("/src/a.cpp", 12).debug("bad");
    {
        auto check = makeSmartAssert("w\xc3\xa4rme < 1");
        check.context().addValuePair(L"\u00e4", L"\u00fc\u20ac");
        check.printStreamedValue("count", 3).fatal(L"gro\u00df");
    }
    std::cerr << "after\n";
    return 0;
}
