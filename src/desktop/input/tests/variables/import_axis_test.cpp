#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/qt/message_box_answers.h>

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <iostream>
#include <string_view>
#include <vector>

#include "../library/qstring_printing.h"
#include "../qdb/qdb_fixture.h"
#include "qvx/h/axis_variables.h"
#include "qvx/h/variables_widget.h"
#include "qvx/q/c_api.h"
#include "qvx/q/testkit/other_program.h"
#include "variables/import_axis_dialog.h"
#include "variables/var_table_widget.h"
#include "variables/variables_panel.h"

namespace {

/// The type word of a record: the segment's kind in bits 0 to 3, its element index times 32 above them.
constexpr int typeWord(int kind, int element) {
    return element * 32 + kind;
}
constexpr int formula_word = typeWord(5, 0);

int packed(const char* text) {
    int word = 0;
    qvx_text2word(&word, text);
    return word;
}

/// An axis variable record: type 110, the name in words 2 to 5, the type word in word 6.
qvx::q::Record axisVariable(const char* name, int type) {
    qvx::q::Record record(8, 0);
    record[0] = 110;
    qvx_text2words(&record[1], 4, name);
    record[5] = type;
    return record;
}

class AxisImport : public QdbFixture {
  protected:
    AxisImport() : qdb_(newQdb("axis.qdb")) {
        put(qdb_, 3, packed("A   "),
            {axisVariable("L", typeWord(0, 1011)), axisVariable("H", formula_word), qvx::q::Record(8, 104),
             axisVariable("L", formula_word)});
        qvx_var_putScopeName(qdb_, 2, "Axes", 4);
        qvx_var_putValue(qdb_, 2, "H", "", 7.0, 0);
    }

    /// Clicks the panel's import button; `choose` selects in the dialog it opens, which then adds the selection
    /// and closes. Every message box is answered with OK; the texts of the boxes, in the order shown.
    static QStringList import(QVX_H_VariablesWidget& widget, const std::function<void(QWidget*)>& choose) {
        QStringList boxes;
        qvx::qt::ScopedMessageBoxAnswerer answer([&](const qvx::qt::ShownMessageBox& box) {
            boxes << box.text;
            return int(QMessageBox::Ok);
        });
        const qvx::testing::ModalAnswer dialog([&](QWidget* window) {
            choose(window);
            QTest::mouseClick(window->findChild<QPushButton*>("BTN_ADDVAR"), Qt::LeftButton);
            QTest::mouseClick(window->findChild<QPushButton*>("Button Ok"), Qt::LeftButton);
        });
        QPushButton* button = nullptr;
        for (QPushButton* each : widget.findChildren<QPushButton*>())
            if (each->text() == "Import")
                button = each;
        EXPECT_NE(button, nullptr);
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
        return boxes;
    }

    /// As `import`, choosing the axis named `axis` in the dialog and all of its variables.
    static QStringList importAllOf(QVX_H_VariablesWidget& widget, const QString& axis) {
        return import(widget, [&](QWidget* window) {
            auto* axes = window->findChild<QComboBox*>("COMBOAXIS");
            axes->setCurrentIndex(axes->findText(axis));
            emit axes->activated(axes->currentIndex());
            window->findChild<QListWidget*>("LST_VARIABLES")->selectAll();
        });
    }

