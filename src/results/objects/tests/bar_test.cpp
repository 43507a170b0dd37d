/*
 * Checks the readers of trusses and cables against small models of three nodes, one group and at
 * most one cross-section. bar_record and bars_model make the records, and the families table lets
 * most tests run the same checks on both kinds through the common base QVX_DBO_Elem. Each reader
 * has to be filled by initInformation before its rows, nodes, sections or frames can be asked for.
 * Bars are asked for by their number, while getVal takes a row.
 */
#include <gmock/gmock.h>
#include <qvx/dbo/elem_bars.h>

#include <bit>
#include <limits>

#include "elements/elem_data.h"
#include "section_test_support.h"

namespace qvx::dbo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The length is fixed at 2.5 and matches no distance between the model's nodes. A test that reads
// 2.5 back therefore shows that the stored value is used and not one computed from the nodes.
records::BarRecord bar_record(int number, int node0, int node1, std::array<float, 3> direction, int section = 1) {
    records::BarRecord bar{};
    bar.number = number;
    bar.node0 = node0;
    bar.node1 = node1;
    bar.section = section;
    std::copy(direction.begin(), direction.end(), bar.direction);
    bar.length = 2.5F;
    return bar;
}

/// Nodes 1 to 3 of a model of kind `code`, one group and one cross-section.
QdbFixture bars_model(int code = 0) {
    records::GroupRecord group{};
    group.first_element = 1;
    group.last_element = 999;
    QdbFixture fixture;
    fixture.system(system_of(code, 3)).group(group).node(1, {0, 0, 0}).node(2, {1, 0, 0}).node(3, {0, 0, 3});
    add_rectangle(fixture, 1);
    return fixture;
}

// The first nine entries of m are the rotation, three for each local axis in turn.
std::vector<float> rotation(const QVX_Trans& t) {
    return {t.m, t.m + 9};
}

/// Both families answer alike; each case runs on either.
struct Family {
    records::Word kind;
    QVX_DBO_Elem* (*reader)(QVX_DBO_Qdb&);
    // getSectionNo is reached through a cast to the concrete reader. The cast is valid only for an
    // element obtained from the reader of the same entry, so the two must not be mixed between
    // families.
    int (*section)(QVX_DBO_Elem&, int);
};

const Family families[] = {
    {records::element_kind::truss, [](QVX_DBO_Qdb& db) -> QVX_DBO_Elem* { return db.getElemTrus(); },
     [](QVX_DBO_Elem& e, int n) { return static_cast<QVX_DBO_ElemTrus&>(e).getSectionNo(n); }},
    {records::element_kind::cable, [](QVX_DBO_Qdb& db) -> QVX_DBO_Elem* { return db.getElemCabl(); },
     [](QVX_DBO_Elem& e, int n) { return static_cast<QVX_DBO_ElemCabl&>(e).getSectionNo(n); }},
};

class Bars : public MeshTest {};

