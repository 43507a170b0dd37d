#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <held_key.h>
#include <qvx/editors/toolbar.h>
#include <qvx/properties/inspector_widget.h>
#include <screenshots.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTreeWidget>
#include <QWidgetAction>
#include <numeric>

#include "next_gen_table.h"
#include "unreadable_style.h"

namespace {

using namespace qvx::properties;
using namespace qvx::properties::testing;

std::set<ObjectKey> keys(std::initializer_list<int> ids) {
    return std::set<ObjectKey>(ids.begin(), ids.end());
}

std::set<int> selected_rows(const QAbstractItemView& view) {
    std::set<int> rows;
    for (const QModelIndex& index : view.selectionModel()->selectedIndexes()) {
        rows.insert(index.row());
    }
    return rows;
}

// A folder or a pipe under the style sheet's name leaves the panel unstyled, and it shows its rows.
TEST(NextGenTableView, ShowsItsRowsWhenItsStyleSheetIsNoReadableFile) {
    for (const auto kind : {Unreadable::folder, Unreadable::pipe}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const UnreadableStyle style("table_view.style", kind);
        ShownTable shown({30, 10});
        EXPECT_EQ(shown.table().styleSheet(), QString());
        EXPECT_EQ(shown.view_ids(), std::vector<int>({1, 2}));
    }
}

// A folder or a pipe under the icon font's name is passed over, never waited for, and the panel shows its rows.
TEST(NextGenTableView, ShowsItsRowsWhenItsIconFontIsNoReadableFile) {
    for (const auto kind : {Unreadable::folder, Unreadable::pipe}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const UnreadableStyle font("fontawesome-webfont.ttf", kind);
        ShownTable shown({30, 10});
        EXPECT_EQ(shown.view_ids(), std::vector<int>({1, 2}));
    }
}

TEST(NextGenTableView, ShowsTheFramedPanelOverTheModelsRowsInOrder) {
    ShownTable shown({30, 10, 20});
    EXPECT_EQ(shown.view->objectName(), "ctr");
    EXPECT_TRUE(shown.view->styleSheet().startsWith("\n#ctr {\n   border: 1px solid #ccc;"));
    EXPECT_EQ(shown.view->toolbar().findChildren<QPushButton*>().size(), 0);
    EXPECT_EQ(shown.view->findChildren<QPushButton*>().size(), 1);  // the settings button
    EXPECT_EQ(shown.view_ids(), std::vector<int>({1, 2, 3}));
    EXPECT_EQ(shown.shown().headerData(1, Qt::Horizontal).toString(), "mark");
    auto& table = shown.table();
    EXPECT_FALSE(table.horizontalHeader()->isSortIndicatorShown() &&
                 table.horizontalHeader()->sortIndicatorSection() >= 0);

    table.setColumnWidth(0, 133);  // the user's width survives hiding and showing again
    shown.view->hide();
    shown.view->show();
    EXPECT_TRUE(qvx::testing::exposed(shown.view.get()));
    EXPECT_EQ(table.columnWidth(0), 133);
}

TEST(NextGenTableView, SharesItsSelectionWithTheManagerByRows) {
    ShownTable shown({1, 2, 3});
    int announced = 0;
    shown.shared->selection->selection_changed.connect([&announced] { ++announced; });
    shown.shared->selection->selected_keys = keys({1, 3});
    shown.shared->selection->selection_changed();
    // Whole rows 0 and 2; the read-only cells are shown disabled, which Qt leaves out of the selected cells.
    EXPECT_EQ(shown.table().selectionModel()->selectedIndexes().size(), 4);
    EXPECT_EQ(selected_rows(shown.table()), (std::set<int>{0, 2}));

    announced = 0;
    shown.click(1, 0);
    EXPECT_EQ(shown.shared->selection->selected_keys, keys({2}));
    EXPECT_EQ(announced, 1);
    shown.click(1, 2);  // another cell of the same row keeps its object
    EXPECT_EQ(shown.shared->selection->selected_keys, keys({2}));
}

// A listener that answers a click by selecting one more object, telling the manager again, sees it selected.
TEST(NextGenTableView, ShowsWhatAListenerAddsToTheSelectionThatAClickMade) {
    ShownTable shown({1, 2, 3});
    auto& selection = *shown.shared->selection;
    bool extending = false;
    selection.selection_changed.connect([&] {
        if (extending || selection.selected_keys != keys({2}))
            return;
        extending = true;
        selection.selected_keys.insert(ObjectKey(3));
        selection.selection_changed();
        extending = false;
    });
    shown.click(1, 0);
    EXPECT_EQ(selection.selected_keys, keys({2, 3}));
    EXPECT_EQ(selected_rows(shown.table()), (std::set<int>{1, 2}));
}

// Two listeners answer a click: the first adds an object and tells, the second takes it back and tells. The table
// shows what the manager holds at the end, the clicked row alone.
TEST(NextGenTableView, ShowsTheSelectionThatListenersTookBackWhileAClickWasAnnounced) {
    ShownTable shown({1, 2, 3});
    auto& selection = *shown.shared->selection;
    bool grouped = false;
    selection.selection_changed.connect([&] {
        if (!grouped && selection.selected_keys == keys({2})) {
            grouped = true;
            selection.selected_keys.insert(ObjectKey(3));
            selection.selection_changed();
        }
    });
    selection.selection_changed.connect([&] {
        if (selection.selected_keys == keys({2, 3})) {
            selection.selected_keys.erase(ObjectKey(3));
            selection.selection_changed();
        }
    });
    shown.click(1, 0);
    EXPECT_EQ(selection.selected_keys, keys({2}));
    EXPECT_EQ(selected_rows(shown.table()), (std::set<int>{1}));
}

// A listener that answers a click by adding another object and removing the clicked one, then tells, has the object
// it added shown, as the manager holds it.
TEST(NextGenTableView, ShowsWhatAListenerAddedBeforeRemovingTheClickedObjectWhileAClickWasAnnounced) {
    ShownTable shown({1, 2, 3, 4});
    auto& selection = *shown.shared->selection;
    bool answered = false;
    selection.selection_changed.connect([&] {
        if (answered || selection.selected_keys != keys({2}))
            return;
        answered = true;
        selection.selected_keys.insert(ObjectKey(3));
        shown.remove({ObjectKey(2)});
        selection.selection_changed();
    });
    shown.click(1, 0);
    EXPECT_EQ(selection.selected_keys, keys({3}));
    EXPECT_EQ(selected_rows(shown.table()), (std::set<int>{1}));
}

// A listener that answers a click by selecting an object it has yet to add, then adds it and tells again, has it
// shown, as a program that does so outside a click has.
TEST(NextGenTableView, ShowsAnObjectAListenerSelectedBeforeAddingItWhileAClickWasAnnounced) {
    ShownTable shown({1, 2, 3});
    auto& selection = *shown.shared->selection;
    bool answered = false;
    selection.selection_changed.connect([&] {
        if (std::exchange(answered, true))
            return;
        selection.selected_keys.insert(ObjectKey(4));
        selection.selection_changed();
        shown.add({40});
        selection.selection_changed();
    });
    shown.click(1, 0);
    EXPECT_EQ(selection.selected_keys, keys({2, 4}));
    EXPECT_EQ(selected_rows(shown.table()), (std::set<int>{1, 3}));
}

TEST(NextGenTableView, FollowsTheManagerWhenTheFirstColumnIsFilteredOut) {
    ShownTable shown({1, 2, 3});
    shown.view->setColumnFilterFunction([](const std::string& name) { return name != "number"; });
    shown.shared->selection->selected_keys = keys({2});
    shown.shared->selection->selection_changed();
    EXPECT_EQ(selected_rows(shown.table()), (std::set<int>{1}));
    EXPECT_EQ(shown.view->get_next_key(ObjectKey(2)), ObjectKey(3));
    EXPECT_EQ(shown.view->get_previous_key(ObjectKey(2)), ObjectKey(1));
}

TEST(NextGenTableView, NavigatesTheRowsAsShown) {
    ShownTable shown({10, 30, 20});
    shown.view->sortByColumn(0, Qt::DescendingOrder);
    EXPECT_EQ(shown.view_ids(), std::vector<int>({2, 3, 1}));
    EXPECT_EQ(shown.view->get_next_key(ObjectKey(2)), ObjectKey(3));
    EXPECT_EQ(shown.view->get_previous_key(ObjectKey(1)), ObjectKey(3));
    EXPECT_TRUE(shown.view->get_next_key(ObjectKey(1)).empty());
    EXPECT_TRUE(shown.view->get_previous_key(ObjectKey(2)).empty());
    EXPECT_TRUE(shown.view->get_next_key(ObjectKey(99)).empty());

    shown.add({25});  // sorted in after the turn of the event loop
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.view_ids(), std::vector<int>({2, 4, 3, 1}));

