/*
 * Fills a slot with points, lines, areas and volumes, releases them through the QDB_GEO_FREE calls
 * and checks what remains in tables, octree, counts and memory. Tables share ownership of their
 * items, so a release removes the item and its octree key at once, while the object lives on as
 * long as something else refers to it. Slot 0 has an octree and serves most tests; slot 1 has none
 * and serves the memory measurement. The octree dump is checked here too, through the lines that
 * printed() collects.
 */
#include "qvx/geo/storage/release.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qvx/geo/storage/area_item.h"
#include "qvx/geo/storage/area_record.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/line_item.h"
#include "qvx/geo/storage/line_subdivision.h"
#include "qvx/geo/storage/octree_dump.h"
#include "qvx/geo/storage/point_item.h"
#include "storage_fixture.h"

namespace qvx::geo {
namespace {

using Keys = std::vector<std::array<std::int32_t, 2>>;

/// The bytes the allocator has handed out and not had back, large blocks included.
long long bytes_in_use() {
    const struct mallinfo2 info = mallinfo2();
    // Signed, because callers subtract an earlier reading and the result may fall below zero after
    // a release; an unsigned difference would wrap to a huge number.
    return static_cast<long long>(info.uordblks + info.hblkhd);
}

/// A slot without an octree, so that only its items and their tables hold memory.
constexpr int unindexed_slot = 1;

/// Enters items 1 to `count` of `kind`, made afresh, in `table` of the unindexed slot.
template <class Item>
void enter_fresh(ItemTable<Item>& table, int kind, int count) {
    Slot& slot = *QDB_GEO_DATA_GET_QDB(unindexed_slot);
    for (int number = 1; number <= count; ++number) {
        // No other handle to the item is kept, so the table is its last owner and releasing the
        // table must free the memory.
        slot.enter(table, std::make_shared<Item>(unindexed_slot, kind, number), kind, number, {});
    }
}

class ReleaseTest : public StorageTest {
  protected:
    ReleaseTest() { QDB_GEO_DATA_INIT(0); }

    static Slot& slot() { return *QDB_GEO_DATA_GET_QDB(0); }

