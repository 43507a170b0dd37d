/*
 * Drives the table widget as its users and callers do: it saves and restores state texts, pastes,
 * searches, opens context menus, renames and hides columns, and then reads back cells, signals and
 * row heights. Small helpers turn a table, a menu or a set of rows into plain lists that can be
 * compared at once. Dialogs and menus hold up the call that opens them, so their answers are set
 * up before that call and close what was opened. Row heights are compared with those of a second
 * table built for the purpose, and events are processed first because sizing may come later than
 * the change.
 */
#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <peak_memory.h>
#include <picked_over_a_going_window.h>
#include <qvx/qt/blockers.h>
#include <qvx/qt/check_box.h>
#include <qvx/qt/double_edit.h>
#include <qvx/qt/group_box.h>
#include <qvx/qt/int_edit.h>
#include <qvx/qt/item_delegate.h>
#include <qvx/qt/line_edit.h>
#include <qvx/qt/menu.h>
#include <qvx/qt/search_dialog.h>
#include <qvx/qt/table_widget.h>
#include <qvx/qt/xml_string.h>
#include <screenshots.h>

#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QDialog>
#include <QHelpEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <cstddef>
#include <new>

namespace {

// Clears the editable flag alone, so the item stays selectable and enabled. The caller hands it to
// a table, which then owns it.
QTableWidgetItem* fixed_item(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// Gives one string for each row, the texts joined by "|". A cell without an item reads "-", while
// an item with an empty text leaves nothing between the bars: "y||-|-" has an empty item in column
// 1 and no items in columns 2 and 3.
QStringList texts(const QVX_QT_TableWidget& table) {
    QStringList rows;
    for (int row = 0; row < table.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table.columnCount(); ++column)
            cells << (table.item(row, column) != nullptr ? table.item(row, column)->text() : "-");
        rows << cells.join('|');
    }
    return rows;
}

TEST(TableWidget, SavesItsEditableCellsAndRestoresThemIntoMissingRows) {
    QVX_QT_TableWidget table(2, 3, nullptr, "tab");
    table.setItem(0, 0, new QTableWidgetItem("a"));
    table.setItem(0, 1, fixed_item("fixed"));
    table.setItem(1, 2, new QTableWidgetItem("b"));
    EXPECT_EQ(table.stateKind(), QVX_QT_StatefulControl::StateKind::table);
    // Each entry is row_column(text). The fixed cell 0_1 is left out because it cannot be edited,
    // and so are the cells without an item.
    const QString state = table.writeXMLstring();
    EXPECT_EQ(state, " tab_table( 0_0(a) 1_2(b))");

    QVX_QT_TableWidget restored(0, 3, nullptr, "tab");
    // The table's part is found by its name behind the part of another widget. The table starts
    // without rows and grows to two, since cell 1_2 needs row 1.
    restored.readXMLstring(" other(1)" + state);
    EXPECT_EQ(texts(restored), QStringList({"a|-|-", "-|-|b"}));
    // A part without cells clears nothing, and a part under another name is not read.
    restored.readXMLstring(" tab_table()");
    restored.readXMLstring(" x_table( 0_0(z))");
    EXPECT_EQ(texts(restored), QStringList({"a|-|-", "-|-|b"}));
}

TEST(TableWidget, AStateTextKeptByItsCallerStaysAsItWasThroughLaterSaves) {
    QVX_QT_TableWidget table(1, 2, nullptr, "t");
    table.setItem(0, 0, new QTableWidgetItem("first"));
    const QString kept = table.writeXMLstring();
    // The new text is longer than the old one, so a save that wrote into the room of the kept text
    // would show in it.
    table.item(0, 0)->setText("second, longer than the first");
    table.setItem(0, 1, new QTableWidgetItem("x"));
    EXPECT_EQ(table.writeXMLstring(), " t_table( 0_0(second, longer than the first) 0_1(x))");
    // A text dropped at once leaves its room to the next save, which must not show what stood there.
    table.setItem(0, 1, nullptr);
    // The new state is shorter than the one before it, so leftovers of the longer text would show
    // behind its end.
    table.item(0, 0)->setText("y");
    EXPECT_EQ(table.writeXMLstring(), " t_table( 0_0(y))");
    EXPECT_EQ(kept, " t_table( 0_0(first))");
}

TEST(TableWidget, KeepsAnyTypedTextThroughItsState) {
    // The values use the signs that the state text itself needs: the underscore, the brackets and
    // the "%%" that marks an encoded value. "%%28" must come back as typed and not be decoded into
    // a bracket.
    for (const QString value : {"a_b", "a)b", "(x", "f(1)", "%%28", ""}) {
        SCOPED_TRACE(value.toStdString());
        QVX_QT_TableWidget table(1, 2, nullptr, "t");
        table.setItem(0, 0, new QTableWidgetItem(value));
        table.setCellWidget(0, 1, new QVX_QT_LineEdit(value + "!", nullptr, "e"));
        // A further part behind the table's shows whether the reader stops at the right closing
        // bracket when a value holds brackets of its own.
        const QString state = table.writeXMLstring() + " after(1)";
        QVX_QT_TableWidget restored(1, 2, nullptr, "t");
        auto* edit = new QVX_QT_LineEdit(nullptr, "e");
        // The table owns the cell widget from here on; the pointer stays good as long as the table
        // lives and the cell keeps this widget.
        restored.setCellWidget(0, 1, edit);
        restored.readXMLstring(state);
        ASSERT_NE(restored.item(0, 0), nullptr);
        EXPECT_EQ(restored.item(0, 0)->text(), value);
        EXPECT_EQ(edit->text(), value + "!");
    }
}

// A number edit placed in a cell keeps what it holds when the stored text is one it would refuse as typed, as
// it does when it restores its own part.
TEST(TableWidget, CellNumberEditsReadOnlyStoredTextsTheyWouldTakeAsTyped) {
    // Each case names the stored text and what the two edits hold afterwards, having held 12 and
    // 2.5 before. 99999999999 is beyond a 32-bit integer, so the whole number edit keeps 12 while
    // the other takes it; 1e999 is beyond a double and is refused by both. A lone "-" is taken, as
    // it is the start of a negative number being typed.
    const struct {
        const char* stored;
        const char* whole;
        const char* number;
    } cases[] = {
        {"abc", "12", "2.5"}, {"1e999", "12", "2.5"}, {"99999999999", "12", "99999999999"},
        {"7", "7", "7"},      {"-", "-", "-"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.stored);
        QVX_QT_TableWidget table(1, 2, nullptr, "t");
        auto* whole = new QVX_QT_IntEdit(nullptr, "i");
        auto* number = new QVX_QT_DoubleEdit(nullptr, "d");
        table.setCellWidget(0, 0, whole);
        table.setCellWidget(0, 1, number);
        QTest::keyClicks(whole, "12");
        QTest::keyClicks(number, "2.5");
        // The state is put together by hand here, so the value has to be encoded as a save would
        // encode it.
        const QString stored = qvx_qt_encodeXMLvalue(each.stored);
        table.readXMLstring(" t_table( 0_0(" + stored + ") 0_1(" + stored + "))");
        EXPECT_EQ(whole->text(), each.whole);
        EXPECT_EQ(number->text(), each.number);
    }
}

TEST(TableWidget, SkipsStoredCellsThatNameNoCellOrTooLargeARow) {
    QVX_QT_TableWidget table(1, 2, nullptr, "t");
    table.setItemPrototype(fixed_item("proto"));
    // The first three names are not of the form row_column, 0_5 lies beyond the two columns, and
    // row 1000001 is too far off to be added. Reading goes on after each of them: 2_1 makes the
    // table grow from one row to three, and 0_0 is still filled after it.
    table.readXMLstring(" t_table( 0_x(bad) _1(bad) 0-1(bad) 0_5(beyond) 1000001_0(far) 2_1(c) 0_0(d))");
    EXPECT_EQ(table.rowCount(), 3);
    EXPECT_EQ(texts(table), QStringList({"d|-", "-|-", "-|c"}));
    EXPECT_FALSE(table.item(2, 1)->flags() & Qt::ItemIsEditable) << "new items are copies of the prototype";
    table.readXMLstring(" t_table( 0_0(e) 0_1(unclosed");
    EXPECT_EQ(table.item(0, 0)->text(), "e") << "the cells before one without its close are read";
    EXPECT_EQ(table.item(0, 1), nullptr);
}

TEST(TableWidget, PastesTabSeparatedLinesIntoEditableVisibleCells) {
    // Columns 2 and 3 are hidden, so the third value of "1\t2\t3" is dropped, as is a fourth line
    // in a table of three rows. A leading or trailing tab makes an empty item. "\r\n" counts as
    // one line end, and the last line end adds no row; an empty line before it does, which is why
    // "p\tq\n\n" puts an empty item into row 1.
    const struct {
        const char* clipboard;
        QStringList expected;
    } cases[] = {
        {"1\t2\t3", {"1|2|-|-", "-|-|-|-", "-|-|-|-"}},
        {"\tx\r\ny\t\r\n", {"|x|-|-", "y||-|-", "-|-|-|-"}},
        {"1\n2\n3\n4\n", {"1|-|-|-", "2|-|-|-", "3|-|-|-"}},
        {"p\tq\n\n", {"p|q|-|-", "|-|-|-", "-|-|-|-"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.clipboard);
        QVX_QT_TableWidget table(3, 4, nullptr, "t");
        table.setColumnHidden(2, true);
        table.setColumnHidden(3, true);
        // The paste starts at the current cell, so each case needs one.
        table.setCurrentCell(0, 0);
        QApplication::clipboard()->setText(QString::fromUtf8(row.clipboard));
        table.slotPasteClipboard();
        EXPECT_EQ(texts(table), row.expected);
    }
}

// A cell that counts how often its text is read.
struct CountedItem : QTableWidgetItem {
    CountedItem(const QString& text, long& reads) : QTableWidgetItem(text), reads(reads) {}
    // Both text() and the view's measuring and painting come through here, for whatever role, so
    // one cell is read several times even when it is measured once.
    QVariant data(int role) const override {
        ++reads;
        return QTableWidgetItem::data(role);
    }
    long& reads;
};

// Rows sized to their contents are measured once after a fill or a paste, not once for each cell written.
TEST(TableWidget, FillsAndPastesInTimeInProportionToTheCells) {
    constexpr int rows = 300;
    constexpr int columns = 4;
    QVX_QT_TableWidget table(rows, columns, nullptr, "t");
    table.resize(400, 300);
    table.show();
    // The table must be on the screen, since the cost in question is that of laying out visible
    // rows.
    ASSERT_TRUE(qvx::testing::exposed(&table));
    long reads = 0;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            table.setItem(row, column, new CountedItem(QString::number(row), reads));
    // Lets a sizing that was put off until the event loop run now, so that its reads are counted
    // too.
    QCoreApplication::processEvents();
    // The bound is 50 reads for each of the 1200 cells, or 60,000. Measuring the whole table after
    // each written cell would take at least 1200 times 1200, or 1,440,000.
    EXPECT_LT(reads, 50L * rows * columns) << "filled";

    reads = 0;
    // arg() replaces each "%1" of the line, so the four cells of a row get the same number, one
    // more than the row's index. The last row therefore reads 300, which differs from the 299 it
    // was filled with.
    QString lines;
    for (int row = 0; row < rows; ++row)
        lines += QString("%1\t%1\t%1\t%1\n").arg(row + 1);
    QApplication::clipboard()->setText(lines);
    table.setCurrentCell(0, 0);
    table.slotPasteClipboard();
    QCoreApplication::processEvents();
    EXPECT_EQ(table.item(rows - 1, columns - 1)->text(), QString::number(rows));
    EXPECT_LT(reads, 50L * rows * columns) << "pasted";
}

// A paste reads only the lines, and the cells of each, that it can write: a clipboard of a million lines, or of one
// line of a million cells, costs a table of three rows little more than the text itself, and fills the same cells
// as a short one.
TEST(TableWidget, AHugeClipboardCostsWhatItFills) {
    // The first round has a million lines of three cells, the second a single line of a million
    // cells, so both the splitting into lines and the splitting into cells are tried.
    for (const bool one_line : {false, true}) {
        SCOPED_TRACE(one_line);
        QString text;
        for (int cell = 0; cell < 1'000'000; ++cell)
            text += QString::number(cell) + (one_line ? QStringLiteral("\t") : QStringLiteral("\t1\t2\n"));
        QApplication::clipboard()->setText(text);
        // The size is in MiB and counts two bytes for each QChar.
        const long text_size = static_cast<long>(text.size() * sizeof(QChar) / (1024 * 1024));
        text.clear();
        QVX_QT_TableWidget table(3, 2, nullptr, "t");
        table.setCurrentCell(0, 0);
        // The peak is reset after the clipboard and the table are set up, so that the difference
        // measured belongs to the paste alone.
        qvx::testing::forget_peak_memory();
        const long before = qvx::testing::peak_memory();
        table.slotPasteClipboard();
        // Where the peak cannot be told, the filled cells are still checked. Otherwise the paste
        // may take twice the size of the text and 10 MiB more.
        if (qvx::testing::peak_memory_tells) {
            EXPECT_LT(qvx::testing::peak_memory() - before, 2 * text_size + 10) << "MiB";
        }
        EXPECT_EQ(texts(table), one_line ? QStringList({"0|1", "-|-", "-|-"}) : QStringList({"0|1", "1|1", "2|1"}));
    }
}

TEST(TableWidget, PastesAroundHiddenColumnsAndRowsAndIntoEditableCellsOnly) {
    QVX_QT_TableWidget table(3, 3, nullptr, "t");
    table.setColumnHidden(1, true);
    table.setRowHidden(1, true);
    table.setItem(0, 2, fixed_item("kept"));
    table.setCurrentCell(0, 0);
    // The hidden column stays without an item and the fixed cell keeps its text. The second line,
    // "d", lands in row 2, because the hidden row 1 is stepped over without using up a line.
    QApplication::clipboard()->setText("a\tb\tc\nd");
    table.slotPasteClipboard();
    EXPECT_EQ(texts(table), QStringList({"a|-|kept", "-|-|-", "d|-|-"}));
    EXPECT_TRUE(table.item(0, 0)->flags() & Qt::ItemIsEditable);

    // Without a current item and a selection the paste has no cell to start from, so "z" must not
    // appear anywhere.
    table.clearSelection();
    table.setCurrentItem(nullptr);
    QApplication::clipboard()->setText("z");
    table.slotPasteClipboard();
    EXPECT_EQ(texts(table), QStringList({"a|-|kept", "-|-|-", "d|-|-"}));
}

TEST(TableWidget, PastesWithCtrlVOnlyWhileItHasTheFocus) {
    QWidget window;
    auto* table = new QVX_QT_TableWidget(2, 2, &window, "t");
    auto* other = new QVX_QT_LineEdit(&window, "other");
    table->move(0, 40);
    // The spy is connected before the window shows, so that focus gained while it appears is
    // counted as well.
    QSignalSpy got_focus(table, &QVX_QT_TableWidget::signalGotFocus);
    ASSERT_TRUE(qvx::testing::show_active(window));
    table->setFocus();
    // Focus is given by the window system some time after the call, so the test waits for it
    // before it sends keys.
    EXPECT_TRUE(qvx::testing::wait_for("the table to report the focus once", [&] { return got_focus.count() == 1; }));
    table->setCurrentCell(1, 1);
    QApplication::clipboard()->setText("v");
    QTest::keyClick(table, Qt::Key_V, Qt::ControlModifier);
    ASSERT_NE(table->item(1, 1), nullptr);
    EXPECT_EQ(table->item(1, 1)->text(), "v");
    other->setFocus();
    EXPECT_TRUE(qvx::testing::wait_for("the other widget to get the focus", [&] { return other->hasFocus(); }));
    // The table gets the focus back before the key is sent, so the empty cell 0, 0 is the work of
    // the switch and not of a missing focus.
    table->setPasteEnabled(false);
    table->setCurrentCell(0, 0);
    table->setFocus();
    EXPECT_TRUE(qvx::testing::wait_for("the table to get the focus back", [&] { return table->hasFocus(); }));
    QTest::keyClick(table, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(table->item(0, 0), nullptr);
}

// A sorted table: the names d, c, b, a of records 0 to 3, shown as a, b, c, d.
struct SortedTable {
    QVX_QT_TableWidget table{4, 2, nullptr, "t"};
    SortedTable() {
        const char* names[] = {"d", "c", "b", "a"};
        // Column 1 holds the number of the record, which travels with its row and so identifies it
        // after sorting.
        for (int record = 0; record < 4; ++record) {
            table.setItem(record, 0, new QTableWidgetItem(names[record]));
            table.setItem(record, 1, new QTableWidgetItem(QString::number(record)));
        }
        // Sorting is switched on after the fill. With it on, setItem() could move a row before its
        // second cell is written, and the number would end up beside another name.
        table.setSortingEnabled(true);
        table.sortByColumn(0, Qt::AscendingOrder);
    }
    // The name of each record, by record.
    QStringList names() const {
        // Places each name by the number beside it, whatever row it is shown in. Each of the four
        // rows must have both items, and the numbers must run from 0 to 3.
        QStringList names{"", "", "", ""};
        for (int row = 0; row < 4; ++row)
            names[table.item(row, 1)->text().toInt()] = table.item(row, 0)->text();
        return names;
    }
};

// Every cell written may move its row in a sorted table; a paste and a restore fill the rows as they were
// shown, and the table is sorted again afterwards.
TEST(TableWidget, PastesAndRestoresIntoTheRowsShownInASortedTable) {
    SortedTable pasted;
    ASSERT_TRUE(qvx::testing::show_active(pasted.table));
    pasted.table.setFocus();
    EXPECT_TRUE(qvx::testing::wait_for("the table to get the focus", [&] { return pasted.table.hasFocus(); }));
    pasted.table.setCurrentCell(0, 0);
    // The rows shown are a, b, c, d, of records 3, 2, 1, 0. So z goes to record 3, y to 2 and x to
    // 1, and record 0 keeps its d. If the table sorted while it was being filled, z would move to
    // the end at once and y would overwrite the wrong record.
    QApplication::clipboard()->setText("z\ny\nx");
    QTest::keyClick(&pasted.table, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pasted.names(), QStringList({"d", "x", "y", "z"}));
    EXPECT_EQ(pasted.table.item(0, 0)->text(), "d");

    SortedTable restored;
    // Each stored row pairs a name with its record, and the names come in falling order. The pairs
    // must hold together while they are written; the sort afterwards puts w|0 first.
    restored.table.readXMLstring(" t_table( 0_0(z) 0_1(3) 1_0(y) 1_1(2) 2_0(x) 2_1(1) 3_0(w) 3_1(0))");
    EXPECT_EQ(restored.names(), QStringList({"w", "x", "y", "z"}));
    EXPECT_EQ(texts(restored.table), QStringList({"w|0", "x|1", "y|2", "z|3"}));
}

TEST(TableWidget, KeepsOneCtrlVHoweverOftenPasteIsEnabled) {
    QVX_QT_TableWidget table(1, 1, nullptr, "t");
    table.setPasteEnabled(true);  // a second Ctrl+V action would make the shortcut ambiguous
    table.setPasteEnabled(false);
    table.setPasteEnabled(true);
    QList<QAction*> pasting;
    // Counts the actions of the table that carry the shortcut. Two would be ambiguous to Qt, and
    // neither would then be triggered by the key.
    for (QAction* action : table.actions()) {
        if (action->shortcut() == QKeySequence("Ctrl+V"))
            pasting << action;
    }
    ASSERT_EQ(pasting.size(), 1);
    table.setCurrentCell(0, 0);
    QApplication::clipboard()->setText("once");
    // A disabled action ignores trigger(), and this table never had the focus, so the action is
    // enabled by hand.
    pasting.first()->setEnabled(true);
    pasting.first()->trigger();
    ASSERT_NE(table.item(0, 0), nullptr);
    EXPECT_EQ(table.item(0, 0)->text(), "once");
}

// A 3 x 2 table: beam, Beam / column, slab / Beam 2, -.
void fill_search_table(QVX_QT_TableWidget& table) {
    // Regardless of case, "beam" is found in cells (0, 0), (0, 1) and (2, 0). Cell (2, 1) has no
    // item, so a search also has to get past a missing one.
    table.setItem(0, 0, new QTableWidgetItem("beam"));
    table.setItem(0, 1, new QTableWidgetItem("Beam"));
    table.setItem(1, 0, new QTableWidgetItem("column"));
    table.setItem(1, 1, new QTableWidgetItem("slab"));
    table.setItem(2, 0, new QTableWidgetItem("Beam 2"));
}

TEST(TableWidget, SearchesOnwardAndBackWrappingAroundOnce) {
    QVX_QT_TableWidget table(3, 2, nullptr, "t");
    fill_search_table(table);
    // The dialog is a child of the table from the start. Its search text can be set without
    // showing it, and the search slots then use that text.
    auto* dialog = table.findChild<QVX_QT_SearchDialog*>("TableSearchDialog");
    ASSERT_NE(dialog, nullptr);
    dialog->setSearchText("beam");
    table.slotSearchPrev();
    EXPECT_EQ(table.currentRow(), 2) << "without a current cell the search back begins at the last cell";
    EXPECT_EQ(table.currentColumn(), 0);
    table.setCurrentItem(nullptr);
    // Connected after the current cell was reset, so that the reset is not counted among the
    // changes.
    QSignalSpy changed(&table, &QTableWidget::currentCellChanged);

    // The search goes along each row and then down. From (2, 0) it passes the missing item at (2,
    // 1) and starts again at (0, 0). The way back visits the same cells in reverse and wraps from
    // (0, 0) to (2, 0).
    const std::pair<int, int> onward[] = {{0, 0}, {0, 1}, {2, 0}, {0, 0}};
    for (const auto& [row, column] : onward) {
        table.slotSearchNext();
        EXPECT_EQ(table.currentRow(), row);
        EXPECT_EQ(table.currentColumn(), column);
        // The found cell is the whole selection; the cell found before it must not stay selected.
        EXPECT_EQ(table.selectedItems(), QList<QTableWidgetItem*>({table.item(row, column)}));
    }
    const std::pair<int, int> back[] = {{2, 0}, {0, 1}, {0, 0}, {2, 0}};
    for (const auto& [row, column] : back) {
        table.slotSearchPrev();
        EXPECT_EQ(table.currentRow(), row);
        EXPECT_EQ(table.currentColumn(), column);
    }
    EXPECT_EQ(changed.count(), 0) << "the search moves the current cell quietly";

    // The current cell is (2, 0) here. With case and whole text required, "beam" and "Beam 2" no
    // longer match, so the search wraps to (0, 1), and a further search goes once around and comes
    // back to it. A text that is found nowhere leaves the current cell where it is.
    dialog->findChild<QVX_QT_CheckBox*>("chkMatchCase")->setChecked(true);
    dialog->findChild<QVX_QT_CheckBox*>("chkMatchWholeText")->setChecked(true);
    dialog->setSearchText("Beam");
    table.slotSearchNext();
    EXPECT_EQ(table.currentRow(), 0);
    EXPECT_EQ(table.currentColumn(), 1);
    table.slotSearchNext();
    EXPECT_EQ(table.currentColumn(), 1) << "only the whole text counts";
    dialog->setSearchText("girder");
    table.slotSearchPrev();
    EXPECT_EQ(table.currentRow(), 0);
    EXPECT_EQ(table.currentColumn(), 1);
}

// The user searches what the table shows: F3, Shift+F3 and the texts offered to complete pass over the cells of
// hidden rows and columns, where they made a hidden cell current.
TEST(TableWidget, SearchesWithKeysOnlyTheCellsItShows) {
    QVX_QT_TableWidget table(3, 2, nullptr, "t");
    fill_search_table(table);
    // Of the five texts this leaves "beam" and "column" on view. The other two matches for "beam"
    // are now in the hidden column 1 and the hidden row 2, so each key press below must come back
    // to (0, 0).
    table.setColumnHidden(1, true);
    table.setRowHidden(2, true);
    ASSERT_TRUE(qvx::testing::show_active(table));
    table.setFocus();
    auto* dialog = table.findChild<QVX_QT_SearchDialog*>("TableSearchDialog");
    dialog->setSearchText("beam");
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier), Qt::KeyboardModifiers()}) {
        QTest::keyClick(&table, Qt::Key_F3, modifiers);
        EXPECT_EQ(table.currentRow(), 0);
        EXPECT_EQ(table.currentColumn(), 0);
    }
    dialog->setSearchText("slab");
    QTest::keyClick(&table, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(table.currentColumn(), 0) << "the only slab stands in a hidden column";

    QStringList completions;
    // Set up before the key that opens the dialog, since that key press does not return until the
    // dialog is closed. The reject() at its end is what lets the test go on.
    const qvx::testing::ModalAnswer answer([&](QWidget*) {
        QCompleter* completer = dialog->findChild<QVX_QT_LineEdit*>("search_lineedit")->completer();
        // Without a completer the list stays empty, and the comparison below fails instead of the
        // test crashing here.
        if (completer != nullptr) {
            for (int row = 0; row < completer->model()->rowCount(); ++row)
                completions << completer->model()->index(row, 0).data().toString();
        }
        dialog->reject();
    });
    QTest::keyClick(&table, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(completions, QStringList({"beam", "column"}));
}

// Lists the entries in order with "|" for a separator, so that one comparison covers texts, order
// and grouping.
QStringList entries(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts << (action->isSeparator() ? "|" : action->text());
    return texts;
}

// Another handler may delete the window while the table's search dialog shows, which takes the table and the
// dialog with it: the search goes with them.
TEST(TableWidget, SearchGoesWithAWindowDeletedWhileItShows) {
    // Made on the heap because the answer below deletes it; a window on the stack would be
    // destroyed a second time at the end of the test.
    auto* window = new QWidget;
    auto* table = new QVX_QT_TableWidget(3, 2, window, "t");
    fill_search_table(*table);
    window->show();
    const QPointer<QWidget> left(window);
    {
        const qvx::testing::ModalAnswer deleting([window](QWidget*) { delete window; });
        // The table no longer exists when its own slot goes on after the dialog, so the slot must
        // not touch a member from then on.
        table->slotSearch();
    }
    EXPECT_TRUE(left.isNull());
}

// The search picked from the table's context menu shows while the menu's entry runs: another handler may delete
// the window meanwhile. The menu outlives its entry, as Qt still writes to it then, and goes afterwards.
TEST(TableWidget, ContextMenuOutlivesAWindowDeletedWhileItsSearchShows) {
    auto* window = new QWidget;
    auto* table = new QVX_QT_TableWidget(3, 2, window, "t");
    fill_search_table(*table);
    window->show();
    ASSERT_TRUE(qvx::testing::exposed(window));
    const QPointer<QWidget> left(window);
    const auto menu =
        qvx::testing::pick_while_window_goes(*table->viewport(), QPoint(5, 5), "Search", [window] { delete window; });
    EXPECT_TRUE(left.isNull());
    // Two sides of one rule: the menu has to be there still when the window has gone, and must not
    // be left over once its entry has finished.
    EXPECT_TRUE(menu.outlived_window);
    EXPECT_TRUE(menu.gone_after);
}

// A table that stays keeps its context menu for the next time.
TEST(TableWidget, KeepsItsContextMenuOnceItIsDismissed) {
    QWidget window;
    auto* table = new QVX_QT_TableWidget(3, 2, &window, "t");
    // With the reset off, both rounds must show the same menu object.
    table->setResetContextMenuOnCreation(false);
    window.show();
    ASSERT_TRUE(qvx::testing::exposed(&window));
    // Turns null if the table deletes the menu after it closes, which the check behind the event
    // would then find.
    QPointer<QWidget> menu_shown;
    for (int time = 0; time < 2; ++time) {
        const auto dismissing = qvx::testing::ModalAnswer::popup([&menu_shown](QWidget* menu) {
            // In the first round no menu is known yet; in the second it must be the one
            // remembered.
            EXPECT_TRUE(menu_shown.isNull() || menu_shown == menu);
            menu_shown = menu;
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), table->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(table, &event);
        ASSERT_FALSE(menu_shown.isNull());
        EXPECT_EQ(menu_shown->parentWidget(), table);
    }
}

TEST(TableWidget, BuildsItsContextMenuFromItsSwitches) {
    QVX_QT_TableWidget table(1, 3, nullptr, "t");
    EXPECT_EQ(entries(*table.getContextMenu()), QStringList({"Copy To Clipboard...", "|", "Search", "|"}));
    EXPECT_NE(table.getContextMenu(), nullptr);

    table.setHorizontalHeaderItem(0, new QTableWidgetItem("A"));
    table.setHorizontalHeaderItem(1, new QTableWidgetItem("B"));
    // The sub-menu follows the order on the screen, not that of the column numbers, and a column
    // without a title is listed by its position: B, A, Column 3.
    table.horizontalHeader()->moveSection(0, 1);  // visual order B, A, (none)
    table.activateMenuColumnsVisibility(true);
    table.activateMenuColumnsRename(true);
    table.activateConditionalFormattingEnabled(true);
    table.activateSearchEnabled(false);
    table.setConditionalFormatting(true);
    QVX_QT_Menu* menu = table.getContextMenu();
    EXPECT_EQ(entries(*menu),
              QStringList({"Copy To Clipboard...", "Deactivate Conditional Formatting", "|", "Columns", "Rename"}));
    // Index 3 is the "Columns" entry of the list just compared; the separator counts as an entry
    // of its own.
    QMenu* columns = menu->actions().at(3)->menu();
    ASSERT_NE(columns, nullptr);
    EXPECT_EQ(entries(*columns), QStringList({"B", "A", "Column 3"}));

    QSignalSpy visibility(&table, &QVX_QT_TableWidget::signalColumnVisibilityChanged);
    // The second entry is A, which is column 0 in spite of its place in the menu. The signal gives
    // the column's own number and whether it is now visible, hence 0 and false.
    columns->actions().at(1)->toggle();
    EXPECT_TRUE(table.isColumnHidden(0));
    columns->actions().at(2)->toggle();
    EXPECT_TRUE(table.isColumnHidden(2));
    ASSERT_EQ(visibility.count(), 2);
    EXPECT_EQ(visibility.at(0), QVariantList({0, false}));
    EXPECT_EQ(visibility.at(1), QVariantList({2, false}));

    table.slotConditionalFormatting();
    EXPECT_EQ(entries(*table.getContextMenu()).at(1), "Activate Conditional Formatting");
    // With the reset off the menu is kept as it was built. The slot turns the formatting on again,
    // yet the entry still reads "Activate", because the texts are set when a menu is built.
    table.setResetContextMenuOnCreation(false);
    QVX_QT_Menu* kept = table.getContextMenu();
    table.slotConditionalFormatting();
    EXPECT_EQ(table.getContextMenu(), kept);
    EXPECT_EQ(entries(*kept).at(1), "Activate Conditional Formatting");
}

// A "&" of a column's title is shown as it is in the columns menu, not taken for the mark of the entry's key.
TEST(TableWidget, ShowsAmpersandsOfTitlesAsTheyAreInTheColumnsMenu) {
    QVX_QT_TableWidget table(1, 2, nullptr, "t");
    table.setHorizontalHeaderItem(0, new QTableWidgetItem("M&N"));
    table.setHorizontalHeaderItem(1, new QTableWidgetItem("a&&b"));
    table.activateMenuColumnsVisibility(true);
    QMenu* columns = nullptr;
    for (QAction* action : table.getContextMenu()->actions()) {
        if (action->menu() != nullptr)
            columns = action->menu();
    }
    ASSERT_NE(columns, nullptr);
    QStringList shown;
    for (const QAction* entry : columns->actions()) {
        // mnemonic() gives an empty sequence when no letter of the text is marked as a key.
        EXPECT_TRUE(QKeySequence::mnemonic(entry->text()).isEmpty()) << entry->text().toStdString();
        // Undoes Qt's notation to get the text as it is drawn: "&&" stands for one "&", and a
        // single "&" is a mark that is not drawn. The doubled ones are parked as a control
        // character so that removing the single ones does not take them too. "M&&N" thus becomes
        // "M&N".
        shown << QString(entry->text()).replace("&&", QChar(0x1)).remove('&').replace(QChar(0x1), '&');
    }
    EXPECT_EQ(shown, QStringList({"M&N", "a&&b"}));
}

// Types `name` into the question of a "Rename" and confirms it.
void type_column_name(QWidget* question, const char* name) {
    auto* line = question->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    // The question may open with the old title in its line; selecting it makes the typed name
    // replace it.
    line->selectAll();
    QTest::keyClicks(line, name);
    QTest::keyClick(line, Qt::Key_Return);
}

// Picks the "Rename" entry of the table's context menu.
void pick_rename(QVX_QT_TableWidget& table) {
    // The switch comes first, so that the menu built next has the entry. trigger() does not return
    // until the question is closed, so the caller must have an answer waiting, and a current cell
    // in a column that has a title.
    table.activateMenuColumnsRename(true);
    for (QAction* action : table.getContextMenu()->actions()) {
        if (action->text() == "Rename")
            action->trigger();
    }
}

TEST(TableWidget, RenamesTheCurrentColumnAsTyped) {
    QVX_QT_TableWidget table(1, 2, nullptr, "t");
    table.setHorizontalHeaderItem(1, new QTableWidgetItem("Old"));
    table.setCurrentCell(0, 1);
    QSignalSpy renamed(&table, &QVX_QT_TableWidget::signalColumnRenamed);
    const qvx::testing::ModalAnswer answer([](QWidget* dialog) { type_column_name(dialog, "New"); });
    pick_rename(table);
    EXPECT_EQ(table.horizontalHeaderItem(1)->text(), "New");
    ASSERT_EQ(renamed.count(), 1);
    EXPECT_EQ(renamed.at(0), QVariantList({1, QString("New")}));
}

// The question of a "Rename" may show while another handler changes the table's columns: a title gone or
// replaced meanwhile is not renamed, and no rename is told.
// A column title made in one place of memory: one made after the last went has the same address.
struct RecycledTitle : QTableWidgetItem {
    using QTableWidgetItem::QTableWidgetItem;
    // Hands out the same static memory each time, so no two of these titles may exist at once. The
    // test keeps to this: a title is deleted, or its table destroyed, before the next one is made.
    static void* operator new(std::size_t size) {
        EXPECT_LE(size, sizeof(place));
        return &place;
    }
    // Does nothing, as the memory is static; the item's destructor has already run by then.
    static void operator delete(void*) {}
    alignas(std::max_align_t) static inline unsigned char place[256];
};

TEST(TableWidget, RenamesNothingWhereTheTitleWentWhileTheQuestionShowed) {
    enum class Change { columns_removed, title_replaced, table_cleared, title_made_anew_in_its_place };
    for (const Change change : {Change::columns_removed, Change::title_replaced, Change::table_cleared,
                                Change::title_made_anew_in_its_place}) {
        SCOPED_TRACE(static_cast<int>(change));
        QVX_QT_TableWidget table(1, 2, nullptr, "t");
        table.setHorizontalHeaderItem(1, new RecycledTitle("Old"));
        table.setCurrentCell(0, 1);
        QSignalSpy renamed(&table, &QVX_QT_TableWidget::signalColumnRenamed);
        // The columns are changed first and the name is typed and confirmed afterwards, so the
        // table has to notice the change when the question returns.
        const qvx::testing::ModalAnswer answer([&table, change](QWidget* dialog) {
            if (change == Change::columns_removed)
                table.setColumnCount(0);
            else if (change == Change::title_replaced)
                table.setHorizontalHeaderItem(1, new QTableWidgetItem("Other"));
            else if (change == Change::table_cleared)
                table.clear();
            else {
                // Taking the title hands it to the caller, who deletes it. The new title then has
                // the same address as the old one, so comparing a remembered pointer with the
                // present title would find them equal and rename the wrong one.
                delete table.takeHorizontalHeaderItem(1);
                table.setHorizontalHeaderItem(1, new RecycledTitle("Other"));
            }
            type_column_name(dialog, "New");
        });
        pick_rename(table);
        EXPECT_EQ(renamed.count(), 0);
        const QTableWidgetItem* title = table.horizontalHeaderItem(1);
        // After the columns are removed or the table is cleared there is no title at all; in the
        // other cases one is there and must not bear the typed name.
        EXPECT_TRUE(title == nullptr || title->text() != "New");
    }
}

// The "Rename" entry is offered for a current column with a title of its own only: the numbered titles of the
// others cannot be renamed. A kept menu follows the current cell.
TEST(TableWidget, OffersRenameForAColumnWithATitleOnly) {
    QWidget window;
    auto* table = new QVX_QT_TableWidget(2, 3, &window, "t");
    table->setHorizontalHeaderItem(2, new QTableWidgetItem("Titled"));
    table->activateMenuColumnsRename(true);
    // The menu is kept between the rounds, so the state of its entry has to be brought up to date
    // each time it is shown.
    table->setResetContextMenuOnCreation(false);
    window.show();
    ASSERT_TRUE(qvx::testing::exposed(&window));
    struct Case {
        int row;
        int column;
        bool offered;
    };
    // The cases are no current cell, a column without a title, the titled column 2, and again one
    // without a title, so the entry has to turn on and off again in the same menu.
    for (const Case& c : {Case{-1, -1, false}, Case{0, 1, false}, Case{1, 2, true}, Case{0, 0, false}}) {
        SCOPED_TRACE(c.column);
        table->setCurrentCell(c.row, c.column);
        // Starts as the opposite of what is expected, so the check also fails if the menu never
        // shows or has no such entry.
        bool offered = !c.offered;
        const auto looking = qvx::testing::ModalAnswer::popup(qvx::testing::answer_as<QMenu>([&offered](QMenu& menu) {
            for (QAction* action : menu.actions()) {
                if (action->text() == "Rename")
                    offered = action->isEnabled();
            }
            // Closes the menu, which lets the sendEvent() below return.
            QTest::keyClick(&menu, Qt::Key_Escape);
        }));
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                table->viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(table->viewport(), &event);
        EXPECT_EQ(offered, c.offered);
    }
}

// An item delegate that counts the cells measured.
struct CountingDelegate : QVX_QT_ItemDelegate {
    using QVX_QT_ItemDelegate::QVX_QT_ItemDelegate;
    // The view asks for a size hint for each cell it measures, so these calls are the cost of
    // fitting rows.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        ++measured;
        return QVX_QT_ItemDelegate::sizeHint(option, index);
    }
    // Mutable because sizeHint() is const.
    mutable int measured = 0;
};

// An item delegate whose cells are taller than the table's by a number of pixels.
struct TallDelegate : QVX_QT_ItemDelegate {
    TallDelegate(int extra, QObject* parent) : QVX_QT_ItemDelegate(parent), extra(extra) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The width stays as it is; an extra of 0 gives the usual height.
        return QVX_QT_ItemDelegate::sizeHint(option, index) + QSize(0, extra);
    }
    int extra;
};

std::vector<int> row_heights(const QTableWidget& table) {
    std::vector<int> heights;
    for (int row = 0; row < table.rowCount(); ++row)
        heights.push_back(table.rowHeight(row));
    return heights;
}

// The row heights of a new table showing the same texts in the same columns and font.
std::vector<int> fresh_row_heights(const QVX_QT_TableWidget& table) {
    // Gives the heights to expect by measuring a table without a past, which has no earlier
    // heights to fall back on. It uses its own delegate, so the table compared must have one that
    // gives the same sizes; CountingDelegate does, as it only counts.
    QVX_QT_TableWidget fresh(table.rowCount(), table.columnCount());
    fresh.setFont(table.font());
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int column = 0; column < table.columnCount(); ++column) {
            if (const QTableWidgetItem* cell = table.item(row, column))
                fresh.setItem(row, column, new QTableWidgetItem(cell->text()));
        }
    }
    fresh.resize(table.size());
    fresh.show();
    for (int column = 0; column < table.columnCount(); ++column) {
        fresh.setColumnHidden(column, table.isColumnHidden(column));
        fresh.setColumnWidth(column, table.columnWidth(column));
    }
    fresh.resizeRowsToContents();
    return row_heights(fresh);
}

