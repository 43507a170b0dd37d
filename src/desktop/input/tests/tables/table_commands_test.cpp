#include <gtest/gtest.h>
#include <modal_answer.h>
#include <picked_over_a_going_window.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <clocale>

#include "../tests/library/qstring_printing.h"
#include "qvx/h/line_edit.h"
#include "qvx/qt/combo_box.h"
#include "qvx/qt/menu.h"
#include "qvx/units/c_face.h"
#include "table_fixture.h"

using namespace qvx::h::testing;

namespace {

/// A table of three plain number columns (ids 1, 2, 3), every cell 0.
std::unique_ptr<QVX_H_TableWidget> number_table(int rows) {
    auto table = std::make_unique<QVX_H_TableWidget>(rows, 3, nullptr, "numbers");
    for (int column = 0; column < 3; ++column)
        table->setHorizontalHeaderItem(
            column, new QVX_H_TwHeaderLineEditItem(column + 1, plain_numbers(), "n", "", false, true, centred));
    for (int id = 1; id <= 3; ++id) table->createLineEditItems(id, 0.0, true);
    table->show();
    QApplication::setActiveWindow(table.get());
    return table;
}

std::vector<std::vector<double>> values(QVX_H_TableWidget& table) {
    std::vector<std::vector<double>> rows;
    for (int row = 0; row < table.rowCount(); ++row) {
        rows.emplace_back();
        for (int id = 1; id <= 3; ++id) rows.back().push_back(table.getLineEditItemValue(row, id));
    }
    return rows;
}

QStringList entries(QVX_H_TableWidget& table) {
    QStringList texts;
    for (const QAction* action : table.getContextMenu()->actions())
        if (!action->isSeparator()) texts << action->text();
    return texts;
}

const QStringList base_entries = {"Copy To Clipboard...", "Search"};

}  // namespace

TEST(InputTableCommands, PastesFromTheFirstSelectedCellKeepingLeadingTabs) {
    const auto table = number_table(2);
    click_cell(*table, 0, 0);
    QApplication::clipboard()->setText("\t5\t6\r\n7\n");
    QTest::keyClick(table.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(values(*table), (std::vector<std::vector<double>>{{0, 5, 6}, {7, 0, 0}}));

    // A value for a disabled column or beyond the last column is used up; paste never adds rows.
    table->setColumnEnabledOnColId(2, false);
    click_cell(*table, 1, 1);
    QApplication::clipboard()->setText("8\t9\t10\n11");
    table->slotPasteClipboard();
    EXPECT_EQ(values(*table), (std::vector<std::vector<double>>{{0, 5, 6}, {7, 0, 9}}));
}

// A text holding a tab or a line break is copied in double quotes, as spreadsheets exchange it, and pastes back
// into the one cell it came from; the cells beside it keep their places.
TEST(InputTableCommands, CopiedTextsWithTabsAndLineBreaksPasteBackIntoTheirCells) {
    const auto table = make_table(3, {text_id, number_id});
    const QString texts[] = {"a\tb", "line 1\nline 2", "\"quoted\""};
    for (int row = 0; row < 3; ++row) {
        table->setLineEditItemString(row, text_id, texts[row]);
        table->setLineEditItemValue(row, number_id, row + 5);
    }
    table->show();
    table->selectAll();
    table->slotCopyExcelSelection();
    table->hide();  // one shown table takes the Ctrl+V
    const auto copy = make_table(3, {text_id, number_id});
    copy->show();
    QApplication::setActiveWindow(copy.get());
    copy->setFocus();
    copy->setCurrentCell(0, 0);
    QTest::keyClick(copy.get(), Qt::Key_V, Qt::ControlModifier);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(copy->getLineEditItemString(row, text_id), texts[row]);
        EXPECT_EQ(copy->getLineEditItemValue(row, number_id), row + 5);
    }
}

TEST(InputTableCommands, PastesShownNumbersInStoredUnits) {
    qvx_set_unitset(7);
    QVX_H_TableWidget table(1, 1, nullptr, "lengths");
    table.setHorizontalHeaderItem(0, new QVX_H_TwHeaderLineEditItem(
                                         1, QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(1001), "l", "", true, true, centred));
    table.show();
    click_cell(table, 0, 0);
    QApplication::clipboard()->setText("250");
    table.slotPasteClipboard();
    EXPECT_DOUBLE_EQ(table.getLineEditItemValue(0, 1), 0.25);
    qvx_set_unitset(0);
}

// Pasted values go through the cells' editors as typed ones do: an entry text becomes that entry of an
// editable combo, in a cell that held nothing too, and a unit value is shown as a typed one.
TEST(InputTableCommands, PastedValuesAreTakenAsTypedOnes) {
    qvx_set_unitset(7);
    // A number, an editable combo of factors and a length of at most 5 m.
    const auto set_headers = [](QVX_H_TableWidget& table) {
        table.setHorizontalHeaderItem(
            0, new QVX_H_TwHeaderLineEditItem(1, plain_numbers(), "n", "", false, true, centred));
        table.setHorizontalHeaderItem(
            1, new QVX_H_TwHeaderEditableComboBoxItem(2, plain_numbers(), {{"0.5", 3, -99999}, {"0.75", 4, -99999}},
                                                      "f", "", false, true, centred));
        StructLineEdit lengths = QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(1001);
        lengths.minVal = 0;
        lengths.maxVal = 5;
        table.setHorizontalHeaderItem(2, new QVX_H_TwHeaderLineEditItem(3, lengths, "l", "", true, true, centred));
    };
    QVX_H_TableWidget table(3, 3, nullptr, "factors");
    set_headers(table);
    table.show();
    QApplication::setActiveWindow(&table);

    // The length typed into its editor, as the user sees it.
    table.setCurrentCell(0, 2);
    table.edit(table.model()->index(0, 2));
    auto* typed = qobject_cast<QVX_H_LineEdit*>(table.indexWidget(table.model()->index(0, 2)));
    ASSERT_NE(typed, nullptr);
    typed->selectAll();
    QTest::keyClicks(typed, "1500");
    QTest::keyClick(typed, Qt::Key_Return);
    const QString typedText = table.item(0, 2)->text();
    ASSERT_TRUE(typedText.startsWith("1500")) << typedText.toStdString();

    click_cell(table, 1, 0);
    QApplication::clipboard()->setText("1\t0.75\t3000\n2\t2.25\t9000");
    QTest::keyClick(&table, Qt::Key_V, Qt::ControlModifier);

    auto* entry = dynamic_cast<QVX_H_TwEditableComboBoxItem*>(table.item(1, 1));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getCurrentId(), 4);
    EXPECT_EQ(entry->text(), "0.75");
    auto* free = dynamic_cast<QVX_H_TwEditableComboBoxItem*>(table.item(2, 1));
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->getCurrentId(), -99999);
    EXPECT_DOUBLE_EQ(free->getVal(), 2.25);

    EXPECT_DOUBLE_EQ(table.getLineEditItemValue(1, 3), 3.0);
    EXPECT_EQ(table.item(1, 2)->text(), QString(typedText).replace("1500", "3000"));
    // 9 m is beyond the column's 5 m, and refused as a typed 9000 is.
    const auto* refused = table.item(2, 2);
    EXPECT_TRUE(!refused || refused->text().isEmpty());

    QVX_H_TableWidget read(0, 3, nullptr, "factors");
    set_headers(read);
    read.readXMLstring(table.writeXMLstring());
    EXPECT_EQ(read.getLineEditItemString(1, 2), "0.75");
    qvx_set_unitset(0);
}

