#include "qvx/h/variables_widget.h"

#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/qt/message_box_answers.h>
#include <shown_text.h>

#include <QApplication>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "../library/qstring_printing.h"
#include "../qdb/qdb_fixture.h"
#include "qvx/h/line_edit.h"
#include "qvx/q/c_api.h"
#include "qvx/q/databases.h"
#include "qvx/q/testkit/faults.h"
#include "qvx/q/testkit/other_program.h"
#include "qvx/q/variables.h"
#include "variables/var_list_dialog.h"
#include "variables/var_table_widget.h"
#include "variables/variables_panel.h"
#include "variables/variables_texts.h"

namespace {

constexpr int loads = 3;

class VariablesPanel : public QdbFixture {
  protected:
    VariablesPanel() : qdb_(newQdb("variables.qdb")) {
        qvx_var_putScopeName(qdb_, loads, "Loads", 5);
        qvx_var_putValue(qdb_, loads, "A", "", 2.0, 0);
        qvx_var_putValue(qdb_, loads, "AUTO", "Automatic", 1.0, 0);
        qvx_var_putValue(qdb_, loads, "FIXED", "default", 1.0, 0);
        const double values[] = {1.5, -99999, 3.0};
        qvx_var_putList(qdb_, loads, "H", "", values, 0, 2, 0);
    }

    static TUSKO_VarTableWidget* table(QWidget& widget) { return widget.findChild<TUSKO_VarTableWidget*>(); }
    static QStringList names(QWidget& widget) {
        QStringList shown;
        for (int row = 0; row < table(widget)->rowCount(); ++row)
            shown << table(widget)->item(row, 0)->text();
        return shown;
    }

