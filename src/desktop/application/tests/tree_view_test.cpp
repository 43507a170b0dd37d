// The tree view as a user drives it: dragging items with the mouse onto others, resting over a closed item
// during a drag, the tips of cut-off texts and the expand and collapse entries of a menu.

#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <pipe_swap.h>
#include <qvx/qt/action.h>
#include <qvx/qt/menu.h>
#include <qvx/qt/pictures.h>
#include <qvx/qt/tree_view.h>

#include <QDir>
#include <QDrag>
#include <QElapsedTimer>
#include <QFile>
#include <QHelpEvent>
#include <QMimeData>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <functional>

namespace {

// Beams with their spans, and supports; every item has a picture.
struct TreeFixture {
    QStandardItemModel model;
    QVX_QT_TreeView view{nullptr, "structureTree"};

    TreeFixture() {
        auto* beams = add(model.invisibleRootItem(), "Beams", 1201);
        for (const char* span : {"Span 1", "Span 2", "Span 3"}) {
            add(beams, span, 1202);
        }
        auto* supports = add(model.invisibleRootItem(), "Supports", 1203);
        add(supports, "Support A with a long name that the view cuts off at its right edge", 1204);
        view.setModel(&model);
        view.setHeaderHidden(true);
        view.resize(260, 220);
        view.expand(beams->index());
    }

    static QStandardItem* add(QStandardItem* parent, const char* text, int picture) {
        auto* item = new QStandardItem(qvx_qt_icon(picture, 16), text);
        parent->appendRow(item);
        return item;
    }

    QModelIndex item(const char* text) const {
        return model.match(model.index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchRecursive).value(0);
    }

    QPoint centre(const QModelIndex& index, int dy = 0) const {
        return view.visualRect(index).center() + QPoint(0, dy);
    }

    void move_mouse(const QPoint& at, Qt::MouseButtons buttons) {
        QMouseEvent event(QEvent::MouseMove, at, view.viewport()->mapToGlobal(at), Qt::NoButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &event);
    }

    // Presses the left button on `from`, moves the mouse far enough to drag and, while the drag runs over
    // the view, `during` (which points the cursor where it wants); then the drag is called off. The button
    // goes up afterwards unless `release` is false (a real drag takes the release itself).
    void drag(const QModelIndex& from, const std::function<void()>& during, bool release = true) {
        QCursor::setPos(view.viewport()->mapToGlobal(centre(from)));
        QTest::qWait(20);
        QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, centre(from));
        QTimer::singleShot(0, [&] {
            QDrag* running = view.findChild<QDrag*>();
            ASSERT_NE(running, nullptr);
            QDragEnterEvent enter(centre(from), Qt::MoveAction, running->mimeData(), Qt::LeftButton, {});
            QApplication::sendEvent(view.viewport(), &enter);
            during();
            QDrag::cancel();
        });
        move_mouse(centre(from) + QPoint(QApplication::startDragDistance() + 5, 0), Qt::LeftButton);
        if (release) {
            QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, centre(from));
        }
    }

    // Inside a drag: moves over `at` and drops there.
    void drop_at(const QPoint& at) {
        QCursor::setPos(view.viewport()->mapToGlobal(at));
        QDrag* running = view.findChild<QDrag*>();
        ASSERT_NE(running, nullptr);
        QDragMoveEvent move(at, Qt::MoveAction, running->mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &move);
        QDropEvent drop(at, Qt::MoveAction, running->mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &drop);
    }
};

