#pragma once

// Lines for the tests of the searches along lines: straights and circular arcs in the xy-plane, held as
// axes of the work database (slot 0) when a test needs them read back.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/line_item.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/geo/storage/line_writing.h"
#include "qvx/q/testkit/fresh_process.h"

namespace qvx::geo::search_fixture {

/// The axis number the tests write their lines under.
inline constexpr int axis_number = axis_number_base + 7;

/// A straight segment from `p0` to `p1` over the stations `s0` to `s1`.
inline LineSegment straight(Vec3 p0, Vec3 p1, double s0, double s1) {
    LineSegment segment;
    segment.type = 1;
    segment.du = s1 - s0;
    segment.s0 = s0;
    segment.s1 = s1;
    segment.p0 = p0;
    segment.p1 = p1;
    const Vec3 chord = p1 - p0;
    segment.t0 = segment.t1 = chord / length(chord);
    return segment;
}

/// The point of the circle about `centre` of `radius` at `angle` (radians from the x axis).
inline Vec3 on_circle(double radius, double angle, Vec3 centre = {}) {
    return centre + Vec3{radius * std::cos(angle), radius * std::sin(angle), 0};
}

/// An arc about `centre`, counter-clockwise from `from` to `to` (radians), its stations the arc length
/// from `s0`.
inline LineSegment arc(double radius, double from, double to, double s0 = 0, Vec3 centre = {}) {
    LineSegment segment;
    segment.type = 1;
    segment.radius = radius;
    segment.s0 = s0;
    segment.s1 = s0 + radius * (to - from);
    segment.du = segment.s1 - segment.s0;
    segment.p0 = on_circle(radius, from, centre);
    segment.p1 = on_circle(radius, to, centre);
    segment.t0 = {-std::sin(from), std::cos(from), 0};
    segment.t1 = {-std::sin(to), std::cos(to), 0};
    return segment;
}

/// The arc split into `pieces` equal segments.
inline std::vector<LineSegment> arcs(double radius, double from, double to, int pieces, Vec3 centre = {}) {
    std::vector<LineSegment> segments;
    for (int k = 0; k < pieces; ++k) {
        const double a0 = from + (to - from) * k / pieces;
        const double a1 = from + (to - from) * (k + 1) / pieces;
        segments.push_back(arc(radius, a0, a1, radius * (a0 - from), centre));
    }
    return segments;
}

/// An axis of the work database's slot of the given type and segments, its domain theirs.
inline LineHandle axis(std::vector<LineSegment> segments, int type = line_type::arcs) {
    LineHandle line = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, axis_number);
    line->type = type;
    line->nseg = static_cast<int>(segments.size());
    if (!segments.empty()) {
        line->smin = segments.front().s0;
        line->smax = segments.back().s1;
    }
    line->tnorm = {0, 0, 1};
    line->geo = std::move(segments);
    return line;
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

  private:
    q::testkit::FreshProcess process_;
};

}  // namespace qvx::geo::search_fixture
