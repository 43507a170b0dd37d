// Knot vectors, weights and point lists that no curve can be made of: every curve operation answers 128 or a
// status of its own, and none ends the process, whatever it is given and whatever it is handed afterwards.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "curve_fixtures.h"
#include "qvx/geo/curves/line_cutting.h"
#include "qvx/geo/curves/line_from_points.h"
#include "qvx/geo/curves/line_interpolation.h"
#include "qvx/geo/curves/nurbs_lines.h"

namespace qvx::geo {
namespace {

// NaN fails every ordered comparison, so a guard written as "refuse when a > b" lets it through.
// That is why it gets rows of its own beside the infinities, which do take part in comparisons.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
// Kept as an int and compared through to_int, so that a table can also hold -1 for "either
// answer".
constexpr int failed = 128;

/// Eight points of the plane, three rows each.
std::vector<double> eight_points() {
    // Flat storage, point after point: value 3 * k + r is row r of point k. The y values run 0, 1,
    // 4, 4, 1, 0, 1, 4, so the fourth point is (3, 4, 0) and the fifth (4, 1, 0), which the cases
    // on repeated knots rely on. Neighbouring points differ, so no chord has length zero.
    std::vector<double> points;
    for (int k = 0; k < 8; ++k) {
        points.insert(points.end(), {double(k), double(k * k % 5), 0});
    }
    return points;
}

/// `values` with `value` at `index`.
std::vector<double> with(std::vector<double> values, std::size_t index, double value) {
    // The vector comes in by value, so the caller's list stays sound for the next case and calls
    // can be nested to change several values. The index is not checked and must lie inside the
    // list.
    values[index] = value;
    return values;
}

/// The operations on a line that a caller may try after a set-up, whatever it answered: none may end the
/// process, and each answers a status.
void work_on(const Line& line) {
    // Starts with the two awkward stations: the start of the domain, where one side of a split has
    // no length, and NaN, which is neither inside nor outside any range.
    std::vector<double> stations = {line.smin, nan};
    for (int k = 1; k < 40; ++k) {
        // Adds 39 inner stations at fortieths of the domain: for 0 to 10 they are 0.25, 0.5 and on
        // to 9.75. A step this fine puts stations between closely set knots such as 0 and 0.4. If
        // the line was left with smin equal to smax, they all fall on one station.
        stations.push_back(line.smin + (line.smax - line.smin) * k / 40);
    }
    for (const double at : stations) {
        // The results are new lines for each station, so what one split or trim left behind cannot
        // affect the next.
        const LineHandle first = testing::new_line();
        const LineHandle second = testing::new_line();
        // Which of the two answers is right depends on the station and on the state of the line,
        // so both pass. Any other status fails, and a crash or a hang would stop the test program
        // itself.
        const int split = to_int(QDB_GEO_GLN_SPLIT(line, *first, *second, at));
        EXPECT_TRUE(split == 0 || split == failed) << split;
        const LineHandle part = testing::new_line();
        // Trims from the start of the domain to the station. The first station therefore asks for
        // a range of length zero, and the second for one that ends at NaN.
        const int trim = to_int(QDB_GEO_GLN_TRIM(line, *part, line.smin, at));
        EXPECT_TRUE(trim == 0 || trim == failed) << trim;
    }
}

// One call of the NURBS set-up. The points are stored flat with `rows` values each, so 24 values
// are eight points at three rows, and 32 values are eight at four. An empty knot list stands for a
// call without knots.
struct NurbsCase {
    std::string name;
    std::vector<double> points;
    int rows;
    std::vector<double> knots;
    int degree;
    int expected;  ///< the status, or -1 where either 0 or 128 is right
};

// Each row of the table starts from sound input and spoils one aspect of it, so a failure points
// at the check concerned. The rows that expect 0 mark the other side of a limit: a refusal that is
// too eager fails there.
TEST(CurveBadInput, RefusesKnotsWeightsAndPointsNoCurveIsMadeOf) {
    const std::vector<double> points = eight_points();
    // Four rows: x, y, z and the weight.
    std::vector<double> weighted;
    // The weight sits at flat index 4 * k + 3, so index 7 in the cases below is the weight of the
    // second point and index 11 that of the third. With all weights 1 the list is sound until a
    // case changes it.
    for (int k = 0; k < 8; ++k) {
        weighted.insert(weighted.end(), {double(k), double(k % 3), 0, 1});
    }
    // Sound knots for eight points at degree 2. The count is points + degree - 1, here 8 + 2 - 1 =
    // 9, with the end values written as often as the degree, not once more. A case that replaces
    // the list keeps nine values, so that it is refused for its values and not for its length.
    const std::vector<double> knots = {0, 0, 0.4, 2.0, 3.0, 4.7, 6.2, 10, 10};
    // The two cases with nearly equal points bracket the tolerance at a knot repeated past the
    // degree: a gap of 1e-12 still counts as one point, a gap of 1e-6 does not. In both, indices
    // 12 to 14 overwrite the fifth point with the fourth, (3, 4, 0), and the gap is added to x.
    const NurbsCase cases[] = {
        {"decreasing knots", points, 3, {0, 0, 0.4, 2.0, 0.4, 4.7, 6.2, 10, 10}, 2, failed},
        {"knots from high to low", points, 3, {10, 10, 6.2, 4.7, 3.0, 2.0, 0.4, 0, 0}, 2, failed},
        // Three knots of 3 at degree 2 end the spans before them at the fourth point and start those after at the
        // fifth: the curve jumps from (3, 4, 0) to (4, 1, 0) there, unless the two are one point.
        {"a knot repeated past the degree", points, 3, {0, 0, 0.4, 3.0, 3.0, 3.0, 6.2, 10, 10}, 2, failed},
        {"a weighted knot repeated past the degree", weighted, 4, {0, 0, 0.4, 3.0, 3.0, 3.0, 6.2, 10, 10}, 2, failed},
        {"a knot repeated four times past the degree", points, 3, {0, 0, 3.0, 3.0, 3.0, 3.0, 6.2, 10, 10}, 2, failed},
        {"a knot repeated as often as the degree", points, 3, {0, 0, 0.4, 3.0, 3.0, 4.7, 6.2, 10, 10}, 2, 0},
        {"a knot repeated past the degree between one point twice", with(with(with(points, 12, 3), 13, 4), 14, 0), 3,
         {0, 0, 0.4, 3.0, 3.0, 3.0, 6.2, 10, 10}, 2, 0},
        // The same point written twice through a conversion that rounded it: 1e-12 apart.
        {"a knot repeated past the degree between one point rounded twice",
         with(with(with(points, 12, 3 + 1e-12), 13, 4), 14, 0), 3, {0, 0, 0.4, 3.0, 3.0, 3.0, 6.2, 10, 10}, 2, 0},
        {"a knot repeated past the degree between points 1e-6 apart",
         with(with(with(points, 12, 3 + 1e-6), 13, 4), 14, 0), 3, {0, 0, 0.4, 3.0, 3.0, 3.0, 6.2, 10, 10}, 2, failed},
        {"a NaN knot", points, 3, with(knots, 3, nan), 2, failed},
        {"an infinite knot", points, 3, with(knots, 8, inf), 2, failed},
        {"a NaN point", with(points, 4, nan), 3, knots, 2, failed},
        {"an infinite point", with(points, 0, -inf), 3, knots, 2, failed},
        {"a NaN weight", with(weighted, 7, nan), 4, {}, 3, failed},
        {"all weights zero", [&] {
             // Works on a copy, since the cases below this one read `weighted` again.
             std::vector<double> zero = weighted;
             // Steps through the fourth row only: indices 3, 7, 11 and on to 31. With no weight
             // left, the division by the weighted sum has nothing to divide by anywhere on the
             // curve.
             for (std::size_t k = 3; k < zero.size(); k += 4) zero[k] = 0;
             return zero;
         }(), 4, {}, 3, failed},
        {"a zero weight", with(weighted, 11, 0), 4, {}, 3, -1},
        {"a negative weight", with(weighted, 11, -2), 4, {}, 3, -1},
        {"no points", {}, 3, knots, 2, failed},
        {"one point", {1, 2, 3}, 3, {}, 2, failed},
        {"no knots", points, 3, {}, 2, 0},
        {"all knots equal", points, 3, {5, 5, 5, 5, 5, 5, 5, 5, 5}, 2, -1},
        {"a degree beyond the points", points, 3, {}, 40, -1},
        {"a negative degree", points, 3, {}, -3, -1},
        {"two rows", points, 2, {}, 2, failed},
    };
    for (const NurbsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LineHandle line = testing::new_line();
        // The set-up gets a new line for each case, so the status and the segments checked below
        // come from this call alone.
        const int status = to_int(QDB_GEO_GLN_SETUPNURBS(*line, 0, c.degree, PointList{c.points, c.rows}, c.knots));
        // A case with -1 leaves open whether the input is accepted, but not the set of answers: a
        // third status is still a failure.
        if (c.expected >= 0) {
            EXPECT_EQ(status, c.expected);
        } else {
            EXPECT_TRUE(status == 0 || status == failed) << status;
        }
        // Accepting doubtful input, such as a negative weight, is allowed only if the segments
        // built from it are finite. After a refusal nothing is asked of the segments.
        if (status == 0) {
            for (const LineSegment& segment : line->geo) {
                EXPECT_TRUE(is_finite(segment.p0) && is_finite(segment.p1));
            }
        }
        // Runs after refusals too: a caller may ignore the status and go on with the line, and
        // that must end in a status as well.
        work_on(*line);
    }
}

// The checks made at set-up cannot cover this case, because the knots go bad afterwards. Split,
// trim and the rebuilding of segments have to cope with the stored values as they find them.
TEST(CurveBadInput, SplitsNoLineWhoseStoredKnotsRunBackwards) {
    // A sound line whose knots a caller then changed in place.
    const LineHandle line = testing::new_line();
    // An ASSERT, since without a sound line to start from the rest of the test would show nothing.
    ASSERT_EQ(QDB_GEO_GLN_SETUPNURBS(*line, nurbs_setup::keep_parameters, 2, PointList{eight_points(), 3},
                                     std::vector<double>{0, 0, 0.4, 2.0, 3.0, 4.7, 6.2, 10, 10}),
              GeoStatus::ok);
    // Only the fifth knot differs from the set-up, 0.4 in place of 3.0, so the order breaks after
    // 2.0 while the count still fits the points. The segments still come from the old knots.
    line->knot = {0, 0, 0.4, 2.0, 0.4, 4.7, 6.2, 10, 10};
    // Comes before the segments are set up again, so that split and trim meet the old segments
    // together with the changed knots.
    work_on(*line);
    EXPECT_EQ(QDB_GEO_GLN_SETUPSEGMENTS(*line).status, GeoStatus::failed);
}

// Covers the values a form does read. The test after it takes the same forms with bad values in
// the arguments they do not read, so the two together fix how far the finiteness check may reach.
TEST(CurveBadInput, RefusesArcsAndStraightsThroughPointsThatAreNotFinite) {
    const Vec3 a{0, 0, 0};
    const Vec3 b{10, 0, 0};
    const Vec3 c{5, 5, 0};
    const Vec3 bad{1, nan, 0};
    const Vec3 far{inf, 0, 0};
    // The form whose third point is the centre and which takes a normal. In the case with backward
    // stations it is given (10, 0, 0), (0, 10, 0) and the origin, a sound quarter circle of radius
    // 10, so only the stations can be the reason for the refusal.
    constexpr int about_centre = 2;
    // What `third` means depends on the form: a point on the arc or its centre, while a straight
    // does not read it. The stations come with the given_stations flag in `form`, and an empty
    // optional means the argument is absent.
    struct Case {
        std::string name;
        int form;
        Vec3 first, second, third;
        std::optional<Vec3> normal;
        std::optional<std::array<double, 2>> stations;
    };
    // Each number in the overflow cases is finite by itself, so a check value by value would pass
    // them. It is the difference, 1e308 - (-1e308) = 2e308, that exceeds the largest double, about
    // 1.8e308, and becomes infinite.
    const Case cases[] = {
        {"straight to NaN", arc_setup::straight, a, bad, c, {}, {}},
        {"straight from infinity", arc_setup::straight, far, b, c, {}, {}},
        {"through a NaN point", arc_setup::through_points, a, b, bad, {}, {}},
        {"about a NaN centre", about_centre, a, b, bad, Vec3{0, 0, 1}, {}},
        {"about a NaN normal", about_centre, a, b, c, Vec3{0, nan, 1}, {}},
        {"NaN stations", arc_setup::straight | arc_setup::given_stations, a, b, c, {}, std::array{nan, 1.0}},
        // Such a line's domain ran backwards, so every station answered its far end as success.
        {"stations that run backwards", arc_setup::straight | arc_setup::given_stations, a, b, c, {},
         std::array{100.0, 90.0}},
        {"an arc's stations that run backwards", about_centre | arc_setup::given_stations, b, Vec3{0, 10, 0}, a,
         Vec3{0, 0, 1}, std::array{100.0, 90.0}},
        // Finite stations whose range overflows: no station between them could be evaluated.
        {"a divided arc's stations too far apart",
         arc_setup::through_points | arc_setup::divided | arc_setup::given_stations, a, b, c, {},
         std::array{-1e308, 1e308}},
        {"a straight's stations too far apart", arc_setup::straight | arc_setup::given_stations, a, b, c, {},
         std::array{-1e308, 1e308}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Starts from a finished cubic and not from a new line, so that there is something to
        // lose: a refused set-up must not have begun to overwrite it.
        const LineHandle line = testing::sample_cubic();
        const std::vector<double> knots_before = line->knot;
        // All cases, whether the points, the normal or the stations are bad, give the same status.
        EXPECT_EQ(to_int(QDB_GEO_GLN_SETUPARC(*line, k.form, k.first, k.second, k.third, k.normal, k.stations)),
                  failed);
        EXPECT_EQ(line->knot, knots_before) << "the line is left as it was";
    }
}

// A finiteness check over all arguments at once would refuse these calls. Only what the form reads
// may count, since a caller can leave the rest unset.
TEST(CurveBadInput, BuildsStraightsAndArcsWhateverThePointsTheyDoNotReadHold) {
    const Vec3 a{0, 0, 0};
    const Vec3 b{10, 0, 0};
    const Vec3 c{5, 5, 0};
    // Holds a NaN and an infinity, so one value serves for both kinds of bad input.
    const Vec3 bad{1, nan, inf};
    const struct {
        std::string name;
        int form;
        Vec3 third;
        std::optional<Vec3> normal;
    } cases[] = {
        {"a straight beside a NaN third point", arc_setup::straight, bad, Vec3{0, 0, 1}},
        {"an arc through three points beside a NaN normal", arc_setup::through_points | arc_setup::divided, c, bad},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const LineHandle line = testing::new_line();
        const LineHandle clean = testing::new_line();
        // The reference line: same form and same end points, but sound values in the arguments
        // that are not read. If it cannot be built there is nothing to compare with, so the test
        // stops.
        ASSERT_EQ(to_int(QDB_GEO_GLN_SETUPARC(*clean, k.form, a, b, c, Vec3{0, 0, 1})), 0);
        const int status = to_int(QDB_GEO_GLN_SETUPARC(*line, k.form, a, b, k.third, k.normal));
        EXPECT_EQ(status, 0);
        // A refused line may have no segments, and back() or front() on an empty list is undefined
        // behaviour.
        if (status != 0) {
            continue;
        }
        // An ASSERT for the same reason: the comparisons below take the first and last segment of
        // both lines.
        ASSERT_EQ(line->geo.size(), clean->geo.size());
        // Compared without tolerance. Both lines read the same numbers, so the arithmetic is the
        // same and any difference means an unread argument had an influence.
        EXPECT_EQ(line->smax, clean->smax);
        EXPECT_EQ(line->geo.back().p1, clean->geo.back().p1);
        EXPECT_EQ(line->geo.front().radius, clean->geo.front().radius);
    }
}

/// `points` (three rows each) with a fourth row holding `value`.
std::vector<double> with_fourth_row(const std::vector<double>& points, double value) {
    // Turns a list of 3 * n values into one of 4 * n, so eight points become 32 values. The length
    // must be a multiple of three, or the last step reads past the end.
    std::vector<double> four;
    for (std::size_t k = 0; k < points.size(); k += 3) {
        four.insert(four.end(), {points[k], points[k + 1], points[k + 2], value});
    }
    return four;
}

// Puts the bad value into each kind of input in turn: points, parameters, tangents and corners.
// After the refusal the line is worked on as well, as in the NURBS cases.
TEST(CurveBadInput, RefusesInterpolationThroughValuesThatAreNotFinite) {
    const std::vector<double> points = eight_points();
    const std::vector<double> tangents(points.size(), 1.0);
    const std::vector<double> parameters = {0, 1, 2, 3, 4, 5, 6, 7};
    const std::vector<double> no_corners(points.size(), 0.0);
    // The calls capture the lists above by reference, which holds because they are run in this
    // test, while those lists still exist. They must not change them, as later cases read the same
    // lists.
    const struct {
        std::string name;
        std::function<GeoStatus(Line&)> call;
    } cases[] = {
        {"spline through a NaN point",
         [&](Line& line) { return QDB_GEO_GLN_SPLINEINTER(line, 0, 0, PointList{with(points, 5, nan), 3}); }},
        {"spline with a NaN parameter",
         [&](Line& line) {
             // A named vector, because the span only points at its values and they must last until
             // the call returns.
             const std::vector<double> u = with(parameters, 2, nan);
             return QDB_GEO_GLN_SPLINEINTER(line, 0, 0, PointList{points, 3}, std::span<const double>(u));
         }},
        {"polyline through an infinite point",
         [&](Line& line) { return QDB_GEO_GLN_SPLINEINTER(line, 0, 1, PointList{with(points, 0, inf), 3}); }},
        {"local cubic through a NaN point",
         [&](Line& line) {
             // The local interpolation takes its points as writable columns and compacts them in
             // place, so it is handed a copy; otherwise later cases would start from altered
             // points.
             std::vector<double> p = with(points, 7, nan);
             return QDB_GEO_GLN_LOCALINTER(line, 0, PointColumns{p, 3}, std::nullopt);
         }},
        {"local cubic with a NaN tangent",
         [&](Line& line) {
             std::vector<double> p = points;
             // The tangents are passed as writable columns too, hence a second copy.
             std::vector<double> t = with(tangents, 4, nan);
             return QDB_GEO_GLN_LOCALINTER(line, 0, PointColumns{p, 3}, PointColumns{t, 3});
         }},
        {"segments with a NaN corner",
         [&](Line& line) {
             return QDB_GEO_GLN_LOCALINTER2(line, 0, PointList{points, 3}, PointList{tangents, 3}, std::nullopt,
                                            PointList{with(no_corners, 4, nan), 3});
         }},
        {"segments with an infinite parameter",
         [&](Line& line) {
             // The infinity is the last parameter, so the list 0 to 6 and then infinity still
             // increases: a check of the order alone would accept it.
             const std::vector<double> u = with(parameters, 7, inf);
             return QDB_GEO_GLN_LOCALINTER2(line, 0, PointList{points, 3}, PointList{tangents, 3},
                                            std::span<const double>(u));
         }},
        // Parameters standing still between points apart, where the points' fourth row is NaN: the polyline
        // does not read that row, the segment line reads it in its distances.
        {"polyline with parameters standing still, a fourth row of NaN",
         [&](Line& line) {
             // Parameter 3 appears twice, for the points (3, 4, 0) and (4, 1, 0), so the line
             // would have to cover a distance in no time. The polyline must find this from the
             // first three rows.
             const std::vector<double> u = {0, 1, 2, 3, 3, 5, 6, 7};
             return QDB_GEO_GLN_SPLINEINTER(line, 0x80, 1, PointList{with_fourth_row(points, nan), 4},
                                            std::span<const double>(u));
         }},
        {"segments with parameters standing still, a fourth row of NaN",
         [&](Line& line) {
             // Here the distance between the two points includes the NaN row and is NaN itself. A
             // question such as "is it more than a tolerance" is then answered false, so the
             // refusal must not depend on that comparison alone.
             const std::vector<double> u = {0, 1, 2, 3, 3, 5, 6, 7};
             return QDB_GEO_GLN_LOCALINTER2(line, 0, PointList{with_fourth_row(points, nan), 4},
                                            PointList{tangents, 3}, std::span<const double>(u));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LineHandle line = testing::new_line();
        EXPECT_EQ(to_int(c.call(*line)), failed);
        work_on(*line);
    }
}

// The counterpart of the test above: extra rows, surplus values and lists too short to be used may
// hold anything, and the line must come out as if they had not been passed.
TEST(CurveBadInput, BuildsInterpolationsWhateverTheRowsAndListsTheyDoNotReadHold) {
    const std::vector<double> points = eight_points();
    const std::vector<double> tangents(points.size(), 1.0);
    const std::vector<double> parameters = {0, 1, 2, 3, 4, 5, 6, 7};
    const std::vector<double> corners(points.size(), 0.0);
    using Call = std::function<GeoStatus(Line&)>;
    // `with_unread` passes the bad values where they should not be read, `without` makes the same
    // call with them left out. The second gives the line that the first has to match.
    const struct {
        std::string name;
        Call with_unread;
        Call without;
    } cases[] = {
        {"spline, a fourth row of NaN",
         [&](Line& line) { return QDB_GEO_GLN_SPLINEINTER(line, 0, 0, PointList{with_fourth_row(points, nan), 4}); },
         [&](Line& line) { return QDB_GEO_GLN_SPLINEINTER(line, 0, 0, PointList{points, 3}); }},
        {"polyline, a fourth row of infinities",
         [&](Line& line) { return QDB_GEO_GLN_SPLINEINTER(line, 0, 1, PointList{with_fourth_row(points, inf), 4}); },
         [&](Line& line) { return QDB_GEO_GLN_SPLINEINTER(line, 0, 1, PointList{points, 3}); }},
        {"spline, a NaN parameter beyond the last point",
         [&](Line& line) {
             std::vector<double> u = parameters;
             // Nine parameters for eight points: the first eight are used and the ninth is the
             // NaN.
             u.push_back(nan);
             return QDB_GEO_GLN_SPLINEINTER(line, 0x80, 0, PointList{points, 3}, std::span<const double>(u));
         },
         [&](Line& line) {
             return QDB_GEO_GLN_SPLINEINTER(line, 0x80, 0, PointList{points, 3}, std::span<const double>(parameters));
         }},
        {"polyline, a parameter list too short to be used, holding NaN",
         [&](Line& line) {
             // Three values for eight points, so the list as a whole is set aside and the line
             // equals one made with no parameters, as the reference call shows. Checking the
             // values before the length would refuse it.
             const std::vector<double> u = {0, nan, 2};
             return QDB_GEO_GLN_SPLINEINTER(line, 0, 1, PointList{points, 3}, std::span<const double>(u));
         },
         [&](Line& line) { return QDB_GEO_GLN_SPLINEINTER(line, 0, 1, PointList{points, 3}); }},
        {"polynomial NURBS, a fourth row of NaN beyond its type's rows",
         [&](Line& line) {
             // With options 5 the fourth row is not used as weights, unlike the weighted cases
             // with options 0 in the first test, where a NaN there is refused.
             return QDB_GEO_GLN_SETUPNURBS(line, 5, 3, PointList{with_fourth_row(points, nan), 4}, {});
         },
         [&](Line& line) { return QDB_GEO_GLN_SETUPNURBS(line, 5, 3, PointList{points, 3}, {}); }},
        {"local cubic, a tangent list too short to be used, holding NaN",
         [&](Line& line) {
             std::vector<double> p = points;
             // One tangent for eight points, again a list set aside as a whole: the reference
             // passes none at all.
             std::vector<double> t = {nan, 0, 0};
             return QDB_GEO_GLN_LOCALINTER(line, 0, PointColumns{p, 3}, PointColumns{t, 3});
         },
         [&](Line& line) {
             std::vector<double> p = points;
             return QDB_GEO_GLN_LOCALINTER(line, 0, PointColumns{p, 3}, std::nullopt);
         }},
        {"segments, a fourth row of NaN in the tangents and a corner beyond the last point",
         [&](Line& line) {
             std::vector<double> c = corners;
             // The list now has 27 values. The ninth corner belongs to no point, since there are
             // only eight.
             c.insert(c.end(), {nan, nan, nan});
             return QDB_GEO_GLN_LOCALINTER2(line, 0, PointList{points, 3}, PointList{with_fourth_row(tangents, nan), 4},
                                            std::nullopt, PointList{c, 3});
         },
         [&](Line& line) {
             return QDB_GEO_GLN_LOCALINTER2(line, 0, PointList{points, 3}, PointList{tangents, 3}, std::nullopt,
                                            PointList{corners, 3});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LineHandle line = testing::new_line();
        const LineHandle clean = testing::new_line();
        // The sound call goes first and must succeed, otherwise a match between the two lines
        // would mean nothing.
        ASSERT_EQ(to_int(c.without(*clean)), 0);
        const int status = to_int(c.with_unread(*line));
        EXPECT_EQ(status, 0);
        // Goes on to the next case, since a refused line has no content worth comparing.
        if (status != 0) {
            continue;
        }
        EXPECT_EQ(line->type, clean->type);
        // Also shows that the unread row was not copied into the control points: a stored NaN
        // would fail here, since NaN equals nothing, not even itself.
        EXPECT_EQ(line->cpt, clean->cpt);
        EXPECT_EQ(line->knot, clean->knot);
        EXPECT_EQ(line->smax, clean->smax);
        // The loop below indexes both lists by the size of one, so the sizes must agree first.
        ASSERT_EQ(line->geo.size(), clean->geo.size());
        for (std::size_t k = 0; k < line->geo.size(); ++k) {
            EXPECT_EQ(line->geo[k].p1, clean->geo[k].p1);
        }
    }
}

}  // namespace
}  // namespace qvx::geo
