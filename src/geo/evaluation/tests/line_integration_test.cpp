// Arc length, turning and curvature along lines. On a circle of radius r parametrised by arc length the
// length between stations is their difference, the turning that over r, and the curvature 1 / r.

#include "qvx/geo/evaluation/line_integration.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "search_fixture.h"

namespace qvx::geo {
namespace {

using namespace search_fixture;
constexpr double pi = std::numbers::pi;

class LineIntegration : public SearchTest {};

TEST_F(LineIntegration, IntegratesAQuarterCircleReadBack) {
    written_and_read(*axis({arc(5, 0, pi / 2)}));
    const std::array<double, 3> stations{0, 1, 2.5 * pi};
    std::array<double, 9> results{};
    std::array<double, 9> points{};
    std::array<double, 9> tangents{};
    EXPECT_EQ(QDB_GEO_GAXINTEGRATE7(descriptor, stations, {results, 3}, std::nullopt, {points, 3}, {tangents, 3}), 0);
    const std::array<double, 9> expected{0, 0, 0.2, 1, 0.2, 0.2, 2.5 * pi, pi / 2, 0.2};
    for (std::size_t i = 0; i < results.size(); ++i) {
        EXPECT_NEAR(results[i], expected[i], 1e-9) << i;
    }
    EXPECT_NEAR(points[6], 0, 1e-12);
    EXPECT_NEAR(points[7], 5, 1e-12);
    EXPECT_NEAR(tangents[6], -1, 1e-12);
    EXPECT_NEAR(tangents[7], 0, 1e-12);
}

TEST_F(LineIntegration, GivesLengthsAlongAStraight) {
    const LineHandle line = axis({straight({0, 0, 0}, {10, 0, 0}, 0, 10)}, line_type::straight);
    const std::array<double, 3> stations{0, 2, 5};
    std::array<double, 9> results;
    results.fill(-1);
    EXPECT_EQ(QDB_GEO_GAXINTEGRATE8(view_line(line.get()), stations, {results, 3}), 0);
    EXPECT_EQ(results, (std::array<double, 9>{0, 0, 0, 2, 0, 0, 5, 0, 0}));
}

TEST_F(LineIntegration, GivesAStraightNurbsLineFarOutNoCurvatureOrTurning) {
    // A cubic whose points lie exactly on one straight 2^30 and 2^40 out, unevenly spaced: its derivatives
    // carried the rounding of the large coordinates, and at 2^40 it turned by 7.5e-4 rad, its curvature was 4e-5
    // and its length 7e-5 too long.
    for (const double from : {0x1p30, 0x1p40}) {
        SCOPED_TRACE(from);
        LineHandle line = axis({}, line_type::nurbs);
        line->degree = 3;
        line->nseg = 5;
        line->cpt_rows = 3;
        line->cpt.clear();
        for (const double share : {0.0, 0.125, 0.5, 0.625, 1.0}) {
            line->cpt.insert(line->cpt.end(), {from + share * 3, from / 2 + share * 5, from / 4 + share * 7});
        }
        line->knot = {0, 0, 0, 0.25, 1, 1, 1};
        line->smin = 0;
        line->smax = 1;
        const std::array<double, 5> stations{0, 0.1, 0.3, 0.7, 1};
        std::array<double, 15> results{};
        ASSERT_EQ(QDB_GEO_GAXINTEGRATE8(view_line(line.get()), stations, {results, 3}), 0);
        for (std::size_t i = 0; i < stations.size(); ++i) {
            EXPECT_NEAR(results[3 * i + 1], 0, 1e-12) << i;
            EXPECT_NEAR(results[3 * i + 2], 0, 1e-12) << i;
        }
        EXPECT_NEAR(results[12], std::sqrt(83.0), 1e-12);
    }
}

TEST_F(LineIntegration, RefusesStationsFartherApartThanTheLargestDouble) {
    // The interval from -1e308 to 1e308 is longer than the largest double: its Gauss points lay at no station,
    // and the length was answered 0.
    const LineHandle line = axis({straight({0, 0, 0}, {10, 0, 0}, 0, 10)}, line_type::straight);
    for (const std::vector<double>& stations : {std::vector<double>{-1e308, 1e308}, std::vector<double>{1e308, -1e308},
                                                std::vector<double>{0, 1e308, -1e308}}) {
        std::vector<double> results(3 * stations.size(), -1);
        EXPECT_EQ(QDB_GEO_GAXINTEGRATE8(view_line(line.get()), stations, {results, 3}), eval_code::failed);
        EXPECT_EQ(results, std::vector<double>(results.size(), -1));
    }
    const std::array<double, 2> widest{-8e307, 8e307};
    std::array<double, 6> results{};
    EXPECT_EQ(QDB_GEO_GAXINTEGRATE8(view_line(line.get()), widest, {results, 3}), 0);
    EXPECT_DOUBLE_EQ(results[3], 1.6e308);
}

TEST_F(LineIntegration, CountsTheTurningOfAnIntervalAfterAStationLeftUnwrittenOnce) {
    // A quarter circle of radius 1, a pause (a segment of stations that does not move, whose tangent is 0) and a
    // straight on in the circle's end direction: the whole line turns by π/2. The station in the pause is left
    // unwritten, and the next interval starts again at 0; it began with the tangent of the dropped interval's
    // last Gauss point, near the circle's end, and counted the turning back from there: 2.46.
    const double h = pi / 2;
    const LineHandle line = axis(
        {arc(1, 0, h, 0), straight({0, 1, 0}, {0, 1, 0}, h, h + 1), straight({0, 1, 0}, {-1, 1, 0}, h + 1, h + 2)});
    const std::array<double, 2> ends{0, h + 2};
    std::array<double, 6> direct{};
    ASSERT_EQ(QDB_GEO_GAXINTEGRATE8(view_line(line.get()), ends, {direct, 3}), 0);
    EXPECT_NEAR(direct[4], h, 1e-12);
    const std::array<double, 3> stations{0, h + 0.5, h + 2};
    std::array<double, 9> results;
    results.fill(-1);
    ASSERT_EQ(QDB_GEO_GAXINTEGRATE8(view_line(line.get()), stations, {results, 3}), 0);
    EXPECT_EQ((std::array<double, 3>{results[3], results[4], results[5]}), (std::array<double, 3>{-1, -1, -1}));
    EXPECT_EQ((std::array<double, 3>{results[6], results[7], results[8]}),
              (std::array<double, 3>{direct[3], direct[4], direct[5]}));
}

TEST_F(LineIntegration, IntegratesAParabolaByItsGaussRule) {
    // The cubic segment with ends (0, 0), (1, 1) and tangents (1, 0), (1, 2) is the parabola y = x² at
    // x = station. Its lengths are the 4-point Gauss-Legendre sums of sqrt(1 + 4 x²) over [0, 0.5] and
    // [0.5, 1] (computed in Python; the true length to 1 is 1.4789428575); its turning is atan(2x) and its
    // curvature 2 / (1 + 4 x²)^1.5.
    LineSegment segment = straight({0, 0, 0}, {1, 1, 0}, 0, 1, 3);
    segment.t0 = {1, 0, 0};
    segment.t1 = {1, 2, 0};
    const LineHandle parabola = axis({segment}, 3);
    const std::array<double, 3> stations{0, 0.5, 1};
    std::array<double, 9> results{};
    EXPECT_EQ(QDB_GEO_GAXINTEGRATE8(view_line(parabola.get()), stations, {results, 3}), 0);
    const std::array<double, 9> expected{
        0, 0, 2, 0.5738966290043218, pi / 4, std::sqrt(0.5), 1.4789427026797957, std::atan(2.0), 0.17888543819998318};
    for (std::size_t i = 0; i < results.size(); ++i) {
        EXPECT_NEAR(results[i], expected[i], 1e-12) << i;
    }
}

TEST_F(LineIntegration, WritesOnlyTheRowsAndStationsItHas) {
    const LineHandle quarter = axis({arc(5, 0, pi / 2)});
    const LineView line = view_line(quarter.get());
    const std::array<double, 2> stations{0, 2.5 * pi};
    // One row: arc lengths only.
    std::array<double, 2> lengths{-1, -1};
    EXPECT_EQ(QDB_GEO_GAXINTEGRATE8(line, stations, {lengths, 1}), 0);
    EXPECT_EQ(lengths[0], 0);
    EXPECT_NEAR(lengths[1], 2.5 * pi, 1e-9);
    // Four rows: the fourth is zeroed in the first column only.
    std::array<double, 8> wide;
    wide.fill(-1);
    EXPECT_EQ(QDB_GEO_GAXINTEGRATE8(line, stations, {wide, 4}), 0);
    EXPECT_EQ(wide[3], 0);
    EXPECT_EQ(wide[7], -1);
    // One station, or a missing line: nothing written.
    std::array<double, 3> single{-1, -1, -1};
    EXPECT_EQ(QDB_GEO_GAXINTEGRATE8(line, std::span(stations).first(1), {single, 3}), 0);
    EXPECT_EQ(single, (std::array<double, 3>{-1, -1, -1}));
    EXPECT_EQ(QDB_GEO_GAXINTEGRATE8(LineView{}, stations, {wide, 4}), 128);

    // A straight stored without a tangent (which the evaluation does not repair): the points are written,
    // the results and tangents beyond the first column are not.
    const LineHandle still = axis({straight({0, 0, 0}, {10, 0, 0}, 0, 10)}, line_type::straight);
    still->geo[0].t0 = {};
    std::array<double, 6> results;
    results.fill(-1);
    std::array<double, 6> points{};
    std::array<double, 6> tangents;
    tangents.fill(-1);
    EXPECT_EQ(QDB_GEO_GAXINTEGRATE8(view_line(still.get()), std::array<double, 2>{2, 5}, {results, 3}, std::nullopt,
                                    {points, 3}, {tangents, 3}),
              0);
    EXPECT_EQ(results, (std::array<double, 6>{0, 0, 0, -1, -1, -1}));
    EXPECT_EQ(points, (std::array<double, 6>{2, 0, 0, 5, 0, 0}));
    EXPECT_EQ(tangents, (std::array<double, 6>{-1, -1, -1, -1, -1, -1}));
}

TEST_F(LineIntegration, CapsTheOrderAtEightPoints) {
    // There are Gauss rules of up to 16 points, so an uncapped order of 20 would find none.
    const LineHandle half = axis({arc(5, 0, pi)});
    const std::array<double, 2> stations{0, 5 * pi};
    std::array<double, 6> eight{};
    std::array<double, 6> twenty{};
    std::array<double, 6> one{};
    EXPECT_EQ(QDB_GEO_GAXINTEGRATE8(view_line(half.get()), stations, {eight, 3}, 8), 0);
    EXPECT_EQ(QDB_GEO_GAXINTEGRATE8(view_line(half.get()), stations, {twenty, 3}, 20), 0);
    EXPECT_EQ(QDB_GEO_GAXINTEGRATE8(view_line(half.get()), stations, {one, 3}, 1), 0);
    EXPECT_EQ(eight, twenty);
    EXPECT_NEAR(eight[4], pi, 1e-9);
    // One Gauss point between the ends counts two turns of a quarter each; the total is still π.
    EXPECT_NEAR(one[4], pi, 1e-9);
    EXPECT_EQ(QDB_GEO_GAXINTEGRATE8(view_line(half.get()), stations, {one, 3}, 0), 128);
}

TEST_F(LineIntegration, GivesTheSameResultsInSinglePrecision) {
    const LineHandle stored = written_and_read(*axis({arc(5, 0, pi / 2)}));
    const std::array<double, 3> stations{0, 1, 2.5 * pi};
    std::array<double, 9> results{};
    ASSERT_EQ(QDB_GEO_GAXINTEGRATE8(view_line(stored.get()), stations, {results, 3}), 0);
    const std::array<float, 3> narrow_stations{0, 1, static_cast<float>(2.5 * pi)};
    std::array<double, 9> from_narrow{};
    ASSERT_EQ(QDB_GEO_GAXINTEGRATE8(view_line(stored.get()),
                                    std::vector<double>(narrow_stations.begin(), narrow_stations.end()),
                                    {from_narrow, 3}),
              0);
    std::array<float, 9> narrow{};
    EXPECT_EQ(QDB_GEO_GAXINTEGRATE1(descriptor, narrow_stations, {narrow, 3}), 0);
    for (std::size_t i = 0; i < narrow.size(); ++i) {
        EXPECT_EQ(narrow[i], static_cast<float>(from_narrow[i])) << i;
    }
    narrow.fill(0);
    EXPECT_EQ(QDB_GEO_GAXINTEGRATE2(stored.get(), narrow_stations, {narrow, 3}), 0);
    EXPECT_EQ(narrow[6], static_cast<float>(from_narrow[6]));
    const std::array<int, 3> missing{0, line_kind::axis, axis_number + 1};
    std::array<float, 9> untouched;
    untouched.fill(-1);
    EXPECT_EQ(QDB_GEO_GAXINTEGRATE1(missing, narrow_stations, {untouched, 3}), 128);
    EXPECT_EQ(QDB_GEO_GAXINTEGRATE2(nullptr, narrow_stations, {untouched, 3}), 128);
    EXPECT_EQ(untouched[0], -1);
}

TEST_F(LineIntegration, GivesNoSinglePrecisionResultsBeyondTheLargestFloat) {
    // A point beyond the largest float was written as infinity with answer 0.
    const LineHandle fast = axis({straight({0, 0, 0}, {1e39, 0, 0}, 0, 1)}, line_type::straight);
    std::array<float, 6> results;
    std::array<float, 6> points;
    const std::array<float, 2> near_start{0, 0.1f};
    EXPECT_EQ(QDB_GEO_GAXINTEGRATE2(fast.get(), near_start, {results, 3}, std::nullopt, {points, 3}), 0);
    EXPECT_FLOAT_EQ(points[3], 1e38f);
    const std::array<float, 2> beyond{0.1f, 0.9f};
    results.fill(-1);
    points.fill(-1);
    EXPECT_EQ(QDB_GEO_GAXINTEGRATE2(fast.get(), beyond, {results, 3}, std::nullopt, {points, 3}), eval_code::failed);
    EXPECT_EQ(results, (std::array<float, 6>{-1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(points, (std::array<float, 6>{-1, -1, -1, -1, -1, -1}));
}

}  // namespace
}  // namespace qvx::geo
