#include <gtest/gtest.h>

#include "../tests/library/qstring_printing.h"
#include "qvx/h/line_edit.h"
#include "qvx/h/unit_label.h"
#include "qvx/qt/combo_box.h"
#include "qvx/units/c_face.h"
#include "table_fixture.h"

using namespace qvx::h::testing;

namespace {

template <class Editor>
Editor* open_editor(QVX_H_TableWidget& table, int row, int column, const char* name) {
    table.setCurrentCell(row, column);
    const QModelIndex index = table.model()->index(row, column);
    table.edit(index);
    auto* editor = qobject_cast<Editor*>(table.indexWidget(index));
    return editor && editor->objectName() == name ? editor : nullptr;
}

void type_into(QWidget* editor, const QString& text) {
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (auto* box = qobject_cast<QComboBox*>(editor)) edit = box->lineEdit();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

}  // namespace

TEST(InputTableEditors, NumberColumnsEditTheirValues) {
    const auto table = make_table(2, {number_id, text_id});
    table->show();
    auto* edit = open_editor<QVX_H_LineEdit>(*table, 0, 0, "linedit");
    ASSERT_NE(edit, nullptr);
    EXPECT_NE(dynamic_cast<QVX_H_TwSimpleLineEditItem*>(table->item(0, 0)), nullptr);
    type_into(edit, "12.5");
    EXPECT_DOUBLE_EQ(table->getLineEditItemValue(0, number_id), 12.5);

    type_into(open_editor<QVX_H_LineEdit>(*table, 1, 1, "linedit"), "Support");
    EXPECT_EQ(table->getLineEditItemString(1, text_id), "Support");
}

// A cell of a column that keeps its list as typed, longer than typing takes, opens whole in its editor, and Return
// keeps it whole: cut where typing stops, the cell lost its last values as the editor closed.
TEST(InputTableEditors, ALongListCellOpensAndClosesWhole) {
    StructLineEdit lists = QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(-15);
    lists.bitctrl |= qvx::h::bits::multiple_input;
    QVX_H_TableWidget table(1, 1, nullptr, "lists");
    table.setHorizontalHeaderItem(0, new QVX_H_TwHeaderLineEditItem(1, lists, "l", "", true, true, centred));
    QStringList numbers;
    for (int n = 1000; n < 1400; ++n)
        numbers << QString::number(n);
    const QString list = numbers.join(",");
    table.setLineEditItemString(0, 1, list);
    table.show();
    auto* edit = open_editor<QVX_H_LineEdit>(table, 0, 0, "linedit");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), list);
    edit->end(false);
    QTest::keyClicks(edit, ",7");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(table.getLineEditItemString(0, 1), list + ",7");
}

TEST(InputTableEditors, DisabledColumnsAndReadOnlyTablesGetNoEditor) {
    const auto table = make_table(1, {number_id, text_id});
    table->show();
    table->setColumnEnabledOnColId(number_id, false);
    EXPECT_EQ(open_editor<QVX_H_LineEdit>(*table, 0, 0, "linedit"), nullptr);
    table->setReadOnly(true);
    EXPECT_EQ(open_editor<QVX_H_LineEdit>(*table, 0, 1, "linedit"), nullptr);

    QImage picture(table->viewport()->size(), QImage::Format_RGB32);
    table->viewport()->render(&picture);
    const QColor greyed = table->palette().color(QPalette::Disabled, QPalette::Window);
    const QRect cell = table->visualRect(table->model()->index(0, 0));
    EXPECT_EQ(QColor(picture.pixel(cell.left() + 3, cell.center().y())), greyed);
}

TEST(InputTableEditors, EditableCombosStoreEntriesOrFreeNumbers) {
    QVX_H_TableWidget table(1, 1, nullptr, "edit");
    table.setHorizontalHeaderItem(0, new QVX_H_TwHeaderEditableComboBoxItem(
                                         1, plain_numbers(), {{"0.5", 3, -99999}, {"0.75", 4, -99999}}, "e", "",
                                         false, true, centred));
    table.show();
    table.setCurrentCell(0, 0);
    auto* box = table.findChild<QVX_QT4_ComboBox*>("combodelegate");
    ASSERT_NE(box, nullptr);  // a click on a combo cell opens its box
    box->setCurrentIndex(1);
    emit box->activated(1);
    auto* cell = dynamic_cast<QVX_H_TwEditableComboBoxItem*>(table.item(0, 0));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getCurrentId(), 4);

    type_into(open_editor<QVX_QT4_ComboBox>(table, 0, 0, "combodelegate"), "0.5");
    EXPECT_EQ(cell->getCurrentId(), 3);
    type_into(open_editor<QVX_QT4_ComboBox>(table, 0, 0, "combodelegate"), "2.25");
    EXPECT_EQ(cell->getCurrentId(), -99999);
    EXPECT_DOUBLE_EQ(cell->getVal(), 2.25);
}