TEST(TreeView, ReportsWhereADraggedItemWasDropped) {
    struct Case {
        const char* target;
        int dy;  // from the target's centre
        bool before;
    };
    for (const Case& c :
         {Case{"Span 3", -4, true}, Case{"Span 3", 0, true}, Case{"Span 3", 4, false}, Case{"Supports", 3, false}}) {
        SCOPED_TRACE(c.target + std::to_string(c.dy));
        TreeFixture tree;
        tree.view.setInternalDragDropEnabled(true, true);
        ASSERT_TRUE(qvx::testing::show_active(tree.view));
        QSignalSpy dropped(&tree.view, &QVX_QT_TreeView::signalDroped);
        const QModelIndex from = tree.item("Span 1");
        const QModelIndex target = tree.item(c.target);
        QString text;
        tree.drag(from, [&] {
            text = tree.view.findChild<QDrag*>()->mimeData()->text();
            tree.drop_at(tree.centre(target, c.dy));
        });
        EXPECT_EQ(text, "Span 1");
        ASSERT_EQ(dropped.size(), 1);
        EXPECT_EQ(dropped[0][0].toModelIndex(), from);
        EXPECT_EQ(dropped[0][1].toModelIndex(), target);
        EXPECT_EQ(dropped[0][2].toBool(), c.before);
        EXPECT_EQ(tree.model.rowCount(tree.item("Beams")), 3) << "the view moves nothing itself";
        EXPECT_FALSE(tree.view.dragEnabled());
    }
}

// An item taken out of the model while it is dragged (the model refreshed meanwhile) is dragged no more: its drop
// anywhere reports nothing, where it reported an invalid item as the one dragged.
TEST(TreeView, ReportsNoDropOfAnItemThatLeftTheModelWhileItWasDragged) {
    TreeFixture tree;
    tree.view.setInternalDragDropEnabled(true, true);
    ASSERT_TRUE(qvx::testing::show_active(tree.view));
    QSignalSpy dropped(&tree.view, &QVX_QT_TreeView::signalDroped);
    tree.drag(tree.item("Span 1"), [&] {
        tree.model.itemFromIndex(tree.item("Beams"))->removeRow(0);
        tree.drop_at(tree.centre(tree.item("Supports"), 3));
    });
    EXPECT_EQ(dropped.size(), 0);
    EXPECT_FALSE(tree.view.dragEnabled());
    EXPECT_EQ(tree.model.rowCount(tree.item("Beams")), 2);
}

// Nor does an item that left the model between the press and the move start a drag.
TEST(TreeView, StartsNoDragOfAnItemThatLeftTheModelAfterThePress) {
    TreeFixture tree;
    tree.view.setInternalDragDropEnabled(true, true);
    ASSERT_TRUE(qvx::testing::show_active(tree.view));
    const QPoint from = tree.centre(tree.item("Span 1"));
    QTest::mousePress(tree.view.viewport(), Qt::LeftButton, Qt::NoModifier, from);
    tree.model.itemFromIndex(tree.item("Beams"))->removeRow(0);
    bool dragged = false;
    QTimer::singleShot(0, [&] {
        dragged = tree.view.findChild<QDrag*>() != nullptr;
        QDrag::cancel();
    });
    tree.move_mouse(from + QPoint(QApplication::startDragDistance() + 5, 0), Qt::LeftButton);
    QTest::mouseRelease(tree.view.viewport(), Qt::LeftButton, Qt::NoModifier, from);
    QApplication::processEvents();
    EXPECT_FALSE(dragged);
    EXPECT_FALSE(tree.view.dragEnabled());
}

TEST(TreeView, RefusesADropOnTheDraggedItemItselfAndDragsFromElsewhere) {
    TreeFixture tree;
    tree.view.setInternalDragDropEnabled(true, false);
    ASSERT_TRUE(qvx::testing::show_active(tree.view));
    QSignalSpy dropped(&tree.view, &QVX_QT_TreeView::signalDroped);
    const QModelIndex span = tree.item("Span 2");
    bool refused = false;
    tree.drag(span, [&] {
        QDrag* running = tree.view.findChild<QDrag*>();
        QDragMoveEvent move(tree.centre(span), Qt::MoveAction, running->mimeData(), Qt::LeftButton, {});
        QApplication::sendEvent(tree.view.viewport(), &move);
        refused = !move.isAccepted();
        tree.drop_at(tree.centre(span));
    });
    EXPECT_TRUE(refused);
    EXPECT_EQ(dropped.size(), 0);

    QMimeData from_elsewhere;
    from_elsewhere.setText("a file");
    QDragEnterEvent enter(tree.centre(span), Qt::MoveAction, &from_elsewhere, Qt::LeftButton, {});
    QApplication::sendEvent(tree.view.viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted()) << "only the view's own items are dragged";
}

