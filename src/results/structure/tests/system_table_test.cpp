/*
 * Checks how a database's system record becomes a slot of the system table, and what the inquiries
 * answer for loaded, unchanged, closed and impossible slots. The tests write a small database
 * file, open it and load the slot named by its index, then read the slot or ask through the
 * inquiry functions and their C entries. The current slot and the list of messages are shared
 * state: a load can change the first, and reports add to the second. Both start afresh with each
 * test, but carry over between the cases of a loop.
 */
#include <gmock/gmock.h>

#include <array>
#include <climits>
#include <fstream>
#include <string>

#include "qvx/d/c_api.h"
#include "structure_test_support.h"

namespace qvx::d::structure::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The code and the box extents are the input; the remaining members are the values expected in the
// slot after loading.
struct SystemCase {
    int code;
    std::array<float, 3> extents;
    int iprob, isyst, flag;
    std::array<int, 3> axes;
    int iachs, igdir, igres;
};

TEST_F(StructureTest, DerivesProblemTypeAxesAndResultBitsFromTheSystemCode) {
    // Code 0 takes its axes from the box, with the thinnest direction last: {10, 1, 10} is
    // thinnest in the second direction and gives 3, 1, 2, while a cube keeps 1, 2, 3. Codes 12 and
    // 14 share the type 1 but differ in flag, axes and the sign of IACHS.
    const SystemCase cases[] = {
        {19, {1, 1, 1}, 19, 4, 1, {2, 3, 1}, 3, 3, 127}, {12, {1, 1, 1}, 12, 1, 0, {2, 1, 3}, 2, 2, 35},
        {14, {1, 1, 1}, 14, 1, 1, {1, 2, 3}, -2, 2, 35}, {0, {10, 10, 1}, 0, 0, 0, {1, 2, 3}, 0, 0, 127},
        {0, {10, 1, 10}, 0, 0, 0, {3, 1, 2}, 0, 0, 127}, {0, {5, 5, 5}, 0, 0, 0, {1, 2, 3}, 0, 0, 127},
        {31, {1, 1, 1}, 31, 2, 0, {2, 1, 3}, 3, 3, 28},  {25, {1, 1, 1}, 25, 0, 1, {1, 2, 3}, 0, 0, 127},
    };
    for (const SystemCase& expected : cases) {
        SCOPED_TRACE(expected.code);
        SystemRecord record;
        record.code = expected.code;
        // The box holds the lower corner and then the upper one; starting at zero, the upper
        // corner equals the extents.
        record.box = {0, 0, 0, expected.extents[0], expected.extents[1], expected.extents[2]};
        const int slot = open(StructureFixture().system(record));
        QDB_INI_SYST(-slot);
        const C_SYSTEM& system = system_slot(slot);
        EXPECT_EQ(ICUR_SYST(), slot);
        EXPECT_EQ(system.IPROB, expected.iprob);
        EXPECT_EQ(system.ISYST, expected.isyst);
        EXPECT_EQ(system.ISYST_FLAG, expected.flag);
        EXPECT_THAT(system.IAXIS, ElementsAreArray(expected.axes));
        EXPECT_EQ(system.IACHS, expected.iachs);
        EXPECT_EQ(system.IGDIR, expected.igdir);
        EXPECT_EQ(system.IGRES, expected.igres);
        q::databases().close(slot);
    }
}

TEST_F(StructureTest, FillsTheComponentMapsBySystemType) {
    SystemRecord record;
    record.code = 12;
    QDB_INI_SYST(-open(StructureFixture().system(record)));
    // Type 1 fills three places in each map, and the rest stay 0.
    EXPECT_THAT(mapped_system().ICOMP1, ElementsAre(1, 2, 6, 0, 0, 0, 0));
    EXPECT_THAT(mapped_system().ICOMP2, ElementsAre(1, 3, 5, 0, 0, 0, 0));
}

