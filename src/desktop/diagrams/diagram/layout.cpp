/*
 * Turns the diagram's data into a tree of drawable components and a coordinate provider that maps
 * values to the device. The legend row comes first and takes its room from the bottom of the
 * rectangle; the value range and what is left of the rectangle then set up the provider. The axes
 * are built and measured on that larger area, the provider's box is shrunk by what they need
 * beyond it, and the grid lines and graphs follow. The components share the one provider, so the
 * later change of its box reaches the axes already built.
 */
#include "diagram/layout.h"

#include <algorithm>
#include <cmath>

#include "diagram/axis_builder.h"
#include "diagram/graph_builder.h"
#include "diagram/legend_row.h"

namespace qvx::diagram::draw {

namespace {

// A bound at or beyond unset_bound in either direction counts as unset, so one test serves minima
// and maxima alike.
bool isUnset(float v) { return atLeast(-unset_bound, v) || atLeast(v, unset_bound); }

// An unset bound gives way to the other one, where a plain minimum could pick the marker value
// itself. With both unset the answer is still unset.
float lower(float a, float b)
{
    if (isUnset(a))
        return b;
    return isUnset(b) ? a : std::min(a, b);
}

float upper(float a, float b)
{
    if (isUnset(a))
        return b;
    return isUnset(b) ? a : std::max(a, b);
}

bool overhangs(const Overhang& o)
{
    return !nearlyEqual(o.left, 0) || !nearlyEqual(o.right, 0) || !nearlyEqual(o.top, 0) ||
           !nearlyEqual(o.bottom, 0);
}

/// The grey of grid lines.
DrawStyle gridStyle()
{
    DrawStyle style;
    // The index -1 goes with a colour given by its red, green and blue parts.
    style.colorIndex = -1;
    style.red = style.green = style.blue = 0.8f;
    return style;
}

template <class Component>
Component* findChild(const Diagram& root, int orientation)
{
    // The pointer handed back is borrowed: the root's child list owns the component, so it must
    // not outlive the root or be deleted.
    const auto children = root.children();
    for (const auto& child : children)
        if (auto* found = dynamic_cast<Component*>(child.data()); found && found->orientation() == orientation)
            return found;
    return nullptr;
}

}  // namespace

GridLine* findGridLine(const Diagram& root, int orientation) { return findChild<GridLine>(root, orientation); }

Axis* findAxis(const Diagram& root, int orientation) { return findChild<Axis>(root, orientation); }

DiagramLayout::DiagramLayout(QVX_G_DiagramImp& diagram, CQvxBaseDraw* target) : diagram_(diagram), target_(target)
{
    // The height is written into the diagram's own data, so a later layout of the same diagram
    // finds it set and keeps it, even when the axes' text heights have changed since.
    if (diagram_.textHeight < 0)
        diagram_.textHeight = std::max(diagram_.xAxis.getTextHeight(), diagram_.yAxis.getTextHeight());
}

// The axes' own ranges and the grid values can widen the data range but not cut it. Data from 2 to
// 8 with an axis minimum of 0, no axis maximum and a grid value at 10 gives 0 to 10; an axis
// minimum of 3 would leave the 2.
void DiagramLayout::valueRange(ValuePoint& m, ValuePoint& M) const
{
    std::tie(m, M) = diagram_.dataRange();
    const QVX_G_AxisImp& x = *diagram_.xAxis.imp();
    const QVX_G_AxisImp& y = *diagram_.yAxis.imp();
    m.x = lower(m.x, x.minValue);
    m.y = lower(m.y, y.minValue);
    M.x = upper(M.x, x.maxValue);
    M.y = upper(M.y, y.maxValue);
    for (const float g : diagram_.xGridValues) {
        m.x = lower(m.x, g);
        M.x = upper(M.x, g);
    }
    for (const float g : diagram_.yGridValues) {
        m.y = lower(m.y, g);
        M.y = upper(M.y, g);
    }
    // A range with one known bound collapses onto that bound instead of reaching out to the marker
    // value. With neither known, both end up equal and still unset.
    if (isUnset(m.x))
        m.x = M.x;
    if (isUnset(m.y))
        m.y = M.y;
    if (isUnset(M.x))
        M.x = m.x;
    if (isUnset(M.y))
        M.y = m.y;
}

ValueBox DiagramLayout::addLegends(Diagram& root, const ValueBox& r) const
{
    ValueBox legends;
    if (diagram_.legendMode == 0)
        return legends;
    LegendList first;
    LegendList second;
    LegendRow(diagram_, target_).layoutLegends({r.minX, r.minY}, r.width(), first, second);
    for (const auto& entry : first)
        root.addChild(entry);
    for (const auto& entry : second)
        root.addChild(entry);
    // Wrapped rows are in the same list, so the union covers them too.
    for (const auto& entry : first)
        legends = unite(legends, entry->boundingBox(target_));
    // One free legend height above the row.
    if (!first.empty())
        legends.maxY += first.front()->boundingBox(target_).height();
    return legends;
}

// On each side the larger of the two overhangs counts, not their sum, because the axes share the
// margin. A y axis reaching 12 beyond the left edge and an x axis reaching 3 move that edge by 12.
ValueBox DiagramLayout::shrunkByAxes(const ValueBox& p, Axis& xAxis, Axis& yAxis) const
{
    const Overhang ox = overhang(xAxis.boundingBox(target_), p);
    const Overhang oy = overhang(yAxis.boundingBox(target_), p);
    return {p.minX + std::max(oy.left, ox.left), p.minY + std::max(oy.bottom, ox.bottom),
            p.maxX - std::max(oy.right, ox.right), p.maxY - std::max(oy.top, ox.top)};
}

bool DiagramLayout::build(QSharedPointer<Diagram>& tree, QSharedPointer<CoordinateProvider>& provider)
{
    const ValueBox& device = diagram_.deviceRectangle;
    const QVX_Point3d& origin = diagram_.origin;
    const auto dropped = [&] {
        tree.reset();
        provider.reset();
        return false;
    };
    const ValueBox r{device.minX + origin.x, device.minY + origin.y, device.maxX + origin.x, device.maxY + origin.y};
    // A rectangle without end has no place for the axes and the graphs.
    if (!std::isfinite(r.minX) || !std::isfinite(r.minY) || !std::isfinite(r.maxX) || !std::isfinite(r.maxY))
        return dropped();
    auto root = QSharedPointer<Diagram>::create(r);
    // Handed over before the value range is known, so that the single-point exit below leaves the
    // caller a root with its legends.
    tree = root;

    const ValueBox legends = addLegends(*root, r);
    // The free height above the row belongs to this box, so a row that fits only without it also
    // ends the build.
    if (legends.isValid() && overhangs(overhang(legends, r)))
        return dropped();

    ValuePoint m;
    ValuePoint M;
    valueRange(m, M);
    // Both directions must be single values to stop here; a level line, flat in y alone, goes on.
    if (singleValue(m.x, M.x) && singleValue(m.y, M.y))
        return false;
    // A range set to a value that is no number, or without end, has nothing to map onto the device.
    const auto bounded = [](const QVX_G_AxisImp& axis) {
        // The axes' bounds need their own test, since lower and upper pass over an infinite one as
        // unset: 2 against an infinite minimum stays 2 and the range looks finite.
        return std::isfinite(axis.minValue) && std::isfinite(axis.maxValue);
    };
    if (!std::isfinite(m.x) || !std::isfinite(m.y) || !std::isfinite(M.x) || !std::isfinite(M.y) ||
        !bounded(*diagram_.xAxis.imp()) || !bounded(*diagram_.yAxis.imp())) {
        return dropped();
    }

    ValueBox p = r;
    if (legends.isValid())
        p.minY += legends.height();
    const QVX_G_AxisImp& xData = *diagram_.xAxis.imp();
    const QVX_G_AxisImp& yData = *diagram_.yAxis.imp();
    auto coordinates = QSharedPointer<CoordinateProvider>::create(p, m, M, xData.scaleMode, yData.scaleMode);
    provider = coordinates;
    coordinates->setInverted(diagram_.xInverted, diagram_.yInverted);

    const auto xAxis = AxisBuilder(xData, yData, coordinates, 0, target_).buildAxis();
    const auto yAxis = AxisBuilder(yData, xData, coordinates, 1, target_).buildAxis();
    // Has to be measured while the provider still maps onto p, as the overhang is taken against p.
    const ValueBox a = shrunkByAxes(p, *xAxis, *yAxis);
    // Overhangs of 30 and 25 on an area 50 wide would leave a width of -5.
    if (!isPositive(a.maxX - a.minX) || !isPositive(a.maxY - a.minY))
        return dropped();
    // The axes keep the tick thinning and text sides worked out on p; they map through the provider and so
    // move with it.
    coordinates->setDeviceBox(a);
    // Comes after the new device box, since the places where the texts meet depend on it.
    leaveOutTickTextsWhereAxesMeet(*xAxis, *yAxis, std::max(xData.textHeight, yData.textHeight), target_);

    addGridLines(*root, coordinates);
    for (const QVX_G_SplineGraphImp& graph : diagram_.graphs)
        root->addChild(GraphBuilder(graph, coordinates, xAxis).buildGraph());
    // A Graph holds its base axis weakly, so the root's child list is what keeps the x axis alive
    // after the build.
    root->addChild(xAxis);
    root->addChild(yAxis);
    return true;
}

void DiagramLayout::addGridLines(Diagram& root, const QSharedPointer<CoordinateProvider>& provider) const
{
    const auto add = [&](const std::vector<float>& values, int orientation) {
        for (const float value : values) {
            auto line = QSharedPointer<GridLine>::create(provider, orientation, value);
            line->setName(QStringLiteral("Grid"));
            line->setStyle(gridStyle());
            root.addChild(line);
        }
    };
    // Orientation 0 goes with x values and 1 with y values, the same numbers the axes get and
    // findGridLine searches by.
    add(diagram_.xGridValues, 0);
    add(diagram_.yGridValues, 1);
}

}  // namespace qvx::diagram::draw