// Rows sized to their contents are as tall as their texts after every kind of change, and an edit of one cell
// measures that cell's row alone, where the rows of the whole table were measured after each edit.
TEST(TableWidget, FitsEachRowToItsContentsMeasuringOnlyTheRowsThatChange) {
    constexpr int rows = 2000;
    constexpr int columns = 3;
    QVX_QT_TableWidget table(rows, columns, nullptr, "t");
    auto* delegate = new CountingDelegate(&table);
    // The view does not take ownership of a delegate; this one is deleted with the table as its
    // parent.
    table.setItemDelegate(delegate);
    {
        // Holds back painting and row sizing while 6000 cells are written; both come back at the
        // end of the block.
        const QVX_QT_UpdateBlocker filling(&table);
        for (int row = 0; row < rows; ++row) {
            // The numbers fall as the rows go down, so the sort by column 0 further on really
            // moves the rows.
            for (int column = 0; column < columns; ++column)
                table.setItem(row, column, new QTableWidgetItem(QString::number(rows - row)));
        }
    }
    table.resize(400, 300);
    table.show();
    ASSERT_TRUE(qvx::testing::exposed(&table));
    QApplication::processEvents();
    EXPECT_EQ(table.verticalHeader()->sectionResizeMode(0), QHeaderView::ResizeToContents);

    const auto edit = [&table](int row, const QString& text) { table.item(row, 1)->setText(text); };
    // The changes build on each other in one table, so remembered heights must move with their
    // rows: the three-line cell of row 9 goes to row 10 by the insertion and back to 9 by the
    // removal. The number is the most cells that may be measured, 3 or 6 of about 6000 for an edit
    // or an insertion and none for a removal; -1 sets no bound, as such a change can affect the
    // whole table.
    const struct {
        const char* change;
        std::function<void()> make;
        int most_measured;
    } changes[] = {
        {"a cell given two lines", [&] { edit(5, "two\nlines"); }, columns},
        {"and one again", [&] { edit(5, "one"); }, columns},
        {"another given three", [&] { edit(9, "three\nlines\nhere"); }, columns},
        {"a row inserted", [&] { table.insertRow(3); }, 2 * columns},
        {"a tall cell in it", [&] { table.setItem(3, 0, new QTableWidgetItem("a\nb\nc\nd")); }, 2 * columns},
        {"a row removed above", [&] { table.removeRow(1); }, 0},
        {"sorted", [&] { table.sortItems(0); }, -1},
        {"a tall column hidden", [&] { table.setColumnHidden(1, true); }, -1},
        {"shown again", [&] { table.setColumnHidden(1, false); }, -1},
        {"a larger font",
         [&] {
             QFont larger = table.font();
             larger.setPointSize(larger.pointSize() * 2);
             table.setFont(larger);
         },
         -1},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.change);
        // Reset before each change, since the comparison at the end of the round before may have
        // measured cells as well.
        delegate->measured = 0;
        change.make();
        QApplication::processEvents();
        if (change.most_measured >= 0) {
            EXPECT_LE(delegate->measured, change.most_measured);
        }
        table.resizeRowsToContents();  // as the header does on its next sizing
        EXPECT_EQ(row_heights(table), fresh_row_heights(table));
    }
}

