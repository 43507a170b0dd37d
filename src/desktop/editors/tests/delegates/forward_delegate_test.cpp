#include "qvx/editors/forward_delegate.h"

#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <screenshots.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <limits>
#include <memory>

#include "qvx/editors/button_delegates.h"
#include "qvx/editors/combo_item_delegate.h"
#include "qvx/editors/item_data.h"
#include "qvx/editors/line_edit_item_delegate.h"
#include "qvx/editors/multi_edit_enum_box.h"
#include "qvx/editors/numeric_validators.h"

namespace {

using qvx::qt::ForwardDelegate;

// A delegate that counts what it is asked and commits its line edit at every key typed.
struct RecordingDelegate : QStyledItemDelegate {
    mutable int editors = 0;
    mutable int commits = 0;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        ++editors;
        auto* edit = new QLineEdit(parent);
        auto* self = const_cast<RecordingDelegate*>(this);
        QObject::connect(edit, &QLineEdit::textEdited, self, [self, edit] { emit self->commitData(edit); });
        return edit;
    }
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override { ++commits; }
};

struct Table {
    QStandardItemModel model{6, 3};
    QTableView view;
    ForwardDelegate* forward = nullptr;

    Table() {
        view.setModel(&model);
        forward = new ForwardDelegate(view);
        view.setItemDelegate(forward);
        view.setEditTriggers(QAbstractItemView::DoubleClicked);
        view.resize(400, 400);
        view.show();
        EXPECT_TRUE(qvx::testing::exposed(&view));
    }

    // Opens the cell's editor by a double click, as a user does; the editor, if one opened.
    QLineEdit* open(int row, int column) {
        const QModelIndex index = model.index(row, column);
        const QPoint at = view.visualRect(index).center();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
        return qobject_cast<QLineEdit*>(view.indexWidget(index));
    }

    void close(QLineEdit* editor) {
        QTest::keyClick(editor, Qt::Key_Escape);
        QApplication::processEvents();
    }
};

TEST(ForwardDelegate, ServesCellRowColumnAndDefaultInTurn) {
    Table table;
    RecordingDelegate cell, row, column, fallback;
    table.forward->setItemDelegate(&fallback);
    table.forward->setItemDelegateForColumn(1, &column);
    table.forward->setItemDelegateForRow(2, &row);
    table.forward->setItemDelegateForCell(2, 1, &cell);
    const struct {
        int row, column;
        RecordingDelegate* served_by;
    } cases[] = {{2, 1, &cell}, {2, 0, &row}, {0, 1, &column}, {0, 0, &fallback}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << ", " << c.column);
        const int before = c.served_by->editors;
        QLineEdit* editor = table.open(c.row, c.column);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(c.served_by->editors, before + 1);
        table.close(editor);
    }
    // A cell entry set to null falls through to the row, then to nothing but the styled delegate.
    table.forward->setItemDelegateForCell(2, 1, nullptr);
    table.close(table.open(2, 1));
    EXPECT_EQ(row.editors, 2);
    table.forward->setItemDelegate(nullptr);
    table.forward->setItemDelegateForColumn(1, nullptr);
    QLineEdit* styled = table.open(0, 1);
    ASSERT_NE(styled, nullptr);
    EXPECT_EQ(fallback.editors + column.editors, 2);
    table.close(styled);
}

TEST(ForwardDelegate, InsertedRowsMoveRowAndCellDelegates) {
    Table table;
    RecordingDelegate moving_row, staying_row, moving_cell, column;
    table.forward->setItemDelegateForRow(2, &moving_row);
    table.forward->setItemDelegateForRow(1, &staying_row);
    table.forward->setItemDelegateForCell(3, 0, &moving_cell);
    table.forward->setItemDelegateForColumn(2, &column);
    table.model.insertRows(2, 3);
    table.close(table.open(5, 1));
    table.close(table.open(1, 1));
    table.close(table.open(6, 0));
    table.close(table.open(2, 2));
    EXPECT_EQ(moving_row.editors, 1);
    EXPECT_EQ(staying_row.editors, 1);
    EXPECT_EQ(moving_cell.editors, 1);
    EXPECT_EQ(column.editors, 1);

    // Removing rows moves nothing: row 5's delegate now serves what moved up into row 5.
    table.model.removeRows(0, 2);
    table.close(table.open(5, 1));
    EXPECT_EQ(moving_row.editors, 2);
}

TEST(ForwardDelegate, ADelegateUnderTwoKeysCommitsOnceAndKeepsCommittingWhenOneIsReassigned) {
    Table table;
    RecordingDelegate shared, other;
    table.forward->setItemDelegateForRow(1, &shared);
    table.forward->setItemDelegateForRow(2, &shared);

    QLineEdit* editor = table.open(2, 0);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_A);
    EXPECT_EQ(shared.commits, 1);
    table.close(editor);

    table.forward->setItemDelegateForRow(1, &other);
    editor = table.open(2, 0);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_B);
    EXPECT_EQ(shared.commits, 2);
    table.close(editor);

    table.forward->setItemDelegateForRow(2, nullptr);
    editor = table.open(1, 0);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_C);
    EXPECT_EQ(other.commits, 1);
    EXPECT_EQ(shared.commits, 2);
    table.close(editor);
}

