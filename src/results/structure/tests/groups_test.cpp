/*
 * Checks how group and super-group records become lookup tables, and how element numbers are
 * matched against them. A test writes records into a fixture, opens it as a slot and makes that
 * slot current by passing its number negated to QDB_INI_SYST; the queries then read the current
 * system. Group ranges follow from a divisor where the system has one, and otherwise from the
 * first elements of the groups. The data tables of QDB_INI_GRP are a separate, later step, and
 * queries for their columns give a fallback or an error code until it has run.
 */
#include <gmock/gmock.h>

#include <climits>
#include <numeric>

#include "qvx/d/c_api.h"
#include "qvx/q/testkit/faults.h"
#include "qvx/q/text.h"
#include "structure_test_support.h"

namespace qvx::d::structure::test {
namespace {

using ::testing::ElementsAre;

// With the default divisor 0, group ranges come from the group records instead of from the digits
// of the element number.
SystemRecord spatial_system(int group_divisor = 0) {
    SystemRecord record;
    record.code = 19;
    record.group_divisor = group_divisor;
    return record;
}

/// A whole group record (39 words) of group `number` from element `first`, its name words zeros after `name`.
q::Record zero_named_group(int number, int first, const std::string& name) {
    q::Record words(39, 0);
    words[0] = number;
    words[3] = first;
    // Giving the name's own length as the width leaves the words behind it at 0, the case the
    // reader has to cut off.
    q::pack_text(name, name.size(), std::span<q::Word>(words).subspan(22));
    return words;
}

TEST_F(StructureTest, AnswersGroupQueriesByTheGroupDivisor) {
    QDB_INI_SYST(-open(StructureFixture().system(spatial_system(100))));
    // With divisor 100, group 5 spans 5 * 100 = 500 to 500 + 99 = 599. Group 0 would start at 0,
    // which is no element number, so query -6 answers 1 for it.
    EXPECT_EQ(qvx_dlib_grpinf(5, -2), 500);
    EXPECT_EQ(qvx_dlib_grpinf(5, -4), 599);
    EXPECT_EQ(qvx_dlib_grpinf(5, -6), 500);
    EXPECT_EQ(qvx_dlib_grpinf(0, -6), 1);
    // The error codes differ: -3 for a group outside the table, which ends at 999, and -2 for a
    // query that does not exist.
    EXPECT_EQ(qvx_dlib_grpinf(1000, 1), -3);
    EXPECT_EQ(qvx_dlib_grpinf(5, -7), -2);
    EXPECT_EQ(qvx_dlib_grpinf(5, 1), 2) << "without group data";
    EXPECT_EQ(qvx_dlib_is_in_grp(1234), 12);
    EXPECT_EQ(IS_IN_GRPX(123456), 0) << "group 1234 is beyond the table";
}

TEST_F(StructureTest, KeepsNumbersFromLargeDivisorsAndCountsWithinTheirWords) {
    const int slot = open(StructureFixture()
                              .system(spatial_system(10000000))
                              .group({.number = 500, .kind = 150, .count = INT_MAX, .first = 1})
                              .group({.number = 501, .kind = 150, .count = 3 << 21, .first = 2}));
    QDB_INI_SYST(-slot);
    // 100 * 10000000 + 9999999 still fits an int. Group 500 would start at 5000000000, so its
    // computed limits stop at INT_MAX instead of wrapping to a negative number, while NR_FIRST
    // keeps the 1 of the record.
    EXPECT_EQ(IW_GRPINF(100, -4), 1009999999);
    EXPECT_EQ(IW_GRPINF(500, -2), INT_MAX) << "beyond the 32-bit numbers";
    EXPECT_EQ(IW_GRPINF(500, -4), INT_MAX);
    EXPECT_EQ(IW_GRPINF(500, -6), INT_MAX);
    EXPECT_EQ(system_slot(slot).GRP_TAB[500].NR_FIRST, 1);
    EXPECT_EQ(system_slot(slot).block(ElementKind::truss).count, INT_MAX) << "the sum of the counts";
    QDB_INI_GRP(1, 0);
    // The count is stored times 1024: (3 << 21) * 1024 is 3 * 2^31, of which 32 bits keep only
    // 2^31. Unlike the sum of the counts above, this word does not stop at INT_MAX.
    EXPECT_EQ(system_slot(slot).GRP_IDATA.at(501, 0), static_cast<int>(3u << 31) | 0x20) << "the packed count wraps";
}

TEST_F(StructureTest, TheStartFunctionRefusesTheLeastInteger) {
    const int slot = open(StructureFixture().system(spatial_system()));
    qvx_d_initialize(slot);
    // A slot is selected by its negated number, and INT_MIN has no positive counterpart in an int.
    // The call must leave the current slot as it was.
    qvx_d_initialize(INT_MIN);
    EXPECT_THAT(message_numbers(), ElementsAre(-101));
    EXPECT_EQ(ICUR_SYST(), slot);
}

TEST_F(StructureTest, AnswersWithoutASystemBeforeTheFirstLoad) {
    EXPECT_EQ(IW_GRPINF(1, 1), -4);
    EXPECT_EQ(IS_IN_GRPX(5), -1);
}

TEST_F(StructureTest, BuildsGroupRangesFromTheGroupRecords) {
    const int slot = open(StructureFixture()
                              .system(spatial_system())
                              .group({.number = 1, .kind = 100, .count = 3, .first = 1, .last = 40})
                              .group({.number = 3, .kind = 171, .count = 12, .first = 301, .last = 320, .name = "Deck"})
                              .group({.number = 1000, .kind = 100, .count = 9, .first = 9, .last = 9})
                              .record(11, 0, zero_named_group(1, 1, "Span")));
    QDB_INI_SYST(-slot);
    const C_SYSTEM& system = system_slot(slot);
    // Without a divisor a group reaches up to the element before the next group's first: 301 - 1 =
    // 300, not the 40 of its record. The highest group has no successor and stays open up to
    // INT_MAX.
    EXPECT_EQ(system.GRP_TAB[1].NR_LAST, 300);
    EXPECT_EQ(system.GRP_TAB[3].NR_LAST, INT_MAX);
    EXPECT_EQ(system.GRP_TAB[2].NR_FIRST, -1);
    EXPECT_EQ(system.GRP_TAB[3].name, "Deck");
    EXPECT_EQ(system.GRP_TAB[1].name, "Span") << "name words filled with zeros";
    // Group 1000 lies outside the table, so it neither raises the highest group nor adds its 9
    // beams to the count of 3.
    EXPECT_EQ(system.IGRP_MAX, 3);
    EXPECT_EQ(system.block(ElementKind::beam).count, 3);
    EXPECT_EQ(system.block(ElementKind::damper).count, 12);
    EXPECT_EQ(system.block(ElementKind::quad).count, 0);

    // These lookups depend on their order: the group found last is the starting point of the next
    // search, so 350 moves it up to group 3 and 20 has to bring it down again.
    EXPECT_EQ(IS_IN_GRPX(250), 1);
    EXPECT_EQ(IS_IN_GRPX(350), 3);
    EXPECT_EQ(IS_IN_GRPX(20), 1) << "down from the cached group";
    // Such a large number carries its group in its digits, 1 005 000007 giving 5. By the ranges it
    // would fall into the open-ended group 3, and group 5 has no record at all.
    EXPECT_EQ(IS_IN_GRPX(1005000007), 5);
    // Queries -3 and -5 give the limits written in the record, while -4 gives the end of the
    // derived range.
    EXPECT_EQ(IW_GRPINF(3, -3), 320);
    EXPECT_EQ(IW_GRPINF(3, -5), 301);
    EXPECT_EQ(IW_GRPINF(1, -4), 300);
}

TEST(SgrpListIterator, ExpandsRangesAndEndsAtZero) {
    // The iterator skips the first word, which holds the element kind in a record. A negative word
    // runs from the member before it up to its absolute value, so 10, -13 gives 10 to 13, and the
    // 0 keeps 99 from being reached.
    const int list[] = {-1, 7, 10, -13, 0, 99};
    SGRP_LIST_ITERATOR_T iterator;
    iterator.SGRP_LIST_ITERATOR_INIT(list, 6);
    std::vector<int> members;
    while (iterator.SGRP_LIST_ITERATOR_NEXT()) {
        members.push_back(iterator.ICUR);
    }
    EXPECT_THAT(members, ElementsAre(7, 10, 11, 12, 13));
    // An iterator at its end stays there, so a further call must not run on into the 99.
    EXPECT_FALSE(iterator.SGRP_LIST_ITERATOR_NEXT());

    const int falling[] = {0, 9, -4, 12};
    iterator.SGRP_LIST_ITERATOR_INIT(falling, 4);
    members.clear();
    while (iterator.SGRP_LIST_ITERATOR_NEXT()) {
        members.push_back(iterator.ICUR);
    }
    EXPECT_THAT(members, ElementsAre(9, 12)) << "a range end below its member ends the range";

    // The absolute value of INT_MIN does not fit an int. The walk also has to stop at INT_MAX
    // without counting past it.
    const int topmost[] = {0, INT_MAX - 2, INT_MIN};
    iterator.SGRP_LIST_ITERATOR_INIT(topmost, 3);
    members.clear();
    while (iterator.SGRP_LIST_ITERATOR_NEXT()) {
        members.push_back(iterator.ICUR);
    }
    EXPECT_THAT(members, ElementsAre(INT_MAX - 2, INT_MAX - 1, INT_MAX))
        << "a range to the lowest integer ends at the highest";
}

TEST_F(StructureTest, FindsSgrpMembersByKindFromWholeRecords) {
    // 299 members and the leading kind word make up the 300 words of the record.
    std::vector<int> long_list(299);
    std::iota(long_list.begin(), long_list.end(), 1001);
    const int slot = open(StructureFixture()
                              .system(spatial_system(100))
                              .sgrp(2000, 100, {5, 7, -9, 0, 3})
                              .sgrp(2000, 150, {6})
                              .sgrp(3000, 100, long_list)
                              .sgrp(4000, 100, {5, 0})
                              .sgrp(5000, 100, {5, INT_MIN}));
    QDB_INI_SYST(-slot);
    // SGRP 2000 has a record for each of two kinds but appears once in the list.
    EXPECT_THAT(system_slot(slot).SGRP_LIST, ElementsAre(2000, 3000, 4000, 5000));
    // Words behind the 0 name whole groups: the 3 admits elements 300 to 399 by the divisor 100,
    // hence 301 and 399. Element 3 itself is no member, nor is 401, which belongs to group 4.
    for (const int member : {5, 7, 8, 9, 301, 399}) {
        EXPECT_TRUE(IS_IN_SGRP(2000, 100, member)) << member;
    }
    for (const int other : {6, 10, 3, 401}) {
        EXPECT_FALSE(IS_IN_SGRP(2000, 100, other)) << other;
    }
    EXPECT_TRUE(IS_IN_SGRP(2000, 150, 6));
    EXPECT_FALSE(IS_IN_SGRP(2000, 150, 5));
    EXPECT_TRUE(IS_IN_SGRP(3000, 100, 1299)) << "the last member of a 300-word record";
    EXPECT_FALSE(IS_IN_SGRP(4000, 100, 0)) << "a 0 at the end names no group";
    EXPECT_TRUE(IS_IN_SGRP(5000, 100, INT_MAX)) << "a range to the lowest integer holds every number from its start";
    EXPECT_FALSE(IS_IN_SGRP(5000, 100, 4));
    // A number below 1000 means the plain group, and 333 / 100 = 3.
    EXPECT_TRUE(IS_IN_SGRP(3, 100, 333));
    EXPECT_FALSE(IS_IN_SGRP(2000, 160, 5)) << "no records of the kind";
}

TEST_F(StructureTest, SgrpMembersOfARangeAreThoseTheListIteratorGives) {
    // A range end at the list's start counts from 1; one after another range end goes on from that end.
    struct Case {
        int sgrp;
        std::vector<int> list;
        std::vector<int> members;  // of the elements 1 to 20
    };
    const std::vector<Case> cases = {
        {6000, {-5}, {1, 2, 3, 4, 5}},
        {7000, {5, -9, -12}, {5, 6, 7, 8, 9, 10, 11, 12}},
        {8000, {-3, 7, -8}, {1, 2, 3, 7, 8}},
        {9000, {16, INT_MIN, -18}, {16, 17, 18, 19, 20}},
    };
    StructureFixture fixture;
    fixture.system(spatial_system(100));
    for (const Case& row : cases) {
        fixture.sgrp(row.sgrp, 100, row.list);
    }
    const int slot = open(fixture);
    QDB_INI_SYST(-slot);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.sgrp);
        std::vector<int> listed;
        for (int element = 1; element <= 20; ++element) {
            if (IS_IN_SGRP(row.sgrp, 100, element)) {
                listed.push_back(element);
            }
        }
        EXPECT_EQ(listed, row.members);
        // The iterator expects a kind word in front, whereas the fixture takes the kind as an
        // argument of its own.
        std::vector<int> words = {100};
        words.insert(words.end(), row.list.begin(), row.list.end());
        SGRP_LIST_ITERATOR_T iterator;
        iterator.SGRP_LIST_ITERATOR_INIT(words, static_cast<int>(words.size()));
        std::vector<int> walked;
        // SGRP 9000 runs up to INT_MAX, so the walk is cut off behind element 20 instead of
        // visiting some two thousand million numbers.
        while (iterator.SGRP_LIST_ITERATOR_NEXT() && iterator.ICUR <= 20) {
            walked.push_back(iterator.ICUR);
        }
        EXPECT_EQ(walked, row.members);
    }
}

