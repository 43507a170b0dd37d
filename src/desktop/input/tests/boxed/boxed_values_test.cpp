#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <qvx/units/c_face.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTranslator>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "../library/qstring_printing.h"
#include "../library/shown_boxes.h"
#include "../qdb/qdb_fixture.h"
#include "qvx/d/c_api.h"
#include "qvx/h/boxed_values_dialog.h"
#include "qvx/h/messages.h"
#include "qvx/h/table_items.h"
#include "qvx/h/table_widget.h"
#include "qvx/q/c_api.h"
#include "qvx/q/databases.h"
#include "qvx/q/design_ini.h"
#include "qvx/q/messages.h"
#include "qvx/q/run_data.h"
#include "qvx/q/testkit/faults.h"
#include "qvx/q/testkit/other_program.h"

namespace {

using Variable = QVX_H_BoxedValueVariable;
using Dialog = QVX_H_BoxedValuesDialog;

const char* const en_ini =
    "[DESIGN]\n"
    "EN1992-1-1_ALPHA_CC=0.85;0;alpha cc\n"
    "K@DIN=1;0;k for DIN\n"
    "K@OENORM=2;0;k for OENORM\n"
    "GAMMA_PARTIAL=1.35;0;partial factor;ignored\n"
    "TWO_FIELDS=1.35;0\n"
    "NOT_A_NUMBER=abc;0;x\n"
    "SIXTEEN_CHARS_AB=1;0;sixteen\n"
    "SEVENTEEN_CHARS_A=1;0;seventeen\n"
    "COVER=35;mm;nominal cover\n"
    "BLANK_ZERO=1; 0;a blank before the 0\n"
    "[LOADING]\n"
    "EN1990_PSI0=0.7;0;psi 0\n"
    "[COMBINATIONS]\n"
    "COMB_K=1.5;0;combination factor\n";

const char* const din_ini =
    "[DESIGN]\n"
    "EN1992-1-1_ALPHA_CC=0.9;0;national alpha cc\n";

const char* const code_ini =
    "[GENERAL]\n"
    "Qdbase_10_1_IDC=0\n"
    "[LOADING]\n"
    "EN1990_PSI0=0.6;0;psi 0 of the code\n";

class BoxedValues : public QdbFixture {
  protected:
    BoxedValues() {
        codes_ = std::filesystem::path(path("run").toStdString()) / "design" / "codes";
        std::filesystem::create_directories(codes_);
        qvx::q::set_run_data_folder(codes_.parent_path().parent_path());
        write("en.ini", en_ini);
        write("DIN.ini", din_ini);
        write("DIN_EN1992.ini", code_ini);
    }

    void write(const std::string& name, const std::string& content) {
        std::ofstream(codes_ / name, std::ios::binary) << content;
        qvx::q::forget_design_ini_files();
    }

    /// A QDB whose design record names `code`.
    int qdbWithCode(const char* code, const QString& file = "code.qdb") {
        const int index = newQdb(file);
        qvx::q::Record record(19, 0);
        record[2] = 49;
        qvx_text2words(&record[6], 4, code);
        put(index, 10, 1, {record});
        return index;
    }

    /// Switches the named values of the QDB's complete list on with `value` and writes the list, as a caller of the
    /// dialog does after OK.
    static void storeActive(int index, std::initializer_list<const char*> names, float value) {
        std::vector<Variable> vars;
        ASSERT_TRUE(Dialog::getVariables(index, vars));
        for (Variable& record : vars)
            if (std::ranges::any_of(names, [&](const char* name) { return record.name == name; })) {
                record.active = true;
                record.value = value;
            }
        Dialog::writeToVadoro(index, vars);
    }

    static const Variable* find(const std::vector<Variable>& vars, const char* name) {
        const auto found = std::ranges::find(vars, Variable(name));
        return found == vars.end() ? nullptr : &*found;
    }

