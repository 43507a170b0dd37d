/*
 * Checks the report text, the ignore rules, the handlers and the one-shot cancel of failed
 * assertions from inside one process. The report leaves from the destructor of SmartAssert, so a
 * test either ends a temporary at its semicolon and then reads the captured std::cerr, or inspects
 * context() while the object lives. Handlers, ignore rules and the cancel flag are static and
 * outlast the test that sets them. New tests therefore need file names and levels that no other
 * test relies on.
 */
#include "qvx/assert/smart_assert.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iostream>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using qvx::smartassert::AssertionLevel;
using qvx::smartassert::SmartAssert;
using qvx::smartassert::SmartAssertContext;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;

// With its line break a rule takes 80 characters, an offset that NamesEachLevel counts on.
const std::wstring equals_rule(79, L'=');
const std::wstring dashes_rule(79, L'-');

std::wstring report_of(const SmartAssertContext& context) {
    std::wostringstream report;
    context.toStream(report);
    return report.str();
}

// Collects what is written to std::cerr while it lives.
class CapturedStandardError {
  public:
    // captured_ has to stay declared before previous_: members are built in that order, and the
    // buffer must exist before std::cerr is pointed at it.
    CapturedStandardError() : previous_(std::cerr.rdbuf(captured_.rdbuf())) {}
    // Runs before captured_ is destroyed, so std::cerr is never left with a dead buffer.
    ~CapturedStandardError() { std::cerr.rdbuf(previous_); }
    std::string text() const { return captured_.str(); }

  private:
    std::ostringstream captured_;
    std::streambuf* previous_;
};

// Levels past the four named ones have no level word, so tests that register handlers for one level each
// use a level of their own and leave the named levels reporting by default.
AssertionLevel unnamed_level(int offset) {
    return AssertionLevel(100 + offset);
}

TEST(AssertionReport, ShowsExpressionFileMessagesAndValuesInFrames) {
    // Declared ahead of check so that it is destroyed after it; the report from check's destructor
    // then still lands in the capture.
    const CapturedStandardError report;
    SmartAssert check(std::string("x > 0"));
    check.setFileContext("C:\\src\\a", 12).debug("bad");
    EXPECT_EQ(report_of(check.context()), equals_rule + L"\nDEBUG LEVEL ASSERTION FAILED:\n" + dashes_rule +
                                              L"\nExpression : x > 0\nFile       : C:\\src\\a @ 12\n"
                                              L"Debug      : bad\n" +
                                              equals_rule + L"\n");
}

// Digits grouped in threes, as many users' locales write numbers.
struct ThousandsGrouped : std::numpunct<wchar_t> {
    wchar_t do_thousands_sep() const override { return L','; }
    // The character with value 3 is a group size, not the digit, and the last size repeats: 12345
    // would come out as 12,345.
    std::string do_grouping() const override { return "\3"; }
};

// A program that made a grouping locale its own, or a caller's stream that has one, still reads the line as written.
TEST(AssertionReport, WritesTheLinesNumberWithoutGroupingInAnyLocale) {
    // The locale owns the facet and deletes it with its last copy, so the bare new needs no
    // delete.
    const std::locale grouped(std::locale::classic(), new ThousandsGrouped);
    // Streams take the global locale when they are built, so this has to come before the assertion
    // whose destructor creates the report's stream.
    const std::locale before = std::locale::global(grouped);
    std::string default_report;
    {
        const CapturedStandardError report;
        SmartAssert(std::string("x > 0")).setFileContext("/src/a.cpp", 12345).debug("bad");
        default_report = report.text();
    }
    // Restored before anything is checked, so later tests, and the second half of this one, run
    // without grouping.
    std::locale::global(before);
    EXPECT_THAT(default_report, HasSubstr("File       : /src/a.cpp @ 12345\n"));

    SmartAssertContext context(std::string("x > 0"));
    context.setFileName("/src/a.cpp");
    context.setFileLine(12345);
    std::wostringstream callers_stream;
    // Only this stream groups digits now, which separates a caller's locale from the global one
    // tested above.
    callers_stream.imbue(grouped);
    context.toStream(callers_stream);
    EXPECT_THAT(callers_stream.str(), HasSubstr(L"File       : /src/a.cpp @ 12345\n"));
}

TEST(AssertionReport, LeavesOutTheFileLineWithoutAFile) {
    const SmartAssertContext context(L"p != nullptr");
    // No level was set here, so the DEBUG heading also pins the level a context starts with.
    EXPECT_EQ(report_of(context), equals_rule + L"\nDEBUG LEVEL ASSERTION FAILED:\n" + dashes_rule +
                                      L"\nExpression : p != nullptr\n" + equals_rule + L"\n");
}

