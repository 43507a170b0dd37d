/*
 * Checks the choice of groups and kinds, first as a map built in memory and queried, then as
 * filled from database records. The reading tests store head, kind and secondary group records
 * with qvx_qdb_put, call readGroupInfoFromQdb and compare the map it leaves; its last argument
 * decides whether secondary groups are read too. A kind held by a group is stored as on or off,
 * while a kind that no group holds counts as on when the whole choice is asked, which several
 * expectations rely on.
 */
#include "qvx/h/group_data.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "../tests/library/qstring_printing.h"
#include "group_fixture.h"
#include "qvx/h/group_records.h"
#include "qvx/h/group_widget.h"
#include "qvx/q/qt_text.h"

using namespace qvx::h::groups;

namespace {

// Kind 100 is on in group 1 and off in group 3, so isTypeOn(100) is false, whereas 150 is held by
// group 3 alone and stays on. Group 9 and kind 999 must stay unused here, because the tests take
// them as missing.
QVX_H_GroupDataInformation mixed_choice() {
    QVX_H_GroupDataInformation data;
    data[1].addType(100, true);
    data[1].addType(200, true);
    data[2] = QVX_H_GroupData("Empty");
    data[3].addType(100, false);
    data[3].addType(150, true);
    return data;
}

}  // namespace

// Absence does not mean the same to each query: a missing group, or a kind missing in its group,
// answers false, but a kind that no entry holds answers true. A group without kinds is on, as none
// of its kinds is off.
TEST(GroupData, QueriesTellGroupsAndKindsOnAndOff) {
    const QVX_H_GroupDataInformation data = mixed_choice();
    struct Case {
        const char* what;
        bool answer;
        bool expected;
    } const cases[] = {
        {"group with every kind on", data.isGroupOn(1), true},
        {"group without kinds", data.isGroupOn(2), true},
        {"group with a kind off", data.isGroupOn(3), false},
        {"missing group", data.isGroupOn(9), false},
        {"kind on in its group", data.isTypeInGroupOn(1, 200), true},
        {"kind off in its group", data.isTypeInGroupOn(3, 100), false},
        {"kind missing in the group", data.isTypeInGroupOn(1, 150), false},
        {"kind in a missing group", data.isTypeInGroupOn(9, 100), false},
        {"kind off in one entry of many", data.isTypeOn(100), false},
        {"kind on wherever it is", data.isTypeOn(150), true},
        {"kind no entry holds", data.isTypeOn(999), true},
        {"present kind that is off", data.at(3).hasType(100), true},
        {"absent kind", data.at(1).hasType(150), false},
    };
    for (const Case& row : cases) EXPECT_EQ(row.answer, row.expected) << row.what;
    EXPECT_EQ(data.at(2).title, "Empty");
    // Looking up a missing group must throw instead of adding an empty one. The text is compared
    // literally, so another wording of the message fails here as well.
    try {
        (void)data.at(9);
        ADD_FAILURE() << "a missing group was found";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "invalid map<K, T> key");
    }
}

TEST(GroupData, AChoiceIsMadeFromAPlainMapOrAList) {
    std::map<int, QVX_H_GroupData> plain{{4, QVX_H_GroupData("Four")}};
    const QVX_H_GroupDataInformation copied(plain);
    // The copy above has to be made first, since this line may leave the plain map empty.
    const QVX_H_GroupDataInformation moved(std::move(plain));
    const QVX_H_GroupDataInformation listed{{-1, {}}, {4, QVX_H_GroupData("Four")}};
    for (const QVX_H_GroupDataInformation* choice : {&copied, &moved}) {
        ASSERT_EQ(choice->size(), 1u);
        EXPECT_EQ(choice->at(4).title, "Four");
    }
    // Entry -1 counts towards the size like any other.
    EXPECT_EQ(listed.size(), 2u);
    QVX_H_GroupDataInformation assigned;
    assigned = std::map<int, QVX_H_GroupData>{{5, {}}};
    EXPECT_TRUE(assigned.isGroupOn(5));
}

