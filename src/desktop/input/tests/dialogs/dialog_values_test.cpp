#include "qvx/h/dialog_values.h"

#include <gtest/gtest.h>
#include <modal_answer.h>

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>
#include <cmath>
#include <cstdlib>
#include <string>
#include <limits>

#include "qvx/h/combo_default.h"
#include "qvx/h/line_edit.h"
#include "qvx/h/project_dialog.h"
#include "qvx/h/project_file.h"
#include "qvx/h/radio_button_group.h"
#include "qvx/qt/check_box.h"
#include "qvx/qt/group_box.h"
#include "qvx/qt/labeled_widget_group.h"
#include "qvx/qt/radio_button.h"
#include "qvx/units/c_face.h"

namespace {

/// A value field from 0 to 10 that starts empty.
StructBoxedEdit factorField() {
    StructBoxedEdit factor;
    factor.strcLe.val = qvx::h::blank;
    factor.strcLe.bitctrl = 0;
    factor.strcLe.minVal = 0;
    factor.strcLe.maxVal = 10;
    return factor;
}

/// A choice of self weight (id 3) or a factor typed into `factor` (id 7).
QVX_H_RadioButtonGroup::Elements loadChoice(StructBoxedEdit& factor) {
    return {{0, 3, "Self weight", "", nullptr, false}, {0, 7, "Factor", "", &factor, false}};
}

constexpr int text_kind = -15;

StrLineEdit textRecord(double shortest, double longest) {
    StrLineEdit rec;
    rec.kind = text_kind;
    rec.minVal = shortest;
    rec.maxVal = longest;
    return rec;
}

struct Page {
    QVX_H_ProjectFile project{"Dialog Test", "1"};
    QVX_H_ProjectDialogPage page =
        project.newGroup("G", 0, 0).newTask("T", "x::y", 0, 0).getDialog("D").getDialogPage("P");
};

TEST(DialogValues, NameEntriesAfterNamedWidgetsElseAfterTheKey) {
    QWidget named;
    named.setObjectName("span");
    QWidget unnamed;
    unnamed.setObjectName("unnamed_12");
    QWidget blank;
    const std::tuple<QWidget*, const char*, bool, int, const char*> cases[] = {
        {&named, "key", true, -1, "span"},     {&named, "key", false, -1, "key_span"},
        {&named, "", false, 3, "span"},        {&unnamed, "key", true, -1, "key"},
        {&unnamed, "key", true, 2, "key_2"},   {&blank, "key", true, 5, "key_5"},
        {&blank, "", true, 5, ""},             {nullptr, "key", true, -1, "key"},
        {&blank, "load%1", true, 2, "load%1_2"},
    };
    for (const auto& [widget, key, use_name, index, entry] : cases)
        EXPECT_EQ(qvx_h_entry(widget, key, use_name, index), entry) << key << index;
}

TEST(DialogValues, StoreAndRestoreWidgetsThroughAPage) {
    Page page;
    QWidget window;
    const StrLineEdit rec = textRecord(0, 20);
    auto* field = new QVX_H_LineEdit(&window, &rec, "title");
    auto* check = new QVX_QT_CheckBox("Tick", &window, "tick");
    field->setVal("Pier A");
    check->setChecked(true);
    for (QWidget* widget : {static_cast<QWidget*>(field), static_cast<QWidget*>(check)})
        qvx_h_writeXMLstring(&page.page, "key", widget);
    EXPECT_EQ(qvx_h_IsChanged(&page.page, "key", field), 0);
    field->setVal("Pier B");
    check->setChecked(false);
    EXPECT_EQ(qvx_h_IsChanged(&page.page, "key", field), 1);
    EXPECT_EQ(qvx_h_IsChanged(&page.page, "key", check), 1);
    qvx_h_readXMLstring(&page.page, "key", field);
    qvx_h_readXMLstring(&page.page, "key", check);
    EXPECT_EQ(field->text(), "Pier A");
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(qvx_h_IsChanged(QString(), field), 0) << "nothing stored, nothing changed";
    EXPECT_EQ(qvx_h_writeXMLstring(nullptr), "");
}

TEST(DialogValues, ReadOnlyWidgetsThatHoldAValue) {
    QWidget window;
    auto* label = new QLabel("text", &window);
    auto* box = new QVX_QT_GroupBox("Box", &window, "box");
    auto* slider = new QSlider(&window);
    slider->setObjectName("slider");
    EXPECT_EQ(qvx_h_writeXMLstring(label), "");
    EXPECT_TRUE(qvx_h_readXMLstring("x", label));
    EXPECT_TRUE(qvx_h_readXMLstring("x", box)) << "a group box is written, never read";
    EXPECT_FALSE(qvx_h_readXMLstring(QString(), label));
    QString warning;
    const qvx::testing::ModalAnswer warning_box([&](QWidget* modal) {
        warning = modal->findChild<QLabel*>("qt_msgbox_label")->text();
        modal->close();
    });
    EXPECT_FALSE(qvx_h_readXMLstring("x", slider));
    EXPECT_TRUE(warning.contains("ObjectName = slider")) << warning.toStdString();
    EXPECT_EQ(qvx_h_writeXMLstring(slider), "");
}

/// A group of `count` text fields named unnamed_<i>, each holding `value`.
struct FieldGroup {
    explicit FieldGroup(int count) : rec(textRecord(2, 4)) {
        QVX_QT_LabeledWidgetGroup::Rows rows(static_cast<std::size_t>(count));
        group = new QVX_QT_LabeledWidgetGroup("Fields", rows, &window);
        for (int i = 0; i < count; ++i) {
            auto* field = new QVX_H_LineEdit(group, &rec, QString("unnamed_%1").arg(i).toLatin1().constData());
            field->setVal("abc");
            group->setWidget(i, field);
            fields.push_back(field);
        }
        group->init();
    }
    QWidget window;
    StrLineEdit rec;
    QVX_QT_LabeledWidgetGroup* group;
    std::vector<QVX_H_LineEdit*> fields;
};

TEST(DialogValues, StoreGroupsByPositionAndMarkTheFirst31Changes) {
    Page page;
    FieldGroup fields(33);
    qvx_h_writeXMLstring(&page.page, "row", fields.group);
    EXPECT_EQ(page.page.getEntry("row_1", "none"), fields.fields[0]->writeXMLstring());
    EXPECT_EQ(page.page.getEntry("row_33", "none"), fields.fields[32]->writeXMLstring());
    for (QVX_H_LineEdit* field : fields.fields)
        field->setVal("xyz");
    EXPECT_EQ(qvx_h_IsChanged(&page.page, "row", fields.group), 0x7FFFFFFF) << "bit 31 is never set";
    qvx_h_readXMLstring(&page.page, "row", fields.group);
    EXPECT_EQ(fields.fields[32]->text(), "abc");
    EXPECT_EQ(qvx_h_IsChanged(&page.page, "row", static_cast<QWidget*>(fields.group)), 0);
}

TEST(DialogValues, CheckAGroupUpToItsFirstInvalidField) {
    FieldGroup fields(3);
    fields.window.show();
    QApplication::setActiveWindow(&fields.window);
    EXPECT_TRUE(qvx_h_checkVals(fields.group));
    fields.fields[1]->setVal("a");
    fields.fields[2]->setVal("b");
    EXPECT_FALSE(qvx_h_checkVals(fields.group));
    EXPECT_TRUE(fields.fields[1]->hasFocus());
    EXPECT_FALSE(qvx_h_checkVals(fields.fields[2]));
    EXPECT_TRUE(qvx_h_checkVals(static_cast<QWidget*>(nullptr)));
}

// A choice whose value field holds input the field refuses is not valid input, whichever way the field was left.
TEST(DialogValues, CheckTheValueFieldOfTheChosenButton) {
    StructBoxedEdit factor = factorField();
    const QVX_H_RadioButtonGroup::Elements elements = loadChoice(factor);
    QWidget window;
    auto* group = new QVX_H_RadioButtonGroup("Load", elements, &window, "load");
    window.show();
    QApplication::setActiveWindow(&window);
    QVX_H_LineEdit* field = group->getLineEditId(7)->lineEdit();
    const auto choose_and_type = [&](int id, const char* typed) {
        QTest::mouseClick(group->getRadioButtonId(id), Qt::LeftButton, {}, QPoint(5, 5));
        if (!group->getLineEditId(id))
            return;
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Tab);
    };
    struct Row {
        int id;
        const char* typed;
        bool valid;
    };
    const Row rows[] = {{7, "12", false}, {7, "-1", false}, {7, "2.5", true}, {3, "", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        choose_and_type(row.id, row.typed);
        EXPECT_EQ(qvx_h_checkVals(group), row.valid);
        if (!row.valid) {
            EXPECT_TRUE(field->hasFocus());
        }
    }
    choose_and_type(7, "12");
    QTest::mouseClick(group->getRadioButtonId(3), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(qvx_h_checkVals(group)) << "the field of a button not chosen is not in use";
}

// A keyboard user chooses with the arrows, goes on with Tab into the field of the chosen button and types there;
// the check then asks that field. The dialog's buttons follow the group.
TEST(DialogValues, CheckAChoiceMadeAndTypedByKeysOnly) {
    StructBoxedEdit factor = factorField();
    const QVX_H_RadioButtonGroup::Elements elements = loadChoice(factor);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* group = new QVX_H_RadioButtonGroup("Load", elements, &window, "load");
    layout->addWidget(group);
    layout->addWidget(new QPushButton("OK", &window));
    window.show();
    QApplication::setActiveWindow(&window);
    group->getRadioButtonId(3)->setFocus();
    const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    press(Qt::Key_Down);
    EXPECT_EQ(group->selectedButtonId(), 7);
    press(Qt::Key_Tab);
    QVX_H_LineEdit* field = group->getLineEditId(7)->lineEdit();
    ASSERT_TRUE(field->hasFocus());
    QTest::keyClicks(field, "12");
    press(Qt::Key_Tab);
    EXPECT_FALSE(qvx_h_checkVals(group));
    EXPECT_TRUE(field->hasFocus());
}

// A number typed while the limits were other is checked against the limits the field has when the dialog checks
// it, in a plain field, the value field of a choice and a value combo; a number refused before stays refused.
TEST(DialogValues, CheckATypedNumberAgainstLimitsChangedSince) {
    enum class Holder { field, choice, combo };
    struct Row {
        const char* typed;
        double lower, upper;
        bool valid;
    };
    const Row rows[] = {{"8", 0, 5, false}, {"8", 9, 20, false}, {"8", 0, 20, true}, {"12", 0, 5, false}};
    for (const Holder holder : {Holder::field, Holder::choice, Holder::combo}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::to_string(int(holder)) + ": " + row.typed + " in " + std::to_string(row.lower) +
                         " to " + std::to_string(row.upper));
            StructBoxedEdit factor = factorField();
            QWidget window;
            QWidget* checked = nullptr;
            QVX_H_LineEdit* field = nullptr;
            if (holder == Holder::choice) {
                auto* group = new QVX_H_RadioButtonGroup(
                    "Load", QVX_H_RadioButtonGroup::Elements{{0, 7, "Factor", "", &factor, false}}, &window, "load");
                checked = group;
                field = group->getLineEditId(7)->lineEdit();
            } else if (holder == Holder::combo) {
                auto* combo = new QVX_H_ComboDefault(&window, "factor", &factor.strcLe, QString(), "(default)(2.5)");
                checked = combo;
                field = dynamic_cast<QVX_H_LineEdit*>(combo->lineEdit());
            } else {
                field = new QVX_H_LineEdit(&window, &factor.strcLe, "factor");
                checked = field;
            }
            ASSERT_NE(field, nullptr);
            window.show();
            QApplication::setActiveWindow(&window);
            field->setFocus();
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, row.typed);
            QTest::keyClick(field, Qt::Key_Tab);
            const bool typed_valid = QString(row.typed).toDouble() <= 10;
            ASSERT_EQ(qvx_h_checkVals(checked), typed_valid);
            field->setMinMax(row.lower, row.upper);
            EXPECT_EQ(qvx_h_checkVals(checked), row.valid);
            if (!row.valid) {
                EXPECT_TRUE(field->hasFocus());
            }
        }
    }
}