// The row heights of a plain table of the same texts, columns, delegates, word wrap, grid, font and style sheet.
std::vector<int> plain_row_heights(const QVX_QT_TableWidget& table) {
    // A plain QTableWidget leaves the sizing of the rows to Qt, which makes it the measure for the
    // table's own sizing. It borrows the delegates without owning them and is gone on return. Cell
    // widgets and hidden columns are not carried over, so the comparison holds only for a table
    // that has neither at that moment.
    QTableWidget plain(table.rowCount(), table.columnCount());
    plain.setItemDelegate(table.itemDelegate());
    for (int column = 0; column < table.columnCount(); ++column)
        plain.setItemDelegateForColumn(column, table.itemDelegateForColumn(column));
    for (int row = 0; row < table.rowCount(); ++row)
        plain.setItemDelegateForRow(row, table.itemDelegateForRow(row));
    plain.setFont(table.font());
    plain.setWordWrap(table.wordWrap());
    plain.setShowGrid(table.showGrid());
    plain.setStyleSheet(table.styleSheet());
    plain.verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int column = 0; column < table.columnCount(); ++column) {
            if (const QTableWidgetItem* cell = table.item(row, column))
                plain.setItem(row, column, new QTableWidgetItem(cell->text()));
        }
    }
    for (int column = 0; column < table.columnCount(); ++column)
        plain.setColumnWidth(column, table.columnWidth(column));
    plain.resize(table.size());
    plain.show();
    QApplication::processEvents();
    return row_heights(plain);
}

