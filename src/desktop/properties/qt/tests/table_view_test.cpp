#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/editors/default_editor_factory.h>
#include <qvx/properties/table_view.h>
#include <screenshots.h>

#include <QHeaderView>
#include <QTest>

#include "int_edit.h"
#include "table_objects.h"
#include "unreadable_style.h"

namespace {

using namespace qvx::properties;
using qvx::properties::testing::int_property;
using qvx::properties::testing::ObjectRows;
using qvx::properties::testing::Unreadable;
using qvx::properties::testing::UnreadableStyle;

// Objects 1 to 4 with lengths whose texts sort otherwise than their numbers, in a table of two columns.
struct Table {
    std::shared_ptr<DataModelSignals> data_signals = std::make_shared<DataModelSignals>();
    std::shared_ptr<qvx::qt::DefaultValidatorFactory> validators = std::make_shared<qvx::qt::DefaultValidatorFactory>();
    std::shared_ptr<qvx::qt::DefaultEditorFactory> editors =
        std::make_shared<qvx::qt::DefaultEditorFactory>(validators);
    std::shared_ptr<qvx::SelectionManager<ObjectKey>> selection = std::make_shared<qvx::SelectionManager<ObjectKey>>();
    std::shared_ptr<ObjectRows> model;
    std::map<int, int> width{{1, 300}, {2, 250}, {3, 240}, {4, 200}};
    std::unique_ptr<QtTableView> view;
    int announcements = 0;

    Table() {
        model = std::make_shared<ObjectRows>(data_signals, validators,
                                             std::map<int, int>{{1, 5}, {2, 12}, {3, 7}, {4, 30}});
        editors->add("int_edit", [](const qvx::property_tree::ptree&) {
            auto* edit = new qvx::properties::testing::IntEdit;
            return std::make_unique<qvx::qt::Editor>(qvx::qt::Editor{edit, edit});
        });
        Property length = int_property("Length", model->length);
        length.meta.put("editor.kind", boost::any(std::string("int_edit")));
        model->setProperty(0, std::move(length));
        model->setProperty(1, int_property("Width", width));
        view = std::make_unique<QtTableView>(model, selection, editors, nullptr);
        view->resize(400, 260);
        view->show();
        EXPECT_TRUE(qvx::testing::exposed(view.get()));
        selection->selection_changed.connect([this] { ++announcements; });
    }

    void click(int row, int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QRect cell = view->visualRect(view->model()->index(row, column));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, cell.center());
    }

    std::set<ObjectKey> keys(std::initializer_list<int> ids) const {
        return std::set<ObjectKey>(ids.begin(), ids.end());
    }

    // The selected view cells as (row, column), in order.
    std::set<std::pair<int, int>> selected_cells() const {
        std::set<std::pair<int, int>> cells;
        for (const QModelIndex& index : view->selectionModel()->selectedIndexes()) {
            cells.emplace(index.row(), index.column());
        }
        return cells;
    }

    std::vector<QString> column_texts(int column) const {
        std::vector<QString> texts;
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            texts.push_back(view->model()->index(row, column).data().toString());
        }
        return texts;
    }
};

// A property that throws on telling whether object 2 may be changed: the table paints and takes clicks, and that
// cell is read-only.
TEST(QtTableView, ShowsACellReadOnlyWhoseQuestionThrows) {
    Table table;
    Property length = int_property("Length", table.model->length);
    length.is_read_only = [](const ObjectKey& key) -> bool {
        if (*key_value<int>(key) == 2) {
            throw std::runtime_error("object 2 is gone");
        }
        return false;
    };
    table.model->setProperty(0, std::move(length));
    EXPECT_NO_THROW(table.view->repaint());
    EXPECT_NO_THROW(table.click(1, 0));
    std::vector<bool> editable;
    for (int row = 0; row < 4; ++row) {
        editable.push_back(table.view->model()->index(row, 0).flags().testFlag(Qt::ItemIsEditable));
    }
    EXPECT_EQ(editable, (std::vector<bool>{true, false, true, true}));
}

// A folder or a pipe under the style sheet's name leaves the table unstyled, and it shows its rows.
TEST(QtTableView, ShowsItsRowsWhenItsStyleSheetIsNoReadableFile) {
    for (const auto kind : {Unreadable::folder, Unreadable::pipe}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const UnreadableStyle style("table_view.style", kind);
        Table table;
        EXPECT_EQ(table.view->styleSheet(), QString());
        EXPECT_EQ(table.view->model()->rowCount(), 4);
    }
}

TEST(QtTableView, PutsTheObjectsOfSelectedCellsIntoTheManager) {
    Table table;
    table.click(1, 1);
    EXPECT_EQ(table.selection->selected_keys, table.keys({2}));
    EXPECT_EQ(table.selected_cells(), (std::set<std::pair<int, int>>{{1, 1}}));  // the manager's echo keeps it
    table.click(1, 0, Qt::ControlModifier);
    EXPECT_EQ(table.selection->selected_keys, table.keys({2}));
    table.click(3, 0, Qt::ControlModifier);
    EXPECT_EQ(table.selection->selected_keys, table.keys({2, 4}));
    table.click(0, 0);
    EXPECT_EQ(table.selection->selected_keys, table.keys({1}));
}

