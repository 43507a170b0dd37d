/*
 * Checks how the spring table turns spring records into frames, stiffnesses, type words and node
 * rows. The tests take the nodes and the group from supports(), add springs made by
 * spring_record() and open the result through handle(), which has to run before db is used. The
 * columns a test looks at are requested first, with initInformation() or initType(). Table rows
 * count from 0, whereas getNode(), getTran() and getType() take the spring number.
 */
#include <gmock/gmock.h>

#include <qvx/dbo/elem_main.h>
#include <qvx/dbo/elem_spri.h>

#include "elements/elem_data.h"
#include "elements/transformations.h"
#include "mesh_test_support.h"

#include <bit>
#include <cstdlib>

namespace qvx::dbo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Fields without a parameter, such as reference, option and second_direction, stay zero. A second
// node of 0 makes a spring to the ground.
records::SpringRecord spring_record(int number, int node, int second = 0, std::array<float, 3> stiffness = {1, 0, 0},
                                    std::array<float, 3> direction = {0, 0, 0}, float value = 0) {
    records::SpringRecord spring{};
    spring.number = number;
    spring.node = node;
    spring.second_node = second;
    std::copy(stiffness.begin(), stiffness.end(), spring.stiffness);
    std::copy(direction.begin(), direction.end(), spring.direction);
    spring.value = value;
    return spring;
}

/// Nodes 1 (origin), 2 (1, 0, 0) and 3 (0, 2, 0), group 0, and no materials.
QdbFixture supports() {
    records::GroupRecord group{};
    group.first_element = 1;
    group.last_element = 999;
    QdbFixture fixture;
    fixture.system(system_of(0, 3)).group(group).node(1, {0, 0, 0}).node(2, {1, 0, 0}).node(3, {0, 2, 0});
    return fixture;
}

// Three consecutive values are one local axis, x first: 0, 1, 0 at the front is an x axis along
// global y.
std::vector<float> rotation(const QVX_Trans& t) {
    return {t.m, t.m + 9};
}

class Springs : public MeshTest {
  protected:
    QVX_DBO_ElemSpri& read(const QdbFixture& fixture) {
        QVX_DBO_ElemSpri& springs = *handle(fixture).getElemSpri();
        EXPECT_TRUE(springs.initInformation(0x4 | 0x10 | 0x80));
        return springs;
    }
    float stiffness(QVX_DBO_ElemSpri& springs, int number, int k) {
        dboReadVal value{};
        springs.getVal(springs.getInr(number, nullptr), springs.getPosition(QVX_DBO_ElemSpri::stiffness_bit, k), 0,
                       &value, 1);
        return value.f;
    }
};

TEST_F(Springs, FramesFromTheNodesOrTheGround) {
    QdbFixture fixture = supports();
    // Spring 1 runs from node 1 to node 3 and so has the length 2. Spring 2 has neither a second
    // node nor a direction. Spring 3 has the direction 0, 0, 4, which must come out as the unit
    // axis 0, 0, 1.
    fixture.spring(spring_record(1, 1, 3)).spring(spring_record(2, 1)).spring(spring_record(3, 1, 0, {1, 0, 0}, {0, 0, 4}));
    QVX_DBO_ElemSpri& springs = read(fixture);
    ASSERT_EQ(springs.getAnz(), 3);
    dboReadVal distance{};
    EXPECT_EQ(springs.getVal(0, springs.getPosition(0x10, 0), 0, &distance, 1), 2);
    EXPECT_FLOAT_EQ(distance.f, 2);
    // Along y, parallel to the first guide: the frame is built with the guide z.
    EXPECT_THAT(rotation(springs.getTran(1)), ElementsAre(0, 1, 0, 0, 0, 1, 1, 0, 0));
    // With no second node and no direction, the x axis of spring 2 follows the second entry of the
    // axis order, sign ignored: 1 gives global y, another value global z.
    const int second = std::abs(db->getElemMain()->axisOrder()[1]);
    const std::vector<float> ground = second == 1 ? std::vector<float>{0, 1, 0, 0, 0, 1, 1, 0, 0}
                                                  : std::vector<float>{0, 0, 1, 0, 1, 0, -1, 0, 0};
    EXPECT_THAT(rotation(springs.getTran(2)), ElementsAreArray(ground));
    EXPECT_THAT(rotation(springs.getTran(3)), ElementsAre(0, 0, 1, 0, 1, 0, -1, 0, 0));
    EXPECT_EQ(springs.getNode(2, 1), qvx_dbo_undefined);
    EXPECT_EQ(springs.getNode(1, 1), 2);
}

