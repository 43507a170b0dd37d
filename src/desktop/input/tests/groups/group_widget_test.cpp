/*
 * Fills the group widget from data built in memory or from the fixture's database, acts on it by
 * clicks, keys, menu entries and direct calls, and reads it back. The data maps a group number to
 * a title and to kinds that are on or off; the key -1 carries the kinds of the "Elements" panel
 * instead of a table row. In the table, column 0 is the id, column 1 the title, and the kinds
 * follow from column 2. Most tests compare the data given back by getCurrentData or the number of
 * change signals. Tests that click show the widget first, since a click needs laid-out cells.
 */
#include "qvx/h/group_widget.h"

#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <modal_answer.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGroupBox>
#include <QLocale>
#include <QMenu>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include "../tests/library/qstring_printing.h"
#include "../tests/library/shown_boxes.h"
#include "group_fixture.h"
#include "qvx/q/databases.h"
#include "qvx/q/testkit/faults.h"
#include "qvx/qt/table_widget.h"

namespace {

using Kinds = std::map<int, bool>;

// Group 1 has kind 100 on and 200 off, group 2 has 200 alone, so one table shows a checked cell,
// an unchecked one and a missing one. The entry -1 is made even when `elements` is empty, in which
// case no panel appears.
QVX_H_GroupDataInformation two_groups_and_elements(Kinds elements) {
    QVX_H_GroupDataInformation data;
    data[1] = QVX_H_GroupData("Piers");
    data[1].addType(100, true);
    data[1].addType(200, false);
    data[2] = QVX_H_GroupData("Deck");
    data[2].addType(200, true);
    data[-1].types = std::move(elements);
    return data;
}

QTableWidget* table_of(QWidget& widget) { return widget.findChild<QTableWidget*>("TABLE_GROUPS"); }

/// The "Elements" boxes, the widget's own (the table keeps boxes of its copy dialog).
QList<QGroupBox*> panels(QWidget& widget) {
    return widget.findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly);
}

// The boxes follow the ascending order of the kinds, so for {100, 200} index 0 is 100 and index 1
// is 200.
std::vector<QCheckBox*> element_boxes(QWidget& widget) {
    std::vector<QCheckBox*> boxes;
    for (QGroupBox* box : panels(widget))
        for (QCheckBox* check : box->findChildren<QCheckBox*>()) boxes.push_back(check);
    return boxes;
}

// The cell must hold an item, and the click goes to the viewport, because item rectangles are in
// its coordinates.
void click_check(QTableWidget* table, int row, int column) {
    const QRect cell = table->visualItemRect(table->item(row, column));
    const QPoint box(cell.left() + 10, cell.center().y());  // the check indicator of a cell without text
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, box);
}

/// Runs the context-menu entry named `text` at the table's centre.
void run_menu_entry(QTableWidget* table, const QString& text,
                    qvx::testing::CallSite where = qvx::testing::CallSite::here()) {
    // Closes the menu also when no entry has the text, so that the call returns. A wrong name then
    // shows in the checks after it, not here.
    const auto choose = qvx::testing::answer_as<QMenu>([text](QMenu& menu) {
        for (QAction* action : menu.actions())
            if (action->text() == text) action->trigger();
        menu.close();
    });
    // Must be in place before the event is sent, because the menu opens while the event is being
    // handled.
    const auto answer = qvx::testing::ModalAnswer::popup(choose, where);
    QContextMenuEvent event(QContextMenuEvent::Mouse, table->viewport()->rect().center(),
                            table->viewport()->mapToGlobal(table->viewport()->rect().center()));
    QApplication::sendEvent(table->viewport(), &event);
}

}  // namespace

