#include "qvx/h/combo_stiff.h"

#include <gtest/gtest.h>

#include "../tests/library/qstring_printing.h"
#include "combo_window.h"
#include "qvx/h/checks.h"
#include "qvx/h/combo_default.h"
#include "qvx/h/dialog_values.h"
#include "qvx/h/line_edit.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>

namespace {

// Leaves the combo with a click on the field below it or with Tab, and answers the messages it showed.
QString leaveShowing(ComboWindow& w, QComboBox& combo, bool byClick) {
    testing::internal::CaptureStdout();
    if (byClick)
        QTest::mouseClick(w.next, Qt::LeftButton);
    else
        QTest::keyClick(combo.lineEdit(), Qt::Key_Tab);
    QApplication::processEvents();
    return QString::fromStdString(testing::internal::GetCapturedStdout());
}

}  // namespace

TEST(ComboStiff, OffersTheMaterialDefaultAndMaterials) {
    QVX_H_ComboStiff combo({"Concrete", "Steel"}, "Stiffness", false, nullptr, "s");
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), "Material default");
    EXPECT_EQ(combo.getId(0), -1);
    EXPECT_EQ(combo.getId(1), -2);
    EXPECT_EQ(combo.getId(2), -3);
    EXPECT_EQ(combo.getSelection(), -99999.0);

    int error = 0;
    combo.setCurrentIndex(1);
    EXPECT_EQ(combo.getSelection(&error), -99999.0);
    EXPECT_EQ(error, 9);

    qobject_cast<QVX_H_LineEdit*>(combo.lineEdit())->setVal("12");
    EXPECT_FALSE(combo.validateInput());
    EXPECT_EQ(combo.writeXMLstring(), "");  // the material default
}

TEST(ComboStiff, KeepsItsValueAndMaterialsInItsState) {
    QVX_H_ComboStiff combo(nullptr, "s");
    combo.readXMLstring("2.5|Steel");
    EXPECT_EQ(combo.currentText(), "2.5");
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(1), "Steel");
    EXPECT_EQ(combo.getId(1), -2);
    EXPECT_EQ(combo.getSelection(), 2.5);
    EXPECT_EQ(combo.writeXMLstring(), "2.5");

    QVX_H_ComboStiff bare({"C20"}, true, nullptr, "s");
    bare.setSelection(4);
    EXPECT_EQ(bare.writeXMLstring(), "4|C20");
}

// A material chosen with the keys is saved by its name, with or without the material default, and reads back as
// the choice; a state of the older form, which led with a bar, still reads.
TEST(ComboStiff, SavesTheChosenMaterial) {
    for (const bool noDefault : {false, true}) {
        SCOPED_TRACE(noDefault);
        QVX_H_ComboStiff combo({"C20", "C30"}, noDefault, nullptr, "s");
        combo.show();
        QApplication::setActiveWindow(&combo);
        combo.setFocus();
        combo.setCurrentIndex(0);
        QTest::keyClick(&combo, Qt::Key_Down);
        if (!noDefault) QTest::keyClick(&combo, Qt::Key_Down);
        ASSERT_EQ(combo.currentText(), "C30");
        const QString state = combo.writeXMLstring();
        EXPECT_EQ(state, noDefault ? "C30|C20" : "C30");

        QVX_H_ComboStiff read({"C20", "C30"}, noDefault, nullptr, "s");
        read.readXMLstring(state);
        EXPECT_EQ(read.currentText(), "C30");
        EXPECT_EQ(read.getCurrentId(), -3);
    }
    QVX_H_ComboStiff older({"C20", "C30"}, false, nullptr, "s");
    older.readXMLstring("|C20");
    EXPECT_EQ(older.currentText(), "C20");
    EXPECT_EQ(older.getCurrentId(), -2);
}

// The material default chosen and saved comes back chosen into a combo that holds a value, set by the program or
// typed: its state, the empty text, was read as nothing and left the value.
TEST(ComboStiff, TheMaterialDefaultComesBackFromItsSavedState) {
    ComboWindow w;
    auto* chosen = w.show(new QVX_H_ComboStiff({"C20", "C30"}, false, &w.window, "s"));
    chosen->setSelection(2.5);
    QTest::keyClick(chosen->lineEdit(), Qt::Key_Down);
    QTest::keyClick(chosen->lineEdit(), Qt::Key_Up);
    ASSERT_EQ(chosen->currentText(), "Material default");
    const QString state = chosen->writeXMLstring();
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed);
        ComboWindow other;
        auto* read = other.show(new QVX_H_ComboStiff({"C20", "C30"}, false, &other.window, "s"));
        read->setSelection(2.5);
        if (typed) {
            read->lineEdit()->selectAll();
            QTest::keyClicks(read->lineEdit(), "4");
        }
        read->readXMLstring(state);
        EXPECT_EQ(read->currentText(), "Material default") << state.toStdString();
        int error = 5;
        EXPECT_EQ(read->getSelection(&error), -99999.0);
        EXPECT_EQ(error, 0);
    }
}

