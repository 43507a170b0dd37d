/*
 * Exercises the table widget itself: which items a column accepts, how ids map to columns, how
 * whole columns are filled, and how rows are inserted, appended and deleted. Most tests build a
 * table with make_table, number its rows with fill_numbers, act on it and read the number column
 * back, so the values left tell which original rows survived and in what order. Signal spies and
 * connected slots check what listeners are told. Several tests compare the time for a large and a
 * small table, or for two ways of deleting the same rows, and so depend on ratios rather than on
 * absolute speed.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QSignalSpy>
#include <chrono>
#include <cmath>
#include <functional>
#include <iostream>
#include <string>

#include "../tests/library/growth_timing.h"
#include "../tests/library/qstring_printing.h"
#include "table_fixture.h"

using namespace qvx::h::testing;

namespace {

// Returns the row set sent as first argument of emission number `call`, counted from 0. The tests
// that use it register std::set<int> before they create the spy, because a spy can only record
// argument types known to the meta-type system.
std::set<int> rows_of(const QSignalSpy& spy, int call) { return spy.at(call).at(0).value<std::set<int>>(); }

}  // namespace

Q_DECLARE_METATYPE(std::set<int>)

TEST(InputTable, PlacesOnlyItemsThatTheColumnTakes) {
    const auto table = make_table(2, {number_id, check_id, combo_id, text_id});
    auto* numbers = dynamic_cast<QVX_H_TwHeaderLineEditItem*>(table->horizontalHeaderItemOnColId(number_id));
    auto* texts = dynamic_cast<QVX_H_TwHeaderLineEditItem*>(table->horizontalHeaderItemOnColId(text_id));
    QVX_H_TwHeaderEditableComboBoxItem editable(20, plain_numbers(), {}, "e", "", false, true, centred);

    // All four must be refused by the number column: an item linked to another column's header,
    // one made from a bare description without a header, one of another kind, and a plain Qt item.
    // The first is of the right class, so the link to the header decides, not the class alone.
    const std::unique_ptr<QTableWidgetItem> otherKind(new QVX_H_TwSimpleLineEditItem(texts, QString("x")));
    const std::unique_ptr<QTableWidgetItem> unlinked(new QVX_H_TwSimpleLineEditItem(plain_numbers(), 1.0));
    const std::unique_ptr<QTableWidgetItem> combo(new QVX_H_TwEditableComboBoxItem(&editable));
    const std::unique_ptr<QTableWidgetItem> plain(new QTableWidgetItem("plain"));
    // The unique pointers go on owning these items. A table deletes the items it has taken, so an
    // accepted one would be freed twice; tableWidget() staying null shows that none was taken.
    for (QTableWidgetItem* refused : {otherKind.get(), unlinked.get(), combo.get(), plain.get()}) {
        table->setItemOnColId(0, number_id, refused);
        table->setItemOnColId(0, check_id, refused);
        table->setItemOnColId(0, combo_id, refused);
        EXPECT_EQ(refused->tableWidget(), nullptr) << refused->text().toStdString();
    }

    auto* fits = new QVX_H_TwSimpleLineEditItem(numbers, 2.0);
    table->setItemOnColId(1, number_id, fits);
    EXPECT_EQ(table->itemOnColId(1, number_id), fits);
    auto* last = new QVX_H_TwSimpleLineEditItem(texts, QString("last"));
    table->setItemOnColId(0, text_id, last);
    // An unknown id or row places nothing, also not into the last cell of the row before.
    const std::unique_ptr<QTableWidgetItem> stray(new QVX_H_TwSimpleLineEditItem(texts, QString("stray")));
    // Id 99 has no column. With -1 as the column, a cell count row by row would give 1 * 4 - 1 =
    // 3, which is the cell at row 0, column 3, where `last` sits.
    table->setItemOnColId(1, 99, stray.get());
    table->setItem(-1, 0, stray.get());
    table->setItem(2, 0, stray.get());
    EXPECT_EQ(table->item(0, 3), last);
    EXPECT_EQ(stray->tableWidget(), nullptr);
}

TEST(InputTable, KnowsColumnsByTheirIdWhereverTheyStand) {
    const auto table = make_table(1);
    // Id 10 already belongs to column 0, so this header is refused for column 2 and stays owned by
    // the pointer; the combo header remains in place.
    const std::unique_ptr<QTableWidgetItem> duplicate(new QVX_QT_TableHeaderItem(number_id));
    table->setHorizontalHeaderItem(2, duplicate.get());
    EXPECT_EQ(table->getColumnNumber(number_id), 0);
    EXPECT_EQ(table->getColumnId(2), combo_id);
    // A header without an id is accepted and reports -1. The combo id is then gone from the table,
    // and asking for the id -1 finds this column.
    table->setHorizontalHeaderItem(2, new QTableWidgetItem("no id"));
    EXPECT_EQ(table->getColumnId(2), -1);
    EXPECT_EQ(table->getColumnNumber(-1), 2);
    EXPECT_EQ(table->getColumnNumber(combo_id), -1);

    EXPECT_TRUE(table->setLineEditItemValue(0, number_id, 4.5));
    EXPECT_DOUBLE_EQ(table->getLineEditItemValue(0, number_id), 4.5);
    EXPECT_EQ(table->getLineEditItemString(0, number_id), "4.5");
    // A setter meant for another kind of column returns false; reading the check state of the
    // number column below fails in the same way.
    EXPECT_FALSE(table->setLineEditItemValue(0, check_id, 1));
    EXPECT_TRUE(table->setCheckBoxItemChecked(0, check_id, true));
    bool checked = false;
    EXPECT_TRUE(table->isCheckBoxItemChecked(0, check_id, checked));
    EXPECT_TRUE(checked);
    EXPECT_FALSE(table->isCheckBoxItemChecked(0, number_id, checked));
    // The table has one row, so row 1 is out of range and gives null.
    EXPECT_EQ(table->itemOnColId(1, number_id), nullptr);

    table->setColumnEnabledOnColId(check_id, false);
    EXPECT_FALSE(dynamic_cast<QVX_H_TwHeaderItem*>(table->horizontalHeaderItem(1))->isColumnEnabled());
}

// Cells made by a header link to it: a header replaced under them lives on with the table, so they keep
// their description and value, and is freed with the table.
TEST(InputTable, KeepsAReplacedHeaderForTheCellsThatLinkToIt) {
    struct WatchedHeader : QVX_H_TwHeaderLineEditItem {
        explicit WatchedHeader(bool& gone)
            : QVX_H_TwHeaderLineEditItem(7, plain_numbers(), "Length", "", false, true, centred), gone_(gone) {}
        ~WatchedHeader() override { gone_ = true; }
        bool& gone_;
    };
    // Declared outside the block because the header's destructor writes to it when the table is
    // destroyed.
    bool gone = false;
    {
        QVX_H_TableWidget table(2, 1, nullptr, "replaced");
        table.setHorizontalHeaderItem(0, new WatchedHeader(gone));
        // Makes the cells of both rows from header 7, so they link to it when header 8 takes its
        // place.
        table.createLineEditItems(7, 2.5, true);
        table.setHorizontalHeaderItem(0, new QVX_H_TwHeaderLineEditItem(8, plain_numbers(), "Width", "", false, true,
                                                                        centred));
        EXPECT_EQ(table.getColumnId(0), 8);
        EXPECT_FALSE(gone) << "the cells of the column still link to it";
        const auto* cell = dynamic_cast<QVX_H_TwSimpleLineEditItem*>(table.item(1, 0));
        ASSERT_NE(cell, nullptr);
        EXPECT_DOUBLE_EQ(cell->getVal(), 2.5);
        // The shown text is checked besides the value, as it is formed with the description that
        // came from the replaced header.
        EXPECT_EQ(cell->data(Qt::DisplayRole).toString(), "2.5");
    }
    EXPECT_TRUE(gone) << "freed with the table";
}

TEST(InputTable, FillsWholeColumns) {
    const auto table = make_table(3);
    table->setLineEditItemValue(1, number_id, 2);
    // Passing 99999.0 gives new cells the default of the description, here 7.5. With false as last
    // argument the 2 already in row 1 stays; the next call passes true and overwrites all three
    // cells.
    EXPECT_TRUE(table->createLineEditItems(number_id, 99999.0, false));
    EXPECT_EQ(numbers(*table), (std::vector<double>{7.5, 2, 7.5}));
    EXPECT_TRUE(table->createLineEditItems(number_id, 1.0, true));
    EXPECT_EQ(numbers(*table), (std::vector<double>{1, 1, 1}));
    // A fill call for the wrong kind of column returns false, as do the ones for combos, check
    // boxes and editable combos below.
    EXPECT_FALSE(table->createLineEditItems(check_id, 1.0, true));

    EXPECT_TRUE(table->createComboItems(combo_id, 4, false));
    EXPECT_EQ(table->itemOnColId(2, combo_id)->text(), "four");
    EXPECT_FALSE(table->createComboItems(number_id, 4, false));
    EXPECT_TRUE(table->createCheckBoxItems(check_id, true, Qt::Checked, true, "x", false));
    bool checked = false;
    table->isCheckBoxItemChecked(2, check_id, checked);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(table->createCheckBoxItems(combo_id, true, Qt::Checked, true, "", false));
    EXPECT_FALSE(table->createEditableComboItems(number_id));
}

TEST(InputTable, InsertsCopiesOfTheSelectedRowsBeforeTheFirst) {
    qRegisterMetaType<std::set<int>>();
    const auto table = make_table(8);
    fill_numbers(*table);
    table->show();
    QSignalSpy inserted(table.get(), &QVX_H_TableWidget::signal_rowsInserted);
    // The first click selects row 2 and the clicks with Ctrl add rows 5 and 6, which gives a
    // selection with a gap.
    click_cell(*table, 2, 0);
    click_cell(*table, 5, 0, Qt::ControlModifier);
    click_cell(*table, 6, 0, Qt::ControlModifier);
    table->insertNewRows(true);
    // The copies of rows 2, 5 and 6 stand together at row 2, and the old row 2 moves down to row
    // 5. The signal and the new selection both name the copies, rows 2 to 4.
    EXPECT_EQ(numbers(*table), (std::vector<double>{0, 1, 2, 5, 6, 2, 3, 4, 5, 6, 7}));
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(rows_of(inserted, 0), (std::set<int>{2, 3, 4}));
    EXPECT_EQ(table->getSelectetRows(), (std::set<int>{2, 3, 4}));
    // Three new rows of three columns each: the copies are selected across their full width.
    EXPECT_EQ(table->selectedIndexes().size(), 9);

    // Without a selection there is nothing to copy: the count stays at 8 + 3 = 11, and repainting
    // must not be left switched off.
    table->clearSelection();
    table->insertNewRows(true);
    EXPECT_EQ(table->rowCount(), 11);
    EXPECT_TRUE(table->updatesEnabled());
}

TEST(InputTable, AddsRowsAtTheEnd) {
    qRegisterMetaType<std::set<int>>();
    const auto table = make_table(0);
    QSignalSpy inserted(table.get(), &QVX_H_TableWidget::signal_rowsInserted);
    QSignalSpy counted(table.get(), &QVX_H_TableWidget::signal_rowCountChanged);
    table->addNewRow(false);
    ASSERT_EQ(table->rowCount(), 1);
    // A row added without cloning still gets its items, here the one of the check column.
    EXPECT_NE(dynamic_cast<QVX_H_TwSimpleCheckBoxItem*>(table->item(0, 1)), nullptr);
    table->setLineEditItemValue(0, number_id, 3);
    // Clones the row above, so the 3 appears again in row 1.
    table->addNewRow(true);
    EXPECT_EQ(numbers(*table), (std::vector<double>{3, 3}));
    EXPECT_EQ(rows_of(inserted, 1), (std::set<int>{1}));
    ASSERT_FALSE(counted.isEmpty());
    EXPECT_EQ(counted.last(), (QList<QVariant>{1, 2}));

    table->appendNewRows(2, QVX_H_TableWidget::CloneLastRow);
    table->appendNewRows(1, QVX_H_TableWidget::EmptyItems);
    table->appendNewRows(1, QVX_H_TableWidget::NoItems);
    // Two clones of the last row bring two more 3s. EmptyItems makes a cell whose value is -99999,
    // while NoItems makes no cell, which numbers() reports as -1.
    EXPECT_EQ(numbers(*table), (std::vector<double>{3, 3, 3, 3, -99999, -1}));
    // Still the two emissions from addNewRow: appendNewRows does not send signal_rowsInserted.
    EXPECT_EQ(inserted.count(), 2);
    // A negative count removes rows from the end; the row without items goes and the -99999 row is
    // last again.
    table->appendNewRows(-1, QVX_H_TableWidget::EmptyItems);
    EXPECT_EQ(numbers(*table).back(), -99999);
    // Cloning a row onto itself or onto a row that does not exist is refused; five rows are left,
    // so row 7 is out of range.
    EXPECT_FALSE(table->cloneRow(1, 1));
    EXPECT_FALSE(table->cloneRow(1, 7));
}

TEST(InputTable, DeletesTheSelectedRowsFromTheBottomUp) {
    qRegisterMetaType<std::set<int>>();
    const auto table = make_table(5);
    fill_numbers(*table);
    table->show();
    QSignalSpy before(table.get(), &QVX_H_TableWidget::signal_rowsAboutToDelete);
    QSignalSpy after(table.get(), &QVX_H_TableWidget::signal_rowsDeleted);
    click_cell(*table, 1, 0);
    // The second click is in another column, since a row is to be deleted whichever of its cells
    // was clicked.
    click_cell(*table, 3, 2, Qt::ControlModifier);
    table->deleteSelectedRows();
    EXPECT_EQ(numbers(*table), (std::vector<double>{0, 2, 4}));
    // Both signals carry the row numbers from before the delete, so a listener can match them with
    // its own records even after the rows are gone.
    EXPECT_EQ(rows_of(before, 0), (std::set<int>{1, 3}));
    EXPECT_EQ(rows_of(after, 0), (std::set<int>{1, 3}));
    // Of the three rows left, the last one is selected afterwards.
    EXPECT_EQ(table->getSelectetRows(), (std::set<int>{2}));
}

TEST(InputTable, DeletesRunsOfSelectedRowsAndLongSelectionsInLinearTime) {
    const auto table = make_table(12);
    fill_numbers(*table);
    // In this mode each selectRow call adds to the selection instead of replacing it.
    table->setSelectionMode(QAbstractItemView::MultiSelection);
    // Runs of different length at the start, in the middle and at the end: 0 to 2, 5, 7 to 8, and
    // 11.
    for (const int row : {0, 1, 2, 5, 7, 8, 11}) table->selectRow(row);
    table->deleteSelectedRows();
    EXPECT_EQ(numbers(*table), (std::vector<double>{3, 4, 6, 9, 10}));
    EXPECT_EQ(table->getSelectetRows(), (std::set<int>{4}));

    // Every row selected, as Ctrl+A selects them, then deleted.
    const auto deleteAll = [](int rows) {
        const auto many = make_table(rows);
        fill_numbers(*many);
        many->selectAll();
        // Building, filling and selecting are done before the clock starts, so only the delete is
        // measured.
        const auto start = std::chrono::steady_clock::now();
        many->slot_deleteSelectedRows();
        EXPECT_EQ(many->rowCount(), 0);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const double ratio = medianTimeRatio([&] { return deleteAll(20000); }, [&] { return deleteAll(2000); }, 3);
    std::cout << "deleting 20,000 against 2,000 selected rows: " << ratio << "\n";
    // Qt's own removal makes ten times the rows cost 13 to 19 times as long, and up to 25 times on a busy
    // machine; a delete row by row costs about a hundred times as long.
    EXPECT_LT(ratio, 40);
}

// Deleting the rows shown of a table with every seventh row hidden keeps the hidden ones, still hidden, and takes
// no longer than deleting the same rows where the rows between them are shown and not selected. Each hidden row
// cost the header work at every run removed: 20,000 rows took five times as long, 80,000 rows 18 s against 1.1 s.
TEST(InputTable, DeletesTheRowsShownBetweenHiddenRowsAsFastAsBetweenRowsNotSelected) {
    constexpr int rows = 20000;
    const auto deleteAllBut = [](bool hidden) {
        const auto table = make_table(rows);
        fill_numbers(*table);
        table->show();
        std::vector<double> kept;
        QItemSelection runs;
        // Keeps rows 1, 8, 15 and so on, and selects the six rows between them, for example 2 to
        // 7. Row 0 lies before the first kept row and is added after the loop.
        for (int row = 1; row < rows; row += 7) {
            if (hidden) table->setRowHidden(row, true);
            kept.push_back(row);
            const int end = std::min(row + 6, rows - 1);
            runs.select(table->model()->index(row + 1, 0), table->model()->index(end, 2));
        }
        runs.select(table->model()->index(0, 0), table->model()->index(0, 2));
        // Both variants delete the same rows. With hidden rows everything is selected and the
        // delete itself must spare the hidden ones; otherwise the kept rows are simply not part of
        // the selection.
        if (hidden)
            table->selectAll();
        else
            table->selectionModel()->select(runs, QItemSelectionModel::ClearAndSelect);
        const auto start = std::chrono::steady_clock::now();
        table->slot_deleteSelectedRows();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Each cell holds its original row number, so this proves that exactly the intended rows
        // were kept, in their old order.
        EXPECT_EQ(numbers(*table), kept);
        int shown = 0;
        for (int row = 0; row < table->rowCount(); ++row) shown += table->isRowHidden(row) ? 0 : 1;
        EXPECT_EQ(shown, hidden ? 0 : table->rowCount()) << "the rows kept stay as they were";
        // The row header must size rows to their contents after the delete as well, whatever
        // happened to its mode meanwhile.
        EXPECT_EQ(table->verticalHeader()->sectionResizeMode(0), QHeaderView::ResizeToContents);
        return seconds;
    };
    const double ratio = medianTimeRatio([&] { return deleteAllBut(true); }, [&] { return deleteAllBut(false); }, 3);
    std::cout << "deleting between hidden rows against between rows not selected: " << ratio << "\n";
    // Both runs remove the same 17,143 rows of 20,000, so the ratio should be near 1; the limit of
    // 2 leaves room for noise.
    EXPECT_LT(ratio, 2);
}

// While rows go, a program counting the rows shown at each change of the row count, as a status line does,
// sees the hidden rows still hidden, and the changes lead from the old count to the new one.
TEST(InputTable, TellsTheRowCountOfADeleteWithTheHiddenRowsStillHidden) {
    constexpr int rows = 60;
    const auto table = make_table(rows);
    fill_numbers(*table);
    // Hides rows 0, 4, up to 56, which are 15 rows. The next loop hides 20 to 29, of which 20, 24
    // and 28 are hidden already, so 7 more are added and 22 rows are kept.
    for (int row = 0; row < rows; row += 4) table->setRowHidden(row, true);
    for (int row = 20; row < 30; ++row) table->setRowHidden(row, true);
    table->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(table.get()));
    std::vector<std::pair<int, int>> counts;
    std::vector<int> shown;
    // Counts inside the signal, while the delete is still under way, because a wrong state between
    // two steps could no longer be seen afterwards.
    QObject::connect(table.get(), &QVX_H_TableWidget::signal_rowCountChanged, [&](int before, int after) {
        counts.emplace_back(before, after);
        int visible = 0;
        for (int row = 0; row < table->rowCount(); ++row) visible += table->isRowHidden(row) ? 0 : 1;
        shown.push_back(visible);
    });
    QTest::keyClick(table.get(), Qt::Key_A, Qt::ControlModifier);
    table->slot_deleteSelectedRows();
    constexpr int kept = 15 + 7;  // every fourth row, and rows 21 to 23, 25 to 27 and 29
    ASSERT_EQ(table->rowCount(), kept);
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.front().first, rows);
    EXPECT_EQ(counts.back().second, kept);
    // Each change must start at the count where the one before ended, so a listener that adds up
    // the differences arrives at the true count.
    for (std::size_t i = 1; i < counts.size(); ++i) EXPECT_EQ(counts[i].first, counts[i - 1].second) << i;
    // Zero is expected at every emission, the first included: at no reported change may a row
    // count as shown, neither a kept one nor one still to be deleted.
    EXPECT_EQ(shown, std::vector<int>(counts.size(), 0)) << "the rows kept are the hidden ones";
}

// A table is filled cell by cell, as callers load their records, in time in proportion to its cells: each write
// switched the sizing of every row off and on again, so that 40,000 rows of one column took 2.2 s.
TEST(InputTable, FillsCellByCellInLinearTime) {
    // Pairs each setter's name, used in messages and below to pick the expected value, with a call
    // that writes one cell of the given row.
    const struct {
        const char* setter;
        std::function<bool(QVX_H_TableWidget&, int)> write;
    } setters[] = {
        {"setLineEditItemValue",
         [](QVX_H_TableWidget& table, int row) { return table.setLineEditItemValue(row, number_id, row); }},
        {"setLineEditItemString", [](QVX_H_TableWidget& table, int row) {
             return table.setLineEditItemString(row, text_id, QString::number(row));
         }},
        {"setCheckBoxItemChecked",
         [](QVX_H_TableWidget& table, int row) { return table.setCheckBoxItemChecked(row, check_id, row % 2 == 0); }},
    };
    for (const auto& setter : setters) {
        SCOPED_TRACE(setter.setter);
        const auto fill = [&](int rows) {
            const auto table = make_table(rows, {number_id, check_id, text_id});
            // The table is shown before it is filled, so the layout work of a visible table falls
            // into the measured time.
            table->show();
            const auto start = std::chrono::steady_clock::now();
            for (int row = 0; row < rows; ++row) EXPECT_TRUE(setter.write(*table, row));
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // Only the first setter writes the number column; after the other two it has no cells
            // and numbers() gives -1. The check runs after the time is taken.
            EXPECT_EQ(numbers(*table)[rows - 1], setter.setter == std::string("setLineEditItemValue") ? rows - 1 : -1);
            return seconds;
        };
        const double ratio = medianTimeRatio([&] { return fill(20000); }, [&] { return fill(2000); }, 3);
        std::cout << setter.setter << " over 20,000 against 2,000 rows: " << ratio << "\n";
        // Ten times the rows should take about ten times as long, while work on every row at each
        // write would come near a hundred times.
        EXPECT_LT(ratio, 25);
    }
}

// A cell showing "nan" or "inf" holds no number a user could type; such a value is refused, as typing it is.
TEST(InputTable, RefusesValuesThatAreNoFiniteNumber) {
    const auto table = make_table(2);
    fill_numbers(*table);
    for (const double value : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        SCOPED_TRACE(value);
        EXPECT_FALSE(table->setLineEditItemValue(1, number_id, value));
        // Overwriting is requested here, yet the refusal must come before any cell changes: row 0
        // keeps 0 and row 1 keeps 1.
        EXPECT_FALSE(table->createLineEditItems(number_id, value, true));
        EXPECT_EQ(numbers(*table), (std::vector<double>{0, 1}));
        // Both "nan" and "inf" contain an n, so one search for that letter covers them.
        EXPECT_FALSE(table->getLineEditItemString(1, number_id).contains("n", Qt::CaseInsensitive));
    }
    // Close to the largest finite double, about 1.8e308: the check has to reject only what is not
    // finite, not what is merely large.
    EXPECT_TRUE(table->setLineEditItemValue(1, number_id, 1e308)) << "the largest numbers are numbers";
}
