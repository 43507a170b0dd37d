// The tree widget as a user drives it: check boxes that keep a tree consistent as they are ticked with the
// keyboard, the typed items, and the tips and expand entries it shares with the tree view.

#include <bounded_wait.h>
#include <held_key.h>
#include <gtest/gtest.h>
#include <qvx/qt/action.h>
#include <qvx/qt/list_widget.h>
#include <qvx/qt/menu.h>
#include <qvx/qt/pictures.h>
#include <qvx/qt/table_view.h>
#include <qvx/qt/table_widget.h>
#include <qvx/qt/tree_widget.h>
#include <qvx/qt/tree_view.h>
#include <qvx/qt/tree_widget_item.h>

#include <QDir>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <set>
#include <tuple>
#include <vector>

namespace {

// Load cases in groups: "Dead" with "Self weight" and "Finishes"; "Live" with "Office" and "Snow", and
// "Snow" with "Drift" and "Uniform" below it. Every item has a check box, all unchecked.
struct CheckTree {
    // Members are built in the order they stand here, so the tree must stay first and a parent
    // above its children: add() hands `tree` or the parent to the new item. The same order fixes
    // the places of the letters in states(). The items belong to the tree and go with it.
    QVX_QT_TreeWidget tree{nullptr, "loadCases"};
    QVX_QT_TreeWidgetItem* dead = add(nullptr, "Dead");
    QVX_QT_TreeWidgetItem* self_weight = add(dead, "Self weight");
    QVX_QT_TreeWidgetItem* finishes = add(dead, "Finishes");
    QVX_QT_TreeWidgetItem* live = add(nullptr, "Live");
    QVX_QT_TreeWidgetItem* office = add(live, "Office");
    QVX_QT_TreeWidgetItem* snow = add(live, "Snow");
    QVX_QT_TreeWidgetItem* drift = add(snow, "Drift");
    QVX_QT_TreeWidgetItem* uniform = add(snow, "Uniform");

    // Runs after the items above exist, which expandAll() needs because it opens only what is
    // already there. The automatic update comes last, so building the tree happens without it.
    CheckTree() {
        tree.setHeaderLabel("Load cases");
        tree.expandAll();
        tree.resize(260, 240);
        tree.setAutomaticCheckStateUpdate(true);
    }

    // A null parent makes a top-level item. Setting the state, even to unchecked, is what gives
    // the item a box: without a value for the check state Qt draws none.
    QVX_QT_TreeWidgetItem* add(QVX_QT_TreeWidgetItem* parent, const char* text) {
        auto* item = parent != nullptr ? new QVX_QT_TreeWidgetItem(parent, QStringList{text})
                                       : new QVX_QT_TreeWidgetItem(&tree, QStringList{text});
        item->setCheckState(0, Qt::Unchecked);
        return item;
    }

    // Ticks or unticks the item's box as a user does: the item made current, then the space bar.
    void toggle(QTreeWidgetItem* item) {
        // The view applies the space bar to its current item, so this has to come before the key.
        tree.setCurrentItem(item);
        QTest::keyClick(&tree, Qt::Key_Space);
    }

