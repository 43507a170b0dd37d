/*
 * Checks the state that diagrams, axes and spline graphs hold after their setters run, read
 * straight from imp(), and the calls that a drawing makes. The state tests need no drawer: they
 * set a value, sometimes a refused one first, and compare what is stored. Where the outcome shows
 * only in a picture, a diagram draws into a RecordingDraw and the recorded numbers and points are
 * searched. The last test instead collects assertion reports through a handler that is registered
 * for as long as a local object lives, in a list shared by the whole program run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "diagram/diagram_data.h"
#include "qvx/assert/smart_assert.h"
#include "qvx/g/diagram.h"
#include "qvx/g/testkit/recording_draw.h"

using qvx::g::testkit::RecordingDraw;

namespace {

/// The assertions reported while it lives.
class Assertions {
  public:
    // The handler is a plain function pointer, so the destructor must pass the same function to
    // take it off again. Otherwise reports from later tests would still land in the list.
    Assertions() { qvx::smartassert::SmartAssert::regHandlerFn(&record); }
    ~Assertions() { qvx::smartassert::SmartAssert::unregHandlerFn(&record); }
    static std::vector<std::string>& seen()
    {
        // Being a function-local static, the list outlives the object that registered the handler
        // and keeps its entries, so a test that compares it as a whole has to clear it first.
        static std::vector<std::string> all;
        return all;
    }

  private:
    static void record(const qvx::smartassert::SmartAssertContext& context)
    {
        // The wide expression is narrowed character by character, which keeps ASCII text such as
        // the expressions expected below but is no real conversion for other characters.
        const std::wstring& e = context.getExpression();
        seen().push_back(std::string(e.begin(), e.end()) + " at " + context.getFileName() + " " +
                         std::to_string(context.getFileLine()));
    }
};

TEST(DiagramModel, DerivesItsAxesFromItsSize) {
    QVX_G_Diagram diagram(100, 50, {7, 8, 0});
    for (QVX_G_Axis* axis : {diagram.getXAxis(), diagram.getYAxis()}) {
        EXPECT_FLOAT_EQ(axis->imp()->arrowHeadLength, 2.5f);
        EXPECT_FLOAT_EQ(axis->getTextHeight(), 1.0f);
        EXPECT_FLOAT_EQ(axis->imp()->headTickDistance, 0.7f);
        // With no graph added, the limits are the lowest and highest finite float, compared
        // exactly.
        EXPECT_EQ(axis->getMinVal(), -3.4028235e38f);
        EXPECT_EQ(axis->getMaxVal(), 3.4028235e38f);
    }
    EXPECT_EQ(diagram.getYAxis()->imp()->dimTextDirection, QVX_G_Axis::AcrossAxis);
    EXPECT_EQ(diagram.getXAxis()->imp()->dimTextDirection, QVX_G_Axis::AlongAxis);
    EXPECT_EQ(diagram.imp()->legendMode, 2);
    EXPECT_EQ(diagram.getTextHeight(), -1.0f);
    // Mode 1 leaves the stored mode at 2, whereas 0 is taken as given.
    diagram.setLegendMode(1);
    EXPECT_EQ(diagram.imp()->legendMode, 2);
    diagram.setLegendMode(0);
    EXPECT_EQ(diagram.imp()->legendMode, 0);
}

TEST(DiagramModel, ShrinksByMarginsThatAreNotNegative) {
    QVX_G_Diagram diagram(100, 50, {});
    // One negative margin refuses the whole call: the 5 beside it must not move minX either.
    diagram.setMargin(5, -1, 0, 0);
    diagram.setMargin(0, 0, 0, 0);
    EXPECT_EQ(diagram.imp()->deviceRectangle.minX, 0);
    EXPECT_EQ(diagram.imp()->deviceRectangle.maxX, 100);
    // Accepted margins add up, and their order is left, right, top, bottom with y pointing up.
    // Here minX becomes 5 + 1 = 6, maxX 100 - 10 = 90, maxY 50 - 2 = 48 and minY 3.
    diagram.setMargin(5, 10, 2, 3);
    diagram.setMargin(1, 0, 0, 0);
    const auto& r = diagram.imp()->deviceRectangle;
    EXPECT_EQ(r.minX, 6);
    EXPECT_EQ(r.minY, 3);
    EXPECT_EQ(r.maxX, 90);
    EXPECT_EQ(r.maxY, 48);
}

TEST(AxisModel, GuardsItsSetters) {
    QVX_G_Axis axis;
    axis.setColor(0);
    axis.setColor(15);
    EXPECT_EQ(axis.imp()->colour, 1);
    axis.setColor(14);
    EXPECT_EQ(axis.imp()->colour, 14);
    axis.setTextColor(20);
    EXPECT_EQ(axis.imp()->textColour, 1);
    axis.setTickStep(0);
    EXPECT_EQ(axis.imp()->tickStep, 10);
    axis.setTickMode(3);
    axis.setTickMode(-1);
    EXPECT_EQ(axis.imp()->tickMode, 3);
    axis.setArrowHeadLength(-0.5f);
    EXPECT_EQ(axis.imp()->arrowHeadLength, 0.03f);
    // A negative length within the tolerance passes the guard and is stored unchanged, not rounded
    // to 0, while -0.5 above left 0.03.
    axis.setArrowHeadLength(-1e-8f);
    EXPECT_EQ(axis.imp()->arrowHeadLength, -1e-8f);
    axis.setColor(0.5f, 0.25f, 1);
    // An index of -1 marks a colour given by components, so the 14 set before no longer applies.
    EXPECT_EQ(axis.imp()->colour, -1);
    EXPECT_EQ(axis.imp()->green, 0.25f);
}

// A length, width or grid value that is not finite leaves the diagram as it was: every number the drawing hands
// on stays finite.
TEST(DiagramModel, TakesNoLengthOrGridValueThatIsNotFinite) {
    using Change = void (*)(QVX_G_Diagram&, float);
    // The lambdas capture nothing, which lets them convert to the plain function pointer Change. A
    // new row must get all it needs from the diagram and the value.
    const std::pair<const char*, Change> changes[] = {
        {"tick line length", [](QVX_G_Diagram& d, float v) { d.getXAxis()->setTickLineLength(v); }},
        {"tick text distance", [](QVX_G_Diagram& d, float v) { d.getXAxis()->setTickTextDist(v); }},
        {"axis line width", [](QVX_G_Diagram& d, float v) { d.getXAxis()->setLineWidth_mm(v); }},
        {"axis text height", [](QVX_G_Diagram& d, float v) { d.getXAxis()->setTextHeight(v); }},
        {"arrow head length", [](QVX_G_Diagram& d, float v) { d.getXAxis()->setArrowHeadLength(v); }},
        {"grid line", [](QVX_G_Diagram& d, float v) { d.setGridLines({v, 5}, {v, 1}); }},
        {"graph line width",
         [](QVX_G_Diagram& d, float v) {
             QVX_G_SplineGraph graph(std::vector<QVX_Point3d>{{0, 0, 0}, {5, 1, 0}, {10, 2, 0}}, 8);
             graph.setLineWidth_mm(v);
             d.addGraph(graph);
         }},
        {"marker size on the curve and in the legend",
         [](QVX_G_Diagram& d, float v) {
             // The marker mode makes the size count on the curve, and the legend mode and text add
             // a row, so one bad size is tried in both places.
             QVX_G_SplineGraph graph(std::vector<QVX_Point3d>{{0, 0, 0}, {5, 1, 0}, {10, 2, 0}}, 4);
             graph.setMarkerMode(17);
             graph.setMarkerSize(v);
             graph.setLegendMode(1);
             graph.setLegendText(QStringLiteral("Markers"));
             d.addGraph(graph);
         }},
    };
    for (const auto& [what, change] : changes) {
        // NaN needs its own turn beside the infinities: ordered comparisons with it are false, so
        // a guard such as value < 0 would let it through.
        for (const float value : {std::nanf(""), INFINITY, -INFINITY}) {
            SCOPED_TRACE(std::string(what) + " " + std::to_string(value));
            QVX_G_Diagram diagram(300, 200, {});
            // This finite graph goes in before the change, so there is a curve to lay out and draw
            // whatever the change does.
            diagram.addGraph(QVX_G_SplineGraph(std::vector<QVX_Point3d>{{0, 0, 0}, {5, 3, 0}, {10, -2, 0}}, 8));
            change(diagram, value);
            qvx::g::testkit::RecordingDraw drawer;
            diagram.draw(&drawer);
            for (const qvx::g::testkit::DrawCall& call : drawer.calls()) {
                for (const double number : call.numbers)
                    ASSERT_TRUE(std::isfinite(number)) << call.name;
                for (const QVX_Point3d& p : call.points)
                    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << call.name;
            }
        }
    }
}

TEST(AxisModel, AppendsTickValuesInsideItsRangeOnly) {
    QVX_G_Axis axis;
    axis.setValueRange(0, 4);
    axis.appendTickValue(5, false, true);
    EXPECT_TRUE(axis.imp()->appendedTicks.empty());
    EXPECT_EQ(axis.imp()->tickStepMode, QVX_G_Axis::AutoStep);
    // Floats near 4 lie about 4.8e-7 apart, so the sum rounds to 4 itself: the upper end belongs
    // to the range. Accepting a value also switches the step mode, which the refused 5 must not
    // do.
    axis.appendTickValue(4 + 1e-8f, false, true);
    ASSERT_EQ(axis.imp()->appendedTicks.size(), 1u);
    EXPECT_EQ(axis.imp()->tickStepMode, QVX_G_Axis::AppendedOnly);
    EXPECT_FLOAT_EQ(axis.getValueRange(), 4);
}

TEST(AxisModel, MeasuresTicksAndTheirTextsByTheTextHeight) {
    QVX_G_Axis axis;
    axis.setTextHeight(2);
    EXPECT_FLOAT_EQ(axis.imp()->effectiveTickLength(), 2);
    EXPECT_FLOAT_EQ(axis.imp()->effectiveTickTextDistance(), 2.7f);
    axis.setTickLineLength(3);
    axis.setTickTextDist(1);
    EXPECT_FLOAT_EQ(axis.imp()->effectiveTickLength(), 3);
    EXPECT_FLOAT_EQ(axis.imp()->effectiveTickTextDistance(), 1);
    // The -1 is not refused, or the length of 3 would still stand. With the text height negative
    // as well, the effective length ends at 0 rather than below it.
    axis.setTickLineLength(-1);
    axis.setTextHeight(-1);
    EXPECT_EQ(axis.imp()->effectiveTickLength(), 0);
}

TEST(AxisModel, CopiesOwnTheirData) {
    QVX_G_Axis source;
    source.setDimension(13);
    QVX_G_Axis copy(source);
    QVX_G_Axis assigned;
    assigned = source;
    // The data points back at the axis it belongs to. A member-by-member copy would leave that
    // pointer on the source, dangling once the source is gone.
    EXPECT_EQ(copy.imp()->owner, &copy);
    EXPECT_EQ(assigned.imp()->owner, &assigned);
    EXPECT_EQ(assigned.getDimension(), 13);
    EXPECT_NE(copy.imp()->alive, source.imp()->alive);
    QString text;
    copy.imp()->value2TickText(2.5f, text, &copy);
    EXPECT_EQ(text, "2.50");
    // Without an axis the text comes out with the same two decimals as with one whose precision
    // was not set.
    copy.imp()->value2TickText(2.5f, text, nullptr);
    EXPECT_EQ(text, "2.50");
    copy.setDimensionPrecision(1);
    copy.imp()->value2TickText(2.26f, text, &copy);
    EXPECT_EQ(text, "2.3");
}

TEST(Transformation, ComposesTheLinearPartOnly) {
    QVX_Trans t;
    t.r0 = {0, 1, 0};
    t.r1 = {-1, 0, 0};
    t.t = {5, 6, 7};
    QVX_G_Axis axis;
    axis.setTransformation(QVX_Trans{}, true);
    EXPECT_EQ(axis.imp()->transformation.r0.x, 1);
    axis.setTransformation(t, true);
    const QVX_Trans& stored = axis.imp()->transformation;
    EXPECT_EQ(stored.r0.y, 1);
    EXPECT_EQ(stored.r1.x, -1);
    // Composing drops the translation of 5, 6, 7; the replacing call with false further down keeps
    // it.
    EXPECT_EQ(stored.t.x, 0);
    axis.setTransformation(t, true);  // two quarter turns
    EXPECT_EQ(axis.imp()->transformation.r0.x, -1);
    axis.setTransformation(t, false);
    EXPECT_EQ(axis.imp()->transformation.t.z, 7);

    // The given part comes first: a quarter turn composed into a stretch of x is T · M, not M · T.
    QVX_Trans stretch;
    // With r0 and r1 as rows, T · M doubles the x column of the turn: (0, 1) and (-2, 0). M · T
    // would double its first row instead, giving (0, 2) and (-1, 0).
    stretch.r0 = {2, 0, 0};
    QVX_G_Diagram diagram(10, 10, {});
    diagram.setTransformation(stretch, false);
    diagram.setTransformation(t, true);
    const QVX_Trans& composed = diagram.imp()->transformation;
    EXPECT_EQ(std::vector<float>({composed.r0.x, composed.r0.y, composed.r1.x, composed.r1.y}),
              std::vector<float>({0, 1, -2, 0}));
}

// Components outside 0..1, or no number, reach the drawer as the nearest byte it can hold (no number as 0).
TEST(SplineGraphModel, GivesTheDrawerColourBytesOfAnyComponent) {
    // Half of 255 is 127.5 and is cut to 127, not rounded up. 3e38 times 255 overflows a float,
    // and converting an out-of-range float to an integer is undefined, so the limits have to apply
    // before the conversion.
    const std::pair<float, double> rows[] = {{0.5f, 127}, {2, 255}, {-1, 0}, {INFINITY, 255}, {-INFINITY, 0},
                                             {std::nanf(""), 0}, {3e38f, 255}};
    for (const auto& [component, byte] : rows) {
        SCOPED_TRACE(component);
        QVX_G_Diagram diagram(300, 200, {});
        QVX_G_SplineGraph graph(std::vector<QVX_Point3d>{{0, 1, 0}, {5, 2, 0}, {10, 3, 0}}, 4);
        graph.setColor(component, 0, 1);
        graph.setFillColorPositive(0, 0, 0, component);
        diagram.addGraph(graph);
        RecordingDraw drawer;
        diagram.draw(&drawer);
        // The red of every RGBA line colour and the alpha of every RGBA fill colour.
        for (const auto& [call, at] : {std::pair{"setLineColor", 0}, std::pair{"setFillareaColor", 3}}) {
            SCOPED_TRACE(call);
            std::vector<double> bytes;
            for (const auto& recorded : drawer.calls(call))
                if (recorded.numbers.size() == 4)
                    bytes.push_back(recorded.numbers[at]);
            // Other parts of the diagram set colours too, so the expected byte needs to appear
            // just once. This check also matters because Each passes on an empty list.
            EXPECT_THAT(bytes, testing::Contains(byte));
            EXPECT_THAT(bytes, testing::Each(testing::AllOf(testing::Ge(0), testing::Le(255))));
        }
    }
}

TEST(SplineGraphModel, KeepsBothLineStylesAndMakesFillStylesOnDemand) {
    QVX_G_SplineGraph graph(std::vector<QVX_Point3d>{{0, -1, 0}, {2, 3, 0}}, 4);
    // A reference to the graph's own data, so the setters called below show through it.
    const auto& d = *graph.imp();
    EXPECT_EQ(d.positiveStyle.lineWidthMm, -1.0f);
    EXPECT_EQ(d.markerMode, 6);
    EXPECT_FALSE(d.positiveFill);
    graph.setColor(5);
    graph.setColorNegative(0.5f, 0, 0);
    graph.setLineType(3);
    graph.setDrawNegativeSegments(false);
    graph.setFillColorPositive(0, 1, 0, 0.5f);
    EXPECT_EQ(d.positiveStyle.colorIndex, 5);
    EXPECT_EQ(d.negativeStyle.colorIndex, -1);
    EXPECT_EQ(d.negativeStyle.lineType, 3);
    EXPECT_FALSE(d.negativeStyle.drawn);
    // The fill style exists only once a fill colour is set; the assertion stops the test before an
    // empty one is dereferenced.
    ASSERT_TRUE(d.positiveFill);
    EXPECT_EQ(d.positiveFill->colorIndex, -1);
    EXPECT_EQ(d.positiveFill->alpha, 0.5f);
    EXPECT_EQ(d.positiveFill->lineWidthMm, 0.2f);

    float x0, x1, y0, y1;
    graph.getSplineExtrema(x0, x1, y0, y1);
    EXPECT_EQ(x1, 2);
    EXPECT_EQ(y0, -1);
    QVX_G_SplineGraph copy(graph);
    // Recolouring the source after copying shows that the copy holds styles of its own.
    graph.setColor(9);
    EXPECT_EQ(copy.imp()->positiveStyle.colorIndex, 5);

    float values[5] = {};
    EXPECT_THROW(QVX_G_SplineGraph(values, -1, 0), std::length_error);
    QVX_G_SplineGraph empty(std::vector<QVX_Point3d>{}, 4);
    empty.getSplineExtrema(x0, x1, y0, y1);
    // No points is not an error: the lower x limit then reads as the lowest float, the same as the
    // minimum of an axis without graphs.
    EXPECT_EQ(x0, -3.4028235e38f);
}

TEST(DiagramModel, ReportsUseBeforeALayoutAndDrawsNothingWithoutATarget) {
    Assertions assertions;
    Assertions::seen().clear();
    QVX_G_Diagram diagram(100, 50, {});
    diagram.draw(nullptr);
    EXPECT_FALSE(diagram.imp()->drawTree);
    EXPECT_FALSE(diagram.initLayout(nullptr));
    const QVX_Point3d p = diagram.mapToDevice(1, 2);
    EXPECT_EQ(p.x, 0);
    // The result is dropped because this call is made for its report alone.
    diagram.mapToDevice(QVX_G_Diagram::XAxisEnd);
    // ElementsAre fixes order and number: the four calls above leave exactly three entries. Each
    // is compared as whole text in the form that record builds, including file and line, and the
    // raw strings keep the backslashes as they are.
    EXPECT_THAT(Assertions::seen(),
                testing::ElementsAre(R"(drawTarget at fea\lib\glib\diagram\diagram 479)",
                                     R"(m_pImp->m_coordinateProvider at fea\lib\glib\diagram\diagram 378)",
                                     R"(m_pImp->m_coordinateProvider at fea\lib\glib\diagram\diagram 404)"));
}

}  // namespace