TEST_F(Bars, FramesFollowTheDirectionAboutTheVerticalAxis) {
    struct Case {
        int code;  ///< 0 spatial: z is vertical; 10 a plane frame: y is
        std::array<float, 3> direction;
        std::vector<float> frame;
    };
    // The first local axis is the unit direction, the second is vertical × first, and the third
    // completes the frame. For the plane frame (0,1,0) × (1,0,0) gives (0,0,-1). A bar along the
    // vertical has no such product, so x takes its place: (1,0,0) × (0,0,1) = (0,-1,0). Without a
    // usable direction the frame is the identity.
    const Case cases[] = {
        {0, {1, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {0, {0, 0, 3}, {0, 0, 1, 0, -1, 0, 1, 0, 0}},  // along the guide: built about global x
        {10, {1, 0, 0}, {1, 0, 0, 0, 0, -1, 0, 1, 0}},
        {0, {0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        // Components whose squares pass the float range still give their direction; damaged ones none.
        {0, {0, 1e20F, 0}, {0, 1, 0, -1, 0, 0, 0, 0, 1}},
        {0, {std::numeric_limits<float>::infinity(), 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {0, {std::numeric_limits<float>::quiet_NaN(), 1, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
    };
    for (const Family& family : families) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << family.kind << " " << c.code << " " << c.direction[0]);
            QdbFixture fixture = bars_model(c.code);
            // Nodes 1 and 3 lie along z in every case, so a frame built from the nodes instead of
            // the stored direction would fail most cases.
            fixture.bar(family.kind, bar_record(7, 1, 3, c.direction));
            QVX_DBO_Elem& bars = *family.reader(handle(fixture));
            ASSERT_TRUE(bars.initInformation(0x4 | 0x10 | 0x80));
            EXPECT_THAT(rotation(bars.getTran(7)), ElementsAreArray(c.frame));
        }
    }
}

TEST_F(Bars, RowsHoldNodesGroupLengthAndSection) {
    for (const Family& family : families) {
        SCOPED_TRACE(family.kind);
        QdbFixture fixture = bars_model();
        // The records go in as 9, 4, -1. Bar -1 gets no row, and the other two come out as 4, 9.
        fixture.bar(family.kind, bar_record(9, 2, 3, {1, 0, 0}, 1))
            .bar(family.kind, bar_record(4, 1, 2, {1, 0, 0}, 1))
            .bar(family.kind, bar_record(-1, 1, 2, {1, 0, 0}));
        QVX_DBO_Elem& bars = *family.reader(handle(fixture));
        EXPECT_EQ(family.section(bars, 4), 0) << "not read yet";
        ASSERT_TRUE(bars.initInformation(0x4 | 0x10 | 0x8000));
        EXPECT_EQ(family.section(bars, 4), 1) << "the section is a default column";
        EXPECT_EQ(bars.getAnz(), 2);
        EXPECT_EQ(bars.getNr(0), 4) << "rows in number order";
        // Nodes are answered as rows counted from 0 and not by number: bar 4 runs from node 1 to
        // node 2, giving 0 and 1. The group is counted in the same way.
        EXPECT_EQ(bars.getNode(4, 0), 0);
        EXPECT_EQ(bars.getNode(4, 1), 1);
        EXPECT_EQ(bars.getNode(9, 1), 2);
        EXPECT_EQ(bars.getGroup(9), 0);
        dboReadVal length{};
        EXPECT_EQ(bars.getVal(0, bars.getPosition(0x10, 0), 0, &length, 0), 2);
        EXPECT_FLOAT_EQ(length.f, 2.5F);
        // An unknown number answers 0, the same as a reader that has not been filled.
        EXPECT_EQ(family.section(bars, 77), 0);
    }
}

TEST_F(Bars, ABarOnAMissingNodeKeepsOneRow) {
    for (const Family& family : families) {
        SCOPED_TRACE(family.kind);
        QdbFixture fixture = bars_model();
        // Node 99 does not exist. Bar 1 still takes a row, with -1 for that node and undefined for
        // the columns after it.
        fixture.bar(family.kind, bar_record(1, 1, 99, {1, 0, 0})).bar(family.kind, bar_record(2, 1, 2, {1, 0, 0}));
        QVX_DBO_Elem& bars = *family.reader(handle(fixture));
        ASSERT_TRUE(bars.initInformation(0x4 | 0x80));
        EXPECT_EQ(bars.getAnz(), 2);
        EXPECT_EQ(bars.getNode(1, 0), 0);
        EXPECT_EQ(bars.getNode(1, 1), -1);
        EXPECT_EQ(family.section(bars, 1), qvx_dbo_undefined);
        EXPECT_EQ(bars.getNode(2, 1), 1) << "the next bar has a row of its own";
        EXPECT_EQ(family.section(bars, 2), 1);
        // Only the length is asked for now. Nodes read by the first call must survive while the
        // rows are laid out anew, and the position of the length is asked afterwards.
        ASSERT_TRUE(bars.initInformation(0x10)) << "a later read widens the rows";
        EXPECT_EQ(bars.getNr(0), 1) << "the columns read before stay";
        EXPECT_EQ(bars.getNode(1, 0), 0);
        EXPECT_EQ(bars.getInr(1, nullptr), 0);
        dboReadVal length{};
        EXPECT_EQ(bars.getVal(0, bars.getPosition(0x10, 0), 0, &length, 0), 160) << "undefined on the missing node";
        EXPECT_EQ(bars.getVal(1, bars.getPosition(0x10, 0), 0, &length, 0), 2);
        EXPECT_FLOAT_EQ(length.f, 2.5F);
    }
}

TEST_F(Bars, AModelWithoutSectionsHasNoBars) {
    records::GroupRecord group{};
    group.last_element = 999;
    // The group, nodes and truss are as valid as in the other tests, and only the cross-section is
    // left out. That alone makes the read fail and leaves no rows.
    QdbFixture fixture;
    fixture.system(system_of(0, 2)).group(group).node(1, {0, 0, 0}).node(2, {1, 0, 0});
    fixture.bar(records::element_kind::truss, bar_record(1, 1, 2, {1, 0, 0}));
    QVX_DBO_Elem& trusses = *handle(fixture).getElemTrus();
    EXPECT_FALSE(trusses.initInformation(0x4));
    EXPECT_EQ(trusses.getAnz(), 0);
}

}  // namespace
}  // namespace qvx::dbo::test
