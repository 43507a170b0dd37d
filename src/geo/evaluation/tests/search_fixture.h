#pragma once

// Lines for the tests of the searches along lines: straights and circular arcs about the origin in the
// xy-plane, held as axes of the work database (slot 0) when a test needs them read back.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "line_fixtures.h"
#include "qvx/geo/curves/nurbs_lines.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/line_item.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/geo/storage/line_writing.h"
#include "qvx/q/testkit/fresh_process.h"

namespace qvx::geo::search_fixture {

/// The axis number the tests write their lines under.
inline constexpr int axis_number = axis_number_base + 7;

using testing_lines::straight;

/// The point of the circle about the origin of `radius` at `angle` (radians from the x axis).
inline Vec3 on_circle(double radius, double angle) {
    return {radius * std::cos(angle), radius * std::sin(angle), 0};
}

/// An arc about the origin, counter-clockwise from `from` to `to` (radians), its stations the arc length
/// from `s0`.
inline LineSegment arc(double radius, double from, double to, double s0 = 0) {
    return testing_lines::arc(radius, from, to, s0);
}

/// The arc split into `pieces` equal segments.
inline std::vector<LineSegment> arcs(double radius, double from, double to, int pieces) {
    std::vector<LineSegment> segments;
    for (int k = 0; k < pieces; ++k) {
        const double a0 = from + (to - from) * k / pieces;
        const double a1 = from + (to - from) * (k + 1) / pieces;
        segments.push_back(arc(radius, a0, a1, radius * (a0 - from)));
    }
    return segments;
}

/// The test axis of the work database's slot with the given type and segments, its domain theirs.
inline LineHandle axis(std::vector<LineSegment> segments, int type = line_type::arcs) {
    return testing_lines::line_of(type, std::move(segments), axis_number);
}

/// A rational cubic over stations 0 to 0.6, its coordinates some 10 times `scale`, its weights 0.01 to 100: it turns
/// sharply at its ends, where the weights are small, and runs slowly between the heavy middle points.
inline LineHandle weighted_cubic(double scale) {
    const std::vector<double> knots{0, 0, 0, 0, 0.3, 0.3005, 0.6, 1, 1, 1, 1};
    const std::vector<double> xyz{0, 0, 0, 3, 5, 0, 6, -4, 0, 10, 2, 0, 10.01, 2.02, 0, 12, 8, 0, 5, 9, 0};
    const std::vector<double> weights{0.01, 1, 1, 100, 100, 1, 0.01};
    std::vector<double> points;
    for (std::size_t k = 0; k < weights.size(); ++k) {
        for (std::size_t axis = 0; axis < 3; ++axis) {
            points.push_back(xyz[3 * k + axis] * scale);
        }
        points.push_back(weights[k]);
    }
    LineHandle line = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, axis_number);
    EXPECT_EQ(QDB_GEO_GLN_SETUPNURBS(*line, nurbs_setup::keep_parameters | line_type::rational_nurbs, 3,
                                     PointList{points, 4}, knots),
              GeoStatus::ok);
    return line;
}

/// `line` with secondary axis 1 at `dy` to the left, its plan normal the z axis.
inline void add_offset_axis(Line& line, double dy) {
    line.tnorm = Vec3{0, 0, 1};
    SecondaryAxis secondary;
    secondary.id = 1;
    secondary.dy = dy;
    QDB_GEO_GLN_ADD_SECONDARY_AXIS(line, secondary);
}

/// The test axis of one transition from curvature `k0` at the origin along x to `k1` at `length`
/// (`testing_lines::transition`), with secondary axis 1 at the constant `offset` to its left.
inline LineHandle transition_with_offset_axis(double k0, double k1, double length, double offset) {
    constexpr int with_transitions = 2;  // the line type of segments up to transitions
    LineHandle line = axis(
        {testing_lines::transition(k0, k1, length, testing_lines::offset_transition_point(k0, k1, length, length, 0))},
        with_transitions);
    SecondaryAxis secondary;
    secondary.id = 1;
    secondary.dy = offset;
    QDB_GEO_GLN_ADD_SECONDARY_AXIS(*line, secondary);
    return line;
}

/// The offset at station 0 of secondary axis 1 of `clothoid_with_reaching_offset`: 346/3, rounded up, where the
/// reach of that axis, taken by differences, comes out a hair below 1.
inline constexpr double reaching_offset_start = 115.33333333333334;

/// The offset d = 346/3 - 23/45 s - s² / 200 of that axis, and its slope: the offset times the clothoid's curvature,
/// s d / 4000, rises to 1 at station 60 alone.
inline double reaching_offset(double s) {
    return reaching_offset_start - 23.0 / 45 * s - 0.005 * s * s;
}
inline double reaching_offset_slope(double s) {
    return -23.0 / 45 - 0.01 * s;
}

/// The test axis of the clothoid from curvature 0 at the origin along x to 1/40 at 100, with secondary axis 1
/// offset `reaching_offset` to its left by an axis variable: the axis nearly stops at station 60 without turning back.
inline LineHandle clothoid_with_reaching_offset() {
    constexpr int with_transitions = 2;
    LineHandle line =
        axis({testing_lines::clothoid(40, 100, testing_lines::offset_clothoid_point(100, 0))}, with_transitions);
    testing_lines::offset_secondary_axis_by(
        *line, {testing_lines::variable_segment(0, reaching_offset_start, -23.0 / 45, -0.005)});
    return line;
}

/// The point of that secondary axis at `station`, from Simpson's rule on the clothoid.
inline Vec3 on_reaching_offset(double station) {
    const double angle = station * station / 8000;
    return testing_lines::offset_clothoid_point(station, 0) +
           Vec3{-std::sin(angle), std::cos(angle), 0} * reaching_offset(station);
}

/// The descriptor of the test axis: slot 0, kind 3, its number.
inline constexpr std::array<int, 3> descriptor{0, line_kind::axis, axis_number};

/// A fresh core library and geometry store for each test.
class SearchTest : public testing::Test {
  protected:
    SearchTest() { geometry_store().reset(); }
    ~SearchTest() override { geometry_store().reset(); }

    /// Writes `item` to the work database and answers it as read back through `descriptor`.
    static LineHandle written_and_read(const Line& item) {
        EXPECT_EQ(QDB_GEO_WRITE_GLN(item), GeoStatus::ok);
        LineHandle read = QDB_GEO_GET_GLN_ITEM(descriptor);
        EXPECT_NE(read, nullptr);
        return read;
    }

    q::testkit::FreshProcess process_;
};

}  // namespace qvx::geo::search_fixture
