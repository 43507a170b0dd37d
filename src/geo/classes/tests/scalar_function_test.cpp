// Segmental Bezier functions. Expected values are worked by hand from the Bernstein form: a segment with
// ordinates P0..P3 over [x0, x1] has the value (P0 + 3 P1 + 3 P2 + P3) / 8 at its middle.

#include "qvx/geo/classes/scalar_function.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qvx::math {
namespace {

using Segment = SegmentalBezierFunction::SplineSegment;
using Support = SegmentalBezierFunction::SupportingPoint;

Support point(double x, double y, int type = 0, double dy = 0) {
    return {type, x, y, dy};
}

TEST(SegmentalBezierFunction, RunsStraightBetweenPlainPointsAndClampsOutside) {
    const auto f = SegmentalBezierFunction::create(std::vector{point(0, 0), point(3, 3)}, "S");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->name(), "S");
    EXPECT_DOUBLE_EQ(f->eval(1.5), 1.5);
    EXPECT_DOUBLE_EQ((*f)(-1), 0);
    EXPECT_NEAR(f->eval(3), 3, 1e-11);
    EXPECT_NEAR(f->eval(5), 3, 1e-11);
    EXPECT_EQ(f->x_range().start(), 0);
    EXPECT_EQ(f->x_range().end(), 3);
}

TEST(SegmentalBezierFunction, JumpsWherePointsShareAnAbscissa) {
    const auto f = SegmentalBezierFunction::create(std::vector{point(0, 0), point(1, 0), point(1, 1), point(2, 1)});
    ASSERT_TRUE(f);
    EXPECT_DOUBLE_EQ(f->eval(1), 1);
    EXPECT_DOUBLE_EQ(f->eval(0.999), 0);
    const std::vector<geo::Point2d> expected{{0, 0}, {0.5, 0}, {1, 0}, {1, 1}, {1, 1}, {1.5, 1}, {2, 1}};
    const std::vector<geo::Point2d> points = f->getPolygonalApproximation(2);
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        EXPECT_NEAR(points[k].x(), expected[k].x(), 1e-12) << k;
        EXPECT_NEAR(points[k].y(), expected[k].y(), 1e-12) << k;
    }
}

TEST(SegmentalBezierFunction, EndsOnTheValueAfterAJumpAtTheLastAbscissa) {
    // A jump at the last abscissa answered the middle of its ordinates, 0.5, at and beyond the end, a value the
    // function takes nowhere, while the polygon ended on 1.
    const std::vector<std::vector<Support>> functions = {{point(0, 0), point(1, 0), point(1, 1)},
                                                         {point(1, 0), point(1, 1)}};
    for (const std::vector<Support>& points : functions) {
        SCOPED_TRACE(points.size());
        const auto f = SegmentalBezierFunction::create(points);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->eval(1), 1);
        EXPECT_EQ(f->eval(2), 1);
        EXPECT_EQ(f->getPolygonalApproximation(2).back().y(), 1);
    }
    const auto step = SegmentalBezierFunction::create(std::vector{point(0, 0), point(1, 0), point(1, 1)});
    EXPECT_EQ(step->eval(0.5), 0);
    EXPECT_EQ(step->eval(-1), 0);
}

TEST(SegmentalBezierFunction, AnswersNoNumberForAnAbscissaThatIsNoNumber) {
    // Where the last segment was a jump, x = NaN fell into it and came out as its middle, 1.5.
    const std::vector<std::vector<Support>> functions = {{point(0, 0), point(1, 1), point(1, 2)},
                                                         {point(0, 0), point(1, 1)},
                                                         {point(0, 0), point(0, 1), point(1, 1)}};
    for (const std::vector<Support>& points : functions) {
        const auto f = SegmentalBezierFunction::create(points);
        ASSERT_TRUE(f);
        EXPECT_TRUE(std::isnan(f->eval(std::numeric_limits<double>::quiet_NaN())));
        EXPECT_EQ(f->eval(-std::numeric_limits<double>::infinity()), f->eval(points.front().x_value));
    }
}