TEST(QtTableView, ShowsTheManagersSelectionAsWholeRowsWithoutWritingBack) {
    Table table;
    table.selection->selected_keys = table.keys({1, 3});
    table.selection->selection_changed();
    EXPECT_EQ(table.selected_cells(), (std::set<std::pair<int, int>>{{0, 0}, {0, 1}, {2, 0}, {2, 1}}));
    EXPECT_EQ(table.announcements, 1);
    EXPECT_EQ(table.selection->selected_keys, table.keys({1, 3}));

    table.selection->selected_keys = table.keys({3, 9});  // 9 has no row
    table.selection->selection_changed();
    EXPECT_EQ(table.selected_cells(), (std::set<std::pair<int, int>>{{2, 0}, {2, 1}}));
    EXPECT_EQ(table.announcements, 2);
}

// One listener answers a click by selecting the rest of a group and telling; another, which may not offer that
// group, takes it back and tells again. The table shows the clicked cell alone, as the manager holds it.
TEST(QtTableView, ShowsTheSelectionThatListenersTookBackWhileACellClickWasAnnounced) {
    Table table;
    bool grouped = false;
    table.selection->selection_changed.connect([&] {
        if (!grouped && table.selection->selected_keys == table.keys({2})) {
            grouped = true;
            table.selection->selected_keys.insert(ObjectKey(4));
            table.selection->selection_changed();
        }
    });
    table.selection->selection_changed.connect([&] {
        if (table.selection->selected_keys == table.keys({2, 4})) {
            table.selection->selected_keys.erase(ObjectKey(4));
            table.selection->selection_changed();
        }
    });
    table.click(1, 1);
    EXPECT_EQ(table.selection->selected_keys, table.keys({2}));
    EXPECT_EQ(table.selected_cells(), (std::set<std::pair<int, int>>{{1, 1}}));
}

// A program whose model rebuilds its rows when the selection changes: the view's selection is gone with them, and
// a listener that tells the manager's keys again then has them shown once more, as outside a click.
TEST(QtTableView, ShowsTheSelectionToldAgainAfterAListenerRebuiltTheRowsWhileACellClickWasAnnounced) {
    struct RebuiltRows : ObjectRows {
        using ObjectRows::ObjectRows;
        void rebuild() {
            beginResetModel();
            endResetModel();
        }
    };
    Table table;
    auto rebuilt = std::make_shared<RebuiltRows>(table.data_signals, table.validators,
                                                 std::map<int, int>{{1, 5}, {2, 12}, {3, 7}, {4, 30}});
    rebuilt->setProperty(0, int_property("Length", rebuilt->length));
    table.view = std::make_unique<QtTableView>(rebuilt, table.selection, table.editors, nullptr);
    table.view->resize(400, 260);
    table.view->show();
    ASSERT_TRUE(qvx::testing::exposed(table.view.get()));
    bool rebuilding = false;
    table.selection->selection_changed.connect([&] {
        if (!rebuilding) {
            rebuilding = true;
            rebuilt->rebuild();
            table.selection->selection_changed();
        }
    });
    table.click(1, 0);
    EXPECT_EQ(table.selection->selected_keys, table.keys({2}));
    EXPECT_EQ(table.selected_cells(), (std::set<std::pair<int, int>>{{1, 0}}));
}

// A program that answers a selection by selecting more (the other objects of a group, say) tells the manager again
// while the table's change is being told: the table shows what the manager then holds.
TEST(QtTableView, ShowsWhatAListenerAddsToTheSelectionThatACellClickMade) {
    Table table;
    bool extending = false;
    table.selection->selection_changed.connect([&] {
        if (extending || table.selection->selected_keys != table.keys({2})) {
            return;
        }
        extending = true;
        table.selection->selected_keys.insert(ObjectKey(4));
        table.selection->selection_changed();
        extending = false;
    });
    table.click(1, 1);
    EXPECT_EQ(table.selection->selected_keys, table.keys({2, 4}));
    EXPECT_EQ(table.selected_cells(), (std::set<std::pair<int, int>>{{1, 1}, {3, 0}, {3, 1}}));
}

// A listener that answers a cell click by selecting an object it has yet to add, then adds its row and tells
// again, has the new row shown selected, as a program that does so outside a click has.
TEST(QtTableView, ShowsAnObjectAListenerSelectedBeforeAddingItWhileACellClickWasAnnounced) {
    Table table;
    bool answered = false;
    table.selection->selection_changed.connect([&] {
        if (std::exchange(answered, true)) {
            return;
        }
        table.selection->selected_keys.insert(ObjectKey(5));
        table.selection->selection_changed();
        table.model->add(5, 9);
        table.selection->selection_changed();
    });
    table.click(1, 1);
    EXPECT_EQ(table.selection->selected_keys, table.keys({2, 5}));
    EXPECT_EQ(table.selected_cells(), (std::set<std::pair<int, int>>{{1, 1}, {4, 0}, {4, 1}}));
}