// A saved value that is neither a material nor a stiffness the field takes typed is damaged: the combo keeps its
// value and entries and saves them again, where it showed the text refused and then saved the first material as
// the choice.
TEST(ComboStiff, ASavedValueItsFieldRefusesLeavesTheComboAsItWas) {
    for (const char* saved : {"nan|Steel", "inf", "1e308|Steel", "abc|Steel", "12|Steel", "-1"}) {
        SCOPED_TRACE(saved);
        QVX_H_ComboStiff combo({"Concrete", "Steel"}, "Stiffness", false, nullptr, "s");
        combo.setSelection(4);
        combo.readXMLstring(saved);
        int error = 5;
        EXPECT_EQ(combo.getSelection(&error), 4.0);
        EXPECT_EQ(error, 0);
        EXPECT_EQ(combo.writeXMLstring(), "4");
        EXPECT_EQ(combo.count(), 3);
    }
}

// A material is chosen by its number as well as by its name, also one beyond the stiffnesses a value may be typed
// with: it is the material, not a stiffness the field refuses.
TEST(ComboStiff, AMaterialChosenByItsNumberIsTaken) {
    ComboWindow w;
    auto* combo = w.show(new QVX_H_ComboStiff({"25", "C30"}, false, &w.window, "s"));
    combo->setCurrentIndex(0);
    QTest::keyClick(combo->lineEdit(), Qt::Key_Down);
    ASSERT_EQ(combo->currentText(), "25");
    auto* field = qobject_cast<QVX_H_LineEdit*>(combo->lineEdit());
    field->readVal(nullptr, false);
    EXPECT_LE(field->getErrorState(), 0);
    int error = 5;
    EXPECT_EQ(combo->getSelection(&error), 25);
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(combo->validateInput());
    QTest::keyClick(combo->lineEdit(), Qt::Key_Tab);
    EXPECT_TRUE(w.next->hasFocus());
    EXPECT_EQ(combo->writeXMLstring(), "25");
}

// A stiffness typed beyond its range with the keys stays as typed and is refused: the key that took it beyond was
// refused, so that "12" became 1 and was taken.
TEST(ComboStiff, AStiffnessTypedBeyondItsRangeIsRefusedAsTyped) {
    ComboWindow w;
    auto* combo = w.show(new QVX_H_ComboStiff({"C20"}, false, &w.window, "s"));
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), "12");
    EXPECT_EQ(combo->currentText(), "12");
    testing::internal::CaptureStdout();
    QTest::keyClick(combo->lineEdit(), Qt::Key_Tab);
    int error = 0;
    EXPECT_EQ(combo->getSelection(&error), -99999.0);
    const QString shown = QString::fromStdString(testing::internal::GetCapturedStdout());
    EXPECT_TRUE(shown.contains("value (12) is too big!")) << shown.toStdString();
    EXPECT_EQ(error, qvx::h::codes::too_big);
    EXPECT_FALSE(combo->validateInput());
    EXPECT_EQ(combo->currentText(), "12");
}

// A stiffness refused when saved comes back as the combo's own default, the material default or the first material:
// saved as a bar and the first material, it came back as that material with the material default there, a choice the
// user never made.
TEST(ComboStiff, ARefusedStiffnessComesBackAsTheDefault) {
    for (const char* typed : {"12", ".", "-"}) {
        for (const bool noDefault : {false, true}) {
            SCOPED_TRACE(testing::Message() << typed << ", no default: " << noDefault);
            ComboWindow w;
            auto* combo = w.show(new QVX_H_ComboStiff({"C20", "C30"}, noDefault, &w.window, "s"));
            combo->lineEdit()->selectAll();
            QTest::keyClicks(combo->lineEdit(), typed);
            testing::internal::CaptureStdout();
            const QString state = combo->writeXMLstring();
            testing::internal::GetCapturedStdout();
            QVX_H_ComboStiff read({"C20", "C30"}, noDefault, nullptr, "s");
            read.setSelection(4);
            read.readXMLstring(state);
            EXPECT_EQ(read.currentText(), noDefault ? "C20" : "Material default") << state.toStdString();
        }
    }
}

