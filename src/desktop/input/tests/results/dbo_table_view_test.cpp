/*
 * Drives the result table over small results kept in memory and checks what a user gets from it:
 * titles with units, painted cells, sorting, copies, searches and the configured copy. A test
 * fills a MemoryResult, hands it to reinitTable and compares the texts, the clipboard strings or
 * the current cell that come back. The table does not keep the result alive, so results are
 * declared before the table and outlast it; one test turns this round to see what a table shows
 * once its result is gone.
 */
#include "qvx/h/dbo_table_view.h"

#include <gtest/gtest.h>

#include <qvx/q/testkit/fresh_process.h>
#include <qvx/qt/search_dialog.h>

#include <QHeaderView>
#include <QSignalSpy>
#include <QCheckBox>
#include <limits>
#include <tuple>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <qvx/q/c_api.h>
#include <qvx/q/text.h>

#include "../tests/library/qstring_printing.h"
#include "memory_result.h"
#include "result_table_support.h"

namespace {

/// Five beams: their number, a station in metres and a normal force.
struct Beams {
    // Declared before the result, so it is set up first and taken down last.
    qvx::q::testkit::FreshProcess process;
    MemoryResult result;
    Beams() {
        // The third argument is the dimension of the column, the fourth its decimals. Dimension 13
        // with 3 decimals shows 0.5 as "0.500" under "x [m]"; dimension -3 with 2 decimals shows
        // 2.5 as "2.50" and has no unit.
        result.add_column("beam.nr", "Nr", -20, -1);
        result.add_column("beam.x", "x", 13, 3);
        result.add_column("beam.n", "N\nforce", -3, 2);
        // All forces differ, which makes the sorted orders unambiguous, and all are exact as
        // floats, so their texts carry no rounding. Row and beam number differ by one: row 2 is
        // beam 3 with 10.00 at 1.000.
        const float forces[] = {2.5f, -1.25f, 10.0f, 0.5f, 3.75f};
        for (int line = 0; line < 5; ++line)
            result.add_line({dboReadVal::of_integer(line + 1), dboReadVal::of_real(0.5f * line),
                             dboReadVal::of_real(forces[line])});
    }
};

/// The search dialog of `table`, made as its first search makes it, and its "Match whole text" option.
std::pair<QVX_QT_SearchDialog*, QCheckBox*> search_dialog(QVX_H_DboTableView& table) {
    // The dialog exists only after a first search, so one is run here to create it. Callers set
    // the current cell afterwards, so it does not matter where this search leaves it. Either
    // pointer is null when its widget was not found, which callers check before use.
    table.slotSearchNext();
    auto* dialog = table.findChild<QVX_QT_SearchDialog*>();
    QCheckBox* whole = nullptr;
    if (dialog)
        for (QCheckBox* option : dialog->findChildren<QCheckBox*>())
            if (option->text() == "Match whole text") whole = option;
    return {dialog, whole};
}

}  // namespace

TEST(ResultTable, ShowsTheResultsColumnsWithTheirUnits) {
    Beams beams;
    QVX_H_DboTableView table(nullptr, "results");
    EXPECT_EQ(table.objectName(), "results");
    // Without a result the table has neither rows nor columns.
    table.reinitTable(nullptr, -1, nullptr, 0, 0);
    EXPECT_EQ(table.rowCount(), 0);
    EXPECT_EQ(table.columnCount(), 0);

    // A null column list with a count of 0 stands for all columns of the result.
    table.reinitTable(&beams.result, -1, nullptr, 0, 0);
    ASSERT_EQ(table.rowCount(), 5);
    ASSERT_EQ(table.columnCount(), 3);
    EXPECT_EQ(table.horizontalHeaderItem(1)->text(), "x [m]");
    EXPECT_EQ(table.horizontalHeaderItem(1)->toolTip(), "x long [m]");
    EXPECT_EQ(table.horizontalHeaderItem(0)->text(), "Nr  ") << "no unit is a blank";
    EXPECT_EQ(column_texts(table, 2), (QStringList{"2.50", "-1.25", "10.00", "0.50", "3.75"}));
    // The table has columns 0 to 2, so 7 is out of range and gives the value for "no such column".
    EXPECT_EQ(table.getDboIndex(7), -99999);

    // Shows result column 2 first and result column 0 second. getDboIndex goes from a table column
    // to its result column, and getColumnIndex goes back: result column 0 is in table column 1,
    // while result column 1 is not shown and gives -99999.
    int shown[] = {2, 0};
    table.reinitTable(&beams.result, -1, shown, 2, 0);
    ASSERT_EQ(table.columnCount(), 2);
    EXPECT_EQ(table.getDboIndex(0), 2);
    EXPECT_EQ(table.getColumnIndex(0), 1);
    EXPECT_EQ(table.getColumnIndex(1), -99999);
    table.reinitTable(&beams.result, -1, shown, -1, 0);
    EXPECT_EQ(table.columnCount(), 0) << "a negative count shows no column";
}

