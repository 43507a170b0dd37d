// NURBS set-up, arc-length segments, boxes and the change of the parameter domain.

#include "qvx/geo/curves/nurbs_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>

#include "curve_fixtures.h"

namespace qvx::geo {
namespace {

using testing::nurbs_line;

constexpr double half_root_two = std::numbers::sqrt2 / 2;

TEST(NurbsSetUp, ChoosesTheTypeFromTheRowsAndTheRequest) {
    const std::vector<double> points = {0, 0, 0, 2, 1, 1, 0, 2, 2, 0, 0, 2, 3, 3, 0, 1};
    struct Case {
        int options;
        int type;
        int rows;
        double second_x;  // row 1 of the second control point as stored
    };
    for (const Case& c :
         {Case{0, 6, 4, 2.0}, Case{5, 5, 3, 1.0}, Case{7, 6, 4, 2.0}, Case{6 + nurbs_setup::homogeneous, 6, 4, 1.0}}) {
        SCOPED_TRACE(c.options);
        const LineHandle line = nurbs_line(points, 4, {}, 3, c.options | nurbs_setup::keep_parameters);
        EXPECT_EQ(line->type, c.type);
        EXPECT_EQ(line->cpt_rows, c.rows);
        EXPECT_EQ(line->cpt_at(0, 1), c.second_x);
        EXPECT_EQ(line->knot, (std::vector<double>{0, 0, 0, 1, 1, 1}));
    }
}

TEST(NurbsSetUp, RefusesTooFewRowsOrPointsAndLeavesTheLine) {
    const LineHandle line = testing::sample_cubic();
    const std::size_t segments = line->geo.size();
    EXPECT_EQ(QDB_GEO_GLN_SETUPNURBS(*line, 0, 1, PointList{std::vector<double>{0, 0, 1, 1}, 2}, {}),
              GeoStatus::failed);
    EXPECT_EQ(QDB_GEO_GLN_SETUPNURBS(*line, 0, 1, PointList{std::vector<double>{0, 0, 1}, 3}, {}), GeoStatus::failed);
    EXPECT_EQ(line->nseg, 5);
    EXPECT_EQ(line->geo.size(), segments);
}

TEST(NurbsSetUp, ReadsStoredAndFullKnotsAndFillsMissingOnes) {
    std::vector<double> points;
    for (int i = 0; i < 5; ++i) {
        points.insert(points.end(), {double(i), double(i * i % 3), 0});
    }
    struct Case {
        std::vector<double> given;
        std::vector<double> stored;
    };
    for (const Case& c :
         {Case{{0, 0, 1, 2, 3, 3}, {0, 0, 1, 2, 3, 3}},
          // A full vector is read as a stored one from its second value; its last knots fall away.
          Case{{0, 0, 0, 1, 2, 3, 3, 3}, {0, 0, 0, 1, 2, 2}}, Case{{4}, {4, 4, 4 + 1.0 / 3, 4 + 2.0 / 3, 5, 5}},
          Case{{}, {0, 0, 1.0 / 3, 2.0 / 3, 1, 1}}}) {
        const LineHandle line = nurbs_line(points, 3, c.given, 2, nurbs_setup::keep_parameters);
        ASSERT_EQ(line->knot.size(), c.stored.size());
        for (std::size_t i = 0; i < c.stored.size(); ++i) {
            EXPECT_NEAR(line->knot[i], c.stored[i], 1e-15) << i;
        }
    }
}

TEST(NurbsSetUp, ClampsTheDegreeAndMapsTheDomainOntoTheArcLength) {
    const std::vector<double> square = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    EXPECT_EQ(nurbs_line(square, 3, {}, 0, 0)->degree, 1);
    const LineHandle cubic = nurbs_line(square, 3, {}, 9, 0);
    EXPECT_EQ(cubic->degree, 3);
    EXPECT_EQ(cubic->smin, 0);
    EXPECT_NEAR(cubic->smax, cubic->geo.back().u0 + cubic->geo.back().du, 1e-12);
    EXPECT_EQ(cubic->knot.back(), cubic->smax);
    EXPECT_EQ(cubic->geo.back().s1, cubic->smax);
}

TEST(ArcLengthSegments, MeasureAStraightLine) {
    const LineHandle line = nurbs_line({0, 0, 0, 3, 4, 0}, 3, {0, 1}, 1, nurbs_setup::keep_parameters);
    ASSERT_EQ(line->geo.size(), 1u);
    const LineSegment& segment = line->geo.front();
    EXPECT_EQ(segment.type, 5);
    EXPECT_EQ(segment.u0, 0);
    EXPECT_NEAR(segment.du, 5, 1e-14);
    EXPECT_EQ(segment.s0, 0);
    EXPECT_EQ(segment.s1, 1);
    EXPECT_EQ(segment.t0, (Vec3{3, 4, 0}));
    EXPECT_EQ(segment.t1, (Vec3{3, 4, 0}));
    EXPECT_EQ(segment.k0, 0);
    EXPECT_EQ(segment.k1, 0);
}

TEST(ArcLengthSegments, CutAQuarterCircleInTwoAndMeasureIt) {
    // A rational quadratic quarter circle of radius 10.
    const LineHandle line = nurbs_line({10, 0, 0, 1, 10, 10, 0, half_root_two, 0, 10, 0, 1}, 4, {0, 0, 1, 1}, 2, 0);
    ASSERT_EQ(line->geo.size(), 2u);
    EXPECT_NEAR(line->smax, 5 * std::numbers::pi, 1e-12);
    EXPECT_NEAR(line->geo[0].du + line->geo[1].du, 5 * std::numbers::pi, 1e-12);
    const Vec3 middle = line->geo[0].p1;
    EXPECT_NEAR(middle.x, 10 * half_root_two, 1e-12);
    EXPECT_NEAR(middle.y, 10 * half_root_two, 1e-12);
    EXPECT_NEAR(line->geo[0].k0, 0.1, 1e-12);
    EXPECT_NEAR(line->geo[1].k1, 0.1, 1e-12);
    EXPECT_NEAR(line->geo[0].extra0, 0, 1e-15);  // planar about z: no curvature across
}

TEST(ArcLengthSegments, MeasureTheLengthOfLinesThatRunAtAnUnevenPace) {
    // A span's Gauss rule measured a straight of weights 1 : 10 as 8.66 of its 10, a quarter circle whose pace
    // changes a hundredfold a fifth short, and even the parabola y = x^2 a part in a thousand short; the domain
    // mapped onto that length was then no arc length.
    const double parabola = std::sqrt(5.0) + std::asinh(2.0) / 2;
    struct Case {
        const char* name;
        int degree;
        std::vector<double> points;  // x, y, z, weight
        std::vector<double> knots;
        double length;
    };
    const double w = 10;
    for (const Case& c : {
             Case{"straight 1 : 3", 1, {0, 0, 0, 1, 10, 0, 0, 3}, {0, 1}, 10},
             Case{"straight 1 : 100", 1, {0, 0, 0, 1, 6, 8, 0, 100}, {0, 1}, 10},
             Case{"straight of three points 1 : 10 : 1", 1, {0, 0, 0, 1, 3, 0, 0, 10, 10, 0, 0, 1}, {0, 0.5, 1}, 10},
             Case{"quarter circle, pace 1 : 100",
                  2,
                  {10, 0, 0, 1, 10, 10, 0, w * half_root_two, 0, 10, 0, w * w},
                  {0, 0, 1, 1},
                  5 * std::numbers::pi},
             Case{"parabola", 2, {-1, 1, 0, 1, 0, -1, 0, 1, 1, 1, 0, 1}, {0, 0, 1, 1}, parabola},
             Case{"parabola on uneven knots",
                  2,
                  {-1, 1, 0, 1, -0.9, 0.8, 0, 1, 0.1, -0.8, 0, 1, 1, 1, 0, 1},
                  {0, 0, 0.1, 1, 1},
                  parabola},
         }) {
        SCOPED_TRACE(c.name);
        const LineHandle line = nurbs_line(c.points, 4, c.knots, c.degree, 0);
        ASSERT_FALSE(line->geo.empty());
        EXPECT_NEAR(line->geo.back().u0 + line->geo.back().du, c.length, 1e-12 * c.length);
        EXPECT_NEAR(line->smax - line->smin, c.length, 1e-12 * c.length);
    }
}

TEST(ArcLengthSegments, MeasureALineThatRushesBetweenItsPointsWithinASliverOfItsParameters) {
    // A first point weighted 1e-6 beside one weighted 1e6: the line leaves the first for the second within about
    // 1e-12 of its domain, where no Gauss point of the span lies nor of any half, whole and halves agreeing on
    // the rest. The quadratic came out 6e-5 long instead of 2, the cubic 1.414 instead of 2.414. The lengths are
    // those of the stored points to 15 digits (an adaptive quadrature in 40-digit arithmetic, and a polygon
    // through 1,000 points of the curve gathered at the ends); the spread of the weights leaves the measure 2e-4
    // of rounding, of which a few per cent are reached.
    const struct {
        const char* name;
        int degree;
        std::vector<double> points;  // x w, y w, z w, w
        std::vector<double> knots;
        double length;
    } cases[] = {
        {"quadratic", 2, {0, 0, 0, 1e-6, 1e6, 0, 0, 1e6, 1, 1, 0, 1}, {0, 0, 1, 1}, 1.99999999915278690},
        {"cubic", 3, {0, 0, 0, 1e-6, 1e6, 0, 0, 1e6, 1, 1, 0, 1, 0, 1, 0, 1}, {0, 0, 0, 1, 1, 1}, 2.41421708401138800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LineHandle line = nurbs_line(c.points, 4, c.knots, c.degree, nurbs_setup::homogeneous);
        ASSERT_EQ(line->geo.empty(), false);
        EXPECT_NEAR(line->smax - line->smin, c.length, 1e-5 * c.length);
    }
}

TEST(ArcLengthSegments, MeasureALineThatAllButStopsInTimeLinearInItsSpans) {
    // A line of random cubic spans, some of which all but stop and turn: their speed has a kink that a span's rule
    // meets again on ever smaller halves. Ten times the spans took a thousand times as long where the halving
    // went on down to the rounding of the parameters.
    auto seconds_for = [](int points) {
        std::mt19937 random(3);
        std::uniform_real_distribution<double> across(-5, 5);
        std::uniform_real_distribution<double> weight(0.5, 2);
        std::vector<double> values;
        for (int i = 0; i < points; ++i) {
            values.insert(values.end(), {double(i), across(random), across(random) / 5, weight(random)});
        }
        double least = std::numeric_limits<double>::infinity();
        for (int run = 0; run < 3; ++run) {
            const auto start = std::chrono::steady_clock::now();
            const LineHandle line = nurbs_line(values, 4, {}, 3, 0);
            least = std::min(least, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            EXPECT_FALSE(line->geo.empty());
        }
        return least;
    };
    const double ratio = seconds_for(20000) / seconds_for(2000);
    EXPECT_LT(ratio, 40) << "linear would be 10";
}

TEST(ArcLengthSegments, GiveTheCurvatureOfAQuarterCircleHoweverLarge) {
    // The curvature went through the squared length of the first derivative's cross product with the second,
    // which overflowed: from a radius of about 1e77 the set-up answered 0 with curvatures infinite or NaN.
    for (const double radius : {1e80, 1e140}) {
        SCOPED_TRACE(radius);
        const LineHandle line = testing::new_line();
        const std::vector<double> points = {radius, 0, 0, 1, radius, radius, 0, half_root_two, 0, radius, 0, 1};
        ASSERT_EQ(QDB_GEO_GLN_SETUPNURBS(*line, 0, 2, PointList{points, 4}, std::vector<double>{0, 0, 1, 1}),
                  GeoStatus::ok);
        ASSERT_FALSE(line->geo.empty());
        for (const LineSegment& segment : line->geo) {
            EXPECT_NEAR(segment.k0 * radius, 1, 1e-12);
            EXPECT_NEAR(segment.k1 * radius, 1, 1e-12);
            EXPECT_EQ(segment.extra0, 0);
        }
    }
}

TEST(ArcLengthSegments, GiveTheCurvatureAboutTheNormalsDirectionWhateverItsLength) {
    // A line's normal is stored as read, not at length 1: the curvature about it was scaled by its squared length
    // (four times too large for a normal of length 2, NaN or infinite for one of 1e200), and the rest across it
    // took what the projection lost. The parabola y = x^2 bends by 2 / 5^1.5 at its ends (+-1, 1), wholly in
    // the plane normal to z.
    for (const double z : {2.0, -3.0, 1e-3, -1e-5, 1e200}) {
        SCOPED_TRACE(z);
        const LineHandle line = testing::new_line();
        ASSERT_EQ(QDB_GEO_GLN_SETUPNURBS(*line, 0, 2, PointList{std::vector<double>{-1, 1, 0, 0, -1, 0, 1, 1, 0}, 3},
                                         std::vector<double>{0, 0, 1, 1}),
                  GeoStatus::ok);
        line->tnorm = {0, 0, z};
        ASSERT_EQ(QDB_GEO_GLN_SETUPSEGMENTS(*line).status, GeoStatus::ok);
        EXPECT_NEAR(line->geo.front().k0, 2 / std::pow(5.0, 1.5), 1e-12);
        EXPECT_NEAR(line->geo.back().k1, 2 / std::pow(5.0, 1.5), 1e-12);
        EXPECT_NEAR(line->geo.front().extra0, 0, 1e-12);
        EXPECT_NEAR(line->geo.back().extra1, 0, 1e-12);
    }
}

TEST(ArcLengthSegments, TakeANormalThatIsNotANumberAsNone) {
    // A normal read as NaN or infinite gave curvatures that were not numbers, answered as set up. Like one too
    // short to be used, it now leaves the curvature about z: the parabola y = x^2 bends by 2 / 5^1.5 at its ends.
    for (const Vec3& normal : {Vec3{std::nan(""), 0, 1}, Vec3{0, std::numeric_limits<double>::infinity(), 0},
                               Vec3{1e300, -std::numeric_limits<double>::infinity(), 1}}) {
        SCOPED_TRACE(normal.y);
        const LineHandle line = testing::new_line();
        ASSERT_EQ(QDB_GEO_GLN_SETUPNURBS(*line, 0, 2, PointList{std::vector<double>{-1, 1, 0, 0, -1, 0, 1, 1, 0}, 3},
                                         std::vector<double>{0, 0, 1, 1}),
                  GeoStatus::ok);
        line->tnorm = normal;
        ASSERT_EQ(QDB_GEO_GLN_SETUPSEGMENTS(*line).status, GeoStatus::ok);
        EXPECT_NEAR(line->geo.front().k0, 2 / std::pow(5.0, 1.5), 1e-12);
        EXPECT_NEAR(line->geo.back().k1, 2 / std::pow(5.0, 1.5), 1e-12);
        EXPECT_NEAR(line->geo.front().extra0, 0, 1e-12);
        EXPECT_NEAR(line->geo.back().extra1, 0, 1e-12);
    }
}

// Two straight cubic pieces meeting at a knot of multiplicity 3 with a corner of `degrees`.
LineHandle cornered_cubic(double degrees) {
    const double a = degrees * std::numbers::pi / 180;
    const Vec3 end{10 + 10 * std::cos(a), 10 * std::sin(a), 0};
    std::vector<double> points = {0, 0, 0, 3, 0, 0, 7, 0, 0, 10, 0, 0};
    for (const double f : {0.3, 0.7, 1.0}) {
        points.insert(points.end(), {10 + f * (end.x - 10), f * end.y, 0});
    }
    return nurbs_line(points, 3, {0, 0, 0, 1, 1, 1, 2, 2, 2}, 3, nurbs_setup::keep_parameters);
}

TEST(ArcLengthSegments, BreakAtSharpCornersOnly) {
    EXPECT_EQ(cornered_cubic(30)->geo.size(), 2u);
    EXPECT_EQ(cornered_cubic(30)->geo[0].s1, 1);
    EXPECT_EQ(cornered_cubic(5)->geo.size(), 1u);
}

TEST(ArcLengthSegments, EndEachPieceAtACornerWithItsOwnTangent) {
    // The piece before a corner took its end tangent from the piece after it.
    for (const double degrees : {30.0, 60.0}) {
        SCOPED_TRACE(degrees);
        const LineHandle line = cornered_cubic(degrees);
        ASSERT_EQ(line->geo.size(), 2u);
        const double a = degrees * std::numbers::pi / 180;
        // Control points a third of the piece apart at the corner: the derivative there is 3 times that step.
        testing::expect_near(line->geo[0].t1, {9, 0, 0});
        testing::expect_near(line->geo[1].t0, 3 * 0.3 * 10 * Vec3{std::cos(a), std::sin(a), 0});
    }
}

TEST(ArcLengthSegments, BreakAtCornersByTheThresholdOfTheirDegree) {
    // Two straight pieces meeting at the parameter 1, a knot of full multiplicity: a break from 20 degrees of
    // turning on at degree 1, from 10 degrees on at higher degrees.
    struct Case {
        int degree;
        double degrees;
        std::size_t segments;
    };
    for (const Case& c : {Case{1, 25, 2}, Case{1, 15, 1}, Case{2, 12, 2}, Case{2, 8, 1}}) {
        SCOPED_TRACE(c.degrees);
        const double a = c.degrees * std::numbers::pi / 180;
        const Vec3 turned{std::cos(a), std::sin(a), 0};
        // Control points evenly along both pieces, the corner (10, 0, 0) shared.
        std::vector<double> points;
        for (int k = 0; k <= 2 * c.degree; ++k) {
            const double along = 10.0 * k / c.degree;
            const Vec3 p = along <= 10 ? Vec3{along, 0, 0} : Vec3{10, 0, 0} + (along - 10) * turned;
            points.insert(points.end(), {p.x, p.y, p.z});
        }
        const std::vector<double> knots =
            c.degree == 1 ? std::vector<double>{0, 1, 2} : std::vector<double>{0, 0, 1, 1, 2, 2};
        const LineHandle line = nurbs_line(points, 3, knots, c.degree, nurbs_setup::keep_parameters);
        ASSERT_EQ(line->degree, c.degree);
        EXPECT_EQ(line->geo.size(), c.segments);
        if (c.segments == 2) {
            EXPECT_EQ(line->geo[0].s1, 1);
        }
    }
}

TEST(ArcLengthSegments, CutAGentlyTurningPolylineByItsAccumulatedTurning) {
    // Five corners of 15 degrees: none a break, 75 degrees in all, so two pieces of equal parameter length.
    std::vector<double> points = {0, 0, 0};
    Vec3 at;
    for (int k = 0; k < 6; ++k) {
        const double a = k * 15 * std::numbers::pi / 180;
        at = at + Vec3{std::cos(a), std::sin(a), 0};
        points.insert(points.end(), {at.x, at.y, 0});
    }
    const LineHandle line = nurbs_line(points, 3, {0, 1, 2, 3, 4, 5, 6}, 1, nurbs_setup::keep_parameters);
    ASSERT_EQ(line->geo.size(), 2u);
    EXPECT_DOUBLE_EQ(line->geo[0].s1, 3);
}

TEST(ArcLengthSegments, FailWhereAWeightVanishesOrNoKnotSpanIsLeft) {
    // Weights 1 and -1: the weight is 0 at the middle Gauss point.
    const LineHandle line = nurbs_line({0, 0, 0, 1, 1, 0, 0, -1}, 4, {0, 1}, 1, nurbs_setup::homogeneous);
    EXPECT_EQ(QDB_GEO_GLN_SETUPSEGMENTS(*line).status, GeoStatus::failed);
    EXPECT_TRUE(line->geo.empty());
    const LineHandle equal = nurbs_line({0, 0, 0, 1, 0, 0}, 3, {2, 2}, 1, nurbs_setup::keep_parameters);
    EXPECT_EQ(QDB_GEO_GLN_SETUPSEGMENTS(*equal).status, GeoStatus::failed);
}

TEST(ArcLengthSegments, FailWhereAWeightChangesSignBetweenTheSamples) {
    // Weights of other signs whose curve weight vanishes between the Gauss points: the line runs through infinity,
    // and was answered a length of 50.2 for the straight of weights 1 : -2.
    for (const double end_weight : {-2.0, -0.5, -1e-3}) {
        SCOPED_TRACE(end_weight);
        const LineHandle line = testing::new_line();
        EXPECT_EQ(
            QDB_GEO_GLN_SETUPNURBS(*line, 0, 1, PointList{std::vector<double>{0, 0, 0, 1, 10, 0, 0, end_weight}, 4},
                                   std::vector<double>{0, 1}),
            GeoStatus::failed);
        EXPECT_TRUE(line->geo.empty());
    }
    // A negative middle weight whose curve weight stays above 0 leaves a curve of finite length, 12.70169816254775
    // by mpmath's quadrature (the Gauss rule alone said 12.89).
    const LineHandle line = nurbs_line({0, 0, 0, 1, 5, 5, 0, -0.3, 10, 0, 0, 1}, 4, {0, 0, 1, 1}, 2, 0);
    ASSERT_FALSE(line->geo.empty());
    EXPECT_NEAR(line->smax, 12.7016981625477461, 1e-12);
    // Its curve bulges away from the negative point, down to y = 0.5 w 5 / (0.5 + 0.5 w) = -2.14 at its middle,
    // where the weights' blend is 0.5 + 0.5 w: the box of its control points reached only y = 0.
    const double lowest = -0.3 * 5 * 0.5 / (0.5 + 0.5 * -0.3);
    EXPECT_LE(line->cbox.centre.y - line->cbox.half_extents.y, lowest);
    QDB_GEO_GLN_UPDATEBBOX(*line);
    EXPECT_LE(line->cbox.centre.y - line->cbox.half_extents.y, lowest);
}

TEST(UpdateBox, HoldsASharpBulgeWhereTheWeightsBlendComesNearZero) {
    // The quadratic from (0, 0) over (5, 5) of weight w to (10, 0): its weights' blend (1 - t)^2 + 2 w t (1 - t) + t^2
    // comes down to (1 + w) / 2 at its middle, where the curve reaches y = 5 w / (1 + w), -495 for w = -0.99. The
    // box of its segments followed their cubics and missed that peak. The box holds the curve's points, taken
    // from its closed form.
    for (const double w : {-0.3, -0.9, -0.99, -0.999}) {
        SCOPED_TRACE(w);
        const LineHandle line = nurbs_line({0, 0, 0, 1, 5, 5, 0, w, 10, 0, 0, 1}, 4, {0, 0, 1, 1}, 2, 0);
        ASSERT_FALSE(line->geo.empty());
        for (const bool updated : {false, true}) {
            if (updated) {
                QDB_GEO_GLN_UPDATEBBOX(*line);
            }
            const ItemBox& box = line->cbox;
            for (int i = 0; i <= 20000; ++i) {
                const double t = i / 20000.0;
                const double a = (1 - t) * (1 - t);
                const double b = 2 * t * (1 - t) * w;
                const double c = t * t;
                const Vec3 point = Vec3{5 * b + 10 * c, 5 * b, 0} / (a + b + c);
                for (int axis = 0; axis < 2; ++axis) {
                    ASSERT_LE(std::abs(point[axis] - box.centre[axis]), box.half_extents[axis] * (1 + 1e-12))
                        << t << " " << axis;
                }
            }
        }
    }
}

TEST(ArcLengthSegments, MeasureALineFarFromTheOrigin) {
    // Far out the rounding of the points keeps a span's halves from agreeing within 1e-13 of its length, and
    // such lines were refused as if they ran through infinity: the parabola 2 wide from 1e6 on, weighted or not,
    // a straight 1 long weighted 1 : 1000 from 1e4. A line of one-signed weights has a finite length to answer.
    const double parabola = std::sqrt(5.0) + std::asinh(2.0) / 2;
    const std::vector<double> uneven_knots{0, 0, 0.1, 1, 1};
    struct Case {
        const char* name;
        int degree;
        std::vector<double> points;  // x, y, z, weight, about the origin
        std::vector<double> knots;
        int options;
        double length;
    };
    for (const Case& c : {
             Case{"parabola",
                  2,
                  {-1, 1, 0, 1, -0.9, 0.8, 0, 1, 0.1, -0.8, 0, 1, 1, 1, 0, 1},
                  uneven_knots,
                  line_type::nurbs,
                  parabola},
             Case{"parabola of weights 1.5",
                  2,
                  {-1, 1, 0, 1.5, -0.9, 0.8, 0, 1.5, 0.1, -0.8, 0, 1.5, 1, 1, 0, 1.5},
                  uneven_knots,
                  0,
                  parabola},
             Case{"straight 1 : 1000", 1, {0, 0, 0, 1, 1, 0, 0, 1000}, {0, 1}, 0, 1},
             Case{"straight 1 : 10", 1, {0, 0, 0, 1, 1, 0, 0, 10}, {0, 1}, 0, 1},
             Case{"straight of negative weights -0.7 : -2", 1, {0, 0, 0, -0.7, 1, 0, 0, -2}, {0, 1}, 0, 1},
         }) {
        for (const double offset : {1e4, 1e6, 1e8}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(offset));
            std::vector<double> points = c.points;
            for (std::size_t k = 0; k < points.size(); k += 4) {
                points[k] += offset;
                points[k + 1] += offset;
            }
            const LineHandle line = nurbs_line(points, 4, c.knots, c.degree, c.options);
            EXPECT_EQ(line->geo.empty(), false);
            // The points' own rounding there is about 2e-16 of the offset.
            EXPECT_NEAR(line->smax - line->smin, c.length, 1e-13 * offset);
        }
    }
}

TEST(ArcLengthSegments, MeasureAWeightedLineFarFromTheOriginToItsOwnLength) {
    // Measured at its place, a span's derivatives carried the rounding of coordinates a million times its
    // length, and the halves were taken where they agreed within that: a straight weighted 1 : 1024 came out
    // 95 % long, 1 long at 2^40 and 2^-10 long at 2^30. Its points lie exactly where they are written here.
    for (const double from : {0x1p20, 0x1p30, 0x1p40}) {
        for (const double size : {0x1p-10, 1.0, 0x1p10}) {
            for (const double weight : {1.0, 1024.0}) {
                SCOPED_TRACE(::testing::Message() << size << " long from " << from << ", weighted 1 : " << weight);
                const LineHandle line = nurbs_line({from, from / 2, -from / 4, 1, from + size, from / 2 + size / 2,
                                                    -from / 4 + size / 4, weight},
                                                   4, {0, 1}, 1, 0);
                ASSERT_EQ(line->geo.empty(), false);
                const double length = size * std::sqrt(1.3125);
                EXPECT_NEAR(line->smax - line->smin, length, 1e-12 * length);
            }
        }
    }
}

TEST(ArcLengthSegments, MeasureAStraightOfAnyWeightFarOutAsLongAsItsStoredEndsLieApart) {
    // The end weighted 0.3, 1e6 or 1e-6 is stored multiplied by its weight, rounded. Divided back before the
    // line was moved to the origin, that rounding came out again as 4e-8 of the length 2^30 out and 6e-5 2^40 out.
    for (const double from : {0x1p30, 0x1p40, 1e12}) {
        for (const double weight : {0.3, 1e6, 1e-6}) {
            SCOPED_TRACE(::testing::Message() << "weight " << weight << " from " << from);
            const Vec3 start{from, from / 2, -from / 4};
            const Vec3 end = start + Vec3{1, 0.5, 0.25};
            const LineHandle line =
                nurbs_line({start.x, start.y, start.z, 1, end.x, end.y, end.z, weight}, 4, {0, 1}, 1, 0);
            ASSERT_EQ(line->geo.empty(), false);
            // The stored end, w x rounded, lies (w x - w start) / w from the start: each difference rounded once.
            Vec3 apart;
            for (int axis = 0; axis < 3; ++axis) {
                apart[axis] = std::fma(-weight, start[axis], end[axis] * weight) / weight;
            }
            EXPECT_NEAR(line->smax - line->smin, length(apart), 1e-9 * length(apart));
        }
    }
}

TEST(ArcLengthSegments, GiveTheSegmentsOfALineFarOutTheCurvaturesAndTangentsItHasAtTheOrigin) {
    // A gently bulging line moved out exactly: the curvatures at its segments' ends, taken of derivatives that
    // carried the rounding of the large coordinates, came out up to 0.2 % wrong, and the tangents' directions
    // with them.
    for (const int degree : {2, 3, 5, 8}) {
        for (const bool weighted : {false, true}) {
            const auto line_at = [&](double from) {
                std::vector<double> points;
                for (int i = 0; i <= degree; ++i) {
                    // Every coordinate a multiple of 2^-12, exact also at 2^40 from the origin.
                    points.insert(points.end(), {from + i * 0x1p-3, from / 2 + i * (degree - i) * 0x1p-4,
                                                 from / 4 + i * 0x1p-4, weighted ? std::ldexp(1.0, i % 3 - 1) : 1});
                }
                std::vector<double> knots(static_cast<std::size_t>(degree), 0);
                knots.insert(knots.end(), static_cast<std::size_t>(degree), 1);
                return nurbs_line(points, 4, knots, degree, weighted ? 0 : line_type::nurbs);
            };
            const LineHandle origin_line = line_at(0);
            ASSERT_FALSE(origin_line->geo.empty());
            for (const double from : {0x1p30, 0x1p40}) {
                SCOPED_TRACE(::testing::Message()
                             << "degree " << degree << (weighted ? " weighted" : "") << " from " << from);
                const LineHandle far_line = line_at(from);
                ASSERT_EQ(far_line->geo.size(), origin_line->geo.size());
                for (std::size_t k = 0; k < far_line->geo.size(); ++k) {
                    const LineSegment& far = far_line->geo[k];
                    const LineSegment& near = origin_line->geo[k];
                    EXPECT_NEAR(far.k0 / near.k0, 1, 1e-9);
                    EXPECT_NEAR(far.k1 / near.k1, 1, 1e-9);
                    EXPECT_NEAR(length(far.t0 - near.t0), 0, 1e-9 * length(near.t0));
                    EXPECT_NEAR(far.du / near.du, 1, 1e-12);
                }
            }
        }
    }
}

TEST(ArcLengthSegments, MeasureALineHoweverLargeAndFailWhereTheArcLengthLiesBeyondTheLargestNumber) {
    // The speeds went through their squares, which overflow from about 1e154: the parabola y = x^2 / L over
    // [-L, L] was refused as if its arc length, L (sqrt(5) + asinh(2) / 2), lay beyond the largest number.
    for (const double width : {1e160, 1e200, 1e300}) {
        SCOPED_TRACE(width);
        const LineHandle line = testing::new_line();
        const std::vector<double> points = {-width, width, 0, 0, -width, 0, width, width, 0};
        ASSERT_EQ(QDB_GEO_GLN_SETUPNURBS(*line, 0, 2, PointList{points, 3}, std::vector<double>{0, 0, 1, 1}),
                  GeoStatus::ok);
        ASSERT_FALSE(line->geo.empty());
        const double arc_length = line->geo.back().u0 + line->geo.back().du;
        EXPECT_NEAR(arc_length / (width * (std::sqrt(5.0) + std::asinh(2.0) / 2)), 1, 1e-12);
        for (const LineSegment& segment : line->geo) {
            const double x = segment.p0.x / width;
            EXPECT_NEAR(segment.k0 * width * std::pow(1 + 4 * x * x, 1.5), 2, 1e-12);
        }
    }
    // Legs 5.7e307 long, five of them: the arc length is beyond the largest number, and a domain mapped onto it
    // would hold NaN.
    const LineHandle line = testing::new_line();
    const double v = 4e307;
    const std::vector<double> points = {0, 0, 0, v, v, 0, 0, 0, 0, v, v, 0, 0, 0, 0, v, v, 0};
    EXPECT_EQ(QDB_GEO_GLN_SETUPNURBS(*line, 0, 1, PointList{points, 3}, std::vector<double>{0, 1, 2, 3, 4, 5}),
              GeoStatus::failed);
    EXPECT_EQ(QDB_GEO_GLN_SETUPSEGMENTS(*line).status, GeoStatus::failed);
    EXPECT_TRUE(std::isfinite(line->smin) && std::isfinite(line->smax));
}

TEST(ArcLengthSegments, IntegrateHighDegreesWithSixteenPoints) {
    std::vector<double> points;
    for (int i = 0; i < 16; ++i) {
        points.insert(points.end(), {double(i), 0, 0});
    }
    const LineHandle line = nurbs_line(points, 3, {}, 15, 0);
    EXPECT_EQ(line->degree, 15);
    EXPECT_NEAR(line->smax, 15, 1e-9);
}

TEST(UpdateBox, TakesControlPointsThenSegmentsThenNothing) {
    const LineHandle line = testing::new_line();
    line->type = 5;
    QDB_GEO_GLN_UPDATEBBOX(*line);
    EXPECT_EQ(line->cbox, ItemBox{});
    line->cpt = {0, 0, 0};
    line->cpt_rows = 3;
    QDB_GEO_GLN_UPDATEBBOX(*line);  // nseg 0: no point is visited
    EXPECT_EQ(line->cbox.centre, Vec3{});
    EXPECT_DOUBLE_EQ(line->cbox.half_extents.x, -1.7976931616500308e307);
    const LineHandle cubic = testing::sample_cubic();
    EXPECT_EQ(cubic->cbox.centre, (Vec3{5, 0.5, 0}));
    EXPECT_EQ(cubic->cbox.half_extents, (Vec3{5, 3.5, 0}));
}

TEST(ScaleParameter, MapsKnotsStationsAndTangents) {
    const LineHandle line = testing::sample_cubic();
    const LineSegment before = line->geo.front();
    QDB_GEO_GLN_SCALEPARAM(*line, 0, 20);
    EXPECT_EQ(line->knot, (std::vector<double>{0, 0, 0, 10, 20, 20, 20}));
    EXPECT_EQ(line->smax, 20);
    EXPECT_EQ(line->geo.front().s1, 2 * before.s1);
    EXPECT_EQ(line->geo.front().t0, before.t0 / 2.0);
    EXPECT_EQ(line->geo.front().du, before.du);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Targets without a finite length change nothing either: they would leave NaN knots and stations.
    for (const auto& [start, end] : {std::pair{5.0, 5.0}, std::pair{20.0, 0.0}, std::pair{nan, 1.0},
                                     std::pair{0.0, inf}, std::pair{-1e308, 1e308}}) {
        SCOPED_TRACE(::testing::Message() << start << " " << end);
        QDB_GEO_GLN_SCALEPARAM(*line, start, end);
        EXPECT_EQ(line->smin, 0);
        EXPECT_EQ(line->smax, 20);
        EXPECT_EQ(line->geo.front().t0, before.t0 / 2.0);
    }
}

TEST(ScaleParameter, WorksOnTheEndOfTheReferenceChain) {
    const LineHandle end = testing::sample_cubic();
    const LineHandle referring = testing::new_line();
    ASSERT_TRUE(QDB_GEO_GLN_CONNECT_REF(*referring, end));
    QDB_GEO_GLN_SCALEPARAM(*referring, 100, 110);
    EXPECT_EQ(end->smin, 100);
    EXPECT_EQ(end->knot[3], 105);
}

}  // namespace
}  // namespace qvx::geo