    static void add_points(std::initializer_list<int> numbers) {
        for (const int number : numbers) {
            put_point(30, number, main_point_record({static_cast<float>(number), 0, 0}, 1, 0));
            // The read is what enters the point in table and octree; put_point only stores the
            // record. A fatal assertion here leaves this helper, not the calling test.
            ASSERT_NE(QDB_GEO_GET_GPT(0, 30, number), nullptr);
        }
    }
    /// A plane of kind 32 or 5.
    static void add_area(int kind, int number) {
        const bool structural = kind == record_kind::structural_area;
        // The two kinds have main records of different layout, 41 words against the size of
        // tagQDB_AREA, and the structural one needs its 10 in word 0. The other words stay 0.
        q::Record main(structural ? 41 : sizeof(tagQDB_AREA) / sizeof(q::Word), 0);
        main[0] = structural ? 10 : 0;
        put(kind, number, {main});
        ASSERT_NE(QDB_GEO_GET_GAR(0, kind, number), nullptr);
    }
};

TEST_F(ReleaseTest, OnePointLeavesTableAndOctreeAndItsBucketNeighbourStays) {
    // The table has 151 buckets, as the traces below show, and 158 = 7 + 151, so both numbers fall
    // into one bucket. Releasing one must not lose the other, and releasing the absent 9 changes
    // nothing.
    add_points({7, 158});
    QDB_GEO_FREE_GPT(0, std::nullopt, 7);
    EXPECT_EQ(slot().points.size(), 1);
    EXPECT_NE(slot().points.find(158), nullptr);
    EXPECT_EQ(octree_keys(0), (Keys{{30, 158}}));
    EXPECT_EQ(geometry_store().counts.points, 1);
    QDB_GEO_FREE_GPT(0, std::nullopt, 9);
    EXPECT_EQ(slot().points.size(), 1);
}

TEST_F(ReleaseTest, AWholeTableGoesWithATraceLineWhenAskedFor) {
    add_points({1, 2, 3, 4, 5});
    QDB_GEO_FREE_GPT(0);
    EXPECT_TRUE(printed().empty());
    EXPECT_EQ(slot().points.nominal_buckets(), 0);

    add_points({1, 2, 3, 4, 5});
    add_area(32, 4);
    add_area(5, 1'000'004);
    // Set after the tables are filled and once the untraced release has been seen to print
    // nothing. QDB_GEO_FREE_GAR empties two tables, structural and large areas, and writes one
    // line for each with the same H32 label.
    geometry_store().debug = debug_bit::release_trace;
    QDB_GEO_FREE_GPT(0);
    QDB_GEO_FREE_GAR(0);
    QDB_GEO_FREE_GLN(0);  // tables without buckets write nothing
    EXPECT_EQ(printed(), (std::vector<std::string>{
                             "QDB_GEO_FREE_GPT (IQDB =  0):  H30%NITEM =       5  H30%MDIV =     151 MEMCNT=  0",
                             "QDB_GEO_FREE_GAR (IQDB =  0):  H32%NITEM =       1  H32%MDIV =     151 MEMCNT=  0",
                             "QDB_GEO_FREE_GAR (IQDB =  0):  H32%NITEM =       1  H32%MDIV =     151 MEMCNT=  0",
                         }));
    EXPECT_TRUE(octree_keys(0).empty());
}

TEST_F(ReleaseTest, EveryPointReleasedLeavesTheOctreeAndComesBackOnce) {
    // Points 14, 30, 62, ... of a row along x stayed in the octree after their release, and reading them
    // again entered them a second time.
    constexpr int count = 200;
    for (int number = 1; number <= count; ++number) {
        put_point(30, number, main_point_record({static_cast<float>(number), 0, 0}, 1, 0));
    }
    const auto read_all = [] {
        for (int number = 1; number <= count; ++number) {
            ASSERT_NE(QDB_GEO_GET_GPT(0, 30, number), nullptr);
        }
    };
    read_all();
    QDB_GEO_FREE_GPT(0);
    EXPECT_EQ(octree_keys(0), Keys{});
    read_all();
    for (int number = 1; number <= count; ++number) {
        // Releases one by one after the second read. Had a key been entered twice, a single
        // release per point would leave one behind and the octree would not be empty.
        QDB_GEO_FREE_GPT(0, std::nullopt, number);
    }
    EXPECT_EQ(octree_keys(0), Keys{});
}

TEST_F(ReleaseTest, AWholeTableGivesBackTheMemoryOfItsItemsAndOfTheTable) {
    constexpr int count = 100'000;
    Slot& slot = *QDB_GEO_DATA_GET_QDB(unindexed_slot);
    struct Family {
        const char* name;
        std::function<void()> fill;
        std::function<void()> release;
    };
    const Family families[] = {
        {"points", [&] { enter_fresh(slot.points, record_kind::point, count); },
         [] { QDB_GEO_FREE_GPT(unindexed_slot); }},
        {"lines", [&] { enter_fresh(slot.lines, line_kind::structural, count); },
         [] { QDB_GEO_FREE_GLN(unindexed_slot); }},
        {"areas", [&] { enter_fresh(slot.areas, record_kind::structural_area, count); },
         [] { QDB_GEO_FREE_GAR(unindexed_slot); }},
    };
    for (const Family& family : families) {
        SCOPED_TRACE(family.name);
        const long long before = bytes_in_use();
        family.fill();
        const long long filled = bytes_in_use() - before;
        // Less than one byte per item cannot be a true reading, so the measurement would say
        // nothing about the release.
        if (filled < count) {
            GTEST_SKIP() << "the allocator in use (a sanitizer's) does not report to mallinfo2";
        }
        family.release();
        // The margin is a tenth of what filling took, since the allocator's figure need not return
        // exactly to its start.
        EXPECT_LT(bytes_in_use() - before, filled / 10) << "of " << filled << " bytes";
    }
}

TEST_F(ReleaseTest, AreasGoByKindAndAMissEndsTheCall) {
    add_area(5, 1'000'003);
    QDB_GEO_FREE_GAR(0, std::nullopt, 1'000'003);  // the structural table is empty and passes on
    EXPECT_EQ(slot().large_areas.size(), 0);
    add_area(32, 4);
    add_area(5, 1'000'004);
    // Kind 4 is no area kind and releases nothing.
    QDB_GEO_FREE_GAR(0, 4);
    // Without a kind, the search moves on to the large areas only if the structural table is
    // empty, as it was in the first release above. Here area 4 is in it, so the miss ends the call
    // and both areas stay.
    QDB_GEO_FREE_GAR(0, std::nullopt, 1'000'004);  // not a structural area: the large ones stay too
    EXPECT_EQ(slot().areas.size() + slot().large_areas.size(), 2);
    QDB_GEO_FREE_GAR(0, 5, 1'000'004);
    EXPECT_EQ(slot().large_areas.size(), 0);
    EXPECT_EQ(octree_keys(0), (Keys{{32, 4}}));
    QDB_GEO_FREE_GAR(0, 32);
    EXPECT_EQ(geometry_store().counts.areas, 0);
}

TEST_F(ReleaseTest, LinesGoWithTheirLastReferrerAndTakeTheSubdivisionMapAlong) {
    const auto keep = [&](int kind, int number) {
        LineHandle line = QDB_GEO_GLN_ALLOCATE(0, kind, number);
        slot().enter(kind == line_kind::axis ? slot().axes : slot().lines, line, kind, number, octree_cube(*line));
        return line;
    };
    // Weak handles let the test watch the lines without keeping them alive; the handle returned by
    // keep ends with the statement.
    std::weak_ptr<Line> axis = keep(line_kind::axis, 1'000'007);
    std::weak_ptr<Line> base = keep(line_kind::structural, 8);
    QDB_GEO_GLN_CONNECT_REF(*keep(line_kind::structural, 9), axis.lock());
    QDB_GEO_GLN_CONNECT_REF(*axis.lock(), base.lock());
    EXPECT_EQ(geometry_store().counts.lines, 3);

    QDB_GEO_FREE_GLN(0, line_kind::structural, 8);
    QDB_GEO_FREE_GLN(0, line_kind::axis);
    EXPECT_FALSE(base.expired());  // line 9 still refers to it through the axis
    EXPECT_EQ(octree_keys(0), (Keys{{31, 9}}));
    slot().subdivision = std::make_shared<LineSubdivision>();
    QDB_GEO_FREE_GLN(0);
    EXPECT_EQ(slot().subdivision, nullptr);
    EXPECT_TRUE(base.expired());
    EXPECT_EQ(geometry_store().counts.lines, 0);
}

TEST_F(ReleaseTest, LinesGoByKindAndTheirTraceCountsTheLinesStillHeld) {
    for (const auto& [kind, number] : {std::pair{line_kind::structural, 5}, std::pair{line_kind::axis, 1'000'005},
                                       std::pair{line_kind::axis, 1'000'006}}) {
        LineHandle line = QDB_GEO_GLN_ALLOCATE(0, kind, number);
        slot().enter(kind == line_kind::axis ? slot().axes : slot().lines, line, kind, number, octree_cube(*line));
    }
    // As with areas, a call without a kind stops at a miss in a structural table that is not
    // empty. Kind 4 below is no line kind and leaves the three lines in place.
    QDB_GEO_FREE_GLN(0, std::nullopt, 1'000'005);  // not a structural line: the axes are not searched
    EXPECT_EQ(slot().axes.size(), 2);
    QDB_GEO_FREE_GLN(0, 4);
    EXPECT_EQ(slot().lines.size() + slot().axes.size(), 3);

    // Keeps one axis alive past the release. The second trace line therefore ends in MEMCNT= 1,
    // although its table is emptied and the octree holds no key any more.
    const LineHandle held = slot().axes.find(1'000'006);
    geometry_store().debug = debug_bit::release_trace;
    QDB_GEO_FREE_GLN(0);
    EXPECT_EQ(printed(), (std::vector<std::string>{
                             "QDB_GEO_FREE_GLN (IQDB =  0):  H31%NITEM =       1  H31%MDIV =     151 MEMCNT=  0",
                             "QDB_GEO_FREE_GLN (IQDB =  0):  H31%NITEM =       2  H31%MDIV =     151 MEMCNT=  1",
                         }));
    EXPECT_TRUE(octree_keys(0).empty());
}

TEST_F(ReleaseTest, VolumesGoByKindAndNumber) {
    slot().volumes = {{33, 4, {}, {1, 1, 1}}, {33, 5, {}, {1, 1, 1}}, {34, 4, {}, {1, 1, 1}}};
    QDB_GEO_FREE_GVO(0, 33, 4);
    EXPECT_EQ(slot().volumes.size(), 2u);
    // Without a kind, volumes go by number alone: 34/4 is released even though 33/4 is already
    // gone and 33/5 is still there. This differs from lines and areas, where such a miss ends the
    // call.
    QDB_GEO_FREE_GVO(0, std::nullopt, 4);
    ASSERT_EQ(slot().volumes.size(), 1u);
    EXPECT_EQ(slot().volumes[0].number, 5);
    QDB_GEO_FREE_GVO(0);
    EXPECT_TRUE(slot().volumes.empty());
}

TEST_F(ReleaseTest, TheOctreeDumpListsKeysByNodeWithNinePerLine) {
    // Points about the origin reach across the top cell's centre planes and stay in the top node.
    for (int number = 1; number <= 10; ++number) {
        put_point(30, number, main_point_record({0, 0, 0}, 0.5f, 0));
        ASSERT_NE(QDB_GEO_GET_GPT(0, 30, number), nullptr);
    }
    // Half size first, then centre: a region far larger than the octree, so no node is left out of
    // the dump.
    const OctCube everything{1e6f, {0, 0, 0}};
    QDB_GEO_OCT_DUMP(0, 0, everything);
    ASSERT_EQ(printed().size(), 1u);
    EXPECT_EQ(printed()[0].substr(0, 21), "DUMP OF OCTREE: IQDB=");

    const std::size_t before = printed().size();
    // At level 0 the dump was the heading alone; level 2 adds the nodes with their keys and the
    // table of sums. Ten keys fill one line with nine and put the tenth on a second line, indented
    // to the width of the node label.
    QDB_GEO_OCT_DUMP(0, 2, everything);
    const std::vector<std::string> lines(printed().begin() + static_cast<std::ptrdiff_t>(before), printed().end());
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  printed()[0],
                  "Level  0           :" + std::string(" 30/      1 30/      2 30/      3 30/      4 30/      5") +
                      " 30/      6 30/      7 30/      8 30/      9",
                  "                    "
                  " 30/     10",
                  "DEPTH:     SUM_NODES:     SUM_ITEMS:     ",
                  "    0              1             10",
                  std::string(36, '-'),
                  "SUM:               1             10",
              }));

    QDB_GEO_DATA_FREE(0);
    const std::size_t after_free = printed().size();
    // A freed slot has no octree to list, so not even the heading is written.
    QDB_GEO_OCT_DUMP(0, 2, everything);
    EXPECT_EQ(printed().size(), after_free);
}

