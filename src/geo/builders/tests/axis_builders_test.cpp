/*
 * Builds axes as database records, checks stored axes, and compares the records, the returned
 * status and sometimes the fetched line with values worked out by hand. A builder test fills an
 * array of reals at named offsets, passes it to the builder in single or double precision, and
 * reads the records back from the work database. The tests of the check mostly store hand-made
 * records first and look at what the check leaves behind. Everything happens under one shared key,
 * so loops that build afresh clear it first; without that the new records would mix with the old
 * ones.
 */
#include "qvx/geo/builders/axis_builders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "qvx/geo/evaluation/line_coordinate_systems.h"
#include "qvx/geo/storage/line_item.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/geo/storage/record_layouts.h"
#include "qvx/geo/storage/release.h"
#include "qvx/q/databases.h"
#include "qvx/q/record_view.h"
#include "qvx/q/testkit/faults.h"
#include "qvx/q/testkit/fresh_process.h"

extern "C" {
// The exported forms take their arguments by address and hand the status back through the last
// pointer. The tests reach them with a leading `::`; unqualified calls with plain values pick the
// overloads that return the status instead.
void QDB_GEO_GAXB8(const int* slot, const int* kwh, const int* kwl, const int* options, double* input,
                   const int* default_axis_code, int* status);
void QDB_GEO_GAXB_CHECK(const int* slot, const int* kwh, const int* kwl, const int* options, int* status);
}

namespace qvx::geo {
namespace {

using std::numbers::pi;

// A structural line refers to this axis by the negated low part: the tests store `-axis_key.low`
// as the first word of such a line's record.
constexpr q::Key axis_key{3, 1000001};
// Compared with the raw word of a closed gap's radius. Read as a float the same bits are about
// 1.4e-19, which a comparison with a tolerance could not tell from zero.
constexpr q::Word blank = 0x20202020;

// Input and output in one: the builders write the centre they find and the end station they work
// out back into the array. Both precisions use the same offsets, so a double input can be copied
// element by element into a float one.
template <class Real>
using Reals = std::array<Real, axis_input::reals>;

/// The input of an arc about the origin in the xy plane from (1, 0, 0) towards `end`.
Reals<double> arc_input(Vec3 end, Vec3 normal = {0, 0, 1}) {
    // Zeroing the array puts the centre at the origin and leaves the third point and the stations
    // at zero. Setting x of the start alone then gives radius 1. The end need not lie on the
    // circle, as its direction from the centre decides where an arc about the centre stops: (0, 2,
    // 0) ends it at (0, 1, 0).
    Reals<double> input{};
    input[axis_input::start] = 1;
    store3(end, input.data() + axis_input::end);
    store3(normal, input.data() + axis_input::normal);
    return input;
}

Reals<float> straight_input(Vec3f start, Vec3f end) {
    // The normal stays null, which leaves the choice of it to the default axis code passed to the
    // builder.
    Reals<float> input{};
    store3(start, input.data() + axis_input::start);
    store3(end, input.data() + axis_input::end);
    return input;
}

// The helpers are static and go through `q::databases()` on each call. googletest constructs a
// fixture anew for each test, and so `process_` as well, which is why no test relies on records
// left by another.
class AxisBuilders : public testing::Test {
  protected:
    static q::Database& work() { return q::databases().work(); }
    static std::vector<q::Record> stored() { return work().records(axis_key); }
    // Replaces the whole list under the key; the tests clear the axis with `put({})`.
    static void put(const std::vector<q::Record>& records) { work().replace(axis_key, records); }

    // Double precision on slot 0. Code 3 gives the normal (0, 0, 1) where the input leaves the
    // normal null, and `input` may come back changed.
    static int build(int options, Reals<double>& input, int default_code = 3) {
        return QDB_GEO_GAXB8(0, axis_key.high, axis_key.low, options, input, default_code);
    }
    static std::vector<LineSegment> double_segments() {
        std::vector<LineSegment> segments;
        for (const q::Record& record : stored()) {
            // The first word holds the kind. The filter drops the head (9), foreign records such
            // as 107 and 110, and single precision segments. Kinds like 182 to 184 would pass it
            // and be read as a `LineSegment` too, so it does not suit axes that hold those.
            if (q::RecordView(record).word(0) > 180) {
                segments.push_back(records::layout_of<LineSegment>(record));
            }
        }
        return segments;
    }
    // Relies on the head being the first record. With nothing stored, `at` throws and the test
    // fails instead of reading past the end.
    static AxisHeadRecord head() { return records::layout_of<AxisHeadRecord>(stored().at(0)); }

