// The overlap of two quadrilaterals: the documented cases, and for random convex pairs the area of the overlap
// polygon against an independent clipping of one polygon by the other.

#include "qvx/geo/spatial/quadrilateral_overlap.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "qvx/q/printer.h"

namespace qvx::geo {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::HasSubstr;

// Exercises the quadrilateral calls first on shapes whose answers can be worked out by hand, then
// on 500 random convex pairs. `prepared` runs CQHID0 on a quadrilateral, and the result goes into
// the point, segment and overlap calls as their first argument. The random test turns the answer
// of CQHID3 back into an x-y polygon and compares its area with `clipped`, which works in double
// precision and shares no code with the calls under test. The trace flag and the line sink outlive
// a single test, so the test that changes them also puts them back.
constexpr float tolerance = 1e-6f;

struct Point {
    double x = 0;
    double y = 0;
};
using Polygon = std::vector<Point>;

// CQHID0 receives nothing but the quad, so corners and tolerances must be set before it runs.
QHID_QUAD prepared(const std::array<float, 4>& x, const std::array<float, 4>& y) {
    QHID_QUAD quad;
    quad.x = x;
    quad.y = y;
    quad.tolerance_x = quad.tolerance_y = tolerance;
    CQHID0(quad);
    return quad;
}

// Corners run counter-clockwise from (0, 0), so natural coordinates are s = 2x - 1 and t = 2y - 1:
// the centre (0.5, 0.5) becomes (0, 0).
QHID_QUAD unit_square() {
    return prepared({0, 1, 1, 0}, {0, 0, 1, 1});
}

// Drops the third value of each row; `count` must not exceed the 8 rows.
std::vector<std::array<float, 2>> first_points(const std::array<std::array<float, 3>, 8>& rows, int count) {
    std::vector<std::array<float, 2>> points;
    for (int j = 0; j < count; ++j) {
        points.push_back({rows[static_cast<std::size_t>(j)][0], rows[static_cast<std::size_t>(j)][1]});
    }
    return points;
}

// A coordinate that is NaN never matches, because both comparisons with it are false.
MATCHER_P2(PointNear, s, t, "") {
    return std::fabs(arg[0] - s) < 1e-5 && std::fabs(arg[1] - t) < 1e-5;
}

TEST(QuadrilateralOverlap, LocatesPointsInsideAndLeavesPointsOutsideTheBoxAlone) {
    const QHID_QUAD square = unit_square();
    // 7 lies outside the natural range -1 to 1, so an output left unwritten shows up.
    float s = 7, t = 7;
    EXPECT_EQ(CQHID1(square, 0.5f, 0.5f, s, t), 1);
    EXPECT_NEAR(s, 0, 1e-6);
    EXPECT_NEAR(t, 0, 1e-6);
    s = t = 7;
    EXPECT_EQ(CQHID1(square, 1.5f, 0.5f, s, t), 0);
    EXPECT_EQ(s, 7);
    EXPECT_EQ(t, 7);
    // Twice as wide as high, which tells the two axes apart: s = 2 * 1.5 / 2 - 1 = 0.5 and t = 2 *
    // 0.75 - 1 = 0.5.
    EXPECT_EQ(CQHID1(prepared({0, 2, 2, 0}, {0, 0, 1, 1}), 1.5f, 0.75f, s, t), 1);
    EXPECT_NEAR(s, 0.5, 1e-6);
    EXPECT_NEAR(t, 0.5, 1e-6);
}

TEST(QuadrilateralOverlap, FindsWhereASegmentCrossesASquare) {
    SegmentCrossing crossing;
    // The ends are passed as x1, x2, y1, y2. This segment runs from x = -1 to 2, so it enters at x
    // = 0 after 1/3 of its length and leaves at x = 1 after 2/3.
    ASSERT_EQ(CQHID2(unit_square(), -1, 2, 0.5f, 0.5f, crossing), 1);
    EXPECT_THAT(crossing.S, ElementsAre(FloatNear(1 / 3.0f, 1e-6), FloatNear(2 / 3.0f, 1e-6)));
    // A row of R holds s, t and the perimeter coordinate, which is the edge number plus the
    // fraction along that edge: 4.5 is the middle of the edge from the fourth corner back to the
    // first, 2.5 the middle of the second edge.
    EXPECT_THAT(crossing.R[0], ElementsAre(FloatNear(-1, 1e-6), FloatNear(0, 1e-6), FloatNear(4.5, 1e-6)));
    EXPECT_THAT(crossing.R[1], ElementsAre(FloatNear(1, 1e-6), FloatNear(0, 1e-6), FloatNear(2.5, 1e-6)));

    // A segment that starts inside is cut at its start; the perimeter coordinate moves along by the same
    // fraction, from 4.5 toward 2.5.
    ASSERT_EQ(CQHID2(unit_square(), 0.5f, 2, 0.5f, 0.5f, crossing), 1);
    EXPECT_THAT(crossing.S, ElementsAre(FloatNear(0, 1e-6), FloatNear(1 / 3.0f, 1e-6)));
    // The start x = 0.5 is halfway between the crossings at x = 0 and x = 1, hence 4.5 + 0.5 *
    // (2.5 - 4.5) = 3.5.
    EXPECT_THAT(crossing.R[0], ElementsAre(FloatNear(0, 1e-6), FloatNear(0, 1e-6), FloatNear(3.5, 1e-5)));
    EXPECT_EQ(CQHID2(unit_square(), -1, 2, 1.5f, 1.5f, crossing), 0) << "a segment beside the square";
}

TEST(QuadrilateralOverlap, TellsWhichQuadrilateralCoversTheOther) {
    QuadOverlap overlap;
    EXPECT_EQ(CQHID3(unit_square(), {0.25f, 0.75f, 0.75f, 0.25f}, {0.25f, 0.25f, 0.75f, 0.75f}, overlap),
              overlap_result::l_in_e);
    EXPECT_EQ(overlap.N, 4);
    // STR_E gives the overlap's corners in E's natural coordinates and STR_L the same points in
    // L's. L's corner at 0.25 is 2 * 0.25 - 1 = -0.5 in E, but -1 in L itself.
    EXPECT_THAT(first_points(overlap.STR_E, 4),
                ElementsAre(PointNear(-0.5, -0.5), PointNear(0.5, -0.5), PointNear(0.5, 0.5), PointNear(-0.5, 0.5)));
    EXPECT_THAT(first_points(overlap.STR_L, 4),
                ElementsAre(PointNear(-1, -1), PointNear(1, -1), PointNear(1, 1), PointNear(-1, 1)));

    // L now spans -1 to 2, so E's corner at 0 has the natural coordinate 2 * (0 + 1) / 3 - 1 =
    // -1/3 in it.
    EXPECT_EQ(CQHID3(unit_square(), {-1, 2, 2, -1}, {-1, -1, 2, 2}, overlap), overlap_result::e_in_l);
    EXPECT_THAT(first_points(overlap.STR_L, 4), ElementsAre(PointNear(-1 / 3.0, -1 / 3.0), PointNear(1 / 3.0, -1 / 3.0),
                                                            PointNear(1 / 3.0, 1 / 3.0), PointNear(-1 / 3.0, 1 / 3.0)));

    overlap.N = 99;
    EXPECT_EQ(CQHID3(unit_square(), {2, 3, 3, 2}, {0, 0, 1, 1}, overlap), overlap_result::none);
    EXPECT_EQ(overlap.N, 99) << "disjoint boxes leave the points alone";
    // The boxes share 0.8 to 1 in both directions, but L's nearest edge lies on x + y = 2.3 while
    // the square reaches only x + y = 2 at its corner (1, 1).
    EXPECT_EQ(CQHID3(unit_square(), {0.8f, 1.5f, 1.5f, 1.0f}, {1.5f, 0.8f, 1.5f, 1.6f}, overlap), overlap_result::none);
    EXPECT_EQ(overlap.N, 0) << "overlapping boxes, separate quadrilaterals";
}

TEST(QuadrilateralOverlap, FindsNoCrossingOrOverlapWithACornerThatIsNoFiniteNumber) {
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        std::array<float, 4> ex, ey, lx, ly;
    };
    // The first three cases spoil a corner of L, the last two a corner of E, which has already
    // gone through CQHID0.
    const Case cases[] = {
        {{0, 1, 1, 0}, {0, 0, 1, 1}, {nan, 1, 1, 0}, {0, 0, 1, 1}},
        {{0, 1, 1, 0}, {0, 0, 1, 1}, {0, inf, 1, 0}, {0, 0, 1, 1}},
        {{0, 1, 1, 0}, {0, 0, 1, 1}, {0.5f, 1.5f, 1.5f, 0.5f}, {0.5f, 0.5f, -inf, 1.5f}},
        {{0, 1, nan, 0}, {0, 0, 1, 1}, {0, 1, 1, 0}, {0, 0, 1, 1}},
        {{0, 1, 1, 0}, {0, 0, 1, -inf}, {0.5f, 1.5f, 1.5f, 0.5f}, {0.5f, 0.5f, 1.5f, 1.5f}},
    };
    for (const Case& given : cases) {
        SCOPED_TRACE(::testing::PrintToString(given.lx) + ::testing::PrintToString(given.ly));
        QuadOverlap overlap;
        // Any value but 0 will do: the check below then proves that the call itself sets N, unlike
        // the case of disjoint boxes, where N keeps its old value.
        overlap.N = 9;
        EXPECT_EQ(CQHID3(prepared(given.ex, given.ey), given.lx, given.ly, overlap), overlap_result::none);
        EXPECT_EQ(overlap.N, 0);
    }
    SegmentCrossing crossing;
    EXPECT_EQ(CQHID2(prepared({0, 1, nan, 0}, {0, 0, 1, 1}), -1, 2, 0.5f, 0.5f, crossing), 0);
    EXPECT_EQ(CQHID2(prepared({0, 1, 1, 0}, {0, 0, 1, -inf}), -1, 2, 0.5f, 0.5f, crossing), 0);
}

