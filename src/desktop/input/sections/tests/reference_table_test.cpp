/*
 * Checks the table of reference entries through its free functions, each of which works on a
 * ReferenceState that the caller owns. Entries are put in with OND_REF_PUT and found again with
 * OND_REF_PUTS, which marks what it has taken, so the order of the lookups in a test matters. The
 * strip functions prepare raw records before they reach the table: they edit a record in place and
 * return a code that tells whether it is to be kept. Half plates are carried from one call to the
 * next in the same state, and group sub-records are consumed from a stream or from a database
 * cursor.
 */
#include "qvx/h/sections/reference_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "qvx/h/sections/reference_loading.h"
#include "qvx/q/settings.h"
#include "qvx/q/testkit/fresh_process.h"
#include "section_fixtures.h"

namespace qvx::h::sections {
namespace {

using namespace fixtures;

// GoogleTest builds a new fixture object for each test, so no entry, lookup position or half plate
// is left over from another test.
class ReferenceTable : public ::testing::Test {
  protected:
    q::testkit::FreshProcess process;
    std::unique_ptr<ReferenceState> state = std::make_unique<ReferenceState>();

    // The coordinates are handed over as addresses of the parameters, which live only until the
    // call returns.
    int add(int type, Word number, int sub, float y, float z) { return OND_REF_PUT(*state, type, number, sub, &y, &z); }
};

// A label is ten characters wide: the keyword is padded to five, then comes the number,
// right-aligned in five, or the name. 123456 has six digits and turns into five asterisks. Type 17
// shows its own number in place of a keyword.
TEST_F(ReferenceTable, LabelsNameTheKeywordOfTheInputLanguage) {
    struct Case {
        int english;
        int type;
        const char* name;
        std::optional<int> number;
        const char* label;
    };
    for (const Case& c :
         {Case{0, 103, "", 12, "WAND    12"}, Case{1, 103, "", 12, "PLAT    12"}, Case{0, 17, "P1", {}, "  17 P1   "},
          Case{1, 201, "AB", {}, "LRF  AB   "}, Case{0, 4, "", 123456, "TYP  *****"}}) {
        SCOPED_TRACE(c.label);
        // The letter must be set before the label is made: type 103 gives WAND under 0 and PLAT
        // under 1.
        q::settings().set_letter('l', c.english);
        // Filled with question marks so that a position the call leaves unwritten shows up in the
        // comparison.
        std::string label(10, '?');
        OND_REF_TIDX(c.type, c.name, label, c.number ? &*c.number : nullptr);
        EXPECT_EQ(label, c.label);
    }
}

// With flag 2 set, an A or E goes when it ends the name or stands after the underscore: P1A
// becomes P1 and K_E3 becomes K_3, but K_X3 stays. With flag 64 and a third real of zero, minus
// zero included, the result is -1. A third real of 1.5 or the additional flag 1 turns that into 0.
TEST_F(ReferenceTable, PointNamesLoseTheirEndMarker) {
    struct Case {
        Word flags;
        const char* name;
        float third;
        int result;
        const char* stripped;
    };
    for (const Case& c :
         {Case{2, "P1A", 0, 0, "P1  "}, Case{2, "K_E3", 0, 0, "K_3 "}, Case{2, "P1E", 0, 0, "P1  "},
          Case{2, "K_X3", 0, 0, "K_X3"}, Case{2 | 64, "P1", 0, -1, "P1  "}, Case{2 | 64 | 1, "Q_A1", 0, 0, "Q_1 "},
          Case{64, "P2", 0, -1, "P2  "}, Case{64, "P2", -0.0f, -1, "P2  "},
          Case{64, "P2", 1.5f, 0, "P2  "}, Case{0, "P3A", 0, 0, "P3A "}}) {
        SCOPED_TRACE(c.name);
        q::Record record = point(c.name, 1, 2, 1, c.flags, c.third);
        EXPECT_EQ(OND_REF_STRIP_100(record), c.result);
        EXPECT_EQ(q::word_text(record[3]), c.stripped);
    }
}

/// Half `part` of a split plate (2 the first, 1 the second) from (y0, z0) to (y1, z1) with `flags`, its words 19
/// and 20 given when the record is at least 21 words long, in the record buffer as the reading leaves it.
struct PlateHalf {
    RecordBuffer buffer{};
    int length;