    std::filesystem::path codes_;
};

TEST(BoxedValueNames, EurocodeKeysAreShortened) {
    const std::pair<const char*, const char*> cases[] = {
        {"EN1992-1-1_ALPHA_CC", "EC2_ALPHA_CC"},
        {"EN1990_PSI0", "EC0_PSI0"},
        {"DIN-PSI_0", "DIN_PSI_0"},
        {"EN199_X", "EN199_X"},
        {"en1992-1-1_gamma", "EC2_gamma"},
        {"K", "K"},
    };
    for (const auto& [key, name] : cases)
        EXPECT_EQ(qvx::h::boxed::variableName(key), name) << key;
    EXPECT_EQ(Variable("A-B-C").name, "A_B_C");
    EXPECT_EQ(qvx::h::boxed::nationalFile("DIN_EN1992"), "DIN.ini");
    EXPECT_EQ(qvx::h::boxed::nationalFile("oenorm_en1990"), "oenorm.ini");
    EXPECT_EQ(qvx::h::boxed::nationalFile("_EN1992"), "");
    EXPECT_EQ(qvx::h::boxed::nationalFile("DIN1045"), "");
}

TEST_F(BoxedValues, ReadsTheWellFormedKeysOfASection) {
    std::vector<Variable> vars;
    ASSERT_TRUE(Dialog::getVariablesFromIni("en.ini", 49, "DIN", Variable::Design, vars));
    QStringList names;
    for (const Variable& record : vars)
        names << record.name;
    EXPECT_EQ(names, QStringList({"EC2_ALPHA_CC", "K", "GAMMA_PARTIAL", "SIXTEEN_CHARS_AB", "COVER"}));

    const Variable* partial = find(vars, "GAMMA_PARTIAL");
    EXPECT_FLOAT_EQ(partial->value, 1.35f);
    EXPECT_FLOAT_EQ(partial->defaultValue, 1.35f);
    EXPECT_EQ(partial->unit, 0);
    EXPECT_EQ(partial->unitText, "");
    EXPECT_EQ(partial->comment, "partial factor");
    EXPECT_FALSE(partial->active);
    EXPECT_EQ(find(vars, "EC2_ALPHA_CC")->key, "EN1992-1-1_ALPHA_CC");
    EXPECT_EQ(find(vars, "K")->key, "K");
    EXPECT_FLOAT_EQ(find(vars, "K")->value, 1.0f) << "the variant of the code word";
    EXPECT_EQ(find(vars, "COVER")->unitText, "mm");
    EXPECT_GT(find(vars, "COVER")->unit, 0);

    EXPECT_TRUE(Dialog::getVariablesFromIni("missing.ini", 49, "", Variable::Design, vars));
    EXPECT_FALSE(Dialog::getVariablesFromIni(nullptr, 49, "", Variable::Design, vars));
}

// A value that single precision cannot hold is no number of the file: its key is skipped, as a text is.
TEST_F(BoxedValues, SkipsKeysWhoseValueIsNoFiniteNumber) {
    write("ODD.ini",
          "[DESIGN]\nNAN_VALUE=nan;0;x\nINF_VALUE=inf;0;x\nMINUS_INF=-inf;0;x\nHUGE_VALUE=1e39;0;x\n"
          "LARGEST=3.4e38;0;x\n");
    std::vector<Variable> vars;
    ASSERT_TRUE(Dialog::getVariablesFromIni("ODD.ini", 0, "", Variable::Design, vars));
    QStringList names;
    for (const Variable& record : vars)
        names << record.name;
    EXPECT_EQ(names, QStringList({"LARGEST"}));
}

// The store holds names of at most 16 bytes, so a name of 16 letters that UTF-8 writes in more is no variable
// the user could switch on: it is skipped as a longer name is. It drops a leading "#" and takes names that differ
// only in case for one variable, so such names are no second variable either: every variable offered keeps its
// value.
TEST_F(BoxedValues, EveryOfferedVariableKeepsItsValueThroughTheDatabase) {
    write("LETTERS.ini",
          "[DESIGN]\n"
          "\xC3\x84\xC3\x96\xC3\x9C_FACTOR_ABCDE=1;0;16 letters in 19 bytes\n"
          "\xC3\x84\xC3\x96_FACTOR_ABCDE=1;0;15 letters in 17 bytes\n"
          "\xC3\x84_FACTOR_ABCDEF=1;0;15 letters in 16 bytes\n"
          "ABCDEFGHIJKLMNO\xE2\x82\xAC=1;0;cut inside a character at 16 bytes\n"
          "\xF0\x9D\x9B\xBC" "EFGHIJKLMNOP=1;0;16 bytes, one of 4\n"
          "#MARKED=1;0;stored without its #\n"
          "Gamma_M=1;0;design\n"
          "[LOADING]\n"
          "GAMMA_M=2;0;the same variable of the store\n"
          "[COMBINATIONS]\n"
          "EN1990_PS\xC3\x9C_ABCDEFGH=1;0;an EC0 name of 16 letters in 17 bytes\n");
    const int index = qdbWithCode("LETTERS");
    std::vector<Variable> vars;
    ASSERT_TRUE(Dialog::getVariables(index, vars));
    EXPECT_NE(find(vars, "\xC3\x84_FACTOR_ABCDEF"), nullptr);
    EXPECT_NE(find(vars, "\xF0\x9D\x9B\xBC" "EFGHIJKLMNOP"), nullptr);
    EXPECT_EQ(find(vars, "#MARKED"), nullptr);
    EXPECT_EQ(find(vars, "Gamma_M"), nullptr);
    ASSERT_NE(find(vars, "GAMMA_M"), nullptr);
    EXPECT_EQ(find(vars, "GAMMA_M")->type, Variable::Loading);
    for (Variable& record : vars) {
        EXPECT_LE(record.name.toUtf8().size(), 16) << record.name.toStdString();
        record.active = true;
        record.value = 3.0f;
    }
    ASSERT_TRUE(Dialog::writeToVadoro(index, vars));

    std::vector<Variable> again;
    ASSERT_TRUE(Dialog::getVariables(index, again));
    ASSERT_EQ(again.size(), vars.size());
    for (const Variable& record : again) {
        EXPECT_TRUE(record.active) << record.name.toStdString();
        EXPECT_FLOAT_EQ(record.value, 3.0f) << record.name.toStdString();
    }
}

TEST_F(BoxedValues, AnUnknownTypeReadsNothing) {
    for (const int type : {3, 7, -1}) {
        SCOPED_TRACE(type);
        std::vector<Variable> vars;
        EXPECT_FALSE(
            Dialog::getVariablesFromIni("en.ini", 49, "DIN", static_cast<Variable::VariablesType>(type), vars));
        EXPECT_TRUE(vars.empty());
    }
}

TEST_F(BoxedValues, ALaterFileReplacesARecordWhole) {
    std::vector<Variable> vars;
    ASSERT_TRUE(Dialog::getVariables(qdbWithCode("DIN_EN1992"), vars));
    EXPECT_FLOAT_EQ(find(vars, "EC2_ALPHA_CC")->value, 0.9f);
    EXPECT_EQ(find(vars, "EC2_ALPHA_CC")->comment, "national alpha cc");
    EXPECT_FLOAT_EQ(find(vars, "EC0_PSI0")->value, 0.6f);
    EXPECT_EQ(find(vars, "EC0_PSI0")->type, Variable::Loading);
    EXPECT_EQ(find(vars, "COMB_K")->type, Variable::Combinations);
}

TEST_F(BoxedValues, ReadsEveryKeyOfALongSection) {
    std::string section = "[DESIGN]\n";
    for (int key = 0; key < 300; ++key)
        section += "LONG_SECTION_" + std::to_string(key) + "=1;0;key\n";
    write("LONG.ini", section);
    std::vector<Variable> vars;
    ASSERT_TRUE(Dialog::getVariablesFromIni("LONG.ini", 0, "", Variable::Design, vars));
    EXPECT_EQ(vars.size(), 300u);
}

TEST_F(BoxedValues, ACodeNameThatLeavesTheFolderNamesNoFile) {
    std::ofstream(codes_.parent_path() / "x.ini") << "[DESIGN]\nPLANTED=1;0;outside\n";
    qvx::q::forget_design_ini_files();
    std::vector<Variable> vars;
    EXPECT_TRUE(Dialog::getVariablesFromIni("../x", 0, "", vars));
    EXPECT_TRUE(vars.empty());
    const int index = qdbWithCode("../x");
    ASSERT_TRUE(Dialog::getVariables(index, vars));
    EXPECT_EQ(find(vars, "PLANTED"), nullptr);
    EXPECT_NE(find(vars, "GAMMA_PARTIAL"), nullptr) << "en.ini is still read";
}

TEST_F(BoxedValues, AllowedOnlyWhereTheCodeFileSaysSo) {
    write("NOGENERAL.ini", "[DESIGN]\nA=1;0;a\n");
    write("FAMILY1.ini", "[GENERAL]\nQdbase_10_1_IDC=1\n");
    write("DIN_FB102-2009.ini", code_ini);
    const std::pair<const char*, const char*> families[] = {
        {"ZERO_TEXT", "00;family"},       {"NO_DIGITS", "x"},      {"NEGATIVE", "-1"},
        {"HUGE", "99999999999999999999"}, {"NEGATIVE_ZERO", "-0"},
    };
    for (const auto& [code, value] : families)
        write(std::string(code) + ".ini", std::string("[GENERAL]\nQdbase_10_1_IDC=") + value + "\n");
    const std::pair<const char*, bool> cases[] = {
        {"DIN_EN1992", true}, {"DIN_FB102-2009", false}, {"NOGENERAL", false}, {"FAMILY1", false},
        {"MISSING", false},   {"ZERO_TEXT", true},       {"NO_DIGITS", true},  {"NEGATIVE", false},
        {"HUGE", false},      {"NEGATIVE_ZERO", true}};
    for (const auto& [code, allowed] : cases)
        EXPECT_EQ(Dialog::boxedValuesAllowed(code), allowed) << code;
}

TEST_F(BoxedValues, WritingKeepsTheActiveValuesInTheirScopes) {
    const int index = qdbWithCode("DIN_EN1992");
    storeActive(index, {"EC0_PSI0", "COMB_K"}, 0.5f);

    std::vector<Variable> again;
    ASSERT_TRUE(Dialog::getVariables(index, again));
    EXPECT_TRUE(find(again, "EC0_PSI0")->active);
    EXPECT_FLOAT_EQ(find(again, "EC0_PSI0")->value, 0.5f);
    EXPECT_TRUE(find(again, "COMB_K")->active);
    EXPECT_FALSE(find(again, "EC2_ALPHA_CC")->active);
    double value = 0;
    int unit = 0;
    qvx_var_attach(index);
    EXPECT_EQ(qvx_var_getValue(Dialog::getScopeDesiNumber(), "EC0_PSI0", 0, &value, &unit), 0);
    EXPECT_EQ(qvx_var_getValue(Dialog::getScopeCombNumber(), "COMB_K", 0, &value, &unit), 0);
    EXPECT_NE(qvx_var_getValue(Dialog::getScopeDesiNumber(), "COMB_K", 0, &value, &unit), 0);

    Dialog::writeToVadoro(index, {});
    std::vector<Variable> emptied;
    ASSERT_TRUE(Dialog::getVariables(index, emptied));
    EXPECT_FALSE(find(emptied, "EC0_PSI0")->active);
    EXPECT_FLOAT_EQ(find(emptied, "EC0_PSI0")->value, 0.6f);
}

QVX_H_TableWidget* designTable(Dialog& dialog) {
    return qobject_cast<QVX_H_TableWidget*>(dialog.findChild<QTabWidget*>()->widget(0));
}

/// Presses OK, writes what the dialog then holds into the QDB `index` and answers the value of COVER read back;
/// nothing where the dialog was not accepted or a step fails.
std::optional<double> coverAfterOk(Dialog& dialog, int index) {
    QTest::mouseClick(dialog.findChild<QPushButton*>("Button Ok"), Qt::LeftButton);
    std::vector<Variable> vars;
    dialog.getVariables(vars);
    if (dialog.result() != QDialog::Accepted || !Dialog::writeToVadoro(index, vars))
        return std::nullopt;
    double value = 0;
    int unit = 0;
    qvx_var_attach(index);
    if (qvx_var_getValue(Dialog::getScopeDesiNumber(), "COVER", 0, &value, &unit) != 0)
        return std::nullopt;
    return value;
}

int rowOf(QVX_H_TableWidget& table, const QString& key) {
    for (int row = 0; row < table.rowCount(); ++row)
        if (table.item(row, 1)->text() == key)
            return row;
    return -1;
}

// Another program may leave a value that single precision cannot hold, or the undefined value: such a value is
// none of the variable's own, which keeps its file default.
TEST_F(BoxedValues, AStoredValueThatIsNoNumberLeavesTheFileDefault) {
    const int index = qdbWithCode("DIN_EN1992");
    const int design = Dialog::getScopeDesiNumber();
    const std::pair<const char*, double> stored[] = {
        {"GAMMA_PARTIAL", std::nan("")}, {"EC2_ALPHA_CC", 1e300}, {"EC0_PSI0", -1e39},
        {"SIXTEEN_CHARS_AB", -99999},    {"COVER", 1e37},  // metres: beyond single precision in millimetres
    };
    for (const auto& [name, value] : stored)
        ASSERT_EQ(qvx_var_putValue(index, design, name, "", value, name == std::string("COVER") ? 16 : 0), 0);
    ASSERT_EQ(qvx_var_putValue(index, Dialog::getScopeCombNumber(), "COMB_K", "", 0.5, 0), 0);

    std::vector<Variable> vars;
    ASSERT_TRUE(Dialog::getVariables(index, vars));
    const std::pair<const char*, float> defaults[] = {{"GAMMA_PARTIAL", 1.35f},
                                                      {"EC2_ALPHA_CC", 0.9f},
                                                      {"EC0_PSI0", 0.6f},
                                                      {"SIXTEEN_CHARS_AB", 1.0f},
                                                      {"COVER", 35.0f}};
    for (const auto& [name, value] : defaults) {
        SCOPED_TRACE(name);
        ASSERT_NE(find(vars, name), nullptr);
        EXPECT_FALSE(find(vars, name)->active);
        EXPECT_FLOAT_EQ(find(vars, name)->value, value);
    }
    EXPECT_TRUE(find(vars, "COMB_K")->active);
    EXPECT_FLOAT_EQ(find(vars, "COMB_K")->value, 0.5f);
}

// Another program may store a value under its name in other letter case; the store and the design routines take it
// for the variable's, so the list shows it as the variable's own.
TEST_F(BoxedValues, AValueStoredInAnyCaseIsTheVariablesOwn) {
    const int index = qdbWithCode("DIN_EN1992");
    const std::pair<const char*, const char*> stored[] = {{"gamma_partial", "GAMMA_PARTIAL"},
                                                          {"Ec2_Alpha_Cc", "EN1992-1-1_ALPHA_CC"}};
    for (const auto& [name, key] : stored)
        ASSERT_EQ(qvx_var_putValue(index, Dialog::getScopeDesiNumber(), name, "", 1.25, 0), 0);
    std::vector<Variable> vars;
    ASSERT_TRUE(Dialog::getVariables(index, vars));
    qvx_dlib_ini_switch(index);
    for (const auto& [name, key] : stored) {
        SCOPED_TRACE(name);
        float used = 0;
        EXPECT_GE(qvx_dlib_boxed_value("DESIGN", key, &used), 1000);
        const auto record = std::ranges::find(vars, QString(key), &Variable::key);
        ASSERT_NE(record, vars.end());
        EXPECT_TRUE(record->active);
        EXPECT_FLOAT_EQ(record->value, used);
    }
}

// The store folds only the ASCII letters of a name: "ÄRGER" and "ärger" are two variables to it and to the design
// routines, so the list keeps them apart, and a value stored under the one is not shown as the other's.
TEST_F(BoxedValues, NamesThatDifferInOtherLettersThanAsciiAreTwoVariables) {
    write("LETTERS.ini",
          "[DESIGN]\n"
          "\xC3\x84RGER=1;0;upper umlaut\n"
          "\xC3\x96L=1.5;0;upper umlaut alone\n"
          "[LOADING]\n"
          "\xC3\xA4rger=2;0;lower umlaut\n");
    const int index = qdbWithCode("LETTERS");
    ASSERT_EQ(qvx_var_putValue(index, Dialog::getScopeDesiNumber(), "\xC3\xB6l", "", 7.0, 0), 0);
    std::vector<Variable> vars;
    ASSERT_TRUE(Dialog::getVariables(index, vars));
    qvx_dlib_ini_switch(index);
    const std::pair<const char*, const char*> offered[] = {
        {"\xC3\x84RGER", "DESIGN"}, {"\xC3\xA4rger", "LOADING"}, {"\xC3\x96L", "DESIGN"}};
    for (const auto& [name, section] : offered) {
        SCOPED_TRACE(name);
        const Variable* record = find(vars, name);
        ASSERT_NE(record, nullptr);
        float used = 0;
        const bool boxed = qvx_dlib_boxed_value(section, name, &used) >= 1000;
        EXPECT_EQ(record->active, boxed);
        EXPECT_FLOAT_EQ(record->value, used);
    }
    for (Variable& record : vars)
        if (record.key.startsWith("\xC3\x84") || record.key.startsWith("\xC3\xA4")) {
            record.active = true;
            record.value = record.defaultValue + 10;
        }
    ASSERT_TRUE(Dialog::writeToVadoro(index, vars));
    std::vector<Variable> read;
    ASSERT_TRUE(Dialog::getVariables(index, read));
    EXPECT_FLOAT_EQ(find(read, "\xC3\x84RGER")->value, 11.0f);
    EXPECT_FLOAT_EQ(find(read, "\xC3\xA4rger")->value, 12.0f);
}

// The store keeps values in the database's units, whatever unit the program that stored one named beside it; the
// design routines use them so. The list shows them in the variable's own unit, the cover's millimetres.
TEST_F(BoxedValues, AValueStoredWithAnotherUnitIsShownInTheVariablesUnit) {
    const int index = qdbWithCode("DIN_EN1992");
    const struct {
        const char* unit;
        double stored;
        float millimetres;
    } cases[] = {{"in", 0.0254, 25.4f}, {"cm", 0.04, 40.0f}, {"mm", 0.03, 30.0f}, {nullptr, 0.035, 35.0f}};
    for (const auto& [unit, stored, millimetres] : cases) {
        SCOPED_TRACE(unit ? unit : "no unit");
        const int id = unit ? qvx_unit_fromText(unit, 9999) : 0;
        ASSERT_GE(id, 0);
        ASSERT_EQ(qvx_var_putValue(index, Dialog::getScopeDesiNumber(), "COVER", "", stored, id), 0);
        std::vector<Variable> vars;
        ASSERT_TRUE(Dialog::getVariables(index, vars));
        ASSERT_TRUE(find(vars, "COVER")->active);
        EXPECT_FLOAT_EQ(find(vars, "COVER")->value, millimetres);
        // OK writes back what was stored, bit for bit, where single precision in millimetres gave 0.029999999329 m.
        ASSERT_TRUE(Dialog::writeToVadoro(index, vars));
        double value = 0;
        int unit_written = 0;
        qvx_var_attach(index);
        ASSERT_EQ(qvx_var_getValue(Dialog::getScopeDesiNumber(), "COVER", 0, &value, &unit_written), 0);
        EXPECT_EQ(value, stored);
    }
}

// OK with nothing edited writes back the doubles stored, bit for bit, where single precision in the variable's unit
// changed them (0.0254 m shown as 25.4 mm came back as 0.02539999969 m).
TEST_F(BoxedValues, TheDialogLeftUneditedKeepsTheStoredValuesWhole) {
    const int index = qdbWithCode("DIN_EN1992");
    const int inches = qvx_unit_fromText("in", 9999);
    for (const double stored : {0.0254, 0.03, 0.0123456789}) {
        SCOPED_TRACE(stored);
        ASSERT_EQ(qvx_var_putValue(index, Dialog::getScopeDesiNumber(), "COVER", "", stored, inches), 0);
        Dialog dialog(nullptr, index, "DIN_EN1992", "", 49, {});
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        const auto value = coverAfterOk(dialog, index);
        ASSERT_TRUE(value);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*value), std::bit_cast<std::uint64_t>(stored)) << *value - stored;
    }
}