TEST_F(StructureTest, AnswersSlotsOutsideTheTableWithoutChangingAnything) {
    SystemRecord record;
    record.code = 12;
    const int slot = open(StructureFixture().system(record));
    QDB_INI_SYST(-slot);
    // Inquiries for a slot outside the table answer with no_such_slot and report nothing, unlike
    // the five calls further down, which bring one message -101 each.
    EXPECT_EQ(INQUIRE_QDB_SYST(16), no_such_slot);
    EXPECT_EQ(INQUIRE_QDB_SYST(-1), no_such_slot);
    EXPECT_EQ(qvx_dlib_qdb_get_syst(16), no_such_slot);
    EXPECT_TRUE(process_.messages().empty());

    QDB_INI_SYST(20);
    QDB_CLOSE_SYST(16);
    EXPECT_EQ(QDB_MAP(20), 0);
    EXPECT_EQ(QDB_MAP(INT_MIN), 0) << "a value without an absolute value";
    // Negating INT_MIN overflows, so it has to be caught before it is treated as a negated slot.
    QDB_INI_SYST(INT_MIN);
    EXPECT_THAT(message_numbers(), ElementsAre(-101, -101, -101, -101, -101));
    EXPECT_EQ(process_.messages().front().text, "QDB_MAP OUTSIDE BOUNDS");
    // The valid slot loaded at the start is still current and keeps its contents after all the
    // refused calls.
    EXPECT_EQ(ICUR_SYST(), slot);
    EXPECT_EQ(system_slot(slot).IPROB, 12);
}

TEST_F(StructureTest, ReloadsOnInitialiseAndOnlyStampsAnUnchangedSlot) {
    SystemRecord record;
    record.code = 12;
    const int first = open(StructureFixture().system(record));
    record.code = 19;
    const int second = open(StructureFixture().system(record));
    const int third = open(StructureFixture().system(record));
    ASSERT_EQ(third, 3);

    EXPECT_EQ(INQUIRE_QDB_SYST(first), 1);
    // Makes slot 3 current, so that the later inquiry for the first slot can show that it does not
    // switch.
    qvx_d_initialize(3);
    EXPECT_EQ(ICUR_SYST(), 3);

    int accesses = 0;
    // Returning false lets the operation go ahead, so the hook counts accesses without making one
    // fail.
    const auto count = [&](q::Operation) {
        ++accesses;
        return false;
    };
    q::databases().find(first)->set_fault_hook(count);
    EXPECT_EQ(INQUIRE_QDB_SYST(first), 1);
    EXPECT_EQ(accesses, 3) << "three stamps and no record";
    EXPECT_EQ(ICUR_SYST(), 3) << "an unchanged slot does not become current";

    q::databases().find(3)->set_fault_hook(count);
    accesses = 0;
    // Slot 3 was loaded above and has not changed since, yet initialising must read it again
    // instead of relying on its stamps.
    qvx_d_initialize(3);
    EXPECT_GT(accesses, 3) << "a forced load reads the records";
    // The second slot has not been loaded yet, so the inquiry loads it and makes it current, and
    // the answer is 4 instead of the 1 for the unchanged slot.
    EXPECT_EQ(INQUIRE_QDB_SYST(second), 4);
    EXPECT_EQ(ICUR_SYST(), second);
}

TEST_F(StructureTest, AnswersAsWithoutASystemForADatabaseWithoutSystemRecord) {
    const int slot = open(StructureFixture().record(1, 1, {1}));
    ASSERT_EQ(slot, 1);
    // No load comes before the inquiries: they have to cope with a database that lacks the system
    // record, and -1 stands for no system.
    EXPECT_EQ(INQUIRE_QDB_IPROB(), -1);
    int x = 0, y = 0, z = 0;
    EXPECT_EQ(INQUIRE_QDB_IACHSX(x, y, z), 0);
    EXPECT_EQ((std::array<int, 3>{x, y, z}), (std::array<int, 3>{1, 2, 3}));
    EXPECT_EQ(qvx_dlib_qdb_get_igdir(), 0);
    // Filled with 9 so that the zeros checked below must have been written by the call.
    float box[2][3] = {{9, 9, 9}, {9, 9, 9}};
    qvx_dlib_qdb_get_box(box);
    EXPECT_THAT(box[0], ElementsAre(0, 0, 0));
    EXPECT_THAT(box[1], ElementsAre(0, 0, 0));
}