    /// Types into a cell's editor (the line edit of that name, any where the name is null) and finishes it with
    /// Return.
    static void edit(QTableWidget& view, int row, int column, const QString& text,
                     const QString& editorName = "lineedit") {
        view.setCurrentCell(row, column);
        view.editItem(view.item(row, column));
        auto* editor = view.viewport()->findChild<QLineEdit*>(editorName);
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    double storedValue(const char* name) {
        qvx_var_attach(-1);
        qvx_var_attach(qdb_);
        double value = 0;
        int unit = 0;
        qvx_var_getValue(loads, name, 0, &value, &unit);
        return value;
    }

    int qdb_;
};

TEST_F(VariablesPanel, ShowsVariablesThenListsThenFunctions) {
    QVX_H_VariablesWidget widget(nullptr, qdb_, loads);
    ASSERT_TRUE(widget.isScopeAvailable());
    EXPECT_EQ(names(widget), QStringList({"#A", "#AUTO", "#FIXED", "#H"}));
    EXPECT_TRUE(table(widget)->isRowHidden(1));
    EXPECT_FALSE(table(widget)->item(2, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(table(widget)->item(3, 1)->text(), "...");
}

TEST_F(VariablesPanel, ShowsAndStoresTheValueTheTypedCellRead) {
    QVX_H_VariablesWidget widget(nullptr, qdb_, loads);
    widget.show();
    for (const auto& [typed, expected] : {std::pair{"1,5", 1.5}, {"e3", 1000.0}, {"1.5e", 1.5}}) {
        SCOPED_TRACE(typed);
        edit(*table(widget), 0, 1, typed);
        EXPECT_EQ(table(widget)->item(0, 1)->text(), QString(typed)) << "the cell shows what was typed";
        widget.saveScopeToQDB();
        EXPECT_DOUBLE_EQ(storedValue("A"), expected);
    }
}

// The cell shows six digits; an editor opened and closed again on that text keeps the value behind it.
TEST_F(VariablesPanel, AValueCellEditedWithoutAChangeKeepsItsValueWhole) {
    qvx_var_putValue(qdb_, loads, "A", "", 1234567.89, 0);
    qvx_var_putValue(qdb_, loads, "B", "", 0.000123456789, 0);
    QVX_H_VariablesWidget widget(nullptr, qdb_, loads);
    widget.show();
    QApplication::setActiveWindow(&widget);
    TUSKO_VarTableWidget& view = *table(widget);
    for (const QString name : {"#A", "#B"}) {
        const int row = static_cast<int>(names(widget).indexOf(name));
        view.setFocus();
        view.setCurrentCell(row, 1);
        QTest::keyClick(view.viewport(), Qt::Key_F2);
        auto* editor = view.viewport()->findChild<QLineEdit*>("lineedit");
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    widget.saveScopeToQDB();
    EXPECT_EQ(storedValue("A"), 1234567.89);
    EXPECT_EQ(storedValue("B"), 0.000123456789);
}

// Another program may store a length no double holds in millimetres (1e308 m): the panel shows it as infinite,
// and its save, the value not edited, writes back what was stored, also under a new name. An edited one takes the
// typed value.
TEST_F(VariablesPanel, AValueNoUnitHoldsIsSavedAsStoredUntilEdited) {
    const int millimetres = 16;
    const std::pair<const char*, double> stored[] = {
        {"FAR", 1e308}, {"NEAR", -1e306}, {"EDITED", 1e307}, {"RENAMED", 1e307}};
    for (const auto& [name, value] : stored)
        ASSERT_EQ(qvx_var_putValue(qdb_, loads, name, "", value, millimetres), 0);
    QVX_H_VariablesWidget widget(nullptr, qdb_, loads);
    widget.show();
    QApplication::setActiveWindow(&widget);
    edit(*table(widget), static_cast<int>(names(widget).indexOf("#EDITED")), 1, "5");
    edit(*table(widget), static_cast<int>(names(widget).indexOf("#RENAMED")), 0, "#MOVED");
    ASSERT_TRUE(names(widget).contains("#MOVED"));
    widget.saveScopeToQDB();
    EXPECT_EQ(storedValue("FAR"), 1e308);
    EXPECT_EQ(storedValue("NEAR"), -1e306);
    EXPECT_DOUBLE_EQ(storedValue("EDITED"), 0.005);
    EXPECT_EQ(storedValue("MOVED"), 1e307);
}

// The same for the elements of a list that another program stored in metres and the panel shows in millimetres.
TEST_F(VariablesPanel, ListElementsNoUnitHoldsAreSavedAsStored) {
    const int millimetres = 16;
    const double stored[] = {1e308, 2.0, -99999, -1e307};
    ASSERT_EQ(qvx_var_putList(qdb_, loads, "FARLIST", "", stored, 0, 3, millimetres), 0);
    QVX_H_VariablesWidget widget(nullptr, qdb_, loads);
    widget.saveScopeToQDB();
    qvx_var_attach(-1);
    qvx_var_attach(qdb_);
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        double value = 0;
        EXPECT_EQ(qvx_var_getListItem(0, index, "FARLIST", 8, &value), stored[index] == -99999 ? -1 : 0);
        EXPECT_EQ(value, stored[index]);
    }
}

// A list that a program stored whole in the work database's variables is read and saved by the editor with every
// value: the store refuses a list longer than the editor and the files keep, where the editor's save cut its last
// value.
TEST_F(VariablesPanel, AListAProgramStoredWholeKeepsEveryValueThroughTheEditor) {
    const int owner = 0, scope = 77;
    const std::size_t longest = qvx::q::highest_list_index + 1;
    qvx_var_attach(-1);
    for (const auto& [name, size] : {std::pair{"LONG", longest}, std::pair{"LONGER", longest + 1}}) {
        SCOPED_TRACE(name);
        std::vector<double> values(size);
        for (std::size_t at = 0; at < size; ++at)
            values[at] = static_cast<double>(at) + 0.5;
        const int count = static_cast<int>(size);
        const int length = static_cast<int>(std::strlen(name));
        qvx_q_variable_store(&owner, &scope, name, values.data(), &count, nullptr, length);
        const int stored = qvx_q_variable_count(&owner, &scope, name, length);
        EXPECT_EQ(stored, size <= longest ? count : 0);
        {
            QVX_H_VariablesWidget widget(nullptr, 0, scope);
            widget.show();
            QCoreApplication::processEvents();
            ASSERT_TRUE(widget.saveScopeToQDB());
        }
        ASSERT_EQ(qvx_q_variable_count(&owner, &scope, name, length), stored) << "the editor keeps what was stored";
        const std::vector<double>* kept = qvx::q::variables().find(qvx::q::variable_name(owner, scope, name));
        if (stored > 0) {
            ASSERT_NE(kept, nullptr);
            EXPECT_EQ(*kept, values);
        }
    }
    qvx_var_deleteScope(0, scope, "*");
}

/// The names, values and list marks of the variables of `scope` in the process's store, as bytes.
std::string storedScope(int scope) {
    std::string shown;
    for (const auto* entry : qvx::q::variables().entries(0)) {
        if (entry->first.axis != scope)
            continue;
        shown += "[" + entry->first.name + "]";
        for (const double value : entry->second.values)
            shown += " " + std::to_string(value);
        shown += entry->second.list ? " list\n" : "\n";
    }
    return shown;
}

// A program may store a variable under a name the editor cannot hold as it is: longer than 16 bytes (also where the
// cut falls inside a character), only "#", beginning with "#", or holding a zero byte or bytes that are no text.
// The editor read it cut, renamed or as another variable, and its save, which empties the scope and writes back what
// it holds, removed or renamed it and answered success. It now names the variable and why, and saves nothing.
TEST_F(VariablesPanel, NeverSavesOverAVariableWhoseNameItCannotHold) {
    const int owner = 0, scope = 78, three = 3;
    const double values[] = {1.5, 2.5, 3.5};
    const std::string umlauts_18(R"(ÄÄÄÄÄÄÄÄÄ)"), euros_18(R"(€€€€€€)");
    const struct {
        std::vector<std::string> names;
        const char* shown;
        const char* why;
    } cases[] = {
        {{"ABCDEFGHIJKLMNOPQRST"}, "ABCDEFGHIJKLMNOPQRST", "Its name is longer than 16 bytes."},
        {{umlauts_18}, R"(ÄÄÄÄÄÄÄÄÄ)", "Its name is longer than 16 bytes."},
        {{euros_18}, R"(€€€€€€)", "Its name is longer than 16 bytes."},
        {{"#"}, "#", "Its name is empty, or only \"#\"."},
        {{"##"}, "##", "Its name begins with \"#\", which the editor takes away."},
        {{"#A", "A"}, "#A", "Its name begins with \"#\", which the editor takes away."},
        {{std::string("A\0B", 3)}, "A", "Its name holds a zero byte or bytes that are no text."},
        {{std::string("A\0B", 3), "A"}, "A", "Another variable of a scope of this name has the same name in capitals."},
        {{"A\xFF"}, "A\uFFFD", "Its name holds a zero byte or bytes that are no text."},
    };
    qvx_var_attach(-1);
    for (const auto& [names, shown, why] : cases) {
        SCOPED_TRACE(shown);
        qvx_var_putScopeName(0, scope, "S", 1);
        for (const std::string& name : names)
            qvx_q_variable_store(&owner, &scope, name.data(), values, &three, nullptr, static_cast<int>(name.size()));
        const std::string before = storedScope(scope);
        {
            QVX_H_VariablesWidget widget(nullptr, 0, scope);
            widget.show();
            QCoreApplication::processEvents();
            const auto* said = widget.findChild<QLabel*>("LBLERROR");
            ASSERT_NE(said, nullptr);
            EXPECT_EQ(said->text(), QString("The variable \"%1\" of the scope \"S\" cannot be edited here. %2 Nothing "
                                            "is changed.")
                                        .arg(QString::fromUtf8(shown), why));
            EXPECT_FALSE(widget.saveScopeToQDB());
        }
        EXPECT_EQ(storedScope(scope), before);
        qvx_var_deleteScope(0, scope, "*");
    }
}

// The names another program gave a scope and a variable the panel cannot hold are said as they are written: they
// are no rich text, which showed "<b>S" as a bold "S" and ran the blanks of "<i>A  B" together.
TEST_F(VariablesPanel, SaysWhichNameItCannotHoldAsWritten) {
    const int owner = 0, scope = 78, one = 1;
    const double value = 1.5;
    const std::string name = "<i>A  BCDEFGHIJKLMN";
    qvx_var_attach(-1);
    qvx_var_putScopeName(0, scope, "<b>S", 5);
    qvx_q_variable_store(&owner, &scope, name.data(), &value, &one, nullptr, static_cast<int>(name.size()));
    {
        QVX_H_VariablesWidget widget(nullptr, 0, scope);
        widget.show();
        QCoreApplication::processEvents();
        auto* said = widget.findChild<QLabel*>("LBLERROR");
        ASSERT_NE(said, nullptr);
        const QString written = QString(
                                    "The variable \"%1\" of the scope \"<b>S\" cannot be edited here. Its name is "
                                    "longer than 16 bytes. Nothing is changed.")
                                    .arg(QString::fromStdString(name));
        EXPECT_EQ(said->text(), written);
        EXPECT_EQ(qvx::testing::shown_in_label(*said), written) << "shown as written";
    }
    qvx_var_deleteScope(0, scope, "*");
}

// Names of 16 bytes, also of characters of two bytes, and names with blanks or control characters are held as
// stored and saved back.
TEST_F(VariablesPanel, SavesEveryNameItCanHoldAsStored) {
    const int owner = 0, scope = 78, three = 3;
    const double values[] = {1.5, 2.5, 3.5};
    qvx_var_attach(-1);
    for (const std::string name : {"ABCDEFGHIJKLMNOP", R"(ÄÄÄÄÄÄÄÄ)", "A B", " A", "A\tB"}) {
        SCOPED_TRACE(name);
        qvx_var_putScopeName(0, scope, "S", 1);
        qvx_q_variable_store(&owner, &scope, name.data(), values, &three, nullptr, static_cast<int>(name.size()));
        {
            QVX_H_VariablesWidget widget(nullptr, 0, scope);
            ASSERT_TRUE(widget.isScopeAvailable());
            EXPECT_TRUE(widget.saveScopeToQDB());
        }
        EXPECT_EQ(storedScope(scope), "[" + name + "] 1.500000 2.500000 3.500000 list\n");
        qvx_var_deleteScope(0, scope, "*");
    }
}

// A conversion to the user's units and back need not give the double stored: 0.009 m is 9.000000000000002 mm and
// back 0.009000000000000001 m, the smallest subnormal metre is 0 km. A save with nothing edited writes what was
// stored, in plain variables and list elements alike; a value typed over one is taken as typed.
TEST_F(VariablesPanel, ValuesAConversionWouldChangeAreSavedAsStored) {
    const int kilometres = 11, centimetres = 15, millimetres = 16;
    const struct {
        const char* name;
        double stored;
        int unit;
    } cases[] = {{"SUBKM", 4.9406564584124654e-324, kilometres}, {"NSUBKM", -4.9406564584124654e-324, kilometres},
                 {"TINYKM", 1e-310, kilometres},                 {"NINEMM", 0.009, millimetres},
                 {"SEVENCM", 0.007, centimetres},                {"NEGZERO", -0.0, kilometres}};
    for (const auto& c : cases) {
        ASSERT_EQ(qvx_var_putValue(qdb_, loads, c.name, "", c.stored, c.unit), 0);
        const double list[] = {1.0, c.stored};
        ASSERT_EQ(qvx_var_putList(qdb_, loads, (std::string("L") + c.name).c_str(), "", list, 0, 1, c.unit), 0);
    }
    ASSERT_EQ(qvx_var_putValue(qdb_, loads, "TYPED", "", 0.009, millimetres), 0);
    QVX_H_VariablesWidget widget(nullptr, qdb_, loads);
    widget.show();
    QApplication::setActiveWindow(&widget);
    edit(*table(widget), static_cast<int>(names(widget).indexOf("#TYPED")), 1, "7");
    widget.saveScopeToQDB();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string list = std::string("L") + c.name;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(storedValue(c.name)), std::bit_cast<std::uint64_t>(c.stored));
        double element = 0;
        EXPECT_EQ(qvx_var_getListItem(0, 1, list.c_str(), static_cast<int>(list.size()) + 1, &element), 0);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(element), std::bit_cast<std::uint64_t>(c.stored));
    }
    EXPECT_DOUBLE_EQ(storedValue("TYPED"), 0.007);
}

// A value typed back to what it showed in another unit is the value stored: "9" typed again after "10" for 0.009 m
// shown in millimetres, or "652.0" for 6.52 m shown as "652" in centimetres, is stored as it was, where converted
// back it became 0.009000000000000001 m and 6.5200000000000005 m. A new value is taken as typed.
TEST_F(VariablesPanel, AValueTypedBackToWhatItShowedIsSavedAsStored) {
    const int kilometres = 11, centimetres = 15, millimetres = 16;
    const struct {
        const char* name;
        double stored;
        int unit;
        std::vector<const char*> typed;
        double saved;
    } cases[] = {
        {"NINE", 0.009, millimetres, {"10", "9"}, 0.009},    {"SIXFIFTY", 6.52, centimetres, {"652.0"}, 6.52},
        {"SEVEN", 0.007, centimetres, {"0,7"}, 0.007},       {"FAR", 8.9332, kilometres, {"1", "0.0089332"}, 8.9332},
        {"FIVENINE", 5.9, kilometres, {"2", "0.0059"}, 5.9}, {"NEW", 0.009, millimetres, {"9.001"}, 0.009001}};
    for (const auto& c : cases)
        ASSERT_EQ(qvx_var_putValue(qdb_, loads, c.name, "", c.stored, c.unit), 0);
    QVX_H_VariablesWidget widget(nullptr, qdb_, loads);
    widget.show();
    QApplication::setActiveWindow(&widget);
    for (const auto& c : cases) {
        for (const char* text : c.typed)
            edit(*table(widget), static_cast<int>(names(widget).indexOf(QString("#") + c.name)), 1, text);
    }
    widget.saveScopeToQDB();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(storedValue(c.name)), std::bit_cast<std::uint64_t>(c.saved))
            << storedValue(c.name);
    }
}