TEST_F(Springs, TypeWordAndStiffnesses) {
    QdbFixture fixture = supports();
    // Spring 1 ends after 44 bytes, that is after word 10, and has no work law. Bits 1, 2 and 4 of
    // the type follow the three stiffnesses, and 999 still sets its bit although it reads back as
    // 0.
    fixture.spring(spring_record(1, 1, 0, {999, 5, 0}, {}, -2), 44)
        .spring(spring_record(2, 1, 2, {0, 0, 3}))
        .spring(spring_record(4, 2, 0, {1, 0, 0}, {}, 0.5F))
        .spring_worklaw(2)
        .spring_worklaw(4);
    QVX_DBO_ElemSpri& springs = *handle(fixture).getElemSpri();
    EXPECT_EQ(springs.getType(1), 0);  // not read yet
    ASSERT_TRUE(springs.initType());
    EXPECT_EQ(springs.getType(1), 1 | 2 | 8 | 0x200 | 0x400);
    EXPECT_EQ(springs.getType(2), 4 | 0x20 | 0x40 | 0x100);
    EXPECT_EQ(springs.getType(4), 1 | 8 | 0x20 | 0x40 | 0x100 | 0x400);
    EXPECT_FLOAT_EQ(stiffness(springs, 1, 0), 0);  // 999 is none
    EXPECT_FLOAT_EQ(stiffness(springs, 1, 1), 5);
    EXPECT_FLOAT_EQ(stiffness(springs, 2, 2), 3);
    EXPECT_EQ(db->getElemMain()->propertyBits() & 0xF0, 0x10 | 0x80);
}

TEST_F(Springs, ReferenceValueAndSecondFrameColumns) {
    records::SpringRecord full = spring_record(1, 1, 0, {1, 0, 0}, {1, 0, 0}, 1.5F);
    full.reference = 6;
    full.option = 1;
    full.second_direction[2] = 2;
    records::SpringRecord bare = spring_record(2, 1, 0, {1, 0, 0}, {1, 0, 0});
    // bare sets option just as full does, so the 0x10 type bit checked at the end depends on the
    // record length, not on the value.
    bare.reference = -3;
    bare.option = 1;
    QdbFixture fixture = supports();
    fixture.spring(full).spring(bare, 44);
    QVX_DBO_ElemSpri& springs = *handle(fixture).getElemSpri();
    ASSERT_TRUE(springs.initInformation(0x40 | 0x80 | QVX_DBO_ElemSpri::type_bit));
    const auto word = [&](int row, int bit, int k) {
        return springs.data()->row(row)[static_cast<std::size_t>(springs.getPosition(bit, k))];
    };
    EXPECT_THAT((std::vector<Word>{word(0, 0x40, 0), word(0, 0x40, 1), word(0, 0x40, 2)}),
                ElementsAre(6, qvx_dbo_undefined, 6));
    EXPECT_FLOAT_EQ(std::bit_cast<float>(word(0, 0x40, 3)), 1.5F);
    EXPECT_EQ(word(1, 0x40, 0), qvx_dbo_undefined) << "a reference of 0 or below is none";
    EXPECT_EQ(word(1, 0x40, 2), qvx_dbo_undefined);
    // The second frame follows words 25 to 27 of a full record: x along z, about the guide y.
    EXPECT_THAT(rotation(transformation_at(word(0, 0x80, 1))), ElementsAre(0, 0, 1, 0, 1, 0, -1, 0, 0));
    EXPECT_THAT(rotation(springs.getTran(1)), ElementsAre(1, 0, 0, 0, 1, 0, 0, 0, 1));
    EXPECT_EQ(springs.getType(1) & 0x10, 0x10) << "word 11 set";
    EXPECT_EQ(springs.getType(2) & 0x10, 0) << "a record of 44 bytes ends before word 11";
}

// Node 99 does not exist. The spring still counts, with -1 as its node row and an undefined group,
// and spring 2 behind it is unaffected: its nodes 1 and 2 are rows 0 and 1.
TEST_F(Springs, UnknownFirstNodeKeepsItsRowOnce) {
    QdbFixture fixture = supports();
    fixture.spring(spring_record(1, 99, 1)).spring(spring_record(2, 1, 2));
    QVX_DBO_ElemSpri& springs = read(fixture);
    ASSERT_EQ(springs.getAnz(), 2);
    EXPECT_EQ(springs.getNode(1, 0), -1);
    EXPECT_EQ(springs.getGroup(1), qvx_dbo_undefined);
    EXPECT_EQ(springs.getNode(2, 0), 0);
    EXPECT_EQ(springs.getNode(2, 1), 1);
    EXPECT_EQ(springs.getGroup(2), 0);
}

}  // namespace
}  // namespace qvx::dbo::test
