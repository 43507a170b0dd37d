/*
 * Checks how CurveData turns spline coefficients, plain points or raw floats into segments and
 * then into a polyline, with the mode number choosing the construction. The resulting curve feeds
 * SplineData, which hands out its points and value range, while splitAtBase cuts a polyline into
 * parts above and below a base line. The natural spline is compared with a closed formula and with
 * SciPy, which runs as a separate process. The last test converts the units of a single point.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>

#include "diagram/curve_data.h"
#include "qvx/geo/classes/curves2d.h"

using namespace qvx::diagram;

namespace {

// Compares x and y alone and so fits any type that has these two members.
MATCHER_P2(PointIs, x, y, "") { return std::fabs(arg.x - x) < 1e-5 && std::fabs(arg.y - y) < 1e-5; }

std::string commaList(const std::vector<double>& values)
{
    std::ostringstream text;
    // Seventeen significant digits let the script read back exactly the same doubles.
    text.precision(17);
    for (std::size_t i = 0; i < values.size(); ++i)
        text << (i ? "," : "") << values[i];
    return text.str();
}

/// SciPy's natural cubic spline through (xs, ys) at each parameter; empty when it cannot be run.
std::vector<double> scipyNaturalSpline(const std::vector<double>& xs, const std::vector<double>& ys,
                                       const std::vector<double>& parameters)
{
    const std::string command = "/usr/bin/python3 " QVX_NATURAL_SPLINE_ORACLE " " + commaList(xs) + " " +
                                commaList(ys) + " " + commaList(parameters);
    std::vector<double> values;
    // Output is read one number a line. If the script prints nothing, the result stays empty, and
    // the caller's size check turns that into a failure, not a skipped comparison.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char line[64] = {};
        while (std::fgets(line, sizeof line, pipe))
            values.push_back(std::stod(line));
        pclose(pipe);
    }
    return values;
}

// The number of inner points grows with the curvature and is capped at 15; with the two ends that
// makes 17. A mode-4 piece has its start point and nothing else. The row with a2 = 0.06 and a3 =
// −0.004 guards against adding the coefficients with their signs, where they could cancel out.
TEST(CurveData, SamplesCubicPiecesByTheirCurvature) {
    struct Row {
        const char* what;
        QVX_G_SplinePoint start;
        int mode;
        std::size_t points;
    };
    // A spline point is x followed by the coefficients a0 to a3 of the piece that starts there.
    const Row rows[] = {
        {"straight coefficients: the two ends", {0, 1, 0, 0, 0}, 0, 2},
        {"a3 = 1e-4 gives the cap of 15 inner points", {0, 1, 0, 0, 1e-4f}, 0, 17},
        {"a2 and a3 of opposite sign still curve", {0, 0, 0, 0.06f, -0.004f}, 0, 17},
        {"small curvature: 5e-6 × 200000 = 1 inner point", {0, 0, 0, 5e-6f, 0}, 0, 3},
        {"mode 4 keeps the start", {0, 1, 0, 1, 1}, 4, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CurveData curve;
        curve.buildFromSplinePoints({row.start, {10, 7, 7, 7, 7}}, row.mode);
        ASSERT_EQ(curve.segments.size(), 1u);
        EXPECT_EQ(curve.segments[0].points.size(), row.points);
        EXPECT_EQ(curve.segments[0].kind, CurveSegment::Cubic);
    }
    CurveData unknown;
    // The piece from 0 to 10 has the bad coefficient and is dropped; the piece from 10 to 20
    // remains and does not depend on it.
    unknown.buildFromSplinePoints({{0, 0, 0, std::nanf(""), 0}, {10, 7, 7, 7, 7}, {20, 1, 0, 0, 0}}, 0);
    ASSERT_EQ(unknown.segments.size(), 1u) << "a piece with a coefficient that is no number is left out";
    EXPECT_EQ(unknown.segments[0].start.x, 10);
    CurveData flat;
    flat.buildFromSplinePoints({{0, 1, 0, 0, 0}, {10, 5, 5, 5, 5}}, 0);
    // The last point ends the piece by its x alone: y there comes from the first point's
    // polynomial and is 1, not the 5 in its own coefficients.
    EXPECT_THAT(flat.polyline(), testing::ElementsAre(PointIs(0, 1), PointIs(10, 1)));
}

TEST(CurveData, MeasuresTheCubicFromAbsoluteXOnlyInMode1) {
    // y = t: mode 1 evaluates at t = x, any other mode at the distance from the start at x = 5.
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        CurveData curve;
        curve.buildFromSplinePoints({{5, 0, 1, 0, 0}, {8, 0}}, mode);
        // In mode 1 the piece runs over t = 5 .. 8 and gives y = 5 and 8; otherwise it runs over t
        // = 0 .. 3 and gives 0 and 3.
        const float offset = mode == 1 ? 5.0f : 0.0f;
        EXPECT_THAT(curve.polyline(), testing::ElementsAre(PointIs(5, offset), PointIs(8, 3 + offset)));
    }
}

// Three points make two pieces, and each contributes its start, so (4, 5), which starts no piece,
// does not appear.
TEST(CurveData, KeepsOnlyStartPointsOfSplinePointsInMode4) {
    CurveData curve;
    curve.buildFromSplinePoints({{0, 1}, {2, 3}, {4, 5}}, 4);
    EXPECT_THAT(curve.polyline(), testing::ElementsAre(PointIs(0, 1), PointIs(2, 3)));
}

TEST(CurveData, JoinsPlainPointsAndSharesTheirCommonPoint) {
    CurveData curve;
    curve.buildFromPoints({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, 4);
    EXPECT_EQ(curve.segments.size(), 2u);
    // The end of the first segment and the start of the second are both (1, 1), yet the polyline
    // holds that point once.
    EXPECT_THAT(curve.polyline(), testing::ElementsAre(PointIs(0, 0), PointIs(1, 1), PointIs(2, 0)));
    const ValueBox box = curve.boundingBox();
    EXPECT_EQ(box.minX, 0);
    EXPECT_EQ(box.maxX, 2);
    EXPECT_EQ(box.maxY, 1);
}

TEST(CurveData, LaysTheNaturalSplineThroughPlainPoints) {
    // The natural spline through (0, 0), (5, 1), (10, 0) is 0.3·u − 0.004·u³ with u the distance from the
    // nearer end (SciPy's CubicSpline with natural ends gives the same to 1e-16).
    CurveData curve;
    curve.buildFromPoints({{0, 0, 0}, {5, 1, 0}, {10, 0, 0}}, 8);
    const std::vector<Point> line = curve.polyline();
    // Two pieces with 16 steps each and one shared point: 2 × 16 + 1 = 33.
    ASSERT_EQ(line.size(), 33u);
    for (const Point& p : line) {
        // The curve is symmetric about x = 5, so one formula serves both halves. At u = 2.5 it
        // gives 0.75 − 0.0625 = 0.6875, the value checked for x = 2.5 and x = 7.5.
        const double u = std::min(p.x, 10 - p.x);
        EXPECT_NEAR(p.y, 0.3 * u - 0.004 * u * u * u, 1e-5) << p.x;
    }
    EXPECT_THAT(line[4], PointIs(1.25, 0.3 * 1.25 - 0.004 * 1.25 * 1.25 * 1.25));
    EXPECT_THAT(line[8], PointIs(2.5, 0.6875));
    EXPECT_THAT(line[24], PointIs(7.5, 0.6875));
}

TEST(CurveData, AgreesWithSciPysNaturalSplineOnUnevenPoints) {
    const std::vector<double> xs{0, 1.5, 4, 5, 8};
    const std::vector<double> ys{0, 2, -1, 3, 0.5};
    std::vector<QVX_Point3d> points;
    for (std::size_t i = 0; i < xs.size(); ++i)
        points.push_back({float(xs[i]), float(ys[i]), 0});
    CurveData curve;
    curve.buildFromPoints(points, NaturalSpline);
    const std::vector<Point> line = curve.polyline();
    // Seventeen points a piece; a piece's end in single precision may miss the next start by more than the
    // tolerance, and then both stay.
    ASSERT_GE(line.size(), 4u * 16 + 1);
    // SciPy is asked for y at the x values the curve really used, so the comparison does not
    // depend on where the samples fall.
    std::vector<double> at;
    for (const Point& p : line)
        at.push_back(p.x);
    const std::vector<double> expected = scipyNaturalSpline(xs, ys, at);
    // Has to stop the test, since the loop below indexes both lists by the same number.
    ASSERT_EQ(expected.size(), line.size());
    for (std::size_t i = 0; i < line.size(); ++i)
        EXPECT_NEAR(line[i].y, expected[i], 1e-5) << line[i].x;
}

// Two points with the same x leave a spline interval of zero length, so the whole curve is given
// up, not just that piece. An empty curve has an invalid box, no values, and a range whose ends
// are the unset bounds.
TEST(CurveData, GivesUpOnDegenerateInput) {
    struct Row {
        const char* what;
        std::vector<QVX_Point3d> points;
        int mode;
    };
    const Row rows[] = {
        {"coincident x in a spline", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, 8},
        {"a mode that builds nothing", {{0, 0, 0}, {1, 1, 0}}, 3},
        {"no points", {}, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CurveData curve;
        curve.buildFromPoints(row.points, row.mode);
        EXPECT_TRUE(curve.polyline().empty());
        EXPECT_FALSE(curve.boundingBox().isValid());
        SplineData source(curve);
        EXPECT_TRUE(source.values()->empty());
        ValuePoint min, max;
        source.valueRange(min, max);
        EXPECT_EQ(min.x, -unset_bound);
        EXPECT_EQ(max.y, unset_bound);
    }
}

// Mode 3 builds nothing from two points, but a lone point is kept in any case: outside the
// segments, yet in the polyline and the box. Its z is dropped.
TEST(CurveData, KeepsASinglePointApart) {
    CurveData curve;
    curve.buildFromPoints({{3, 4, 9}}, 3);
    EXPECT_TRUE(curve.segments.empty());
    EXPECT_THAT(curve.polyline(), testing::ElementsAre(PointIs(3, 4)));
    const ValueBox box = curve.boundingBox();
    EXPECT_EQ(box.minX, 3);
    EXPECT_EQ(box.maxY, 4);
    // Building again replaces the former content, so (3, 4) is gone.
    curve.buildFromSplinePoints({{1, 2, 3, 4, 5}}, 0);
    EXPECT_THAT(curve.polyline(), testing::ElementsAre(PointIs(1, 2)));
}

TEST(CurveData, BuildsFromFloatsAndRefusesANegativeCount) {
    // Five floats make one spline point, x and four coefficients, so these ten are two points.
    const float values[] = {0, 1, 0, 0, 0, 10, 1, 0, 0, 0};
    CurveData curve;
    curve.buildFromFloats(values, 2, 0);
    EXPECT_THAT(curve.polyline(), testing::ElementsAre(PointIs(0, 1), PointIs(10, 1)));
    EXPECT_THROW(curve.buildFromFloats(values, -1, 0), std::length_error);
    // The negative count is refused before the curve is touched, so the two points built above are
    // still there.
    EXPECT_EQ(curve.polyline().size(), 2u);
}

TEST(SplineData, GivesThePolylineUnitlessAndLeavesTheMaxUnits) {
    CurveData curve;
    curve.buildFromPoints({{0, -1, 0}, {2, 3, 0}}, 4);
    SplineData source(curve);
    const auto values = source.values();
    ASSERT_EQ(values->size(), 2u);
    EXPECT_EQ((*values)[1].x, 2);
    EXPECT_EQ((*values)[1].unitX, 0);
    // Filled with values that differ from the results, to show which members valueRange writes: it
    // sets both units of the minimum to 0 and leaves the 7 in the maximum.
    ValuePoint min{9, 9, 7, 7};
    ValuePoint max{9, 9, 7, 7};
    source.valueRange(min, max);
    EXPECT_EQ(min.x, 0);
    EXPECT_EQ(min.y, -1);
    EXPECT_EQ(min.unitX, 0);
    EXPECT_EQ(min.unitY, 0);
    EXPECT_EQ(max.x, 2);
    EXPECT_EQ(max.y, 3);
    EXPECT_EQ(max.unitX, 7);
}

TEST(SplitAtBase, CutsThePolylineWhereItCrossesTheBase) {
    const qvx::geo::Line2d base({-100, 0}, {100, 0});
    // The line from (0, 1) to (2, −1) meets the base at (1, 0), which ends one part and starts the
    // next. Each part is also closed down to the base, so the first begins at (0, 0), below its
    // first point, and the second ends at (2, 0).
    const auto parts = splitAtBase({{0, 1}, {2, -1}}, base);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].side, SplitPart::Above);
    EXPECT_THAT(parts[0].points, testing::ElementsAre(PointIs(0, 0), PointIs(0, 1), PointIs(1, 0)));
    EXPECT_EQ(parts[1].side, SplitPart::Below);
    EXPECT_THAT(parts[1].points, testing::ElementsAre(PointIs(1, 0), PointIs(2, -1), PointIs(2, 0)));

    // Touching the base also splits the line, though both parts then lie on the same side.
    const auto touching = splitAtBase({{0, 1}, {1, 0}, {2, 1}}, base);
    ASSERT_EQ(touching.size(), 2u);
    EXPECT_EQ(touching[0].side, SplitPart::Above);
    EXPECT_EQ(touching[1].side, SplitPart::Above);

    EXPECT_TRUE(splitAtBase({{0, 1}}, base).empty());
}

TEST(SplitAtBase, DropsThePointOntoTheLevelWhereTheBaseIsNotMet) {
    const qvx::geo::Line2d short_base({-1, 2}, {0.5, 2});
    // The line crosses the level y = 2 at x = 2, but the base ends at x = 0.5, so no crossing is
    // found. The next point (4, 1) is moved straight onto the level instead, and (4, 2) both ends
    // the first part and starts the second.
    const auto parts = splitAtBase({{0, 3}, {4, 1}}, short_base);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_THAT(parts[0].points.back(), PointIs(4, 2));
    EXPECT_THAT(parts[1].points, testing::ElementsAre(PointIs(4, 2), PointIs(4, 1), PointIs(4, 2)));
}

TEST(Rescaled, ConvertsOnlyCoordinatesWithUnitsOnBothSides) {
    const ValuePoint p{1500, 2, 16, 0};  // 1500 mm, unitless
    // y stays 2 with unit 0 although a unit is asked for, because it has none to convert from.
    const ValuePoint in_metres = rescaled(p, 13, 13);
    EXPECT_NEAR(in_metres.x, 1.5, 1e-5);
    EXPECT_EQ(in_metres.unitX, 13);
    EXPECT_EQ(in_metres.y, 2);
    EXPECT_EQ(in_metres.unitY, 0);
    // The reverse case: x has a unit but the target has none, so 1500 stays in unit 16.
    const ValuePoint untouched = rescaled(p, 0, 13);
    EXPECT_EQ(untouched.x, 1500);
    EXPECT_EQ(untouched.unitX, 16);
}

}  // namespace
