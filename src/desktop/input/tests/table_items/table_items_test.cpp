#include "qvx/h/table_items.h"

#include <gtest/gtest.h>

#include <QTableWidget>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

#include "../tests/library/qstring_printing.h"
#include "qvx/h/line_edit.h"
#include "qvx/h/unit_label.h"
#include "qvx/q/c_api.h"
#include "qvx/units/c_face.h"

namespace {

constexpr int length = 1001;
constexpr Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;

StructLineEdit description(int kind, int precision = -1) {
    StructLineEdit result = QVX_H_TwHeaderLineEditItem::getDefaultStrcLe(kind);
    result.decimals = precision;
    return result;
}

std::list<ComboList> entries() { return {{"100", 3, -99999}, {"200", 4, 17}, {"wide", 5, -99999}}; }

// Chooses the shown and typed unit set as the application does, through the core library's settings.
void select_unit_set(int unitSet) {
    for (int setting : {103, 104}) qvx_q_set_setting(&setting, &unitSet);
}

template <class Item>
std::unique_ptr<Item> clone_of(const Item& item) {
    return std::unique_ptr<Item>(dynamic_cast<Item*>(item.clone()));
}

}  // namespace

TEST(TableItems, ShowNumbersInTheCurrentUnitSet) {
    const std::pair<int, const char*> settings[] = {{0, "100.000"}, {7, "100000.000"}, {8, "328.08"}};
    QVX_H_TwHeaderLineEditItem header(10, description(length), "Span", "", true, true, centred);
    for (const auto& [unitSet, text] : settings) {
        SCOPED_TRACE(unitSet);
        qvx_set_unitset(unitSet);
        QVX_H_TwSimpleLineEditItem linked(&header, 100.0);
        EXPECT_EQ(linked.text(), text);
        QVX_H_TwSimpleLineEditItem own(description(length), 100.0);
        EXPECT_EQ(own.text(), QString(text) + " " + QVX_H_UnitLabel::dimString(length, 1));
    }
    qvx_set_unitset(0);
}

