#include "qvx/h/combo_list.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>

#include "../tests/library/qstring_printing.h"
#include "combo_window.h"
#include "qvx/h/combo_default.h"
#include "qvx/h/combo_number.h"
#include "qvx/h/line_edit_records.h"
#include "qvx/h/table_items.h"
#include "qvx/units/c_face.h"

namespace {

struct Entry {
    QString text;
    int id;
    bool operator==(const Entry&) const = default;
};

void PrintTo(const Entry& entry, std::ostream* out) {
    *out << entry.text.toStdString() << "=" << entry.id;
}

std::vector<Entry> proposals(const QString& defaultText, int kind, const std::vector<double>* excluded = nullptr) {
    StructLineEdit rec(defaultText);
    rec.kind = kind;
    QVX_H_ComboList combo(nullptr, &rec, "c", "", true, excluded, 1e-6);
    std::vector<Entry> entries;
    for (int i = 0; i < combo.count(); ++i)
        entries.push_back({combo.itemText(i), combo.getId(i)});
    return entries;
}

// Texts with the ids counted from 1, the default entry (id 0) where it is named.
std::vector<Entry> numbered(const std::vector<QString>& texts, const QString& defaultText) {
    std::vector<Entry> entries;
    int id = 0;
    for (const QString& text : texts)
        entries.push_back({text, text == defaultText ? 0 : ++id});
    return entries;
}

// Unit sets with their length unit in metres, as the unit tables give them: metres, millimetres, feet, inches.
struct LengthUnit {
    int unitSet;
    double metresPerUnit;
};
constexpr LengthUnit length_units[] = {{0, 1.0}, {7, 0.001}, {8, 0.3048}, {9, 0.0254}};

// A length field from `minVal` to `maxVal` metres with the default text `text` and no value.
StructLineEdit lengthRecord(double minVal, double maxVal, const char* text) {
    constexpr int geometric_length = 1001;
    StructLineEdit rec = QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(geometric_length);
    rec.minVal = minVal;
    rec.maxVal = maxVal;
    rec.text = text;
    rec.val = -99999;
    return rec;
}

// Chooses each proposal of a combo of `rec` with the keys, from the first down, and calls `check` with the combo
// and the text chosen; the default entry (id 0) is passed over.
template <typename Check>
void chooseEachProposal(const StructLineEdit& rec, Check check) {
    QVX_H_ComboList combo(nullptr, &rec, "c", "", true, nullptr, 1e-6);
    combo.show();
    QApplication::setActiveWindow(&combo);
    combo.lineEdit()->setFocus();
    for (int i = 0; i < combo.count(); ++i)
        QTest::keyClick(combo.lineEdit(), Qt::Key_Up);
    // Down and up again, so that the first entry is shown as chosen.
    QTest::keyClick(combo.lineEdit(), Qt::Key_Down);
    QTest::keyClick(combo.lineEdit(), Qt::Key_Up);
    ASSERT_EQ(combo.currentIndex(), 0);
    for (int i = 0; i < combo.count(); ++i) {
        if (i > 0)
            QTest::keyClick(combo.lineEdit(), Qt::Key_Down);
        if (combo.getCurrentId() == 0)
            continue;
        const QString chosen = combo.currentText();
        SCOPED_TRACE(chosen.toStdString());
        check(combo, chosen);
    }
}

}  // namespace

TEST(ComboList, ProposesRoundNumbersAroundTheDefault) {
    EXPECT_EQ(proposals("55", -3),
              numbered({"0.3", "0.4", "0.5",  "3",    "4",    "5",     "30",    "40",    "50",     "55",     "300",
                        "400", "500", "3000", "4000", "5000", "30000", "40000", "50000", "300000", "400000", "500000"},
                       "55"));
    EXPECT_EQ(proposals("5", 0),
              numbered({"3", "4", "5", "6", "30", "40", "50", "300", "400", "500", "3000", "4000"}, "5"));
    const std::vector<Entry> around250 = proposals("250", -3);
    std::vector<QString> texts;
    for (const Entry& entry : around250)
        texts.push_back(entry.text);
    EXPECT_EQ(std::vector<QString>(texts.begin(), texts.begin() + 13),
              (std::vector<QString>{"0", "1", "2", "0", "10", "20", "0", "100", "200", "0", "250", "1000", "2000"}));
    EXPECT_EQ(around250.size(), 22u);
}