TEST(ResultTable, PaintingFillsTheShownCellsOnlyWithoutAskingForColumnsAgain) {
    Beams beams;
    QVX_H_DboTableView table(nullptr, "results");
    table.reinitTable(&beams.result, -1, nullptr, 0, 0);
    // Filling the table creates no cell items; they appear when the cells are painted.
    EXPECT_EQ(table.item(0, 2), nullptr);
    // The first reinitTable has already asked for its columns, so only the difference counts:
    // three columns, three requests.
    const int requests = beams.result.output_requests;
    table.reinitTable();
    EXPECT_EQ(beams.result.output_requests - requests, 3) << "once per column and rebuild";

    const int beforePainting = beams.result.output_requests;
    table.resize(400, 300);
    table.show();
    // Lets the event loop show the window; the repaint that follows paints at once, so the items
    // exist when they are checked.
    QTest::qWait(20);
    table.viewport()->repaint();
    ASSERT_NE(table.item(1, 2), nullptr);
    EXPECT_EQ(table.item(1, 2)->text().trimmed(), "-1.25");
    EXPECT_EQ(table.item(1, 2)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(beams.result.output_requests, beforePainting) << "painted cells take the format of their title";
}

TEST(ResultTable, ThreeClicksSortUpDownAndBack) {
    Beams beams;
    QVX_H_DboTableView table(nullptr, "results");
    table.reinitTable(&beams.result, -1, nullptr, 0, 0);
    table.resize(400, 300);
    table.show();
    qRegisterMetaType<Qt::SortOrder>();
    QSignalSpy announced(&table, &QVX_H_DboTableView::sortIndicatorChanged);
    const QStringList unsorted{"2.50", "-1.25", "10.00", "0.50", "3.75"};
    const QStringList ascending{"-1.25", "0.50", "2.50", "3.75", "10.00"};
    QStringList descending = ascending;
    // Reversing is enough for the descending order because no two forces are equal.
    std::reverse(descending.begin(), descending.end());
    for (const QStringList& expected : {ascending, descending, unsorted}) {
        click_title(table, 2);
        EXPECT_EQ(column_texts(table, 2), expected);
    }
    // The number column is back in its order too: sorting moves whole rows, and the third click
    // undoes that.
    EXPECT_EQ(column_texts(table, 0), (QStringList{"1", "2", "3", "4", "5"}));
    ASSERT_EQ(announced.count(), 3);
    // The third announcement carries -1 as its column, which says that no column is sorted any
    // more.
    EXPECT_EQ(announced[2][0].toInt(), -1);

    table.useSortIndicator(false);
    // The rows are sorted as before; only the signal is missing, so the count stays at the three
    // of the clicks.
    table.sortByDbo(2, Qt::AscendingOrder);
    EXPECT_EQ(column_texts(table, 2), ascending);
    EXPECT_EQ(announced.count(), 3) << "no announcement without the sort indicator";
}

TEST(ResultTable, CopiesCellsAsTextAndForSpreadsheets) {
    Beams beams;
    QVX_H_DboTableView table(nullptr, "results");
    table.reinitTable(&beams.result, -1, nullptr, 0, 0);
    EXPECT_EQ(table.getClipboardExcelString(true, false, ","), "") << "nothing selected";
    // Cells (1, 1) and (3, 2) select rows 1 and 3 and columns 1 and 2, and all four crossings are
    // copied: 0,500 and -1,25 from row 1, 1,500 and 0,50 from row 3.
    table.setRangeSelected(QTableWidgetSelectionRange(1, 1, 1, 1), true);
    table.setRangeSelected(QTableWidgetSelectionRange(3, 2, 3, 2), true);
    EXPECT_EQ(table.getClipboardExcelString(true, false, ","), "0,500\t-1,25\n1,500\t0,50");
    EXPECT_EQ(table.getClipboardExcelString(true, true, ","), "x [m]\tN force\n0,500\t-1,25\n1,500\t0,50")
        << "a line break of a title becomes a blank";
    // One selected cell is enough for its row to count as selected; row 2 lies between the two
    // cells and does not.
    EXPECT_TRUE(table.isRowSelected(3));
    EXPECT_FALSE(table.isRowSelected(2));

    const QStringList lines = table.getClipboardTextString(false, true, "  ").split('\n');
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], "Nr  x [m]  N force");
    // The title "N force" is seven characters wide, so -1.25 gets two blanks in front besides the
    // separator.
    EXPECT_EQ(lines[2], " 2  0.500    -1.25") << "right-aligned in the widths, '.' kept";
    EXPECT_EQ(table.getClipboardExcelString(false, false, ",").split('\n')[0], "1\t0,000\t2,50")
        << "the number column keeps its text";
}