    int qdb_;
};

TEST_F(AxisImport, ReadsEachNameOnceWithoutUnit) {
    std::map<QString, int> variables;
    EXPECT_EQ(qvx_h_getVariablesOnAxis(qdb_, packed("A   "), variables), 2);
    EXPECT_EQ(variables, (std::map<QString, int>{{"H", 0}, {"L", 0}}));
    EXPECT_EQ(qvx_h_getVariablesOnAxis(qdb_, packed("B   "), variables), 0);
}

// The word after an axis variable's name is its segment's kind and element index, not a unit (element 13 would
// read as metres, 3 as radians): every imported variable takes the unit a variable added in the panel takes,
// and keeps it through a save.
TEST_F(AxisImport, ImportsEveryElementInThePanelsDefaultUnit) {
    const std::pair<const char*, int> records[] = {
        {"SCALAR", typeWord(0, 0)},    {"FORMULA", typeWord(5, 0)},
        {"FIRST", typeWord(0, 1)},     {"THIRD", typeWord(2, 3)},
        {"E13", typeWord(0, 13)},      {"E16", typeWord(4, 16)},
        {"E214", typeWord(1, 214)},    {"E1011", typeWord(5, 1011)},
        {"NEGATIVE", typeWord(0, -1)}, {"HIGHEST", typeWord(0, 0x7fffffe0 / 32)}};
    std::vector<qvx::q::Record> axis;
    for (const auto& [name, type] : records)
        axis.push_back(axisVariable(name, type));
    put(qdb_, 3, packed("E   "), axis);
    constexpr int millimetre = 16;
    // Each in a section of its own.
    for (const auto& [unit, section] : {std::pair(millimetre, 50), std::pair(0, 51)}) {
        SCOPED_TRACE(unit);
        QVX_H_VariablesWidget widget(nullptr, qdb_, section, 0);
        widget.setDefaultUnit(unit);
        widget.importVariablesOnAxisEnabled(qdb_);
        EXPECT_EQ(importAllOf(widget, "E   "), QStringList());
        ASSERT_TRUE(widget.saveScopeToQDB());
        const QVX_H_VariablesWidget saved(nullptr, qdb_, section, 0);
        for (const QVX_H_VariablesWidget* shown :
             std::initializer_list<const QVX_H_VariablesWidget*>{&widget, &saved}) {
            const auto* table = shown->findChild<TUSKO_VarTableWidget*>();
            ASSERT_EQ(table->rowCount(), static_cast<int>(std::size(records)));
            for (int row = 0; row < table->rowCount(); ++row) {
                SCOPED_TRACE(table->item(row, 0)->text().toStdString());
                EXPECT_EQ(TUSKO_VarTableWidget::unitOfText(table->item(row, 2)->text()), unit);
                EXPECT_EQ(table->item(row, 1)->text(), "0");
            }
        }
    }
}

// Other programs may pad an axis variable's name with zero bytes, also after blanks: the name is the one without
// that padding, and one padded in another way is the same name.
TEST_F(AxisImport, ReadsNamesPaddedWithBlanksAndZeroBytesAsTheNameItself) {
    std::vector<qvx::q::Record> axis;
    for (const std::string_view name :
         {std::string_view("A \0 ", 4), std::string_view("B  \0", 4), std::string_view("B\0\0 ", 4)}) {
        qvx::q::Record& record = axis.emplace_back(axisVariable("", formula_word));
        char bytes[16] = {};
        std::copy(name.begin(), name.end(), bytes);
        std::memcpy(&record[1], bytes, sizeof bytes);
    }
    put(qdb_, 3, packed("P   "), axis);
    std::map<QString, int> variables;
    EXPECT_EQ(qvx_h_getVariablesOnAxis(qdb_, packed("P   "), variables), 2);
    EXPECT_EQ(variables, (std::map<QString, int>{{"A", 0}, {"B", 0}}));
}

// A name holding a zero byte before its end names no variable a formula can reach: it is refused with a message,
// never imported as the text before that byte.
TEST_F(AxisImport, RefusesNamesHoldingAZeroByteWithAMessage) {
    std::vector<qvx::q::Record> axis;
    for (const std::string_view name :
         {std::string_view("A\0B ", 4), std::string_view("\0A", 2), std::string_view("C\0\0\0", 4)}) {
        qvx::q::Record& record = axis.emplace_back(axisVariable("", formula_word));
        char bytes[16] = {};
        std::copy(name.begin(), name.end(), bytes);
        std::memcpy(&record[1], bytes, sizeof bytes);
    }
    put(qdb_, 3, packed("Z   "), axis);
    QVX_H_VariablesWidget widget(nullptr, qdb_, 2);
    widget.importVariablesOnAxisEnabled(qdb_);
    const QStringList boxes = importAllOf(widget, "Z   ");

    const QString refused = "Variable name is not valid or already in use!";
    EXPECT_EQ(boxes, QStringList({refused, refused}));
    auto* table = widget.findChild<TUSKO_VarTableWidget*>();
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(0, 0)->text(), "#H");
    EXPECT_EQ(table->item(1, 0)->text(), "#C");
}

// Axis records read while another program holds the file locked: a failure, never an axis without variables, and
// the dialog says so in place of the names.
TEST_F(AxisImport, ThatCouldNotBeReadAreNeverAnAxisWithoutVariables) {
    std::map<QString, int> variables{{"OLD", 1}};
    ASSERT_EQ(qvx_qdb_flush(qdb_), 0);
    const qvx::q::testkit::HeldLock lock(qvx_qdb_getname(qdb_));
    ASSERT_EQ(lock.failure(), "");
    EXPECT_EQ(qvx_h_getVariablesOnAxis(qdb_, packed("A   "), variables), -1);
    EXPECT_TRUE(variables.empty());
    const qvx::qt::ScopedMessageBoxAnswerer answer(
        [](const qvx::qt::ShownMessageBox&) { return int(QMessageBox::Ok); });
    ImportAxisVariablesDlg dialog(qdb_, nullptr);
    const auto* names = dialog.findChild<QListWidget*>("LST_VARIABLES");
    ASSERT_EQ(names->count(), 1);
    EXPECT_TRUE(names->item(0)->text().startsWith("The variables could not be read"))
        << names->item(0)->text().toStdString();
    EXPECT_EQ(names->item(0)->flags(), Qt::NoItemFlags);
}

