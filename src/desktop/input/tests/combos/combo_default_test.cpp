#include "qvx/h/combo_default.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "../tests/library/qstring_printing.h"
#include "combo_window.h"
#include "qvx/h/combo_number.h"
#include "qvx/h/line_edit.h"
#include "qvx/h/line_edit_records.h"
#include "qvx/h/table_items.h"
#include "qvx/units/c_face.h"

namespace {

QVX_H_LineEdit* field_of(QComboBox& combo) {
    return qobject_cast<QVX_H_LineEdit*>(combo.lineEdit());
}

// A combo of `rec` with `entries` reads the saved `state` under each unit set of `readSets` as the value `stored`,
// with no error.
void expectStateReadsAs(const StructLineEdit& rec, const QString& entries, const QString& state,
                        std::initializer_list<int> readSets, double stored) {
    for (const int readSet : readSets) {
        SCOPED_TRACE(testing::Message() << "read in set " << readSet << ": " << state.toStdString());
        qvx_set_unitset(readSet);
        QVX_H_ComboDefault read(nullptr, "c", &rec, "", entries);
        read.readXMLstring(state);
        int error = 5;
        EXPECT_NEAR(read.getVal(&error), stored, 1e-14 * std::abs(stored));
        EXPECT_EQ(error, 0);
    }
}

}  // namespace

TEST(ComboDefault, TheDefaultEntryStandsForNoValue) {
    StructLineEdit rec;
    rec.val = 3.0;
    QVX_H_ComboDefault combo(nullptr, "c", &rec, "", "default");
    ASSERT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.itemText(0), "default");
    EXPECT_EQ(combo.getId(0), -1);
    EXPECT_EQ(combo.currentText(), "3.000");

    combo.setVal(-99999);
    EXPECT_EQ(combo.currentText(), "default");
    int error = 5;
    EXPECT_EQ(combo.getVal(&error), -99999.0);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(field_of(combo)->getVal(), -99999.0);
}

TEST(ComboDefault, KeepsItsStateAsTheTypedText) {
    StructLineEdit rec;
    QVX_H_ComboDefault combo(nullptr, "c", &rec, "", "(default)(C20/25)");
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.getId(1), 0);

    combo.readXMLstring("2.5");
    int error = 5;
    EXPECT_EQ(combo.getVal(&error), 2.5);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(combo.writeXMLstring(), "2.5");

    combo.readXMLstring(" ");
    EXPECT_EQ(combo.getCurrentId(), -1);
    EXPECT_EQ(combo.writeXMLstring(), "");
    EXPECT_EQ(combo.getDRALIX(), "-");
}

TEST(ComboDefault, RefusesToBeLeftWithWrongInput) {
    StructLineEdit rec;
    rec.minVal = 0;
    rec.maxVal = 10;
    QVX_H_ComboDefault combo(nullptr, "c", &rec, "");
    field_of(combo)->setVal("12");
    EXPECT_FALSE(combo.validateInput());
    EXPECT_EQ(combo.getDRALIX(), "-");
    field_of(combo)->setVal("7");
    EXPECT_TRUE(combo.validateInput());
    EXPECT_EQ(combo.getDRALIX(), "7");
}

// A saved text that the combo's field refuses typed is damaged: the combo keeps its value and saves it again,
// rather than showing the text refused and saving no value, which reads back as the default.
TEST(ComboDefault, ASavedTextItsFieldRefusesLeavesTheComboAsItWas) {
    StructLineEdit rec;
    QVX_H_ComboDefault combo(nullptr, "c", &rec, "", "(default)(1.5)(2.5)");
    for (const char* saved : {"nan", "-inf", "1e999", "1e308", "abc", "2.5x"}) {
        SCOPED_TRACE(saved);
        combo.setVal(3.75);
        combo.readXMLstring(saved);
        int error = 5;
        EXPECT_EQ(combo.getVal(&error), 3.75);
        EXPECT_EQ(error, 0);
        EXPECT_EQ(combo.writeXMLstring(), "3.750");
    }
    combo.readXMLstring("2.5");
    EXPECT_EQ(combo.getVal(nullptr), 2.5) << "a text the field takes is still read";
}

