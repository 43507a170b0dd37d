#include "qvx/h/radio_button_group.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <limits>
#include <qvx/qt/group_box.h>

#include "../tests/library/qstring_printing.h"
#include "qvx/h/line_edit.h"
#include "qvx/h/table_items.h"
#include "qvx/units/c_face.h"

namespace {

constexpr int length_kind = 1001;

/// Buttons of ids 3 (plain), 7 (a plain number) and 9 (a length).
struct LoadChoice {
    StructBoxedEdit factor;
    StructBoxedEdit length;
    QVX_H_RadioButtonGroup::Elements elements;

    LoadChoice() {
        factor.label = "Factor";
        length.label = "Length";
        length.strcLe = QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(length_kind);
        for (StructBoxedEdit* field : {&factor, &length}) {
            field->strcLe.val = qvx::h::blank;  // starts empty
            field->strcLe.bitctrl = 0;
        }
        elements = {{0, 3, "Self weight", "", nullptr, false},
                    {0, 7, "Factor", "", &factor, false},
                    {0, 9, "Constant length", "", &length, false}};
    }
};

}  // namespace

TEST(RadioButtonGroup, ValueFieldsAnswerByIndexAndById) {
    LoadChoice choice;
    QVX_H_RadioButtonGroup group("Load", choice.elements, nullptr, "load");
    EXPECT_EQ(group.getLineEdit(0), nullptr);
    ASSERT_NE(group.getLineEdit(1), nullptr);
    EXPECT_EQ(group.getLineEditId(7), group.getLineEdit(1));
    EXPECT_EQ(group.getVal(0), -99999.0);
    EXPECT_EQ(group.getText(0), "");
    group.setVal(0, 5.0);  // no field: nothing happens
    group.setValId(7, 1.5);
    EXPECT_DOUBLE_EQ(group.getValId(7), 1.5);
    group.setButtonId(7);
    double value = 0;
    QString text;
    EXPECT_EQ(group.selectedButton(&value, &text), 1);
    EXPECT_DOUBLE_EQ(value, 1.5);
    EXPECT_EQ(text, group.getTextId(7));
    EXPECT_EQ(group.selectedButtonId(nullptr, nullptr), 7);
}

TEST(RadioButtonGroup, StateHoldsTheSelectionAndTheFilledFields) {
    LoadChoice choice;
    QVX_H_RadioButtonGroup group(choice.elements, nullptr, "load");
    group.setButtonId(3);
    EXPECT_EQ(group.writeXMLstring(), " load_buttongroup( buttons( 3))") << "no field filled";

    QVX_H_RadioButtonGroup other(choice.elements, nullptr, "other");
    other.readXMLstring(" load_buttongroup( buttons( 3 7 9) values( 1.5 2.5)) other_buttongroup( buttons( 9 7) "
                        "values( 4))");
    EXPECT_EQ(other.selectedButtonId(), 9);
    EXPECT_DOUBLE_EQ(other.getValId(7), 4.0) << "each group reads its own values";
    group.readXMLstring(other.writeXMLstring() + " load_buttongroup( buttons( 3 7 9) values( 1.5 2.5))");
    EXPECT_EQ(group.selectedButtonId(), 3);
    EXPECT_DOUBLE_EQ(group.getValId(7), 1.5);
    EXPECT_DOUBLE_EQ(group.getValId(9), 2.5);

    group.readXMLstring(" load_buttongroup( buttons() values( 8))");
    EXPECT_EQ(group.selectedButtonId(), 3) << "a state without ids changes nothing";
    EXPECT_DOUBLE_EQ(group.getValId(7), 1.5);
}

// The ids stand by their place: the first is the choice and each next one names the field of the value at its
// place, so a state with an id that is no whole number is damaged and changes nothing.
TEST(RadioButtonGroup, AStateWithAnIdThatIsNoWholeNumberLeavesTheGroupAsItWas) {
    LoadChoice choice;
    for (const char* ids : {"x 7 9", "9 x 7", "3 7.5 9", "3 7 99999999999"}) {
        SCOPED_TRACE(ids);
        QVX_H_RadioButtonGroup group(choice.elements, nullptr, "load");
        group.setValId(7, 4.5);
        group.setButtonId(3);
        const QString before = group.writeXMLstring();
        group.readXMLstring(QString(" load_buttongroup( buttons( %1) values( 0.5 2.5))").arg(ids));
        EXPECT_EQ(group.writeXMLstring(), before);
    }
}