// The same for list elements typed over and back in the list editor, left at their index.
TEST_F(VariablesPanel, AListElementTypedBackInTheListEditorIsSavedAsStored) {
    const int kilometres = 11;
    const double stored[] = {8.9332, 5.9};
    ASSERT_EQ(qvx_var_putList(qdb_, loads, "KMLIST", "", stored, 0, 1, kilometres), 0);
    QVX_H_VariablesWidget widget(nullptr, qdb_, loads);
    widget.show();
    auto* panel = widget.findChild<VariablesWidget*>();
    ASSERT_NE(panel, nullptr);
    const qvx::testing::ModalAnswer answer([](QWidget* window) {
        ListTableWidget& list = *qobject_cast<VarListDialog*>(window)->table();
        for (const auto& [row, text] : {std::pair{0, "1"}, {0, "0.0089332"}, {1, "2"}, {1, "0.0059"}})
            edit(list, row, ListTableWidget::ValueColumn, text, QString());
        QTest::mouseClick(window->findChild<QPushButton*>("Button Ok"), Qt::LeftButton);
    });
    panel->slotEditParameterInFrame(static_cast<int>(names(widget).indexOf("#KMLIST")));
    widget.saveScopeToQDB();
    qvx_var_attach(-1);
    qvx_var_attach(qdb_);
    for (int index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        double element = 0;
        EXPECT_EQ(qvx_var_getListItem(0, index, "KMLIST", 7, &element), 0);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(element), std::bit_cast<std::uint64_t>(stored[index])) << element;
    }
}