// A list typed into the combo comes back as the same lengths under another unit set, whether it was saved while
// typed or after the field showed its values: those values were saved bare ("=250,260,...,300" typed in
// millimetres) and read back as 250 m.
TEST(ComboDefault, ATypedListComesBackAsTheSameLengthsInAnyUnitSet) {
    constexpr int millimetres = 7;
    StrLineEdit rec;
    rec.kind = 1001;
    rec.minVal = -1;
    rec.maxVal = -2;
    rec.bitctrl = qvx::h::bits::multiple_input;
    for (const bool leave : {true, false}) {
        SCOPED_TRACE(leave ? "after Return and a click away" : "while typed");
        qvx_set_unitset(millimetres);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* combo = new QVX_H_ComboDefault(&window, "c", &rec, "");
        auto* other = new QLineEdit(&window);
        layout->addWidget(combo);
        layout->addWidget(other);
        window.show();
        QApplication::setActiveWindow(&window);
        QVX_H_LineEdit* edit = field_of(*combo);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, "250 300");
        if (leave) {
            QTest::keyClick(edit, Qt::Key_Return);
            other->setFocus();
            QApplication::processEvents();
        }
        const QString saved = combo->writeXMLstring();
        for (const int readSet : {0, millimetres, 8}) {
            SCOPED_TRACE(testing::Message() << "read in " << readSet << ": " << saved.toStdString());
            qvx_set_unitset(readSet);
            QVX_H_ComboDefault read(nullptr, "c", &rec, "");
            read.readXMLstring(saved);
            std::vector<double> list;
            ASSERT_TRUE(field_of(read)->getValList(&list));
            const std::vector<double> metres = {0.25, 0.26, 0.27, 0.28, 0.29, 0.3};
            ASSERT_EQ(list.size(), metres.size());
            for (std::size_t i = 0; i < list.size(); ++i)
                EXPECT_NEAR(list[i], metres[i], 1e-12) << i;
        }
    }
    qvx_set_unitset(0);
}

// A number entry chosen with the keys is a length in the unit the field shows, and comes back as that length
// whatever unit set is typed: "250" shown in millimetres with metres typed answered 0.25 m and was saved as
// "250 m".
TEST(ComboDefault, AChosenNumberEntryComesBackAsTheLengthItStandsFor) {
    constexpr int geometric_length = 1001;
    const struct {
        int shownSet;
        int typedSet;
        double metresPerShownUnit;
    } cases[] = {{7, 0, 0.001}, {0, 7, 1.0}, {8, 7, 0.3048}, {7, 7, 0.001}};
    StructLineEdit rec = QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(geometric_length);
    rec.minVal = 0;
    rec.maxVal = 1000;
    rec.val = -99999;
    const QString entries = "(default)(250)(0.5)";
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << "unit set " << row.shownSet << " shown, " << row.typedSet << " typed");
        qvx_set_shown_unitset(row.shownSet);
        qvx_set_typed_unitset(row.typedSet);
        QVX_H_ComboDefault combo(nullptr, "c", &rec, "", entries);
        combo.show();
        QApplication::setActiveWindow(&combo);
        combo.lineEdit()->setFocus();
        QTest::keyClick(combo.lineEdit(), Qt::Key_Down);
        ASSERT_EQ(combo.currentText(), "250");
        const double metres = 250 * row.metresPerShownUnit;
        int error = 5;
        ASSERT_NEAR(combo.getVal(&error), metres, 1e-12 * metres);
        const QString state = combo.writeXMLstring();
        for (const int readSet : {0, 7, 8}) {
            qvx_set_unitset(readSet);
            QVX_H_ComboDefault read(nullptr, "c", &rec, "", entries);
            read.readXMLstring(state);
            EXPECT_NEAR(read.getVal(&error), metres, 1e-12 * metres)
                << "read in " << readSet << ": " << state.toStdString();
        }
    }
    qvx_set_unitset(0);
}