// A row or cell delegate that inserted rows would move past the largest row number is dropped: no row lies there, and
// its number does not come round to a negative one.
TEST(ForwardDelegate, DropsDelegatesMovedPastTheLargestRow) {
    constexpr int largest = std::numeric_limits<int>::max();
    Table table;
    RecordingDelegate high, kept;
    table.forward->setItemDelegateForRow(largest - 1, &high);
    table.forward->setItemDelegateForCell(largest, 1, &high);
    table.forward->setItemDelegateForRow(largest - 2, &kept);
    table.model.insertRows(0, 2);
    EXPECT_EQ(table.forward->get_cell_delegate(largest, 0), &kept);
    EXPECT_EQ(table.forward->get_cell_delegate(largest, 1), &kept);
    for (const auto& [row, column] :
         {std::pair{largest - 1, 0}, std::pair{largest - 2, 0}, std::pair{std::numeric_limits<int>::min(), 0},
          std::pair{std::numeric_limits<int>::min() + 1, 1}}) {
        EXPECT_EQ(table.forward->get_cell_delegate(row, column), nullptr) << row << ", " << column;
    }
}

// In a tree, children inserted under a row move no row or cell delegate: the top-level rows stay where they were.
// Top-level rows inserted in front still move them.
TEST(ForwardDelegate, ChildrenInsertedInATreeMoveNoDelegate) {
    QStandardItemModel model(4, 2);
    QTreeView view;
    view.setModel(&model);
    auto* forward = new ForwardDelegate(view);
    view.setItemDelegate(forward);
    RecordingDelegate row, cell;
    forward->setItemDelegateForRow(2, &row);
    forward->setItemDelegateForCell(3, 1, &cell);
    auto* parent = new QStandardItem("top");
    model.setItem(0, 0, parent);
    parent->appendRow({new QStandardItem("a"), new QStandardItem("b")});
    parent->insertRow(0, {new QStandardItem("c"), new QStandardItem("d")});
    EXPECT_EQ(forward->get_cell_delegate(2, 0), &row);
    EXPECT_EQ(forward->get_cell_delegate(3, 1), &cell);
    model.insertRow(0);
    EXPECT_EQ(forward->get_cell_delegate(3, 0), &row);
    EXPECT_EQ(forward->get_cell_delegate(4, 1), &cell);
}

// An open editor goes back through the delegate that made it, whatever now serves its cell: rows removed in front of
// it, or another delegate assigned to its row while it is open, hand it to no other delegate, which would write what
// it does not understand into the cell.
TEST(ForwardDelegate, FinishesAnEditThroughTheDelegateThatMadeTheEditor) {
    const struct {
        const char* change;
        std::function<void(Table&, RecordingDelegate&)> made_while_open;
    } changes[] = {
        {"rows removed in front", [](Table& table, RecordingDelegate&) { table.model.removeRows(0, 1); }},
        {"row reassigned",
         [](Table& table, RecordingDelegate& other) { table.forward->setItemDelegateForRow(2, &other); }},
    };
    for (const auto& each : changes) {
        SCOPED_TRACE(each.change);
        Table table;
        RecordingDelegate maker, other;
        table.forward->setItemDelegateForRow(2, &maker);
        table.forward->setItemDelegateForRow(1, &other);
        QLineEdit* editor = table.open(2, 0);
        ASSERT_NE(editor, nullptr);
        each.made_while_open(table, other);
        QTest::keyClick(editor, Qt::Key_A);
        EXPECT_EQ(maker.commits, 1);
        EXPECT_EQ(other.commits, 0);
        table.close(editor);
        // The next editor of the cell is made by what serves it now.
        QLineEdit* next = table.open(1, 0);
        ASSERT_NE(next, nullptr);
        QTest::keyClick(next, Qt::Key_B);
        EXPECT_EQ(other.commits, 1);
        table.close(next);
    }
}

