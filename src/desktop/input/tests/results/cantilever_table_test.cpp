// The result table fed by an item list, over the beam forces of a cantilever read by name through the shipped
// item catalogue.

#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/dbo/item_basic.h>
#include <qvx/q/c_api.h>
#include <qvx/q/databases.h>
#include <qvx/q/testkit/fresh_process.h>
#include <qvx/results/testkit/qdb_fixture.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>

#include "../tests/library/qstring_printing.h"
#include "qvx/h/dbo_zpd_table.h"
#include "result_table_support.h"

namespace {

using qvx::results::testkit::CantileverOptions;

// Positions in the table as the item list builds it. Column 0 is the load case, titled LF in
// language 0 and LC in language 1.
constexpr int nr_column = 1, x_column = 2, n_column = 3, my_column = 4;

/// The texts as Python sorts them by their numbers: ascending, then descending.
std::pair<QStringList, QStringList> python_sorted(const QStringList& texts) {
    // An outside sort serves as the reference, so the expected order does not come from the code
    // under test. Texts with equal numbers look alike in these columns, so the order among ties is
    // not checked.
    QProcess python;
    python.start("python3", {"-c",
                             "import sys\n"
                             "texts = sys.argv[1].split(';')\n"
                             "print(';'.join(sorted(texts, key=float)))\n"
                             "print(';'.join(sorted(texts, key=float, reverse=True)))\n",
                             texts.join(';')});
    // The output is read only after the process has ended, as both lines are complete by then.
    EXPECT_TRUE(qvx::testing::finishes(python, "python sorting the texts"));
    const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split('\n');
    // Two printed lines split into at least two parts. Anything less means that Python did not
    // deliver, and the empty pair then fails the size check of the caller.
    if (lines.size() < 2)
        return {};
    return {lines[0].split(';'), lines[1].split(';')};
}

/// Gives a column its own short name in the item list, before the table reads it.
void set_title(CantileverFile& cantilever, const QString& item, const QString& title) {
    // ASSERT_NE leaves this helper only, not the test that called it. If the item is not found,
    // the test goes on with the title unchanged and fails where it compares titles.
    QVX_DBO_ItemBasic* basic = cantilever.list->addBasic(item_id(item), true);
    ASSERT_NE(basic, nullptr) << item.toStdString();
    basic->setDefaultShortName(title);
}

class ItemListTable : public ::testing::Test {
  protected:
    // Built before each test body and destroyed after it, so the files, lists and tables a test
    // makes as locals are gone before this member is.
    qvx::q::testkit::FreshProcess process_;
};

}  // namespace

TEST_F(ItemListTable, ShowsTheResultOfTheFirstItemRead) {
    CantileverFile cantilever;
    QVX_H_DboZPDTable table(beam_forces, nullptr, "forces");
    EXPECT_EQ(table.objectName(), "forces");
    // A database index alone is not enough to read by: without an item list the table stays empty.
    table.reinitTable(nullptr, cantilever.index, 0);
    EXPECT_EQ(table.rowCount(), 0) << "no list, no result";

    table.reinitTable(cantilever.list.get(), cantilever.index, 0);
    ASSERT_EQ(table.rowCount(), 8) << "two stations of each of the four beams";
    ASSERT_EQ(table.columnCount(), 5);
    const QStringList titles{"LF  ", "nr  ", "x [m]", "n [kN]", "my [kNm]"};
    for (int column = 0; column < table.columnCount(); ++column) {
        EXPECT_EQ(table.horizontalHeaderItem(column)->text(), titles[column]);
        EXPECT_EQ(table.getDboIndex(column), column);
    }
    EXPECT_EQ(table.horizontalHeaderItem(my_column)->toolTip(), "Biegemoment um y [kNm]");
    // Changes the language of the tool tips in place, with no reinitTable in between.
    table.setLanguage(1);
    EXPECT_EQ(table.horizontalHeaderItem(my_column)->toolTip(), "Bending moment about y [kNm]");
    const QStringList stations = column_texts(table, x_column);
    const QStringList beams = column_texts(table, nr_column);
    const QStringList moments = column_texts(table, my_column);
    for (int row = 0; row < table.rowCount(); ++row) {
        // my = -10 (length - x) kNm along a cantilever of four beams of 1 m, in kNm with two decimals.
        const double along = beams[row].toInt() - 1 + stations[row].toDouble();
        // Beams count from 1 and are 1 m long, so beam number minus 1 is where a beam starts. Beam
        // 2 at station 0.000 lies at 2 - 1 + 0 = 1 m and has -10 * (4 - 1) = -30.00.
        EXPECT_EQ(moments[row], QString::number(-10.0 * (4.0 - along), 'f', 2)) << row;
    }
    EXPECT_EQ(column_texts(table, n_column).join(' '), QString("5.0 ").repeated(8).trimmed()) << "kN, one decimal";
}