// Rows sized to their contents follow what sizes them beside their cells: word wrap, the grid, a style sheet, a
// delegate of the table, of a column or of a row, a cell widget removed or grown.
TEST(TableWidget, FitsItsRowsAnewWhereWhatSizesThemChangesBesideTheirCells) {
    QVX_QT_TableWidget table(4, 3, nullptr, "t");
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column)
            table.setItem(row, column, new QTableWidgetItem("x"));
    }
    // At 60 pixels this text takes several lines, so word wrap decides how tall row 1 is.
    table.item(1, 1)->setText("a long text that wraps over several lines in a narrow column");
    table.setColumnWidth(1, 60);
    table.resize(500, 400);
    table.show();
    ASSERT_TRUE(qvx::testing::exposed(&table));
    QApplication::processEvents();
    // Adds a letter in row 0. The rows affected by a change, such as row 3 by its own delegate,
    // must be fitted although the edit that follows it is in another row.
    const auto edit_another_row = [&table] { table.item(0, 2)->setText(table.item(0, 2)->text() + "x"); };
    // Where a delegate deleted is followed by a new one at the same place in memory, as the allocator does.
    alignas(TallDelegate) unsigned char place[sizeof(TallDelegate)];
    const struct {
        const char* change;
        std::function<void()> make;
    } changes[] = {
        {"word wrap off", [&table] { table.setWordWrap(false); }},
        {"word wrap on", [&table] { table.setWordWrap(true); }},
        {"a padding given by a style sheet", [&table] { table.setStyleSheet("QTableWidget::item { padding: 9px; }"); }},
        {"the style sheet taken away", [&table] { table.setStyleSheet(QString()); }},
        {"the grid hidden, and another row edited",
         [&] {
             table.setShowGrid(false);
             edit_another_row();
         }},
        {"a taller delegate for a column, and another row edited",
         [&] {
             table.setItemDelegateForColumn(1, new TallDelegate(30, &table));
             edit_another_row();
         }},
        {"a taller delegate for a row, and another row edited",
         [&] {
             table.setItemDelegateForRow(3, new TallDelegate(50, &table));
             edit_another_row();
         }},
        {"the delegates taken away, and another row edited",
         [&] {
             table.setItemDelegateForColumn(1, nullptr);
             table.setItemDelegateForRow(3, nullptr);
             edit_another_row();
         }},
        {"the table's delegate deleted and a taller one made in its place, and another row edited",
         [&] {
             // Built into the local array with no parent, because a parent would try to free
             // memory that was never allocated. The destructor is called by hand and a second
             // delegate is built at the same address. The first adds 0 pixels and the second 20,
             // so the address alone does not tell that the delegate has changed.
             table.setItemDelegate(new (place) TallDelegate(0, nullptr));
             edit_another_row();
             QApplication::processEvents();
             table.itemDelegate()->~QAbstractItemDelegate();
             table.setItemDelegate(new (place) TallDelegate(20, nullptr));
             edit_another_row();
         }},
        {"a tall cell widget given, removed, and another row edited",
         [&] {
             // The events run while the four-line label is in place, so row 2 has grown before the
             // label is removed. It must be gone before the comparison, as the plain table is
             // given no cell widgets.
             table.setCellWidget(2, 0, new QLabel("a\nb\nc\nd"));
             edit_another_row();
             QApplication::processEvents();
             table.removeCellWidget(2, 0);
             QApplication::processEvents();
             edit_another_row();
         }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.change);
        change.make();
        QApplication::processEvents();
        EXPECT_EQ(row_heights(table), plain_row_heights(table));
    }
    // The delegate in the array has no owner, so it is destroyed here before the array goes out of
    // scope, and the table gets one that it owns as a parent.
    table.itemDelegate()->~QAbstractItemDelegate();
    table.setItemDelegate(new QVX_QT_ItemDelegate(&table));
    auto* label = new QLabel("x");
    table.setCellWidget(3, 0, label);
    QApplication::processEvents();
    // The label grows without a change to an item, so the table has to learn of it from the
    // widget. That can take a few turns of the event loop, hence the wait.
    label->setText("a\nb\nc\nd");
    EXPECT_TRUE(qvx::testing::wait_for("the row of a cell widget grown",
                                       [&] { return table.rowHeight(3) >= label->sizeHint().height(); }));
}

