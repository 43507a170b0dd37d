// Knot insertion, trimming and splitting, on a cubic that SciPy evaluates as well.

#include "qvx/geo/curves/line_cutting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <sstream>

#include "curve_fixtures.h"
#include "qvx/geo/curves/line_from_points.h"

namespace qvx::geo {
namespace {

using testing::expect_near;
using testing::point_at;

// A cubic with open knots 0 ... 8, whose domain is 2 to 6, and the stations of its outer knots.
LineHandle open_cubic() {
    // The fields are filled by hand and no set-up is run, so geo stays empty and the outer knots
    // stay single. Seven points of degree 3 have 7 + 3 - 1 = 9 knots.
    LineHandle line = testing::new_line();
    line->type = line_type::nurbs;
    line->degree = 3;
    line->nseg = 7;
    line->cpt_rows = 3;
    for (int i = 0; i < 7; ++i) {
        line->cpt.insert(line->cpt.end(), {double(i), double(i * i), 0});
    }
    line->knot = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    // The stations name the outer knots, 0 and 8, while the curve is defined from knot[2] = 2 to
    // knot[6] = 6. The tests on this line rely on that difference: a cut has to go by the domain
    // and not by smin and smax.
    line->smin = 0;
    line->smax = 8;
    return line;
}

// The part lies on the whole curve over its own domain.
void expect_on(const Line& part, const Line& whole) {
    // Compares at equal parameters, so the part must have kept the parameters of the whole: a part
    // with the right shape but a domain starting at 0 would fail. Both ends of the part are
    // sampled.
    for (int i = 0; i <= 20; ++i) {
        const double t = part.smin + (part.smax - part.smin) * i / 20;
        SCOPED_TRACE(t);
        expect_near(point_at(part, t), point_at(whole, t), 1e-12);
    }
}

TEST(SampleCubic, IsTheCurveScipyEvaluates) {
    const LineHandle cubic = testing::sample_cubic();
    std::vector<double> parameters;
    for (int i = 0; i <= 40; ++i) {
        parameters.push_back(i * 0.25);
    }
    std::ostringstream request;
    // SciPy wants one more knot at both ends than a line stores: 9 for five points of degree 3,
    // where the line has 0 0 0 5 10 10 10. The coefficients follow as five x values and then five
    // y values.
    request << "bspline 3 " << testing::words({0, 0, 0, 0, 5, 10, 10, 10, 10}) << ' '
            << testing::words({0, 2, 5, 8, 10, 0, 4, -3, 4, 0}) << ' ' << testing::words(parameters);
    const std::vector<double> expected = testing::scipy(request.str());
    // The answer holds x and y in turn for each parameter. The count is checked first, so that an
    // empty or short answer does not lead to reading past its end.
    ASSERT_EQ(expected.size(), 2 * parameters.size());
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        SCOPED_TRACE(parameters[i]);
        expect_near(point_at(*cubic, parameters[i]), {expected[2 * i], expected[2 * i + 1], 0}, 1e-12);
    }
}

TEST(Trim, CutsTheCubicAtInsertedKnots) {
    const LineHandle cubic = testing::sample_cubic();
    const LineHandle part = testing::new_line();
    ASSERT_EQ(QDB_GEO_GLN_TRIM(*cubic, *part, 2, 7), GeoStatus::ok);
    // Both cuts are raised to three equal knots, the degree, so that the part begins and ends on
    // its control points. The knot at 5 lies inside the range and stays single.
    EXPECT_EQ(part->knot, (std::vector<double>{2, 2, 2, 5, 7, 7, 7}));
    // At t = 2 the first piece, with x values 0, 2, 3.5, 5, is at 0.4 of its length: 0.432 * 2 +
    // 0.288 * 3.5 + 0.064 * 5 = 2.192. The expected values are rounded to three decimals, hence
    // the tolerance of half a unit in the last.
    expect_near(testing::control_point(*part, 0), {2.192, 1.904, 0}, 5e-4);
    expect_near(testing::control_point(*part, part->nseg - 1), {6.832, 1.476, 0}, 5e-4);
    expect_on(*part, *cubic);
    EXPECT_EQ(cubic->nseg, 5);  // the input is not changed
}

TEST(Trim, StartsJustAboveAKnotAtTheKnotInserted) {
    const LineHandle cubic = testing::sample_cubic();
    const LineHandle part = testing::new_line();
    // The cut lies 0.0005 above the knot at 5, far enough to count as a place of its own. It must
    // not be drawn to the knot, and the knot at 5 must not remain in the part.
    ASSERT_EQ(QDB_GEO_GLN_TRIM(*cubic, *part, 5.0005, 9), GeoStatus::ok);
    EXPECT_EQ(part->smin, 5.0005);
    EXPECT_EQ(part->knot[0], 5.0005);
    // The first three knots are the run at the cut, so the last of the three is tested as well as
    // the first.
    EXPECT_EQ(part->knot[2], 5.0005);
    // The curve passes 5 at (5, 0.5), with the slope 3 (5 - 3.5) / 5 = 0.9 in x and none in y, so
    // 0.0005 further on x is 5.00045.
    expect_near(testing::control_point(*part, 0), {5.00045, 0.5, 0}, 5e-6);
    expect_near(testing::control_point(*part, part->nseg - 1), {8.856, 1.588, 0}, 5e-4);
    expect_on(*part, *cubic);
}

TEST(Trim, EndsJustBelowAKnotAtTheKnotInserted) {
    const LineHandle cubic = testing::sample_cubic();
    const LineHandle part = testing::new_line();
    ASSERT_EQ(QDB_GEO_GLN_TRIM(*cubic, *part, 1, 4.9995), GeoStatus::ok);
    EXPECT_EQ(part->smax, 4.9995);
    // The third knot from the end is the first of the closing run of three.
    EXPECT_EQ(part->knot[part->knot.size() - 3], 4.9995);
    expect_near(testing::control_point(*part, part->nseg - 1), point_at(*cubic, 4.9995), 1e-12);
    expect_on(*part, *cubic);
}

TEST(Trim, CutsWithinAMillionthOfAKnotAtTheKnot) {
    const LineHandle cubic = testing::sample_cubic();
    const LineHandle part = testing::new_line();
    // 5e-7 is closer to the knot than a millionth, so the cut moves onto the knot. The part then
    // starts at exactly 5, slightly before the parameter asked for, and no second knot is set a
    // hair's breadth from the first.
    ASSERT_EQ(QDB_GEO_GLN_TRIM(*cubic, *part, 5 + 5e-7, 9), GeoStatus::ok);
    EXPECT_EQ(part->knot[0], 5);
    EXPECT_EQ(part->knot[2], 5);
    expect_on(*part, *cubic);
}

TEST(Trim, KeepsWholeEndsAndRefusesAnEmptyRange) {
    const LineHandle cubic = testing::sample_cubic();
    const LineHandle part = testing::new_line();
    // Both limits lie outside the domain 0 to 10 and are drawn back to it. The part is then the
    // whole line, value for value, with no knot inserted.
    ASSERT_EQ(QDB_GEO_GLN_TRIM(*cubic, *part, -1, 10.0005), GeoStatus::ok);
    EXPECT_EQ(part->knot, cubic->knot);
    EXPECT_EQ(part->cpt, cubic->cpt);
    EXPECT_EQ(QDB_GEO_GLN_TRIM(*cubic, *part, 7, 2), GeoStatus::failed);
    // A range before or after the domain holds nothing of the curve, and no knot is cut outside it.
    for (const auto& [from, to] : {std::pair{-5.0, -2.0}, std::pair{-5.0, -0.0005}, std::pair{12.0, 20.0}}) {
        SCOPED_TRACE(to);
        // A new line for each range, so that an undefined type and empty points prove that the
        // refused trim wrote nothing. The range that ends at -0.0005 misses the domain narrowly,
        // but by more than the tolerance for a knot.
        const LineHandle untouched = testing::new_line();
        EXPECT_EQ(QDB_GEO_GLN_TRIM(*cubic, *untouched, from, to), GeoStatus::failed);
        EXPECT_EQ(untouched->type, line_type::undefined);
        EXPECT_TRUE(untouched->cpt.empty());
    }
}

TEST(Trim, CutsAStraightLineOnItsStations) {
    const LineHandle straight = testing::new_line();
    ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*straight, arc_setup::straight, {0, 0, 0}, {10, 0, 0}, {}), GeoStatus::ok);
    const LineHandle part = testing::new_line();
    ASSERT_EQ(QDB_GEO_GLN_TRIM(*straight, *part, 2, 7), GeoStatus::ok);
    // The part is a NURBS line of degree 1, although the source is a straight. The source is
    // converted in a copy and keeps its type, as tested below.
    EXPECT_EQ(part->type, line_type::nurbs);
    EXPECT_EQ(part->degree, 1);
    EXPECT_EQ(part->cpt, (std::vector<double>{2, 0, 0, 7, 0, 0}));
    EXPECT_EQ(part->knot, (std::vector<double>{2, 7}));
    EXPECT_EQ(straight->type, line_type::straight);

    // Stations below zero serve as well.
    const LineHandle below = testing::new_line();
    // With given stations the line runs from -10 to 0, so station -8 lies 2 along it and -3 lies 7
    // along it. The points equal those of the first cut, and the knots carry the negative
    // stations.
    ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*below, arc_setup::straight | arc_setup::given_stations, {0, 0, 0}, {10, 0, 0}, {},
                                   std::nullopt, std::array<double, 2>{-10, 0}),
              GeoStatus::ok);
    // `part` still holds the earlier result, and a trim that succeeds replaces it.
    ASSERT_EQ(QDB_GEO_GLN_TRIM(*below, *part, -8, -3), GeoStatus::ok);
    EXPECT_EQ(part->cpt, (std::vector<double>{2, 0, 0, 7, 0, 0}));
    EXPECT_EQ(part->knot, (std::vector<double>{-8, -3}));
}