// In the list editor an element moved to another index by typing it keeps the value stored, and so do the elements
// left where they were, after one is deleted.
TEST_F(VariablesPanel, ListElementsMovedOrLeftInTheListEditorAreSavedAsStored) {
    const double stored[] = {0.009, 0.013, 0.026};
    ASSERT_EQ(qvx_var_putList(qdb_, loads, "MOVING", "", stored, 0, 2, 16), 0);
    QVX_H_VariablesWidget widget(nullptr, qdb_, loads);
    widget.show();
    auto* panel = widget.findChild<VariablesWidget*>();
    ASSERT_NE(panel, nullptr);
    const qvx::testing::ModalAnswer edit([](QWidget* window) {
        ListTableWidget& list = *qobject_cast<VarListDialog*>(window)->table();
        list.setCurrentCell(2, 0);
        list.selectRow(2);
        QTest::keyClick(&list, Qt::Key_Delete);
        list.setCurrentCell(1, 0);
        list.editItem(list.item(1, 0));
        auto* editor = list.viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, "5");
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QTest::mouseClick(window->findChild<QPushButton*>("Button Ok"), Qt::LeftButton);
    });
    panel->slotEditParameterInFrame(static_cast<int>(names(widget).indexOf("#MOVING")));
    widget.saveScopeToQDB();
    qvx_var_attach(-1);
    qvx_var_attach(qdb_);
    const std::pair<int, double> expected[] = {{0, 0.009}, {1, -99999}, {2, -99999}, {5, 0.013}, {6, -99999}};
    for (const auto& [index, value] : expected) {
        SCOPED_TRACE(index);
        double element = 0;
        EXPECT_EQ(qvx_var_getListItem(0, index, "MOVING", 7, &element), value == -99999 ? -1 : 0);
        if (value != -99999) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(element), std::bit_cast<std::uint64_t>(value));
        }
    }
}

TEST_F(VariablesPanel, AddsANewVariableOnlyUnderAFreeValidName) {
    QVX_H_VariablesWidget widget(nullptr, qdb_, loads);
    QStringList boxes;
    qvx::qt::ScopedMessageBoxAnswerer answer([&](const qvx::qt::ShownMessageBox& box) {
        boxes << box.text;
        return int(QMessageBox::Ok);
    });
    EXPECT_FALSE(widget.addNewVariable("#H", false)) << "a list has the name";
    EXPECT_EQ(boxes, QStringList({"Invalid Variable Name '##H', Variable already exists..."}));
    for (const char* invalid : {"1abc", "##C", "#QQQQQQQQQQQQQQQQQ"})
        EXPECT_FALSE(widget.addNewVariable(invalid, false)) << invalid;
    EXPECT_TRUE(widget.addNewVariable("#B1", true));
    EXPECT_EQ(names(widget), QStringList({"#A", "#AUTO", "#FIXED", "#B1", "#H"}));
    EXPECT_EQ(table(widget)->currentRow(), 3);
    EXPECT_EQ(table(widget)->currentColumn(), 1);
}

// The field starts with a selected "#", so a name typed over it may be one character longer than the store keeps.
TEST_F(VariablesPanel, ANewNameLongerThanTheStoreKeepsIsAskedForAgainAndTheNextOneIsSaved) {
    const auto typeAndReturn = [](QWidget* dialog, const QString& text) {
        auto* field = dialog->findChild<QLineEdit*>("NEWVAREDIT");
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    };
    QVX_H_VariablesWidget widget(nullptr, qdb_, loads);
    const qvx::testing::ModalAnswer asked({
        [&](QWidget* first) { typeAndReturn(first, QString(20, 'q')); },
        [&](QWidget* second) { typeAndReturn(second, QString(16, 'q')); },
    });
    widget.findChild<QPushButton*>("ADDVAR")->click();
    widget.saveScopeToQDB();
    QVX_H_VariablesWidget reopened(nullptr, qdb_, loads);
    EXPECT_EQ(names(reopened), QStringList({"#A", "#AUTO", "#FIXED", "#" + QString(16, 'Q'), "#H"}));
}

// The name is checked as typed: "##zz" has a second "#" where a letter must stand, whatever the stored form.
TEST_F(VariablesPanel, ANewNameWithASecondHashIsAskedForAgain) {
    const auto typeOverTheHashAndReturn = [](QWidget* dialog, const QString& text) {
        auto* field = dialog->findChild<QLineEdit*>("NEWVAREDIT");
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    };
    QVX_H_VariablesWidget widget(nullptr, qdb_, loads);
    const qvx::testing::ModalAnswer asked({
        [&](QWidget* first) { typeOverTheHashAndReturn(first, "##zz"); },
        [&](QWidget* second) { typeOverTheHashAndReturn(second, "#yy"); },
    });
    widget.findChild<QPushButton*>("ADDVAR")->click();
    widget.saveScopeToQDB();
    QVX_H_VariablesWidget reopened(nullptr, qdb_, loads);
    EXPECT_EQ(names(reopened), QStringList({"#A", "#AUTO", "#FIXED", "#YY", "#H"}));
}