TEST_F(ReleaseTest, TheOctreeDumpLabelsANodeByItsPathFromTheTop) {
    put_point(30, 1, main_point_record({0, 0, 0}, 0.5f, 0));
    // Inside the unit top cell: octant 2 (y negative), then 5 (x and z negative), where it reaches across the
    // centre plane x = 0.25.
    put_point(30, 2, main_point_record({0.26f, -0.3f, 0.3f}, 0.02f, 0));
    ASSERT_NE(QDB_GEO_GET_GPT(0, 30, 1), nullptr);
    ASSERT_NE(QDB_GEO_GET_GPT(0, 30, 2), nullptr);
    // Point 2 spans x from 0.24 to 0.28 and so crosses the plane at 0.25 of its cell, which keeps
    // it at level 2. The node passed through at level 1 holds no items; it gets no line of its own
    // and counts as 0 nodes, so the sum is 2.
    QDB_GEO_OCT_DUMP(0, 2, {1e6f, {0, 0, 0}});
    EXPECT_EQ(printed(), (std::vector<std::string>{
                             "DUMP OF OCTREE: IQDB= 0, CENTER=   0.00000   0.00000   0.00000, SIZE= (+,-)   1.00000",
                             "Level  0           : 30/      1",
                             "Level  2 Leaves 2 5: 30/      2",
                             "DEPTH:     SUM_NODES:     SUM_ITEMS:     ",
                             "    0              1              1",
                             "    1              0              0",
                             "    2              1              1",
                             "------------------------------------",
                             "SUM:               2              2",
                         }));
}

}  // namespace
}  // namespace qvx::geo