TEST(Trim, CutsACopyOfTheGeometryAReferringLineFollows) {
    const LineHandle arc = testing::new_line();
    ASSERT_EQ(
        QDB_GEO_GLN_SETUPARC(*arc, arc_setup::through_points | arc_setup::divided, {10, 0, 0}, {-10, 0, 0}, {0, 10, 0}),
        GeoStatus::ok);
    const LineHandle referring = testing::new_line();
    ASSERT_TRUE(QDB_GEO_GLN_CONNECT_REF(*referring, arc));
    const LineHandle part = testing::new_line();
    // The half circle of radius 10 is 10 pi long, so 5 pi is its middle, the point (0, 10, 0).
    ASSERT_EQ(QDB_GEO_GLN_TRIM(*referring, *part, 0, 5 * std::numbers::pi), GeoStatus::ok);
    EXPECT_EQ(arc->type, line_type::arcs);  // the referenced line is not converted
    expect_near(testing::control_point(*part, part->nseg - 1), {0, 10, 0}, 1e-12);
    EXPECT_EQ(part->type, line_type::rational_nurbs);
}

// The point of the arc of radius 9 about the origin, from (9, 0, 0) counter-clockwise through `sweep` radians
// over the stations [start, end], at `station`.
Vec3 arc_point(double sweep, double start, double end, double station) {
    // The share of the stations covered is the share of the angle: with a sweep of 90 degrees over
    // the stations 0 to 1, station 0.5 lies at 45 degrees. The result is independent of the code
    // tested and serves as its reference.
    const double angle = sweep * (station - start) / (end - start);
    return {9 * std::cos(angle), 9 * std::sin(angle), 0};
}

