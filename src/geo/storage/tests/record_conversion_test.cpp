/*
 * Checks the conversion of older single-precision records to their double-precision forms, in
 * place with QDB_GEO_DATA_CONVERT and as a new record with converted_record. The tests build
 * records with a counting pattern, convert them and compare type, length and values. For the
 * in-place call the length goes in as the words in use and comes out as the words the new form
 * needs; where that exceeds a capacity above 0, the record itself stays untouched.
 */
#include "qvx/geo/storage/record_conversion.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "qvx/q/testkit/record_builder.h"

namespace qvx::geo {
namespace {

using q::Record;
using q::testkit::RecordBuilder;

// A record of `length` words with type `type` and the floats 1, 2, 3 ... from word `first_value` on.
Record single_precision(int type, int length, int first_value, int capacity) {
    RecordBuilder builder(static_cast<std::size_t>(length));
    builder.integer(0, type);
    for (int word = first_value; word < length; ++word) {
        // The value at place n, counted from 0, is n + 1.25, which float and double both hold
        // exactly, so the tests can compare for equality. With first_value 2, word 2 holds 1.25
        // and word 3 holds 2.25.
        builder.real(static_cast<std::size_t>(word), static_cast<float>(word - first_value + 1) + 0.25f);
    }
    Record record = builder.record();
    record.resize(static_cast<std::size_t>(capacity), 0);
    return record;
}

double double_at(const Record& record, int byte) {
    double value;
    // The record is an array of words, not of doubles, so the bytes are copied out; reading
    // through a double pointer would break the language's aliasing rule.
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(record.data()) + byte, sizeof value);
    return value;
}

struct ConversionCase {
    int kind;
    int type;
    int length;
    int first_value;
    int new_type;
    int new_length;
    int target_byte;
    int value_count;
};

TEST(RecordConversion, WidensEachKnownRecordToItsDoublePrecisionForm) {
    // value_count is length - first_value. The doubles start at the first multiple of 8 bytes that
    // leaves room for the leading words: first_value 3 ends at byte 12, hence 16. new_length is
    // then target_byte / 4 + 2 * value_count, for type 102 4 + 18 = 22.
    const ConversionCase cases[] = {
        {3, 2, 22, 1, 182, 44, 8, 21},   {3, 23, 10, 1, 182, 20, 8, 9}, {3, 90, 10, 2, 190, 18, 8, 8},
        {3, 91, 4, 1, 191, 8, 8, 3},     {3, 92, 4, 1, 192, 8, 8, 3},   {3, 102, 12, 3, 122, 22, 16, 9},
        {5, 11, 14, 4, 290, 24, 16, 10}, {5, 92, 9, 2, 292, 16, 8, 7},  {39, 90, 6, 2, 190, 10, 8, 4},
        {39, 91, 4, 1, 191, 8, 8, 3},    {39, 93, 6, 2, 193, 10, 8, 4}, {39, 211, 10, 4, 290, 16, 16, 6},
        {3, 1, 6, 1, 181, 12, 8, 5},     {3, 3, 6, 1, 183, 12, 8, 5},   {5, 91, 9, 2, 291, 16, 8, 7},
        {39, 92, 4, 1, 192, 8, 8, 3},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " type " << c.type);
        Record record = single_precision(c.type, c.length, c.first_value, 640);
        // Where the values start after word 1, that word is an integer of its own and gets a
        // marker; otherwise it is the first float and must keep its value.
        record[1] = c.first_value > 1 ? 77 : record[1];
        int length = c.length;
        QDB_GEO_DATA_CONVERT(c.kind, record, 640, length);
        EXPECT_EQ(length, c.new_length);
        EXPECT_EQ(record[0], c.new_type);
        for (int value = 0; value < c.value_count; ++value) {
            EXPECT_EQ(double_at(record, c.target_byte + 8 * value), value + 1.25);
        }
        if (c.first_value > 1) {
            EXPECT_EQ(record[1], 77) << "an integer word in front of the values stays";
        }
    }
}

TEST(RecordConversion, SetsTheSubtypeOfAxisSegments) {
    // Types 23 and 25 give sub-types 3 and 5. The sub-type takes word 1, where the first float
    // stood, so that float has to be picked up before the word is overwritten.
    for (const auto& [type, subtype] : {std::pair{2, 0}, {23, 3}, {20, 0}, {25, 5}}) {
        Record record = single_precision(type, 8, 1, 64);
        int length = 8;
        QDB_GEO_DATA_CONVERT(3, record, 64, length);
        EXPECT_EQ(record[1], subtype);
        EXPECT_EQ(double_at(record, 8), 1.25) << "the first value survives the sub-type";
    }
}

