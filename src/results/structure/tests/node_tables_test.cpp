/*
 * Checks how QDB_INI_NODEX sizes the node tables of a system and fills them from its node records.
 * Each test opens a fixture database into a slot, makes it current with QDB_INI_SYST, builds the
 * tables and reads them through system_slot(slot). NODE_INDEX leads from a node number to a
 * position counted from 1, while NODE_NR and NODE_XYZ hold position p at index p - 1. Damaged
 * records, the group filter and the octree are tested along the same path.
 */
#include "qvx/d/structure/node_tables.h"

#include <gmock/gmock.h>
#include <sys/resource.h>
#include <unistd.h>

#include <bit>
#include <climits>
#include <fstream>
#include <limits>

#include "structure_test_support.h"

namespace qvx::d::structure::test {
namespace {

using ::testing::ElementsAre;

SystemRecord nodes_system(int node_count, int highest_node, int code = 0) {
    SystemRecord record;
    record.code = code;
    record.node_count = node_count;
    record.highest_node = highest_node;
    record.box = {0, 0, 0, 10, 10, 10};
    return record;
}

TEST_F(StructureTest, GrowsTheNodeTablesInSteps) {
    const int slot = open(StructureFixture().system(nodes_system(80, 10)));
    QDB_INI_SYST(-slot);
    const NodeTables& nodes = system_slot(slot).nodes;
    // The second and third arguments ask for the highest node number and the number of positions,
    // in place of the record's 10 and 80. The index has at least 50000 entries plus one for number
    // 0, hence 50001 for highest node 10. The first request for positions is met exactly, with
    // 100; growth later goes in steps, so that 20001 makes 30000.
    QDB_INI_NODEX(std::nullopt, 10, 100);
    EXPECT_EQ(nodes.NODE_INDEX.size(), 50001u);
    EXPECT_EQ(nodes.positions(), 100u);
    QDB_INI_NODEX(std::nullopt, 10, 20000);
    QDB_INI_NODEX(std::nullopt, 10, 20001);
    EXPECT_EQ(nodes.positions(), 30000u);
    QDB_INI_NODEX(std::nullopt, 0, 0);
    EXPECT_TRUE(nodes.NODE_INDEX.empty());
    EXPECT_EQ(nodes.positions(), 0u);
}

// The address sanitizer ends the program where an allocation fails, and reserves more address space than a
// limit leaves it.
#if !defined(__SANITIZE_ADDRESS__)
/// Limits the address space of this process to what it uses now and `spare` bytes more, for its lifetime.
class AddressSpaceLimit {
  public:
    explicit AddressSpaceLimit(rlim_t spare) {
        getrlimit(RLIMIT_AS, &before_);
        // The first field of statm is the size of the address space in pages, hence the factor of
        // the page size below.
        std::ifstream statm("/proc/self/statm");
        rlim_t pages = 0;
        statm >> pages;
        rlimit limited = before_;
        // The soft limit alone is lowered. As the hard limit stays, the destructor may raise the
        // soft one back to its old value without privileges.
        limited.rlim_cur = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + spare;
        setrlimit(RLIMIT_AS, &limited);
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &before_); }
    // A copy would put the old limit back at its own end, while the original is still meant to
    // hold it down.
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

