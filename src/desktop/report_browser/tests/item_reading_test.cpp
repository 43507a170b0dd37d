/*
 * Checks the reading of report text at two levels. The plain tests run tables of inputs through
 * the functions that decode bytes, cut columns and format dates, and need no file. The ReportItems
 * tests write records to a temporary file, open it on a workstation and read them back. Reading
 * goes forward through the file, so the expected values must stand in the order of the records.
 */
#include "pgrview/item_reading.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "qvx/q/testkit/fresh_process.h"
#include "qvx/report/c_api.h"
#include "sample_report.h"

namespace {

TEST(ReportText, DecodesUtf8AndTakesOtherBytesAsLatin1) {
    struct Case {
        const char* bytes;
        QString text;
    };
    // Malformed bytes come out as one character each, so ED A0 80 gives three. EF BF BE and EF BF
    // BF are well formed but encode the noncharacters U+FFFE and U+FFFF, which become U+FFFD.
    const Case cases[] = {
        {"\xC3\xA4", QString::fromUtf8("ä")},
        {"\xC3", QString::fromUtf8("Ã")},
        {"a\xC3z", QString::fromUtf8("aÃz")},
        {"\xEF\xBF\xBE", QString(QChar(0xFFFD))},
        {"\xEF\xBF\xBF", QString(QChar(0xFFFD))},
        {"\xF0\x9F\x98\x80", QString::fromUtf8("😀")},
        {"\xC0\xAF", QString::fromLatin1("\xC0\xAF")},                  // overlong
        {"\xED\xA0\x80", QString::fromLatin1("\xED\xA0\x80")},          // a surrogate
        {"\xF4\x90\x80\x80", QString::fromLatin1("\xF4\x90\x80\x80")},  // above U+10FFFF
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(rpqDecodeText(c.bytes, static_cast<int>(std::strlen(c.bytes))), c.text);
    }
    // The size counts UTF-16 units, and this character needs a surrogate pair.
    EXPECT_EQ(rpqDecodeText("\xF0\x9F\x98\x80", 4).size(), 2);
}

TEST(ReportText, CutsColumnsWithoutPartingACharacterAndKeepsAStrayHalf) {
    const QChar first(0xD83D);
    const QChar second(0xDE00);
    struct Case {
        QString text;
        int limit;
        QString kept;
    };
    // Limits count UTF-16 units. A limit of 3 in the first case would part the pair, so only 2
    // units are kept. In the fourth case the fourth unit is the first half of the real pair and
    // goes, while the stray half before it stays.
    const Case cases[] = {
        {QString("ab") + first + second, 3, "ab"},
        {QString("ab") + first + second, 4, QString("ab") + first + second},
        {QString("ab") + first + "c", 3, QString("ab") + first},
        {QString("ab") + first + first + second, 4, QString("ab") + first},
        {QString("ab") + second + "c", 3, QString("ab") + second},
        {"abc", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        EXPECT_EQ(rpqLeftWhole(c.text, c.limit), c.kept);
    }
}

TEST(ReportText, StartsColumnsWithoutHalfACharacterAndKeepsAStrayHalf) {
    // A second half that stands alone was left out at the start of a column as if the cut had parted it from
    // its first half, even from the text's first unit on.
    const QChar first(0xD83D);
    const QChar second(0xDE00);
    struct Case {
        QString text;
        int from;
        QString kept;
    };
    // Starting at 3 in the second case lands on the second half of a pair, which is skipped. In
    // the fifth case the unit at 2 follows a pair that is already complete, so it stands alone and
    // is kept. A start of -1 counts as 0.
    const Case cases[] = {
        {QString("ab") + first + second + "c", 2, QString(first) + second + "c"},
        {QString("ab") + first + second + "c", 3, "c"},
        {QString("a") + second + "c", 1, QString(second) + "c"},
        {QString(second) + "c", 0, QString(second) + "c"},
        {QString(first) + second + second + "c", 2, QString(second) + "c"},
        {"abc", -1, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(rpqMidWhole(c.text, c.from), c.kept);
    }
}

TEST(ReportDates, PivotTheYearAt80AndPutTheYearFirstInOtherLanguages) {
    EXPECT_EQ(rpqFormatDate(991231, 0), "31.12.1999");
    // 80 is the last year placed in the 2000s, and 81 the first in the 1900s.
    EXPECT_EQ(rpqFormatDate(801231, 0), "31.12.2080");
    EXPECT_EQ(rpqFormatDate(810101, 0), "01.01.1981");
    EXPECT_EQ(rpqFormatDate(991231, 1), "1999-12-31");
}

TEST(ReportDates, ShowADamagedOrUnknownDateAsADash) {
    // A header written without a date, with the undefined marker, or with values no calendar holds.
    for (const int yymmdd : {0, -99999, -991231, 991301, 990000, 990132, 990231, 1000101, 20231231}) {
        SCOPED_TRACE(yymmdd);
        EXPECT_EQ(rpqFormatDate(yymmdd, 0).toStdString(), "-");
        EXPECT_EQ(rpqFormatDate(yymmdd, 1).toStdString(), "-");
    }
    EXPECT_EQ(rpqFormatDate(240229, 0), "29.02.2024");
    // 101 stands for 000101, as an int holds no leading zeros: year 00, month 01, day 01.
    EXPECT_EQ(rpqFormatDate(101, 0), "01.01.2000");
}

class ReportItems : public ::testing::Test {
  protected:
    // The process id in the name keeps test processes running side by side from sharing a file.
    ReportItems() {
        path = (std::filesystem::temp_directory_path() / ("pgrview-items-" + std::to_string(::getpid()) + ".rpq"))
                   .string();
    }
    ~ReportItems() override {
        // The workstation is closed before its file is removed. The process member is declared
        // first and so destroyed last, after this body has run.
        gks_metafile_close_ws(workstation);
        std::filesystem::remove(path);
    }

    // Must be called before any read. It returns void because the ASSERT macros need that, and
    // they leave only this function, not the test that called it.
    void write(const std::vector<qvx::report::Record>& records) {
        ASSERT_TRUE(pgrview_test::writeRecords(path, records));
        ASSERT_EQ(gks_metafile_open_ws(workstation, path.c_str(), 120), 0);
    }

    qvx::q::testkit::FreshProcess process;
    std::string path;
    int workstation = rpqNextWorkstationId();
};

TEST_F(ReportItems, ReadTextLinesWithCodeSubHighAndRow) {
    using qvx::report::text_line_record;
    write({text_line_record(112, 47, 1, 8, 0, "warn"),
           text_line_record(116, 3, 0, 0, 0, "t line"),
           text_line_record(117, 12, 0, 0, 4, ""),
           text_line_record(113, 12, 2, 0, 0, "q"),
           {112, 0, {}, {}, {}, "bare"}});
    struct Expected {
        int kind, code, sub, high, row;
        const char* text;
    };
    // Two values differ from what was written: kind 116 reads with row 99 instead of 0, and kind
    // 117 with code 34 instead of 12. The bare record has empty number fields, which read as 0.
    const Expected expected[] = {{112, 47, 1, 8, 0, "warn"},
                                 {116, 3, 0, 0, 99, "t line"},
                                 {117, 34, 0, 0, 4, ""},
                                 {113, 12, 2, 0, 0, "q"},
                                 {112, 0, 0, 0, 0, "bare"}};
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.text);
        const RpqTextItem item = rpqReadTextItem(workstation);
        EXPECT_EQ(item.kind, e.kind);
        EXPECT_EQ(item.code, e.code);
        EXPECT_EQ(item.sub, e.sub);
        EXPECT_EQ(item.high, e.high);
        EXPECT_EQ(item.tableRow, e.row);
        EXPECT_EQ(item.text, e.text);
    }
}

TEST_F(ReportItems, PeekQAndTAsPAndAnOverLongRecordAsAReadError) {
    using qvx::report::text_line_record;
    write({text_line_record(113, 1, 0, 0, 0, "q"), text_line_record(116, 1, 0, 0, 0, "t"),
           text_line_record(112, 1, 0, 0, 0, std::string(32001, 'x'))});
    for (const int expected : {112, 112, -1}) {
        // Kinds 113 and 116 are both reported as 112, and the text of 32001 characters as -1. The
        // skip moves on even after that error, so the last peek finds no record left and gives 0.
        EXPECT_EQ(rpqPeekKind(workstation), expected);
        gks_metafile_skip_item(workstation);
    }
    EXPECT_EQ(rpqPeekKind(workstation), 0);
}

TEST_F(ReportItems, ReadModuleHeadersWithTheirTitleShortened) {
    write({pgrview_test::moduleHeader(3, 991231, "ABC   - x   "), pgrview_test::moduleHeader(3, 1, "ABC x  ")});
    const RpqModuleHeader header = rpqReadModuleHeader(workstation);
    // Runs of blanks shrink to one and those at the end go, while the single blank in the second
    // title stays.
    EXPECT_EQ(header.title, "ABC - x");
    EXPECT_EQ(header.values[1], 991231);
    EXPECT_EQ(header.values[5], 2026);
    EXPECT_EQ(rpqReadModuleHeader(workstation).title, "ABC x");
}

}  // namespace