// The widths of the fixed-width text come from the texts of a column's extremes; an infinite force is the
// greatest value, and the long text of a large finite one must still fit its column.
TEST(ResultTable, CopiesAlignedColumnsBesideValuesThatAreNoFiniteNumber) {
    qvx::q::testkit::FreshProcess process;
    MemoryResult result;
    result.add_column("beam.nr", "Nr", -20, -1);
    result.add_column("beam.n", "N", -3, 2);
    // The infinities are the extremes of this column, but their texts are short. The long texts
    // belong to 1e30 and -2e29, which lie between them, so a width taken from the greatest and the
    // least value alone would be too small.
    const float forces[] = {1.25f, 1e30f, std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), -2e29f};
    for (int line = 0; line < 5; ++line)
        result.add_line({dboReadVal::of_integer(line + 1), dboReadVal::of_real(forces[line])});
    QVX_H_DboTableView table(nullptr, "results");
    table.reinitTable(&result, -1, nullptr, 0, 0);
    const QStringList lines = table.getClipboardTextString(false, true, "|").split('\n');
    ASSERT_EQ(lines.size(), 6);
    // The separator must stand at the same place in every line, which holds only if the first
    // column is padded evenly, title included.
    for (const QString& line : lines)
        EXPECT_EQ(line.indexOf('|'), lines[0].indexOf('|')) << line.toStdString();
    for (const QString& line : lines)
        EXPECT_EQ(line.size(), lines[2].size()) << line.toStdString();
}

// A title holding a tab would open a column of its own in the spreadsheet; it goes in double quotes as
// spreadsheets write such a cell.
TEST(ResultTable, CopiesATextHoldingATabForSpreadsheetsAsOneCell) {
    qvx::q::testkit::FreshProcess process;
    MemoryResult result;
    result.add_column("beam.t", "T", -21, 0);
    result.add_column("beam.n", "N", -3, 2);
    qvx::q::Word packed = 0;
    // A text cell holds its characters packed into words. These four, with the tab as the second,
    // go into a single word, which becomes the first word of the cell's value.
    qvx::q::pack_text("a\tbc", 4, std::span<qvx::q::Word>(&packed, 1));
    dboReadVal title;
    title.words[0] = packed;
    result.add_line({title, dboReadVal::of_real(1.5f)});
    QVX_H_DboTableView table(nullptr, "results");
    table.reinitTable(&result, -1, nullptr, 0, 0);
    EXPECT_EQ(table.getClipboardExcelString(false, false, ","), "\"a\tbc\"\t1,50");
    EXPECT_EQ(table.getClipboardTextString(false, false, "|"), "a\tbc|1.50") << "the text form keeps it as it is";
}