TEST_F(StructureTest, BuildsGroupDataTablesFromTheGroupRecords) {
    const int slot = open(StructureFixture()
                              .system(spatial_system())
                              .group({.number = 4, .kind = 150, .count = 7, .first = 1, .last = 6, .value = 2.5f})
                              .group({.number = 1000, .kind = 150, .count = 7})
                              .sgrp(1001, 100, {1})
                              .sgrp(1002, 100, {1})
                              .sgrp(1003, 100, {1}));
    QDB_INI_SYST(-slot);
    const C_SYSTEM& system = system_slot(slot);

    QDB_INI_GRP(2, 0);
    // Rows 1000 to 1002 belong to the three SGRPs, behind the rows 0 to 999 of the plain groups.
    EXPECT_EQ(system.GRP_IDATA.rows, 1003);
    EXPECT_EQ(system.GRP_IDATA.last_column, 2);
    EXPECT_FALSE(system.GRP_FDATA.allocated());
    // The first entry is the number of real columns. Then come the mark bits of the columns,
    // counted from 1 for integers and from 11 for reals, so one integer and two real columns give
    // 2, 1, 11, 12.
    EXPECT_THAT(system.GRP_BITS, ElementsAre(0, 1, 2));
    EXPECT_EQ(system.GRP_IDATA.at(4, 0), 7 * 1024 + 0x20);
    EXPECT_EQ(system.GRP_IDATA.at(4, 1), 7) << "the flag word with bit 0";
    EXPECT_EQ(IW_GRPINF(4, -1), 7 * 1024 + 0x20);
    EXPECT_EQ(IW_GRPINF(4, 2), 0);
    // Column 3 is beyond the two that were asked for, which is an error and not a zero.
    EXPECT_EQ(IW_GRPINF(4, 3), -2);

    QDB_INI_GRP(1, 2);
    EXPECT_THAT(system.GRP_BITS, ElementsAre(2, 1, 11, 12));
    EXPECT_EQ(system.GRP_FDATA.at(4, 1), 2.5f);
    // Group 5 has no record: its first real column starts at 1 and the second at 0.
    EXPECT_EQ(system.GRP_FDATA.at(5, 1), 1.0f);
    EXPECT_EQ(system.GRP_FDATA.at(5, 2), 0.0f);
}