TEST(AssertionReport, NamesEachLevel) {
    const struct {
        AssertionLevel level;
        const wchar_t* heading;
    } cases[] = {
        {AssertionLevel::warning, L"WARNING LEVEL ASSERTION FAILED:"},
        {AssertionLevel::debug, L"DEBUG LEVEL ASSERTION FAILED:"},
        {AssertionLevel::error, L"ERROR LEVEL ASSERTION FAILED:"},
        {AssertionLevel::fatal, L"FATAL LEVEL ASSERTION FAILED:"},
        {AssertionLevel(7), L"ASSERTION FAILED:"},
    };
    for (const auto& [level, heading] : cases) {
        SmartAssertContext context("e");
        context.setLevel(level);
        // Offset 80 skips the 79 signs and their line break. The one character past the heading
        // must be the line break, so nothing may follow it: for DEBUG, 29 characters plus 1 are
        // compared.
        EXPECT_EQ(report_of(context).substr(80, std::wstring(heading).size() + 1), heading + std::wstring(L"\n"));
    }
}

TEST(AssertionReport, SetsLevelAndPrefixForEachMessageKind) {
    const CapturedStandardError report;
    SmartAssert check(std::string("e"));
    // msg adds its line without touching the level, while each of the four calls below replaces
    // the level. The messages pile up in call order and the last call, debug, decides the level.
    check.msg("m");
    check.warning("w");
    check.error(L"r");
    check.fatal("");
    check.debug(L"d");
    EXPECT_EQ(check.context().getLevel(), AssertionLevel::debug);
    EXPECT_THAT(check.context().getMessages(), ElementsAre(L"Message    : m", L"Warning    : w", L"Error      : r",
                                                           L"Fatal      : ", L"Debug      : d"));
}

TEST(AssertionContext, KeepsOneValuePerNameInNameOrder) {
    SmartAssertContext context("e");
    context.addValuePair(L"b", L"1");
    context.addValuePair(L"a", L"2");
    // Replaces the value stored for b, so 3 is expected and 1 is gone.
    context.addValuePair(L"b", L"3");
    context.addValuePair(std::string("c\xc3\xa4"), std::string("\xe2\x82\xac"));
    context.addValuePair(L"", L"dropped");
    context.addMessage(L"");
    EXPECT_THAT(context.getValuePairs(), ElementsAre(Pair(L"a", L"2"), Pair(L"b", L"3"), Pair(L"c\u00e4", L"\u20ac")));
    EXPECT_TRUE(context.getMessages().empty());
}

TEST(AssertionContext, StreamsValuesAndNamedTexts) {
    const CapturedStandardError report;
    SmartAssert check(std::string("e"));
    check.printStreamedValue("ratio", 0.5).printStreamedValue("rows", std::size_t{12});
    check.printStreamedValue("type", "double").printValue("7", "id").printValue("8", L"key");
    // The pairs come back sorted by name, not in call order: id was added fourth but stands first.
    EXPECT_THAT(check.context().getValuePairs(),
                ElementsAre(Pair(L"id", L"7"), Pair(L"key", L"8"), Pair(L"ratio", L"0.5"), Pair(L"rows", L"12"),
                            Pair(L"type", L"double")));
}

// A file name in another encoding is shown byte for byte, never as the name of another file.
TEST(Widen, DecodesUtf8AndWritesOtherBytesAsEscapes) {
    EXPECT_EQ(qvx::smartassert::widen("plain"), L"plain");
    EXPECT_EQ(qvx::smartassert::widen("gr\xc3\xb6\xc3\x9f\xe2\x82\xac \xf0\x9f\x94\xa9"),
              L"gr\u00f6\u00df\u20ac \U0001F529");
    // Each undecodable byte gets its own escape and decoding resumes right after it: in the last
    // case cut is decoded, e2 and 82 are escaped one by one, then the rest is decoded again. Some
    // literals are split because a hex escape swallows every hex digit that follows, so the letter
    // b after \xff would become part of it.
    const std::pair<std::string, std::wstring> cases[] = {
        {"a\xff"
         "b",
         L"a\\xffb"},
        {"/tmp/gr\xfcn.qdb", L"/tmp/gr\\xfcn.qdb"},              // Latin-1
        {"\x93quoted\x94", L"\\x93quoted\\x94"},               // CP1252
        {"over\xc0\xaflong", L"over\\xc0\\xaflong"},           // an overlong "/"
        {"sur\xed\xa0\x80", L"sur\\xed\\xa0\\x80"},         // a surrogate
        {"cut\xe2\x82", L"cut\\xe2\\x82"},                     // cut at the end
        {"cut\xe2\x82"
         "A\xc3\xbc",
         L"cut\\xe2\\x82A\u00fc"},
    };
    for (const auto& [narrow, wide] : cases)
        EXPECT_EQ(qvx::smartassert::widen(narrow), wide);
}

