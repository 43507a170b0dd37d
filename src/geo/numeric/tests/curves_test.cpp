#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <span>
#include <vector>

#include "qvx/geo/numeric/interpolation.h"
#include "qvx/geo/numeric/knot_spans.h"
#include "qvx/geo/numeric/nurbs_construction.h"
#include "qvx/geo/numeric/transition_curves.h"
#include "qvx/q/testkit/fresh_process.h"

namespace qvx::geo {
namespace {

TEST(KnotSpan, CountsSpansFromOneAndPutsTheEndIntoTheLast) {
    const std::vector<double> knots = {0, 0, 0.5, 1, 1};
    for (const auto& [u, span] : {std::pair{0.25, 1}, {0.5, 2}, {0.75, 2}, {1.0, 2}, {0.0, 1}}) {
        EXPECT_EQ(QDB_GEO_IS_IN_SPAN(u, knots, 4, 2), span) << u;
    }
    // A cubic with a double interior knot: U = 0 0 0 0 1 2 2 3 3 3 3, stored without the outer two.
    const std::vector<double> cubic = {0, 0, 0, 1, 2, 2, 3, 3, 3};
    for (const auto& [u, span] : {std::pair{0.5, 1}, {1.0, 2}, {1.5, 2}, {2.0, 4}, {2.5, 4}, {3.0, 4}}) {
        EXPECT_EQ(QDB_GEO_IS_IN_SPAN(u, cubic, 7, 3), span) << u;
    }
}

TEST(KnotSpan, FindsTheSpanOfLengthAfterARepeatedKnotAtTheDomainsStart) {
    // The domain starts at K(p); where K(p + 1) repeats it the span there has no length, and a parameter in the
    // first span of length was given that empty one, so its curve point came out far off the curve.
    const struct {
        std::vector<double> knots;
        int points;
        std::vector<std::pair<double, int>> spans;
    } cases[] = {
        {{0, 1, 2, 2, 3, 4, 5, 6, 7}, 7, {{2.0, 2}, {2.5, 2}, {3.0, 3}, {5.0, 4}}},  // an open cubic
        {{0, 0, 0, 0, 1, 2, 3, 3, 3},
         7,
         {{0.0, 2}, {0.5, 2}, {1.0, 3}, {3.0, 4}}},                     // a clamped one, start knot 5 times
        {{0, 1, 2, 2, 2, 3, 4, 5}, 6, {{2.0, 3}, {2.5, 3}, {3.0, 3}}},  // open, the start knot of full multiplicity
    };
    for (const auto& c : cases) {
        for (const auto& [u, span] : c.spans) {
            SCOPED_TRACE(testing::Message() << c.knots.size() << " knots, u " << u);
            EXPECT_EQ(QDB_GEO_IS_IN_SPAN(u, c.knots, c.points, 3), span);
        }
    }
}

TEST(KnotSpan, ReadsNoKnotOutsideTheKnotsGiven) {
    // The stored knots K(1) ... K(5) of a quadratic with four control points, between two values that are no knots
    // of it: a first index below 1 read the value before K(1), and the span came out as 3 for a parameter in the
    // first; a last index beyond the knots read the values after K(5).
    const std::vector<double> storage = {0.75, 0, 0, 0.5, 1, 1, 0.25};
    const std::span<const double> knots = std::span(storage).subspan(1, 5);
    for (const auto& [last, first] : {std::pair{4, 0}, {4, -1}, {0, 0}, {7, 2}}) {
        SCOPED_TRACE(testing::Message() << "last " << last << ", first " << first);
        EXPECT_EQ(QDB_GEO_IS_IN_SPAN(0.25, knots, last, first), 1);
    }
    EXPECT_EQ(QDB_GEO_IS_IN_SPAN(0.75, knots, 4, 2), 2);
}

TEST(SegmentToBezier, PutsTheInnerPointsAThirdAlongTheTangents) {
    const auto points = QDB_GEOX_SEGMENT_TO_BEZIER({0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {1, 0, 0}, -3);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(points[static_cast<std::size_t>(i)], (Vec3{static_cast<double>(i), 0, 0}));
    }
}

TEST(TransitionCurve, MovesNothingOverAShortIntervalAndStraightsAdvanceByTheInterval) {
    // Shorter than the error allowed a step, a billionth of the element's length.
    const TransitionPoint still = QDB_GEOX_EVAL_TRANS(0, 5, 5.00000005, 0, {0.01, 0.02, 100}, {1, 2}, {0, 1});
    EXPECT_EQ(still.position, (Vec2{1, 2}));
    EXPECT_EQ(still.tangent, (Vec2{0, 1}));
    // The curvature is the law's where it stands, 5 along a clothoid from 0.01 to 0.02 over 100.
    EXPECT_NEAR(still.curvature, 0.0105, 1e-15);
    const TransitionPoint straight = QDB_GEOX_EVAL_TRANS(0, 2, 6, 0, {0, 0, 10}, {1, 1}, {0.6, 0.8});
    EXPECT_NEAR(straight.position.x, 1 + 4 * 0.6, 1e-15);
    EXPECT_NEAR(straight.position.y, 1 + 4 * 0.8, 1e-15);
    EXPECT_EQ(straight.curvature, 0);
}

TEST(TransitionCurve, LaysACubicParabolaAlongItsStartTangent) {
    // y = k x³ / (6 L) along the start tangent; its curvature y'' / (1 + y'²)^1.5 is signed like k.
    for (const double heading : {0.0, 1.2, -2.8}) {
        for (const double k : {0.02, -0.02}) {
            SCOPED_TRACE(testing::Message() << heading << " " << k);
            const double length = 40;
            const TransitionPoint end = QDB_GEOX_EVAL_TRANS(transition_kind::cubic_parabola, 0, length, heading,
                                                            {0, k, length}, {3, 4}, {1, 0});
            const double rise = k * length * length / 6;
            EXPECT_NEAR(end.position.x, 3 + length * std::cos(heading) - rise * std::sin(heading), 1e-9);
            EXPECT_NEAR(end.position.y, 4 + length * std::sin(heading) + rise * std::cos(heading), 1e-9);
            const double slope = k * length / 2;
            const double turn = std::atan2(end.tangent.y, end.tangent.x) - heading - std::atan(slope);
            EXPECT_NEAR(std::remainder(turn, 2 * std::numbers::pi), 0, 1e-12);
            EXPECT_NEAR(end.curvature, k / std::pow(1 + slope * slope, 1.5), 1e-15);
        }
    }
}

TEST(TransitionCurve, CurvatureLawsReachTheirEndValues) {
    const TransitionElement element{0.01, 0.03, 50};
    EXPECT_NEAR(FUNC(25, transition_kind::sine_wave, 0, element).curvature, 0.02, 1e-9);
    EXPECT_NEAR(FUNC(50, transition_kind::cosine, 0, element).curvature, 0.03, 1e-9);
    EXPECT_NEAR(FUNC(50, transition_kind::bloss, 0, element).curvature, 0.03, 1e-15);
    EXPECT_FALSE(FUNC(10, transition_kind::straight, 0, element).has_curvature);
    const TransitionPoint clothoid = QDB_GEOX_EVAL_TRANS(0, 0, 100, 0, {0, 0.01, 100}, {0, 0}, {1, 0});
    EXPECT_NEAR(clothoid.position.x, 97.52877, 1e-3);
    EXPECT_NEAR(clothoid.position.y, 16.37140, 1e-3);
}

/// The point `s` along a plane curve from the origin along x whose direction angle is `angle`: Simpson's rule in
/// 20,000 steps, far finer than any integrator's error looked for.
template <class Angle>
Vec2 simpson_point(Angle angle, double s) {
    const int steps = 20000;
    const double h = s / steps;
    Vec2 sum{std::cos(angle(0.0)) + std::cos(angle(s)), std::sin(angle(0.0)) + std::sin(angle(s))};
    for (int k = 1; k < steps; ++k) {
        const double weight = k % 2 == 1 ? 4 : 2;
        sum.x += weight * std::cos(angle(k * h));
        sum.y += weight * std::sin(angle(k * h));
    }
    return {sum.x * h / 3, sum.y * h / 3};
}

TEST(TransitionCurve, StaysOnItsCurveToAFewBillionthsOfItsLengthAtAnyScale) {
    // The integration held 1e-4 absolute a step whatever the element's size: a clothoid 5 long came out 2.2e-4
    // off, one 0.05 long to a curvature of 1000 a third of its length off.
    struct Case {
        int kind;
        double k1;
        double length;
    };
    for (const Case& c : {Case{transition_kind::clothoid, 1, 5}, Case{transition_kind::clothoid, 1000, 0.05},
                          Case{transition_kind::clothoid, 10, 0.5}, Case{transition_kind::clothoid, 1e-3, 1e3},
                          Case{transition_kind::clothoid, 1e-4, 1e4}, Case{transition_kind::bloss, 1, 5}}) {
        const auto angle = [&](double s) {
            const double xi = s / c.length;
            return c.kind == transition_kind::bloss ? c.length * c.k1 * xi * xi * xi * (1 - xi / 2)
                                                    : c.k1 * s * s / (2 * c.length);
        };
        for (const double share : {0.1, 0.58346, 0.9, 1.0}) {
            SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", length " << c.length << ", at " << share);
            const double s = share * c.length;
            const TransitionPoint end = QDB_GEOX_EVAL_TRANS(c.kind, 0, s, 0, {0, c.k1, c.length}, {0, 0}, {1, 0});
            const Vec2 expected = simpson_point(angle, s);
            EXPECT_LT(std::hypot(end.position.x - expected.x, end.position.y - expected.y), 5e-9 * c.length);
        }
    }
}

TEST(TransitionCurve, MovesOverIntervalsShorterThanATenThousandthAlongAShortElement) {
    // Any interval below 1e-4 was taken for no move: 5e-5 along an element 1e-3 long stayed at its start, a
    // twentieth of its length off, and jumped by 1e-4 where the interval grew past it.
    struct Case {
        double k1;
        double length;
        double from;
        double to;
    };
    for (const Case& c : {Case{1000, 1e-3, 0, 5e-5}, Case{1000, 1e-3, 5e-4, 5.999e-4}, Case{1000, 1e-3, 9e-4, 1e-3},
                          Case{0.2, 5, 2.5, 2.50005}, Case{0.01, 100, 5, 5.00005}}) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << ", from " << c.from << " to " << c.to);
        const auto angle = [&](double s) { return c.k1 * s * s / (2 * c.length); };
        const Vec2 start = simpson_point(angle, c.from);
        const TransitionPoint end =
            QDB_GEOX_EVAL_TRANS(transition_kind::clothoid, c.from, c.to, 0, {0, c.k1, c.length}, start, {1, 0});
        const Vec2 expected = simpson_point(angle, c.to);
        EXPECT_LT(std::hypot(end.position.x - expected.x, end.position.y - expected.y), 5e-9 * c.length);
        EXPECT_NEAR(end.curvature, c.k1 * c.to / c.length, 1e-12 * c.k1);
    }
}

