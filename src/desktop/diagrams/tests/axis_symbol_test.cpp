/*
 * Checks how qvx_DrawAxis turns axis element records into polylines, given either a vector of
 * elements or a database key to read them from. The vector tests need no stored data, while the
 * fixture tests first put records under one fixed key and then draw by that key. The result is
 * read back from a RecordingDraw by call name. The answers expected are 0 for a drawn axis, -5
 * when fewer than two usable elements remain, and a status of 4 or more when a read fails.
 */
#include "qvx/g/axis_symbol.h"

#include <gtest/gtest.h>

#include <cmath>

#include <array>
#include <vector>

#include "qvx/g/testkit/recording_draw.h"
#include "qvx/geo/builders/alignment_records.h"
#include "qvx/geo/classes/flat_functions.h"
#include "qvx/q/c_api.h"
#include "qvx/q/databases.h"
#include "qvx/q/testkit/faults.h"
#include "qvx/q/testkit/record_builder.h"
#include "symbol_test_support.h"

using qvx::g::testkit::RecordingDraw;
using qvx::q::testkit::RecordBuilder;
using namespace qvx::g::symbols::test;

namespace {

constexpr int work_database = 0;
constexpr int axis_group = 3;
constexpr int axis_key = 17;

/// An axis element record: kind 101, its point, and a length when it ends a curve piece.
tagQDB_AXIS_ATB element(float x, float y, float length = 0) {
    tagQDB_AXIS_ATB r;
    r.record_type = 101;
    r.values[1] = length;
    r.values[2] = length;
    // In a stored record x is word 14 and y word 15, three places past their index here; the tests
    // that build raw records rely on this.
    r.values[11] = x;
    r.values[12] = y;
    r.values[14] = 1;
    return r;
}

// All tests of this fixture share one key, so the records must be deleted after each test or the
// next one would draw them as well.
class AxisInDatabase : public ::testing::Test {
  protected:
    void TearDown() override { qvx_qdb_del(work_database, axis_group, axis_key); }

    // Repeated puts under the key add records rather than replace them, as the tests that read 5
    // and 200 elements back show. The length is passed in bytes, hence the word count times the
    // word size. A failed ASSERT leaves only this helper, so the calling test still runs on.
    void put(const qvx::q::Record& record) {
        ASSERT_EQ(qvx_qdb_put(work_database, axis_group, axis_key, record.data(),
                              static_cast<int>(record.size() * sizeof(qvx::q::Word)), 1),
                  0);
    }
};

TEST(AxisSymbol, DrawsThePolygonThroughTheElementPointsInTheControlsAttributes) {
    RecordingDraw d;
    EXPECT_EQ(qvx_DrawAxis({element(0, 0), element(10, 0), element(10, 5)}, &d, DrawAxisControl{2, 7}), 0);
    const auto lines = d.calls("Polyline");
    ASSERT_EQ(lines.size(), 1u) << "straight elements give no curve";
    EXPECT_TRUE(points_near(lines[0].points, {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}}));
    // The last setting is the one looked at because a curve, when there is one, sets its own width
    // before the polygon does.
    EXPECT_EQ(d.calls("setLineWidth").back().numbers[0], 2);
    EXPECT_EQ(d.calls("setLineColor").back().numbers[0], 7);

    RecordingDraw defaults;
    qvx_DrawAxis({element(0, 0), element(10, 0)}, &defaults);
    EXPECT_EQ(defaults.calls("setLineWidth").back().numbers[0], 4);
    EXPECT_EQ(defaults.calls("setLineColor").back().numbers[0], 4);
}

TEST(AxisSymbol, DrawsTheEvaluatedCurveWithoutItsLastPoint) {
    const tagQDB_AXIS_ATB from = element(0, 0);
    const tagQDB_AXIS_ATB to = element(10, 0, 10);
    std::array<tagQDB_AXIS_ATB, 2> pair = {from, to};
    std::array<p_struct, 100> evaluated{};
    std::array<int, 5> info{};
    // The evaluator is called directly to get the expected points; info[4] is the number of points
    // it wrote to the array.
    qvx_geo_gaxa_evaln(pair.data(), evaluated.data(), info.data());
    // The curve is drawn one point short, so with fewer than 2 evaluated points there would be
    // nothing to compare.
    ASSERT_GE(info[4], 2);

    RecordingDraw d;
    EXPECT_EQ(qvx_DrawAxis({from, to}, &d), 0);
    const auto lines = d.calls("Polyline");
    // The curve comes first, in width 3, and the polygon through the elements second.
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0].points.size(), static_cast<std::size_t>(info[4] - 1));
    for (int i = 0; i < info[4] - 1; ++i) {
        EXPECT_FLOAT_EQ(lines[0].points[static_cast<std::size_t>(i)].x, evaluated[static_cast<std::size_t>(i)].x);
    }
    EXPECT_EQ(d.calls("setLineWidth")[0].numbers[0], 3);
}