// A saved value that its field refuses when typed is damaged: that field keeps what it held and saves it again,
// while the choice and the other fields take what was saved for them.
TEST(RadioButtonGroup, ASavedValueItsFieldRefusesLeavesThatFieldAsItWas) {
    qvx_set_unitset(0);
    LoadChoice choice;
    for (const char* values : {"nan 2.5", "-inf 2.5", "1e999 2.5", "1e308 2.5", "4x 2.5", "4.5 abc 2.5"}) {
        SCOPED_TRACE(values);
        QVX_H_RadioButtonGroup group(choice.elements, nullptr, "load");
        group.setValId(7, 4.5);
        group.setValId(9, 1.25);
        group.setButtonId(3);
        group.readXMLstring(QString(" load_buttongroup( buttons( 9 7 9) values( %1))").arg(values));
        QVX_H_RadioButtonGroup saved(choice.elements, nullptr, "load");
        saved.readXMLstring(group.writeXMLstring());
        for (const QVX_H_RadioButtonGroup* read : {&group, &saved}) {
            EXPECT_EQ(read->selectedButtonId(), 9);
            EXPECT_DOUBLE_EQ(read->getValId(7), 4.5);
            EXPECT_DOUBLE_EQ(read->getValId(9), 2.5);
        }
    }
}

TEST(RadioButtonGroup, ValuesComeBackInTheUnitTheyWereShownIn) {
    qvx_set_unitset(7);  // millimetres
    LoadChoice choice;
    QVX_H_RadioButtonGroup group(choice.elements, nullptr, "load");
    group.setValId(9, 0.25);
    group.setButtonId(9);
    const QString state = group.writeXMLstring();
    EXPECT_EQ(state, " load_buttongroup( buttons( 9 9) values( 250.000 mm))");
    QVX_H_RadioButtonGroup read(choice.elements, nullptr, "load");
    read.readXMLstring(" load_buttongroup( buttons( 9 9 7) values( 250.000 mm 4))");
    EXPECT_DOUBLE_EQ(read.getValId(9), 0.25) << "250 mm, not 250 m";
    EXPECT_DOUBLE_EQ(read.getValId(7), 4.0) << "the unit name belongs to the value before it";
    EXPECT_EQ(read.selectedButtonId(), 9);
    qvx_set_unitset(0);
}

// A number typed without its unit, a decimal or a fraction, means the unit of the typed unit set, also where another
// set is shown: it comes back as that length under another unit set, where "3" typed in metres came back as 3 mm
// and "5 1/2" typed in inches as 5.5 m.
TEST(RadioButtonGroup, ATypedNumberComesBackInTheUnitItWasTypedIn) {
    const struct {
        int typedSet;
        const char* typed;
        int readSet;
        double metres;
        int shownSet;
    } cases[] = {{0, "3", 7, 3.0, 0},       {7, "250", 0, 0.25, 7},   {8, "2", 0, 0.6096, 8},
                 {0, "3", 0, 3.0, 7},       {7, "250", 8, 0.25, 0},   {9, "5 1/2", 0, 0.1397, 9},
                 {8, "1/2", 7, 0.1524, 8}, {9, "3/4", 8, 0.01905, 9}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.typed);
        qvx_set_shown_unitset(row.shownSet);
        qvx_set_typed_unitset(row.typedSet);
        LoadChoice choice;
        QVX_H_RadioButtonGroup group(choice.elements, nullptr, "load");
        group.show();
        group.setButtonId(9);
        auto* edit = group.getLineEditId(9)->findChild<QLineEdit*>();
        edit->setFocus();
        QTest::keyClicks(edit, row.typed);
        QTest::keyClick(edit, Qt::Key_Tab);
        ASSERT_DOUBLE_EQ(group.getValId(9), row.metres);
        const QString state = group.writeXMLstring();
        qvx_set_unitset(row.readSet);
        QVX_H_RadioButtonGroup read(choice.elements, nullptr, "load");
        read.readXMLstring(state);
        EXPECT_NEAR(read.getValId(9), row.metres, 1e-9) << state.toStdString();
        EXPECT_EQ(read.selectedButtonId(), 9);
    }
    qvx_set_unitset(0);
}

