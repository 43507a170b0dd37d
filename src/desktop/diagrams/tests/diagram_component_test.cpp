/*
 * Checks the component tree of a diagram: how styles pass from parent to child, how drawing is
 * wrapped in segments and style scopes, and how boxes are joined over a subtree. The components
 * draw into a RecordingDraw, which keeps the calls in order with their numbers, texts and points,
 * so the tests look at the sequence of calls and not at a picture. Further tests cover applying a
 * style, nested style scopes, filled areas, boxes of points, polylines and components placed at
 * one value of an axis.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "diagram/component.h"
#include "qvx/g/testkit/recording_draw.h"

using namespace qvx::diagram;
using namespace qvx::diagram::draw;
using qvx::g::testkit::DrawCall;
using qvx::g::testkit::RecordingDraw;

namespace {

/// A component that draws one marker at a fixed point and reports that point as its box.
class Probe : public DiagramComponent {
  public:
    explicit Probe(Point at) : at_(at) {}

  protected:
    void drawComponent(CQvxBaseDraw* target) override
    {
        // Marker takes a pointer to 3D points, so the 2D point is converted into a local first.
        QVX_Point3d p = toPoint3d(at_);
        target->Marker(1, &p);
    }
    ValueBox componentBox(CQvxBaseDraw*) override { return ValueBox::fromPoints(at_, at_); }

  private:
    Point at_;
};

// Leaves the other attributes at their defaults, so the colour index serves as the mark by which a
// style is recognised in the recording.
DrawStyle coloured(int index)
{
    DrawStyle style;
    style.colorIndex = index;
    return style;
}

/// The line colour in force at each Marker call.
std::vector<int> coloursAtMarkers(const RecordingDraw& drawer)
{
    std::vector<int> result;
    // Not a colour index used in these tests, so a marker drawn before any colour was set stands
    // out in the result.
    int colour = -100;
    for (const DrawCall& call : drawer.calls()) {
        // The call with one number sets an index; the RGBA form has four numbers and is passed
        // over.
        if (call.name == "setLineColor" && call.numbers.size() == 1)
            colour = int(call.numbers[0]);
        if (call.name == "Marker")
            result.push_back(colour);
    }
    return result;
}

TEST(DiagramComponent, DrawsChildrenWithTheParentsStyleUnlessTheyHaveTheirOwn) {
    auto root = QSharedPointer<Segment>::create(QString());
    auto plain = QSharedPointer<Probe>::create(Point{0, 0});
    auto own = QSharedPointer<Probe>::create(Point{1, 1});
    auto after = QSharedPointer<Probe>::create(Point{2, 2});
    own->setStyle(coloured(5));
    root->addChild(plain);
    root->addChild(own);
    root->addChild(after);
    // Set after the children were added, so the style has to be passed down to those without their
    // own: plain takes 3 and own keeps 5.
    root->setStyle(coloured(3));
    EXPECT_EQ(own->style().colorIndex, 5);
    EXPECT_EQ(plain->style().colorIndex, 3);

    RecordingDraw drawer;
    root->draw(&drawer);
    // The last 3 shows that the parent's colour is in force again after the child with its own
    // style.
    EXPECT_THAT(coloursAtMarkers(drawer), testing::ElementsAre(3, 5, 3));
    // The root's name is empty, so no segment is opened for it.
    EXPECT_TRUE(drawer.calls("openSegment").empty());
    EXPECT_TRUE(drawer.calls("closeSegment").empty());
    // After the outermost scope the default style is in force again.
    EXPECT_EQ(drawer.calls("setLineColor").back().numbers, (std::vector<double>{1}));
    EXPECT_EQ(drawer.calls("setLineType").back().numbers, (std::vector<double>{1}));
    EXPECT_NEAR(drawer.calls("setLineWidth_mm").back().numbers[0], 0.2, 1e-6);
}

TEST(DiagramComponent, InheritsAtAddChildAndOpensItsNamedSegment) {
    auto root = QSharedPointer<Segment>::create(QStringLiteral("Graph 1"));
    // The other order than in the test above: the style is there first, and the child takes it
    // over when it is added.
    root->setStyle(coloured(4));
    auto child = QSharedPointer<Probe>::create(Point{0, 0});
    root->addChild(child);
    EXPECT_EQ(child->style().colorIndex, 4);

    RecordingDraw drawer;
    root->draw(&drawer);
    const auto& calls = drawer.calls();
    ASSERT_FALSE(calls.empty());
    // The segment is opened before the style is set, so the first recorded call is openSegment.
    EXPECT_EQ(calls.front().name, "openSegment");
    EXPECT_EQ(calls.front().text, "Graph 1");
    // The search for the last colour change starts here, since one before the close would prove
    // nothing about the order.
    const auto close = std::find_if(calls.begin(), calls.end(), [](auto& c) { return c.name == "closeSegment"; });
    ASSERT_NE(close, calls.end());
    // The own style ends after the segment is closed.
    EXPECT_TRUE(std::any_of(close, calls.end(), [](auto& c) { return c.name == "setLineColor"; }));
}

TEST(DiagramComponent, BoxesTheWholeSubtree) {
    auto root = QSharedPointer<Diagram>::create(ValueBox{0, 0, 10, 10});
    auto group = QSharedPointer<Segment>::create(QString());
    group->addChild(QSharedPointer<Probe>::create(Point{-5, 3}));
    group->addChild(QSharedPointer<Probe>::create(Point{4, 20}));
    root->addChild(group);
    RecordingDraw drawer;
    // The diagram's own box 0 .. 10 is joined with the points (−5, 3) and (4, 20) two levels down,
    // which gives x −5 .. 10 and y 0 .. 20.
    const ValueBox box = root->boundingBox(&drawer);
    EXPECT_EQ(box.minX, -5);
    EXPECT_EQ(box.minY, 0);
    EXPECT_EQ(box.maxX, 10);
    EXPECT_EQ(box.maxY, 20);
    // Asking for the box must not draw anything.
    EXPECT_TRUE(drawer.calls("Marker").empty());
    EXPECT_FALSE(QSharedPointer<Segment>::create(QString())->boundingBox(&drawer).isValid());
}

TEST(DrawStyle, AppliesRgbaColoursAndOnlyTheAttributesItSets) {
    DrawStyle style;
    // A colour index of −1 switches to the red, green, blue and alpha members.
    style.colorIndex = -1;
    style.red = 1;
    style.green = 0.5f;
    style.alpha = 0.5f;
    style.lineType = 3;
    style.lineWidthMm = 0;
    style.textHeight = 2.5f;
    style.textAlignV = 3;
    style.textDirection = qvx::geo::Vector2d(0, 1);
    RecordingDraw drawer;
    applyStyle(&drawer, style);
    std::vector<std::string> names;
    for (const DrawCall& call : drawer.calls())
        names.push_back(call.name);
    // A line width of 0 counts as not set, so setLineWidth_mm is missing. The order of the calls
    // is checked too.
    EXPECT_THAT(names, testing::ElementsAre("setLineColor", "setTextColor", "setFillareaColor", "setFillareaStyle",
                                            "setLineType", "setTextHeight", "setTextAlignment",
                                            "setTextDirection"));
    // Channels are scaled by 255 and cut off: 0.5 × 255 = 127.5 gives 127. The alpha of 0.5
    // reaches the fill colour as 127, while lines and texts stay opaque at 255.
    EXPECT_EQ(drawer.calls()[0].numbers, (std::vector<double>{255, 127, 0, 255}));
    EXPECT_EQ(drawer.calls()[1].numbers, (std::vector<double>{255, 127, 0, 255}));
    EXPECT_EQ(drawer.calls()[2].numbers, (std::vector<double>{255, 127, 0, 127}));
    EXPECT_EQ(drawer.calls()[3].numbers, (std::vector<double>{1}));
    // Only the vertical alignment was set; the horizontal one goes along as 1, since one call sets
    // both.
    EXPECT_EQ(drawer.calls()[6].numbers, (std::vector<double>{1, 3}));
}

// The end of a scope sets the style of the scope around it again, and the outermost one sets the
// default with colour 1. This relies on scopes ending in the reverse order of their start, as
// nested blocks do.
TEST(StyleScope, RestoresTheEnclosingStyle) {
    RecordingDraw drawer;
    {
        StyleScope outer(&drawer, coloured(7));
        {
            StyleScope inner(&drawer, coloured(8));
        }
        EXPECT_EQ(drawer.calls("setLineColor").back().numbers, (std::vector<double>{7}));
    }
    EXPECT_EQ(drawer.calls("setLineColor").back().numbers, (std::vector<double>{1}));
}

TEST(Fillarea, FillsItsPointsInItsStyleAndBoxesThem) {
    auto area = QSharedPointer<Fillarea>::create();
    area->setStyle(coloured(6));
    area->setPoints({{0, 0}, {4, 0}, {4, 2}});
    RecordingDraw drawer;
    area->draw(&drawer);
    const auto fills = drawer.calls("Fillarea");
    ASSERT_EQ(fills.size(), 1u);
    ASSERT_EQ(fills[0].points.size(), 3u);
    EXPECT_EQ(fills[0].points[2].x, 4);
    // The 2D points are handed to the drawer as 3D points with z = 0.
    EXPECT_EQ(fills[0].points[2].z, 0);
    const ValueBox box = area->boundingBox(&drawer);
    EXPECT_EQ(box.maxX, 4);
    EXPECT_EQ(box.maxY, 2);
}

// A box without extent in one direction is widened to 1 there: three points at y = 2 give a height
// of 1 and keep their width of 5. A single point stays a box of 0 by 0, and no points give an
// invalid box.
TEST(PointBoxes, WidenAFlatBoxToOneAcross) {
    const ValueBox flat = boxOfPoints({{0, 2}, {3, 2}, {5, 2}});
    EXPECT_EQ(flat.height(), 1);
    EXPECT_EQ(flat.width(), 5);
    const ValueBox upright = boxOfLine({1, 0}, {1, 4});
    EXPECT_EQ(upright.width(), 1);
    const ValueBox single = boxOfPoints({{2, 3}});
    EXPECT_EQ(single.width(), 0);
    EXPECT_EQ(single.minY, 3);
    EXPECT_FALSE(boxOfPoints({}).isValid());
}

// With fewer than two points there is no line, and the drawer is not called at all.
TEST(PolylineDrawing, DrawsTwoOrMorePointsOnly) {
    RecordingDraw drawer;
    drawPolyline(&drawer, {{1, 1}});
    drawPolyline(&drawer, {});
    EXPECT_TRUE(drawer.calls().empty());
    drawLine(&drawer, {0, 0}, {1, 2});
    const auto lines = drawer.calls("Polyline");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points[1].y, 2);
}

TEST(PartialValueComponent, PlacesItsValueAcrossThePlotArea) {
    // A minimal component that draws nothing and has an empty box, since the test is about the
    // geometry of the base class.
    struct Line : PartialValueComponent {
        using PartialValueComponent::PartialValueComponent;
        void drawComponent(CQvxBaseDraw*) override {}
        ValueBox componentBox(CQvxBaseDraw*) override { return {}; }
    };
    const auto provider = QSharedPointer<CoordinateProvider>::create(ValueBox{0, 0, 100, 50}, ValuePoint{0, 0},
                                                                     ValuePoint{10, 5}, Linear, Linear);
    // Axis 0 is x: the value 5 of 0 .. 10 lies at x = 50, and the two points are on the lower and
    // upper edge of the plot area. The direction is that of the axis, not of the line across it.
    const Line vertical(provider, 0);
    EXPECT_EQ(vertical.direction().x(), 1);
    EXPECT_EQ(vertical.pointAtMin(5).x, 50);
    EXPECT_EQ(vertical.pointAtMin(5).y, 0);
    EXPECT_EQ(vertical.pointAtMax(5).y, 50);
    const Line horizontal(provider, 1);
    EXPECT_EQ(horizontal.direction().y(), 1);
    // On axis 1 the value 1 of 0 .. 5 lies at y = 10, and the far point is on the right edge at x
    // = 100.
    EXPECT_EQ(horizontal.pointAtMax(1).x, 100);
    EXPECT_EQ(horizontal.pointAtMax(1).y, 10);
}

}  // namespace