TEST(QuadrilateralOverlap, ASegmentCrossingIsFiniteOrNone) {
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    SegmentCrossing crossing;
    // Ends that are no finite number.
    for (const float end : {nan, inf, -inf}) {
        SCOPED_TRACE(end);
        EXPECT_EQ(CQHID2(unit_square(), end, 2, 0.5f, 0.5f, crossing), 0);
        EXPECT_EQ(CQHID2(unit_square(), -1, 2, 0.5f, end, crossing), 0);
    }
    // A square and a segment whose products pass the largest float, though each number fits.
    const float k = 1e19f;
    // The sides are 2e19 long, and the product of two such lengths is 4e38, above the largest
    // float of about 3.4e38.
    EXPECT_EQ(CQHID2(prepared({-k, k, k, -k}, {-k, -k, k, k}), -2 * k, 2 * k, 0, 0, crossing), 0);
    // Well within the range the crossings are found.
    const float m = 1e15f;
    ASSERT_EQ(CQHID2(prepared({-m, m, m, -m}, {-m, -m, m, m}), -2 * m, 2 * m, 0, 0, crossing), 1);
    // The segment is 4m long and meets the square at -m and m, which is after m / 4m = 0.25 and 3m
    // / 4m = 0.75 of it.
    EXPECT_THAT(crossing.S, ElementsAre(FloatNear(0.25f, 1e-6), FloatNear(0.75f, 1e-6)));
}