// Goes through arcs below, about and well above half a turn, with three ways of setting them up,
// and checks trims and splits of the arc as well as of a line that refers to it. The ends are held
// against arc_point, which knows nothing of the rational pieces.
TEST(Cutting, CutsAnArcLineAtTheArcsPointsOfTheStationsAsked) {
    // The arc's rational pieces run faster in their middle than its stations: a cut at a station landed 0.14 off
    // the arc's point there for a quarter turn, 1.25 off for 179 degrees.
    for (const double degrees : {90.0, 179.0, 181.0, 300.0}) {
        for (const int options : {arc_setup::through_points, arc_setup::through_points | arc_setup::divided,
                                  arc_setup::through_points | arc_setup::given_stations}) {
            SCOPED_TRACE(::testing::Message() << degrees << " degrees, options " << options);
            const double sweep = degrees * std::numbers::pi / 180;
            const LineHandle arc = testing::new_line();
            // The end and the point passed through come from arc_point over the stations 0 to 1: 1
            // is the end of the arc and 0.5 its middle. The stations 100 and 130 are handed over
            // with every option.
            ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*arc, options, {9, 0, 0}, arc_point(sweep, 0, 1, 1),
                                           arc_point(sweep, 0, 1, 0.5), std::nullopt,
                                           std::array<double, 2>{100, 130}),
                      GeoStatus::ok);
            // Read back from the line, because the option decides which stations the arc gets. The
            // cuts below are given as fractions of whatever domain results.
            const double start = arc->smin;
            const double end = arc->smax;
            const auto station = [&](double fraction) { return start + (end - start) * fraction; };
            const LineHandle part = testing::new_line();
            ASSERT_EQ(QDB_GEO_GLN_TRIM(*arc, *part, station(0.3), station(0.65)), GeoStatus::ok);
            EXPECT_DOUBLE_EQ(part->smin, station(0.3));
            EXPECT_DOUBLE_EQ(part->smax, station(0.65));
            expect_near(point_at(*part, part->smin), arc_point(sweep, start, end, station(0.3)), 1e-9);
            expect_near(point_at(*part, part->smax), arc_point(sweep, start, end, station(0.65)), 1e-9);
            const Vec3 middle = point_at(*part, station(0.5));
            // Inside the part just the radius is tested. There the parameter runs along the
            // rational pieces and not evenly with the angle, so the point at a station between the
            // cuts lies on the circle but not at that station's angle.
            EXPECT_NEAR(std::hypot(middle.x, middle.y, middle.z), 9, 1e-9);
            const LineHandle first = testing::new_line();
            const LineHandle second = testing::new_line();
            ASSERT_EQ(QDB_GEO_GLN_SPLIT(*arc, *first, *second, station(0.4)), GeoStatus::ok);
            EXPECT_DOUBLE_EQ(first->smin, start);
            EXPECT_DOUBLE_EQ(first->smax, station(0.4));
            // Both parts carry the station of the cut itself, so the first ends and the second
            // begins at the same value and at the same point of the arc.
            EXPECT_DOUBLE_EQ(second->smin, station(0.4));
            EXPECT_DOUBLE_EQ(second->smax, end);
            expect_near(point_at(*first, first->smax), arc_point(sweep, start, end, station(0.4)), 1e-9);
            expect_near(point_at(*second, second->smin), arc_point(sweep, start, end, station(0.4)), 1e-9);
            expect_near(point_at(*second, second->smax), arc_point(sweep, start, end, end), 1e-9);

            // A line that follows the arc within a domain of its own is cut on that part of the arc, whose pieces
            // start a little off their stations: cuts just below a piece's start as well.
            const LineHandle referring = testing::new_line();
            ASSERT_TRUE(QDB_GEO_GLN_CONNECT_REF(*referring, arc));
            // The own domain is narrower than the arc's at both ends. A trim that asks for the
            // arc's start begins at 0.06, and the second part of a split ends at 0.9.
            referring->smin = station(0.06);
            referring->smax = station(0.9);
            // 0.249, 0.333 and 0.499 lie just below a quarter, a third and a half of the arc, and
            // 0.55 lies clear of these.
            for (const double fraction : {0.249, 0.333, 0.499, 0.55}) {
                SCOPED_TRACE(fraction);
                ASSERT_EQ(QDB_GEO_GLN_TRIM(*referring, *part, start, station(fraction)), GeoStatus::ok);
                EXPECT_DOUBLE_EQ(part->smin, station(0.06));
                expect_near(point_at(*part, part->smin), arc_point(sweep, start, end, station(0.06)), 1e-9);
                expect_near(point_at(*part, part->smax), arc_point(sweep, start, end, station(fraction)), 1e-9);
                ASSERT_EQ(QDB_GEO_GLN_SPLIT(*referring, *first, *second, station(fraction)), GeoStatus::ok);
                expect_near(point_at(*first, first->smax), arc_point(sweep, start, end, station(fraction)), 1e-9);
                expect_near(point_at(*second, second->smax), arc_point(sweep, start, end, station(0.9)), 1e-9);
            }
        }
    }
}