TEST_F(StructureTest, LoadsTheSystemOfADatabaseWhoseKeyStampsAreDamaged) {
    SystemRecord record;
    record.code = 30;
    // Only written, not opened yet, because the file has to be damaged first. The stream's block
    // ends before open, so the garbage is in the file by then.
    const auto path = write(StructureFixture().system(record).node(1, {0, 0, 0}));
    {
        // The table of keys is the file's third page (of 4096 bytes): the records read, no stamp does.
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(2 * 4096);
        const std::string garbage(4096, '\xFF');
        file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
    const int slot = open(path);
    ASSERT_EQ(slot, 1);
    QDB_INI_SYST(-slot);
    EXPECT_EQ(INQUIRE_QDB_IPROB(), 30);
    // Without readable stamps the slot cannot be confirmed as unchanged, so the answer is 2 rather
    // than 1.
    EXPECT_EQ(INQUIRE_QDB_SYST(slot), 2);
}

TEST_F(StructureTest, HandsOutTheSystemRecordAndBox) {
    SystemRecord record;
    record.code = 19;
    record.group_divisor = 100;
    record.box = {-1, -2, -3, 4, 5, 6};
    const int slot = open(StructureFixture().system(record));
    std::array<int, system_record_words> words{};
    // No load comes first: the call loads the slot itself, answers 4 and copies the record into
    // the caller's array, which must have room for system_record_words.
    EXPECT_EQ(qvx_dlib_qdb_get_systx(slot, words.data()), 4);
    EXPECT_EQ(words[0], 19);
    EXPECT_EQ(words[4], 100);
    EXPECT_EQ(words[5], 127) << "the default result bits are filled in";
    EXPECT_EQ(qvx_dlib_qdb_get_igdiv(), 100);
    EXPECT_EQ(qvx_dlib_qdb_get_iachs(), 3);
    std::array<float, 6> box{};
    INQUIRE_QDB_BOX(box);
    EXPECT_THAT(box, ElementsAre(-1, -2, -3, 4, 5, 6));
}

TEST_F(StructureTest, ReportsImplausibleSystemRecordsAndLoadsThem) {
    SystemRecord record;
    // The code, the axis code and the highest node are each out of range and bring one message
    // each. They are reports only: the load completes and the slot becomes current.
    record.code = 150;
    record.axis_code = 5;
    record.highest_node = -1;
    const int slot = open(StructureFixture().system(record));
    QDB_INI_SYST(-slot);
    EXPECT_THAT(message_numbers(), ElementsAre(-100, -101, -102));
    EXPECT_EQ(ICUR_SYST(), slot);
}

TEST_F(StructureTest, LoadsASystemWhoseAxisCodeIsTheLowestIntegerOfEveryType) {
    for (const int code : {0, 12, 19}) {
        SCOPED_TRACE(code);
        SystemRecord record;
        record.code = code;
        // INT_MIN cannot be negated within an int, so code that takes its absolute value would
        // overflow. It must reach IACHS unchanged whichever type the code selects.
        record.axis_code = INT_MIN;
        const int slot = open(StructureFixture().system(record));
        QDB_INI_SYST(-slot);
        // Messages pile up over the three cases, so only the last one is looked at.
        EXPECT_EQ(message_numbers().back(), -101);
        EXPECT_EQ(system_slot(slot).IACHS, INT_MIN);
        EXPECT_EQ(ICUR_SYST(), slot);
        q::databases().close(slot);
    }
}

TEST_F(StructureTest, ClosingASlotReleasesItsTablesAndSwitchesToTheNext) {
    SystemRecord record;
    record.code = 12;
    // The group gives the slot a filled table, without which the check for an empty GRP_TAB after
    // closing would prove nothing.
    const int first = open(StructureFixture().system(record).group({.number = 1, .first = 1, .last = 5}));
    const int second = open(StructureFixture().system(record));
    QDB_INI_SYST(-first);
    QDB_INI_SYST(-second);
    // The second argument names the slot that becomes current once the first is released. A
    // released slot shows IPROB -1, as one without a system does.
    QDB_CLOSE_SYST(first, second);
    EXPECT_EQ(system_slot(first).IPROB, -1);
    EXPECT_TRUE(system_slot(first).GRP_TAB.empty());
    EXPECT_EQ(ICUR_SYST(), second);
    EXPECT_NE(q::databases().find(first), nullptr) << "database 1 stays open";
    // Outside index 1, closing the slot closes its database too. The first slot was released above
    // but can become current again, since its database is still open.
    QDB_CLOSE_SYST(second, first);
    EXPECT_EQ(q::databases().find(second), nullptr);
    EXPECT_EQ(ICUR_SYST(), first);
}

TEST(FixingCodes, MapToFixingMasksByTheirLastTwoDigits) {
    // Only the last two digits count: 125 is taken as 25 and 136 as 36. Codes without a fixing,
    // such as 19, 39 and the negative -1, give an empty mask. The masks are sums of bits, for
    // example 63 = 32 + 16 + 8 + 4 + 2 + 1 and 135 = 128 + 7.
    const std::array<std::array<int, 2>, 8> cases = {
        {{125, 63}, {-1, 0}, {19, 0}, {1, 1}, {20, 3079}, {136, 135}, {38, 63}, {39, 0}}};
    for (const auto& [code, mask] : cases) {
        EXPECT_EQ(qvx_d_localFixingKTLtoKFIX(code), mask) << code;
    }
}

}  // namespace
}  // namespace qvx::d::structure::test