TEST_F(ItemListTable, AnotherListIsReadAndAFailedReadChangesNothing) {
    CantileverFile cantilever;
    // Two beams with two stations each, so that its 4 rows cannot be taken for the 8 of the first
    // list.
    CantileverFile shorter(CantileverOptions{.beams = 2, .length = 2.0});
    QVX_H_DboZPDTable table(beam_forces, nullptr, "forces");
    table.reinitTable(cantilever.list.get(), cantilever.index, 0);
    ASSERT_EQ(table.rowCount(), 8);
    {
        // The block ends the life of this list before the next reinitTable(). That call has no
        // arguments and falls back on the list given last, which no longer exists by then, and the
        // 8 rows have to survive this as well.
        QVX_DBO_ItemList withoutDatabase;
        table.reinitTable(&withoutDatabase, -1, 0);
        EXPECT_EQ(table.rowCount(), 8) << "a read that fails keeps what is shown";
    }
    table.reinitTable();
    EXPECT_EQ(table.rowCount(), 8) << "the list given last is gone";

    table.reinitTable(shorter.list.get(), shorter.index, 0);
    EXPECT_EQ(table.rowCount(), 4) << "another list is read although the shown result is unchanged";

    QVX_H_DboZPDTable unknown("nothere.x", nullptr, "unknown");
    unknown.reinitTable(cantilever.list.get(), cantilever.index, 0);
    EXPECT_EQ(unknown.columnCount(), 0) << "names the catalogue lacks read nothing";

    QTemporaryDir folder;
    const QString empty = folder.filePath("empty.qdb");
    // Written without any records: the database opens, but holds no beam forces.
    qvx::results::testkit::QdbFixture().write(empty.toStdString());
    const int emptyIndex = qvx_qdb_init(empty.toUtf8().constData(), 99);
    {
        // The inner block destroys the list before the database it was made for is closed below.
        QVX_DBO_ItemList withoutResults(emptyIndex);
        table.reinitTable(&withoutResults, emptyIndex, 0);
        // Unlike the failed read above, this one succeeds and finds nothing, so the 4 rows shown
        // before must go.
        EXPECT_EQ(table.rowCount(), 0) << "a database without beam forces has none to show";
    }
    qvx_qdb_close(emptyIndex);
}

TEST_F(ItemListTable, ReadsAgainOnlyWhenTheDatabaseChanged) {
    CantileverFile cantilever;
    QVX_H_DboZPDTable table(beam_forces, nullptr, "forces");
    table.reinitTable(cantilever.list.get(), cantilever.index, 0);
    // The sorted order marks whether the table was read again. The result's own order starts with
    // -40.00 at the clamped end, so a first text of 0.00 after reinitTable() shows that the rows
    // were left as they were.
    table.sortByDbo(my_column, Qt::DescendingOrder);
    EXPECT_EQ(column_texts(table, my_column).first(), "0.00");

    table.reinitTable();
    EXPECT_EQ(column_texts(table, my_column).first(), "0.00") << "unchanged data are not read again";

    const auto& lines = cantilever.fixture.records(102, 1);
    // Replaces the stored records in the open database, behind the table's back. The two that stay
    // are beam 1 at 0 m and 1 m, hence -40.00 and -30.00 below. The next reinitTable() has to
    // notice the change by itself, as it is given neither list nor index.
    qvx::q::databases().find(cantilever.index)->replace({102, 1}, std::vector<qvx::q::Record>{lines[0], lines[1]});
    table.reinitTable();
    ASSERT_EQ(table.rowCount(), 2) << "the records of the first beam are left";
    // Reading again also drops the descending sort, which would have put -30.00 first.
    EXPECT_EQ(column_texts(table, my_column), (QStringList{"-40.00", "-30.00"})) << "in the result's own order";
}