// A value typed in the dialog is stored as the double nearest what was typed, in metres: 31 mm is 0.031 m, where
// the single precision of the list made it 0.030999999493360519 m, which other readers of the QDB show as such.
TEST_F(BoxedValues, ATypedValueIsStoredAsTheNearestDoubleOfWhatWasTyped) {
    const int index = qdbWithCode("DIN_EN1992");
    const int millimetres = 16;
    for (const char* typed : {"31", "12.3457", "0.1", "25.4", "-7.919"}) {
        SCOPED_TRACE(typed);
        ASSERT_EQ(qvx_var_putValue(index, Dialog::getScopeDesiNumber(), "COVER", "", 0.03, millimetres), 0);
        Dialog dialog(nullptr, index, "DIN_EN1992", "", 49, {});
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVX_H_TableWidget* table = designTable(dialog);
        int row = -1;
        for (int at = 0; at < table->rowCount(); ++at)
            if (table->item(at, 1)->text().contains("COVER", Qt::CaseInsensitive))
                row = at;
        ASSERT_GE(row, 0);
        table->setCurrentCell(row, 2);
        table->editItem(table->item(row, 2));
        QLineEdit* editor = table->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        const auto value = coverAfterOk(dialog, index);
        ASSERT_TRUE(value);
        const double nearest = std::strtod((std::string(typed) + "e-3").c_str(), nullptr);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*value), std::bit_cast<std::uint64_t>(nearest)) << *value;
    }
}