// A value beyond the doubles in the unit shown shows its number there, as a header's column and a cell's own unit
// need it: 1.7e308 m is 1.7e311 mm. The cell showed "inf".
TEST(TableItems, ShowValuesBeyondTheDoublesInTheUnitShown) {
    constexpr int reinforcement_per_area = 1022;  // cm2/m2 in unit set 0, in2/ft2 in set 8
    const struct {
        int unitSet;
        int kind;
        double value;
        const char* shown;  // worked by hand from the unit's factor
    } cases[] = {{7, length, 1.7e308, "1.7e+311"},
                 {7, length, -2.5e306, "-2.5e+309"},
                 {0, reinforcement_per_area, 2.5e305, "2.5e+309"},
                 {8, reinforcement_per_area, 1.7e308, "2.44799999451648e+310"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        qvx_set_unitset(c.unitSet);
        QVX_H_TwHeaderLineEditItem header(10, description(c.kind), "Span", "", true, true, centred);
        QVX_H_TwSimpleLineEditItem linked(&header, c.value);
        EXPECT_EQ(linked.text(), c.shown);
        QVX_H_TwSimpleLineEditItem own(description(c.kind), c.value);
        EXPECT_EQ(own.text(), QString(c.shown) + " " + QVX_H_UnitLabel::dimString(c.kind, 1));
        EXPECT_EQ(own.getVal(), c.value);
    }
    qvx_set_unitset(0);
}

TEST(TableItems, ReadTypedNumbersInStoredUnits) {
    qvx_set_unitset(7);
    QVX_H_TwHeaderLineEditItem header(10, description(length), "Span", "", true, true, centred);
    QVX_H_TwSimpleLineEditItem linked(&header);
    linked.setVal(QString("250"));
    EXPECT_DOUBLE_EQ(linked.getVal(), 0.25);
    EXPECT_EQ(linked.text(), "250");

    QVX_H_TwSimpleLineEditItem own(description(length), 1.0);
    const QString label = QVX_H_UnitLabel::dimString(length, 1);
    own.setVal("250 " + label);
    EXPECT_DOUBLE_EQ(own.getVal(), 0.25);
    EXPECT_EQ(own.text(), "250.000 " + label);

    own.setVal(QString("abc"));
    EXPECT_DOUBLE_EQ(own.getVal(), 0.25);
    EXPECT_EQ(own.text(), "250.000 " + label);
    qvx_set_unitset(0);
}

// A text is read as the cell's editor reads it typed: a unit named behind the number holds over the unit
// shown, and what typing refuses (a number that is not finite, one beyond the limits) changes nothing.
TEST(TableItems, ReadTextsAsTheirEditorReadsThemTyped) {
    qvx_set_unitset(0);
    QVX_H_TwSimpleLineEditItem own(description(length), 1.0);
    const std::pair<const char*, double> units[] = {{"12.5 mm", 0.0125}, {"3 m", 3.0}, {"0.5 km", 500.0}, {"2", 2.0}};
    for (const auto& [text, stored] : units) {
        own.setVal(QString(text));
        EXPECT_DOUBLE_EQ(own.getVal(), stored) << text;
    }

    StructLineEdit limited = description(length);
    limited.minVal = 0;
    limited.maxVal = 5;
    QVX_H_TwHeaderLineEditItem header(10, limited, "Span", "", true, true, centred);
    QVX_H_TwSimpleLineEditItem linked(&header, 4.0);
    QVX_H_TwSimpleLineEditItem plain(description(-3, -99999), 4.0);
    for (const char* refused : {"nan", "inf", "-inf", "1e400", "6", "", "abc"}) {
        SCOPED_TRACE(refused);
        const double unlimited = std::string(refused) == "6" ? 6.0 : 4.0;  // beyond the limits of `linked` only
        for (QVX_H_TwSimpleLineEditItem* cell : {&own, &plain}) {
            cell->setVal(4.0);
            cell->setVal(QString(refused));
            EXPECT_DOUBLE_EQ(cell->getVal(), unlimited);
        }
        linked.setVal(QString(refused));
        EXPECT_DOUBLE_EQ(linked.getVal(), 4.0);
        EXPECT_EQ(linked.text(), "4.000");
    }
}

TEST(TableItems, PlainNumbersAndKindsWithoutValue) {
    QVX_H_TwHeaderLineEditItem plain(1, description(-3, -99999), "x", "", false, true, centred);
    QVX_H_TwSimpleLineEditItem cell(&plain, 0.1 + 0.2);
    EXPECT_EQ(cell.text(), "0.3");
    cell.setVal(7);
    EXPECT_EQ(cell.text(), "7");

    QVX_H_TwHeaderLineEditItem none(2, description(-15), "note", "", false, true, centred);
    QVX_H_TwSimpleLineEditItem text(&none, QString("free"));
    bool ok = true;
    EXPECT_DOUBLE_EQ(text.getVal(&ok), -99999);
    EXPECT_FALSE(ok);
    EXPECT_EQ(text.textAlignment(), static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter));
    const std::unique_ptr<QTableWidgetItem> number(plain.createEmptyItem());
    EXPECT_EQ(number->textAlignment(), static_cast<int>(Qt::AlignRight | Qt::AlignVCenter));
    plain.setCellsAlignment(Qt::AlignCenter);
    const std::unique_ptr<QTableWidgetItem> centredCell(plain.createEmptyItem());
    EXPECT_EQ(centredCell->textAlignment(), static_cast<int>(Qt::AlignCenter));
}

TEST(TableItems, ClonesKeepTheirOwnDescription) {
    QVX_H_TwSimpleLineEditItem number(description(length), 2.0);
    const auto numberCopy = clone_of(number);
    numberCopy->setVal(3.0);
    EXPECT_EQ(numberCopy->text(), "3.000 " + QVX_H_UnitLabel::dimString(length, 1));

    QVX_H_TwSimpleLineEditItem text(description(-14), -99999);
    text.setText("Column A");
    const auto textCopy = clone_of(text);
    EXPECT_EQ(textCopy->getKind(), -14);
    EXPECT_EQ(textCopy->writeXmlString(), "Column A==ITEM_SimpleLE");
}

TEST(TableItems, NumberCellsSortByTheirShownNumbers) {
    QVX_H_TwHeaderLineEditItem header(1, description(-3), "x", "", false, true, centred);
    QVX_H_TwSimpleLineEditItem two(&header, QString("2")), ten(&header, QString("10"));
    EXPECT_TRUE(two < ten);
    EXPECT_FALSE(ten < two);
    QVX_H_TwHeaderLineEditItem textHeader(2, description(-14), "t", "", false, true, centred);
    QVX_H_TwSimpleLineEditItem a(&textHeader, QString("a")), b(&textHeader, QString("b"));
    EXPECT_TRUE(a < b);
}