  private:
    q::testkit::FreshProcess process_;
};

// The tolerance is absolute and applies to one component at a time. The default suits doubles of
// the order of 1; values that went through single precision need about 1e-6 unless they are exact
// there, like 0 and 1.
void expect_near(const Vec3& actual, const Vec3& expected, double tolerance = 1e-12) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(AxisBuilders, WritesAStraightWithItsHeadAndBox) {
    // A 3-4-5 triangle, so the length is 5 and the tangent (3/5, 4/5) at both ends. A radius of 0
    // marks the segment as straight.
    Reals<float> input = straight_input({0, 0, 0}, {3, 4, 0});
    ASSERT_EQ(QDB_GEO_GAXB(0, axis_key.high, axis_key.low, axis_build::straight, input, 3), axis_build::done);
    const std::vector<q::Record> records = stored();
    ASSERT_EQ(records.size(), 2u);
    ASSERT_EQ(records[1].size(), 23u);
    const auto segment = records::layout_of<records::SegmentRecord>(records[1]);
    EXPECT_EQ(segment.kind, axis_segment::single_arc);
    EXPECT_EQ(segment.radius, 0);
    EXPECT_FLOAT_EQ(segment.du, 5);
    EXPECT_EQ(segment.s0, 0);
    EXPECT_FLOAT_EQ(segment.s1, 5);
    for (const float* tangent : {segment.t0, segment.t1}) {
        EXPECT_FLOAT_EQ(tangent[0], 0.6f);
        EXPECT_FLOAT_EQ(tangent[1], 0.8f);
    }
    const AxisHeadRecord header = head();
    EXPECT_EQ(header.kind, 9);
    // The middle of (0, 0, 0) and (3, 4, 0) is (1.5, 2, 0), and half the extent is the same. The
    // box of a straight fits exactly, unlike that of an arc, which is enlarged.
    EXPECT_EQ(load3(header.box_centre), (Vec3f{1.5f, 2, 0}));
    EXPECT_EQ(load3(header.box_half_size), (Vec3f{1.5f, 2, 0}));
    EXPECT_EQ(load3(header.normal), (Vec3f{0, 0, 1}));
}

TEST_F(AxisBuilders, WritesNothingForDegenerateInput) {
    Reals<float> point = straight_input({1, 2, 3}, {1, 2, 3});
    EXPECT_EQ(QDB_GEO_GAXB(0, axis_key.high, axis_key.low, axis_build::straight, point, 3),
              axis_build::degenerate_input);
    Reals<double> on_axis = arc_input({0, 2, 0});
    on_axis[axis_input::start] = 0;  // the start lies on the axis through the centre
    EXPECT_EQ(build(axis_build::arc_about_centre, on_axis), axis_build::degenerate_input);
    // The end lies on the axis through the centre, so it gives no direction in the plane of the
    // circle. The radius is still 1, hence a different answer from the case before, where the
    // start itself gives no radius.
    Reals<double> end_on_axis = arc_input({0, 0, 5});
    EXPECT_EQ(build(axis_build::arc_about_centre, end_on_axis), axis_build::degenerate_arc);
    // Start (1, 0, 0), third point (2, 0, 0) and end (3, 0, 0) lie on one line, so no circle
    // passes through them.
    Reals<double> collinear = arc_input({3, 0, 0});
    store3(Vec3{2, 0, 0}, collinear.data() + axis_input::through);
    EXPECT_EQ(build(axis_build::arc_through_points, collinear), axis_build::degenerate_arc);
    // Asked once after four refusals: none of them may leave even a head behind.
    EXPECT_TRUE(stored().empty());
}

TEST_F(AxisBuilders, TurnsAnArcEitherWay) {
    Reals<double> input = arc_input({0, 2, 0});
    ASSERT_EQ(build(axis_build::arc_about_centre, input), axis_build::done);
    std::vector<LineSegment> segments = double_segments();
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].type, axis_segment::double_arc);
    EXPECT_EQ(segments[0].radius, 1);
    EXPECT_EQ(segments[0].k0, 1);
    EXPECT_NEAR(segments[0].du, pi / 2, 1e-12);
    expect_near(segments[0].p1, {0, 1, 0});
    expect_near(segments[0].t0, {0, 1, 0});
    expect_near(segments[0].t1, {-1, 0, 0});
    // Box of the arc and the given end, enlarged by 20 percent.
    EXPECT_FLOAT_EQ(head().box_centre[0], 0.5f);
    // In y the box runs from 0 to the given end at 2, which lies beyond the arc: centre 1, half
    // size 1 * 1.2 = 1.2. In x it runs from 0 to 1: centre 0.5, half size 0.5 * 1.2 = 0.6.
    EXPECT_FLOAT_EQ(head().box_centre[1], 1);
    EXPECT_FLOAT_EQ(head().box_half_size[0], 0.6f);
    EXPECT_FLOAT_EQ(head().box_half_size[1], 1.2f);

    put({});
    ASSERT_EQ(build(axis_build::arc_about_centre | axis_build::clockwise, input), axis_build::done);
    segments = double_segments();
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].radius, -1);
    EXPECT_EQ(segments[0].k1, -1);
    // Going clockwise from (1, 0, 0) to (0, 1, 0) takes the long way of 270 degrees. The length
    // stays positive, and the direction shows in the sign of the radius, of `k1` and of the start
    // tangent.
    EXPECT_NEAR(segments[0].du, 3 * pi / 2, 1e-12);
    expect_near(segments[0].t0, {0, -1, 0});
    expect_near(segments[0].p1, {0, 1, 0});
}

TEST_F(AxisBuilders, TheHeadsBoxHoldsTheWholeArc) {
    // `sweep` is the size of the turn in radians, positive either way; the clockwise bit in
    // `options` gives it its direction.
    struct Case {
        const char* what;
        double start_angle;
        double sweep;
        double end_distance;  // of the given end point from the centre
        int options;
    };
    // With the given end inside the circle the box has to come from the arc itself, and its
    // extremes need not be at its ends. From 0.3 over 2.5 the arc stops at 2.8 and passes the top
    // at pi / 2, where y is 1, while y at the ends is only about 0.30 and 0.33.
    const Case cases[] = {
        {"towards a point inside the circle", 0.3, 2.5, 0.2, axis_build::arc_about_centre},
        {"towards a point far outside", 1.0, 4.0, 3.0, axis_build::arc_about_centre},
        {"clockwise towards a point inside", 2.0, 1.5, 0.3, axis_build::arc_about_centre | axis_build::clockwise},
        {"nearly a whole turn from 45 degrees", pi / 4, 2 * pi - 0.01, 1.0, axis_build::arc_about_centre},
        {"nearly a whole turn through three points", pi / 4, 2 * pi - 0.01, 1.0, axis_build::arc_through_points},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool clockwise = (c.options & axis_build::clockwise) != 0;
        // `turn` is measured from the start along the arc, so the same call gives the start (0),
        // the end (`sweep`) and the points between for both directions.
        const auto on_circle = [&](double turn, double distance = 1) {
            const double angle = c.start_angle + (clockwise ? -turn : turn);
            return Vec3{distance * std::cos(angle), distance * std::sin(angle), 0};
        };
        Reals<double> input = arc_input(on_circle(c.sweep, c.end_distance));
        store3(on_circle(0), input.data() + axis_input::start);
        // For an arc through three points the third one decides which of the two arcs between the
        // ends is meant. A third of the way along the sweep it selects the nearly whole turn, not
        // the remaining 0.01 radians.
        store3(on_circle(c.sweep / 3), input.data() + axis_input::through);
        put({});
        ASSERT_EQ(build(c.options, input), axis_build::done);
        const AxisHeadRecord box = head();
        // Tries 361 points, both ends included. Only x and y are compared because the arc lies in
        // the plane z = 0.
        for (int step = 0; step <= 360; ++step) {
            const Vec3 point = on_circle(c.sweep * step / 360);
            for (int axis = 0; axis < 2; ++axis) {
                // The box is stored in single precision, and the 1e-6 allows for its rounding.
                EXPECT_LE(std::abs(point[axis] - box.box_centre[axis]), box.box_half_size[axis] + 1e-6)
                    << "at " << step << " of 360, axis " << axis;
            }
        }
    }
}