TEST_F(BoxedValues, TheDialogEditsAnActiveValueAndRestoresTheDefault) {
    const int index = qdbWithCode("DIN_EN1992");
    Dialog dialog(nullptr, index, "DIN_EN1992", "", 49, {});
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(qvx::testing::active(&dialog));
    QVX_H_TableWidget* table = designTable(dialog);
    const int row = rowOf(*table, "EN1992-1-1_ALPHA_CC");
    ASSERT_GE(row, 0);
    EXPECT_EQ(table->item(row, 2)->text().toDouble(), 0.9);
    EXPECT_FALSE(table->item(row, 2)->flags() & Qt::ItemIsEditable);

    auto* check = static_cast<QVX_H_TwSimpleCheckBoxItem*>(table->item(row, 0));
    check->setCheckState(Qt::Checked);
    EXPECT_TRUE(table->item(row, 2)->flags() & Qt::ItemIsEditable);
    table->setCurrentCell(row, 2);
    table->editItem(table->item(row, 2));
    QLineEdit* editor = table->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "1.0");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(static_cast<QVX_H_TwSimpleLineEditItem*>(table->item(row, 2))->getVal(), 1.0);

    QDir().mkpath(QStringLiteral(QVX_SCREENSHOT_DIR));
    dialog.grab().save(QStringLiteral(QVX_SCREENSHOT_DIR "/boxed-values-dialog.png"));
    QTest::mouseClick(dialog.findChild<QPushButton*>("Button Ok"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    std::vector<Variable> edited;
    const int count = dialog.getVariables(edited);
    EXPECT_EQ(count, static_cast<int>(edited.size()));
    Dialog::writeToVadoro(index, edited);
    std::vector<Variable> stored;
    ASSERT_TRUE(Dialog::getVariables(index, stored));
    EXPECT_TRUE(find(stored, "EC2_ALPHA_CC")->active);
    EXPECT_FLOAT_EQ(find(stored, "EC2_ALPHA_CC")->value, 1.0f);

    // The design routines of that database see the stored value in place of the national file's 0.9.
    qvx_dlib_ini_switch(index);
    float value = 0;
    EXPECT_GE(qvx_dlib_boxed_value("DESIGN", "EN1992-1-1_ALPHA_CC", &value), 1000);
    EXPECT_FLOAT_EQ(value, 1.0f);
    Dialog::writeToVadoro(index, {});
    EXPECT_LT(qvx_dlib_boxed_value("DESIGN", "EN1992-1-1_ALPHA_CC", &value), 1000);
    EXPECT_FLOAT_EQ(value, 0.9f);

    check->setCheckState(Qt::Unchecked);
    EXPECT_EQ(table->item(row, 2)->text().toDouble(), 0.9);
}

// A value typed as -99999 in the database's units is the store's mark of a value left undefined, which would
// read back as no value: OK then names the variable, shows its cell and keeps the dialog open, so nothing typed is
// lost. In millimetres it is a length of its own, and OK takes it, unless it is -99999 m there.
TEST_F(BoxedValues, OkRefusesATypedValueThatMarksAnUndefinedOne) {
    const int index = qdbWithCode("DIN_EN1992");
    const struct {
        int tab;
        const char* key;
        const char* typed;
        bool refused;
    } cases[] = {{0, "GAMMA_PARTIAL", "-99999", true},
                 {2, "COMB_K", "-99999.0", true},
                 {0, "COVER", "-99999", false},
                 {0, "GAMMA_PARTIAL", "-99998", false},
                 {0, "GAMMA_PARTIAL", "-9.9999e4", true},
                 {0, "COVER", "-9.9999e7", true}};
    for (const auto& [tab, key, typed, refused] : cases) {
        SCOPED_TRACE(testing::Message() << key << " " << typed);
        Dialog dialog(nullptr, index, "DIN_EN1992", "", 49, {});
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(qvx::testing::active(&dialog));
        auto* tabs = dialog.findChild<QTabWidget*>();
        tabs->setCurrentIndex(tab);
        auto* table = qobject_cast<QVX_H_TableWidget*>(tabs->widget(tab));
        const int row = rowOf(*table, key);
        ASSERT_GE(row, 0);
        static_cast<QVX_H_TwSimpleCheckBoxItem*>(table->item(row, 0))->setCheckState(Qt::Checked);
        table->setCurrentCell(row, 2);
        QTest::keyClick(table, Qt::Key_F2);
        QLineEdit* editor = table->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        tabs->setCurrentIndex(1);

        const ShownBoxes boxes;
        QTest::mouseClick(dialog.findChild<QPushButton*>("Button Ok"), Qt::LeftButton);
        EXPECT_EQ(dialog.isVisible(), refused);
        EXPECT_EQ(boxes.texts.size(), refused ? 1 : 0);
        if (refused) {
            EXPECT_TRUE(boxes.texts.value(0).contains(key)) << boxes.texts.value(0).toStdString();
            EXPECT_EQ(tabs->currentIndex(), tab);
            EXPECT_EQ(table->currentRow(), row);
            continue;
        }
        std::vector<Variable> edited;
        dialog.getVariables(edited);
        ASSERT_TRUE(Dialog::writeToVadoro(index, edited));
    }
}

// Opened while another program holds the file locked, the dialog could not read which values are the QDB's own: it
// says so, and its OK is off, so that a caller storing the list after OK cannot remove the values it never read.
TEST_F(BoxedValues, ADialogThatCannotReadTheQdbSaysSoAndCannotBeAccepted) {
    const int index = qdbWithCode("DIN_EN1992");
    storeActive(index, {"EC0_PSI0", "COMB_K"}, 0.5f);
    ASSERT_EQ(qvx_qdb_flush(index), 0);

    std::optional<Dialog> dialog;
    {
        const qvx::q::testkit::HeldLock lock(qvx_qdb_getname(index));
        ASSERT_EQ(lock.failure(), "");
        dialog.emplace(nullptr, index, "DIN_EN1992", "", 49, std::vector<Variable>());
    }
    dialog->show();
    QApplication::setActiveWindow(&*dialog);
    ASSERT_TRUE(qvx::testing::active(&*dialog));
    QTest::mouseClick(dialog->findChild<QPushButton*>("Button Ok"), Qt::LeftButton);
    QTest::keyClick(&*dialog, Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    // What a caller does after OK, which it must not reach here.
    if (dialog->result() == QDialog::Accepted) {
        std::vector<Variable> edited;
        dialog->getVariables(edited);
        Dialog::writeToVadoro(index, edited);
    }
    QTest::keyClick(&*dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);

    std::vector<Variable> stored;
    ASSERT_TRUE(Dialog::getVariables(index, stored));
    EXPECT_TRUE(find(stored, "EC0_PSI0")->active);
    EXPECT_FLOAT_EQ(find(stored, "EC0_PSI0")->value, 0.5f);
    EXPECT_TRUE(find(stored, "COMB_K")->active);

    EXPECT_TRUE(dialog->readFailed());
    const QLabel* said = dialog->findChild<QLabel*>("LBLERROR");
    ASSERT_NE(said, nullptr);
    EXPECT_TRUE(said->text().startsWith("The boxed values could not be read")) << said->text().toStdString();

    // With nothing to read (no QDB) the dialog shows the files' values and takes OK.
    Dialog unbound(nullptr, -99999, "DIN_EN1992", "", 49, {});
    EXPECT_FALSE(unbound.readFailed());
    EXPECT_EQ(unbound.findChild<QLabel*>("LBLERROR"), nullptr);
}

// A design routine asking for a value whose box cannot be read (another program holds the file locked) is told of
// a failure, which no caller can take for a value the QDB does not have, and the messages say so.
TEST_F(BoxedValues, ADesignValueWhoseBoxCannotBeReadAnswersAFailureNeverNone) {
    const int index = qdbWithCode("DIN_EN1992");
    storeActive(index, {"EC2_ALPHA_CC"}, 1.0f);
    ASSERT_EQ(qvx_qdb_flush(index), 0);
    qvx_dlib_ini_switch(index);
    float value = 0;
    ASSERT_GE(qvx_dlib_boxed_value("DESIGN", "EN1992-1-1_ALPHA_CC", &value), 1000);
    ASSERT_EQ(qvx_dlib_boxed_value("DESIGN", "NO_SUCH_KEY", &value), -1);

    std::vector<qvx::q::Message> said;
    const qvx::q::MessageSink kept =
        qvx::q::set_message_sink([&](const qvx::q::Message& message) { said.push_back(message); });
    ASSERT_EQ(qvx_qdb_flush(index), 0);
    {
        const qvx::q::testkit::HeldLock lock(qvx_qdb_getname(index));
        ASSERT_EQ(lock.failure(), "");
        value = 0;
        // -1 is the INI's "none" (a key that is not there, in a section that is missing).
        EXPECT_EQ(qvx_dlib_boxed_value("DESIGN", "EN1992-1-1_ALPHA_CC", &value), -4);
        EXPECT_EQ(value, 0.0f) << "a failure is given no value, the INI's as little as any";
        EXPECT_EQ(qvx_dlib_boxed_value("DESIGN", "NO_SUCH_KEY", &value), -4);
    }
    qvx::q::set_message_sink(kept);
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.front().kind, qvx::q::MessageKind::error);
    EXPECT_NE(said.front().text.find("boxed values"), std::string::npos) << said.front().text;
    EXPECT_GE(qvx_dlib_boxed_value("DESIGN", "EN1992-1-1_ALPHA_CC", &value), 1000) << "read again once it went";
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(BoxedValues, AGivenListIsShownAsItIsAndReadBackByType) {
    const std::vector<Variable> given = {
        Variable("C1", "C1", 3, 3, 0, "", "comb", true, Variable::Combinations),
        Variable("D1", "D1", 1, 2, 0, "", "design", false, Variable::Design),
        Variable("D1", "D1", 5, 5, 0, "", "loading twin", false, Variable::Loading),
    };
    Dialog dialog(nullptr, -99999, "DIN_EN1992", "", 49, given);
    std::vector<Variable> read;
    EXPECT_EQ(dialog.getVariables(read), 3);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].type, Variable::Design);
    EXPECT_EQ(read[1].comment, "loading twin");
    EXPECT_EQ(read[2].name, "C1");
    EXPECT_TRUE(read[2].active);
    EXPECT_FLOAT_EQ(read[0].defaultValue, 2.0f);
    EXPECT_EQ(dialog.getVariables(read), 6) << "appends";
}

}  // namespace

