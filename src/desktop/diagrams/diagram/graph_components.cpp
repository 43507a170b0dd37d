/*
 * Draws a graph's curve in two styles, split where it passes its base axis, and draws single
 * markers. Points are read from the value source and mapped to the device when drawing or when a
 * box is asked for.
 */
#include "diagram/graph_components.h"

#include "qvx/g/base_draw.h"
#include "qvx/geo/classes/curves2d.h"

namespace qvx::diagram::draw {

Graph::Graph(QSharedPointer<CoordinateProvider> provider, QSharedPointer<IValueSource> source,
             QWeakPointer<Axis> baseAxis)
    : ValueBasedComponent(std::move(provider)), source_(std::move(source)), baseAxis_(std::move(baseAxis))
{
}

std::vector<Point> Graph::devicePoints() const
{
    std::vector<Point> points;
    const auto values = source_->values();
    for (const ValuePoint& v : *values)
        points.push_back(map(v));
    return points;
}

namespace {

void drawParts(CQvxBaseDraw* target, const DrawStyle& style, const std::vector<std::vector<Point>>& parts)
{
    // Checked before the scope opens, so an undrawn style leaves the target's attributes
    // untouched.
    if (!style.drawn)
        return;
    StyleScope scope(target, style);
    for (const auto& part : parts)
        drawPolyline(target, part);
}

}  // namespace

void Graph::drawComponent(CQvxBaseDraw* target)
{
    const std::vector<Point> points = devicePoints();
    if (points.size() < 2)
        return;
    // The strong reference holds the axis for the rest of the call. If the axis is already gone
    // there is no base line, and the curve is not drawn.
    const QSharedPointer<Axis> axis = baseAxis_.toStrongRef();
    if (!axis)
        return;
    const auto [s, e] = axis->endPoints();
    const auto base = qvx::geo::Line2d::create({s.x, s.y}, {e.x, e.y});
    std::vector<SplitPart> parts = splitAtBase(points, *base);
    if (!parts.empty()) {
        // The split adds a point on the base level at both ends; the parts follow the curve only.
        parts.front().points.erase(parts.front().points.begin());
        // With a single part, both removals hit the same one: five points become three.
        parts.back().points.pop_back();
    }
    std::vector<std::vector<Point>> above;
    std::vector<std::vector<Point>> below;
    // Parts lying on the base line go with those above and take the positive style. Their points
    // are moved out, so the parts are used up here.
    for (SplitPart& part : parts)
        (part.side == SplitPart::Below ? below : above).push_back(std::move(part.points));
    drawParts(target, positiveStyle_, above);
    drawParts(target, negativeStyle_, below);
}

ValueBox Graph::componentBox(CQvxBaseDraw*)
{
    ValuePoint min;
    ValuePoint max;
    source_->valueRange(min, max);
    // fromPoints sorts the corners, so a mapping that reverses an axis still gives an ordered box:
    // a minimum at x = 80 and a maximum at x = 20 give 20 to 80.
    return ValueBox::fromPoints(map(min), map(max));
}

SingleMarker::SingleMarker(QSharedPointer<CoordinateProvider> provider, const ValuePoint& point)
    : ValueBasedComponent(std::move(provider)), point_(point)
{
}

void SingleMarker::prepareAttributes(CQvxBaseDraw* target)
{
    target->setLineColor(colour_);
    target->setLineType(1);
    target->setMarkerColor(colour_);
    target->setMarkerType(markerType_);
    target->setMarkerHeight(size_);
}

void SingleMarker::drawComponent(CQvxBaseDraw* target)
{
    QVX_Point3d p = toPoint3d(map(point_));
    target->Marker(1, &p);
}

ValueBox SingleMarker::componentBox(CQvxBaseDraw*) { return markerBox(map(point_), size_); }

// The box is centred on the point: size 2 at (10, 5) gives x from 9 to 11 and y from 4 to 6.
ValueBox markerBox(const Point& p, float size)
{
    return {p.x - size / 2, p.y - size / 2, p.x + size / 2, p.y + size / 2};
}

}  // namespace qvx::diagram::draw