    // One letter per item, from top to bottom with children right after their parent, closed
    // branches included. The cast is there because Qt's iterator takes a non-const tree; nothing
    // is changed through it.
    QString states() const {
        QString text;
        for (QTreeWidgetItemIterator it(const_cast<QVX_QT_TreeWidget*>(&tree)); *it != nullptr; ++it) {
            // Picks the letter by index: 0 gives "-" for unchecked, 1 gives "+" for checked and 2
            // gives "*" for partly checked. With only Drift ticked the text is "---*-*+-", as Snow
            // and Live above it are partly checked.
            text += "-+*"[(*it)->checkState(0) == Qt::Checked ? 1 : (*it)->checkState(0) == Qt::Unchecked ? 0 : 2];
        }
        return text;  // in the order Dead, Self weight, Finishes, Live, Office, Snow, Drift, Uniform
    }
};

TEST(TreeWidget, KeepsTheCheckBoxesOfATreeConsistent) {
    CheckTree t;
    ASSERT_TRUE(qvx::testing::show_active(t.tree));
    QSignalSpy changed(&t.tree, &QTreeWidget::itemChanged);
    struct Step {
        // A pointer to a member, so the table can name an item without naming a tree;
        // `t.*step.item` finds it in this test's tree.
        QVX_QT_TreeWidgetItem* CheckTree::*item;
        const char* states;
    };
    // The steps build on one another, so their order matters. Ticking Drift makes Snow and Live
    // partial; ticking Uniform completes Snow, and ticking Office completes Live. Later, toggling
    // Dead ticks both its children and unticking Finishes leaves Dead partial. The last step
    // toggles a partial item: Live becomes checked, and so does its whole branch.
    for (const Step& step : {Step{&CheckTree::drift, "---*-*+-"}, Step{&CheckTree::uniform, "---*-+++"},
                             Step{&CheckTree::office, "---+++++"}, Step{&CheckTree::drift, "---*+*-+"},
                             Step{&CheckTree::uniform, "---*+---"}, Step{&CheckTree::dead, "+++*+---"},
                             Step{&CheckTree::finishes, "*+-*+---"}, Step{&CheckTree::live, "*+-+++++"}}) {
        const int before = changed.size();
        t.toggle(t.*step.item);
        EXPECT_EQ(t.states(), step.states) << "after toggling " << (t.*step.item)->text(0).toStdString();
        // Ticking Drift alters three items, Drift, Snow and Live, yet itemChanged may come only
        // once.
        EXPECT_EQ(changed.size(), before + 1) << "receivers hear of the user's change only";
    }
}

TEST(TreeWidget, LeavesTheChildrenOfAPartlyCheckedItem) {
    CheckTree t;
    // States set by code go through the same update as those set with the keyboard, so this test
    // needs no visible window.
    t.drift->setCheckState(0, Qt::Checked);
    ASSERT_EQ(t.states(), "---*-*+-");
    t.live->setCheckState(0, Qt::Checked);
    EXPECT_EQ(t.states(), "---+++++");
    // Checked and unchecked are passed down to the children, partly checked is not: it doesn't say
    // which of them should be ticked. Live turns to "*" while the four items below it keep their
    // "+".
    t.live->setCheckState(0, Qt::PartiallyChecked);
    EXPECT_EQ(t.states(), "---*++++");
    t.live->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(t.states(), "--------");
}

TEST(TreeWidget, ChangesNothingElseWithoutTheAutomaticUpdate) {
    CheckTree t;
    t.tree.setAutomaticCheckStateUpdate(false);
    t.drift->setCheckState(0, Qt::Checked);
    t.dead->setCheckState(0, Qt::Checked);
    EXPECT_EQ(t.states(), "+-----+-");
    // The explicit call works with the automatic update off. It carries the tick of Dead down to
    // Self weight and Finishes and leaves Drift's branch alone.
    t.tree.setCheckStateOnChildren(t.dead, 0);
    EXPECT_EQ(t.states(), "+++---+-");
}

// An item that counts how often any item's check state is read.
struct CountingItem : QVX_QT_TreeWidgetItem {
    using QVX_QT_TreeWidgetItem::QVX_QT_TreeWidgetItem;
    // Both counters are shared by the items of this type and outlive a single test, so a test
    // resets the one it uses just before measuring. `read` holds distinct items, `reads` counts
    // repeated reads too.
    static inline std::set<const QTreeWidgetItem*> read;
    static inline int reads = 0;
    QVariant data(int column, int role) const override {
        // checkState() gets its value through this virtual method, so reads made by the widget and
        // by the tests are both counted.
        if (role == Qt::CheckStateRole) {
            read.insert(this);
            ++reads;
        }
        return QVX_QT_TreeWidgetItem::data(column, role);
    }
};

TEST(TreeWidget, ReadsTheNeighboursOfAChangedItemFirst) {
    // Ticking the leaves of a long group one after the other: the state of the group is clear from the next
    // leaf, however many were ticked before.
    constexpr int leaves = 400;
    QVX_QT_TreeWidget tree;
    auto* group = new CountingItem(&tree);
    group->setCheckState(0, Qt::Unchecked);
    std::vector<CountingItem*> members;
    for (int l = 0; l < leaves; ++l) {
        members.push_back(new CountingItem(group));
        members.back()->setCheckState(0, Qt::Unchecked);
    }
    // Turned on after the group is filled, so that building it costs no updates.
    tree.setAutomaticCheckStateUpdate(true);
    CountingItem::reads = 0;
    // Front to back is the costly order for a scan from the first leaf. After the 100th tick such
    // a scan passes 100 ticked leaves before it meets an unticked one, while the next neighbour
    // shows at once that the group is mixed.
    for (CountingItem* member : members)
        member->setCheckState(0, Qt::Checked);
    EXPECT_EQ(group->checkState(0), Qt::Checked);
    // The limit is 4,000 reads; scanning from the front would take about 400 * 400 / 2 = 80,000.
    EXPECT_LT(CountingItem::reads, 10 * leaves) << "a scan from the first leaf would read " << leaves * leaves / 2;
}

TEST(TreeWidget, ReadsOnlyTheChangedBranchAndTheChildrenOfTheItemsAboveIt) {
    // 20 groups of 20 members of 20 leaves; one leaf changes.
    QVX_QT_TreeWidget tree;
    tree.setAutomaticCheckStateUpdate(true);
    // Ends up as the last leaf of the last member of the last group, so its ticked siblings come
    // before it on both levels above.
    CountingItem* leaf = nullptr;
    for (int g = 0; g < 20; ++g) {
        auto* group = new CountingItem(&tree);
        group->setCheckState(0, Qt::Checked);
        for (int m = 0; m < 20; ++m) {
            auto* member = new CountingItem(group);
            member->setCheckState(0, Qt::Checked);
            for (int l = 0; l < 20; ++l) {
                leaf = new CountingItem(member);
                leaf->setCheckState(0, Qt::Checked);
            }
        }
    }
    // Building the tree with the update on reads states as well, so the set is emptied right
    // before the one change that counts.
    CountingItem::read.clear();
    leaf->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(leaf->parent()->checkState(0), Qt::PartiallyChecked);
    EXPECT_EQ(leaf->parent()->parent()->checkState(0), Qt::PartiallyChecked);
    // The limit is 62 items: the 20 leaves beside the changed one, the 20 members of its group,
    // the 20 groups and two to spare. The two checks above read only the leaf's member and group,
    // which the set holds just once.
    EXPECT_LE(CountingItem::read.size(), 20u + 20u + 20u + 2u) << "of " << 20 * 20 * 21 + 20 << " items";
}

// The factors of the load cases are typed into a second column that has no check boxes: renaming a case or
// typing a factor is no change of a check state.
TEST(TreeWidget, LeavesTheCheckBoxesAsTheyWereWhenTextIsTyped) {
    CheckTree t;
    t.tree.setHeaderLabels({"Load cases", "Factor"});
    for (QTreeWidgetItemIterator it(&t.tree); *it != nullptr; ++it) {
        (*it)->setFlags((*it)->flags() | Qt::ItemIsEditable);
        (*it)->setText(1, "1.0");
    }
    // A mixed state makes a wrong update visible: recalculating or passing down a state by mistake
    // would alter the text of states().
    t.drift->setCheckState(0, Qt::Checked);
    ASSERT_EQ(t.states(), "---*-*+-");
    ASSERT_TRUE(qvx::testing::show_active(t.tree));
    const auto checkable_in_factor_column = [&t] {
        int count = 0;
        for (QTreeWidgetItemIterator it(&t.tree); *it != nullptr; ++it) {
            // Asks for the raw value because checkState(1) answers unchecked both for an empty box
            // and for no box. An invalid value means that the cell has no box.
            count += (*it)->data(1, Qt::CheckStateRole).isValid() ? 1 : 0;
        }
        return count;
    };
    // Factors go to items with children, where a mistaken update would run down the branch. The
    // names typed are a new one for a leaf and, for Snow, the one it already has.
    for (const auto& [item, column, typed] :
         {std::tuple{t.live, 1, "1.5"}, std::tuple{t.snow, 1, "0.5"}, std::tuple{t.uniform, 0, "Uniform snow"},
          std::tuple{t.snow, 0, "Snow"}}) {
        SCOPED_TRACE(typed);
        t.tree.setCurrentItem(item, column);
        QTest::keyClick(&t.tree, Qt::Key_F2);
        QApplication::processEvents();
        // The open editor takes the focus from the tree, which is how the test gets hold of it.
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, &t.tree) << "F2 opened no editor";
        // Selects the old text, so that the typed text replaces it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // Qt's delegate commits the text and closes the editor through queued calls after Return,
        // so the events must run before the item is read.
        QApplication::processEvents();
        EXPECT_EQ(item->text(column), typed);
        EXPECT_EQ(t.states(), "---*-*+-");
        EXPECT_EQ(checkable_in_factor_column(), 0) << "check boxes appeared in the factor column";
    }
}