// A value set into a field, as a dialog opening with its stored values does, comes back as that value, however
// few decimals the unit shows: 5.5 in (0.1397 m) under feet came back as "0.46 ft", 0.140208 m.
TEST(RadioButtonGroup, ASetValueComesBackWhateverTheDecimalsShown) {
    const struct {
        int unitSet;
        double metres;
    } cases[] = {{8, 0.1397}, {8, 2.0}, {7, 0.0001234}, {9, 0.0001234}, {0, 1.23456789}};
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << "set " << row.unitSet << ", " << row.metres << " m");
        qvx_set_unitset(row.unitSet);
        LoadChoice choice;
        QVX_H_RadioButtonGroup group(choice.elements, nullptr, "load");
        group.setValId(9, row.metres);
        group.setButtonId(9);
        const QString state = group.writeXMLstring();
        for (const int readSet : {row.unitSet, 0, 7}) {
            qvx_set_unitset(readSet);
            QVX_H_RadioButtonGroup read(choice.elements, nullptr, "load");
            read.readXMLstring(state);
            EXPECT_NEAR(read.getValId(9), row.metres, 1e-12 * row.metres) << state.toStdString();
        }
    }
    qvx_set_unitset(0);
}

// A value at a field's limit comes back under every unit set: 0.1 m set under feet at the lower limit was saved as
// "0.328083989501312 ft", which reads back a little below 0.1 m and was refused, leaving the field empty.
TEST(RadioButtonGroup, AValueSetAtALimitComesBackUnderEveryUnitSet) {
    const struct {
        int unitSet;
        double metres;
    } cases[] = {{8, 0.1}, {8, 0.7}, {9, 0.1}, {9, 0.7}, {8, -0.7}, {9, -0.7}};
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << "set " << row.unitSet << ", " << row.metres << " m");
        StructBoxedEdit length;
        length.label = "Length";
        length.strcLe = QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(length_kind);
        length.strcLe.val = qvx::h::blank;
        length.strcLe.bitctrl = 0;
        length.strcLe.minVal = row.metres < 0 ? -0.7 : 0.1;
        length.strcLe.maxVal = 0.7;
        const QVX_H_RadioButtonGroup::Elements elements = {{0, 9, "Constant length", "", &length, false}};
        qvx_set_unitset(row.unitSet);
        QVX_H_RadioButtonGroup group(elements, nullptr, "load");
        group.setValId(9, row.metres);
        group.setButtonId(9);
        const QString state = group.writeXMLstring();
        for (const int readSet : {0, 7, 8, 9}) {
            qvx_set_unitset(readSet);
            QVX_H_RadioButtonGroup read(elements, nullptr, "load");
            read.readXMLstring(state);
            EXPECT_NEAR(read.getValId(9), row.metres, 1e-12 * std::abs(row.metres))
                << "read in " << readSet << ": " << state.toStdString();
        }
    }
    qvx_set_unitset(0);
}