struct Points {
    std::vector<double> values;
    PointColumns columns() { return {values, 3}; }
};

TEST(CurveInterpolation, JoinsTwoPointsByASegment) {
    Points points{{0, 0, 0, 3, 4, 0}};
    std::vector<double> knots = {0, 0};
    CurveHeader header{0, 2};
    EXPECT_EQ(QDB_GEOX_GAXINTER(header, points.columns(), knots), 0);
    EXPECT_EQ((std::vector<int>{header.N, header.NK, header.DEG}), (std::vector<int>{2, 2, 1}));
    EXPECT_EQ(knots, (std::vector<double>{0, 5}));

    std::vector<double> given = {2, 2};
    header = {interpolation_flag::given_parameters, 2};
    EXPECT_EQ(QDB_GEOX_GAXINTER(header, points.columns(), given), 0);
    EXPECT_EQ(given, (std::vector<double>{2, 7}));

    Points equal{{1, 1, 1, 1, 1, 1}};
    header = {0, 2};
    EXPECT_EQ(QDB_GEOX_GAXINTER(header, equal.columns(), knots), 0);
    EXPECT_EQ(knots, (std::vector<double>{0, 1}));
}

TEST(CurveInterpolation, PassesAQuadraticThroughThreePoints) {
    Points points{{0, 0, 0, 1, 1, 0, 2, 0, 0}};
    std::vector<double> knots(4);
    CurveHeader header{0, 3};
    EXPECT_EQ(QDB_GEOX_GAXINTER(header, points.columns(), knots), 0);
    EXPECT_EQ((std::vector<int>{header.N, header.NK, header.DEG}), (std::vector<int>{3, 4, 2}));
    EXPECT_NEAR(points.values[3], 1, 1e-15);
    EXPECT_NEAR(points.values[4], 2, 1e-15);
    const double end = 2 * std::pow(2.0, 0.25);
    EXPECT_NEAR(knots[2], end, 1e-15);
    EXPECT_EQ(knots[3], knots[2]);

    Points two_equal{{0, 0, 0, 0, 0, 0, 2, 0, 0}};
    header = {0, 3, 9, 9};
    EXPECT_EQ(QDB_GEOX_GAXINTER(header, two_equal.columns(), knots), interpolation_status::not_possible);
    EXPECT_EQ((std::vector<int>{header.N, header.NK, header.DEG}), (std::vector<int>{3, 4, 2}));
}