TEST(TreeView, EndsDraggingWithTheDragAlsoWhenTheDropFellBesideTheItems) {
    TreeFixture tree;
    tree.view.setInternalDragDropEnabled(true, true);
    ASSERT_TRUE(qvx::testing::show_active(tree.view));
    QSignalSpy dropped(&tree.view, &QVX_QT_TreeView::signalDroped);
    const QPoint below_the_items(20, tree.view.viewport()->height() - 5);
    ASSERT_FALSE(tree.view.indexAt(below_the_items).isValid());
    tree.drag(tree.item("Span 1"), [&] { tree.drop_at(below_the_items); }, false);
    EXPECT_EQ(dropped.size(), 0);
    // Left on, the view's own drag would start at the next move and move the item in the model.
    EXPECT_FALSE(tree.view.dragEnabled());
}

TEST(TreeView, StartsNoDragWithoutInternalDragAndDrop) {
    TreeFixture tree;
    ASSERT_TRUE(qvx::testing::show_active(tree.view));
    const QPoint start = tree.centre(tree.item("Span 1"));
    QTest::mousePress(tree.view.viewport(), Qt::LeftButton, Qt::NoModifier, start);
    tree.move_mouse(start + QPoint(0, 60), Qt::LeftButton);
    EXPECT_EQ(tree.view.findChild<QDrag*>(), nullptr);
    EXPECT_FALSE(tree.view.dragEnabled());
    QTest::mouseRelease(tree.view.viewport(), Qt::LeftButton, Qt::NoModifier, start + QPoint(0, 60));
    EXPECT_EQ(tree.view.buttonState(), Qt::LeftButton);
    QTest::mouseClick(tree.view.viewport(), Qt::RightButton, Qt::NoModifier, start);
    EXPECT_EQ(tree.view.buttonState(), Qt::RightButton);
}

TEST(TreeView, OpensAClosedItemThatTheDragRestsOver) {
    TreeFixture tree;
    tree.view.setInternalDragDropEnabled(true, true);
    ASSERT_TRUE(qvx::testing::show_active(tree.view));
    const QModelIndex supports = tree.item("Supports");
    // Timed when the view opens it, so that a test held up on a busy machine measures no later.
    QElapsedTimer resting;
    qint64 opened_after = -1;
    QObject watch;
    QObject::connect(&tree.view, &QTreeView::expanded, &watch, [&](const QModelIndex& index) {
        if (index == supports && opened_after < 0) opened_after = resting.elapsed();
    });
    tree.drag(tree.item("Span 1"), [&] {
        const QPoint over = tree.centre(supports);
        QCursor::setPos(tree.view.viewport()->mapToGlobal(over));
        QTest::qWait(100);  // the drag's own moves to the new place
        QDragMoveEvent move(over, Qt::MoveAction, tree.view.findChild<QDrag*>()->mimeData(), Qt::LeftButton, {});
        resting.start();
        QApplication::sendEvent(tree.view.viewport(), &move);
        EXPECT_TRUE(qvx::testing::wait_for("the item under the resting drag to open", [&] { return opened_after >= 0; }));
    });
    EXPECT_GE(opened_after, 700) << "750 ms, less the 5 % a coarse timer may fire early";
}

