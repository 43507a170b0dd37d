/*
 * Tests the tool bar buttons of the table view: which ones are added, when they are enabled, and
 * what a click does to the model and to the shared selection. A test shows a table, enables some
 * actions, finds a button by its tool tip and clicks it with the mouse, as a user would. Creators
 * and deleters set on the view work inside a transaction they are handed, and the keys a creator
 * returns become the new selection. Rows count from 0 and beam ids from 1, so in a fresh table row
 * 0 shows beam 1.
 */
#include <gtest/gtest.h>
#include <qvx/editors/toolbar.h>
#include <screenshots.h>

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "next_gen_table.h"

namespace {

using namespace qvx::properties;
using namespace qvx::properties::testing;
using View = nextGen::QtTableView;

// The buttons come in the order of the bar's child objects, which the test of their order relies
// on. They are looked up anew on each call, so buttons that are gone are not returned.
std::vector<QPushButton*> buttons(View& view) {
    const auto found = view.toolbar().findChildren<QPushButton*>();
    return std::vector<QPushButton*>(found.begin(), found.end());
}

// The tool tip must match exactly; with no such button the result is null, which the callers here
// don't check before using it.
QPushButton* button(View& view, const QString& tip) {
    for (QPushButton* candidate : buttons(view)) {
        if (candidate->toolTip() == tip) {
            return candidate;
        }
    }
    return nullptr;
}

// One request to the creator: the key of the selected row it was made for, empty when nothing was
// selected, and the hint that came with it.
struct Call {
    ObjectKey key;
    View::CreateHint hint;
};

// A table of three beams whose creator records its calls and adds a beam of number 0.
struct ActionTable : ShownTable {
    std::vector<Call> calls;

    ActionTable() : ShownTable({1, 2, 3, 4}) {
        view->setDefaultObjectCreator(
            [this](Model::Transaction& transaction, const ObjectKey& key, View::CreateHint hint) {
                calls.push_back({key, hint});
                // The view selects the key returned here. Ids go on from the last one, so the
                // first beam made in this table is 5.
                return add_in(transaction, 0);
            });
    }
};

TEST(NextGenTableActions, AddsEachButtonOnceInItsOrder) {
    ShownTable shown({1});
    // New is named twice and after Delete, yet the bar gets one button for it, ahead of Delete.
    shown.view->enableActions({View::Delete, View::New, View::New});
    const auto added = buttons(*shown.view);
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0]->toolTip(), "New");
    // The icon is a character of the icon font, so the text and the font family belong together.
    EXPECT_EQ(added[0]->text(), QString(QChar(0xF067)));
    EXPECT_EQ(added[0]->font().family(), "FontAwesome");
    EXPECT_EQ(added[1]->toolTip(), "Delete selected");
    EXPECT_EQ(added[1]->objectName(), "-");
    // A second call adds to the bar and keeps what is there: 2 buttons and 3 more make 5.
    shown.view->enableActions({View::Edit, View::InsertAbove, View::InsertBelow});
    EXPECT_EQ(buttons(*shown.view).size(), 5u);
    QTest::qWait(50);  // buttons added to a shown bar appear at the next turn of the event loop
    EXPECT_TRUE(qvx::testing::save_screenshot(*shown.view, "next_gen_table.png"));
}

TEST(NextGenTableActions, InsertsOneObjectPerSelectedRowOrOneWithoutSelection) {
    ActionTable shown;
    shown.view->enableActions({View::InsertAbove, View::InsertBelow});
    QPushButton* above = button(*shown.view, "Insert above selection");
    QPushButton* below = button(*shown.view, "Insert below selection");
    // Without a selection there is no row to insert above, while inserting below still works and
    // makes one object.
    EXPECT_FALSE(above->isEnabled());
    EXPECT_TRUE(below->isEnabled());
    QTest::mouseClick(below, Qt::LeftButton);
    ASSERT_EQ(shown.calls.size(), 1u);
    EXPECT_TRUE(shown.calls[0].key.empty());
    // With no row to be placed at, the request carries the hint for a plain new object, although
    // the button was the one for inserting below.
    EXPECT_EQ(shown.calls[0].hint, View::CreateNew);
    EXPECT_EQ(shown.shared->selection->selected_keys, std::set<ObjectKey>{ObjectKey(5)});

    shown.calls.clear();
    // Row 3 is clicked before row 1, but the creator is asked in row order: for beam 2 first, then
    // for beam 4. The beams made, 6 and 7, then replace the old selection.
    shown.click(3, 0);
    shown.click(1, 0, Qt::ControlModifier);
    EXPECT_TRUE(above->isEnabled());
    QTest::mouseClick(above, Qt::LeftButton);
    ASSERT_EQ(shown.calls.size(), 2u);
    EXPECT_EQ(shown.calls[0].key, ObjectKey(2));
    EXPECT_EQ(shown.calls[0].hint, View::CreateAbove);
    EXPECT_EQ(shown.calls[1].key, ObjectKey(4));
    EXPECT_EQ(shown.shared->selection->selected_keys, (std::set<ObjectKey>{ObjectKey(6), ObjectKey(7)}));
}