// A column title that starts with a double quote goes in quotes in the spreadsheet copy, as a cell does, so that a
// spreadsheet reads it as it stands; the text form keeps it as it is.
TEST(ResultTable, QuotesATitleStartingWithAQuoteForSpreadsheets) {
    qvx::q::testkit::FreshProcess process;
    MemoryResult result;
    result.add_column("beam.q", "\"q\" 5", -3, 2);
    result.add_column("beam.n", "N", -3, 2);
    result.add_line({dboReadVal::of_real(1.5f), dboReadVal::of_real(2.5f)});
    QVX_H_DboTableView table(nullptr, "results");
    table.reinitTable(&result, -1, nullptr, 0, 0);
    // Makes sure that the title reaches the table with its quote in front; otherwise the quoting
    // below would not be put to the test.
    ASSERT_TRUE(table.horizontalHeaderItem(0)->text().startsWith("\"q\" 5"));
    // Spreadsheets read a cell that starts with a quote up to the quote that closes it, and "" as one quote.
    const QStringList lines = table.getClipboardExcelString(false, true, ",").split('\n');
    ASSERT_EQ(lines.size(), 2);
    // The two quotes inside the title are doubled and the whole is put between quotes, so 5
    // characters besides the quotes' own doubling stay as they are. N starts with no quote and
    // holds no tab, so it stays bare.
    EXPECT_EQ(lines[0], "\"\"\"q\"\" 5\"\tN");
    EXPECT_EQ(lines[1], "1,50\t2,50");
    EXPECT_TRUE(table.getClipboardTextString(false, true, "|").startsWith("\"q\" 5|")) << "the text form keeps it as it is";
}

// Numbers in the general, the exponent and the scaled formats are copied for spreadsheets with the caller's decimal
// point as the numbers of a dimension are, where they went with a point and a spreadsheet using a comma read them as
// texts; a text keeps its point.
TEST(ResultTable, CopiesNumbersOfEveryFormatWithTheCallersDecimalPoint) {
    qvx::q::testkit::FreshProcess process;
    MemoryResult result;
    const int dimensions[] = {-11, -12, -13, -14, -25};
    // The negated dimension only serves to give each column a name of its own, from beam.v11 to
    // beam.v25.
    for (const int dimension : dimensions)
        result.add_column("beam.v" + QString::number(-dimension), "V", dimension, -2);
    // The last column is a text that looks like a number. It shows that the decimal point is
    // chosen by the kind of column and not by the look of the text.
    result.add_column("beam.t", "T", -21, 0);
    qvx::q::Word packed = 0;
    qvx::q::pack_text("2.5", 4, std::span<qvx::q::Word>(&packed, 1));
    dboReadVal title;
    title.words[0] = packed;
    std::vector<dboReadVal> line;
    for (std::size_t column = 0; column < std::size(dimensions); ++column)
        line.push_back(dboReadVal::of_real(1.5f));
    line.push_back(title);
    result.add_line(line);
    QVX_H_DboTableView table(nullptr, "results");
    table.reinitTable(&result, -1, nullptr, 0, 0);
    // One row without titles makes a copy of a single line, so splitting at the separator gives
    // the cells directly.
    const QStringList shown = table.getClipboardTextString(false, false, "|").split('|');
    const QStringList copied = table.getClipboardExcelString(false, false, ",").split('\t');
    ASSERT_EQ(shown.size(), copied.size());
    for (int column = 0; column < shown.size(); ++column) {
        SCOPED_TRACE(column);
        const bool text = column == shown.size() - 1;
        // Without a point in the shown text, replacing it would change nothing and the comparison
        // below would prove nothing.
        EXPECT_TRUE(shown[column].contains('.'));
        // The text form pads its cells to the column width, so the blanks are cut off before
        // comparing.
        const QString number = shown[column].trimmed();
        EXPECT_EQ(copied[column].trimmed(), text ? number : QString(number).replace('.', ','));
    }
}