// The list written while another program holds the file locked: the writing says it failed, the values stored
// before stay, and the list is written whole once the file is free.
TEST_F(BoxedValues, WritingThatCannotBeDoneSaysSo) {
    const int index = qdbWithCode("DIN_EN1992");
    storeActive(index, {"EC0_PSI0"}, 0.5f);
    std::vector<Variable> vars;
    ASSERT_TRUE(Dialog::getVariables(index, vars));
    for (Variable& record : vars)
        if (record.name == "COMB_K") {
            record.active = true;
            record.value = 2.0f;
        }
    ASSERT_EQ(qvx_qdb_flush(index), 0);
    {
        const qvx::q::testkit::HeldLock lock(qvx_qdb_getname(index));
        ASSERT_EQ(lock.failure(), "");
        EXPECT_FALSE(Dialog::writeToVadoro(index, vars));
    }
    std::vector<Variable> kept;
    ASSERT_TRUE(Dialog::getVariables(index, kept));
    EXPECT_TRUE(find(kept, "EC0_PSI0")->active);
    EXPECT_FALSE(find(kept, "COMB_K")->active);
    EXPECT_TRUE(Dialog::writeToVadoro(index, vars));
    std::vector<Variable> written;
    ASSERT_TRUE(Dialog::getVariables(index, written));
    EXPECT_TRUE(find(written, "EC0_PSI0")->active);
    ASSERT_TRUE(find(written, "COMB_K")->active);
    EXPECT_FLOAT_EQ(find(written, "COMB_K")->value, 2.0f);
}