TEST_F(VariablesPanel, AScopeTheQdbLacksIsNotAvailable) {
    QVX_H_VariablesWidget widget(nullptr, qdb_, 77);
    EXPECT_FALSE(widget.isScopeAvailable());
    EXPECT_EQ(widget.findChild<QLabel*>("LBLERROR")->text(), "This scope is not available");
    EXPECT_FALSE(widget.addNewVariable("#B", false));
}

// A panel opened while another program holds the file locked says that the variables could not be read, in place
// of a table that would show the scope without them.
TEST_F(VariablesPanel, APanelWhoseVariablesCouldNotBeReadSaysSo) {
    ASSERT_EQ(qvx_qdb_flush(qdb_), 0);
    const qvx::q::testkit::HeldLock lock(qvx_qdb_getname(qdb_));
    ASSERT_EQ(lock.failure(), "");
    QVX_H_VariablesWidget widget(nullptr, qdb_, loads);
    EXPECT_FALSE(widget.isScopeAvailable());
    EXPECT_EQ(table(widget), nullptr);
    const auto* said = widget.findChild<QLabel*>("LBLERROR");
    ASSERT_NE(said, nullptr);
    EXPECT_TRUE(said->text().startsWith("The variables could not be read")) << said->text().toStdString();
}

// Another program may write a comment holding a zero byte, which the panel would be given cut there and save so: the
// record stays as it is, and the panel says that the variables could not be read.
TEST_F(VariablesPanel, KeepAVariablesRecordWhoseCommentHoldsAZeroByteAsItIs) {
    qvx::q::Record record = {1, 2, loads, 0, 0, 0, 0, 0, 0, 0, 0, 1, loads, 0, 0, 1};
    qvx_text2words(&record[3], 8, "Loads");
    const std::size_t name = record.size(), comment = name + 4, value = comment + 8;
    record.resize(value + 2, 0);
    qvx_text2words(&record[name], 4, "A");
    const char cut[] = "left\0right";
    std::memcpy(&record[comment], cut, sizeof cut);
    const double two = 2.0;
    std::memcpy(&record[value], &two, sizeof two);
    put(qdb_, 0, 100, {record});
    {
        QVX_H_VariablesWidget widget(nullptr, qdb_, loads);
        EXPECT_EQ(table(widget), nullptr) << "its table would save the comment cut";
        EXPECT_FALSE(widget.saveScopeToQDB());
    }
    EXPECT_EQ(get(qdb_, 0, 100), std::vector<qvx::q::Record>{record});
}

// The typed fields' editor opened while another program holds the file locked takes no OK, clicked or by Return:
// its answer is never that of an edit accepted and saved.
TEST_F(VariablesPanel, TheTypedFieldsEditorWhoseVariablesCouldNotBeReadTakesNoOk) {
    qvx_var_attach(qdb_);
    ASSERT_EQ(qvx_qdb_flush(qdb_), 0);
    const qvx::q::testkit::HeldLock lock(qvx_qdb_getname(qdb_));
    ASSERT_EQ(lock.failure(), "");
    bool okOff = false;
    bool stayedOpen = false;
    const qvx::testing::ModalAnswer press([&](QWidget* window) {
        auto* ok = window->findChild<QPushButton*>("Button Ok");
        okOff = !ok->isEnabled();
        QTest::mouseClick(ok, Qt::LeftButton);
        stayedOpen = window->isVisible();
        // Return presses the button with the focus, which OK cannot have.
        QTest::keyClick(window, Qt::Key_Return);
        if (window->isVisible())
            QTest::mouseClick(window->findChild<QPushButton*>("Button Cancel"), Qt::LeftButton);
    });
    EXPECT_EQ(qvx_h_editVariablesOnTheFly(loads, nullptr), 0);
    EXPECT_TRUE(okOff);
    EXPECT_TRUE(stayedOpen);
}

TEST_F(VariablesPanel, TheTypedFieldsEditorSavesTheScopeOnOk) {
    qvx_var_attach(qdb_);
    const qvx::testing::ModalAnswer edit([](QWidget* window) {
        auto* view = window->findChild<TUSKO_VarTableWidget*>();
        view->item(0, 3)->setText("edited");
        QTest::mouseClick(window->findChild<QPushButton*>("Button Ok"), Qt::LeftButton);
    });
    EXPECT_EQ(qvx_h_editVariablesOnTheFly(loads, nullptr), 1);
    QVX_H_VariablesWidget reopened(nullptr, qdb_, loads);
    EXPECT_EQ(table(reopened)->item(0, 3)->text(), "edited");

    const qvx::testing::ModalAnswer drop([](QWidget* window) {
        window->findChild<TUSKO_VarTableWidget*>()->item(0, 3)->setText("dropped");
        QTest::mouseClick(window->findChild<QPushButton*>("Button Cancel"), Qt::LeftButton);
    });
    EXPECT_EQ(qvx_h_editVariablesOnTheFly(loads, nullptr), 0);
    QVX_H_VariablesWidget unchanged(nullptr, qdb_, loads);
    EXPECT_EQ(table(unchanged)->item(0, 3)->text(), "edited");
}

// Another program holding the file locked when OK is pressed: the editor says the variables could not be saved and
// stays open with the edit, which a second OK saves once the file is free.
TEST_F(VariablesPanel, TheTypedFieldsEditorThatCannotSaveSaysSoAndKeepsTheEdit) {
    qvx_var_attach(qdb_);
    QStringList boxes;
    const qvx::qt::ScopedMessageBoxAnswerer answer([&](const qvx::qt::ShownMessageBox& box) {
        boxes << box.text;
        return int(QMessageBox::Ok);
    });
    bool stayedOpen = false;
    const qvx::testing::ModalAnswer edit([&](QWidget* window) {
        auto* view = window->findChild<TUSKO_VarTableWidget*>();
        VariablesPanel::edit(*view, 0, 3, "edited");
        ASSERT_EQ(qvx_qdb_flush(qdb_), 0);
        {
            const qvx::q::testkit::HeldLock lock(qvx_qdb_getname(qdb_));
            ASSERT_EQ(lock.failure(), "");
            QTest::mouseClick(window->findChild<QPushButton*>("Button Ok"), Qt::LeftButton);
        }
        stayedOpen = window->isVisible();
        QTest::mouseClick(window->findChild<QPushButton*>("Button Ok"), Qt::LeftButton);
    });
    EXPECT_EQ(qvx_h_editVariablesOnTheFly(loads, nullptr), 1);
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("The variables could not be saved")) << boxes[0].toStdString();
    QVX_H_VariablesWidget reopened(nullptr, qdb_, loads);
    EXPECT_EQ(table(reopened)->item(0, 3)->text(), "edited");
    EXPECT_EQ(storedValue("A"), 2.0);
}