TEST(DialogValues, WriteNumbersInTheirDimension) {
    const std::tuple<double, int, int, const char*> cases[] = {
        {123, -3, -1, "123.00"},      {123, -3, 3, "123.000"},   {12345, -10, 4, "1.2345e+04"},
        {123, -3, 102, "1.23e+02"},   {2.5, 0, -1, "3"},         {-2.5, 0, -1, "-3"},
        {-0.4, 0, -1, "0"},           {-99999, -3, 2, ""},       {-99999, 1001, -1, ""},
        {0.1, -1, -1, "0.1"},         {1234567, -9, -1, "1.23457e+06"},
    };
    for (const auto& [value, dimension, precision, text] : cases)
        EXPECT_EQ(qvx_h_getDimStringFromVal(value, dimension, precision), text) << value << " " << dimension;
    const double factor = qvx_get_unitd(1001, 1);
    EXPECT_EQ(qvx_h_getDimStringFromVal(2 * factor, 1001, 1), "2.0");

    // The standard unit set shows thermal expansion factors in exponent form with three decimals.
    constexpr int thermal_expansion = 1083;
    ASSERT_EQ(qvx_get_unitset(), 0);
    ASSERT_EQ(qvx_get_unit_decimals(thermal_expansion, 1), 103);
    const double per_kelvin = qvx_get_unitd(thermal_expansion, 1);
    EXPECT_EQ(qvx_h_getDimStringFromVal(1.2e-5 * per_kelvin, thermal_expansion, -1), "1.200e-05");
    EXPECT_EQ(qvx_h_getDimStringFromVal(1.2e-5 * per_kelvin, thermal_expansion, 6), "0.000012");
}