TEST(InputTableCommands, AReadOnlyTableTakesNoPasteFillOrRowCommand) {
    const auto table = number_table(2);
    table->setReadOnly(true);
    table->setContextmenueEnabled_insert(true);
    table->selectAll();
    QApplication::clipboard()->setText("1\t2\t3");
    table->slotPasteClipboard();
    table->setLineEditItemValue(0, 1, 4);
    table->slot_fillDown();
    table->slot_fillRight();
    EXPECT_EQ(values(*table), (std::vector<std::vector<double>>{{4, 0, 0}, {0, 0, 0}}));
    EXPECT_EQ(entries(*table), base_entries);

    // Its check boxes stay clickable, and so do the entries that switch them.
    const auto checks = make_table(1);
    checks->createCheckBoxItems(check_id, true, Qt::Unchecked, true, "", false);
    checks->setReadOnly(true);
    checks->setCurrentCell(0, 1);
    EXPECT_EQ(entries(*checks), (base_entries + QStringList{"All on", "All off", "All invert"}));
}

TEST(InputTableCommands, TheMenuOffersWhatTheSelectionAllows) {
    const auto table = make_table(3);
    table->createCheckBoxItems(check_id, true, Qt::Unchecked, true, "", false);
    table->show();
    click_cell(*table, 0, 0);
    EXPECT_EQ(entries(*table), (base_entries + QStringList{"New", "Delete"}));
    // The kept menu shows the entries of the selection it was built for.
    table->setResetContextMenuOnCreation(false);
    click_cell(*table, 1, 1, Qt::ShiftModifier);
    EXPECT_EQ(entries(*table), (base_entries + QStringList{"New", "Delete"}));
    table->setResetContextMenuOnCreation(true);
    table->setContextmenueEnabled_insert(true);
    EXPECT_EQ(entries(*table), (base_entries + QStringList{"Fill down", "Fill Right", "New", "Delete", "Insert",
                                                           "All on", "All off", "All invert"}));
    table->setContextmenueEnabled_new_del(false);
    table->setContextmenueEnabled_fillRD(false);
    table->setContextmenueEnabled_checkboxOnOff(false);
    EXPECT_EQ(entries(*table), (base_entries + QStringList{"Insert"}));
}

TEST(InputTableCommands, FillsTheSelectedBlockOutsideDisabledColumns) {
    const auto table = number_table(3);
    table->setLineEditItemValue(0, 1, 1);
    table->setLineEditItemValue(0, 2, 2);
    table->setColumnEnabledOnColId(2, false);
    table->setRangeSelected(QTableWidgetSelectionRange(0, 0, 2, 1), true);
    table->slot_fillDown();
    EXPECT_EQ(values(*table), (std::vector<std::vector<double>>{{1, 2, 0}, {1, 0, 0}, {1, 0, 0}}));
    table->clearSelection();
    table->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 2), true);
    table->slot_fillRight();
    EXPECT_EQ(values(*table), (std::vector<std::vector<double>>{{1, 2, 1}, {1, 0, 1}, {1, 0, 0}}));
}