TEST_F(StructureTest, WidensGroupBoxesByTheNodesOfTheNodeGroups) {
    const int slot = open(StructureFixture()
                              .system(spatial_system())
                              .node_groups(1, {2, 5})
                              .node_groups(2, {2, 1200})
                              .node_groups(99, {2}));
    QDB_INI_SYST(-slot);
    C_SYSTEM& system = system_slot(slot);
    // The node tables are filled by hand: NODE_INDEX leads from a node number to its place in
    // NODE_XYZ, counted from 1. Node 99 is above the highest node number 2 and has no coordinates,
    // so it must not touch the box of group 2.
    system.MKNOT = 2;
    system.nodes.NODE_INDEX = {0, 1, 2};
    system.nodes.NODE_XYZ = {{{0, 1, 2}}, {{4, -1, 3}}};
    // The flag 0x100 asks for the boxes besides the one integer column.
    QDB_INI_GRP(0x100 | 1, 0);
    // A box holds the minimum and maximum of x, then of y, then of z. Nodes (0, 1, 2) and (4, -1,
    // 3) give 0 to 4, -1 to 1 and 2 to 3.
    EXPECT_THAT(system.GRP_TAB[2].box, ElementsAre(0, 4, -1, 1, 2, 3));
    EXPECT_THAT(system.GRP_TAB[5].box, ElementsAre(0, 0, 1, 1, 2, 2));
    // A box starts with its minimum above its maximum so that the first node sets both. Group 6
    // has no node and keeps that state.
    EXPECT_THAT(system.GRP_TAB[6].box, ElementsAre(1e20f, -1e20f, 1e20f, -1e20f, 1e20f, -1e20f));
}