TEST_F(AxisBuilders, CutsArcsIntoPiecesOfAtMostSixtyDegrees) {
    struct Case {
        // The counts agree with floor(degrees / 60) + 1, so an exact multiple of 60 gets one piece
        // more than it strictly needs: 60 gives two of 30 degrees, 180 gives four of 45, and 270
        // gives 4 + 1 = five of 54.
        double degrees;
        int pieces;
    };
    for (const Case& row : {Case{90, 2}, Case{180, 4}, Case{60, 2}, Case{0, 7}, Case{270, 5}}) {
        SCOPED_TRACE(row.degrees);
        put({});
        const double angle = row.degrees * pi / 180;
        Reals<double> input = arc_input({2 * std::cos(angle), 2 * std::sin(angle), 0});
        ASSERT_EQ(build(axis_build::arc_about_centre | axis_build::pieces, input), axis_build::done);
        const std::vector<LineSegment> segments = double_segments();
        ASSERT_EQ(static_cast<int>(segments.size()), row.pieces);
        // At 0 degrees the end lies in the direction of the start. That is built as a whole turn
        // and not as an empty arc, so it gives 360 / 60 + 1 = 7 pieces.
        const double turn = row.degrees == 0 ? 2 * pi : angle;
        for (std::size_t index = 0; index < segments.size(); ++index) {
            // The radius is 1, so this angle is also the length from the start and serves as the
            // expected station as well. For 90 degrees the two pieces end at pi / 4 and pi / 2.
            const double end_angle = turn * static_cast<double>(index + 1) / row.pieces;
            expect_near(segments[index].p1, {std::cos(end_angle), std::sin(end_angle), 0}, 1e-12);
            expect_near(segments[index].t1, {-std::sin(end_angle), std::cos(end_angle), 0}, 1e-12);
            EXPECT_NEAR(segments[index].s1, end_angle, 1e-12);
            EXPECT_NEAR(segments[index].du, turn / row.pieces, 1e-12);
            if (index > 0) {
                // Compared exactly, not within a tolerance: a piece has to begin with the very
                // point and station at which the one before it ended.
                EXPECT_EQ(segments[index].p0, segments[index - 1].p1);
                EXPECT_EQ(segments[index].s0, segments[index - 1].s1);
            }
        }
    }
}

TEST_F(AxisBuilders, WritesAFullCircleAsAWholeTurnFromItsPoint) {
    Reals<double> input = arc_input({0, 0, 0});
    // Replaces the x of 1 set by `arc_input`, so the start is (2, 0, 0) and the radius 2. The end
    // stays at the origin, and the circle closes at its own start.
    input[axis_input::start] = 2;
    ASSERT_EQ(build(axis_build::full_circle, input), axis_build::done);
    const std::vector<LineSegment> segments = double_segments();
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].type, axis_segment::double_arc);
    EXPECT_EQ(segments[0].radius, 2);
    EXPECT_NEAR(segments[0].du, 4 * pi, 1e-12);
    expect_near(segments[0].p0, {2, 0, 0});
    expect_near(segments[0].p1, {2, 0, 0});
    expect_near(segments[0].t1, {0, 1, 0});
    // The circle is 4 wide; half of that enlarged by 20 percent is 2 * 1.2 = 2.4.
    EXPECT_FLOAT_EQ(head().box_half_size[0], 0.6f * 4);

    // Start and centre coincide at the origin, which leaves no radius.
    Reals<float> zero_radius{};
    EXPECT_EQ(QDB_GEO_GAXB(0, axis_key.high, axis_key.low, axis_build::full_circle, zero_radius, 3),
              axis_build::degenerate_input);
}