// A value converted into the shown unit is rounded as the decimal it was written as: 0.0215 m is
// 21.499999999999996 mm, shown as 22 mm.
TEST(DialogValues, RoundConvertedHalvesAsTheyWereWritten) {
    const int millimetres = qvx_unit_fromText("mm", 9999);
    ASSERT_GT(millimetres, 0);
    ASSERT_DOUBLE_EQ(qvx_get_unitd(millimetres, 1), 0.001);
    const std::tuple<double, int, int, const char*> cases[] = {
        {0.0215, millimetres, 0, "22"},   {1.0005, millimetres, 0, "1001"}, {-0.0215, millimetres, 0, "-22"},
        {0.12345, millimetres, 1, "123.5"}, {0.0215, -3, 3, "0.022"},       {1.005, -3, -1, "1.01"},
        {2.675, -3, 2, "2.68"},           {-0.0004, -3, 3, "-0.000"},       {1.5, 0, -1, "2"},
        // In exponent form as well (python3 decimal): 0.0001235 m is 0.12349999999999998 mm.
        {0.0001235, millimetres, 102, "1.24e-01"}, {-0.0003335, millimetres, 102, "-3.34e-01"},
        {1.2345e-5, -10, 3, "1.235e-05"},          {9.9995, -10, 3, "1.000e+01"},
        {0.00999995, millimetres, 104, "1.0000e+01"},
        {2.209278197011613e-309, -10, 3, "2.209e-309"}, {-1.7976931348623157e308, -10, 2, "-1.80e+308"},
    };
    for (const auto& [value, dimension, precision, text] : cases)
        EXPECT_EQ(qvx_h_getDimStringFromVal(value, dimension, precision), QString(text)) << value << " " << dimension;
}