    shown.view->setRowFilterFunction([](const ObjectKey& key) { return key != ObjectKey(4); });
    EXPECT_EQ(shown.view_ids(), std::vector<int>({2, 3, 1}));
    shown.view->setRowFilterFunction();
    EXPECT_EQ(shown.view_ids(), std::vector<int>({2, 4, 3, 1}));
}

// A column whose property has no order of its own showed the header's arrow on a click and sorted nothing. It sorts
// by the texts its cells show as the user reads them: numbers by value, names without regard to case and with their
// numbers by value, rows of texts read alike in the order they had.
TEST(NextGenTableView, SortsAColumnWithoutAnOrderOfItsOwnByItsShownTexts) {
    ShownTable shown({10, -5, 3, -10, 20, 3}, false, true);
    for (std::size_t column : {0u, 3u}) {
        (*shown.shared->properties)[column]->is_less = nullptr;
    }
    const char* names[] = {"Pos 10", "pos 9", "Beam", "Pos 9", "Pos 2", "beam"};
    for (int id = 1; id <= 6; ++id) {
        shown.beam(id)->name = names[id - 1];
    }
    QHeaderView& header = *shown.table().horizontalHeader();
    const auto click_header = [&header](int column) {
        QTest::mouseClick(header.viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(header.sectionViewportPosition(column) + header.sectionSize(column) / 2,
                                 header.height() / 2));
    };
    const struct {
        int column;
        Qt::SortOrder order;
        std::vector<int> ids;
    } clicks[] = {
        {0, Qt::AscendingOrder, {4, 2, 3, 6, 1, 5}},   // -10, -5, 3, 3, 10, 20
        {0, Qt::DescendingOrder, {5, 1, 3, 6, 2, 4}},  // 20, 10, 3, 3, -5, -10
        {3, Qt::AscendingOrder, {3, 6, 5, 2, 4, 1}},   // Beam, beam, Pos 2, pos 9, Pos 9, Pos 10
        {3, Qt::DescendingOrder, {1, 2, 4, 5, 3, 6}},
    };
    int clicked = -1;
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.column * 10 + click.order);
        if (click.column != clicked) {
            shown.view->sortByColumn(-1, Qt::AscendingOrder);  // back to the model's order, so that ties show theirs
            clicked = click.column;
        }
        click_header(click.column);
        ASSERT_EQ(header.sortIndicatorSection(), click.column);
        ASSERT_EQ(header.sortIndicatorOrder(), click.order);
        EXPECT_EQ(shown.view_ids(), click.ids);
    }
}