TEST(CurveInterpolation, HandlesCoincidentPoints) {
    // Equally spaced collinear points with chord lengths: a straight cubic on uniform knots.
    Points line{std::vector<double>(18, 0)};
    for (int i = 0; i < 4; ++i) {
        line.values[static_cast<std::size_t>(3 * i)] = i;
    }
    std::vector<double> knots(8);
    CurveHeader header{interpolation_flag::chord_length, 4};
    ASSERT_EQ(QDB_GEOX_GAXINTER(header, line.columns(), knots), 0);
    EXPECT_EQ(knots, (std::vector<double>{0, 0, 0, 1, 2, 3, 3, 3}));
    EXPECT_EQ((std::vector<int>{header.N, header.NK, header.DEG}), (std::vector<int>{6, 8, 3}));
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(line.values[static_cast<std::size_t>(3 * i + 1)], 0, 1e-15);
    }
    EXPECT_EQ(line.values[15], 3);

    Points doubled_start{{0, 0, 0, 0, 0, 0, 1, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0}};
    header = {0, 4};
    ASSERT_EQ(QDB_GEOX_GAXINTER(header, doubled_start.columns(), knots), 0);
    EXPECT_EQ((std::vector<int>{header.N, header.NK, header.DEG}), (std::vector<int>{5, 7, 3}));

    Points pairs{{0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}};
    const std::vector<double> before = pairs.values;
    header = {0, 4};
    EXPECT_EQ(QDB_GEOX_GAXINTER(header, pairs.columns(), knots), interpolation_status::not_solvable);
    EXPECT_EQ(pairs.values, before) << "a failure leaves the points";
    EXPECT_EQ(header.N, 4);

    Points same{std::vector<double>(6 * 3, 2.0)};
    header = {0, 4};
    ASSERT_EQ(QDB_GEOX_GAXINTER(header, same.columns(), knots), 0);
    EXPECT_EQ(header.N, 6);
    EXPECT_EQ(knots, (std::vector<double>{0, 0, 0, 1.0 / 3, 2.0 / 3, 1, 1, 1}));
}