  private:
    rlimit before_{};
};

// A node index is indexed by node number, an int: however high a damaged system's highest node, the index asked
// for ends at the highest int, and the message names that bound.
TEST_F(StructureTest, ANodeIndexBeyondTheIntegersIsAskedUpToTheHighestInteger) {
    // The index needs one entry more than the highest node. For INT_MAX that is 2^31 entries, one
    // more than an int can count.
    for (const int highest : {536870913, 600000000, INT_MAX}) {
        SCOPED_TRACE(highest);
        const int slot = open(StructureFixture().system(nodes_system(1, highest)));
        QDB_INI_SYST(-slot);
        const std::size_t reported = process_.messages().size();
        {
            // An index up to INT_MAX takes 2 GiB even at one byte per number, so it cannot fit
            // into the 1 GiB to spare. The inner block ends the limit before the checks below need
            // memory of their own.
            const AddressSpaceLimit limit(std::size_t{1} << 30);
            QDB_INI_NODEX(std::nullopt, std::nullopt, 1);
        }
        EXPECT_TRUE(system_slot(slot).nodes.NODE_INDEX.empty());
        ASSERT_EQ(process_.messages().size(), reported + 1);
        EXPECT_EQ(process_.messages().back().number, 10901);
        EXPECT_THAT(process_.messages().back().integers, ElementsAre(INT_MAX));
        q::databases().close(slot);
    }
}

// A damaged system record's node count or highest node asks for no more positions or node numbers than the node
// records name: every node is read, one stored beyond the count of records too, and no memory is found wanting.
TEST_F(StructureTest, ADamagedNodeCountOrHighestNodeMakesRoomForTheNodesTheRecordsName) {
    struct Case {
        int node_count;
        int highest_node;
        int far_node;
        int far_position;
    };
    // The first case damages the node count, the second the highest node. Room is made for 500 and
    // 700 positions, the highest that a record names. The index has 50001 entries in both cases,
    // since nodes 600 and 700 lie below its minimum.
    for (const Case given : {Case{2000000000, 600, 600, 500}, Case{700, INT_MAX, 700, 700}}) {
        SCOPED_TRACE(given.node_count);
        const float far = 2.5f;
        StructureFixture fixture;
        fixture.system(nodes_system(given.node_count, given.highest_node)).node(1, {0, 0, 0}).node(2, {1, 0, 0});
        // The raw record starts with the node number and its position. The x coordinate is stored
        // as the bits of a float, so bit_cast is needed; a plain conversion would turn 2.5 into
        // the integer 2.
        fixture.record(20, 0, {given.far_node, given.far_position, 0, 0, std::bit_cast<q::Word>(far), 0, 0});
        const int slot = open(fixture);
        QDB_INI_SYST(-slot);
        const std::size_t reported = process_.messages().size();
        {
            const AddressSpaceLimit limit(std::size_t{1} << 30);
            QDB_INI_NODEX(3);
        }
        const NodeTables& nodes = system_slot(slot).nodes;
        EXPECT_EQ(process_.messages().size(), reported);
        ASSERT_EQ(nodes.positions(), static_cast<std::size_t>(given.far_position));
        ASSERT_EQ(nodes.NODE_INDEX.size(), static_cast<std::size_t>(std::max(given.far_node, 50000) + 1));
        EXPECT_EQ(nodes.NODE_INDEX[static_cast<std::size_t>(given.far_node)], given.far_position);
        // The far node has the highest position, so its entries are the last ones. No record names
        // a position between it and node 2.
        EXPECT_EQ(nodes.NODE_NR.back(), given.far_node);
        EXPECT_THAT(nodes.NODE_XYZ.back(), ElementsAre(far, 0, 0));
        EXPECT_EQ(nodes.NODE_NR[1], 2);
        q::databases().close(slot);
    }
}
#endif

TEST_F(StructureTest, FillsTheDegreeOfFreedomColumnsFromTheFixity) {
    struct Case {
        int options;
        int fixity;
        std::vector<int> columns;
    };
    // A fixity bit sets the column of its component, so 0x18 sets columns 4 and 5. Beside 0x100
    // the three lowest bits need all_dof_columns to show: 0x7 leaves zeros, and 0x3 with the
    // option gives 1, 1. Three columns follow the map 1, 2, 6, so of 0x5 component 1 shows and
    // component 3 has no column. Option 0 gives a bit word instead: 127 without the bits of 7 is
    // 120.
    const Case cases[] = {
        {0, 7, {120, 0}},
        {6, 0x100 | 0x7, {0, 0, 0, 0, 0, 0}},
        {6, 0x100 | 0x18, {0, 0, 0, 1, 1, 0}},
        {6 | node_option::all_dof_columns, 0x100 | 0x3, {1, 1, 0, 0, 0, 0}},
        {6, 0x200 | 0x28, {0, 0, 0, 0, 0, 0}},
        {3, 0x5, {1, 0, 0}},
    };
    SystemRecord record = nodes_system(1, 1);
    record.code = 12;  // a plane system: the component map 1, 2, 6
    record.result_bits = 127;
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.options);
        const int slot = open(StructureFixture().system(record).node(1, {1, 2, 3}, expected.fixity));
        QDB_INI_SYST(-slot);
        QDB_INI_NODEX(expected.options);
        NodeTables& nodes = system_slot(slot).nodes;
        std::vector<int> columns;
        // The number of columns depends on the options, with two for option 0, so the loop takes
        // its bounds from the table.
        for (int column = nodes.dof_first; column <= nodes.dof_last; ++column) {
            columns.push_back(nodes.dof(1, column));
        }
        EXPECT_EQ(columns, expected.columns);
        EXPECT_THAT(nodes.NODE_XYZ[0], ElementsAre(1, 2, 3));
        q::databases().close(slot);
    }
}