TEST(TableItems, HeadersShowTheirUnitBehindTheTitle) {
    qvx_set_unitset(0);
    const QString label = QVX_H_UnitLabel::dimString(length, 1);
    QVX_H_TwHeaderItem header(true, length, false, 4, "Span", "Length of the span", true, centred);
    EXPECT_EQ(header.text(), "Span " + label);
    header.setWordWrapOnUnit(true);
    EXPECT_EQ(header.text(), "Span\n" + label);
    header.setText("Width");
    EXPECT_EQ(header.text(), "Width\n" + label);
    EXPECT_EQ(header.getTitle(), "Width");
    EXPECT_EQ(header.toolTip(), "Length of the span");

    QVX_H_TwHeaderItem unitless(true, 0, false, 5, "Count", "", false, centred);
    unitless.setText("Number");
    EXPECT_EQ(unitless.text(), "Count");
    EXPECT_FALSE(unitless.isColumnEnabled());
    const std::unique_ptr<QTableWidgetItem> cell(unitless.createEmptyItem());
    EXPECT_EQ(dynamic_cast<QVX_H_TwItem*>(cell.get()), nullptr);
}

TEST(TableItems, HeadersShowTheUnitOfTheUnitSetChosenSince) {
    select_unit_set(0);
    QVX_H_TwHeaderItem header(true, length, false, 4, "Span", "", true, centred);
    QVX_H_TwHeaderComboBoxItem sizes(length, 12, entries(), "Size", "", true, true, centred);
    const QString metres = QVX_H_UnitLabel::dimString(length, 1);
    select_unit_set(7);
    const QString millimetres = QVX_H_UnitLabel::dimString(length, 1);
    ASSERT_NE(metres, millimetres);
    EXPECT_EQ(header.text(), "Span " + millimetres);
    EXPECT_EQ(sizes.text(), "Size " + millimetres);
    header.setWordWrapOnUnit(true);
    EXPECT_EQ(header.text(), "Span\n" + millimetres);
    select_unit_set(0);
    EXPECT_EQ(header.text(), "Span\n" + metres);
    EXPECT_EQ(header.getTitle(), "Span");

    // What the table's header view shows.
    QTableWidget table(1, 1);
    table.setHorizontalHeaderItem(0, new QVX_H_TwHeaderItem(true, length, false, 4, "Span", "", true, centred));
    select_unit_set(7);
    EXPECT_EQ(table.model()->headerData(0, Qt::Horizontal).toString(), "Span " + millimetres);
    select_unit_set(0);
}

TEST(TableItems, ComboCellsShowTheirHeadersEntries) {
    qvx_set_unitset(0);
    QVX_H_TwHeaderComboBoxItem header(length, 12, entries(), "Size", "", false, true, centred);
    EXPECT_EQ(header.getComboText(3, 0), "100.000");
    EXPECT_EQ(header.getComboText(5, 0), "wide");
    EXPECT_EQ(header.getComboEntries(0).back().state, -99999);

    QVX_H_TwSimpleComboBoxItem cell(&header, 99999);
    EXPECT_EQ(cell.getCurrentId(), 3);
    EXPECT_EQ(cell.text(), "100.000");
    EXPECT_DOUBLE_EQ(cell.getCurrentVal(), 100);
    EXPECT_FALSE(cell.setCurrentId(7));
    EXPECT_EQ(cell.getCurrentId(), 3);
    EXPECT_EQ(cell.text(), "100.000");
    EXPECT_TRUE(cell.setCurrentVal(200));
    EXPECT_EQ(cell.getCurrentId(), 4);
    EXPECT_FALSE(cell.setCurrentVal(300));
    EXPECT_TRUE(cell.setCurrentId(-99999));
    EXPECT_EQ(cell.text(), "");

    QVX_H_TwHeaderComboBoxItem empty(13, "None", "", true, centred);
    QVX_H_TwSimpleComboBoxItem emptyCell(&empty, 99999);
    EXPECT_EQ(emptyCell.text(), "");
    QVX_H_TwHeaderItem plain(14, "x", "", true, centred);
    QVX_H_TwSimpleComboBoxItem unlinked(&plain, 3);
    EXPECT_EQ(unlinked.getCurrentId(), -99999);
    EXPECT_EQ(unlinked.getHeaderItem(), nullptr);
}