TEST(QtTableView, SortsByTextAndMapsSelectionsThroughTheSort) {
    Table table;
    EXPECT_EQ(table.column_texts(0), (std::vector<QString>{"5", "12", "7", "30"}));
    QTest::mouseClick(table.view->horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(table.view->horizontalHeader()->sectionViewportPosition(0) + 10, 5));
    EXPECT_EQ(table.column_texts(0), (std::vector<QString>{"12", "30", "5", "7"}));
    table.click(1, 1);
    EXPECT_EQ(table.selection->selected_keys, table.keys({4}));
    table.selection->selected_keys = table.keys({3});
    table.selection->selection_changed();
    EXPECT_EQ(table.selected_cells(), (std::set<std::pair<int, int>>{{3, 0}, {3, 1}}));
}

TEST(QtTableView, KeepsInsertedRowsInTheCurrentOrder) {
    Table table;
    table.width[5] = 210;
    table.width[6] = 220;
    table.model->add(5, 1);
    table.model->add(6, 2);
    QTest::qWait(10);
    EXPECT_EQ(table.column_texts(0), (std::vector<QString>{"5", "12", "7", "30", "1", "2"}));
    table.view->sortByColumn(1, Qt::DescendingOrder);
    table.width[7] = 260;
    table.model->add(7, 3);
    QTest::qWait(10);
    EXPECT_EQ(table.column_texts(1), (std::vector<QString>{"300", "260", "250", "240", "220", "210", "200"}));
}

TEST(QtTableView, EditsACellThroughTheDelegate) {
    Table table;
    table.click(1, 0);
    QTest::keyClick(table.view.get(), Qt::Key_F2);
    auto* editor = table.view->findChild<qvx::properties::testing::IntEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "12");
    editor->clear();
    QTest::keyClicks(editor, "44");
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(10);
    EXPECT_EQ(table.model->length.at(2), 44);
    EXPECT_EQ(table.column_texts(0)[1], "44");
}

TEST(QtTableView, LooksRightWithASelectedRow) {
    Table table;
    table.selection->selected_keys = table.keys({2});
    table.selection->selection_changed();
    QTest::qWait(20);
    EXPECT_TRUE(qvx::testing::save_screenshot(*table.view, "classic_table_view.png"));
}

// A column whose property cannot be read for one object, its read throwing, still sorts by a click on its header:
// the cell that cannot be read comes first, the others in the order of their texts.
TEST(QtTableView, SortsAColumnWithACellThatCannotBeRead) {
    Table table;
    Property width = int_property("Width", table.width);
    width.get_value = [read = width.get_value](const ObjectKey& key, boost::any& value) {
        if (*key_value<int>(key) == 3) {
            throw std::runtime_error("object 3 cannot be read");
        }
        return read(key, value);
    };
    table.model->setProperty(1, std::move(width));
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        SCOPED_TRACE(order);
        EXPECT_NO_THROW(table.view->sortByColumn(1, order));
        std::vector<QString> lengths = table.column_texts(0);
        if (order == Qt::DescendingOrder) {
            std::reverse(lengths.begin(), lengths.end());
        }
        EXPECT_EQ(lengths, (std::vector<QString>{"7", "30", "12", "5"}));
    }
}

// Columns whose meta values are of another type than their keys name end no key typed on the table nor a click on
// a header: the letters that search the rows end with the tool bar's warning, the keys that move still move.
TEST(QtTableView, EndsNoKeyOnAColumnWhoseMetaValuesAreOfAnotherType) {
    QStringList texts;
    const auto answer = qvx::testing::ModalAnswer::each(qvx::testing::keeping_message_texts(texts));
    Table table;
    Property length = int_property("Length", table.model->length);
    Property width = int_property("Width", table.width);
    for (Property* property : {&length, &width}) {
        property->meta.put(meta_key::validator_kind, boost::any(5));
    }
    table.model->setProperty(0, std::move(length));
    table.model->setProperty(1, std::move(width));
    for (const char* keys : {"3", "w"}) {
        SCOPED_TRACE(keys);
        QTest::keyClicks(table.view.get(), keys);
    }
    QHeaderView& header = *table.view->horizontalHeader();
    QTest::mouseClick(header.viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header.sectionViewportPosition(1) + header.sectionSize(1) / 2, header.height() / 2));
    QTest::keyClick(table.view.get(), Qt::Key_Down);
    EXPECT_TRUE(table.view->currentIndex().isValid());
    EXPECT_TRUE(texts.filter("bad_any_cast").size() > 0) << texts.join('|').toStdString();
}

}  // namespace