TEST(InputTableEditors, CellsWithoutHeaderEditWithoutTheirUnitLabel) {
    qvx_set_unitset(0);
    QVX_H_TableWidget table(1, 1, nullptr, "own");
    table.setHorizontalHeaderItem(0, new QVX_H_TwHeaderItem(1, "own", "", true, centred));
    table.setItem(0, 0, new QVX_H_TwSimpleLineEditItem(QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(1001), 12.5));
    table.show();
    auto* edit = open_editor<QVX_H_LineEdit>(table, 0, 0, "linedit2");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text().trimmed(), "12.500");
    type_into(edit, "3");
    EXPECT_EQ(table.item(0, 0)->text(), "3.000 " + QVX_H_UnitLabel::dimString(1001, 1));
}

// Typed key by key, "5001" into a length of at most 5000 mm is refused at its last key, while the field still
// holds the 500 mm of the key before. Neither Return, Tab nor leaving the cell stores that, or the refused value:
// the cell keeps what it held.
TEST(InputTableEditors, ARefusedUnitInputIsNotStoredHoweverTheEditEnds) {
    qvx_set_unitset(7);
    StructLineEdit lengths = QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(1001);
    lengths.minVal = 0;
    lengths.maxVal = 5;
    QVX_H_TableWidget table(1, 2, nullptr, "lengths");
    table.setHorizontalHeaderItem(0, make_header(number_id));
    table.setHorizontalHeaderItem(1, new QVX_H_TwHeaderLineEditItem(1, lengths, "l", "", true, true, centred));
    table.setLineEditItemValue(0, 1, 4.0);
    table.show();
    QApplication::setActiveWindow(&table);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Tab, Qt::Key_unknown}) {
        SCOPED_TRACE(key);
        auto* edit = open_editor<QVX_H_LineEdit>(table, 0, 1, "linedit");
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, "5001");
        ASSERT_DOUBLE_EQ(edit->getVal(), 0.5) << "the value of the last key taken";
        if (key == Qt::Key_unknown)
            click_cell(table, 0, 0);
        else
            QTest::keyClick(edit, key);
        QApplication::processEvents();
        EXPECT_DOUBLE_EQ(table.getLineEditItemValue(0, 1), 4.0);
        if (table.indexWidget(table.model()->index(0, 1))) QTest::keyClick(edit, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_DOUBLE_EQ(table.getLineEditItemValue(0, 1), 4.0);
    }
    qvx_set_unitset(0);
}

// "." and "-" are numbers begun but not finished. Return and then a click on another cell, or the program
// moving to another cell, leave every kind of cell as it was: a number, an entry of an editable combo, a number
// of a cell without header.
TEST(InputTableEditors, RefusedInputLeavesEveryKindOfCellAsItWas) {
    QVX_H_TableWidget table(1, 4, nullptr, "refused");
    table.setHorizontalHeaderItem(0, make_header(number_id));
    table.setHorizontalHeaderItem(1, new QVX_H_TwHeaderEditableComboBoxItem(
                                         14, plain_numbers(), {{"A", 11, -99999}, {"B", 12, -99999}}, "e", "",
                                         false, true, centred));
    table.setHorizontalHeaderItem(2, new QVX_H_TwHeaderItem(15, "own", "", true, centred));
    table.setHorizontalHeaderItem(3, make_header(text_id));
    table.setLineEditItemValue(0, number_id, 4.0);
    auto* entry = new QVX_H_TwEditableComboBoxItem(table.horizontalHeaderItem(1));
    table.setItem(0, 1, entry);
    entry->setCurrentId(11);
    auto* own = new QVX_H_TwSimpleLineEditItem(QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(-3), 12.5);
    table.setItem(0, 2, own);
    table.show();
    QApplication::setActiveWindow(&table);
    for (const char* typed : {".", "-"}) {
        for (int column = 0; column < 6; ++column) {
            const bool byClick = column < 3;
            SCOPED_TRACE(std::string(typed) + " in column " + std::to_string(column % 3) + (byClick ? "" : ", moved"));
            table.setCurrentCell(0, 3);
            const QModelIndex index = table.model()->index(0, column % 3);
            table.setCurrentIndex(index);
            table.edit(index);
            QWidget* editor = table.indexWidget(index);
            ASSERT_NE(editor, nullptr);
            type_into(editor, typed);
            QApplication::processEvents();
            if (byClick)
                click_cell(table, 0, 3);
            else
                table.setCurrentCell(0, 3);
            QApplication::processEvents();
            EXPECT_DOUBLE_EQ(table.getLineEditItemValue(0, number_id), 4.0);
            EXPECT_EQ(entry->getCurrentId(), 11);
            EXPECT_EQ(entry->text(), "A");
            EXPECT_DOUBLE_EQ(own->getVal(), 12.5);
        }
    }
}