// After the user switches from metres to millimetres the column's label says mm, so a number cell and a combo
// cell shown before show their values anew in millimetres and read back what they held; a text set by other
// means stays as it is. Every cell of the column then speaks the label's unit, also in what is copied.
TEST(TableItems, CellsShowTheirValuesInTheUnitOfTheUnitSetChosenSince) {
    select_unit_set(0);
    QVX_H_TwHeaderLineEditItem spans(10, description(length), "Span", "", true, true, centred);
    QVX_H_TwHeaderComboBoxItem sizes(length, 12, {{"100", 3, -99999}, {"0.2345", 4, 17}, {"wide", 5, -99999}}, "Size",
                                     "", true, true, centred);
    QVX_H_TwSimpleLineEditItem span(&spans, 200.0);
    QVX_H_TwSimpleLineEditItem typed(&spans, 1.0);
    typed.setText(QStringLiteral("1.5"));
    QVX_H_TwSimpleComboBoxItem size(&sizes, 4);
    QVX_H_TwSimpleComboBoxItem wide(&sizes, 5);
    ASSERT_EQ(span.text(), "200.000");
    ASSERT_EQ(size.text(), "0.235");

    select_unit_set(7);
    EXPECT_EQ(span.text(), "200000.000");
    EXPECT_EQ(span.getVal(), 200.0);
    EXPECT_EQ(typed.text(), "1.5");
    EXPECT_EQ(size.text(), "234.500");
    EXPECT_DOUBLE_EQ(size.getCurrentVal(), 0.2345) << "the number it shows in millimetres";
    EXPECT_EQ(wide.text(), "wide");
    EXPECT_EQ(clone_of(span)->text(), "200000.000");
    EXPECT_DOUBLE_EQ(clone_of(size)->getCurrentVal(), 0.2345);

    QVX_H_TwSimpleComboBoxItem after(&sizes, -99999);
    EXPECT_TRUE(after.setCurrentVal(100));
    EXPECT_EQ(after.getCurrentId(), 3);
    EXPECT_EQ(after.text(), "100000.000");
    EXPECT_TRUE(size.setCurrentVal(0.2345));
    EXPECT_EQ(size.text(), "234.500");

    select_unit_set(0);
    EXPECT_EQ(span.text(), "200.000");
    EXPECT_EQ(after.text(), "100.000");
    EXPECT_EQ(after.getCurrentVal(), 100.0);
    EXPECT_EQ(sizes.getComboText(3, 0), "100.000");
}

// A saved value that the cell's editor refuses, beyond the column's limits or too large to show as a number it
// reads back, is damaged: the cell keeps what it held, as it does for paste. An empty cell's value still reads.
TEST(TableItems, ASavedValueTheCellsEditorRefusesLeavesTheCellAsItWas) {
    qvx_set_unitset(0);
    StructLineEdit limited = description(1001);
    limited.minVal = 0;
    limited.maxVal = 10;
    QVX_H_TwHeaderLineEditItem lengths(10, limited, "len", "", false, true, centred);
    QVX_H_TwSimpleLineEditItem cell(&lengths, 2.5);
    const QString shown = cell.text();
    for (const char* saved : {"12==ITEM_SimpleLE", "-0.5==ITEM_SimpleLE", "1e308==ITEM_SimpleLE"}) {
        SCOPED_TRACE(saved);
        cell.readXmlString(saved);
        EXPECT_DOUBLE_EQ(cell.getVal(), 2.5);
        EXPECT_EQ(cell.text(), shown);
    }
    cell.readXmlString("7.5==ITEM_SimpleLE");
    EXPECT_DOUBLE_EQ(cell.getVal(), 7.5);
    cell.readXmlString("-99999==ITEM_SimpleLE");
    EXPECT_DOUBLE_EQ(cell.getVal(), -99999);
}

// A plain number cell (the boxed values' column) writes its value in the shortest form, which for 1e-35 or 2.5e36
// has an exponent beyond those typed input takes: its editor refused the text it opened on, and named the value
// just typed invalid. The number is written out without an exponent, which the editor reads as the same value.
TEST(TableItems, APlainNumberCellShowsAValueItsEditorReads) {
    StructLineEdit plain = description(-3, -99999);
    plain.minVal = -1e37;
    plain.maxVal = 1e37;
    plain.bitctrl = 0x20000;
    QVX_H_TwHeaderLineEditItem values(2, plain, "Value", "", true, true, centred);
    for (const double value : {1e-35, -2.5e36, 1.5, 1e-5}) {
        SCOPED_TRACE(value);
        for (const bool single : {false, true}) {
            QVX_H_TwSimpleLineEditItem cell(&values, 0.0);
            if (single)
                cell.setVal(static_cast<float>(value));
            else
                cell.setVal(value);
            // A single-precision value is written in its own shortest digits, which read as the nearest double.
            const std::optional<double> read = qvx_h_typedValue(plain, cell.text());
            ASSERT_TRUE(read.has_value()) << cell.text().toStdString();
            if (single)
                EXPECT_EQ(static_cast<float>(*read), static_cast<float>(value));
            else
                EXPECT_EQ(*read, value);
        }
    }
}