TEST_F(AxisBuilders, FindsTheCentreOfAThreePointArc) {
    // A half circle of radius sqrt 2 about (5, 2, 0) from -45 through 45 to 135 degrees.
    Reals<double> input{};
    // Start and end are opposite each other, so the centre is their midpoint ((6 + 4) / 2, (1 + 3)
    // / 2) = (5, 2). From there to the start is (1, -1), of length sqrt 2, and the half turn is
    // sqrt 2 * pi long.
    store3(Vec3{6, 1, 0}, input.data() + axis_input::start);
    store3(Vec3{4, 3, 0}, input.data() + axis_input::end);
    store3(Vec3{6, 3, 0}, input.data() + axis_input::through);
    ASSERT_EQ(build(axis_build::arc_through_points, input), axis_build::done);
    // The centre is an output here: the builder stores what it found in the caller's array, and
    // the head's origin holds the same point in single precision.
    expect_near(load3(input.data() + axis_input::centre), {5, 2, 0}, 1e-12);
    EXPECT_EQ(load3(head().origin), (Vec3f{5, 2, 0}));
    const std::vector<LineSegment> segments = double_segments();
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_NEAR(segments[0].radius, std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(segments[0].du, std::sqrt(2.0) * pi, 1e-12);
    expect_near(segments[0].p1, {4, 3, 0}, 1e-12);
}

TEST_F(AxisBuilders, LaysASmallThreePointArcInThePlaneOfItsPoints) {
    // The normal of the points' plane, a product of two chords, was taken for one too short below a radius of
    // about 1e-4, and that of the default axis code used: the half circle through (r, 0, 0), (0, 0, r) and
    // (-r, 0, 0) about (5, 2, 0) was laid in a horizontal plane, away from its third point.
    const Vec3 centre{5, 2, 0};
    for (const double radius : {1e-5, 1e-6}) {
        SCOPED_TRACE(radius);
        // Clears the axis of the previous radius, so that `head()` and the segment count belong to
        // this one.
        put({});
        Reals<double> input{};
        store3(centre + Vec3{radius, 0, 0}, input.data() + axis_input::start);
        store3(centre + Vec3{-radius, 0, 0}, input.data() + axis_input::end);
        store3(centre + Vec3{0, 0, radius}, input.data() + axis_input::through);
        ASSERT_EQ(build(axis_build::arc_through_points, input), axis_build::done);
        // The start direction (1, 0, 0) crossed with the third point's direction (0, 0, 1) is (0,
        // -1, 0). The chords' product is tiny, 2 * radius^2 or 2e-12 for a radius of 1e-6, yet it
        // still gives the plane. The default code 3 would give (0, 0, 1).
        expect_near(convert<double>(load3(head().normal)), {0, -1, 0}, 1e-6);
        const std::vector<LineSegment> segments = double_segments();
        ASSERT_EQ(segments.size(), 1u);
        // The tolerance scales with the radius. A fixed one would be loose against a length of
        // about 3e-6.
        EXPECT_NEAR(segments[0].du, pi * radius, 1e-9 * radius);
        expect_near(segments[0].t0, {0, 0, 1}, 1e-9);  // from the start up towards the third point
    }
}

TEST_F(AxisBuilders, TakesAGivenNormalOfAnyLengthByItsDirection) {
    // The normal was divided by its length, whose square overflowed for a long one, and came out null.
    for (const Vec3& normal : {Vec3{0, 0, 1e200}, Vec3{1e-300, 0, 1e300}}) {
        // The square of 1e200 would be 1e400, beyond the largest double of about 1.8e308. In the
        // second normal the 1e-300 vanishes beside 1e300, so both come out as (0, 0, 1).
        SCOPED_TRACE(normal.z);
        put({});
        Reals<double> input = arc_input({0, 2, 0}, normal);
        ASSERT_EQ(build(axis_build::arc_about_centre, input), axis_build::done);
        expect_near(convert<double>(load3(head().normal)), {0, 0, 1});
        const std::vector<LineSegment> segments = double_segments();
        ASSERT_EQ(segments.size(), 1u);
        EXPECT_NEAR(segments[0].du, pi / 2, 1e-12);
        expect_near(segments[0].t0, {0, 1, 0});
    }
    put({});
    Reals<float> input = straight_input({0, 0, 0}, {1, 1, 1});
    // The same in single precision, where the largest number is about 3.4e38 and the length 5e20
    // squares to 2.5e41. Scaled to length 1 it is (-0.6, 0, 0.8). It is not perpendicular to the
    // straight along (1, 1, 1), and it is stored in its own direction all the same.
    store3(Vec3f{-3e20f, 0, 4e20f}, input.data() + axis_input::normal);
    ASSERT_EQ(QDB_GEO_GAXB(0, axis_key.high, axis_key.low, axis_build::straight, input, 3), axis_build::done);
    const Vec3f stored = load3(head().normal);
    EXPECT_NEAR(stored.x, -0.6f, 1e-7f);
    EXPECT_NEAR(stored.z, 0.8f, 1e-7f);
}

TEST_F(AxisBuilders, TakesTheNormalOfTheDefaultAxisCode) {
    struct Case {
        int code;
        Vec3f normal;
    };
    // The size of the code picks x, y or z and its sign the direction: 2 gives +y and -1 gives -x.
    // Codes that name no axis, such as 0 and 7, fall back to -z.
    for (const Case& row : {Case{2, {0, 1, 0}}, Case{-1, {-1, 0, 0}}, Case{0, {0, 0, -1}}, Case{7, {0, 0, -1}}}) {
        SCOPED_TRACE(row.code);
        put({});
        Reals<float> input = straight_input({0, 0, 0}, {1, 1, 1});
        ASSERT_EQ(QDB_GEO_GAXB(0, axis_key.high, axis_key.low, axis_build::straight, input, row.code),
                  axis_build::done);
        EXPECT_EQ(load3(head().normal), row.normal);
    }
}

TEST_F(AxisBuilders, TakesGivenStationsAndAppendsWithoutAHead) {
    Reals<double> input = arc_input({0, 2, 0});
    input[axis_input::start_station] = 10;
    // An end of 0 behind a start of 10 is not kept: the builder works it out as start plus length,
    // 10 + pi / 2, and writes it back. An end of 0 ahead of its start, like -1e30 to 0 in the next
    // test, stands as given.
    input[axis_input::end_station] = 0;
    ASSERT_EQ(build(axis_build::arc_about_centre | axis_build::given_stations, input), axis_build::done);
    EXPECT_NEAR(input[axis_input::end_station], 10 + pi / 2, 1e-12);
    // Both stations are set afresh because the first build overwrote the end. The range of 10 does
    // not match the arc's length of pi / 2, and it is kept and shared out over the two pieces: 20
    // to 25 and 25 to 30.
    input[axis_input::start_station] = 20;
    input[axis_input::end_station] = 30;
    ASSERT_EQ(
        build(axis_build::arc_about_centre | axis_build::given_stations | axis_build::no_head | axis_build::pieces,
              input),
        axis_build::done);
    EXPECT_EQ(input[axis_input::end_station], 30);
    EXPECT_EQ(stored().size(), 4u);  // one head, then one segment and two pieces
    const std::vector<LineSegment> segments = double_segments();
    // The first segment belongs to the earlier build. Appending leaves it in front and unchanged.
    EXPECT_EQ(segments[0].s0, 10);
    EXPECT_EQ(segments[1].s0, 20);
    EXPECT_EQ(segments[1].s1, 25);
    EXPECT_EQ(segments[2].s1, 30);
}

TEST_F(AxisBuilders, EndsTheLastPieceOfADividedArcAtTheEndOfItsStations) {
    // Stations summed piece by piece drift off the end: in single precision 3 to 3 + 1e-6 ended at
    // 3.0000017, and -1e30 to 0 at +5.7e22, its last piece running backwards. Pieces narrower than an ulp of
    // their stations may have none of their own, but none runs back.
    struct Case {
        double start;
        double end;
    };
    for (const Case& row : {Case{0.1, 0.7}, Case{-0.7, -0.1}, Case{3, 3 + 1e-6}, Case{-1e30, 0}, Case{1e6, 1e6 + 7}}) {
        for (const bool single : {true, false}) {
            // The direction of turn should make no difference to the stations, so both go through
            // the same assertions.
            for (const int turn : {0, axis_build::clockwise}) {
                SCOPED_TRACE(testing::Message() << row.start << " to " << row.end << (single ? " single" : " double")
                                                << (turn ? " clockwise" : ""));
                put({});
                const int options =
                    axis_build::arc_about_centre | axis_build::pieces | axis_build::given_stations | turn;
                // The end is placed so that the arc turns 5 radians either way; the clockwise case
                // mirrors the point below the x axis. That is about 286.5 degrees, hence
                // floor(286.5 / 60) + 1 = 5 pieces.
                Reals<double> input = arc_input({std::cos(5.0), std::sin(turn ? -5.0 : 5.0), 0});
                input[axis_input::start_station] = row.start;
                input[axis_input::end_station] = row.end;
                std::vector<double> starts;
                std::vector<double> ends;
                if (single) {
                    Reals<float> narrow;
                    // Fills the whole array, so the stations are rounded to single precision
                    // before the builder sees them.
                    std::ranges::copy(input, narrow.begin());
                    ASSERT_EQ(QDB_GEO_GAXB(0, axis_key.high, axis_key.low, options, narrow, 3), axis_build::done);
                    const std::vector<q::Record> records = stored();
                    // Starts at 1 to skip the head. `double_segments` cannot serve here, as it
                    // leaves single precision segments out.
                    for (std::size_t index = 1; index < records.size(); ++index) {
                        const auto segment = records::layout_of<records::SegmentRecord>(records[index]);
                        starts.push_back(segment.s0);
                        ends.push_back(segment.s1);
                    }
                    // The expected value is narrowed as well: 0.1 as a float, widened again for
                    // the vector, differs from the double 0.1.
                    EXPECT_EQ(starts.front(), static_cast<float>(row.start));
                    EXPECT_EQ(ends.back(), static_cast<float>(row.end));
                } else {
                    ASSERT_EQ(build(options, input), axis_build::done);
                    for (const LineSegment& segment : double_segments()) {
                        starts.push_back(segment.s0);
                        ends.push_back(segment.s1);
                    }
                    EXPECT_EQ(starts.front(), row.start);
                    EXPECT_EQ(ends.back(), row.end);
                }
                ASSERT_EQ(starts.size(), 5u);
                for (std::size_t index = 0; index < starts.size(); ++index) {
                    // Equality has to be allowed. As floats, 3 and 3 + 1e-6 lie four steps apart,
                    // so at least one of the five pieces starts and ends at the same station.
                    EXPECT_LE(starts[index], ends[index]);
                    if (index > 0) {
                        EXPECT_EQ(starts[index], ends[index - 1]);
                    }
                }
            }
        }
    }
}

TEST_F(AxisBuilders, RefusesStationsWhoseRangeOverflows) {
    // Such an axis was written with success, and no station between its ends could be evaluated.
    for (const int pieces : {0, axis_build::pieces}) {
        SCOPED_TRACE(pieces);
        put({});
        const int options = axis_build::arc_about_centre | axis_build::given_stations | pieces;
        Reals<double> input = arc_input({0, 2, 0});
        // Both ends fit a double, but their distance of 2e308 does not, as the largest is about
        // 1.8e308.
        input[axis_input::start_station] = -1e308;
        input[axis_input::end_station] = 1e308;
        EXPECT_EQ(build(options, input), axis_build::degenerate_input);
        Reals<float> narrow;
        std::ranges::copy(input, narrow.begin());
        // Single precision needs limits of its own: 3e38 fits a float, and the distance of 6e38
        // does not.
        narrow[axis_input::start_station] = -3e38F;
        narrow[axis_input::end_station] = 3e38F;
        EXPECT_EQ(QDB_GEO_GAXB(0, axis_key.high, axis_key.low, options, narrow, 3), axis_build::degenerate_input);
        // Neither precision may leave a head or a piece behind, whether the arc is divided or not.
        EXPECT_TRUE(stored().empty());
    }
}

TEST_F(AxisBuilders, ReportsAFailedWriteAndKeepsTheRecords) {
    // A record already under the key shows whether a failed build leaves earlier content as it
    // was.
    put({q::Record{107, 1, 2}});
    Reals<double> input = arc_input({0, 2, 0});
    {
        // The braces limit the faults to the one build, so that the comparison below reads the
        // records without them.
        q::testkit::InjectedFaults faults(work(), {.writes_before_failure = 0});
        EXPECT_EQ(build(axis_build::arc_about_centre, input), axis_build::failed);
    }
    EXPECT_EQ(stored(), std::vector<q::Record>{(q::Record{107, 1, 2})});
    // No faults are injected at this point, so the failure comes from the call's own arguments.
    EXPECT_EQ(QDB_GEO_GAXB8(42, 3, 1, axis_build::arc_about_centre, input, 3), axis_build::failed);

    // The head written, the arc's segment refused: the head is taken back with it.
    {
        q::testkit::InjectedFaults faults(work(), {.writes_before_failure = 1});
        EXPECT_EQ(build(axis_build::arc_about_centre, input), axis_build::failed);
    }
    EXPECT_EQ(stored(), std::vector<q::Record>{(q::Record{107, 1, 2})});
}

TEST_F(AxisBuilders, AppendsSegmentsInTimeLinearInTheirNumber) {
    // Each append read the axis's records and wrote them all back with the new one: an axis built a straight at a
    // time took time growing with the square of its segments, 47 s for 10,000 where 1,000 took 0.42 s.
    const auto seconds_for = [&](int count) {
        // Clearing the axis comes before the clock starts and is not part of the measured time.
        work().erase(axis_key);
        const auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < count; ++k) {
            Reals<double> input{};
            store3(Vec3{static_cast<double>(k), 0, 0}, input.data() + axis_input::start);
            store3(Vec3{k + 1.0, 0, 0}, input.data() + axis_input::end);
            // The first straight writes the head, and the others append behind it.
            const int options = k == 0 ? 0 : axis_build::no_head;
            // `EXPECT_EQ` and not `ASSERT_EQ`: the latter returns without a value, which does not
            // compile in a lambda that returns a double.
            EXPECT_EQ(build(options, input), axis_build::done);
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // The least of three runs each, so that a pause of the machine does not count.
    const auto least_seconds_for = [&](int count) {
        return std::min({seconds_for(count), seconds_for(count), seconds_for(count)});
    };
    const double few = least_seconds_for(300);
    // Measured last, so the axis of 3000 segments is still stored for the count below. The bound
    // of 35 lies between a factor of 10 for linear and 100 for quadratic growth, which leaves a
    // good threefold for noise.
    const double many = least_seconds_for(3000);
    EXPECT_EQ(double_segments().size(), 3000u);
    // Ten times the segments: ten times the time, where it was a hundred.
    EXPECT_LT(many, 35 * few);
}

TEST_F(AxisBuilders, ARebuiltAxisIsFetchedWithItsNewGeometry) {
    Reals<double> quarter = arc_input({0, 2, 0});
    ASSERT_EQ(build(axis_build::arc_about_centre, quarter), axis_build::done);
    // This fetch has to come before the rebuild: it gives the line a chance to be kept, and the
    // next fetch must not return that one.
    const LineHandle before = QDB_GEO_GET_GLN(0, axis_key.high, axis_key.low);
    ASSERT_TRUE(before);
    expect_near(before->geo.back().p1, {0, 1, 0});
    put({});
    // The direction (-1, 1, 0) is 135 degrees, so the arc ends at (-sqrt 0.5, sqrt 0.5, 0), which
    // the quarter circle does not reach.
    Reals<double> half_way = arc_input({-1, 1, 0});
    ASSERT_EQ(build(axis_build::arc_about_centre, half_way), axis_build::done);
    const LineHandle rebuilt = QDB_GEO_GET_GLN(0, axis_key.high, axis_key.low);
    ASSERT_TRUE(rebuilt);
    expect_near(rebuilt->geo.back().p1, {-std::sqrt(0.5), std::sqrt(0.5), 0});
    // Appending has to renew the fetched line just as a rebuild does. The call adds one segment to
    // the one already stored.
    Reals<double> appended = arc_input({0, -3, 0});
    ASSERT_EQ(build(axis_build::arc_about_centre | axis_build::no_head, appended), axis_build::done);
    const LineHandle longer = QDB_GEO_GET_GLN(0, axis_key.high, axis_key.low);
    ASSERT_TRUE(longer);
    EXPECT_EQ(longer->geo.size(), 2u);
}

TEST_F(AxisBuilders, ALineKeptOnARebuiltAxisIsFetchedAlongItsNewGeometry) {
    // Structural line 1 refers to the axis; a second line refers to the first. Both were kept in the slot's
    // table with the axis they were read with, and went on along the quarter circle after the rebuild.
    work().replace({31, 1}, std::vector<q::Record>{q::Record{-axis_key.low, 0}});
    work().replace({31, 2}, std::vector<q::Record>{q::Record{-1, 0}});
    Reals<double> quarter = arc_input({0, 2, 0});
    ASSERT_EQ(build(axis_build::arc_about_centre, quarter), axis_build::done);
    for (const int number : {1, 2}) {
        const LineHandle kept = QDB_GEO_GET_GLN(0, 31, number);
        ASSERT_TRUE(kept);
        // The circle is found at the end of the chain of references, whose `geo` holds the axis's
        // segments.
        expect_near(chain_end(*kept).geo.back().p1, {0, 1, 0});
    }
    put({});
    // The normal (0, 1, 0) lays the new arc in the xz plane, with a length of pi where the quarter
    // circle had pi / 2. At station pi the two geometries cannot be confused.
    Reals<double> half = arc_input({-1, 0, 0}, {0, 1, 0});
    ASSERT_EQ(build(axis_build::arc_about_centre, half), axis_build::done);
    for (const int number : {1, 2}) {
        SCOPED_TRACE(number);
        const LineHandle fetched = QDB_GEO_GET_GLN(0, 31, number);
        ASSERT_TRUE(fetched);
        Vec3 end;
        // Statuses below 128 are accepted. The radius is 1, so station pi is the end of the half
        // circle at (-1, 0, 0).
        ASSERT_LT(QDB_GEO_EVAL_GLN(fetched.get(), Options{}, pi, end), 128);
        expect_near(end, {-1, 0, 0}, 1e-9);
    }
}

TEST_F(AxisBuilders, ALineKeptOnAnAxisReleasedAloneIsFetchedAlongTheAxisRebuilt) {
    // Line 1 keeps the axis it was read with after the axis alone left the table, and so after the axis was
    // read again: the rebuild found no kept line that held the table's axis and released none.
    work().replace({31, 1}, std::vector<q::Record>{q::Record{-axis_key.low, 0}});
    for (const bool read_again : {false, true}) {
        SCOPED_TRACE(read_again);
        // The second round finds the first round's half circle under the key and has to clear it
        // before building the quarter again.
        put({});
        Reals<double> quarter = arc_input({0, 2, 0});
        ASSERT_EQ(build(axis_build::arc_about_centre, quarter), axis_build::done);
        ASSERT_TRUE(QDB_GEO_GET_GLN(0, 31, 1));
        QDB_GEO_FREE_GLN(0, axis_key.high, axis_key.low);
        if (read_again) {
            ASSERT_TRUE(QDB_GEO_GET_GLN(0, axis_key.high, axis_key.low));
        }
        put({});
        Reals<double> half = arc_input({-1, 0, 0}, {0, 1, 0});
        ASSERT_EQ(build(axis_build::arc_about_centre, half), axis_build::done);
        const LineHandle fetched = QDB_GEO_GET_GLN(0, 31, 1);
        ASSERT_TRUE(fetched);
        Vec3 end;
        ASSERT_LT(QDB_GEO_EVAL_GLN(fetched.get(), Options{}, pi, end), 128);
        expect_near(end, {-1, 0, 0}, 1e-9);
    }
}

TEST_F(AxisBuilders, CutsAQuarterCircleInTwoThroughTheExport) {
    const int slot = 0;
    const int options = axis_build::arc_about_centre | axis_build::pieces;
    const int code = 3;
    Reals<double> input = arc_input({0, 2, 0});
    // A start value other than 0 makes the test fail if the export leaves the status untouched.
    int status = -1;
    ::QDB_GEO_GAXB8(&slot, &axis_key.high, &axis_key.low, &options, input.data(), &code, &status);
    EXPECT_EQ(status, 0);
    const std::vector<LineSegment> segments = double_segments();
    // 90 degrees give 90 / 60 + 1, rounded down to two pieces of 45 degrees, which meet at (sqrt
    // 0.5, sqrt 0.5, 0).
    ASSERT_EQ(segments.size(), 2u);
    expect_near(segments[0].p1, {std::sqrt(0.5), std::sqrt(0.5), 0}, 1e-12);
    expect_near(segments[1].p1, {0, 1, 0}, 1e-12);
    // The options go by address too, so even none at all needs a variable.
    const int no_options = 0;
    ::QDB_GEO_GAXB_CHECK(&slot, &axis_key.high, &axis_key.low, &no_options, &status);
    EXPECT_EQ(status, 0);
}

// The check of stored axes.

q::Record single_straight(Vec3f start, Vec3f end, float s0) {
    // Zeroing leaves the radius at 0, as for a straight. `start` and `end` must differ, or the
    // tangent becomes 0 / 0 and no number. `s0` is free, so a test can store a station that does
    // not follow the segment before.
    records::SegmentRecord record{};
    record.kind = axis_segment::single_arc;
    store3(start, record.p0);
    store3(end, record.p1);
    const float size = length(end - start);
    store3((end - start) / size, record.t0);
    store3((end - start) / size, record.t1);
    record.du = size;
    record.s0 = s0;
    record.s1 = s0 + size;
    return records::record_of(record);
}

q::Record double_straight(Vec3 start, Vec3 end, double s0) {
    // The double precision counterpart, under the same conditions. `s1` follows from `s0` and the
    // length, so tests that need other stations change the fields afterwards.
    LineSegment record;
    record.type = axis_segment::double_arc;
    record.p0 = start;
    record.p1 = end;
    record.t0 = record.t1 = (end - start) / length(end - start);
    record.du = length(end - start);
    record.s0 = s0;
    record.s1 = s0 + record.du;
    return records::record_of(record);
}

// Inherits the key, the database helpers and the per-test setup, and keeps the tests of the check
// under a name of their own.
class AxisCheck : public AxisBuilders {};

TEST_F(AxisCheck, ClosesAGapOnlyWhenAsked) {
    // Two things are out of order: the second straight starts 0.001 after the first ends, and its
    // station is 7 where the first ends at 1.
    const std::vector<q::Record> gapped{q::Record{9, 0, 0}, single_straight({0, 0, 0}, {1, 0, 0}, 0),
                                        single_straight({1.001f, 0, 0}, {2, 0, 0}, 7)};
    put(gapped);
    EXPECT_EQ(QDB_GEO_GAXB_CHECK(0, axis_key.high, axis_key.low, 0), axis_check::open_gap);
    // With a gap left open nothing is rewritten, not even the station of 7.
    EXPECT_EQ(stored(), gapped);

    ASSERT_EQ(QDB_GEO_GAXB_CHECK(0, axis_key.high, axis_key.low, axis_check::close_gaps), 0);
    const std::vector<q::Record> records = stored();
    // Head, first straight, link, second straight. The link takes the stations from 1 to 1.001,
    // copies its end points from its neighbours, and moves the second straight to 1.001.
    ASSERT_EQ(records.size(), 4u);
    const auto link = records::layout_of<records::SegmentRecord>(records[2]);
    EXPECT_EQ(link.kind, axis_segment::single_gap);
    // The gap is the difference of two floats near 1, so its rounding error is about 1e-7 and an
    // exact comparison would not hold.
    EXPECT_NEAR(link.du, 0.001, 1e-6);
    EXPECT_FLOAT_EQ(link.s0, 1);
    EXPECT_NEAR(link.s1, 1.001, 1e-6);
    EXPECT_EQ(link.p0[0], 1);
    EXPECT_EQ(link.p1[0], 1.001f);
    EXPECT_EQ(q::RecordView(records[2]).word(1), blank);  // the radius, as in a fresh record
    const auto last = records::layout_of<records::SegmentRecord>(records[3]);
    EXPECT_NEAR(last.s0, 1.001, 1e-6);
    EXPECT_NEAR(last.s1, 1.001 + 0.999, 1e-6);
}

TEST_F(AxisCheck, LeavesAJointThatIsNoNumberOrAtInfinityOpen) {
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        // The distance from x = 1 to such a start is itself no number or infinite, so no link of
        // finite length could bridge it. Asking for closed gaps changes neither the answer nor the
        // records.
        const std::vector<q::Record> spoilt{q::Record{9, 0, 0}, single_straight({0, 0, 0}, {1, 0, 0}, 0),
                                            single_straight({bad, 0, 0}, {2, 0, 0}, 7)};
        for (const int options : {0, axis_check::close_gaps}) {
            put(spoilt);
            EXPECT_EQ(QDB_GEO_GAXB_CHECK(0, axis_key.high, axis_key.low, options), axis_check::open_gap);
            // This holds for NaN too, because records are compared as words and not as floating
            // point numbers.
            EXPECT_EQ(stored(), spoilt);
        }
    }
}

TEST_F(AxisCheck, LeavesStationsThatCannotRunOnAsTheyWere) {
    // Stations that are no number, infinite, or whose run-on leaves the range of numbers were rewritten as
    // NaN or infinity and answered as checked; the station range -3e38 to 3e38 became 1 to infinity.
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Row {
        const char* what;
        float first_start, first_end, second_start, second_end;
    };
    // The points join at x = 1 in each row, so only the stations are at fault and the answer is
    // `failed`, not `open_gap`. In the last row the second range of 3e38 would run on from 3.4e38
    // to 6.4e38, past the largest float.
    const Row rows[] = {
        {"a start that is no number", 0, 1, nan, 8},
        {"an end that is no number", 0, nan, 7, 8},
        {"an infinite end", 0, 1, 7, inf},
        {"a range whose length overflows", 0, 1, -3e38f, 3e38f},
        {"a run-on beyond the largest number", 3e38f, 3.4e38f, 0, 3e38f},
    };
    // Overwrites both stations of a finished record, since `single_straight` derives the second
    // from the length and could not produce these rows.
    const auto with_stations = [](q::Record record, float start, float end) {
        auto fields = records::layout_of<records::SegmentRecord>(record);
        fields.s0 = start;
        fields.s1 = end;
        return records::record_of(fields);
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::vector<q::Record> spoilt{
            q::Record{9, 0, 0}, with_stations(single_straight({0, 0, 0}, {1, 0, 0}, 0), row.first_start, row.first_end),
            with_stations(single_straight({1, 0, 0}, {2, 0, 0}, 0), row.second_start, row.second_end)};
        put(spoilt);
        EXPECT_EQ(QDB_GEO_GAXB_CHECK(0, axis_key.high, axis_key.low, 0), axis_check::failed);
        EXPECT_EQ(stored(), spoilt);
    }
    // In double precision too: a range from the lowest number to the largest.
    auto overflowing = records::layout_of<LineSegment>(double_straight({1, 0, 0}, {2, 0, 0}, 0));
    // The points stay 1 apart and `du` stays 1; the difference between the stations is what
    // overflows.
    overflowing.s0 = std::numeric_limits<double>::lowest();
    overflowing.s1 = std::numeric_limits<double>::max();
    const std::vector<q::Record> spoilt_doubles{q::Record{9, 0, 0}, double_straight({0, 0, 0}, {1, 0, 0}, 0),
                                                records::record_of(overflowing)};
    put(spoilt_doubles);
    EXPECT_EQ(QDB_GEO_GAXB_CHECK(0, axis_key.high, axis_key.low, 0), axis_check::failed);
    EXPECT_EQ(stored(), spoilt_doubles);
}

TEST_F(AxisCheck, LeavesAnAxisWithADoublePrecisionSegmentCutShortAsItWas) {
    // The check rewrote such a segment whole, its missing end point and station stored as zeros, and answered
    // the axis as checked. Without closing gaps it answered a segment cut before its start point, or a cut
    // segment beside a gap, as a gap left open.
    for (const std::size_t words : {6u, 20u, 45u}) {
        // The gap of 0.5 lies between the cut segment and the one after it. With both troubles
        // present the cut has to win: the answer is `failed` and neither a link nor a station is
        // written.
        for (const float gap : {0.0f, 0.5f}) {
            for (const int options : {0, axis_check::close_gaps}) {
                SCOPED_TRACE(testing::Message() << words << " words, gap " << gap << ", options " << options);
                q::Record cut = double_straight({1, 0, 0}, {2, 0, 0}, 1);
                cut.resize(words);
                const std::vector<q::Record> spoilt{q::Record{9, 0, 0}, double_straight({0, 0, 0}, {1, 0, 0}, 0), cut,
                                                    double_straight({2 + gap, 0, 0}, {3, 0, 0}, 2)};
                put(spoilt);
                EXPECT_EQ(QDB_GEO_GAXB_CHECK(0, axis_key.high, axis_key.low, options), axis_check::failed);
                EXPECT_EQ(stored(), spoilt);
            }
        }
    }
}

TEST_F(AxisCheck, ClosesDoublePrecisionGapsAndKeepsTheirStationsExact) {
    // Floats near 12345 are about 0.001 apart, so a station that passed through single precision
    // would not match. Adding 0.5 and 1 is exact in double precision at this size, which makes the
    // exact comparisons below fair.
    const double long_piece = 12345.678901234;
    put({q::Record{9}, double_straight({0, 0, 0}, {long_piece, 0, 0}, 0),
         double_straight({long_piece, 0.5, 0}, {long_piece, 1.5, 0}, 100)});
    ASSERT_EQ(QDB_GEO_GAXB_CHECK(0, axis_key.high, axis_key.low, axis_check::close_gaps), 0);
    const std::vector<LineSegment> segments = double_segments();
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[1].type, axis_segment::double_gap);
    EXPECT_EQ(segments[1].du, 0.5);
    EXPECT_EQ(segments[1].s0, long_piece);
    // The stored station of 100 is given up for the running one: the first straight's length plus
    // the gap of 0.5.
    EXPECT_EQ(segments[2].s0, long_piece + 0.5);
    EXPECT_EQ(segments[2].s1, long_piece + 1.5);
}