TEST(GroupWidget, ShowsGroupsAndTheElementsPanelAndGivesThemBack) {
    QVX_H_GroupWidget widget(nullptr, "groups", two_groups_and_elements({{100, true}, {200, false}}), true);
    QTableWidget* table = table_of(widget);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(0, 1)->text(), "Piers");
    EXPECT_EQ(table->item(0, 2)->checkState(), Qt::Checked);
    EXPECT_EQ(table->item(0, 3)->checkState(), Qt::Unchecked);
    // A missing cell differs from an unchecked one: group 2 has no kind 100 at all, and it must
    // not come back with 100 set to off below.
    EXPECT_EQ(table->item(1, 2), nullptr) << "a kind the group lacks has no cell";
    EXPECT_EQ(table->horizontalHeaderItem(2)->text(), "Beam");
    EXPECT_EQ(table->horizontalHeaderItem(9)->toolTip(), "Volume elements");
    const auto boxes = element_boxes(widget);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0]->text(), "Beam");
    EXPECT_TRUE(boxes[0]->isChecked());
    EXPECT_FALSE(boxes[1]->isChecked());

    QVX_H_GroupDataInformation out;
    widget.getCurrentData(out);
    // Two groups and the panel's entry under -1.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out.at(1).title, "Piers");
    EXPECT_EQ(out.at(1).types, (Kinds{{100, true}, {200, false}}));
    EXPECT_EQ(out.at(2).types, (Kinds{{200, true}}));
    EXPECT_EQ(out.at(-1).types, (Kinds{{100, true}, {200, false}}));
}

TEST(GroupWidget, TheElementsPanelIsOneChoiceAndIsGivenBackWithoutRows) {
    // The entry -1 is the sole content, so there is a panel beside an empty table.
    QVX_H_GroupDataInformation only_elements;
    only_elements[-1].types = {{100, true}, {200, true}};
    QVX_H_GroupWidget widget(nullptr, "groups", only_elements, true);
    EXPECT_EQ(table_of(widget)->rowCount(), 0);
    const auto boxes = element_boxes(widget);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_FALSE(boxes[0]->isChecked()) << "of several kinds on only the last stays";
    EXPECT_TRUE(boxes[1]->isChecked());

    widget.show();
    // The spy is made after the widget was filled and shown, so it counts the click alone.
    QSignalSpy changed(&widget, &QVX_H_GroupWidget::signal_dataChanged);
    QTest::mouseClick(boxes[0], Qt::LeftButton, {}, QPoint(5, boxes[0]->height() / 2));
    EXPECT_EQ(changed.count(), 1);
    QVX_H_GroupDataInformation out;
    // Turning 100 on turned 200 off, yet the click counted as one change. Both kinds are given
    // back, the second as off instead of being left out.
    widget.getCurrentData(out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out.at(-1).types, (Kinds{{100, true}, {200, false}})) << "the panel's choice without any group";
    EXPECT_FALSE(out.isTypeOn(200));
}

TEST(GroupWidget, ShowsIdsTitlesAndOnlyTheKindsItKnows) {
    QVX_H_GroupDataInformation data;
    data[7].addType(999, true);
    data[7].addType(170, true);
    data[12345] = QVX_H_GroupData("Far");
    QVX_H_GroupWidget widget(nullptr, "groups", data, true);
    QTableWidget* table = table_of(widget);
    EXPECT_EQ(table->item(0, 1)->text(), "Group") << "an empty title";
    // The text is built from the bytes of the number, lowest first: 12345 = 0x3039 gives 0x39 "9"
    // and then 0x30 "0". The cell's data under role 1256 still holds the whole number, so the id
    // is not to be read from the text.
    EXPECT_EQ(table->item(1, 0)->text(), QString::fromLatin1("90")) << "the characters of 0x3039";
    EXPECT_EQ(table->item(1, 0)->data(1256).toInt(), 12345);
    QVX_H_GroupDataInformation out;
    widget.getCurrentData(out);
    // "Group" stands in the cell for an empty title but is not given back as the title.
    EXPECT_EQ(out.at(7).title, "");
    EXPECT_EQ(out.at(7).types, (Kinds{{170, true}})) << "kind 999 is not known";
    EXPECT_TRUE(out.contains(12345));

    // The two lookups differ in how they say no: a column without a kind gives -1, while an
    // unknown kind gives 0, the id column, which can never be a kind's column.
    EXPECT_EQ(widget.getTypeOfCol(1), -1);
    EXPECT_EQ(widget.getColNumForType(170), 6);
    EXPECT_EQ(widget.getColNumForType(999), 0);
    EXPECT_EQ(widget.getTypeOfCol(6), 170);
}