TEST(NextGenTableActions, NewFollowsItsPredicateAndDoesNothingWithoutACreator) {
    ShownTable shown({1});
    bool allowed = false;
    // The predicate is asked when the button is added and again on a data signal, so changing the
    // flag alone does not enable the button.
    shown.view->setNewActionEnabledIf([&allowed] { return allowed; });
    shown.view->enableActions({View::New});
    QPushButton* create = button(*shown.view, "New");
    EXPECT_FALSE(create->isEnabled());
    allowed = true;
    EXPECT_FALSE(create->isEnabled());  // until the next data signal
    // Adding a beam sends the data signal that has the predicate asked again.
    shown.add({2});
    EXPECT_TRUE(create->isEnabled());

    shown.click(0, 0);
    // The button is enabled but no creator is set: the click leaves the two beams and the
    // selection of beam 1 as they were.
    QTest::mouseClick(create, Qt::LeftButton);
    EXPECT_EQ(shown.model->objects.size(), 2u);
    EXPECT_EQ(shown.shared->selection->selected_keys, std::set<ObjectKey>{ObjectKey(1)});
}

TEST(NextGenTableActions, DeletesTheSelectedObjectsThroughOneTransaction) {
    ShownTable shown({1, 2, 3});
    // Both signals write into this one list, the announcement before the removal and the one after
    // it.
    std::vector<std::vector<ObjectKey>> announced;
    shown.model->batch_about_to_be_removed.connect(
        [&](const std::vector<ObjectKey>& keys) { announced.push_back(keys); });
    shown.model->batch_removed.connect([&](const std::vector<ObjectKey>& keys) { announced.push_back(keys); });
    shown.view->enableActions({View::Delete});
    QPushButton* remove = button(*shown.view, "Delete selected");
    EXPECT_FALSE(remove->isEnabled());
    shown.click(0, 0);
    shown.click(2, 0, Qt::ControlModifier);
    EXPECT_TRUE(remove->isEnabled());
    QTest::mouseClick(remove, Qt::LeftButton);
    const std::vector<ObjectKey> both{ObjectKey(1), ObjectKey(3)};
    // One entry from each signal, both holding the two keys: a transaction for each object would
    // have given four entries of one key.
    EXPECT_EQ(announced, (std::vector<std::vector<ObjectKey>>{both, both}));
    EXPECT_EQ(shown.view_ids(), std::vector<int>({2}));
}

TEST(NextGenTableActions, DeletesThroughTheOwnersDeleterInRowOrder) {
    ShownTable shown({1, 2, 3});
    std::vector<ObjectKey> deleted;
    shown.view->setDefaultObjectDeleter([&deleted](Model::Transaction& transaction, const ObjectKey& key) {
        deleted.push_back(key);
        // The deleter removes the object itself, through the transaction it is handed.
        transaction.remove(key);
        return ObjectKey();
    });
    shown.view->enableActions({View::Delete});
    shown.click(2, 0);
    shown.click(0, 0, Qt::ControlModifier);
    QTest::mouseClick(button(*shown.view, "Delete selected"), Qt::LeftButton);
    // Row 2 was clicked first, yet beam 1 is deleted before beam 3: the rows give the order, not
    // the clicks.
    EXPECT_EQ(deleted, (std::vector<ObjectKey>{ObjectKey(1), ObjectKey(3)}));
    EXPECT_EQ(shown.view_ids(), std::vector<int>({2}));
}

TEST(NextGenTableActions, LeavesTheSelectionEmptyAndUnannouncedWhenTheCreatorFails) {
    ShownTable shown({1, 2});
    shown.view->setDefaultObjectCreator([](Model::Transaction&, const ObjectKey&, View::CreateHint) -> ObjectKey {
        throw std::runtime_error("no room for a beam");
    });
    shown.view->enableActions({View::InsertBelow});
    shown.click(0, 0);
    int announced = 0;
    // Connected after the click on the cell, so that only signals from the failed insertion are
    // counted.
    shown.shared->selection->selection_changed.connect([&announced] { ++announced; });
    // The warning is a modal box that opens during the click, so the click is run through
    // with_modal, which hands the box to the second function.
    with_modal([&] { QTest::mouseClick(button(*shown.view, "Insert below selection"), Qt::LeftButton); },
               [](QWidget& box) { EXPECT_TRUE(static_cast<QMessageBox&>(box).text().contains("no room for a beam")); });
    // Beam 1 was selected before the click: the failure leaves the selection empty rather than
    // restoring it.
    EXPECT_TRUE(shown.shared->selection->selected_keys.empty());
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(shown.model->objects.size(), 2u);
    // The transaction must end although the creator threw, since the model refuses a new one while
    // another is active.
    EXPECT_EQ(shown.model->active_transaction, nullptr);
}

