/*
 * Stores raw point records with the fixture's put calls, reads them back through the
 * QDB_GEO_GET_GPT calls and checks the resulting point, or the null handle where nothing usable is
 * stored. A main record gives position, directions and the extents of block 0; six-word dimension
 * records fill the further blocks. A point once read is kept in its slot and answers later
 * requests, so tests that vary a record give the variants fresh numbers. Unusable records leave
 * the slot's state at 0, while a failed read raises it to 4 or more.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <limits>
#include <vector>

#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/point_item.h"
#include "qvx/q/testkit/faults.h"
#include "qvx/q/testkit/record_builder.h"
#include "storage_fixture.h"

namespace qvx::geo {
namespace {

using q::Record;
using q::testkit::RecordBuilder;

Record dimension_record(q::Word block, q::Word shape, float first, float second, q::Word attribute) {
    return RecordBuilder(std::size_t{6})
        .integer(0, block)
        .integer(1, shape)
        .real(2, first)
        .real(3, second)
        .integer(5, attribute)
        .record();
}

/// The main record in its long form: the short form's words 2 to 16 at 10 to 24.
Record long_form(const Record& short_form) {
    // Word 2 moves to 10 and word 16 to 24, a shift of 8; the other words stay 0. The end of the
    // copied range is exclusive, so the short record needs at least 17 words.
    Record record(46, 0);
    std::copy(short_form.begin() + 2, short_form.begin() + 17, record.begin() + 10);
    return record;
}

class PointItemsTest : public StorageTest {};

TEST_F(PointItemsTest, SizesGiveTheSphereShapeAndExtentsOfTheFirstBlock) {
    struct Sizes {
        float a;
        float b;
        std::int32_t shape;
        PointDimensions block;
        float radius;
    };
    // Extents are half the sizes to either side: 2 and 4 give u from -1 to 1 and v from -2 to 2. A
    // second size of 0 or -4 falls back to the first, and a first size of 0 leaves no shape and no
    // extents. The radius equals the larger signed size in these cases, so {0, 3} still has 3.
    const Sizes cases[] = {
        {2, 0, point_shape::one_size, {5, 1, 1, -1, -1}, 2},
        {2, 4, point_shape::two_sizes, {5, 1, 2, -1, -2}, 4},  // the corner (2, 4) of x and y directions
        {2, -4, point_shape::two_sizes, {5, 1, 1, -1, -1}, 2},
        {0, 3, point_shape::none, {5, 0, 0, 0, 0}, 3},
    };
    int number = 0;
    for (const Sizes& sizes : cases) {
        SCOPED_TRACE(testing::Message() << sizes.a << ", " << sizes.b);
        for (const bool long_record : {false, true}) {
            // Counts across both loops, giving the eight records numbers 1 to 8. Under a repeated
            // number the kept point would answer and the new record would go unread.
            ++number;
            const Record record = main_point_record({1, 2, 3}, sizes.a, sizes.b, 5);
            put_point(30, number, long_record ? long_form(record) : record);
            const auto point = QDB_GEO_GET_GPT(0, 30, number);
            ASSERT_NE(point, nullptr);
            EXPECT_EQ(point->coordinates, (Vec3f{1, 2, 3}));
            EXPECT_EQ(point->directions[1], (Vec3f{0, 1, 0}));
            EXPECT_EQ(point->shapes[0], sizes.shape);
            const PointDimensions& block = point->dimensions[0];
            EXPECT_EQ((std::array{block.attribute}), (std::array{sizes.block.attribute}));
            EXPECT_EQ((std::array{block.u_max, block.v_max, block.u_min, block.v_min}),
                      (std::array{sizes.block.u_max, sizes.block.v_max, sizes.block.u_min, sizes.block.v_min}));
            EXPECT_EQ(point->sphere.half, sizes.radius);
            EXPECT_EQ(point->sphere.centre, point->coordinates);
        }
    }
}

TEST_F(PointItemsTest, DimensionRecordsKeepTheLargestSizesOfTheirBlock) {
    put(30, 1,
        {dimension_record(1, 0, 2, 4, 11), main_point_record({0, 0, 0}, 0, 0), dimension_record(1, 9, 6, 1, 12),
         dimension_record(2, 0, 0, 5, 13), dimension_record(3, 7, 1, 0, 14), dimension_record(4, 0, 1, 1, 15)});
    const auto point = QDB_GEO_GET_GPT(0, 30, 1);
    ASSERT_NE(point, nullptr);
    // Block 1 gets two_sizes from its first record, whose shape word is 0, and the later 9 is not
    // taken. Block 3 keeps its given 7. Block 4 has no place among blocks 0 to 3 and is passed
    // over.
    EXPECT_EQ(point->shapes, (std::array<std::int32_t, 4>{0, point_shape::two_sizes, 0, 7}));
    const PointDimensions& first = point->dimensions[1];
    // The two sizes are maximised separately, across records: 6 from the second gives 3, and 4
    // from the first gives 2.
    EXPECT_EQ((std::array{first.u_max, first.v_max, first.u_min, first.v_min}), (std::array{3.0f, 2.0f, -3.0f, -2.0f}));
    EXPECT_EQ(first.attribute, 11);
    EXPECT_EQ(point->dimensions[2].attribute, 0);  // a first size of 0 changes nothing
    EXPECT_EQ(point->dimensions[3].u_max, 0.5f);
}

TEST_F(PointItemsTest, AKeptPointIsAnsweredWithoutReadingWhateverKindIsAsked) {
    put_point(3, 1'000'001, main_point_record({7, 8, 9}, 1, 0));
    QDB_GEO_DATA_INIT(0);
    // One value is a number alone, two are kind and number, three are slot, kind and number. Lists
    // of four values or none give null.
    const auto point = QDB_GEO_GET_GPT_ITEM(std::vector{1'000'001});
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->kind, 3);
    EXPECT_EQ(octree_keys(0), (std::vector<std::array<std::int32_t, 2>>{{3, 1'000'001}}));
    // With the record gone, the calls below can answer only from the slot's table. They ask for
    // kind 30 and still get the point of kind 3, because the kind does not narrow the search for a
    // kept point.
    work().erase({3, 1'000'001});
    EXPECT_EQ(QDB_GEO_GET_GPT_ITEM(std::vector{30, 1'000'001}), point);
    EXPECT_EQ(QDB_GEO_GET_GPT_ITEM(std::vector{0, 30, 1'000'001}), point);
    EXPECT_EQ(QDB_GEO_GET_GPT_ITEM(std::vector{0, 30, 1'000'001, 4}), nullptr);
    EXPECT_EQ(QDB_GEO_GET_GPT_ITEM(std::vector<int>{}), nullptr);
    EXPECT_EQ(geometry_store().counts.points, 1);
}

TEST_F(PointItemsTest, APointWithoutMainRecordOrAFailedReadGivesNothing) {
    put(30, 2, {dimension_record(1, 0, 2, 2, 0)});
    put_point(30, 3, main_point_record({0, 0, 0}, 1, 0));
    EXPECT_EQ(QDB_GEO_GET_GPT(0, 30, 2), nullptr);
    EXPECT_EQ(QDB_GEO_DATA_GET_QDB(0)->state, 0);
    EXPECT_EQ(QDB_GEO_GET_GPT(0, 30, 0), nullptr);
    EXPECT_EQ(QDB_GEO_GET_GPT(100, 30, 3), nullptr);
    {
        // The inner block limits the faults to one read. The last read of the same point succeeds,
        // so a failure must not be remembered under its number.
        q::testkit::InjectedFaults faults(work(), {.reads_before_failure = 0});
        EXPECT_EQ(QDB_GEO_GET_GPT(0, 30, 3), nullptr);
    }
    EXPECT_GE(QDB_GEO_DATA_GET_QDB(0)->state, 4);
    EXPECT_EQ(geometry_store().counts.points, 0);
    EXPECT_NE(QDB_GEO_GET_GPT(0, 30, 3), nullptr);
}

TEST_F(PointItemsTest, RecordsCutShortOfTheirValuesAreNotRead) {
    const Record main = main_point_record({1, 2, 3}, 4, 0, 7);
    const auto cut = [](Record record, std::size_t words) {
        record.resize(words);
        return record;
    };
    // Words up to 16 have to be present: 16 words give nothing, while the 17 of item 7 give the
    // whole point.
    put(30, 4, {cut(main, 16)});
    put(30, 5, {cut(main, 4)});
    // A cut record is skipped without ending the item, so the full main record behind it still
    // counts. The cut dimension record holds both its sizes in words 2 and 3 and is refused all
    // the same for lacking word 5.
    put(30, 6, {cut(main, 4), main, dimension_record(1, 0, 6, 6, 0), cut(dimension_record(1, 0, 8, 8, 9), 5)});
    put(30, 7, {cut(main, 17)});
    EXPECT_EQ(QDB_GEO_GET_GPT(0, 30, 4), nullptr);
    EXPECT_EQ(QDB_GEO_GET_GPT(0, 30, 5), nullptr);
    const auto point = QDB_GEO_GET_GPT(0, 30, 6);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->coordinates, (Vec3f{1, 2, 3}));
    EXPECT_EQ(point->dimensions[1].u_max, 3);  // not the cut record's 4
    const auto whole = QDB_GEO_GET_GPT(0, 30, 7);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->dimensions[0].attribute, 7);
}

TEST_F(PointItemsTest, RecordsHoldingValuesThatAreNoNumbersAreNotRead) {
    // Such a point was read as it stood, and its coordinates, axes or extents came out as NaN or infinite.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinite = std::numeric_limits<float>::infinity();
    const Record good = main_point_record({1, 2, 3}, 4, 2, 7);
    const struct {
        std::size_t word;
        float value;
    } damages[] = {{2, nan}, {4, -infinite}, {5, nan}, {10, infinite}, {13, nan}, {14, nan}, {14, infinite}, {15, nan}};
    int number = 0;
    for (const auto& damage : damages) {
        SCOPED_TRACE(testing::Message() << damage.word << " " << damage.value);
        for (const bool long_record : {false, true}) {
            Record damaged = good;
            damaged[damage.word] = std::bit_cast<q::Word>(damage.value);
            // A damaged record alone gives no point, and behind a good one it changes nothing.
            // Damage words count in the short form; long_form carries word 14 to word 22.
            put_point(30, ++number, long_record ? long_form(damaged) : damaged);
            EXPECT_EQ(QDB_GEO_GET_GPT(0, 30, number), nullptr) << long_record;
            put(30, ++number, {good, long_record ? long_form(damaged) : damaged});
            const auto kept = QDB_GEO_GET_GPT(0, 30, number);
            ASSERT_NE(kept, nullptr);
            EXPECT_EQ(kept->coordinates, (Vec3f{1, 2, 3}));
            EXPECT_EQ(kept->dimensions[0].u_max, 2);
            EXPECT_EQ(kept->sphere.half, 4);
        }
    }
    EXPECT_EQ(QDB_GEO_DATA_GET_QDB(0)->state, 0);

    // One bad size discards the whole dimension record: the usable 4 in block 2 would give an
    // extent of 2, yet it stays 0.
    put(30, ++number, {good, dimension_record(1, 0, 2, 2, 5), dimension_record(1, 0, infinite, 1, 6),
                       dimension_record(2, 0, 4, nan, 7)});
    const auto point = QDB_GEO_GET_GPT(0, 30, number);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->shapes, (std::array<std::int32_t, 4>{point_shape::two_sizes, point_shape::two_sizes, 0, 0}));
    EXPECT_EQ(point->dimensions[1].u_max, 1);
    EXPECT_EQ(point->dimensions[2].u_max, 0);
}

TEST_F(PointItemsTest, ReadingAllPointsEndsAtTheFirstThatDoesNotRead) {
    for (const int number : {1, 2, 4}) {
        put_point(30, number, main_point_record({0, 0, 0}, 1, 0));
    }
    // Without a number the points of the kind are read in turn and the last is returned. The gap
    // at 3 does not end the walk.
    EXPECT_EQ(QDB_GEO_GET_GPT(0, 30, std::nullopt)->nr, 4);
    EXPECT_EQ(QDB_GEO_DATA_GET_QDB(0)->points.size(), 3);
    put(30, 3, {dimension_record(1, 0, 1, 1, 0)});
    put_point(30, 5, main_point_record({0, 0, 0}, 1, 0));
    // Item 3 now exists without a main record, so the walk stops there and point 5 is not reached.
    // The table keeps points 1, 2 and 4.
    EXPECT_EQ(QDB_GEO_GET_GPT(0, 30, std::nullopt), nullptr);
    EXPECT_EQ(QDB_GEO_DATA_GET_QDB(0)->points.size(), 3);
}

}  // namespace
}  // namespace qvx::geo