TEST_F(StructureTest, GroupDataOfAnotherSlotLeaveTheCurrentSystemMapped) {
    const int other = open(StructureFixture().system(spatial_system()).group({.number = 1, .count = 2}));
    const int current = open(StructureFixture().system(spatial_system()));
    QDB_INI_SYST(-other);
    QDB_INI_SYST(-current);
    // Building and releasing both work on a slot that is not current, and either one must map the
    // current slot again before it returns.
    QDB_INI_GRP(1, 0, {}, other);
    EXPECT_TRUE(system_slot(other).GRP_IDATA.allocated());
    EXPECT_EQ(mapped_index(), current);
    QDB_INI_GRP(-1, 0, {}, other);
    EXPECT_EQ(mapped_index(), current);
}

// A walk over the super-group keys that cannot read the file is no empty list: it says so.
TEST_F(StructureTest, SaysSoWhenTheSgrpKeysCannotBeRead) {
    StructureFixture fixture;
    fixture.system(spatial_system());
    for (const int sgrp : {1003, 1001, 1002}) {
        fixture.record(37, sgrp, q::Record{sgrp});
    }
    const int slot = open(fixture);
    QDB_INI_SYST(-slot);
    ASSERT_EQ(system_slot(slot).NSGRP, 3);
    // The failure moves one read further on every round, until a round ends before its fault is
    // due. That round proves that all reads of the walk were covered; the limit of 50 keeps a walk
    // that never succeeds from looping forever.
    for (int reads_before_failure = 0;; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        ASSERT_LT(reads_before_failure, 50);
        const std::size_t messages_before = process_.messages().size();
        int failures = 0;
        {
            // The faults apply while this object lives, so the count has to be taken inside the
            // block.
            const q::testkit::InjectedFaults faults(*q::databases().find(slot),
                                                    {.reads_before_failure = reads_before_failure, .read_failures = 1});
            QDB_INI_SYST_SGRP(slot);
            failures = faults.failures();
        }
        if (failures == 0) {
            // The keys were written as 1003, 1001, 1002, yet the list is ascending, as the row
            // numbers of the SGRPs require.
            EXPECT_THAT(system_slot(slot).SGRP_LIST, ElementsAre(1001, 1002, 1003));
            break;
        }
        // A failed read gives exactly one message, which names the slot and the key, 37 and 0.
        ASSERT_EQ(process_.messages().size(), messages_before + 1);
        EXPECT_EQ(process_.messages().back().number, 10910);
        EXPECT_THAT(process_.messages().back().integers, ElementsAre(slot, 37, 0));
    }
}

TEST_F(StructureTest, RebuildsTheSgrpListAlone) {
    const int slot = open(StructureFixture().system(spatial_system()));
    QDB_INI_SYST(-slot);
    // Without an argument the current slot is rebuilt. An empty list is a valid result here and
    // gives no error.
    EXPECT_EQ(QDB_INI_SYST_SGRP(), 0);
    EXPECT_EQ(system_slot(slot).NSGRP, 0);
    EXPECT_TRUE(system_slot(slot).SGRP_LIST.empty());
    EXPECT_EQ(QDB_INI_SYST_IPROB(), 4);
}

}  // namespace
}  // namespace qvx::d::structure::test