// A combo cell that was empty, clicked and left without a choice, stays empty: neither the first entry of a
// fixed combo nor the default number of an editable one is stored for the user.
TEST(InputTableEditors, AnEmptyComboCellLeftUnchosenStaysEmpty) {
    QVX_H_TableWidget table(1, 3, nullptr, "unchosen");
    table.setHorizontalHeaderItem(0, make_header(number_id));
    table.setHorizontalHeaderItem(1, make_header(combo_id));
    table.setHorizontalHeaderItem(2, new QVX_H_TwHeaderEditableComboBoxItem(
                                         14, plain_numbers(), {{"A", 11, -99999}, {"B", 12, -99999}}, "e", "",
                                         false, true, centred));
    table.show();
    QApplication::setActiveWindow(&table);
    for (const int column : {1, 2}) {
        SCOPED_TRACE(column);
        click_cell(table, 0, column);
        QApplication::processEvents();
        ASSERT_NE(table.findChild<QVX_QT4_ComboBox*>("combodelegate"), nullptr);
        click_cell(table, 0, 0);
        QApplication::processEvents();
        ASSERT_NE(table.item(0, column), nullptr);
        EXPECT_EQ(table.item(0, column)->text(), "");
    }
    EXPECT_EQ(dynamic_cast<QVX_H_TwSimpleComboBoxItem*>(table.item(0, 1))->getCurrentId(), -99999);
    EXPECT_EQ(dynamic_cast<QVX_H_TwEditableComboBoxItem*>(table.item(0, 2))->getVal(), -99999);

    click_cell(table, 0, 1);  // a key still chooses
    QApplication::processEvents();
    auto* box = table.findChild<QVX_QT4_ComboBox*>("combodelegate");
    ASSERT_NE(box, nullptr);
    QTest::keyClick(box, Qt::Key_Down);
    click_cell(table, 0, 0);
    QApplication::processEvents();
    EXPECT_EQ(dynamic_cast<QVX_H_TwSimpleComboBoxItem*>(table.item(0, 1))->getCurrentId(), 3);
}

namespace {

/// A table of lengths shown in feet, each 1 m: a column of a length header, a cell of its own description, an
/// editable combo cell, and a number column to click away to.
struct LengthsInFeet {
    const StructLineEdit lengths = QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(1001);
    QVX_H_TableWidget table{1, 4, nullptr, "feet"};
    QVX_H_TwSimpleLineEditItem* own = nullptr;
    QVX_H_TwEditableComboBoxItem* free = nullptr;

    LengthsInFeet() {
        qvx_set_unitset(8);
        table.setHorizontalHeaderItem(0, new QVX_H_TwHeaderLineEditItem(1, lengths, "l", "", true, true, centred));
        table.setHorizontalHeaderItem(1, new QVX_H_TwHeaderItem(15, "own", "", true, centred));
        table.setHorizontalHeaderItem(
            2, new QVX_H_TwHeaderEditableComboBoxItem(14, lengths, {{"A", 11, -99999}}, "e", "", false, true, centred));
        table.setHorizontalHeaderItem(3, make_header(number_id));
        table.setLineEditItemValue(0, 1, 1.0);
        own = new QVX_H_TwSimpleLineEditItem(lengths, 1.0);
        table.setItem(0, 1, own);
        free = new QVX_H_TwEditableComboBoxItem(table.horizontalHeaderItem(2));
        table.setItem(0, 2, free);
        free->setVal(1.0);
        table.show();
        QApplication::setActiveWindow(&table);
    }
    ~LengthsInFeet() { qvx_set_unitset(0); }

    /// The text field of the editor opened on `column`, or null.
    QLineEdit* open(int column) {
        table.setCurrentCell(0, column);
        const QModelIndex index = table.model()->index(0, column);
        table.edit(index);
        QWidget* editor = table.indexWidget(index);
        if (auto* box = qobject_cast<QComboBox*>(editor)) return box->lineEdit();
        return qobject_cast<QLineEdit*>(editor);
    }
    /// Ends the edit with `key`, or with a click on the number column for Qt::Key_unknown.
    void end(QLineEdit* edit, Qt::Key key) {
        if (key == Qt::Key_unknown)
            click_cell(table, 0, 3);
        else
            QTest::keyClick(edit, key);
        QApplication::processEvents();
    }
    void expect_lengths(double metres) {
        EXPECT_EQ(table.getLineEditItemValue(0, 1), metres);
        EXPECT_EQ(own->getVal(), metres);
        EXPECT_EQ(free->getVal(), metres);
    }
};

}  // namespace