TEST(ComboList, LeavesOutTakenValuesAndProposesNothingForAText) {
    const std::vector<double> taken{4, 40};
    const auto entries = proposals("5", 0, &taken);
    EXPECT_EQ(entries, numbered({"3", "5", "6", "7", "30", "50", "60", "300", "400", "500", "3000", "4000"}, "5"));
    EXPECT_TRUE(proposals("abc", -3).empty());
    EXPECT_LE(proposals("0", -3).size(), 22u);
}

TEST(ComboList, AChosenProposalYieldsItsNumber) {
    StructLineEdit rec("55");
    rec.val = -99999;
    QVX_H_ComboList combo(nullptr, &rec, "c", "", true, nullptr, 1e-6);
    int error = 5;
    EXPECT_EQ(combo.currentText(), "55") << "the proposals leave the default shown";
    EXPECT_EQ(combo.getVal(&error), -99999.0);
    combo.setCurrentIndex(combo.findText("300"));
    EXPECT_EQ(combo.getVal(&error), 300.0);
    EXPECT_EQ(error, 0);
    combo.setCurrentId(0);
    EXPECT_EQ(combo.getVal(&error), -99999.0);
    combo.setVal(12.5);
    EXPECT_EQ(combo.currentText(), "12.500");
    EXPECT_EQ(combo.getVal(&error), 12.5);
}

// A proposal chosen with the keys is a length in the unit the field shows, also where another unit set is typed,
// keeps its value when the field is left and comes back as that length under another unit set: under millimetres
// "0.05" answered 0.05 m while chosen and 5e-05 m after Tab, and with metres typed it was saved as "0.05 m".
TEST(ComboList, AChosenProposalIsALengthInTheShownUnitBeforeAndAfterTheFieldIsLeft) {
    for (const auto& row : length_units) {
        for (const int typedSet : {row.unitSet, row.unitSet == 0 ? 7 : 0}) {
            SCOPED_TRACE(testing::Message() << "unit set " << row.unitSet << " shown, " << typedSet << " typed");
            qvx_set_shown_unitset(row.unitSet);
            qvx_set_typed_unitset(typedSet);
            const StructLineEdit rec = lengthRecord(0, 1000, "0.04");
            ComboWindow w;
            auto* combo = w.show(new QVX_H_ComboList(&w.window, &rec, "c", "", true, nullptr, 1e-6));
            QTest::keyClick(combo->lineEdit(), Qt::Key_Down);
            const QString chosen = combo->currentText();
            ASSERT_NE(combo->getCurrentId(), 0) << chosen.toStdString();
            const double metres = chosen.toDouble() * row.metresPerUnit;
            int error = 5;
            EXPECT_NEAR(combo->getVal(&error), metres, 1e-12 * metres) << chosen.toStdString();
            EXPECT_EQ(error, 0);
            const QString state = combo->writeXMLstring();
            for (const int readSet : {0, 7, 8}) {
                qvx_set_unitset(readSet);
                QVX_H_ComboList read(nullptr, &rec, "c", "", true, nullptr, 1e-6);
                read.readXMLstring(state);
                EXPECT_NEAR(read.getVal(&error), metres, 1e-12 * metres)
                    << "read in " << readSet << ": " << state.toStdString();
            }
            qvx_set_shown_unitset(row.unitSet);
            qvx_set_typed_unitset(typedSet);
            QTest::keyClick(combo->lineEdit(), Qt::Key_Tab);
            ASSERT_TRUE(w.next->hasFocus());
            EXPECT_NEAR(combo->getVal(&error), metres, 1e-12 * metres) << combo->currentText().toStdString();
            EXPECT_EQ(error, 0);
        }
    }
    qvx_set_unitset(0);
}