// A block selected across a hidden column or row is the cells shown: fills and paste leave what is hidden alone.
TEST(InputTableCommands, FillsAndPastesOnlyTheCellsShown) {
    using Command = void (QVX_H_TableWidget::*)();
    const struct {
        const char* what;
        Command command;
        std::vector<std::vector<double>> expected;
    } rows[] = {
        {"fill down", &QVX_H_TableWidget::slot_fillDown, {{1, 2, 3}, {0, 0, 0}, {1, 0, 3}, {1, 0, 3}}},
        {"fill right", &QVX_H_TableWidget::slot_fillRight, {{1, 2, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const auto table = number_table(4);
        table->setLineEditItemValue(0, 1, 1);
        table->setLineEditItemValue(0, 2, 2);
        table->setLineEditItemValue(0, 3, 3);
        table->setColumnHidden(1, true);
        table->setRowHidden(1, true);
        click_cell(*table, 0, 0);
        click_cell(*table, row.command == &QVX_H_TableWidget::slot_fillDown ? 3 : 0, 2, Qt::ShiftModifier);
        (table.get()->*row.command)();
        EXPECT_EQ(values(*table), row.expected);
    }
    const auto table = number_table(3);
    table->setRowHidden(1, true);
    click_cell(*table, 0, 0);
    QApplication::clipboard()->setText("5\n7\n");
    QTest::keyClick(table.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(values(*table), (std::vector<std::vector<double>>{{5, 0, 0}, {0, 0, 0}, {7, 0, 0}}));
}

namespace {

// Chooses `entry` from the context menu of `table` opened at the cell (`row`, `column`), by keys.
void choose_from_menu(QVX_H_TableWidget& table, int row, int column, const QString& entry) {
    const auto menu = qvx::testing::ModalAnswer::popup(qvx::testing::answer_as<QMenu>([&](QMenu& shown) {
        for (QAction* action : shown.actions())
            if (action->text() == entry)
                shown.setActiveAction(action);
        ASSERT_NE(shown.activeAction(), nullptr) << entry.toStdString();
        QTest::keyClick(&shown, Qt::Key_Return);
    }));
    const QPoint at = table.visualRect(table.model()->index(row, column)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, table.viewport()->mapToGlobal(at));
    QApplication::sendEvent(table.viewport(), &event);
}

// Chooses "Copy To Clipboard..." from the context menu of `table` at the cell (`row`, `column`) and, in its
// dialog, the spreadsheet form of all values without titles or date, as a user clicks them.
void copy_all_values_through_the_dialog(QVX_H_TableWidget& table, int row, int column) {
    const qvx::testing::ModalAnswer options(qvx::testing::answer_as<QDialog>([](QDialog& dialog) {
        const auto click = [&](const char* name, bool checked) {
            auto* button = dialog.findChild<QAbstractButton*>(name);
            ASSERT_NE(button, nullptr) << name;
            if (button->isChecked() != checked)
                QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        };
        click("copyExcel", true);
        click("allValues", true);
        click("headline", false);
        click("dateAndTime", false);
        QTest::mouseClick(dialog.findChild<QPushButton*>("Button Ok"), Qt::LeftButton);
    }));
    choose_from_menu(table, row, column, "Copy To Clipboard...");
}

}  // namespace

// What a table copies is what it shows, as a paste fills only the rows and columns shown: a whole table copied
// and pasted back onto itself, past hidden rows and columns at its edges, in its middle or around its one cell
// shown, changes nothing. The copy held the hidden cells too, and the paste shifted the lines and values past them.
TEST(InputTableCommands, AWholeTableCopiedPastesBackOntoItselfPastHiddenRowsAndColumns) {
    const struct {
        const char* what;
        std::vector<int> hiddenRows, hiddenColumns;
        int firstRow, firstColumn;  // the first cell shown
        QString copied;
    } cases[] = {
        {"in the middle", {1}, {1}, 0, 0, "1\t3\n21\t23\n31\t33"},
        {"at the edges", {0, 3}, {0, 2}, 1, 1, "12\n22"},
        {"around the one cell shown", {0, 1, 3}, {0, 2}, 2, 1, "22"},
    };
    for (const auto& shown : cases) {
        for (const bool by_keys : {false, true}) {
            SCOPED_TRACE(std::string(shown.what) + (by_keys ? ", Ctrl+A and Ctrl+C" : ", all values"));
            const auto table = number_table(4);
            for (int row = 0; row < 4; ++row)
                for (int id = 1; id <= 3; ++id)
                    table->setLineEditItemValue(row, id, 10 * row + id);
            const auto before = values(*table);
            for (const int row : shown.hiddenRows)
                table->setRowHidden(row, true);
            for (const int column : shown.hiddenColumns)
                table->setColumnHidden(column, true);
            click_cell(*table, shown.firstRow, shown.firstColumn);
            if (by_keys) {
                QTest::keyClick(table.get(), Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(table.get(), Qt::Key_C, Qt::ControlModifier);
            } else {
                copy_all_values_through_the_dialog(*table, shown.firstRow, shown.firstColumn);
                // The window manager gives the table's window back its focus once the dialog closes.
                QApplication::setActiveWindow(table.get());
            }
            EXPECT_EQ(QApplication::clipboard()->text(), shown.copied);
            click_cell(*table, shown.firstRow, shown.firstColumn);
            QTest::keyClick(table.get(), Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(values(*table), before);
        }
    }
}

// Columns of one kind may differ in their entries, limits and decimals: a cell filled into another column takes
// that column's entry of the same text, its value whole where that column's limits take it, and no longer reads
// the first column's header, which may be removed.
TEST(InputTableCommands, FillsIntoAnotherColumnAsThatColumnTakesTheValue) {
    StructLineEdit two_decimals = plain_numbers();
    two_decimals.decimals = 2;
    StructLineEdit small = two_decimals;
    small.minVal = 0;
    small.maxVal = 5;
    const struct {
        const char* what;
        QString comboShown;
        double number;
        QString expectedCombo;
        int expectedId;
        double expectedNumber;
    } rows[] = {
        {"an entry both lists have, and a value within the limits", "two", 3.14159, "two", 5, 3.14159},
        {"an entry the other list lacks, and a value beyond its limits", "one", 50, "red", 1, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QVX_H_TableWidget table(1, 4, nullptr, "columns");
        table.setHorizontalHeaderItem(
            0, new QVX_H_TwHeaderComboBoxItem(1, {{"one", 1, -99999}, {"two", 2, -99999}}, "a", "", true, centred));
        table.setHorizontalHeaderItem(
            1, new QVX_H_TwHeaderComboBoxItem(2, {{"red", 1, -99999}, {"two", 5, -99999}}, "b", "", true, centred));
        table.setHorizontalHeaderItem(2,
                                      new QVX_H_TwHeaderLineEditItem(3, two_decimals, "n", "", false, true, centred));
        table.setHorizontalHeaderItem(3, new QVX_H_TwHeaderLineEditItem(4, small, "m", "", false, true, centred));
        table.createComboItems(1, row.comboShown == "one" ? 1 : 2, true);
        table.createComboItems(2, 1, true);
        table.createLineEditItems(3, row.number, true);
        table.createLineEditItems(4, 1, true);
        table.show();
        QApplication::setActiveWindow(&table);
        for (const int first : {0, 2}) {
            click_cell(table, 0, first);
            click_cell(table, 0, first + 1, Qt::ShiftModifier);
            table.slot_fillRight();
        }
        table.removeColumn(2);
        table.removeColumn(0);
        const auto* entry = dynamic_cast<QVX_H_TwSimpleComboBoxItem*>(table.item(0, 0));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->data(Qt::DisplayRole).toString(), row.expectedCombo);
        EXPECT_EQ(entry->getCurrentId(), row.expectedId);
        EXPECT_EQ(entry->getHeaderItem(), table.horizontalHeaderItem(0));
        EXPECT_EQ(table.getLineEditItemValue(0, 4), row.expectedNumber);
    }
}

// A value typed into one of several selected cells reaches a column of other limits only within them.
TEST(InputTableCommands, EditsOfSeveralCellsHoldEachColumnToItsLimits) {
    StructLineEdit small = plain_numbers();
    small.minVal = 0;
    small.maxVal = 5;
    for (const auto& [typed, expected] : {std::pair{"3", 3.0}, std::pair{"9", 1.0}}) {
        SCOPED_TRACE(typed);
        QVX_H_TableWidget table(1, 2, nullptr, "limits");
        table.setHorizontalHeaderItem(0,
                                      new QVX_H_TwHeaderLineEditItem(1, plain_numbers(), "n", "", false, true, centred));
        table.setHorizontalHeaderItem(1, new QVX_H_TwHeaderLineEditItem(2, small, "m", "", false, true, centred));
        table.createLineEditItems(1, 0.0, true);
        table.createLineEditItems(2, 1.0, true);
        table.setMultiEditingEnabled(true);
        table.show();
        QApplication::setActiveWindow(&table);
        click_cell(table, 0, 1);
        click_cell(table, 0, 0, Qt::ShiftModifier);
        QTest::keyClicks(&table, typed);
        ASSERT_NE(QApplication::focusWidget(), &table) << "an editor is open";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(table.getLineEditItemValue(0, 1), std::stod(typed));
        EXPECT_EQ(table.getLineEditItemValue(0, 2), expected);
    }
}

TEST(InputTableCommands, SwitchesAllCheckBoxesOfTheCurrentColumnOrOfAll) {
    QVX_H_TableWidget table(2, 2, nullptr, "checks");
    table.setHorizontalHeaderItem(0, new QVX_H_TwHeaderCheckItem(1, "a", "", true, centred));
    table.setHorizontalHeaderItem(1, new QVX_H_TwHeaderCheckItem(2, "b", "", true, centred));
    table.createCheckBoxItems(1, true, Qt::Unchecked, true, "", false);
    table.createCheckBoxItems(2, true, Qt::PartiallyChecked, true, "", false);
    dynamic_cast<QVX_H_TwSimpleCheckBoxItem*>(table.item(1, 1))->setItemCheckable(false);
    const auto states = [&] {
        std::vector<int> result;
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 2; ++column) result.push_back(table.item(row, column)->checkState());
        return result;
    };
    table.setCurrentCell(0, 0);
    table.slot_allCheckBoxesOn();
    EXPECT_EQ(states(), (std::vector<int>{2, 1, 2, 1}));
    table.setCurrentItem(nullptr);
    table.slot_allCheckBoxesInvert();
    EXPECT_EQ(states(), (std::vector<int>{0, 0, 0, 1}));
    table.slot_allCheckBoxesOn();
    table.slot_allCheckBoxesOff();
    EXPECT_EQ(states(), (std::vector<int>{0, 0, 0, 1}));
}

// "All on", "All off" and "All invert" switch the boxes shown, as fills write the cells shown: a box in a hidden
// row, or in a hidden column while no cell is current, keeps its state.
TEST(InputTableCommands, SwitchesOnlyTheCheckBoxesShown) {
    QVX_H_TableWidget table(3, 2, nullptr, "checks");
    table.setHorizontalHeaderItem(0, new QVX_H_TwHeaderCheckItem(1, "a", "", true, centred));
    table.setHorizontalHeaderItem(1, new QVX_H_TwHeaderCheckItem(2, "b", "", true, centred));
    table.createCheckBoxItems(1, true, Qt::Unchecked, true, "", false);
    table.createCheckBoxItems(2, true, Qt::Unchecked, true, "", false);
    table.setRowHidden(1, true);
    table.show();
    QApplication::setActiveWindow(&table);
    const auto states = [&] {
        std::vector<int> result;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 2; ++column)
                result.push_back(table.item(row, column)->checkState());
        return result;
    };
    click_cell(table, 0, 0);
    choose_from_menu(table, 0, 0, "All on");
    EXPECT_EQ(states(), (std::vector<int>{2, 0, 0, 0, 2, 0}));
    choose_from_menu(table, 0, 0, "All invert");
    EXPECT_EQ(states(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
    table.setColumnHidden(1, true);
    table.setCurrentItem(nullptr);
    table.slot_allCheckBoxesOn();
    EXPECT_EQ(states(), (std::vector<int>{2, 0, 0, 0, 2, 0}));
}

// With multi-editing on, "All invert" over a selection of boxes inverts each box shown, and "All off" switches
// them all off: the box each command switches is not copied into the other selected boxes. The first box
// inverted was copied into the others, so the selected boxes all came out alike, and a box switched outside the
// selection cleared it.
TEST(InputTableCommands, SwitchingAllBoxesWithMultiEditingSwitchesEachBoxShown) {
    const struct {
        const char* entry;
        std::vector<int> after;
    } cases[] = {
        {"All invert", {0, 2, 0, 2, 0}},
        {"All off", {0, 0, 0, 0, 0}},
    };
    for (const auto& command : cases) {
        SCOPED_TRACE(command.entry);
        const auto table = make_table(5, {check_id, number_id});
        table->createCheckBoxItems(check_id, true, Qt::Unchecked, true, "", false);
        for (const int row : {0, 2, 4})
            table->setCheckBoxItemChecked(row, check_id, true);
        table->setMultiEditingEnabled(true);
        table->show();
        QApplication::setActiveWindow(table.get());
        click_cell(*table, 0, 0);
        click_cell(*table, 2, 0, Qt::ShiftModifier);
        const auto menu = qvx::testing::ModalAnswer::popup(qvx::testing::answer_as<QMenu>([&](QMenu& shown) {
            for (QAction* action : shown.actions())
                if (action->text() == command.entry)
                    shown.setActiveAction(action);
            QTest::keyClick(&shown, Qt::Key_Return);
        }));
        const QPoint at = table->visualRect(table->model()->index(1, 0)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, table->viewport()->mapToGlobal(at));
        QApplication::sendEvent(table->viewport(), &event);
        std::vector<int> states;
        for (int row = 0; row < 5; ++row)
            states.push_back(table->item(row, 0)->checkState());
        EXPECT_EQ(states, command.after);
        EXPECT_EQ(table->selectedIndexes().size(), 3) << "the selection kept";
    }
}

// With multi-editing on, a block pasted over a selected block puts each value into its own cell: a pasted value
// is not copied into the other selected cells. Each value was copied into the whole selection, so the last one
// pasted stood in every cell. A single value still goes into every selected cell, as a typed one does.
TEST(InputTableCommands, PastingWithMultiEditingWritesEachValueIntoItsCell) {
    const auto table = number_table(4);
    table->setMultiEditingEnabled(true);
    click_cell(*table, 0, 0);
    click_cell(*table, 2, 1, Qt::ShiftModifier);
    QApplication::clipboard()->setText("1\t7\n2\t8\n3\t9");
    QTest::keyClick(table.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(values(*table), (std::vector<std::vector<double>>{{1, 7, 0}, {2, 8, 0}, {3, 9, 0}, {0, 0, 0}}));
    EXPECT_EQ(table->selectedIndexes().size(), 6) << "the selection kept";
    QApplication::clipboard()->setText("5");
    QTest::keyClick(table.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(values(*table), (std::vector<std::vector<double>>{{5, 5, 0}, {5, 5, 0}, {5, 5, 0}, {0, 0, 0}}));
}

TEST(InputTableCommands, MultiEditingCopiesACheckIntoTheSelectedBoxes) {
    const auto table = make_table(3);
    table->createCheckBoxItems(check_id, true, Qt::Unchecked, true, "", false);
    table->setMultiEditingEnabled(true);
    table->show();
    click_cell(*table, 0, 1);
    click_cell(*table, 2, 1, Qt::ShiftModifier);
    table->item(1, 1)->setCheckState(Qt::Checked);
    for (int row = 0; row < 3; ++row) EXPECT_EQ(table->item(row, 1)->checkState(), Qt::Checked) << row;

    table->clearSelection();
    table->setRangeSelected(QTableWidgetSelectionRange(0, 1, 1, 1), true);
    table->item(2, 1)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(table->selectedIndexes().isEmpty());
    EXPECT_EQ(table->item(0, 1)->checkState(), Qt::Checked);
}

// A cell shows a length beyond the doubles in millimetres as its number there ("1.7e+311" for 1.7e308 m), which
// no field reads typed; copied, it pastes back as the length it shows, in a number column and an editable combo
// one, the largest doubles too, whose 15 digits round beyond them. The paste refused it without a word and the cell
// kept what it held.
TEST(InputTableCommands, ACellBeyondTheDoublesInItsUnitPastesBack) {
    qvx_set_unitset(7);
    QVX_H_TableWidget table(2, 2, nullptr, "lengths");
    set_length_headers(table);
    auto* entry = new QVX_H_TwEditableComboBoxItem(table.horizontalHeaderItem(1));
    table.setItem(1, 1, entry);
    table.show();
    QApplication::setActiveWindow(&table);
    for (const double length : {1.7e308, -2.5e306, 3e305, 1.7976931348623157e308, -1.7976931348623157e308}) {
        SCOPED_TRACE(length);
        table.setLineEditItemValue(0, 1, length);
        table.setLineEditItemValue(1, 1, 1.0);
        table.setLineEditItemValue(0, 2, length);
        entry->setVal(1.0);
        ASSERT_TRUE(table.item(0, 0)->text().contains("e+3")) << table.item(0, 0)->text().toStdString();
        table.clearSelection();
        table.setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 1), true);
        table.slotCopyExcelSelection();
        table.clearSelection();
        table.setLineEditItemValue(1, 10, 1.0);
        table.setCurrentCell(1, 0);
        QTest::keyClick(&table, Qt::Key_V, Qt::ControlModifier);
        EXPECT_NEAR(table.getLineEditItemValue(1, 1), length, std::abs(length) * 1e-14);
        EXPECT_NEAR(entry->getVal(), length, std::abs(length) * 1e-14);
        EXPECT_EQ(entry->getCurrentId(), -99999);
    }
    qvx_set_unitset(0);
}

// Cells pasted from a document may carry the typeset minus sign (U+2212): they read as with the hyphen-minus, a length
// beyond the doubles in millimetres too. That one was refused without a word and the cell kept what it held.
TEST(InputTableCommands, CellsPastedWithTheTypesetMinusSignReadAsWithTheHyphenMinus) {
    qvx_set_unitset(7);
    QVX_H_TableWidget table(4, 2, nullptr, "lengths");
    set_length_headers(table);
    table.show();
    QApplication::setActiveWindow(&table);
    const QString minus(QChar(0x2212));
    const struct {
        QString pasted;
        double metres;
    } rows[] = {{minus + "250", -0.25},
                {minus + "1.5 m", -1.5},
                {minus + "2.5e+309", -2.5e306},
                {minus + "1.79769313486232e+311", -1.7976931348623157e308}};
    QStringList lines;
    for (const auto& row : rows) {
        lines << row.pasted;
    }
    for (int row = 0; row < 4; ++row) {
        table.setLineEditItemValue(row, 1, 1.0);
    }
    QApplication::clipboard()->setText(lines.join('\n'));
    table.setCurrentCell(0, 0);
    QTest::keyClick(&table, Qt::Key_V, Qt::ControlModifier);
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(rows[row].pasted.toStdString());
        EXPECT_NEAR(table.getLineEditItemValue(row, 1), rows[row].metres, std::abs(rows[row].metres) * 1e-14);
    }
    qvx_set_unitset(0);
}

// A host may leave its user's decimal comma in force for printf and strtod; a cell beyond the doubles in its unit
// is written with a point all the same, as every other cell is, and its copy pastes back.
TEST(InputTableCommands, ACellBeyondTheDoublesInItsUnitPastesBackUnderADecimalComma) {
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed (the test set-up makes it with localedef)";
    qvx_set_unitset(7);
    QVX_H_TableWidget table(2, 2, nullptr, "lengths");
    set_length_headers(table);
    table.show();
    QApplication::setActiveWindow(&table);
    for (const double length : {2.5e306, -1.25e308}) {
        SCOPED_TRACE(length);
        table.setLineEditItemValue(0, 1, length);
        table.setLineEditItemValue(1, 1, 1.0);
        const QString shown = table.item(0, 0)->text();
        EXPECT_FALSE(shown.contains(',')) << shown.toStdString();
        table.clearSelection();
        table.setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 0), true);
        table.slotCopyExcelSelection();
        table.clearSelection();
        table.setLineEditItemValue(1, 10, 1.0);
        table.setCurrentCell(1, 0);
        QTest::keyClick(&table, Qt::Key_V, Qt::ControlModifier);
        EXPECT_NEAR(table.getLineEditItemValue(1, 1), length, std::abs(length) * 1e-14);
    }
    qvx_set_unitset(0);
    std::setlocale(LC_NUMERIC, previous.c_str());
}

// The spreadsheet copy writes the user's decimal comma; pasted into length cells it reads back as the lengths shown,
// those beyond the doubles in millimetres too. Length cells refused every such paste without a word.
TEST(InputTableCommands, LengthsCopiedWithADecimalCommaPasteBack) {
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QVX_H_TableWidget table(2, 2, nullptr, "lengths");
    set_length_headers(table);
    table.show();
    QApplication::setActiveWindow(&table);
    const struct {
        int unitset;
        double length;
        const char* copied;
        double pasted;
    } cases[] = {{0, 123.4565, "123,457", 123.457}, {7, -0.0125, "-12,500", -0.0125},
                 {7, 2.5e306, "2,5e+309", 2.5e306}, {7, -1.7976931348623157e308, "-1,79769313486232e+311", -1.7976931348623157e308}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copied);
        qvx_set_unitset(c.unitset);
        table.setLineEditItemValue(0, 1, c.length);
        table.setLineEditItemValue(1, 1, 1.0);
        table.clearSelection();
        table.setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 0), true);
        table.slotCopyExcelSelection();
        EXPECT_EQ(QApplication::clipboard()->text().trimmed(), c.copied);
        table.clearSelection();
        table.setLineEditItemValue(1, 10, 1.0);
        table.setCurrentCell(1, 0);
        QTest::keyClick(&table, Qt::Key_V, Qt::ControlModifier);
        EXPECT_NEAR(table.getLineEditItemValue(1, 1), c.pasted, std::abs(c.pasted) * 1e-14);
    }
    qvx_set_unitset(0);
    QLocale::setDefault(previous);
}