TEST(TreeWidgetItem, AnswersTheLibrarysClassesOnly) {
    QVX_QT_TreeWidget tree;
    auto* top = new QVX_QT_TreeWidgetItem(&tree, QStringList{"Top"});
    auto* typed = new QVX_QT_TreeWidgetItem(top, QStringList{"Typed"});
    new QTreeWidgetItem(top, QStringList{"Plain"});
    // The second argument is the item to follow, so this one lands between "Typed" and "Plain",
    // and the plain item moves to index 2.
    auto* after = new QVX_QT_TreeWidgetItem(top, typed, 1001);
    EXPECT_EQ(top->child(0), typed);
    EXPECT_EQ(top->child(1), after);
    EXPECT_EQ(after->type(), 1001);
    EXPECT_EQ(top->child(2), nullptr) << "a plain item";
    EXPECT_EQ(typed->parent(), top);
    EXPECT_EQ(typed->treeWidget(), &tree);
    QTreeWidget plain_tree;
    auto* foreign = new QVX_QT_TreeWidgetItem(QStringList{"Foreign"});
    plain_tree.addTopLevelItem(foreign);
    // The item does sit in a tree, but in a plain QTreeWidget, and the typed accessor answers null
    // for that.
    EXPECT_EQ(foreign->treeWidget(), nullptr);

    // A copy takes the texts but no place in the tree: it has no parent, and this function owns
    // it.
    QVX_QT_TreeWidgetItem copy(*typed);
    EXPECT_EQ(copy.text(0), "Typed");
    EXPECT_EQ(copy.parent(), nullptr);
    copy = *top;
    EXPECT_EQ(copy.text(0), "Top");
}

