// The points of a database: placement, properties and text, the nearest point.

#include "qvx/geo/evaluation/database_points.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "query_fixture.h"
#include "qvx/geo/storage/point_item.h"
#include "qvx/q/testkit/faults.h"

extern "C" {
int QDB_GEO_0_mp_QDB_GEO_GPT1(const int* descriptor, const int* length, float* coordinates, float* axes);
int QDB_GEO_0_mp_QDB_GEO_GPT_PROPERTIES1(const int* descriptor, const int* length, int* codes, float* blocks, int* zero,
                                         int* value, char* text, int text_length);
int QDB_GEO_0_mp_QDB_GEO_FIND_GPT1(const int* slot, const float* coordinates, const float* tolerance, int* number,
                                   float* distance);
int QDB_GEO_0_mp_QDB_GEO_FIND_GPT2(const int* slot, const float* coordinates, const float* tolerance,
                                   qvx::geo::Point** point, float* distance);
}

namespace qvx::geo {
namespace {

using q::Record;
using q::testkit::RecordBuilder;

/// A main point record of the short form: coordinates, the x and y directions, one size `size`, and the
/// text record's integer and text (word 1, words 19 on).
Record point_record(Vec3f at, float size = 0, q::Word value = 0, const char* text = "") {
    return RecordBuilder(36)
        .integer(0, 0)
        .integer(1, value)
        .real(2, at.x)
        .real(3, at.y)
        .real(4, at.z)
        .real(5, 1)
        .real(9, 1)
        .real(13, 1)
        .real(14, size)
        .text(19, 68, text)
        .record();
}

class DatabasePoints : public QueryTest {
  protected:
    static void put_point(int number, Vec3f at) { put(30, number, {point_record(at)}); }
};

TEST_F(DatabasePoints, GiveThePlacementOfAPointOrMarkAMissingOne) {
    put(30, 4, {point_record({1, 2, 3})});
    PointPlacement placement;
    const int descriptor[] = {4};
    EXPECT_EQ(QDB_GEO_GPT1(descriptor, placement), 0);
    EXPECT_EQ(placement.coordinates, (Vec3f{1, 2, 3}));
    EXPECT_EQ(placement.axes[0], (Vec3f{1, 0, 0}));
    EXPECT_EQ(placement.axes[1], (Vec3f{0, 1, 0}));

    const int missing[] = {0, 30, 5};
    EXPECT_EQ(QDB_GEO_GPT1(missing, placement), 128);
    EXPECT_EQ(placement.coordinates, (Vec3f{-1e30f, -1e30f, -1e30f}));
    EXPECT_EQ(QDB_GEO_GPT1({}, placement), 128);
}

TEST_F(DatabasePoints, TakeTheTextOfTheLastRecordThatBeginsWithZero) {
    const Record later = RecordBuilder(36).integer(0, 0).integer(1, 9).text(19, 68, "second text").record();
    put(30, 1,
        {point_record({0, 0, 0}, 2, 7, "first text"), RecordBuilder(6).integer(0, 1).real(2, 4).record(), later});
    PointProperties properties;
    const int descriptor[] = {1};
    ASSERT_EQ(QDB_GEO_GPT_PROPERTIES1(descriptor, true, properties), 0);
    ASSERT_TRUE(properties.text);
    EXPECT_EQ(properties.text->value, 9);
    EXPECT_EQ(unpacked(properties.text->text, 11), "second text");
    EXPECT_EQ(properties.codes[1], point_shape::one_size);  // from the dimension record of block 1
    EXPECT_EQ(properties.blocks[1].u_max, 2);

    EXPECT_EQ(QDB_GEO_GPT_PROPERTIES1(descriptor, false, properties), 0);
    EXPECT_FALSE(properties.text);
}

TEST_F(DatabasePoints, FailWhereARecordOfThePointCannotBeRead) {
    // A storage failure ended the walk as the last record does: the text of an earlier record, or none,
    // came back with answer 0 where a later record held another.
    const Record later = RecordBuilder(36).integer(0, 0).integer(1, 9).text(19, 68, "second text").record();
    put(30, 1, {point_record({0, 0, 0}, 2, 7, "first text"), later});
    const int descriptor[] = {1};
    PointProperties properties;
    ASSERT_EQ(QDB_GEO_GPT_PROPERTIES1(descriptor, true, properties), 0);  // the point is held from here on
    for (const int reads_before_failure : {0, 1}) {
        SCOPED_TRACE(reads_before_failure);
        const q::testkit::InjectedFaults faults(work(), {.reads_before_failure = reads_before_failure});
        PointProperties failed;
        failed.codes[1] = -3;
        EXPECT_EQ(QDB_GEO_GPT_PROPERTIES1(descriptor, true, failed), 128);
        EXPECT_EQ(failed.codes[1], -3);  // untouched
        EXPECT_FALSE(failed.text);
        EXPECT_GT(faults.failures(), 0);
    }
}

TEST_F(DatabasePoints, HandALongTextBackBlankPaddedAndLeaveOutputsWithoutTextRecord) {
    const std::string full(68, 'x');
    put(30, 1, {point_record({0, 0, 0}, 0, 3, full.c_str())});
    const int descriptor[] = {1};
    const int length = 1;
    std::string text(100, '?');
    int value = -5;
    int zero = -5;
    EXPECT_EQ(QDB_GEO_0_mp_QDB_GEO_GPT_PROPERTIES1(descriptor, &length, nullptr, nullptr, &zero, &value, text.data(),
                                                   static_cast<int>(text.size())),
              0);
    EXPECT_EQ(text, full + std::string(32, ' '));
    EXPECT_EQ(value, 3);
    EXPECT_EQ(zero, 0);

    // A point whose only record does not begin with 0 is not one the store reads: 128, nothing written.
    put(30, 2, {RecordBuilder(6).integer(0, 1).record()});
    const int other[] = {2};
    value = -5;
    EXPECT_EQ(QDB_GEO_0_mp_QDB_GEO_GPT_PROPERTIES1(other, &length, nullptr, nullptr, nullptr, &value, nullptr, 0), 128);
    EXPECT_EQ(value, -5);
}

TEST_F(DatabasePoints, HandBackOnlyWholeCharactersOfTheTextInAShorterField) {
    // "é" and "ö" take two bytes each; a field ending inside one got its first byte alone.
    put(30, 1, {point_record({0, 0, 0}, 0, 3, "h\u00e9llo w\u00f6rld")});
    const int descriptor[] = {1};
    const int length = 1;
    const std::pair<int, std::string> cases[] = {
        {2, "h "}, {3, "h\u00e9"}, {9, "h\u00e9llo w "}, {10, "h\u00e9llo w\u00f6"}, {14, "h\u00e9llo w\u00f6rld "},
    };
    for (const auto& [field, expected] : cases) {
        SCOPED_TRACE(field);
        std::string text(static_cast<std::size_t>(field) + 1, '?');
        EXPECT_EQ(QDB_GEO_0_mp_QDB_GEO_GPT_PROPERTIES1(descriptor, &length, nullptr, nullptr, nullptr, nullptr,
                                                       text.data(), field),
                  0);
        EXPECT_EQ(text, expected + "?");
    }
}

TEST_F(DatabasePoints, FindTheNearestPointWithinTheTolerance) {
    put_point(5, {3, 4, 0});  // at 5 from the origin
    put_point(2, {0, 0, 5});  // as far, and met first in number order
    put_point(9, {0, 0, 5.01f});
    put_point(11, {40, 0, 0});
    struct Case {
        Vec3f at;
        float tolerance;
        int number;
        float distance;
    };
    const Case cases[] = {
        {{0, 0, 0}, 5, 2, 5},      // a tie goes to the first point met; exactly at the tolerance counts
        {{0, 0, 0}, 4.99f, 0, 5},  // beyond the tolerance: none, but the distance is reported
        {{40, 0, 0.5f}, 1, 11, 0.5f},
        {{0, 0, 5.009f}, 0.01f, 9, 0.001f},
    };
    for (const bool with_octree : {false, true}) {
        if (with_octree) {
            QDB_GEO_DATA_INIT(0, 1);  // every point read and entered in the slot's octree
            ASSERT_TRUE(geometry_store().slot(0)->indexed());
        }
        for (const Case& test : cases) {
            SCOPED_TRACE(testing::Message() << with_octree << ": " << test.at.x << " " << test.at.z);
            const NearestPointNumber found = QDB_GEO_FIND_GPT1(0, test.at, test.tolerance);
            if (with_octree && test.number == 2) {
                EXPECT_THAT(found.number, testing::AnyOf(2, 5));  // the first met in the octree's order
                continue;
            }
            EXPECT_EQ(found.number, test.number);
            EXPECT_NEAR(found.distance, test.distance, 2e-4f);
            const NearestPoint item = QDB_GEO_FIND_GPT2(0, test.at, test.tolerance);
            EXPECT_EQ(item.point ? item.point->nr : 0, test.number);
        }
    }
}

TEST_F(DatabasePoints, ReportTheRootOfTheLargestFloatWithoutAnyPoint) {
    const int slot = 0;
    const float at[] = {1, 2, 3};
    const float tolerance = 1;
    int number = -1;
    float distance = 0;
    EXPECT_EQ(QDB_GEO_0_mp_QDB_GEO_FIND_GPT1(&slot, at, &tolerance, &number, &distance), 0);
    EXPECT_EQ(number, 0);
    EXPECT_FLOAT_EQ(distance, 1.8446743e19f);
    EXPECT_EQ(QDB_GEO_0_mp_QDB_GEO_FIND_GPT1(&slot, at, &tolerance, &number, nullptr), 0);
}

TEST_F(DatabasePoints, FindNoPointWhereThePointsCannotBeWalked) {
    // A failed step to the next point left the search as an exception: the exported search answered no point
    // with the distance not written and a clean state word.
    put_point(2, {1, 2, 3});
    put_point(7, {9, 9, 9});
    const int slot = 0;
    const float at[] = {1, 2, 3};
    const float tolerance = 1;
    for (int reads_before_failure = 0; reads_before_failure < 4; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        geometry_store().reset();
        int number = -1;
        float distance = -1;
        {
            const q::testkit::InjectedFaults faults(work(), {.reads_before_failure = reads_before_failure});
            EXPECT_EQ(QDB_GEO_0_mp_QDB_GEO_FIND_GPT1(&slot, at, &tolerance, &number, &distance), 0);
        }
        EXPECT_EQ(number, 0);
        EXPECT_FLOAT_EQ(distance, 1.8446743e19f);
        EXPECT_TRUE(ASSERT_QDB_STATE(0));
    }
}

TEST_F(DatabasePoints, FindNoPointWhereTheNearestCannotBeRead) {
    // A nearest point whose records could not be read was passed over as a missing one, and a farther point
    // answered as the nearest.
    put_point(2, {1, 2, 3});
    put_point(7, {1.5f, 2, 3});
    for (int reads_before_failure = 0; reads_before_failure < 8; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        geometry_store().reset();
        NearestPointNumber found;
        int failures = 0;
        {
            const q::testkit::InjectedFaults faults(work(),
                                                    {.reads_before_failure = reads_before_failure, .read_failures = 1});
            found = QDB_GEO_FIND_GPT1(0, {1, 2, 3}, 1);
            failures = faults.failures();
        }
        EXPECT_EQ(found.number, failures > 0 ? 0 : 2);
        EXPECT_EQ(ASSERT_QDB_STATE(0), failures > 0);
    }
}

TEST_F(DatabasePoints, FindOnlyAPointThatLiesThereWithoutATolerance) {
    // A missing tolerance was read through, which ended the calling program; it is now none.
    put_point(4, {1, 2, 3});
    put_point(6, {10, 0, 0});
    const int slot = 0;
    for (const auto& [x, number] : {std::pair{1.0f, 4}, std::pair{1.5f, 0}}) {
        SCOPED_TRACE(x);
        const float at[] = {x, 2, 3};
        int found = -1;
        float distance = -1;
        EXPECT_EQ(QDB_GEO_0_mp_QDB_GEO_FIND_GPT1(&slot, at, nullptr, &found, &distance), 0);
        EXPECT_EQ(found, number);
        EXPECT_FLOAT_EQ(distance, x - 1);
        Point* point = nullptr;
        EXPECT_EQ(QDB_GEO_0_mp_QDB_GEO_FIND_GPT2(&slot, at, nullptr, &point, nullptr), 0);
        EXPECT_EQ(point ? point->nr : 0, number);
    }
}

TEST_F(DatabasePoints, FindNoPointWithinAToleranceThatIsNoDistance) {
    // A point 1,000 away was found within a tolerance that is not a number, and one 3 away within -5 where
    // the slot had no octree but not where it had one.
    put_point(1, {1000, 0, 0});
    put_point(2, {3, 0, 0});
    const int slot = 0;
    const float at[] = {0, 0, 0};
    for (const bool with_octree : {false, true}) {
        if (with_octree) {
            QDB_GEO_DATA_INIT(0, 1);
            ASSERT_TRUE(geometry_store().slot(0)->indexed());
        }
        for (const float tolerance : {std::nanf(""), -std::numeric_limits<float>::infinity(), -5.0f, -1e-45f}) {
            SCOPED_TRACE(testing::Message() << with_octree << ": " << tolerance);
            int number = -1;
            float distance = -1;
            EXPECT_EQ(QDB_GEO_0_mp_QDB_GEO_FIND_GPT1(&slot, at, &tolerance, &number, &distance), 0);
            EXPECT_EQ(number, 0);
            Point* point = nullptr;
            EXPECT_EQ(QDB_GEO_0_mp_QDB_GEO_FIND_GPT2(&slot, at, &tolerance, &point, nullptr), 0);
            EXPECT_EQ(point, nullptr);
        }
        // A tolerance of any size still finds the nearest.
        const float anything = std::numeric_limits<float>::infinity();
        EXPECT_EQ(QDB_GEO_FIND_GPT1(0, {0, 0, 0}, anything).number, 2);
    }
}

TEST_F(DatabasePoints, ExportThePlacementWithOrWithoutAxes) {
    put(30, 3, {point_record({1, 2, 3})});
    const int descriptor[] = {0, 30, 3};
    const int length = 3;
    float coordinates[3] = {};
    float axes[9] = {};
    EXPECT_EQ(QDB_GEO_0_mp_QDB_GEO_GPT1(descriptor, &length, coordinates, axes), 0);
    EXPECT_EQ(coordinates[2], 3);
    EXPECT_EQ(axes[0], 1);
    EXPECT_EQ(axes[4], 1);
    EXPECT_EQ(QDB_GEO_0_mp_QDB_GEO_GPT1(descriptor, &length, coordinates, nullptr), 0);
}

}  // namespace
}  // namespace qvx::geo