TEST(IgnoreRules, CoverAFileALineOrALevel) {
    SmartAssert::ignore_file_line("widened.cpp", 10);
    SmartAssert::ignore_file_line("widened.cpp", 20);
    SmartAssert::ignore_file_line("one-line.cpp", 10);
    SmartAssert::ignore_file_line("one-line.cpp", 10);
    SmartAssert::ignore_file("whole.cpp");
    SmartAssert::ignore_file(nullptr);
    SmartAssert::ignore_file_line(nullptr, 3);
    // A level rule applies whatever the file, and it stays for the rest of the process, so offset
    // 0 is of no use to a test that needs its assertions not ignored.
    SmartAssert::ignore_level(unnamed_level(0));

    // File names are matched as text, without resolving paths: ./whole.cpp is not covered by the
    // rule for whole.cpp.
    const struct {
        const char* file;
        int line;
        AssertionLevel level;
        bool ignored;
    } cases[] = {
        {"widened.cpp", 10, AssertionLevel::debug, true},  {"widened.cpp", 99, AssertionLevel::debug, true},
        {"one-line.cpp", 10, AssertionLevel::debug, true}, {"one-line.cpp", 11, AssertionLevel::debug, false},
        {"whole.cpp", -1, AssertionLevel::error, true},    {"other.cpp", 10, AssertionLevel::debug, false},
        {"other.cpp", 10, unnamed_level(0), true},         {"./whole.cpp", 1, AssertionLevel::debug, false},
    };
    for (const auto& [file, line, level, ignored] : cases) {
        SCOPED_TRACE(std::string(file) + ":" + std::to_string(line));
        SmartAssertContext context("e");
        context.setFileName(file);
        context.setFileLine(line);
        context.setLevel(level);
        EXPECT_EQ(SmartAssert::is_ignored(context), ignored);
    }
}

// Without a handler for the level, the destructor writes the report whatever the ignore rules say,
// and the rule shows only as a mark in the heading. Skipping the report is left to
// qvx_assert_stderr_handler.
TEST(DefaultReport, ShowsIgnoredAssertionsMarkedAsSuch) {
    SmartAssert::ignore_file("marked.cpp");
    CapturedStandardError error;
    SmartAssert(std::string("e")).setFileContext("marked.cpp", 1);
    EXPECT_THAT(error.text(), HasSubstr("DEBUG LEVEL ASSERTION FAILED: (ignored)\n"));
}

TEST(DefaultReport, IsWrittenForEveryCopy) {
    CapturedStandardError error;
    {
        SmartAssert original(std::string("copied"));
        original.error("twice");
        // The copy takes over the context as it is now, message and level included, and its own
        // destructor reports it again. Both end with the block, before the text is read.
        SmartAssert copy(original);
    }
    SmartAssertContext reference("copied");
    reference.addMessage(L"Error      : twice");
    reference.setLevel(AssertionLevel::error);
    std::ostringstream expected;
    reference.toStream(expected);
    EXPECT_EQ(error.text(), expected.str() + expected.str());
}

// Filled by the recording handlers and shared between tests, so each test that reads it clears it
// first.
std::vector<std::wstring> handled;

void record_expression(const SmartAssertContext& context) {
    handled.push_back(std::to_wstring(int(context.getLevel())) + L":" + context.getExpression());
}

TEST(Handlers, TakeTheirLevelsAssertionsInPlaceOfTheDefaultReport) {
    handled.clear();
    SmartAssert::regHandlerFn(unnamed_level(1), record_expression);
    SmartAssert::regHandlerFn(unnamed_level(1), record_expression);
    CapturedStandardError error;
    // The level is set directly on the context because an unnamed level has no message method; the
    // temporary still reports at the semicolon, by then with level 101.
    SmartAssert(std::string("first")).context().setLevel(unnamed_level(1));
    // Removes only the first matching registration, so the second assertion is still recorded
    // once.
    SmartAssert::unregHandlerFn(unnamed_level(1), record_expression);
    SmartAssert(std::string("second")).context().setLevel(unnamed_level(1));
    // The level keeps its entry with an empty list. The destructor finds that entry, calls nobody
    // and does not fall back to the default report.
    SmartAssert::unregHandlerFn(unnamed_level(1), record_expression);
    SmartAssert(std::string("third")).context().setLevel(unnamed_level(1));
    EXPECT_THAT(handled, ElementsAre(L"101:first", L"101:first", L"101:second"));
    EXPECT_EQ(error.text(), "") << "a level whose handlers were all removed reports nowhere";
}