TEST(TreeWidget, OffersExpandAndCollapseAllAsTheTreeView) {
    CheckTree t;
    QVX_QT_Menu menu(nullptr, "loadMenu");
    // The fixture opens the whole tree, so at first there is nothing to expand. Calling
    // addExpandAll() or addCollapseAll() again brings the entry's enabled state up to date and
    // adds no second entry, hence the two actions at the end.
    EXPECT_FALSE(t.tree.addExpandAll(&menu)->isEnabled());
    EXPECT_TRUE(t.tree.addCollapseAll(&menu)->isEnabled());
    t.snow->setExpanded(false);
    EXPECT_TRUE(t.tree.addExpandAll(&menu)->isEnabled());
    t.tree.addCollapseAll(&menu)->trigger();
    EXPECT_FALSE(t.tree.addCollapseAll(&menu)->isEnabled());
    EXPECT_EQ(t.tree.addExpandAll(&menu)->text(), "&Expand All");
    EXPECT_EQ(menu.actions().size(), 2);
}

// The tip is a window of its own but still a child object of the tree, so a search of the children
// finds it. Hidden tips are passed over; null means that none is showing.
QWidget* shown_tip(const QWidget& tree) {
    for (QWidget* child : tree.findChildren<QWidget*>()) {
        if (child->windowType() == Qt::ToolTip && child->isVisible()) {
            return child;
        }
    }
    return nullptr;
}