// The proposals are lengths in the unit shown, so the field's limits, in metres, hold for them in that unit:
// under millimetres a field from 0.5 to 10 m proposed 0.5 to 6 mm, each answering no value when chosen.
TEST(ComboList, ProposesOnlyLengthsWithinTheLimitsInTheUnitShown) {
    for (const auto& row : length_units) {
        SCOPED_TRACE(testing::Message() << "unit set " << row.unitSet);
        qvx_set_unitset(row.unitSet);
        const StructLineEdit rec = lengthRecord(0.5, 10, "5");
        QVX_H_ComboList combo(nullptr, &rec, "c", "", true, nullptr, 1e-6);
        int proposed = 0;
        for (int i = 0; i < combo.count(); ++i) {
            if (combo.getId(i) == 0)
                continue;
            ++proposed;
            combo.setCurrentIndex(i);
            const double metres = combo.itemText(i).toDouble() * row.metresPerUnit;
            SCOPED_TRACE(combo.itemText(i).toStdString());
            EXPECT_GE(metres, 0.5 - 1e-12);
            EXPECT_LE(metres, 10 + 1e-12);
            int error = 5;
            EXPECT_NEAR(combo.getVal(&error), metres, 1e-12 * metres);
            EXPECT_EQ(error, 0);
        }
        EXPECT_GT(proposed, 2);
    }
    qvx_set_unitset(0);
}

// A round length at a limit is proposed as the field takes it typed, though converted from the unit shown it
// misses the limit by the conversion's rounding: a field from 1 to 3 ft proposed 1 and 2 ft, not 3 ft.
TEST(ComboList, ProposesALengthAtALimitConvertedFromTheUnitShown) {
    const struct {
        int unitSet;
        double minVal, maxVal;
        const char* defaultText;
        QStringList atLimits;
    } cases[] = {{8, 0.3048, 0.9144, "2", {"1", "3"}},
                 {8, 3.048, 9.144, "20", {"10", "30"}},
                 {9, 0.00254, 0.00762, "0.2", {"0.1", "0.3"}}};
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << "unit set " << row.unitSet << ", default " << row.defaultText);
        qvx_set_unitset(row.unitSet);
        const StructLineEdit rec = lengthRecord(row.minVal, row.maxVal, row.defaultText);
        QVX_H_ComboList combo(nullptr, &rec, "c", "", true, nullptr, 1e-6);
        for (const QString& atLimit : row.atLimits) {
            SCOPED_TRACE(atLimit.toStdString());
            const int index = combo.findText(atLimit);
            ASSERT_GE(index, 0);
            combo.setCurrentIndex(index);
            int error = 5;
            const double limit = atLimit == row.atLimits.front() ? row.minVal : row.maxVal;
            EXPECT_NEAR(combo.getVal(&error), limit, 1e-12 * limit);
            EXPECT_EQ(error, 0);
        }
    }
    qvx_set_unitset(0);
}

// Near the top of the doubles the proposals end before they overflow; "nan" and "inf" propose nothing, so no
// entry can be chosen that answers a value that is not finite.
TEST(ComboList, ProposesOnlyFiniteNumbers) {
    for (const QString defaultText : {"1e307", "1.7e308", "-1e308"}) {
        SCOPED_TRACE(defaultText.toStdString());
        const std::vector<Entry> entries = proposals(defaultText, -3);
        ASSERT_FALSE(entries.empty());
        for (const Entry& entry : entries) {
            bool ok = false;
            const double value = entry.text.toDouble(&ok);
            EXPECT_TRUE(ok && std::isfinite(value)) << entry.text.toStdString();
        }
    }
    for (const QString defaultText : {"nan", "inf", "-inf", "NaN"})
        EXPECT_TRUE(proposals(defaultText, -3).empty()) << defaultText.toStdString();
}