TEST(Trim, RefusesALineWithoutNurbsForm) {
    const LineHandle spans = testing::new_line();
    // A type without NURBS form, given a segment but no control points: having segments is not
    // enough for a line to be cut.
    spans->type = 3;
    spans->geo.resize(1);
    const LineHandle part = testing::new_line();
    EXPECT_EQ(QDB_GEO_GLN_TRIM(*spans, *part, 0.2, 0.4), GeoStatus::failed);
    EXPECT_EQ(part->type, line_type::undefined);
}

TEST(Trim, CutsASevenRowLineInAllItsRows) {
    std::vector<double> points;
    for (int i = 0; i < 5; ++i) {
        const double w = 1 + 0.25 * i;
        // Rows 0 to 2 are the coordinates, 3 to 5 the further values and 6 the weight. The weights
        // grow from 1 to 2, so that a row blended without regard to them would give other values.
        points.insert(points.end(), {double(i), double(i % 2), 0, 0.5 * i, 1, double(i * i), w});
    }
    const LineHandle line = testing::nurbs_line(points, 7, {0, 0, 0, 1, 2, 2, 2}, 3, nurbs_setup::keep_parameters);
    ASSERT_EQ(line->type, line_type::rational_nurbs_7);
    const LineHandle part = testing::new_line();
    // The range holds the inner knot at 1, so the part consists of two spans and both of its ends
    // are newly inserted.
    ASSERT_EQ(QDB_GEO_GLN_TRIM(*line, *part, 0.4, 1.7), GeoStatus::ok);
    expect_on(*part, *line);
    // The further rows follow the same blending as the coordinates: at the start, row 5 / w of the part is
    // what the whole curve gives for it.
    const LineHandle further = testing::nurbs_line(
        [&] {
            std::vector<double> v;
            for (int i = 0; i < 5; ++i) {
                // Moves rows 3 to 5 to the place of the coordinates, beside the same weight,
                // because point_at gives just a point: evaluating this line yields the further
                // rows of the whole curve.
                v.insert(v.end(), {points[7 * i + 3], points[7 * i + 4], points[7 * i + 5], points[7 * i + 6]});
            }
            return v;
        }(),
        4, {0, 0, 0, 1, 2, 2, 2}, 3, nurbs_setup::keep_parameters);
    const Vec3 expected = point_at(*further, 0.4);
    // The part starts with a full knot, so its first column is the curve's value at 0.4. The rows
    // are stored multiplied by the weight, hence the division by row 6.
    const double w = part->cpt_at(6, 0);
    expect_near({part->cpt_at(3, 0) / w, part->cpt_at(4, 0) / w, part->cpt_at(5, 0) / w}, expected, 1e-12);
}

