#include "qvx/h/combo_number.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "../tests/library/qstring_printing.h"
#include "combo_window.h"
#include "qvx/h/combo_list.h"
#include "qvx/h/line_edit.h"
#include "qvx/h/line_edit_records.h"
#include "qvx/units/c_face.h"

TEST(ComboNumber, AChosenEntryShowsItsNumber) {
    StructLineEdit rec;
    rec.kind = 0;
    QVX_H_ComboNumber combo(nullptr, &rec, "c", "", true);
    combo.addItem("C30/37", 30);
    combo.addItem("C35/45", 35);
    combo.setCurrentIndex(1);
    combo.setCurrentIndex(0);
    EXPECT_EQ(combo.currentText(), "30");
    int error = 5;
    EXPECT_EQ(combo.getVal(&error), 30.0);
    EXPECT_EQ(error, 0);

    combo.setVal(40);
    EXPECT_EQ(combo.currentText(), "40");
    EXPECT_EQ(combo.getVal(&error), 40.0);
}

// The first entry becomes the chosen one as it goes in: the field shows it as chosen, not refused. It showed "C30/37"
// in the error colour and held the state "not a number", read before the entry had its number.
TEST(ComboNumber, TheFirstEntryGoesInChosen) {
    const QColor errorColour(230, 20, 20);
    for (const int kind : {0, 1001}) {
        SCOPED_TRACE(kind);
        StructLineEdit rec;
        rec.kind = kind;
        QVX_H_ComboNumber combo(nullptr, &rec, "c", "", true);
        combo.addItem("C30/37", 30);
        combo.addItem("C35/45", 35);
        auto* field = qobject_cast<QVX_H_LineEdit*>(combo.lineEdit());
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(combo.currentText(), "C30/37");
        EXPECT_LE(field->getErrorState(), 0);
        EXPECT_NE(field->palette().color(QPalette::Text), errorColour);
        int error = 5;
        EXPECT_EQ(combo.getVal(&error), 30.0);
        EXPECT_EQ(error, 0);
    }
}

// A saved typed text that the combo's field refuses typed is damaged and leaves the combo as it was; a text the
// field takes is still read.
TEST(ComboNumber, ASavedTextItsFieldRefusesLeavesTheComboAsItWas) {
    StructLineEdit rec;
    rec.kind = 0;
    rec.minVal = 0;
    rec.maxVal = 50;
    QVX_H_ComboNumber combo(nullptr, &rec, "c", "", true);
    combo.addItem("C30/37", 30);
    combo.setVal(40);
    const QString before = combo.writeXMLstring();
    for (const char* saved : {"60", "nan", "abc", "12.5"}) {
        SCOPED_TRACE(saved);
        combo.readXMLstring(QString(" c_comboEdit(%1)").arg(saved));
        int error = 5;
        EXPECT_EQ(combo.getVal(&error), 40.0);
        EXPECT_EQ(error, 0);
        EXPECT_EQ(combo.writeXMLstring(), before);
    }
    combo.readXMLstring(" c_comboEdit(45)");
    EXPECT_EQ(combo.getVal(nullptr), 45.0);

    combo.setCurrentText("");
    combo.readXMLstring(" c_comboEdit(60)");
    EXPECT_EQ(combo.currentText(), QString()) << "an empty combo stays empty";
}