// The typed "1" of "12" is a taken value; the number it begins is typed whole and read when the input ends.
TEST(ComboList, TakesTypedNumbersThatBeginWithATakenValue) {
    StructLineEdit rec("5");
    const std::vector<double> taken{1.0};
    QVX_H_ComboList combo(nullptr, &rec, "c", "", true, &taken, 1e-6);
    combo.show();
    QApplication::setActiveWindow(&combo);
    combo.lineEdit()->setFocus();
    combo.lineEdit()->selectAll();
    QTest::keyClicks(combo.lineEdit(), "12");
    EXPECT_EQ(combo.lineEdit()->text(), "12");
    QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
    int error = 5;
    EXPECT_DOUBLE_EQ(combo.getVal(&error), 12.0);
    EXPECT_EQ(error, 0);
}

// A saved typed text that the combo's field refuses typed, beyond the limits, no number or no whole number in an
// integer field, is damaged: the combo keeps its value and saves it again, where it showed the text refused and
// saved that over its state.
TEST(ComboList, ASavedTextItsFieldRefusesLeavesTheComboAsItWas) {
    for (const int kind : {-3, 0}) {
        StructLineEdit rec;
        rec.kind = kind;
        rec.minVal = 0;
        rec.maxVal = 10;
        rec.text = "5";
        for (const char* saved : {"12", "-1", "nan", "abc", "4.5x", "2.5"}) {
            SCOPED_TRACE(saved);
            QVX_H_ComboList combo(nullptr, &rec, "c", "", true, nullptr, 1e-6);
            combo.setVal(7);
            const QString before = combo.writeXMLstring();
            combo.readXMLstring(QString(" c_comboEdit(%1)").arg(saved));
            if (kind == -3 && QString(saved) == "2.5") {
                EXPECT_EQ(combo.currentText(), "2.5") << "a text the field takes is read";
                continue;
            }
            int error = 5;
            EXPECT_EQ(combo.getVal(&error), 7.0);
            EXPECT_EQ(error, 0);
            EXPECT_EQ(combo.writeXMLstring(), before);
        }
    }
}

// Whatever the combo showed, its default entry, a proposal chosen with the keys or nothing, a saved text its
// field refuses leaves it so: the refused text stayed shown over the entry and was saved again.
TEST(ComboList, ASavedTextItsFieldRefusesLeavesAnEntryOrAnEmptyComboAsItWas) {
    constexpr int cleared = -1;
    for (const int kind : {-3, 0}) {
        StructLineEdit rec("5");
        rec.kind = kind;
        rec.minVal = 0;
        rec.maxVal = 10;
        for (const int keysDown : {0, 2, cleared}) {
            for (const char* saved : {"12", "abc"}) {
                SCOPED_TRACE(testing::Message() << kind << " " << keysDown << " " << saved);
                QVX_H_ComboList combo(nullptr, &rec, "c", "", true, nullptr, 1e-6);
                combo.show();
                QApplication::setActiveWindow(&combo);
                combo.lineEdit()->setFocus();
                if (keysDown == cleared) {
                    combo.lineEdit()->selectAll();
                    QTest::keyClick(combo.lineEdit(), Qt::Key_Delete);
                }
                for (int i = 0; i < keysDown; ++i)
                    QTest::keyClick(&combo, Qt::Key_Down);
                const QString shown = combo.currentText();
                const QString before = combo.writeXMLstring();
                combo.readXMLstring(QString(" c_comboEdit(%1)").arg(saved));
                EXPECT_EQ(combo.currentText(), shown);
                EXPECT_EQ(combo.writeXMLstring(), before);
            }
        }
    }
}

