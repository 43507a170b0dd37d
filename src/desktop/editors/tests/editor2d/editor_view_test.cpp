/*
 * Checks the behaviour of EditorView as a user and its linked views meet it: wheel zoom, panning,
 * resizing, links between views, and the overlays painted on top. Wheel events are sent straight
 * to the viewport and take effect before the helper returns, while pointer moves use the real
 * cursor and must be waited for. Tests that paint or pan need a shown view; the link tests work on
 * views that are sized but not shown. Results are read from the transform, the centre, the signals
 * and the grabbed pictures.
 */
#include "qvx/editors/editor_view.h"

#include <bounded_wait.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using qvx::qt::graphics::EditorView;

constexpr int view_width = 400;
constexpr int view_height = 300;

// A shown view at a known place on the screen, with the pointer parked outside it.
std::unique_ptr<EditorView> shown_view(int x = 100) {
    QCursor::setPos(1500, 1100);
    auto view = std::make_unique<EditorView>();
    view->setGeometry(x, 100, view_width, view_height);
    view->show();
    EXPECT_TRUE(qvx::testing::exposed(view.get()));
    return view;
}

// Sends one wheel event as if the pointer were at `at`, without moving the real pointer. Only the
// angle delta is filled in; 120 is one notch of an ordinary wheel.
void turn_wheel(EditorView& view, const QPoint& at, int delta) {
    QWidget* surface = view.viewport();
    QWheelEvent event(QPointF(at), QPointF(surface->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(surface, &event);
}

// Moves the real pointer over the view and waits until the view has seen the move.
void move_pointer(EditorView& view, const QPoint& at) {
    int moves = 0;
    // The slot counts through a reference to a local variable, so it has to be disconnected before
    // this function returns.
    const auto counted = view.mouseMoved.connect([&moves](QMouseEvent*) { ++moves; });
    QTest::mouseMove(view.viewport(), at);
    EXPECT_TRUE(qvx::testing::wait_for("a mouse move to reach the view", [&moves] { return moves > 0; }));
    counted.disconnect();
}

double distance(const QPointF& a, const QPointF& b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

TEST(EditorView, WheelZoomKeepsTheScenePointUnderThePointer) {
    const auto view = shown_view();
    // Well away from the middle of the view: a zoom about the centre would push a point 100 pixels
    // off to 115 and fail the check below.
    const QPoint pointer(300, 80);
    int zooms = 0;
    std::vector<QPointF> centres;
    view->zoomChanged.connect([&zooms] { ++zooms; });
    view->centerChanged.connect([&centres](const QPointF& c) { centres.push_back(c); });
    for (const int delta : {120, 120, 120}) {
        // Taken anew before each step, so that rounding to whole pixels does not add up over the
        // three zooms. One pixel of slack covers the rounding of a single step.
        const QPointF under = view->mapToScene(pointer);
        turn_wheel(*view, pointer, delta);
        const QPoint shift = view->mapFromScene(under) - pointer;
        EXPECT_LE(std::max(std::abs(shift.x()), std::abs(shift.y())), 1);
    }
    EXPECT_NEAR(view->transform().m11(), std::pow(1.15, 3), 1e-12);
    EXPECT_EQ(zooms, 3);
    // One report of the centre per zoom, the last agreeing with getCenter().
    ASSERT_EQ(centres.size(), 3u);
    EXPECT_EQ(centres.back(), view->getCenter());
}

// The wheel zooms on until the view could no longer map its pixels to the scene: there it stops, the pixel size
// still right and a further step leaving the view as it is, and the next step back zooms by its factor again.
TEST(EditorView, WheelZoomStopsWhereTheViewCouldNoLongerMapItsPixels) {
    for (const int delta : {-120, 120}) {
        SCOPED_TRACE(delta);
        const auto view = shown_view();
        const QPoint pointer(300, 80);
        // Unlimited, 400 steps would reach a scale of about 1.9e24, or its inverse when zooming
        // out.
        for (int step = 0; step < 400; ++step) {
            turn_wheel(*view, pointer, delta);
        }
        const double reached = view->transform().m11();
        ASSERT_TRUE(std::isfinite(reached) && reached > 0) << reached;
        // The pixel size is the inverse of the scale, so their product stays 1 even at the limit.
        EXPECT_NEAR(view->pixelSize().x() * reached, 1, 1e-6);
        const QPointF under = view->mapToScene(pointer);
        turn_wheel(*view, pointer, delta);
        // Exact comparison on purpose: a refused step must not touch the transform at all, not
        // even by a rounding error.
        EXPECT_EQ(view->transform().m11(), reached);
        EXPECT_EQ(view->mapToScene(pointer), under);
        turn_wheel(*view, pointer, -delta);
        // After zooming out to the limit the step back enlarges by 1.15; after zooming in it
        // shrinks by the same factor.
        EXPECT_NEAR(view->transform().m11() / reached, delta < 0 ? 1.15 : 1 / 1.15, 1e-9);
    }
}

TEST(EditorView, TwoStepsInAndTwoOutRestoreTheScale) {
    const auto view = shown_view();
    const QPoint pointer(120, 200);
    for (const int delta : {120, 120, -120, -120}) {
        turn_wheel(*view, pointer, delta);
    }
    // In and out use the same factor, 1.15 and its inverse, so only rounding remains. Both axes
    // are checked because the zoom must not distort the picture.
    EXPECT_NEAR(view->transform().m11(), 1.0, 1e-12);
    EXPECT_NEAR(view->transform().m22(), 1.0, 1e-12);
}

TEST(EditorView, AZeroDeltaZoomsOutAndADisabledZoomIgnoresTheWheel) {
    const auto view = shown_view();
    // Zero takes the zoom-out path: the scale goes from 1 to 1 / 1.15, about 0.87.
    turn_wheel(*view, QPoint(200, 150), 0);
    EXPECT_NEAR(view->transform().m11(), 1 / 1.15, 1e-15);

    // The scale from the first step is kept as the reference, and the signal is connected only now
    // so that the first zoom is not counted.
    view->setZoomingEnabled(false);
    int zooms = 0;
    view->zoomChanged.connect([&zooms] { ++zooms; });
    const QPointF centre = view->getCenter();
    turn_wheel(*view, QPoint(200, 150), 120);
    EXPECT_NEAR(view->transform().m11(), 1 / 1.15, 1e-15);
    EXPECT_EQ(zooms, 0);
    EXPECT_EQ(view->getCenter(), centre);
}

TEST(EditorView, TheRightButtonPansAndItsReleaseIsNotReported) {
    const auto view = shown_view();
    QWidget* surface = view->viewport();
    // Brings the real pointer to the place of the coming press, since the press itself is a sent
    // event and does not move the cursor.
    move_pointer(*view, QPoint(200, 150));
    std::vector<QPointF> centres;
    int releases = 0;
    view->centerChanged.connect([&centres](const QPointF& c) { centres.push_back(c); });
    view->mouseReleased.connect([&releases](QMouseEvent*) { ++releases; });
    const QPointF before = view->getCenter();

    QTest::mousePress(surface, Qt::RightButton, {}, QPoint(200, 150));
    EXPECT_EQ(surface->cursor().shape(), Qt::ClosedHandCursor);
    move_pointer(*view, QPoint(170, 130));
    ASSERT_FALSE(centres.empty());
    // Dragging 30 pixels left and 20 up pulls the scene along, so at scale 1 the centre moves by
    // +30 and +20.
    EXPECT_NEAR(centres.back().x(), before.x() + 30, 1.0);
    EXPECT_NEAR(centres.back().y(), before.y() + 20, 1.0);
    EXPECT_EQ(centres.back(), view->getCenter());
    // The reported centre must be the middle of what is visible, not just a remembered value.
    EXPECT_EQ(centres.back(), view->mapToScene(surface->rect()).boundingRect().center());

    QTest::mouseRelease(surface, Qt::RightButton, {}, QPoint(170, 130));
    EXPECT_EQ(releases, 0);
    EXPECT_EQ(surface->cursor().shape(), Qt::ArrowCursor);
    // A left click is reported, which shows that the count of zero above comes from the panning
    // and not from a dead connection.
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(170, 130));
    EXPECT_EQ(releases, 1);
}

TEST(EditorView, WithPanningDisabledTheRightButtonGoesToTheBaseView) {
    const auto view = shown_view();
    view->setPanningEnabled(false);
    QWidget* surface = view->viewport();
    move_pointer(*view, QPoint(200, 150));
    const QPointF before = view->getCenter();
    int releases = 0;
    view->mouseReleased.connect([&releases](QMouseEvent*) { ++releases; });
    QTest::mousePress(surface, Qt::RightButton, {}, QPoint(200, 150));
    move_pointer(*view, QPoint(150, 100));
    QTest::mouseRelease(surface, Qt::RightButton, {}, QPoint(150, 100));
    // The same gesture as a pan, but the view stays put and the release is reported like that of
    // another button.
    EXPECT_EQ(view->getCenter(), before);
    EXPECT_EQ(releases, 1);
}

TEST(EditorView, ResizingKeepsTheCentreOnlyWhileZoomingIsEnabled) {
    for (const bool zooming : {true, false}) {
        SCOPED_TRACE(zooming);
        const auto view = shown_view();
        view->setZoomingEnabled(zooming);
        // Set before the signals are connected, so the list holds just what the resize reports.
        view->setCenter(QPointF(20, 10), false);
        std::vector<QPointF> centres;
        int resizes = 0;
        view->centerChanged.connect([&centres](const QPointF& c) { centres.push_back(c); });
        view->resized.connect([&resizes] { ++resizes; });
        view->resize(300, 200);
        QApplication::processEvents();
        // A single resize() must give a single report, even after the pending events have been
        // handled.
        EXPECT_EQ(resizes, 1);
        EXPECT_EQ(view->getCenter(), QPointF(20, 10));
        if (zooming) {
            EXPECT_EQ(centres, std::vector<QPointF>{QPointF(20, 10)});
            // The centre is taken as a QRectF because QRect::center() rounds: for a width of 300
            // it gives 149 and not 150.
            const QPointF middle = QRectF(view->viewport()->rect()).center();
            EXPECT_LE(distance(view->mapFromScene(QPointF(20, 10)), middle), 1.0);
        } else {
            // Without zooming getCenter() still answers the old point, but no change is reported.
            EXPECT_TRUE(centres.empty());
        }
    }
}

TEST(EditorView, ALinkWithTheXBitFollowsOnlyTheCentreX) {
    EditorView leader;
    EditorView follower;
    leader.resize(view_width, view_height);
    follower.resize(view_width, view_height);
    follower.setCenter(QPointF(10, 40), false);
    follower.linkViewSettingsTo(&leader, qvx::qt::graphics::CenterX);
    leader.setCenter(QPointF(-30, -60), true);
    // x comes from the leader and y stays the follower's own: (10, 40) becomes (-30, 40).
    EXPECT_EQ(follower.getCenter(), QPointF(-30, 40));
    // Zooming away from the middle shifts the leader's centre too. The follower takes the new x
    // but keeps its scale, as no scale bit was given.
    turn_wheel(leader, QPoint(50, 50), 120);
    EXPECT_EQ(follower.getCenter().y(), 40);
    EXPECT_EQ(follower.getCenter().x(), leader.getCenter().x());
    EXPECT_EQ(follower.transform().m11(), 1.0);
}

TEST(EditorView, ViewsLinkedBothWaysKeepEqualPixelSizes) {
    EditorView a;
    EditorView b;
    a.resize(view_width, view_height);
    // A different size from `a`, so that equal pixel sizes cannot come from equal windows.
    b.resize(300, 250);
    const int scales = qvx::qt::graphics::HorizontalScale | qvx::qt::graphics::VerticalScale;
    EditorView::linkViewSettingsBidirectionally(&a, &b, scales);
    for (EditorView* zoomed : {&a, &b, &a, &b, &b}) {
        turn_wheel(*zoomed, QPoint(40, 60), 120);
        EXPECT_NEAR(a.pixelSize().x(), b.pixelSize().x(), 1e-12);
        EXPECT_NEAR(a.pixelSize().y(), b.pixelSize().y(), 1e-12);
    }
    // Five zooms in total, whichever view was turned, give 1.15^-5, about 0.497. A zoom echoed
    // back between the two views would be applied more than once and miss this value.
    EXPECT_NEAR(a.pixelSize().x(), std::pow(1.15, -5), 1e-12);
}

TEST(EditorView, ADestroyedLinkedViewIsNeverCalled) {
    EditorView leader;
    auto follower = std::make_unique<EditorView>();
    follower->linkViewSettingsTo(&leader, qvx::qt::graphics::CenterX | qvx::qt::graphics::HorizontalScale);
    // The follower goes first while the leader lives on; the changes below would reach it through
    // any link left behind.
    follower.reset();
    leader.setCenter(QPointF(5, 5), true);
    turn_wheel(leader, QPoint(10, 10), 120);
    EXPECT_EQ(leader.zoomChanged.num_slots(), 0u);
    EXPECT_EQ(leader.centerChanged.num_slots(), 0u);
}

// Compares exactly. A position outside the image gives an invalid colour, which does not match.
bool is_colour(const QImage& image, int x, int y, QColor colour) {
    return image.pixelColor(x, y) == colour;
}

TEST(EditorView, CrossHairsAndTheDrawnCursorFollowThePointer) {
    const auto view = shown_view();
    view->setDrawCustomCursor(true);
    move_pointer(*view, QPoint(150, 120));
    // Read back from the cursor, so the checks use the pointer's actual place rather than the
    // requested one.
    const QPoint c = view->viewport()->mapFromGlobal(QCursor::pos());
    const QImage picture = view->viewport()->grab().toImage();
    EXPECT_TRUE(is_colour(picture, c.x(), c.y() - 15, Qt::black));
    EXPECT_TRUE(is_colour(picture, c.x() + 15, c.y(), Qt::black));
    // The arms leave a gap around the pointer: black 15 pixels away, but not at 3.
    EXPECT_FALSE(is_colour(picture, c.x(), c.y() - 3, Qt::black));
    int dotted = 0;
    // Rows 0 to 59 lie well above the pointer at about 120. Some but not all of them must be dark
    // grey, as the line is dotted.
    for (int y = 0; y < 60; ++y) {
        dotted += is_colour(picture, c.x(), y, Qt::darkGray) ? 1 : 0;
    }
    EXPECT_GT(dotted, 10);
    EXPECT_LT(dotted, 60);
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::BlankCursor);
}

TEST(EditorView, TheDrawnCursorShowsItsPartsInsideWhenThePointerIsOutside) {
    const auto view = shown_view();
    view->setDrawCustomCursor(true);
    view->setDrawCrossHairs(false);
    // Ten pixels left of the viewport. The arm on the right still reaches in: -10 + 15 is column
    // 5.
    QCursor::setPos(view->viewport()->mapToGlobal(QPoint(-10, 100)));
    QApplication::processEvents();
    const QPoint c = view->viewport()->mapFromGlobal(QCursor::pos());
    ASSERT_LT(c.x(), 0);
    const QImage picture = view->viewport()->grab().toImage();
    EXPECT_TRUE(is_colour(picture, c.x() + 15, c.y(), Qt::black));
}

TEST(EditorView, AnEmptyTitleDrawsNothing) {
    const auto view = shown_view();
    // Cross hairs would follow the pointer into the pictures; without them the three grabs differ
    // just by the title.
    view->setDrawCrossHairs(false);
    const QImage plain = view->viewport()->grab().toImage();
    view->setTitle(QStringLiteral("Ground plan"));
    const QImage titled = view->viewport()->grab().toImage();
    EXPECT_NE(plain, titled);
    view->setTitle(QString());
    EXPECT_EQ(view->viewport()->grab().toImage(), plain);
}

}  // namespace
