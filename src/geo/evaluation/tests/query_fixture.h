#pragma once

// What the tests of the point and line queries share: a fresh core library and store for each test, and
// records written into the work database (index 0, slot 0).

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "qvx/geo/curves/line_from_points.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/line_item.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/geo/storage/line_writing.h"
#include "qvx/q/databases.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/q/testkit/record_builder.h"

namespace qvx::geo {

class QueryTest : public testing::Test {
  protected:
    QueryTest() { geometry_store().reset(); }
    ~QueryTest() override { geometry_store().reset(); }

    static q::Database& work() { return q::databases().work(); }

    static void put(std::int32_t kind, std::int32_t number, const std::vector<q::Record>& records) {
        work().replace({kind, number}, records);
    }

    /// Writes `item` (an axis, kind 3) to the work database and answers it as read back from there.
    static LineHandle written_and_read(const Line& item) {
        EXPECT_EQ(QDB_GEO_WRITE_GLN(item), GeoStatus::ok);
        const int descriptor[] = {0, item.kind, item.nr};
        LineHandle read = QDB_GEO_GET_GLN_ITEM(descriptor);
        EXPECT_NE(read, nullptr);
        return read;
    }

    /// The axis `number` (above 1,000,000) as `QDB_GEO_GLN_SETUPARC` makes it from the three points with
    /// `options` about the z axis, written and read back.
    static LineHandle axis_from_points(int number, int options, Vec3 first, Vec3 second, Vec3 third = {}) {
        LineHandle item = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, number);
        EXPECT_EQ(QDB_GEO_GLN_SETUPARC(*item, options, first, second, third, Vec3{0, 0, 1}), GeoStatus::ok);
        return written_and_read(*item);
    }

    /// The quarter circle of radius 5 about the origin from (5, 0, 0) to (0, 5, 0), stations 0 to 2.5 pi.
    static LineHandle quarter_circle(int number = 1000001) { return axis_from_points(number, 1, {5, 0, 0}, {0, 5, 0}); }

    /// A straight axis from `a` to `b`.
    static LineHandle straight_axis(int number, Vec3 a, Vec3 b) { return axis_from_points(number, 0, a, b); }

  private:
    q::testkit::FreshProcess process_;
};

}  // namespace qvx::geo