// A list typed into a field comes back as the same lengths under another unit set: the group saved the values the
// field shows after the input, bare ("=250,260,270,280,290,300" typed in millimetres), which read back in metres.
TEST(RadioButtonGroup, ATypedListComesBackAsTheSameLengthsInAnyUnitSet) {
    constexpr int millimetres = 7;
    const struct {
        int typedSet;
        const char* typed;
        std::vector<double> metres;  // worked by hand
    } cases[] = {{millimetres, "250 300", {0.25, 0.26, 0.27, 0.28, 0.29, 0.3}},
                 {millimetres, "250, 1 m", {0.25, 1.0}},
                 {0, "10 cm 12 cm", {0.1, 0.11, 0.12}},
                 {8, "1, 2*3 in", {0.3048, 0.0762, 0.0762}}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.typed);
        qvx_set_unitset(row.typedSet);
        StructBoxedEdit lengths;
        lengths.label = "Lengths";
        lengths.strcLe = QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(length_kind);
        lengths.strcLe.val = qvx::h::blank;
        lengths.strcLe.bitctrl = qvx::h::bits::multiple_input;
        const QVX_H_RadioButtonGroup::Elements elements = {{0, 3, "Self weight", "", nullptr, false},
                                                           {0, 9, "Lengths", "", &lengths, false}};
        QVX_H_RadioButtonGroup group(elements, nullptr, "load");
        group.show();
        group.setButtonId(9);
        QVX_H_LineEdit* edit = group.getLineEditId(9)->lineEdit();
        edit->setFocus();
        QTest::keyClicks(edit, row.typed);
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClick(edit, Qt::Key_Tab);
        const QString state = group.writeXMLstring();
        for (const int readSet : {0, millimetres, 8}) {
            SCOPED_TRACE(testing::Message() << "read in " << readSet << ": " << state.toStdString());
            qvx_set_unitset(readSet);
            QVX_H_RadioButtonGroup read(elements, nullptr, "load");
            read.readXMLstring(state);
            std::vector<double> list;
            ASSERT_TRUE(read.getLineEditId(9)->lineEdit()->getValList(&list));
            ASSERT_EQ(list.size(), row.metres.size());
            for (std::size_t i = 0; i < list.size(); ++i)
                EXPECT_NEAR(list[i], row.metres[i], 1e-12) << i;
        }
    }
    qvx_set_unitset(0);
}

// A text that holds a blank before a number, or a bracket, would be read back as two values or would end
// the state early: each field must read back the text it held.
TEST(RadioButtonGroup, TypedTextsComeBackInTheirOwnFields) {
    StructBoxedEdit name;
    name.label = "Name";
    name.strcLe = QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(-14);
    LoadChoice choice;
    choice.elements[0].valueField = &name;
    for (const QString typed : {"A 5", "x) y", "(a", "50 %", "two words"}) {
        SCOPED_TRACE(typed.toStdString());
        QVX_H_RadioButtonGroup group(choice.elements, nullptr, "load");
        group.show();
        auto* edit = group.getLineEditId(3)->findChild<QLineEdit*>();
        edit->setFocus();
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key_Tab);
        ASSERT_EQ(group.getTextId(3), typed);
        group.setValId(7, 4.5);
        group.setButtonId(7);
        QVX_H_RadioButtonGroup read(choice.elements, nullptr, "load");
        read.readXMLstring(group.writeXMLstring() + " other_buttongroup( buttons( 9))");
        EXPECT_EQ(read.getTextId(3), typed);
        EXPECT_DOUBLE_EQ(read.getValId(7), 4.5);
        EXPECT_EQ(read.selectedButtonId(), 7);
    }
}

// Label and spacer entries stand among the buttons without fields of their own: every button's field is placed
// beside it and comes back, where the fields of the last buttons were left out of the state once labels stood
// before them.
TEST(RadioButtonGroup, FieldsAmongLabelsAndSpacersComeBackInTheirOwnButtons) {
    qvx_set_unitset(0);
    constexpr int label = -3;
    constexpr int spacer = -2;
    const std::vector<std::vector<int>> layouts = {
        {label, 3, 7, 9}, {3, label, 7, label, 9, label}, {3, spacer, 7, spacer, 9}, {label, 3, spacer, 7, label, 9}};
    for (const std::vector<int>& layout : layouts) {
        SCOPED_TRACE(testing::PrintToString(layout));
        LoadChoice choice;
        QVX_H_RadioButtonGroup::Elements elements;
        for (const int id : layout) {
            const auto button = std::find_if(choice.elements.begin(), choice.elements.end(),
                                             [id](const StructHRadioButtonGrup& element) { return element.id == id; });
            elements.push_back(button != choice.elements.end() ? *button
                                                               : StructHRadioButtonGrup{0, id, "between", "", nullptr});
        }
        QVX_H_RadioButtonGroup group(elements, nullptr, "load");
        group.show();
        ASSERT_NE(group.getLineEditId(9), nullptr);
        ASSERT_NE(group.getLineEditId(7), nullptr);
        group.setButtonId(7);
        EXPECT_TRUE(group.getLineEditId(7)->isEnabled()) << "a field is switched by its own button";
        EXPECT_FALSE(group.getLineEditId(9)->isEnabled());
        group.setValId(7, 4.5);
        auto* edit = group.getLineEditId(9)->findChild<QLineEdit*>();
        group.setButtonId(9);
        edit->setFocus();
        QTest::keyClicks(edit, "2.75");
        QTest::keyClick(edit, Qt::Key_Tab);
        ASSERT_DOUBLE_EQ(group.getValId(9), 2.75);
        QVX_H_RadioButtonGroup read(elements, nullptr, "load");
        read.readXMLstring(group.writeXMLstring());
        EXPECT_EQ(read.selectedButtonId(), 9);
        EXPECT_DOUBLE_EQ(read.getValId(7), 4.5) << group.writeXMLstring().toStdString();
        EXPECT_DOUBLE_EQ(read.getValId(9), 2.75) << group.writeXMLstring().toStdString();
    }
}