TEST(ResultTable, SearchWrapsRoundTheTable) {
    Beams beams;
    QVX_H_DboTableView table(nullptr, "results");
    table.reinitTable(&beams.result, -1, nullptr, 0, 0);
    table.activateSearchEnabled(true);
    table.getContextMenu();
    auto* dialog = table.findChild<QVX_QT_SearchDialog*>();
    if (!dialog) {
        table.slotSearchNext();  // makes the dialog on first use
        dialog = table.findChild<QVX_QT_SearchDialog*>();
    }
    ASSERT_NE(dialog, nullptr);
    dialog->setSearchText("10.00");
    // Starts at the last cell, so a forward search can find row 2 only by going on at the top.
    table.setCurrentCell(4, 2);
    table.slotSearchNext();
    EXPECT_EQ(table.currentRow(), 2) << "from the last cell on at (0, 0)";
    EXPECT_EQ(table.currentColumn(), 2);
    dialog->setSearchText("0.50");
    // Goes back from (2, 2) over 1.000, 3 and -1.25 to 0.500 at (1, 1), which contains the text
    // searched for.
    table.slotSearchPrev();
    EXPECT_EQ(table.currentRow(), 1) << "backwards, \"0.500\" of row 1 before \"0.50\" of row 3";
    EXPECT_EQ(table.currentColumn(), 1);
    dialog->setSearchText("nowhere");
    table.slotSearchNext();
    EXPECT_EQ(table.currentRow(), 1) << "nothing found leaves the current cell";
    EXPECT_EQ(table.currentColumn(), 1);
}

TEST(ResultTable, SearchForAWholeTextPassesOverLongerTexts) {
    Beams beams;
    QVX_H_DboTableView table(nullptr, "results");
    table.reinitTable(&beams.result, -1, nullptr, 0, 0);
    const auto [dialog, whole] = search_dialog(table);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(whole, nullptr);
    dialog->setSearchText("0.50");
    // From the top, 0.500 at (1, 1) is the first text that contains "0.50"; as a whole text it
    // occurs only at (3, 2), the force of beam 4.
    for (const auto& [wholeText, row, column] : {std::tuple{false, 1, 1}, std::tuple{true, 3, 2}}) {
        whole->setChecked(wholeText);
        table.setCurrentCell(0, 0);
        table.slotSearchNext();
        EXPECT_EQ(table.currentRow(), row) << "whole text " << wholeText;
        EXPECT_EQ(table.currentColumn(), column);
    }
}

// A whole text is the search text exactly, letter case and all, as in every table of the program; a part of a
// text is found in either case unless the case is to match.
TEST(ResultTable, SearchForAWholeTextMatchesItsLetterCase) {
    qvx::q::testkit::FreshProcess process;
    MemoryResult result;
    result.add_column("beam.g", "General", -11, -1);
    for (const float value : {1e30f, 2.5f}) result.add_line({dboReadVal::of_real(value)});
    QVX_H_DboTableView table(nullptr, "results");
    table.reinitTable(&result, -1, nullptr, 0, 0);
    const auto [dialog, whole] = search_dialog(table);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(whole, nullptr);
    // Row 0 shows 1e+30 and row 1 shows 2.5. Each search starts at row 1, so an expected row of 1
    // means nothing was found, and row 0 means the search wrapped round to the match.
    const struct {
        const char* searched;
        bool wholeText;
        int row;
    } cases[] = {{"1E+30", true, 1}, {"1e+30", true, 0}, {"E+3", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.searched << ", whole text " << c.wholeText);
        dialog->setSearchText(c.searched);
        whole->setChecked(c.wholeText);
        table.setCurrentCell(1, 0);
        table.slotSearchNext();
        EXPECT_EQ(table.currentRow(), c.row);
    }
}

/// The configured copy, as its dialog runs it.
class ConfiguredTable : public QVX_H_DboTableView {
  public:
    using QVX_H_DboTableView::QVX_H_DboTableView;
    // Ticking the box alone does not change the copy; setCopyToClipboardTexts must follow it, and
    // only then does getClipboardString give the text for the new setting.
    QString configuredCopy(bool withPath) {
        addDialogWidgets();
        findChild<QCheckBox*>("checkQdbPath")->setChecked(withPath);
        setCopyToClipboardTexts();
        return getClipboardString();
    }
};