// Under a decimal comma the spreadsheet copy writes a number's comma, and a text as it stands: a text cell holding a
// point pastes back as it was, beside the numbers, also where it reads as a number ("12.5", "3. Stock"). It came
// back with a comma ("C30,5", "12,5").
TEST(InputTableCommands, TextsCopiedUnderADecimalCommaPasteBackUnchanged) {
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    constexpr int rows = 5;
    const auto table = make_table(rows, {text_id, number_id});
    const QString texts[rows] = {"C30.5", "v1.2.3", "12.5", "3. Stock", "2.5 Stück"};
    for (int row = 0; row < rows; ++row) {
        table->setLineEditItemString(row, text_id, texts[row]);
        table->setLineEditItemValue(row, number_id, row + 0.25);
    }
    table->show();
    table->selectAll();
    table->slotCopyExcelSelection();
    EXPECT_EQ(QApplication::clipboard()->text(),
              "C30.5\t0,25\nv1.2.3\t1,25\n12.5\t2,25\n3. Stock\t3,25\n2.5 Stück\t4,25");
    table->hide();  // one shown table takes the Ctrl+V
    const auto copy = make_table(rows, {text_id, number_id});
    copy->show();
    QApplication::setActiveWindow(copy.get());
    copy->setFocus();
    copy->setCurrentCell(0, 0);
    QTest::keyClick(copy.get(), Qt::Key_V, Qt::ControlModifier);
    for (int row = 0; row < rows; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(copy->getLineEditItemString(row, text_id), texts[row]);
        EXPECT_EQ(copy->getLineEditItemValue(row, number_id), row + 0.25);
    }
    QLocale::setDefault(previous);
}