// A cell at a column limit that is no round number comes back from its saved 15 digits: at sqrt(2) m they read
// "1.4142135623731", beyond the limit, and the cell kept what it held before.
TEST(TableItems, AValueSavedAtAColumnLimitComesBack) {
    qvx_set_unitset(0);
    StructLineEdit limited = description(1001);
    limited.minVal = -std::sqrt(2.0);
    limited.maxVal = std::sqrt(2.0);
    QVX_H_TwHeaderLineEditItem lengths(10, limited, "len", "", false, true, centred);
    for (const double limit : {limited.minVal, limited.maxVal}) {
        SCOPED_TRACE(limit);
        QVX_H_TwSimpleLineEditItem saved(&lengths, limit);
        QVX_H_TwSimpleLineEditItem cell(&lengths, 0.5);
        cell.readXmlString(saved.writeXmlString());
        EXPECT_DOUBLE_EQ(cell.getVal(), limit) << saved.writeXmlString().toStdString();
    }
}

// A saved value beyond a limit by less than the rounding of a conversion is the limit, as the cell's editor takes
// it typed or pasted: the cell held 9.87654321987655, beyond its limit of 9.876543219876543.
TEST(TableItems, ASavedValueTheEditorTakesAsALimitIsHeldAsTheLimit) {
    qvx_set_unitset(0);
    const struct {
        double minVal, maxVal;
        const char* saved;
    } cases[] = {{0, 9.876543219876543, "9.87654321987655"},
                 {-9.876543219876543, 0, "-9.87654321987655"},
                 {0, 987654321.98765433, "987654321.987655"}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.saved);
        StructLineEdit limited = description(1001);
        limited.minVal = row.minVal;
        limited.maxVal = row.maxVal;
        QVX_H_TwHeaderLineEditItem lengths(10, limited, "len", "", false, true, centred);
        const double limit = row.minVal == 0 ? row.maxVal : row.minVal;
        QVX_H_TwSimpleLineEditItem pasted(&lengths, 0.5);
        pasted.setVal(QString(row.saved));
        QVX_H_TwSimpleLineEditItem read(&lengths, 0.5);
        read.readXmlString(QString(row.saved) + "==ITEM_SimpleLE");
        EXPECT_EQ(pasted.getVal(), limit);
        EXPECT_EQ(read.getVal(), limit);
    }
}

// An integer column shows a saved fraction rounded, but its editor refuses one typed or pasted: such a saved value
// is damaged and leaves the cell as it was, where the cell showed 3 and saved 2.5 again.
TEST(TableItems, ASavedFractionInAnIntegerColumnLeavesTheCellAsItWas) {
    StructLineEdit limited = description(0);
    limited.minVal = 0;
    limited.maxVal = 10;
    QVX_H_TwHeaderLineEditItem counts(10, limited, "n", "", false, true, centred);
    QVX_H_TwSimpleLineEditItem cell(&counts, 4);
    const QString saved = cell.writeXmlString();
    for (const char* fraction : {"2.5", "4.7", "1e-5"}) {
        SCOPED_TRACE(fraction);
        cell.setVal(QString(fraction));
        EXPECT_EQ(cell.writeXmlString(), saved) << "pasted, the fraction is refused";
        cell.readXmlString(QString(fraction) + "==ITEM_SimpleLE");
        EXPECT_EQ(cell.getVal(), 4);
        EXPECT_EQ(cell.text(), "4");
        EXPECT_EQ(cell.writeXmlString(), saved);
    }
    cell.readXmlString("7==ITEM_SimpleLE");
    EXPECT_EQ(cell.getVal(), 7);
    EXPECT_EQ(cell.text(), "7");
}