TEST(ResultTable, TheConfiguredCopyNamesTheDatabaseWhenAsked) {
    Beams beams;
    QTemporaryDir folder;
    const QString file = folder.filePath("beams.qdb");
    // The table is given this index below and takes the path from it; the result itself stays in
    // memory.
    const int index = qvx_qdb_init(file.toUtf8().constData(), 99);
    ASSERT_GT(index, 0);
    ConfiguredTable table(nullptr, "results");
    table.reinitTable(&beams.result, index, nullptr, 0, 0);
    table.selectAll();
    const QString copied = table.configuredCopy(true);
    const QString path = table.getQdbClipboardText();
    EXPECT_TRUE(path.endsWith("beams.qdb"));
    EXPECT_TRUE(copied.split('\n').contains(path)) << copied.toStdString();
    const QString point = qvx_qt_decimalPoint();
    // The last row is beam 5 with station 2.000 and force 3.75. The decimal point is asked for
    // above because this copy has no argument for it.
    EXPECT_TRUE(copied.endsWith("5\t2" + point + "000\t3" + point + "75\n")) << "every part ends its line";
    table.configuredCopy(false);
    EXPECT_EQ(table.getQdbClipboardText(), "");
    // Takes the database away from the table before it is closed at the end, and shows that a
    // ticked box alone gives no path.
    table.reinitTable(&beams.result, -1, nullptr, 0, 0);
    table.configuredCopy(true);
    EXPECT_EQ(table.getQdbClipboardText(), "") << "no path without a database";
    qvx_qdb_close(index);
}

TEST(ResultTable, AResultThatGoesLeavesTheTableEmpty) {
    // Runs once in the result's own order and once sorted, since a sorted table looks up its rows
    // in another way and must not reach for the lost result either.
    for (const bool sorted : {false, true}) {
        SCOPED_TRACE(sorted);
        QVX_H_DboTableView table(nullptr, "results");
        table.resize(400, 300);
        table.show();
        {
            // The result lives in this block only, while the table goes on after it.
            Beams beams;
            table.reinitTable(&beams.result, -1, nullptr, 0, 0);
            if (sorted) table.sortByDbo(2, Qt::AscendingOrder);
            EXPECT_EQ(table.rowCount(), 5);
        }
        QString text;
        EXPECT_FALSE(table.cellText(0, 0, text)) << "the sorted view is not read without its result";
        table.viewport()->repaint();
        // The table still has its five rows and three columns, but each cell is empty: two tabs a
        // line and four line breaks.
        EXPECT_EQ(table.getClipboardExcelString(false, false, ","), "\t\t\n\t\t\n\t\t\n\t\t\n\t\t");
        table.setRangeSelected(QTableWidgetSelectionRange(0, 0, 4, 0), true);
        EXPECT_EQ(table.getClipboardExcelString(true, false, ","), "\n\n\n\n") << "a line for each empty row";
        // Cleared before the next range, which would otherwise be added to the five rows selected
        // already.
        table.clearSelection();
        table.setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 0), true);
        EXPECT_EQ(table.getClipboardExcelString(true, true, ","), "Nr\n") << "the title, then the empty row";
        table.clearSelection();
        // Only this call notices that the result is gone and removes the rows.
        table.reinitTable();
        EXPECT_EQ(table.rowCount(), 0);
    }
}

// The result table sorted by its force column, looked at as a user meets it.
TEST(ResultTablePicture, ShowsSortedResultsWithUnits) {
    Beams beams;
    QVX_H_DboTableView table(nullptr, "results");
    table.reinitTable(&beams.result, -1, nullptr, 0, 0);
    table.sortByDbo(2, Qt::AscendingOrder);
    table.resize(360, 200);
    table.show();
    QTest::qWait(20);
    // Saving a picture does not create its folder, so the folder is made first. The test fails
    // only if the file cannot be written; the picture itself is for looking at.
    QDir().mkpath(QStringLiteral(QVX_SCREENSHOT_DIR));
    EXPECT_TRUE(table.grab().save(QStringLiteral(QVX_SCREENSHOT_DIR "/result-table.png")));
}
