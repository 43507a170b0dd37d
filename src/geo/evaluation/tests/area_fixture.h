#pragma once

// What the area evaluation tests share: a fresh core library and store, and areas and lines entered into
// slot 0 (the work database) without records.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "qvx/geo/curves/line_from_points.h"
#include "qvx/geo/evaluation/area_evaluation.h"
#include "qvx/geo/storage/area_item.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/line_item.h"
#include "qvx/q/testkit/fresh_process.h"

namespace qvx::geo {

inline void expect_near(const Vec3& actual, const Vec3& expected, double tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class AreaTest : public testing::Test {
  protected:
    AreaTest() { geometry_store().reset(); }
    ~AreaTest() override { geometry_store().reset(); }

    static Slot& slot() { return *geometry_store().slot(0); }

    /// An area of kind 32 entered under `number`, with the domain [u0, u1] x [v0, v1] and `count` parameters.
    static std::shared_ptr<Area> add_area(int number, AreaType type, std::array<double, 4> domain,
                                          std::size_t count = 16) {
        auto area = std::make_shared<Area>(0, record_kind::structural_area, number);
        area->type = type;
        area->parameters.assign(count, 0.0);
        std::copy(domain.begin(), domain.end(), area->parameters.begin() + 1);
        area->axes = {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}};
        EXPECT_TRUE(slot().enter(slot().areas, area, record_kind::structural_area, number, octree_cube(*area)))
            << "area " << number << " is taken";
        return area;
    }

    /// A straight line from `from` to `to` (stations 0 to its length, or `stations`), entered under `number`.
    static LineHandle add_straight(int number, const Vec3& from, const Vec3& to,
                                   std::optional<std::array<double, 2>> stations = std::nullopt) {
        return add_line(number, [&](Line& line) {
            QDB_GEO_GLN_SETUPARC(line, stations ? arc_setup::given_stations : arc_setup::straight, from, to, {},
                                 std::nullopt, stations);
        });
    }

    /// The arc about `centre` from `from` towards `to`, counter-clockwise about `normal`.
    static LineHandle add_arc(int number, const Vec3& from, const Vec3& to, const Vec3& centre, const Vec3& normal) {
        return add_line(number, [&](Line& line) { QDB_GEO_GLN_SETUPARC(line, 1, from, to, centre, normal); });
    }

    static LineHandle add_line(int number, const std::function<void(Line&)>& make) {
        LineHandle line = QDB_GEO_GLN_ALLOCATE(0, line_kind::structural, number);
        make(*line);
        EXPECT_TRUE(slot().enter(slot().lines, line, line_kind::structural, number, octree_cube(*line)))
            << "line " << number << " is taken";
        return line;
    }

    /// The lines printed so far.
    const std::vector<std::string>& printed() const { return process_.lines(); }

  private:
    q::testkit::FreshProcess process_;
};

}  // namespace qvx::geo
