#pragma once
// The drawing surface of the 2D editors: a graphics view over a scene of its own, panned with the right
// mouse button and zoomed with the wheel about the pointer, with cross hairs, a drawn cursor, a title and
// rulers painted over the scene in view pixels.

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPointF>
#include <QString>
#include <boost/signals2/signal.hpp>
#include <memory>

class QMouseEvent;

namespace qvx::qt::graphics {

/// The scene of an editor view. Only `EditorView` creates one; the view owns it and its items.
struct GraphicsScene : QGraphicsScene {
    using QGraphicsScene::QGraphicsScene;
    ~GraphicsScene() override;
};

/// What `EditorView::acquireViewSettingsFrom` and the links take over from the other view, combined by OR.
enum ViewSettings : int {
    CenterX = 1,          ///< the x coordinate of the centre
    CenterY = 2,          ///< the y coordinate of the centre
    HorizontalScale = 4,  ///< the scene length of one pixel in x
    VerticalScale = 8,    ///< the scene length of one pixel in y
};

/// A graphics view for editing 2D items. It notifies through the public signals below; it has no Qt
/// signals. The scene rectangle is (-200, -200) to (400, 400), the first centre (50, 0).
/// The setters only store their value: a change shows at the next repaint.
class EditorView : public QGraphicsView {
  public:
    /// A mouse button was released, and the release did not end a pan.
    boost::signals2::signal<void(QMouseEvent*)> mouseReleased;
    /// The pointer moved over the view (every move event, panning or not).
    boost::signals2::signal<void(QMouseEvent*)> mouseMoved;
    /// The view set its centre, in scene coordinates.
    boost::signals2::signal<void(const QPointF&)> centerChanged;
    /// A wheel zoom step was applied (after `centerChanged`).
    boost::signals2::signal<void()> zoomChanged;
    /// The view was resized.
    boost::signals2::signal<void()> resized;

    /// A view without parent, with its own scene; announces its first centre through `centerChanged`
    /// before any slot can be connected, so nothing hears it.
    EditorView();
    ~EditorView() override;

    /// The text drawn at the top left (base line at pixel (20, 30)); an empty title draws nothing.
    void setTitle(const QString& title);
    /// Whether to draw the ruler along the left edge (labels scene y) and along the top edge (scene x).
    void setRulers(bool left, bool top);
    /// Dotted cross hairs through the pointer while it is inside the view (on by default).
    void setDrawCrossHairs(bool on);
    /// Hides the system pointer over the view and draws a cursor of its own (off by default).
    void setDrawCustomCursor(bool on);
    /// Whether the right mouse button pans (on by default).
    void setPanningEnabled(bool on);
    /// Whether the wheel zooms; also keeps the centre across resizes (on by default).
    void setZoomingEnabled(bool on);

    /// Keeps `point` in the middle of the view; emits `centerChanged` with it when `notify` is true.
    void setCenter(const QPointF& point, bool notify);
    /// The centre that the view keeps, as last set; scrolling that the base view does by itself (rubber-band
    /// auto-scrolling, `ensureVisible`) does not change it.
    const QPointF& getCenter() const;
    /// The scene extent of one pixel, in x and in y (negative along a flipped axis).
    QPointF pixelSize() const;

    /// Takes over the other view's scale and centre as the `ViewSettings` bits in `flags` say, so that one
    /// pixel covers the same scene length in the chosen directions. Emits nothing.
    void acquireViewSettingsFrom(EditorView* other, int flags);
    /// From now on acquires the other view's settings (`flags` as above) whenever it zooms or its centre
    /// changes. Every call adds another link. A link ends when this view is destroyed.
    void linkViewSettingsTo(EditorView* other, int flags);
    /// Links `a` to `b`, then `b` to `a`, with the same flags.
    static void linkViewSettingsBidirectionally(EditorView* a, EditorView* b, int flags);

  protected:
    /// Scales the view by `factor` in x and y; emits nothing and keeps the stored centre.
    void scaleBy(double factor);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;

  private:
    QRectF visibleSceneRect() const;
    void invalidateVisibleBackground();
    void panBy(const QPoint& position);
    /// Whether the view's pixels still map to the scene and back: not so where the zoom has gone beyond what the
    /// transform or the scroll bars hold.
    bool canMapItsPixels() const;
    void drawPointerMarks(QPainter& painter) const;

    QString title;
    bool leftRuler = false;
    bool topRuler = false;
    // The pointer shape before the first enter event is the arrow, so a pan that ends before the pointer
    // ever entered restores the ordinary pointer.
    Qt::CursorShape savedCursorShape = Qt::ArrowCursor;
    bool drawCrossHairs = true;
    bool drawCustomCursor = false;
    bool mouseInside = false;
    bool zoomingEnabled = true;
    bool panningEnabled = true;
    bool panning = false;
    QPoint lastPanPosition{0, 0};
    QPointF currentCenter{50, 0};
    // Links made by other views to this one hold a weak reference to it: once it is gone they are never run.
    std::shared_ptr<int> lifetime = std::make_shared<int>(0);
};

}  // namespace qvx::qt::graphics