// Numbers shown with their unit ("2.25 m", "2 1/2in") were sorted as names: "-3 m" before "-5 m", "2.5 m" before
// "2.25 m", "1.2e4 m" before "900 m". Texts that begin with a number sort by its value.
TEST(NextGenTableView, SortsNumbersShownWithAUnitByTheirValue) {
    ShownTable shown({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, false, true);
    (*shown.shared->properties)[3]->is_less = nullptr;
    const char* names[] = {"2.5 m", "-3 m", "1.2e4 m", "-5 m", "2.25 m", "900 m", "12 1/2in", "3in", "-2 1/2in", "2nd floor", "10th floor"};
    for (int id = 1; id <= 11; ++id) {
        shown.beam(id)->name = names[id - 1];
    }
    QHeaderView& header = *shown.table().horizontalHeader();
    QTest::mouseClick(header.viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header.sectionViewportPosition(3) + header.sectionSize(3) / 2, header.height() / 2));
    ASSERT_EQ(header.sortIndicatorSection(), 3);
    // -5, -3, -2.5, 2, 2.25, 2.5, 3, 10, 12.5, 900, 12000
    EXPECT_EQ(shown.view_ids(), std::vector<int>({4, 2, 9, 10, 5, 1, 8, 11, 7, 6, 3}));
}

TEST(NextGenTableView, ClearsTheCurrentIndexOnlyWhenItsObjectGoes) {
    ShownTable shown({10, 30, 20, 40, 50, 60});
    shown.view->sortByColumn(0, Qt::DescendingOrder);  // view rows: 6, 5, 4, 2, 3, 1
    shown.click(1, 0);
    ASSERT_EQ(shown.row_key(shown.table().currentIndex().row()), ObjectKey(5));
    shown.remove({ObjectKey(2), ObjectKey(3)});
    EXPECT_EQ(shown.row_key(shown.table().currentIndex().row()), ObjectKey(5));
    shown.remove({ObjectKey(1), ObjectKey(5), ObjectKey(6)});
    EXPECT_FALSE(shown.table().currentIndex().isValid());
    EXPECT_EQ(shown.view_ids(), std::vector<int>({4}));
}

// Every row is as tall as its contents, also after its object changes or a new one comes; a change measures its own
// row, not every row of the table, so that it reads the cells of that row alone.
TEST(NextGenTableView, FitsAChangedRowToItsContentsReadingOnlyThatRow) {
    constexpr int rows = 2000;
    std::vector<int> numbers(rows);
    std::iota(numbers.begin(), numbers.end(), 1);
    ShownTable shown(numbers, false, true);
    QTableView& table = shown.table();
    int reads = 0;
    Property& number = *(*shown.shared->properties)[0];
    number.get_value = [&reads, read = number.get_value](const ObjectKey& key, boost::any& value) {
        ++reads;
        return read(key, value);
    };
    const auto rename = [&](int id, const std::string& name) {
        shown.beam(id)->name = name;
        shown.shared->data_signals->object_changed(ObjectKey(id));
        QApplication::processEvents();
    };
    // Qt's own fitting of a row leaves a fitted one as it is.
    const auto fitted = [&table](int row) {
        const int height = table.rowHeight(row);
        table.resizeRowToContents(row);
        return table.rowHeight(row) == height;
    };
    QApplication::processEvents();
    reads = 0;
    rename(3, "two\nlines");
    EXPECT_LT(reads, rows / 20);
    EXPECT_TRUE(fitted(2));
    EXPECT_GT(table.rowHeight(2), table.rowHeight(1));
    rename(3, "one line");
    EXPECT_EQ(table.rowHeight(2), table.rowHeight(1));

    reads = 0;
    const ObjectKey added = shown.add({rows + 1}).front();
    QApplication::processEvents();
    EXPECT_LT(reads, rows / 20);
    rename(*key_value<int>(added), "three\nlines\nhere");
    EXPECT_TRUE(fitted(rows));
    EXPECT_GT(table.rowHeight(rows), table.rowHeight(1));

    // Sorted, each row keeps the height of its contents where it goes.
    rename(3, "two\nlines");
    shown.view->sortByColumn(0, Qt::DescendingOrder);
    QApplication::processEvents();
    EXPECT_GT(table.rowHeight(0), table.rowHeight(1)) << "the new beam, numbered highest";
    EXPECT_GT(table.rowHeight(rows - 2), table.rowHeight(rows - 1)) << "beam 3";
    for (const int row : {0, 1, 2, rows - 2, rows - 1, rows}) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(fitted(row));
    }

    // A larger font makes every row taller.
    const int before = table.rowHeight(5);
    QFont larger = table.font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    table.setFont(larger);
    QApplication::processEvents();
    EXPECT_GT(table.rowHeight(5), before);
    EXPECT_TRUE(fitted(5));
    EXPECT_TRUE(fitted(rows - 2));
}

// The rows that Qt's own fitting would make taller or shorter; their heights are left as they were.
std::vector<int> rows_not_fitted(QTableView& table) {
    std::vector<int> rows;
    for (int row = 0; row < table.model()->rowCount(); ++row) {
        const int height = table.rowHeight(row);
        table.resizeRowToContents(row);
        if (table.rowHeight(row) != height) {
            rows.push_back(row);
        }
        table.verticalHeader()->resizeSection(row, height);
    }
    return rows;
}