// A cell opened and left without typing keeps its value, however the edit ends. A length of 1 m shows in feet as
// "3.28": taken back, the rounded number would make it 0.999744 m.
TEST(InputTableEditors, ACellLeftAsItOpenedKeepsItsValue) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Tab, Qt::Key_unknown}) {
        SCOPED_TRACE(key);
        LengthsInFeet feet;
        for (int column = 0; column < 3; ++column) {
            SCOPED_TRACE(column);
            QLineEdit* edit = feet.open(column);
            ASSERT_NE(edit, nullptr);
            ASSERT_EQ(edit->text().trimmed(), "3.28");
            feet.end(edit, key);
        }
        feet.expect_lengths(1.0);
    }
}

// An empty number cell takes what the user types, the column's default 7.5 too, and stays empty when its editor
// is left untouched, with Return as with a click.
TEST(InputTableEditors, AnEmptyNumberCellTakesOnlyWhatIsTyped) {
    for (const char* typed : {"7.5", "", "2"}) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Tab, Qt::Key_unknown}) {
            SCOPED_TRACE(std::string(typed) + " then " + std::to_string(key));
            const auto table = make_table(1, {number_id, text_id});
            table->show();
            QApplication::setActiveWindow(table.get());
            auto* edit = open_editor<QVX_H_LineEdit>(*table, 0, 0, "linedit");
            ASSERT_NE(edit, nullptr);
            QTest::keyClicks(edit, typed);
            if (key == Qt::Key_unknown)
                click_cell(*table, 0, 1);
            else
                QTest::keyClick(edit, key);
            QApplication::processEvents();
            EXPECT_EQ(table->item(0, 0)->text(), typed);
        }
    }
}

// A length typed in metres into a column shown in feet is stored as typed, however the edit ends: its field shows
// "6.56 ft" after Return, and the cell takes 2 m, not the 1.999488 m of that text.
TEST(InputTableEditors, ALengthTypedInAnotherUnitIsStoredAsTyped) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Tab, Qt::Key_unknown}) {
        SCOPED_TRACE(key);
        LengthsInFeet feet;
        for (int column = 0; column < 3; ++column) {
            SCOPED_TRACE(column);
            QLineEdit* edit = feet.open(column);
            ASSERT_NE(edit, nullptr);
            edit->selectAll();
            QTest::keyClicks(edit, "2 m");
            feet.end(edit, key);
        }
        feet.expect_lengths(2.0);
    }
}