// A row as tall as the cell of a column becomes as tall as its other cells once that column is hidden or removed,
// and tall again once it is shown.
TEST(TableWidget, FitsItsRowsToTheColumnsShown) {
    QVX_QT_TableWidget table(3, 3, nullptr, "t");
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            table.setItem(row, column, new QTableWidgetItem("x"));
    }
    // This is the one cell with two lines, so column 1 alone decides whether row 1 is taller than
    // row 0.
    table.item(1, 1)->setText("two\nlines");
    table.show();
    ASSERT_TRUE(qvx::testing::exposed(&table));
    QApplication::processEvents();
    const int one_line = table.rowHeight(0);
    ASSERT_GT(table.rowHeight(1), one_line);
    const struct {
        const char* change;
        std::function<void()> make;
        bool tall;
    } changes[] = {{"hidden", [&table] { table.setColumnHidden(1, true); }, false},
                   {"shown", [&table] { table.setColumnHidden(1, false); }, true},
                   {"removed", [&table] { table.removeColumn(1); }, false}};
    for (const auto& change : changes) {
        SCOPED_TRACE(change.change);
        change.make();
        QApplication::processEvents();
        EXPECT_EQ(table.rowHeight(1) > one_line, change.tall);
        // Beyond being taller or not, the row must have the very height that a new table gives it.
        EXPECT_EQ(table.rowHeight(1), fresh_row_heights(table)[1]);
    }
}

