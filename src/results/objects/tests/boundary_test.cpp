/*
 * Checks how boundary records, each a range of nodes with a step, are split into rows for single
 * node pairs, and what those rows say about supports, lengths and local systems. Every test builds
 * a straight chain of 20 nodes, adds ranges and reads the result through the fixture class, whose
 * helpers rely on read() having opened the database. Rows of one element lie next to each other,
 * so a first row and a count describe them. Support bits are checked on the boundary rows and, in
 * some tests, on the nodes they touch.
 */
#include <gmock/gmock.h>

#include <qvx/dbo/elem_boun.h>
#include <qvx/dbo/elem_main.h>
#include <qvx/dbo/elem_node.h>

#include "mesh_test_support.h"

#include <bit>
#include <limits>

namespace qvx::dbo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// The two values belong to the first and last node of the range, so pairs in between can see
// values of their own.
records::BoundaryRecord range(int number, int first, int last, int step, int type = 1,
                              std::array<float, 2> values = {1, 1}, std::array<float, 3> direction = {0, 0, 1}) {
    records::BoundaryRecord record{};
    record.number = number;
    record.first_node = first;
    record.last_node = last;
    record.step = step;
    record.type = type;
    record.value[0] = values[0];
    record.value[1] = values[1];
    std::copy(direction.begin(), direction.end(), record.direction);
    return record;
}

/// Nodes 1 to 20 along x, 1 m apart, in a system of kind `code`, and element group 0.
QdbFixture chain(int code = 0) {
    records::GroupRecord group{};
    group.first_element = 1;
    group.last_element = 999;
    QdbFixture fixture;
    fixture.system(system_of(code, 20)).group(group);
    for (int n = 1; n <= 20; ++n) {
        fixture.node(n, {static_cast<double>(n), 0, 0}, 0x7F);
    }
    return fixture;
}

class Boundaries : public MeshTest {
  protected:
    // Bit 0x10, the length column, is requested in addition to the caller's bits, so the length
    // checks need not ask for it.
    QVX_DBO_ElemBoun& read(const QdbFixture& fixture, int bits = QVX_DBO_ElemBoun::support_bit) {
        QVX_DBO_ElemBoun& boundaries = *handle(fixture).getElemBoun();
        EXPECT_TRUE(boundaries.initInformation(bits | 0x10));
        return boundaries;
    }
    /// The node numbers of every row of element `number`.
    std::vector<std::pair<int, int>> pairs(const QVX_DBO_ElemBoun& boundaries, int number) {
        const QVX_DBO_ElemNode& nodes = *db->getElemNode();
        int count = 0;
        const int first = boundaries.getInr(number, &count);
        std::vector<std::pair<int, int>> result;
        // A miss returns a negative first row, which ends the loop at once and gives an empty
        // list.
        for (int r = first; r >= 0 && r < first + count; ++r) {
            result.emplace_back(nodes.getNr(-boundaries.getNode(-r, 0)), nodes.getNr(-boundaries.getNode(-r, 1)));
        }
        return result;
    }
    // Reads word k of the support column: 0 holds the support bits, 1 the merged types and 2 the
    // index of the local system.
    int own(QVX_DBO_ElemBoun& boundaries, int row, int k) {
        dboReadVal value{};
        boundaries.getVal(row, boundaries.getPosition(QVX_DBO_ElemBoun::support_bit, k), 0, &value, 1);
        return value.i;
    }
};