TEST_F(StructureTest, RebuildsThePositionTablesForAnotherColumnCount) {
    const int slot = open(StructureFixture().system(nodes_system(2, 2)).node(1, {0, 0, 0}, 1).node(2, {1, 0, 0}));
    QDB_INI_SYST(-slot);
    NodeTables& nodes = system_slot(slot).nodes;
    QDB_INI_NODEX(6);
    EXPECT_EQ(nodes.dof_columns(), 6);
    EXPECT_EQ(nodes.dof(1, 1), 1);
    // Another column count changes the layout of the DOF table, so it has to be filled anew. The
    // fixity of node 1 and the number of node 2 must survive that.
    QDB_INI_NODEX(2);
    EXPECT_EQ(nodes.dof_columns(), 2);
    EXPECT_EQ(nodes.dof(1, 1), 1);
    EXPECT_EQ(nodes.NODE_NR[1], 2);
}

TEST_F(StructureTest, StoresNoNodeOutsideTheTables) {
    const int slot = open(StructureFixture()
                              .system(nodes_system(2, 5))
                              .node(1, {0, 0, 0})
                              .node(999999, {1, 1, 1})
                              .record(20, 0, {3, 7000, 0, 0, 0, 0, 0})
                              .record(20, 0, {4, 2, 0, 0, 0, 0, 0})
                              .record(20, 0, {5})
                              .record(20, 0, {0, 1, 0, 0, 0, 0, 0}));
    QDB_INI_SYST(-slot);
    // Node 999999 lies beyond the 50001 index entries and position 7000 beyond the two positions
    // asked for. Two further records, a short one and one numbered 0, find no place either, yet
    // just two messages come. Node 4 with its valid position 2 is stored all the same.
    QDB_INI_NODEX(0, 5, 2);
    const NodeTables& nodes = system_slot(slot).nodes;
    EXPECT_EQ(nodes.NODE_INDEX[1], 1);
    EXPECT_EQ(nodes.NODE_INDEX[3], 0);
    EXPECT_EQ(nodes.NODE_INDEX[4], 2);
    EXPECT_EQ(nodes.NODE_INDEX[5], 0) << "a record without a position";
    EXPECT_THAT(message_numbers(), ElementsAre(-41, -42));
}