TEST(UpdateBlocker, SuspendsPaintingAndRowSizingUntilTheOuterBlockerEnds) {
    // A table without rows has no header section whose mode could be asked for, so the inner check
    // is left out for it. The row added at the end shows that sizing is back in both cases.
    for (const int rows : {0, 3}) {
        SCOPED_TRACE(rows);
        QVX_QT_TableWidget table(rows, 2, nullptr, "t");
        {
            const QVX_QT_UpdateBlocker outer(&table);
            {
                const QVX_QT_UpdateBlocker inner(&table);
                EXPECT_FALSE(table.updatesEnabled());
                if (rows > 0) {
                    EXPECT_EQ(table.verticalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
                }
            }
            // Qt does not count calls of setUpdatesEnabled(), so an inner blocker that simply
            // switched updates on at its end would undo the outer one.
            EXPECT_FALSE(table.updatesEnabled());
        }
        EXPECT_TRUE(table.updatesEnabled());
        EXPECT_EQ(table.rowCount(), rows);
        table.setRowCount(1);
        EXPECT_EQ(table.verticalHeader()->sectionResizeMode(0), QHeaderView::ResizeToContents);
    }
}

// A window that suspends its own painting suspends the table's too; a blocker that comes and goes meanwhile leaves
// the table to paint, and to size its rows, as soon as the window paints again.
TEST(UpdateBlocker, LeavesATableToPaintAgainWithItsWindow) {
    for (const bool unblocked_inside : {false, true}) {
        SCOPED_TRACE(unblocked_inside);
        QWidget window;
        auto* table = new QVX_QT_TableWidget(3, 2, &window, "t");
        // Disabling the window disables the table as well, although the table itself was never
        // told to stop. A blocker that remembered this state as the table's own and put it back
        // would leave the table frozen after the window paints again.
        window.setUpdatesEnabled(false);
        {
            QVX_QT_UpdateBlocker blocker(table);
            if (unblocked_inside) {
                // Ends the block early, so its destructor runs on a blocker that has already let
                // go.
                blocker.unblock();
            }
        }
        window.setUpdatesEnabled(true);
        EXPECT_TRUE(table->updatesEnabled());
        EXPECT_EQ(table->verticalHeader()->sectionResizeMode(0), QHeaderView::ResizeToContents);
        {
            const QVX_QT_UpdateBlocker blocker(table);
            EXPECT_FALSE(table->updatesEnabled());
        }
        EXPECT_TRUE(table->updatesEnabled());
    }
}

TEST(TableWidget, ReportsTheRowsOfItsSelection) {
    QVX_QT_TableWidget table(4, 2, nullptr, "t");
    // Row 1 is selected as a whole and row 3 in one of its two cells; one selected cell is enough
    // for a row to count.
    table.setRangeSelected(QTableWidgetSelectionRange(1, 0, 1, 1), true);
    table.setRangeSelected(QTableWidgetSelectionRange(3, 1, 3, 1), true);
    EXPECT_EQ(table.getSelectetRows(), std::set<int>({1, 3}));
    EXPECT_TRUE(table.isRowSelected(3));
    EXPECT_FALSE(table.isRowSelected(2));
}

}  // namespace

