#pragma once

// What the tests of the point and line queries share: a fresh core library and store for each test, and
// records written into the work database (index 0, slot 0).

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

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

  private:
    q::testkit::FreshProcess process_;
};

}  // namespace qvx::geo