TEST(TreeWidget, ShowsTheWholeTextOfAnItemThatTheFirstColumnCutsOff) {
    CheckTree t;
    t.tree.setHeaderLabels({"Load cases", "Factor"});
    t.tree.header()->resizeSection(0, 150);
    t.uniform->setText(0, "Uniform snow load on the whole roof");
    t.uniform->setIcon(0, qvx_qt_icon(1204, 16));
    t.uniform->setToolTip(0, "The item's own tip");
    t.tree.setTreeTipEnabled(true);
    ASSERT_TRUE(qvx::testing::show_active(t.tree));
    t.toggle(t.office);
    // Drift comes first, while no tip is up: its short name fits and must bring none. Only
    // Uniform's long name is cut off by the 150-pixel column.
    for (QTreeWidgetItem* item : {static_cast<QTreeWidgetItem*>(t.drift), static_cast<QTreeWidgetItem*>(t.uniform)}) {
        const QPoint at = t.tree.visualItemRect(item).topLeft() + QPoint(90, 5);
        QHelpEvent help(QEvent::ToolTip, at, t.tree.viewport()->mapToGlobal(at));
        QApplication::sendEvent(t.tree.viewport(), &help);
        EXPECT_TRUE(help.isAccepted());
        EXPECT_EQ(shown_tip(t.tree) != nullptr, item == t.uniform) << item->text(0).toStdString();
    }
    const QRect rect = t.tree.visualItemRect(t.uniform);
    // Measures the picture at the size the row allows instead of assuming 16 pixels. A picture 16
    // wide puts the tip 23 pixels right of the item's left edge and one pixel above its top.
    const int picture_width = qvx_qt_icon(1204, 16).pixmap(rect.size()).width();
    EXPECT_EQ(shown_tip(t.tree)->pos(), t.tree.viewport()->mapToGlobal(rect.topLeft()) + QPoint(picture_width + 7, -1));

    const QString folder = QStringLiteral(QVX_RUN_DIR "/../screenshots");
    QDir().mkpath(folder);
    const QRect both = t.tree.frameGeometry().united(shown_tip(t.tree)->geometry()).adjusted(-4, -4, 4, 4);
    // Gives the two windows time to appear, since the picture is taken from the screen itself;
    // grabbing only the tree would leave out the tip, a separate window.
    QTest::qWait(200);
    EXPECT_TRUE(QGuiApplication::primaryScreen()
                    ->grabWindow(0, both.x(), both.y(), both.width(), both.height())
                    .save(folder + "/tree_widget.png"));
}

}  // namespace

// Each of the library's views with one unchecked box, current: however long Space is held, the box is switched once.
TEST(ItemViews, AHeldSpaceSwitchesACheckBoxOnce) {
    QStandardItemModel model(1, 1);
    auto* box = new QStandardItem("Self weight");
    box->setCheckable(true);
    box->setCheckState(Qt::Unchecked);
    model.setItem(0, 0, box);
    QVX_QT_TreeView tree_view(nullptr, "treeView");
    QVX_QT_TableView table_view(nullptr, "tableView");
    CheckTree checked_tree;
    QVX_QT_TableWidget table_widget(1, 1, nullptr, "tableWidget");
    auto* cell = new QTableWidgetItem("Self weight");
    cell->setCheckState(Qt::Unchecked);
    table_widget.setItem(0, 0, cell);
    QVX_QT_ListWidget list_widget(nullptr, "listWidget");
    auto* entry = new QListWidgetItem("Self weight", &list_widget);
    entry->setCheckState(Qt::Unchecked);
    tree_view.setModel(&model);
    table_view.setModel(&model);
    // The box under test is that of Dead, which has children. With the update off only its own box
    // changes, as in the other views.
    checked_tree.tree.setAutomaticCheckStateUpdate(false);
    // The first two views share one model, so the table view starts from the state the tree view
    // left. That is why the loop compares with the state before each hold and not with a fixed
    // one.
    const std::vector<std::pair<QAbstractItemView*, QModelIndex>> views = {
        {&tree_view, model.index(0, 0)},
        {&table_view, model.index(0, 0)},
        {&checked_tree.tree, checked_tree.tree.model()->index(0, 0)},
        {&table_widget, table_widget.model()->index(0, 0)},
        {&list_widget, list_widget.model()->index(0, 0)},
    };
    for (const auto& [view, index] : views) {
        SCOPED_TRACE(view->objectName().toStdString());
        view->setCurrentIndex(index);
        // An even and an odd number of repeats: if repeats switched the box too, one of the two
        // would bring it back to where it began.
        for (const auto& [repeats, marked] : {std::pair{4, true}, std::pair{5, true}, std::pair{4, false}, std::pair{5, false}}) {
            SCOPED_TRACE(::testing::Message() << repeats << (marked ? " repeats" : " repeats Qt did not mark"));
            const QVariant before = index.data(Qt::CheckStateRole);
            QSignalSpy changed(view->model(), &QAbstractItemModel::dataChanged);
            qvx::testing::hold_key(*view, Qt::Key_Space, " ", repeats, marked);
            EXPECT_NE(index.data(Qt::CheckStateRole), before);
            // The end state alone could hide a box switched there and back and there again; a
            // single change rules that out.
            EXPECT_EQ(changed.count(), 1);
        }
    }
}