// Cells made in metres and copied after the switch to millimetres go out in millimetres, as the column is
// labelled, and a number pasted back keeps its value.
TEST(InputTableCommands, CellsCopiedAfterAUnitSetChangePasteBackAsTheyWere) {
    constexpr int length = 1001;
    qvx_set_unitset(0);
    QVX_H_TableWidget table(2, 2, nullptr, "spans");
    table.setHorizontalHeaderItem(
        0, new QVX_H_TwHeaderLineEditItem(10, QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(length), "Span", "", true,
                                          true, centred));
    table.setHorizontalHeaderItem(
        1, new QVX_H_TwHeaderComboBoxItem(length, 12, {{"100", 3, -99999}, {"200", 4, -99999}}, "Size", "", true, true,
                                          centred));
    table.createLineEditItems(10, 200.0, true);
    table.createComboItems(12, 4, true);
    table.show();
    QApplication::setActiveWindow(&table);
    qvx_set_unitset(7);
    table.setFocus();
    table.setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 1), true);
    QTest::keyClick(&table, Qt::Key_C, Qt::ControlModifier);
    const QString millimetres = QString::number(200000.0, 'f', 3).replace('.', QLocale().decimalPoint());
    EXPECT_EQ(QApplication::clipboard()->text(), millimetres + "\t" + millimetres);
    table.setLineEditItemValue(1, 10, 1.0);
    table.clearSelection();
    table.setCurrentCell(1, 0);
    QTest::keyClick(&table, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(table.getLineEditItemValue(1, 10), 200.0);
    qvx_set_unitset(0);
}