// An editor whose delegate was destroyed while it was open writes nothing into its cell: no other delegate reads it.
TEST(ForwardDelegate, AnEditorWhoseDelegateIsGoneWritesNothing) {
    Table table;
    table.model.setData(table.model.index(2, 0), QStringLiteral("kept"));
    auto* maker = new RecordingDelegate;
    table.forward->setItemDelegateForRow(2, maker);
    QLineEdit* editor = table.open(2, 0);
    ASSERT_NE(editor, nullptr);
    delete maker;
    QTest::keyClicks(editor, QStringLiteral("typed"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(table.model.index(2, 0).data().toString(), QStringLiteral("kept"));
}

// A model that tells how many connections listen to its row insertions.
struct ListenedModel : QStandardItemModel {
    using QStandardItemModel::QStandardItemModel;
    int insertion_listeners() const { return receivers(SIGNAL(rowsInserted(QModelIndex, int, int))); }
};

// A delegate destroyed while it is assigned, as one owned by a panel that closes, is forgotten under every key it
// had: the cells it served are painted and edited as plain cells again.
TEST(ForwardDelegate, ForgetsADelegateDestroyedWhileAssigned) {
    Table table;
    auto* gone = new RecordingDelegate;
    table.forward->setItemDelegateForCell(0, 0, gone);
    table.forward->setItemDelegateForRow(1, gone);
    table.forward->setItemDelegateForColumn(2, gone);
    table.forward->setItemDelegate(gone);
    delete gone;
    table.view.viewport()->repaint();
    for (const auto& [row, column] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{3, 2}, std::pair{4, 0}}) {
        EXPECT_EQ(table.forward->get_cell_delegate(row, column), nullptr) << row << ", " << column;
    }
    QLineEdit* editor = table.open(1, 1);
    ASSERT_NE(editor, nullptr);
    table.close(editor);
}

TEST(ForwardDelegate, OutlivedModelsInsertNothingIntoIt) {
    ListenedModel model(3, 1);
    const int unheard = model.insertion_listeners();
    auto view = std::make_unique<QTableView>();
    view->setModel(&model);
    auto* forward = new ForwardDelegate(*view);
    view->setItemDelegate(forward);
    const int with_view = model.insertion_listeners();
    delete forward;
    EXPECT_EQ(model.insertion_listeners(), with_view - 1);
    view.reset();
    EXPECT_EQ(model.insertion_listeners(), unheard);
    EXPECT_TRUE(model.insertRows(0, 2));
}

bool same_int(const boost::any& a, const boost::any& b) {
    return boost::any_cast<int>(a) == boost::any_cast<int>(b);
}

// The library's own delegates behind one forward delegate edit their cells as they do alone.
TEST(ForwardDelegate, HandsEditsToTheLibrarysDelegates) {
    Table table;
    auto* numbers = new qvx::qt::LineEditItemDelegate(
        boost::shared_ptr<qvx::qt::IValidator>(new qvx::qt::DoubleEditValidator(3, 0, 10, true)), &table.view);
    auto* choices = new qvx::qt::ComboItemDelegate(
        &table.view,
        [](qvx::qt::MultiEditEnumBox& box, const QModelIndex&) {
            box.setValues({{QStringLiteral("Steel"), 1}, {QStringLiteral("Timber"), 2}});
        },
        &same_int, nullptr);
    int edits = 0;
    auto* buttons =
        new qvx::qt::ButtonItemDelegate([&edits](QAbstractItemModel*, const QModelIndex&) { ++edits; }, &table.view);
    table.forward->setItemDelegateForColumn(0, numbers);
    table.forward->setItemDelegateForColumn(1, choices);
    table.forward->setItemDelegateForColumn(2, buttons);
    for (int row = 0; row < 6; ++row) {
        table.model.setData(table.model.index(row, 0), qvx::qt::edit_data(boost::any(1.0)), qvx::qt::EditRole);
        table.model.setData(table.model.index(row, 0), QStringLiteral("1.000"));
        table.model.setData(table.model.index(row, 1), qvx::qt::edit_data(boost::any(1)), qvx::qt::EditRole);
        table.model.setData(table.model.index(row, 1), QStringLiteral("Steel"));
        table.model.setData(table.model.index(row, 2), QStringLiteral("Edit..."));
    }

    QLineEdit* number = table.open(1, 0);
    ASSERT_NE(number, nullptr);
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("25"));
    QTest::keyClick(number, Qt::Key_Return);
    QApplication::processEvents();
    const QModelIndex edited = table.model.index(1, 0);
    EXPECT_EQ(boost::any_cast<double>(*qvx::qt::edit_value(edited)), 10.0);
    EXPECT_EQ(edited.data().toString(), QStringLiteral("10.000"));
    EXPECT_EQ(table.view.indexWidget(edited), nullptr);

    const QModelIndex chosen = table.model.index(2, 1);
    const QPoint at = table.view.visualRect(chosen).center();
    QTest::mouseClick(table.view.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table.view.viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    auto* box = qobject_cast<qvx::qt::MultiEditEnumBox*>(table.view.indexWidget(chosen));
    ASSERT_NE(box, nullptr);
    auto* combo = box->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(qvx::testing::exposed(list->window()));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    QApplication::processEvents();
    EXPECT_EQ(boost::any_cast<int>(*qvx::qt::edit_value(chosen)), 2);
    EXPECT_EQ(chosen.data().toString(), QStringLiteral("Timber"));
    EXPECT_EQ(table.view.indexWidget(chosen), nullptr);

    EXPECT_EQ(table.open(3, 2), nullptr);
    EXPECT_EQ(edits, 1);
    table.view.selectionModel()->select(table.model.index(3, 0), QItemSelectionModel::ClearAndSelect |
                                                                      QItemSelectionModel::Rows);
    EXPECT_TRUE(qvx::testing::save_screenshot(table.view, QStringLiteral("forward_delegate_table.png")));
}

}  // namespace
