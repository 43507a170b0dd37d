/*
 * Writes small binary reports record by record, reads them back into an RpqModel and checks what
 * the model makes of their content: tables of echoed input values, output tables, picture names
 * and the nesting of pictures. Most tests go from a TemporaryReport through readInput or
 * readReport to the first module's first entry or pictures, and compare the text found there. The
 * last two tests work on RpqFile directly and check its state after a failed open and after a
 * change on disk. The report is declared before the model in each test, so the model is destroyed
 * first.
 */
#include "report_files.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <limits>

#include "qvx/q/testkit/fresh_process.h"
#include "sample_report.h"

namespace {

using namespace pgrview_test;
using qvx::report::Record;

/// The text lines of code `code` on the first page of the report's first module.
QStringList linesOfCode(const RpqModel& model, int code) {
    // A missing page or one without lines gives an empty list, so the comparison in the test fails
    // instead of reading through a null pointer. The report must hold at least one module, as
    // front() needs a list that is not empty.
    QStringList texts;
    RpqNode* page = model.moduleList().front()->firstEntry();
    if (!page || !page->lines) return texts;
    for (const RpqLine& line : page->lines->lines)
        if (line.kind == RpqKind::text && line.code == code) texts << line.text;
    return texts;
}

/// Reads a module of one page whose echoed input lines are `input`.
std::unique_ptr<RpqModel> readInput(TemporaryReport& report, const std::vector<Record>& input) {
    // EXPECT_TRUE is used because the gtest ASSERT macros return without a value and so cannot
    // stand in a function that returns a model. The header and a text line of code 2 come before
    // the input, so that the records follow an opened page. The caller owns the report and keeps
    // it alive while it uses the model.
    EXPECT_TRUE(report.write([&](qvx::report::ReportWriter& writer) {
        writer.start_module();
        writer.write(moduleHeader(203, 991231, "PROGA - x"));
        writer.write(textLine(2, "Eingabe"));
        for (const Record& record : input) writer.write(record);
    }));
    return readReport(report.qpath());
}

// The rows built from the input lines carry this code; linesOfCode picks them out by it and leaves
// out the heading "Eingabe", which was written with code 2.
constexpr int input_table_code = 39;

/// Whether no character written as two halves is cut in `text`.
bool keepsCharactersWhole(const QString& text) {
    // QString counts UTF-16 units, so a character beyond the first 65,536 code points takes a high
    // and a low surrogate. Both directions are checked: a high one must have a low one after it, a
    // low one a high one before it. A text cut between the two fails on either side of the cut, at
    // its last or its first unit.
    for (int at = 0; at < text.size(); ++at) {
        if (text[at].isHighSurrogate() && (at + 1 == text.size() || !text[at + 1].isLowSurrogate())) return false;
        if (text[at].isLowSurrogate() && (at == 0 || !text[at - 1].isHighSurrogate())) return false;
    }
    return true;
}

// Four bytes in UTF-8, but two units in a QString. Sizes counted on the std::string and on the
// QString therefore differ for texts that contain it.
const std::string face = "\xF0\x9F\x98\x80";

// Ten lines with the value 5 must become the single row "K1, K2, ..., K10 5". The names are
// written as "K1  " or "K10 ", so the row also shows that the padding is dropped before the names
// are joined.
TEST(InputTables, JoinTheNamesOfEqualValues) {
    qvx::q::testkit::FreshProcess process;
    TemporaryReport report("equal");
    std::vector<Record> input;
    QStringList names;
    for (int at = 1; at <= 10; ++at) {
        // Programs write their names padded, so that the values stand in one column.
        std::string name = "K" + std::to_string(at);
        name.resize(4, ' ');
        input.push_back(inputLine(name + "= 5"));
        names << QStringLiteral("K%1").arg(at);
    }
    const auto model = readInput(report, input);
    EXPECT_EQ(linesOfCode(*model, input_table_code), QStringList{names.join(", ") + " 5"});
}

// Each input line was compared with every later one for a value to join: 16,000 lines of distinct values took 2.2 s
// where 1,000 took 12 ms. Eight times the lines must take about eight times as long, far from sixty-four.
TEST(InputTables, JoinALongInputInTimeInProportionToItsLength) {
    qvx::q::testkit::FreshProcess process;
    const auto bestTime = [](int count) {
        std::vector<Record> input;
        for (int at = 0; at < count; ++at)
            input.push_back(inputLine("K" + std::to_string(at) + " = " + std::to_string(at)));
        // Has the value of the very first line, "K0 = 0", so the join has to reach across the
        // whole input. It adds a name to an existing pair and no pair of its own: 2,000 numbered
        // lines plus this one still make 2,000 pairs in 1,000 rows.
        input.push_back(inputLine("KL = 0"));
        qint64 best = std::numeric_limits<qint64>::max();
        // The fastest of three runs counts, as a pause of the machine can make a run slower but
        // not faster. The clock covers writing and reading the report; building the input and
        // collecting the rows lie outside it.
        for (int run = 0; run < 3; ++run) {
            TemporaryReport report("long");
            QElapsedTimer timer;
            timer.start();
            const auto model = readInput(report, input);
            best = std::min(best, timer.nsecsElapsed());
            const QStringList rows = linesOfCode(*model, input_table_code);
            EXPECT_EQ(rows.size(), count / 2) << "two pairs a row";
            EXPECT_EQ(rows.filter(QStringLiteral("K0, KL 0")).size(), 1) << "the last line joins the first";
        }
        return double(best);
    };
    // Proportional time gives a ratio near 8 and quadratic time one near 64. The limit of 24
    // leaves a factor of three for noise and still lies well below the quadratic case.
    const double ratio = bestTime(16000) / bestTime(2000);
    EXPECT_LT(ratio, 24) << ratio;
}

TEST(InputTables, PartLinesWithoutEqualsSignAtTheDefaultColumn) {
    qvx::q::testkit::FreshProcess process;
    TemporaryReport report("column");
    // The second integer names the column (from 1) where "=" would stand; names are padded to it.
    const auto line = [](std::string text) { return qvx::report::text_line_record('u', 1, 0, 0, 10, text); };
    const auto model = readInput(report, {line("WIDTH     12.5"), line("HEIGHT    12.5"), line("DEPTH     3")});
    // The joined key "WIDTH, HEIGHT" is 13 columns wide and sets the key column for both rows:
    // "DEPTH" is filled up with 8 blanks, and one more separates it from its value.
    EXPECT_EQ(linesOfCode(*model, input_table_code), (QStringList{"WIDTH, HEIGHT 12.5", "DEPTH         3"}));
}

TEST(InputTables, BreakALongRowAtItsLastBlankWithinTheWidth) {
    qvx::q::testkit::FreshProcess process;
    TemporaryReport report("wrap");
    // "NAME" takes five columns; the value's blanks stand at columns 90 and 110 of the row (89 and 109 from 0).
    const std::string value = std::string(84, 'a') + ' ' + std::string(19, 'b') + ' ' + std::string(40, 'c');
    const auto model = readInput(report, {inputLine("NAME = " + value)});
    const QString row = QStringLiteral("NAME ") + QString::fromStdString(value);
    // 5 columns for the key, then 84 + 1 + 19 + 1 + 40 for the value. If this sum changes, the
    // positions 89 and 90 used below no longer fit.
    ASSERT_EQ(row.size(), 150);
    // The blank at 109 lies past the 100 columns, so the break falls at 89. That blank itself is
    // dropped: the first line ends with the last 'a' and the next takes up the text at 90. Its
    // indent of 6 is one more than the five columns of the key.
    EXPECT_EQ(linesOfCode(*model, input_table_code),
              (QStringList{row.left(89), QString(6, ' ') + row.mid(90)}));
}

TEST(InputTables, BreakAValueWithoutBlanksHardAtTheWidthUntilItEnds) {
    qvx::q::testkit::FreshProcess process;
    TemporaryReport report("hard");
    const std::string key(24, 'k');
    const std::string value(300, 'v');
    const auto model = readInput(report, {inputLine(key + " = " + value)});
    const QStringList lines = linesOfCode(*model, input_table_code);
    ASSERT_EQ(lines.size(), 5);
    // Key and blank take 25 of the 100 columns, leaving 75 for the value. Further lines are
    // indented by 26 and hold 74 each: 75 + 3 * 74 = 297, so 3 of the 300 characters remain for
    // the fifth line.
    const int valueCounts[] = {75, 74, 74, 74, 3};
    for (int at = 0; at < 5; ++at) {
        SCOPED_TRACE(at);
        EXPECT_EQ(lines[at].count('v'), valueCounts[at]);
        EXPECT_LE(lines[at].size(), 100);
    }
    EXPECT_TRUE(lines[1].startsWith(QString(26, ' ') + 'v'));
}

// A character standing across column 100, where the hard break falls, goes on the next line whole: a face of two
// halves, a letter with its accents, a flag, joined emoji. One longer than a line has a line of its own.
TEST(InputTables, AHardBreakKeepsEachCharacterWhole) {
    qvx::q::testkit::FreshProcess process;
    // One letter with 90 combining marks is 91 units long, more than the 74 that an indented line
    // has room for. Such a character cannot be broken to fit, which is why the length check below
    // leaves it out.
    std::string marks = "a";
    for (int mark = 0; mark < 90; ++mark) marks += "\xCC\x81";
    for (const std::string& character : {face, std::string("e\xCC\x81\xCC\xA3"), std::string("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"),
                                         std::string("\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB"), marks}) {
      // The value starts at position 25 from 0, so the character starts at 96 to 99. With 74
      // letters before it, the halves of a face would stand at 99 and 100, on both sides of the
      // break.
      for (const std::size_t before : {71u, 72u, 73u, 74u}) {
        SCOPED_TRACE(character + " after " + std::to_string(before));
        TemporaryReport report("halves");
        const std::string key(24, 'k');
        const std::string value = std::string(before, 'v') + character + std::string(200, 'w');
        const auto model = readInput(report, {inputLine(key + " = " + value)});
        const QStringList lines = linesOfCode(*model, input_table_code);
        ASSERT_GE(lines.size(), 3);
        QString joined;
        for (const QString& line : lines) {
            SCOPED_TRACE(line.toStdString());
            EXPECT_TRUE(keepsCharactersWhole(line));
            if (character != marks) {
                EXPECT_LE(line.size(), 100);
            }
            joined += line.trimmed();
        }
        // Trimming removes the indent of the further lines. As the value has no blanks, the pieces
        // put together must give key, one blank and value again, with nothing lost or doubled at
        // the breaks.
        EXPECT_EQ(joined, QString::fromStdString(key + " " + value));
        EXPECT_EQ(lines.filter(QString::fromStdString(character)).size(), 1);
      }
    }
}

// A picture's name from its text parts is cut at 120 characters, never inside a character.
TEST(PictureNames, ALongNameIsCutBeforeACharacterOfTwoHalves) {
    qvx::q::testkit::FreshProcess process;
    TemporaryReport report("long_name");
    // The face takes the units 119 and 120 counted from 0, so a plain cut at 120 would keep its
    // first half alone.
    const std::string name = std::string(119, 'n') + face + "tail";
    ASSERT_TRUE(report.write([&](qvx::report::ReportWriter& writer) {
        writer.start_module();
        writer.write(moduleHeader(203, 991231, "PROGA - x"));
        drawPicture(writer, {name.c_str()});
    }));
    const auto model = readReport(report.qpath());
    const RpqNode* picture = model->moduleList().front()->firstEntry();
    ASSERT_TRUE(picture && picture->is(RpqFlag::picture));
    // The cut moves back to 119, so the whole face goes and " ..." marks the shortened name.
    EXPECT_EQ(picture->displayText(), QString(119, 'n') + " ...");
}

TEST(InputTables, PutShortPairsSideBySide) {
    qvx::q::testkit::FreshProcess process;
    TemporaryReport report("columns");
    // All five values differ, so no names are joined and each line stays a pair of its own. The
    // pairs run down the left side first, and the odd one goes there too.
    const auto model = readInput(report, {inputLine("A = 1"), inputLine("B = 2"), inputLine("C = 3"),
                                          inputLine("D = 4"), inputLine("E = 5")});
    // Three pairs on the left, two on the right; the left value is padded to 1 + 7 columns, the right key to 2.
    EXPECT_EQ(linesOfCode(*model, input_table_code),
              (QStringList{"A 1       D 4", "B 2       E 5", "C 3"}));
}

TEST(ReportTables, StandApartByAnEmptyLineAndKeepTheirCells) {
    qvx::q::testkit::FreshProcess process;
    TemporaryReport report("tables");
    // Written unchanged before both texts. Its 20 is the width that row 1 reports at the end of
    // the test.
    const Record cell{'r', 0, {1, 20, 0, 1, 1, 1, 1}, {}, {}, {}};
    const Record tableEnd{qvx::report::kind::picture_end, 0, {}, {}, {}, {}};
    ASSERT_TRUE(report.write([&](qvx::report::ReportWriter& writer) {
        writer.start_module();
        writer.write(moduleHeader(203, 991231, "PROGA - x"));
        writer.write(textLine(2, "Tabellen"));
        writer.write(cell);
        writer.write(textLine(1, "first table", 0, 1));
        // Ends the first table, so the equal cell record after it must start a new one. The second
        // table gets no such record and is still open when the module ends.
        writer.write(tableEnd);
        writer.write(cell);
        writer.write(textLine(1, "second table", 0, 1));
    }));
    const auto model = readReport(report.qpath());
    const RpqNode* page = model->moduleList().front()->firstEntry();
    ASSERT_TRUE(page && page->lines);
    std::vector<const RpqLine*> lines;
    for (const RpqLine& line : page->lines->lines)
        if (line.kind == RpqKind::text && line.code != 43) lines.push_back(&line);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1]->text, "first table");
    // The empty line between the tables was not written by the test; the model adds it, with code
    // 0.
    EXPECT_EQ(lines[2]->code, 0);
    EXPECT_TRUE(lines[2]->text.isEmpty());
    EXPECT_EQ(lines[3]->text, "second table");
    EXPECT_EQ(lines[3]->tableRow, 1);
    ASSERT_TRUE(lines[1]->cells && lines[3]->cells);
    EXPECT_NE(lines[1]->cells->table, lines[3]->cells->table);
    EXPECT_EQ(lines[3]->cells->rowWidth(1), 20);
}

