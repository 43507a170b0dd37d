#pragma once

// Road and rail axes in the current database for the tests of loads placed along them: the line geometry
// written through the geometry builders, so that the axis evaluations answer, and beside it the lanes
// (kind 300) and support lines (kind 107, or the older 103) under the same key.

#include <qvx/geo/numeric/vector.h>
#include <qvx/geo/storage/record_layouts.h>

#include <array>
#include <vector>

namespace qvx::results::testkit {

/// A lane or track of an axis; offsets are transverse, left positive.
struct FixtureLane {
    int kind = 0;
    float start_station = 0;
    float end_station = 0;
    float centre = 0;
    float left = 2.5f;
    float right = -2.5f;
    float parameter = 0;
    std::array<float, 5> rail{};  ///< r17 to r21
};

/// A support line at a station: `geo::records::support_flag` bits, four angles.
struct FixtureSupport {
    float station = 0;
    int flags = 0;
    std::array<float, 4> angles{};
    bool older = false;  ///< written in the older layout, kind 103
};

class AxisFixture {
  public:
    /// The axis under (31, `axis`) for a number up to 1,000,000, else under (3, `axis`) (a packed name).
    explicit AxisFixture(int axis) : axis_(axis) {}

    /// A straight from `from` to `to`, stations from `start_station` to that plus its length.
    AxisFixture& straight(const geo::Vec3f& from, const geo::Vec3f& to, float start_station = 0);
    /// A counter-clockwise arc in the XY plane about `centre` from `from` to the ray towards `towards`.
    AxisFixture& arc(const geo::Vec3f& centre, const geo::Vec3f& from, const geo::Vec3f& towards);
    AxisFixture& lane(const FixtureLane& lane);
    AxisFixture& support(const FixtureSupport& support);

    /// Writes the axis into the current database; throws std::runtime_error when it cannot.
    void write() const;

  private:
    struct Geometry {
        int kind;
        std::array<float, 17> input;
    };
    int axis_;
    std::vector<Geometry> geometry_;
    std::vector<FixtureLane> lanes_;
    std::vector<FixtureSupport> supports_;
};

}  // namespace qvx::results::testkit