TEST_F(Boundaries, RangesWalkTheirChainInEitherDirection) {
    QdbFixture fixture = chain();
    // Element 3 ends at 15, which steps of 2 from 10 do not reach. It stops at 14, because the
    // next pair would run past the end.
    fixture.boundary(range(1, 10, 16, 2)).boundary(range(2, 16, 10, -2)).boundary(range(3, 10, 15, 2));
    // None of these makes a row: the first has a single node, the second a step of 0 and the third
    // the element number 0.
    fixture.boundary(range(4, 5, 5, 1)).boundary(range(5, 5, 9, 0)).boundary(range(0, 1, 3, 1));  // skipped
    QVX_DBO_ElemBoun& boundaries = read(fixture, 0);
    EXPECT_THAT(pairs(boundaries, 1), ElementsAre(Pair(10, 12), Pair(12, 14), Pair(14, 16)));
    EXPECT_THAT(pairs(boundaries, 2), ElementsAre(Pair(16, 14), Pair(14, 12), Pair(12, 10)));
    EXPECT_THAT(pairs(boundaries, 3), ElementsAre(Pair(10, 12), Pair(12, 14)));
    // Three, three and two pairs. The first one joins nodes 10 and 12, hence its length of 2
    // below.
    EXPECT_EQ(boundaries.getAnz(), 8);
    dboReadVal value{};
    EXPECT_EQ(boundaries.getVal(0, boundaries.getPosition(0x10, 0), 0, &value, 1), 2);
    EXPECT_FLOAT_EQ(value.f, 2);
    EXPECT_EQ(db->getElemMain()->getBitElem() & 0x80, 0x80);
}

TEST_F(Boundaries, TypesOnOnePairMerge) {
    QdbFixture fixture = chain();
    fixture.boundary(range(1, 3, 4, 1, 11, {2, 3})).boundary(range(1, 3, 4, 1, 12, {-1, -1}));
    QVX_DBO_ElemBoun& boundaries = read(fixture);
    ASSERT_EQ(boundaries.getAnz(), 1);
    // Both records name the same element and node pair, so they share one row. Its types are
    // packed in decimal as 12 * 100 + 11 = 1211.
    EXPECT_EQ(own(boundaries, 0, 1), 1211);
    EXPECT_EQ(own(boundaries, 0, 0), 1 | 2 | 0x400 | 0x1000);
    // Both nodes of the pair receive the merged bits. The mask 0x3FF leaves out the higher bits,
    // which depend on the values.
    EXPECT_EQ(db->getElemNode()->getSupport(3) & 0x3FF, 1 | 2);
    EXPECT_EQ(db->getElemNode()->getSupport(4) & 0x3FF, 1 | 2);
    EXPECT_EQ(db->getElemMain()->propertyBits() & 0x3000, 0x1000);
}

TEST_F(Boundaries, SupportBitsBySystemTypeAndDirection) {
    struct Case {
        int code;
        int type;
        std::array<float, 3> direction;
        int bits;
    };
    // The same type can give different bits in another system: type 13 along {1, 1, 0} sets 8 and
    // 16 in systems 0 and 30 but nothing in 10. The length of the direction does not matter, as
    // {0, 0, 5} shows.
    const Case cases[] = {
        {0, 1, {0, 0, 5}, 4},   {20, 1, {0, 0, 0}, 1 | 2}, {0, 13, {1, 1, 0}, 8 | 16}, {30, 13, {1, 1, 0}, 8 | 16},
        {10, 13, {1, 1, 0}, 0}, {0, 7, {0, 0, 1}, 0},      {0, 4, {0, 0, 1}, 512},     {39, 2, {0, 0, 1}, 8},
    };
    for (const Case& c : cases) {
        // The trace packs both inputs, so 3013 means system 30 with type 13.
        SCOPED_TRACE(c.code * 100 + c.type);
        QdbFixture fixture = chain(c.code);
        fixture.boundary(range(1, 3, 4, 1, c.type, {1, 1}, c.direction));
        QVX_DBO_ElemBoun& boundaries = read(fixture);
        EXPECT_EQ(own(boundaries, 0, 0) & 0x3FF, c.bits);
    }
}

TEST_F(Boundaries, ZeroValuesSupportNothing) {
    QdbFixture fixture = chain();
    // With both values 0, type 11 sets no bit at all, neither on the row nor on its nodes.
    fixture.boundary(range(1, 3, 4, 1, 11, {0, 0}));
    QVX_DBO_ElemBoun& boundaries = read(fixture);
    EXPECT_EQ(own(boundaries, 0, 0), 0);
    EXPECT_EQ(db->getElemNode()->getSupport(3), 0);
}

