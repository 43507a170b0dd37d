/*
 * Shows a scene that can be panned with the right button and zoomed with the wheel, and paints a
 * title, rulers and pointer marks over it in view pixels. The centre is kept in a member beside
 * Qt's scroll position; code that moves one must bring the other into line. User-made changes are
 * announced through signals, and linked views answer them by copying scale or centre without
 * announcing anything themselves, which keeps mutual links from looping. Switches and title are
 * merely stored and read at the next event or repaint.
 */
#include "qvx/editors/editor_view.h"

#include <QCursor>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "editor2d/ruler.h"

namespace qvx::qt::graphics {
namespace {

// This is both the scene's rectangle and the measure for the zoom limit, so enlarging it lowers
// the largest scale allowed.
const QRectF scene_area(-200, -200, 600, 600);
constexpr double zoom_step = 1.15;
// The scroll bars count pixels in an int: a scene shown wider could no longer be scrolled to its every point.
constexpr double largest_scroll_range = std::numeric_limits<int>::max() / 2;
constexpr int ruler_tick_length = 8;
constexpr int minor_tick_length = 3;
const QPoint title_base_line(20, 30);
constexpr int cursor_arm_outer = 20;  // pixels from the pointer to the outer end of each arm
constexpr int cursor_arm_inner = 6;
constexpr int cursor_box_half = 4;

QPen thin_pen(const QColor& colour, Qt::PenStyle style) {
    return QPen(QBrush(colour, Qt::SolidPattern), 1, style, Qt::FlatCap, Qt::MiterJoin);
}

// The wheel's turn as one number: the larger of its two components, as a single-axis wheel reports it.
int wheel_delta(const QWheelEvent& event) {
    const QPoint angle = event.angleDelta();
    // Sizes are compared but the sign is kept: (-240, 120) gives -240. A tie goes to the vertical
    // turn.
    return std::abs(angle.x()) > std::abs(angle.y()) ? angle.x() : angle.y();
}

// Draws in view pixels between save and restore.
class PixelPainting {
  public:
    explicit PixelPainting(QPainter& painter) : painter_(painter) {
        painter_.save();
        // With the world matrix off, the view's zoom and scroll no longer apply, so coordinates
        // are viewport pixels and a pen of width 1 is one pixel wide.
        painter_.setWorldMatrixEnabled(false);
    }
    ~PixelPainting() { painter_.restore(); }
    // A copy would restore the painter a second time and undo a state saved by someone else.
    PixelPainting(const PixelPainting&) = delete;
    PixelPainting& operator=(const PixelPainting&) = delete;