TEST_F(AxisCheck, AnAxisWhoseGapIsClosedIsFetchedWithTheLink) {
    Reals<double> first{};
    store3(Vec3{1, 0, 0}, first.data() + axis_input::end);
    ASSERT_EQ(build(axis_build::straight, first), axis_build::done);
    Reals<double> second{};
    store3(Vec3{1.5, 0, 0}, second.data() + axis_input::start);
    store3(Vec3{2, 0, 0}, second.data() + axis_input::end);
    ASSERT_EQ(build(axis_build::straight | axis_build::no_head, second), axis_build::done);
    // Fetched before the check on purpose, so that a line with two segments may already be kept
    // when the link is written.
    const LineHandle gapped = QDB_GEO_GET_GLN(0, axis_key.high, axis_key.low);
    ASSERT_TRUE(gapped);
    ASSERT_EQ(gapped->geo.size(), 2u);
    // Closing the gap from 1 to 1.5 adds a third segment. The check has to renew the fetched line
    // just as the builders do.
    ASSERT_EQ(QDB_GEO_GAXB_CHECK(0, axis_key.high, axis_key.low, axis_check::close_gaps), 0);
    const LineHandle closed = QDB_GEO_GET_GLN(0, axis_key.high, axis_key.low);
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->geo.size(), 3u);
}