// A number entry chosen and left shows a text that stands for the length chosen, where another unit set is typed than
// shown: "250" shown in metres, millimetres typed, was shown as "250.000 mm" once the field was left, which reads as
// 0.25 m, while the combo held 250 m.
TEST(ComboDefault, AChosenNumberEntryIsShownAsTheLengthItStandsFor) {
    constexpr int geometric_length = 1001;
    const struct {
        int shownSet;
        int typedSet;
        double metresPerShownUnit;
    } cases[] = {{0, 7, 1.0}, {7, 0, 0.001}, {8, 9, 0.3048}};
    StructLineEdit rec = QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(geometric_length);
    rec.minVal = 0;
    rec.maxVal = 1000;
    rec.val = -99999;
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << "unit set " << row.shownSet << " shown, " << row.typedSet << " typed");
        qvx_set_shown_unitset(row.shownSet);
        qvx_set_typed_unitset(row.typedSet);
        ComboWindow w;
        auto* combo = w.show(new QVX_H_ComboDefault(&w.window, "c", &rec, "", "(default)(250)(0.5)"));
        QTest::keyClick(combo->lineEdit(), Qt::Key_Down);
        ASSERT_EQ(combo->currentText(), "250");
        QTest::keyClick(combo->lineEdit(), Qt::Key_Tab);
        const double metres = 250 * row.metresPerShownUnit;
        int error = 5;
        EXPECT_NEAR(combo->getVal(&error), metres, 1e-12 * metres);
        const std::optional<double> shown = qvx_h_typedValue(rec, combo->currentText());
        ASSERT_TRUE(shown) << combo->currentText().toStdString();
        EXPECT_NEAR(*shown, metres, 1e-3 * metres) << combo->currentText().toStdString();
    }
    qvx_set_unitset(0);
}

// A number entry whose length lies beyond the doubles in the typed set's unit comes back from its saved state: 2.5e305
// shown in metres, millimetres typed, was saved as "2.5e+305 mm", a thousandth of it.
TEST(ComboDefault, AChosenEntryBeyondTheDoublesInTheTypedUnitComesBack) {
    constexpr int geometric_length = 1001;
    StructLineEdit rec = QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(geometric_length);
    rec.minVal = -1;
    rec.maxVal = -2;  // no limits
    const QString entries = "(default)(2.5e+305)";
    qvx_set_shown_unitset(0);
    qvx_set_typed_unitset(7);
    ComboWindow w;
    auto* combo = w.show(new QVX_H_ComboDefault(&w.window, "c", &rec, "", entries));
    QTest::keyClick(combo->lineEdit(), Qt::Key_Down);
    QTest::keyClick(combo->lineEdit(), Qt::Key_Tab);
    const QString state = combo->writeXMLstring();
    expectStateReadsAs(rec, entries, state, {0, 7}, 2.5e305);
    qvx_set_unitset(0);
}

// A chosen entry is read as the same text typed is, and comes back from its saved state: a number beyond the
// field's limits is refused, where it answered the value held before with no error and was saved as the entry
// ("5000 mm" for a field of 0 to 1 m); a length with its unit ("250 mm") or a fraction is that length, where it was
// taken as a word keeping the value held before; a word entry ("C20/25") still stands for itself.
TEST(ComboDefault, AChosenEntryIsReadAsTheSameTextTyped) {
    constexpr int geometric_length = 1001;
    StructLineEdit rec = QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(geometric_length);
    rec.minVal = 0;
    rec.maxVal = 1;
    rec.val = 0.5;
    const struct {
        int unitSet;
        const char* entry;
        double metres;  // worked by hand; -1: refused
    } cases[] = {{7, "5000", -1},     {6, "2e+06", -1}, {0, "1.5", -1},      {8, "-0.5", -1},    {7, "2 m", -1},
                 {7, "250", 0.25},    {8, "3", 0.9144}, {0, "250 mm", 0.25}, {7, "1 m", 1},      {7, "5 1/2", 0.0055},
                 {8, "3 in", 0.0762}, {6, "250 mm", 0.25}, {0, "C20/25", 0.5}};
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << "unit set " << row.unitSet << ", entry " << row.entry);
        qvx_set_unitset(row.unitSet);
        const QString entries = QString("(default)(%1)").arg(row.entry);
        QVX_H_ComboDefault combo(nullptr, "c", &rec, "", entries);
        combo.show();
        QApplication::setActiveWindow(&combo);
        combo.lineEdit()->setFocus();
        QTest::keyClick(combo.lineEdit(), Qt::Key_Down);
        ASSERT_EQ(combo.currentText(), row.entry);
        int error = 0;
        const double value = combo.getVal(&error);
        if (row.metres < 0) {
            EXPECT_GT(error, 0) << value;
            EXPECT_EQ(combo.getDRALIX(), "-");
            continue;
        }
        EXPECT_EQ(error, 0);
        EXPECT_NEAR(value, row.metres, 1e-12);
        QVX_H_ComboDefault read(nullptr, "c", &rec, "", entries);
        read.readXMLstring(combo.writeXMLstring());
        EXPECT_NEAR(read.getVal(&error), row.metres, 1e-12) << combo.writeXMLstring().toStdString();
    }
    qvx_set_unitset(0);
}