TEST(TreeView, EnablesExpandAndCollapseAllWhenTheyChangeSomething) {
    TreeFixture tree;
    QVX_QT_Menu menu(nullptr, "treeMenu");
    QVX_QT_Action* expand = tree.view.addExpandAll(&menu);
    QVX_QT_Action* collapse = tree.view.addCollapseAll(&menu);
    EXPECT_TRUE(expand->isEnabled()) << "Supports is closed";
    EXPECT_TRUE(collapse->isEnabled()) << "Beams is open";
    EXPECT_EQ(expand->text(), "&Expand All");
    EXPECT_EQ(collapse->text(), "&Collapse All");
    EXPECT_EQ(expand->objectName(), "action_expand");
    EXPECT_EQ(menu.actions(), (QList<QAction*>{expand, collapse}));

    expand->trigger();
    EXPECT_TRUE(tree.view.isExpanded(tree.item("Supports")));
    EXPECT_FALSE(tree.view.addExpandAll(&menu)->isEnabled());
    EXPECT_EQ(tree.view.addExpandAll(&menu), expand) << "made once";

    collapse->trigger();
    EXPECT_TRUE(tree.view.addExpandAll(&menu)->isEnabled());
    EXPECT_FALSE(tree.view.addCollapseAll(&menu)->isEnabled());
}

TEST(TreeView, FindsAClosedBranchDeepBelowAnOpenOne) {
    QStandardItemModel model;
    auto* top = new QStandardItem("Top");
    auto* middle = new QStandardItem("Middle");
    middle->appendRow(new QStandardItem("Leaf"));
    top->appendRow(middle);
    model.appendRow(top);
    model.appendRow(new QStandardItem("Last"));
    QVX_QT_TreeView view;
    view.setModel(&model);
    view.expand(top->index());
    EXPECT_TRUE(view.addExpandAll(nullptr)->isEnabled());
    view.expand(middle->index());
    EXPECT_FALSE(view.addExpandAll(nullptr)->isEnabled());
    view.collapse(top->index());
    EXPECT_TRUE(view.addExpandAll(nullptr)->isEnabled());
    EXPECT_TRUE(view.addCollapseAll(nullptr)->isEnabled()) << "Middle stays open below a closed item";
}

QWidget* shown_tip(const QWidget& view) {
    for (QWidget* child : view.findChildren<QWidget*>()) {
        if (child->windowType() == Qt::ToolTip && child->isVisible()) {
            return child;
        }
    }
    return nullptr;
}

