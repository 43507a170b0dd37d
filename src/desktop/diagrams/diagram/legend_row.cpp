#include "diagram/legend_row.h"

namespace qvx::diagram::draw {

namespace {

/// The share of the row width between two entries, also the length of each entry's line sample.
constexpr double gap_share = 0.05;
/// Rows stand this many slot heights apart.
constexpr float row_pitch = 1.1f;

/// Moves `entry` so that the lower-left corner of its box lies on `corner`; answers the box there.
ValueBox placeBoxCorner(GraphLegend& entry, const Point& corner, CQvxBaseDraw* target)
{
    entry.setPosition(corner);
    const ValueBox b = entry.boundingBox(target);
    entry.setPosition({corner.x + (corner.x - b.minX), corner.y + (corner.y - b.minY)});
    return entry.boundingBox(target);
}

}  // namespace

void LegendRow::layoutLegends(const Point& corner, float width, LegendList& first, LegendList& second) const
{
    first.clear();
    second.clear();
    std::vector<QVX_G_SplineGraphImp> in_row;
    for (const QVX_G_SplineGraphImp& graph : diagram_.graphs)
        if (graph.legendMode == 1)
            in_row.push_back(graph);
    const float gap = static_cast<float>(width * gap_share);
    first = legendRow(corner, width, gap, in_row);
}

LegendList LegendRow::legendRow(const Point& c, float w, float g, const std::vector<QVX_G_SplineGraphImp>& graphs) const
{
    LegendList entries;
    const std::size_t n = graphs.size();
    if (n == 0)
        return entries;
    const float text_height = diagram_.textHeight;
    ValueBox slot{0, 0, 0, 0};
    for (const QVX_G_SplineGraphImp& graph : graphs)
        slot = unite(slot, makeLegend({0, 0}, graph, g, text_height)->boundingBox(target_));
    float total = slot.width() * float(n) + float(n - 1) * g;
    if (total > w && !nearlyEqual(total, w))
        total = w;
    const Point s{c.x + (w - total) * 0.5f, c.y};
    Point p = s;
    for (const QVX_G_SplineGraphImp& graph : graphs) {
        auto entry = makeLegend(p, graph, g, text_height);
        const ValueBox b = placeBoxCorner(*entry, p, target_);
        if (b.maxX - s.x > w && !nearlyEqual(b.maxX - s.x, w)) {
            p.x = s.x;
            p.y += slot.height() * row_pitch;
            // The entry that opens a row stands on it as its neighbours do, its box from the left edge.
            placeBoxCorner(*entry, p, target_);
        }
        entries.push_back(entry);
        p.x += slot.width() + g;
    }
    return entries;
}

QSharedPointer<GraphLegend> LegendRow::makeLegend(const Point& position, const QVX_G_SplineGraphImp& graph,
                                                  float lineLength, float textHeight)
{
    DrawStyle style = graph.positiveStyle;
    style.textHeight = textHeight;
    auto legend = QSharedPointer<GraphLegend>::create(position, style);
    legend->setLineLength(lineLength);
    legend->setText(graph.legendText);
    if (graph.markerMode > 0)
        legend->setMarker(graph.markerColour, graph.markerType, graph.markerSize);
    return legend;
}

}  // namespace qvx::diagram::draw