// A number beyond a column's limits is named once when the edit ends with Return or Tab, and the editor stays open
// on it; Escape drops it without a word. The table took Return and Tab from the field, which kept its red text
// without a message, and Escape named the dropped input, an integer twice.
TEST(InputTableEditors, ANumberBeyondTheLimitsIsNamedWhenTheEditEndsAndNotWhenItIsDropped) {
    StructLineEdit reals = QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(-3);
    reals.minVal = 0;
    reals.maxVal = 10;
    StructLineEdit integers = QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(0);
    integers.minVal = 1;
    integers.maxVal = 999;
    QVX_H_TableWidget table(1, 3, nullptr, "limits");
    table.setHorizontalHeaderItem(0, new QVX_H_TwHeaderLineEditItem(1, reals, "r", "", true, true, centred));
    table.setHorizontalHeaderItem(1, new QVX_H_TwHeaderLineEditItem(2, integers, "i", "", true, true, centred));
    table.setHorizontalHeaderItem(2, new QVX_H_TwHeaderItem(3, "own", "", true, centred));
    auto* own = new QVX_H_TwSimpleLineEditItem(reals, 4.0);
    table.setItem(0, 2, own);
    table.setLineEditItemValue(0, 1, 4.0);
    table.setLineEditItemValue(0, 2, 4.0);
    table.show();
    QApplication::setActiveWindow(&table);
    const auto value = [&](int column) {
        return column == 2 ? own->getVal() : table.getLineEditItemValue(0, column + 1);
    };
    const struct {
        int column;
        const char* typed;
        const char* shown;
        const char* message;
    } cases[] = {{0, "12", "12", "value (12) is too big!"},
                 {0, "1e2", "1e2", "value (100) is too big!"},
                 {1, "100e-1", "1001", "value (1001) is too big!"},  // "e" and "-" are no keys of an integer
                 {1, "-7", "-7", "value (-7) is too small!"},
                 {2, "-0.5", "-0.5", "value (-0.5) is too small!"}};
    for (const auto& c : cases) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Escape}) {
            SCOPED_TRACE(testing::Message() << c.typed << " in column " << c.column << ", key " << key);
            table.setCurrentCell(0, (c.column + 1) % 3);
            const QModelIndex index = table.model()->index(0, c.column);
            table.setCurrentIndex(index);
            table.edit(index);
            auto* edit = qobject_cast<QLineEdit*>(table.indexWidget(index));
            ASSERT_NE(edit, nullptr);
            edit->selectAll();
            QTest::keyClicks(edit, c.typed);
            testing::internal::CaptureStdout();
            QTest::keyClick(edit, key);
            QApplication::processEvents();
            const QString atKey = QString::fromStdString(testing::internal::GetCapturedStdout());
            const bool open = table.indexWidget(index) != nullptr;
            EXPECT_EQ(open, key != Qt::Key_Escape);
            if (open) {
                EXPECT_EQ(edit->text(), c.shown);
            }
            testing::internal::CaptureStdout();
            if (open)
                QTest::keyClick(edit, Qt::Key_Escape);
            QApplication::processEvents();
            const QString atEscape = QString::fromStdString(testing::internal::GetCapturedStdout());
            EXPECT_EQ(atKey.count("Invalid input"), key == Qt::Key_Escape ? 0 : 1) << atKey.toStdString();
            if (key != Qt::Key_Escape) {
                EXPECT_TRUE(atKey.contains(c.message)) << atKey.toStdString();
            }
            EXPECT_EQ(atEscape.count("Invalid input"), 0) << atEscape.toStdString();
            EXPECT_EQ(table.indexWidget(index), nullptr);
            EXPECT_DOUBLE_EQ(value(c.column), 4.0);
        }
    }
}

// A cell shows a length beyond the doubles in the unit shown as its number there, "1.7e+311" for 1.7e308 m in
// millimetres, which no field reads back: its editor opens on the length in metres, which it does. The editor
// refused the cell's own text, named it as it opened and again at Return or Tab, and stayed open until Escape.
TEST(InputTableEditors, ACellBeyondTheDoublesInItsUnitOpensOnAValueItsEditorReads) {
    qvx_set_unitset(7);
    QVX_H_TableWidget table(1, 3, nullptr, "lengths");
    set_length_headers(table);
    table.setHorizontalHeaderItem(2, make_header(text_id));
    auto* entry = new QVX_H_TwEditableComboBoxItem(table.horizontalHeaderItem(1));
    table.setItem(0, 1, entry);
    table.show();
    QApplication::setActiveWindow(&table);
    for (const double length : {1.7e308, -2.5e306}) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Escape}) {
            for (int column = 0; column < 2; ++column) {
                SCOPED_TRACE(testing::Message() << length << ", key " << key << ", column " << column);
                table.setLineEditItemValue(0, 1, length);
                entry->setVal(length);
                ASSERT_TRUE(table.item(0, column)->text().contains("e+3"))
                    << table.item(0, column)->text().toStdString();
                table.setCurrentCell(0, 2);
                testing::internal::CaptureStdout();
                const QModelIndex index = table.model()->index(0, column);
                table.setCurrentIndex(index);
                table.edit(index);
                QLineEdit* edit = qobject_cast<QLineEdit*>(table.indexWidget(index));
                if (auto* box = qobject_cast<QComboBox*>(table.indexWidget(index)))
                    edit = box->lineEdit();
                ASSERT_NE(qobject_cast<QVX_H_LineEdit*>(edit), nullptr);
                EXPECT_LE(qobject_cast<QVX_H_LineEdit*>(edit)->getErrorState(), 0) << edit->text().toStdString();
                // A combo holds the focus for its field and gets the keys.
                QWidget* editor = table.indexWidget(index);
                editor->setFocus();
                QTest::keyClick(editor, key);
                QApplication::processEvents();
                const QString printed = QString::fromStdString(testing::internal::GetCapturedStdout());
                EXPECT_FALSE(printed.contains("Invalid input")) << printed.toStdString();
                EXPECT_EQ(table.indexWidget(index), nullptr);
                EXPECT_EQ(table.getLineEditItemValue(0, 1), length);
                EXPECT_EQ(entry->getVal(), length);
                EXPECT_EQ(entry->getCurrentId(), -99999) << "the entry " << entry->text().toStdString();
            }
        }
    }
    auto* edit = open_editor<QVX_H_LineEdit>(table, 0, 0, "linedit");
    ASSERT_NE(edit, nullptr);
    type_into(edit, "5");
    EXPECT_DOUBLE_EQ(table.getLineEditItemValue(0, 1), 0.005);
    qvx_set_unitset(0);
}