TEST(Split, MeetsAtTheCutAndKeepsTheParameters) {
    const LineHandle cubic = testing::sample_cubic();
    // Set before the split to test that the normal and the orientation go over to the parts with
    // the geometry.
    cubic->tnorm = {0, 0, 1};
    cubic->orient = 15;
    const LineHandle first = testing::new_line();
    const LineHandle second = testing::new_line();
    ASSERT_EQ(QDB_GEO_GLN_SPLIT(*cubic, *first, *second, 5), GeoStatus::ok);
    // The cut parameter becomes a full knot in both parts. Six knots of degree 3 make 6 - 3 + 1 =
    // 4 control points, a single Bezier piece on either side.
    EXPECT_EQ(first->knot, (std::vector<double>{0, 0, 0, 5, 5, 5}));
    EXPECT_EQ(second->knot, (std::vector<double>{5, 5, 5, 10, 10, 10}));
    EXPECT_EQ(first->nseg, 4);
    EXPECT_EQ(second->nseg, 4);
    // Raising the knot at 5 halves between neighbours: x goes from 2, 5, 8 to 3.5, 6.5 and then to
    // 5, and y from 4, -3, 4 to 0.5, 0.5 and then to 0.5. That point closes the first part and
    // opens the second.
    expect_near(testing::control_point(*first, 3), {5, 0.5, 0}, 1e-12);
    expect_near(testing::control_point(*second, 0), {5, 0.5, 0}, 1e-12);
    expect_on(*first, *cubic);
    expect_on(*second, *cubic);
    EXPECT_EQ(second->tnorm, (Vec3{0, 0, 1}));
    EXPECT_EQ(second->orient, 15);
}

