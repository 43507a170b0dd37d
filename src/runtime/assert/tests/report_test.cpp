// What a program writes to standard error for its failed checks.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "qvx/os/process.h"

namespace {

namespace fs = std::filesystem;

const std::string equals_rule(79, '=');
const std::string dashes_rule(79, '-');

std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(AssertionReport, GoesToStandardErrorAsUtf8AndTheProgramContinues) {
    const fs::path error_file = fs::path(std::getenv("TEMP")) / "assert-stderr.txt";
    ASSERT_EQ(qvx::os::run({QVX_ASSERT_CHILD, error_file.string()}), 0);

    const std::string expected = equals_rule + "\n" + "DEBUG LEVEL ASSERTION FAILED:\n" + dashes_rule + "\n" +
                                 "Expression : x > 0\n"
                                 "File       : /src/a.cpp @ 12\n"
                                 "Debug      : bad\n" +
                                 equals_rule + "\n" + equals_rule + "\n" + "FATAL LEVEL ASSERTION FAILED:\n" +
                                 dashes_rule + "\n" +
                                 "Expression : w\xc3\xa4rme < 1\n"
                                 "Fatal      : gro\xc3\x9f\n"
                                 "     count = '3'\n"
                                 "     \xc3\xa4 = '\xc3\xbc\xe2\x82\xac'\n" +
                                 equals_rule + "\n" + "after\n";
    EXPECT_EQ(read_file(error_file), expected);
}

// A file name or value from outside never sends the terminal that shows the report a command, nor starts a line
// of its own; a backslash in it stays as it is.
TEST(AssertionReport, WritesControlCharactersInItsTextsAsEscapes) {
    const fs::path error_file = fs::path(std::getenv("TEMP")) / "assert-controls.txt";
    ASSERT_EQ(qvx::os::run({QVX_ASSERT_CHILD, error_file.string(), "controls"}), 0);

    const std::string expected = equals_rule + "\n" + "DEBUG LEVEL ASSERTION FAILED:\n" + dashes_rule + "\n" +
                                 "Expression : name != \"\\x1b[2J\"\n"
                                 "File       : /src/a\\nb.cpp @ 7\n"
                                 "Debug      : cannot open \\x1b]0;title\\x07 file\\tnow\\x7f\n"
                                 "     next = 'a\\u0085b\\u2028c\\u2029d'\n"
                                 "     path = '/tmp/a\\x1b[2J\\nb.qdb'\n"
                                 "     w\\rx = 'C:\\data\\x.qdb'\n" +
                                 equals_rule + "\n";
    EXPECT_EQ(read_file(error_file), expected);
}

// A program's standard error may be a pipe into another program that has ended: a report there is lost, and the
// program goes on all the same.
TEST(AssertionReport, IntoAStandardErrorWhoseReaderHasGoneIsLostAndTheProgramContinues) {
    const fs::path after_file = fs::path(std::getenv("TEMP")) / "assert-after.txt";
    EXPECT_EQ(qvx::os::run({QVX_ASSERT_CHILD, after_file.string(), "reader-gone"}), 0);
    EXPECT_EQ(read_file(after_file), "after\n");
}

// Standard error that refused part of a report (a non-blocking pipe whose reader lagged) takes the next report and
// the program's own lines once it has room again.
TEST(AssertionReport, AfterAReportThatStandardErrorRefusedInPartTheNextOneAndTheProgramsOwnLinesGetThrough) {
    const fs::path output_file = fs::path(std::getenv("TEMP")) / "assert-refused-once.txt";
    EXPECT_EQ(qvx::os::run({QVX_ASSERT_CHILD, output_file.string(), "refused-once"}), 0);
    const std::string output = read_file(output_file);
    EXPECT_NE(output.find("Expression : y > 0\nDebug      : taken\n"), std::string::npos) << output;
    EXPECT_TRUE(output.ends_with("after\n")) << output;
}

}  // namespace
