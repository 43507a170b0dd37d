// Lines through points: polylines, global and local cubics, and cubic segments with corners, against SciPy's
// cubic splines.

#include "qvx/geo/numeric/interpolation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <sstream>

#include "curve_fixtures.h"
#include "qvx/geo/curves/line_interpolation.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/evaluation/perpendicular_foot.h"

namespace qvx::geo {
namespace {

using testing::expect_near;
using testing::point_at;

// A function y(x) as points (x, y, 0), so that a curve with the parameters x runs along x at unit speed.
const std::vector<double> stations = {0, 1, 2.5, 3, 4.5, 6};
const std::vector<double> values = {0, 2, -1, 0.5, 3, 1};

std::vector<double> graph_points() {
    std::vector<double> points;
    for (std::size_t i = 0; i < stations.size(); ++i) {
        points.insert(points.end(), {stations[i], values[i], 0});
    }
    return points;
}

std::vector<double> samples() {
    std::vector<double> t;
    for (int i = 0; i <= 60; ++i) {
        t.push_back(0.1 * i);
    }
    return t;
}

// The curve's y against SciPy's y at the same x, and its x running with the parameter.
void expect_graph(const Line& line, const std::vector<double>& expected) {
    const std::vector<double> t = samples();
    ASSERT_EQ(expected.size(), t.size());
    for (std::size_t i = 0; i < t.size(); ++i) {
        SCOPED_TRACE(t[i]);
        expect_near(point_at(line, t[i]), {t[i], expected[i], 0}, 1e-12);
    }
}

TEST(SplineInterpolation, MakesThePolylineThroughThePoints) {
    const LineHandle line = testing::new_line();
    const std::vector<double> points = {0, 0, 0, 3, 4, 0, 3, 4, 12};
    ASSERT_EQ(QDB_GEO_GLN_SPLINEINTER(*line, line_interpolation::keep_parameters, spline_mode::polyline,
                                      PointList{points, 3}),
              GeoStatus::ok);
    EXPECT_EQ(line->degree, 1);
    EXPECT_EQ(line->knot, (std::vector<double>{0, 5, 17}));
    EXPECT_EQ(line->cpt, points);
    EXPECT_EQ(line->smax, 17);
    ASSERT_EQ(QDB_GEO_GLN_SPLINEINTER(*line, 0, spline_mode::polyline, PointList{points, 3}), GeoStatus::ok);
    EXPECT_NEAR(line->smax, 17, 1e-12);
}

TEST(SplineInterpolation, MatchesScipysNaturalCubicSpline) {
    std::ostringstream request;
    request << "natural " << testing::words(stations) << ' ' << testing::words(values) << ' '
            << testing::words(samples());
    const LineHandle line = testing::new_line();
    ASSERT_EQ(QDB_GEO_GLN_SPLINEINTER(*line, interpolation_flag::natural_ends | line_interpolation::keep_parameters,
                                      spline_mode::global, PointList{graph_points(), 3}, stations),
              GeoStatus::ok);
    EXPECT_EQ(line->degree, 3);
    EXPECT_EQ(line->nseg, 8);
    expect_graph(*line, testing::scipy(request.str()));
}

TEST(SplineInterpolation, WithEndTangentsMatchesScipysClampedSpline) {
    // The kernel's tangent ends put the second control point at a = L / (3 cos) along the unit tangent (the
    // chord L at the angle whose cosine is cos to it; 2 L / 3 below cos 0.5), so the curve's end derivative is
    // 3 a / du times the tangent: a clamped cubic spline in each coordinate with those end slopes.
    const std::vector<double> points = graph_points();
    const int n = static_cast<int>(stations.size());
    std::vector<double> control_points(points);
    control_points.resize(static_cast<std::size_t>(3 * (n + 2)));
    std::vector<double> knots(stations);
    knots.resize(static_cast<std::size_t>(n + 4));
    const Vec3 start = Vec3{1, 0.5, 0} / length(Vec3{1, 0.5, 0});
    const Vec3 end = Vec3{1, 1, 0} / std::sqrt(2.0);
    const EndTangents tangents = {start.x, start.y, start.z, end.x, end.y, end.z};
    CurveHeader header{interpolation_flag::given_tangents | interpolation_flag::given_parameters, n};
    ASSERT_EQ(QDB_GEOX_GAXINTER(header, PointColumns{control_points, 3}, knots, tangents), 0);
    ASSERT_EQ(header.DEG, 3);
    ASSERT_EQ(header.N, n + 2);
    control_points.resize(static_cast<std::size_t>(3 * header.N));
    knots.resize(static_cast<std::size_t>(header.N + header.DEG - 1));
    const LineHandle line = testing::nurbs_line(control_points, 3, knots, 3, nurbs_setup::keep_parameters);

    // The end slopes as the kernel derives them.
    const auto end_slope = [&](std::size_t from, std::size_t to, const Vec3& tangent, double step) {
        const Vec3 chord = load3(points.data() + 3 * to) - load3(points.data() + 3 * from);
        const double cosine = dot(chord, tangent) / length(chord);
        const double reach = cosine < 0.5 ? 2 * length(chord) / 3 : length(chord) / (3 * cosine);
        return 3 * reach / step * tangent;
    };
    const Vec3 first = end_slope(0, 1, start, stations[1] - stations[0]);
    const Vec3 last = end_slope(n - 2, n - 1, end, stations[n - 1] - stations[n - 2]);
    const auto coordinate = [&](int row, double slope0, double slope1) {
        std::vector<double> along;
        for (int i = 0; i < n; ++i) {
            along.push_back(points[static_cast<std::size_t>(3 * i + row)]);
        }
        std::ostringstream request;
        request << "clamped " << testing::words(stations) << ' ' << testing::words(along) << ' '
                << testing::words({slope0, slope1}) << ' ' << testing::words(samples());
        return testing::scipy(request.str());
    };
    const std::vector<double> x = coordinate(0, first.x, last.x);
    const std::vector<double> y = coordinate(1, first.y, last.y);
    const std::vector<double> t = samples();
    for (std::size_t i = 0; i < t.size(); ++i) {
        SCOPED_TRACE(t[i]);
        expect_near(point_at(*line, t[i]), {x[i], y[i], 0}, 1e-10);
    }
}

TEST(SplineInterpolation, TakesEndTangentsByTheirDirectionAlone) {
    // An end tangent was divided by its length, whose square vanished for a short one, which was refused, and
    // overflowed for a long one, which was taken as none. The second control point lies along the start
    // tangent (1, 0.5, 0), at L / (3 x 0.8) for the first chord L = sqrt(5), which it meets at cosine 0.8.
    const int n = static_cast<int>(stations.size());
    const Vec3 direction = Vec3{1, 0.5, 0} / std::sqrt(1.25);
    const Vec3 expected = std::sqrt(5.0) / 2.4 * direction;
    for (const double scale : {1.0, 1e-200, 1e-300, 1e200, 1e300}) {
        SCOPED_TRACE(scale);
        std::vector<double> control_points = graph_points();
        control_points.resize(static_cast<std::size_t>(3 * (n + 2)));
        std::vector<double> knots(stations);
        knots.resize(static_cast<std::size_t>(n + 4));
        const EndTangents tangents = {scale, 0.5 * scale, 0, scale, scale, 0};
        CurveHeader header{interpolation_flag::given_tangents | interpolation_flag::given_parameters, n};
        ASSERT_EQ(QDB_GEOX_GAXINTER(header, PointColumns{control_points, 3}, knots, tangents), 0);
        expect_near(load3(control_points.data() + 3), expected, 1e-15);
    }
}

TEST(SplineInterpolation, TakesEveryModeOfZeroOrLessAsGlobal) {
    const std::vector<double> points = graph_points();
    for (const int mode : {0, -5, 3}) {
        const LineHandle line = testing::new_line();
        ASSERT_EQ(QDB_GEO_GLN_SPLINEINTER(*line, 0, mode, PointList{points, 3}), GeoStatus::ok) << mode;
        EXPECT_EQ(line->nseg, 8);
    }
    const LineHandle two = testing::new_line();
    ASSERT_EQ(QDB_GEO_GLN_SPLINEINTER(*two, 0, 0, PointList{std::vector<double>{0, 0, 0, 3, 4, 0}, 3}), GeoStatus::ok);
    EXPECT_EQ(two->degree, 1);
    EXPECT_EQ(two->smax, 5);
    const LineHandle three = testing::new_line();
    ASSERT_EQ(QDB_GEO_GLN_SPLINEINTER(*three, 0, 0, PointList{std::vector<double>{0, 0, 0, 3, 4, 0, 6, 0, 0}, 3}),
              GeoStatus::ok);
    EXPECT_EQ(three->degree, 2);
    EXPECT_EQ(three->nseg, 3);
    EXPECT_EQ(three->knot.size(), 4u);
    expect_near(point_at(*three, three->smax), {6, 0, 0});
}

TEST(SplineInterpolation, RefusesWhatItCannotDoAndLeavesTheLine) {
    const LineHandle line = testing::sample_cubic();
    const std::vector<double> points = graph_points();
    EXPECT_EQ(QDB_GEO_GLN_SPLINEINTER(*line, 0, 2, PointList{points, 3}), GeoStatus::failed);
    EXPECT_EQ(QDB_GEO_GLN_SPLINEINTER(*line, 0, 4, PointList{points, 3}), GeoStatus::failed);
    // End tangents are asked for but none can be passed.
    EXPECT_EQ(QDB_GEO_GLN_SPLINEINTER(*line, interpolation_flag::given_tangents, 3, PointList{points, 3}),
              GeoStatus::failed);
    EXPECT_EQ(QDB_GEO_GLN_SPLINEINTER(*line, 0, 1, PointList{std::vector<double>{1, 2, 3}, 3}), GeoStatus::failed);
    EXPECT_EQ(QDB_GEO_GLN_SPLINEINTER(*line, 0, 1, PointList{std::vector<double>{1, 2, 3, 4}, 2}), GeoStatus::failed);
    // The kernel refuses three points of which two coincide; the old curve stays whole.
    EXPECT_EQ(QDB_GEO_GLN_SPLINEINTER(*line, 0, 3, PointList{std::vector<double>{0, 0, 0, 0, 0, 0, 1, 0, 0}, 3}),
              GeoStatus::failed);
    EXPECT_EQ(line->nseg, 5);
    EXPECT_EQ(line->knot, (std::vector<double>{0, 0, 0, 5, 10, 10, 10}));
    EXPECT_EQ(line->geo.size(), testing::sample_cubic()->geo.size());
}

TEST(SplineInterpolation, RebuildsTheEndOfTheReferenceChain) {
    const LineHandle end = testing::sample_cubic();
    const LineHandle referring = testing::new_line();
    ASSERT_TRUE(QDB_GEO_GLN_CONNECT_REF(*referring, end));
    ASSERT_EQ(QDB_GEO_GLN_SPLINEINTER(*referring, 0, 1, PointList{graph_points(), 3}), GeoStatus::ok);
    EXPECT_EQ(end->degree, 1);
    EXPECT_EQ(referring->type, line_type::undefined);
}

std::vector<double> tangents_of(const std::vector<double>& slopes) {
    std::vector<double> tangents;
    for (const double slope : slopes) {
        tangents.insert(tangents.end(), {1, slope, 0});
    }
    return tangents;
}

int local(Line& line, int flags, std::vector<double>& points, std::vector<double>* tangents,
          std::optional<std::vector<double>> parameters = std::nullopt) {
    std::optional<PointColumns> given;
    if (tangents) {
        given = PointColumns{*tangents, 3};
    }
    std::optional<std::span<const double>> u;
    if (parameters) {
        u = *parameters;
    }
    return to_int(QDB_GEO_GLN_LOCALINTER(line, flags, PointColumns{points, 3}, given, u));
}

TEST(LocalInterpolation, MatchesScipysHermiteAndClampedSplines) {
    const std::vector<double> slopes = {1, -0.5, 0, 2, 0.25, -1};
    std::ostringstream hermite;
    hermite << "hermite " << testing::words(stations) << ' ' << testing::words(values) << ' ' << testing::words(slopes)
            << ' ' << testing::words(samples());
    std::ostringstream clamped_slopes;
    clamped_slopes << "clamped_slopes " << testing::words(stations) << ' ' << testing::words(values) << ' '
                   << testing::words({1.5, -2});
    std::ostringstream clamped;
    clamped << "clamped " << testing::words(stations) << ' ' << testing::words(values) << ' '
            << testing::words({1.5, -2}) << ' ' << testing::words(samples());
    // A cubic spline is the Hermite curve of its own slopes at the points.
    struct Case {
        std::vector<double> slopes;
        std::vector<double> expected;
    };
    for (const Case& c : {Case{slopes, testing::scipy(hermite.str())},
                          Case{testing::scipy(clamped_slopes.str()), testing::scipy(clamped.str())}}) {
        const LineHandle line = testing::new_line();
        std::vector<double> points = graph_points();
        std::vector<double> tangents = tangents_of(c.slopes);
        ASSERT_EQ(local(*line, line_interpolation::tangents_as_given | line_interpolation::keep_parameters, points,
                        &tangents, stations),
                  0);
        EXPECT_EQ(line->nseg, 12);
        EXPECT_EQ(line->cpt_rows, 4);
        expect_graph(*line, c.expected);
    }
}

TEST(LocalInterpolation, EstimatesTangentsFromTheNeighbours) {
    const LineHandle line = testing::new_line();
    std::vector<double> two = {0, 0, 0, 1, 0, 0};
    ASSERT_EQ(local(*line, line_interpolation::keep_parameters, two, nullptr), 0);
    const std::vector<double> bezier = {0, 0, 0, 1, 1.0 / 3, 0, 0, 1, 2.0 / 3, 0, 0, 1, 1, 0, 0, 1};
    ASSERT_EQ(line->cpt.size(), bezier.size());
    for (std::size_t i = 0; i < bezier.size(); ++i) {
        EXPECT_NEAR(line->cpt[i], bezier[i], 1e-15) << i;
    }
    EXPECT_EQ(line->knot, (std::vector<double>{0, 0, 0, 1, 1, 1}));

    std::vector<double> corner = {0, 0, 0, 4, 0, 0, 4, 9, 0};
    ASSERT_EQ(local(*line, line_interpolation::keep_parameters, corner, nullptr), 0);
    EXPECT_EQ(line->smax, 5);  // centripetal: 2 and 3

    // A given middle tangent keeps its direction and gets the mean chord speed, unless it is to stay.
    std::vector<double> column = {0, 0, 0, 0, 0, 2, 0, 0, 4};
    for (const auto& [flags, speed] : {std::pair{0, 2.0}, std::pair{line_interpolation::tangents_as_given, 5.0}}) {
        std::vector<double> tangents = {0, 0, 0, 0, 0, 5, 0, 0, 1e-11};
        std::vector<double> points = column;
        ASSERT_EQ(local(*line, flags | line_interpolation::keep_parameters, points, &tangents, {{0, 1, 2}}), 0);
        // The middle data point lies at the joint of the two spans; the control point before it is one third
        // of the span's parameter step back along its tangent.
        EXPECT_NEAR(line->cpt_at(2, 2), 2 - speed / 3, 1e-15);
    }
}

TEST(LocalInterpolation, GivesAGivenTangentTheChordSpeedHoweverLongItIs) {
    // The tangent was divided by its length, whose square overflowed for a long one, and came out null.
    // Through (0, 0, 0), (1, 1, 0), (2, 0, 0) the centripetal steps are 2^(1/4) and the middle chord speed
    // 2^(1/4) as well, so the control point before the middle lies sqrt(2) / 3 back along the tangent, which
    // the segments keep at that speed.
    for (const Vec3& middle : {Vec3{1e200, 0, 0}, Vec3{1e300, 1e-300, 1}, Vec3{1.7e308, 0, -1e150}}) {
        SCOPED_TRACE(middle.x);
        std::vector<double> points = {0, 0, 0, 1, 1, 0, 2, 0, 0};
        std::vector<double> tangents = {0, 0, 0, middle.x, middle.y, middle.z, 0, 0, 0};
        const LineHandle line = testing::new_line();
        ASSERT_EQ(local(*line, line_interpolation::keep_parameters, points, &tangents), 0);
        EXPECT_NEAR(line->cpt_at(0, 2), 1 - std::sqrt(2.0) / 3, 1e-15);
        EXPECT_NEAR(line->cpt_at(1, 2), 1, 1e-15);

        const LineHandle segmented = testing::new_line();
        ASSERT_EQ(to_int(QDB_GEO_GLN_LOCALINTER2(*segmented, line_interpolation::rescale_given_tangents,
                                                 PointList{points, 3}, PointList{tangents, 3})),
                  0);
        ASSERT_EQ(segmented->geo.size(), 2u);
        testing::expect_near(segmented->geo[0].t1, {std::pow(2.0, 0.25), 0, 0});
    }
}

TEST(LocalInterpolation, DropsRepeatedPointsFromTheCallersLists) {
    const LineHandle line = testing::new_line();
    std::vector<double> points = {0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 2, 1, 0};
    std::vector<double> tangents = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0};
    ASSERT_EQ(local(*line, 0, points, &tangents), 0);
    EXPECT_EQ(line->nseg, 6);
    EXPECT_EQ(std::vector<double>(points.begin(), points.begin() + 9),
              (std::vector<double>{0, 0, 0, 1, 0, 0, 2, 1, 0}));
    EXPECT_EQ(tangents[6], 1);  // the last point's tangent moved to the third column
    std::vector<double> same = {3, 3, 3, 3, 3, 3, 3, 3, 3};
    const std::vector<double> before = line->cpt;
    EXPECT_EQ(local(*line, 0, same, nullptr), 128);
    EXPECT_EQ(line->cpt, before);
}

TEST(LocalInterpolation, InterpolatesPointsFarApartAsAtAnyOtherScale) {
    // Points more than about 1e154 apart were refused: the squares of their chords overflowed, and with them
    // the centripetal parameters and the chord speeds of given tangents. The curve is the unit one scaled, its
    // centripetal knots by the square root of the scale.
    const std::vector<double> unit = {0, 0, 0, 4, 0, 0, 4, 9, 0, 1, 12, 3};
    std::vector<double> tangents = {1, 0, 0, 1, 1, 0, 0, 1, 0, -1, 1, 1};
    const std::vector<double> parameters = {0, 1, 2, 3};
    const struct {
        int flags;
        bool tangents;
        bool parameters;
    } cases[] = {{0, false, false}, {line_interpolation::natural_ends, false, false},
                 {0, true, false},  {0, false, true},
                 {0, true, true},   {line_interpolation::tangents_as_given, false, true}};
    for (const auto& given : cases) {
        for (const double scale : {1e160, 1e200, 1e300}) {
            SCOPED_TRACE(::testing::Message() << "flags " << given.flags << ", tangents " << given.tangents
                                              << ", parameters " << given.parameters << ", scale " << scale);
            const int flags = given.flags | line_interpolation::keep_parameters;
            std::vector<double>* with_tangents = given.tangents ? &tangents : nullptr;
            std::optional<std::vector<double>> with_parameters;
            if (given.parameters) {
                with_parameters = parameters;
            }
            std::vector<double> near = unit;
            std::vector<double> far = unit;
            for (double& value : far) {
                value *= scale;
            }
            const LineHandle reference = testing::new_line();
            const LineHandle line = testing::new_line();
            ASSERT_EQ(local(*reference, flags, near, with_tangents, with_parameters), 0);
            ASSERT_EQ(local(*line, flags, far, with_tangents, with_parameters), 0);
            const double knot_scale = given.parameters ? 1 : std::sqrt(scale);
            ASSERT_EQ(line->knot.size(), reference->knot.size());
            for (std::size_t k = 0; k < line->knot.size(); ++k) {
                EXPECT_NEAR(line->knot[k] / knot_scale, reference->knot[k], 1e-14) << k;
            }
            ASSERT_EQ(line->nseg, reference->nseg);
            for (int column = 0; column < line->nseg; ++column) {
                testing::expect_near(testing::control_point(*line, column) / scale,
                                     testing::control_point(*reference, column), 1e-13);
            }
        }
    }
}

TEST(LocalInterpolation, RefusesEqualEndParametersAndLeavesTheLine) {
    const LineHandle line = testing::sample_cubic();
    std::vector<double> points = graph_points();
    EXPECT_EQ(local(*line, 0, points, nullptr, {{0, 0, 1, 2, 3, 4}}), 128);
    EXPECT_EQ(line->nseg, 5);
}

TEST(LocalInterpolation, MapsTheDomainOntoTheArcLength) {
    const LineHandle line = testing::new_line();
    std::vector<double> points = {0, 0, 0, 3, 0, 0, 3, 4, 0};
    ASSERT_EQ(local(*line, 0, points, nullptr), 0);
    EXPECT_EQ(line->smin, 0);
    EXPECT_NEAR(line->smax, line->geo.back().u0 + line->geo.back().du, 1e-12);
}

TEST(LocalInterpolation, KeepsAShortSpanBesideALongOneFromRunningPastItsEnd) {
    // Points along the x axis with given tangents of any length, as the intersection of areas hands over its
    // marched points: steps of 26.35 down to a seed, then steps halving away from it. The mean chord speed at
    // the seed reached the short span's handle past its end, so the curve ran past the point and back, 0.09
    // too long, and its stations were no lengths along it. The cubic segments rescaling given tangents did the
    // same. Each curve must run along the axis without turning back, the local cubic as long as its points
    // lie apart.
    const struct {
        const char* form;
        std::vector<double> chords;
    } cases[] = {
        {"long steps to a seed, halving after it", {26.35, 26.35, 26.35, 0.185, 0.37, 0.74, 1.48, 2.96}},
        {"one very short step between long ones", {10, 10, 1e-3, 10, 10}},
        {"a long step after short ones", {0.01, 0.01, 0.01, 5, 0.01}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        std::vector<double> points = {0, 0, 0};
        std::vector<double> tangents = {0, 0, 0};
        double end = 0;
        for (std::size_t k = 0; k < c.chords.size(); ++k) {
            end += c.chords[k];
            points.insert(points.end(), {end, 0, 0});
            tangents.insert(tangents.end(), {2e4 * static_cast<double>(k + 1), 0, 0});
        }
        const LineHandle cubic = testing::new_line();
        ASSERT_EQ(local(*cubic, 0, points, &tangents), 0);
        EXPECT_NEAR(cubic->smax, end, 1e-9 * end);
        // The segments keep given end tangents as they are: these take the speed of their chord.
        tangents.front() = std::sqrt(c.chords.front());
        tangents[tangents.size() - 3] = std::sqrt(c.chords.back());
        const LineHandle segmented = testing::new_line();
        ASSERT_EQ(to_int(QDB_GEO_GLN_LOCALINTER2(*segmented, line_interpolation::rescale_given_tangents,
                                                 PointList{points, 3}, PointList{tangents, 3})),
                  0);
        for (const Line* line : {cubic.get(), segmented.get()}) {
            double last = 0;
            int backwards = 0;
            for (int k = 0; k <= 20000; ++k) {
                LinePoint at;
                ASSERT_EQ(QDB_GEO_GAXIS8(view_line(line), Options(0),
                                         line->smin + (line->smax - line->smin) * k / 20000, LineRequest{}, at),
                          0);
                backwards += at.point.x < last - 1e-12 * end ? 1 : 0;
                last = at.point.x;
            }
            EXPECT_EQ(backwards, 0) << line->type;
        }
    }
}

TEST(LocalInterpolation, KeepsAnEndSpanWithoutTangentFromRunningBeforeItsEnd) {
    // Points along the x axis with given interior tangents and none at the ends. The end tangent of the
    // parabola, or of a natural end, was taken against the inner tangent at the mean speed of a short end span
    // and its long neighbour: it pointed backwards, and the curve ran before its first point or past its last,
    // 0.038 before 0 where the first step was 0.185 and the next 26.35. Every curve must stay between its ends
    // without turning back.
    const std::vector<std::vector<double>> patterns = {
        {0.185, 26.35, 26.35}, {1e-3, 1, 1, 1}, {1, 1, 1e-3}, {1e-3, 1, 1e-3}, {1, 1e3, 1e6, 1}};
    for (const auto& chords : patterns) {
        std::vector<double> points = {0, 0, 0};
        std::vector<double> tangents = {0, 0, 0};
        double end = 0;
        for (std::size_t k = 0; k < chords.size(); ++k) {
            end += chords[k];
            points.insert(points.end(), {end, 0, 0});
            tangents.insert(tangents.end(), {k + 1 < chords.size() ? 1.0 : 0.0, 0, 0});
        }
        std::vector<LineHandle> lines;
        for (const int ends : {0, line_interpolation::natural_ends}) {
            std::vector<double> kept = points;
            std::vector<double> given = tangents;
            lines.push_back(testing::new_line());
            ASSERT_EQ(local(*lines.back(), ends, kept, &given), 0);
        }
        lines.push_back(testing::new_line());
        ASSERT_EQ(to_int(QDB_GEO_GLN_LOCALINTER2(*lines.back(), line_interpolation::rescale_given_tangents,
                                                 PointList{points, 3}, PointList{tangents, 3})),
                  0);
        for (const LineHandle& line : lines) {
            SCOPED_TRACE(::testing::Message() << chords.front() << " ... " << chords.back() << ", type " << line->type);
            double last = 0;
            for (int k = 0; k <= 20000; ++k) {
                LinePoint at;
                ASSERT_EQ(QDB_GEO_GAXIS8(view_line(line.get()), Options(0),
                                         line->smin + (line->smax - line->smin) * k / 20000, LineRequest{}, at),
                          0);
                ASSERT_GE(at.point.x, last - 1e-12 * end) << k;
                ASSERT_LE(at.point.x, end * (1 + 1e-12)) << k;
                last = at.point.x;
            }
        }
    }
}

TEST(LocalInterpolation, PassesThroughAPointWhereTheChordBoundShortensOneSideOnly) {
    // A zigzag whose steps of 1 meet one of 1000 at (2, -0.5), with tangents given along the bisectors. The
    // bound shortens the handle on the short side of that point only, and the double knot there put the curve
    // through the point dividing its handles in the ratio of the parameter steps: (7.17, -0.499), 5.2 off
    // the point. Both local interpolations must pass through every point, as near as the foot on it settles.
    const std::vector<Vec3> zigzag = {{0, 0, 0},           {1, -0.5, 0},          {1.000001, 5e-7, 0},
                                      {2.000001, -0.5, 0}, {1002.000001, 500, 0}, {1003.000001, -0.5, 0}};
    std::vector<double> points;
    std::vector<double> tangents;
    for (std::size_t k = 0; k < zigzag.size(); ++k) {
        const Vec3 before = k > 0 ? zigzag[k] - zigzag[k - 1] : zigzag[1] - zigzag[0];
        const Vec3 after = k + 1 < zigzag.size() ? zigzag[k + 1] - zigzag[k] : before;
        const Vec3 bisector = before / length(before) + after / length(after);
        points.insert(points.end(), {zigzag[k].x, zigzag[k].y, zigzag[k].z});
        tangents.insert(tangents.end(), {bisector.x, bisector.y, bisector.z});
    }
    const LineHandle cubic = testing::new_line();
    std::vector<double> kept = points;
    std::vector<double> given = tangents;
    ASSERT_EQ(local(*cubic, 0, kept, &given), 0);
    const LineHandle segmented = testing::new_line();
    ASSERT_EQ(to_int(QDB_GEO_GLN_LOCALINTER2(*segmented, line_interpolation::rescale_given_tangents,
                                             PointList{points, 3}, PointList{tangents, 3})),
              0);
    for (const Line* line : {cubic.get(), segmented.get()}) {
        for (const Vec3& point : zigzag) {
            SCOPED_TRACE(::testing::Message() << "type " << line->type << " at " << point.x << " " << point.y);
            double station = 0;
            ASSERT_LT(QDB_GEO_GAXLOT8(view_line(line), Options(0), point, station), 128);
            LinePoint at;
            ASSERT_EQ(QDB_GEO_GAXIS8(view_line(line), Options(0), station, LineRequest{}, at), 0);
            EXPECT_LT(length(at.point - point), 1e-4);
        }
    }
}

TEST(GivenParameters, FarLongerOrShorterThanTheCurveStillGiveStationsOfItsArcLength) {
    // Straight lines, so the arc length is the distance between the ends. Parameters a billion times the
    // curve's length (times in seconds along a path of metres) were kept as the stations, and so were
    // parameters a billionth of it.
    const std::vector<double> points = {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0};
    auto local_line = [&](std::vector<double> parameters) {
        return [&points, parameters] {
            const LineHandle line = testing::new_line();
            std::vector<double> copy = points;
            EXPECT_EQ(local(*line, 0, copy, nullptr, parameters), 0);
            return line;
        };
    };
    auto nurbs_line = [](std::vector<double> knots) {
        return [knots] { return testing::nurbs_line({0, 0, 0, 1, 0, 0, 3, 0, 0, 4, 0, 0}, 3, knots, 3, 0); };
    };
    const struct {
        const char* form;
        std::function<LineHandle()> make;
        double length;
    } cases[] = {
        {"local", local_line({0, 1e9, 2e9, 3e9}), 3},
        {"local, a billionth", local_line({0, 1e-9, 2e-9, 3e-9}), 3},
        {"spline",
         [&] {
             const LineHandle line = testing::new_line();
             EXPECT_EQ(
                 QDB_GEO_GLN_SPLINEINTER(*line, 0, 0, PointList{points, 3}, std::vector<double>{0, 1e9, 2e9, 3e9}),
                 GeoStatus::ok);
             return line;
         },
         3},
        {"nurbs", nurbs_line({0, 0, 0, 1e10, 2e10, 2e10, 2e10}), 4},
        {"nurbs up to the largest numbers", nurbs_line({0, 0, 0, 1e308, 1.7e308, 1.7e308, 1.7e308}), 4},
        {"nurbs over a billionth", nurbs_line({0, 0, 0, 1e-9, 2e-9, 2e-9, 2e-9}), 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const LineHandle line = c.make();
        EXPECT_EQ(line->smin, 0);
        EXPECT_NEAR(line->smax, c.length, 1e-9);
        expect_near(point_at(*line, line->smax), {c.length, 0, 0});
    }
}

int segments(Line& line, const std::vector<double>& points, const std::vector<double>& tangents,
             std::optional<std::vector<double>> corners = std::nullopt) {
    std::optional<PointList> given;
    if (corners) {
        given = PointList{*corners, 3};
    }
    return to_int(QDB_GEO_GLN_LOCALINTER2(line, 0, PointList{points, 3}, PointList{tangents, 3}, std::nullopt, given));
}

TEST(SegmentInterpolation, PutsAStraightPieceThroughACorner) {
    const LineHandle line = testing::sample_cubic();
    const std::vector<double> points = {0, 0, 0, 10, 0, 0, 20, 0, 0};
    const std::vector<double> tangents = {1, 0, 0, 1, 0, 0, 1, 0, 0};
    ASSERT_EQ(segments(*line, points, tangents, {{0, 0, 0, 1e12, 2, 2, 0, 0, 0}}), 0);
    ASSERT_EQ(line->geo.size(), 3u);
    EXPECT_EQ(line->geo[0].type, 3);
    EXPECT_EQ(line->geo[0].p1, (Vec3{8, 0, 0}));
    EXPECT_EQ(line->geo[1].type, 1);
    EXPECT_EQ(line->geo[1].p0, (Vec3{8, 0, 0}));
    EXPECT_EQ(line->geo[1].p1, (Vec3{12, 0, 0}));
    EXPECT_EQ(line->geo[1].du, 4);
    EXPECT_EQ(line->geo[2].p0, (Vec3{12, 0, 0}));
    EXPECT_EQ(line->type, 3);
    EXPECT_EQ(line->nseg, 3);
    EXPECT_TRUE(line->cpt.empty());  // the old NURBS data go
    EXPECT_TRUE(line->knot.empty());
    EXPECT_EQ(line->smax, line->geo.back().s1);
    // The box is that of the segments, not of the control points the line had.
    EXPECT_EQ(line->cbox.centre, (Vec3{10, 0, 0}));
    EXPECT_EQ(line->cbox.half_extents, (Vec3{10, 0, 0}));
}

TEST(SegmentInterpolation, RoundsACornerWithAnArcOfAtMostHalfEachChord) {
    const LineHandle line = testing::new_line();
    const std::vector<double> points = {0, 0, 0, 10, 0, 0, 10, 10, 0};
    const std::vector<double> tangents = {0, 0, 0, 1, 1, 0, 0, 0, 0};
    ASSERT_EQ(segments(*line, points, tangents, {{0, 0, 0, 100, 0, 0, 0, 0, 0}}), 0);
    ASSERT_EQ(line->geo.size(), 3u);
    const LineSegment& arc = line->geo[1];
    EXPECT_EQ(arc.radius, 100);
    EXPECT_NEAR(arc.du, 10, 1e-12);  // half of each chord of 10
    EXPECT_NEAR(length(arc.p0 - Vec3{10, 0, 0}), length(arc.p1 - Vec3{10, 0, 0}), 1e-12);
    // Neighbours in line with the point leave it without a corner.
    const std::vector<double> in_line = {0, 0, 0, 10, 0, 0, 20, 0, 0};
    ASSERT_EQ(segments(*line, in_line, tangents, {{0, 0, 0, 100, 0, 0, 0, 0, 0}}), 0);
    EXPECT_EQ(line->geo.size(), 2u);
}

TEST(SegmentInterpolation, LaysAnEndCornerOnTheSideOfItsNeighbourOnly) {
    // At the first point, heading up, an arc of radius 2 turns the line towards the second point.
    const LineHandle line = testing::new_line();
    const std::vector<double> points = {0, 0, 0, 10, 0, 0, 20, 0, 0};
    const std::vector<double> tangents = {0, 1, 0, 1, 0, 0, 1, 0, 0};
    ASSERT_EQ(segments(*line, points, tangents, {{2, 0, 0, 0, 0, 0, 0, 0, 0}}), 0);
    ASSERT_EQ(line->geo.size(), 3u);
    const LineSegment& arc = line->geo[0];
    EXPECT_EQ(arc.type, 1);
    EXPECT_EQ(arc.s0, 0);
    EXPECT_EQ(arc.p0, (Vec3{0, 0, 0}));
    EXPECT_EQ(arc.t0, (Vec3{0, 1, 0}));  // the given tangent: no part lies before the first point
    expect_near(arc.p1, {2, 2, 0});
    EXPECT_NEAR(arc.du, std::numbers::pi, 1e-15);
    EXPECT_NEAR(arc.t1.y, 0, 1e-15);
    EXPECT_GT(arc.t1.x, 0);
    EXPECT_EQ(line->geo[1].p0, arc.p1);
    EXPECT_EQ(line->geo[1].s0, arc.s1);
    EXPECT_EQ(line->geo[2].p1, (Vec3{20, 0, 0}));
}

TEST(SegmentInterpolation, KeepsAStraightPieceOnItsPointWhenALengthIsNegative) {
    // A negative length laid the piece's start beyond the point, so that it ran back against its tangent and
    // missed the point it was laid through. Such a length counts as none on its side.
    const std::vector<double> points = {0, 0, 0, 10, 0, 0, 20, 0, 0};
    const std::vector<double> tangents = {1, 0, 0, 1, 0, 0, 1, 0, 0};
    const struct {
        double before, after;
        Vec3 start, end;
    } cases[] = {{-3, 2, {10, 0, 0}, {12, 0, 0}}, {2, -1, {8, 0, 0}, {10, 0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        const LineHandle line = testing::new_line();
        ASSERT_EQ(segments(*line, points, tangents, {{0, 0, 0, 1e12, c.before, c.after, 0, 0, 0}}), 0);
        ASSERT_EQ(line->geo.size(), 3u);
        EXPECT_EQ(line->geo[1].p0, c.start);
        EXPECT_EQ(line->geo[1].p1, c.end);
        EXPECT_EQ(line->geo[1].du, 2);
        EXPECT_EQ(line->geo[0].p1, c.start);
        EXPECT_EQ(line->geo[2].p0, c.end);
    }
}

TEST(SegmentInterpolation, RefusesCornerPiecesThatFoldTheLine) {
    // Pieces on one chord reaching further together than it is long left the span between them running back:
    // over the next corner (its stations falling) or past the next point (its stations still rising), and the
    // call answered 0.
    const std::vector<double> points = {0, 0, 0, 10, 0, 0, 12, 0, 0, 12, 10, 0};
    const std::vector<double> tangents = {1, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    const struct {
        const char* name;
        std::vector<double> corners;
    } cases[] = {
        {"two straight pieces", {0, 0, 0, 1e12, 0, 1.5, 1e12, 1.5, 0, 0, 0, 0}},
        {"a straight piece and an arc", {0, 0, 0, 1e12, 0, 1.8, 10, 0, 0, 0, 0, 0}},
        {"a straight piece past the next point", {0, 0, 0, 1e12, 0, 2.5, 0, 0, 0, 0, 0, 0}},
        {"a straight piece at the first point past the second", {1e12, 0, 10.5, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a straight piece back past the point before", {0, 0, 0, 1e12, 10.25, 0, 0, 0, 0, 0, 0, 0}},
        {"a straight piece at the last point back past the one before", {0, 0, 0, 0, 0, 0, 0, 0, 0, 1e12, 11, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LineHandle line = testing::sample_cubic();
        EXPECT_EQ(segments(*line, points, tangents, c.corners), 128);
        EXPECT_EQ(line->nseg, 5);
    }
    // Pieces that only meet leave a span of no length between them, also where their lengths add up to the
    // chord only within rounding.
    const std::vector<double> along = {1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0};
    const struct {
        const char* name;
        std::vector<double> points;
        std::vector<double> corners;
        Vec3 meeting;
    } meetings[] = {
        {"lengths adding up to the chord",
         {0, 0, 0, 10, 0, 0, 12, 0, 0, 22, 0, 0},
         {0, 0, 0, 1e12, 0, 1, 1e12, 1, 0, 0, 0, 0},
         {11, 0, 0}},
        {"lengths adding up to the chord in decimals",
         {0, 0, 0, 0.1, 0, 0, 0.4, 0, 0, 1, 0, 0},
         {0, 0, 0, 1e12, 0, 0.1, 1e12, 0.2, 0, 0, 0, 0},
         {0.2, 0, 0}},
        {"lengths one unit in the last place too long",
         {0, 0, 0, 0.1, 0, 0, 0.4, 0, 0, 1, 0, 0},
         {0, 0, 0, 1e12, 0, 0.2, 1e12, std::nextafter(0.1, 1.0), 0, 0, 0, 0},
         {0.3, 0, 0}},
    };
    for (const auto& m : meetings) {
        SCOPED_TRACE(m.name);
        const LineHandle line = testing::new_line();
        EXPECT_EQ(segments(*line, m.points, along, m.corners), 0);
        if (line->geo.size() != 5u) {
            ADD_FAILURE() << line->geo.size() << " segments";
            continue;
        }
        EXPECT_NEAR(length(line->geo[2].p0 - m.meeting), 0, 1e-15);
        EXPECT_NEAR(length(line->geo[2].p1 - m.meeting), 0, 1e-15);
        EXPECT_NEAR(line->geo[2].s0, line->geo[2].s1, 1e-14);
    }
    // Straight pieces leaving a chord at an angle reach further together than it is long, yet stay apart: the
    // span between them runs on, and the line is built.
    const double c60 = 0.5, s60 = std::sqrt(3.0) / 2;
    const struct {
        const char* name;
        std::vector<double> tangents;
        std::vector<double> corners;
    } arches[] = {
        {"an arch of two pieces of 6 on a chord of 10",
         {1, 0, 0, c60, s60, 0, c60, -s60, 0, 1, 0, 0},
         {0, 0, 0, 1e12, 0, 6, 1e12, 6, 0, 0, 0, 0}},
        {"one piece of 9 and an arc",
         {1, 0, 0, c60, s60, 0, c60, -s60, 0, 1, 0, 0},
         {0, 0, 0, 1e12, 0, 9, 10, 0, 0, 0, 0, 0}},
    };
    const std::vector<double> level = {0, 0, 0, 10, 0, 0, 20, 0, 0, 30, 0, 0};
    for (const auto& a : arches) {
        SCOPED_TRACE(a.name);
        const LineHandle line = testing::new_line();
        EXPECT_EQ(segments(*line, level, a.tangents, a.corners), 0);
    }
}

TEST(GivenParameters, AreRefusedWhereTheyRunBackOrStandWhileThePointMoves) {
    // Such parameters gave a span of no or negative parameter length between two points apart: the line
    // jumped there or ran backwards over its domain, and the call answered 0.
    using Interpolation = int (*)(Line&, std::vector<double>&, const std::vector<double>&);
    const struct {
        const char* name;
        Interpolation interpolate;
    } routines[] = {
        {"segments",
         [](Line& line, std::vector<double>& points, const std::vector<double>& u) {
             const std::vector<double> none(points.size(), 0.0);
             return to_int(QDB_GEO_GLN_LOCALINTER2(line, 0, PointList{points, 3}, PointList{none, 3},
                                                   std::span<const double>(u)));
         }},
        {"local", [](Line& line, std::vector<double>& points,
                     const std::vector<double>& u) { return local(line, 0, points, nullptr, u); }},
        {"polyline",
         [](Line& line, std::vector<double>& points, const std::vector<double>& u) {
             return to_int(QDB_GEO_GLN_SPLINEINTER(line, 0, spline_mode::polyline, PointList{points, 3},
                                                   std::span<const double>(u)));
         }},
        {"global",
         [](Line& line, std::vector<double>& points, const std::vector<double>& u) {
             return to_int(QDB_GEO_GLN_SPLINEINTER(line, 0, spline_mode::global, PointList{points, 3},
                                                   std::span<const double>(u)));
         }},
    };
    for (const auto& routine : routines) {
        SCOPED_TRACE(routine.name);
        for (const std::vector<double>& u :
             {std::vector<double>{0, 1, 1, 2}, std::vector<double>{0, 2, 1, 3}, std::vector<double>{3, 2, 1, 0}}) {
            SCOPED_TRACE(u[2]);
            std::vector<double> corner = {0, 0, 0, 10, 0, 0, 10, 10, 0, 20, 10, 0};
            const LineHandle line = testing::sample_cubic();
            EXPECT_EQ(routine.interpolate(*line, corner, u), 128);
            EXPECT_EQ(line->nseg, 5);
        }
    }
    // A point given twice may keep its parameter: the span between the two has nothing to cover.
    std::vector<double> repeated = {0, 0, 0, 10, 0, 0, 10, 0, 0, 20, 10, 0};
    const std::vector<double> u = {0, 1, 1, 2};
    const LineHandle line = testing::new_line();
    ASSERT_EQ(routines[0].interpolate(*line, repeated, u), 0);
    ASSERT_EQ(line->geo.size(), 3u);
    EXPECT_EQ(line->geo[0].p1, (Vec3{10, 0, 0}));
    EXPECT_EQ(line->geo[2].p0, (Vec3{10, 0, 0}));
    ASSERT_EQ(QDB_GEO_GLN_SPLINEINTER(*line, line_interpolation::keep_parameters, spline_mode::polyline,
                                      PointList{repeated, 3}, std::span<const double>(u)),
              GeoStatus::ok);
    EXPECT_EQ(testing::point_at(*line, 1), (Vec3{10, 0, 0}));
}

TEST(SegmentInterpolation, RefusesPointsWhoseSegmentsWouldOverflow) {
    // Finite points 1e200 apart: their squared chords and the spans' lengths lie beyond the largest number.
    const LineHandle line = testing::sample_cubic();
    const std::vector<double> points = {0, 0, 0, 1e200, 1e200, 0, 2e200, 0, 0, 3e200, 1e200, 0};
    const std::vector<double> none(points.size(), 0.0);
    EXPECT_EQ(segments(*line, points, none), 128);
    EXPECT_EQ(line->nseg, 5);
    EXPECT_EQ(line->smax, 10);
}

TEST(SegmentInterpolation, RefusesPointsTooCloseForTheirChordsToBeMeasured) {
    // Points 1e-200 apart: their squared chords underflow, so their centripetal parameters came out equal and
    // a line of no domain was answered as built. At 1e-150 the chords still measure and the line is built.
    const std::vector<double> unit = {0, 0, 0, 4, 0, 0, 4, 9, 0, 1, 12, 3};
    const std::vector<double> unit_tangents = {1, 0, 0, 1, 0, 0, 0, 1, 0, -1, 0, 0};
    const std::vector<double> sloped_tangents = {1, 1, 0, 1, 0, 1, 0, 1, 0, -1, 0, 0};
    for (const auto* tangents : {&unit_tangents, &sloped_tangents}) {
        for (const double scale : {1e-150, 1e-200, 1e-300}) {
            SCOPED_TRACE(::testing::Message() << "scale " << scale << ", tangents " << (*tangents)[1]);
            std::vector<double> points = unit;
            for (double& value : points) {
                value *= scale;
            }
            const LineHandle line = testing::sample_cubic();
            if (scale > 1e-160) {
                ASSERT_EQ(segments(*line, points, *tangents), 0);
                EXPECT_GT(line->smax, line->smin);
            } else {
                EXPECT_EQ(segments(*line, points, *tangents), 128);
                EXPECT_EQ(line->nseg, 5);
                EXPECT_EQ(line->smax, 10);
            }
        }
    }
}

TEST(SegmentInterpolation, RefusesEqualParametersAndListsOfTooFewRows) {
    const LineHandle line = testing::sample_cubic();
    const std::vector<double> points = {0, 0, 0, 0, 0, 0};
    const std::vector<double> none = {0, 0, 0, 0, 0, 0};
    EXPECT_EQ(segments(*line, points, none), 128);
    EXPECT_EQ(to_int(QDB_GEO_GLN_LOCALINTER2(*line, 0, PointList{points, 2}, PointList{none, 3})), 128);
    EXPECT_EQ(line->nseg, 5);
}

// A straight corner piece that leaves the chord at an angle and ends right over the next point leaves the span
// beside it standing across the chord, not running back: the line is built, on a chord in any direction and with
// pieces long against it. A piece reaching one per cent further is refused.
TEST(SegmentInterpolation, BuildsCornerPiecesEndingRightOverTheNextPoint) {
    const Vec3 ex = Vec3{1, 2, 3} / std::sqrt(14.0);
    const Vec3 ey = Vec3{-2, 1, 0} / std::sqrt(5.0);
    const auto place = [&](double x, double y) { return ex * x + ey * y; };
    const auto flat = [](std::initializer_list<Vec3> vectors) {
        std::vector<double> values;
        for (const Vec3& v : vectors)
            values.insert(values.end(), {v.x, v.y, v.z});
        return values;
    };
    const std::vector<double> points = flat({place(0, 0), place(10, 0), place(20, 0), place(30, 0)});
    for (const double degrees : {60.0, 85.0, 89.9}) {
        SCOPED_TRACE(degrees);
        const double angle = degrees * std::numbers::pi / 180;
        const std::vector<double> tangents = flat({place(1, 0), place(std::cos(angle), std::sin(angle)),
                                                   place(std::cos(angle), -std::sin(angle)), place(1, 0)});
        for (const bool after : {true, false}) {
            SCOPED_TRACE(after ? "the piece after a point" : "the piece before the next");
            for (const double share : {1.0, 1.01}) {
                SCOPED_TRACE(share);
                const double reach = share * 10 / std::cos(angle);
                const std::vector<double> corners = {0, 0, 0, 1e12, 0, after ? reach : 0, 1e12, after ? 0 : reach,
                                                     0, 0, 0, 0};
                const LineHandle line = testing::new_line();
                EXPECT_EQ(segments(*line, points, tangents, corners), share > 1 ? 128 : 0);
            }
        }
    }
}

}  // namespace
}  // namespace qvx::geo