/// The configured copy's path line, as its dialog makes it with "QDB Path" ticked.
class ConfiguredItemListTable : public QVX_H_DboZPDTable {
  public:
    using QVX_H_DboZPDTable::QVX_H_DboZPDTable;
    // The steps depend on each other: the box must exist before it can be ticked, and
    // setCopyToClipboardTexts has to run after the ticking for the path line to follow it. The
    // widgets are added only once, so that repeated calls find the same box by its name.
    QString pathLine() {
        if (!findChild<QCheckBox*>("checkQdbPath"))
            addDialogWidgets();
        findChild<QCheckBox*>("checkQdbPath")->setChecked(true);
        setCopyToClipboardTexts();
        return getQdbClipboardText();
    }
};

// A table read again because its database changed still names that database in its configured copy, and one given
// its database after it read the list names it though nothing had to be read again.
TEST_F(ItemListTable, NamesItsDatabaseAfterReadingAgain) {
    CantileverFile cantilever;
    ConfiguredItemListTable table(beam_forces, nullptr, "forces");
    // The list is complete and the table is filled, but -1 as index leaves the path line without a
    // database to name.
    table.reinitTable(cantilever.list.get(), -1, 0);
    EXPECT_FALSE(table.pathLine().endsWith("cantilever.qdb")) << "no database given";
    // Same list and unchanged data, so nothing is read; the index is the only news, and it has to
    // be kept all the same.
    table.reinitTable(cantilever.list.get(), cantilever.index, 0);
    EXPECT_TRUE(table.pathLine().endsWith("cantilever.qdb")) << table.pathLine().toStdString();
    const auto& lines = cantilever.fixture.records(102, 1);
    qvx::q::databases().find(cantilever.index)->replace({102, 1}, std::vector<qvx::q::Record>{lines[0], lines[1]});
    // No index is passed here, so the one given before must outlast the new reading.
    table.reinitTable();
    ASSERT_EQ(table.rowCount(), 2) << "read again";
    EXPECT_TRUE(table.pathLine().endsWith("cantilever.qdb")) << table.pathLine().toStdString();
}

// A language given for the list shown holds though nothing has to be read again: it was dropped, so that the
// table kept naming its columns in the language it first read them in.
TEST_F(ItemListTable, TakesTheLanguageGivenThoughNothingIsReadAgain) {
    CantileverFile cantilever;
    QVX_H_DboZPDTable table(beam_forces, nullptr, "forces");
    table.reinitTable(cantilever.list.get(), cantilever.index, 0);
    const QStringList values = column_texts(table, my_column);
    // Only the language differs from the call before. The values are compared as well, since a
    // change of language may touch the titles but not the numbers.
    table.reinitTable(cantilever.list.get(), cantilever.index, 1);
    EXPECT_EQ(table.getLanguage(), 1);
    EXPECT_EQ(column_texts(table, my_column), values);
    // This setting lives outside the table, so it is saved here and put back at the end. The check
    // in between is an EXPECT, which lets the restoring line run even when it fails.
    const int kept = qvx_q_get_param(102);  // the current result language
    qvx_q_set_param(102, 0);
    table.reinitTable(cantilever.list.get(), cantilever.index, -1);
    EXPECT_EQ(table.getLanguage(), 0) << "-1 is the current result language";
    qvx_q_set_param(102, kept);
}

TEST_F(ItemListTable, ThreeClicksSortAsPythonDoesThenRestoreTheOrder) {
    CantileverFile cantilever;
    QVX_H_DboZPDTable table(beam_forces, nullptr, "forces");
    table.reinitTable(cantilever.list.get(), cantilever.index, 0);
    table.resize(500, 400);
    table.show();
    // QSignalSpy stores the arguments of a signal as variants and needs the sort order registered
    // as a meta type for that.
    qRegisterMetaType<Qt::SortOrder>();
    QSignalSpy announced(&table, &QVX_H_DboTableView::sortIndicatorChanged);
    for (const int column : {x_column, n_column, my_column}) {
        SCOPED_TRACE(column);
        // Holds the result's own order for every column of the loop, because the third click on
        // the column before has undone its sort.
        const QStringList original = column_texts(table, column);
        const auto [ascending, descending] = python_sorted(original);
        // Stops here when Python gave no answer, instead of reporting every click as wrong.
        ASSERT_EQ(ascending.size(), original.size());
        for (const QStringList& expected : {ascending, descending, original}) {
            click_title(table, column);
            EXPECT_EQ(column_texts(table, column), expected);
        }
    }
    // Three columns with three clicks each; the click that restores the order is announced too.
    EXPECT_EQ(announced.count(), 9);
}