TEST(ReportPictures, KeepThePageBeforeThatHoldsThem) {
    qvx::q::testkit::FreshProcess process;
    TemporaryReport report("parent");
    ASSERT_TRUE(report.write([](qvx::report::ReportWriter& writer) {
        writer.start_module();
        writer.write(moduleHeader(203, 991231, "PROGA - x"));
        writer.write(qvx::report::control_record(4, 0, ""));
        writer.write(qvx::report::control_record(7, 2, ""));
        drawPicture(writer, {"A"});
    }));
    const auto model = readReport(report.qpath());
    RpqNode* module = model->moduleList().front();
    // The picture must not appear beside the page as a second child of the module. It hangs below
    // the page, which is kept although its text is empty.
    ASSERT_EQ(module->children.size(), 1u);
    RpqNode* caption = module->children.front().get();
    EXPECT_TRUE(caption->displayText().isEmpty());
    ASSERT_EQ(caption->children.size(), 1u);
    EXPECT_EQ(caption->children.front()->displayText(), "A");
    // The module's picture list also holds pictures that are not its direct children.
    EXPECT_EQ(module->pictures.size(), 1u);
}

TEST(ReportPictures, AreNamedByTheirNameEscapeAndWithoutANameByTheEntryBefore) {
    qvx::q::testkit::FreshProcess process;
    TemporaryReport report("named");
    ASSERT_TRUE(writeNamedPictures(report.qpath(), {"Plan 1  ", "", "Plan \u00fc3"}));
    const auto model = readReport(report.qpath());
    QStringList names;
    for (const RpqNode* picture : model->moduleList().front()->pictures) names << picture->displayText();
    // The trailing blanks of "Plan 1  " are dropped, and the picture with the empty name shows
    // "Title : Plan" instead. toStdString gives UTF-8, so the literal has to be compiled as UTF-8
    // for the umlaut to match.
    EXPECT_EQ(names.join(" | ").toStdString(), "Plan 1 | Title : Plan | Plan \u00fc3");
}