// A "#" typed while another program holds the file locked: the field says that the variables could not be read,
// where an offer of no names would look like a scope without variables; once the file is free they are offered.
TEST_F(VariablesPanel, AFormulaFieldWhoseVariablesCouldNotBeReadSaysSo) {
    qvx_var_attach(qdb_);
    StrLineEdit description;
    description.bitctrl |= qvx::h::bits::formula_input;
    description.dralixInput.scope = loads;
    QVX_H_LineEdit field(nullptr, &description, "formula");
    field.show();
    QApplication::setActiveWindow(&field);
    field.setFocus();
    QTest::keyClicks(&field, "2*");
    ASSERT_EQ(qvx_qdb_flush(qdb_), 0);
    {
        const qvx::q::testkit::HeldLock lock(qvx_qdb_getname(qdb_));
        ASSERT_EQ(lock.failure(), "");
        QTest::keyClicks(&field, "#");
    }
    EXPECT_TRUE(QToolTip::text().startsWith("The variables could not be read")) << QToolTip::text().toStdString();
    EXPECT_EQ(field.completer(), nullptr);
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClicks(&field, "#");
    ASSERT_NE(field.completer(), nullptr);
    EXPECT_EQ(qobject_cast<QStringListModel*>(field.completer()->model())->stringList(),
              (QStringList{"2*#A", "2*#AUTO", "2*#FIXED", "2*#H"}));
}

TEST_F(VariablesPanel, AFormulaFieldOpensThePanelOfItsScope) {
    qvx_var_attach(qdb_);
    StrLineEdit description;
    description.bitctrl |= qvx::h::bits::formula_input | qvx::h::bits::edit_variables_menu;
    description.dralixInput.scope = loads;
    QVX_H_LineEdit field(nullptr, &description, "formula");
    field.show();
    QStringList offered;
    const auto menu_answer = qvx::testing::ModalAnswer::popup([&](QWidget* popup) {
        auto* menu = qobject_cast<QMenu*>(popup);
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            offered << action->text();
        const qvx::testing::ModalAnswer edit([](QWidget* window) {
            window->findChild<TUSKO_VarTableWidget*>()->item(0, 3)->setText("from the field");
            QTest::mouseClick(window->findChild<QPushButton*>("Button Ok"), Qt::LeftButton);
        });
        menu->actions().last()->trigger();
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), field.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&field, &event);
    EXPECT_TRUE(offered.contains("Edit variables"));
    QVX_H_VariablesWidget reopened(nullptr, qdb_, loads);
    EXPECT_EQ(table(reopened)->item(0, 3)->text(), "from the field");
}

TEST_F(VariablesPanel, ASectionGetsItsFirstFreeName) {
    qvx_var_attach(qdb_);
    const qvx::testing::ModalAnswer accept(
        [](QWidget* window) { QTest::mouseClick(window->findChild<QPushButton*>("Button Ok"), Qt::LeftButton); });
    EXPECT_TRUE(qvx_h_createVarOnSection(qdb_, 40, "L", nullptr));
    QVX_H_VariablesWidget reopened(nullptr, qdb_, 40, 9);
    const QStringList shown = names(reopened);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith("#L")) << shown[0].toStdString();
}

// A section's variables whose records could not be written are not the section's: neither a formula of the section
// nor the next name offered sees them, whichever database's variables are seen, while the editor keeps them for
// another try.
TEST_F(VariablesPanel, OfASectionThatCouldNotBeSavedAreNotTakenForItsOwn) {
    const int section = qvx_h_getScopeNumberForSection(9);
    // With the file's variables seen the save writes the section's records and then its variables record once, either
    // of which may fail; with the work database's, the variables go to memory.
    const std::pair<int, int> cases[] = {{qdb_, 0}, {qdb_, 1}, {-1, 0}};
    for (const auto& [attached, writes_before] : cases) {
        SCOPED_TRACE(attached);
        qvx_var_attach(attached);
        QVX_H_VariablesWidget widget(nullptr, qdb_, 40, 9);
        ASSERT_FALSE(widget.readFailed());
        ASSERT_TRUE(widget.addNewVariable("L1", false));
        {
            const qvx::q::testkit::InjectedFaults full(*qvx::q::databases().find(qdb_),
                                                       {.writes_before_failure = writes_before, .write_failures = 1});
            ASSERT_FALSE(widget.saveScopeToQDB());
        }
        double value = 0;
        EXPECT_EQ(qvx_var_getValue(section, "L1", 0, &value, nullptr), 1) << "the file never took L1";
        const int context[] = {section, 0};
        const int one_element = 1;
        int count = 1;
        EXPECT_NE(qvx_q_expression_evaluate("#L1", &value, &count, context, &one_element, 3), 0);
        char offered[17] = {};
        ASSERT_EQ(qvx_findFirstNotExistingVar("L", section, offered, 17), 0);
        EXPECT_STREQ(offered, "L1");

        EXPECT_TRUE(widget.saveScopeToQDB()) << "the editor still holds L1";
        QVX_H_VariablesWidget reopened(nullptr, qdb_, 40, 9);
        EXPECT_EQ(names(reopened), QStringList{"#L1"});
        qvx_var_deleteScope(0, section, "*");
        ASSERT_EQ(qvx_var_saveSection(section, qdb_, 40, 9, 98), 0);
    }
}