TEST(CurveInterpolation, RefusesGivenParametersThatRunBack) {
    // Knots that fall are no B-spline: such parameters are refused and nothing is written.
    const struct {
        int points;
        std::vector<double> parameters;
        int status;
    } cases[] = {
        {2, {3, 0}, interpolation_status::not_possible},
        {3, {2, 1, 0}, interpolation_status::not_possible},
        {5, {0, 2, 1, 3, 4}, interpolation_status::not_solvable},
        {5, {4, 3, 2, 1, 0}, interpolation_status::not_solvable},
        {4, {5, 5, 5, 5, 1, 2, 3, 4}, interpolation_status::not_solvable},
        {4, {1, 1, 1, 2, 3, 4, 4, 4}, interpolation_status::ok},
        {3, {0, 7, 2}, interpolation_status::ok},
        {2, {1, 3}, interpolation_status::ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameters[1]);
        Points points{std::vector<double>(static_cast<std::size_t>(3 * (c.points + 2)), 0.0)};
        for (int i = 0; i < c.points; ++i) {
            points.values[static_cast<std::size_t>(3 * i)] = i;
            points.values[static_cast<std::size_t>(3 * i + 1)] = i % 2;
        }
        std::vector<double> knots = c.parameters;
        knots.resize(static_cast<std::size_t>(c.points + 4), 0.0);
        const std::vector<double> points_before = points.values;
        const std::vector<double> knots_before = knots;
        CurveHeader header{interpolation_flag::given_parameters, c.points};
        EXPECT_EQ(QDB_GEOX_GAXINTER(header, points.columns(), knots), c.status);
        if (c.status != interpolation_status::ok) {
            EXPECT_EQ(points.values, points_before);
            EXPECT_EQ(knots, knots_before);
        } else {
            const auto used = knots.begin() + header.NK;
            EXPECT_TRUE(std::is_sorted(knots.begin(), used));
        }
    }
}

TEST(CurveInterpolation, RefusesTooSmallArrays) {
    Points points{std::vector<double>(15, 0)};
    std::vector<double> knots(8);
    CurveHeader header{0, 4};
    EXPECT_EQ(QDB_GEOX_GAXINTER(header, points.columns(), knots), interpolation_status::not_possible);
    header = {0, 1};
    EXPECT_EQ(QDB_GEOX_GAXINTER(header, points.columns(), knots), interpolation_status::not_possible);
}