TEST_F(ItemListTable, CopiesNumbersWithTheCallersDecimalPoint) {
    CantileverFile cantilever;
    set_title(cantilever, "beam_for.my", "M\ny");
    QVX_H_DboZPDTable table(beam_forces, nullptr, "forces");
    table.reinitTable(cantilever.list.get(), cantilever.index, 0);
    ASSERT_EQ(table.horizontalHeaderItem(my_column)->text(), "M\ny [kNm]");

    // The first argument limits the copy to the selection, the second adds the title line, the
    // third is the decimal point to write. All eight rows and the titles make nine lines.
    const QStringList lines = table.getClipboardExcelString(false, true, ",").split('\n');
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], "LF\tnr\tx [m]\tn [kN]\tM y [kNm]") << "a line break of a title becomes a blank";
    for (int row = 0; row < table.rowCount(); ++row) {
        const QStringList cells = lines[row + 1].split('\t');
        ASSERT_EQ(cells.size(), 5);
        for (int column = 0; column < 5; ++column) {
            QString shown;
            table.cellText(row, column, shown);
            // The load case and the beam number are whole numbers and are compared as shown; from
            // x on, the point of the shown text must have become a comma.
            const bool numeric = column >= x_column;
            EXPECT_EQ(cells[column], numeric ? QString(shown).replace('.', ',') : shown) << row << ", " << column;
        }
    }

    // Two single cells that share neither row nor column. The copy takes every selected row by
    // every selected column, so cells (1, 2) and (3, 1) come along although they are not selected
    // themselves. Row 1 is beam 1 at 1.000 and row 3 is beam 2 at 1.000.
    table.setRangeSelected(QTableWidgetSelectionRange(1, 1, 1, 1), true);
    table.setRangeSelected(QTableWidgetSelectionRange(3, 2, 3, 2), true);
    EXPECT_EQ(table.getClipboardExcelString(true, false, ","), "1\t1,000\n2\t1,000")
        << "rows 1 and 3 by columns 1 and 2";
}

TEST_F(ItemListTable, CopiesTheClickedCellsOfTheSortedTableAsItShowsThem) {
    CantileverFile cantilever;
    set_title(cantilever, "beam_for.x", "x\nat");
    QVX_H_DboZPDTable table(beam_forces, nullptr, "forces");
    table.reinitTable(cantilever.list.get(), cantilever.index, 0);
    table.resize(500, 400);
    table.show();
    ASSERT_TRUE(qvx::testing::exposed(&table));
    // The first click sorts ascending, the second descending.
    click_title(table, my_column);
    click_title(table, my_column);
    ASSERT_EQ(column_texts(table, my_column).first(), "0.00") << "sorted descending";

    click_cell(table, 1, 1);
    // The control key adds this cell to the selection; a plain click would replace the first one.
    click_cell(table, 3, 2, Qt::ControlModifier);
    table.grab();  // paints the cells, which fills their items
    QStringList expected{"nr\tx at [m]"};
    // The expected text is taken from the painted items, not worked out. In this order row 0 is
    // the free end, and row 1 is one of the two rows with -10.00 at 3 m: the end of beam 3 or the
    // start of beam 4.
    for (const int row : {1, 3}) {
        ASSERT_TRUE(table.item(row, 1) && table.item(row, 2)) << row;
        expected << table.item(row, 1)->text() + '\t' +
                        QString(table.item(row, 2)->text()).replace('.', qvx_qt_decimalPoint());
    }
    EXPECT_NE(expected[1], "1\t1.000") << "the sorted order, not the result's own";
    // Emptied first, so that a text left from before cannot pass for the copy.
    QApplication::clipboard()->clear();
    table.slotCopyExcelSelectionWithHead();
    EXPECT_EQ(QApplication::clipboard()->text(), expected.join('\n'))
        << "rows 1 and 3 by columns 1 and 2; the title's line break copied as a blank";
}

TEST_F(ItemListTable, CopiesTextInColumnsAsWideAsTheirLongestValue) {
    CantileverFile cantilever;
    QVX_H_DboZPDTable table(beam_forces, nullptr, "forces");
    table.reinitTable(cantilever.list.get(), cantilever.index, 1);
    const QStringList lines = table.getClipboardTextString(false, true, " | ").split('\n');
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], "LC | nr | x [m] | n [kN] | my [kNm]");
    // Titles count towards the widths too: 5.0 is padded to the six characters of "n [kN]" and
    // -40.00 to the eight of "my [kNm]". A column whose values are wider than its title would
    // follow the values.
    EXPECT_EQ(lines[1], " 1 |  1 | 0.000 |    5.0 |   -40.00");
    EXPECT_EQ(lines[8], " 1 |  4 | 1.000 |    5.0 |     0.00") << "the free end";
}

