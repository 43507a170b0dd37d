/*
 * Checks the brick table and the brick node table built from it, which has one row for each pair
 * of node and group and lists the bricks of that group at that node. The tests write nodes, groups
 * and bricks, request columns with initInformation and follow the links both ways: from brick to
 * node rows, and from a node and group back to brick rows. They also cover shortened records and
 * bricks that name a node the model lacks.
 */
#include <gmock/gmock.h>

#include <qvx/dbo/elem_bric.h>

#include "mesh_test_support.h"

namespace qvx::dbo::test {
namespace {

// Unused places in the node list are 0 and read back as row -1.
records::BrickRecord brick_record(int number, std::array<int, 8> nodes, int value = 0, int option = 0) {
    records::BrickRecord brick{};
    brick.number = number;
    std::copy(nodes.begin(), nodes.end(), brick.nodes);
    brick.value = value;
    brick.option = option;
    return brick;
}

records::GroupRecord group_range(int group, int first, int last) {
    records::GroupRecord record{};
    record.group = group;
    record.first_element = first;
    record.last_element = last;
    return record;
}

/// Nodes 1 to 12, groups 1 (elements 1 to 99), 2 (100 to 199) and 3 (200 to 299).
QdbFixture solid() {
    QdbFixture fixture;
    fixture.system(system_of(0, 12));
    for (int n = 1; n <= 12; ++n) {
        fixture.node(n, {static_cast<double>(n), 0, 0});
    }
    fixture.group(group_range(1, 1, 99)).group(group_range(2, 100, 199)).group(group_range(3, 200, 299));
    return fixture;
}

class Bricks : public MeshTest {};

TEST_F(Bricks, BrickNodesOfEachGroupListTheirBricks) {
    QdbFixture fixture = solid();
    // Brick 2 is written before brick 1, yet the table and the brick lists at the nodes must come
    // out in number order.
    fixture.brick(brick_record(2, {7, 8, 9, 10, 1, 2, 3, 4}, 5, 6))
        .brick(brick_record(1, {1, 2, 3, 4, 5, 6, 7, 0}))
        .brick(brick_record(100, {7, 11, 12, 0, 0, 0, 0, 0}), 40)
        .brick(brick_record(200, {12, 0, 0, 0, 0, 0, 0, 0}));
    QVX_DBO_Qdb& qdb = handle(fixture);
    QVX_DBO_ElemBric& bricks = *qdb.getElemBric();
    ASSERT_TRUE(bricks.initInformation(0x4 | 0x20 | QVX_DBO_ElemBric::option_bit));
    EXPECT_EQ(bricks.getAnz(), 4);
    EXPECT_EQ(bricks.getNr(0), 1);
    EXPECT_EQ(bricks.getNode(1, 7), -1);
    // Nodes 1 to 12 fill rows 0 to 11, so node 7 is row 6.
    EXPECT_EQ(bricks.getNode(2, 0), 6);
    EXPECT_EQ(bricks.getGroup(100), 2);
    const auto option = [&](int number) {
        dboReadVal value{};
        bricks.getVal(bricks.getInr(number, nullptr), bricks.getPosition(QVX_DBO_ElemBric::option_bit, 0), 0, &value, 1);
        return value.i;
    };
    EXPECT_EQ(option(2), 6);
    EXPECT_EQ(option(100), 0xFFFF);

    QVX_DBO_ElemBnod& brickNodes = *qdb.getElemBnod();
    ASSERT_TRUE(brickNodes.initInformation(0x4));
    int count = 0;
    // Node 7 is used by bricks 1 and 2 of group 1 and by brick 100 of group 2. It therefore has
    // two rows, one with two bricks and one with a single brick.
    const int group1 = brickNodes.getInr(7, 1, &count);
    ASSERT_GE(group1, 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(brickNodes.getAnzAtElem(-group1, nullptr, 0), 2);
    EXPECT_THAT((std::vector{bricks.getNr(-brickNodes.getAtElem(-group1, 0)), bricks.getNr(-brickNodes.getAtElem(-group1, 1))}),
                ::testing::ElementsAre(1, 2));
    const int group2 = brickNodes.getInr(7, 2, &count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(brickNodes.getAnzAtElem(-group2, nullptr, 0), 1);
    EXPECT_EQ(brickNodes.getNode(-group2, 0), 6);
    // A known node without bricks in the group gives -1, an unknown node -2.
    EXPECT_EQ(brickNodes.getInr(7, 3, &count), -1);
    EXPECT_EQ(brickNodes.getInr(99, 1, &count), -2);
    // A result request puts the group first, while getInr takes the node first.
    int result[2] = {3, 12};  // group 3, node 12
    strcDBO_Qdb_Get request;
    request.buffer = result;
    float x = 0;
    EXPECT_EQ(brickNodes.getErgInr(request, count, x), brickNodes.getInr(12, 3, nullptr));
    EXPECT_EQ(brickNodes.getErgEnr(request), 12);
}

TEST_F(Bricks, UnknownNodeKeepsItsRowOnceWithUndefinedColumns) {
    QdbFixture fixture = solid();
    // Node 99 is not in the model. Brick 1 must stay in the table with -1 in that one place and an
    // undefined group.
    fixture.brick(brick_record(1, {1, 2, 99, 4, 5, 6, 7, 8}, 5)).brick(brick_record(2, {1, 2, 3, 4, 5, 6, 7, 8}, 6));
    QVX_DBO_Qdb& qdb = handle(fixture);
    QVX_DBO_ElemBric& bricks = *qdb.getElemBric();
    ASSERT_TRUE(bricks.initInformation(0x4 | 0x20));
    EXPECT_EQ(bricks.getAnz(), 2);
    EXPECT_EQ(bricks.getNode(1, 1), 1);
    EXPECT_EQ(bricks.getNode(1, 2), -1);
    EXPECT_EQ(bricks.getNode(1, 3), 3) << "the nodes after the missing one keep their rows";
    EXPECT_EQ(bricks.getGroup(1), qvx_dbo_undefined);
    EXPECT_EQ(bricks.getGroup(2), 1);
    EXPECT_EQ(bricks.getNode(2, 2), 2);
    QVX_DBO_ElemBnod& brickNodes = *qdb.getElemBnod();
    ASSERT_TRUE(brickNodes.initInformation(0));
    // Nodes 1 to 8 in group 1 give eight rows; node 99 adds none.
    EXPECT_EQ(brickNodes.getAnz(), 8);
    // Ask only for nodes that have a row in group 1: the result is negated to address a row, so a
    // miss code of -1 would turn into 1.
    const auto bricksAt = [&](int node) { return brickNodes.getAnzAtElem(-brickNodes.getInr(node, 1, nullptr), nullptr, 0); };
    EXPECT_EQ(bricksAt(4), 2) << "brick 1 is found at the nodes the table holds";
    EXPECT_EQ(bricksAt(3), 1) << "but not at the one it does not";
}

}  // namespace
}  // namespace qvx::dbo::test