// Under a decimal comma Ctrl+C copies ids and titles as they stand, also a title that reads as a number ("3. OG",
// "12.5"): they went out with a comma and pasted back changed.
TEST(GroupWidget, TitlesCopiedUnderADecimalCommaStandAsWritten) {
    // The default locale belongs to the whole process, so the one in force is kept for putting
    // back.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QVX_H_GroupDataInformation data;
    data[1] = QVX_H_GroupData("3. OG");
    data[2] = QVX_H_GroupData("12.5");
    data[3] = QVX_H_GroupData("1.5e3 m");
    QVX_H_GroupWidget widget(nullptr, "groups", data, true);
    auto* table = qobject_cast<QVX_QT_TableWidget*>(table_of(widget));
    ASSERT_NE(table, nullptr);
    widget.show();
    QApplication::setActiveWindow(&widget);
    table->setFocus();
    table->selectAll();
    QApplication::clipboard()->clear();
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = QApplication::clipboard()->text().split('\n');
    // Put back before the assertion on the line count, which would otherwise leave the test with
    // the German default still set.
    QLocale::setDefault(previous);
    ASSERT_EQ(lines.size(), 3);
    // Cells are separated by tabs and the kind columns follow, so the comparison stops after id
    // and title.
    EXPECT_EQ(lines[0].section('\t', 0, 1), "1\t3. OG");
    EXPECT_EQ(lines[1].section('\t', 0, 1), "2\t12.5");
    EXPECT_EQ(lines[2].section('\t', 0, 1), "3\t1.5e3 m");
}

TEST(GroupWidget, ShowsTheKindColumnsThatHoldChecks) {
    QVX_H_GroupWidget widget(nullptr, "groups", two_groups_and_elements({}), true);
    QTableWidget* table = table_of(widget);
    // Asks the table at each call, so the same function serves before and after every change.
    const auto visible = [table] {
        std::vector<int> columns;
        for (int column = 0; column < table->columnCount(); ++column)
            if (!table->isColumnHidden(column)) columns.push_back(column);
        return columns;
    };
    // Kinds 100 and 200 occur in the data and take columns 2 and 3; the columns of the other known
    // kinds are hidden.
    EXPECT_EQ(visible(), (std::vector<int>{0, 1, 2, 3}));
    widget.showTypeColumns(false);
    EXPECT_EQ(visible(), (std::vector<int>{0, 1}));
    widget.showTypeColumns(true);
    EXPECT_EQ(visible(), (std::vector<int>{0, 1, 2, 3}));
    QVX_H_GroupDataInformation trusses;
    // Kind 150 belongs to column 4. After the refill columns 2 and 3 must be hidden again,
    // although the data before had used them.
    trusses[4].addType(150, true);
    widget.updateFromData(trusses);
    EXPECT_EQ(visible(), (std::vector<int>{0, 1, 4})) << "a refill shows only the kinds of its data";
}