TEST(QuadrilateralOverlap, ASegmentInsideAFarReachingQuadrilateralCrossesItWhereItLiesInside) {
    // The segment from (-1, 0) to (1, 0) lies wholly inside a rectangle reaching to x = -k and k, and inside a
    // parallelogram from its start to x = 0, where an edge from (-k, -1) to (k, 1) crosses it.
    for (const float k : {1e10f, 1e30f, 3e38f}) {
        SCOPED_TRACE(k);
        SegmentCrossing crossing;
        // At k = 3e38 each corner fits a float, but the width 2k = 6e38 does not, so even the
        // difference of two corners overflows in single precision.
        ASSERT_EQ(CQHID2(prepared({-k, k, k, -k}, {-1, -1, 1, 1}), -1, 1, 0, 0, crossing), 1);
        EXPECT_THAT(crossing.S, ElementsAre(FloatNear(0, 1e-6), FloatNear(1, 1e-6)));
        ASSERT_EQ(CQHID2(prepared({-k, k, k, -k}, {-1, 1, 3, 1}), -1, 1, 0, 0, crossing), 1);
        EXPECT_THAT(crossing.S, ElementsAre(FloatNear(0, 1e-6), FloatNear(0.5f, 1e-6)));
        // The crossing at x = 0 is the middle of the first edge, so s = 0, t = -1 and the
        // perimeter coordinate is 1.5.
        EXPECT_THAT(crossing.R[1], ElementsAre(FloatNear(0, 1e-6), -1, FloatNear(1.5f, 1e-6)));
    }
}

TEST(QuadrilateralOverlap, GivesThePolygonOfAPartialOverlapInOrder) {
    QuadOverlap overlap;
    ASSERT_EQ(CQHID3(unit_square(), {0.5f, 1.5f, 1.5f, 0.5f}, {0.5f, 0.5f, 1.5f, 1.5f}, overlap),
              overlap_result::partial);
    ASSERT_EQ(overlap.N, 4);
    // The overlap is the square from 0.5 to 1. E spans 0 to 1, so 0.5 maps to 0 and 1 to 1; L
    // spans 0.5 to 1.5, so the same values map to -1 and 0.
    EXPECT_THAT(first_points(overlap.STR_E, 4),
                ElementsAre(PointNear(0, 0), PointNear(1, 0), PointNear(1, 1), PointNear(0, 1)));
    EXPECT_THAT(first_points(overlap.STR_L, 4),
                ElementsAre(PointNear(-1, -1), PointNear(0, -1), PointNear(0, 0), PointNear(-1, 0)));
    EXPECT_EQ(overlap.STR_E[0][2], 0);
}