TEST(SegmentalBezierFunction, BuildsFromSplineSegmentsInPowerForm) {
    // P0 = 0, P1 = 2/3, P2 = 4/3, P3 = 4: (0 + 2 + 4 + 4) / 8 at the middle.
    const auto f = SegmentalBezierFunction::create(std::vector{Segment(0, 0, 1), Segment(2, 4)});
    ASSERT_TRUE(f);
    EXPECT_DOUBLE_EQ(f->eval(1), 1.25);
    // ddy is the coefficient of d²: y = d² is reproduced exactly.
    const auto square = SegmentalBezierFunction::create(std::vector{Segment(0, 0, 0, 1), Segment(3, 9)});
    EXPECT_NEAR(square->eval(1.2), 1.44, 1e-12);
}

TEST(SegmentalBezierFunction, GivesNoPolygonForACountBeyondWhatAPolygonHolds) {
    const auto f = SegmentalBezierFunction::create(std::vector{point(0, 0), point(1, 1), point(2, 0), point(3, 1)});
    ASSERT_TRUE(f);
    const int per_segment_limit = (geo::most_polygon_points - 1) / 3;
    EXPECT_EQ(f->getPolygonalApproximation(per_segment_limit).size(), 3u * per_segment_limit + 1);
    for (const int count : {per_segment_limit + 1, 2'000'000'000, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(count);
        EXPECT_TRUE(f->getPolygonalApproximation(count).empty());
    }
}

TEST(SegmentalBezierFunction, RefusesTooLittleInput) {
    EXPECT_FALSE(SegmentalBezierFunction::create(std::vector{point(0, 1)}));
    EXPECT_FALSE(SegmentalBezierFunction::create(std::vector{Segment(0, 1)}));
    // Segments that all start at one abscissa leave nothing to evaluate.
    EXPECT_FALSE(SegmentalBezierFunction::create(std::vector{Segment(1, 1), Segment(1, 2), Segment(1, 3)}));
}

TEST(SegmentalBezierFunction, RefusesInputWhoseOrdinatesNoDoubleHolds) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each of these was built with NaN or infinite ordinates, or a segment too wide to divide by, and evaluated
    // to NaN or to its start value everywhere.
    const std::vector<std::vector<Support>> points{
        {point(0, 0), point(nan, 1), point(2, 0)},
        {point(0, 0), point(1, nan)},
        {point(0, 0), point(inf, 1)},
        {point(0, 0, 3, nan), point(1, 1, 3)},
        {point(-1e308, 0), point(1e308, 1)},
        {point(0, 1e308), point(1, -1e308)},
    };
    for (std::size_t k = 0; k < points.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(SegmentalBezierFunction::create(points[k]));
    }
    const std::vector<std::vector<Segment>> segments{
        {Segment(0, 0, 1), Segment(nan, 1)},
        {Segment(0, 0, nan), Segment(1, 1)},
        {Segment(0, 0, 0, inf), Segment(1, 1)},
        {Segment(-1e308, 0, 1), Segment(1e308, 1)},
    };
    for (std::size_t k = 0; k < segments.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(SegmentalBezierFunction::create(segments[k]));
    }
    // The unused cubic coefficient may be anything.
    const auto f = SegmentalBezierFunction::create(std::vector{Segment(0, 0, 1, 0, nan), Segment(2, 2)});
    ASSERT_TRUE(f);
    EXPECT_DOUBLE_EQ(f->eval(1), 1);
}