TEST_F(StructureTest, FiltersNodesByTheirGroups) {
    const int slot = open(StructureFixture()
                              .system(nodes_system(3, 3))
                              .group({.number = 1, .count = 1, .first = 1, .last = 2})
                              .group({.number = 2, .count = 1, .first = 2, .last = 0})
                              .node(1, {0, 0, 0}, 1)
                              .node(2, {1, 0, 0}, 1)
                              .node(3, {2, 0, 0}, 1)
                              .node_groups(1, {1})
                              .node_groups(2, {2})
                              .node_groups(77, {1}));
    QDB_INI_SYST(-slot);
    const NodeTables& nodes = system_slot(slot).nodes;
    // The filter needs the group table that QDB_INI_GRP reads. Asked for before that, it reports
    // message -110.
    QDB_INI_NODEX(node_option::group_filter | 6);
    EXPECT_THAT(message_numbers(), ElementsAre(-110));

    QDB_INI_GRP(1, 0);
    // An inactive node keeps its position with the sign reversed, so node 2 at position 2 is
    // entered as -2. Code that uses NODE_INDEX as a subscript has to look at the sign first.
    QDB_INI_NODEX(node_option::group_filter_bit | 6);
    EXPECT_EQ(nodes.NODE_INDEX[1], 1) << "group 1's flag word has bit value 2";
    EXPECT_EQ(nodes.NODE_INDEX[2], -2);
    EXPECT_EQ(nodes.NODE_INDEX[3], -3) << "a node of no group";
    EXPECT_EQ(nodes.NODE_FLAGS[1] & 2, 2);
    EXPECT_EQ(system_slot(slot).nodes.NODE_DOF[6], 0) << "an inactive node has no DOF";

    const int without_groups =
        open(StructureFixture().system(nodes_system(1, 1)).group({.number = 1}).node(1, {0, 0, 0}));
    QDB_INI_SYST(-without_groups);
    QDB_INI_GRP(1, 0);
    QDB_INI_NODEX(node_option::group_filter);
    EXPECT_EQ(system_slot(without_groups).nodes.NODE_INDEX[1], 1) << "no node groups: every node active";
}

TEST_F(StructureTest, EntersTheNodesIntoTheOctreeAndListsThem) {
    SystemRecord flat = nodes_system(2, 2);
    flat.box = {};
    const int slot = open(StructureFixture().system(flat).node(1, {0, 0, 0}, 1).node(2, {1, 2, 3}));
    QDB_INI_SYST(-slot);
    // LU_PRINT yields a flag that lasts beyond this call, so it is switched off again as soon as
    // the listing is made.
    LU_PRINT() = true;
    QDB_INI_NODEX(node_option::octree | node_option::listing);
    LU_PRINT() = false;
    const C_SYSTEM& system = system_slot(slot);
    EXPECT_EQ(system.IOCT, 1);
    ASSERT_TRUE(system.OCT.root);
    EXPECT_FLOAT_EQ(system.OCT.root->half, 10.0f) << "an empty box";
    EXPECT_THAT(octree_positions(system, {0.01f, {1, 2, 3}}, 1), ::testing::Contains(2));
    ASSERT_EQ(process_.lines().size(), 2u);
    EXPECT_EQ(process_.lines()[1], " QDB_INI_NODE       2       2       0     1.000     2.000     3.000    127");
}

TEST_F(StructureTest, TakesTheEmptyBoxsOctreeForABoxThatIsNoNumber) {
    // Words 0 and 4 put the NaN once into either half of the six box words. Comparisons with NaN
    // are false, so whether such a box passes for an empty one depends on which way round the test
    // is written.
    for (const std::size_t word : {0u, 4u}) {
        SCOPED_TRACE(word);
        SystemRecord damaged = nodes_system(2, 2);
        damaged.box = {0, 0, 0, 2, 2, 3};
        damaged.box[word] = std::numeric_limits<float>::quiet_NaN();
        const int slot = open(StructureFixture().system(damaged).node(1, {0, 0, 0}).node(2, {1, 2, 3}));
        QDB_INI_SYST(-slot);
        QDB_INI_NODEX(node_option::octree);
        const C_SYSTEM& system = system_slot(slot);
        ASSERT_TRUE(system.OCT.root);
        EXPECT_FLOAT_EQ(system.OCT.root->half, 10.0f);
        EXPECT_FLOAT_EQ(system.OCT.root->centre.y, 0.0f);
        EXPECT_THAT(octree_positions(system, {0.01f, {1, 2, 3}}, 1), ::testing::Contains(2));
        q::databases().close(slot);
    }
}

}  // namespace
}  // namespace qvx::d::structure::test