void ask_for_tip(QVX_QT_TreeView& view, const QPoint& at) {
    QHelpEvent help(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
    QApplication::sendEvent(view.viewport(), &help);
}

TEST(TreeView, ShowsTheWholeTextOfACutOffItemInItsTip) {
    TreeFixture tree;
    tree.view.expand(tree.item("Supports"));
    tree.model.itemFromIndex(tree.item("Span 1"))->setToolTip("The model's own tip");
    tree.view.setTreeTipEnabled(true);
    EXPECT_TRUE(tree.view.treeTipEnabled());
    // Near the screen's left edge, where the tip has room beside the item: on a small screen a window manager's
    // place for the view would move the tip back from the right edge.
    tree.view.move(QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(20, 20));
    ASSERT_TRUE(qvx::testing::show_active(tree.view));

    ask_for_tip(tree.view, tree.centre(tree.item("Span 1")));
    EXPECT_EQ(shown_tip(tree.view), nullptr) << "the text fits";
    EXPECT_FALSE(QToolTip::isVisible());

    const QModelIndex cut = tree.item("Support A with a long name that the view cuts off at its right edge");
    const QRect rect = tree.view.visualRect(cut);
    ask_for_tip(tree.view, rect.topLeft() + QPoint(4, 4));
    EXPECT_EQ(shown_tip(tree.view), nullptr) << "over the picture";
    ask_for_tip(tree.view, tree.centre(cut));
    QWidget* tip = shown_tip(tree.view);
    ASSERT_NE(tip, nullptr);
    // Over the text, beside the 16-pixel picture that the view draws (the icon also has larger sizes).
    EXPECT_EQ(tip->pos(), tree.view.viewport()->mapToGlobal(rect.topLeft()) + QPoint(16 + 7, -1));
    EXPECT_GT(tip->width(), tree.view.width());

    const QString folder = QStringLiteral(QVX_RUN_DIR "/../screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(tree.view.grab().save(folder + "/tree_view.png"));
    const QRect both = tree.view.frameGeometry().united(tip->geometry()).adjusted(-4, -4, 4, 4);
    QTest::qWait(50);
    EXPECT_TRUE(QGuiApplication::primaryScreen()
                    ->grabWindow(0, both.x(), both.y(), both.width(), both.height())
                    .save(folder + "/tree_tip.png"));

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(tip, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(tip, &leave);
    EXPECT_FALSE(tip->isVisible());

    tree.view.setTreeTipEnabled(false);
    EXPECT_FALSE(tree.view.treeTipEnabled());
    EXPECT_EQ(tree.view.findChildren<QWidget*>().count(shown_tip(tree.view)), 0);
}

// The tip shows an item's text as the tree does: markup in a name was taken for markup, so the tip left out what
// the tree shows and read a picture it named, from a named pipe too; runs of blanks were shown as one.
TEST(TreeView, TheTipShowsMarkupInAnItemsTextAsItStands) {
    QTemporaryDir folder;
    const QString pipe = folder.filePath("piped.png");
    const qvx::testing::PipeWriter writer(QFile::encodeName(pipe).toStdString(), "\x89PNG piped bytes");
    const QString texts[] = {
        "Support <b>A</b> &amp; <img src=\"" + pipe + "\"> with a long name cut off",
        QStringLiteral("Support          A          with a long name cut off"),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        QStandardItemModel model;
        model.appendRow(new QStandardItem(text));
        QVX_QT_TreeView view;
        view.setModel(&model);
        view.setTreeTipEnabled(true);
        view.setGeometry(QRect(QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(20, 20),
                               QSize(140, 80)));
        ASSERT_TRUE(qvx::testing::show_active(view));
        const QRect rect = view.visualRect(model.index(0, 0));
        ask_for_tip(view, QPoint(rect.left() + 30, rect.center().y()));
        QWidget* tip = shown_tip(view);
        ASSERT_NE(tip, nullptr);
        EXPECT_GE(tip->width(), view.fontMetrics().horizontalAdvance(text)) << "the whole text, letter for letter";
    }
}

// A cut-off text longer than the screen is wide, or a view near the screen's edge, still shows its tip within the
// screen: wrapped where one line would be wider, moved back where it would reach past an edge.
TEST(TreeView, TheTipOfAVeryLongTextShowsWithinTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QString rtl = QString::fromUtf8("\u05e9\u05b8\u05c1\u05dc\u05d5\u05b9\u05dd e\u0301\u0301 ");
    const struct {
        const char* what;
        QString text;
        QPoint view;
    } cases[] = {
        {"a text of 5,000 letters", QString(5000, 'W'), {screen.width() / 3, screen.height() / 3}},
        {"right-to-left and combining letters", rtl.repeated(400), {screen.width() / 3, screen.height() / 3}},
        {"a view at the screen's right edge", "Support A with a long name that the view cuts off",
         {screen.width() - 150, screen.height() / 3}},
        {"a view at the screen's foot", "Support A with a long name that the view cuts off",
         {screen.width() / 3, screen.height() - 40}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        QStandardItemModel model;
        model.appendRow(new QStandardItem(each.text));
        QVX_QT_TreeView view;
        view.setModel(&model);
        view.setTreeTipEnabled(true);
        view.setGeometry(QRect(screen.topLeft() + each.view, QSize(140, 80)));
        ASSERT_TRUE(qvx::testing::show_active(view));
        const QRect rect = view.visualRect(model.index(0, 0));
        ask_for_tip(view, QPoint(rect.left() + 30, rect.center().y()));
        QWidget* tip = shown_tip(view);
        ASSERT_NE(tip, nullptr);
        EXPECT_TRUE(screen.contains(tip->frameGeometry()))
            << tip->x() << ", " << tip->y() << " (" << tip->width() << " x " << tip->height() << ")";
    }
}

}  // namespace