// A stiffness the combo refuses keeps the focus in it when it is left with Tab or a click elsewhere, with the message
// that says why, once; a stiffness it takes lets the focus go. The focus went, without a word, and the refused text
// stayed behind to be saved as the material default.
TEST(ComboStiff, KeepsTheFocusWhileLeftWithARefusedStiffness) {
    for (const char* typed : {"12", "-0.5", "1e40"}) {
        for (const bool byClick : {false, true}) {
            SCOPED_TRACE(testing::Message() << typed << ", by click: " << byClick);
            ComboWindow w;
            auto* combo = w.show(new QVX_H_ComboStiff({"C20"}, false, &w.window, "s"));
            combo->lineEdit()->selectAll();
            QTest::keyClicks(combo->lineEdit(), typed);
            const QString shown = leaveShowing(w, *combo, byClick);
            EXPECT_TRUE(combo->hasFocus());
            EXPECT_EQ(shown.count("Invalid input '" + QString(typed) + "'"), 1) << shown.toStdString();
            combo->lineEdit()->selectAll();
            QTest::keyClicks(combo->lineEdit(), "2.5");
            QTest::keyClick(combo->lineEdit(), Qt::Key_Tab);
            EXPECT_TRUE(w.next->hasFocus());
            EXPECT_EQ(combo->getSelection(), 2.5);
        }
    }
}

// A value typed, then cleared and left with Tab: the field refuses the empty input with a message on focus loss,
// then checks it again as a keystroke as it hands the focus on, and the read that follows such a message is skipped.
// The combo answered the value typed before with no error there, so a dialog took 5 from a field it had just called
// empty; it now answers the refusal the message named.
TEST(ValueCombos, AClearedFieldIsRefusedAlsoByTheReadAfterItsMessage) {
    using Read = std::function<double(int*)>;
    const auto stiff = [](ComboWindow& w, Read& read) {
        auto* combo = w.show(new QVX_H_ComboStiff({"C20"}, false, &w.window, "s"));
        read = [combo](int* error) { return combo->getSelection(error); };
        return static_cast<QComboBox*>(combo);
    };
    const auto withDefault = [](ComboWindow& w, Read& read) {
        StructLineEdit rec;
        rec.kind = -3;
        auto* combo = w.show(new QVX_H_ComboDefault(&w.window, "d", &rec, "", "(default)(7)"));
        read = [combo](int* error) { return combo->getVal(error); };
        return static_cast<QComboBox*>(combo);
    };
    const std::function<QComboBox*(ComboWindow&, Read&)> makers[] = {stiff, withDefault};
    for (const auto& make : makers) {
        ComboWindow w;
        Read read;
        QComboBox* combo = make(w, read);
        SCOPED_TRACE(combo->metaObject()->className());
        QLineEdit* field = combo->lineEdit();
        field->selectAll();
        QTest::keyClicks(combo, "5");
        int error = 1;
        ASSERT_EQ(read(&error), 5.0);
        ASSERT_EQ(error, 0);
        field->selectAll();
        QTest::keyClick(combo, Qt::Key_Backspace);
        // A Tab on the display moves the focus so, the combo being the widget with the focus.
        w.next->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(field->hasFocus());
        for (int again = 0; again < 2; ++again) {
            EXPECT_EQ(read(&error), -99999.0);
            EXPECT_EQ(error, 3);
        }
    }
}

// A material chosen by its name from the list lets the focus go, with Tab or a click elsewhere, without a word, and
// a dialog takes it: it is no stiffness to be typed. The field refused it as no number and held the focus, so the
// material offered could not be chosen.
TEST(ComboStiff, AMaterialChosenByItsNameLetsTheFocusGo) {
    for (const bool byClick : {false, true}) {
        for (const bool noDefault : {false, true}) {
            SCOPED_TRACE(testing::Message() << "by click: " << byClick << ", no default: " << noDefault);
            ComboWindow w;
            auto* combo = w.show(new QVX_H_ComboStiff({"C20/25", "Steel"}, noDefault, &w.window, "s"));
            combo->setCurrentIndex(0);
            QTest::keyClick(combo->lineEdit(), Qt::Key_Down);
            if (!noDefault)
                QTest::keyClick(combo->lineEdit(), Qt::Key_Down);
            ASSERT_EQ(combo->currentText(), "Steel");
            const QString shown = leaveShowing(w, *combo, byClick);
            EXPECT_TRUE(w.next->hasFocus());
            EXPECT_TRUE(shown.isEmpty()) << shown.toStdString();
            EXPECT_TRUE(combo->validateInput());
            EXPECT_TRUE(qvx_h_checkVals(combo)) << "a dialog takes it";
            EXPECT_EQ(combo->currentText(), "Steel");
            EXPECT_EQ(combo->writeXMLstring(), noDefault ? "Steel|C20/25" : "Steel");
        }
    }
}