// Input not yet finished (".", "-") stays in its editor while the user works in another window, in an editable combo
// cell and in a number cell alike, and is finished there on coming back. At a window switch the editor closed and
// dropped it, in a combo cell without a word.
TEST(InputTableEditors, UnfinishedInputStaysInItsEditorAcrossAWindowSwitch) {
    QVX_H_TableWidget table(1, 2, nullptr, "lengths");
    set_length_headers(table);
    table.setLineEditItemValue(0, 1, 4.0);
    auto* entry = new QVX_H_TwEditableComboBoxItem(table.horizontalHeaderItem(1));
    table.setItem(0, 1, entry);
    entry->setVal(4.0);
    QWidget other;
    table.show();
    other.show();
    const struct {
        int column;
        const char* begun;
        const char* finished;
        double value;
    } cases[] = {{0, ".", "5", 0.5}, {1, ".", "25", 0.25}, {0, "-", "2", -2}, {1, "-", "3", -3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << ", " << c.begun << c.finished);
        QApplication::setActiveWindow(&table);
        const QModelIndex index = table.model()->index(0, c.column);
        table.setCurrentIndex(index);
        table.edit(index);
        QWidget* editor = table.indexWidget(index);
        ASSERT_NE(editor, nullptr);
        auto* box = qobject_cast<QComboBox*>(editor);
        QLineEdit* edit = box ? box->lineEdit() : qobject_cast<QLineEdit*>(editor);
        ASSERT_NE(edit, nullptr);
        editor->setFocus();
        edit->selectAll();
        QTest::keyClicks(editor, c.begun);
        testing::internal::CaptureStdout();
        QApplication::setActiveWindow(&other);
        QApplication::processEvents();
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(table.indexWidget(index), editor) << "the editor closed at the switch";
        EXPECT_EQ(edit->text(), c.begun);
        QApplication::setActiveWindow(&table);
        editor->setFocus();
        edit->end(false);
        QTest::keyClicks(editor, c.finished);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        const double stored = c.column == 0 ? table.getLineEditItemValue(0, 1) : entry->getVal();
        EXPECT_DOUBLE_EQ(stored, c.value);
    }
}

// A cell of a value that no unit of its kind shows as a double (1e308 as a strain is 1e311 o/oo) opens on an editor
// that holds it: the editor showed "inf o/oo", refused it, named it at Return or Tab and stayed open until Escape, and
// the cell's saved state read back into a fresh cell left it empty. Left untouched, the cell keeps its value exactly.
TEST(InputTableEditors, ACellNoUnitOfItsKindCanShowKeepsItsValue) {
    constexpr int strain = 1081;     // o/oo only
    constexpr int mass_flow = 1225;  // kg/sec to kg/d
    for (const int kind : {strain, mass_flow}) {
        StructLineEdit values = QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(kind);
        QVX_H_TableWidget table(1, 2, nullptr, "values");
        table.setHorizontalHeaderItem(0, new QVX_H_TwHeaderLineEditItem(1, values, "v", "", true, true, centred));
        table.setHorizontalHeaderItem(1, make_header(text_id));
        table.show();
        QApplication::setActiveWindow(&table);
        for (const double value : {1e308, -1.7976931348623157e308}) {
            for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Escape}) {
                SCOPED_TRACE(testing::Message() << "kind " << kind << ", " << value << ", key " << key);
                table.setLineEditItemValue(0, 1, value);
                testing::internal::CaptureStdout();
                auto* edit = open_editor<QVX_H_LineEdit>(table, 0, 0, "linedit");
                ASSERT_NE(edit, nullptr);
                EXPECT_FALSE(edit->text().contains("inf")) << edit->text().toStdString();
                EXPECT_LE(edit->getErrorState(), 0) << edit->text().toStdString();
                QTest::keyClick(edit, key);
                QApplication::processEvents();
                const QString printed = QString::fromStdString(testing::internal::GetCapturedStdout());
                EXPECT_FALSE(printed.contains("Invalid input")) << printed.toStdString();
                EXPECT_EQ(table.indexWidget(table.model()->index(0, 0)), nullptr);
                EXPECT_EQ(table.getLineEditItemValue(0, 1), value);
            }
            auto* cell = dynamic_cast<QVX_H_TwSimpleLineEditItem*>(table.item(0, 0));
            ASSERT_NE(cell, nullptr);
            QVX_H_TwSimpleLineEditItem reopened(table.horizontalHeaderItem(0), 1.0);
            reopened.readXmlString(cell->writeXmlString());
            EXPECT_EQ(reopened.getVal(), value);
        }
    }
}