TEST(QuadrilateralOverlap, TracesItsStepsOnlyWhenAsked) {
    std::vector<std::string> lines;
    const q::LineSink previous = q::set_line_sink([&](std::string_view line) { lines.emplace_back(line); });
    QuadOverlap overlap;
    CQHID3(unit_square(), {0.5f, 1.5f, 1.5f, 0.5f}, {0.5f, 0.5f, 1.5f, 1.5f}, overlap);
    EXPECT_TRUE(lines.empty());
    quad_overlap_trace() = true;
    CQHID3(unit_square(), {0.5f, 1.5f, 1.5f, 0.5f}, {0.5f, 0.5f, 1.5f, 1.5f}, overlap);
    quad_overlap_trace() = false;
    // The sink holds `lines` by reference, so it must be replaced before that vector goes out of
    // scope. This comes ahead of the ASSERT below, which would leave the test at once on failure.
    q::set_line_sink(previous);
    ASSERT_FALSE(lines.empty());
    EXPECT_THAT(lines, ::testing::Contains(HasSubstr(" QUAD1(E) VERDECKT QUAD2(L) NICHT VOLLSTAENDIG")));
    EXPECT_THAT(lines, ::testing::Contains(HasSubstr(" CQHID3  2  1  1  2  4")));
    EXPECT_THAT(lines.back(), HasSubstr("  S2,T2,R2 -1.000 -1.000  0.000"));
}

// ---- the independent reference: convex clipping in double precision ----

double area(const Polygon& polygon) {
    double doubled = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % polygon.size()];
        doubled += a.x * b.y - b.x * a.y;
    }
    return std::fabs(doubled) / 2;
}

/// The part of `subject` on the left of every edge of the counter-clockwise convex `clip`.
Polygon clipped(Polygon subject, const Polygon& clip) {
    // Each pass cuts the remaining polygon by the line through one edge of `clip`, so what
    // survives all of them is the intersection. Once nothing remains, the later edges cannot bring
    // anything back.
    for (std::size_t e = 0; e < clip.size() && !subject.empty(); ++e) {
        const Point& a = clip[e];
        const Point& b = clip[(e + 1) % clip.size()];
        const auto side = [&](const Point& p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
        Polygon kept;
        for (std::size_t i = 0; i < subject.size(); ++i) {
            const Point& p = subject[i];
            const Point& q = subject[(i + 1) % subject.size()];
            const double sp = side(p);
            const double sq = side(q);
            if (sp >= 0) {
                kept.push_back(p);
            }
            // Exactly one of the two values is negative here, so sp - sq cannot be 0. With sp = 1
            // and sq = -3, u = 1 / 4: the cut lies a quarter of the way from p to q.
            if ((sp >= 0) != (sq >= 0)) {
                const double u = sp / (sp - sq);
                kept.push_back({p.x + u * (q.x - p.x), p.y + u * (q.y - p.y)});
            }
        }
        subject = kept;
    }
    return subject;
}

// Needs a counter-clockwise polygon; a point exactly on an edge counts as inside.
bool inside_convex(const Point& p, const Polygon& polygon) {
    for (std::size_t e = 0; e < polygon.size(); ++e) {
        const Point& a = polygon[e];
        const Point& b = polygon[(e + 1) % polygon.size()];
        if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < 0) {
            return false;
        }
    }
    return true;
}

/// The x-y point of natural coordinates (s, t) in the quadrilateral.
Point mapped(const Polygon& quad, double s, double t) {
    // Bilinear weights, which add up to 1. At (-1, -1) the first corner has weight 1 and the
    // others 0, so the corners must keep the order (-1, -1), (1, -1), (1, 1), (-1, 1).
    const double weights[] = {(1 - s) * (1 - t) / 4, (1 + s) * (1 - t) / 4, (1 + s) * (1 + t) / 4,
                              (1 - s) * (1 + t) / 4};
    Point point;
    for (std::size_t k = 0; k < 4; ++k) {
        point.x += weights[k] * quad[k].x;
        point.y += weights[k] * quad[k].y;
    }
    return point;
}

