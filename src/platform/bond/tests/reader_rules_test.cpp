/*
 * Pins down how the binary readers treat input that differs from the type being read, and the
 * exact bytes the compact writer produces. Most tests write one record type and read the bytes as
 * another through reread, then check which fields arrived and which kept their defaults. The
 * others feed handmade or shortened bytes to the reader and expect a particular exception. A field
 * placed after a skipped one often serves as proof that the reader stopped at the right byte.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "samples.h"

namespace qvx::bond_test {
namespace {

using testing::ElementsAre;

// Writes with a protocol and reads with the same one, so only the record types differ. From is
// deduced, which lets callers name To alone and still override Protocol.
template <typename To, typename Protocol = bond::CompactBinary, typename From>
To reread(const From& record) {
    return bond::deserialize<To, Protocol>(bond::serialize<Protocol>(record));
}

// The three parameters are the fields that Narrow also has, but with narrower types; the remaining
// values give the reader containers, nested records and text to get past.
Wide sample_wide(int64_t number, double ratio, uint64_t code) {
    Wide wide;
    wide.number = number;
    wide.ratio = ratio;
    wide.code = code;
    wide.items = {sample_scalars(), Scalars{}};
    wide.table["x"].tag = "t";
    wide.table["x"].c = 3;
    wide.text = "kept";
    wide.comment = std::string("unknown to Narrow");
    return wide;
}

// The values 5, 0.5 and 6 would fit the narrower types as well, so the zeros show that the wire
// type decides and not the value.
TEST(ReaderRules, SkipsFieldsItDoesNotKnowInBothBinaryProtocols) {
    const Wide wide = sample_wide(5, 0.5, 6);
    for (const bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast" : "compact");
        const Narrow narrow = fast ? reread<Narrow, bond::FastBinary>(wide) : reread<Narrow>(wide);
        EXPECT_EQ(narrow.text, "kept");
        // Narrow takes none of the wider numbers: they are skipped, not cut.
        EXPECT_EQ(narrow.number, 0);
        EXPECT_EQ(narrow.code, 0);
        EXPECT_EQ(narrow.ratio, 0.0f);
    }
}

// 0.25 is exact in binary, so the widened float can be compared with a double literal without a
// tolerance.
TEST(ReaderRules, TakesNarrowerNumbersOfTheSameSignednessAndFloatForDouble) {
    Narrow narrow;
    narrow.number = -300;
    narrow.ratio = 0.25f;
    narrow.code = 200;
    narrow.text = "t";
    for (const bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast" : "compact");
        const Wide wide = fast ? reread<Wide, bond::FastBinary>(narrow) : reread<Wide>(narrow);
        EXPECT_EQ(wide.number, -300);
        EXPECT_EQ(wide.ratio, 0.25);
        EXPECT_EQ(wide.code, 200u);
        EXPECT_EQ(wide.text, "t");
    }
}

TEST(ReaderRules, SkipsFieldsWhoseWireTypeItCannotTake) {
    Unfitting unfitting;
    unfitting.number = "seven";
    unfitting.ratio = {1.0, 2.0};
    unfitting.code = -1;  // int8 is not taken by a uint8
    unfitting.text = "after";
    // A string, a list and a signed byte stand where numbers of other types are expected. If one
    // of them were skipped by the wrong length, text would not come out as "after".
    const Narrow narrow = reread<Narrow>(unfitting);
    EXPECT_EQ(narrow.number, 0);
    EXPECT_EQ(narrow.ratio, 0.0f);
    EXPECT_EQ(narrow.code, 0);
    EXPECT_EQ(narrow.text, "after");
}

TEST(ReaderRules, SkipsContainersWhoseItemsItCannotTake) {
    Pair<std::vector<std::string>, int32_t> texts;
    texts.first = {"a", "b"};
    texts.second = 42;
    const auto numbers = reread<Pair<std::vector<int32_t>, int32_t>>(texts);
    // The list is refused by its element type and leaves the vector empty; 42 behind it shows that
    // both strings were passed over completely.
    EXPECT_TRUE(numbers.first.empty());
    EXPECT_EQ(numbers.second, 42);
}

TEST(ReaderRules, OnlyAStructWithABaseWritesTheBaseMarkOncePerLevel) {
    Level1 level1;
    level1.a = 1;
    // The head 0x10 holds field id 0 and the int32 type, and 0x02 is the value 1 in zigzag form.
    // 0x00 ends the record.
    EXPECT_THAT(bytes_of(bond::serialize(level1)), ElementsAre(0x10, 0x02, 0x00));
    Level3 level3;
    level3.a = 1;
    level3.b = 1;
    level3.c = 1;
    // Field ids start again at each level, so a, b and c share the head 0x10. 0x01 closes each
    // base level, and the required tag is written as 0x29 0x00 although it is empty.
    EXPECT_THAT(bytes_of(bond::serialize(level3)),
                ElementsAre(0x10, 0x02, 0x01, 0x10, 0x02, 0x01, 0x10, 0x02, 0x29, 0x00, 0x00));
}

TEST(ReaderRules, LeavesOutDefaultsButAlwaysWritesStructsUuidsAndRequiredFields) {
    // Fields 0 (scalars), 2 (id), 12 (batch) and 16 (nested) only: ids 0 and 2 fit the head byte.
    const auto bytes = bytes_of(bond::serialize(AllTypes{}));
    // A head byte holds the field id above five bits of type: id 2 with the list type 11 gives 2 *
    // 32 + 11 = 0x4B. The uuid is a list of 0x10 bytes, all zero here.
    std::vector<uint8_t> expected = {0x01, 0x0A, 0x00, 0x4B, 0x03, 0x10};
    expected.insert(expected.end(), 16, 0x00);
    // Ids 12 and 16 do not fit beside the type, so 0xCA announces an id in the following byte,
    // 0x0C or 0x10.
    for (const uint8_t byte : {0xCA, 0x0C, 0x00, 0xCA, 0x10, 0x01, 0x00, 0x00}) {
        expected.push_back(byte);
    }
    EXPECT_EQ(bytes, expected);
}

TEST(ReaderRules, AMaybeIsWrittenExactlyWhenItHoldsAValue) {
    AllTypes record;
    record.count = 0;  // the type's default, written all the same
    const AllTypes copy = reread<AllTypes>(record);
    ASSERT_FALSE(copy.count.is_nothing());
    EXPECT_EQ(copy.count.value(), 0);
    EXPECT_TRUE(copy.note.is_nothing());
    EXPECT_TRUE(reread<AllTypes>(AllTypes{}).count.is_nothing());
}

// Bases come first on the wire, so the levels of Level2 are a prefix of those of Level3. In the
// other direction the last level is absent: c keeps its default, and the read succeeds although
// tag is required.
TEST(ReaderRules, ReadsADerivedRecordAsItsBaseAndABaseAsTheDerivedRecord) {
    Level3 level3;
    level3.a = 4;
    level3.b = 5;
    level3.c = 6;
    level3.tag = "x";
    const Level2 level2 = reread<Level2>(level3);
    EXPECT_EQ(level2.a, 4);
    EXPECT_EQ(level2.b, 5);
    const Level3 widened = reread<Level3>(level2);
    EXPECT_EQ(widened.a, 4);
    EXPECT_EQ(widened.b, 5);
    EXPECT_EQ(widened.c, 0);
}

TEST(ReaderRules, RefusesAUuidOfAnotherLength) {
    Batch<uint8_t> fifteen;  // field 0, a list of uint8, where Pair<uuid, ...> has its uuid
    fifteen.data.assign(15, 7);
    try {
        reread<Pair<bond::uuid, int32_t>>(fifteen);
        FAIL() << "no exception";
    } catch (const bond::CoreException& error) {
        EXPECT_STREQ(error.what(), "A UUID has to be exactly 16 bytes.");
    }
    // The sixteenth byte makes the same list a valid uuid, and its value shows up in the last
    // place.
    fifteen.data.push_back(8);
    EXPECT_EQ((reread<Pair<bond::uuid, int32_t>>(fifteen).first.bytes[15]), 8);
}

TEST(ReaderRules, StopsNestingAt64Levels) {
    const auto nested = [](int depth) {
        Recursive root;
        Recursive* last = &root;
        // Counting starts at 1 because the root is the first record. Each set() fills the nullable
        // and gives back the new record, to which the next one is attached.
        for (int i = 1; i < depth; ++i) {
            last = &last->next.set();
        }
        return root;
    };
    // Each level is a record and its nullable: 32 records nest 63 levels, 33 records 65.
    EXPECT_NO_THROW(reread<Recursive>(nested(32)));
    EXPECT_THROW(reread<Recursive>(nested(33)), bond::CoreException);
}

TEST(ReaderRules, ChecksCountsAgainstTheBytesLeftBeforeAllocating) {
    // A list of four billion doubles in a buffer of a few bytes.
    const std::vector<uint8_t> bytes = {0x0B, 0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0x00};
    try {
        bond::deserialize<Batch<double>>(bytes);
        FAIL() << "no exception";
    } catch (const bond::StreamException& error) {
        // The count 4294967295 times 8 bytes gives 34359738360. Offset 7 lies behind two type
        // bytes and a count of five, so the refusal comes before the first item is read.
        EXPECT_STREQ(error.what(), "Read out of bounds: 34359738360 bytes requested, offset: 7, length: 8");
    }
}

TEST(ReaderRules, ReadsALongListOfRecordsIntoTheRoomItNeedsAndDropsAHalfReadOne) {
    Batch<Held> batch;
    for (int32_t x = 1; x <= 5000; ++x) {
        batch.data.push_back({x});
    }
    const bond::blob bytes = bond::serialize(batch);
    const Batch<Held> copy = bond::deserialize<Batch<Held>>(bytes);
    EXPECT_EQ(copy, batch);
    EXPECT_EQ(copy.data.capacity(), batch.data.size());  // reserved once, never grown

    // The last record cut off within its field: the read fails, and the list holds only whole records.
    Batch<Held> target;
    // 5000 is 10000 in zigzag form and takes two varint bytes. Dropping three bytes removes both
    // end marks and the second of these, so the varint breaks off.
    const bond::InputBuffer cut(bytes.span().first(bytes.size() - 3));
    EXPECT_THROW(bond::deserialize(cut, target), bond::StreamException);
    ASSERT_EQ(target.data.size(), batch.data.size() - 1);
    EXPECT_EQ(target.data.back().x, 4999);
}

TEST(ReaderRules, ReadsVarintsOfUpToTenBytesWhetherTheInputEndsNearThemOrNot) {
    const std::vector<uint8_t> max_u64 = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01};
    // Ten bytes that all announce another one exceed the longest varint allowed, whatever the
    // eleventh holds.
    std::vector<uint8_t> eleven_bytes(10, 0xFF);
    eleven_bytes.push_back(0x01);
    const std::vector<uint8_t> unfinished(9, 0xFF);
    enum class Outcome { value, too_long, out_of_bounds };
    struct Case {
        std::vector<uint8_t> varint;
        Outcome outcome;
        uint64_t value;
    };
    // Each varint byte carries seven bits, lowest first: 0x80 0x80 0x01 is 1 shifted by 14, or
    // 16384.
    const Case cases[] = {
        {{0x80, 0x80, 0x01}, Outcome::value, 16384},
        {max_u64, Outcome::value, 18446744073709551615ull},
        {eleven_bytes, Outcome::too_long, 0},
        {unfinished, Outcome::out_of_bounds, 0},
    };
    for (const Case& c : cases) {
        for (const size_t padding : {0, 12}) {  // the input ends at the varint, or far after it
            SCOPED_TRACE(testing::Message() << c.varint.size() << " bytes, padding " << padding);
            std::vector<uint8_t> bytes = c.varint;
            bytes.resize(bytes.size() + padding);
            bond::InputBuffer input(bytes);
            bond::CompactBinaryReader reader(input);
            const auto read = [&] { return reader.read_integer<uint64_t>(bond::BT_UINT64); };
            switch (c.outcome) {
                case Outcome::value:
                    EXPECT_EQ(read(), c.value);
                    // The position must stop at the end of the varint, so the padding may not be
                    // consumed even when it is there.
                    EXPECT_EQ(input.position(), c.varint.size());
                    break;
                case Outcome::too_long:
                    EXPECT_THROW(read(), bond::CoreException);
                    break;
                case Outcome::out_of_bounds:
                    if (padding == 0) {
                        EXPECT_THROW(read(), bond::StreamException);
                    } else {
                        // Nine bytes of seven set bits make 63 ones.
                        EXPECT_EQ(read(), (uint64_t{1} << 63) - 1);  // the padding's zero ends it
                    }
                    break;
            }
        }
    }
}

TEST(ReaderRules, RefusesUnknownWireTypesAndProtocols) {
    // The low five bits of 0x13 give wire type 19, which the reader does not know and so cannot
    // skip.
    EXPECT_THROW(bond::deserialize<Level1>(std::vector<uint8_t>{0x13, 0x00}), bond::CoreException);
    // The payload follows a protocol id and a version, each of two bytes with the low one first;
    // the version here is 2.
    EXPECT_THROW(bond::unmarshal<Level1>(std::vector<uint8_t>{0x43, 0x42, 0x02, 0x00, 0x00}), bond::CoreException);
}

}  // namespace
}  // namespace qvx::bond_test