// A creator answers an empty key where it made nothing, as when its user cancels a dialog: no key of no object
// goes into the selection, to stay there while the user selects other rows.
TEST(NextGenTableActions, SelectsOnlyTheObjectsTheCreatorMade) {
    ShownTable shown({1, 2, 3});
    shown.view->setDefaultObjectCreator(
        [&shown](Model::Transaction& transaction, const ObjectKey& key, View::CreateHint) {
            // For beam 1 nothing is made and the key is empty; for beam 3 a beam is made, which
            // gets the id 4 and is the only one selected.
            return key == ObjectKey(1) ? ObjectKey() : shown.add_in(transaction, 0);
        });
    shown.view->enableActions({View::InsertAbove});
    shown.click(0, 0);
    shown.click(2, 0, Qt::ControlModifier);
    QTest::mouseClick(button(*shown.view, "Insert above selection"), Qt::LeftButton);
    EXPECT_EQ(shown.shared->selection->selected_keys, std::set<ObjectKey>{ObjectKey(4)});
    // A plain click replaces the whole selection, so a leftover empty key would show up beside the
    // key of row 1.
    shown.click(1, 0);
    EXPECT_EQ(shown.shared->selection->selected_keys, std::set<ObjectKey>{shown.row_key(1)});
}

TEST(NextGenTableActions, EnablesEditForOneSelectedCell) {
    ShownTable shown({1, 2});
    int edits = 0;
    shown.view->setEditHandler([&edits] { ++edits; });
    shown.view->enableActions({View::Edit});
    QPushButton* edit = button(*shown.view, "Edit...");
    EXPECT_FALSE(edit->isEnabled());
    shown.click(0, 0);
    EXPECT_TRUE(edit->isEnabled());
    shown.click(1, 0, Qt::ControlModifier);
    EXPECT_FALSE(edit->isEnabled());
    // A plain click puts one cell in place of the two, which enables the button again; the column
    // does not matter.
    shown.click(1, 2);
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_EQ(edits, 1);
}

// An owner that rebuilds its tool bar clears it: the selection and the model go on changing, and the buttons
// that were cleared away are asked nothing.
TEST(NextGenTableActions, OutlastTheButtonsTheirBarLetGo) {
    ActionTable shown;
    shown.view->enableActions({View::New, View::Edit, View::InsertAbove, View::InsertBelow, View::Delete});
    // The cleared buttons are gone from the bar, but the signals that kept them up to date go on:
    // the click on a cell below changes the selection, and the deletion changes the model.
    shown.view->toolbar().clear();
    ASSERT_TRUE(buttons(*shown.view).empty());
    // An action whose button was cleared away can be enabled again and gets a new button that
    // works, here deleting beam 2 in row 1.
    shown.view->enableActions({View::Delete});
    shown.click(1, 0);
    EXPECT_TRUE(button(*shown.view, "Delete selected")->isEnabled());
    QTest::mouseClick(button(*shown.view, "Delete selected"), Qt::LeftButton);
    EXPECT_EQ(shown.view_ids(), std::vector<int>({1, 3, 4}));
}

TEST(NextGenTableActions, ReportsAnOpenTransactionAndCreatesNothing) {
    ActionTable shown;
    shown.view->enableActions({View::New});
    // Stays open until the end of the test, so the view cannot start a transaction of its own when
    // the button is clicked.
    Model::Transaction open(*shown.model);
    with_modal([&] { QTest::mouseClick(button(*shown.view, "New"), Qt::LeftButton); },
               [](QWidget& box) {
                   EXPECT_TRUE(static_cast<QMessageBox&>(box).text().contains(
                       "Transaction in progress. Hierarchical transactions not supported (yet). Should we?"));
               });
    // The failure comes before the creator is asked, so there is no call to record and the four
    // beams stay as they are.
    EXPECT_TRUE(shown.calls.empty());
    EXPECT_EQ(shown.model->objects.size(), 4u);
}

}  // namespace