  private:
    QPainter& painter_;
};

void draw_ruler(const QGraphicsView& view, QPainter& painter, Qt::Orientation orientation) {
    // The marks come back in viewport pixels, which is why they can be drawn with the world matrix
    // off. The painter's own metrics are passed so that the label boxes fit the font used below.
    const detail::RulerMarks marks = detail::ruler_marks(view, orientation, painter.fontMetrics());
    const PixelPainting pixels(painter);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(thin_pen(Qt::black, Qt::SolidLine));
    const bool horizontal = orientation == Qt::Horizontal;
    // Ticks grow inwards from the view's edge: downwards from the top, rightwards from the left.
    const auto into_view = [horizontal](const QPoint& at, int length) {
        return horizontal ? QPoint(at.x(), at.y() + length) : QPoint(at.x() + length, at.y());
    };
    for (const detail::MajorMark& mark : marks.major) {
        painter.drawLine(mark.at, into_view(mark.at, ruler_tick_length));
        painter.drawText(mark.label_box, Qt::AlignCenter, mark.label);
    }
    // The minor marks include the ends of each major interval; there the short line falls on the
    // longer one already drawn.
    for (const QPoint& at : marks.minor) {
        painter.drawLine(at, into_view(at, minor_tick_length));
    }
}

}  // namespace

GraphicsScene::~GraphicsScene() = default;

EditorView::EditorView() : QGraphicsView(static_cast<QWidget*>(nullptr)) {
    // The view is the scene's parent and so deletes it.
    auto* scene = new GraphicsScene(this);
    scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    scene->setSceneRect(scene_area);
    centerOn(currentCenter);
    centerChanged(currentCenter);
    setScene(scene);
    setCacheMode(QGraphicsView::CacheNone);
    // Title, rulers and pointer marks stay put while the scene scrolls beneath them, and the
    // background gradient spans the repainted area. Partial updates would leave smeared marks and
    // a broken gradient.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setRenderHint(QPainter::Antialiasing, true);
    setDragMode(QGraphicsView::RubberBandDrag);
    // Hiding the bars does not disable them: panBy still scrolls through their values.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAttribute(Qt::WA_MouseTracking, true);
}

EditorView::~EditorView() = default;

void EditorView::setTitle(const QString& text) {
    title = text;
}

void EditorView::setRulers(bool left, bool top) {
    leftRuler = left;
    topRuler = top;
}

void EditorView::setDrawCrossHairs(bool on) {
    drawCrossHairs = on;
}
void EditorView::setDrawCustomCursor(bool on) {
    drawCustomCursor = on;
}
void EditorView::setPanningEnabled(bool on) {
    panningEnabled = on;
}
void EditorView::setZoomingEnabled(bool on) {
    zoomingEnabled = on;
}

// Passing false for notify moves this view without telling the views linked to it.
void EditorView::setCenter(const QPointF& point, bool notify) {
    currentCenter = point;
    centerOn(currentCenter);
    if (notify) {
        centerChanged(currentCenter);
    }
}

const QPointF& EditorView::getCenter() const {
    return currentCenter;
}

QPointF EditorView::pixelSize() const {
    // The components are signed: an axis that is flipped gives a negative length.
    return mapToScene(QPoint(1, 1)) - mapToScene(QPoint(0, 0));
}

void EditorView::scaleBy(double factor) {
    scale(factor, factor);
}

void EditorView::acquireViewSettingsFrom(EditorView* other, int flags) {
    const QPointF theirs = other->pixelSize();
    const QPointF ours = pixelSize();
    // The ratio brings this view to the other's scale. If one pixel covers 1 unit here and 0.5
    // there, the factor is 2, after which a pixel covers 0.5 here too. Repeating the call gives a
    // factor of 1.
    const double sx = (flags & HorizontalScale) ? ours.x() / theirs.x() : 1.0;
    const double sy = (flags & VerticalScale) ? ours.y() / theirs.y() : 1.0;
    scale(sx, sy);
    QPointF center = currentCenter;
    if (flags & CenterX) {
        center.setX(other->getCenter().x());
    }
    if (flags & CenterY) {
        center.setY(other->getCenter().y());
    }
    // Neither centerChanged nor zoomChanged is raised here. Two views linked both ways would
    // otherwise keep calling each other.
    currentCenter = center;
    centerOn(currentCenter);
    invalidateVisibleBackground();
}

void EditorView::linkViewSettingsTo(EditorView* other, int flags) {
    using Zoomed = decltype(other->zoomChanged)::slot_type;
    using Moved = decltype(other->centerChanged)::slot_type;
    // The connections live in the other view's signals and may outlast this view. Tracking its
    // lifetime lets the signal drop a slot once this view is gone; the other view needs no
    // tracking, as its signals die with it.
    const std::weak_ptr<int> alive = lifetime;
    other->zoomChanged.connect(
        Zoomed([this, other, flags] { acquireViewSettingsFrom(other, flags); }).track_foreign(alive));
    other->centerChanged.connect(
        Moved([this, other, flags](const QPointF&) { acquireViewSettingsFrom(other, flags); }).track_foreign(alive));
}

void EditorView::linkViewSettingsBidirectionally(EditorView* a, EditorView* b, int flags) {
    a->linkViewSettingsTo(b, flags);
    b->linkViewSettingsTo(a, flags);
}

QRectF EditorView::visibleSceneRect() const {
    // The mapped viewport is a polygon, so under a rotation the bounding rectangle covers more
    // than what is seen.
    return mapToScene(viewport()->rect()).boundingRect();
}

void EditorView::invalidateVisibleBackground() {
    scene()->invalidate(visibleSceneRect(), QGraphicsScene::BackgroundLayer);
}

void EditorView::mousePressEvent(QMouseEvent* event) {
    // The right button is kept from the base class while panning is enabled, so items get no right
    // press then.
    if (panningEnabled && event->button() == Qt::RightButton) {
        panning = true;
        lastPanPosition = event->pos();
        viewport()->setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    QGraphicsView::mousePressEvent(event);
}

void EditorView::mouseReleaseEvent(QMouseEvent* event) {
    if (panning && event->button() == Qt::RightButton) {
        panning = false;
        // The saved shape comes from enterEvent; with the custom cursor on, the system one has to
        // stay blank. The end of a pan returns early and does not raise mouseReleased.
        viewport()->setCursor(drawCustomCursor ? Qt::BlankCursor : savedCursorShape);
        event->accept();
        return;
    }
    QGraphicsView::mouseReleaseEvent(event);
    mouseReleased(event);
}

void EditorView::panBy(const QPoint& position) {
    // Old minus new makes the scene follow the pointer: dragging 5 pixels to the right lowers the
    // scroll value by 5.
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + lastPanPosition.x() - position.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() + lastPanPosition.y() - position.y());
    // The centre is read back from the view rather than computed, since the scroll bars stop at
    // their ends and may have moved less than asked.
    currentCenter = visibleSceneRect().center();
    centerChanged(currentCenter);
    lastPanPosition = position;
    invalidateVisibleBackground();
}

void EditorView::mouseMoveEvent(QMouseEvent* event) {
    if (mouseInside && panning) {
        panBy(event->pos());
        event->accept();
    } else {
        if (drawCustomCursor || drawCrossHairs) {
            // A null rectangle stands for the whole scene. The marks follow the pointer and have
            // to be redrawn on every move.
            scene()->invalidate(QRectF(), QGraphicsScene::AllLayers);
        }
        QGraphicsView::mouseMoveEvent(event);
    }
    mouseMoved(event);
}

void EditorView::wheelEvent(QWheelEvent* event) {
    if (!zoomingEnabled) {
        return;
    }
    const QPoint position = event->position().toPoint();
    const QPointF before = mapToScene(position);
    // Both values must be taken before scaling, as they are what a refused zoom goes back to.
    const QTransform kept = transform();
    const QPointF kept_center = currentCenter;
    scaleBy(wheel_delta(*event) > 0 ? zoom_step : 1 / zoom_step);
    const QPointF after = mapToScene(position);
    // Shifts the centre so that the scene point under the pointer stays there. With centre 0,
    // scale 1 and the pointer 100 pixels to the right, that pixel shows 100 before and about 86.96
    // after a step of 1.15; moving the centre by 13.04 puts 100 back under it.
    currentCenter += before - after;
    centerOn(currentCenter);
    if (!canMapItsPixels()) {
        // Far out the transform reads as singular and maps every pixel to one point; far in the scroll bars
        // can no longer reach the scene's point. The zoom stops where the view still shows what it says.
        setTransform(kept);
        currentCenter = kept_center;
        centerOn(currentCenter);
        return;
    }
    // Listeners are told after the zoom has been accepted, so a linked view does not copy a state
    // that is then undone.
    centerChanged(currentCenter);
    zoomChanged();
}

bool EditorView::canMapItsPixels() const {
    const QTransform& now = transform();
    if (!now.isInvertible() || !std::isfinite(now.m11()) || !std::isfinite(now.m22())) {
        return false;
    }
    const QRectF shown = now.mapRect(scene_area);
    // With a scene 600 units wide and a limit of 1073741823 pixels, the scale has to stay below
    // about 1.79 million.
    return shown.width() < largest_scroll_range && shown.height() < largest_scroll_range;
}

void EditorView::enterEvent(QEvent* event) {
    QGraphicsView::enterEvent(event);
    mouseInside = true;
    scene()->invalidate(QRectF(), QGraphicsScene::AllLayers);
    // The shape must be read before it is blanked, or leaveEvent would restore a blank cursor.
    savedCursorShape = viewport()->cursor().shape();
    if (drawCustomCursor) {
        viewport()->setCursor(Qt::BlankCursor);
    }
}

void EditorView::leaveEvent(QEvent* event) {
    QGraphicsView::leaveEvent(event);
    mouseInside = false;
    scene()->invalidate(QRectF(), QGraphicsScene::AllLayers);
    viewport()->setCursor(savedCursorShape);
}

void EditorView::resizeEvent(QResizeEvent* event) {
    if (zoomingEnabled) {
        const QPointF kept = currentCenter;
        QGraphicsView::resizeEvent(event);
        currentCenter = kept;
        // Resizing can shift what lies in the middle of the viewport, so the remembered centre is
        // applied again. With zooming off, the base class's placement stands.
        centerOn(currentCenter);
        centerChanged(currentCenter);
    } else {
        QGraphicsView::resizeEvent(event);
    }
    // Raised last, so that listeners find the new size and centre in place.
    resized();
}

void EditorView::drawBackground(QPainter* painter, const QRectF& rect) {
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, Qt::lightGray);
    painter->fillRect(rect, gradient);
    painter->setBrush(Qt::NoBrush);
}

