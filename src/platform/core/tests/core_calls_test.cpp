/*
 * Tests the CORE_ calls for database records, key stepping, text packing, messages and printing.
 * Each test starts with its own FreshProcess, which also collects the messages and printed lines
 * that the tests read back. Record reads depend on a position kept per key, so the order of the
 * calls matters.
 */
#include "qvx/q/core_calls.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "qvx/q/databases.h"
#include "qvx/q/testkit/fresh_process.h"

namespace qvx::q {
namespace {

using ::testing::ElementsAre;

TEST(CoreCalls, ReadAndWriteTypedRecordsOfTheCurrentDatabase) {
    testkit::FreshProcess process;
    const int index = CORE_QDB_INDEX();
    EXPECT_EQ(index, 0);
    const float reals[] = {1.5f, -2.0f, 3.25f};
    ASSERT_EQ(CORE_QDB_WRITE(index, {30, 0}, std::span<const float>(reals), 0), Status::ok);
    // The last argument 1 adds a second record to the key. The two records differ in length, 3 and
    // 1, which tells the later reads which one they got.
    ASSERT_EQ(CORE_QDB_WRITE(index, {30, 0}, std::span<const float>(reals, 1), 1), Status::ok);
    float back[2] = {};
    const auto first = CORE_QDB_READ(index, {30, 0}, std::span<float>(back), 0);
    // A buffer that is too short is filled, and the length still reports the whole record.
    EXPECT_EQ(first.status, Status::truncated);
    EXPECT_EQ(first.length, 3u);
    EXPECT_THAT(back, ElementsAre(1.5f, -2.0f));
    Word words[4] = {};
    EXPECT_EQ(CORE_QDB_READ_WORDS(index, {30, 0}, words, 1).length, 1u);
    EXPECT_EQ(CORE_QDB_READ_WORDS(index, {30, 0}, words, 1).status, Status::end_of_key);
    CORE_QDB_RELEASE_KEY(index, {30, 0});
    EXPECT_EQ(CORE_QDB_READ_WORDS(index, {30, 0}, words, 1).length, 3u) << "released: from the first again";
    EXPECT_EQ(CORE_QDB_READ_WORDS(4, {30, 0}, words, 0).status, Status::no_database);
    EXPECT_EQ(CORE_QDB_WRITE_WORDS(index, {30, 0}, words, 3), Status::bad_argument);
}

TEST(CoreCalls, StepIntoTheNextKindWhenAKindEnds) {
    testkit::FreshProcess process;
    const Word word = 1;
    for (const Key key : {Key{30, 4}, Key{31, 1}}) {
        databases().work().append(key, std::span(&word, 1));
    }
    // No record has the key {30, 0}; stepping may start from a key that is absent.
    Key key{30, 0};
    ASSERT_TRUE(CORE_QDB_NEXT_KEY(0, key, 1));
    EXPECT_EQ(key, (Key{30, 4}));
    ASSERT_TRUE(CORE_QDB_NEXT_KEY(0, key, 1));
    EXPECT_EQ(key, (Key{31, 1}));
    EXPECT_FALSE(CORE_QDB_NEXT_KEY(0, key, 1));
    EXPECT_EQ(key, Key{});
    // The failed step reset the key, so it must be set again before stepping back.
    key = {31, 1};
    ASSERT_TRUE(CORE_QDB_NEXT_KEY(0, key, -1));
    EXPECT_EQ(key, (Key{30, 4}));
}

TEST(CoreCalls, ReportTextAndPrint) {
    testkit::FreshProcess process;
    Word name[4];
    CORE_TEXT_TO_WORDS(name, "WIDTH");
    EXPECT_EQ(CORE_WORDS_TO_TEXT(name), "WIDTH           ");
    // The first character sits in the lowest byte: W is 0x57, I 0x49, D 0x44 and T 0x54.
    EXPECT_EQ(CORE_TEXT_CODE(name), 0x54444957);
    const int values[] = {36};
    CORE_MESSAGE(10151, "decreasing stations", values);
    EXPECT_THROW(CORE_ALLOC_FAILED(10901, "QDB_GEO_OCT_INSERT"), AllocationFailed);
    // The failed allocation records its message before it throws, hence two.
    ASSERT_EQ(process.messages().size(), 2u);
    EXPECT_THAT(process.messages()[0].integers, ElementsAre(36));
    EXPECT_EQ(process.messages()[1].routine, "QDB_GEO_OCT_INSERT");
    CORE_PRINT_TEXT("OCTREE", 8);
    CORE_PRINT_INT(3, 4);
    // The format 8.2 means width 8 with 2 decimals, giving four blanks and "0.50".
    CORE_PRINT_REAL(0.5f, 8.2);
    CORE_PRINT_END();
    EXPECT_THAT(process.lines(), ElementsAre("OCTREE     3    0.50"));
}

TEST(CoreCalls, CutPrintedTextsOnlyBetweenCharacters) {
    // A field of three bytes took "\xc3\xa4" and the first byte of "\xc3\xb6", which no reader can show.
    testkit::FreshProcess process;
    CORE_PRINT_TEXT("\xc3\xa4\xc3\xb6", 3);
    CORE_PRINT_TEXT("|");
    // Widths count bytes: the three-byte sign does not fit after "a", so two blanks fill the
    // field.
    CORE_PRINT_TEXT("a\xe2\x82\xac", 3);
    CORE_PRINT_TEXT("|");
    CORE_PRINT_TEXT("OCTREE", 4);
    CORE_PRINT_END();
    EXPECT_THAT(process.lines(), ElementsAre("\xc3\xa4 |a  |OCTR"));
}

}  // namespace
}  // namespace qvx::q
