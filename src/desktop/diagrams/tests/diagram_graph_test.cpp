/*
 * Checks how graphs, markers and legends turn values into drawing calls, by drawing them to a
 * RecordingDraw and reading back what it was given. A CoordinateProvider maps values to device
 * coordinates; the one from plotArea turns x into 10x and y into 50 + 10y, so expected points can
 * be worked out by hand. colouredLines replays the recorded calls to find the colour of each
 * polyline. Calls pile up in the drawer until it is cleared.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "diagram/graph_components.h"
#include "diagram/legend.h"
#include "qvx/g/testkit/recording_draw.h"

using namespace qvx::diagram;
using namespace qvx::diagram::draw;
using qvx::g::testkit::DrawCall;
using qvx::g::testkit::RecordingDraw;

namespace {

// Floats near 100 are about 7.6e-6 apart, so 1e-4 leaves room for several roundings in the
// mapping.
MATCHER_P2(PointIs, x, y, "") { return std::fabs(arg.x - x) < 1e-4 && std::fabs(arg.y - y) < 1e-4; }

/// Values (0, -5) to (10, 5) on the device box (0, 0) to (100, 100).
QSharedPointer<CoordinateProvider> plotArea()
{
    return QSharedPointer<CoordinateProvider>::create(ValueBox{0, 0, 100, 100}, ValuePoint{0, -5},
                                                      ValuePoint{10, 5}, Linear, Linear);
}

QSharedPointer<IValueSource> source(const std::vector<QVX_Point3d>& points)
{
    CurveData curve;
    curve.buildFromPoints(points, Straight);
    return QSharedPointer<SplineData>::create(curve);
}

DrawStyle lineColour(int index, bool drawn = true)
{
    DrawStyle style;
    style.colorIndex = index;
    style.drawn = drawn;
    return style;
}

/// The line colour in force at each polyline, with the polyline's points.
std::vector<std::pair<int, std::vector<QVX_Point3d>>> colouredLines(const RecordingDraw& drawer)
{
    std::vector<std::pair<int, std::vector<QVX_Point3d>>> result;
    // Stands for "no colour set yet": a polyline drawn before the first setLineColor is reported
    // with -100 and fails the comparisons with real colours.
    int colour = -100;
    for (const DrawCall& call : drawer.calls()) {
        if (call.name == "setLineColor" && call.numbers.size() == 1)
            colour = int(call.numbers[0]);
        if (call.name == "Polyline")
            result.emplace_back(colour, call.points);
    }
    return result;
}

// provider has to stay declared before axis, because members are initialised in that order and
// axis is built from it.
struct GraphFixture {
    QSharedPointer<CoordinateProvider> provider = plotArea();
    QSharedPointer<Axis> axis = QSharedPointer<Axis>::create(provider, 0, 0, 10);

    QSharedPointer<Graph> graph(const std::vector<QVX_Point3d>& points, bool negativeDrawn = true)
    {
        auto g = QSharedPointer<Graph>::create(provider, source(points), axis);
        g->setPositiveStyle(lineColour(3));
        g->setNegativeStyle(lineColour(5, negativeDrawn));
        return g;
    }
};

TEST(Graph, DrawsTheStretchesAboveAndBelowItsAxisInTheirOwnStyles) {
    GraphFixture f;
    // The line meets the axis at x = 2, which is (20, 50) on the device. Both stretches contain
    // that point, so no gap opens where the colour changes.
    auto crossing = f.graph({{0, 2, 0}, {4, -2, 0}});
    RecordingDraw drawer;
    crossing->draw(&drawer);
    const auto lines = colouredLines(drawer);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].first, 3);
    EXPECT_THAT(lines[0].second, testing::ElementsAre(PointIs(0, 70), PointIs(20, 50)));
    EXPECT_EQ(lines[1].first, 5);
    EXPECT_THAT(lines[1].second, testing::ElementsAre(PointIs(20, 50), PointIs(40, 30)));

    // A style that is not drawn drops its stretch altogether; the rest keeps its own colour.
    auto hidden = f.graph({{0, 2, 0}, {4, -2, 0}}, false);
    drawer.clear();
    hidden->draw(&drawer);
    ASSERT_EQ(colouredLines(drawer).size(), 1u);
    EXPECT_EQ(colouredLines(drawer)[0].first, 3);

    // A line on the axis is neither above nor below it. It counts as positive and is drawn once,
    // not in both styles.
    auto on_axis = f.graph({{0, 0, 0}, {10, 0, 0}});
    drawer.clear();
    on_axis->draw(&drawer);
    ASSERT_EQ(colouredLines(drawer).size(), 1u);
    EXPECT_EQ(colouredLines(drawer)[0].first, 3);
}

TEST(Graph, DrawsNothingOfOnePointOrWithoutItsAxis) {
    GraphFixture f;
    auto single = f.graph({{3, 1, 0}});
    RecordingDraw drawer;
    single->draw(&drawer);
    EXPECT_TRUE(drawer.calls("Polyline").empty());

    auto orphan = f.graph({{0, 1, 0}, {5, 2, 0}});
    // The graph does not keep its axis alive. Once the fixture lets go of it, draw leaves the line
    // out, so whoever owns the axis must hold it for as long as the graph is to be drawn.
    f.axis.reset();
    orphan->draw(&drawer);
    EXPECT_TRUE(drawer.calls("Polyline").empty());
}

TEST(Graph, BoxesItsValueRange) {
    GraphFixture f;
    auto g = f.graph({{2, -1, 0}, {6, 3, 0}});
    RecordingDraw drawer;
    const ValueBox box = g->boundingBox(&drawer);
    // (2, -1) maps to (20, 50 - 10) and (6, 3) to (60, 50 + 30).
    EXPECT_FLOAT_EQ(box.minX, 20);
    EXPECT_FLOAT_EQ(box.minY, 40);
    EXPECT_FLOAT_EQ(box.maxX, 60);
    EXPECT_FLOAT_EQ(box.maxY, 80);
}

TEST(SingleMarker, SetsItsAttributesAndBoxesItsSize) {
    // Value range and device box are equal, so the marker's position stays (10, 10) and its size
    // can be compared directly.
    const auto provider = QSharedPointer<CoordinateProvider>::create(ValueBox{0, 0, 100, 100}, ValuePoint{0, 0},
                                                                     ValuePoint{100, 100}, Linear, Linear);
    SingleMarker marker(provider, {10, 10});
    marker.setColour(6);
    marker.setType(2);
    marker.setSize(4);
    RecordingDraw drawer;
    marker.draw(&drawer);
    std::vector<std::string> names;
    for (const DrawCall& call : drawer.calls())
        names.push_back(call.name);
    // The attributes have to come before Marker, which is drawn with those in force at that
    // moment.
    EXPECT_THAT(names, testing::ElementsAre("setLineColor", "setLineType", "setMarkerColor", "setMarkerType",
                                            "setMarkerHeight", "Marker"));
    EXPECT_THAT(drawer.calls("Marker")[0].points[0], PointIs(10, 10));
    const ValueBox box = marker.boundingBox(&drawer);
    // The size of 4 reaches half its length, 2, to each side of 10.
    EXPECT_EQ(box.minX, 8);
    EXPECT_EQ(box.minY, 8);
    EXPECT_EQ(box.maxX, 12);
    EXPECT_EQ(box.maxY, 12);
}

TEST(GraphLegend, PutsItsTextBesideTheLineSample) {
    GraphLegend legend({10, 20}, lineColour(4));
    legend.setLineLength(20);
    legend.setText(QStringLiteral("Moment"));
    legend.setMarker(7, 3, 2);
    RecordingDraw drawer;
    // The height must be set before drawing, as the legend measures with it. Clearing then drops
    // the recorded call but not the height, so the lists below hold the legend's own calls.
    drawer.setTextHeight(4);
    drawer.clear();
    legend.draw(&drawer);
    // "A" at height 4 is 4 high: the line lies 2 above the position.
    const auto lines = colouredLines(drawer);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, 4);
    EXPECT_THAT(lines[0].second, testing::ElementsAre(PointIs(10, 22), PointIs(30, 22)));
    const auto texts = drawer.calls("Text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Moment");
    // The sample ends at 10 + 20 = 30 and the text starts 2 beyond it. The marker sits at the
    // middle of the sample, x = 20.
    EXPECT_THAT(texts[0].points[0], PointIs(32, 22));
    EXPECT_THAT(drawer.calls("Marker")[0].points[0], PointIs(20, 22));
    const auto alignments = drawer.calls("setTextAlignment");
    ASSERT_FALSE(alignments.empty());
    EXPECT_EQ(alignments[0].numbers, (std::vector<double>{1, 3}));
    std::vector<std::string> segments;
    for (const DrawCall& call : drawer.calls("openSegment"))
        segments.push_back(call.text);
    // The text is a child with a segment of its own, named after the legend's text with "_text"
    // added.
    EXPECT_THAT(segments, testing::ElementsAre("Moment", "Moment_text"));
}

TEST(GraphLegend, WithoutTextHasNoTextChild) {
    GraphLegend legend({0, 0}, lineColour(2));
    RecordingDraw drawer;
    legend.draw(&drawer);
    EXPECT_TRUE(drawer.calls("Text").empty());
    // Segments are named from the text, so without one none is opened. The box still measures 1 by
    // 1 rather than collapsing.
    EXPECT_TRUE(drawer.calls("openSegment").empty());
    const ValueBox box = legend.boundingBox(&drawer);
    EXPECT_EQ(box.width(), 1);
    EXPECT_EQ(box.height(), 1);
}

}  // namespace