TEST(CurveInterpolation, AnswersAnOverflowingCubicAsAnOverflowWhateverThePointCount) {
    // Points near the largest number overflow on the way for every count and flag; an unsolvable system is
    // another answer.
    const int flag_sets[] = {0, interpolation_flag::centripetal, interpolation_flag::chord_length,
                             interpolation_flag::natural_ends};
    for (const double far : {1e308, -1.7e308, 9e307}) {
        for (int count = 2; count <= 7; ++count) {
            for (const int flags : flag_sets) {
                SCOPED_TRACE(testing::Message() << far << " " << count << " points, flags " << flags);
                Points points{std::vector<double>(static_cast<std::size_t>(3 * (count + 2)), 0.0)};
                for (int i = 0; i < count; ++i) {
                    points.values[static_cast<std::size_t>(3 * i)] = i;
                    points.values[static_cast<std::size_t>(3 * i + 1)] = i % 2;
                }
                points.values[3] = far;
                points.values[static_cast<std::size_t>(3 * (count - 1) + 2)] = -far;
                std::vector<double> knots(static_cast<std::size_t>(count + 4), 0.5);
                const auto points_before = points.values;
                const auto knots_before = knots;
                CurveHeader header{flags, count};
                EXPECT_EQ(QDB_GEOX_GAXINTER(header, points.columns(), knots), interpolation_status::not_possible);
                EXPECT_EQ(points.values, points_before);
                EXPECT_EQ(knots, knots_before);
            }
        }
    }
}

TEST(SurfaceInterpolation, SetsTheHeaderOfABilinearPatch) {
    std::vector<double> grid = {0, 0, 0, 2, 0, 0, 0, 1, 0, 2, 1, 0};
    std::vector<double> u(2), v(2);
    std::vector<int> header(16, 7);
    header[0] = 0;
    header[1] = 2;
    header[2] = 2;
    EXPECT_EQ(QDB_GEOX_GARINTER(header, {grid, 3, 2, 2}, u, v), 0);
    EXPECT_EQ(std::vector<int>(header.begin(), header.begin() + 8), (std::vector<int>{0, 2, 2, 2, 2, 1, 1, 0}));
    EXPECT_EQ(u, (std::vector<double>{0, 2}));
    EXPECT_EQ(v, (std::vector<double>{0, 1}));

    header.assign(16, 7);
    header[1] = 1;
    header[2] = 2;
    EXPECT_EQ(QDB_GEOX_GARINTER(header, {grid, 3, 2, 2}, u, v), interpolation_status::not_possible);
    EXPECT_EQ(std::vector<int>(header.begin() + 1, header.end()), std::vector<int>(15, 0));
}

TEST(SurfaceInterpolation, TakesTheGivenParametersForEveryRowAndColumn) {
    // Each row after the first takes the knots of the row before as its parameters.
    std::vector<double> grid(3 * 6 * 6, 0.0);
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            double* point = grid.data() + 3 * (i + 6 * j);
            point[0] = i * i;
            point[1] = j;
            point[2] = std::sin(i) + j * j;
        }
    }
    std::vector<double> u = {0, 1, 2, 3, 0, 0, 0, 0};
    std::vector<double> v = {0, 2, 4, 6, 0, 0, 0, 0};
    std::vector<int> header(16, 0);
    header[0] = interpolation_flag::given_parameters;
    header[1] = 4;
    header[2] = 4;
    ASSERT_EQ(QDB_GEOX_GARINTER(header, {grid, 3, 6, 6}, u, v), 0);
    EXPECT_EQ(std::vector<int>(header.begin(), header.begin() + 7),
              (std::vector<int>{interpolation_flag::given_parameters, 6, 6, 8, 8, 3, 3}));
    EXPECT_EQ(u, (std::vector<double>{0, 0, 0, 1, 2, 3, 3, 3}));
    EXPECT_EQ(v, (std::vector<double>{0, 0, 0, 2, 4, 6, 6, 6}));
}