TEST(RecordConversion, KeepsTheOldWord23OfAnAlignmentEntryInWord45) {
    Record record = single_precision(101, 24, 3, 64);
    // Taken as a raw word: these bits move to word 45 unchanged and are not widened like the 20
    // floats in words 3 to 22.
    const std::int32_t word_23 = record[23];
    int length = 24;
    QDB_GEO_DATA_CONVERT(3, record, 64, length);
    EXPECT_EQ(record[0], 121);
    EXPECT_EQ(length, 46);
    EXPECT_EQ(record[45], word_23);
    EXPECT_EQ(record[44], 0);
    EXPECT_EQ(record[3], 0);
    // (min(46, 44) - 4) / 2 = 20 values, in words 4 to 43
    for (int value = 0; value < 20; ++value) {
        EXPECT_EQ(double_at(record, 16 + 8 * value), value + 1.25);
    }
}

TEST(RecordConversion, MovesAnOlderPlacementRecordIntoTheNewLayout) {
    RecordBuilder builder(39);
    builder.integer(0, 103);
    for (int word = 1; word < 39; ++word) {
        builder.integer(static_cast<std::size_t>(word), 1000 + word);
    }
    Record record = builder.record();
    // The fill of -1 shows whether words 39 to 46 get written. Old words 8 to 38 go to 16 to 46,
    // ranges that overlap, so copying from the front would overwrite words still to be moved.
    record.resize(47, -1);
    int length = 39;
    QDB_GEO_DATA_CONVERT(3, record, 47, length);
    EXPECT_EQ(length, 47);
    EXPECT_EQ(record[0], 107);
    for (int word = 1; word < 7; ++word) {
        EXPECT_EQ(record[static_cast<std::size_t>(word)], 1000 + word);
    }
    for (int word : {7, 8, 10, 11, 12, 13, 14, 15}) {
        EXPECT_EQ(record[static_cast<std::size_t>(word)], 0) << word;
    }
    EXPECT_EQ(record[9], 1007);
    for (int word = 16; word <= 46; ++word) {
        EXPECT_EQ(record[static_cast<std::size_t>(word)], 1000 + word - 8) << word;
    }
}

TEST(RecordConversion, LeavesRecordsItDoesNotKnowOrCannotHold) {
    const Record original = single_precision(2, 22, 1, 30);
    struct Case {
        int kind;
        int type;
        int capacity;
        int expected_length;
    };
    // Type 4 and kind 31 are not known, so their length stays 22, as it does for capacity 0.
    // Capacity 30 is too small for the 44 words needed, and the length reports 44.
    for (const Case& c : {Case{3, 4, 640, 22}, Case{31, 2, 640, 22}, Case{3, 2, 0, 22}, Case{3, 2, 30, 44}}) {
        Record record = original;
        record[0] = c.type;
        Record expected = record;
        int length = 22;
        QDB_GEO_DATA_CONVERT(c.kind, record, c.capacity, length);
        EXPECT_EQ(record, expected);
        EXPECT_EQ(length, c.expected_length) << "only the length tells a caller that the record did not fit";
    }

    // A length whose double does not fit an integer: the record cannot be held either.
    Record record = original;
    // Doubled, this is 3,000,000,000, above the largest 32-bit int of 2,147,483,647, so the length
    // stops at that limit instead of wrapping.
    int length = 1'500'000'000;
    QDB_GEO_DATA_CONVERT(3, record, 30, length);
    EXPECT_EQ(record, original);
    EXPECT_EQ(length, std::numeric_limits<int>::max());
}

TEST(RecordConversion, ConvertsARecordWholeHoweverLongItIs) {
    // A knot record of 600 single-precision knots widens to 1,202 words, more than any fixed read buffer.
    const Record knots = single_precision(90, 602, 2, 602);
    const Record converted = converted_record(3, knots);
    // Two leading words and 600 doubles of two words each: 2 + 1200.
    ASSERT_EQ(converted.size(), 1202U);
    EXPECT_EQ(converted[0], 190);
    EXPECT_EQ(double_at(converted, 8 + 8 * 599), 600.25);

    // An older placement grows to its fixed length, and a record of no older form is copied as it is.
    EXPECT_EQ(converted_record(3, single_precision(103, 39, 1, 39)).size(), 47U);
    const Record newer = single_precision(190, 1202, 2, 1202);
    EXPECT_EQ(converted_record(3, newer), newer);
    EXPECT_TRUE(converted_record(3, Record{}).empty());
}

}  // namespace
}  // namespace qvx::geo
