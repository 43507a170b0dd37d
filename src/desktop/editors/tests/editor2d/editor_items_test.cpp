/*
 * Checks how grips and editor items look and react inside a live EditorView, by grabbing the
 * viewport and reading pixel colours, and by watching signals and assertion reports. Each test
 * takes a fresh view from shown_view(), puts items into its scene and then drives it with zooms,
 * pointer moves or hand-built mouse events. Hovering depends on where the real pointer is, so the
 * pointer is parked first and moved on purpose later.
 */
#include "qvx/editors/editor_items.h"

#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <qvx/assert/smart_assert.h>
#include <screenshots.h>

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <memory>

#include "qvx/editors/editor_view.h"

namespace {

using qvx::qt::ed2d::EditorItem;
using qvx::qt::ed2d::GripItem;
using qvx::qt::graphics::EditorView;

// The pointer is parked at (1500, 1100), outside the window's area of 100..500 by 100..400, so
// that no item starts out hovered. Cross hairs are off because their lines would appear in the
// grabbed pictures.
std::unique_ptr<EditorView> shown_view() {
    QCursor::setPos(1500, 1100);
    auto view = std::make_unique<EditorView>();
    view->setDrawCrossHairs(false);
    view->setGeometry(100, 100, 400, 300);
    view->show();
    EXPECT_TRUE(qvx::testing::exposed(view.get()));
    return view;
}

void hover_at(EditorView& view, const QPointF& scene_point) {
    QTest::mouseMove(view.viewport(), view.mapFromScene(scene_point));
    // Runs the event loop for a while so that the move is handled before the caller looks at the
    // item.
    QTest::qWait(50);
}

// Columns of the view's picture around `centre` that hold something other than the background.
int drawn_width(EditorView& view, const QPoint& centre) {
    // grab() paints anew, so a member changed without a call to update() still shows.
    const QImage picture = view.viewport()->grab().toImage();
    int first = -1, last = -1;
    for (int x = centre.x() - 20; x <= centre.x() + 20; ++x) {
        const QColor colour = picture.pixelColor(x, centre.y());
        if (colour.red() > colour.green() + 60 || colour.lightness() < 40) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    // The span runs from the first to the last matching pixel, gaps included: 196 to 203 gives 8.
    // The scan covers 41 columns, which is the largest width it can report.
    return first < 0 ? 0 : last - first + 1;
}

TEST(GripItem, IsEightPixelsAcrossAtAnyZoomAndLargerWhenHighlighted) {
    const auto view = shown_view();
    auto* grip = new GripItem;
    // The scene takes ownership of an added item, so the raw pointer is not deleted here.
    view->scene()->addItem(grip);
    grip->setPos(50, 0);
    EXPECT_EQ(grip->boundingRect(), QRectF(-4, -4, 8, 8));
    for (const double zoom : {1.0, 4.0}) {
        SCOPED_TRACE(zoom);
        view->resetTransform();
        view->scale(zoom, zoom);
        view->setCenter(QPointF(50, 0), false);
        const QPoint centre = view->mapFromScene(QPointF(50, 0));
        grip->highlighted = false;
        const int plain = drawn_width(*view, centre);
        grip->highlighted = true;
        const int enlarged = drawn_width(*view, centre);
        // A grip that scaled with the view would be 32 pixels across at zoom 4, so the upper
        // bounds are what prove the fixed size.
        EXPECT_GE(plain, 8);
        EXPECT_LE(plain, 9);
        EXPECT_GE(enlarged, 10);
        EXPECT_LE(enlarged, 12);
    }
}

TEST(EditorItem, HoverShowsOnlyOnSelectableItems) {
    const auto view = shown_view();
    auto* selectable = new EditorItem;
    auto* fixed = new EditorItem;
    fixed->setFlag(QGraphicsItem::ItemIsSelectable, false);
    view->scene()->addItem(selectable);
    view->scene()->addItem(fixed);
    selectable->setPos(0, 0);
    fixed->setPos(100, 0);

    hover_at(*view, QPointF(5, 5));
    EXPECT_TRUE(selectable->hovering());
    const QImage hovered = view->viewport()->grab().toImage();
    EXPECT_EQ(hovered.pixelColor(view->mapFromScene(QPointF(5, 5))), QColor(Qt::yellow));

    // The same spot within the second item, which lies 100 further right. Leaving the first item
    // must also clear its hover.
    hover_at(*view, QPointF(105, 5));
    EXPECT_FALSE(selectable->hovering());
    EXPECT_FALSE(fixed->hovering());
    const QImage blue = view->viewport()->grab().toImage();
    EXPECT_EQ(blue.pixelColor(view->mapFromScene(QPointF(105, 5))), QColor(Qt::blue));
    EXPECT_EQ(blue.pixelColor(view->mapFromScene(QPointF(5, 5))), QColor(Qt::blue));

    // Selection wins over hovering: the pointer is on the item, yet it is painted red and not
    // yellow.
    selectable->setSelected(true);
    hover_at(*view, QPointF(5, 5));
    EXPECT_EQ(view->viewport()->grab().toImage().pixelColor(view->mapFromScene(QPointF(5, 5))), QColor(Qt::red));
}

TEST(EditorItem, ReportsEveryPositionChangeBeforeTheBaseHandling) {
    const auto view = shown_view();
    auto* item = new EditorItem;
    view->scene()->addItem(item);
    std::vector<QPointF> positions;
    // The slot reads pos() itself, so the comparison shows that the new position is already stored
    // when the signal fires.
    item->positionChanged.connect([&positions, item] { positions.push_back(item->pos()); });
    item->setPos(10, 20);
    EXPECT_EQ(positions, std::vector<QPointF>{QPointF(10, 20)});

    QWidget* surface = view->viewport();
    const QPoint start = view->mapFromScene(QPointF(15, 25));
    QTest::mousePress(surface, Qt::LeftButton, {}, start);
    for (const int step : {10, 20}) {
        const QPoint at = start + QPoint(step, 0);
        // Built by hand to state that the left button is held, which the dragging in QGraphicsItem
        // looks for in a move.
        QMouseEvent move(QEvent::MouseMove, at, surface->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(surface, &move);
    }
    QTest::mouseRelease(surface, Qt::LeftButton, {}, start + QPoint(20, 0));
    // One report from setPos() and one for each move; the release adds none. At scale 1 the item
    // goes from x 10 to 20 and then to 30.
    ASSERT_EQ(positions.size(), 3u);
    EXPECT_EQ(positions.back(), QPointF(30, 20));
}

int grip_assertions = 0;
void count_grip_assertion(const qvx::smartassert::SmartAssertContext& context) {
    if (context.getFileName() == "qt/editor2d/grip_item" && context.getFileLine() == 37) {
        ++grip_assertions;
    }
}

TEST(GripItem, AGripThatFollowsTheZoomReportsOnEveryPaintAndIsStillDrawn) {
    qvx::smartassert::SmartAssert::regHandlerFn(count_grip_assertion);
    const auto view = shown_view();
    auto* grip = new GripItem;
    grip->setFlag(QGraphicsItem::ItemIgnoresTransformations, false);
    view->scene()->addItem(grip);
    grip->setPos(50, 0);
    view->scale(3, 3);
    view->setCenter(QPointF(50, 0), false);
    view->viewport()->grab();
    const int after_one = grip_assertions;
    const int width = drawn_width(*view, view->mapFromScene(QPointF(50, 0)));
    // Must be reached on each run, or the handler stays registered for later tests. A fatal
    // ASSERT_ above this line could return too early.
    qvx::smartassert::SmartAssert::unregHandlerFn(count_grip_assertion);
    EXPECT_GE(after_one, 1);
    EXPECT_GT(grip_assertions, after_one);
    // Eight units at scale 3 make 24 pixels, still within the 41 columns that drawn_width() scans.
    EXPECT_GE(width, 24);
}

TEST(EditorView, ShowsRulersTitleCursorAndGrips) {
    const auto view = shown_view();
    view->setRulers(true, true);
    view->setTitle(QStringLiteral("Section A-A"));
    view->setDrawCrossHairs(true);
    view->setDrawCustomCursor(true);
    view->scale(20, 20);
    view->setCenter(QPointF(2, 1), false);
    for (const QPointF at : {QPointF(0, 0), QPointF(4, 0), QPointF(4, 3), QPointF(0, 3)}) {
        auto* grip = new GripItem;
        view->scene()->addItem(grip);
        grip->setPos(at);
    }
    auto* item = new EditorItem;
    view->scene()->addItem(item);
    // 0.05 times the view's scale of 20 is 1, so the item appears at its own size in pixels.
    item->setScale(0.05);
    item->setPos(1.5, 1);
    // items() lists from the topmost item down, so last() is the lowest in the stack.
    view->scene()->items().last()->setSelected(true);
    hover_at(*view, QPointF(3, 2));
    EXPECT_TRUE(qvx::testing::save_screenshot(*view, QStringLiteral("editor_view.png")));
}

}  // namespace