// A number entry is read as the same text typed also where its exponent lies beyond the plain numbers' (-31 to 31):
// a length field takes "1e+98" typed, and refused the same text chosen as an entry ("exponent is to big").
TEST(ComboDefault, AChosenEntryWithAnyExponentIsReadAsTheSameTextTyped) {
    constexpr int geometric_length = 1001;
    StructLineEdit rec = QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(geometric_length);
    rec.minVal = -1;
    rec.maxVal = -2;  // no limits
    rec.val = 0.5;
    const struct {
        int unitSet;
        const char* entry;
        double metres;  // worked by hand
    } cases[] = {{0, "1e+98", 1e98}, {7, "1e+98", 1e95}, {8, "-2.5e+200", -2.5e200 * 0.3048}, {7, "3e-40", 3e-43}};
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << "unit set " << row.unitSet << ", entry " << row.entry);
        qvx_set_unitset(row.unitSet);
        const QString entries = QString("(default)(%1)").arg(row.entry);
        QVX_H_ComboDefault combo(nullptr, "c", &rec, "", entries);
        combo.show();
        QApplication::setActiveWindow(&combo);
        combo.lineEdit()->setFocus();
        QTest::keyClick(combo.lineEdit(), Qt::Key_Down);
        ASSERT_EQ(combo.currentText(), row.entry);
        int error = 5;
        EXPECT_NEAR(combo.getVal(&error), row.metres, 1e-14 * std::abs(row.metres));
        EXPECT_EQ(error, 0);
        QVX_H_ComboDefault read(nullptr, "c", &rec, "", entries);
        read.readXMLstring(combo.writeXMLstring());
        error = 5;
        EXPECT_NEAR(read.getVal(&error), row.metres, 1e-14 * std::abs(row.metres))
            << combo.writeXMLstring().toStdString();
        EXPECT_EQ(error, 0);
    }
    qvx_set_unitset(0);
}

// A number entry with a fraction or an exponent is read as the same text typed where the unit shown has no decimals
// (lengths in whole millimetres, moduli in whole MPa): the field takes "2.5" typed, but refused it chosen as no
// integer, so the combo answered no value and saved the default.
TEST(ComboDefault, AChosenFractionIsReadAsTypedWhereTheUnitShownHasNoDecimals) {
    constexpr int geometric_length = 1001;
    constexpr int material_modulus = 1090;
    constexpr int whole_millimetres = 6;
    const struct {
        int kind;
        int unitSet;
        const char* entry;
        double stored;  // worked by hand: metres, kN/m2
    } cases[] = {{geometric_length, whole_millimetres, "2.5", 0.0025},
                 {geometric_length, whole_millimetres, "1e+98", 1e95},
                 {material_modulus, 0, "2.5", 2500},
                 {material_modulus, 0, "3e-7", 3e-4}};
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << row.kind << ", unit set " << row.unitSet << ", " << row.entry);
        qvx_set_unitset(row.unitSet);
        StructLineEdit rec = QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(row.kind);
        rec.minVal = -1;
        rec.maxVal = -2;  // no limits
        rec.val = -99999;
        const QString entries = QString("(default)(%1)").arg(row.entry);
        ComboWindow w;
        auto* combo = w.show(new QVX_H_ComboDefault(&w.window, "c", &rec, "", entries));
        QTest::keyClick(combo->lineEdit(), Qt::Key_Down);
        ASSERT_EQ(combo->currentText(), row.entry);
        QTest::keyClick(combo->lineEdit(), Qt::Key_Tab);
        EXPECT_TRUE(w.next->hasFocus());
        int error = 5;
        EXPECT_NEAR(combo->getVal(&error), row.stored, 1e-14 * row.stored);
        EXPECT_EQ(error, 0);
        const QString state = combo->writeXMLstring();
        expectStateReadsAs(rec, entries, state, {0, whole_millimetres, 8}, row.stored);
    }
    qvx_set_unitset(0);
}

