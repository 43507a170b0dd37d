/*
 * Drives the line printer through its C calls and compares what arrives in a report, in the
 * process's own output or at a line hook. Parameter 210 chooses the target: the workstation number
 * sends lines to the report, its negative sends them to the process output. A report has to be
 * opened and activated before lines can go into it, and closed before its records are read back.
 * Headings are set apart from body lines and come out with the first line of a page, so the order
 * of feeds, headings and text decides what is expected.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "qvx/q/c_api.h"
#include "qvx/q/program.h"
#include "qvx/report/c_api.h"
#include "qvx/report/line_printer.h"
#include "report_fixture.h"

using namespace qvx::report;
using namespace qvx::report::test;

namespace {

constexpr int unit = 2;

/// The texts of the records, as "kind:text" for text lines, "head:", "page" or "module:" for the printer's
/// control records.
std::vector<std::string> shown(const std::vector<Record>& records) {
    // Control records with other codes and records of other kinds are left out, so an expected
    // list says nothing about them. Bold is read from the high part of the stored code: 256 up to
    // 511 gives "bold:", everything else "line:".
    std::vector<std::string> lines;
    for (const Record& record : records) {
        if (record.kind == kind::control) {
            switch (record.integers.at(0)) {
            case 1: lines.push_back("head:" + record.text); break;
            case 2: lines.push_back("page"); break;
            case 10: lines.push_back("module:" + record.text); break;
            default: break;
            }
        } else if (record.kind == kind::text_line) {
            lines.push_back((record.integers.at(0) / 256 == 1 ? "bold:" : "line:") + record.text);
        }
    }
    return lines;
}

class LinePrinting : public ReportFiles {
  protected:
    // Column 0 continues the line where it stands, and posi(10) then ends it, so one call gives
    // one printed line.
    void print_body(const char* text) {
        qvx_prt_text(0, text, 0, 0, 0);
        qvx_prt_posi(10);
    }
};

TEST_F(LinePrinting, WritesLinesIntoTheReportWithHeadingsAtopEachPage) {
    const std::string file = path("list.rpq");
    ASSERT_EQ(gks_open_ws(unit, file.c_str(), 121), 0);
    ASSERT_EQ(gks_activate_ws(unit), 0);
    qvx_q_set_param(210, unit);
    qvx_q_set_param(200, 5);
    qvx_q_set_param(910, 1);
    qvx::q::set_program_text(2000, "Project X");
    qvx_prt_init();
    qvx_prt_ueber_init();
    qvx_prt_ueber_text(0, "Pos", 0, 0, 0);
    qvx_prt_ueber_text(8, "D", 1, 0, 0);
    qvx_prt_ueber_nl(0);
    qvx_prt_text(0, "Steel list", 0, 0, 32);
    qvx_prt_posi(10);
    // Two heads and the title have taken three of the five lines, which leaves two. The bodies "1"
    // and "2" fill them, and "3" opens the next page.
    EXPECT_EQ(qvx_q_get_param(201), 2);
    for (const char* text : {"1", "2", "3"}) print_body(text);
    // After two heads and "3" the page has two lines left. Three are asked for, so the page is fed
    // here and "4" comes under new heads.
    qvx_prt_newpage(3, 0);
    print_body("4");
    qvx_prt_nl(0);
    qvx_prt_eject(10);
    // The eject fed the page but left its heads owed. They follow the next line to its target, so
    // the report ends in "page" and the process output starts with both heads.
    qvx_q_set_param(210, -unit);
    print_body("to the sink");
    ASSERT_EQ(gks_deactivate_ws(unit), 0);
    ASSERT_EQ(gks_close_ws(unit), 0);

    EXPECT_THAT(shown(records_of(file)),
                ::testing::ElementsAre("head:Project X", "head:Pos    \xC3\x98", "bold:Steel list", "line:1", "line:2",
                                       "page", "head:Project X", "head:Pos    \xC3\x98", "line:3", "page",
                                       "head:Project X", "head:Pos    \xC3\x98", "line:4", "line:", "page"));
    EXPECT_THAT(process.lines(), ::testing::ElementsAre("Project X", "Pos    \xC3\x98", "to the sink"))
        << "the heads of a page come with its first line";
}

TEST_F(LinePrinting, NamesEveryModuleItStartsAfterTheProgramAndTheModulesPlaceInTheReport) {
    const std::string file = path("modules.rpq");
    ASSERT_EQ(gks_open_ws(unit, file.c_str(), 121), 0);
    ASSERT_EQ(gks_activate_ws(unit), 0);
    qvx_q_set_param(210, unit);
    qvx::q::set_program_text(1000, "KOLT");
    for (const char* text : {"first", "second"}) {
        // The module is started before the printer is set up again; the number after the program's
        // name counts the modules of this report.
        ASSERT_EQ(qvx_report_start(0), 0);
        qvx_prt_init();
        print_body(text);
    }
    ASSERT_EQ(gks_deactivate_ws(unit), 0);
    ASSERT_EQ(gks_close_ws(unit), 0);
    EXPECT_THAT(shown(records_of(file)),
                ::testing::ElementsAre("module:KOLT_1", "line:first", "module:KOLT_2", "line:second"));
}

TEST_F(LinePrinting, HeadsAPageWithTheHeadingLinesSetAfterItsPageFeed) {
    const std::string file = path("late.rpq");
    ASSERT_EQ(gks_open_ws(unit, file.c_str(), 121), 0);
    ASSERT_EQ(gks_activate_ws(unit), 0);
    qvx_q_set_param(210, unit);
    qvx_q_set_param(200, 10);
    qvx_q_set_param(910, 1);
    qvx::q::set_program_text(2000, "Project X");
    qvx_prt_init();
    print_body("first page");
    qvx_prt_eject(10);
    qvx_prt_ueber_init();
    qvx_prt_ueber_text(0, "Table 2", 0, 0, 32);
    qvx_prt_ueber_nl(0);
    // Ten lines less two heads not yet printed, the project line and "Table 2".
    EXPECT_EQ(qvx_q_get_param(201), 8) << "the heads still owed count as taken";
    print_body("second page");
    // No ueber_init comes before this, so "Table 3" joins "Table 2" instead of replacing it: it is
    // printed here at once, and the next page carries both.
    qvx_prt_ueber_text(0, "Table 3", 0, 0, 32);
    qvx_prt_ueber_nl(0);
    print_body("third table");
    qvx_prt_eject(10);
    print_body("next page");
    ASSERT_EQ(gks_deactivate_ws(unit), 0);
    ASSERT_EQ(gks_close_ws(unit), 0);
    EXPECT_THAT(shown(records_of(file)),
                ::testing::ElementsAre("head:Project X", "line:first page", "page", "head:Project X", "head:Table 2",
                                       "line:second page", "bold:Table 3", "line:third table", "page",
                                       "head:Project X", "head:Table 2", "head:Table 3", "line:next page"))
        << "amid a page a heading line is a line of its body";
}

TEST_F(LinePrinting, PadsCutsAndRepeatsWithinALine) {
    qvx_q_set_param(206, 12);
    qvx_prt_init();
    // Two blanks lead to column 3 and "ab" is padded to four columns, which makes six. Three
    // dashes and one sign bring the line to ten, so two letters of the last text fit into the
    // twelve.
    qvx_prt_text(3, "ab", 0, 4, 0);
    qvx_prt_char('-', 3);
    qvx_prt_char(0x2248, 1);
    qvx_prt_text(0, "cdefghijk", 0, 0, 0);
    qvx_prt_posi(10);
    EXPECT_THAT(process.lines(), ::testing::ElementsAre("  ab  ---\xE2\x89\x88" "cd"));
    EXPECT_EQ(qvx_q_get_param(201), 9999);
}

// The report browser shows markup tags as no columns and a character outside the basic plane as two: a line is cut
// where the page's columns end, never inside a tag, and the tags after the cut stay, so a bold text cut at the
// edge still ends its bold. Counted by raw characters, "<b>" and "</b>" took seven of the page's columns and the cut
// left "</b" standing as text. A character the reader sees as one may be written as several code points (a letter and
// its accent, an emoji and its skin tone, a flag's two letters, a Devanagari conjunct): a cut among them kept the
// first part alone, an "e" without its accent or a thumb without its tone; such a character goes whole or not at all.
TEST_F(LinePrinting, CutsALineWhereThePagesColumnsEndAndKeepsItsMarkup) {
    const std::string face = "\xF0\x9F\x98\x80";
    const std::string accent = "\xCC\x81";
    const std::string thumb = "\xF0\x9F\x91\x8D", tone = "\xF0\x9F\x8F\xBD";
    const std::string flag = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";
    const std::string conjunct = "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7";
    // The page has six columns. A doubled "<" counts as one, so "<<abcde" just fits, while "<x>"
    // is no known tag and counts as three. An accent takes a column of its own, the thumb with its
    // tone and the flag take four, the conjunct three. In the last rows a letter and its mark
    // belong together although a tag stands between them: both go and the tags stay.
    const struct {
        std::string text, printed;
    } cases[] = {
        {"<b>abcdef</b>", "<b>abcdef</b>"},
        {"<b>abcdefg</b>", "<b>abcdef</b>"},
        {"<B>abcde</B>f", "<B>abcde</B>f"},
        {"ab<red>cd</red>efgh", "ab<red>cd</red>ef"},
        {"abcdef<EDIT:n,FORMAT=%i>12</EDIT>", "abcdef<EDIT:n,FORMAT=%i></EDIT>"},
        {"<<abcdefg", "<<abcde"},
        {"a<x>bcdefg", "a<x>bc"},
        {"abcd" + face + "x", "abcd" + face},
        {"abcde" + face, "abcde"},
        {"\xC3\xA4" "bcdefg", "\xC3\xA4" "bcdef"},
        {"abcde" + accent + "x", "abcde" + accent},
        {"abcdee" + accent + "x", "abcde"},
        {"abcd" + thumb + tone, "abcd"},
        {"ab" + thumb + tone + "x", "ab" + thumb + tone},
        {"abc" + flag, "abc"},
        {"ab" + flag + "x", "ab" + flag},
        {"abcd" + conjunct, "abcd"},
        {"abcdef<b>" + accent + "</b>", "abcde<b></b>"},
        {"abcde<b>f</b>" + accent, "abcde<b></b>"},
        {"abcd\xD8\xA8<b>\xD9\x8E</b>x", "abcd\xD8\xA8<b>\xD9\x8E</b>"},
        {"abcde\xD8\xA8<b>\xD9\x8E</b>", "abcde<b></b>"},
    };
    qvx_q_set_param(206, 6);
    qvx_prt_init();
    for (const auto& [text, printed] : cases) {
        SCOPED_TRACE(text);
        print_body(text.c_str());
        ASSERT_FALSE(process.lines().empty());
        EXPECT_EQ(process.lines().back(), printed);
    }
    // Columns and widths count the same way.
    qvx_q_set_param(206, 0);
    // With 206 at 0 this line of fifteen columns is not cut. "ab" ends in column 2, so two blanks
    // lead to column 5. The face takes 5 and 6, "c" takes 7, and one blank leads to 9. In a width
    // of three a second face would need a fourth column, so a blank fills the third.
    qvx_prt_text(0, "<b>ab</b>", 0, 0, 0);
    qvx_prt_text(5, (face + "c").c_str(), 0, 0, 0);
    qvx_prt_text(9, "<i>abcdef</i>", 0, 4, 0);
    qvx_prt_text(0, (face + face + "x").c_str(), 0, 3, 0);
    qvx_prt_posi(10);
    ASSERT_FALSE(process.lines().empty());
    EXPECT_EQ(process.lines().back(), "<b>ab</b>  " + face + "c <i>abcd</i>" + face + " ");
}

TEST_F(LinePrinting, GivesTheTemporaryLineBackCutAtACharacter) {
    qvx_prt_temp_clear();
    qvx_prt_temp_text(0, "a", 0, 0, 0);
    qvx_prt_temp_char(0xE4, 2);
    // Five bytes hold four of text and the terminator. "a" and one umlaut take three, and the
    // second umlaut would need five, so it is left out whole. Reading does not empty the line: the
    // larger room below gets all five bytes.
    char buffer[5];
    EXPECT_EQ(qvx_prt_temp_getline(buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "a\xC3\xA4");
    char room[16];
    EXPECT_EQ(qvx_prt_temp_getline(room, sizeof room), 5);
    qvx_prt_temp_clear();
    EXPECT_EQ(qvx_prt_temp_getline(room, sizeof room), 0);
    EXPECT_EQ(qvx_prt_temp_getline(nullptr, 4), 0);
}

TEST_F(LinePrinting, HandsEveryWrittenLineToTheHookWithOrWithoutAReport) {
    std::vector<std::string> hooked;
    set_line_hook([&](std::string_view line) { hooked.emplace_back(line); });
    const std::string file = path("hooked.rpq");
    ASSERT_EQ(gks_open_ws(unit, file.c_str(), 121), 0);
    ASSERT_EQ(gks_activate_ws(unit), 0);
    qvx_q_set_param(210, unit);
    qvx_q_set_param(206, 4);
    qvx_prt_init();
    qvx_prt_ueber_init();
    qvx_prt_ueber_text(0, "Head", 0, 0, 0);
    qvx_prt_ueber_nl(0);
    print_body("body line");
    qvx_prt_nl(0);
    qvx_prt_eject(10);
    qvx_q_set_param(210, -unit);
    print_body("sink");
    // Taking the hook off hands back the one that was set. It holds a reference to the local
    // vector, so it must not outlast this test.
    const LineHook previous = set_line_hook({});
    print_body("unhooked");
    ASSERT_EQ(gks_deactivate_ws(unit), 0);
    ASSERT_EQ(gks_close_ws(unit), 0);

    EXPECT_TRUE(previous);
    // The hook gets lines as they are after the cut to four columns, heads and the empty line
    // included; the page feed itself is no line.
    EXPECT_THAT(hooked, ::testing::ElementsAre("Head", "body", "", "Head", "sink"));
    EXPECT_THAT(process.lines(), ::testing::ElementsAre("Head", "sink", "unho"));
}

}  // namespace
