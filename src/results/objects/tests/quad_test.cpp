/*
 * Writes small plates of quads and quad-node records to a database, opens them through the handle
 * and checks the element tables filled from them. A test first builds a fixture, then calls
 * initInformation or a narrower init with the bits it needs, and only then asks the getters, which
 * answer from the loaded rows. The quad-node table leans on the quad and node tables, so several
 * tests vary the order of loading or leave out what a row refers to. The last tests cover where
 * the quad-node key is found, that it may be absent, and what happens when it cannot be read.
 */
#include <gmock/gmock.h>

#include <array>

#include <limits>

#include <qvx/dbo/elem_mat.h>
#include <qvx/dbo/elem_quad.h>
#include <qvx/q/testkit/faults.h>

#include "mesh_test_support.h"

#include <sqlite3.h>

namespace qvx::dbo::test {
namespace {

// A zero as the fourth node makes a triangle. The flags go into the group word, from which the
// eccentricity is read, and the axes form a unit matrix.
records::QuadRecord quad_record(int number, std::array<int, 4> nodes, int material = 0, float thickness = 0.2F,
                                int flags = 0) {
    records::QuadRecord quad{};
    quad.number = number;
    std::copy(nodes.begin(), nodes.end(), quad.nodes);
    quad.material = material;
    quad.thickness = thickness;
    quad.group_word = flags;
    quad.axes[0] = quad.axes[4] = quad.axes[8] = 1.0F;
    return quad;
}

// These axes are a quarter turn about the third axis and not a unit matrix, so a quad node made
// from them has a transformation of its own, with an index other than 0.
records::QuadNodeDataRecord node_data(float thickness) {
    records::QuadNodeDataRecord data{};
    data.thickness = thickness;
    data.axes[1] = 1.0F;
    data.axes[3] = -1.0F;
    data.axes[8] = 1.0F;
    return data;
}

/// Nodes 1 to 6 of a plate of two quads, 1 to 4 and 2, 5, 6, 3.
QdbFixture plate() {
    QdbFixture fixture;
    fixture.system(system_of(0, 7))
        .node(1, {0, 0, 0})
        .node(2, {1, 0, 0})
        .node(3, {1, 1, 0})
        .node(4, {0, 1, 0})
        .node(5, {2, 0, 0})
        .node(6, {2, 1, 0})
        .node(7, {3, 0, 0});
    return fixture;
}

// Counts through SQLite directly, past the classes under test, so that the count is an independent
// check. If the query yields no row the answer is -1, which no table size equals.
int stored_records(const std::filesystem::path& path, int keyHigh) {
    sqlite3* file = nullptr;
    sqlite3_open_v2(path.c_str(), &file, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* query = nullptr;
    const std::string sql = "SELECT count(*) FROM qdb_record WHERE key_high = " + std::to_string(keyHigh);
    sqlite3_prepare_v2(file, sql.c_str(), -1, &query, nullptr);
    const int count = sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int(query, 0) : -1;
    sqlite3_finalize(query);
    sqlite3_close(file);
    return count;
}

class Quads : public MeshTest {};

TEST_F(Quads, RowsThicknessMaterialsAndCommonBits) {
    QdbFixture fixture = plate();
    fixture.record(1, 2, results::testkit::words_of(records::MaterialNameRecord{0, 999, 1, {}}));
    // Quads are added out of number order, and their flags cover the cases of eccentricity: 0xC0
    // gives -1, 0x80 gives 1 and no flag gives 0.
    fixture.quad(quad_record(11, {2, 5, 6, 3}, 2, 0.3F, 0xC0), 1)
        .quad(quad_record(10, {1, 2, 3, 4}, 0, 0.25F, 0x80), 1)
        .quad(quad_record(12, {5, 7, 6, 0}), 1, 100);  // a triangle of an older writer, without axes
    const auto path = next_path();
    fixture.write(path);
    QVX_DBO_Qdb qdb(QString::fromStdString(path.string()));
    QVX_DBO_ElemQuad& quads = *qdb.getElemQuad();
    ASSERT_TRUE(quads.initInformation(0x4 | 0x8 | 0x80 | QVX_DBO_ElemQuad::thickness_bit | QVX_DBO_ElemQuad::flags_bit |
                                      0x20));
    EXPECT_EQ(quads.getAnz(), stored_records(path, 200));
    EXPECT_EQ(quads.getNr(0), 10);  // in number order
    // getNode answers with rows of the node table, counted from 0, and not with node numbers:
    // nodes 2, 5, 6 and 3 are rows 1, 4, 5 and 2.
    EXPECT_THAT((std::vector{quads.getNode(11, 0), quads.getNode(11, 1), quads.getNode(11, 2), quads.getNode(11, 3)}),
                ::testing::ElementsAre(1, 4, 5, 2));
    EXPECT_EQ(quads.getNode(12, 3), -1);
    EXPECT_EQ(quads.getGroup(12), 1);  // the triangle's row is filled past its missing node
    EXPECT_FLOAT_EQ(quads.getThickness(11), 0.3F);
    EXPECT_EQ(quads.getEccentricity(11), -1);
    EXPECT_EQ(quads.getEccentricity(10), 1);
    EXPECT_EQ(quads.getEccentricity(12), 0);
    EXPECT_EQ(quads.getMaterialType(11), 999);
    EXPECT_EQ(quads.getMaterialType(10), 0);
    EXPECT_EQ(quads.getTranIndex(12), 0);
    EXPECT_EQ(quads.getCommonBit() & 0x40, 0x40);
    // A quad number that does not exist is answered with 0 and is no error.
    EXPECT_FLOAT_EQ(quads.getThickness(99), 0);
}

TEST_F(Quads, UnknownNodeLeavesTheRowUnfilled) {
    QdbFixture fixture = plate();
    // Node 99 is not in the plate. The quad still counts as a row, but its material 3 is not taken
    // over and reads as 0.
    fixture.quad(quad_record(1, {1, 2, 99, 4}, 3), 2);
    QVX_DBO_ElemQuad& quads = *handle(fixture).getElemQuad();
    ASSERT_TRUE(quads.initInformation(0x4 | 0x20));
    EXPECT_EQ(quads.getAnz(), 1);
    EXPECT_EQ(quads.getNode(1, 2), -1);
    EXPECT_EQ(quads.getMaterial(1), 0);
}

TEST_F(Quads, AnUnknownNodeGivesTheSameRowsWhateverTheOrderOfBits) {
    // Quad 1 names the unknown node second, so its third node, which does exist, shows whether
    // filling stops there. Quad 2 is complete and shares the plate.
    const auto fixture = [] {
        QdbFixture plate_with_damage = plate();
        plate_with_damage.quad(quad_record(1, {1, 99, 3, 4}, 3, 0.2F), 2)
            .quad(quad_record(2, {2, 5, 6, 3}, 3, 0.3F), 2)
            .quad_node(99, 2, 1, {1}, node_data(0.5F))
            .quad_node(2, 2, 1, {1, 2}, node_data(0.25F));
        return plate_with_damage;
    };
    struct Seen {
        int material, node2, node3, quadNodes, nodeRowOfFirst;
        float thickness;
    };
    // Loads the bits in the order given, one call for each entry, on a freshly opened handle, so
    // that rows loaded at once can be compared with rows loaded in steps.
    const auto seen = [this](const QdbFixture& file, const std::vector<unsigned>& quadBits,
                             const std::vector<unsigned>& nodeBits) {
        QVX_DBO_Qdb& qdb = handle(file);
        for (const unsigned bits : quadBits) {
            EXPECT_TRUE(qdb.getElemQuad()->initInformation(bits)) << bits;
        }
        for (const unsigned bits : nodeBits) {
            EXPECT_TRUE(qdb.getElemQnod()->initInformation(bits)) << bits;
        }
        QVX_DBO_ElemQuad& quads = *qdb.getElemQuad();
        QVX_DBO_ElemQnod& quadNodes = *qdb.getElemQnod();
        return Seen{quads.getMaterial(1), quads.getNode(1, 1), quads.getNode(1, 2), quadNodes.getAnz(),
                    quadNodes.getNode(0, 0), quads.getThickness(1)};
    };
    const Seen once = seen(fixture(), {0x4 | 0x20 | 0x100000}, {0x4});
    // The nodes are asked for last here, after material and thickness. What those earlier calls
    // loaded for quad 1 must not remain once the unknown node is found.
    const Seen apart = seen(fixture(), {0x20, 0x100000, 0x4}, {0x1, 0x4});
    for (const Seen& s : {once, apart}) {
        EXPECT_EQ(s.material, 0);
        EXPECT_FLOAT_EQ(s.thickness, 0);
        EXPECT_EQ(s.node2, -1);
        EXPECT_EQ(s.node3, -1) << "no row is taken for a node after the unknown one";
        EXPECT_EQ(s.quadNodes, 1) << "only node 2 has quad-node rows";
        EXPECT_EQ(s.nodeRowOfFirst, 1);
    }
}

TEST_F(Quads, ThicknessesThatAreNoNumberOrUndefinedTakeNoPartInTheExtremes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The bad value stands first in one case and second in the others. First matters most:
    // comparisons with NaN are false, so a NaN taken as the starting extreme would never be
    // replaced.
    for (const std::array<float, 3>& thicknesses :
         {std::array{nan, 0.25F, 0.35F}, std::array{0.25F, nan, 0.35F}, std::array{0.25F, -99999.0F, 0.35F}}) {
        SCOPED_TRACE(thicknesses[0]);
        QdbFixture fixture = plate();
        fixture.quad(quad_record(10, {1, 2, 3, 4}), 1)
            .quad_node(2, 1, 3, {10}, node_data(thicknesses[0]))
            .quad_node(2, 1, 2, {10}, node_data(thicknesses[1]))
            .quad_node(2, 1, 1, {10}, node_data(thicknesses[2]));
        QVX_DBO_ElemQnod& quadNodes = *handle(fixture).getElemQnod();
        ASSERT_TRUE(quadNodes.initInformation(0x4 | QVX_DBO_ElemQnod::thickness_bit));
        float minimum = 0;
        EXPECT_FLOAT_EQ(quadNodes.getMaxThickness(2, minimum, nullptr, nullptr), 0.35F);
        EXPECT_FLOAT_EQ(minimum, 0.25F);
    }
}

TEST_F(Quads, QuadNodesOfOnePairInHeaderOrder) {
    QdbFixture fixture = plate();
    fixture.quad(quad_record(10, {1, 2, 3, 4}), 1)
        .quad(quad_record(11, {2, 5, 6, 3}, 0, 0.3F, 0x40), 1)
        .quad_node(2, 1, 3, {10, 11, 11, 77}, node_data(0.25F))
        .quad_node(2, 1, 2, {11}, node_data(0.30F))
        .quad_node(2, 1, 1, {10}, node_data(0.35F))
        .quad_node(99, 1, 1, {10}, node_data(9.0F))  // a node the table does not hold
        .quad_node(3, 2, 1, {10}, node_data(0.5F));
    QVX_DBO_ElemQnod& quadNodes = *handle(fixture).getElemQnod();
    ASSERT_TRUE(quadNodes.initInformation(0x4 | 0x80 | 0x200 | QVX_DBO_ElemQnod::thickness_bit));
    // Three rows for node 2 and one for node 3; the record of node 99 is dropped.
    EXPECT_EQ(quadNodes.getAnz(), 4);
    int count = 0;
    EXPECT_EQ(quadNodes.pairRow(2, 1, &count), 0);
    EXPECT_EQ(count, 3);
    EXPECT_FLOAT_EQ(quadNodes.getThickness(2, 1, 0), 0.25F);
    EXPECT_FLOAT_EQ(quadNodes.getThickness(2, 1, 2), 0.35F);
    EXPECT_FLOAT_EQ(quadNodes.getThickness(2, 1, 3), 0);
    EXPECT_EQ(quadNodes.getAnzAtElem(0, nullptr, 0), 2);  // 10 and 11 once, 77 unknown
    // The eccentricity of a quad node comes from its quad, here 11, so it reads 0 until the quad
    // table has loaded its own.
    EXPECT_EQ(quadNodes.getEccentricity(2, 1, 1), 0);
    EXPECT_EQ(db->getElemQuad()->initEccentricity(), true);
    EXPECT_EQ(quadNodes.getEccentricity(2, 1, 1), -1);
    EXPECT_NE(quadNodes.getTranIndex(0), 0);
    float minimum = 0;
    EXPECT_FLOAT_EQ(quadNodes.getMaxThickness(2, minimum, nullptr, nullptr), 0.35F);
    EXPECT_FLOAT_EQ(minimum, 0.25F);
    const int group = 1;
    const int index = 1;
    // Group and index narrow the search to one row. Without them all rows of the node take part.
    EXPECT_FLOAT_EQ(quadNodes.getMaxThickness(2, minimum, &group, &index), 0.30F);
    EXPECT_FLOAT_EQ(quadNodes.getMaxThickness(-5, minimum, nullptr, nullptr), 0);
    // For an unknown node the maximum is 0 and the minimum keeps its starting value of 1e12, so a
    // caller has to test for it.
    EXPECT_FLOAT_EQ(minimum, 1e12F);
    int result[2] = {2, 3};  // group 2, node 3
    strcDBO_Qdb_Get request;
    request.buffer = result;
    // The result key is matched by group and node: group 2 at node 3 is row 3, after the three
    // rows of node 2, and `count` is overwritten with 1.
    EXPECT_EQ(quadNodes.getErgInr(request, count, minimum), 3);
    EXPECT_EQ(count, 1);
}

TEST_F(Quads, OlderWritersKeepQuadNodesUnder200Low1) {
    QdbFixture fixture = plate();
    fixture.quad(quad_record(10, {1, 2, 3, 4}), 1)
        .record(200, 1, {0, 0, 1, 1})
        .record(200, 1, {-(1 * 1000 + 1), 3, 10})
        .record(200, 1, results::testkit::words_of(node_data(0.4F)));
    QVX_DBO_Qdb& qdb = handle(fixture);
    int key[2] = {0, 0};
    EXPECT_EQ(qdb.getElemQuad()->checkQkno(key), 0);
    EXPECT_EQ(key[0], 200);
    EXPECT_EQ(key[1], 1);
    ASSERT_TRUE(qdb.getElemQnod()->initThickness());
    EXPECT_FLOAT_EQ(qdb.getElemQnod()->getThickness(3, 1, 0), 0.4F);
    EXPECT_EQ(qdb.getElemQnod()->getAnzAtElem(0, nullptr, 0), 1);
}

TEST_F(Quads, NoQuadNodeKeyLeavesTheQuadNodesEmpty) {
    QdbFixture fixture = plate();
    fixture.quad(quad_record(10, {1, 2, 3, 4}), 1);
    QVX_DBO_Qdb& qdb = handle(fixture);
    // Preset to 7 so that the zeros below are seen to be written by checkQkno. A missing key is
    // answered with 0, the same as a found one, and only the zero key tells them apart.
    int key[2] = {7, 7};
    EXPECT_EQ(qdb.getElemQuad()->checkQkno(key), 0);
    EXPECT_EQ(key[0], 0);
    EXPECT_EQ(key[1], 0);
    EXPECT_FALSE(qdb.getElemQnod()->initInformation(0x200));
    EXPECT_EQ(qdb.getElemQnod()->getAnz(), 0);
}

TEST_F(Quads, AQuadNodeKeyThatCannotBeAskedIsAReadErrorNotAMissingKey) {
    // One read failing at each point in turn: the key is found, or the answer is the read error.
    QdbFixture fixture = plate();
    fixture.quad(quad_record(10, {1, 2, 3, 4}), 1).quad_node(2, 1, 1, {10}, node_data(0.35F));
    const int index = open(fixture);
    for (int reads_before_failure = 0;; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        ASSERT_LT(reads_before_failure, 100);
        // A new handle on the same open database for each pass, so that no answer about the key is
        // carried over from the pass before.
        QVX_DBO_Qdb qdb(QString(), index);
        int key[2] = {7, 7};
        int answer = 0;
        int failures = 0;
        {
            const q::testkit::InjectedFaults faults(database(index),
                                                    {.reads_before_failure = reads_before_failure, .read_failures = 1});
            answer = qdb.getElemQuad()->checkQkno(key);
            failures = faults.failures();
        }
        // The key is checked only after answer 0, where it has to be 211/0 and not the 0/0 of a
        // missing key. The loop ends with the first pass in which no read failed.
        if (answer == 0) {
            EXPECT_EQ(key[0], 211);
            EXPECT_EQ(key[1], 0);
        } else {
            EXPECT_EQ(answer, 3);
        }
        if (failures == 0) {
            break;
        }
    }
}

}  // namespace
}  // namespace qvx::dbo::test