// Rows a filter brings back, and rows whose tallest cell is hidden, filtered out or wrapped anew, are as tall as
// their contents.
TEST(NextGenTableView, FitsTheRowsToTheirContentsAsFiltersAndColumnsChange) {
    ShownTable shown({1, 2, 3, 4, 5}, false, true);
    QTableView& table = shown.table();
    const auto rename = [&shown](int id, const std::string& name) {
        shown.beam(id)->name = name;
        shown.shared->data_signals->object_changed(ObjectKey(id));
    };
    rename(2, "two\nlines");
    rename(4, "a name of several words\nand lines");
    const auto without = [](std::set<ObjectKey> gone) {
        return [gone](const ObjectKey& key) { return gone.count(key) == 0; };
    };
    const struct {
        const char* change;
        std::function<void()> make;
    } changes[] = {
        {"two tall rows filtered out",
         [&] {
             shown.view->setRowFilterFunction(without(keys({2, 4})));
         }},
        {"and back", [&] { shown.view->setRowFilterFunction(); }},
        {"another row filtered out", [&] { shown.view->setRowFilterFunction(without(keys({1}))); }},
        {"refreshed", [&] { shown.view->refresh(); }},
        {"names hidden", [&] { table.setColumnHidden(3, true); }},
        {"names shown", [&] { table.setColumnHidden(3, false); }},
        {"names narrowed", [&] { table.setColumnWidth(3, 40); }},
        {"names filtered out",
         [&] { shown.view->setColumnFilterFunction([](const std::string& name) { return name != "name"; }); }},
        {"names back", [&] { shown.view->setColumnFilterFunction([](const std::string&) { return true; }); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.change);
        change.make();
        QApplication::processEvents();
        EXPECT_EQ(rows_not_fitted(table), std::vector<int>());
    }
}

TEST(NextGenTableView, RenamesAColumnAndPaintsReadOnly) {
    ShownTable shown({1});
    shown.view->set_header_text((*shown.shared->properties)[0], "Länge ∑");
    EXPECT_EQ(shown.shown().headerData(0, Qt::Horizontal).toString(), QString::fromUtf8("Länge ∑"));
    shown.view->set_header_text(std::make_shared<Property>(), "x");  // no column: nothing
    shown.view->set_read_only(true);
    EXPECT_EQ(shown.shown().index(0, 0).flags(), Qt::ItemIsSelectable);
}

TEST(NextGenTableView, OffersEveryFilteredColumnInTheSettingsMenu) {
    ShownTable shown({1});
    shown.view->setColumnFilterFunction([](const std::string& name) { return name != "mark"; });
    auto* settings = shown.view->findChild<QPushButton*>("-");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->text(), QString(QChar(0xF0C9)));
    EXPECT_EQ(settings->font().family(), "FontAwesome");
    const auto boxes_of = [](QWidget& menu) {
        std::vector<QCheckBox*> boxes;
        for (QAction* action : menu.actions()) {
            boxes.push_back(static_cast<QCheckBox*>(static_cast<QWidgetAction*>(action)->defaultWidget()));
        }
        return boxes;
    };
    with_menu([&] { settings->click(); },
              [&](QWidget& menu) {
                   const auto boxes = boxes_of(menu);
                   ASSERT_EQ(boxes.size(), 2u);
                   EXPECT_EQ(boxes[0]->text(), "number");
                   EXPECT_EQ(boxes[1]->text(), "active");
                   EXPECT_TRUE(boxes[1]->isChecked());
                   boxes[1]->setChecked(false);
               });
    EXPECT_TRUE(shown.table().isColumnHidden(1));
    with_menu([&] { settings->click(); }, [&](QWidget& menu) { EXPECT_FALSE(boxes_of(menu)[1]->isChecked()); });
}

// What a button shows of its text: a single "&" marks the next letter as its shortcut and is not shown, "&&" shows
// as one "&".
QString shown_label(const QString& text) {
    QString shown;
    for (int at = 0; at < text.size(); ++at) {
        if (text[at] == '&' && at + 1 < text.size()) {
            ++at;
        }
        shown += text[at];
    }
    return shown;
}

// Column titles are shown in the settings menu as they stand, an "&" in them included, and no letter of them
// becomes a shortcut.
TEST(NextGenTableView, ShowsColumnTitlesWithAmpersandsWholeInTheSettingsMenu) {
    const std::string titles[] = {"Länge & Breite", "&Höhe", "A&&B", "Stahl &"};
    for (const std::string& title : titles) {
        SCOPED_TRACE(title);
        ShownTable shown({1});
        shown.view->set_header_text((*shown.shared->properties)[0], title);
        with_menu([&] { shown.view->findChild<QPushButton*>("-")->click(); },
                  [&](QWidget& menu) {
                      auto* box = static_cast<QCheckBox*>(
                          static_cast<QWidgetAction*>(menu.actions().at(0))->defaultWidget());
                      EXPECT_EQ(shown_label(box->text()), QString::fromStdString(title));
                      EXPECT_TRUE(QKeySequence::mnemonic(box->text()).isEmpty());
                      EXPECT_TRUE(qvx::testing::save_screenshot(menu, QStringLiteral("next_gen_column_menu.png")));
                  });
    }
}

// The settings menu taken by the keys: the arrows pick a column's entry, and Return or Space turns it over as a
// click on its box does; Escape changes nothing.
TEST(NextGenTableView, TurnsAColumnOverFromTheSettingsMenuByTheKeys) {
    const struct {
        std::vector<Qt::Key> keys;
        bool hidden;
    } cases[] = {{{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, true},
                 {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Enter}, true},
                 {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Space}, true},
                 {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Escape}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "last key " << c.keys.back());
        ShownTable shown({1});
        shown.view->setColumnFilterFunction([](const std::string& name) { return name != "mark"; });
        auto* settings = shown.view->findChild<QPushButton*>("-");
        ASSERT_NE(settings, nullptr);
        with_menu([&] { settings->click(); },
                  [&](QWidget& menu) {
                      for (const Qt::Key key : c.keys) {
                          QWidget* focus = QApplication::focusWidget();
                          QTest::keyClick(focus && menu.isAncestorOf(focus) ? focus : &menu, key);
                      }
                  });
        EXPECT_EQ(shown.table().isColumnHidden(1), c.hidden);
        EXPECT_FALSE(shown.table().isColumnHidden(0));
    }
    // A click on the box still turns it over once.
    ShownTable shown({1});
    shown.view->setColumnFilterFunction([](const std::string& name) { return name != "mark"; });
    with_menu([&] { shown.view->findChild<QPushButton*>("-")->click(); },
              [&](QWidget& menu) {
                  auto* box = static_cast<QWidgetAction*>(menu.actions().at(1))->defaultWidget();
                  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
              });
    EXPECT_TRUE(shown.table().isColumnHidden(1));
}

std::vector<QString> menu_texts(QWidget& menu) {
    std::vector<QString> texts;
    for (QAction* action : menu.actions()) {
        texts.push_back(action->text());
    }
    return texts;
}

