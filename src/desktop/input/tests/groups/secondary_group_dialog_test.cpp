/*
 * Checks the table of secondary groups and the dialog around it against a new database file in a
 * temporary folder. Fixture stores four groups through put_group; the tests build a table or
 * dialog on the document, drive it with simulated clicks, keys and a clipboard copy, and read the
 * choice back with getChecked. One test starts without groups, and another makes database reads
 * fail while the table is built. Rows come in the order 1, 3, 4, AB, less the excluded groups, and
 * the row numbers in the tests rely on that.
 */
#include "qvx/h/secondary_group_dialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>

#include "../tests/library/qstring_printing.h"
#include "../tests/library/shown_boxes.h"
#include "qvx/h/group_records.h"
#include "qvx/h/qdb_doc.h"
#include "qvx/q/c_api.h"
#include "qvx/q/databases.h"
#include "qvx/q/qt_text.h"
#include "qvx/q/testkit/faults.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/qt/menu.h"

using namespace qvx::h::groups;

namespace {

// Storing a number that is already there replaces that group, which the decimal comma test uses to
// rename groups 1 and 3. A failed ASSERT_EQ ends only this helper, so the calling test runs on.
void put_group(int index, int number, const QString& name) {
    SecondaryGroupRecord record{};
    record.flags = 0x12;
    qvx_lib_qs2ps(name, record.name, 17);
    ASSERT_EQ(qvx_qdb_put(index, secondary_group_key_high, number, &record, sizeof(record), 0), 0);
}

// Packs four characters into the int that serves as a group's number, so that a group can be keyed
// by letters. Shorter names are padded with blanks to fill the int: "AB  " is listed as "AB".
int four_characters(const char* text) {
    int word = 0;
    qvx_lib_qs2ps(text, &word, 1);
    return word;
}

// Members are destroyed in reverse order, so the document goes before the folder that holds its
// file. The constructor checks with EXPECT_TRUE because GoogleTest's ASSERT macros return from the
// function, which does not compile in a constructor.
struct Fixture {
    qvx::q::testkit::FreshProcess process;
    QTemporaryDir folder;
    QVX_H_QDBDoc document;
    Fixture() {
        EXPECT_TRUE(document.newQDBase(folder.filePath("groups.qdb")));
        put_group(document.index(), 1, "Piers");
        put_group(document.index(), 3, "Deck");
        put_group(document.index(), 4, "Bearings");
        put_group(document.index(), four_characters("AB  "), "Abutments");
    }
};

}  // namespace

TEST(SecondaryGroups, ListsTheStoredGroupsButTheExcluded) {
    Fixture fixture;
    // Group 4 is both ticked and excluded, and the exclusion wins: three of the four groups get a
    // row, and only 3 is given back as checked.
    QVX_H_SecondaryGroupTable table(&fixture.document, {3, 4}, {4}, nullptr);
    ASSERT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.item(0, 1)->text(), "1");
    EXPECT_EQ(table.item(0, 2)->text(), "Piers");
    EXPECT_EQ(table.item(1, 2)->text(), "Deck");
    EXPECT_EQ(table.item(2, 1)->text(), "AB");
    EXPECT_EQ(table.item(2, 2)->text(), "Abutments");
    // The 99 shows that getChecked replaces what the vector held. The second table below receives
    // it still holding 3 and must empty it.
    std::vector<int> checked{99};
    table.getChecked(checked);
    EXPECT_EQ(checked, std::vector<int>{3});

    QVX_H_SecondaryGroupTable none(&fixture.document, {}, {}, nullptr);
    none.getChecked(checked);
    EXPECT_TRUE(checked.empty());
}

// Under a decimal comma a spreadsheet copy writes ids and names as they stand, also a name that reads as a number
// ("3. OG", "12.5"): they went out with a comma and pasted back changed.
TEST(SecondaryGroups, NamesCopiedUnderADecimalCommaStandAsWritten) {
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Fixture fixture;
    put_group(fixture.document.index(), 1, "3. OG");
    put_group(fixture.document.index(), 3, "12.5");
    QVX_H_SecondaryGroupTable table(&fixture.document, {}, {4}, nullptr);
    table.selectAll();
    table.slotCopyExcelSelection();
    // The tick column copies as an empty text, so each row begins with a tab. A line feed parts
    // the rows and none follows the last.
    EXPECT_EQ(QApplication::clipboard()->text(), "\t1\t3. OG\n\t3\t12.5\n\tAB\tAbutments");
    QLocale::setDefault(previous);
}

