/*
 * Checks the layout of whole diagrams: how DiagramLayout finds the value range, refuses what it
 * cannot place and fills the drawing tree, and how GraphBuilder and LegendRow make the graphs and
 * legend entries. initLayout leaves the tree and the coordinate provider in the diagram's imp(),
 * and draw does the layout itself if none has been made. Tests call mapToDevice after one of the
 * two. Tick text callbacks are plain functions, so they report through the list in calledWith,
 * which the tests share and have to clear before use.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "diagram/graph_builder.h"
#include "diagram/layout.h"
#include "diagram/legend_row.h"
#include "qvx/g/diagram.h"
#include "qvx/g/testkit/recording_draw.h"

using namespace qvx::diagram;
using namespace qvx::diagram::draw;
using qvx::g::testkit::DrawCall;
using qvx::g::testkit::RecordingDraw;

namespace {

QVX_G_SplineGraph line(std::vector<QVX_Point3d> points) { return QVX_G_SplineGraph(points, Straight); }

std::vector<QString> childNames(const Diagram& root)
{
    std::vector<QString> names;
    for (const auto& child : root.children())
        names.push_back(child->name());
    return names;
}

TEST(DiagramLayout, WidensTheDataRangeByAxisRangesAndGridValues) {
    struct Row {
        const char* what;
        float axisMin, axisMax, grid;
        float expectedMin, expectedMax;
    };
    // Bounds of -unset_bound and unset_bound leave the axis range open, and NAN leaves the grid
    // out. Without graphs the range starts as 0 to 0 and is then widened, so an axis range of 5 to
    // 10 gives 0 to 10 and a grid value of 20 gives 0 to 20.
    const Row rows[] = {
        {"no graphs, nothing set", -unset_bound, unset_bound, NAN, 0, 0},
        {"axis range 5 to 10 keeps the 0", 5, 10, NAN, 0, 10},
        {"a grid value beyond", -unset_bound, unset_bound, 20, 0, 20},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QVX_G_Diagram diagram(200, 100, {});
        diagram.getXAxis()->setValueRange(row.axisMin, row.axisMax);
        // NaN is not equal even to itself, so a comparison with == would not find it.
        if (!std::isnan(row.grid))
            diagram.setGridLines({row.grid}, {});
        RecordingDraw drawer;
        ValuePoint m, M;
        DiagramLayout(*diagram.imp(), &drawer).valueRange(m, M);
        EXPECT_EQ(m.x, row.expectedMin);
        EXPECT_EQ(M.x, row.expectedMax);
    }
}

TEST(DiagramLayout, TakesTheRangeFromTheGraphsThatHavePoints) {
    const QVX_G_SplineGraph empty(std::vector<QVX_Point3d>{{0, 0, 0}, {9, 9, 0}}, 3);  // mode 3 builds nothing
    QVX_G_Diagram diagram(200, 100, {});
    diagram.addGraph(line({{1, 2, 0}, {4, 6, 0}}));
    diagram.addGraph(empty);
    RecordingDraw drawer;
    ValuePoint m, M;
    DiagramLayout(*diagram.imp(), &drawer).valueRange(m, M);
    // If the graph without a curve counted, its points (0, 0) and (9, 9) would stretch the range
    // to 0..9. Nor is 0 added on its own: with real data x stays 1 to 4 and y 2 to 6.
    EXPECT_EQ(std::vector<float>({m.x, m.y, M.x, M.y}), std::vector<float>({1, 2, 4, 6}));
    EXPECT_TRUE(diagram.initLayout(&drawer));

    QVX_G_Diagram onlyEmpty(200, 100, {});
    onlyEmpty.addGraph(empty);
    onlyEmpty.getYAxis()->setValueRange(-1, 1);
    DiagramLayout(*onlyEmpty.imp(), &drawer).valueRange(m, M);
    // With no usable graph x stays at 0 to 0, while the axis range widens y to -1..1.
    EXPECT_EQ(std::vector<float>({m.x, m.y, M.x, M.y}), std::vector<float>({0, -1, 0, 1}));
}

// The pointers are there to be compared, not followed: an axis may be gone by the time the list is
// read.
std::vector<const QVX_G_Axis*>& calledWith()
{
    static std::vector<const QVX_G_Axis*> axes;
    return axes;
}

// Writes the bare number, such as 5, where the built-in tick text reads 5.00, so a drawn text
// shows which of the two made it.
void recordAxis(float value, QString& text, QVX_G_Axis* axis)
{
    calledWith().push_back(axis);
    text = QString::number(value);
}

TEST(DiagramLayout, HandsTheDiagramsOwnAxisToTickTextCallbacks) {
    // Serves as a template: the assignment below copies its settings, callback included, into the
    // diagram's own axis. The callback must be given the address of that axis, not of this one.
    QVX_G_Axis source;
    source.setCallbackValue2TickText(&recordAxis);
    source.setTickStepMode(QVX_G_Axis::ValueStep);
    source.setTickStep(5);
    QVX_G_Diagram diagram(200, 100, {});
    *diagram.getXAxis() = source;
    diagram.getXAxis()->setValueRange(0, 10);
    diagram.addGraph(line({{0, 0, 0}, {10, 5, 0}}));
    calledWith().clear();
    RecordingDraw drawer;
    diagram.draw(&drawer);
    // Without a recorded call the loop below would pass without having checked anything.
    ASSERT_FALSE(calledWith().empty());
    for (const QVX_G_Axis* axis : calledWith())
        EXPECT_EQ(axis, diagram.getXAxis());
}

TEST(DiagramLayout, LetsACopyDrawTheSharedLayoutAfterItsSourceIsGone) {
    auto source = std::make_unique<QVX_G_Diagram>(200, 100, QVX_Point3d{});
    source->getXAxis()->setCallbackValue2TickText(&recordAxis);
    source->getXAxis()->setTickStepMode(QVX_G_Axis::ValueStep);
    source->getXAxis()->setTickStep(5);
    source->addGraph(line({{0, 0, 0}, {10, 5, 0}}));
    RecordingDraw drawer;
    ASSERT_TRUE(source->initLayout(&drawer));
    // The copy shares the layout made for source, whose axis dies with it. Calling the callback
    // now would hand out a dangling pointer, so the tick texts have to fall back to the built-in
    // form.
    QVX_G_Diagram copy(*source);
    source.reset();
    // Forgets what was recorded up to here, so that the checks below see the copy's drawing alone.
    calledWith().clear();
    drawer.clear();
    copy.draw(&drawer);
    EXPECT_TRUE(calledWith().empty());
    std::vector<std::string> texts;
    for (const DrawCall& call : drawer.calls("Text"))
        texts.push_back(call.text);
    // A superset, because the y axis may add texts of its own.
    EXPECT_THAT(texts, testing::IsSupersetOf({"0.00", "5.00", "10.00"}));
}

TEST(DiagramLayout, OfASinglePointFailsAndKeepsItsRoot) {
    QVX_G_Diagram diagram(200, 100, {});
    RecordingDraw drawer;
    // Without graphs both axes run from 0 to 0, which has no extent to map. This failure leaves a
    // tree without children and no coordinate provider, so the mere presence of a tree does not
    // mean that the layout succeeded.
    EXPECT_FALSE(diagram.initLayout(&drawer));
    ASSERT_TRUE(diagram.imp()->drawTree);
    EXPECT_TRUE(diagram.imp()->drawTree->children().empty());
    EXPECT_FALSE(diagram.imp()->m_coordinateProvider);
}

TEST(DiagramLayout, WithoutRoomForTheAxisTextsFailsAndDrawsNothing) {
    QVX_G_Diagram diagram(4, 3, {});
    diagram.getXAxis()->setTextHeight(5);
    diagram.getYAxis()->setTextHeight(5);
    diagram.addGraph(line({{0, 0, 0}, {10, 5, 0}}));
    RecordingDraw drawer;
    // Texts of height 5 cannot fit into a diagram 4 wide and 3 high. Unlike the failure on a range
    // without extent, this one leaves no tree at all, so drawTree has to be checked before it is
    // followed.
    EXPECT_FALSE(diagram.initLayout(&drawer));
    EXPECT_FALSE(diagram.imp()->drawTree);
    EXPECT_FALSE(diagram.imp()->m_coordinateProvider);
    drawer.clear();
    diagram.draw(&drawer);
    EXPECT_TRUE(drawer.calls("Polyline").empty());
}

TEST(DiagramLayout, OrdersTheRootsChildrenForDrawing) {
    QVX_G_Diagram diagram(200, 100, {10, 20, 0});
    diagram.setLegendMode(0);
    diagram.setGridLines({1, 2}, {5});
    diagram.addGraph(line({{0, 0, 0}, {4, 6, 0}}));
    diagram.addGraph(line({{0, 1, 0}, {4, 2, 0}}));
    RecordingDraw drawer;
    ASSERT_TRUE(diagram.initLayout(&drawer));
    const Diagram& root = *diagram.imp()->drawTree;
    const auto names = childNames(root);
    // Two x grid lines, one y grid line, two graphs and two axes make 7; legend mode 0 adds no
    // entry. Drawn in this order, the graphs cover the grid and the axes lie on top.
    ASSERT_EQ(names.size(), 7u);
    EXPECT_EQ(names[0], "Grid");
    EXPECT_EQ(names[2], "Grid");
    EXPECT_TRUE(names[3].startsWith("Graph "));
    EXPECT_EQ(names[5], "Axis 0");
    EXPECT_EQ(names[6], "Axis 1");
    // The lines of axis 0 come first, so the first grid line of axis 1 is at index 2.
    EXPECT_EQ(findGridLine(root, 1), root.children()[2].data());
    // Graph numbers run on from one layout to the next, so the first one depends on what was laid
    // out before. The test reads it behind the six characters of "Graph " and checks the steps:
    // the second graph is one higher, and a new layout of two graphs starts two higher.
    const int first = names[3].mid(6).toInt();
    EXPECT_EQ(names[4], QStringLiteral("Graph %1").arg(first + 1));

    ASSERT_TRUE(diagram.initLayout(&drawer));
    EXPECT_EQ(childNames(*diagram.imp()->drawTree)[3], QStringLiteral("Graph %1").arg(first + 2));

    const ValueBox device = diagram.imp()->m_coordinateProvider->deviceBox();
    EXPECT_GT(device.minX, 10);  // the plot area leaves room for the y axis texts
    // The diagram spans y from 20 to 120, and the plot area has to end below its upper edge.
    EXPECT_LT(device.maxY, 120);
    // No text height was set on the diagram; the layout has filled one in, so the getter's answer
    // can change through a layout.
    EXPECT_FLOAT_EQ(diagram.getTextHeight(), 2);
}

TEST(DiagramLayout, TakesTheLargerAxisTextHeightWhenItsOwnIsUnset) {
    QVX_G_Diagram diagram(200, 100, {});
    diagram.getXAxis()->setTextHeight(2);
    diagram.getYAxis()->setTextHeight(3);
    RecordingDraw drawer;
    // Constructing the layout is enough to write the text height into the diagram, which is why
    // nothing is called on this object.
    DiagramLayout layout(*diagram.imp(), &drawer);
    EXPECT_EQ(diagram.getTextHeight(), 3);
}

TEST(DiagramLayout, DrawsGraphsThroughTheMappedPointsAndAnswersItsPoints) {
    QVX_G_Diagram diagram(300, 200, {});
    diagram.setGridLines({2}, {1});
    diagram.addGraph(line({{0, 0, 0}, {2, 3, 0}, {4, 1, 0}}));
    QVX_G_SplineGraph second = line({{0, 2, 0}, {4, 2.5f, 0}});
    second.setLegendMode(1);
    second.setLegendText(QStringLiteral("second"));
    diagram.addGraph(second);
    RecordingDraw drawer;
    diagram.draw(&drawer);
    const Diagram& root = *diagram.imp()->drawTree;
    const auto names = childNames(root);
    // One legend entry for the second graph, two grid lines, two graphs and two axes. The entry
    // comes first and moves the first graph to index 3.
    ASSERT_EQ(names.size(), 7u);
    EXPECT_TRUE(root.children()[0].dynamicCast<GraphLegend>());
    EXPECT_EQ(names[5], "Axis 0");

    const auto graph = root.children()[3].dynamicCast<Graph>();
    ASSERT_TRUE(graph);
    std::vector<QVX_Point3d> expected;
    for (const auto& [x, y] : std::vector<std::pair<float, float>>{{0, 0}, {2, 3}, {4, 1}})
        expected.push_back(diagram.mapToDevice(x, y));
    bool found = false;
    for (const DrawCall& call : drawer.calls("Polyline")) {
        // The first graph has three points and does not go below 0, so it stays one polyline of
        // three points. The count serves to tell it from the other lines drawn.
        if (call.points.size() != 3)
            continue;
        found = true;
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(call.points[i].x, expected[i].x, 1e-3);
            EXPECT_NEAR(call.points[i].y, expected[i].y, 1e-3);
        }
    }
    // Fails the test if no polyline had three points, in which case the loop would have compared
    // nothing.
    EXPECT_TRUE(found);

    const auto [start, end] = findAxis(root, 0)->endPoints();
    EXPECT_EQ(diagram.mapToDevice(QVX_G_Diagram::XAxisStart).x, start.x);
    EXPECT_EQ(diagram.mapToDevice(QVX_G_Diagram::XAxisEnd).x, end.x);
    // The grid points answer with the grid values: x = 2 for the x grid and y = 1 for the y grid.
    EXPECT_EQ(diagram.mapToDevice(QVX_G_Diagram::XGridStart).x, diagram.mapToDevice(2, 0).x);
    EXPECT_EQ(diagram.mapToDevice(QVX_G_Diagram::YGridEnd).y, diagram.mapToDevice(0, 1).y);
    // A number outside the named points is answered with 0 instead of failing.
    EXPECT_EQ(diagram.mapToDevice(QVX_G_Diagram::POI(9)).x, 0);

    QVX_G_Diagram copy(diagram);
    // Copying takes over the same tree pointer; it makes no second layout.
    EXPECT_EQ(copy.imp()->drawTree, diagram.imp()->drawTree);
}

/// Whether every number and point that `drawer` was given is finite.
bool allFinite(const RecordingDraw& drawer)
{
    for (const DrawCall& call : drawer.calls()) {
        for (const double number : call.numbers)
            if (!std::isfinite(number))
                return false;
        for (const QVX_Point3d& point : call.points)
            if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
                return false;
    }
    return true;
}

TEST(DiagramLayout, DrawsTheFinitePointsOfGraphsWithValuesThatAreNoNumbersOrBeyondAnyRange) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Row {
        const char* what;
        int mode;
        std::vector<QVX_Point3d> points;
        std::size_t drawn;  // the points of the longest polyline, at least
    };
    // The first row loses one of its five points. The second loses (1, inf) and (-inf, 2), which
    // leaves two. From -3e38 to 3e38 the span is 6e38, beyond the largest float of about 3.4e38,
    // so a difference taken in float would become infinite although each value is finite.
    const Row rows[] = {
        {"a smoothed graph with one y that is no number", NaturalSpline, {{0, 1, 0}, {1, 2, 0}, {2, NAN, 0}, {3, 1, 0}, {4, 3, 0}}, 4},
        {"a polyline with infinite values", Straight, {{0, 1, 0}, {1, inf, 0}, {-inf, 2, 0}, {2, 3, 0}}, 2},
        {"a polyline across the whole float range", Straight, {{0, -3e38f, 0}, {1, 3e38f, 0}, {2, 0, 0}}, 3},
        {"a smoothed graph across most of the float range", NaturalSpline, {{0, -1e37f, 0}, {1, 1e37f, 0}, {2, 0, 0}}, 3},
        {"a smoothed graph across the whole float range", NaturalSpline, {{0, -3e38f, 0}, {1, 3e38f, 0}, {2, 0, 0}}, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QVX_G_Diagram diagram(300, 200, {});
        diagram.addGraph(QVX_G_SplineGraph(row.points, row.mode));
        RecordingDraw drawer;
        ASSERT_TRUE(diagram.initLayout(&drawer));
        diagram.draw(&drawer);
        EXPECT_TRUE(allFinite(drawer));
        std::size_t longest = 0;
        for (const DrawCall& call : drawer.calls("Polyline"))
            longest = std::max(longest, call.points.size());
        // At least, because a smoothed curve may be drawn with more points than it was given.
        EXPECT_GE(longest, row.drawn);
    }
}

TEST(DiagramLayout, DrawsALogarithmicGraphOverANarrowRangeOfLargeValuesFromBottomToTop) {
    for (const float low : {1000.0f, 1e6f}) {
        SCOPED_TRACE(low);
        // Two float steps above 1000 is about 1000.00012. The decimal logarithms differ by about
        // 5e-8, less than the 2.4e-7 between neighbouring floats near 3, so rounded to float they
        // would fall together and the range would vanish.
        const float high = std::nextafter(std::nextafter(low, INFINITY), INFINITY);
        QVX_G_Diagram diagram(300, 200, {});
        diagram.getYAxis()->setScaleMode(QVX_G_Axis::Logarithmic);
        diagram.addGraph(line({{0, low, 0}, {1, high, 0}}));
        RecordingDraw drawer;
        ASSERT_TRUE(diagram.initLayout(&drawer));
        diagram.draw(&drawer);
        EXPECT_TRUE(allFinite(drawer));
        EXPECT_EQ(diagram.mapToDevice(0, low).y, diagram.mapToDevice(QVX_G_Diagram::YAxisStart).y);
        // The two values must end up more than 100 apart, half of the diagram's height of 200,
        // however close they are.
        EXPECT_GT(diagram.mapToDevice(1, high).y, diagram.mapToDevice(0, low).y + 100);
    }
}

TEST(DiagramLayout, RefusesAnAxisRangeThatIsNoNumberOrHasNoEnd) {
    QVX_G_Diagram diagram(300, 200, {});
    diagram.addGraph(line({{0, 0, 0}, {1, 1, 0}}));
    for (const float bound : {NAN, std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bound);
        // The lower bound becomes NaN or minus infinity. The upper bound and the graph are
        // ordinary, so the refusal comes from the lower bound alone.
        diagram.getYAxis()->setValueRange(-bound, 5);
        RecordingDraw drawer;
        EXPECT_FALSE(diagram.initLayout(&drawer));
        // Drawing after a refused layout is allowed, but no infinite or NaN coordinate may reach
        // the drawer.
        diagram.draw(&drawer);
        EXPECT_TRUE(allFinite(drawer));
    }
}

TEST(DiagramLayout, RefusesADeviceRectangleWithoutEnd) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Row {
        const char* what;
        float width, height, originX;
    };
    // In the last row width and origin are each finite, but 3e38 + 3e38 exceeds the largest float,
    // so the right edge would be infinite.
    const Row rows[] = {
        {"an endless width", inf, 200, 0},
        {"an endless height", 300, inf, 0},
        {"a width that runs past the floats from its origin", 3e38f, 200, 3e38f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QVX_G_Diagram diagram(row.width, row.height, {row.originX, 0, 0});
        diagram.addGraph(line({{0, 0, 0}, {1, 1, 0}}));
        RecordingDraw drawer;
        EXPECT_FALSE(diagram.initLayout(&drawer));
        diagram.draw(&drawer);
        EXPECT_TRUE(allFinite(drawer));
    }
}

// The provider maps x to 10x and y to 50 + 10y; it is declared before xAxis, which is built from
// it. The fixture also keeps xAxis alive, without which a built graph draws nothing.
struct BuilderFixture {
    QSharedPointer<CoordinateProvider> provider = QSharedPointer<CoordinateProvider>::create(
        ValueBox{0, 0, 100, 100}, ValuePoint{0, -5}, ValuePoint{10, 5}, Linear, Linear);
    QSharedPointer<Axis> xAxis = QSharedPointer<Axis>::create(provider, 0, 0, 10);
    RecordingDraw drawer;
};

TEST(GraphBuilder, HangsMarkersAtTheEndsOfEveryPiece) {
    BuilderFixture f;
    QVX_G_SplineGraph graph = line({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}});
    graph.setMarkerMode(17);
    const auto built = GraphBuilder(*graph.imp(), f.provider, f.xAxis).buildGraph();
    // Four points make three pieces with two ends each, hence 6 markers: the inner points (1, 1)
    // and (2, 0) get two each.
    EXPECT_EQ(built->children().size(), 6u);
    // Index 1 is the end of the first piece, index 2 the start of the second at the same place.
    EXPECT_EQ(GraphBuilder(*graph.imp(), f.provider, f.xAxis).markerPoints()[1].x, 1);
    graph.setMarkerMode(16);
    EXPECT_TRUE(GraphBuilder(*graph.imp(), f.provider, f.xAxis).buildGraph()->children().empty());
    // Mode 16 still yields the six points although no marker hangs on the graph, so their number
    // does not tell how many markers are drawn.
    EXPECT_EQ(GraphBuilder(*graph.imp(), f.provider, f.xAxis).markerPoints().size(), 6u);
}

TEST(GraphBuilder, FillsOnlyTheSidesThatHaveAFillStyle) {
    BuilderFixture f;
    QVX_G_SplineGraph graph = line({{0, 2, 0}, {4, -2, 0}, {8, 2, 0}});
    graph.setFillColorPositive(3);
    const auto built = GraphBuilder(*graph.imp(), f.provider, f.xAxis).buildGraph();
    // The line lies above the axis for x from 0 to 2 and from 6 to 8, which gives two areas. The
    // stretch from 2 to 6 lies below, where no fill colour is set, and gets no child.
    ASSERT_EQ(built->children().size(), 2u);
    for (const auto& child : built->children())
        EXPECT_EQ(child->style().colorIndex, 3);
    f.drawer.clear();
    built->draw(&f.drawer);
    const auto fills = f.drawer.calls("Fillarea");
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].points.size(), 3u);  // (0, 50), (0, 70), (20, 50)
}

TEST(LegendRow, CentresOneSlotPerEntryOfModeOne) {
    QVX_G_Diagram diagram(200, 100, {});
    diagram.setTextHeight(2);
    for (const int mode : {1, 2, 0}) {
        QVX_G_SplineGraph graph = line({{0, 0, 0}, {1, 1, 0}});
        graph.setLegendMode(mode);
        graph.setMarkerMode(0);
        diagram.addGraph(graph);
    }
    RecordingDraw drawer;
    LegendList first, second;
    LegendRow(*diagram.imp(), &drawer).layoutLegends({0, 0}, 200, first, second);
    // Of the modes 1, 2 and 0, mode 1 alone makes an entry here. The graph of mode 2 does not go
    // into the second list either.
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(second.empty());
    const ValueBox box = first[0]->boundingBox(&drawer);
    EXPECT_NEAR((box.minX + box.maxX) / 2, 100, 1e-3);
    EXPECT_NEAR(box.minY, 0, 1e-4);
}

TEST(LegendRow, CentresTheRowOfEqualSlots) {
    // An entry is its line sample (the gap, 10) and a text of nine characters one unit wide beside it, 1
    // further on: 20 wide. Two in 200: 50 with the gap between them, so the row starts at 75.
    QVX_G_Diagram diagram(200, 100, {});
    diagram.setTextHeight(2);
    for (int i = 0; i < 2; ++i) {
        QVX_G_SplineGraph graph = line({{0, 0, 0}, {1, 1, 0}});
        graph.setLegendMode(1);
        graph.setMarkerMode(0);
        graph.setLegendText(QStringLiteral("abcdefghi"));
        diagram.addGraph(graph);
    }
    RecordingDraw drawer;
    LegendList first, second;
    LegendRow(*diagram.imp(), &drawer).layoutLegends({0, 0}, 200, first, second);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_NEAR(first[0]->boundingBox(&drawer).width(), 20, 1e-4);
    EXPECT_NEAR(first[0]->boundingBox(&drawer).minX, 75, 1e-4);
    // The first entry's start, its width and the gap: 75 + 20 + 10.
    EXPECT_NEAR(first[1]->boundingBox(&drawer).minX, 105, 1e-4);
}

TEST(LegendRow, WrapsEntriesThatDoNotFitUpwards) {
    QVX_G_Diagram diagram(60, 100, {});
    diagram.setTextHeight(2);
    for (int i = 0; i < 3; ++i) {
        QVX_G_SplineGraph graph = line({{0, 0, 0}, {1, 1, 0}});
        graph.setLegendMode(1);
        graph.setLegendText(QStringLiteral("abcdefgh"));
        diagram.addGraph(graph);
    }
    RecordingDraw drawer;
    const float gap = 3;
    // Three texts of eight characters, one unit wide each, take 24, and two gaps of 3 bring that
    // to the full 30 before any line sample is counted. The third entry therefore cannot stay in
    // the first row.
    const LegendList row = LegendRow(*diagram.imp(), &drawer).legendRow({0, 0}, 30, gap, diagram.imp()->graphs);
    ASSERT_EQ(row.size(), 3u);
    const ValueBox a = row[0]->boundingBox(&drawer);
    const ValueBox c = row[2]->boundingBox(&drawer);
    EXPECT_NEAR(a.minX, 0, 1e-4);  // too long to centre: from the left edge
    EXPECT_GT(c.minY, a.maxY);     // wrapped to a higher row
}

}  // namespace

TEST(LegendRow, PutsAWrappedEntryOnItsRowLikeItsNeighbours) {
    // Entries whose markers stand out of their line sample's box: the marker of 8 reaches 2.5 before the
    // entry's position and 3 below it. Five such entries in 60 fill three slots of the first row; the fourth
    // starts the second row at the left edge, beside the fifth.
    QVX_G_Diagram diagram(60, 100, {});
    diagram.setTextHeight(2);
    for (int i = 0; i < 5; ++i) {
        QVX_G_SplineGraph graph = line({{0, 0, 0}, {1, 1, 0}});
        graph.setLegendMode(1);
        graph.setLegendText(QStringLiteral("abcdefgh"));
        // At text height 2 the line lies 1 above the position and half the marker is 4, so it
        // reaches down to 1 - 4 = -3. It sits at the middle of a sample 3 long, which puts its
        // left edge at 1.5 - 4 = -2.5.
        graph.setMarkerSize(8);
        diagram.addGraph(graph);
    }
    RecordingDraw drawer;
    LegendList first, second;
    LegendRow(*diagram.imp(), &drawer).layoutLegends({0, 0}, 60, first, second);
    ASSERT_EQ(first.size(), 5u);
    std::vector<ValueBox> boxes;
    for (const auto& entry : first)
        boxes.push_back(entry->boundingBox(&drawer));
    // All entries have the same text, marker and sample, so the first box gives the slot height
    // for both rows.
    const float slotHeight = boxes[0].height();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(i);
        // The boxes have to fit, not just the positions: an entry put with its position at 0 would
        // stick out to -2.5.
        EXPECT_GE(boxes[i].minX, -1e-4);
        EXPECT_LE(boxes[i].maxX, 60 + 1e-4);
        // The second row starts a tenth of a slot height above the top of the first, so for a slot
        // height h its lower edge is at 1.1h.
        EXPECT_NEAR(boxes[i].minY, i < 3 ? 0 : slotHeight * 1.1f, 1e-4);
    }
    EXPECT_NEAR(boxes[3].minX, 0, 1e-4);
}
