/*
 * Exercises the per-group data tables: building and releasing them, writing single columns and
 * merging the values that apply to one element. The fixture loads a system with group 3, two SGRPs
 * and one truss; the tests then size the tables with QDB_INI_GRP, write through the setters and
 * read back through FIND_GRP, IN_GRP_INFO or GRP_IDATA. A group below 1000 is its own row, while
 * an SGRP has row 1000 plus its place in the sorted list, and the setters take that row. Some
 * calls come before the tables exist on purpose, so their order matters.
 */
#include <gmock/gmock.h>

#include <climits>

#include "qvx/d/structure/elements.h"
#include "structure_test_support.h"

namespace qvx::d::structure::test {
namespace {

using ::testing::ElementsAre;

class GroupDataTest : public StructureTest {
  protected:
    int load() {
        SystemRecord record;
        record.code = 19;
        // Divisor 100 puts truss 301, and the beam 302 added later, into group 301 / 100 = 3.
        record.group_divisor = 100;
        const int slot = open(StructureFixture()
                                  .system(record)
                                  .group({.number = 3, .kind = 150, .count = 1, .first = 300, .last = 0x10})
                                  .sgrp(1000, 150, {301})
                                  .sgrp(2000, 150, {301})
                                  .record(9, 0, {0})
                                  .record(150, 0, {301, 1, 1, 0}));
        QDB_INI_SYST(-slot);
        QDB_INI_TRUS();
        return slot;
    }
};

TEST_F(GroupDataTest, FindsGroupIndicesAndRows) {
    const int slot = load();
    EXPECT_EQ(FIND_GRP(1000), 1000);
    EXPECT_EQ(FIND_GRP(2000), 1001);
    EXPECT_EQ(FIND_GRP(1500), -1);
    EXPECT_EQ(FIND_GRP(-1), -1);
    // Below 1000 the number comes back unchecked: no record names group 999.
    EXPECT_EQ(FIND_GRP(999), 999);
    GroupRows rows;
    FIND_GRP(3, &rows);
    EXPECT_TRUE(rows.integers.empty()) << "no group data yet";
    QDB_INI_GRP(3, 2);
    FIND_GRP(3, &rows, slot);
    ASSERT_EQ(rows.integers.size(), 4u);
    EXPECT_EQ(rows.integers[1], 0x11);
    EXPECT_THAT(rows.reals, ElementsAre(0.0f, 0.0f));
    // A count below 0 releases the tables, the lowest integer among them.
    QDB_INI_GRP(INT_MIN, 1);
    FIND_GRP(3, &rows, slot);
    EXPECT_TRUE(rows.integers.empty());
}

TEST_F(GroupDataTest, StoresPackedColumnsAndMarksSgrpColumns) {
    load();
    IN_GRP_SET_DATA(3, 0, 0x35);
    EXPECT_THAT(message_numbers(), ElementsAre(-100));
    QDB_INI_GRP(3, 1);
    const C_SYSTEM& system = system_slot(ICUR_SYST());
    IN_GRP_SET_DATA(3, 0, 0x35);
    // Column 0 changes part of the flag word in column 1: 0x11 becomes 0x15, so bit 0x20 of the
    // 0x35 does not arrive. Writing column 1 itself stores the whole value.
    EXPECT_EQ(system.GRP_IDATA.at(3, 1), 0x15);
    IN_GRP_SET_DATA(3, 1, 0x35);
    EXPECT_EQ(system.GRP_IDATA.at(3, 1), 0x35);
    IN_GRP_SET_DATA(1001, 2, 9);
    // An SGRP row keeps in column 0 a mark for each column set: bit 2 for integer column 2, bit 10
    // + 1 for real column 1.
    EXPECT_EQ(system.GRP_IDATA.at(1001, 0), 1 << 2);
    IN_GRP_SET_FDATA(1001, 1, 2.5f);
    EXPECT_EQ(system.GRP_IDATA.at(1001, 0), (1 << 2) | (1 << 11));
    IN_GRP_SET_DATA(5000, 1, 1);
    IN_GRP_SET_DATA(3, 9, 1);
    IN_GRP_SET_FDATA(3, 0, 1);
    EXPECT_THAT(message_numbers(), ElementsAre(-100, -101, -102, -102));
}

TEST_F(GroupDataTest, MergesTheDataOfAnElementsSgrps) {
    const int slot = load();
    EXPECT_EQ(IN_GRP_INFO(150, 301).word, 7) << "no group data";
    QDB_INI_GRP(3, 1);
    EXPECT_EQ(IN_GRP_INFO(150, 301).word, 0x11);
    // The entries count SGRPs from 1, so 1 and 2 stand for the rows 1000 and 1001.
    system_slot(slot).TRUS[0].SGRP_IDX = {1, 2};
    IN_GRP_SET_DATA(1000, 1, 0x40);
    IN_GRP_SET_DATA(1001, 1, 0x80);
    IN_GRP_SET_DATA(1001, 2, 6);
    const ElementGroupInfo info = IN_GRP_INFO(150, -1, true, true);
    EXPECT_EQ(info.word, 0x81) << "the later SGRP wins";
    EXPECT_EQ(info.group, 3);
    ASSERT_TRUE(info.integers);
    EXPECT_THAT(*info.integers, ElementsAre(1024 + 0x20, 0x81, 6, 0));
    ASSERT_TRUE(info.reals);
    EXPECT_THAT(*info.reals, ElementsAre(0.0f));
    EXPECT_EQ(IN_GRP_INFO(150, -2).group, -1);
    // The lowest integer asks for position 2^31, which the message gives as far as an int goes.
    EXPECT_EQ(IN_GRP_INFO(150, INT_MIN).group, -1);
    EXPECT_THAT(message_numbers(), ElementsAre(-102, -102));
    EXPECT_THAT(process_.messages().back().integers, ElementsAre(150, INT_MAX));
}

TEST_F(GroupDataTest, MergesTheSgrpDataOfBeamsToo) {
    const int slot = load();
    QDB_INI_GRP(3, 1);
    C_BEAM beam;
    beam.NR = 302;
    beam.SGRP_IDX = {2};
    system_slot(slot).BEAM = {beam};
    IN_GRP_SET_DATA(1001, 1, 0x80);
    EXPECT_EQ(IN_GRP_INFO(100, 302).word, 0x81);
    EXPECT_EQ(IN_GRP_INFO(100, -1).word, 0x81) << "the beam at position 1";
    EXPECT_EQ(IN_GRP_INFO(100, -2).group, -1);
    EXPECT_THAT(message_numbers(), ElementsAre(-102));
}

}  // namespace
}  // namespace qvx::d::structure::test
