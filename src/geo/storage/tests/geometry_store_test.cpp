/*
 * Checks the store that keeps geometry items by number, from its item table alone up to whole
 * slots backed by a database. The table tests run in memory; the others put records into a
 * database, let the store read them by initialising a slot or asking for an item, and compare
 * table sizes, item counts and octree keys. Injected faults make chosen reads fail, to show which
 * items a slot then holds and what its state word reports. Slots and their state words outlast a
 * single call, so cases that run in a loop reset the store or clear the state word before each
 * round.
 */
#include "qvx/geo/storage/geometry_store.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <random>
#include <memory>
#include <variant>
#include <vector>

#include "line_fixture.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/geo/storage/point_item.h"
#include "qvx/geo/storage/release.h"
#include "qvx/q/databases.h"
#include "qvx/q/testkit/faults.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/q/testkit/record_builder.h"
#include "storage_fixture.h"

namespace qvx::geo {
namespace {

using q::testkit::RecordBuilder;

// The table takes the number apart from the item, so nr lets a test see which item came back under
// a number.
struct Dummy {
    int nr = 0;
};

TEST(ItemTable, GrowsItsNominalBucketsOnTheLadderPastTheLoadLimit) {
    struct Growth {
        float load_limit;
        int items;
        long long buckets;
    };
    // Growth comes once the items exceed load limit times buckets. At 1.9 that is 286.9 for 151
    // buckets, so 286 items stay and the 287th moves on to 1511. At 2.0 the limits are 302 and
    // 3022, so item 303 leads to 1511 and item 3023 to 15101.
    for (const Growth& growth : {Growth{1.9f, 1, 151}, Growth{1.9f, 286, 151}, Growth{1.9f, 287, 1511},
                                 Growth{2.0f, 302, 151}, Growth{2.0f, 303, 1511}, Growth{2.0f, 3023, 15101}}) {
        SCOPED_TRACE(testing::Message() << growth.load_limit << " " << growth.items);
        ItemTable<Dummy> table(growth.load_limit);
        // A table without items reports no buckets at all; the first insertion brings the 151.
        EXPECT_EQ(table.nominal_buckets(), 0);
        for (int number = 1; number <= growth.items; ++number) {
            table.insert(number, std::make_shared<Dummy>(Dummy{number}));
        }
        EXPECT_EQ(table.size(), growth.items);
        EXPECT_EQ(table.nominal_buckets(), growth.buckets);
    }
    // From here the next step is exactly ten times the count, unlike the step from 151 to 1511.
    EXPECT_EQ(ItemTable<Dummy>::next_bucket_count(510430), 5104300);
}

TEST(ItemTable, FindsRemovesAndRefusesTakenNumbersAlsoWhenNegative) {
    ItemTable<Dummy> table;
    EXPECT_EQ(table.remove(5), std::nullopt);
    ASSERT_TRUE(table.insert(-1, std::make_shared<Dummy>(Dummy{-1})));
    // A taken number is refused and the first item stays: the lookup below must give -1, not 99.
    EXPECT_FALSE(table.insert(-1, std::make_shared<Dummy>(Dummy{99})));
    EXPECT_EQ(table.find(-1)->nr, -1);
    EXPECT_EQ(table.remove(7), std::nullopt);
    // Removal hands the entry back to the caller, so its item can still be read after the table
    // has let go of it.
    EXPECT_EQ(table.remove(-1)->item->nr, -1);
    EXPECT_EQ(table.find(-1), nullptr);
    EXPECT_EQ(table.size(), 0);
}

TEST(ItemTable, KeepsEveryItemAndItsOctreeEntryThroughMixedInsertionsAndRemovals) {
    // Runs of numbers, strides that share their low bits, negative numbers and random ones, inserted and
    // removed in turn, checked against an ordered map after every step.
    std::mt19937 random(58);
    // Steps 8 to 11, for example, give 3, 8192, -3 and a random number from 0 to 2999. The random
    // ones often hit numbers of the first run, which brings in duplicates. The generator's seed is
    // fixed, so a failing step can be repeated.
    const auto pattern = [&](int step) {
        switch (step % 4) {
            case 0:
                return step / 4 + 1;
            case 1:
                return (step / 4) * 4096;
            case 2:
                return -(step / 4) - 1;
            default:
                return static_cast<int>(random() % 3000);
        }
    };
    ItemTable<Dummy> table;
    std::map<int, int> expected;
    for (int step = 0; step < 20'000; ++step) {
        const int number = pattern(step);
        // About one step in three removes. The check for an empty map must come before the branch,
        // which takes a remainder by the map's size and steps from its first element.
        if (random() % 3 == 0 && !expected.empty()) {
            const int gone = std::next(expected.begin(), static_cast<long>(random() % expected.size()))->first;
            const auto entry = table.remove(gone);
            ASSERT_TRUE(entry);
            EXPECT_EQ(entry->item->nr, gone);
            // The octree entry given at insertion must come back with the same item, also after
            // other entries have been moved by growth or removal.
            ASSERT_TRUE(entry->indexed);
            EXPECT_EQ(entry->indexed->number, gone);
            expected.erase(gone);
        } else {
            // The map decides whether the number is new, and the table must agree: a duplicate
            // changes neither of them.
            const bool fresh = expected.emplace(number, number).second;
            EXPECT_EQ(table.insert(number, std::make_shared<Dummy>(Dummy{number}), OctreeEntry{32, number, {}}),
                      fresh);
        }
        ASSERT_EQ(table.size(), static_cast<int>(expected.size()));
    }
    for (const auto& [number, nr] : expected) {
        ASSERT_NE(table.find_raw(number), nullptr) << number;
        EXPECT_EQ(table.find(number)->nr, nr);
    }
    // 9001 is never inserted: the run ends at 5000, the strides are multiples of 4096, and the
    // random numbers stay below 3000.
    EXPECT_EQ(table.find(9001), nullptr);
    // Taking all entries hands them over and leaves the table empty but usable, so a lookup
    // afterwards answers null.
    const auto taken = table.take_all();
    EXPECT_EQ(taken.size(), expected.size());
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(table.find(1), nullptr);
}

class GeometryStoreTest : public StorageTest {};

TEST_F(GeometryStoreTest, SlotsStartWithTheLoadConventionUntilInitialised) {
    EXPECT_EQ(QDB_GEO_DATA_GET_IACHS(0), 3);
    EXPECT_EQ(QDB_GEO_DATA_GET_QDB(0)->axis_order, (std::array<std::int32_t, 3>{2, 1, 3}));
    // There is no slot 100 or -1, as the null below shows for 100, so this 3 is a fallback and not
    // a value read from a slot.
    EXPECT_EQ(QDB_GEO_DATA_GET_IACHS(100), 3);
    EXPECT_EQ(QDB_GEO_DATA_GET_IACHS(-1), 3);
    EXPECT_EQ(QDB_GEO_DATA_GET_QDB(100), nullptr);
    EXPECT_EQ(QDB_GEO_DATA_GET_QDB(), QDB_GEO_DATA_GET_QDB(0));
}

TEST_F(GeometryStoreTest, NewNumbersFollowTheLargestKeyBelowTenMillion) {
    EXPECT_EQ(QDB_GEO_NEW_KWL(0, 40), 1);
    put(40, 5, {RecordBuilder(2).record()});
    put(40, 10'000'005, {RecordBuilder(2).record()});
    // The key 10,000,005 lies above the limit and is passed over, so the answer is 5 + 1.
    EXPECT_EQ(QDB_GEO_NEW_KWL(0, 40), 6);
    // With the last number below ten million taken, the highest free one below it.
    put(40, 9'999'999, {RecordBuilder(2).record()});
    put(40, 9'999'998, {RecordBuilder(2).record()});
    // One above the largest key would be 10,000,000, which is out of range. The search goes down
    // instead, past 9,999,999 and 9,999,998, to the first free number.
    EXPECT_EQ(QDB_GEO_NEW_KWL(0, 40), 9'999'997);
}

TEST_F(GeometryStoreTest, ANewNumberWhoseKeysCannotBeAskedIsNoneAndReportedSo) {
    // The storage failure of a key lookup left the routine as an exception, through the caller's entry
    // that answers a number: a number is now either the one the keys give or none, reported as a failure.
    put(40, 5, {RecordBuilder(2).record()});
    for (const int failures : {1, -1}) {
        for (int reads_before_failure = 0; reads_before_failure < 4; ++reads_before_failure) {
            SCOPED_TRACE(testing::Message() << failures << " " << reads_before_failure);
            // The state word keeps a failure until it is cleared, so without this a failed round
            // would make the next one look failed too.
            INIT_QDB_STATE(0);
            std::int32_t number = -1;
            {
                const q::testkit::InjectedFaults faults(q::databases().work(),
                                                        {.reads_before_failure = reads_before_failure,
                                                         .read_failures = failures});
                number = QDB_GEO_NEW_KWL(0, 40);
                // A round may finish before its fault is reached. Then the number must be 6, the
                // one above key 5; zero is allowed only where a read did fail.
                EXPECT_EQ(number == 0, faults.failures() > 0);
            }
            EXPECT_TRUE(number == 0 || number == 6);
            EXPECT_EQ(ASSERT_QDB_STATE(0), number == 0);
        }
    }
}

TEST_F(GeometryStoreTest, AFreeNumberOfARangeHoldsNoRecords) {
    for (const int taken : {3, 5, 7, 8}) {
        put(41, taken, {RecordBuilder(2).record()});
    }
    // While the top of the range is free, the answer is one above the highest taken number, or the
    // first number if none is taken. With the top taken the search runs downwards: in 1..8 both 8
    // and 7 are taken, so 6 wins although 1, 2 and 4 are free as well.
    const struct {
        int first;
        int last;
        std::optional<int> expected;
    } cases[] = {
        {1, 8, 6},               // the top taken: the highest gap below it
        {1, 9, 9},               // one above the highest, also at the top
        {5, 8, 6},               //
        {1, 6, 6},               // one above the highest below the top
        {2, 3, 2},               // only the top taken, nothing below it
        {7, 8, std::nullopt},    // all taken
        {8, 8, std::nullopt},    //
        {10, 20, 10},            // nothing in the range
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.first << ".." << test.last);
        EXPECT_EQ(free_key_number(0, 41, test.first, test.last), test.expected);
    }
}

TEST_F(GeometryStoreTest, InitialisingEmptiesTheSlotAndGivesItAnOctree) {
    put_point(30, 1, main_point_record({1, 2, 3}, 2, 0));
    put_point(30, 2, main_point_record({4, 5, 6}, 2, 0));
    QDB_GEO_DATA_INIT(0);
    ASSERT_NE(QDB_GEO_GET_GPT(0, 30, 1), nullptr);
    // Initialising without the flag reads nothing; only the point asked for is in the store,
    // though two are in the database.
    EXPECT_EQ(geometry_store().counts.points, 1);

    QDB_GEO_DATA_INIT(0);
    // This reference is used again after the next initialising, which therefore has to refill the
    // same Slot and not replace it.
    Slot& slot = *QDB_GEO_DATA_GET_QDB(0);
    EXPECT_TRUE(slot.indexed());
    EXPECT_EQ(slot.points.size(), 0);
    EXPECT_EQ(slot.points.nominal_buckets(), 0);
    EXPECT_EQ(geometry_store().counts.points, 0);

    // With the flag both points are read without being asked for, and each is entered in the
    // octree.
    QDB_GEO_DATA_INIT(0, 1);
    EXPECT_EQ(slot.points.size(), 2);
    EXPECT_EQ(octree_keys(0), (std::vector<std::array<std::int32_t, 2>>{{30, 1}, {30, 2}}));
}

TEST_F(GeometryStoreTest, ReadingAllGeometryPassesOverItemsWithoutGeometry) {
    q::Record plane(41, 0);
    plane[0] = 10;
    // Area 1 holds a single word and no geometry. Reading must pass over it and still reach area 2
    // behind it.
    put(record_kind::structural_area, 1, {q::Record{998}});
    put(record_kind::structural_area, 2, {plane});
    put(record_kind::large_area, 1'000'001, {q::Record(60, 0)});
    put_point(30, 1, main_point_record({1, 2, 3}, 2, 0));
    QDB_GEO_DATA_INIT(0, 1);
    const Slot& slot = *QDB_GEO_DATA_GET_QDB(0);
    EXPECT_EQ(slot.areas.size(), 1);
    EXPECT_NE(slot.areas.find(2), nullptr);
    EXPECT_EQ(slot.large_areas.size(), 1);
    EXPECT_EQ(slot.points.size(), 1);
    // One area, one large area and one point: the skipped area must leave no octree key behind.
    EXPECT_EQ(octree_keys(0).size(), 3u);
}

TEST_F(GeometryStoreTest, ReadingAllGeometryGoesOnWithTheNextKindWhereAKeyStepFails) {
    // A failed step to the next key left the reading as an exception, and no later kind was read.
    using line_fixture::head;
    using line_fixture::segment;
    using line_fixture::single_segment;
    put(line_kind::axis, 1'000'001, {head(1, 2), single_segment(segment({0, 0, 0}, {1, 0, 0}, 0, 1), 23)});
    put_point(30, 1, main_point_record({1, 2, 3}, 2, 0));
    put(line_kind::structural, 1, {head(1, 2), single_segment(segment({0, 0, 0}, {1, 0, 0}, 0, 1))});
    // The first key step, and the step after the axis.
    for (const auto& [reads_before_failure, axes] : {std::pair{0, 0}, std::pair{2, 1}}) {
        SCOPED_TRACE(reads_before_failure);
        // Items of the first round would otherwise still be counted in the second.
        geometry_store().reset();
        {
            const q::testkit::InjectedFaults faults(work(),
                                                    {.reads_before_failure = reads_before_failure, .read_failures = 1});
            QDB_GEO_DATA_INIT(0, 1);
            EXPECT_EQ(faults.failures(), 1);
        }
        const Slot& slot = *QDB_GEO_DATA_GET_QDB(0);
        // A fault on the very first read loses the axis. After two good reads the axis is in, and
        // the step behind it fails. Points and lines are read in both rounds, since a failure ends
        // only its own kind.
        EXPECT_EQ(slot.axes.size(), axes);
        EXPECT_EQ(slot.points.size(), 1);
        EXPECT_EQ(slot.lines.size(), 1);
    }
}

TEST_F(GeometryStoreTest, AScanWhoseKeysCannotBeReadAnswersNoItemAndKeepsTheFailure) {
    // A failed key step left a scan of every point or line as an exception, which the exported entries
    // answered as "no item" with a clean state word.
    using line_fixture::head;
    using line_fixture::segment;
    using line_fixture::single_segment;
    for (const int number : {1, 2}) {
        put_point(30, number, main_point_record({1, 2, 3}, 2, 0));
        put(line_kind::structural, number, {head(1, 2), single_segment(segment({0, 0, 0}, {1, 0, 0}, 0, 1))});
    }
    for (int reads_before_failure = 0; reads_before_failure < 6; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        for (const bool points : {true, false}) {
            // A point or line kept from an earlier round could be answered without the reads that
            // are meant to fail.
            geometry_store().reset();
            bool found = false;
            int failures = 0;
            {
                const q::testkit::InjectedFaults faults(
                    work(), {.reads_before_failure = reads_before_failure, .read_failures = 1});
                // Leaving out the number asks for a scan over every item of the kind, so a failure
                // at any key step has to turn the answer into none, even if items were already
                // read.
                found = points ? QDB_GEO_GET_GPT(0, 30, std::nullopt) != nullptr
                               : QDB_GEO_GET_GLN(0, line_kind::structural) != nullptr;
                // The count is copied out because the faults end with this block; the checks below
                // run with reads working again.
                failures = faults.failures();
            }
            EXPECT_EQ(found, failures == 0) << points;
            EXPECT_EQ(ASSERT_QDB_STATE(0), failures > 0) << points;
        }
    }
}

TEST_F(GeometryStoreTest, FreeingAllSlotsDropsOctreesAndItemsAndKeepsTheHeader) {
    put_point(30, 1, main_point_record({1, 2, 3}, 2, 0));
    QDB_GEO_DATA_INIT(0, 1);
    // A value other than the starting 3 is needed to show that freeing leaves the header as it
    // was.
    QDB_GEO_DATA_GET_QDB(0)->axis_convention = -2;
    // Freeing a slot that does not exist changes nothing, while the negative index below frees all
    // slots.
    QDB_GEO_DATA_FREE(100);
    EXPECT_EQ(QDB_GEO_DATA_GET_QDB(0)->points.size(), 1);
    QDB_GEO_DATA_FREE(-5);
    const Slot& slot = *QDB_GEO_DATA_GET_QDB(0);
    EXPECT_FALSE(slot.indexed());
    EXPECT_EQ(slot.points.size(), 0);
    EXPECT_EQ(slot.axis_convention, -2);
    EXPECT_EQ(geometry_store().counts.points, 0);

    // Items read into a freed slot are kept, but not indexed.
    ASSERT_NE(QDB_GEO_GET_GPT(0, 30, 1), nullptr);
    // Freeing took the octree away, and reading an item does not bring one back; that takes
    // another initialising.
    EXPECT_TRUE(octree_keys(0).empty());
}

TEST_F(GeometryStoreTest, TheStateWordKeepsOnlyFailures) {
    INIT_QDB_STATE(0);
    // The call both records a status and answers whether a failure stands. Reaching the end of the
    // keys is no failure, so it is not kept, and the next call still answers false.
    EXPECT_FALSE(ASSERT_QDB_STATE(0, q::Status::end_of_key));
    EXPECT_FALSE(ASSERT_QDB_STATE(0));
    EXPECT_TRUE(ASSERT_QDB_STATE(0, q::Status::storage_failed));
    EXPECT_EQ(QDB_GEO_DATA_GET_QDB(0)->state, 4);
    // Asking does not clear the failure; INIT_QDB_STATE does.
    EXPECT_TRUE(ASSERT_QDB_STATE(0));
    EXPECT_EQ(INIT_QDB_STATE(0), 0);
    EXPECT_FALSE(ASSERT_QDB_STATE(0));
}

TEST_F(GeometryStoreTest, ItemsOfAClosedDatabaseNeverStandForAnotherOpenedUnderItsIndex) {
    // Line 5 and point 5 of a file closed and another opened under the same index were the first file's,
    // and the second file's lines were never entered in the octree.
    using line_fixture::head;
    using line_fixture::segment;
    using line_fixture::single_segment;
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "reopened_slots";
    std::filesystem::create_directories(folder);
    const auto write = [&](const char* name, double length) {
        std::filesystem::remove(folder / name);
        const int index = std::get<int>(q::databases().open(folder / name, q::Access::read_write));
        q::Database& database = *q::databases().find(index);
        database.replace(
            {line_kind::structural, 5},
            std::vector<q::Record>{head(1, 2), single_segment(segment({0, 0, 0}, {length, 0, 0}, 0, length))});
        database.replace({record_kind::point, 5},
                         std::vector<q::Record>{main_point_record({float(length), 0, 0}, 1, 0)});
        q::databases().close(index);
    };
    write("short.qdb", 1);
    write("long.qdb", 10);
    const auto open_and_read = [&](const char* name, bool initialise) {
        const int index = std::get<int>(q::databases().open(folder / name, q::Access::read_only));
        if (initialise) {
            // Only the first file is initialised. The later ones must find a slot that still has
            // an octree but no items of the file before.
            QDB_GEO_DATA_INIT(index);
        }
        const LineHandle line = QDB_GEO_GET_GLN(index, line_kind::structural, 5);
        const std::shared_ptr<Point> point = QDB_GEO_GET_GPT(index, record_kind::point, 5);
        EXPECT_TRUE(line && point) << name;
        // A missing item reads as -1, so the comparison fails with a message and no null is
        // followed.
        const std::pair read{line ? line->smax : -1.0, point ? double(point->coordinates.x) : -1.0};
        // The octree is checked while the file is still open: line and point of this file alone
        // make 2, and leftovers would add to them.
        EXPECT_EQ(octree_keys(index).size(), 2u) << name;
        q::databases().close(index);
        return read;
    };
    EXPECT_EQ(open_and_read("short.qdb", true), (std::pair{1.0, 1.0}));
    EXPECT_EQ(open_and_read("long.qdb", false), (std::pair{10.0, 10.0}));
    // Going back to the first file shows that its earlier items are not taken up again either.
    EXPECT_EQ(open_and_read("short.qdb", false), (std::pair{1.0, 1.0}));
}

}  // namespace
}  // namespace qvx::geo
