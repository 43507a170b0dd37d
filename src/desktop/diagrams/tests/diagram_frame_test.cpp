/*
 * Checks the parts of a diagram's frame: axes with arrow heads, grid lines, ticks and the texts
 * beside them. The parts build on each other: a coordinate provider places the axis, a tick sits
 * on the axis, and a tick text or dimension text takes its place from the tick or axis. Places are
 * checked through end points, boxes and calls recorded by a RecordingDraw. The last tests cover
 * the helpers that align labels and keep their direction upright.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "diagram/text_components.h"
#include "qvx/g/testkit/recording_draw.h"
#include "qvx/units/c_face.h"

using namespace qvx::diagram;
using namespace qvx::diagram::draw;
using qvx::g::testkit::RecordingDraw;
using qvx::geo::Vector2d;

namespace {

MATCHER_P2(PointIs, x, y, "") { return std::fabs(arg.x - x) < 1e-4 && std::fabs(arg.y - y) < 1e-4; }

/// Values (0, 0) to (10, 5) on the device box (100, 50) to (200, 100): ten device units per x, y unit.
QSharedPointer<CoordinateProvider> plotArea()
{
    return QSharedPointer<CoordinateProvider>::create(ValueBox{100, 50, 200, 100}, ValuePoint{0, 0},
                                                      ValuePoint{10, 5}, Linear, Linear);
}

TEST(Axis, EndsItsArrowAHeadLengthBeyondTheLastValue) {
    Axis axis(plotArea(), 0, 0, 10);
    const auto [start, end] = axis.endPoints();
    EXPECT_THAT(start, PointIs(100, 50));
    // The value 10 lies at x = 200, and the head adds its default length of 10 beyond it.
    EXPECT_THAT(end, PointIs(210, 50));

    RecordingDraw drawer;
    axis.draw(&drawer);
    const auto fills = drawer.calls("Fillarea");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_NEAR(fills[0].points[1].x, 210, 1e-4);  // the tip
    const auto lines = drawer.calls("Polyline");
    ASSERT_EQ(lines.size(), 1u);
    // The line starts at the base of the head, not at its tip, so it does not show through the
    // point of the arrow.
    EXPECT_NEAR(lines[0].points[0].x, 200, 1e-4);
    EXPECT_NEAR(lines[0].points[1].x, 100, 1e-4);

    const ValueBox box = axis.boundingBox(&drawer);
    EXPECT_EQ(box.minX, 100);
    EXPECT_EQ(box.maxX, 210);
    // The head reaches 5 to each side of the axis at y = 50, which gives the box its height.
    EXPECT_EQ(box.minY, 45);
    EXPECT_EQ(box.maxY, 55);
}

TEST(Axis, OfOneValueSpansThePlotAreaThere) {
    // Start and end value are equal, so the axis runs over the whole height of the plot area. It
    // crosses x at the value 4, which is 100 + 4 × 10 = 140.
    Axis axis(plotArea(), 1, 2, 2);
    axis.setCrossing(4, 0);
    // The sign of the length is ignored: the tip lies 5 beyond the upper edge, at 105.
    axis.setArrowHead(-5, -2);
    const auto [start, end] = axis.endPoints();
    EXPECT_THAT(start, PointIs(140, 50));
    EXPECT_THAT(end, PointIs(140, 105));
    RecordingDraw drawer;
    axis.draw(&drawer);
    EXPECT_EQ(drawer.calls("Fillarea").size(), 1u);
    EXPECT_EQ(axis.boundingBox(&drawer).width(), 10);
}

TEST(GridLine, RunsAcrossThePlotArea) {
    GridLine line(plotArea(), 0, 5);
    const auto [a, b] = line.endPoints();
    EXPECT_THAT(a, PointIs(150, 50));
    EXPECT_THAT(b, PointIs(150, 100));
    RecordingDraw drawer;
    line.draw(&drawer);
    ASSERT_EQ(drawer.calls("Polyline").size(), 1u);
    // The line has no width of its own, so its box is widened to 1.
    EXPECT_EQ(line.boundingBox(&drawer).width(), 1);
}

// On an x axis side 1 points up, side 2 down, and side 0 along the axis. The value 5 lies at x =
// 150 and the default length is 10.
TEST(Tick, PointsToItsSide) {
    const auto axis = QSharedPointer<Axis>::create(plotArea(), 0, 0, 10);
    struct Row {
        int side;
        Point far;
    };
    for (const Row row : {Row{1, {150, 60}}, Row{2, {150, 40}}, Row{0, {160, 50}}}) {
        SCOPED_TRACE(row.side);
        Tick tick(axis, 5, true, row.side);
        EXPECT_THAT(tick.points().first, PointIs(150, 50));
        EXPECT_THAT(tick.points().second, PointIs(row.far.x, row.far.y));
    }
    Tick flat(axis, 5, false, 1);
    // A negative length becomes 0, unlike the axis' arrow head, where the sign is dropped. Both
    // ends of the tick then coincide, and its box is 1 high.
    flat.setLength(-5);
    EXPECT_EQ(flat.length(), 0);
    RecordingDraw drawer;
    const ValueBox box = flat.boundingBox(&drawer);
    EXPECT_EQ(box.width(), 0);
    EXPECT_EQ(box.height(), 1);
}

TEST(TickText, ShowsTheValueBesideTheTick) {
    const auto axis = QSharedPointer<Axis>::create(plotArea(), 0, 0, 10);
    const auto tick = QSharedPointer<Tick>::create(axis, 2.5f, true, 2);
    TickText text(tick, 2);
    DrawStyle style;
    style.textHeight = 4;
    text.setStyle(style);
    // A negative distance counts in text heights: 1.5 × 4 = 6. With the tick's length of 10 the
    // text lies 16 below the axis.
    text.setDistance(-1.5f);
    RecordingDraw drawer;
    text.draw(&drawer);
    auto texts = drawer.calls("Text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "2.50");
    EXPECT_THAT(texts[0].points[0], PointIs(125, 50 - 16));

    // The callback receives the unrounded value and its text replaces the formatted one, so the
    // precision of 0 set next has no effect on it.
    text.setTextCallback([](float value, QString& out) { out = QStringLiteral("v=%1").arg(value); });
    text.setPrecision(0);
    // Without this the first recorded text would still be the one from the earlier drawing.
    drawer.clear();
    text.draw(&drawer);
    EXPECT_EQ(drawer.calls("Text")[0].text, "v=2.5");
}

TEST(TickText, ShowsAValueThatRoundsToZeroWithoutAMinus) {
    const auto axis = QSharedPointer<Axis>::create(plotArea(), 0, -1, 1);
    struct Row {
        float value;
        int precision;
        const char* shown;
    };
    // The sign depends on the rounded digits: −0.001 with two decimals is zero and loses its
    // minus, while −0.006 rounds to −0.01 and keeps it. −10 lies outside the axis range and is
    // still shown as it is.
    for (const Row row : {Row{-0.001f, 2, "0.00"}, Row{-0.3f, 0, "0"}, Row{-0.0f, 1, "0.0"}, Row{-0.006f, 2, "-0.01"},
                          Row{-10.0f, 0, "-10"}}) {
        SCOPED_TRACE(row.shown);
        const auto tick = QSharedPointer<Tick>::create(axis, row.value, true, 2);
        TickText text(tick, 2);
        text.setPrecision(row.precision);
        RecordingDraw drawer;
        text.draw(&drawer);
        const auto texts = drawer.calls("Text");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, row.shown);
    }
}

TEST(TickText, DrawsNothingOnceItsTickIsGone) {
    const auto axis = QSharedPointer<Axis>::create(plotArea(), 0, 0, 10);
    auto tick = QSharedPointer<Tick>::create(axis, 1, true, 1);
    TickText text(tick, 1);
    // Gives up the last shared pointer to the tick. The text must not keep the tick alive, and has
    // to cope with its absence both when drawing and when asked for its box.
    tick.reset();
    RecordingDraw drawer;
    text.draw(&drawer);
    EXPECT_TRUE(drawer.calls("Text").empty());
    EXPECT_FALSE(text.boundingBox(&drawer).isValid());
}

TEST(AxisDimensionText, LabelsTheAxisEndWithItsUnit) {
    const auto axis = QSharedPointer<Axis>::create(plotArea(), 0, 0, 10);
    axis->setUnit(13);
    AxisDimensionText dimension(axis, 1);
    char unit[256] = {};
    qvx_q_unit_text(13, 1, unit, 256);
    // Without a text of its own the label is the unit's text in brackets; setText below replaces
    // it, brackets included.
    EXPECT_EQ(dimension.label(), QStringLiteral("[%1]").arg(QString::fromUtf8(unit)));
    // Makes sure the lookup gave a text, since with an empty one the comparison above would hold
    // for a bare pair of brackets.
    EXPECT_NE(QString::fromUtf8(unit), QString());
    dimension.setText(QStringLiteral("N [kN]"));
    dimension.setDistance(3);
    dimension.setOffset(Vector2d(1, 0));
    RecordingDraw drawer;
    dimension.draw(&drawer);
    const auto texts = drawer.calls("Text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "N [kN]");
    // Starts from the axis end (210, 50) with its arrow head: the offset adds 1 in x and the
    // distance 3 in y.
    EXPECT_THAT(texts[0].points[0], PointIs(211, 53));
}

TEST(Text, BoxesTheTextByItsAlignmentAndDirection) {
    struct Row {
        int h, v;
        ValueBox expected;
    };
    // "abcd" at height 2 measures 4 across and 2 high; the anchor is (10, 20).
    const Row rows[] = {
        {1, 4, {10, 20, 14, 22}},
        {2, 3, {8, 19, 12, 21}},
        {3, 2, {6, 18, 10, 20}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.h << "," << row.v);
        Text text;
        DrawStyle style;
        style.textHeight = 2;
        style.textAlignH = row.h;
        style.textAlignV = row.v;
        style.textDirection = Vector2d(1, 0);
        style.textNormal = Vector2d(0, 1);
        text.setStyle(style);
        text.setText(QStringLiteral("abcd"));
        text.setPosition({10, 20});
        RecordingDraw drawer;
        const ValueBox box = text.boundingBox(&drawer);
        EXPECT_FLOAT_EQ(box.minX, row.expected.minX);
        EXPECT_FLOAT_EQ(box.minY, row.expected.minY);
        EXPECT_FLOAT_EQ(box.maxX, row.expected.maxX);
        EXPECT_FLOAT_EQ(box.maxY, row.expected.maxY);
    }
    Text empty;
    empty.setPosition({3, 4});
    RecordingDraw drawer;
    // An empty text still has a box, the single point of its anchor.
    const ValueBox point = empty.boundingBox(&drawer);
    EXPECT_EQ(point.minX, 3);
    EXPECT_EQ(point.maxX, 3);
    EXPECT_EQ(point.maxY, 4);
}

TEST(LabelPlacement, AlignsLabelsAwayFromTheAxis) {
    struct Row {
        Vector2d axis;
        int side;
        bool across;
        int h, v;
    };
    const Vector2d right(1, 0);
    const Vector2d up(0, 1);
    const Row rows[] = {
        {right, 2, false, 2, 2},  // below an x axis: hanging, centred
        {right, 1, false, 2, 4},  // above it: standing on the base line
        {up, 1, true, 3, 3},      // left of a y axis: right aligned
        {up, 2, true, 1, 3},      // right of it: left aligned
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.side << row.across);
        // Zero is not among the expected alignments, so an output that is left unwritten fails the
        // test.
        int h = 0;
        int v = 0;
        labelAlignment(row.axis, right, up, row.side, row.across, h, v);
        EXPECT_EQ(h, row.h);
        EXPECT_EQ(v, row.v);
    }
}

// Results have length 1 and point right or up, so that a label is not upside down: (0, −2) becomes
// (0, 1) and (−1, 0) becomes (1, 0). With across set, the direction is turned at right angles to
// the axis first, and both (0, 1) and (0, −1) end as (1, 0).
TEST(LabelPlacement, TurnsDirectionsUpright) {
    struct Row {
        Vector2d in;
        bool across;
        Vector2d out;
    };
    const Row rows[] = {
        {Vector2d(0, -2), false, Vector2d(0, 1)},
        {Vector2d(0, 1), false, Vector2d(0, 1)},
        {Vector2d(-1, 0), false, Vector2d(1, 0)},
        {Vector2d(3, 0), false, Vector2d(1, 0)},
        {Vector2d(0, 1), true, Vector2d(1, 0)},
        {Vector2d(0, -1), true, Vector2d(1, 0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.in.x() << "," << row.in.y() << " " << row.across);
        Vector2d out;
        uprightDirection(row.in, row.across, out);
        EXPECT_NEAR(out.x(), row.out.x(), 1e-9);
        EXPECT_NEAR(out.y(), row.out.y(), 1e-9);
    }
}

}  // namespace