TEST(ReportFiles, StayClosedWhenTheirWorkstationDoesNotOpen) {
    qvx::q::testkit::FreshProcess process;
    TemporaryReport report("broken");
    {
        // The inner block ends the QFile's life, which flushes and closes it before RpqFile reads
        // the same path.
        QFile file(report.qpath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("dSKG\x07");
    }
    RpqFile file(report.qpath());
    EXPECT_FALSE(file.open());
    EXPECT_FALSE(file.isOpen());
    EXPECT_FALSE(file.open());  // not "already open"
    EXPECT_FALSE(file.isOpen());
    // A file that does not open must leave no entry behind in the model either.
    RpqModel model;
    EXPECT_EQ(model.addFile(report.qpath()), nullptr);
    EXPECT_TRUE(model.files().empty());
}

TEST(ReportFiles, SeeARewriteWithinTheSameSecond) {
    qvx::q::testkit::FreshProcess process;
    TemporaryReport report("changed");
    ASSERT_TRUE(writeSampleReport(report.path()));
    RpqFile file(report.qpath());
    EXPECT_FALSE(file.changed());
    const QDateTime before = file.time;
    {
        QFile rewrite(report.qpath());
        ASSERT_TRUE(rewrite.open(QIODevice::Append));
        rewrite.write("x");
        // Closing flushes the "x", which sets a new modification time. The old time is put back
        // only afterwards, through a handle that writes nothing more. The time then equals the
        // remembered one, and the file differs by its size alone.
        rewrite.close();
        rewrite.open(QIODevice::Append);
        rewrite.setFileTime(before, QFileDevice::FileModificationTime);
    }
    EXPECT_TRUE(file.changed());
    // A change is reported once; the call that reports it also takes the new state as the known
    // one.
    EXPECT_FALSE(file.changed());
    // With this flag set, even cutting the file down to three bytes does not count as a change.
    file.flags |= RpqFile::TemporaryCopy;
    QFile(report.qpath()).resize(3);
    EXPECT_FALSE(file.changed());
}

}  // namespace

