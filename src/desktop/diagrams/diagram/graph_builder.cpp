/*
 * Builds the component for one graph: the curve itself, then its markers and fill areas as
 * children. The curve and the fill areas read the same value source, and both are measured against
 * the x axis, whose end points must therefore be known before buildFillAreas runs.
 */
#include "diagram/graph_builder.h"

#include "qvx/geo/classes/curves2d.h"

namespace qvx::diagram::draw {

namespace {

/// Marker mode bits.
constexpr int markers_on_curve = 0x1;
constexpr int markers_at_piece_ends = 0x10;

/// Numbers the graphs of every diagram and layout of the process; it is never reset (UI thread only).
int& graphCounter()
{
    static int counter = 0;
    return counter;
}

}  // namespace

// The graph is held by reference and must outlive the builder; the provider and the axis are
// shared.
GraphBuilder::GraphBuilder(const QVX_G_SplineGraphImp& graph, QSharedPointer<CoordinateProvider> provider,
                           QSharedPointer<Axis> xAxis)
    : graph_(graph), provider_(std::move(provider)), xAxis_(std::move(xAxis))
{
}

QSharedPointer<Graph> GraphBuilder::buildGraph() const
{
    const int number = ++graphCounter();
    QSharedPointer<IValueSource> source = QSharedPointer<SplineData>::create(graph_.curve);
    // The graph gets only a weak reference to the axis, so something else has to keep the axis
    // alive until drawing.
    auto graph = QSharedPointer<Graph>::create(provider_, source, xAxis_.toWeakRef());
    graph->setName(QStringLiteral("Graph %1").arg(number));
    graph->setPositiveStyle(graph_.positiveStyle);
    graph->setNegativeStyle(graph_.negativeStyle);
    // Bit 0 switches all markers, the extra points included. Mode 17 (0x11) also marks the piece
    // ends, while 16 alone or the default 6 gives no markers.
    if (graph_.markerMode != 0 && (graph_.markerMode & markers_on_curve)) {
        for (const ValuePoint& point : markerPoints()) {
            auto marker = QSharedPointer<SingleMarker>::create(provider_, point);
            marker->setColour(graph_.markerColour);
            marker->setType(graph_.markerType);
            marker->setSize(graph_.markerSize);
            graph->addChild(marker);
        }
    }
    for (const auto& area : buildFillAreas(source))
        graph->addChild(area);
    return graph;
}

std::vector<ValuePoint> GraphBuilder::markerPoints() const
{
    std::vector<ValuePoint> points;
    for (const Point& p : graph_.extraMarkerPoints)
        points.push_back({p.x, p.y, 0, 0});
    if (graph_.markerMode & markers_at_piece_ends) {
        for (const CurveSegment& segment : graph_.curve.segments) {
            if (segment.points.empty())
                continue;
            // A point where two pieces meet is added twice, as is the point of a one-point piece.
            points.push_back({segment.points.front().x, segment.points.front().y, 0, 0});
            points.push_back({segment.points.back().x, segment.points.back().y, 0, 0});
        }
    }
    return points;
}

std::vector<QSharedPointer<Fillarea>> GraphBuilder::buildFillAreas(const QSharedPointer<IValueSource>& source) const
{
    std::vector<QSharedPointer<Fillarea>> areas;
    if (!graph_.positiveFill && !graph_.negativeFill)
        return areas;
    std::vector<Point> line;
    const auto values = source->values();
    // Values are mapped before the split, since the base line is given in device coordinates.
    for (const ValuePoint& v : *values)
        line.push_back(provider_->map(v));
    const auto [s, e] = xAxis_->endPoints();
    const auto base = qvx::geo::Line2d::create({s.x, s.y}, {e.x, e.y});
    for (const SplitPart& part : splitAtBase(line, *base)) {
        if (part.side == SplitPart::On)
            continue;
        // Each side has its own optional fill, so one side can be filled while the other is
        // skipped. Unlike Graph::drawComponent, the area keeps the points the split adds on the
        // base level, so it reaches down to the axis.
        const auto& fill = part.side == SplitPart::Above ? graph_.positiveFill : graph_.negativeFill;
        if (!fill)
            continue;
        auto area = QSharedPointer<Fillarea>::create();
        area->setPoints(part.points);
        area->setStyle(*fill);
        areas.push_back(area);
    }
    return areas;
}

}  // namespace qvx::diagram::draw