TEST_F(AxisCheck, LeavesAxesWithOtherSegmentKindsAlone) {
    for (const q::Word type : {2, 5, 8, 11, 182, 183, 184}) {
        SCOPED_TRACE(type);
        // A gap from x = 1 to x = 3 is there as well, and closing is asked for. A segment of one
        // of these kinds still makes the check turn the whole axis down without a change.
        const std::vector<q::Record> records{q::Record{9}, single_straight({0, 0, 0}, {1, 0, 0}, 0),
                                             q::Record{type, 0, 0}, single_straight({3, 0, 0}, {4, 0, 0}, 0)};
        put(records);
        EXPECT_EQ(QDB_GEO_GAXB_CHECK(0, axis_key.high, axis_key.low, axis_check::close_gaps),
                  axis_check::older_segments);
        EXPECT_EQ(stored(), records);
    }
}

TEST_F(AxisCheck, SortsTheRecordsAndKeepsForeignOnesBehind) {
    // Many more segments than a fixed table would hold, in the work database itself.
    std::vector<q::Record> records{q::Record{107, 5}, single_straight({0, 0, 0}, {1, 0, 0}, 0), q::Record{9, 1}};
    constexpr int doubles = 3000;
    for (int index = 0; index < doubles; ++index) {
        // Each straight is stored with station 0, so the check must both order the records and
        // number the stations.
        records.push_back(double_straight({0, 0, double(index)}, {0, 0, double(index + 1)}, 0));
    }
    records.push_back(q::Record{110, 7});
    records.push_back(q::Record(23, 0));
    put(records);
    ASSERT_EQ(QDB_GEO_GAXB_CHECK(0, axis_key.high, axis_key.low, 0), 0);
    const std::vector<q::Record> checked = stored();
    ASSERT_EQ(checked.size(), records.size());
    // The order is not that of the first word alone: kind 0 comes first, then the head, the single
    // and the double precision segments, and only then 107 and 110, although the doubles' kind is
    // above 180.
    EXPECT_EQ(checked[0], q::Record(23, 0));
    EXPECT_EQ(checked[1], (q::Record{9, 1}));
    EXPECT_EQ(checked[2], records[1]);
    EXPECT_EQ(checked[checked.size() - 2], (q::Record{107, 5}));
    EXPECT_EQ(checked.back(), (q::Record{110, 7}));
    const std::vector<LineSegment> segments = double_segments();
    ASSERT_EQ(segments.size(), std::size_t{doubles});
    // The doubles run from 0 to 3000 on their own. The single precision straight's length of 1 is
    // not added, and its end at (1, 0, 0) is not taken for a gap before the first double at the
    // origin.
    EXPECT_EQ(segments.back().s1, doubles);
}

TEST_F(AxisCheck, ReportsAFailedWriteAndKeepsTheRecords) {
    // The second straight has station 5 where 1 would follow, so the check has something to write
    // and meets the injected fault.
    const std::vector<q::Record> records{q::Record{9}, single_straight({0, 0, 0}, {1, 0, 0}, 0),
                                         single_straight({1, 0, 0}, {2, 0, 0}, 5)};
    put(records);
    {
        q::testkit::InjectedFaults faults(work(), {.writes_before_failure = 0});
        EXPECT_EQ(QDB_GEO_GAXB_CHECK(0, axis_key.high, axis_key.low, 0), axis_check::failed);
    }
    EXPECT_EQ(stored(), records);
}

}  // namespace
}  // namespace qvx::geo