TEST(Split, CutsALineWithOpenKnotsIntoPartsOnItsDomain) {
    // The parts took the open knots beyond the domain: the first began off the curve with the domain 0 to 1,
    // the second ended off it at the point of station 7.
    const LineHandle open = open_cubic();
    const LineHandle first = testing::new_line();
    const LineHandle second = testing::new_line();
    ASSERT_EQ(QDB_GEO_GLN_SPLIT(*open, *first, *second, 3), GeoStatus::ok);
    // The knots 0 and 1 before the domain and 7 and 8 after it are dropped, and the ends of the
    // domain, 2 and 6, become full knots. The inner knots 4 and 5 stay single in the second part.
    EXPECT_EQ(first->knot, (std::vector<double>{2, 2, 2, 3, 3, 3}));
    EXPECT_EQ(second->knot, (std::vector<double>{3, 3, 3, 4, 5, 6, 6, 6}));
    EXPECT_EQ(first->smin, 2);
    EXPECT_EQ(second->smax, 6);
    expect_on(*first, *open);
    expect_on(*second, *open);

    const LineHandle part = testing::new_line();
    // 0.5 lies between smin and the start of the domain. The trim is drawn to 2, the first
    // parameter at which the curve is defined.
    ASSERT_EQ(QDB_GEO_GLN_TRIM(*open, *part, 0.5, 3.5), GeoStatus::ok);
    EXPECT_EQ(part->smin, 2);
    EXPECT_EQ(part->smax, 3.5);
    expect_on(*part, *open);
    // Both values lie between smin and smax but outside the domain from 2 to 6. A trim draws its
    // limits in, but a split has no part to give on one side and fails.
    for (const double outside : {1.0, 7.0}) {
        SCOPED_TRACE(outside);
        EXPECT_EQ(QDB_GEO_GLN_SPLIT(*open, *first, *second, outside), GeoStatus::failed);
    }
}

TEST(Split, RefusesACutAtAnEndAndLeavesTheParts) {
    const LineHandle cubic = testing::sample_cubic();
    // Starts as a filled line of five points, so that a refused split that clears or overwrites
    // its parts would be noticed.
    const LineHandle first = testing::sample_cubic();
    const LineHandle second = testing::new_line();
    // The cut lies within the domain, but so close to its start that the first part would be next
    // to nothing.
    EXPECT_EQ(QDB_GEO_GLN_SPLIT(*cubic, *first, *second, 0.00005), GeoStatus::failed);
    EXPECT_EQ(first->nseg, 5);
}

TEST(Split, RefusesACutOutsideTheGeometryAReferringLineFollows) {
    const LineHandle cubic = testing::sample_cubic();
    const LineHandle referring = testing::new_line();
    ASSERT_TRUE(QDB_GEO_GLN_CONNECT_REF(*referring, cubic));
    // The line now claims more than the cubic has to give, which ends at 10. The cuts at 10 and 50
    // lie within the line's own domain, so the limit that refuses them is the cubic's.
    referring->smax = 100;
    const LineHandle first = testing::new_line();
    const LineHandle second = testing::new_line();
    for (const double at : {10.0, 50.0}) {
        SCOPED_TRACE(at);
        EXPECT_EQ(QDB_GEO_GLN_SPLIT(*referring, *first, *second, at), GeoStatus::failed);
        EXPECT_EQ(first->type, line_type::undefined);
        EXPECT_TRUE(first->cpt.empty());
    }
    ASSERT_EQ(QDB_GEO_GLN_SPLIT(*referring, *first, *second, 5), GeoStatus::ok);
    expect_near(testing::control_point(*second, 0), {5, 0.5, 0}, 1e-12);
    // The parts were cut from a copy: the cubic has its five points still, with no knot inserted.
    EXPECT_EQ(cubic->nseg, 5);
}

TEST(Cutting, KeepsAReferringLineWithinItsOwnDomainAndRefusesOneAlongASecondaryAxis) {
    const LineHandle cubic = testing::sample_cubic();
    const LineHandle referring = testing::new_line();
    ASSERT_TRUE(QDB_GEO_GLN_CONNECT_REF(*referring, cubic));
    // The referring line covers a piece of the cubic from 2 to 8. The range 0 to 10 asked for
    // below would fit the cubic but is cut back to that piece.
    referring->smin = 2;
    referring->smax = 8;
    // Kept to show at the end that neither the cuts that succeed nor those refused change the
    // cubic.
    const std::vector<double> points = cubic->cpt;

    const LineHandle part = testing::new_line();
    ASSERT_EQ(QDB_GEO_GLN_TRIM(*referring, *part, 0, 10), GeoStatus::ok);
    EXPECT_DOUBLE_EQ(part->smin, 2);
    EXPECT_DOUBLE_EQ(part->smax, 8);
    expect_on(*part, *cubic);
    const LineHandle first = testing::new_line();
    const LineHandle second = testing::new_line();
    ASSERT_EQ(QDB_GEO_GLN_SPLIT(*referring, *first, *second, 5), GeoStatus::ok);
    EXPECT_DOUBLE_EQ(first->smin, 2);
    EXPECT_DOUBLE_EQ(second->smax, 8);
    expect_on(*first, *cubic);
    expect_on(*second, *cubic);

    // Offset from the cubic, the line has no NURBS form of the cubic's.
    ASSERT_GT(QDB_GEO_GLN_ADD_SECONDARY_AXIS(*cubic, SecondaryAxis{.id = 3, .dy = 1}), 0);
    referring->secondary = 3;
    EXPECT_EQ(QDB_GEO_GLN_TRIM(*referring, *part, 3, 7), GeoStatus::failed);
    EXPECT_EQ(QDB_GEO_GLN_SPLIT(*referring, *first, *second, 5), GeoStatus::failed);
    EXPECT_EQ(cubic->cpt, points);
}