// An editable combo cell holding a free number, opened and left with Return untouched, keeps its number: the combo's
// completer, which had seen no typing, completed the text to the first entry, or to one beginning with it ("0" to
// "0.5"), and the cell took it.
TEST(InputTableEditors, AFreeNumberInAnEditableComboCellStaysAtReturn) {
    QVX_H_TableWidget table(1, 2, nullptr, "free");
    table.setHorizontalHeaderItem(0, new QVX_H_TwHeaderEditableComboBoxItem(
                                         14, plain_numbers(), {{"A", 11, -99999}, {"B", 12, -99999}, {"0.5", 13, -99999}},
                                         "e", "", false, true, centred));
    table.setHorizontalHeaderItem(1, make_header(text_id));
    auto* cell = new QVX_H_TwEditableComboBoxItem(table.horizontalHeaderItem(0));
    table.setItem(0, 0, cell);
    table.show();
    QApplication::setActiveWindow(&table);
    for (const double number : {2.5, -7.0, 0.0}) {
        SCOPED_TRACE(number);
        cell->setVal(number);
        auto* box = open_editor<QComboBox>(table, 0, 0, "combodelegate");
        ASSERT_NE(box, nullptr);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);  // the combo holds the focus for its field and gets the keys
        QApplication::processEvents();
        EXPECT_EQ(cell->getCurrentId(), -99999) << cell->text().toStdString();
        EXPECT_DOUBLE_EQ(cell->getVal(), number);
        EXPECT_EQ(table.indexWidget(table.model()->index(0, 0)), nullptr);
    }
}

// In an editable combo column, a number beyond the limits is named once when the edit ends with Return, Tab or a
// click on another cell, and Return and Tab leave the editor open on it; Escape drops it without a word. The keys
// reach the combo, which holds the focus for its field: Tab and a click dropped the number silently, and Escape
// named it and left the editor open.
TEST(InputTableEditors, ANumberBeyondTheLimitsInAnEditableComboCellIsNamedWhenTheEditEnds) {
    StructLineEdit reals = plain_numbers();
    reals.minVal = 0;
    reals.maxVal = 10;
    QVX_H_TableWidget table(1, 2, nullptr, "limits");
    table.setHorizontalHeaderItem(
        0, new QVX_H_TwHeaderEditableComboBoxItem(14, reals, {{"A", 11, -99999}}, "e", "", false, true, centred));
    table.setHorizontalHeaderItem(1, make_header(text_id));
    auto* cell = new QVX_H_TwEditableComboBoxItem(table.horizontalHeaderItem(0));
    table.setItem(0, 0, cell);
    cell->setVal(4.0);
    table.show();
    QApplication::setActiveWindow(&table);
    const QModelIndex index = table.model()->index(0, 0);
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {{"12", "value (12) is too big!"}, {"-1", "value (-1) is too small!"}};
    const Qt::Key click = Qt::Key_unknown;
    for (const auto& c : cases) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Tab, Qt::Key_Backtab, click, Qt::Key_Escape}) {
            SCOPED_TRACE(testing::Message() << c.typed << ", key " << key);
            auto* box = open_editor<QComboBox>(table, 0, 0, "combodelegate");
            ASSERT_NE(box, nullptr);
            box->setFocus();
            box->lineEdit()->selectAll();
            QTest::keyClicks(box, c.typed);
            ASSERT_EQ(box->lineEdit()->text(), c.typed);
            testing::internal::CaptureStdout();
            if (key == click)
                click_cell(table, 0, 1);
            else
                QTest::keyClick(box, key);
            QApplication::processEvents();
            const QString atEnd = QString::fromStdString(testing::internal::GetCapturedStdout());
            const bool staysOpen = key != click && key != Qt::Key_Escape;
            EXPECT_EQ(table.indexWidget(index) != nullptr, staysOpen);
            if (staysOpen) {
                EXPECT_EQ(box->lineEdit()->text(), c.typed);
            }
            testing::internal::CaptureStdout();
            if (staysOpen)
                QTest::keyClick(box, Qt::Key_Escape);
            QApplication::processEvents();
            const QString atEscape = QString::fromStdString(testing::internal::GetCapturedStdout());
            EXPECT_EQ(atEnd.count("Invalid input"), key == Qt::Key_Escape ? 0 : 1) << atEnd.toStdString();
            if (key != Qt::Key_Escape) {
                EXPECT_TRUE(atEnd.contains(c.message)) << atEnd.toStdString();
            }
            EXPECT_EQ(atEscape.count("Invalid input"), 0) << atEscape.toStdString();
            EXPECT_EQ(table.indexWidget(index), nullptr);
            EXPECT_EQ(cell->getCurrentId(), -99999);
            EXPECT_DOUBLE_EQ(cell->getVal(), 4.0);
        }
    }
}