// Under a decimal comma Ctrl+C copies the entry of a fixed list of texts and the label of a check as they stand,
// also one that reads as a number ("3. OG", "12.5", "2. UG"), while a fixed list of numbers goes out with the comma
// as the number cells do. The texts went out as "3, OG" and "12,5".
TEST(InputTableCommands, ListEntriesAndCheckLabelsCopiedUnderADecimalCommaStandAsWritten) {
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    constexpr int floor_id = 21, factor_id = 22, below_id = 23;
    QVX_H_TableWidget table(2, 3, nullptr, "floors");
    table.setHorizontalHeaderItem(
        0, new QVX_H_TwHeaderComboBoxItem(floor_id, {{"3. OG", 1, -99999}, {"12.5", 2, -99999}}, "Floor", "", true,
                                          centred));
    table.setHorizontalHeaderItem(1, new QVX_H_TwHeaderComboBoxItem(-3, factor_id, {{"1.5", 1, -99999}}, "Factor",
                                                                    "", false, true, centred));
    table.setHorizontalHeaderItem(2, new QVX_H_TwHeaderCheckItem(below_id, "Below", "", true, centred));
    table.createComboItems(floor_id, 1, true);
    table.createCheckBoxItems(below_id, true, Qt::Checked, true, "2. UG", true);
    table.createComboItems(factor_id, 1, true);
    dynamic_cast<QVX_H_TwSimpleComboBoxItem&>(*table.item(1, 0)).setCurrentId(2);
    table.show();
    QApplication::setActiveWindow(&table);
    table.setFocus();
    table.selectAll();
    QApplication::clipboard()->clear();
    QTest::keyClick(&table, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "3. OG\t1,50\t2. UG\n12.5\t1,50\t2. UG");
    QLocale::setDefault(previous);
}