// An angle stored from the exact degree (mpmath) shows its half rounded up, though the unit table's degree is
// 0.01745329252 and the quotient by it lies just below; typed in degrees it shows as typed.
TEST(DialogValues, RoundAnglesStoredFromTheExactDegreeAsMeant) {
    const int degrees = qvx_unit_fromText("\u00b0", 9999);
    ASSERT_DOUBLE_EQ(qvx_get_unitd(degrees, 1), 0.01745329252);
    const std::tuple<double, int, const char*> cases[] = {
        {0.13089969389957473, 0, "8"},             // 7.5°
        {2.1546962280495996, 2, "123.46"},         // 123.455°
        {-1.5699236621688994, 1, "-90.0"},         // -89.95°
        {2.1546962280495996, 104, "1.2346e+02"},  // 123.455° in exponent form
        {0.13089794857032272, 0, "7"},             // 7.4999°
    };
    for (const auto& [value, precision, text] : cases)
        EXPECT_EQ(qvx_h_getDimStringFromVal(value, degrees, precision), QString(text)) << value << " " << precision;
    EXPECT_EQ(qvx_h_getDimStringFromVal(qvx_h_getDimValFromString("7.4999", degrees), degrees, 4), "7.4999");
}

TEST(DialogValues, ReadNumbersInTheirDimension) {
    const int force = qvx_unit_fromText("kN", 9999);
    ASSERT_GT(force, 0);
    const double factor = qvx_get_unitd(force, 1);
    EXPECT_DOUBLE_EQ(qvx_h_getDimValFromString("100 kN", force), 100 * factor);
    EXPECT_DOUBLE_EQ(qvx_h_getDimValFromString("kN 100", force), 0);
    EXPECT_DOUBLE_EQ(qvx_h_getDimValFromString("2.5", force), 2.5 * factor);
    EXPECT_DOUBLE_EQ(qvx_h_getDimValFromString("", -3), -99999);
    EXPECT_DOUBLE_EQ(qvx_h_getDimValFromString("1.5", -3), 1.5);
    EXPECT_DOUBLE_EQ(qvx_h_getDimValFromString("abc", 0), 0);
    // In millimetres, the double nearest the number in metres, as the C library reads the shifted decimal.
    const int millimetres = qvx_unit_fromText("mm", 9999);
    for (const char* typed : {"9", "12.345 mm", "7.919", "-15.838"})
        EXPECT_EQ(qvx_h_getDimValFromString(typed, millimetres),
                  std::strtod((QString(typed).split(' ').front() + "e-3").toLatin1().constData(), nullptr))
            << typed;
}