// A word entry chosen with the keys comes back as that entry, in a number field as in a length field: it was
// saved as its text, which the field refuses typed, and came back as the value held before or the default.
TEST(ComboDefault, AChosenWordEntryComesBack) {
    constexpr int geometric_length = 1001;
    StructLineEdit length = QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(geometric_length);
    length.val = 0.5;
    for (const StructLineEdit& rec : {StructLineEdit(), length}) {
        SCOPED_TRACE(rec.kind);
        QVX_H_ComboDefault combo(nullptr, "c", &rec, "", "(default)(C20/25)(C30/37)");
        combo.show();
        QApplication::setActiveWindow(&combo);
        combo.lineEdit()->setFocus();
        QTest::keyClick(combo.lineEdit(), Qt::Key_Down);
        QTest::keyClick(combo.lineEdit(), Qt::Key_Down);
        ASSERT_EQ(combo.currentText(), "C30/37");
        const QString state = combo.writeXMLstring();
        QVX_H_ComboDefault read(nullptr, "c", &rec, "", "(default)(C20/25)(C30/37)");
        read.readXMLstring(state);
        EXPECT_EQ(read.currentText(), "C30/37") << state.toStdString();
        EXPECT_EQ(read.getCurrentId(), 1);
    }
}

// A word entry of a field that reads whole numbers, an integer field or a length in whole millimetres, is chosen as
// it is elsewhere and comes back: it was refused as no integer and held the focus.
TEST(ComboDefault, AChosenWordEntryIsTakenWhereTheFieldReadsWholeNumbers) {
    constexpr int geometric_length = 1001;
    constexpr int whole_millimetres = 6;
    StructLineEdit integer;
    integer.kind = 0;
    integer.val = 4;
    StructLineEdit length = QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(geometric_length);
    length.val = 0.5;
    const struct {
        int unitSet;
        const StructLineEdit& rec;
    } fields[] = {{0, integer}, {whole_millimetres, length}};
    for (const auto& field : fields) {
        qvx_set_unitset(field.unitSet);
        for (const char* word : {"all", "C30/37"}) {
            SCOPED_TRACE(testing::Message() << "unit set " << field.unitSet << ", entry " << word);
            const QString entries = QString("(default)(C20/25)(%1)").arg(word);
            ComboWindow w;
            auto* combo = w.show(new QVX_H_ComboDefault(&w.window, "c", &field.rec, "", entries));
            QTest::keyClick(combo->lineEdit(), Qt::Key_Down);
            QTest::keyClick(combo->lineEdit(), Qt::Key_Down);
            ASSERT_EQ(combo->currentText(), word);
            QTest::keyClick(combo->lineEdit(), Qt::Key_Tab);
            EXPECT_TRUE(w.next->hasFocus());
            int error = 5;
            EXPECT_EQ(combo->getVal(&error), field.rec.val);
            EXPECT_EQ(error, 0);
            QVX_H_ComboDefault read(nullptr, "c", &field.rec, "", entries);
            read.readXMLstring(combo->writeXMLstring());
            EXPECT_EQ(read.currentText(), word) << combo->writeXMLstring().toStdString();
        }
    }
    qvx_set_unitset(0);
}

// A value beyond the limits keeps the focus in the combo when it is left with Tab, with its message once; the focus
// went without a word.
TEST(ComboDefault, KeepsTheFocusWhileLeftWithAValueBeyondItsLimits) {
    StructLineEdit rec;
    rec.minVal = 0;
    rec.maxVal = 10;
    ComboWindow w;
    auto* combo = w.show(new QVX_H_ComboDefault(&w.window, "c", &rec, ""));
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), "12");
    testing::internal::CaptureStdout();
    QTest::keyClick(combo->lineEdit(), Qt::Key_Tab);
    QApplication::processEvents();
    const QString shown = QString::fromStdString(testing::internal::GetCapturedStdout());
    EXPECT_TRUE(combo->hasFocus());
    EXPECT_EQ(shown.count("value (12) is too big!"), 1) << shown.toStdString();
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), "7");
    QTest::keyClick(combo->lineEdit(), Qt::Key_Tab);
    EXPECT_TRUE(w.next->hasFocus());
    int error = 5;
    EXPECT_EQ(combo->getVal(&error), 7.0);
    EXPECT_EQ(error, 0);
}