// An element whose point is not finite is left out, as a record of another kind is, and no evaluated point
// that is not finite is drawn: nothing that is not finite reaches the drawer.
TEST(AxisSymbol, DrawsOnlyFiniteCoordinates) {
    const float nan = std::nanf("");
    RecordingDraw through;
    EXPECT_EQ(qvx_DrawAxis({element(0, 0), element(nan, 0), element(10, 5)}, &through), 0);
    ASSERT_EQ(through.calls("Polyline").size(), 1u);
    EXPECT_TRUE(points_near(through.calls("Polyline")[0].points, {{0, 0, 0}, {10, 5, 0}}));
    RecordingDraw alone;
    EXPECT_EQ(qvx_DrawAxis({element(0, 0), element(0, INFINITY)}, &alone), -5) << "one element is left";
    EXPECT_TRUE(alone.calls("Polyline").empty());
    RecordingDraw curved;
    // The last length is not a number while its point is finite, so the element itself stays
    // usable and the bad value can only show in the evaluated curve.
    EXPECT_EQ(qvx_DrawAxis({element(0, 0), element(10, 0, 3), element(10, 5, 3), element(20, 5, nan)}, &curved), 0);
    EXPECT_TRUE(all_finite(curved.calls()));
}

TEST(AxisSymbol, FewerThanTwoElementsDrawNothing) {
    RecordingDraw d;
    EXPECT_EQ(qvx_DrawAxis({element(1, 1)}, &d), -5);
    EXPECT_EQ(qvx_DrawAxis(std::vector<tagQDB_AXIS_ATB>{}, &d), -5);
    EXPECT_TRUE(d.calls().empty());
}

// A read that fails part way is no axis: nothing is drawn and the answer is the failed read's status, not the
// 0 of an axis drawn through the elements read before it.
TEST_F(AxisInDatabase, AFailedReadDrawsNothingAndAnswersItsStatus) {
    for (int i = 0; i < 5; ++i) {
        put(qvx::q::testkit::record_of(element(static_cast<float>(i), 0)));
    }
    // A failure at the first read leaves no elements; one after three reads leaves enough for an
    // axis, which must still not be drawn.
    for (const int reads_before_failure : {0, 3}) {
        SCOPED_TRACE(reads_before_failure);
        RecordingDraw d;
        int result = 0;
        {
            // The inner block ends the life of the faults before the next pass and before the
            // closing read, which has to succeed.
            const qvx::q::testkit::InjectedFaults faults(qvx::q::databases().work(), {reads_before_failure, -1, 1});
            result = qvx_DrawAxis(work_database, &d, axis_key, 0);
            ASSERT_EQ(faults.failures(), 1);
        }
        EXPECT_GE(result, 4);
        EXPECT_TRUE(d.calls("Polyline").empty());
    }
    // The same five records now give five points, so the failures above came from the injected
    // faults and not from the data.
    RecordingDraw whole;
    EXPECT_EQ(qvx_DrawAxis(work_database, &whole, axis_key, 0), 0);
    EXPECT_EQ(whole.calls("Polyline").back().points.size(), 5u);
}

TEST_F(AxisInDatabase, ReadsTheElementRecordsOfAnyNumberAndSkipsOtherKinds) {
    for (int i = 0; i < 200; ++i) {
        put(qvx::q::testkit::record_of(element(static_cast<float>(i), 0)));
        // Four records of kind 102 go in, after elements 0, 50, 100 and 150. Each has 99 where an
        // element has its x, so one taken by mistake would make the count 201 or more.
        if (i % 50 == 0) {
            put(RecordBuilder(24).integer(0, 102).real(14, 99).record());
        }
    }
    // Cleared first, so that the 2 found afterwards must come from the reading.
    qvx_q_set_param(1101, 0);
    RecordingDraw d;
    EXPECT_EQ(qvx_DrawAxis(work_database, &d, axis_key, 0), 0);
    EXPECT_EQ(qvx_q_get_param(1101), 2) << "the reading sets the core library's parameter 1101 to 2";
    const auto lines = d.calls("Polyline");
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].points.size(), 200u);
    EXPECT_FLOAT_EQ(lines[0].points[199].x, 199);

    RecordingDraw skipped;
    EXPECT_EQ(qvx_DrawAxis(work_database, &skipped, axis_key, 1), -5);
    EXPECT_TRUE(skipped.calls().empty());
}

TEST_F(AxisInDatabase, AShortRecordReadsZeroInTheWordsItLacks) {
    put(qvx::q::testkit::record_of(element(5, 6)));
    // With 15 words the record ends at word 14, its x of 3. The y would be word 15, so it reads as
    // 0 and the point is (3, 0).
    put(RecordBuilder(15).integer(0, 101).real(14, 3).record());
    RecordingDraw d;
    EXPECT_EQ(qvx_DrawAxis(work_database, &d, axis_key, 0), 0);
    EXPECT_TRUE(points_near(d.calls("Polyline")[0].points, {{5, 6, 0}, {3, 0, 0}}));
}

}  // namespace