TEST(GroupReading, ReadsGroupsKindsAndSecondaryGroupsThatPythonWrote) {
    GroupFixture fixture;
    ASSERT_GT(fixture.index, 0);
    // Starting from a filled choice shows that reading replaces it: group 3 of the mixed choice
    // must be gone, leaving the two regular groups.
    QVX_H_GroupDataInformation data = mixed_choice();
    QVX_H_GroupWidget::readGroupInfoFromQdb(fixture.index, data, false);
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data.at(1).title, "Piers");
    EXPECT_EQ(data.at(1).types, (std::map<int, bool>{{100, true}, {200, true}}));
    EXPECT_EQ(data.at(2).title, "Deck");
    EXPECT_TRUE(data.at(2).types.empty());

    QVX_H_GroupWidget::readGroupInfoFromQdb(fixture.index, data, true);
    ASSERT_EQ(data.size(), 3u);
    EXPECT_EQ(data.at(3).title, "Bearings");
    EXPECT_EQ(data.at(3).types, (std::map<int, bool>{{100, false}})) << "the first flag bit set, 0x2, is Beam";
    // Group 1 still has kind 100 on, but the secondary group 3 holds it as off, and one such entry
    // is enough.
    EXPECT_FALSE(data.isTypeOn(100));

    QVX_H_GroupWidget::readGroupInfoFromQdb(-1, data, true);
    EXPECT_TRUE(data.empty()) << "a negative index still empties the choice";
}

TEST(GroupReading, SecondaryGroupsReplaceRegularOnesAndKindRecordsNeedNoHead) {
    qvx::q::testkit::FreshProcess process;
    GroupRecord kind_only{};
    // A regular record carries its group number inside itself, under the second key 0, while a
    // secondary group is numbered by that key, as with the 3 further down. A nonzero kind makes
    // this a kind record, not a head.
    kind_only.number = 3;
    kind_only.kind = 170;
    ASSERT_EQ(qvx_qdb_put(0, group_key_high, 0, &kind_only, sizeof(kind_only), 0), 0);
    kind_only.number = 4;
    ASSERT_EQ(qvx_qdb_put(0, group_key_high, 0, &kind_only, sizeof(kind_only), 1), 0);
    SecondaryGroupRecord secondary{};
    qvx_lib_qs2ps("No kind", secondary.name, 17);
    secondary.flags = 0x40;
    ASSERT_EQ(qvx_qdb_put(0, secondary_group_key_high, 3, &secondary, sizeof(secondary), 0), 0);

    QVX_H_GroupDataInformation data;
    QVX_H_GroupWidget::readGroupInfoFromQdb(0, data, false);
    EXPECT_EQ(data.at(3).title, "") << "a kind record without a head gives an empty title";
    EXPECT_EQ(data.at(3).types, (std::map<int, bool>{{170, true}}));
    QVX_H_GroupWidget::readGroupInfoFromQdb(0, data, true);
    // The secondary group takes the whole entry: kind 170, read for group 3 just before, is gone
    // along with the empty title. Group 4 has no secondary counterpart and keeps its kind.
    EXPECT_EQ(data.at(3).title, "No kind");
    EXPECT_TRUE(data.at(3).types.empty()) << "no known flag bit gives no kind";
    EXPECT_TRUE(data.isTypeInGroupOn(4, 170));
}

// A record that another program left too short to hold its group's number and kind would read as group 0, or
// as the head of a group without its title; one of a secondary group without its flags, as a group of no kind.
// A head record cut before the end of its range (12 and 16 bytes) is damaged too.
TEST(GroupReading, RecordsTooShortForTheirNumberAndKindAreAFailedRead) {
    for (const int length : {0, 4, 12, 16}) {
        SCOPED_TRACE(length);
        qvx::q::testkit::FreshProcess process;
        GroupRecord head{};
        head.number = 1;
        qvx_lib_qs2ps("Piers", head.title, 8);
        ASSERT_EQ(qvx_qdb_put(0, group_key_high, 0, &head, sizeof(head), 0), 0);
        // The sound record at position 0 stands before the cut one, so the test can tell a failed
        // read from one that yields nothing.
        ASSERT_EQ(qvx_qdb_put(0, group_key_high, 0, &head, length, 1), 0);
        QVX_H_GroupDataInformation data;
        EXPECT_FALSE(QVX_H_GroupWidget::readGroupInfoFromQdb(0, data, false));
        EXPECT_EQ(data.count(0), 0u) << "no group that the database never named";
        // The result is false, yet the sound group is kept. The index operator adds an empty entry
        // if group 1 is missing, so the title comparison is what fails then.
        EXPECT_EQ(data[1].title, "Piers");
    }
    qvx::q::testkit::FreshProcess process;
    SecondaryGroupRecord secondary{};
    secondary.flags = 0x2;
    // Only 4 bytes are stored instead of the whole record, and the group must then be left out,
    // not listed without kinds.
    ASSERT_EQ(qvx_qdb_put(0, secondary_group_key_high, 4, &secondary, 4, 0), 0);
    QVX_H_GroupDataInformation data;
    EXPECT_FALSE(QVX_H_GroupWidget::readGroupInfoFromQdb(0, data, true));
    EXPECT_EQ(data.count(4), 0u);
}