// A length typed in a unit combo with more digits than its unit shows, or set into it, comes back whole after a
// save: 0.1397 m (5.5 in) typed under feet showed "0.46 ft", was saved so and came back 0.140208 m, and 0.1234 mm
// as "0.00 ft", nothing.
template <typename Combo, typename Make>
void expectLengthsComeBackWhole(Make make) {
    constexpr int geometric_length = 1001;
    const struct {
        int unitSet;
        double metres;
        const char* typed;  // empty: the value is set
    } cases[] = {{8, 0.1397, "0.1397 m"}, {8, 0.0001234, "0.1234 mm"}, {7, 0.0001234, "0.1234"},
                 {0, 1.23456, "1.23456"}, {8, 0.1397, ""}, {9, 2.0, ""}};
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << "set " << row.unitSet << ", " << row.metres << " m " << row.typed);
        qvx_set_unitset(row.unitSet);
        StructLineEdit rec = QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(geometric_length);
        rec.minVal = 0;
        rec.maxVal = 1000;
        rec.text = "1";
        std::unique_ptr<Combo> combo(make(&rec));
        if (*row.typed == 0) {
            combo->setVal(row.metres);
        } else {
            combo->show();
            QApplication::setActiveWindow(combo.get());
            combo->lineEdit()->setFocus();
            combo->lineEdit()->selectAll();
            QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
            QTest::keyClicks(combo->lineEdit(), row.typed);
            QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        }
        int error = 0;
        ASSERT_NEAR(combo->getVal(&error), row.metres, 1e-12);
        const QString state = combo->writeXMLstring();
        for (const int readSet : {row.unitSet, 0, 8}) {
            qvx_set_unitset(readSet);
            std::unique_ptr<Combo> read(make(&rec));
            read->readXMLstring(state);
            EXPECT_NEAR(read->getVal(&error), row.metres, 1e-12 * row.metres) << state.toStdString();
        }
    }
    qvx_set_unitset(0);
}

TEST(UnitCombos, ALengthComesBackWholeWhateverTheDecimalsShown) {
    expectLengthsComeBackWhole<QVX_H_ComboDefault>(
        [](const StructLineEdit* rec) { return new QVX_H_ComboDefault(nullptr, "c", rec, ""); });
    expectLengthsComeBackWhole<QVX_H_ComboList>(
        [](const StructLineEdit* rec) { return new QVX_H_ComboList(nullptr, rec, "c", "", true, nullptr, 1e-6); });
    expectLengthsComeBackWhole<QVX_H_ComboNumber>(
        [](const StructLineEdit* rec) { return new QVX_H_ComboNumber(nullptr, rec, "c", "", true); });
}

// A number typed without its unit and saved before the input is finished (a dialog's shortcut leaves the focus in
// the combo), or read from an older state and saved again, is a length in the unit it was read in: "0.005" typed
// under feet was saved bare and came back under millimetres as 0.005 mm; "-1.5e+02" typed under millimetres, whose
// exponent hid the unit behind it, was saved bare too.
template <typename Combo, typename Make>
void expectBareNumbersKeepTheirUnit(Make make, const QString& statePart) {
    constexpr int geometric_length = 1001;
    const struct {
        int unitSet;
        const char* typed;
        double metres;
    } cases[] = {{8, "0.005", 0.001524}, {7, "21.5", 0.0215}, {9, "5 1/2", 0.1397},
                 {6, "-3", -0.003},      {7, "-1.5e+02", -0.15}, {8, "2E+1", 6.096}};
    StructLineEdit rec = QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(geometric_length);
    rec.minVal = -1000;
    rec.maxVal = 1000;
    rec.text = "1";
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << "set " << row.unitSet << ", " << row.typed);
        qvx_set_unitset(row.unitSet);
        std::unique_ptr<Combo> typed(make(&rec));
        typed->show();
        QApplication::setActiveWindow(typed.get());
        typed->lineEdit()->setFocus();
        typed->lineEdit()->selectAll();
        QTest::keyClick(typed->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(typed->lineEdit(), row.typed);
        std::unique_ptr<Combo> older(make(&rec));
        older->readXMLstring(statePart.arg(row.typed));
        for (Combo* combo : {typed.get(), older.get()}) {
            int error = 0;
            ASSERT_NEAR(combo->getVal(&error), row.metres, 1e-12);
            const QString state = combo->writeXMLstring();
            for (const int readSet : {0, 7, 8}) {
                qvx_set_unitset(readSet);
                std::unique_ptr<Combo> read(make(&rec));
                read->readXMLstring(state);
                EXPECT_NEAR(read->getVal(&error), row.metres, 1e-12) << "read in " << readSet << ": " << state.toStdString();
            }
            qvx_set_unitset(row.unitSet);
        }
    }
    qvx_set_unitset(0);
}