namespace {

TEST(TableWidget, SearchesFromTheCurrentTextWithTheTableTextsToComplete) {
    QVX_QT_TableWidget table(3, 2, nullptr, "t");
    fill_search_table(table);
    // A second "beam", which must be offered once. "Beam" stays in the list beside it, so texts
    // that differ in case count as different.
    table.setItem(2, 1, new QTableWidgetItem("beam"));
    table.setCurrentCell(1, 0);
    auto* dialog = table.findChild<QVX_QT_SearchDialog*>("TableSearchDialog");
    const QColor highlight = table.palette().color(QPalette::Highlight);
    QColor highlight_while_open;
    QStringList completions;
    const qvx::testing::ModalAnswer answer([&](QWidget*) {
        // Read while the dialog is open, because the yellow highlight is there for that time
        // alone; the palette is compared with the earlier colour after the slot returns.
        highlight_while_open = table.palette().color(QPalette::Highlight);
        qvx::testing::save_screenshot(*dialog, "search_dialog.png");
        QCompleter* completer = dialog->findChild<QVX_QT_LineEdit*>("search_lineedit")->completer();
        if (completer != nullptr) {
            for (int row = 0; row < completer->model()->rowCount(); ++row)
                completions << completer->model()->index(row, 0).data().toString();
        }
        dialog->reject();
    });
    table.slotSearch();
    // The search text was taken from the current cell (1, 0).
    EXPECT_EQ(dialog->getSearchText(), "column");
    EXPECT_EQ(completions, QStringList({"beam", "Beam", "column", "slab", "Beam 2"}));
    EXPECT_EQ(highlight_while_open, QColor(Qt::yellow));
    EXPECT_EQ(table.palette().color(QPalette::Highlight), highlight);

    table.activateSearchEnabled(false);
    table.slotSearch();  // returns at once; a dialog left open would hang the test
}

TEST(TableWidget, ShowsTheColumnTitlesTipForACellWithoutItsOwn) {
    QVX_QT_TableWidget table(2, 2, nullptr, "t");
    auto* title = new QTableWidgetItem("As");
    title->setToolTip("Area of steel");
    table.setHorizontalHeaderItem(1, title);
    auto* own = new QTableWidgetItem("7");
    own->setToolTip("measured");
    table.setItem(1, 1, own);
    table.resize(300, 200);
    ASSERT_TRUE(qvx::testing::show_active(table));

    // Asks for the tip of one cell as a hovering pointer would and gives its text, or an empty one
    // if none shows. An earlier tip has to be gone first, or its text would be taken for the
    // answer; if it stays, the text returned matches none of the expected ones.
    const auto tip_at = [&](int row, int column) {
        QToolTip::hideText();
        if (!qvx::testing::wait_for("the earlier tip to hide", [] { return !QToolTip::isVisible(); }))
            return QStringLiteral("(an earlier tip stays)");
        const QRect cell = table.visualRect(table.model()->index(row, column));
        // The cell's rectangle is measured from the viewport while the event goes to the table
        // itself, so the widths of the headers beside and above the cells are added.
        const QPoint at = cell.center() + QPoint(table.verticalHeader()->width(), table.horizontalHeader()->height());
        QHelpEvent help(QEvent::ToolTip, at, table.mapToGlobal(at));
        QApplication::sendEvent(&table, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tip_at(0, 1), "Area of steel");
    EXPECT_EQ(tip_at(1, 1), "measured");
    EXPECT_EQ(tip_at(0, 0), "");
}

TEST(TableWidget, IsSavedWithTheGroupBoxItLiesIn) {
    QVX_QT_GroupBox group("Loads", nullptr, "grp");
    auto* table = new QVX_QT_TableWidget(1, 1, &group, "loads");
    table->setItem(0, 0, new QTableWidgetItem("a)b"));
    const QString state = group.writeXMLstring();
    // The closing bracket of the text is written as %29 behind the mark "%%", so that it does not
    // end the cell, or the table's part within the group's state.
    EXPECT_NE(state.indexOf(" loads_table( 0_0(%%a%29b))"), -1) << state.toStdString();
    // Changed after the save, so that the old text can come back only from the state.
    table->item(0, 0)->setText("changed");
    group.readXMLstring(state);
    EXPECT_EQ(table->item(0, 0)->text(), "a)b");
}

}  // namespace

// Picks the entry of `column` in the "Columns" sub-menu of a table's context `menu` with the keys, as a user
// does, and answers the sub-menu.
QMenu* pick_column_entry(QMenu& menu, int column) {
    QMenu* columns = nullptr;
    for (QAction* action : menu.actions()) {
        if (action->menu() != nullptr) {
            menu.setActiveAction(action);
            columns = action->menu();
        }
    }
    if (columns == nullptr) {
        // ASSERT_ macros need a function that returns void, so the failure is recorded and the
        // function returns by itself.
        ADD_FAILURE() << "no \"Columns\" sub-menu";
        return nullptr;
    }
    // The right arrow opens the sub-menu of the active entry. It may show a little later, and the
    // next key must not be sent before that.
    QTest::keyClick(&menu, Qt::Key_Right);
    if (!qvx::testing::wait_for("the columns to show", [columns] { return columns->isVisible(); })) {
        ADD_FAILURE() << "the \"Columns\" sub-menu did not show";
        return columns;
    }
    // Here `column` is a place in the menu, which follows the order on the screen; it equals the
    // column's number as long as no column has been moved, and it must be within the list.
    columns->setActiveAction(columns->actions().at(column));
    QTest::keyClick(columns, Qt::Key_Return);
    return columns;
}

// An entry of the "Columns" sub-menu, picked with the keys, may have a handler that deletes the window: Qt still
// writes to the sub-menu once that handler returns, so the sub-menu must outlive the window meanwhile.
TEST(TableWidget, ColumnsMenuOutlivesAWindowItsEntryDeletes) {
    auto* window = new QWidget;
    auto* table = new QVX_QT_TableWidget(3, 2, window, "t");
    table->setHorizontalHeaderItem(0, new QTableWidgetItem("A"));
    table->activateMenuColumnsVisibility(true);
    QPointer<QMenu> columns;
    bool columns_outlived_window = false;
    QObject::connect(table, &QVX_QT_TableWidget::signalColumnVisibilityChanged, window,
                     [window, &columns, &columns_outlived_window] {
                         // The window takes the table with it while the table is still sending
                         // this signal. Whether the sub-menu is left is noted right after, as it
                         // is expected to go once the menu has finished; the last check of the
                         // test sees to that.
                         delete window;
                         columns_outlived_window = !columns.isNull();
                     });
    window->show();
    ASSERT_TRUE(qvx::testing::exposed(window));
    const QPointer<QWidget> left(window);
    {
        const auto picking = qvx::testing::ModalAnswer::popup(qvx::testing::answer_as<QMenu>([&columns](QMenu& menu) {
            for (QAction* action : menu.actions()) {
                if (action->menu() != nullptr) {
                    menu.setActiveAction(action);
                    columns = action->menu();
                }
            }
            ASSERT_FALSE(columns.isNull());
            QTest::keyClick(&menu, Qt::Key_Right);
            ASSERT_TRUE(qvx::testing::wait_for("the columns to show", [&columns] { return columns->isVisible(); }));
            columns->setActiveAction(columns->actions().front());
            QTest::keyClick(columns, Qt::Key_Return);
        }));
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), table->viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(table->viewport(), &event);
    }
    EXPECT_TRUE(left.isNull());
    EXPECT_TRUE(columns_outlived_window);
    EXPECT_TRUE(columns.isNull());
}

