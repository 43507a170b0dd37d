/*
 * Checks the node reader: how stored records become rows, how the free degrees of freedom are
 * derived and what the value columns give. Files come from a fixture or the ready-made cantilever,
 * and a reader has to be initialised for coordinates, support or the common bit before the getters
 * are compared. Several tests also look at the main data, because reading nodes updates its node
 * number bound and property bits. Damaged positions, a second file on the same handle and failing
 * reads cover the edges.
 */
#include <gmock/gmock.h>

#include <qvx/dbo/elem_kine.h>
#include <qvx/dbo/elem_main.h>
#include <qvx/dbo/elem_node.h>
#include <qvx/q/testkit/faults.h>

#include "mesh_test_support.h"

#include <sqlite3.h>

#include <climits>

namespace qvx::dbo::test {
namespace {

using results::testkit::cantilever;

/// The number of stored records of a key high, counted by SQLite in the file itself.
int stored_records(const std::filesystem::path& path, int keyHigh) {
    // Opens the file through SQLite alone, so the count doesn't depend on the code under test. A
    // failed expectation doesn't leave the function; without a result row the count is -1, which
    // no table size equals.
    sqlite3* file = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &file, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    const std::string sql = "SELECT count(*) FROM qdb_record WHERE key_high = " + std::to_string(keyHigh);
    EXPECT_EQ(sqlite3_prepare_v2(file, sql.c_str(), -1, &query, nullptr), SQLITE_OK);
    const int count = sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int(query, 0) : -1;
    // The statement must be finalized first, because sqlite3_close refuses a connection that still
    // has one.
    sqlite3_finalize(query);
    sqlite3_close(file);
    return count;
}

// Fields that are not set stay zero, so y and z are 0 and the node has no fixity.
records::NodeRecord node_record(int number, int position, float x = 0) {
    records::NodeRecord node{};
    node.number = number;
    node.position = position;
    node.x = x;
    return node;
}

class Nodes : public MeshTest {};

TEST_F(Nodes, CantileverNodesAndTheirDistances) {
    // The file is written to a known path and opened by name, because the count of records needs
    // that path as well.
    const auto path = next_path();
    cantilever().write(path);
    QVX_DBO_Qdb qdb(QString::fromStdString(path.string()));
    QVX_DBO_ElemNode& nodes = *qdb.getElemNode();
    ASSERT_TRUE(nodes.initInformation(QVX_DBO_ElemNode::coordinate_bit));
    EXPECT_EQ(nodes.getAnz(), stored_records(path, 20));
    for (int n = 1; n <= 5; ++n) {
        const QVX_Point3d p = nodes.getCoor(n);
        EXPECT_FLOAT_EQ(p.x, static_cast<float>(n - 1));
        EXPECT_FLOAT_EQ(p.y, 0);
        EXPECT_FLOAT_EQ(p.z, 0);
    }
    QVX_Point3d direction;
    float length = -1;
    // Nodes 1 and 5 lie at x = 0 and x = 4, so the length is 4 and the direction the unit vector
    // (1, 0, 0). The results tell the cases apart: 0 for two distinct points, 1 for the same
    // point, -1 when the first node is unknown and -2 when the second is.
    EXPECT_EQ(qdb.ka2ke(1, 5, direction, &length), 0);
    EXPECT_FLOAT_EQ(length, 4);
    EXPECT_FLOAT_EQ(direction.x, 1);
    EXPECT_FLOAT_EQ(direction.y, 0);
    EXPECT_FLOAT_EQ(direction.z, 0);
    EXPECT_EQ(qdb.ka2ke(3, 3, direction, &length), 1);
    EXPECT_FLOAT_EQ(length, 0);
    EXPECT_FLOAT_EQ(direction.x, 0);
    EXPECT_EQ(qdb.ka2ke(99, 1, direction, &length), -1);
    EXPECT_EQ(qdb.ka2ke(1, -7, direction, &length), -2);
    // The call before with coinciding nodes left x at 0, so this 1 was set by the calls that
    // failed.
    EXPECT_FLOAT_EQ(direction.x, 1);
    // INT_MIN can't be negated within an int, and must still be answered like any other unknown
    // node.
    EXPECT_EQ(qdb.ka2ke(INT_MIN, 1, direction, &length), -1);
    EXPECT_EQ(qdb.ka2ke(1, INT_MIN, direction, &length), -2);
}

TEST_F(Nodes, AnotherFileOpenedOnTheHandleIsReadAfresh) {
    // Writes each fixture to a new path and gives the name in the form the handle takes.
    const auto write = [&](const QdbFixture& fixture) {
        const auto path = next_path();
        fixture.write(path);
        return QString::fromStdString(path.string());
    };
    QVX_DBO_Qdb qdb(write(cantilever()));
    QVX_DBO_ElemNode& nodes = *qdb.getElemNode();
    ASSERT_TRUE(nodes.initInformation(QVX_DBO_ElemNode::coordinate_bit));
    ASSERT_EQ(nodes.getAnz(), 5);
    QdbFixture two;
    two.system(system_of(0, 2)).node(node_record(7, 1, 7)).node(node_record(8, 2, 8));
    int error = -1;
    ASSERT_GT(qdb.open(write(two), 95, true, &error), 0);
    // Opening another file empties the table at once, and it stays empty until initInformation is
    // called again.
    EXPECT_EQ(nodes.getAnz(), 0) << "no table of the file before";
    ASSERT_TRUE(nodes.initInformation(QVX_DBO_ElemNode::coordinate_bit));
    // The second file has fewer nodes, with numbers the cantilever lacks, so leftovers of the
    // first would show in the count.
    EXPECT_EQ(nodes.getAnz(), 2);
    EXPECT_FLOAT_EQ(nodes.getCoor(8).x, 8);
}

TEST_F(Nodes, RowsFollowInternalNumbersAndSkipDamagedOnes) {
    QdbFixture fixture;
    fixture.system(system_of(0, 3))
        .node(node_record(30, 3, 3))
        .node(node_record(10, 1, 1))
        .node(node_record(77, 0))               // no internal number
        .node(node_record(78, 2'000'000'000))   // beyond every record
        .node(node_record(0, 2))                // no node number
        .node(node_record(2'000'000'000, 2, 2));  // beyond the table by number
    QVX_DBO_ElemNode& nodes = *handle(fixture).getElemNode();
    ASSERT_TRUE(nodes.initInformation(QVX_DBO_ElemNode::coordinate_bit));
    EXPECT_EQ(nodes.getAnz(), 3);
    // Rows follow the positions 1, 2 and 3: numbers 10, 2,000,000,000 and 30. The argument is a
    // row when it is 0 or negative, so -1 asks for row 1.
    EXPECT_EQ(nodes.getNr(0), 10);
    EXPECT_EQ(nodes.getNr(-1), 2'000'000'000);
    EXPECT_EQ(nodes.getNr(-2), 30);
    // Node 0 and node 2,000,000,000 both claim position 2; the one without a valid number is
    // skipped and leaves the row to the other. Such a large number must be found without a table
    // that reaches up to it.
    EXPECT_EQ(nodes.getInr(2'000'000'000, nullptr), 1);
    EXPECT_FLOAT_EQ(nodes.getCoor(2'000'000'000).x, 2);
    EXPECT_EQ(nodes.getInr(30, nullptr), 2);
    EXPECT_EQ(nodes.getInr(77, nullptr), -1);
    EXPECT_EQ(nodes.getInr(78, nullptr), -1);
    EXPECT_EQ(nodes.getInr(INT_MAX, nullptr), -1);
    // The system record says 3, and reading the nodes has raised the bound to the largest number
    // met.
    EXPECT_EQ(db->getElemMain()->nodeNumberBound(), 2'000'000'000);
}

TEST_F(Nodes, OfTwoRecordsOfOnePositionTheLaterOneHoldsItsRow) {
    // The first record's position lies beyond the records read by then, the second's within them.
    QdbFixture fixture;
    fixture.system(system_of(0, 3))
        .node(node_record(5, 2, 5))
        .node(node_record(6, 1, 6))
        .node(node_record(7, 2, 7));
    QVX_DBO_ElemNode& nodes = *handle(fixture).getElemNode();
    ASSERT_TRUE(nodes.initInformation(QVX_DBO_ElemNode::coordinate_bit));
    // The count is 3 although only positions 1 and 2 are taken.
    EXPECT_EQ(nodes.getAnz(), 3);
    EXPECT_EQ(nodes.getNr(-1), 7);
    EXPECT_FLOAT_EQ(nodes.getCoor(7).x, 7);
    // The node that lost its row can't be found by its number any more, so number and row never
    // disagree.
    EXPECT_EQ(nodes.getInr(5, nullptr), -1);
    EXPECT_EQ(nodes.getInr(6, nullptr), 0);
}

TEST_F(Nodes, AFullReadSetsTheNodeNumberBoundToTheLargestNumber) {
    auto system = system_of(0, 2);
    system.highest_node = 500;
    QdbFixture fixture;
    fixture.system(system).node(node_record(7, 1)).node(node_record(3, 2));
    QVX_DBO_Qdb& qdb = handle(fixture);
    // Before the nodes are read the bound is the one stored in the system record.
    EXPECT_EQ(qdb.getElemMain()->nodeNumberBound(), 500);
    ASSERT_TRUE(qdb.getElemNode()->initInformation(0x1));
    // The bound is lowered too: 500 becomes 7, the larger of the numbers 7 and 3.
    EXPECT_EQ(qdb.getElemMain()->nodeNumberBound(), 7);
}

TEST_F(Nodes, SupportHoldsTheFreeDegreesOfFreedom) {
    // One system with one node: its kind and fixity, and the support and property bits to expect.
    struct Case {
        int code;
        int fixity;
        int support;
        int property;  ///< the main data's property bits: 3 for free displacements, 0xC for free rotations
    };
    // The free degrees are the kind's mask without the fixed bits, shifted up by 16. A plane frame
    // has 3 + 32 = 35, and fixity 3 leaves 32. A spatial system has 7 + 120 = 127, and 0x7E = 126
    // leaves 1. The property bits tell which sorts remain: 0xC for rotations, 0x3 for
    // displacements, 0xF for both.
    const Case cases[] = {
        {10, 3, 32 << 16, 0xC},     // plane frame: x, y and the rotation about z
        {0, 0, 127 << 16, 0xF},     // spatial: everything free
        {0, 0x7E, 1 << 16, 0x3},    // spatial, only x free
        {0, 0x7F, 0, 0},            // spatial, fixed
        {38, 0, 0, 0},              // subtype 8 has no degrees of freedom
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code * 1000 + c.fixity);
        QdbFixture fixture;
        fixture.system(system_of(c.code, 1)).node(1, {0, 0, 0}, c.fixity);
        QVX_DBO_ElemNode& nodes = *handle(fixture).getElemNode();
        ASSERT_TRUE(nodes.initSupport());
        EXPECT_EQ(nodes.getSupport(1), c.support);
        EXPECT_EQ(db->getElemMain()->propertyBits(), c.property);
        // The bit is the same in every case, even where no degree of freedom is left.
        EXPECT_EQ(db->getElemMain()->getBitElem(), 0x100);
    }
}

TEST_F(Nodes, SupportEditsAndTheElementMap) {
    QdbFixture fixture;
    fixture.system(system_of(0, 1)).node(1, {0, 0, 0});
    QVX_DBO_ElemNode& nodes = *handle(fixture).getElemNode();
    nodes.put_fix(2, 0, 0x1000);  // not read yet: nothing happens
    ASSERT_TRUE(nodes.initSupport());
    // Mode 2 adds bits to the word of a row, mode 1 keeps only the bits given and mode 0 sets the
    // word. Hence 127 << 16 gains 0x1000, is then cut down to 0x1000 and at last to 0.
    nodes.put_fix(2, 0, 0x1000);
    EXPECT_EQ(nodes.getSupport(1), (127 << 16) | 0x1000);
    nodes.put_fix(1, 0, 0x1000);
    EXPECT_EQ(nodes.getSupport(1), 0x1000);
    nodes.put_fix(1, 0, 0);
    EXPECT_EQ(nodes.getSupport(1), 0);
    // Row -1 doesn't exist, and the edit must be ignored.
    nodes.put_fix(0, -1, 5);
    nodes.put_fix(0, 0, 5);
    // -0 is plain 0 in an int. It is written this way to show that a row is meant, since rows are
    // passed negated.
    EXPECT_EQ(nodes.getSupport(-0), 5);

    // Two inserts under one key are joined into one entry: 4 | 8 = 12.
    nodes.insertKn2el(1, 2, 3, 4);
    nodes.insertKn2el(1, 2, 3, 8);
    // A negative first number is refused, and so is a 0 in second place with -1 in third; the key
    // {5, -1, -1} is accepted. Two entries are left out of five calls.
    nodes.insertKn2el(-1, 0, 0, 1);
    nodes.insertKn2el(5, 0, -1, 1);
    nodes.insertKn2el(5, -1, -1, 1);
    EXPECT_THAT(nodes.getKn2el(),
                ::testing::ElementsAre(::testing::Pair(strc_Kn2el_Key{1, 2, 3}, 12),
                                       ::testing::Pair(strc_Kn2el_Key{5, -1, -1}, 1)));
}

TEST_F(Nodes, ValuesOfTheNumberColumn) {
    QdbFixture fixture;
    fixture.system(system_of(0, 2)).node(1, {1, 2, 3}).node(2, {4, 5, 6}, 0x7F);
    QVX_DBO_ElemNode& nodes = *handle(fixture).getElemNode();
    ASSERT_TRUE(nodes.initInformation(0x1 | QVX_DBO_ElemNode::support_bit));
    const int number = nodes.getPosition(0x1, 0);
    dboReadVal value{};
    // The number column can also give coordinates, chosen by the type argument. Before they are
    // read, the answer has the same class 2 with the value 0.
    EXPECT_EQ(nodes.getVal(0, number, 3, &value, 1), 2);
    EXPECT_FLOAT_EQ(value.f, 0);  // coordinates not read
    ASSERT_TRUE(nodes.initInformation(QVX_DBO_ElemNode::coordinate_bit));
    // Types 2, 3 and 4 are x, y and z, here 1, 2 and 3 for the first node.
    for (const auto& [type, expected] : {std::pair{2, 1.0F}, {3, 2.0F}, {4, 3.0F}}) {
        EXPECT_EQ(nodes.getVal(0, number, type, &value, 1), 2);
        EXPECT_FLOAT_EQ(value.f, expected);
    }
    // Type 1 answers through the class alone: 2 for a node that can move, 256 for one that can't
    // or for a row past the end.
    EXPECT_EQ(nodes.getVal(0, number, 1, &value, 1), 2);    // free
    EXPECT_EQ(nodes.getVal(1, number, 1, &value, 1), 256);  // fixed, no constraint
    EXPECT_EQ(nodes.getVal(2, number, 1, &value, 1), 256);  // no such row
}

// A probe of key high 27 that cannot read the file fails the read rather than clear the bit.
TEST_F(Nodes, AFailedProbeOfKeyHigh27FailsTheRead) {
    QdbFixture fixture;
    fixture.system(system_of(0, 1)).node(1, {0, 0, 0}).record(27, 4, {1});
    const int index = open(fixture);
    // Each run lets one more read succeed before the failure, until a run ends without reaching
    // it.
    for (int reads_before_failure = 0;; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        ASSERT_LT(reads_before_failure, 100);
        QVX_DBO_Qdb db(QString(), index);
        QVX_DBO_ElemNode& nodes = *db.getElemNode();
        // Set up after the handle, so reads made while constructing it don't count towards the
        // failure point.
        const q::testkit::InjectedFaults faults(database(index),
                                                {.reads_before_failure = reads_before_failure, .read_failures = 1});
        const bool read = nodes.initEnr();
        if (faults.failures() == 0) {
            EXPECT_TRUE(read);
            EXPECT_EQ(nodes.getCommonBit() & 4, 4);
            break;
        }
        // A failed read is acceptable here. A successful one has to show the bit, because the
        // record under key high 27 is in the file.
        if (read) {
            EXPECT_EQ(nodes.getCommonBit() & 4, 4) << "a node table answered as read tells of key high 27";
        }
    }
}

TEST_F(Nodes, CommonBitTellsOfKeyHigh27) {
    for (const bool marked : {false, true}) {
        QdbFixture fixture;
        fixture.system(system_of(0, 1)).node(1, {0, 0, 0});
        if (marked) {
            fixture.record(27, 4, {1});
        }
        QVX_DBO_ElemNode& nodes = *handle(fixture).getElemNode();
        ASSERT_TRUE(nodes.initEnr());
        // Only bit 4 is compared, so other common bits may be set or not.
        EXPECT_EQ(nodes.getCommonBit() & 4, marked ? 4 : 0);
    }
}

TEST_F(Nodes, ConstrainedNodeOfOneNodeCountsAsFree) {
    records::ConstraintRecord px{};
    px.code = 8;
    px.node = 2;
    QdbFixture fixture;
    // Both nodes have every degree of freedom fixed and differ only in the constraint on node 2,
    // so the two answers below can differ for no other reason.
    fixture.system(system_of(0, 2)).node(1, {0, 0, 0}, 0x7F).node(2, {1, 0, 0}, 0x7F).constraint(px);
    QVX_DBO_ElemNode& nodes = *handle(fixture).getElemNode();
    ASSERT_TRUE(nodes.initSupport());
    const int number = nodes.getPosition(0x1, 0);
    dboReadVal value{};
    EXPECT_EQ(nodes.getVal(0, number, 1, &value, 1), 256);
    // The constraint makes the fixed node count as free, class 2, where node 1 without one gives
    // 256.
    EXPECT_EQ(nodes.getVal(1, number, 1, &value, 1), 2);
}

}  // namespace
}  // namespace qvx::dbo::test
