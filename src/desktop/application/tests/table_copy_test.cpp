#include <gtest/gtest.h>
#include <qvx/qt/table_widget.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "active_window.h"

namespace {

// Titles A and Bee over the rows (1.5, x) and (22, empty).
struct ExampleTable {
    QVX_QT_TableWidget table{2, 2, nullptr, "t"};

    ExampleTable() {
        table.setHorizontalHeaderItem(0, new QTableWidgetItem("A"));
        table.setHorizontalHeaderItem(1, new QTableWidgetItem("Bee"));
        table.setItem(0, 0, new QTableWidgetItem("1.5"));
        table.setItem(0, 1, new QTableWidgetItem("x"));
        table.setItem(1, 0, new QTableWidgetItem("22"));
    }
};

// Runs `copy` and answers what it put on the clipboard.
template <typename Copy>
QString copied(Copy copy) {
    QApplication::clipboard()->setText("before");
    copy();
    return QApplication::clipboard()->text();
}

TEST(TableCopy, WritesTheTextAndTheSpreadsheetForm) {
    ExampleTable example;
    QVX_QT_TableWidget& table = example.table;
    EXPECT_EQ(table.getMaxTextLength(true), QList<int>({3, 3}));
    EXPECT_EQ(table.getMaxTextLength(false), QList<int>({3, 1}));
    EXPECT_EQ(copied([&] { table.slotCopyClipboardTableWithHead(); }), "  A  Bee\n1.5    x\n 22     ");
    EXPECT_EQ(copied([&] { table.slotCopyClipboardTable(); }), "1.5  x\n 22   ");
    EXPECT_EQ(table.getClipboardExcelString(false, true, ","), "A\tBee\n1,5\tx\n22\t");

    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(copied([&] { table.slotCopyExcelTableWithHead(); }), "A\tBee\n1,5\tx\n22\t");
    EXPECT_EQ(copied([&] { table.slotCopyExcelTable(); }), "1,5\tx\n22\t");
    QLocale::setDefault(before);
}

TEST(TableCopy, CopiesEveryCellOfTheSelectedRowsAndColumns) {
    ExampleTable example;
    QVX_QT_TableWidget& table = example.table;
    EXPECT_EQ(copied([&] { table.slotCopyExcelSelection(); }), "") << "no selection copies an empty text";
    table.setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 0), true);
    table.setRangeSelected(QTableWidgetSelectionRange(1, 1, 1, 1), true);
    EXPECT_EQ(copied([&] { table.slotCopyExcelSelectionWithHead(); }), "A\tBee\n1.5\tx\n22\t");
    table.clearSelection();
    table.setRangeSelected(QTableWidgetSelectionRange(1, 0, 1, 0), true);
    EXPECT_EQ(copied([&] { table.slotCopyClipboardSelection(); }), " 22") << "padded to the whole column";
    EXPECT_EQ(copied([&] { table.slotCopyClipboardSelectionWithHead(); }), "  A\n 22");
}

TEST(TableCopy, KeepsEmptyRowsAndColumnsWithoutTitleInPlace) {
    QVX_QT_TableWidget table(3, 3, nullptr, "t");
    table.setHorizontalHeaderItem(0, new QTableWidgetItem("A"));
    table.setHorizontalHeaderItem(2, new QTableWidgetItem("C"));
    table.setItem(1, 0, new QTableWidgetItem("1"));
    table.setItem(2, 2, new QTableWidgetItem("3"));
    table.setColumnHidden(1, true);
    EXPECT_EQ(table.getClipboardExcelString(false, true, "."), "A\t\tC\n\t\t\n1\t\t\n\t\t3");
    EXPECT_EQ(table.getClipboardTextString(false, true, "."), "A    C\n      \n1     \n     3");

    QVX_QT_TableWidget untitled(1, 1, nullptr, "u");
    untitled.setItem(0, 0, new QTableWidgetItem("v"));
    EXPECT_EQ(untitled.getClipboardExcelString(false, true, "."), "v");
    EXPECT_EQ(QVX_QT_TableWidget(0, 2, nullptr, "e").getClipboardExcelString(false, true, "."), "");
}

TEST(TableCopy, CopyThenPasteKeepsEmptyCellsInPlace) {
    ExampleTable example;
    example.table.setItem(0, 0, new QTableWidgetItem(""));
    example.table.slotCopyExcelTable();
    QVX_QT_TableWidget target(2, 2, nullptr, "target");
    target.setCurrentCell(0, 0);
    target.slotPasteClipboard();
    EXPECT_EQ(target.item(0, 0)->text(), "");
    EXPECT_EQ(target.item(0, 1)->text(), "x");
    EXPECT_EQ(target.item(1, 0)->text(), "22");
    EXPECT_EQ(target.item(1, 1)->text(), "");
}

TEST(TableCopy, CopiesTheSelectionWithCtrlCWhileTheTableHasTheFocus) {
    ExampleTable example;
    QVX_QT_TableWidget& table = example.table;
    ASSERT_TRUE(qvx::testing::show_active(table));
    table.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return table.hasFocus(); }));
    table.setCurrentCell(1, 0);
    QApplication::clipboard()->setText("before");
    QTest::keyClick(&table, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "22");
}

}  // namespace