TEST(NextGenTableView, OffersTheActivationEntriesForACheckableSelection) {
    ShownTable shown({1, 2});
    shown.view->context_menu_signal.connect([](QMenu& menu) { menu.addAction("Owner's entry"); });
    const auto right_click = [&](int row, int column) {
        const QPoint at = shown.table().visualRect(shown.shown().index(row, column)).center();
        QTest::mouseClick(shown.table().viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, shown.table().viewport()->mapToGlobal(at));
        QApplication::sendEvent(shown.table().viewport(), &event);
    };
    with_menu([&] { right_click(0, 0); },
              [](QWidget& menu) { EXPECT_EQ(menu_texts(menu), std::vector<QString>({"Owner's entry"})); });
    with_menu([&] { right_click(1, 2); },
              [&](QWidget& menu) {
                   EXPECT_EQ(menu_texts(menu),
                             std::vector<QString>({"Activate selected", "Deactivate selected",
                                                   "Invert activation of selected items", "Activate all",
                                                   "Deactivate all", "Owner's entry"}));
                   // The menu is a window of its own: the picture is taken from the screen.
                   const QRect area = shown.view->frameGeometry().united(menu.frameGeometry());
                   const QString folder = QStringLiteral(QVX_RUN_DIR "/../screenshots");
                   QDir().mkpath(folder);
                   EXPECT_TRUE(QGuiApplication::primaryScreen()
                                   ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                                   .save(folder + "/next_gen_table_menu.png"));
               });
}