    PlateHalf(Word part, float y0, float z0, float y1, float z1, std::size_t words, float word19 = 0, float word20 = 0,
              Word flags = 0) {
        q::Record record = plate("W1", y0, z0, y1, z1, 0.2f);
        // The part number sits above the low eight flag bits, so part 1 with flags 5 is stored as
        // 261.
        record[2] = (part << 8) | flags;
        if (words > record.size()) {
            record.resize(words);
        }
        // Both words are written together, and only when the record reaches past word 20; in a
        // shorter one these indices would lie outside it.
        if (words >= 21) {
            record[19] = std::bit_cast<Word>(word19);
            record[20] = std::bit_cast<Word>(word20);
        }
        std::copy(record.begin(), record.end(), buffer.begin());
        length = static_cast<int>(record.size());
    }
    // Buffer and length are passed on as the members themselves, so the tests read the changed
    // record and its new length from this object afterwards.
    int strip(ReferenceState& state) { return OND_REF_STRIP_103(state, buffer, length); }
    float real(std::size_t word) const { return std::bit_cast<float>(buffer[word]); }
};

// The first half yields -1 and waits in the state; the second yields 0 and gets the first one's
// start point (1, 2) in place of its own (9, 9). Its word 2 drops from 261 to 5, as the part
// number is removed and the flags stay. Taking word 19 makes the ten-word record 20 words long.
TEST_F(ReferenceTable, SplitPlatesBecomeWholeAtTheirSecondHalf) {
    PlateHalf first(2, 1, 2, 3, 4, 21, 0.5f, 99990.0f);
    EXPECT_EQ(first.strip(*state), -1);

    PlateHalf second(1, 9, 9, 5, 6, 10, 0, 0, 5);
    EXPECT_EQ(second.strip(*state), 0);
    EXPECT_EQ(second.buffer[2], 5);
    EXPECT_EQ(second.real(4), 1.0f);
    EXPECT_EQ(second.real(5), 2.0f);
    EXPECT_EQ(second.real(19), 0.5f);
    EXPECT_EQ(second.buffer[20], 0) << "a value of 99990 is not given";
    EXPECT_EQ(second.length, 20) << "the record holds the word it took";

    RecordBuffer dropped{};
    // Part 3 is neither half, and such a record is dropped too.
    dropped[2] = 3 << 8;
    int length = 4;
    EXPECT_EQ(OND_REF_STRIP_103(*state, dropped, length), -1);
}

// A first half too short to hold words 19 and 20 gives none: the second half keeps its own.
TEST_F(ReferenceTable, ASplitPlateTakesOnlyWordsItsFirstHalfHolds) {
    PlateHalf first(2, 1, 2, 3, 4, 10);
    EXPECT_EQ(first.strip(*state), -1);
    PlateHalf second(1, 9, 9, 5, 6, 21, 0.4f, 0.6f);
    EXPECT_EQ(second.strip(*state), 0);
    EXPECT_EQ(second.real(4), 1.0f);
    EXPECT_EQ(second.real(19), 0.4f);
    EXPECT_EQ(second.real(20), 0.6f);
    EXPECT_EQ(second.length, 21);
}

// Both entries share type, number and sub-number, so only the marking of taken entries tells them
// apart: the second lookup reaches entry 2 and the third finds nothing left.
TEST_F(ReferenceTable, KindLookupsTakeEachEntryOnce) {
    add(103, 7, 1, 1, 1);
    add(103, 7, 1, 2, 2);
    int found = 0;
    const float y = 10;
    EXPECT_EQ(OND_REF_PUTS(*state, 103, 7, 1, found, &y), 0);
    EXPECT_EQ(OND_REF_PUTS(*state, 103, 7, 1, found, &y), 0);
    EXPECT_EQ(state->entry(2).current.y, 10.0f);
    EXPECT_EQ(OND_REF_PUTS(*state, 103, 7, 1, found, &y), 1);
    EXPECT_EQ(found, no_entry_type);
}

// The number -5 finds entry 5, and y is stored as 3, not -3. Result 2 reports the differing type,
// yet the values and flags have been stored by then.
TEST_F(ReferenceTable, NumberLookupsStoreWithoutNegatingAndReportAnotherType) {
    add(100, 5, 0, 1, 1);
    int found = 0;
    const float y = 3;
    const float z = 4;
    const float values[] = {7, 8};
    const int flags = 32;
    EXPECT_EQ(OND_REF_PUTS(*state, 0, -5, 0, found, &y, &z, values, &flags), 2) << "kind 0 is not type 100";
    EXPECT_EQ(found, 100);
    const ReferenceEntry& entry = state->entry(1);
    EXPECT_EQ(entry.current.y, 3.0f);
    EXPECT_EQ(entry.current.z, 4.0f);
    EXPECT_EQ(entry.current.values[1], 8.0f);
    EXPECT_EQ(entry.item_flags, 32);
}

TEST_F(ReferenceTable, SequenceLookupsTakeTableOrderUntilTheEnd) {
    int found = 0;
    EXPECT_EQ(OND_REF_PUTS(*state, 100, 1, 0, found), 1) << "an empty table";
    EXPECT_EQ(OND_REF_NREFPT(*state), 0);
    add(100, 1, 0, 0, 0);
    add(101, 2, 0, 0, 0);
    state->generation_mark = 1;
    SET_REFSEQUENCE(*state, 0);
    EXPECT_EQ(OND_REF_PUTS(*state, 0, 2, 0, found), 2) << "kind 0 goes by number";
    EXPECT_EQ(found, 101);
    // Number 99 and sub-number 3 match no entry, which shows that this lookup goes by position
    // alone. Each call moves on by one entry, even when the type there differs.
    EXPECT_EQ(OND_REF_PUTS(*state, 101, 99, 3, found), 2) << "entry 1 is a point";
    EXPECT_EQ(OND_REF_PUTS(*state, 101, 99, 3, found), 0);
    EXPECT_EQ(OND_REF_PUTS(*state, 101, 99, 3, found), 2);
    EXPECT_EQ(found, no_entry_type);
    const int selector = 0;
    EXPECT_EQ(OND_REF_NREFPT(*state, &selector), 3);
}

// The first call passes over 200 and 205 and consumes the closing 210, whose word 1 is 0. A record
// that is no sub-record gives 1 and is put back for the next reader; the end of the stream gives
// 2.
TEST_F(ReferenceTable, GroupSubRecordsAreSkippedUpToTheClosingRecord) {
    std::vector<q::Record> records = {words({200, 1}), words({205, 1}), words({210, 0}),
                                      words({100, 1}), words({201, 1}), words({104, 0})};
    ListStream stream(records);
    EXPECT_EQ(OND_REF_STRIP_210(*state, stream, 210), 0);
    EXPECT_EQ(OND_REF_STRIP_210(*state, stream, 210), 1) << "the point is no sub-record";
    RecordBuffer buffer{};
    int length = 0;
    stream.next(buffer, length);
    EXPECT_EQ(buffer[0], 100) << "and was put back";
    EXPECT_EQ(OND_REF_STRIP_210(*state, stream, 210), 1) << "after passing over the sub-record";
    stream.next(buffer, length);
    EXPECT_EQ(buffer[0], 104);
    EXPECT_EQ(OND_REF_STRIP_210(*state, stream, 210), 2);
}

TEST_F(ReferenceTable, GroupSubRecordsAreSkippedOnTheDatabaseCursor) {
    store_section(0, 3, {words({210, 4}), words({200, 1}), words({210, 0}), words({100, 1})});
    RecordBuffer buffer{};
    int length = 0;
    CursorStream cursor(0, 3);
    // Reads the opening 210 record. The strip calls go on from there, since they and this stream
    // share the position in section 3 of database 0.
    cursor.next(buffer, length);
    EXPECT_EQ(OND_REF_STRIP_210(*state, 0, 3, 210), 0);
    EXPECT_EQ(OND_REF_STRIP_210(*state, 0, 3, 210), 1);
    cursor.next(buffer, length);
    EXPECT_EQ(buffer[0], 100);
    EXPECT_EQ(OND_REF_STRIP_210(*state, 9, 3, 210), q::to_int(q::Status::no_database));
}

}  // namespace
}  // namespace qvx::h::sections