// A chosen entry stands for its number, also one beyond the limits a number may be typed within ("60", or "all"
// for -1 and "1e3" for 1000, which show their own text): the field takes it, lets the focus go, and the entry is
// saved and read back as chosen, in a field of whole numbers and in a length field under any unit set. A length
// field read the entry's text as a typed length on leaving ("1e3" as 1000 ft), refused it and lost the choice.
TEST(ComboNumber, AChosenEntryBeyondTheLimitsIsTaken) {
    constexpr int whole_number = 0;
    constexpr int geometric_length = 1001;
    constexpr int feet = 8;
    const struct {
        int kind;
        int unitSet;
    } fields[] = {{whole_number, 0}, {geometric_length, 0}, {geometric_length, feet}};
    for (const auto& [kind, unitSet] : fields) {
        StructLineEdit rec;
        rec.kind = kind;
        rec.minVal = 0;
        rec.maxVal = 50;
        for (const auto& [entry, id] : {std::pair{"60", 60}, std::pair{"all", -1}, std::pair{"1e3", 1000}}) {
            SCOPED_TRACE(testing::Message() << entry << ", kind " << kind << ", set " << unitSet);
            qvx_set_unitset(unitSet);
            ComboWindow w;
            auto* combo = new QVX_H_ComboNumber(&w.window, &rec, "c", "", true);
            combo->addItem("20", 20);
            combo->addItem(entry, id);
            w.show(combo);
            combo->setCurrentIndex(0);
            QTest::keyClick(combo->lineEdit(), Qt::Key_Down);
            EXPECT_EQ(combo->currentText(), entry);
            QTest::keyClick(combo->lineEdit(), Qt::Key_Tab);
            EXPECT_TRUE(w.next->hasFocus());
            int error = 5;
            EXPECT_EQ(combo->getVal(&error), id);
            EXPECT_EQ(error, 0);
            EXPECT_LE(qobject_cast<QVX_H_LineEdit*>(combo->lineEdit())->getErrorState(), 0);

            for (const int readSet : {0, 7, feet}) {
                SCOPED_TRACE(readSet);
                qvx_set_unitset(readSet);
                QVX_H_ComboNumber reopened(nullptr, &rec, "c", "", true);
                reopened.addItem("20", 20);
                reopened.addItem(entry, id);
                reopened.setCurrentIndex(0);
                reopened.readXMLstring(combo->writeXMLstring());
                EXPECT_EQ(reopened.getVal(&error), id);
                EXPECT_EQ(error, 0);
            }
        }
    }
    qvx_set_unitset(0);
}

// An entry's number shown can be another entry's text: choosing "10", which stands for 20, showed "20", which chose
// the entry standing for 10, which showed "10", without end, until the program ran out of stack. The chosen entry
// stays current and stands for its own number.
TEST(ComboNumber, AnEntryWhoseNumberIsAnotherEntrysTextStaysChosen) {
    StructLineEdit rec;
    rec.kind = 0;
    ComboWindow w;
    auto* combo = new QVX_H_ComboNumber(&w.window, &rec, "c", "", true);
    combo->addItem("C30/37", 30);
    combo->addItem("10", 20);
    combo->addItem("20", 10);
    w.show(combo);
    combo->setCurrentIndex(0);
    for (const int id : {20, 10}) {
        SCOPED_TRACE(id);
        QTest::keyClick(combo->lineEdit(), Qt::Key_Down);
        int error = 5;
        EXPECT_EQ(combo->getVal(&error), id);
        EXPECT_EQ(error, 0);
        QVX_H_ComboNumber reopened(nullptr, &rec, "c", "", true);
        reopened.addItem("C30/37", 30);
        reopened.addItem("10", 20);
        reopened.addItem("20", 10);
        reopened.readXMLstring(combo->writeXMLstring());
        EXPECT_EQ(reopened.getVal(&error), id);
    }
}

// A value that no unit of the field's kind shows as a double (1e308 as a strain is 1e311 o/oo) comes back from the
// saved state of a number or list combo exactly: its text, which reads as no number, was saved and the combo reread
// as empty.
TEST(ComboNumber, AValueNoUnitOfItsKindCanShowComesBackFromItsSavedState) {
    constexpr int strain = 1081;
    constexpr int mass_flow = 1225;
    for (const int kind : {strain, mass_flow}) {
        StrLineEdit rec;
        rec.kind = kind;
        rec.text = "5";
        for (const double value : {1e308, -1.7976931348623157e308}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", " << value);
            QVX_H_ComboNumber number(nullptr, &rec, "n", "", true);
            number.setVal(value);
            QVX_H_ComboNumber numberRead(nullptr, &rec, "n", "", true);
            numberRead.readXMLstring(number.writeXMLstring());
            QVX_H_ComboList list(nullptr, &rec, "l", "", true, nullptr, 1e-6);
            list.setVal(value);
            QVX_H_ComboList listRead(nullptr, &rec, "l", "", true, nullptr, 1e-6);
            listRead.readXMLstring(list.writeXMLstring());
            for (auto* combo :
                 {static_cast<QVX_QT4_ComboBox*>(&numberRead), static_cast<QVX_QT4_ComboBox*>(&listRead)}) {
                int error = 5;
                const double read = combo == &numberRead ? numberRead.getVal(&error) : listRead.getVal(&error);
                EXPECT_EQ(error, 0) << combo->currentText().toStdString();
                EXPECT_EQ(read, value);
                EXPECT_TRUE(combo->currentText().contains("too large")) << combo->currentText().toStdString();
            }
        }
    }
}