// The cut at 0.5 leaves the first part the weights 1 to 1 and the second the span in which they
// run from 1 to -1, through 0 at 1.5. The first part can therefore be set up and the second
// cannot, which makes the whole split fail.
TEST(Split, FailsWhenAPartCannotBeSetUp) {
    // Weights 1, 1, -1: the second span's weight vanishes at its middle Gauss point.
    const LineHandle line = testing::nurbs_line({0, 0, 0, 1, 1, 0, 0, 1, 2, 0, 0, -1}, 4, {0, 1, 2}, 1,
                                                nurbs_setup::homogeneous | nurbs_setup::keep_parameters);
    ASSERT_EQ(line->nseg, 3);
    const LineHandle first = testing::new_line();
    const LineHandle second = testing::new_line();
    EXPECT_EQ(QDB_GEO_GLN_SPLIT(*line, *first, *second, 0.5), GeoStatus::failed);
    // The parts are set up one after the other, so after a failure the first may hold a usable
    // line. The status has to be tested, not the contents of the parts.
    EXPECT_FALSE(first->geo.empty());  // the first part is whole
    EXPECT_TRUE(second->geo.empty());
}

TEST(Split, CutsAtAFullKnotCloseToTheParameter) {
    // The parts of a split at 5 joined again: 5 is a knot of full multiplicity; a cut 5e-7 beyond it
    // inserts nothing and is made at the knot.
    const LineHandle cubic = testing::nurbs_line({0, 0, 0, 1, 2, 0, 3, 2, 0, 5, 0.5, 0, 6, -1, 0, 8, 1, 0, 10, 0, 0}, 3,
                                                 {0, 0, 0, 5, 5, 5, 10, 10, 10}, 3, nurbs_setup::keep_parameters);
    const LineHandle first = testing::new_line();
    const LineHandle second = testing::new_line();
    // Seven points and a knot at 5 that is already threefold: the cut takes the stored points
    // apart, four to either side with the joint in both.
    ASSERT_EQ(QDB_GEO_GLN_SPLIT(*cubic, *first, *second, 5 + 5e-7), GeoStatus::ok);
    EXPECT_EQ(first->nseg, 4);
    EXPECT_EQ(second->nseg, 4);
    // The joint is a control point taken over as stored, without any blending, so it is held to
    // 1e-15.
    expect_near(testing::control_point(*second, 0), {5, 0.5, 0}, 1e-15);
}

TEST(InsertKnot, KeepsTheCurveAndReportsALineWithoutNurbsData) {
    const LineHandle cubic = testing::sample_cubic();
    const LineHandle reference = testing::sample_cubic();
    // The last argument is the multiplicity the knot is to have, not the number of knots to add.
    // Two knots and two control points come in here, and the same call again below finds them
    // there and changes nothing.
    ASSERT_EQ(QDB_GEO_GLN_INSERTKNOT(*cubic, 2.5, 2), GeoStatus::ok);
    EXPECT_EQ(cubic->nseg, 7);
    EXPECT_EQ(cubic->knot, (std::vector<double>{0, 0, 0, 2.5, 2.5, 5, 10, 10, 10}));
    for (const double t : {0.5, 2.5, 4.0, 7.5}) {
        expect_near(point_at(*cubic, t), point_at(*reference, t), 1e-12);
    }
    ASSERT_EQ(QDB_GEO_GLN_INSERTKNOT(*cubic, 2.5, 2), GeoStatus::ok);
    EXPECT_EQ(cubic->nseg, 7);
    EXPECT_EQ(QDB_GEO_GLN_INSERTKNOT(*testing::new_line(), 1, 1), GeoStatus::failed);
}

