/*
 * Writes raw alignment records under one key of the work database, builds them with QDB_GEO_GAXA
 * and checks the returned main-point count, the fetched line, the messages and the record count.
 * The fixture supplies a fresh process and resets the geometry store around each test, while put
 * sets the input. The order is put, build, fetch, since the build reads what put left in the
 * database.
 */
#include "qvx/geo/builders/alignment_builder.h"

#include <gtest/gtest.h>

#include <vector>

#include "qvx/geo/builders/alignment_records.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/q/databases.h"
#include "qvx/q/testkit/fresh_process.h"

namespace qvx::geo {
namespace {

constexpr int axis_kind = 3;
constexpr int axis_number = 1000042;

q::Record words_of(const tagQDB_GAXD_ATB& record) {
    const AlignmentEntry entry = entry_of(record);
    return q::Record(entry.begin(), entry.end());
}

q::Record words_of(const tagQDB_GAXD_VTB& record) {
    const VerticalEntry entry = entry_of(record);
    return q::Record(entry.begin(), entry.end());
}

tagQDB_GAXD_ATB start_point() {
    tagQDB_GAXD_ATB start;
    start.direction = {1, 0, 0};
    return start;
}

tagQDB_GAXD_ATB straight_of(double length) {
    tagQDB_GAXD_ATB record;
    record.options = alignment_given::length;
    record.length = length;
    return record;
}

class AlignmentBuilder : public testing::Test {
  protected:
    // process_ is constructed before this body and destroyed after the destructor's, so both
    // resets run while the fresh process exists.
    AlignmentBuilder() { geometry_store().reset(); }
    ~AlignmentBuilder() override { geometry_store().reset(); }

    // Replaces the key's whole record list but leaves the geometry store alone, so a line fetched
    // earlier can still be held there.
    static void put(const std::vector<q::Record>& records) {
        q::databases().work().replace({axis_kind, axis_number}, records);
    }
    const std::vector<q::Message>& messages() const { return process_.messages(); }

  private:
    q::testkit::FreshProcess process_;
};

TEST_F(AlignmentBuilder, StoresTheAlignmentOfALinesRecords) {
    tagQDB_GAXD_VTB low;
    tagQDB_GAXD_VTB high;
    high.station = 150;
    high.height = 3;
    // Only the start and the two straights count towards the result of 3; the two vertical records
    // end up in vtb.
    put({q::Record{0, 0, 0}, words_of(start_point()), q::Record{999, 1}, words_of(straight_of(100)), words_of(low),
         words_of(straight_of(50)), words_of(high)});
    EXPECT_EQ(QDB_GEO_GAXA(0, axis_kind, axis_number, 3), 3);
    EXPECT_TRUE(messages().empty());

    const LineHandle line = QDB_GEO_GET_GLN(0, axis_kind, axis_number);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->type, 2);
    ASSERT_EQ(line->geo.size(), 2u);
    EXPECT_EQ(line->geo[1].p1.x, 150);
    // A height of 3 appears as z = -3, since heights count against the z axis.
    EXPECT_NEAR(line->geo[1].p1.z, -3, 1e-12);
    EXPECT_EQ(line->atb.size(), 4u);  // with the closing main point
    EXPECT_EQ(line->vtb.size(), 2u);
}

TEST_F(AlignmentBuilder, AnAxisKeptBeforeARebuildIsFetchedAsRebuilt) {
    // The axis kept from the first build went on 100 long after its straight was made 250 long.
    for (const double length : {100.0, 250.0}) {
        SCOPED_TRACE(length);
        // Nothing resets the store between the passes, so the second fetch gives 250 only if the
        // build displaced the line of 100.
        put({q::Record{0, 0, 0}, words_of(start_point()), words_of(straight_of(length))});
        ASSERT_EQ(QDB_GEO_GAXA(0, axis_kind, axis_number, 3), 2);
        const LineHandle line = QDB_GEO_GET_GLN(0, axis_kind, axis_number);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->geo.back().p1.x, length);
    }
}

TEST_F(AlignmentBuilder, ReportsAFailedBuildAndStoresNothing) {
    tagQDB_GAXD_ATB unknown;  // neither length nor end point
    put({q::Record{0}, words_of(start_point()), words_of(unknown)});
    // The count of main points comes back even though the build fails; only the message tells the
    // two apart.
    EXPECT_EQ(QDB_GEO_GAXA(0, axis_kind, axis_number, 3), 2);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].number, 10707);
    EXPECT_EQ(messages()[0].routine, "QDB_GEO_GAXA");
    EXPECT_EQ(messages()[0].text, "****");  // the line number does not fit four characters
    EXPECT_EQ(q::databases().work().record_count({axis_kind, axis_number}), 3u);
}

TEST_F(AlignmentBuilder, BuildsNothingWithoutTwoMainPoints) {
    // A key without records gives no value at all, whereas records without a main point give 0.
    EXPECT_EQ(QDB_GEO_GAXA(0, axis_kind, axis_number, 3), std::nullopt);
    put({q::Record{0}, q::Record{999}});
    EXPECT_EQ(QDB_GEO_GAXA(0, axis_kind, axis_number, 3), 0);
    put({q::Record{0}, words_of(start_point())});
    EXPECT_EQ(QDB_GEO_GAXA(0, axis_kind, axis_number, 3), 1);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(q::databases().work().record_count({axis_kind, axis_number}), 2u);
}

}  // namespace
}  // namespace qvx::geo
