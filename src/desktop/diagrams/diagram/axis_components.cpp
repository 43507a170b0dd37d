/*
 * Works out where axis arrows, grid lines and tick marks lie in device coordinates, then draws
 * them or gives their boxes. No end point is stored: drawing and box calls derive it afresh from
 * the values, so the two agree. A tick takes its base point from its axis, so the axis's crossing
 * has to be set before the tick is placed or measured.
 */
#include "diagram/axis_components.h"

#include <cmath>

#include "qvx/g/arrow.h"
#include "qvx/g/base_draw.h"

namespace qvx::diagram::draw {

namespace {

constexpr double quarter_turn = 1.5707963267948966;

qvx::geo::Vector2d unitFrom(const Point& a, const Point& b) { return (b - a).normal(); }

}  // namespace

qvx::geo::Vector2d towardSide(const qvx::geo::Vector2d& v, int side)
{
    if (side == LeftOfAxis)
        return v.rotated(quarter_turn);
    if (side == RightOfAxis)
        return v.rotated(-quarter_turn);
    return v;
}

Axis::Axis(QSharedPointer<CoordinateProvider> provider, int orientation, float startValue, float endValue)
    : PartialValueComponent(std::move(provider), orientation), startValue_(startValue), endValue_(endValue)
{
}

void Axis::setCrossing(float value, int unit)
{
    crossValue_ = value;
    crossUnit_ = unit;
}

void Axis::setArrowHead(float length, float ratio)
{
    // With its sign kept, a negative length would pull the arrow's end back before the last value
    // in `endPoints`.
    arrowHeadLength_ = std::fabs(length);
    arrowHeadRatio_ = std::fabs(ratio);
}

Point Axis::pointAt(float value) const
{
    // The crossing fills the coordinate the axis does not run along, each value paired with its
    // own unit.
    if (orientation() == 0)
        return map({value, crossValue_, unit(), crossUnit_});
    return map({crossValue_, value, crossUnit_, unit()});
}

std::pair<Point, Point> Axis::endPoints() const
{
    Point a = pointAt(startValue_);
    Point b = pointAt(endValue_);
    // Both ends map to one point here, which gives no direction for the head, so the plot area's
    // edges supply the extent.
    if (singleValue(startValue_, endValue_)) {
        const ValueBox box = provider()->deviceBox();
        if (orientation() == 0) {
            a = {box.minX, a.y};
            b = {box.maxX, a.y};
        } else {
            a = {a.x, box.minY};
            b = {a.x, box.maxY};
        }
    }
    // A head of 10 on a shaft from x = 20 to 120 ends at 130, so a tick at the last value is not
    // under the head.
    return {a, b + unitFrom(a, b) * arrowHeadLength_};
}

void Axis::drawComponent(CQvxBaseDraw* target)
{
    target->setFillareaStyle(1);
    target->setLineType(1);
    const auto [start, end] = endPoints();
    QVX_G_Arrow::draw(target, toPoint3d(end), toPoint3d(start), arrowHeadLength_, arrowHeadRatio_,
                      QVX_G_Arrow::Filled, QVX_G_Arrow::SymbolOrFlatInPlane, "", QVX_G_Arrow::Middle,
                      QVX_G_Arrow::AlongArrow, QVX_Trans{});
}

ValueBox Axis::componentBox(CQvxBaseDraw*)
{
    const auto [s, e] = endPoints();
    // Half the head's width to either side: length 10 and ratio 1 give 5, so a horizontal axis at
    // y = 50 gets a box from 45 to 55.
    const qvx::geo::Vector2d n = unitFrom(s, e).rotated(quarter_turn) * (arrowHeadLength_ * arrowHeadRatio_ / 2);
    return ValueBox::fromPoints(s - n, e + n);
}

GridLine::GridLine(QSharedPointer<CoordinateProvider> provider, int orientation, float value)
    : PartialValueComponent(std::move(provider), orientation), value_(value)
{
}

std::pair<Point, Point> GridLine::endPoints() const { return {pointAtMin(value_), pointAtMax(value_)}; }

void GridLine::drawComponent(CQvxBaseDraw* target)
{
    const auto [a, b] = endPoints();
    drawLine(target, a, b);
}

ValueBox GridLine::componentBox(CQvxBaseDraw*)
{
    const auto [a, b] = endPoints();
    return boxOfLine(a, b);
}

Tick::Tick(const QSharedPointer<Axis>& axis, float value, bool withText, int side)
    : PartialValueComponent(axis->provider(), axis->orientation()),
      axis_(axis),
      value_(value),
      side_(side),
      withText_(withText)
{
}

// A negative length would flip the mark to the other side; not a number also becomes 0, as
// `std::max` then returns its first argument.
void Tick::setLength(float length) { length_ = std::max(0.0f, length); }

Point Tick::basePoint() const
{
    const QSharedPointer<Axis> axis = axis_.toStrongRef();
    // The default point is no real position, so drawing and measuring test `hasAxis` first.
    return axis ? axis->pointAt(value_) : Point{};
}

std::pair<Point, Point> Tick::points() const
{
    const Point base = basePoint();
    return {base, base + towardSide(direction(), side_) * length_};
}

void Tick::drawComponent(CQvxBaseDraw* target)
{
    if (!hasAxis())
        return;
    const auto [a, b] = points();
    drawLine(target, a, b);
}

ValueBox Tick::componentBox(CQvxBaseDraw*)
{
    if (!hasAxis())
        return {};
    const auto [a, b] = points();
    return boxOfLine(a, b);
}

}  // namespace qvx::diagram::draw