TEST(SegmentalBezierFunction, RefusesBreakPointsThatGoBack) {
    // Points at 0, 2, 1 gave the range [0, 1] and values searched for among unsorted break points.
    EXPECT_FALSE(SegmentalBezierFunction::create(std::vector{point(0, 0), point(2, 1), point(1, 5)}));
    EXPECT_FALSE(SegmentalBezierFunction::create(std::vector{point(3, 0), point(0, 1)}));
    EXPECT_FALSE(SegmentalBezierFunction::create(std::vector{Segment(0, 0, 1), Segment(2, 1), Segment(1, 5)}));
    // Steps back of 0.9e-12 each, three in a row, are 2.7e-12 back: break points 1 then 1 - 2.7e-12 gave the
    // value after the jumps (9) to points of the first segment near 1.
    EXPECT_FALSE(SegmentalBezierFunction::create(std::vector{
        point(0, 0), point(1, 1), point(1 - 9e-13, 5), point(1 - 1.8e-12, 7), point(1 - 2.7e-12, 9), point(2, 10)}));
    EXPECT_FALSE(SegmentalBezierFunction::create(std::vector{Segment(0, 0, 1), Segment(1e-12, 1), Segment(1e-13, 5),
                                                             Segment(-8e-13, 7), Segment(-1.7e-12, 9), Segment(1, 9)}));
    // A step back within the abscissa tolerance is the same abscissa: a jump, or no segment.
    EXPECT_TRUE(
        SegmentalBezierFunction::create(std::vector{point(0, 0), point(1, 0), point(1 - 1e-13, 1), point(2, 1)}));
    EXPECT_TRUE(SegmentalBezierFunction::create(
        std::vector{Segment(0, 0), Segment(1, 1), Segment(1 - 1e-13, 1), Segment(2, 2)}));
    const double ulp_below_one = std::nextafter(1.0, 0.0);
    EXPECT_TRUE(
        SegmentalBezierFunction::create(std::vector{point(0, 0), point(1, 0), point(ulp_below_one, 1), point(2, 1)}));
}

TEST(SegmentalBezierFunction, JumpsAtAnyAbscissa) {
    // Where 1e-12 is below half an ulp, an abscissa given twice was taken for a step back and refused.
    for (const double x : {1e6, -1e6, 1e15, -1e15}) {
        SCOPED_TRACE(x);
        const double before = x - 1e3;
        const double after = x + 1e3;
        const auto f =
            SegmentalBezierFunction::create(std::vector{point(before, 0), point(x, 0), point(x, 1), point(after, 1)});
        ASSERT_TRUE(f);
        EXPECT_DOUBLE_EQ(f->eval(x), 1);
        EXPECT_DOUBLE_EQ(f->eval(x - 500), 0);
        // One ulp back is a step back: the ulp there is more than 1e-12.
        EXPECT_FALSE(SegmentalBezierFunction::create(
            std::vector{point(before, 0), point(x, 0), point(std::nextafter(x, before), 1), point(after, 1)}));
    }
}

TEST(SegmentalBezierFunction, EstimatesSlopesOverEachPointsOwnInterval) {
    const auto square =
        SegmentalBezierFunction::create(std::vector{point(0, 0, 4), point(1, 1, 4), point(2, 4, 4), point(3, 9, 4)});
    ASSERT_TRUE(square);
    // Slope 2 at x = 1 and 4 at x = 2: P1 = 1 + 2/3, P2 = 4 - 4/3 on [1, 2].
    EXPECT_DOUBLE_EQ(square->ordinates()[4], 1 + 2.0 / 3);
    EXPECT_DOUBLE_EQ(square->ordinates()[5], 4 - 4.0 / 3);
    // y = x at 0, 1, 3: the slope at 1 is 1, not 4/3.
    const auto line = SegmentalBezierFunction::create(std::vector{point(0, 0), point(1, 1, 4), point(3, 3)});
    ASSERT_TRUE(line);
    EXPECT_DOUBLE_EQ(line->ordinates()[2], 1 - 1.0 / 3);
    EXPECT_DOUBLE_EQ(line->eval(0.5), 0.5);
}

TEST(SegmentalBezierFunction, TakesGivenSlopesOnOneSideOrBoth) {
    // Leaving slope 3 at 0: P1 = 1, P2 = (3 + 1) / 2 = 2; value at the middle (0 + 3 + 6 + 3) / 8.
    const auto leaving = SegmentalBezierFunction::create(std::vector{point(0, 0, 2, 3), point(1, 3)});
    EXPECT_DOUBLE_EQ(leaving->eval(0.5), 1.5);
    // Arriving slope 0 at 1: P2 = 3, P1 = 1.5.
    const auto arriving = SegmentalBezierFunction::create(std::vector{point(0, 0), point(1, 3, 1, 0)});
    EXPECT_DOUBLE_EQ(arriving->eval(0.5), (4.5 + 9 + 3) / 8);
}

}  // namespace
}  // namespace qvx::math