// A column entry's handler may ask the table for its context menu while that menu still runs the entry: the menu is
// built anew for the next time, and the one showing is not deleted under Qt, which still writes to it.
TEST(TableWidget, ColumnsEntryMayHaveTheContextMenuBuiltAnew) {
    QWidget window;
    auto* table = new QVX_QT_TableWidget(3, 2, &window, "t");
    table->activateMenuColumnsVisibility(true);
    QPointer<QVX_QT_Menu> built;
    QObject::connect(table, &QVX_QT_TableWidget::signalColumnVisibilityChanged, table,
                     [table, &built] { built = table->getContextMenu(); });
    window.show();
    ASSERT_TRUE(qvx::testing::exposed(&window));
    // The second round uses the menu that was built during the first, so the new one has to work
    // as well as exist.
    for (const int column : {0, 1}) {
        const auto picking = qvx::testing::ModalAnswer::popup(
            qvx::testing::answer_as<QMenu>([column](QMenu& menu) { pick_column_entry(menu, column); }));
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), table->viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(table->viewport(), &event);
        EXPECT_TRUE(table->isColumnHidden(column));
        EXPECT_FALSE(built.isNull());
    }
}

// A "Columns" entry's handler may wait in a question while another handler has the table build its context menu
// anew: the menu showing, with its sub-menu, goes once it has closed, not while the question shows, since Qt
// still writes to both once the handler returns.
TEST(TableWidget, ContextMenuBuiltAnewWhileItsEntryWaitsGoesOnceClosed) {
    QWidget window;
    auto* table = new QVX_QT_TableWidget(3, 2, &window, "t");
    table->activateMenuColumnsVisibility(true);
    QPointer<QMenu> shown;
    QPointer<QMenu> columns;
    bool kept_while_waiting = false;
    QObject::connect(table, &QVX_QT_TableWidget::signalColumnVisibilityChanged, table,
                     [table, &shown, &columns, &kept_while_waiting] {
                         QDialog question(table);
                         // Runs inside the question's own event loop, while the entry of the
                         // context menu still waits for its handler. The table builds its menu
                         // anew there, and the queued accept() then ends the question.
                         QTimer::singleShot(0, &question, [table, &question] {
                             table->getContextMenu();
                             QMetaObject::invokeMethod(&question, &QDialog::accept, Qt::QueuedConnection);
                         });
                         question.exec();
                         // Both pointers are read before the handler returns, which is the time
                         // through which the old menu and its sub-menu have to last.
                         kept_while_waiting = !shown.isNull() && !columns.isNull();
                     });
    window.show();
    ASSERT_TRUE(qvx::testing::exposed(&window));
    for (const int column : {0, 1}) {
        const auto picking =
            qvx::testing::ModalAnswer::popup(qvx::testing::answer_as<QMenu>([column, &shown, &columns](QMenu& menu) {
                shown = &menu;
                columns = menu.findChild<QMenu*>();
                pick_column_entry(menu, column);
            }));
        // The first round leaves this true, so it is cleared to make the second round prove
        // itself.
        kept_while_waiting = false;
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), table->viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(table->viewport(), &event);
        EXPECT_TRUE(kept_while_waiting);
        EXPECT_TRUE(table->isColumnHidden(column));
        // Objects given to deleteLater() go when such events are delivered. No event loop runs at
        // this point of the test, so they are delivered by hand before the check that the menu has
        // gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(shown.isNull());
    }
}