TEST(CircleToNurbs, RefusesHalfCirclesAndDegenerateInput) {
    EXPECT_FALSE(QDB_GEO_CIRCLE2NURBS({1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, 4));
    EXPECT_FALSE(QDB_GEO_CIRCLE2NURBS({1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}, 4));
    EXPECT_FALSE(QDB_GEO_CIRCLE2NURBS({0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, 4));
    EXPECT_FALSE(QDB_GEO_CIRCLE2NURBS({0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, 2));
    // A quarter circle with one number that is not finite: answered as an arc of NaN points, or of a wrong
    // length.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (int place = 0; place < 12; ++place) {
        for (const double bad : {nan, inf, -inf}) {
            std::array<double, 12> values{1, 0, 0, 0, 1, 0, 0, 1, 0, -1, 0, 0};
            values[static_cast<std::size_t>(place)] = bad;
            SCOPED_TRACE(testing::Message() << place << " " << bad);
            EXPECT_FALSE(QDB_GEO_CIRCLE2NURBS({values[0], values[1], values[2]}, {values[3], values[4], values[5]},
                                              {values[6], values[7], values[8]}, {values[9], values[10], values[11]},
                                              3));
        }
    }
    // Ends so far apart that the chord overflows, and more points than the raise can blend exactly.
    EXPECT_FALSE(QDB_GEO_CIRCLE2NURBS({-1e308, 0, 0}, {1, 1, 0}, {1e308, 0, 0}, {1, -1, 0}, 4));
    EXPECT_FALSE(QDB_GEO_CIRCLE2NURBS({1, 0, 0}, {0, 1, 0}, {0, 1, 0}, {-1, 0, 0}, 35));
    EXPECT_TRUE(QDB_GEO_CIRCLE2NURBS({1, 0, 0}, {0, 1, 0}, {0, 1, 0}, {-1, 0, 0}, 34));
}

TEST(CircleToNurbs, GivesTheQuarterCircleAndStraightPieces) {
    const auto quadratic = QDB_GEO_CIRCLE2NURBS({1, 0, 0}, {0, 1, 0}, {0, 1, 0}, {-1, 0, 0}, 3);
    ASSERT_TRUE(quadratic);
    const double h = std::sqrt(0.5);
    const std::vector<double> expected = {1, 0, 0, 1, h, h, 0, h, 0, 1, 0, 1};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(quadratic->control_points[i], expected[i], 1e-15) << i;
    }
    EXPECT_NEAR(quadratic->knots[2], std::numbers::pi / 2, 1e-15);
    EXPECT_NEAR(quadratic->radius, 1, 1e-15);

    const auto cubic = QDB_GEO_CIRCLE2NURBS({1, 0, 0}, {0, 1, 0}, {0, 1, 0}, {-1, 0, 0}, 4);
    ASSERT_TRUE(cubic);
    EXPECT_NEAR(cubic->control_points[4], 0.8047378541243649, 1e-15);
    EXPECT_NEAR(cubic->control_points[5], 0.47140452079103173, 1e-15);
    EXPECT_NEAR(cubic->control_points[7], 0.8047378541243649, 1e-15);
    EXPECT_EQ(cubic->knots.size(), 7u);

    const auto straight = QDB_GEO_CIRCLE2NURBS({0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {1, 0, 0}, 3);
    ASSERT_TRUE(straight);
    EXPECT_EQ(straight->radius, 0);
    EXPECT_EQ(straight->control_points[4], 2);
    EXPECT_EQ(straight->control_points[7], 1);
    EXPECT_EQ(straight->knots.back(), 4);
}

TEST(CircleToNurbs, GivesAnArcOfAHugeRadiusWhoseTangentsLieCloseToItsChord) {
    // Tangents turned by +-a from a chord of length c: the half angle is a, the radius c / (2 sin a) and the length
    // 2 a times the radius. Their cosines round to 1, and the arc came out refused.
    struct Case {
        double chord;
        double turn;
    };
    for (const Case c : {Case{1e6, 1e-9}, Case{1e4, 1e-9}, Case{1e6, 3e-11}, Case{10, 2e-6}}) {
        SCOPED_TRACE(testing::Message() << c.chord << " " << c.turn);
        const auto arc =
            QDB_GEO_CIRCLE2NURBS({0, 0, 0}, {1, std::tan(c.turn), 0}, {c.chord, 0, 0}, {1, -std::tan(c.turn), 0}, 4);
        ASSERT_TRUE(arc);
        const double radius = c.chord / (2 * std::sin(c.turn));
        EXPECT_NEAR(arc->radius, radius, 1e-6 * radius);
        EXPECT_NEAR(arc->knots.back(), 2 * c.turn * radius, 1e-9 * c.chord);
    }
}

TEST(KnotInsertion, ChangesNothingAtAFullKnotAndSplitsACubic) {
    // A cubic Bezier piece with a full interior knot at 1: U = 0 0 0 0 1 1 1 2 2 2 2.
    const std::vector<double> points(7 * 4, 1.0);
    const std::vector<double> knots = {0, 0, 0, 1, 1, 1, 2, 2, 2};
    const KnotInsertion none = QDB_GEO_INSERTKNOT(points, 4, 7, knots, 3, 1 + 5e-7, 3);
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(none.first, 0);
    EXPECT_GT(none.span, 0);
    // Beyond the knots, or no number: new points of NaN, or points for knots that would run backwards.
    for (const double outside : {2.5, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(QDB_GEO_INSERTKNOT(points, 4, 7, knots, 3, outside, 1).count, 0) << outside;
    }

    const std::vector<double> bezier = {0, 0, 0, 1, 1, 1, 0, 1, 2, 1, 0, 1, 3, 0, 0, 1};
    const std::vector<double> bezier_knots = {0, 0, 0, 1, 1, 1};
    const KnotInsertion split = QDB_GEO_INSERTKNOT(bezier, 4, 4, bezier_knots, 3, 0.5, 3);
    EXPECT_EQ(split.count, 5);
    EXPECT_EQ(split.replaced, 2);
    EXPECT_EQ(split.first, split.span - 1);
    // de Casteljau at 0.5: the middle new point is the curve point (1.5, 0.75).
    EXPECT_NEAR(split.new_points[2 * 4], 1.5, 1e-15);
    EXPECT_NEAR(split.new_points[2 * 4 + 1], 0.75, 1e-15);
}

TEST(KnotInsertion, FillsAKnotAtEitherEndOfAnOpenCurvesDomain) {
    // A uniform cubic on the knots 0 ... 10 with seven points of x = i²: its domain is 2 to 6, and its
    // point at a knot is (P(i-1) + 4 P(i) + P(i+1)) / 6. Filled up to the degree there, the knot's middle new
    // point is that curve point. At the domain's end the points of the span before were blended and the
    // curve moved by up to a third of its size.
    std::vector<double> points;
    for (int i = 0; i < 7; ++i) {
        points.insert(points.end(), {double(i * i), double(i), 0});
    }
    const std::vector<double> knots = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    const struct {
        double u;
        int middle;  // the point (from 0) whose neighbourhood gives the curve point at u
    } ends[] = {{2, 1}, {6, 5}};
    for (const auto& end : ends) {
        SCOPED_TRACE(end.u);
        const KnotInsertion filled = QDB_GEO_INSERTKNOT(points, 3, 7, knots, 3, end.u, 3);
        ASSERT_EQ(filled.count, 3);
        EXPECT_EQ(filled.replaced, 1);
        const auto x = [&](int i) { return points[std::size_t(3 * i)]; };
        const double expected = (x(end.middle - 1) + 4 * x(end.middle) + x(end.middle + 1)) / 6;
        EXPECT_NEAR(filled.new_points[3], expected, 1e-12);
        EXPECT_NEAR(filled.new_points[4], end.middle, 1e-12);
        EXPECT_EQ(filled.first, end.middle + 1);
    }
}

TEST(KnotInsertion, RefusesAKnotBeyondAnOpenCurvesDomain) {
    // A uniform cubic on the stored knots 0 ... 8 has the domain 2 to 6. Knots between the stored ones and the
    // domain were inserted as success into the end span, with knots that ran backwards and a moved curve.
    const std::vector<double> points(7 * 3, 1.0);
    const std::vector<double> knots = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    for (const double outside : {0.0, 0.5, 1.0, 2 - 1e-3, 6 + 1e-3, 7.0, 8.0}) {
        for (const int multiplicity : {1, 3}) {
            SCOPED_TRACE(testing::Message() << outside << " to multiplicity " << multiplicity);
            EXPECT_EQ(QDB_GEO_INSERTKNOT(points, 3, 7, knots, 3, outside, multiplicity).count, 0);
        }
    }
    EXPECT_EQ(QDB_GEO_INSERTKNOT(points, 3, 7, knots, 3, 2 - 5e-7, 3).count, 3) << "within 1e-6 of the domain";
}

TEST(KnotInsertion, RefusesKnotsAndPointsThatAreNoNumberOrRunBack) {
    // A clamped cubic of 7 points; inserting 2.5 blends points 4 to 7 (from 1).
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<double> knots = {0, 0, 0, 1, 2, 3, 4, 4, 4};
    std::vector<double> points(7 * 3, 1.0);
    ASSERT_EQ(QDB_GEO_INSERTKNOT(points, 3, 7, knots, 3, 2.5, 1).count, 3);
    for (const std::vector<double>& spoilt :
         {std::vector<double>{0, 0, 0, 1, nan, 3, 4, 4, 4}, std::vector<double>{0, 0, 0, 1, 2, 3, inf, inf, inf},
          std::vector<double>{0, 0, 0, 2, 1, 3, 4, 4, 4}}) {
        EXPECT_EQ(QDB_GEO_INSERTKNOT(points, 3, 7, spoilt, 3, 2.5, 1).count, 0);
    }
    EXPECT_EQ(QDB_GEO_INSERTKNOT(points, 3, 7, std::span(knots).first(8), 3, 2.5, 1).count, 0);
    EXPECT_EQ(QDB_GEO_INSERTKNOT(std::span(points).first(20), 3, 7, knots, 3, 2.5, 1).count, 0);
    points[3 * 4 + 1] = nan;  // point 5, blended
    EXPECT_EQ(QDB_GEO_INSERTKNOT(points, 3, 7, knots, 3, 2.5, 1).count, 0);
    points[3 * 4 + 1] = 1;
    points[0] = nan;  // point 1, kept as it is
    EXPECT_EQ(QDB_GEO_INSERTKNOT(points, 3, 7, knots, 3, 2.5, 1).count, 3);
}

TEST(DegreeElevation, RaisesAQuadraticBezierPiece) {
    const std::vector<double> points = {0, 0, 2, 2, 4, 0};
    const std::vector<double> knots = {0, 0, 0, 1, 1, 1};
    const ElevatedCurve cubic = QDB_GEO_DEGREEELEVATECURVE(points, knots, 2, 2, 2, 1);
    EXPECT_EQ(cubic.last_index, 3);
    const std::vector<double> expected = {0, 0, 4.0 / 3, 4.0 / 3, 8.0 / 3, 4.0 / 3, 4, 0};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(cubic.control_points[i], expected[i], 1e-15);
    }
    EXPECT_EQ(cubic.knots, (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(QDB_GEO_BINOMIAL_COEFFICIENT(12, 5), 792);
    EXPECT_EQ(QDB_GEO_BINOMIAL_COEFFICIENT(7, 0), 1);
}

TEST(DegreeElevation, RefusesCurvesItCannotTakeApartIntoBezierPieces) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<double> knots;
        int degree;
        int raise;
        double point = 1;  // the value of every control point number
    };
    const Case refused[] = {
        {"an inner knot of multiplicity degree + 1", {0, 0, 0, 1, 1, 1, 2, 2, 2}, 2, 1},
        {"an inner knot of multiplicity degree + 2", {0, 0, 0, 1, 1, 1, 1, 2, 2, 2}, 2, 1},
        {"an open knot vector", {0, 1, 2, 3, 4, 5, 6, 7}, 2, 1},
        {"a start that is not clamped", {0, 0, 1, 2, 3, 4, 4, 4}, 2, 1},
        {"an end that is not clamped", {0, 0, 0, 1, 2, 3, 4, 4}, 2, 1},
        {"knots running back", {0, 0, 0, 2, 1, 3, 3, 3}, 2, 1},
        {"a knot that is no number", {0, 0, 0, nan, 2, 3, 3, 3}, 2, 1},
        {"a domain of no length", {1, 1, 1, 1, 1, 1}, 2, 1},
        {"a raise below 0", {0, 0, 0, 0, 1, 1, 1, 1}, 3, -1},
        {"a degree of 0", {0, 0, 1, 1}, 0, 1},
        {"a degree whose coefficients do not fit 32 bits", {0, 0, 0, 0, 1, 1, 1, 1}, 3, 31},
        {"a control point that is no number", {0, 0, 0, 1, 2, 3, 3, 3}, 2, 1, nan},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        const int last_index = static_cast<int>(c.knots.size()) - c.degree - 2;
        const std::vector<double> points(4 * static_cast<std::size_t>(std::max(last_index + 1, 0)), c.point);
        const ElevatedCurve elevated = QDB_GEO_DEGREEELEVATECURVE(points, c.knots, 4, last_index, c.degree, c.raise);
        EXPECT_EQ(elevated.last_index, 0);
        EXPECT_TRUE(elevated.control_points.empty() && elevated.knots.empty());
    }
    // Too few knots or points for the counts given.
    const std::vector<double> points(4 * 5, 1);
    const std::vector<double> knots = {0, 0, 0, 1, 2, 2, 2};
    EXPECT_EQ(QDB_GEO_DEGREEELEVATECURVE(points, knots, 4, 4, 2, 1).last_index, 0);
    EXPECT_EQ(QDB_GEO_DEGREEELEVATECURVE(std::span(points).first(16), knots, 4, 4, 2, 1).last_index, 0);

    // Inner knots of multiplicity up to the degree are raised, knots within 1e-10 counting as one.
    const std::vector<double> double_knot = {0, 0, 0, 1, 1, 2, 2, 2};
    EXPECT_EQ(QDB_GEO_DEGREEELEVATECURVE(points, double_knot, 4, 4, 2, 1).last_index, 4 + 2);
    const std::vector<double> close_knots = {0, 0, 0, 1, 1 + 5e-11, 2, 2, 2};
    EXPECT_EQ(QDB_GEO_DEGREEELEVATECURVE(points, close_knots, 4, 4, 2, 2).last_index, 4 + 2 * 2);
}

}  // namespace
}  // namespace qvx::geo