// A value that no unit of the field's kind shows as a double (1e308 as a strain is 1e311 o/oo) comes back from the
// combo's saved state exactly: the state held its text, which reads as no number, and a combo reading it was left as
// it was. A value just inside the largest unit keeps its plain text, and a state without the number reads as before.
TEST(ComboDefault, AValueNoUnitOfItsKindCanShowComesBackFromItsSavedState) {
    constexpr int strain = 1081;
    constexpr int mass_flow = 1225;
    constexpr double largest = std::numeric_limits<double>::max();
    const struct {
        int kind;
        double value;
        bool shown;  // in a unit of its kind
    } cases[] = {{strain, 1e308, false},   {strain, -largest, false}, {strain, 1.8e305, false},
                 {strain, -1.7e305, true}, {mass_flow, 2e306, false}, {strain, 4.9e-324, true},
                 {strain, std::nextafter(1e308, 0.0), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", " << c.value);
        StructLineEdit rec;
        rec.kind = c.kind;
        QVX_H_ComboDefault combo(nullptr, "c", &rec, "");
        combo.setVal(c.value);
        const QString state = combo.writeXMLstring();
        EXPECT_EQ(state.contains("too large"), false) << state.toStdString();
        EXPECT_EQ(state.contains("comboValue"), !c.shown) << state.toStdString();
        QVX_H_ComboDefault read(nullptr, "c", &rec, "");
        read.readXMLstring(state);
        int error = 5;
        EXPECT_EQ(read.getVal(&error), c.value) << state.toStdString();
        EXPECT_EQ(error, 0);
        if (!c.shown) {
            EXPECT_EQ(read.currentText(), combo.currentText());
        }
    }
    // A damaged number leaves the combo as it was.
    StructLineEdit rec;
    rec.kind = strain;
    for (const QString state : {" c_comboValue(inf)", " c_comboValue(nan)", " c_comboValue(1e308x)"}) {
        QVX_H_ComboDefault read(nullptr, "c", &rec, "");
        read.setVal(0.002);
        read.readXMLstring(state);
        int error = 5;
        EXPECT_EQ(read.getVal(&error), 0.002) << state.toStdString();
    }
}

// A computed value set into a default or number combo of a plain number kind, shown rounded to its decimals, comes back
// from the saved state with its bits.
TEST(ComboDefault, AComputedPlainNumberComesBackWhole) {
    constexpr int three_decimals = -3;
    for (const double value : {0.1 + 0.2, 1.0 / 3, 12345.678901234567, 2.5}) {
        SCOPED_TRACE(value);
        StructLineEdit rec;
        rec.kind = three_decimals;
        rec.minVal = -1e37;
        rec.maxVal = 1e37;
        QVX_H_ComboDefault combo(nullptr, "c", &rec, "", "(default)(1.5)");
        combo.setVal(value);
        QVX_H_ComboDefault read(nullptr, "c", &rec, "", "(default)(1.5)");
        read.readXMLstring(combo.writeXMLstring());
        int error = 5;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(read.getVal(&error)), std::bit_cast<std::uint64_t>(value))
            << combo.writeXMLstring().toStdString();
        EXPECT_EQ(error, 0);
        rec.text = "1";
        QVX_H_ComboNumber number(nullptr, &rec, "n", "", false);
        number.setVal(value);
        QVX_H_ComboNumber readNumber(nullptr, &rec, "n", "", false);
        readNumber.readXMLstring(number.writeXMLstring());
        EXPECT_EQ(std::bit_cast<std::uint64_t>(readNumber.getVal(&error)), std::bit_cast<std::uint64_t>(value))
            << number.writeXMLstring().toStdString();
    }
}
