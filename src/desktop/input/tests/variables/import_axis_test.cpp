#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/qt/message_box_answers.h>

#include <QDir>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "../library/qstring_printing.h"
#include "../qdb/qdb_fixture.h"
#include "qvx/h/axis_variables.h"
#include "qvx/h/variables_widget.h"
#include "qvx/q/c_api.h"
#include "variables/var_table_widget.h"

namespace {

constexpr int metres_word = 1011 * 32 + 5;

int packed(const char* text) {
    int word = 0;
    qvx_text2word(&word, text);
    return word;
}

/// An axis variable record: type 110, the name in words 2 to 5, the unit times 32 in word 6.
qvx::q::Record axisVariable(const char* name, int unitWord) {
    qvx::q::Record record(8, 0);
    record[0] = 110;
    qvx_text2words(&record[1], 4, name);
    record[5] = unitWord;
    return record;
}

class AxisImport : public QdbFixture {
  protected:
    AxisImport() : qdb_(newQdb("axis.qdb")) {
        put(qdb_, 3, packed("A   "),
            {axisVariable("L", 1011 * 32), axisVariable("H", metres_word), qvx::q::Record(8, 104),
             axisVariable("L", metres_word)});
    }
    int qdb_;
};

TEST_F(AxisImport, ReadsEachNameOnceWithItsLastUnit) {
    std::map<QString, int> variables;
    EXPECT_EQ(qvx_h_getVariablesOnAxis(qdb_, packed("A   "), variables), 2);
    EXPECT_EQ(variables, (std::map<QString, int>{{"H", 1011}, {"L", 1011}}));
    EXPECT_EQ(qvx_h_getVariablesOnAxis(qdb_, packed("B   "), variables), 0);
}

TEST_F(AxisImport, AddsTheSelectedNamesAndWarnsForThoseInUse) {
    qvx_var_putScopeName(qdb_, 2, "Axes", 4);
    qvx_var_putValue(qdb_, 2, "H", "", 7.0, 0);
    QVX_H_VariablesWidget widget(nullptr, qdb_, 2);
    widget.importVariablesOnAxisEnabled(qdb_);
    QStringList boxes;
    qvx::qt::ScopedMessageBoxAnswerer answer([&](const qvx::qt::ShownMessageBox& box) {
        boxes << box.text;
        return int(QMessageBox::Ok);
    });
    QStringList listed;
    const qvx::testing::ModalAnswer choose([&](QWidget* window) {
        auto* names = window->findChild<QListWidget*>("LST_VARIABLES");
        for (int row = 0; row < names->count(); ++row)
            listed << names->item(row)->text();
        names->selectAll();
        QDir().mkpath(QStringLiteral(QVX_SCREENSHOT_DIR));
        window->grab().save(QStringLiteral(QVX_SCREENSHOT_DIR "/import-axis-variables.png"));
        QTest::mouseClick(window->findChild<QPushButton*>("BTN_ADDVAR"), Qt::LeftButton);
        QTest::mouseClick(window->findChild<QPushButton*>("Button Ok"), Qt::LeftButton);
    });
    QPushButton* import = nullptr;
    for (QPushButton* button : widget.findChildren<QPushButton*>())
        if (button->text() == "Import")
            import = button;
    ASSERT_NE(import, nullptr);
    widget.resize(520, 220);
    widget.grab().save(QStringLiteral(QVX_SCREENSHOT_DIR "/variables-widget.png"));
    QTest::mouseClick(import, Qt::LeftButton);

    EXPECT_EQ(listed, QStringList({"#H", "#L"}));
    EXPECT_EQ(boxes, QStringList({"Invalid Variable Name '#H', Variable already exists..."}));
    auto* table = widget.findChild<TUSKO_VarTableWidget*>();
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(0, 1)->text(), "7") << "H keeps its value";
    EXPECT_EQ(table->item(1, 0)->text(), "#L");
    EXPECT_EQ(table->item(1, 1)->text(), "0");
    EXPECT_EQ(table->item(1, 3)->text(), "Imported from Axis A   ");
    EXPECT_EQ(TUSKO_VarTableWidget::unitOfText(table->item(1, 2)->text()) > 0, true);
}

}  // namespace

// Axis variables are written by other programs: a lower-case name is imported in its upper-case form, and a
// name no variable may have is refused with a message, as the table refuses it.
TEST_F(AxisImport, ImportsLowerCaseNamesAndRefusesNamesNoVariableMayHave) {
    put(qdb_, 3, packed("B   "),
        {axisVariable("len", metres_word), axisVariable("9X", metres_word), axisVariable("X Y", metres_word)});
    qvx_var_putScopeName(qdb_, 2, "Axes", 4);
    qvx_var_putValue(qdb_, 2, "H", "", 7.0, 0);
    QVX_H_VariablesWidget widget(nullptr, qdb_, 2);
    widget.importVariablesOnAxisEnabled(qdb_);
    QStringList boxes;
    qvx::qt::ScopedMessageBoxAnswerer answer([&](const qvx::qt::ShownMessageBox& box) {
        boxes << box.text;
        return int(QMessageBox::Ok);
    });
    const qvx::testing::ModalAnswer choose([&](QWidget* window) {
        auto* axes = window->findChild<QComboBox*>("COMBOAXIS");
        axes->setCurrentIndex(axes->findText("B   "));
        emit axes->activated(axes->currentIndex());
        window->findChild<QListWidget*>("LST_VARIABLES")->selectAll();
        QTest::mouseClick(window->findChild<QPushButton*>("BTN_ADDVAR"), Qt::LeftButton);
        QTest::mouseClick(window->findChild<QPushButton*>("Button Ok"), Qt::LeftButton);
    });
    for (QPushButton* button : widget.findChildren<QPushButton*>())
        if (button->text() == "Import")
            QTest::mouseClick(button, Qt::LeftButton);

    const QString refused = "Variable name is not valid or already in use!";
    EXPECT_EQ(boxes, QStringList({refused, refused}));
    auto* table = widget.findChild<TUSKO_VarTableWidget*>();
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(1, 0)->text(), "#LEN");
}