// A save that another program's lock refuses before it writes anything leaves the section's variables as the file
// keeps them, whichever database's variables are seen: formulas still read them and no name of theirs is offered.
TEST_F(VariablesPanel, OfASectionStayTheFilesWhenALockRefusesTheirSave) {
    const int section = qvx_h_getScopeNumberForSection(9);
    for (const int attached : {qdb_, -1}) {
        SCOPED_TRACE(attached);
        qvx_var_attach(attached);
        {
            QVX_H_VariablesWidget widget(nullptr, qdb_, 40, 9);
            ASSERT_FALSE(widget.readFailed());
            ASSERT_TRUE(widget.addNewVariable("L1", false));
            ASSERT_TRUE(widget.saveScopeToQDB());
        }
        QVX_H_VariablesWidget widget(nullptr, qdb_, 40, 9);
        ASSERT_FALSE(widget.readFailed());
        ASSERT_TRUE(widget.addNewVariable("L2", false));
        ASSERT_EQ(qvx_qdb_flush(qdb_), 0);
        {
            const qvx::q::testkit::HeldLock lock(qvx_qdb_getname(qdb_));
            ASSERT_EQ(lock.failure(), "");
            ASSERT_FALSE(widget.saveScopeToQDB());
        }
        double value = 0;
        EXPECT_EQ(qvx_var_getValue(section, "L1", 0, &value, nullptr), 0) << "the file keeps L1";
        EXPECT_EQ(qvx_var_getValue(section, "L2", 0, &value, nullptr), 1) << "the file never took L2";
        const int context[] = {section, 0};
        const int one_element = 1;
        int count = 1;
        // The C face's evaluator reads the process's own variables, which hold the section's scope only while the
        // work database's are attached; formula fields read those attached.
        if (attached == -1) {
            EXPECT_EQ(qvx_q_expression_evaluate("#L1", &value, &count, context, &one_element, 3), 0);
        }
        char offered[17] = {};
        ASSERT_EQ(qvx_findFirstNotExistingVar("L", section, offered, 17), 0);
        EXPECT_STREQ(offered, "L2");
        qvx_var_deleteScope(0, section, "*");
        ASSERT_EQ(qvx_var_saveSection(section, qdb_, 40, 9, 98), 0);
    }
}

// A panel moved to another section before its save writes that section's scope: when the save fails, that scope
// stays as the file keeps it, not only the scope the panel was opened on.
TEST_F(VariablesPanel, OfAnotherSectionStayTheFilesWhenASaveToItFails) {
    const int target = qvx_h_getScopeNumberForSection(12);
    qvx_var_attach(-1);
    {
        QVX_H_VariablesWidget widget(nullptr, qdb_, 40, 12);
        ASSERT_TRUE(widget.addNewVariable("M1", false));
        ASSERT_TRUE(widget.saveScopeToQDB());
    }
    QVX_H_VariablesWidget widget(nullptr, qdb_, 40, 9);
    ASSERT_FALSE(widget.readFailed());
    ASSERT_TRUE(widget.addNewVariable("L1", false));
    widget.setKwl(12);
    {
        const qvx::q::testkit::InjectedFaults full(*qvx::q::databases().find(qdb_),
                                                   {.writes_before_failure = 0, .write_failures = 1});
        ASSERT_FALSE(widget.saveScopeToQDB());
    }
    double value = 0;
    EXPECT_EQ(qvx_var_getValue(target, "M1", 0, &value, nullptr), 0) << "the file keeps M1";
    EXPECT_EQ(qvx_var_getValue(target, "L1", 0, &value, nullptr), 1) << "the file never took L1 there";
    const int context[] = {target, 0};
    const int one_element = 1;
    int count = 1;
    EXPECT_EQ(qvx_q_expression_evaluate("#M1", &value, &count, context, &one_element, 3), 0);
    EXPECT_NE(qvx_q_expression_evaluate("#L1", &value, &count, context, &one_element, 3), 0);
    QVX_H_VariablesWidget reopened(nullptr, qdb_, 40, 12);
    EXPECT_EQ(names(reopened), QStringList{"#M1"});
}

/// Answers the new-variable dialog with `name`, as a list with `list`, and OK.
void answerNewVariable(QWidget* window, const QString& name, bool list) {
    window->findChild<QLineEdit*>("NEWVAREDIT")->setText(name);
    if (list)
        window->findChild<QRadioButton*>("RB_LIST")->setChecked(true);
    QTest::mouseClick(window->findChild<QPushButton*>("Button Ok"), Qt::LeftButton);
}

TEST(VariablesPanelEditing, NewAsksAgainUntilTheNameIsValidAndFree) {
    auto store = qvx::h::VariableScopeStore::multiScope(0);
    store.variables().push_back({"Loads", QString(), "A", 1.0, 0});
    VariablesWidget panel(nullptr, store, "Loads", false);
    QStringList boxes;
    qvx::qt::ScopedMessageBoxAnswerer answer([&](const qvx::qt::ShownMessageBox& box) {
        boxes << box.text;
        return int(QMessageBox::Ok);
    });
    const qvx::testing::ModalAnswer asked({
        [](QWidget* first) {
            QDir().mkpath(QStringLiteral(QVX_SCREENSHOT_DIR));
            first->grab().save(QStringLiteral(QVX_SCREENSHOT_DIR "/new-variable-dialog.png"));
            answerNewVariable(first, "1a", false);  // not a name: asked again without a word
        },
        // in use: a warning, then the question again
        [](QWidget* second) { answerNewVariable(second, "#a", false); },
        [](QWidget* third) { answerNewVariable(third, "#a1", true); },
    });
    panel.findChild<QPushButton*>("ADDVAR")->click();
    EXPECT_EQ(boxes, QStringList({"Invalid Variable Name '#A', Variable already exists..."}));
    ASSERT_EQ(panel.table()->rowCount(), 2);
    EXPECT_EQ(panel.table()->item(1, 0)->text(), "#A1");
    EXPECT_EQ(panel.table()->item(1, 1)->text(), "...") << "a list";
    EXPECT_NE(store.findList("A1"), nullptr);
}