// Where values are shown in one unit set and typed in another, cells copied with Ctrl+C paste back as the
// values they were, and an editor opened with F2 shows its value in the form it reads what the user types: a
// "1" typed before the value multiplies it by six, never by six thousandths. A 200 m span pasted back as
// 200000 m, or edited to 1.2 m.
// Where the typed unit shows fewer decimals than the shown one, a copy still carries what the cell shows: 21.500 mm
// copied where metres are typed pastes back as 21.500 mm, not as the 0.022 m of the typed unit's three decimals.
TEST(InputTableCommands, CopiesWhatACellShowsWhereTheTypedUnitShowsFewerDecimals) {
    constexpr int length = 1001, metres = 0, millimetres = 7;
    const double values[] = {0.0215, 0.0005, 123.4565, 200.0, -0.0001, 1e-6};
    for (const auto& [shown, typed] : {std::pair{millimetres, metres}, std::pair{metres, millimetres}}) {
        SCOPED_TRACE(testing::Message() << "shown " << shown << ", typed " << typed);
        qvx_set_unitset(metres);
        QVX_H_TableWidget table(12, 1, nullptr, "spans");
        table.setHorizontalHeaderItem(
            0, new QVX_H_TwHeaderLineEditItem(10, QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(length), "Span", "",
                                              true, true, centred));
        table.createLineEditItems(10, 1.0, true);
        for (int row = 0; row < 6; ++row)
            table.setLineEditItemValue(row, 10, values[row]);
        table.show();
        QApplication::setActiveWindow(&table);
        qvx_set_shown_unitset(shown);
        qvx_set_typed_unitset(typed);
        table.setFocus();
        table.setRangeSelected(QTableWidgetSelectionRange(0, 0, 5, 0), true);
        QTest::keyClick(&table, Qt::Key_C, Qt::ControlModifier);
        table.clearSelection();
        table.setCurrentCell(6, 0);
        QTest::keyClick(&table, Qt::Key_V, Qt::ControlModifier);
        for (int row = 0; row < 6; ++row) {
            SCOPED_TRACE(values[row]);
            EXPECT_EQ(table.item(row + 6, 0)->text(), table.item(row, 0)->text());
            EXPECT_DOUBLE_EQ(table.getLineEditItemValue(row + 6, 10), values[row]);
        }
    }
    qvx_set_unitset(metres);
}

TEST(InputTableCommands, CopyPasteAndEditingAgreeWhereShownAndTypedUnitSetsDiffer) {
    constexpr int length = 1001, metres = 0, millimetres = 7;
    for (const auto& [shown, typed] : {std::pair{millimetres, metres}, std::pair{metres, millimetres},
                                       std::pair{millimetres, millimetres}}) {
        SCOPED_TRACE(testing::Message() << "shown " << shown << ", typed " << typed);
        qvx_set_unitset(metres);
        QVX_H_TableWidget table(4, 2, nullptr, "spans");
        for (const int id : {10, 11})
            table.setHorizontalHeaderItem(
                id - 10, new QVX_H_TwHeaderLineEditItem(id, QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(length),
                                                        "Span", "", true, true, centred));
        table.createLineEditItems(10, 1.0, true);
        table.createLineEditItems(11, 1.0, true);
        table.setLineEditItemValue(0, 10, 200.0);
        table.setLineEditItemValue(0, 11, 0.25);
        table.setLineEditItemValue(1, 10, 0.1);
        table.show();
        QApplication::setActiveWindow(&table);
        qvx_set_shown_unitset(shown);
        qvx_set_typed_unitset(typed);
        table.setFocus();
        table.setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 1), true);
        QTest::keyClick(&table, Qt::Key_C, Qt::ControlModifier);
        table.clearSelection();
        table.setCurrentCell(2, 0);
        QTest::keyClick(&table, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(table.getLineEditItemValue(2, 10), 200.0);
        EXPECT_EQ(table.getLineEditItemValue(2, 11), 0.25);
        EXPECT_EQ(table.getLineEditItemValue(3, 10), 0.1);
        EXPECT_EQ(table.getLineEditItemValue(3, 11), 1.0);

        table.setCurrentCell(0, 0);
        QTest::keyClick(&table, Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, &table);
        QTest::keyClick(editor, Qt::Key_Home);
        QTest::keyClicks(editor, "1");
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(table.getLineEditItemValue(0, 10), 1200.0);

        // A read-only table, which opens no editor, copies in the same form.
        const QString copied = table.getClipboardExcelString(false, false, ".");
        table.setReadOnly(true);
        EXPECT_EQ(table.getClipboardExcelString(false, false, "."), copied);
    }
    qvx_set_unitset(metres);
}

