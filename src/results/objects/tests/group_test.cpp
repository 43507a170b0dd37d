/*
 * Builds small databases in memory from hand-made group records, opens them and checks what the
 * group table answers about ranges, counts, kinds and load cases. A test fills a fixture, opens
 * it, asks for a set of information with a bit mask and then calls the getters, which answer from
 * what has been read. Three tests inject one failing read at a growing position until a pass runs
 * through without a failure. The load case bits are filled separately by initElementBitLc and
 * belong to one load case at a time.
 */
#include <gmock/gmock.h>

#include <qvx/dbo/elem_grup.h>
#include <qvx/q/testkit/faults.h>

#include <array>
#include <climits>
#include <utility>
#include <vector>

#include "mesh_test_support.h"

namespace qvx::dbo::test {
namespace {

// Value initialization zeroes the fields without a parameter, such as the title. Kind 0 is the
// record of the group itself, while kinds such as 100 or 300 describe its elements of one sort.
records::GroupRecord group_record(int group, int kind, int count = 0, int first = 0, int last = 0, int flags = 0) {
    records::GroupRecord record{};
    record.group = group;
    record.element_kind = kind;
    record.element_count = count;
    record.first_element = first;
    record.last_element = last;
    record.flags = flags;
    return record;
}

class Groups : public MeshTest {
  protected:
    // Opens the fixture and loads just the information named by bits. The check is an EXPECT
    // because an ASSERT returns without a value and cannot stand in a function returning a
    // reference.
    QVX_DBO_ElemGrup& read(const QdbFixture& fixture, int bits = QVX_DBO_ElemGrup::range_bit) {
        QVX_DBO_ElemGrup& groups = *handle(fixture).getElemGrup();
        EXPECT_TRUE(groups.initInformation(bits));
        return groups;
    }
};

// The element keys are counted whole or the read fails: a failed key step is no end of the keys.
TEST_F(Groups, ElementKeysAreCountedWholeOrTheReadFails) {
    QdbFixture fixture;
    fixture.group(group_record(1, 0, 0, 1, 500));
    for (int low = 1; low <= 6; ++low) {
        fixture.record(31, low, {1});
    }
    const int index = open(fixture);
    // Each pass moves the one failing read a step later, so every read of the count gets its turn.
    // The loop ends at the first pass in which no failure was triggered, and the limit of 200
    // stops it if that never happens.
    for (int reads_before_failure = 0;; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        ASSERT_LT(reads_before_failure, 200);
        // A new reader per pass starts without counts from the pass before, so the count really is
        // read while the fault is armed.
        QVX_DBO_Qdb reader(QString(), index);
        QVX_DBO_ElemGrup& groups = *reader.getElemGrup();
        // One read fails, the ones after it succeed again.
        const q::testkit::InjectedFaults faults(database(index),
                                                {.reads_before_failure = reads_before_failure, .read_failures = 1});
        const int count = groups.numberOfElements(11);
        if (faults.failures() == 0) {
            EXPECT_EQ(count, 6);
            break;
        }
        // A pass with a failure may report -1 or recover and report all 6 keys. A partial count,
        // say 3 after a failure at the fourth key, is what this rules out.
        EXPECT_THAT(count, ::testing::AnyOf(-1, 6));
    }
}

TEST_F(Groups, CountsReadAfterAFailedReadCountEveryElementOnce) {
    // The counts are read after the groups themselves, and one read fails at each point in turn: the next
    // read counts the elements and the keys from nothing.
    QdbFixture fixture;
    fixture.group(group_record(1, 0, 0, 1, 500))
        .group(group_record(1, 100, 7, 10, 16))
        .group(group_record(1, 20, 12, 1, 12))
        .group(group_record(2, 100, 3, 501, 503))
        .group(group_record(2, 300, 4, 600, 603))
        .record(31, 4, {1})
        .record(31, 9, {1});
    const int index = open(fixture);
    // (counter, count): beams 7 + 3, bricks 4, none of counter 4, the two keys of key high 31
    const std::vector<std::pair<int, int>> expected = {{0, 10}, {6, 4}, {4, 0}, {11, 2}};
    for (int reads_before_failure = 0;; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        ASSERT_LT(reads_before_failure, 100);
        QVX_DBO_Qdb reader(QString(), index);
        QVX_DBO_ElemGrup& groups = *reader.getElemGrup();
        // The groups are loaded before the fault is armed, so the failing read can only fall into
        // the reading of the counts.
        ASSERT_TRUE(groups.initInformation(0x1));
        int failures = 0;
        {
            // The inner block limits the life of the faults: they are gone before the second
            // attempt, which has to succeed.
            const q::testkit::InjectedFaults faults(database(index),
                                                    {.reads_before_failure = reads_before_failure, .read_failures = 1});
            // The result is ignored, since this attempt may fail. What matters is the state it
            // leaves for the next one.
            groups.initInformation(QVX_DBO_ElemGrup::element_bit);
            failures = faults.failures();
        }
        ASSERT_TRUE(groups.initInformation(QVX_DBO_ElemGrup::element_bit));
        for (const auto& [counter, count] : expected) {
            // Sums left over from the interrupted attempt would show here: if the 7 beams of group
            // 1 had been kept, counter 0 would give 17 instead of 10.
            EXPECT_EQ(groups.numberOfElements(counter), count) << "counter " << counter;
        }
        if (failures == 0) {
            break;
        }
    }
}

TEST_F(Groups, RangesFromTheGroupWordOrFromTheRecords) {
    QdbFixture divided;
    // With 1000 in the system record, group g covers g * 1000 to g * 1000 + 999, so group 3 gets
    // 3000 to 3999. Group 0 begins at 1 instead of 0.
    divided.system(system_of(0, 0, 1000)).group(group_record(0, 0)).group(group_record(3, 0));
    QVX_DBO_ElemGrup& byWord = read(divided);
    EXPECT_EQ(byWord.getFirstElement(0, 0), 1);
    EXPECT_EQ(byWord.getLastElement(0, 0), 999);
    EXPECT_EQ(byWord.getFirstElement(3, 0), 3000);
    EXPECT_EQ(byWord.getLastElement(3, 0), 3999);

    QdbFixture listed;
    // No system record is added here, so the range is the union of the group's records: 120 to 180
    // and 100 to 150 give 100 to 180.
    listed.group(group_record(5, 0, 0, 120, 180)).group(group_record(5, 100, 0, 100, 150));
    QVX_DBO_ElemGrup& byRecords = read(listed);
    EXPECT_EQ(byRecords.getFirstElement(5, 0), 100);
    EXPECT_EQ(byRecords.getLastElement(5, 0), 180);
}

TEST_F(Groups, DamagedGroupWordsAndCountsStayWithinRange) {
    QdbFixture fixture;
    // The group word times the group number leaves the int range: 5 * 2,000,000,000 is
    // 10,000,000,000, so both ends of group 5 stop at INT_MAX. Group 0 still fits and ends at
    // 1,999,999,999.
    fixture.system(system_of(0, 0, 2'000'000'000))
        .group(group_record(0, 0))
        .group(group_record(5, 0))
        .group(group_record(5, 200, 2'000'000'000))
        .group(group_record(5, 200, 2'000'000'000));
    QVX_DBO_ElemGrup& groups = read(fixture, QVX_DBO_ElemGrup::range_bit | QVX_DBO_ElemGrup::element_bit);
    EXPECT_EQ(groups.getFirstElement(0, 0), 1);
    EXPECT_EQ(groups.getLastElement(0, 0), 1'999'999'999);
    EXPECT_EQ(groups.getFirstElement(5, 0), INT_MAX);
    EXPECT_EQ(groups.getLastElement(5, 0), INT_MAX);
    // The sum of 4,000,000,000 is held at INT_MAX (2,147,483,647) and does not wrap to a negative
    // count.
    EXPECT_EQ(groups.numberOfElements(5), INT_MAX) << "two counts of 2,000,000,000 quads";
}

TEST_F(Groups, GroupOfAnElementNumber) {
    QdbFixture fixture;
    // The records are added out of order on purpose, as the search and the row numbers depend on
    // sorted rows.
    fixture.group(group_record(2, 0, 0, 200, 299)).group(group_record(1, 0, 0, 1, 99)).group(group_record(4, 0, 0, 400, 499));
    QVX_DBO_ElemGrup& groups = read(fixture);
    EXPECT_EQ(groups.getNr(0), 1);  // rows in group order
    // Numbers outside the ranges get a group too: 0 lies before the first range and gives group 1,
    // 300 lies in the gap after 299 and gives the following group 4, and 5000 lies past the end
    // and gives the last group.
    for (const auto& [element, group] : {std::pair{150, 2}, {0, 1}, {5000, 4}, {50, 1}, {299, 2}, {300, 4}, {450, 4}}) {
        SCOPED_TRACE(element);
        EXPECT_EQ(groups.getGrup(element), group);
    }
}

TEST_F(Groups, GroupOfAnElementNumberWhereTheRangesDoNotRiseOrOverlap) {
    using Range = std::array<int, 3>;  // group, first and last element
    struct Case {
        const char* what;
        std::vector<Range> ranges;
        std::vector<std::pair<int, int>> groups;  // element, group
    };
    // Each case names the ranges and the group expected per element. In the first, 700 lies past
    // all ranges and goes to group 1, whose range is highest, not to group 3, the highest group
    // number. The last case ends at INT_MAX, where a step to last + 1 would overflow.
    const Case cases[] = {
        // In a gap an element belongs to the group of the range after it, as where the ranges rise.
        {"ranges falling with the groups",
         {{1, 500, 600}, {2, 1, 100}, {3, 200, 300}},
         {{50, 2}, {250, 3}, {550, 1}, {150, 3}, {400, 1}, {700, 1}, {0, 2}, {100, 2}, {500, 1}}},
        // An element in one range only is in that group; in nested ranges it is in the inner one.
        {"group 1 around groups 2 and 3, group 4 touching group 5",
         {{1, 1, 100}, {2, 50, 60}, {3, 70, 80}, {4, 200, 300}, {5, 300, 400}},
         {{10, 1}, {55, 2}, {65, 1}, {75, 3}, {90, 1}, {100, 1}, {250, 4}, {350, 5}, {400, 5}, {150, 4}, {0, 1},
          {500, 5}}},
        // Which of the nested ranges the search meets first does not decide.
        {"group 1 around group 2 alone", {{1, 1, 100}, {2, 50, 60}}, {{55, 2}, {50, 2}, {60, 2}, {49, 1}, {61, 1}}},
        {"three ranges nested in each other",
         {{1, 1, 1000}, {2, 100, 900}, {3, 400, 500}, {4, 2000, 2100}},
         {{450, 3}, {300, 2}, {950, 1}, {1500, 4}, {2050, 4}}},
        {"a range up to the highest number", {{1, 1, INT_MAX}, {2, 100, 200}}, {{150, 2}, {300, 1}, {INT_MAX, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QdbFixture fixture;
        for (const auto& [group, first, last] : c.ranges) {
            fixture.group(group_record(group, 0, 0, first, last));
        }
        // Each case has a fixture of its own, so ranges of one case cannot answer for another.
        QVX_DBO_ElemGrup& groups = read(fixture);
        for (const auto& [element, group] : c.groups) {
            SCOPED_TRACE(element);
            EXPECT_EQ(groups.getGrup(element), group);
        }
    }
}

TEST_F(Groups, KindsCountsAndBits) {
    QdbFixture fixture;
    fixture.group(group_record(1, 0, 0, 1, 500))
        .group(group_record(1, 100, 7, 10, 16))
        .group(group_record(1, 20, 12, 1, 12))
        .group(group_record(2, 0, 0, 501, 900))
        .group(group_record(2, 100, 3, 501, 503))
        .group(group_record(2, 300, 4, 600, 603))
        .group(group_record(1000, 100, 99))  // no such group number
        .record(31, 4, {1})
        .record(31, 9, {1})
        .record(31, -2, {1});
    QVX_DBO_ElemGrup& groups = read(fixture, QVX_DBO_ElemGrup::element_bit | QVX_DBO_ElemGrup::kinds_bit);
    // Group number 1000 is rejected, so two rows remain. Its 99 beams are left out of counter 0 as
    // well, which gives 7 + 3 = 10.
    EXPECT_EQ(groups.getAnz(), 2);
    // Kind 100 sets bit 1, kind 20 bit 256 and kind 300 bit 64. The kind 0 record sets none.
    EXPECT_EQ(groups.getElementBit(1), 1 | 256);
    EXPECT_EQ(groups.getElementBit(2), 1 | 64);
    EXPECT_EQ(groups.numberOfElements(0), 10);
    EXPECT_EQ(groups.numberOfElements(6), 4);
    EXPECT_EQ(groups.numberOfElements(4), 0);
    // Three records stand under key high 31, but the one with key low -2 is not counted as an
    // element.
    EXPECT_EQ(groups.numberOfElements(11), 2);
    EXPECT_EQ(groups.numberOfElements(14), -2);
    EXPECT_EQ(groups.numberOfElements(-1), -3);
    // The second argument is an element bit, not a kind: bit 1 selects the beams 10 to 16 of group
    // 1, bit 64 the bricks 600 to 603 of group 2.
    EXPECT_EQ(groups.getFirstElement(1, 1), 10);
    EXPECT_EQ(groups.getLastElement(2, 64), 603);
    EXPECT_EQ(groups.getFirstElement(2, 1024), 0);  // the range is not read
    // Loads the ranges that the mask above left out, after which the same question gives 501
    // instead of 0.
    EXPECT_TRUE(groups.initGrup());
    EXPECT_EQ(groups.getFirstElement(2, 1024), 501);
    EXPECT_EQ(QVX_DBO_ElemGrup::getPosOfKwh(180), 7);
    EXPECT_EQ(QVX_DBO_ElemGrup::getPosOfKwh(20), -1);
}

TEST_F(Groups, ElementBitsOfFamilies) {
    // An id without a bit, here -10000099, gives 0 and so adds nothing to a mask.
    for (const auto& [id, bit] : {std::pair{-10000022, 1024}, {-10000099, 0}, {-10000013, 256}, {-10000033, 32},
                                  {-10000041, 1}, {-10000018, 2}}) {
        EXPECT_EQ(QVX_DBO_ElemGrup::getBitOfElemId(id), bit) << id;
    }
}

TEST_F(Groups, TitleComesFromTheGroupsOwnRecord) {
    records::GroupRecord own = group_record(1, 0);
    // The title field has 17 words, which hold 68 characters at four per word. The record of kind
    // 100 keeps a zeroed title, so taking the title from it would not give this text.
    q::pack_text("Decke", 68, std::span<Word>(own.title, 17));
    QdbFixture fixture;
    fixture.group(own).group(group_record(1, 100, 3));
    QVX_DBO_ElemGrup& groups = read(fixture, 0x4000);
    EXPECT_EQ(groups.getTitle(1, 0).trimmed(), "Decke");
}

TEST_F(Groups, ElementKindsActiveInALoadCase) {
    QdbFixture fixture;
    fixture.group(group_record(1, 0))
        .group(group_record(2, 0))
        .group(group_record(1, 100, 0, 0, 0, 2 + 3 * 1024), 3)
        .group(group_record(1, 200, 0, 0, 0, 0), 3)
        .group(group_record(2, 300, 0, 0, 0, 2), 3);
    QVX_DBO_ElemGrup& groups = *handle(fixture).getElemGrup();
    ASSERT_TRUE(groups.initElementBitLc(3));
    // Kind 200 has a record in load case 3 but flags 0, so only the bit of kind 100 is set.
    EXPECT_EQ(groups.getElementBitLc(1), 1);
    EXPECT_EQ(groups.getElementBitLc(2), 64);
    EXPECT_EQ(groups.getLcOfElementBit(), 3);
    EXPECT_EQ(groups.getCSofLC(3, 1, 100), 3);
    // Kind 150 has no record in load case 3, and in load case 0 kind 100 has none either; both
    // give -1.
    EXPECT_EQ(groups.getCSofLC(3, 1, 150), -1);
    EXPECT_EQ(groups.getCSofLC(0, 1, 100), -1);
    // A refused load case also drops the bits of the previous one, so the getters cannot go on
    // answering for load case 3.
    EXPECT_FALSE(groups.initElementBitLc(-1));
    EXPECT_EQ(groups.getElementBitLc(1), 0);
    EXPECT_EQ(groups.getLcOfElementBit(), -1);
    EXPECT_FALSE(groups.initElementBitLc(8));  // no such load case
}

TEST_F(Groups, ALoadCaseWhoseGroupsCannotBeReadIsNotAnsweredAsFilled) {
    // One read failing at each point in turn: the load case's bits are answered whole or not at all, and the
    // next fill without a failure reads them again.
    QdbFixture fixture;
    fixture.group(group_record(1, 0))
        .group(group_record(2, 0))
        .group(group_record(1, 100, 0, 0, 0, 2), 3)
        .group(group_record(2, 300, 0, 0, 0, 2), 3);
    const int index = open(fixture);
    for (int reads_before_failure = 0;; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        ASSERT_LT(reads_before_failure, 100);
        QVX_DBO_Qdb qdb(QString(), index);
        QVX_DBO_ElemGrup& groups = *qdb.getElemGrup();
        ASSERT_TRUE(groups.initInformation(QVX_DBO_ElemGrup::loadcase_bit));
        int failures = 0;
        {
            const q::testkit::InjectedFaults faults(database(index),
                                                    {.reads_before_failure = reads_before_failure, .read_failures = 1});
            // A failing fill may return false, but if it returns true both groups must be
            // complete. Bits of 1 and 0 together with true would mean that the unread group passed
            // for inactive.
            if (groups.initElementBitLc(3)) {
                EXPECT_EQ(std::pair(groups.getElementBitLc(1), groups.getElementBitLc(2)), std::pair(1, 64));
            }
            failures = faults.failures();
        }
        // The same object is asked again, so a failed fill must not have marked load case 3 as
        // done.
        ASSERT_TRUE(groups.initElementBitLc(3));
        EXPECT_EQ(std::pair(groups.getElementBitLc(1), groups.getElementBitLc(2)), std::pair(1, 64));
        if (failures == 0) {
            break;
        }
    }
}

TEST_F(Groups, LoadCaseBitsAreFilledAgainAfterTheGroupsAreReadAgain) {
    QdbFixture fixture;
    fixture.group(group_record(1, 0)).group(group_record(1, 100, 0, 0, 0, 2), 3);
    QVX_DBO_Qdb& qdb = handle(fixture);
    QVX_DBO_ElemGrup& groups = *qdb.getElemGrup();
    ASSERT_TRUE(groups.initElementBitLc(3));
    EXPECT_EQ(groups.getElementBitLc(1), 1);
    // Replaces the groups of load case 0 by two rows and leaves the records of load case 3 as they
    // are. The earlier fill belongs to the old rows, so asking for the same load case again may
    // not be skipped.
    database(qdb.getIndex())
        .replace({records::key_high::groups, 0},
                 std::vector<Record>{results::testkit::words_of(group_record(1, 0)),
                                     results::testkit::words_of(group_record(2, 0))});
    qdb.update();
    ASSERT_TRUE(groups.initElementBitLc(3));
    EXPECT_EQ(groups.getAnz(), 2);
    EXPECT_EQ(groups.getElementBitLc(1), 1) << "load case 3 unchanged, its bits read into the new rows";
}

}  // namespace
}  // namespace qvx::dbo::test
