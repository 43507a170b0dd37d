/*
 * Each test writes constraint records into a fixture with twelve nodes, has QVX_DBO_ElemKine read
 * them and checks the rows it makes of them. Rows come from fixed axes merged per node, from
 * reference nodes and from equations; damaged or unknown records must drop out without harming the
 * others. The getters take a positive argument as a node number and zero or a negative one as
 * minus the row, so -1 is the second row. getVal answers 2 for a value, 128 for an undefined one
 * and 256 for a row outside the table.
 */
#include <gmock/gmock.h>

#include <qvx/dbo/elem_kine.h>
#include <qvx/dbo/elem_main.h>
#include <qvx/dbo/elem_node.h>

#include "mesh_test_support.h"

#include <limits>

namespace qvx::dbo::test {
namespace {

using results::testkit::EquationTerm;

records::ConstraintRecord constraint(int code, int node, std::array<float, 3> direction = {}, int ref2 = 0,
                                     int ref3 = 0, float value = 0) {
    // Value initialisation clears the fields not set below, so a record holds nothing left over
    // from memory.
    records::ConstraintRecord c{};
    c.code = code;
    c.node = node;
    c.reference[0] = ref2;
    c.reference[1] = ref3;
    std::copy(direction.begin(), direction.end(), c.direction);
    c.value = value;
    return c;
}

/// Nodes 1 to 12 along x, 1 m apart.
QdbFixture mesh() {
    QdbFixture fixture;
    fixture.system(system_of(0, 12));
    for (int n = 1; n <= 12; ++n) {
        fixture.node(n, {static_cast<double>(n), 0, 0});
    }
    return fixture;
}

class Constraints : public MeshTest {
  protected:
    // The result of initInformation is dropped here, so a test that expects the read to fail calls
    // it itself.
    QVX_DBO_ElemKine& read(const QdbFixture& fixture) {
        QVX_DBO_ElemKine& kine = *handle(fixture).getElemKine();
        kine.initInformation(0);
        return kine;
    }
};

TEST_F(Constraints, FixedAxisConstraintOfAGroup) {
    QdbFixture fixture = mesh();
    // The code holds group and type together: 50008 is group 5 (50008 / 10000) and type 8, which
    // is "PX".
    QVX_DBO_ElemKine& kine = read(fixture.constraint(constraint(50008, 12)));
    ASSERT_EQ(kine.getAnz(), 1);
    EXPECT_EQ(kine.getNr(0), 12);
    EXPECT_EQ(kine.getGroup(12), 5);
    EXPECT_EQ(kine.getType(12, 0), -1);  // one fixed axis is a merged row of its own
    EXPECT_EQ(kine.getTypeString(12), "PX");
    EXPECT_FLOAT_EQ(kine.getDirection(12).x, 0);  // fixed axes carry no direction
    EXPECT_EQ(kine.getNumNode(12), 1);
    // Nodes are handed out as positions counted from 0, so node 12 is 11, and -1 marks the end.
    EXPECT_EQ(kine.getNode(0, 0), 11);
    EXPECT_EQ(kine.getNode(0, 1), -1);
    // Of these two bits a fixed axis sets 0x1000; a constraint with a reference node or an
    // equation sets 0x2000, as the tests below show.
    EXPECT_EQ(db->getElemNode()->getSupport(12) & 0x3000, 0x1000);
    EXPECT_EQ(db->getElemMain()->propertyBits() & 0x300, 0x100);
    dboReadVal value{};
    EXPECT_EQ(kine.getVal(0, kine.getPosition(0x1, 0), 0, &value, 1), 2);
    EXPECT_EQ(value.i, 12);
    EXPECT_EQ(kine.getVal(0, kine.getPosition(0x10, 0), 0, &value, 1), 128);  // no reference node
    EXPECT_EQ(kine.getVal(0, 0, 5, &value, 1), 128);
}

TEST_F(Constraints, MergesFixedAxesOfOneNode) {
    struct Case {
        std::vector<records::ConstraintRecord> records;
        int type;
        const char* text;
        const char* merged;
    };
    // A merged type is minus a sum of bits: X 1, Y 2, Z 4, MX 8. Three fixed axes give -(1 + 2 +
    // 4) = -7. A direction of (0, 0, 2) lies along Z, so type 11 merges with MX to -(4 + 8) = -12,
    // and the text names MX first although it was stored second. The same axis twice counts once.
    // A direction between two axes can't be merged and keeps its positive type 11.
    const Case cases[] = {
        {{constraint(8, 3), constraint(9, 3), constraint(10, 3)}, -7, "PP", "PX,PY,PZ"},
        {{constraint(11, 3, {0, 0, 2}), constraint(4, 3)}, -12, "PZMX", "MX,KPR->Z"},
        {{constraint(8, 3), constraint(8, 3)}, -1, "PX", "PX"},
        {{constraint(11, 3, {0, 0.5F, 0.5F})}, 11, "KPR", "KPR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QdbFixture fixture = mesh();
        for (const auto& record : c.records) {
            fixture.constraint(record);
        }
        QVX_DBO_ElemKine& kine = read(fixture);
        ASSERT_EQ(kine.getAnz(), 1);
        EXPECT_EQ(kine.getType(3, 0), c.type);
        EXPECT_EQ(kine.getTypeString(3), c.text);
        EXPECT_EQ(kine.getOriginalTypeString(3), c.merged);
    }
}

TEST_F(Constraints, ReferenceNodesGiveOneRowEach) {
    QdbFixture fixture = mesh();
    QVX_DBO_ElemKine& kine = read(fixture.constraint(constraint(20, 3, {}, 7, 9)));
    ASSERT_EQ(kine.getAnz(), 2);
    int count = 0;
    // getInr gives the first row of a node and in `count` the number of its rows. Node 3 is in
    // both rows, node 7 in the first and node 9 in the second.
    EXPECT_EQ(kine.getInr(3, &count), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(kine.getInr(7, &count), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(kine.getInr(9, &count), 1);
    EXPECT_EQ(kine.getNumNode(-1), 2);
    EXPECT_EQ(kine.getNode(-1, 1), 8);
    // Row 1 leads from node 3 at x = 3 to node 9 at x = 9, hence 6 m.
    EXPECT_FLOAT_EQ(kine.getLength(-1), 6);
    EXPECT_FLOAT_EQ(kine.getDistance(-1).x, 6);
    // KL carries a direction: without one it points from the node to its reference node.
    EXPECT_FLOAT_EQ(kine.getDirection(-1).x, 1);
    EXPECT_EQ(db->getElemNode()->getSupport(3) & 0x3000, 0x2000);
    dboReadVal value{};
    EXPECT_EQ(kine.getVal(1, kine.getPosition(0x4, 0), 1000, &value, 1), 2);
    EXPECT_EQ(value.i, 3);
    EXPECT_EQ(kine.getVal(1, kine.getPosition(0x4, 0) + 1, 1000, &value, 1), 2);
    EXPECT_EQ(value.i, 9);
    EXPECT_EQ(kine.getVal(1, kine.getPosition(0x10, 0), 0, &value, 1), 2);
    EXPECT_FLOAT_EQ(value.f, 6);
}

TEST_F(Constraints, StoredDirectionsAreUnitVectorsAndDamagedOnesFallBackToTheReferenceNode) {
    struct Case {
        std::array<float, 3> stored;
        std::array<float, 3> direction;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The stored (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8). For the two damaged vectors the
    // direction is that from node 3 to node 7, which is (1, 0, 0).
    const Case cases[] = {
        {{0, 3, 4}, {0, 0.6F, 0.8F}},
        {{0, 1e20F, 0}, {0, 1, 0}},  // its squared length overflows single precision
        {{nan, 0, 1}, {1, 0, 0}},
        {{0, std::numeric_limits<float>::infinity(), 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored[1]);
        QdbFixture fixture = mesh();
        QVX_DBO_ElemKine& kine = read(fixture.constraint(constraint(20, 3, c.stored, 7)));
        ASSERT_EQ(kine.getAnz(), 1);
        const QVX_Point3d d = kine.getDirection(0);
        EXPECT_FLOAT_EQ(d.x, c.direction[0]);
        EXPECT_FLOAT_EQ(d.y, c.direction[1]);
        EXPECT_FLOAT_EQ(d.z, c.direction[2]);
    }
}

TEST_F(Constraints, EquationReachesEveryEntry) {
    QdbFixture fixture = mesh();
    fixture.equation(2, 1, 3, {{4, 1, 0.5F}, {5, 0x107, 0.25F}, {6, 0, 2.0F}});
    QVX_DBO_ElemKine& kine = read(fixture);
    ASSERT_EQ(kine.getAnz(), 1);
    // The constrained node counts too: one plus three entries.
    EXPECT_EQ(kine.getNumNode(1), 4);
    // The inner parentheses are needed because the macro would split its arguments at the commas
    // between the braces.
    EXPECT_THAT((std::vector{kine.getNode(0, 1), kine.getNode(0, 2), kine.getNode(0, 3), kine.getNode(0, 4)}),
                ::testing::ElementsAre(3, 4, 5, -1));
    EXPECT_EQ(kine.getType(1, 0), -4);
    EXPECT_EQ(kine.getType(1, 1), -1);
    // The low bits of 0x107 name all three axes, so the type is -7 and the text shows a plain "u"
    // without an axis.
    EXPECT_EQ(kine.getType(1, 2), -7);
    EXPECT_EQ(kine.getType(1, 3), -4);  // no code: the constrained node's
    EXPECT_FLOAT_EQ(kine.getFactor(1, 3), 2.0F);
    EXPECT_EQ(kine.getTypeString(1), "PZ");
    EXPECT_EQ(kine.getEquationString(1), QString::fromUtf8("0.5*uX@4 + 0.25*u@5 + 2*uZ@6"));
    EXPECT_EQ(db->getElemNode()->getSupport(1) & 0x3000, 0x2000);
    dboReadVal value{};
    EXPECT_EQ(kine.getVal(0, kine.getPosition(0x4, 0) + 1, 0, &value, 1), 2);
    EXPECT_EQ(value.i, 3);
}

TEST_F(Constraints, EquationWithoutItsFactorsEndsTheRecords) {
    QdbFixture fixture = mesh();
    fixture.constraint(constraint(8, 2));
    // Written as raw words so that the entry for node 4 can stop short of its factor. No row may
    // come of it, while the constraint read before it stays.
    fixture.record(21, 0, {99, 1, 3, 4, 1});
    QVX_DBO_ElemKine& kine = read(fixture);
    EXPECT_EQ(kine.getAnz(), 1);
    EXPECT_EQ(kine.getNr(0), 2);
}

TEST_F(Constraints, TypesOutsideTheTableAreSkipped) {
    QdbFixture fixture = mesh();
    // Type 40 is unknown and gives no row. 10000 is type 0 of group 1, which keeps its row but has
    // no text and no factor.
    fixture.constraint(constraint(40, 1)).constraint(constraint(10000, 2)).constraint(constraint(37, 3, {}, 0, 0, 1.5F));
    QVX_DBO_ElemKine& kine = read(fixture);
    ASSERT_EQ(kine.getAnz(), 2);  // group 0 first: node 3, then node 2 of group 1
    EXPECT_EQ(kine.getTypeString(2), "");
    dboReadVal value{};
    EXPECT_EQ(kine.getVal(1, 0, 2, &value, 1), 128);
    EXPECT_FLOAT_EQ(kine.getFactor(3, 0), 1.5F);
    // At position 0 the third argument selects what is read; 4 is the factor.
    EXPECT_EQ(kine.getVal(0, 0, 4, &value, 1), 2);
    EXPECT_FLOAT_EQ(value.f, 1.5F);
    EXPECT_FLOAT_EQ(kine.getFactor(2, 0), -99999.0F);
    EXPECT_EQ(kine.getInr(1, nullptr), -1);
    EXPECT_EQ(kine.getVal(7, 0, 2, nullptr, 1), 256) << "a row outside the table, also without an output";
}

// A damaged record's factor that is not a number is undefined, as -99999 is; a node number that has no
// absolute value in an int is no node of the table.
TEST_F(Constraints, DamagedFactorsAndNodeNumbersAreUndefined) {
    QdbFixture fixture = mesh();
    fixture.constraint(constraint(36, 1, {}, 0, 0, std::numeric_limits<float>::quiet_NaN()))
        .constraint(constraint(37, 2, {}, 0, 0, std::numeric_limits<float>::infinity()))
        .constraint(constraint(38, 3, {}, 0, 0, 2.5F))
        .constraint(constraint(8, std::numeric_limits<int>::min()));
    QVX_DBO_ElemKine& kine = read(fixture);
    // The fourth record gives no row: the absolute value of the smallest int doesn't fit in an
    // int.
    ASSERT_EQ(kine.getAnz(), 3);
    struct Case {
        int row;
        int answer;
        float value;
    };
    for (const Case& c : {Case{0, 128, -99999.0F}, Case{1, 128, -99999.0F}, Case{2, 2, 2.5F}}) {
        SCOPED_TRACE(c.row);
        dboReadVal value{};
        EXPECT_EQ(kine.getVal(c.row, 0, 4, &value, 1), c.answer);
        // The answer 128 also writes the output, as -99999 replaces the 0 set above.
        EXPECT_FLOAT_EQ(value.f, c.value);
    }
}

TEST_F(Constraints, NoConstraintLeftIsAFailedRead) {
    QdbFixture fixture = mesh();
    // Node 99 is not in the mesh, so its constraint is dropped and no row remains. isValid then
    // answers 2 for a read that failed, against 0 below where nothing was read yet.
    QVX_DBO_ElemKine& kine = *handle(fixture.constraint(constraint(8, 99))).getElemKine();
    EXPECT_FALSE(kine.initInformation(0));
    EXPECT_EQ(kine.isValid(0x1), 2);
    QVX_DBO_ElemKine& none = *handle(mesh()).getElemKine();
    EXPECT_EQ(none.isValid(0x1), 0);
}

}  // namespace
}  // namespace qvx::dbo::test
