// Lines joined end to start, made rational and raised in degree.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <numbers>

#include "curve_fixtures.h"
#include "qvx/geo/curves/line_cutting.h"
#include "qvx/geo/curves/line_from_points.h"
#include "qvx/geo/curves/line_interpolation.h"
#include "qvx/geo/curves/nurbs_conversion.h"

namespace qvx::geo {
namespace {

using testing::expect_near;

// Gives the tests a straight line between two points with stations from 0 to its length: from (10,
// 0, 0) to (10, 5, 0) they run from 0 to 5, which is what the joined knots below build on.
LineHandle straight(const Vec3& from, const Vec3& to) {
    LineHandle line = testing::new_line();
    // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile in a
    // function that returns a handle.
    EXPECT_EQ(QDB_GEO_GLN_SETUPARC(*line, arc_setup::straight, from, to, {}), GeoStatus::ok);
    return line;
}

// The joined curve against the parts it was made of, over each part's own domain shifted to the joint.
void expect_joined(const Line& joined, const Line& first, const Line& second) {
    // Twenty steps give 21 samples with both ends, so the joint is compared twice: as the end of
    // the first part and as the start of the second.
    for (int i = 0; i <= 20; ++i) {
        const double t = first.smin + (first.smax - first.smin) * i / 20;
        expect_near(testing::point_at(joined, t), testing::point_at(first, t), 1e-12);
        const double u = second.smin + (second.smax - second.smin) * i / 20;
        expect_near(testing::point_at(joined, u - second.smin + first.smax), testing::point_at(second, u), 1e-12);
    }
}

// The second line's stations 0 to 5 move on by the first line's end, 10, which gives the knots 0,
// 10, 15. The shared point (10, 0, 0) is stored once, so 2 + 2 control points become 3.
TEST(Append, JoinsTwoStraightLines) {
    const LineHandle first = straight({0, 0, 0}, {10, 0, 0});
    const LineHandle second = straight({10, 0, 0}, {10, 5, 0});
    ASSERT_EQ(QDB_GEO_GLN_APPEND(*first, *second), GeoStatus::ok);
    EXPECT_EQ(first->cpt, (std::vector<double>{0, 0, 0, 10, 0, 0, 10, 5, 0}));
    EXPECT_EQ(first->knot, (std::vector<double>{0, 10, 15}));
    // nseg counts control points and not spans: 9 values in 3 rows are 3 points, while geo holds
    // one segment for each of the 2 spans.
    EXPECT_EQ(first->nseg, 3);
    EXPECT_EQ(first->degree, 1);
    EXPECT_EQ(first->smax, 15);
    ASSERT_EQ(first->geo.size(), 2u);
    EXPECT_EQ(first->geo[1].s0, 10);
    EXPECT_EQ(first->geo[1].s1, 15);
    EXPECT_NEAR(first->geo[1].u0, 10, 1e-12);
    EXPECT_EQ(first->cbox.centre, (Vec3{5, 2.5, 0}));
    EXPECT_EQ(first->cbox.half_extents, (Vec3{5, 2.5, 0}));
    // The join needs the second line in NURBS form but must not convert the caller's line, which
    // is still a plain straight afterwards.
    EXPECT_EQ(second->type, line_type::straight);
}

TEST(Append, BoxesASecondLineWhoseWeightsAreOfBothSignsWithItsBulge) {
    // The weight -0.3 on (5, 5) bends the curve down to y = 0.5 (-0.3) 5 / (0.5 + 0.5 (-0.3)) = -2.14 at its middle:
    // the box of the joined line took the second's control points, which reach only y = 0.
    const LineHandle first = straight({-10, 0, 0}, {0, 0, 0});
    const LineHandle second = testing::nurbs_line({0, 0, 0, 1, 5, 5, 0, -0.3, 10, 0, 0, 1}, 4, {0, 0, 1, 1}, 2, 0);
    ASSERT_EQ(QDB_GEO_GLN_APPEND(*first, *second), GeoStatus::ok);
    // The bound is one-sided because a box may be larger than the curve. It has to reach down at
    // least to the lowest point, -0.75 / 0.35, and over both lines in x, from -10 to 10.
    EXPECT_LE(first->cbox.centre.y - first->cbox.half_extents.y, -0.75 / 0.35);
    EXPECT_GE(first->cbox.centre.x + first->cbox.half_extents.x, 10);
    EXPECT_LE(first->cbox.centre.x - first->cbox.half_extents.x, -10);
}

TEST(Append, AcceptsGapsOfUpToFivePercentOfTheSmallerHalfDiagonal) {
    // Both boxes have the half-diagonal 10, so the gap may be 0.5.
    for (const auto& [gap, status] : {std::pair{0.6, GeoStatus::failed}, std::pair{0.4, GeoStatus::ok}}) {
        const LineHandle first = straight({0, 0, 0}, {20, 0, 0});
        // The second line is moved as a whole by the gap and keeps its length of 20. Its
        // half-diagonal stays 10, and the limit stays at 0.05 * 10 = 0.5 for both gaps.
        const LineHandle second = straight({20, gap, 0}, {20, gap + 20, 0});
        EXPECT_EQ(QDB_GEO_GLN_APPEND(*first, *second), status) << gap;
    }
    // New lines are needed here, since an accepted join in the loop has changed its first line.
    const LineHandle first = straight({0, 0, 0}, {20, 0, 0});
    ASSERT_EQ(QDB_GEO_GLN_APPEND(*first, *straight({20, 0.4, 0}, {20, 20.4, 0})), GeoStatus::ok);
    EXPECT_EQ(testing::control_point(*first, 1), (Vec3{20, 0, 0}));  // the joint is the first line's end
}

// The two lines differ in degree and in being rational. The straight is raised to degree 3 and
// given weights, and the arc line itself turns from arcs into a rational NURBS line.
TEST(Append, RaisesAStraightLineToTheArcItFollows) {
    const LineHandle arc = testing::new_line();
    ASSERT_EQ(
        QDB_GEO_GLN_SETUPARC(*arc, arc_setup::through_points | arc_setup::divided, {10, 0, 0}, {-10, 0, 0}, {0, 10, 0}),
        GeoStatus::ok);
    const LineHandle tail = straight({-10, 0, 0}, {-10, -5, 0});
    ASSERT_EQ(QDB_GEO_GLN_APPEND(*arc, *tail), GeoStatus::ok);
    EXPECT_EQ(arc->type, line_type::rational_nurbs);
    EXPECT_EQ(arc->degree, 3);
    // A straight raised to degree 3 has four control points. The first of them falls on the arc's
    // last point and is not stored again, so three are added to the arc's 13.
    EXPECT_EQ(arc->nseg, 13 + 3);
    expect_near(testing::point_at(*arc, arc->smax), {-10, -5, 0}, 1e-12);
    // Half a circle of radius 10 is 10 pi long, and the tail adds its length of 5.
    EXPECT_NEAR(arc->smax, 10 * std::numbers::pi + 5, 1e-12);
}

TEST(Append, RefusesSevenRowsNoNurbsFormAndReferringLines) {
    std::vector<double> seven;
    for (int i = 0; i < 2; ++i) {
        seven.insert(seven.end(), {10.0 + i, 0, 0, 0, 0, 0, 1});
    }
    // Two points of seven rows, with the weight in the last. The first of them lies at (10, 0, 0),
    // where the straight ends, so a gap cannot be the reason for the refusal.
    const LineHandle type7 = testing::nurbs_line(seven, 7, {}, 1, 0);
    EXPECT_EQ(QDB_GEO_GLN_APPEND(*straight({0, 0, 0}, {10, 0, 0}), *type7), GeoStatus::failed);
    const LineHandle spans = testing::new_line();
    // The type is written straight into an empty line. It stands for a type that cannot be turned
    // into control points and knots.
    spans->type = 3;
    EXPECT_EQ(QDB_GEO_GLN_APPEND(*straight({0, 0, 0}, {10, 0, 0}), *spans), GeoStatus::failed);
    const LineHandle referring = testing::new_line();
    // A line that refers to another is refused on both sides of the join: here as the line to
    // extend, below as the line to add.
    ASSERT_TRUE(QDB_GEO_GLN_CONNECT_REF(*referring, straight({0, 0, 0}, {10, 0, 0})));
    EXPECT_EQ(QDB_GEO_GLN_APPEND(*referring, *straight({10, 0, 0}, {20, 0, 0})), GeoStatus::failed);
    const LineHandle first = straight({-10, 0, 0}, {0, 0, 0});
    // Copied before the call, so that a refused join that had already touched the control points
    // would show.
    const std::vector<double> points = first->cpt;
    EXPECT_EQ(QDB_GEO_GLN_APPEND(*first, *referring), GeoStatus::failed);
    EXPECT_EQ(first->cpt, points);
}

// Degree 2 has to become degree 3 before the cubic can follow, and that step fails at the break.
// The lines do meet at the origin, so the gap test is not what refuses them.
TEST(Append, RefusesToRaiseALineWithABreakInsideIt) {
    // A quadratic of two pieces meeting at a triple knot, ending where the cubic starts: it is raised to
    // the cubic's degree, and no Bezier piece spans its break. The set-up refuses such a break, so the knots are
    // changed in place, as a caller may.
    const std::vector<double> points = {-10, 0, 0, -8, 3, 0, -6, 0, 0, -4, 0, 0, -2, -3, 0, 0, 0, 0};
    const LineHandle broken = testing::nurbs_line(points, 3, {0, 0, 5, 5, 7, 10, 10}, 2, 0);
    ASSERT_EQ(broken->degree, 2);
    // Guards the write to knot[4] below. Six points of degree 2 have 6 + 2 - 1 = 7 knots.
    ASSERT_EQ(broken->knot.size(), 7u);
    // Turns 0 0 5 5 7 10 10 into 0 0 5 5 5 10 10. Three equal knots are one more than degree 2
    // needs for a full knot, so the curve may jump there.
    broken->knot[4] = broken->knot[3];
    const LineHandle cubic = testing::sample_cubic();
    // Taken after the knot was changed: the refused line must keep the knots it was handed, the
    // triple one included.
    const std::vector<double> knots = broken->knot;
    EXPECT_EQ(QDB_GEO_GLN_APPEND(*broken, *cubic), GeoStatus::failed);
    EXPECT_EQ(broken->degree, 2);
    EXPECT_EQ(broken->knot, knots);
}

// A cubic from the end of the sample cubic, (10, 0), on.
LineHandle cubic_tail() {
    // Four points of degree 3 make a single Bezier piece with 4 + 3 - 1 = 6 knots. keep_parameters
    // leaves its domain at 0 to 1, so appended to a line that ends at 10 it runs from 10 to 11.
    return testing::nurbs_line({10, 0, 0, 12, 3, 0, 14, -2, 0, 16, 0, 0}, 3, {0, 0, 0, 1, 1, 1}, 3,
                               nurbs_setup::keep_parameters);
}

// The lines are set up whole and spoilt afterwards, so it is the append itself that has to find
// the bad value. Each case touches one line only, and the other is a good one that meets it at
// (10, 0, 0).
TEST(Append, RefusesValuesSpoiltInPlaceWhereTheJoinReadsThem) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        // The cases hold functions and not lines, so that the loop builds new lines for the case
        // it runs.
        std::function<LineHandle()> first;
        std::function<LineHandle()> second;
    } cases[] = {
        {"second line's knots decrease", testing::sample_cubic,
         [] {
             LineHandle tail = cubic_tail();
             // The domain of this cubic lies between knot[2] and knot[3], here 0.7 and 0.2, and so
             // runs backwards.
             tail->knot = {0, 0, 0.7, 0.2, 1, 1};
             return tail;
         }},
        {"NaN inside the second line", testing::sample_cubic,
         [] {
             LineHandle tail = cubic_tail();
             // Value 4 is the y of the second point (3 * 1 + 1), away from the joint: the added
             // line has to be read throughout and not just where it meets the first.
             tail->cpt[4] = nan;
             return tail;
         }},
        {"NaN in the first line's last point",
         [] {
             LineHandle first = testing::sample_cubic();
             // Value 13 is the y of the fifth and last point (3 * 4 + 1), the one the gap is
             // measured from.
             first->cpt[13] = nan;
             return first;
         },
         cubic_tail},
        {"first line's end knot infinite",
         [] {
             LineHandle first = testing::sample_cubic();
             // The second line's knots are shifted by this end, so an infinite one would make them
             // all infinite.
             first->knot.back() = inf;
             return first;
         },
         cubic_tail},
        {"first line to be raised has decreasing knots",
         [] {
             LineHandle first =
                 testing::nurbs_line({0, 0, 0, 5, 5, 0, 10, 0, 0}, 3, {0, 0, 10, 10}, 2, nurbs_setup::keep_parameters);
             // This quadratic must be raised to degree 3, which reads the whole line. That is why
             // knots that decrease before the joint are refused here, while a cubic that needs no
             // raising is extended in the next test.
             first->knot = {0, 20, 10, 10};
             return first;
         },
         cubic_tail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LineHandle first = c.first();
        const std::vector<double> knots = first->knot;
        // For the control points just the count is kept, because comparing the values would fail
        // on the NaN. The knots can be compared whole, as an infinite knot equals itself.
        const std::size_t values = first->cpt.size();
        const int degree = first->degree;
        EXPECT_EQ(QDB_GEO_GLN_APPEND(*first, *c.second()), GeoStatus::failed);
        // The line is left as it was (a NaN among its values compares unequal to itself).
        EXPECT_EQ(first->knot, knots);
        EXPECT_EQ(first->cpt.size(), values);
        EXPECT_EQ(first->degree, degree);
    }
}

TEST(Append, ExtendsALineSpoiltAwayFromTheJointAndLeavesItToTheNextOperation) {
    // Only the joint of the line extended is read; the rest is the next whole-line operation's to refuse.
    const LineHandle first = testing::sample_cubic();
    // The inner knot 12 lies beyond the end, 10. Both lines are cubic, so nothing has to be raised
    // and the append does not come across it.
    first->knot = {0, 0, 0, 12, 10, 10, 10};
    ASSERT_EQ(QDB_GEO_GLN_APPEND(*first, *cubic_tail()), GeoStatus::ok);
    // The bad knot is carried over as it is. The end knot 10 stays threefold, and the tail's last
    // three knots, 1, become 11.
    EXPECT_EQ(first->knot, (std::vector<double>{0, 0, 0, 12, 10, 10, 10, 11, 11, 11}));
    // Setting up the segments walks the knots from start to end and so meets the 12 before 10. The
    // split below refuses the line as well.
    EXPECT_EQ(QDB_GEO_GLN_SETUPSEGMENTS(*first).status, GeoStatus::failed);
    const LineHandle before = testing::new_line();
    const LineHandle after = testing::new_line();
    EXPECT_EQ(QDB_GEO_GLN_SPLIT(*first, *before, *after, 5), GeoStatus::failed);
}

TEST(Append, RestoresTheSampleCubicFromItsParts) {
    const LineHandle cubic = testing::sample_cubic();
    const LineHandle first = testing::new_line();
    const LineHandle second = testing::new_line();
    ASSERT_EQ(QDB_GEO_GLN_SPLIT(*cubic, *first, *second, 5), GeoStatus::ok);
    const LineHandle joined = testing::new_line();
    QDB_GEO_GLN_COPY(*first, *joined);
    ASSERT_EQ(QDB_GEO_GLN_APPEND(*joined, *second), GeoStatus::ok);
    // The split raised the knot at 5 to full multiplicity, and the join leaves it there. The curve
    // is the one that was split, but it now has 9 - 3 + 1 = 7 control points in place of 5.
    EXPECT_EQ(joined->knot, (std::vector<double>{0, 0, 0, 5, 5, 5, 10, 10, 10}));
    for (int i = 0; i <= 40; ++i) {
        expect_near(testing::point_at(*joined, i * 0.25), testing::point_at(*cubic, i * 0.25), 1e-12);
    }
    // The stations of the segments follow the knots.
    EXPECT_EQ(joined->geo.front().s0, 0);
    EXPECT_EQ(joined->geo.back().s1, 10);
}

TEST(Append, RestoresAnArcSplitOffCentreWithTheSecondWeightsScaled) {
    const LineHandle arc = testing::new_line();
    ASSERT_EQ(
        QDB_GEO_GLN_SETUPARC(*arc, arc_setup::through_points | arc_setup::divided, {10, 0, 0}, {-10, 0, 0}, {0, 10, 0}),
        GeoStatus::ok);
    // Converted before the cut, so that the cut and the comparison below share the parameter of
    // the rational pieces. A line still of type arcs is cut by its stations instead.
    QDB_GEO_GLN_TONURBS(*arc);
    const LineHandle first = testing::new_line();
    const LineHandle second = testing::new_line();
    ASSERT_EQ(QDB_GEO_GLN_SPLIT(*arc, *first, *second, 0.37 * arc->smax), GeoStatus::ok);
    for (double& value : second->cpt) {
        // Doubles the weight row along with the coordinates, and 2x / 2w is the point x / w. At
        // the joint the two lines now hold different weights for one point, so the join has to
        // bring them to a common scale before it can store that point once.
        value *= 2;  // the same curve
    }
    const LineHandle joined = testing::new_line();
    QDB_GEO_GLN_COPY(*first, *joined);
    ASSERT_EQ(QDB_GEO_GLN_APPEND(*joined, *second), GeoStatus::ok);
    for (int i = 0; i <= 40; ++i) {
        const double t = arc->smax * i / 40;
        expect_near(testing::point_at(*joined, t), testing::point_at(*arc, t), 1e-11);
    }
    // The running values of the segments must add up over the joint to what the uncut arc has at
    // its end.
    EXPECT_NEAR(joined->geo.back().u0 + joined->geo.back().du, arc->geo.back().u0 + arc->geo.back().du, 1e-8);
    expect_joined(*joined, *first, *second);
}

TEST(Append, JoinsALocalInterpolationByTheRowsOfItsType) {
    // The local interpolation keeps a fourth row of ones on a polynomial line; the join reads three.
    const LineHandle first = testing::new_line();
    std::vector<double> points = {0, 0, 0, 3, 1, 0, 6, 0, 0};
    ASSERT_EQ(QDB_GEO_GLN_LOCALINTER(*first, 0, PointColumns{points, 3}, std::nullopt), GeoStatus::ok);
    ASSERT_EQ(first->cpt_rows, 4);
    const LineHandle reference = testing::new_line();
    // The append changes `first`, and expect_joined needs the line as it was.
    QDB_GEO_GLN_COPY(*first, *reference);
    const LineHandle second = testing::nurbs_line({6, 0, 0, 7, -1, 0, 9, 0, 0, 10, 2, 0}, 3, {}, 3, 0);
    ASSERT_EQ(QDB_GEO_GLN_APPEND(*first, *second), GeoStatus::ok);
    EXPECT_EQ(first->type, line_type::nurbs);
    EXPECT_EQ(first->cpt_rows, 3);
    // Three values for each point prove that the fourth row is gone from the stored array and not
    // just from cpt_rows. Read with the wrong row count, the points would slip against each other.
    EXPECT_EQ(first->cpt.size(), 3u * static_cast<std::size_t>(first->nseg));
    expect_joined(*first, *reference, *second);
}

// A zigzag of `count` straights, each joined to the line before it: about 100 KB of segments for 500.
LineHandle zigzag(int count) {
    LineHandle line = straight({0, 0, 0}, {1, 1, 0});
    for (int k = 1; k < count; ++k) {
        // The height alternates with k, so each straight starts where the last one ended: k = 1
        // runs from (1, 1) to (2, 0), k = 2 from (2, 0) to (3, 1).
        const Vec3 at{static_cast<double>(k), k % 2 == 0 ? 0.0 : 1.0, 0};
        const Vec3 to{k + 1.0, k % 2 == 0 ? 1.0 : 0.0, 0};
        EXPECT_EQ(QDB_GEO_GLN_APPEND(*line, *straight(at, to)), GeoStatus::ok);
    }
    return line;
}

TEST(Append, ALongLineGrowsIntoTheArraysOfTheLastLongLineEndedAndHoldsTheSameValues) {
    LineHandle first = zigzag(500);
    // The values are copied out before the line ends, since its arrays are handed on to the next
    // long line.
    const std::vector<LineSegment> segments = first->geo;
    const std::vector<double> points = first->cpt;
    const std::vector<double> knots = first->knot;
    // Kept as an address to compare with. The segments behind it end with the reset below, so it
    // must not be read through.
    const LineSegment* kept = first->geo.data();
    first.reset();

    const LineHandle second = zigzag(500);
    EXPECT_EQ(second->geo.data(), kept);
    ASSERT_EQ(second->geo.size(), segments.size());
    for (std::size_t k = 0; k < segments.size(); ++k) {
        // Compares bytes, which is stricter than comparing fields: anything the reused array still
        // held from the earlier line would show, even between the fields.
        EXPECT_EQ(std::memcmp(&second->geo[k], &segments[k], sizeof(LineSegment)), 0) << k;
    }
    EXPECT_EQ(second->cpt, points);
    EXPECT_EQ(second->knot, knots);
}

TEST(DegreeElevate, RaisesABezierPieceAndNeverLowers) {
    const LineHandle cubic = testing::nurbs_line({0, 0, 0, 1, 2, 0, 3, 2, 0, 4, 0, 0}, 3, {0, 0, 0, 1, 1, 1}, 3,
                                                 nurbs_setup::keep_parameters);
    const LineHandle reference = testing::nurbs_line({0, 0, 0, 1, 2, 0, 3, 2, 0, 4, 0, 0}, 3, {0, 0, 0, 1, 1, 1}, 3,
                                                     nurbs_setup::keep_parameters);
    // A target below the present degree of 3 changes nothing: the four control points stay.
    QDB_GEO_GLN_DEGREEELEVATE(*cubic, 2);
    EXPECT_EQ(cubic->nseg, 4);
    QDB_GEO_GLN_DEGREEELEVATE(*cubic, 4);
    EXPECT_EQ(cubic->nseg, 5);
    EXPECT_EQ(cubic->degree, 4);
    // One degree more adds one control point and one more knot at both ends: 5 + 4 - 1 = 8 knots
    // over the same domain, so the two curves can be compared at equal parameters.
    EXPECT_EQ(cubic->knot, (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
    for (const double t : {0.1, 0.5, 0.9}) {
        expect_near(testing::point_at(*cubic, t), testing::point_at(*reference, t), 1e-14);
    }
}

TEST(MakeRational, AddsWeightsOfOneToPolynomialLinesOnly) {
    const LineHandle line = testing::sample_cubic();
    QDB_GEO_GLN_MAKERATIONAL(*line);
    EXPECT_EQ(line->type, line_type::rational_nurbs);
    EXPECT_EQ(line->cpt_rows, 4);
    // cpt_at takes the row first and then the point: row 3 holds the weights.
    EXPECT_EQ(line->cpt_at(3, 2), 1);
    const std::vector<double> points = line->cpt;
    // A second call finds a rational line and must leave it alone, without a further row and
    // without touching the weights.
    QDB_GEO_GLN_MAKERATIONAL(*line);
    EXPECT_EQ(line->cpt, points);
}

}  // namespace
}  // namespace qvx::geo