// Each cell written may move its row in a sorted table; the rows shown when a paste or a multi-selection edit
// began take the value, and the table is sorted again afterwards.
TEST(InputTableCommands, WritesTheRowsShownInASortedTable) {
    for (const bool paste : {true, false}) {
        SCOPED_TRACE(paste ? "paste" : "edit of a multi-selection");
        const auto table = number_table(4);
        for (int row = 0; row < 4; ++row) {
            table->setLineEditItemValue(row, 1, 4 - row);  // the rows sort in reverse
            table->setLineEditItemValue(row, 2, row);      // names the record
        }
        table->setMultiEditingEnabled(true);
        table->setSortingEnabled(true);
        table->sortByColumn(0, Qt::AscendingOrder);
        click_cell(*table, 0, 0);
        if (paste) {
            QApplication::clipboard()->setText("9\n9\n9");
            QTest::keyClick(table.get(), Qt::Key_V, Qt::ControlModifier);
        } else {
            click_cell(*table, 2, 0, Qt::ShiftModifier);
            QTest::keyClicks(table.get(), "9");
            ASSERT_NE(QApplication::focusWidget(), table.get()) << "an editor is open";
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        std::vector<double> firsts(4);
        for (int row = 0; row < 4; ++row)
            firsts[static_cast<std::size_t>(table->getLineEditItemValue(row, 2))] = table->getLineEditItemValue(row, 1);
        EXPECT_EQ(firsts, (std::vector<double>{4, 9, 9, 9})) << "by record";
    }
}

// Fills and cloned rows write cell by cell, and a sorted table may move a row after each cell; every record
// still takes the values of the cells shown beside it when the command began.
TEST(InputTableCommands, FillsAndClonesTheRowsShownInASortedTable) {
    using Rows = std::vector<std::vector<double>>;
    struct Case {
        const char* what;
        int sortColumn;
        Qt::SortOrder order;
        std::vector<QTableWidgetSelectionRange> selection;
        void (QVX_H_TableWidget::*command)();
        Rows records;
    };
    // Record r holds r, 10 + r and r: ascending the rows show records 0 to 3, descending 3 to 0.
    const Case cases[] = {
        {"fill right", 1, Qt::DescendingOrder, {{0, 0, 1, 1}}, &QVX_H_TableWidget::slot_fillRight,
         {{0, 10, 0}, {1, 11, 1}, {2, 2, 2}, {3, 3, 3}}},
        {"fill down", 0, Qt::AscendingOrder, {{0, 0, 2, 1}}, &QVX_H_TableWidget::slot_fillDown,
         {{0, 10, 0}, {0, 10, 1}, {0, 10, 2}, {3, 13, 3}}},
        {"new", 0, Qt::AscendingOrder, {{1, 0, 1, 2}}, &QVX_H_TableWidget::slot_addNewRow,
         {{0, 10, 0}, {1, 11, 1}, {1, 11, 1}, {2, 12, 2}, {3, 13, 3}}},
        {"insert", 1, Qt::DescendingOrder, {{1, 0, 1, 2}, {3, 0, 3, 2}}, &QVX_H_TableWidget::slot_insertRow,
         {{0, 10, 0}, {0, 10, 0}, {1, 11, 1}, {2, 12, 2}, {2, 12, 2}, {3, 13, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto table = number_table(4);
        for (int row = 0; row < 4; ++row) {
            table->setLineEditItemValue(row, 1, row);
            table->setLineEditItemValue(row, 2, 10 + row);
            table->setLineEditItemValue(row, 3, row);
        }
        table->setSortingEnabled(true);
        table->sortByColumn(c.sortColumn, c.order);
        for (const QTableWidgetSelectionRange& range : c.selection) table->setRangeSelected(range, true);
        (table.get()->*c.command)();
        Rows records = values(*table);
        std::sort(records.begin(), records.end());
        EXPECT_EQ(records, c.records);
    }
}

// Setting a whole column writes it row by row; in a table sorted by that column each written cell moves its
// row, yet every record takes the value, ascending or descending.
TEST(InputTableCommands, SetsAWholeColumnOfASortedTable) {
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        SCOPED_TRACE(order);
        const auto table = number_table(4);
        for (int row = 0; row < 4; ++row) {
            table->setLineEditItemValue(row, 1, row);
            table->setLineEditItemValue(row, 2, 10 + row);
        }
        table->setSortingEnabled(true);
        table->sortByColumn(0, order);
        table->createLineEditItems(1, 5.0, true);
        std::vector<std::vector<double>> records = values(*table);
        std::sort(records.begin(), records.end());
        EXPECT_EQ(records, (std::vector<std::vector<double>>{{5, 10, 0}, {5, 11, 0}, {5, 12, 0}, {5, 13, 0}}));
        EXPECT_TRUE(table->isSortingEnabled());
    }
}

// The text form read into a table sorted by a column keeps each written line one record.
TEST(InputTableCommands, ReadsItsTextIntoASortedTable) {
    const auto written = number_table(4);
    for (int row = 0; row < 4; ++row) {
        written->setLineEditItemValue(row, 1, 3 - row);
        written->setLineEditItemValue(row, 2, 10 + row);
        written->setLineEditItemValue(row, 3, 20 + row);
    }
    const QString text = written->writeXMLstring();
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        SCOPED_TRACE(order);
        const auto table = number_table(2);
        table->setSortingEnabled(true);
        table->sortByColumn(0, order);
        table->readXMLstring(text);
        std::vector<std::vector<double>> records = values(*table);
        std::sort(records.begin(), records.end());
        EXPECT_EQ(records, (std::vector<std::vector<double>>{{0, 13, 23}, {1, 12, 22}, {2, 11, 21}, {3, 10, 20}}));
    }
}


// A new row's empty cells are placed one by one, and the first, in the column the table is sorted by, may move
// the row: the cells after it still go into the new row, and a row emptied on purpose is the one asked for.
TEST(InputTableCommands, PlacesEmptyCellsInTheRowsOfASortedTable) {
    using Rows = std::vector<std::vector<double>>;
    constexpr double none = -99999;
    for (const int sortColumn : {0, 1}) {
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            SCOPED_TRACE(testing::Message() << sortColumn << " " << order);
            const auto table = number_table(4);
            for (int row = 0; row < 4; ++row) {
                table->setLineEditItemValue(row, 1, row);
                table->setLineEditItemValue(row, 2, 10 + row);
                table->setLineEditItemValue(row, 3, 20 + row);
            }
            table->setSortingEnabled(true);
            table->sortByColumn(sortColumn, order);
            table->appendNewRows(-1, QVX_H_TableWidget::EmptyItems);
            int second = 0;
            while (table->getLineEditItemValue(second, 2) != 12) ++second;
            table->createEmptyItems(second);
            Rows records = values(*table);
            std::sort(records.begin(), records.end());
            EXPECT_EQ(records, (Rows{{none, none, none}, {none, none, none}, {0, 10, 20}, {1, 11, 21}, {3, 13, 23}}));
            EXPECT_TRUE(table->isSortingEnabled());
        }
    }
}

// Rows made without cells read as empty cells. Reading one places the column's empty cell, which in the column
// a table is sorted by would move the row: the rest of the row would then be read from another record.
TEST(InputTableCommands, ReadsRowsWithoutCellsOfASortedTableWhole) {
    using Rows = std::vector<std::vector<double>>;
    constexpr double none = -99999;
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        SCOPED_TRACE(order);
        const auto table = number_table(3);
        for (int row = 0; row < 3; ++row) {
            for (int id = 1; id <= 3; ++id)
                table->setLineEditItemValue(row, id, 10 * id + row);
        }
        table->setSortingEnabled(true);
        table->sortByColumn(0, order);
        table->appendNewRows(2, QVX_H_TableWidget::NoItems);
        table->addNewRow(false);
        Rows records = values(*table);
        std::sort(records.begin(), records.end());
        EXPECT_EQ(
            records,
            (Rows{
                {none, none, none}, {none, none, none}, {none, none, none}, {10, 20, 30}, {11, 21, 31}, {12, 22, 32}}));
        // The empty cell placed in the sort column is handed out, though its row moves; a value lands there too.
        const QTableWidgetItem* placed = table->itemOnColId(table->rowCount() - 1, 1);
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(placed->tableWidget(), table.get());
        EXPECT_TRUE(table->setLineEditItemValue(table->rowCount() - 1, 1, 5));
        records = values(*table);
        std::sort(records.begin(), records.end());
        EXPECT_EQ(
            records,
            (Rows{{none, none, none}, {none, none, none}, {5, none, none}, {10, 20, 30}, {11, 21, 31}, {12, 22, 32}}));
    }
}

// The search picked from the context menu shows while the menu's entry runs: another handler may delete the window
// meanwhile. The menu outlives its entry, as Qt still writes to it then, and goes afterwards.
TEST(InputTableCommands, TheMenuOutlivesAWindowDeletedWhileItsSearchShows) {
    auto* window = new QWidget;
    auto* table = new QVX_H_TableWidget(2, 3, window, "numbers");
    window->show();
    QApplication::setActiveWindow(window);
    const QPointer<QWidget> left(window);
    const auto menu =
        qvx::testing::pick_while_window_goes(*table->viewport(), QPoint(5, 5), "Search", [window] { delete window; });
    EXPECT_TRUE(left.isNull());
    EXPECT_TRUE(menu.outlived_window);
    EXPECT_TRUE(menu.gone_after);
}