TEST(UnitCombos, ABareNumberIsSavedWithTheUnitItWasReadIn) {
    expectBareNumbersKeepTheirUnit<QVX_H_ComboDefault>(
        [](const StructLineEdit* rec) { return new QVX_H_ComboDefault(nullptr, "c", rec, ""); }, "%1");
    expectBareNumbersKeepTheirUnit<QVX_H_ComboList>(
        [](const StructLineEdit* rec) { return new QVX_H_ComboList(nullptr, rec, "c", "", true, nullptr, 1e-6); },
        " c_comboEdit(%1)");
    expectBareNumbersKeepTheirUnit<QVX_H_ComboNumber>(
        [](const StructLineEdit* rec) { return new QVX_H_ComboNumber(nullptr, rec, "c", "", true); },
        " c_comboEdit(%1)");
}

// Every proposal of a field that shows whole numbers is one the field takes chosen: 1,000,000 was proposed as
// "1e+06", which such a field refuses as no integer.
TEST(ComboList, ProposesLargeWholeNumbersAsTheFieldReadsThem) {
    const struct {
        int unitSet;
        int kind;
        const char* defaultText;
        double perUnit;
    } cases[] = {{6, 1001, "1500000", 0.001}, {0, 0, "2500000", 1.0}, {6, 1001, "3e+07", 0.001}};
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << "unit set " << row.unitSet << ", default " << row.defaultText);
        qvx_set_unitset(row.unitSet);
        StructLineEdit rec = lengthRecord(0, 1e9, row.defaultText);
        rec.kind = row.kind;
        chooseEachProposal(rec, [&](QVX_H_ComboList& combo, const QString& chosen) {
            bool number = false;
            const double expected = chosen.toDouble(&number) * row.perUnit;
            ASSERT_TRUE(number);
            int error = 5;
            EXPECT_NEAR(combo.getVal(&error), expected, 1e-12 * expected);
            EXPECT_EQ(error, 0);
        });
    }
    qvx_set_unitset(0);
}

// An integer field reads whole numbers up to those of 64 bits: beyond them it proposes nothing, where it proposed
// 1e19 and up written out in full ("-200000000000000016777216" for -2e23), each refused once chosen.
TEST(ComboList, ProposesOnlyWholeNumbersItsFieldReads) {
    for (const char* defaultText : {"5e18", "-7e18", "1e20", "1e300"}) {
        SCOPED_TRACE(defaultText);
        StructLineEdit rec(defaultText);
        rec.kind = 0;
        chooseEachProposal(rec, [](QVX_H_ComboList& combo, const QString& chosen) {
            bool whole = false;
            const qlonglong expected = chosen.toLongLong(&whole);
            ASSERT_TRUE(whole);
            int error = 5;
            EXPECT_EQ(combo.getVal(&error), static_cast<double>(expected));
            EXPECT_EQ(error, 0);
        });
    }
}

// Beyond the whole numbers an integer field reads the proposals end, as beyond its largest value: every pass past
// them proposed its 0 alone, so the list ended in a run of "0" entries.
TEST(ComboList, ProposalsOfWholeNumbersEndWhereTheFieldStopsReadingThem) {
    EXPECT_EQ(proposals("1e18", 0),
              numbered({"-10000000000000000", "0", "10000000000000000", "-100000000000000000", "0",
                        "100000000000000000", "-1000000000000000000", "0", "1e18", "2000000000000000000", "0"},
                       "1e18"));
}

