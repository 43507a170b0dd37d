/*
 * Draws the movable, selectable handles of a graphics scene: a plain square and, derived from it,
 * a shaded round grip that keeps its size on screen. The base class tracks hovering and reports
 * moves, and the grip reuses both while replacing the shape and the flags. Painting reads the
 * selection and hover state afresh, so a change of hovering has to request a repaint itself.
 */
#include "qvx/editors/editor_items.h"

#include <QBrush>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

#include "support/assertion.h"

namespace qvx::qt::ed2d {
namespace {

constexpr const char* kGripSource = "qt/editor2d/grip_item";
constexpr double item_side = 10;
constexpr double enlargement = 1.3;
// Lightness factors of the grip's shading, from its top to its bottom.
constexpr double selected_light = 1.9;
constexpr double selected_dark = 1.2;
constexpr double unselected_dark = 0.5;

QColor with_lightness(const QColor& colour, double factor) {
    qreal hue = 0, saturation = 0, lightness = 0, alpha = 0;
    colour.getHslF(&hue, &saturation, &lightness, &alpha);
    // The product is capped because fromHslF accepts lightness up to 1. The pure red used here has
    // 0.5, so the factor 1.9 gives 0.95, 1.2 gives 0.6 and 0.5 gives 0.25.
    return QColor::fromHslF(hue, saturation, std::min(1.0, lightness * factor), alpha);
}

QLinearGradient grip_shading(const QRectF& r, bool selected) {
    const QColor base(255, 0, 0, 255);
    const QColor light = selected ? with_lightness(base, selected_light) : base;
    const QColor dark = with_lightness(base, selected ? selected_dark : unselected_dark);
    QLinearGradient gradient(QPointF(r.left() + r.width() / 2, r.top()), QPointF(r.left() + r.width() / 2, r.bottom()));
    gradient.setColorAt(0, light);
    // Repeating the light colour at the middle keeps the upper half flat; the fade to dark fills
    // the lower half.
    gradient.setColorAt(0.5, light);
    gradient.setColorAt(1, dark);
    return gradient;
}

}  // namespace

EditorItem::EditorItem(QGraphicsItem* parent) : QGraphicsItem(parent) {
    // Without ItemSendsGeometryChanges Qt would not tell itemChange about moves, and
    // positionChanged would stay silent.
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
}

EditorItem::~EditorItem() = default;

bool EditorItem::hovering() const {
    return hovered;
}

QRectF EditorItem::boundingRect() const {
    return QRectF(0, 0, item_side, item_side);
}

void EditorItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    // Selection takes precedence over hovering.
    const Qt::GlobalColor colour = isSelected() ? Qt::red : hovered ? Qt::yellow : Qt::blue;
    painter->setBrush(QBrush(colour, Qt::SolidPattern));
    painter->drawRect(QRect(0, 0, static_cast<int>(item_side), static_cast<int>(item_side)));
}

void EditorItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event) {
    // An item that cannot be selected does not light up. Leaving has no such condition, so the
    // mark is cleared even if the flag was removed meanwhile.
    if ((flags() & ItemIsSelectable) && !hovered) {
        hovered = true;
        update();
    }
    QGraphicsItem::hoverEnterEvent(event);
}

void EditorItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* event) {
    if (hovered) {
        hovered = false;
        update();
    }
    QGraphicsItem::hoverLeaveEvent(event);
}

QVariant EditorItem::itemChange(GraphicsItemChange change, const QVariant& value) {
    // This change arrives after the move, when pos() already gives the new place.
    if (change == ItemPositionHasChanged) {
        positionChanged();
    }
    return QGraphicsItem::itemChange(change, value);
}

GripItem::GripItem(QGraphicsItem* parent) : EditorItem(parent) {
    // setFlags replaces the whole set, so the base class's flags are repeated here. The added one
    // keeps the grip the same size at any zoom.
    setFlags(ItemIsSelectable | ItemIsMovable | ItemSendsGeometryChanges | ItemIgnoresTransformations);
    setZValue(0);
}

GripItem::~GripItem() = default;

QRectF GripItem::boundingRect() const {
    // Centred on the origin, unlike the base's square, so the item's position is the grip's middle
    // and the scaling in paint leaves that middle in place.
    return QRectF(-gripSize / 2, -gripSize / 2, gripSize, gripSize);
}

void GripItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if ((flags() & ItemIgnoresTransformations) != ItemIgnoresTransformations) {
        QVX_EDITORS_ASSERT("(flags() & ItemIgnoresTransformations) == ItemIgnoresTransformations", kGripSource, 37);
    }
    painter->setRenderHint(QPainter::Antialiasing, false);
    const QRectF r = boundingRect();
    painter->setBrush(grip_shading(r, isSelected()));
    if (highlighted || hovering()) {
        painter->scale(enlargement, enlargement);
    }
    painter->drawEllipse(r);
    painter->setPen(QPen(QBrush(Qt::black, Qt::SolidPattern), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter->drawEllipse(r);
}

}  // namespace qvx::qt::ed2d