// A cell may hold a value beyond its column's limits, set by the program or read from a file. Its editor opened and
// left with Escape says nothing and leaves the focus with the table: the field named the value twice as it went,
// an editable combo's editor stayed open, and the focus was lost.
TEST(InputTableEditors, ACellBeyondItsLimitsOpenedAndLeftWithEscapeSaysNothing) {
    StructLineEdit reals = plain_numbers();
    reals.minVal = 0;
    reals.maxVal = 10;
    QVX_H_TableWidget table(1, 4, nullptr, "beyond");
    table.setHorizontalHeaderItem(0, new QVX_H_TwHeaderLineEditItem(1, reals, "r", "", true, true, centred));
    table.setHorizontalHeaderItem(
        1, new QVX_H_TwHeaderEditableComboBoxItem(2, reals, {{"A", 11, -99999}}, "e", "", false, true, centred));
    table.setHorizontalHeaderItem(2, new QVX_H_TwHeaderItem(3, "own", "", true, centred));
    table.setHorizontalHeaderItem(3, make_header(text_id));
    table.setLineEditItemValue(0, 1, 12.0);
    auto* entry = new QVX_H_TwEditableComboBoxItem(table.horizontalHeaderItem(1));
    table.setItem(0, 1, entry);
    entry->setVal(-3.0);
    auto* own = new QVX_H_TwSimpleLineEditItem(reals, 1e6);
    table.setItem(0, 2, own);
    table.show();
    QApplication::setActiveWindow(&table);
    const double held[] = {12.0, -3.0, 1e6};
    for (int column = 0; column < 3; ++column) {
        for (const bool returnFirst : {false, true}) {
            SCOPED_TRACE(testing::Message() << "column " << column << ", Return first: " << returnFirst);
            table.setCurrentCell(0, 3);
            const QModelIndex index = table.model()->index(0, column);
            table.setCurrentIndex(index);
            table.edit(index);
            QWidget* editor = table.indexWidget(index);
            ASSERT_NE(editor, nullptr);
            editor->setFocus();
            QApplication::processEvents();
            if (returnFirst) {
                testing::internal::CaptureStdout();
                QTest::keyClick(editor, Qt::Key_Return);
                const QString atReturn = QString::fromStdString(testing::internal::GetCapturedStdout());
                EXPECT_EQ(atReturn.count("Invalid input"), 1) << atReturn.toStdString();
                EXPECT_EQ(table.indexWidget(index), editor);
            }
            testing::internal::CaptureStdout();
            QTest::keyClick(editor, Qt::Key_Escape);
            QApplication::processEvents();
            const QString atEscape = QString::fromStdString(testing::internal::GetCapturedStdout());
            EXPECT_EQ(atEscape.count("Invalid input"), 0) << atEscape.toStdString();
            EXPECT_EQ(table.indexWidget(index), nullptr);
            EXPECT_EQ(QApplication::focusWidget(), &table);
            const double value = column == 0 ? table.getLineEditItemValue(0, 1)
                                 : column == 1 ? entry->getVal()
                                               : own->getVal();
            EXPECT_DOUBLE_EQ(value, held[column]);
        }
    }
}

// A plain text cell longer than a line field's default maximum opens whole in its editor: an edit at its end
// keeps the rest of the text, face and all.
TEST(InputTableEditors, APlainCellLongerThanAFieldsDefaultMaximumKeepsItsEnd) {
    const QString face = QString::fromWCharArray(L"\U0001F600");
    for (const int length : {40'000, 100'000}) {
        SCOPED_TRACE(length);
        QVX_H_TableWidget table(1, 1, nullptr, "plain");
        table.setHorizontalHeaderItem(0, new QVX_H_TwHeaderItem(1, "plain", "", true, centred));
        const QString text = QString(length, 'x') + face;
        table.setItem(0, 0, new QTableWidgetItem(text));
        table.show();
        auto* edit = open_editor<QLineEdit>(table, 0, 0, "");
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text().size(), text.size());
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClicks(edit, "z");
        EXPECT_EQ(edit->text().size(), text.size() + 1);
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();  // the view commits a plain editor's text after Return, queued
        const QString stored = table.item(0, 0)->text();
        EXPECT_EQ(stored.size(), text.size() + 1);
        EXPECT_TRUE(stored == text + "z") << stored.right(4).toStdString();
    }
}