TEST(VariablesPanelEditing, AListAFunctionReadsIsNotDeleted) {
    auto store = qvx::h::VariableScopeStore::multiScope(0);
    store.variables().push_back({"Loads", QString(), "A", 1.0, 0});
    store.lists().push_back({"Loads", QString(), "L", {{0, 1.0}, {1, 2.0}}, 0});
    store.functions().push_back({"Functions", QString(), "F", "L", "L", QString()});
    VariablesWidget panel(nullptr, store, "Loads", false);
    QStringList boxes;
    qvx::qt::ScopedMessageBoxAnswerer answer([&](const qvx::qt::ShownMessageBox& box) {
        boxes << box.title + ": " + box.text;
        return int(QMessageBox::Ok);
    });
    panel.table()->selectAll();
    panel.findChild<QPushButton*>("DELVAR")->click();
    EXPECT_EQ(boxes,
              QStringList({"Quorvex: No Accept: The list:L is already used in function:F and can not be deleted!"}));
    ASSERT_EQ(panel.table()->rowCount(), 1);
    EXPECT_EQ(panel.table()->item(0, 0)->text(), "#L");
    EXPECT_EQ(store.findVariable("A"), nullptr);
    EXPECT_TRUE(panel.hasListUsedInFunction());
}

// The rows below a deleted one move up with their cells, hidden state and kind, as a rebuild would show them.
TEST(VariablesPanelDeletion, RowsBelowMoveUpAsARebuildShowsThem) {
    auto store = qvx::h::VariableScopeStore::multiScope(0);
    store.variables().push_back({"Loads", QString(), "A", 1.0, 0});
    store.variables().push_back({"Loads", "automatic", "B", 2.0, 0});
    store.variables().push_back({"Loads", QString(), "C", 3.0, 0});
    store.lists().push_back({"Loads", QString(), "L", {{0, 1.0}}, 0});
    VariablesWidget panel(nullptr, store, "Loads", false);
    panel.table()->setCurrentCell(3, TUSKO_VarTableWidget::ValueColumn);  // the list's edit button
    panel.table()->selectRow(0);
    panel.findChild<QPushButton*>("DELVAR")->click();
    ASSERT_EQ(panel.table()->rowCount(), 3);
    QStringList names;
    for (int row = 0; row < 3; ++row)
        names << panel.table()->item(row, 0)->text();
    EXPECT_EQ(names, QStringList({"#B", "#C", "#L"}));
    EXPECT_TRUE(panel.table()->isRowHidden(0));
    EXPECT_FALSE(panel.table()->isRowHidden(1));
    EXPECT_EQ(panel.table()->item(2, 1)->text(), "...");
    EXPECT_EQ(panel.rowRecord(2), std::pair(QString("L"), qvx::h::VariableKind::list));
    EXPECT_EQ(store.findVariable("A"), nullptr);
    panel.table()->item(1, TUSKO_VarTableWidget::CommentColumn)->setText("moved");
    EXPECT_EQ(store.findVariable("C")->comment, "moved") << "an edit reaches the record the row shows now";
}

// Each row's name, hidden state and editable cells, as the user sees them.
QStringList shownRows(const TUSKO_VarTableWidget& view) {
    QStringList rows;
    for (int row = 0; row < view.rowCount(); ++row) {
        QString shown = view.item(row, TUSKO_VarTableWidget::NameColumn)->text();
        shown += view.isRowHidden(row) ? " hidden" : " shown";
        for (int column = 0; column < view.columnCount(); ++column)
            if (const QTableWidgetItem* cell = view.item(row, column))
                shown += cell->flags() & Qt::ItemIsEditable ? " e" : " -";
        rows << shown;
    }
    return rows;
}

// A comment typed since the last rebuild that hides its row or makes it read only takes effect with the next
// deletion, as when the deletion rebuilt the table.
TEST(VariablesPanelDeletion, KeptRowsFollowTheCommentsTypedInThem) {
    auto store = qvx::h::VariableScopeStore::multiScope(0);
    for (const char* name : {"A", "B", "C", "D"})
        store.variables().push_back({"Loads", QString(), name, 1.0, 0});
    VariablesWidget panel(nullptr, store, "Loads", false);
    panel.table()->item(1, TUSKO_VarTableWidget::CommentColumn)->setText("Automatic");
    panel.table()->item(2, TUSKO_VarTableWidget::CommentColumn)->setText("default");
    panel.table()->selectRow(0);
    panel.findChild<QPushButton*>("DELVAR")->click();
    const QStringList afterDeletion = shownRows(*panel.table());
    panel.refresh();
    EXPECT_EQ(afterDeletion, shownRows(*panel.table()));
    EXPECT_EQ(afterDeletion, QStringList({"#B hidden e e e e", "#C shown - - - -", "#D shown e e e e"}));
}

// A panel of `count` variables with every tenth row selected.
struct SelectedPanel {
    qvx::h::VariableScopeStore store = qvx::h::VariableScopeStore::multiScope(0);
    std::unique_ptr<VariablesWidget> panel;
    TUSKO_VarTableWidget* view = nullptr;

    explicit SelectedPanel(int count) {
        for (int at = 0; at < count; ++at)
            store.variables().push_back({"Loads", QString(), QString("V%1").arg(at), double(at), 1});
        panel = std::make_unique<VariablesWidget>(nullptr, store, "Loads", false);
        view = panel->findChild<TUSKO_VarTableWidget*>();
        QItemSelection chosen;
        for (int row = 0; row < count; row += 10)
            chosen.select(view->model()->index(row, 0), view->model()->index(row, 3));
        view->selectionModel()->select(chosen, QItemSelectionModel::Select);
    }
};

// How the time of such a deletion grows with the rows is measured by benchmarks/variables_panel.
TEST(VariablesPanelDeletion, DeletesEveryTenthRowAndKeepsTheOthersInOrder) {
    constexpr int count = 1000;
    SelectedPanel one(count);
    one.panel->findChild<QPushButton*>("DELVAR")->click();
    EXPECT_EQ(one.view->rowCount(), count - count / 10);
    EXPECT_EQ(static_cast<int>(one.store.variables().size()), count - count / 10);
    EXPECT_EQ(one.view->item(0, 0)->text(), "#V1");
    EXPECT_EQ(one.view->item(8, 0)->text(), "#V9");
    EXPECT_EQ(one.view->item(9, 0)->text(), "#V11");
    EXPECT_EQ(one.store.findVariable("V10"), nullptr);
}

}  // namespace