// Hiding and showing the kind columns keeps what the user checked there.
TEST(GroupWidget, KeepsTheUsersChecksWhenTheKindColumnsAreHiddenAndShown) {
    QVX_H_GroupWidget widget(nullptr, "groups", two_groups_and_elements({}), true);
    widget.resize(600, 300);
    widget.show();
    QTableWidget* table = table_of(widget);
    // Both cells start checked and are turned off: kind 100 of "Piers" and kind 200 of "Deck". If
    // showing the columns filled them again from the data passed at construction, both would come
    // back on.
    click_check(table, 0, 2);
    click_check(table, 1, 3);
    widget.showTypeColumns(false);
    widget.showTypeColumns(true);
    QVX_H_GroupDataInformation chosen;
    widget.getCurrentData(chosen);
    EXPECT_FALSE(chosen[1].types.at(100));
    EXPECT_FALSE(chosen[2].types.at(200));
    EXPECT_EQ(chosen[1].title, "Piers");
}

/// Groups 1, 2 and 3 holding kind 100 off, shown in an editable widget, with its change signal watched.
class ThreeBeamGroups : public ::testing::Test {
  protected:
    // Members are initialised in the order they stand in: the table is looked up in the finished
    // widget, and the signal is watched from after the first filling.
    QVX_H_GroupWidget widget{nullptr, "groups", beams_off(), true};
    QTableWidget* table = table_of(widget);
    QSignalSpy changed{&widget, &QVX_H_GroupWidget::signal_dataChanged};

    ThreeBeamGroups() {
        widget.resize(600, 300);
        widget.show();
    }
    // Static, because it is called to initialise the first member, before the rest of the object
    // exists. Kind 100 lands in column 2, the column the tests click.
    static QVX_H_GroupDataInformation beams_off() {
        QVX_H_GroupDataInformation data;
        for (const int group : {1, 2, 3}) data[group].addType(100, false);
        return data;
    }
};

TEST_F(ThreeBeamGroups, ACheckChangeGoesToEverySelectedCheckCell) {
    // Rows 0 to 2 of the kind column are selected and the middle one is clicked. All three change,
    // but the signal comes once for the whole selection, not once per cell.
    table->setRangeSelected(QTableWidgetSelectionRange(0, 2, 2, 2), true);
    click_check(table, 1, 2);
    for (int row = 0; row < 3; ++row) EXPECT_EQ(table->item(row, 2)->checkState(), Qt::Checked) << row;
    EXPECT_EQ(changed.count(), 1);

    table->clearSelection();
    table->item(0, 2)->setSelected(true);
    {
        const QSignalBlocker quiet(table->selectionModel());
        table->item(1, 2)->setSelected(false);
    }
    // Row 0 is the selected one while row 2 is changed from code. Row 0 must keep its check, the
    // selection is dropped, and the signal count goes from 1 to 2.
    table->item(2, 2)->setCheckState(Qt::Unchecked);  // a change of a cell that is not selected
    EXPECT_TRUE(table->selectedItems().isEmpty());
    EXPECT_EQ(table->item(2, 2)->checkState(), Qt::Unchecked);
    EXPECT_EQ(table->item(0, 2)->checkState(), Qt::Checked);
    EXPECT_EQ(changed.count(), 2) << "the change is told, and goes to no other cell";
}