TEST(SecondaryGroups, TheDialogGivesBackTheTickedGroups) {
    Fixture fixture;
    QVX_H_SecondaryGroupDialog dialog(&fixture.document, {1}, {}, nullptr);
    EXPECT_TRUE(dialog.windowTitle().endsWith("Secondary group selection"));
    auto* table = dialog.findChild<QVX_H_SecondaryGroupTable*>("table sek group");
    ASSERT_NE(table, nullptr);
    dialog.show();
    // Row 1 is group 3. The click goes 8 pixels inside the cell's left edge to hit the tick box,
    // and group 1 stays ticked from the constructor, hence 1 and 3 at the end.
    const QRect box = table->visualRect(table->model()->index(1, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(box.left() + 8, box.center().y()));
    QPushButton* ok = nullptr;
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text().contains("OK")) ok = button;
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    std::vector<int> checked;
    dialog.getChecked(checked);
    EXPECT_EQ(checked, (std::vector<int>{1, 3}));
}

TEST(SecondaryGroups, AnEmptyDatabaseGivesAnEmptyList) {
    qvx::q::testkit::FreshProcess process;
    QTemporaryDir folder;
    QVX_H_QDBDoc document;
    ASSERT_TRUE(document.newQDBase(folder.filePath("empty.qdb")));
    QVX_H_SecondaryGroupTable table(&document, {}, {}, nullptr);
    EXPECT_EQ(table.rowCount(), 0);
}

// A read that fails part way must not offer the groups read so far as all the database holds.
TEST(SecondaryGroups, GroupsThatCouldNotAllBeReadAreListedWithAWarning) {
    Fixture fixture;
    qvx_qdb_flush(fixture.document.index());
    bool cutShort = false;
    // Each round lets one more read succeed before the fault, so the failure moves from the first
    // read to beyond the last one the table needs.
    for (int readsBefore = 0; readsBefore < 10; ++readsBefore) {
        SCOPED_TRACE(readsBefore);
        // Must exist before the table, whose constructor shows the warning: the box is then
        // recorded and answered instead of waiting for a user.
        ShownBoxes boxes;
        qvx::q::testkit::InjectedFaults faults(*qvx::q::databases().find(fixture.document.index()), {readsBefore, -1});
        QVX_H_SecondaryGroupTable table(&fixture.document, {}, {}, nullptr);
        if (faults.failures() == 0) {
            EXPECT_TRUE(boxes.texts.isEmpty());
            continue;
        }
        // Remembers whether some round failed with groups already listed. Without the check after
        // the loop, the test would also pass if every failure came before the first group.
        cutShort = cutShort || table.rowCount() > 0;
        EXPECT_EQ(boxes.texts, QStringList({"The secondary groups could not all be read from the database; only "
                                            "those read before the failure are listed."}));
    }
    EXPECT_TRUE(cutShort) << "a failure after the first group was tried";
}

// The user ticks groups and changes nothing else: a typed id stood beside a group it did not name, and "New" and
// "Delete" added a second row of a group or took one out of the choice.
TEST(SecondaryGroups, TheUserChangesOnlyTheTicks) {
    Fixture fixture;
    QVX_H_SecondaryGroupDialog dialog(&fixture.document, {}, {}, nullptr);
    auto* table = dialog.findChild<QVX_H_SecondaryGroupTable*>("table sek group");
    ASSERT_NE(table, nullptr);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    for (const int column : {1, 2}) {
        SCOPED_TRACE(column);
        const QString before = table->item(0, column)->text();
        const QRect cell = table->visualRect(table->model()->index(0, column));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        // The keys go to whichever widget has the focus, so they would reach a cell editor if the
        // double click had opened one. The click on row 2 then leaves the cell, which would commit
        // such an edit before the text is compared.
        QTest::keyClicks(QApplication::focusWidget(), "77");
        const QRect other = table->visualRect(table->model()->index(2, column));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, other.center());
        EXPECT_EQ(table->item(0, column)->text(), before);
    }
    table->setCurrentCell(1, 2);
    QStringList entries;
    for (const QAction* action : table->getContextMenu()->actions())
        entries << action->text();
    for (const char* entry : {"New", "Delete", "Insert", "Fill down"})
        EXPECT_FALSE(entries.contains(entry)) << entry;
    EXPECT_EQ(table->rowCount(), 4);

    // Row 2 is group 4, ticked by the space bar, and row 0 is group 1, ticked by the mouse. The
    // result is in row order, 1 then 4, not in the order of ticking.
    table->setCurrentCell(2, 0);
    QTest::keyClick(table, Qt::Key_Space);
    const QRect box = table->visualRect(table->model()->index(0, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(box.left() + 8, box.center().y()));
    std::vector<int> checked;
    dialog.getChecked(checked);
    EXPECT_EQ(checked, (std::vector<int>{1, 4}));
}