// The cross product of each two consecutive edges must reach 0.05, which turns away clockwise
// polygons, nearly straight corners and edges of almost no length.
bool convex(const Polygon& polygon) {
    for (std::size_t k = 0; k < polygon.size(); ++k) {
        const Point& a = polygon[k];
        const Point& b = polygon[(k + 1) % polygon.size()];
        const Point& c = polygon[(k + 2) % polygon.size()];
        if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) < 0.05) {
            return false;
        }
    }
    return true;
}

/// A counter-clockwise convex quadrilateral, none of its corners close to straight.
Polygon random_convex_quad(std::mt19937& generator) {
    std::uniform_real_distribution<double> centre(0, 1.5);
    // Stays within a quarter turn (about 1.571), so corner k keeps to its own quarter and the
    // angles rise from corner to corner. That yields counter-clockwise order without sorting.
    std::uniform_real_distribution<double> turn(0.2, 1.35);
    std::uniform_real_distribution<double> radius(0.4, 1.2);
    while (true) {
        const Point middle{centre(generator), centre(generator)};
        Polygon quad;
        for (int k = 0; k < 4; ++k) {
            const double angle = k * M_PI / 2 + turn(generator);
            const double r = radius(generator);
            quad.push_back({middle.x + r * std::cos(angle), middle.y + r * std::sin(angle)});
        }
        if (convex(quad)) {
            return quad;
        }
    }
}

double distance_to_segment(const Point& p, const Point& a, const Point& b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // Clamping keeps the foot of the perpendicular on the segment, so beyond an end the distance
    // is that to the end point. The two ends must differ, or the division is by 0; `convex` has
    // ruled that out for the edges passed here.
    const double u = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(p.x - a.x - u * dx, p.y - a.y - u * dy);
}

/// Whether no corner of either quadrilateral lies within `gap` of an edge of the other: the overlap's own
/// tolerances then change no area.
bool clear_of_each_other(const Polygon& e, const Polygon& l, double gap) {
    // Corners against edges, both ways round, is enough: two edges that do not cross are closest
    // at an end of one of them.
    for (const auto& [corners, edges] : {std::pair{&e, &l}, std::pair{&l, &e}}) {
        for (const Point& corner : *corners) {
            for (std::size_t k = 0; k < 4; ++k) {
                if (distance_to_segment(corner, (*edges)[k], (*edges)[(k + 1) % 4]) < gap) {
                    return false;
                }
            }
        }
    }
    return true;
}

std::array<float, 4> xs(const Polygon& quad) {
    return {float(quad[0].x), float(quad[1].x), float(quad[2].x), float(quad[3].x)};
}

std::array<float, 4> ys(const Polygon& quad) {
    return {float(quad[0].y), float(quad[1].y), float(quad[2].y), float(quad[3].y)};
}

TEST(QuadrilateralOverlap, OverlapPolygonsOfRandomConvexPairsHaveTheAreaOfTheIntersection) {
    std::mt19937 generator(23);
    int compared = 0;
    // Counts only the pairs that are compared, so skipped ones do not reduce the 500.
    while (compared < 500) {
        const Polygon e = random_convex_quad(generator);
        const Polygon l = random_convex_quad(generator);
        const int e_corners_in_l = static_cast<int>(
            std::count_if(e.begin(), e.end(), [&](const Point& corner) { return inside_convex(corner, l); }));
        if (e_corners_in_l == 3 || !clear_of_each_other(e, l, 0.01)) {
            continue;  // three corners count as E lying in L
        }
        ++compared;
        SCOPED_TRACE(compared);
        QuadOverlap overlap;
        const int result = CQHID3(prepared(xs(e), ys(e)), xs(l), ys(l), overlap);
        Polygon found;
        if (result == overlap_result::e_in_l) {
            found = e;
        } else if (result == overlap_result::l_in_e) {
            found = l;
        } else if (result == overlap_result::partial) {
            for (int j = 0; j < overlap.N; ++j) {
                const auto& point = overlap.STR_E[static_cast<std::size_t>(j)];
                // The points are natural coordinates in E, so they are mapped through E's
                // double-precision corners, the same ones the reference clips.
                found.push_back(mapped(e, point[0], point[1]));
            }
        }
        const double expected = area(clipped(e, l));
        // The tolerance is relative, 5e-5 for an area of 0.5, but never drops below 1e-7, so that
        // tiny or empty overlaps are not held to an error of 0.
        EXPECT_NEAR(found.empty() ? 0.0 : area(found), expected, 1e-4 * std::max(expected, 1e-3)) << result;
    }
}

}  // namespace
}  // namespace qvx::geo
