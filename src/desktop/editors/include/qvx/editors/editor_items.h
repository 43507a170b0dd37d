#pragma once
// The movable, selectable items of the 2D editors and their round grips. They change nothing but their own
// position and look; what a move means is up to the code connected to `positionChanged`.

#include <QGraphicsItem>
#include <boost/signals2/signal.hpp>

namespace qvx::qt::ed2d {

/// A movable, selectable item drawn as a 10-pixel square: red when selected, yellow while the pointer is
/// over it, else blue.
struct EditorItem : QGraphicsItem {
    /// Emitted after every change of the item's position, by a drag or by code, before the base item's
    /// own change handling.
    boost::signals2::signal<void()> positionChanged;

    /// Movable, selectable, sending geometry changes and accepting hover events.
    explicit EditorItem(QGraphicsItem* parent = nullptr);
    ~EditorItem() override;

    /// Whether the pointer is over the item; only a selectable item ever reports true.
    bool hovering() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

  protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

  private:
    bool hovered = false;
};

/// A round handle of constant screen size: `gripSize` pixels across at any zoom, 1.3 times that while the
/// pointer is over it or while `highlighted` is set. Shaded red, lighter when selected.
struct GripItem : EditorItem {
    /// The side of the grip's bounding square, in device pixels.
    double gripSize = 8;
    /// Draws the grip enlarged like a hovered one; set by the editor that owns the grip.
    bool highlighted = false;

    /// A grip that ignores the view's transformations, at z value 0.
    explicit GripItem(QGraphicsItem* parent = nullptr);
    ~GripItem() override;

    /// The square of side `gripSize` centred on the item's origin; it does not grow with the enlargement.
    QRectF boundingRect() const override;
    /// Paints the grip; a grip whose transformations are not ignored reports an assertion and is still drawn.
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};

}  // namespace qvx::qt::ed2d