TEST(Handlers, StandardErrorHandlerSkipsIgnoredAssertions) {
    SmartAssert::regHandlerFn(unnamed_level(2), qvx::smartassert::qvx_assert_stderr_handler);
    SmartAssert::ignore_file("skipped.cpp");
    CapturedStandardError error;
    SmartAssert(std::string("skipped")).setFileContext("skipped.cpp", 4).context().setLevel(unnamed_level(2));
    EXPECT_EQ(error.text(), "");
    SmartAssert(std::string("shown")).setFileContext("shown.cpp", 4).context().setLevel(unnamed_level(2));
    EXPECT_THAT(error.text(), HasSubstr("Expression : shown\nFile       : shown.cpp @ 4\n"));
}

// A handler that changes the registrations while an assertion is reported: the first removes a later
// one, the second adds many.
void record_and_remove_second(const SmartAssertContext& context) {
    record_expression(context);
    SmartAssert::unregHandlerFn(context.getLevel(), record_expression);
}

// Adding to a deque invalidates its iterators, so this would break a destructor that walked the
// live list instead of its copy.
void record_and_add_many(const SmartAssertContext& context) {
    record_expression(context);
    for (int added = 0; added < 2000; ++added)
        SmartAssert::regHandlerFn(context.getLevel(), record_expression);
}

TEST(Handlers, ThatRegisterOrRemoveHandlersLeaveTheReportToThoseRegisteredWhenItBegan) {
    handled.clear();
    for (const auto handler : {record_and_remove_second, record_expression, record_expression, record_expression})
        SmartAssert::regHandlerFn(unnamed_level(3), handler);
    SmartAssert(std::string("removing")).context().setLevel(unnamed_level(3));
    // All four run, since the removal touches the live list and not the copy being walked. The
    // next assertion starts with the remaining three.
    EXPECT_EQ(handled.size(), 4u);
    SmartAssert(std::string("after")).context().setLevel(unnamed_level(3));
    EXPECT_EQ(handled.size(), 4u + 3u) << "one registration of the three was removed";

    handled.clear();
    for (int before = 0; before < 200; ++before)
        SmartAssert::regHandlerFn(unnamed_level(4), record_expression);
    SmartAssert::regHandlerFn(unnamed_level(4), record_and_add_many);
    SmartAssert(std::string("adding")).context().setLevel(unnamed_level(4));
    // 200 plus the adding handler itself; the 2000 new registrations would first run for a later
    // assertion at this level.
    EXPECT_EQ(handled.size(), 201u);
}

TEST(Cancel, MakesTheNextAssertionThrowItsReportOnce) {
    CapturedStandardError error;
    SmartAssert::cancel();
    try {
        // The destructor writes the report first and throws at the semicolon, so the captured text
        // and the exception's text can be compared.
        SmartAssert(std::string("gr\xc3\xb6\xc3\x9f")).fatal("stop");
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& cancelled) {
        EXPECT_EQ(cancelled.what(), error.text());
        EXPECT_THAT(cancelled.what(), HasSubstr("Expression : gr\xc3\xb6\xc3\x9f\nFatal      : stop\n"));
    }
    // The throw above used up the flag, so this assertion only reports.
    EXPECT_NO_THROW(SmartAssert(std::string("later")).fatal("goes on"));
}

// Registering for every level changes the process for good, so this runs in a child process of its own.
[[noreturn]] void register_for_every_level_and_exit() {
    // A forked child starts with a copy of the parent's vector, which earlier tests may have
    // filled.
    handled.clear();
    SmartAssert::regHandlerFn(record_expression);
    SmartAssert::regHandlerFn(record_expression);
    SmartAssert(std::string("a")).warning("w");
    // Takes one of the two registrations away at each level, so the warning is recorded twice
    // before it and the fatal once after it.
    SmartAssert::unregHandlerFn(record_expression);
    SmartAssert(std::string("b")).fatal("f");
    const std::vector<std::wstring> expected = {L"0:a", L"0:a", L"3:b"};
    std::exit(handled == expected ? 0 : 1);
}

TEST(HandlersForEveryLevel, RunOncePerRegistration) {
    EXPECT_EXIT(register_for_every_level_and_exit(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