// A stored value written in full digits in the unit shown reads back as the same double: 39.434845256005389 m
// divided into millimetres gave 3.9434845256005385e+04, which reads back one bit off.
TEST(DialogValues, ReadBackAStoredValueWrittenInFullDigitsInAnotherUnit) {
    const int millimetres = qvx_unit_fromText("mm", 9999);
    const std::pair<double, int> cases[] = {{0.016571311260445674, 116}, {39.434845256005389, 116},
                                            {31.593498196283587, 116},   {0.024146245467459172, 116},
                                            {49.355075600394052, 13},    {91.466708694413938, 13}};
    for (const auto& [value, precision] : cases) {
        const QString text = qvx_h_getDimStringFromVal(value, millimetres, precision);
        EXPECT_EQ(qvx_h_getDimValFromString(text, millimetres), value) << text.toStdString();
    }
}

// A value beyond the doubles in the unit shown is written as its number there and reads back as the value, the
// largest doubles too, whose 15 digits round beyond them. It read as 0.
TEST(DialogValues, ReadBackValuesWrittenBeyondTheDoublesInTheirUnit) {
    const int millimetres = qvx_unit_fromText("mm", 9999);
    const std::pair<double, const char*> cases[] = {{1.7e308, "1.7e+311"},
                                                    {-2.5e306, "-2.5e+309"},
                                                    {1.7976931348623157e308, "1.79769313486232e+311"},
                                                    {-1.7976931348623157e308, "-1.79769313486232e+311 mm"}};
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(QString(text).startsWith(qvx_h_getDimStringFromVal(value, millimetres, -1)));
        EXPECT_NEAR(qvx_h_getDimValFromString(text, millimetres), value, std::abs(value) * 1e-14);
    }
}