TEST_F(ItemListTable, TheCopyDialogsTextFormLinesUpTheColumnsOfUnpaintedCells) {
    CantileverFile cantilever;
    set_title(cantilever, "beam_for.nr", "beam\nno");
    QVX_H_DboZPDTable table(beam_forces, nullptr, "forces");
    table.reinitTable(cantilever.list.get(), cantilever.index, 0);
    // Must be in place before slotCopyToClipboard, because the dialog is modal and the call
    // returns only once it is closed. After these clicks the copy holds the whole table as text
    // and nothing besides, as the last comparison requires.
    const qvx::testing::ModalAnswer copy_options([](QWidget* dialog) {
        for (const char* option : {"copyText", "allValues", "dateAndTime"})
            dialog->findChild<QAbstractButton*>(option)->click();
        dialog->findChild<QPushButton*>("Button Ok")->click();
    });
    QApplication::clipboard()->clear();
    table.slotCopyToClipboard();
    const QString copied = QApplication::clipboard()->text();
    const QStringList lines = copied.split('\n');
    // The title line, eight rows, and the empty piece after the final line break.
    ASSERT_EQ(lines.size(), 10) << copied.toStdString();
    EXPECT_EQ(lines[0], "LF  beam no  x [m]  n [kN]  my [kNm]") << "titles as copied, with their units";
    // The changed title "beam no" is seven characters wide, so the beam number gets six blanks in
    // front of it, after the two that separate the columns.
    EXPECT_EQ(lines[1], " 1        1  0.000     5.0    -40.00");
    EXPECT_EQ(lines[8], " 1        4  1.000     5.0      0.00") << "as wide as the widest text of every line";
    EXPECT_EQ(copied, table.getClipboardTextString(false, true, "  ") + '\n') << "as the direct copy";
}

// A copy holds what the table shows: a hidden column, and a hidden row inside a selection or the whole table, is
// left out of every form, as the tables the user pastes into pass them by.
TEST_F(ItemListTable, CopiesOnlyTheRowsAndColumnsShown) {
    CantileverFile cantilever;
    QVX_H_DboZPDTable table(beam_forces, nullptr, "forces");
    table.reinitTable(cantilever.list.get(), cantilever.index, 1);
    // Taken while everything is still shown; the expected texts below are cut out of this copy.
    const QStringList whole = table.getClipboardExcelString(false, true, ".").split('\n');
    ASSERT_EQ(whole.size(), 9);
    ASSERT_EQ(whole[0], "LC\tnr\tx [m]\tn [kN]\tmy [kNm]");
    table.resize(500, 400);
    table.show();
    ASSERT_TRUE(qvx::testing::exposed(&table));
    table.setColumnHidden(x_column, true);
    table.setRowHidden(1, true);
    const auto without_x = [](const QString& line) {
        QStringList cells = line.split('\t');
        cells.removeAt(x_column);
        return cells.join('\t');
    };
    QStringList expected;
    for (int line = 0; line < whole.size(); ++line)
        if (line != 2)  // the title line comes before row 1
            expected << without_x(whole[line]);
    EXPECT_EQ(table.getClipboardExcelString(false, true, "."), expected.join('\n'));
    // Eight rows less the hidden one, with no title line.
    EXPECT_EQ(table.getClipboardTextString(false, false, "  ").split('\n').size(), 7);

    click_cell(table, 0, nr_column);
    // The shift click spans rows 0 to 2 and columns 1 to 3, so the hidden row 1 and the hidden
    // column 2 lie inside the selected range.
    click_cell(table, 2, n_column, Qt::ShiftModifier);
    const auto cells = [&](int line) {
        const QStringList all = whole[line].split('\t');
        return all[nr_column] + '\t' + all[n_column];
    };
    QApplication::clipboard()->clear();
    table.slotCopyExcelSelection();
    EXPECT_EQ(QApplication::clipboard()->text(), cells(1) + '\n' + cells(3)) << "rows 0 and 2, columns 1 and 3";
}