// A caller may hand the dialog a list of its own. A record it holds that the QDB would not give back as written
// makes the writing say it failed, as a file that cannot be written does, and the values stored before stay.
TEST_F(BoxedValues, WritingARecordTheQdbCannotKeepSaysSo) {
    const int index = qdbWithCode("DIN_EN1992");
    storeActive(index, {"EC0_PSI0"}, 0.5f);
    const struct {
        const char* name;
        float value;
    } records[] = {
        {"SEVENTEEN_CHARS_A", 1.0f}, {"\xC3\x84_FACTOR_ABCDEFG", 1.0f},  // 16 letters in 17 bytes
        {"#MARKED", 1.0f},           {"", 1.0f},
        {"   ", 1.0f},               {"EC2_ALPHA_CC", std::nanf("")},
        {"EC2_ALPHA_CC", -INFINITY}, {"EC2_ALPHA_CC", -99999.0f},
        // the stored EC0_PSI0 again, in other case or with trailing blanks: one of the two values would be lost
        {"ec0_psi0", 1.0f},          {"EC0_PSI0  ", 3.0f},
    };
    for (const auto& [name, value] : records) {
        SCOPED_TRACE(testing::Message() << name << " " << value);
        std::vector<Variable> vars;
        ASSERT_TRUE(Dialog::getVariables(index, vars));
        const auto comb = std::ranges::find(vars, Variable("COMB_K"));
        ASSERT_NE(comb, vars.end());
        comb->active = true;
        comb->value = 2.0f;
        vars.emplace_back(name, name, value, 1.0f, 0, "", "", true, Variable::Design);
        EXPECT_FALSE(Dialog::writeToVadoro(index, vars));

        std::vector<Variable> kept;
        ASSERT_TRUE(Dialog::getVariables(index, kept));
        EXPECT_TRUE(find(kept, "EC0_PSI0")->active);
        EXPECT_FLOAT_EQ(find(kept, "EC0_PSI0")->value, 0.5f);
        EXPECT_FALSE(find(kept, "COMB_K")->active);
    }
}