// A value at the top of the doubles written in exponent form with few digits rounds beyond them ("1.798e+308" for the
// largest double); such a text reads back as the largest double, as a text of 15 digits beyond them does. It read as 0.
TEST(DialogValues, ReadBackTheLargestDoublesWrittenInFewDigits) {
    constexpr int exponent_form = -10;
    constexpr int plain = -3;
    constexpr int exponent_precision = 100;
    constexpr double largest = std::numeric_limits<double>::max();
    const struct {
        double value;
        int dimension;
        int precision;
        const char* written;
    } cases[] = {{largest, exponent_form, -1, "1.798e+308"},
                 {-largest, exponent_form, -1, "-1.798e+308"},
                 {1.79769e308, plain, exponent_precision + 2, "1.80e+308"},
                 {-1.7e308, exponent_form, 0, "-2e+308"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        const QString text = qvx_h_getDimStringFromVal(c.value, c.dimension, c.precision);
        EXPECT_EQ(text, c.written);
        EXPECT_EQ(qvx_h_getDimValFromString(text, c.dimension), std::copysign(largest, c.value));
    }
    // Beyond the doubles by more than its digits round, a text stands for no double.
    EXPECT_EQ(qvx_h_getDimValFromString("1.9e+308", exponent_form), 0);
}

// In a unit larger than the stored one the largest doubles are numbers a double holds ("1.8e+305" km), beyond the
// doubles only once taken to the stored unit: written in few digits, or in all of them after the division into the
// unit rounded them up, they read back as the largest doubles, or as what the division kept. They read as 0.
TEST(DialogValues, ReadBackTheLargestDoublesShownInALargerUnit) {
    constexpr double largest = std::numeric_limits<double>::max();
    constexpr int exponent_precision = 100;
    const struct {
        const char* unit;
        double value;
        int precision;
    } cases[] = {{"km", largest, exponent_precision + 1},   {"MN", -largest, exponent_precision + 3},
                 {"km", largest, exponent_precision + 15},  {"mi", largest, -1},
                 {"mi", -largest, 3},                       {"km", -largest, exponent_precision + 16}};
    for (const auto& c : cases) {
        const int dimension = qvx_unit_fromText(c.unit, 9999);
        ASSERT_GT(qvx_get_unitd(dimension, 1), 1) << c.unit;
        const QString text = qvx_h_getDimStringFromVal(c.value, dimension, c.precision);
        SCOPED_TRACE(c.unit + (" " + text.toStdString()));
        EXPECT_NEAR(qvx_h_getDimValFromString(text, dimension), c.value, largest * 1e-15);
    }
    // Beyond the doubles by more than its digits round, a text stands for no double in the stored unit either.
    EXPECT_EQ(qvx_h_getDimValFromString("1.9e+305", qvx_unit_fromText("km", 9999)), 0);
}

// A text for the largest doubles in a larger unit, in all the digits a double holds or more, stands for a number at
// most the largest double in the stored unit, and reads as it, however the doubles round it on the way. It read 0.
TEST(DialogValues, ReadTheLargestDoublesInALargerUnitWrittenInFullDigits) {
    constexpr double largest = std::numeric_limits<double>::max();
    const struct {
        const char* unit;
        const char* text;
        double value;
    } cases[] = {{"km2", "1.7976931348623157e+302", largest},
                 {"km2",
                  "-179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558632766878"
                  "1715404589535143824642343213268894641827684675467035375169860499105765512820762454900903893289440758"
                  "6850845513394230458323690322294816580855933212334827479782620414472316873817718091929988125040402618"
                  "4124.858",
                  -largest},
                 {"mi", "1.117034726486267479950087e+305", largest},
                 {"min", "-2.9961552247705261802e+306", -largest}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        const int dimension = qvx_unit_fromText(c.unit, 9999);
        ASSERT_GT(qvx_get_unitd(dimension, 1), 1);
        EXPECT_EQ(qvx_h_getDimValFromString(c.text, dimension), c.value);
    }
}

// "nan", "inf" and numbers beyond the range of a double are no numbers: they read as 0, never as NaN or inf.
TEST(DialogValues, ReadTextsOfNoFiniteNumberAsZero) {
    const int force = qvx_unit_fromText("kN", 9999);
    const int millimetres = qvx_unit_fromText("mm", 9999);
    for (const int dimension : {force, millimetres, 0, -3}) {
        for (const char* text : {"nan", "inf", "-inf", "1e400", "NaN kN", "inf mm", "-1e400 kN"}) {
            SCOPED_TRACE(text);
            EXPECT_EQ(qvx_h_getDimValFromString(text, dimension), 0) << dimension;
        }
    }
}

}  // namespace