// A head record that another program cut within its title's character shows the title up to its last whole
// character, not a replacement mark that the group dialog would write back.
TEST(GroupReading, AHeadRecordCutWithinATitlesCharacterShowsItsWholeCharacters) {
    // The lengths fit a UTF-8 title starting at byte 88. A cut at 92 leaves four bytes, "abc" and
    // the first half of the two-byte character, which is dropped; 96 leaves all eight bytes, and
    // 88 leaves none. All three still count as a successful read. In the literals, a letter from a
    // to f right after \xb6 would be taken into the escape.
    const struct {
        int length;
        const char* title;
    } cuts[] = {{92, "abc"}, {96, "abc\xc3\xb6xyz"}, {88, ""}};
    for (const auto& cut : cuts) {
        SCOPED_TRACE(cut.length);
        qvx::q::testkit::FreshProcess process;
        GroupRecord head{};
        head.number = 5;
        head.base_number = 10;
        qvx_lib_qs2ps(QString::fromUtf8("abc\xc3\xb6xyz"), head.title, 17);
        ASSERT_EQ(qvx_qdb_put(0, group_key_high, 0, &head, cut.length, 0), 0);
        QVX_H_GroupDataInformation data;
        EXPECT_TRUE(QVX_H_GroupWidget::readGroupInfoFromQdb(0, data, false));
        EXPECT_EQ(data[5].title, QString::fromUtf8(cut.title));
    }
}

// Entry -1 is the choice of the "Elements" panel, and -99999 the number of no group: a damaged record of such a
// number, regular or secondary, must not turn into the panel's choice nor stand as a group.
TEST(GroupReading, RecordsNumberedAsTheElementChoiceOrAsNoGroupAreLeftOut) {
    qvx::q::testkit::FreshProcess process;
    // The position runs on across the numbers, giving the six records places 0 to 5 under their
    // shared key.
    int position = 0;
    for (const int number : {1, -1, -99999}) {
        GroupRecord head{};
        head.number = number;
        qvx_lib_qs2ps("Piers", head.title, 8);
        // The copy keeps number and title, and the nonzero kind alone turns it into a kind record,
        // so both sorts are tried for each number.
        GroupRecord kind = head;
        kind.kind = 200;
        ASSERT_EQ(qvx_qdb_put(0, group_key_high, 0, &head, sizeof(head), position++), 0);
        ASSERT_EQ(qvx_qdb_put(0, group_key_high, 0, &kind, sizeof(kind), position++), 0);
    }
    SecondaryGroupRecord secondary{};
    secondary.flags = 0x2;
    ASSERT_EQ(qvx_qdb_put(0, secondary_group_key_high, -1, &secondary, sizeof(secondary), 0), 0);

    QVX_H_GroupDataInformation data;
    // Secondary groups are read as well, so that number -1 is tried in both forms.
    QVX_H_GroupWidget::readGroupInfoFromQdb(0, data, true);
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data.begin()->first, 1);
    // Group 1 holds only kind 200, so kind 100 is on just because no entry holds it. Had the
    // secondary record been let in, its flag 0x2 would have stored 100 as off and made this false.
    EXPECT_TRUE(data.isTypeOn(100)) << "no secondary group -1 switched Beam off";
}