TEST(TableItems, CellsWriteAndReadTheirPayloads) {
    qvx_set_unitset(0);
    QVX_H_TwHeaderLineEditItem numbers(10, description(-3, -99999), "n", "", false, true, centred);
    QVX_H_TwSimpleLineEditItem number(&numbers, 2.5);
    EXPECT_EQ(number.writeXmlString(), "2.5==ITEM_SimpleLE");
    const std::unique_ptr<QTableWidgetItem> unset(numbers.createEmptyItem());
    EXPECT_EQ(dynamic_cast<QVX_H_TwItem&>(*unset).writeXmlString(), "-99999==ITEM_SimpleLE");
    number.readXmlString("4==ITEM_SimpleLE");
    EXPECT_DOUBLE_EQ(number.getVal(), 4);
    number.readXmlString("5");
    EXPECT_DOUBLE_EQ(number.getVal(), 4);
    // A saved value that is no finite number leaves the cell as it was, as typing it would.
    for (const char* saved : {"nan==ITEM_SimpleLE", "inf==ITEM_SimpleLE", "-1e400==ITEM_SimpleLE", "abc==ITEM_SimpleLE",
                              "==ITEM_SimpleLE", "12x==ITEM_SimpleLE"}) {
        SCOPED_TRACE(saved);
        number.readXmlString(saved);
        EXPECT_DOUBLE_EQ(number.getVal(), 4);
        EXPECT_EQ(number.text(), "4");
    }
    const QVX_H_TwSimpleLineEditItem made(&numbers, std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(std::isnan(made.getVal())) << made.text().toStdString();

    QVX_H_TwSimpleCheckBoxItem check(Qt::Checked, true, "", false);
    EXPECT_EQ(check.writeXmlString(), "==0==1==2==ITEM_SimpleCheck");
    QVX_H_TwSimpleCheckBoxItem read;
    read.readXmlString("on==1==0==1==ITEM_SimpleCheck");
    EXPECT_EQ(read.text(), "on");
    EXPECT_TRUE(read.isTextEditable());
    EXPECT_FALSE(read.isItemCheckable());
    EXPECT_EQ(read.checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(read.isChecked());
    EXPECT_FALSE(read.flags() & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(read.flags() & Qt::ItemIsEditable);
    // A state that no check box has would show unchecked and count as checked: the payload is malformed.
    // So is a state that is no number, which would read as unchecked.
    // So is a flag that is no number, which would take the box's editing or its check box away.
    for (const char* saved : {"off==0==1==7==ITEM_SimpleCheck", "off==0==1==x==ITEM_SimpleCheck",
                              "off==0==1====ITEM_SimpleCheck", "off==x==0==0==ITEM_SimpleCheck",
                              "off==1====0==ITEM_SimpleCheck", "off==1==y==0==ITEM_SimpleCheck"}) {
        SCOPED_TRACE(saved);
        read.readXmlString(saved);
        EXPECT_EQ(read.text(), "on");
        EXPECT_EQ(read.checkState(), Qt::PartiallyChecked);
        EXPECT_TRUE(read.isTextEditable());
        EXPECT_FALSE(read.isItemCheckable());
    }

    QVX_H_TwHeaderComboBoxItem combos(12, entries(), "c", "", true, centred);
    QVX_H_TwSimpleComboBoxItem combo(&combos, 3);
    EXPECT_EQ(combo.writeXmlString(), "3==ITEM_SimpleCombo");
    combo.readXmlString("5==ITEM_SimpleCombo");
    EXPECT_EQ(combo.text(), "wide");
    for (const char* saved : {"x==ITEM_SimpleCombo", "==ITEM_SimpleCombo", "5x==ITEM_SimpleCombo"}) {
        SCOPED_TRACE(saved);
        combo.readXmlString(saved);
        EXPECT_EQ(combo.getCurrentId(), 5) << "a saved id that is no number leaves the choice as it was";
    }
}

TEST(TableItems, EditableCombosTellEntriesFromFreeInput) {
    QVX_H_TwHeaderEditableComboBoxItem header(11, description(-3, -99999), entries(), "e", "", false, true,
                                              centred);
    const std::unique_ptr<QTableWidgetItem> made(header.createEmptyItem());
    auto& cell = dynamic_cast<QVX_H_TwEditableComboBoxItem&>(*made);
    EXPECT_TRUE(cell.setCurrentId(4));
    EXPECT_EQ(cell.text(), "200");
    EXPECT_EQ(cell.writeXmlString(), "4==0==ITEM_EditableCombo");

    cell.setVal(12.5);
    EXPECT_EQ(cell.getCurrentId(), -99999);
    EXPECT_EQ(cell.writeXmlString(), "12.5==1==ITEM_EditableCombo");

    const auto copy = clone_of(cell);
    copy->readXmlString("3==0==ITEM_EditableCombo");
    EXPECT_EQ(copy->text(), "100");
    EXPECT_EQ(copy->getCurrentId(), 3);
    copy->readXmlString("12.5==1==ITEM_EditableCombo");
    EXPECT_DOUBLE_EQ(copy->getVal(), 12.5);
    EXPECT_EQ(copy->getCurrentId(), -99999);
    copy->readXmlString("12.5==ITEM_EditableCombo");
    EXPECT_DOUBLE_EQ(copy->getVal(), 12.5);
    for (const char* saved : {"x==0==ITEM_EditableCombo", "x==1==ITEM_EditableCombo", "==1==ITEM_EditableCombo"}) {
        SCOPED_TRACE(saved);
        copy->readXmlString(saved);
        EXPECT_DOUBLE_EQ(copy->getVal(), 12.5) << "a saved text that is no number leaves the cell as it was";
    }
    copy->readXmlString("3==0==ITEM_EditableCombo");
    for (const char* saved : {"x==1==ITEM_EditableCombo", "==1==ITEM_EditableCombo", "1e999==1==ITEM_EditableCombo"}) {
        SCOPED_TRACE(saved);
        copy->readXmlString(saved);
        EXPECT_EQ(copy->getCurrentId(), 3) << "a refused free input keeps the entry chosen";
        EXPECT_EQ(copy->text(), "100");
    }
    QVX_H_TwHeaderEditableComboBoxItem textHeader(11, description(-15, -99999), entries(), "e", "", false, true,
                                                  centred);
    const std::unique_ptr<QTableWidgetItem> textMade(textHeader.createEmptyItem());
    auto& textCell = dynamic_cast<QVX_H_TwEditableComboBoxItem&>(*textMade);
    textCell.readXmlString("3==0==ITEM_EditableCombo");
    textCell.readXmlString("abc==1==ITEM_EditableCombo");
    EXPECT_EQ(textCell.text(), "abc");
    EXPECT_EQ(textCell.getCurrentId(), -99999) << "free text that is taken drops the entry chosen";
    EXPECT_TRUE(header.hasID(5, 0));
    EXPECT_FALSE(header.hasEntry("300", 0));
}

TEST(TableItems, ASavedChoiceNoEntryHasLeavesTheCellAsItWasAndSavedAgain) {
    QVX_H_TwHeaderComboBoxItem combos(12, entries(), "c", "", true, centred);
    for (const char* saved : {"7==ITEM_SimpleCombo", "-1==ITEM_SimpleCombo", "2147483647==ITEM_SimpleCombo"}) {
        SCOPED_TRACE(saved);
        QVX_H_TwSimpleComboBoxItem combo(&combos, 5);
        combo.readXmlString(saved);
        EXPECT_EQ(combo.text(), "wide");
        EXPECT_EQ(combo.getCurrentId(), 5);
        QVX_H_TwSimpleComboBoxItem reopened(&combos, -99999);
        reopened.readXmlString(combo.writeXmlString());
        EXPECT_EQ(reopened.text(), "wide") << "the cell saved again reads back as it was shown";
    }

    QVX_H_TwHeaderEditableComboBoxItem header(11, description(-3, -99999), entries(), "e", "", false, true,
                                              centred);
    const std::unique_ptr<QTableWidgetItem> made(header.createEmptyItem());
    auto& entry = dynamic_cast<QVX_H_TwEditableComboBoxItem&>(*made);
    entry.setCurrentId(4);
    const auto freeInput = clone_of(entry);
    freeInput->setVal(12.5);
    // An id no entry has, and a mark that is neither the entry's nor free input's.
    for (const char* saved : {"7==0==ITEM_EditableCombo", "3==x==ITEM_EditableCombo", "3====ITEM_EditableCombo",
                              "3==0x==ITEM_EditableCombo"}) {
        SCOPED_TRACE(saved);
        const auto chosen = clone_of(entry);
        chosen->readXmlString(saved);
        EXPECT_EQ(chosen->text(), "200");
        EXPECT_EQ(chosen->getCurrentId(), 4);
        const auto typed = clone_of(*freeInput);
        typed->readXmlString(saved);
        EXPECT_DOUBLE_EQ(typed->getVal(), 12.5);
        EXPECT_EQ(typed->getCurrentId(), -99999);
    }
}

/// An editable combo cell over `list` that reads a saved 99999 shows and answers group 99999.
void expectEditableComboReadsGroup99999(const std::list<ComboList>& list) {
    QVX_H_TwHeaderEditableComboBoxItem header(11, description(-3, -99999), list, "e", "", false, true, centred);
    const std::unique_ptr<QTableWidgetItem> made(header.createEmptyItem());
    auto& entry = dynamic_cast<QVX_H_TwEditableComboBoxItem&>(*made);
    entry.readXmlString("99999==0==ITEM_EditableCombo");
    EXPECT_EQ(entry.text(), "group 99999");
    EXPECT_EQ(entry.getCurrentId(), 99999);
}

// A saved 99999 chooses the first entry, also where that entry's own id is 99999, as a group numbered so is.
TEST(TableItems, ASavedFirstEntryChoiceTakesTheFirstEntryWhateverItsId) {
    const std::list<ComboList> list{{"group 99999", 99999, -99999}, {"group 1", 1, -99999}};
    QVX_H_TwHeaderComboBoxItem combos(12, list, "c", "", true, centred);
    QVX_H_TwSimpleComboBoxItem combo(&combos, 1);
    combo.readXmlString("99999==ITEM_SimpleCombo");
    EXPECT_EQ(combo.text(), "group 99999");
    EXPECT_EQ(combo.getCurrentId(), 99999);

    expectEditableComboReadsGroup99999(list);
}

// An entry whose own id is 99999, as group 99999's is, can be chosen wherever it stands and reads back as itself;
// other lists still take their first entry for 99999.
TEST(TableItems, AnEntryNumbered99999IsChosenAndReadBackAsItself) {
    const std::list<ComboList> list{{"group 1", 1, -99999}, {"group 99999", 99999, -99999}};
    QVX_H_TwHeaderComboBoxItem combos(12, list, "c", "", true, centred);
    QVX_H_TwSimpleComboBoxItem chosen(&combos, 1);
    EXPECT_TRUE(chosen.setCurrentId(99999));
    EXPECT_EQ(chosen.text(), "group 99999");
    QVX_H_TwSimpleComboBoxItem read(&combos, 1);
    read.readXmlString(chosen.writeXmlString());
    EXPECT_EQ(read.getCurrentId(), 99999);
    EXPECT_EQ(read.text(), "group 99999");

    expectEditableComboReadsGroup99999(list);

    const std::list<ComboList> plain{{"group 1", 1, -99999}, {"group 2", 2, -99999}};
    QVX_H_TwHeaderComboBoxItem firsts(13, plain, "c", "", true, centred);
    QVX_H_TwSimpleComboBoxItem first(&firsts, 2);
    EXPECT_TRUE(first.setCurrentId(99999));
    EXPECT_EQ(first.getCurrentId(), 1);
}

TEST(TableItems, CellsInATableSearchTheEntriesOfTheirRow) {
    // A header whose entries depend on the row, as derived tables make them.
    class RowCombos : public QVX_H_TwHeaderComboBoxItem {
      public:
        RowCombos() : QVX_H_TwHeaderComboBoxItem(20, "r", "", true, centred) {}
        std::list<ComboList> getComboEntries(int row) const override {
            return {{QString("row %1").arg(row), 1, -99999}};
        }
    };
    QTableWidget table(3, 1);
    RowCombos header;
    auto* cell = new QVX_H_TwSimpleComboBoxItem(&header, -99999);
    table.setItem(2, 0, cell);
    EXPECT_TRUE(cell->setCurrentId(1));
    EXPECT_EQ(cell->text(), "row 2");
}

// A value the program computed, set into a cell, comes back from the saved cell with the bits it had, under every
// unit set, where 15 digits would give back a neighbour of it.
TEST(TableItems, AComputedValueComesBackFromTheSavedCellWhole) {
    const double values[] = {0.1 + 0.2,
                             1.0 / 3,
                             std::nextafter(12.5, 0.0),
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min() * 3,
                             -1e-300 / 3};
    for (const int unitSet : {0, 7, 9}) {
        select_unit_set(unitSet);
        QVX_H_TwHeaderLineEditItem lengths(10, description(length), "len", "", false, true, centred);
        for (const double value : values) {
            SCOPED_TRACE(testing::Message() << "set " << unitSet << ", " << value);
            QVX_H_TwSimpleLineEditItem saved(&lengths, value);
            QVX_H_TwSimpleLineEditItem cell(&lengths, 0.5);
            cell.readXmlString(saved.writeXmlString());
            EXPECT_EQ(std::bit_cast<std::uint64_t>(cell.getVal()), std::bit_cast<std::uint64_t>(value))
                << saved.writeXmlString().toStdString();
        }
    }
    select_unit_set(0);
}