// The table may go while its context menu shows: another handler deletes it, or an entry its owner added deletes it
// once picked. The menu closes, and goes once that handler has returned, as Qt still writes to it then; nothing is
// left open.
TEST(NextGenTableView, ContextMenuGoesWithTheTableDeletedWhileItShows) {
    struct Case {
        const char* name;
        std::function<void(QMenu&, const std::function<void()>& delete_table)> act;
    };
    const Case cases[] = {
        {"deleted by another handler", [](QMenu&, const std::function<void()>& delete_table) { delete_table(); }},
        {"deleted by the owner's entry",
         [](QMenu& menu, const std::function<void()>&) {
             menu.setActiveAction(menu.actions().back());
             QTest::keyClick(&menu, Qt::Key_Return);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShownTable shown({1, 2});
        QTableView& table = shown.table();
        nextGen::QtTableView* view = shown.view.release();
        const QPointer<QWidget> left(view);
        QPointer<QMenu> menu_shown;
        bool menu_outlived_table = false;
        const std::function<void()> delete_table = [&] {
            delete view;
            menu_outlived_table = !menu_shown.isNull();
        };
        view->context_menu_signal.connect([&delete_table](QMenu& menu) {
            QObject::connect(menu.addAction("Close the table"), &QAction::triggered, delete_table);
        });
        {
            const auto answer = qvx::testing::ModalAnswer::popup([&](QWidget* menu) {
                menu_shown = qobject_cast<QMenu*>(menu);
                c.act(*menu_shown, delete_table);
            });
            const QPoint at = table.visualRect(table.model()->index(0, 0)).center();
            QContextMenuEvent event(QContextMenuEvent::Keyboard, at, table.viewport()->mapToGlobal(at));
            QApplication::sendEvent(table.viewport(), &event);
        }
        EXPECT_TRUE(left.isNull());
        EXPECT_TRUE(menu_outlived_table);
        EXPECT_TRUE(menu_shown.isNull());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

// The activation commands of the context menu, picked with the keys, write every selected cell; one whose property
// throws (the first, a middle or the last) ends the command with the tool bar's warning, the cells written before it
// keep their state and the program goes on. In a table sorted by the column, the rows are sorted once.
TEST(NextGenTableView, ReportsAnActivationThatCannotBeWrittenAndKeepsTheRest) {
    struct Case {
        const char* entry;
        int throwing;  // the beam whose property throws, 0 for none
        std::vector<bool> active;
    };
    const Case cases[] = {
        {"Activate selected", 0, {true, true, true, true}},
        {"Activate selected", 1, {false, false, false, false}},
        {"Invert activation of selected items", 3, {true, true, false, false}},
        {"Activate all", 4, {true, true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " throwing at " + std::to_string(c.throwing));
        ShownTable shown({1, 2, 3, 4});
        shown.table().sortByColumn(2, Qt::AscendingOrder);
        auto& active = *(*shown.shared->properties)[2];
        active.set_value = [&c, set = active.set_value](const ObjectKey& key, const boost::any& value) -> bool {
            if (*key_value<int>(key) == c.throwing) {
                throw std::runtime_error("beam is locked");
            }
            return set(key, value);
        };
        // The ids in the order shown, for the selection made in it.
        const std::vector<int> ids = shown.view_ids();
        shown.click(0, 2);
        shown.click(3, 2, Qt::ShiftModifier);
        int layouts = 0;
        const QMetaObject::Connection counting =
            QObject::connect(&shown.shown(), &QAbstractItemModel::layoutChanged, [&layouts] { ++layouts; });
        const QPoint at = shown.table().visualRect(shown.shown().index(0, 2)).center();
        with_menu(
            [&] {
                QContextMenuEvent event(QContextMenuEvent::Keyboard, at, shown.table().viewport()->mapToGlobal(at));
                QApplication::sendEvent(shown.table().viewport(), &event);
            },
            [&](QWidget& widget) {
                auto& menu = static_cast<QMenu&>(widget);
                for (QAction* action : menu.actions()) {
                    if (action->text() == c.entry) {
                        menu.setActiveAction(action);
                    }
                }
                const auto pick = [&menu] { QTest::keyClick(&menu, Qt::Key_Return); };
                if (c.throwing == 0) {
                    pick();
                } else {
                    with_modal(pick, [](QWidget& box) {
                        EXPECT_TRUE(static_cast<QMessageBox&>(box).text().contains("beam is locked"));
                    });
                }
            });
        QObject::disconnect(counting);
        EXPECT_LE(layouts, 2);
        std::vector<bool> states;
        for (const int id : ids) {
            states.push_back(shown.beam(id)->active);
        }
        EXPECT_EQ(states, c.active);
    }
}

// A click on a check box whose property throws ends with the tool bar's warning and leaves the box as it was.
TEST(NextGenTableView, WarnsOfACheckBoxThatCannotBeWritten) {
    ShownTable shown({1, 2, 3});
    auto& active = *(*shown.shared->properties)[2];
    active.set_value = [](const ObjectKey&, const boost::any&) -> bool { throw std::runtime_error("beam is locked"); };
    const QRect cell = shown.table().visualRect(shown.shown().index(1, 2));
    const QStyleOptionButton button;
    const QRect box = QApplication::style()->subElementRect(QStyle::SE_CheckBoxIndicator, &button, nullptr);
    with_modal(
        [&] {
            QTest::mouseClick(shown.table().viewport(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(cell.left() + box.width(), cell.center().y()));
        },
        [](QWidget& warning) { EXPECT_TRUE(static_cast<QMessageBox&>(warning).text().contains("beam is locked")); });
    EXPECT_FALSE(shown.beam(shown.view_ids()[1])->active);
}

// A number typed into a cell whose property throws on writing, ended with Return or by clicking another cell:
// the tool bar's warning tells why once the key or click is done, the editor goes, and the beam keeps its number.
TEST(NextGenTableView, WarnsOfATypedValueThatCannotBeWritten) {
    ShownTable shown({1, 2, 3});
    auto& number = *(*shown.shared->properties)[0];
    number.meta.put("editor.kind", boost::any(std::string("lineedit")));
    number.set_value = [](const ObjectKey&, const boost::any&) -> bool { throw std::runtime_error("beam is locked"); };
    ASSERT_TRUE(qvx::testing::show_active(*shown.view));
    QStringList texts;
    const auto answer = qvx::testing::ModalAnswer::each(qvx::testing::keeping_message_texts(texts));
    const std::function<void()> ends[] = {[] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); },
                                          [&shown] { shown.click(2, 1); }};
    for (const auto& end : ends) {
        texts.clear();
        ASSERT_TRUE(qvx::testing::show_active(*shown.view));
        shown.table().setCurrentIndex(shown.shown().index(1, 0));
        QTest::keyClick(&shown.table(), Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        const QPointer<QLineEdit> edited(editor);
        QTest::keyClicks(editor, "5");
        end();
        EXPECT_TRUE(qvx::testing::wait_for("the warning", [&texts] { return !texts.empty(); }));
        EXPECT_TRUE(qvx::testing::wait_for("the editor to go", [&edited] { return edited.isNull(); }));
        EXPECT_EQ(texts.filter("beam is locked").size(), 1) << texts.join('|').toStdString();
        EXPECT_EQ(shown.beam(shown.view_ids()[1])->number, shown.view_ids()[1]);
    }
}

// The same in the inspector beside the table: the value typed for the selected beam and ended with Return.
TEST(NextGenTableView, WarnsOfAValueTypedInTheInspectorThatCannotBeWritten) {
    ShownTable shown({1, 2, 3});
    auto& number = *(*shown.shared->properties)[0];
    number.meta.put("editor.kind", boost::any(std::string("lineedit")));
    number.set_value = [](const ObjectKey&, const boost::any&) -> bool { throw std::runtime_error("beam is locked"); };
    const InspectorContext& shared = *shown.shared;
    QtInspectorWidget inspector(nullptr, shared.properties, shared.selection, shared.editor_factory,
                                shared.validator_factory, shared.data_signals);
    shown.click(1, 2);
    ASSERT_TRUE(qvx::testing::show_active(inspector));
    auto* tree = inspector.findChild<QTreeWidget*>();
    const auto rows = tree->findItems("number", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(rows.size(), 1);
    QStringList texts;
    const auto answer = qvx::testing::ModalAnswer::each(qvx::testing::keeping_message_texts(texts));
    tree->setCurrentItem(rows[0], 1);
    QTest::keyClick(tree, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    const QPointer<QLineEdit> edited(editor);
    QTest::keyClicks(editor, "5");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(qvx::testing::wait_for("the warning", [&texts] { return !texts.empty(); }));
    EXPECT_TRUE(qvx::testing::wait_for("the editor to go", [&edited] { return edited.isNull(); }));
    EXPECT_EQ(texts.filter("beam is locked").size(), 1) << texts.join('|').toStdString();
    EXPECT_EQ(shown.beam(shown.view_ids()[1])->number, shown.view_ids()[1]);
}

// A property that throws on telling whether beam 2 may be changed, as one over an object half removed does: the table
// paints, takes clicks and keys, and shows that cell read-only; the others stay editable.
TEST(NextGenTableView, ShowsACellReadOnlyWhoseQuestionThrows) {
    ShownTable shown({1, 2, 3});
    (*shown.shared->properties)[0]->is_read_only = [](const ObjectKey& key) -> bool {
        if (*key_value<int>(key) == 2) {
            throw std::runtime_error("beam 2 is gone");
        }
        return false;
    };
    ASSERT_TRUE(qvx::testing::show_active(*shown.view));
    EXPECT_NO_THROW(shown.click(1, 0));
    EXPECT_NO_THROW(QTest::keyClick(&shown.table(), Qt::Key_Down));
    EXPECT_NO_THROW(shown.view->repaint());
    const std::vector<int> ids = shown.view_ids();
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(ids[static_cast<std::size_t>(row)]);
        const bool editable = shown.shown().index(row, 0).flags().testFlag(Qt::ItemIsEditable);
        EXPECT_EQ(editable, ids[static_cast<std::size_t>(row)] != 2);
    }
}

// A held Space on a check box of the table switches the beam once, however long it is held and whether or not Qt
// marked the repeats.
TEST(NextGenTableView, AHeldSpaceSwitchesACheckBoxOnce) {
    ShownTable shown({1, 2, 3});
    const int id = shown.view_ids()[1];
    shown.table().setCurrentIndex(shown.shown().index(1, 2));
    for (const bool marked : {true, false}) {
        SCOPED_TRACE(marked ? "repeats marked" : "repeats Qt did not mark");
        const bool before = shown.beam(id)->active;
        qvx::testing::hold_key(shown.table(), Qt::Key_Space, " ", 5, marked);
        EXPECT_NE(shown.beam(id)->active, before);
    }
}

// The mark of beam 2 cannot be read: its property throws, as one over an object half removed does.
void throw_on_reading_beam_2(Property& property) {
    property.get_value = [read = property.get_value](const ObjectKey& key, boost::any& value) {
        if (*key_value<int>(key) == 2) {
            throw std::runtime_error("beam 2 cannot be read");
        }
        return read(key, value);
    };
}

// An answer that counts the warnings shown and closes each.
qvx::testing::ModalAnswer counting_warnings(int& warnings) {
    return qvx::testing::ModalAnswer::each(qvx::testing::answer_as<QMessageBox>([&warnings](QMessageBox& box) {
        EXPECT_TRUE(box.text().contains("beam 2 cannot be read")) << box.text().toStdString();
        ++warnings;
        box.reject();
    }));
}

// The pixels of a cell unlike its background: its text, if it shows any.
int inked_pixels(QTableView& table, const QModelIndex& index) {
    const QImage cell = table.viewport()->grab(table.visualRect(index).adjusted(2, 2, -2, -2)).toImage();
    const QRgb background = cell.pixel(0, 0);
    int inked = 0;
    for (int y = 0; y < cell.height(); ++y) {
        for (int x = 0; x < cell.width(); ++x) {
            inked += cell.pixel(x, y) != background;
        }
    }
    return inked;
}

// A click selecting an object whose property the inspector beside the table cannot read ends as a click does: the
// selection is the object's, the inspector shows none of its rows, the tool bar's warning tells why once the click
// is done, and the next click shows the next object.
TEST(NextGenTableView, WarnsOfAPropertyThatCannotBeReadAsAClickSelectsItsObject) {
    ShownTable shown({1, 2, 3});
    shown.view->setColumnFilterFunction([](const std::string& name) { return name != "mark"; });
    QCoreApplication::processEvents();
    throw_on_reading_beam_2(*(*shown.shared->properties)[1]);
    const InspectorContext& shared = *shown.shared;
    QtInspectorWidget inspector(nullptr, shared.properties, shared.selection, shared.editor_factory,
                                shared.validator_factory, shared.data_signals);
    ASSERT_TRUE(qvx::testing::show_active(inspector));
    const auto* tree = inspector.findChild<QTreeWidget*>();
    const auto shown_rows = [tree] {
        int rows = 0;
        for (QTreeWidgetItemIterator item(const_cast<QTreeWidget*>(tree)); *item; ++item) {
            rows += !(*item)->isHidden() && (*item)->parent() != nullptr;
        }
        return rows;
    };
    int warnings = 0;
    {
        const auto answer = counting_warnings(warnings);
        shown.click(1, 0);
        EXPECT_TRUE(qvx::testing::wait_for("the warning", [&] { return warnings == 1; }));
        EXPECT_EQ(shown.shared->selection->selected_keys, keys({2}));
        EXPECT_EQ(shown_rows(), 0);
        shown.click(2, 1);
        QTest::qWait(50);
    }
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(shown.shared->selection->selected_keys, keys({3}));
    EXPECT_EQ(selected_rows(shown.table()), (std::set<int>{2}));
    EXPECT_EQ(shown_rows(), 3);
}

// A cell whose property cannot be read paints empty beside the others, and its warning shows once however often the
// table paints it again.
TEST(NextGenTableView, PaintsACellThatCannotBeReadEmptyAndWarnsOnce) {
    int warnings = 0;
    const auto answer = counting_warnings(warnings);
    ShownTable shown({1, 2, 3});
    throw_on_reading_beam_2(*(*shown.shared->properties)[1]);
    for (const int width : {380, 440, 420}) {
        shown.view->resize(width, 300);
        shown.table().viewport()->repaint();
        QTest::qWait(20);
    }
    EXPECT_TRUE(qvx::testing::wait_for("the warning", [&] { return warnings == 1; }));
    shown.table().viewport()->repaint();
    QTest::qWait(50);
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(inked_pixels(shown.table(), shown.shown().index(1, 1)), 0);
    EXPECT_GT(inked_pixels(shown.table(), shown.shown().index(0, 1)), 0);
    EXPECT_GT(inked_pixels(shown.table(), shown.shown().index(1, 0)), 0);
}

// Columns whose meta values are of another type than their keys name end no key typed on the table: the letters
// that search the rows end with the tool bar's warning naming the bad cast, and the keys that move still move.
TEST(NextGenTableView, EndsNoKeyOnAColumnWhoseMetaValuesAreOfAnotherType) {
    QStringList texts;
    const auto answer = qvx::testing::ModalAnswer::each(qvx::testing::keeping_message_texts(texts));
    ShownTable shown({1, 2, 3});
    for (const auto& property : *shown.shared->properties) {
        property->meta.put(meta_key::validator_kind, boost::any(5));
    }
    for (const char* keys : {"b", "2"}) {
        SCOPED_TRACE(keys);
        QTest::keyClicks(&shown.table(), keys);
        QTest::qWait(20);
    }
    QTest::keyClick(&shown.table(), Qt::Key_Down);
    EXPECT_TRUE(shown.table().currentIndex().isValid());
    EXPECT_TRUE(texts.filter("bad_any_cast").size() > 0) << texts.join('|').toStdString();
}

// A click on the header of a column without an order of its own sorts by the shown texts, which meta values of
// another type than their keys name cannot give: the click ends with the tool bar's warning, the rows as they were.
TEST(NextGenTableView, EndsNoSortOnAColumnWhoseMetaValuesAreOfAnotherType) {
    QStringList texts;
    const auto answer = qvx::testing::ModalAnswer::each(qvx::testing::keeping_message_texts(texts));
    ShownTable shown({3, 1, 2});
    const std::vector<int> before = shown.view_ids();
    for (const auto& property : *shown.shared->properties) {
        property->is_less = nullptr;
        property->meta.put(meta_key::validator_kind, boost::any(std::string("length")));
    }
    QHeaderView& header = *shown.table().horizontalHeader();
    QTest::mouseClick(header.viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header.sectionViewportPosition(0) + header.sectionSize(0) / 2, header.height() / 2));
    QTest::qWait(20);
    EXPECT_EQ(shown.view_ids(), before);
    EXPECT_TRUE(texts.filter("bad_any_cast").size() > 0) << texts.join('|').toStdString();
}

// A column's own order reads its values by their type: a cell holding a value of another type, or none, sorts
// first, as a cell that cannot be read does, and the others keep that order, both ways.
TEST(NextGenTableView, SortsACellWhoseValueTheColumnsOrderCannotReadFirst) {
    const boost::any odd_values[] = {boost::any(QDateTime(QDate(2026, 5, 1), QTime(8, 0))), boost::any(),
                                     boost::any(QStringList{"3", "1"}), boost::any(std::string("2"))};
    for (const boost::any& odd : odd_values) {
        SCOPED_TRACE(odd.type().name());
        ShownTable shown({3, 1, 2, 5});
        Property& number = *(*shown.shared->properties)[0];
        number.get_value = [read = number.get_value, odd](const ObjectKey& key, boost::any& value) {
            const bool found = read(key, value);
            if (*key_value<int>(key) == 2) {
                value = odd;
            }
            return found;
        };
        QHeaderView& header = *shown.table().horizontalHeader();
        const QPoint first_header(header.sectionViewportPosition(0) + header.sectionSize(0) / 2, header.height() / 2);
        QTest::mouseClick(header.viewport(), Qt::LeftButton, Qt::NoModifier, first_header);
        const std::vector<int> ascending = shown.view_ids();
        QTest::mouseClick(header.viewport(), Qt::LeftButton, Qt::NoModifier, first_header);
        const std::vector<int> descending = shown.view_ids();
        if (header.sortIndicatorOrder() == Qt::DescendingOrder) {
            EXPECT_EQ(ascending, (std::vector<int>{2, 3, 1, 4}));
            EXPECT_EQ(descending, (std::vector<int>{4, 1, 3, 2}));
        } else {
            EXPECT_EQ(descending, (std::vector<int>{2, 3, 1, 4}));
            EXPECT_EQ(ascending, (std::vector<int>{4, 1, 3, 2}));
        }
    }
}

// Cells of many objects that cannot be read, each for a reason of its own, are warned of in one box naming each
// reason, not in a box for every cell the table paints.
TEST(NextGenTableView, WarnsOfManyCellsThatCannotBeReadInOneBox) {
    std::vector<QString> texts;
    const auto answer = qvx::testing::ModalAnswer::each(qvx::testing::answer_as<QMessageBox>([&texts](QMessageBox& box) {
        texts.push_back(box.text());
        box.reject();
    }));
    ShownTable shown({1, 2, 3, 4, 5, 6});
    Property& mark = *(*shown.shared->properties)[1];
    mark.get_value = [](const ObjectKey& key, boost::any&) -> bool {
        throw std::runtime_error("beam " + std::to_string(*key_value<int>(key)) + " cannot be read");
    };
    shown.table().viewport()->repaint();
    EXPECT_TRUE(qvx::testing::wait_for("the warning", [&] { return !texts.empty(); }));
    QTest::qWait(200);
    ASSERT_EQ(texts.size(), 1u);
    for (int beam = 1; beam <= 6; ++beam) {
        EXPECT_TRUE(texts[0].contains(QString("beam %1 cannot be read").arg(beam))) << texts[0].toStdString();
    }
}

// Reasons long enough together to fill more than the screen, in lines or in one unbroken word, keep the warning and
// its button on the screen.
TEST(NextGenTableView, KeepsAWarningOfLongReasonsOnTheScreen) {
    const std::string tall = [] {
        std::string lines;
        for (int line = 0; line < 150; ++line) {
            lines += "section " + std::to_string(line) + " of the member is missing\n";
        }
        return lines;
    }();
    const std::string wide(4000, 'x');
    for (const std::string& reason : {tall, wide}) {
        SCOPED_TRACE(reason.size());
        bool on_screen = false;
        bool answered = false;
        const auto answer = qvx::testing::ModalAnswer::each(qvx::testing::answer_as<QMessageBox>([&](QMessageBox& box) {
            const QRect screen = box.screen()->availableGeometry();
            on_screen = screen.contains(box.frameGeometry());
            for (const QAbstractButton* button : box.buttons()) {
                on_screen = on_screen && screen.contains(QRect(button->mapToGlobal(QPoint()), button->size()));
            }
            answered = true;
            box.reject();
        }));
        ShownTable shown({1, 2, 3, 4, 5, 6});
        Property& mark = *(*shown.shared->properties)[1];
        mark.get_value = [reason](const ObjectKey& key, boost::any&) -> bool {
            throw std::runtime_error("beam " + std::to_string(*key_value<int>(key)) + ": " + reason);
        };
        shown.table().viewport()->repaint();
        ASSERT_TRUE(qvx::testing::wait_for("the warning", [&] { return answered; }));
        EXPECT_TRUE(on_screen);
    }
}

// Copy and Cut end as keys do where a cell they read cannot be read: the warning tells why.
TEST(NextGenTableView, WarnsOfACellThatCannotBeReadAsItIsCopied) {
    for (const QKeySequence::StandardKey key : {QKeySequence::Cut, QKeySequence::Copy}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        int warnings = 0;
        const auto answer = counting_warnings(warnings);
        ShownTable shown({1, 2, 3});
        throw_on_reading_beam_2(*(*shown.shared->properties)[1]);
        EXPECT_NO_THROW(shown.key(key));
        EXPECT_TRUE(qvx::testing::wait_for("the warning", [&] { return warnings >= 1; }));
    }
}

}  // namespace
