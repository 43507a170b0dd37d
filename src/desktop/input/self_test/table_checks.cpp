// The checks of the typed table's combo cells and headers.

#include <qvx/units/c_face.h>

#include <array>
#include <list>
#include <utility>

#include "qvx/h/self_test.h"
#include "qvx/h/table_items.h"
#include "qvx/h/table_widget.h"
#include "self_test/checks.h"
#include "self_test/unit_settings.h"
#include "self_test/verify.h"

// A failed check returns from the enclosing function, so this fits only in functions that return
// void; locals such as `restored` are still destroyed on that way out.
#define CHECK(expression) QVX_H_SELF_CHECK("tablewidgetitem", expression)

namespace {

constexpr int length = 1001;
// -15 lies below -10, the bound under which a combo cell takes its kind as text, while 1001 lies
// above it and is numeric.
constexpr int text_kind = -15;
constexpr Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;

// The unit sets the checks run under, with the text that 100 m shows in each.
constexpr std::array<std::pair<int, const char*>, 3> shown_hundred{
    {{0, "100.000"}, {7, "100000.000"}, {8, "328.08"}}};

}  // namespace

void TableWidgetUnitTest::initTestCase() {}

void TableWidgetUnitTest::cleanupTestCase() {}

void TableWidgetUnitTest::checkHeaderComboBoxItemData() {
    const qvx::h::self_test::UnitSettings restored;
    const std::list<ComboList> entries{{"100", 100, -99999}};
    for (const auto& [unitset, expected] : shown_hundred) {
        qvx::h::self_test::UnitSettings::select(unitset);
        QVX_H_TwHeaderComboBoxItem header(length, 0, entries, "bla", QString(), false, true, centred);
        const QString txt = header.getComboText(100, 0);
        CHECK(txt == expected);
    }
    // Unit set 8 is still selected from the last pass, so a converted text would read "328.08";
    // "100" shows that this kind is left alone.
    QVX_H_TwHeaderComboBoxItem plain(text_kind, 0, entries, "bla", QString(), false, true, centred);
    const QString txt = plain.getComboText(100, 0);
    CHECK(txt == "100");
}

void TableWidgetUnitTest::checkComboWithUnits() {
    const qvx::h::self_test::UnitSettings restored;
    const std::list<ComboList> entries{{"100", 100, -99999}, {"200", 200, -99999}};
    // The table takes ownership of the header item, as QTableWidget does, so nothing here deletes
    // it.
    auto* myHeaderItem = new QVX_H_TwHeaderComboBoxItem(length, 0, entries, "bla", QString(), true, true, centred);
    QVX_H_TableWidget table(5, 2, nullptr, "name");
    table.setHorizontalHeaderItem(0, myHeaderItem);
    table.createComboItems(0, 100, false);
    auto* myItem = dynamic_cast<QVX_H_TwSimpleComboBoxItem*>(table.item(0, 0));
    // The cast gives null for an empty cell or another item type; the slot must end here before
    // the loop uses the pointer.
    CHECK(myItem);
    for (const auto& [unitset, expected] : shown_hundred) {
        qvx::h::self_test::UnitSettings::select(unitset);
        // Asked after the unit set is selected, as the count depends on it. The cell's value is
        // read back from a rounded text such as "328.08", so it can match 100 only within these
        // decimals: 3 would allow a difference below 0.001.
        const int numNachkommastellen = qvx_get_unit_decimals(length, 1);
        myHeaderItem->setComboEntries(entries);
        myItem->setCurrentId(100);
        QString txt = myItem->text();
        CHECK(txt == expected);
        double val = myItem->getCurrentVal();
        CHECK(isAlmostEqual(val, 100., numNachkommastellen));
        CHECK(myHeaderItem->hasEntry(txt, 0));
        // Takes the way from value to shown text to entry id and ends in setCurrentId, so text and
        // value must come out as before.
        myItem->setCurrentVal(100);
        txt = myItem->text();
        CHECK(txt == expected);
        val = myItem->getCurrentVal();
        CHECK(isAlmostEqual(val, 100., numNachkommastellen));
    }
}

void TableWidgetUnitTest::checkSimpleCombo() {
    std::list<ComboList> entries{{QString(), 0, -99999},
                                 {"Entry with ID 5", 5, -99999},
                                 {"Entry with ID 10", 10, -99999},
                                 {"Entry with ID 12", 12, -99999}};
    QVX_H_TwHeaderComboBoxItem header(333, entries, "meine combos", QString(), true, centred);
    // The cell keeps a bare pointer to the header, which is declared first and so outlives it.
    // Outside a table its row() is -1.
    QVX_H_TwSimpleComboBoxItem cell(&header, 5);
    QVX_H_TwSimpleComboBoxItem* myComboItem = &cell;
    CHECK(myComboItem->getCurrentId() == 5);
    CHECK(myComboItem->text() == "Entry with ID 5");
    myComboItem->setCurrentId(0);
    CHECK(myComboItem->text().isEmpty());
    myComboItem->setCurrentId(10);
    CHECK(myComboItem->text() == "Entry with ID 10");
    myComboItem->setCurrentId(-99999);
    CHECK(myComboItem->text().isEmpty());
    entries.push_front({"Entry with ID 99", 99, -99999});
    header.setComboEntries(entries);
    myComboItem->setCurrentId(12);
    CHECK(myComboItem->text() == "Entry with ID 12");
    // No entry has the id 99999: the text expected is that of the entry just put in front, whereas
    // -99999 above blanks the cell.
    myComboItem->setCurrentId(99999);
    CHECK(myComboItem->text() == "Entry with ID 99");
}