// The list written onto a disk that fills partway: the writing says it failed and takes back what it wrote, so that
// the values stored before are still there when the file is flushed later.
TEST_F(BoxedValues, WritingThatFailsPartwayKeepsTheValuesStoredBefore) {
    // The two scopes are emptied and filled in the store, and the variables record is written once.
    const int index = qdbWithCode("DIN_EN1992", "partway.qdb");
    storeActive(index, {"EC0_PSI0", "COMB_K"}, 0.5f);
    ASSERT_EQ(qvx_qdb_flush(index), 0);
    std::vector<Variable> vars;
    ASSERT_TRUE(Dialog::getVariables(index, vars));
    for (Variable& record : vars)
        if (record.active)
            record.value = 2.0f;
    {
        const qvx::q::testkit::InjectedFaults full(*qvx::q::databases().find(index),
                                                   {.writes_before_failure = 0, .write_failures = 1});
        EXPECT_FALSE(Dialog::writeToVadoro(index, vars));
    }
    ASSERT_EQ(qvx_qdb_flush(index), 0);
    std::vector<Variable> kept;
    ASSERT_TRUE(Dialog::getVariables(index, kept));
    for (const char* name : {"EC0_PSI0", "COMB_K"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(find(kept, name)->active);
        EXPECT_FLOAT_EQ(find(kept, name)->value, 0.5f);
    }
}

// A QDB whose variables record was damaged, cut short or overwritten by another layout: the boxed values it kept
// are neither shown nor answered as though it kept none.
TEST_F(BoxedValues, ADamagedRecordOfTheBoxesIsNeverTakenForNone) {
    const struct {
        const char* damage;
        std::function<void(Records&)> apply;
    } damages[] = {
        {"cut short", [](Records& records) { records[0].resize(records[0].size() / 2); }},
        {"of another layout", [](Records& records) { records[0][0] = 7; }},
    };
    for (const auto& [damage, apply] : damages) {
        SCOPED_TRACE(damage);
        const int index = qdbWithCode("DIN_EN1992", QString(damage) + ".qdb");
        storeActive(index, {"EC0_PSI0", "COMB_K", "EC2_ALPHA_CC"}, 0.5f);
        Records records = get(index, 0, 100);
        ASSERT_EQ(records.size(), 1u);
        apply(records);
        put(index, 0, 100, records);

        Dialog dialog(nullptr, index, "DIN_EN1992", "", 49, std::vector<Variable>());
        EXPECT_TRUE(dialog.readFailed());
        EXPECT_FALSE(dialog.findChild<QPushButton*>("Button Ok")->isEnabled());
        qvx_dlib_ini_switch(index);
        float value = 0;
        EXPECT_EQ(qvx_dlib_boxed_value("DESIGN", "EN1992-1-1_ALPHA_CC", &value), -4);
    }
}

// "DESI" holds the design and loading values, "COMB" the combination values, and the design routines read each
// variable from its own scope only: a value another program left under the same name in the other scope is none of
// the variable's own, so the list shows it off with its file default, and OK does not move it into its scope.
TEST_F(BoxedValues, AValueInTheOtherScopeIsNotTheVariablesOwn) {
    write("SCOPES.ini",
          "[DESIGN]\n"
          "D_ONLY=8;0;design\n"
          "[LOADING]\n"
          "L_ONLY=7;0;loading\n"
          "[COMBINATIONS]\n"
          "C_ONLY=9;0;combination\n");
    const int index = qdbWithCode("SCOPES");
    ASSERT_EQ(qvx_var_putValue(index, Dialog::getScopeCombNumber(), "D_ONLY", "", 555.0, 0), 0);
    ASSERT_EQ(qvx_var_putValue(index, Dialog::getScopeCombNumber(), "l_only", "", 444.0, 0), 0);
    ASSERT_EQ(qvx_var_putValue(index, Dialog::getScopeDesiNumber(), "C_ONLY", "", 666.0, 0), 0);
    std::vector<Variable> vars;
    ASSERT_TRUE(Dialog::getVariables(index, vars));
    qvx_dlib_ini_switch(index);
    const std::pair<const char*, const char*> offered[] = {
        {"D_ONLY", "DESIGN"}, {"L_ONLY", "LOADING"}, {"C_ONLY", "COMBINATIONS"}};
    for (const auto& [name, section] : offered) {
        SCOPED_TRACE(name);
        const Variable* record = find(vars, name);
        ASSERT_NE(record, nullptr);
        float used = 0;
        EXPECT_EQ(qvx_dlib_boxed_value(section, name, &used), 1);
        EXPECT_FALSE(record->active);
        EXPECT_FLOAT_EQ(record->value, used);
    }
}

// A name the files give both a design or loading value and a combination value names two variables, one in each
// scope, as the design routines read them: the list shows each with its own stored value, and OK keeps both.
TEST_F(BoxedValues, ANameInBothScopesKeepsAValueInEach) {
    write("TWICE.ini",
          "[DESIGN]\n"
          "SHARED=8;0;design\n"
          "[COMBINATIONS]\n"
          "SHARED=9;0;combination\n");
    const int index = qdbWithCode("TWICE");
    const std::pair<int, double> stored[] = {{Dialog::getScopeDesiNumber(), 555.0},
                                             {Dialog::getScopeCombNumber(), 444.0}};
    for (const auto& [scope, value] : stored)
        ASSERT_EQ(qvx_var_putValue(index, scope, "SHARED", "", value, 0), 0);
    std::vector<Variable> vars;
    ASSERT_TRUE(Dialog::getVariables(index, vars));
    const auto typed = [&](Variable::VariablesType type) {
        const auto record = std::ranges::find_if(
            vars, [&](const Variable& each) { return each.name == "SHARED" && each.type == type; });
        return record == vars.end() ? nullptr : &*record;
    };
    for (const auto& [type, value] :
         {std::pair{Variable::Design, 555.0f}, std::pair{Variable::Combinations, 444.0f}}) {
        SCOPED_TRACE(static_cast<int>(type));
        const Variable* record = typed(type);
        ASSERT_NE(record, nullptr);
        EXPECT_TRUE(record->active);
        EXPECT_FLOAT_EQ(record->value, value);
    }
    ASSERT_TRUE(Dialog::writeToVadoro(index, vars));
    qvx_var_attach(index);
    for (const auto& [scope, value] : stored) {
        double read = 0;
        int unit = 0;
        ASSERT_EQ(qvx_var_getValue(scope, "SHARED", 0, &read, &unit), 0) << scope;
        EXPECT_DOUBLE_EQ(read, value) << scope;
    }
}

// The note beside OK is one line long; with a large font it is wider than the screen, and the dialog, which
// cannot be made narrower than its note, put OK and Cancel beyond the screen's edge. The note scrolls instead.
TEST_F(BoxedValues, TheDialogKeepsOkAndCancelOnTheScreenWithALargeFont) {
    const QFont before = QApplication::font();
    for (const int pixels : {13, 40}) {
        SCOPED_TRACE(pixels);
        QFont large = before;
        large.setPixelSize(pixels);
        QApplication::setFont(large);
        Dialog dialog(nullptr, -99999, "DIN_EN1992", "", 49, {Variable("D1", "D1", 1, 2, 0, "", "", false, Variable::Design)});
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const QRect screen = dialog.screen()->availableGeometry();
        EXPECT_LE(dialog.frameGeometry().width(), screen.width());
        for (const char* name : {"Button Ok", "Button Cancel"}) {
            SCOPED_TRACE(name);
            const auto* button = dialog.findChild<QPushButton*>(name);
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(screen.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())));
        }
    }
    QApplication::setFont(before);
}

