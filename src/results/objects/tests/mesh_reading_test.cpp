// What every mesh reader shares: rereading after `update()`, equal tables however the information bits are
// asked, and damaged records.

#include <gmock/gmock.h>

#include <qvx/dbo/elem_boun.h>
#include <qvx/dbo/elem_bric.h>
#include <qvx/dbo/elem_grup.h>
#include <qvx/dbo/elem_kine.h>
#include <qvx/dbo/elem_mat.h>
#include <qvx/dbo/elem_node.h>
#include <qvx/dbo/elem_quad.h>
#include <qvx/dbo/elem_spri.h>

#include <qvx/q/testkit/faults.h>

#include "mesh_test_support.h"

#include <sys/resource.h>

#include <bit>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>

namespace qvx::dbo::test {
namespace {

using results::testkit::words_of;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// Both ends belong to the range: a group whose last element is INT_MAX is found for that number in
// the damage test.
records::GroupRecord group_range(int group, int first, int last) {
    records::GroupRecord record{};
    record.group = group;
    record.first_element = first;
    record.last_element = last;
    return record;
}

/// A model of every mesh family: nodes 1 to 9 on a 3 x 3 grid, two groups, two materials, quads, bricks,
/// springs, boundaries and constraints.
QdbFixture model() {
    QdbFixture fixture;
    // Node count and highest node are both 9, in line with the nodes that follow.
    fixture.system(system_of(0, 9)).group(group_range(1, 1, 99)).group(group_range(2, 100, 199));
    for (int n = 1; n <= 9; ++n) {
        // The integer division gives the row of the grid: node 6 has x = 5 % 3 = 2 and y = 5 / 3 =
        // 1. Only node 1 has a fixity, 7.
        fixture.node(n, {static_cast<double>((n - 1) % 3), static_cast<double>((n - 1) / 3), 0}, n == 1 ? 7 : 0);
    }
    // The kind 1030 of the values matches the 1 and 30 of the name record as 1 * 1000 + 30.
    // Material 2 gets the name record only, so the model has a material without values too.
    records::MaterialNameRecord concrete{0, 1, 30, {}};
    records::MaterialDataRecord values{};
    values.material = 1030;
    values.emod = 33000;
    fixture.record(1, 1, words_of(concrete)).record(1, 1, words_of(values)).record(1, 2, words_of(concrete));
    records::QuadRecord quad{};
    quad.thickness = 0.2F;
    // Elements 0, 4 and 8 are the diagonal of a 3 x 3 matrix, which makes the local axes equal to
    // the global ones.
    quad.axes[0] = quad.axes[4] = quad.axes[8] = 1;
    // The corners go round each cell of the grid, and the two quads share the edge from node 2 to
    // node 5. The record is reused, so number, material and nodes are all set anew on each pass.
    for (const auto& [number, nodes] : {std::pair{1, std::array{1, 2, 5, 4}}, {2, std::array{2, 3, 6, 5}}}) {
        quad.number = number;
        quad.material = number;
        std::copy(nodes.begin(), nodes.end(), quad.nodes);
        fixture.quad(quad, 1);
    }
    records::BrickRecord brick{};
    // Number 100 is the first of the second group, while the other elements belong to the range of
    // the first.
    brick.number = 100;
    std::copy_n(std::array{1, 2, 5, 4, 7, 8, 9, 6}.begin(), 8, brick.nodes);
    fixture.brick(brick);
    records::SpringRecord spring{};
    spring.number = 3;
    // Only one node is set; the second stays 0.
    spring.node = 9;
    spring.stiffness[0] = 100;
    fixture.spring(spring);
    records::BoundaryRecord boundary{};
    boundary.number = 4;
    // With step 1 the boundary covers nodes 1, 2 and 3, the first row of the grid.
    boundary.first_node = 1;
    boundary.last_node = 3;
    boundary.step = 1;
    boundary.type = 1;
    boundary.value[0] = boundary.value[1] = 1;
    boundary.direction[2] = 1;
    fixture.boundary(boundary);
    records::ConstraintRecord constraint{};
    // The constraint sits on node 5, which the test of rewritten nodes removes in order to see the
    // constraint vanish.
    constraint.code = 8;
    constraint.node = 5;
    fixture.constraint(constraint);
    return fixture;
}

class MeshReading : public MeshTest {};

TEST_F(MeshReading, RewrittenNodesShowAfterUpdate) {
    QVX_DBO_Qdb& qdb = handle(model());
    QVX_DBO_ElemNode& nodes = *qdb.getElemNode();
    ASSERT_TRUE(nodes.initInformation(QVX_DBO_ElemNode::coordinate_bit));
    // The constraints are read before the rewrite, so that the last check shows a table that was
    // emptied and not one that never had a row.
    ASSERT_TRUE(qdb.getElemKine()->initInformation(0));
    records::NodeRecord moved{};
    moved.number = 1;
    moved.position = 1;
    moved.x = 7;
    // Replacing the key removes all nine node records, and the single new one keeps number 1 and
    // position 1 with x moved from 0 to 7.
    database(qdb.getIndex()).replace({20, 0}, std::vector<Record>{words_of(moved)});
    // Until update() is called the reader must answer from the table it has, both in values and in
    // row count.
    EXPECT_FLOAT_EQ(nodes.getCoor(1).x, 0);
    EXPECT_EQ(nodes.getAnz(), 9);
    qdb.update();
    ASSERT_TRUE(nodes.initInformation(QVX_DBO_ElemNode::coordinate_bit));
    EXPECT_FLOAT_EQ(nodes.getCoor(1).x, 7);
    EXPECT_EQ(nodes.getAnz(), 1);
    // The constraint's node is gone with the rewrite, and with it the constraint.
    EXPECT_FALSE(qdb.getElemKine()->initInformation(0));
}

TEST_F(MeshReading, BitsAskedOneAtATimeGiveTheTableOfAllAtOnce) {
    // Each entry is a family's number and the bits to ask for. The helper asks for them one by one
    // on one file and joined on another, so a bit that disturbs columns already read shows as a
    // difference.
    const std::pair<int, std::vector<int>> families[] = {
        {-10000013, {0x4, 0x80, 0x8000, 0x200000, 0x400000, 0x800000}},
        {-10000071, {0x20, 0x4000, 0x8000, 0x100000, 0x200000, 0x800000}},
        {-10000065, {0x4000, 0x8000, 0x10000, 0x100000, 0x200000, 0x400000, 0x800000}},
        {-10000023, {0x4, 0x8, 0x20, 0x80, 0x8000, 0x100000, 0x200000}},
        {-10000024, {0x4, 0x20, 0x8000, 0x100000}},
        {-10000018, {0x4, 0x10, 0x80, 0x8000}},
        {-10000033, {0x4, 0x80, 0x200, 0x8000, 0x100000}},
        {-10000034, {0x4, 0x8, 0x200, 0x8000}},
        {-10000019, {0x10, 0x80, 0x8000, 0x100000}},
    };
    QdbFixture fixture = model();
    records::QuadNodeDataRecord nodeData{};
    nodeData.thickness = 0.2F;
    nodeData.axes[0] = nodeData.axes[4] = nodeData.axes[8] = 1;
    // The model has no quad node records, and the helper demands more values than bits, so a
    // family without rows would fail. Nodes 2 and 5 are the ones both quads share.
    fixture.quad_node(2, 1, 1, {1, 2}, nodeData).quad_node(5, 1, 1, {1, 2}, nodeData);
    for (const auto& [kwlId, bits] : families) {
        expectBitsOneAtATimeGiveAllAtOnce(fixture, kwlId, bits);
    }
}

TEST_F(MeshReading, AMaterialTableWhoseUpdateNumbersCannotBeAskedIsNotAnsweredAsRead) {
    // One read failing at each point in turn: a table answered as read holds what a read without failures gives,
    // never "-" or -1 for an update number that could not be asked.
    const std::vector<int> bits = {0x10000, 0x4000, 0x100000};
    const int every = 0x10000 | 0x4000 | 0x100000;
    const int index = open(model());
    std::vector<std::tuple<int, int, int, std::int64_t>> whole;
    {
        // The reference values come from a handle of its own that is gone before the loop starts,
        // so the runs share nothing with it but the file.
        QVX_DBO_Qdb db(QString(), index);
        ASSERT_TRUE(db.getElemMat()->initInformation(every));
        whole = values_of(*db.getElemMat(), bits);
    }
    for (int reads_before_failure = 0;; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        ASSERT_LT(reads_before_failure, 100);
        // A new handle per run forces the table to be read again. It is made before the faults, so
        // that only reads after this point are counted.
        QVX_DBO_Qdb db(QString(), index);
        QVX_DBO_ElemMat& materials = *db.getElemMat();
        const q::testkit::InjectedFaults faults(database(index),
                                                {.reads_before_failure = reads_before_failure, .read_failures = 1});
        const bool read = materials.initInformation(every);
        // A run may answer that the read failed. What it must not do is claim success and then
        // hold values that differ from the reference.
        if (read) {
            EXPECT_EQ(values_of(materials, bits), whole);
        }
        // No failure means the read needed no more than the reads allowed, so this run must
        // succeed and every failure point has been tried.
        if (faults.failures() == 0) {
            EXPECT_TRUE(read);
            break;
        }
    }
}

// The peak never falls during a process, so the difference of two calls shows only growth beyond
// the highest use so far. Linux gives the value in kilobytes.
long peak_kilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Every word has the same value, so number, position and node of such a record are all equal to
// the fill.
Record damaged_record(std::size_t words, Word fill) {
    return Record(words, fill);
}

TEST_F(MeshReading, DamagedRecordsGiveSoundAnswers) {
    const long before = peak_kilobytes();
    // One kind of damage: write adds it to a fresh model, and check looks at the readers on that
    // file.
    struct Damage {
        const char* what;
        std::function<void(QdbFixture&)> write;
        std::function<void(QVX_DBO_Qdb&)> check;
    };
    // NaN as a stored word, for records that are built word by word.
    const Word nan_word = std::bit_cast<Word>(nan);
    const Damage damages[] = {
        {"node internal number 2,000,000,000",
         [](QdbFixture& f) { f.node({10, 2'000'000'000, 0, 0, 1, 1, 1}); },
         [](QVX_DBO_Qdb& q) {
             ASSERT_TRUE(q.getElemNode()->initInformation(0));
             // The node with the impossible internal number is left out, and the nine nodes of the
             // model stay as they were.
             EXPECT_EQ(q.getElemNode()->getAnz(), 9);
             EXPECT_EQ(q.getElemNode()->getInr(10, nullptr), -1);
         }},
        {"short and overlong nodes, NaN coordinates",
         [&](QdbFixture& f) {
             // Two words are enough for a node: number 11 at position 10. The overlong record is
             // read as number 12 at position 12.
             f.record(20, 0, {11, 10});
             f.record(20, 0, damaged_record(300, 12));
             f.node({13, 11, 0, 0, nan, nan, nan});
         },
         [](QVX_DBO_Qdb& q) {
             ASSERT_TRUE(q.getElemNode()->initInformation(QVX_DBO_ElemNode::coordinate_bit));
             // The row is the position less one, so position 10 gives row 9 and position 12 gives
             // row 11. Row numbers follow the stored positions and not the order of the records.
             EXPECT_EQ(q.getElemNode()->getInr(11, nullptr), 9);
             EXPECT_EQ(q.getElemNode()->getInr(12, nullptr), 11);
             // A NaN coordinate is passed on as it is. It needs isnan, since NaN compares unequal
             // even to itself.
             EXPECT_TRUE(std::isnan(q.getElemNode()->getCoor(13).x));
         }},
        {"constraints: short, overlong, of a missing node, an equation claiming 500 pairs",
         [&](QdbFixture& f) {
             // One word holds the code and no node, whereas the record of node 77 below is
             // complete but names a node that the model lacks.
             f.record(21, 0, {8});
             f.record(21, 0, damaged_record(1000, 9));
             f.record(21, 0, {8, 77});
             // The pairs are limited by the length of the record and not by what it claims: 513
             // words can hold at most 256 pairs.
             Record equation(513, 4);
             equation[0] = 99;
             equation[1] = 2;
             f.record(21, 0, equation);
             f.record(21, 0, damaged_record(300, nan_word));
         },
         [](QVX_DBO_Qdb& q) {
             QVX_DBO_ElemKine& kine = *q.getElemKine();
             // The result is not asserted; the checks below look only at which constraints were
             // kept.
             kine.initInformation(0);
             EXPECT_EQ(kine.getInr(77, nullptr), -1);
             EXPECT_EQ(kine.getNumNode(2), 256);  // node 4 of every further pair that fits the record
         }},
        {"groups numbered 2,000,000,000 and ranges to INT_MAX",
         [](QdbFixture& f) {
             f.group(group_range(2'000'000'000, 1, 2));
             f.group(group_range(3, INT_MAX - 1, INT_MAX));
             f.record(11, 0, {0});
         },
         [](QVX_DBO_Qdb& q) {
             QVX_DBO_ElemGrup& groups = *q.getElemGrup();
             ASSERT_TRUE(groups.initRange());
             // The two groups of the model and the two added here; the record of one word adds
             // none.
             EXPECT_EQ(groups.getAnz(), 4);
             // INT_MAX is the last element of group 3, where a search that stepped one past the
             // end of a range would overflow.
             EXPECT_EQ(groups.getGrup(INT_MAX), 3);
             EXPECT_EQ(groups.numberOfElements(5), 2);
         }},
        {"materials: short and overlong records",
         [&](QdbFixture& f) {
             f.record(1, 3, {0});
             f.record(1, 4, damaged_record(500, 1));
         },
         [](QVX_DBO_Qdb& q) {
             QVX_DBO_ElemMat& materials = *q.getElemMat();
             ASSERT_TRUE(materials.initInformation(0xF04000));
             // Materials 3 and 4 each get a row besides the two of the model, although their
             // records hold nothing usable.
             EXPECT_EQ(materials.getAnz(), 4);
             EXPECT_EQ(materials.getTitle(3, 0), "");
             EXPECT_EQ(materials.getType(4), 0);  // its first record is of kind 1
         }},
        {"quads: unsorted, short, NaN thickness, a missing node, number 2,000,000,000",
         [&](QdbFixture& f) {
             // Number 2,000,000,000 is written before 5 and 7, so the file is not in ascending
             // order.
             records::QuadRecord quad{};
             quad.number = 2'000'000'000;
             std::copy_n(std::array{1, 2, 5, 4}.begin(), 4, quad.nodes);
             quad.thickness = nan;
             f.quad(quad, 1);
             f.record(200, 0, {5, 1});
             quad.number = 7;
             // The third corner now names a node that doesn't exist; the other three stay good.
             quad.nodes[2] = 1000;
             f.quad(quad, 1);
         },
         [](QVX_DBO_Qdb& q) {
             QVX_DBO_ElemQuad& quads = *q.getElemQuad();
             ASSERT_TRUE(quads.initThickness());
             EXPECT_EQ(quads.getAnz(), 5);
             // A negated argument is a row. Row 4 is the last of 1, 2, 5, 7 and 2,000,000,000, so
             // the table is sorted although the file is not.
             EXPECT_EQ(quads.getNr(-4), 2'000'000'000);
             // A corner whose node is missing gives -1, as does a corner that a short record
             // doesn't reach.
             EXPECT_EQ(quads.getNode(7, 2), -1);
             EXPECT_EQ(quads.getNode(5, 1), -1);
             EXPECT_TRUE(std::isnan(quads.getThickness(2'000'000'000)));
         }},
        {"quad nodes: counts beyond their pair, a node of 2,000,000,000, a long header",
         [&](QdbFixture& f) {
             records::QuadNodeDataRecord data{};
             data.thickness = 0.3F;
             f.quad_node(5, 1, 2, {1, 2}, data);
             f.quad_node(5, 1, 999, {1}, data);
             f.quad_node(2'000'000'000, 1, 1, {1}, data);
             // A header of 5000 words starting with -1001 and 4, with 2 in every other word. The
             // check finds its row again through pairRow(4, 1).
             Record header(5000, 2);
             header[0] = -(1 * 1000 + 1);
             header[1] = 4;
             f.record(211, 0, header);
         },
         [](QVX_DBO_Qdb& q) {
             QVX_DBO_ElemQnod& quadNodes = *q.getElemQnod();
             ASSERT_TRUE(quadNodes.initThickness());
             EXPECT_EQ(quadNodes.getAnz(), 3);
             EXPECT_FLOAT_EQ(quadNodes.getThickness(5, 1, 0), 0.3F);
             // pairRow gives a row, and negating it makes the getter take it as a row instead of a
             // number.
             EXPECT_EQ(quadNodes.getAnzAtElem(-quadNodes.pairRow(4, 1, nullptr), nullptr, 0), 1);
         }},
        {"bricks: unsorted, a missing node",
         [](QdbFixture& f) {
             records::BrickRecord brick{};
             // The same number is stored twice and both records count: with brick 100 of the model
             // that makes three rows.
             brick.number = 150;
             std::copy_n(std::array{1, 2, 3, 4, 5, 6, 7, 2'000'000'000}.begin(), 8, brick.nodes);
             f.brick(brick);
             f.brick(brick, 4);
         },
         [](QVX_DBO_Qdb& q) {
             ASSERT_TRUE(q.getElemBric()->initInformation(0x4));
             EXPECT_EQ(q.getElemBric()->getAnz(), 3);
             EXPECT_EQ(q.getElemBric()->getNode(150, 7), -1);
             // The table of brick nodes must also be built when a brick names a missing node.
             ASSERT_TRUE(q.getElemBnod()->initInformation(0));
         }},
        {"boundaries: a range over every number, missing nodes, NaN values",
         [&](QdbFixture& f) {
             records::BoundaryRecord range{};
             range.number = 5;
             // The range spans more than four billion numbers, so a reader that walked it number
             // by number would take far too long; only nodes 1 to 9 exist.
             range.first_node = INT_MIN + 1;
             range.last_node = INT_MAX;
             range.step = 1;
             range.type = 1;
             range.value[0] = 1;
             f.boundary(range);
             // Of the nodes 8 to 12 only 8 and 9 exist.
             range.first_node = 8;
             range.last_node = 12;
             range.value[1] = nan;
             f.boundary(range);
             // INT_MIN has no positive counterpart in an int, so the step can't simply be negated.
             range.step = INT_MIN;
             f.boundary(range);
         },
         [](QVX_DBO_Qdb& q) {
             QVX_DBO_ElemBoun& boundaries = *q.getElemBoun();
             ASSERT_TRUE(boundaries.initInformation(QVX_DBO_ElemBoun::support_bit | 0x10));
             int count = 0;
             EXPECT_GE(boundaries.getInr(5, &count), 0);
             EXPECT_EQ(count, 4);
         }},
        {"springs: a missing node, a short record, NaN direction",
         [&](QdbFixture& f) {
             f.record(170, 0, {20});
             // NaN fills every field that is not set below, the direction included. The number and
             // the two nodes are then put in place.
             Record spring = damaged_record(29, nan_word);
             spring[0] = 21;
             spring[1] = 2;
             spring[2] = 1;
             f.record(170, 0, spring);
             spring[0] = 22;
             spring[1] = 99;
             f.record(170, 0, spring);
         },
         [](QVX_DBO_Qdb& q) {
             QVX_DBO_ElemSpri& springs = *q.getElemSpri();
             ASSERT_TRUE(springs.initInformation(0xDD));
             // All three damaged springs keep a row beside the one of the model.
             EXPECT_EQ(springs.getAnz(), 4);
             EXPECT_EQ(springs.getNode(20, 0), -1);
             // The getter gives the row of the node and not its number, so 0 stands for node 1,
             // while a missing node is -1.
             EXPECT_EQ(springs.getNode(21, 1), 0);
             EXPECT_EQ(springs.getNode(22, 0), -1);
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        // Each case starts from an intact model, so one damage can't hide or cause another.
        QdbFixture fixture = model();
        damage.write(fixture);
        damage.check(handle(fixture));
    }
    // Bounds the memory of all cases together to 200 MB. A table filled with one 4-byte word for
    // every number up to 2,000,000,000 would alone take 8 GB.
    EXPECT_LT(peak_kilobytes() - before, 200 * 1024);
}

}  // namespace
}  // namespace qvx::dbo::test