// A click on the box of a check cell does not select the cell, so it is a change of a cell that is not
// selected: the widget still tells of it, and only that cell changes.
TEST_F(ThreeBeamGroups, TellsOfAClickOnACheckCellThatIsNotSelected) {
    // Rows 0 and 1 are selected and the click goes to row 2, outside the selection.
    table->setRangeSelected(QTableWidgetSelectionRange(0, 2, 1, 2), true);
    click_check(table, 2, 2);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(table->item(2, 2)->checkState(), Qt::Checked);
    EXPECT_EQ(table->item(0, 2)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(table->selectedItems().isEmpty());
    // The click before dropped the selection, so this one changes row 0 alone. Were rows 0 and 1
    // still selected, group 2 would be switched on as well.
    click_check(table, 0, 2);
    EXPECT_EQ(changed.count(), 2);
    QVX_H_GroupDataInformation chosen;
    widget.getCurrentData(chosen);
    EXPECT_TRUE(chosen[1].types.at(100));
    EXPECT_FALSE(chosen[2].types.at(100));
    EXPECT_TRUE(chosen[3].types.at(100));
}

TEST(GroupWidget, ContextMenuChangesChecksAlsoWhenNotEditable) {
    QVX_H_GroupDataInformation data = two_groups_and_elements({{100, true}});
    QVX_H_GroupWidget widget(nullptr, "groups", data, false);
    widget.resize(600, 300);
    widget.show();
    QTableWidget* table = table_of(widget);
    click_check(table, 0, 2);
    EXPECT_EQ(table->item(0, 2)->checkState(), Qt::Checked) << "the user cannot click it";
    // The panel follows the same setting as the table and is shown disabled.
    EXPECT_FALSE(element_boxes(widget)[0]->isEnabled());

    // Set before the spy is made, so that the counts below belong to the menu entries alone.
    table->item(1, 3)->setCheckState(Qt::PartiallyChecked);
    QSignalSpy changed(&widget, &QVX_H_GroupWidget::signal_dataChanged);
    // Of the four kinds of outcome, on becomes off, off becomes on, partly checked becomes off,
    // and a cell that is no check cell stays as it is.
    run_menu_entry(table, "Invert all");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(table->item(0, 2)->checkState(), Qt::Unchecked);
    EXPECT_EQ(table->item(0, 3)->checkState(), Qt::Checked);
    EXPECT_EQ(table->item(1, 3)->checkState(), Qt::Unchecked) << "partly checked inverts to unchecked";
    EXPECT_EQ(table->item(0, 1)->text(), "Piers") << "titles are no check cells";

    // Selects both kinds of group 1. The entry must not reach kind 200 of group 2, which lies
    // outside the selection and stays off.
    table->setRangeSelected(QTableWidgetSelectionRange(0, 2, 0, 3), true);
    run_menu_entry(table, "Check selected");
    EXPECT_EQ(table->item(0, 2)->checkState(), Qt::Checked);
    EXPECT_EQ(table->item(1, 3)->checkState(), Qt::Unchecked);
    run_menu_entry(table, "Uncheck all");
    EXPECT_EQ(table->item(0, 3)->checkState(), Qt::Unchecked);
    // Three entries, three signals, however many cells an entry changed.
    EXPECT_EQ(changed.count(), 3);
}

TEST(GroupWidget, AdditionalKindsTakeNewColumnsUntilTheNextPlainRefill) {
    QVX_H_GroupDataInformation data;
    data[1].addType(500, true);
    data[1].addType(100, true);
    // Kind 500 has no column of its own and gets the first one after the plain 14, numbered 14.
    // Kind 100 already has column 2, so the extra heading "Other" is not used and "Beam" stays.
    QVX_H_GroupWidget widget(nullptr, "groups", data, {{500, "Tend", "Tendon"}, {100, "Other", "Other beam"}}, true);
    QTableWidget* table = table_of(widget);
    EXPECT_EQ(widget.getColNumForType(500), 14);
    ASSERT_EQ(table->columnCount(), 15);
    EXPECT_EQ(table->horizontalHeaderItem(14)->text(), "Tend");
    EXPECT_EQ(table->horizontalHeaderItem(14)->toolTip(), "Tendon");
    EXPECT_EQ(table->horizontalHeaderItem(2)->text(), "Beam");
    EXPECT_EQ(table->item(0, 14)->checkState(), Qt::Checked);

    // The same data without the list of additional kinds: the extra column goes, and 500 is
    // unknown again although group 1 still holds it.
    widget.updateFromData(data);
    EXPECT_EQ(table->columnCount(), 14);
    EXPECT_EQ(widget.getColNumForType(500), 0);
}

TEST(GroupWidget, TheElementsPanelFollowsTheData) {
    QVX_H_GroupDataInformation with_panel = two_groups_and_elements({{20, true}});
    QVX_H_GroupWidget widget(nullptr, "groups", with_panel, true);
    // Refilled twice with the same panel data: the panel has to be replaced or kept, not added a
    // second time.
    widget.updateFromData(with_panel);
    widget.updateFromData(with_panel);
    ASSERT_EQ(panels(widget).size(), 1);
    EXPECT_EQ(panels(widget)[0]->title(), "Elements");
    // An empty set of kinds under -1 removes the panel, and it must be gone as soon as the refill
    // returns.
    widget.updateFromData(two_groups_and_elements({}));
    EXPECT_TRUE(panels(widget).isEmpty());
}

TEST(GroupWidget, ShowsTheGroupsOfADatabase) {
    GroupFixture fixture;
    QVX_H_GroupWidget widget(nullptr, "groups", fixture.index, true, true);
    QTableWidget* table = table_of(widget);
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->item(2, 1)->text(), "Bearings");
    // The kinds of regular groups start on, as for group 1 in the last check here, while those of
    // a secondary group start off.
    EXPECT_EQ(table->item(2, 2)->checkState(), Qt::Unchecked) << "a secondary group's kind starts off";
    EXPECT_EQ(table->item(0, 3)->checkState(), Qt::Checked);
}