// Every text the dialog shows reads German with the library's German catalogue, also the messages that say why
// it cannot take the values; so do the columns of the variables table beside it.
TEST(BoxedValuesDialogTexts, AreGermanWithTheGermanCatalogue) {
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral(QVX_RUN_DIR "/languages/de/qvx_h_dll.qm")));
    QCoreApplication::installTranslator(&german);
    const struct {
        const char* context;
        const char* text;
    } texts[] = {
        {"QVX_H_BoxedValuesDialog", "Boxed values"},
        {"QVX_H_BoxedValuesDialog",
         "The boxed values could not be read: another program may be using the file, or it is damaged. Nothing is "
         "changed."},
        {"QVX_H_BoxedValuesDialog",
         "The value %1 of %2 marks a value left undefined and cannot be kept. Please enter another value, or switch "
         "the variable off."},
        {"VariablesTable", "Value"},
        {"QVX_H_VariablesWidget", "Value"},
        {"QVX_H_VariablesWidget", "Unit"},
        {"QVX_H_VariablesWidget", "Comment"},
    };
    for (const auto& [context, text] : texts) {
        SCOPED_TRACE(text);
        EXPECT_NE(QCoreApplication::translate(context, text), QString::fromUtf8(text));
    }
    QCoreApplication::removeTranslator(&german);
}

// What the value field says when it refuses a typed value reads German as well: every message of the checks,
// for a list of two values typed with its multiplier and braces, and for a variable name.
TEST(BoxedValuesDialogTexts, TheMessagesOfTypedInputAreGermanWithTheGermanCatalogue) {
    StructLineEditErrorValues err;
    err.valueIndex = 2;
    err.count = 3;
    err.expectedCount = 2;
    StructLineEditMultiInput multi;
    const auto message = [&](int code, int kind) {
        return qvx::h::lineErrorMessage(code, err, "x", kind, 1, 9, multi, nullptr);
    };
    std::vector<std::pair<int, int>> shown;
    for (int code = -20; code <= 30; ++code) {
        for (const int kind : {-3, 0, -15}) {
            if (code != 1 && !message(code, kind).isEmpty()) {
                shown.emplace_back(code, kind);
            }
        }
    }
    ASSERT_GT(shown.size(), 80u);
    std::vector<QString> english;
    for (const auto& [code, kind] : shown) {
        english.push_back(message(code, kind));
    }
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral(QVX_RUN_DIR "/languages/de/qvx_h_dll.qm")));
    QCoreApplication::installTranslator(&german);
    for (std::size_t at = 0; at < shown.size(); ++at) {
        SCOPED_TRACE(english[at].toStdString());
        const QString translated = message(shown[at].first, shown[at].second);
        // The part after the input's own line, which names the input in either language.
        EXPECT_NE(translated.section('\n', 1), english[at].section('\n', 1));
    }
    QCoreApplication::removeTranslator(&german);
}