void EditorView::drawPointerMarks(QPainter& painter) const {
    // The global pointer position is used because a paint event carries none; the result is in
    // viewport pixels, hence the pixel painting below.
    const QPoint c = viewport()->mapFromGlobal(QCursor::pos());
    if (drawCrossHairs && mouseInside) {
        const PixelPainting pixels(painter);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(thin_pen(Qt::darkGray, Qt::DotLine));
        const QRectF area(viewport()->rect());
        painter.drawLine(QPointF(c.x(), area.top()), QPointF(c.x(), area.bottom()));
        painter.drawLine(QPointF(area.left(), c.y()), QPointF(area.right(), c.y()));
    }
    // Drawn wherever the pointer is, so that only the parts inside the view show.
    if (drawCustomCursor) {
        const PixelPainting pixels(painter);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(thin_pen(Qt::black, Qt::SolidLine));
        painter.drawLine(c.x(), c.y() - cursor_arm_outer, c.x(), c.y() - cursor_arm_inner);
        painter.drawLine(c.x(), c.y() + cursor_arm_outer, c.x(), c.y() + cursor_arm_inner);
        painter.drawLine(c.x() - cursor_arm_outer, c.y(), c.x() - cursor_arm_inner, c.y());
        painter.drawLine(c.x() + cursor_arm_outer, c.y(), c.x() + cursor_arm_inner, c.y());
        painter.drawRect(QRectF(QPointF(c.x() - cursor_box_half, c.y() - cursor_box_half),
                                QPointF(c.x() + cursor_box_half, c.y() + cursor_box_half)));
    }
}

void EditorView::drawForeground(QPainter* painter, const QRectF& rect) {
    QGraphicsView::drawForeground(painter, rect);
    drawPointerMarks(*painter);
    if (!title.isEmpty()) {
        const PixelPainting pixels(*painter);
        painter->setPen(thin_pen(Qt::black, Qt::SolidLine));
        // The point is the left end of the text's baseline, so the letters stand above it.
        painter->drawText(title_base_line, title);
    }
    if (topRuler) {
        draw_ruler(*this, *painter, Qt::Horizontal);
    }
    if (leftRuler) {
        draw_ruler(*this, *painter, Qt::Vertical);
    }
}

}  // namespace qvx::qt::graphics