// A chosen proposal is one the field reads: a number field reads exponents up to 31, and a distance shown in km is
// stored in metres, where 2e+305 km lies beyond the doubles. Proposals past those were listed and, chosen, refused.
TEST(ComboList, ProposesOnlyNumbersItsFieldReads) {
    constexpr int number = -3;
    constexpr int distance = 1000;  // shown in km in unit set 0, stored in m
    const struct {
        const char* defaultText;
        int kind;
        double perUnit;
    } rows[] = {{"1e31", number, 1.0},
                {"1e100", number, 1.0},
                {"-1e300", number, 1.0},
                {"1e305", distance, 1000.0},
                {"-1e306", distance, 1000.0}};
    qvx_set_unitset(0);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.defaultText);
        StructLineEdit rec(row.defaultText);
        rec.kind = row.kind;
        chooseEachProposal(rec, [&](QVX_H_ComboList& combo, const QString& chosen) {
            bool isNumber = false;
            const double expected = chosen.toDouble(&isNumber) * row.perUnit;
            ASSERT_TRUE(isNumber);
            int error = 5;
            EXPECT_NEAR(combo.getVal(&error), expected, 1e-12 * std::abs(expected));
            EXPECT_EQ(error, 0);
        });
    }
}

// A length field reads exponents beyond the plain numbers' (-31 to 31), typed and chosen alike: from a default of
// 1e100 it proposes round numbers as from any other, where it proposed "0" alone.
TEST(ComboList, ProposesNumbersWithAnyExponentToAUnitField) {
    for (const LengthUnit& unit : {length_units[0], length_units[1]}) {
        SCOPED_TRACE(testing::Message() << "unit set " << unit.unitSet);
        qvx_set_unitset(unit.unitSet);
        const StructLineEdit rec = lengthRecord(-1, -2, "1e100");
        std::vector<QString> texts;
        for (const Entry& entry : proposals(rec.text, rec.kind))
            texts.push_back(entry.text);
        EXPECT_EQ(texts.size(), proposals("1e10", rec.kind).size());
        EXPECT_NE(std::find(texts.begin(), texts.end(), "1e+98"), texts.end());
        chooseEachProposal(rec, [&](QVX_H_ComboList& combo, const QString& chosen) {
            const double expected = chosen.toDouble() * unit.metresPerUnit;
            int error = 5;
            EXPECT_NEAR(combo.getVal(&error), expected, 1e-14 * std::abs(expected));
            EXPECT_EQ(error, 0);
        });
    }
    qvx_set_unitset(0);
}

// A proposal chosen with the keys and saved comes back chosen, also the first one: a combo shows the field's text
// over its first entry, and reading the saved choice of that entry left the text as it was, so "0.3" came back
// as an empty field the combo refused.
TEST(ComboList, EveryChosenProposalComesBackFromItsSavedState) {
    for (const auto& [defaultText, kind] : {std::pair{"55", -3}, std::pair{"5", 0}}) {
        SCOPED_TRACE(defaultText);
        StructLineEdit rec(defaultText);
        rec.kind = kind;
        chooseEachProposal(rec, [&](QVX_H_ComboList& combo, const QString& chosen) {
            QTest::keyClick(combo.lineEdit(), Qt::Key_Tab);
            const QString saved = combo.writeXMLstring();
            ComboWindow w;
            auto* reopened = w.show(new QVX_H_ComboList(&w.window, &rec, "c", "", true, nullptr, 1e-6));
            reopened->readXMLstring(saved);
            EXPECT_EQ(reopened->currentText(), chosen) << saved.toStdString();
            int error = 5;
            EXPECT_EQ(reopened->getVal(&error), chosen.toDouble());
            EXPECT_EQ(error, 0);
        });
    }
}