TEST(InsertKnot, RefusesAKnotOutsideTheLineAndKeepsTheLine) {
    // Such a knot was inserted: the knots ran backwards or became NaN, and the answer was 0.
    const LineHandle reference = testing::sample_cubic();
    // Beside values before and after the domain there is NaN, which compares false with any limit:
    // a test for u < start or u > end alone would let it pass.
    for (const double u :
         {10.5, -1.0, 1e300, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(u);
        // A new line for each value, so that one wrong insertion does not spoil the comparison for
        // the values after it.
        const LineHandle cubic = testing::sample_cubic();
        EXPECT_EQ(QDB_GEO_GLN_INSERTKNOT(*cubic, u, 1), GeoStatus::failed);
        EXPECT_EQ(cubic->knot, reference->knot);
        EXPECT_EQ(cubic->cpt, reference->cpt);
        EXPECT_EQ(cubic->nseg, reference->nseg);
    }
    const LineHandle cubic = testing::sample_cubic();
    // The end of the domain belongs to it. The knot 10 is threefold there and one is asked for, so
    // the call succeeds without inserting.
    ASSERT_EQ(QDB_GEO_GLN_INSERTKNOT(*cubic, 10, 1), GeoStatus::ok) << "the end is a knot already";
    EXPECT_EQ(cubic->knot, reference->knot);
}

TEST(InsertKnot, FillsTheEndOfAnOpenDomainWhoseKnotRunsOnBeyondIt) {
    // Knots 0 1 2 3 4 5 6 6 7: the domain ends at 6, whose run goes on past the domain. The blending took the
    // span before the run, and the curve moved by up to 0.04 near its end; a trim or split there ended off it.
    const LineHandle reference = open_cubic();
    // The seventh knot ends the domain, and the eighth repeats it beyond the domain. The span to
    // blend in is 5 to 6, the last one with a length inside the domain.
    reference->knot = {0, 1, 2, 3, 4, 5, 6, 6, 7};
    const LineHandle cubic = open_cubic();
    cubic->knot = reference->knot;
    ASSERT_EQ(QDB_GEO_GLN_INSERTKNOT(*cubic, 6, 3), GeoStatus::ok);
    // Of the three knots asked for at 6 two are there, so one is added, and the outer knot 7 stays
    // in place behind them.
    EXPECT_EQ(cubic->knot, (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 6, 6, 7}));
    for (const double t : {4.0, 5.0, 5.5, 6.0}) {
        SCOPED_TRACE(t);
        expect_near(point_at(*cubic, t), point_at(*reference, t), 1e-12);
    }
    const LineHandle part = testing::new_line();
    // This cut lies within the last span, 5 to 6, and the trim works on the line with the doubled
    // end knot as it was given, not on the one already filled.
    ASSERT_EQ(QDB_GEO_GLN_TRIM(*reference, *part, 3, 5.5), GeoStatus::ok);
    expect_on(*part, *reference);
    expect_near(point_at(*part, 5.5), point_at(*reference, 5.5), 1e-12);
}

TEST(InsertKnot, RefusesAKnotBeyondTheDomainOfAnOpenLine) {
    // A knot at 1 or 7 was answered 0 with knots running backwards and the curve moved.
    const LineHandle reference = open_cubic();
    // Both values are knots of the line, but 1 lies before the domain and 7 after it. Being within
    // the knots is not enough for an insertion.
    for (const double u : {1.0, 7.0}) {
        SCOPED_TRACE(u);
        const LineHandle cubic = open_cubic();
        EXPECT_EQ(QDB_GEO_GLN_INSERTKNOT(*cubic, u, 3), GeoStatus::failed);
        EXPECT_EQ(cubic->knot, reference->knot);
        EXPECT_EQ(cubic->cpt, reference->cpt);
    }
    const LineHandle cubic = open_cubic();
    // The start of the domain is allowed. Two knots are added to make 2 threefold, and the outer
    // knots 0 and 1 stay: the insertion fills a knot but does not cut the line there, as a trim
    // does.
    ASSERT_EQ(QDB_GEO_GLN_INSERTKNOT(*cubic, 2, 3), GeoStatus::ok);
    EXPECT_EQ(cubic->knot, (std::vector<double>{0, 1, 2, 2, 2, 3, 4, 5, 6, 7, 8}));
    // Includes both ends of the domain, 2 and 6, so that a shift at the filled knot or at the far
    // end would show.
    for (const double t : {2.0, 2.5, 4.0, 6.0}) {
        expect_near(point_at(*cubic, t), point_at(*reference, t), 1e-12);
    }
}

}  // namespace
}  // namespace qvx::geo