TEST_F(Boundaries, ValueSignsAlongTheChain) {
    QdbFixture fixture = chain();
    // A straight line from 1 at node 3 to -1 at node 5 crosses zero at node 4. The first pair lies
    // on the positive side and the second on the negative side, so their upper bits differ.
    fixture.boundary(range(1, 3, 5, 1, 11, {1, -1}));
    QVX_DBO_ElemBoun& boundaries = read(fixture);
    ASSERT_EQ(boundaries.getAnz(), 2);
    EXPECT_EQ(own(boundaries, 0, 0), 1 | 0x400);
    EXPECT_EQ(own(boundaries, 1, 0), 1 | 0x2000);
}

TEST_F(Boundaries, LocalSystemFollowsTheDirection) {
    QdbFixture fixture = chain();
    fixture.boundary(range(1, 3, 4, 1, 1, {1, 1}, {0, 0, 2})).boundary(range(2, 3, 4, 1, 1, {1, 1}, {1, 0, 0}));
    QVX_DBO_ElemBoun& boundaries = read(fixture);
    const QVX_Trans up = boundaries.getTranViaIndex(own(boundaries, 0, 2));
    EXPECT_THAT(std::vector<float>(up.m, up.m + 9), ElementsAre(1, 0, 0, 0, 1, 0, 0, 0, 1));
    const QVX_Trans along = boundaries.getTranViaIndex(own(boundaries, 1, 2));
    // The direction, scaled to length 1, becomes the third axis, m[6] to m[8]. For {1, 0, 0} the
    // second axis stays {0, 1, 0}, which makes the first {0, 0, -1}.
    EXPECT_THAT(std::vector<float>(along.m, along.m + 9), ElementsAre(0, 0, -1, 0, 1, 0, 1, 0, 0));
}

TEST_F(Boundaries, LargeDirectionsKeepTheirLocalSystemAndDamagedOnesHaveNone) {
    QdbFixture fixture = chain();
    // 1e20 squared is 1e40, while a float ends near 3.4e38, so scaling must not depend on a
    // squared length in single precision.
    fixture.boundary(range(1, 3, 4, 1, 1, {1, 1}, {1e20F, 0, 0}))  // its squared length overflows single precision
        .boundary(range(2, 3, 4, 1, 1, {1, 1}, {std::numeric_limits<float>::quiet_NaN(), 0, 1}));
    QVX_DBO_ElemBoun& boundaries = read(fixture);
    const QVX_Trans along = boundaries.getTranViaIndex(own(boundaries, 0, 2));
    EXPECT_THAT(std::vector<float>(along.m, along.m + 9), ElementsAre(0, 0, -1, 0, 1, 0, 1, 0, 0));
    // Index 0 stands for no local system, the expected answer for a direction that contains NaN.
    EXPECT_EQ(own(boundaries, 1, 2), 0);
}

TEST_F(Boundaries, IndexContinuesAcrossSeparatedRecordsAndMissingNodesGiveLengthZero) {
    QdbFixture fixture = chain();
    // Element 2 is written between the two records of element 1, yet element 1 must still get
    // neighbouring rows, with the running index 1 on the second.
    fixture.boundary(range(1, 3, 4, 1)).boundary(range(2, 3, 4, 1)).boundary(range(1, 7, 8, 1));
    // Nodes 21 and 22 do not exist, but element 3 keeps its pairs 20-21 and 21-22, with -1 for a
    // missing node and length 0.
    fixture.boundary(range(3, 20, 22, 1)).boundary(range(4, 1, 2'000'000'000, 1));
    QVX_DBO_ElemBoun& boundaries = read(fixture, 0x2);
    int count = 0;
    const int first = boundaries.getInr(1, &count);
    ASSERT_EQ(count, 2);
    dboReadVal value{};
    boundaries.getVal(first + 1, boundaries.getPosition(0x2, 0), 0, &value, 1);
    EXPECT_EQ(value.i, 1);
    const int missing = boundaries.getInr(3, &count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(boundaries.getNode(-missing - 1, 1), -1);
    boundaries.getVal(missing + 1, boundaries.getPosition(0x10, 0), 0, &value, 1);
    EXPECT_FLOAT_EQ(value.f, 0);
    EXPECT_EQ(boundaries.getInr(4, nullptr), -1);  // longer than any chain of stored nodes
}

}  // namespace
}  // namespace qvx::dbo::test