// An axis variable record cut short before its unit lost its name or unit: the axis could not be read, never one
// with a nameless variable or one without a unit.
TEST_F(AxisImport, ACutRecordIsNeverAVariable) {
    for (const std::size_t words : {1u, 2u, 5u}) {
        SCOPED_TRACE(words);
        qvx::q::Record cut = axisVariable("LONGNAME", formula_word);
        cut.resize(words);
        put(qdb_, 3, packed("C   "), {axisVariable("K", formula_word), cut});
        std::map<QString, int> variables;
        EXPECT_EQ(qvx_h_getVariablesOnAxis(qdb_, packed("C   "), variables), -1);
        EXPECT_TRUE(variables.empty());
    }
}

TEST_F(AxisImport, AddsTheSelectedNamesAndWarnsForThoseInUse) {
    QVX_H_VariablesWidget widget(nullptr, qdb_, 2);
    widget.importVariablesOnAxisEnabled(qdb_);
    widget.resize(520, 220);
    QDir().mkpath(QStringLiteral(QVX_SCREENSHOT_DIR));
    widget.grab().save(QStringLiteral(QVX_SCREENSHOT_DIR "/variables-widget.png"));
    QStringList listed;
    const QStringList boxes = import(widget, [&](QWidget* window) {
        auto* names = window->findChild<QListWidget*>("LST_VARIABLES");
        for (int row = 0; row < names->count(); ++row)
            listed << names->item(row)->text();
        names->selectAll();
        window->grab().save(QStringLiteral(QVX_SCREENSHOT_DIR "/import-axis-variables.png"));
    });

    EXPECT_EQ(listed, QStringList({"#H", "#L"}));
    EXPECT_EQ(boxes, QStringList({"Invalid Variable Name '#H', Variable already exists..."}));
    auto* table = widget.findChild<TUSKO_VarTableWidget*>();
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(0, 1)->text(), "7") << "H keeps its value";
    EXPECT_EQ(table->item(1, 0)->text(), "#L");
    EXPECT_EQ(table->item(1, 1)->text(), "0");
    EXPECT_EQ(table->item(1, 3)->text(), "Imported from Axis A   ");
}

// An axis of many variables is imported in time linear in their number: the whole import, dialog and all, costs
// some tens of rebuilds of the table it ends with, not one rebuild for each name.
TEST_F(AxisImport, ImportsManyNamesInTimeLinearInTheirNumber) {
    constexpr int names = 1500;
    std::vector<qvx::q::Record> axis;
    for (int at = 0; at < names; ++at)
        axis.push_back(axisVariable(("V" + std::to_string(at)).c_str(), formula_word));
    put(qdb_, 3, packed("M   "), axis);
    QVX_H_VariablesWidget widget(nullptr, qdb_, 50, 0);
    widget.importVariablesOnAxisEnabled(qdb_);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(importAllOf(widget, "M   "), QStringList());
    const Clock::duration import = Clock::now() - start;
    auto* panel = widget.findChild<VariablesWidget*>();
    ASSERT_EQ(panel->table()->rowCount(), names);
    Clock::duration rebuild = Clock::duration::max();
    for (int round = 0; round < 3; ++round) {
        const Clock::time_point before = Clock::now();
        panel->refresh();
        rebuild = std::min(rebuild, Clock::now() - before);
    }
    std::cout << "import " << std::chrono::duration<double, std::milli>(import).count() << " ms, one rebuild "
              << std::chrono::duration<double, std::milli>(rebuild).count() << " ms\n";
    EXPECT_LT(import, 100 * rebuild);
}

// Axis variables are written by other programs: a lower-case name is imported in its upper-case form, and a
// name no variable may have is refused with a message, as the table refuses it.
TEST_F(AxisImport, ImportsLowerCaseNamesAndRefusesNamesNoVariableMayHave) {
    put(qdb_, 3, packed("B   "),
        {axisVariable("len", formula_word), axisVariable("9X", formula_word), axisVariable("X Y", formula_word)});
    QVX_H_VariablesWidget widget(nullptr, qdb_, 2);
    widget.importVariablesOnAxisEnabled(qdb_);
    const QStringList boxes = importAllOf(widget, "B   ");

    const QString refused = "Variable name is not valid or already in use!";
    EXPECT_EQ(boxes, QStringList({refused, refused}));
    auto* table = widget.findChild<TUSKO_VarTableWidget*>();
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(1, 0)->text(), "#LEN");
}

}  // namespace