// A read that fails part way must not show the groups read so far as all the database holds.
TEST(GroupWidget, GroupsThatCouldNotAllBeReadAreShownWithAWarning) {
    GroupFixture fixture;
    qvx::q::Database& database = *qvx::q::databases().find(fixture.index);
    bool secondaryReached = false;
    // Moves the failure one read further at each pass, so it falls at different places in the
    // reading. Once the limit exceeds the reads needed, no fault occurs and no warning may appear.
    for (int readsBefore = 0; readsBefore < 12; ++readsBefore) {
        SCOPED_TRACE(readsBefore);
        // Made before the widget, which shows its warning while it is being built, and new in each
        // pass so that texts do not add up.
        ShownBoxes boxes;
        qvx::q::testkit::InjectedFaults faults(database, {readsBefore, -1});
        QVX_H_GroupWidget widget(nullptr, "groups", fixture.index, true, true);
        if (faults.failures() == 0) {
            EXPECT_TRUE(boxes.texts.isEmpty());
            continue;
        }
        // Two rows mean that groups 1 and 2 were read and the secondary group 3 was not. The flag
        // is kept over all passes, since this can happen in some of them only.
        secondaryReached = secondaryReached || table_of(widget)->rowCount() == 2;
        EXPECT_EQ(boxes.texts, QStringList({"The groups could not all be read from the database; only those read before "
                                      "the failure are shown."}));
        QVX_H_GroupDataInformation data;
        // The static reader is called while the faults are still in force and has to report the
        // failure itself by returning false.
        EXPECT_FALSE(QVX_H_GroupWidget::readGroupInfoFromQdb(fixture.index, data, true));
    }
    EXPECT_TRUE(secondaryReached) << "a failure after the regular groups, among the secondary ones, was tried";
}

// The group choice with its "Elements" panel, kept as a picture of the documentation.
TEST(GroupWidgetPicture, ShowsGroupsKindsAndElements) {
    QVX_H_GroupDataInformation data = two_groups_and_elements({{20, false}, {100, true}, {200, false}});
    // A third group with kind 170 on and 100 off adds a further kind column to those of the shared
    // data.
    data[3] = QVX_H_GroupData("Bearings");
    data[3].addType(170, true);
    data[3].addType(100, false);
    QVX_H_GroupWidget widget(nullptr, "groups", data, true);
    widget.resize(620, 220);
    widget.show();
    // The picture is taken once the window is exposed; a failure here ends the test before a file
    // is written.
    ASSERT_TRUE(qvx::testing::exposed(&widget));
    QDir().mkpath(QStringLiteral(QVX_SCREENSHOT_DIR));
    EXPECT_TRUE(widget.grab().save(QStringLiteral(QVX_SCREENSHOT_DIR "/group-widget.png")));
}