TEST(RadioButtonGroup, AButtonWithItsOwnWidgetLeavesTheGroupToTheCaller) {
    LoadChoice choice;
    choice.elements[0].ownWidget = true;
    QVX_H_RadioButtonGroup group(choice.elements, nullptr, "load");
    EXPECT_EQ(group.count(), 3);
    EXPECT_EQ(group.getRadioButton(0), nullptr) << "not built before the caller's init";
    EXPECT_NE(group.getLineEdit(1), nullptr);
    group.setWidget(0, new QWidget(group.box()));
    group.init({{3, "Self weight", {}, {}, true}, {7, "Factor", {}, {}, true}, {9, "Constant length", {}, {}, true}});
    EXPECT_NE(group.getRadioButton(0), nullptr);
}

// The radio group with its value fields, looked at as a user meets it.
TEST(RadioButtonGroupPicture, ShowsButtonsWithTheirFields) {
    qvx_set_unitset(0);
    LoadChoice choice;
    QVX_H_RadioButtonGroup group("Load", choice.elements, nullptr, "load");
    group.setValId(9, 2.5);
    group.setButtonId(9);
    group.show();
    QTest::qWait(20);
    QDir().mkpath(QStringLiteral(QVX_SCREENSHOT_DIR));
    EXPECT_TRUE(group.grab().save(QStringLiteral(QVX_SCREENSHOT_DIR "/radio-group.png")));
}

// A value that no unit of its field's kind shows as a double (1e308 as a strain is 1e311 o/oo) comes back from the
// group's saved state exactly, beside a field of an ordinary value: the state held its text, which reads as no
// number, and the field came back as it was.
TEST(RadioButtonGroup, AValueNoUnitOfItsKindCanShowComesBackInItsField) {
    constexpr int strain = 1081;
    for (const double value : {1e308, -std::numeric_limits<double>::max(), 1.8e305, std::nextafter(-1e308, 0.0)}) {
        SCOPED_TRACE(value);
        LoadChoice choice;
        StructBoxedEdit strainField;
        strainField.label = "Strain";
        strainField.strcLe = QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(strain);
        strainField.strcLe.val = qvx::h::blank;
        strainField.strcLe.bitctrl = 0;
        choice.elements[0].valueField = &strainField;
        QVX_H_RadioButtonGroup group(choice.elements, nullptr, "load");
        group.setValId(3, value);
        group.setValId(9, 2.5);
        group.setButtonId(3);
        const QString state = group.writeXMLstring();
        for (const int readSet : {0, 8}) {
            qvx_set_unitset(readSet);
            QVX_H_RadioButtonGroup read(choice.elements, nullptr, "load");
            read.readXMLstring(state);
            EXPECT_EQ(read.getValId(3), value) << state.toStdString();
            EXPECT_NEAR(read.getValId(9), 2.5, 1e-12) << state.toStdString();
            EXPECT_EQ(read.selectedButtonId(), 3);
        }
        qvx_set_unitset(0);
    }
}
