/*
 * Checks the reader of section records and the functions that answer from such records: extents,
 * type codes, named points and the flat C interface. A typical test stores a list of records under
 * one section key, rewinds a QDB_SECT_READER to a stage and a block, and calls QDB_SECT_READER_GET
 * until the status reaches 2. On the way the reader selects records, joins continuations and
 * brings old layouts up to date, so what it delivers is compared with what was stored. It keeps
 * its place between calls and depends on its database staying open.
 */
#include <gmock/gmock.h>

#include <bit>
#include <climits>
#include <cmath>
#include <optional>

#include "qvx/d/c_api.h"
#include "qvx/d/structure/section_reader.h"
#include "qvx/q/text.h"
#include "structure_test_support.h"

namespace qvx::d::structure::test {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatEq;
using ::testing::Pointwise;

constexpr int section = 7;

// Four characters fill one word, so callers pad shorter names with blanks.
q::Word code(const std::string& text) {
    q::Word word = 0;
    q::pack_text(text, 4, std::span<q::Word>(&word, 1));
    return word;
}

/// A record of kind `kind` with W2 and W3, and the data words after them.
q::Record record(int kind, int second = 0, int third = 0, std::vector<q::Word> data = {}) {
    // Words are numbered from 1: the kind is W1, and data[i] becomes W(i + 4). The tests below use
    // these word numbers.
    q::Record words{kind, second, third};
    words.insert(words.end(), data.begin(), data.end());
    return words;
}

/// Data words from W4 on holding their own word numbers `first` to `last` (W4 `head` when given).
std::vector<q::Word> numbered(int first, int last, std::optional<q::Word> head = std::nullopt) {
    std::vector<q::Word> data;
    // The head takes W4, so a caller that gives one starts at 5: 5 to 21 with a head makes the 18
    // words W4 to W21.
    if (head) {
        data.push_back(*head);
    }
    for (int number = first; number <= last; ++number) {
        data.push_back(number);
    }
    return data;
}

std::vector<q::Word> padded(std::vector<q::Word> data, std::size_t words) {
    data.resize(words, 0);
    return data;
}

/// A code record of 18 data words after its upgrade: W19 and W20 inserted as zeros.
std::vector<q::Word> widened_code_record() {
    std::vector<q::Word> data = numbered(5, 18, code("AB  "));
    // The old W19 to W21 keep their values but move to W21 to W23 behind the two zeros, which
    // makes 20 data words.
    data.insert(data.end(), {0, 0, 19, 20, 21});
    return data;
}

/// Twenty data words with the angle W21.
std::vector<q::Word> angle_data(float angle) {
    std::vector<q::Word> data(20, 0);
    data[21 - 4] = real(angle);
    return data;
}

class SectionTest : public StructureTest {
  protected:
    // Stores the records in the given order, which carries meaning: a head opens a block, and a
    // stage marker governs the records behind it.
    int open_section(const std::vector<q::Record>& records) {
        StructureFixture fixture;
        for (const q::Record& words : records) {
            fixture.record(9, section, words);
        }
        return open(fixture);
    }

    /// The kinds of every record the reader delivers.
    std::vector<int> delivered_kinds(QDB_SECT_READER& reader) {
        std::vector<int> kinds;
        QDB_SECT_DATA area{};
        // Status 1 still brings a record, though a cut or incomplete one, so the loop ends at 2
        // and not at the first status other than 0.
        while (reader.QDB_SECT_READER_GET(area).status < 2) {
            kinds.push_back(area[0]);
        }
        return kinds;
    }
};

TEST_F(SectionTest, ScansStageMarkersIntoTheStageTableAndMapsStagesToEntries) {
    const int database = open_section({record(0), record(18, 10, 20), record(5), record(18, 20, 30), record(6)});
    QDB_SECT_READER reader;
    EXPECT_EQ(reader.QDB_SECT_READER_REWIND(database, section, 0, -1, section_rewind::collect), 0);
    // A marker of kind 18 names the stage that begins and the one that follows. The two markers
    // give the pairs (0, 0), (10, 20), (20, 30) and a closing (30, 0); the fifth pair stays zero.
    // The result 3 is the highest entry, counted from 0.
    std::array<int, 10> table{};
    EXPECT_EQ(reader.QDB_SECT_READER_DEFDATA(table), 3);
    EXPECT_THAT(table, ElementsAre(0, 0, 10, 20, 20, 30, 30, 0, 0, 0));
    // A stage belongs to the entry whose range holds it: 15 lies between 10 and 20 and gives entry
    // 1, while 20 already opens entry 2. Before the first marker the answer is -1, and from stage
    // 30 on it is 0.
    const std::array<std::array<int, 2>, 6> stages = {{{5, -1}, {15, 1}, {20, 2}, {25, 2}, {30, 0}, {35, 0}}};
    for (const auto& [stage, entry] : stages) {
        EXPECT_EQ(reader.QDB_SECT_READER_MAP_CS(stage), entry) << stage;
    }
    EXPECT_EQ(reader.QDB_SECT_READER_GET_TITLE(-2), 20);
    EXPECT_EQ(reader.QDB_SECT_READER_GET_TITLE(0), -1) << "a blank general title";
}

TEST_F(SectionTest, TakesTitlesOfAStageTableAndIgnoresMarkersBeyondIt) {
    std::vector<q::Word> title(8, 0);
    q::pack_text("First stage", 32, title);
    std::vector<q::Word> general(4, 0);
    q::pack_text("Pier", 16, general);
    // The first marker, of stage 0, holds a whole stage table as the pairs (0, 0) and (10, 0).
    // Stage 20 is missing from it, so the marker of stage 20 adds no entry and the count stays 1.
    const int database = open_section({record(0), record(18, 0, 0, {0, 0, 10, 0}), record(19, 0, 1, general),
                                       record(18, 10, 0, title), record(18, 20, 0, title)});
    QDB_SECT_READER reader;
    reader.QDB_SECT_READER_REWIND(database, section, 0, -1, section_rewind::collect);
    EXPECT_EQ(reader.QDB_SECT_READER_DEFDATA(), 1);
    std::string text;
    EXPECT_EQ(reader.QDB_SECT_READER_GET_TITLE(-1, &text), 10);
    EXPECT_EQ(text.substr(0, 11), "First stage");
    EXPECT_EQ(reader.QDB_SECT_READER_GET_TITLE(0, &text), 0);
    EXPECT_EQ(text.substr(0, 4), "Pier");
    ASSERT_TRUE(reader.TITLES);
    EXPECT_EQ(reader.TITLES->size(), 5u);
}

TEST_F(SectionTest, SelectsRecordsByBlockAndStage) {
    const int database = open_section({record(0), record(5), record(18, 10, 20), record(6), record(18, 20, 0),
                                       record(7), record(-1), record(8)});
    struct Selection {
        int stage, block;
        std::vector<int> kinds;
    };
    // Kinds 0 and -1 open blocks 0 and 1. Record 5 stands before the first marker and comes with
    // each stage chosen in block 0. Record 6 belongs to the stages from 10 up to 20, record 7 to
    // those from 20 on and to stage 0. A chosen stage brings the marker that opens it but not the
    // other one, and -1 lifts the choice of stage or block.
    const Selection selections[] = {
        {0, 0, {0, 5, 18, 7}},
        {-1, -1, {0, 5, 18, 6, 18, 7, -1, 8}},
        {15, -1, {0, 5, 18, 6}},
        {0, 1, {-1, 8}},
        {25, 0, {0, 5, 18, 7}},
    };
    for (const Selection& selection : selections) {
        SCOPED_TRACE(selection.stage);
        SCOPED_TRACE(selection.block);
        QDB_SECT_READER reader;
        reader.QDB_SECT_READER_REWIND(database, section, selection.stage, selection.block);
        EXPECT_EQ(delivered_kinds(reader), selection.kinds);
        EXPECT_EQ(reader.IDB, -1) << "closed at the end";
    }
    QDB_SECT_READER before_first;
    EXPECT_EQ(before_first.QDB_SECT_READER_REWIND(database, section, 5), -1);
}

TEST_F(SectionTest, BringsOlderLayoutsToTheCurrentOne) {
    struct Upgrade {
        q::Record stored;
        q::Record delivered;
        // Not the same as a change: the padded record of kind 100 and the widened one of kind 9
        // differ from what was stored, yet both report false.
        bool converted;
    };
    // Old index pairs are two decimal digits, new ones are packed: 12 is the pair (1, 2) and
    // becomes 1024 + 1 * 32 + 2 = 1058. Where a word is inserted, those behind it move up: kind 80
    // gets 2.0 as W7, and its old W7 becomes W8. In kind 10 the angle 0.5 marked with 128 turns
    // into pi / 2 - tan(0.5), about 1.0245, and the mark is cleared; 0.8 without the mark stays.
    const Upgrade upgrades[] = {
        {record(19, 10, 99, {1}), record(18, 10, 0, {1}), true},
        {record(6, 34), record(6, 1124), true},
        {record(7, 0, 12), record(7, 0, 1058), true},
        {record(90, 10, 5), record(90, 10, 1029), true},
        {record(8, 1, 0), record(8, 3, 0), true},
        {record(80, 0, 0, {1, 2, 3, 4, 5, 6}), record(80, 0, 0, {1, 2, 3, real(2.0f), 4, 5, 6}), true},
        {record(97, 0, 0, {10000, 1}), record(97, 0, 0, {0, 10000, 1}), true},
        {record(190, 0, 0, {1}), record(190, 0, 0, {code("NOLD"), 1}), true},
        {record(103, 0, 32), record(103, 0, 32 | 1024 | 2048), false},
        {record(9, 0, 5, {0x01}), record(9, 0, 5, {code("5   "), 0x01}), true},
        {record(11, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
         record(11, 0, 4, {1, 2, 3, 4, 5, 6, 7, 0, 0, 0, 8, 9, 10}), true},
        {record(9, 0, 5, numbered(5, 21, code("AB  "))), record(9, 0, 5, widened_code_record()), false},
        // Old flags 12 * 256000 + 300: the pair (1, 2) as IBC 1058, times 32768, plus 300.
        {record(10, 5, 3072300), record(10, 34668805, 428), true},
        {record(10, 300, 128, angle_data(0.5f)),
         record(10, 300, 0, angle_data(static_cast<float>(1.5707963267948966 - std::tan(0.5f)))), true},
        {record(10, 300, 8, angle_data(0.8f)), record(10, 300, 8, angle_data(0.8f)), false},
        {record(210, 0, 50, {40, 7, 60, 70, 80, 90, 100, 110, 120, 130}),
         record(210, 0, 350, {40, 7, 0, 0, 70, 80, 90, 100, 110, 120, 7}), true},
        {record(100, 0, 0, {1, 2}), record(100, 0, 0, padded({1, 2}, 19)), false},
    };
    for (const Upgrade& upgrade : upgrades) {
        SCOPED_TRACE(upgrade.stored[0]);
        // A block head goes before the record, so the first read below uses up the head and the
        // second delivers the record under test.
        const int database = open_section({record(0), upgrade.stored});
        QDB_SECT_READER reader;
        reader.QDB_SECT_READER_REWIND(database, section, -1, -1);
        QDB_SECT_DATA area{};
        reader.QDB_SECT_READER_GET(area);
        const SectionRecordRead read = reader.QDB_SECT_READER_GET(area);
        ASSERT_EQ(read.status, 0);
        EXPECT_EQ(q::Record(area.begin(), area.begin() + read.length), upgrade.delivered);
        EXPECT_EQ(read.converted, upgrade.converted);
        q::databases().close(database);
    }
}

TEST_F(SectionTest, MovesTheStiffnessWordFromLayout27OnAndSkipsEmptyHeadMarkers) {
    std::vector<q::Word> beam = numbered(4, 22);
    beam[17 - 4] = real(5);
    std::vector<q::Word> beam_end = numbered(4, 24);
    beam_end[17 - 4] = 0;
    // Record 90 has to come before the beams, since the layout number it brings, 27 in IVERS,
    // governs how the records behind it are read.
    const int database = open_section({record(0), record(90, 1000001, 127), record(100, 0, 0, beam),
                                       record(101, 0, 0, beam_end), record(211, 0, -1), record(100, 0, 0, {1, 2})});
    std::vector<q::Word> moved = numbered(4, 22);
    // W17 becomes 1, and its old value goes to a new W23. In kind 101 the new word pushes 23 and
    // 24 one place back, and the stored zero arrives there as 1.
    moved[17 - 4] = real(1);
    moved.push_back(real(5));
    std::vector<q::Word> moved_end = numbered(4, 22);
    moved_end[17 - 4] = real(1);
    moved_end.insert(moved_end.end(), {real(1), 23, 24});
    // The two stored words are padded with zeros up to W23. The old W17 is then zero, and in kind
    // 100 W23 keeps that zero.
    std::vector<q::Word> short_beam = padded({1, 2}, 20);
    short_beam[17 - 4] = real(1);
    const std::vector<q::Record> expected = {record(0), record(90, 1000001, 127), record(100, 0, 0, moved),
                                             record(101, 0, 0, moved_end), record(100, 0, 0, short_beam)};
    QDB_SECT_READER reader;
    reader.QDB_SECT_READER_REWIND(database, section, -1, -1);
    QDB_SECT_DATA area{};
    std::vector<q::Record> delivered;
    std::vector<bool> converted;
    for (SectionRecordRead read = reader.QDB_SECT_READER_GET(area); read.status < 2;
         read = reader.QDB_SECT_READER_GET(area)) {
        delivered.emplace_back(area.begin(), area.begin() + read.length);
        converted.push_back(read.converted);
    }
    EXPECT_EQ(delivered, expected);
    EXPECT_THAT(converted, ElementsAre(false, false, true, true, true));
    EXPECT_EQ(reader.IVERS, 27);
}

TEST_F(SectionTest, JoinsContinuationRecordsAndSkipsPrivateOnes) {
    // A record of the same kind with zeros in W2 to W4 continues the one before it, and its data
    // from W5 on are appended: 13 to 16 follow 11 and 12. The reader finds the end of the chain
    // only by meeting record 5, which must still be delivered next. Kind 1001 is passed over.
    const int database = open_section({record(0), record(1001, 0, 0, {1}), record(311, 1, 2, {11, 12}),
                                       record(311, 0, 0, {0, 13, 14}), record(311, 0, 0, {0, 15, 16}), record(5),
                                       record(301, 0, 0, {1})});
    QDB_SECT_READER reader;
    reader.QDB_SECT_READER_REWIND(database, section, -1, -1);
    QDB_SECT_DATA area{};
    reader.QDB_SECT_READER_GET(area);
    SectionRecordRead read = reader.QDB_SECT_READER_GET(area);
    EXPECT_EQ(q::Record(area.begin(), area.begin() + read.length), record(311, 1, 2, {11, 12, 13, 14, 15, 16}));
    read = reader.QDB_SECT_READER_GET(area);
    EXPECT_EQ(area[0], 5) << "the record after the continuations comes next";
    read = reader.QDB_SECT_READER_GET(area);
    EXPECT_EQ(read.length, 30);
    EXPECT_TRUE(read.converted);

    reader.QDB_SECT_READER_REWIND(database, section, -1, -1);
    // Of the 8 words of room the record itself takes 5 and the first continuation 2. The one that
    // is left cannot hold the pair 15, 16, so neither is copied.
    reader.QDB_SECT_READER_GET(area, 8);
    read = reader.QDB_SECT_READER_GET(area, 8);
    EXPECT_EQ(read.status, 1) << "continuation data beyond the caller's room";
    EXPECT_EQ(q::Record(area.begin(), area.begin() + read.length), record(311, 1, 2, {11, 12, 13, 14}))
        << "a single word of continuation data is not taken";
}

TEST_F(SectionTest, AnswersBadInputWithItsStatus) {
    q::Record long_record = record(5);
    long_record.resize(1200, 3);
    const int database = open_section({record(0), {4}, long_record});
    QDB_SECT_READER reader;
    EXPECT_EQ(reader.QDB_SECT_READER_REWIND(database, 99), 3) << "no such section";
    QDB_SECT_DATA area{};
    EXPECT_GE(reader.QDB_SECT_READER_GET(area).status, 2);
    EXPECT_EQ(reader.QDB_SECT_READER_REWIND(12, section), 5) << "no such database";

    reader.QDB_SECT_READER_REWIND(database, section, -1, -1);
    reader.QDB_SECT_READER_GET(area);
    EXPECT_EQ(reader.QDB_SECT_READER_GET(area).length, 1) << "a record shorter than its head";
    // The record has 1200 words, more than the 1027 that are delivered at most. The rest is
    // dropped with status 1, and the word behind the delivered ones is zero.
    const SectionRecordRead cut = reader.QDB_SECT_READER_GET(area);
    EXPECT_EQ(cut.status, 1);
    EXPECT_EQ(cut.length, 1027);
    EXPECT_EQ(area[1027], 0);
    EXPECT_EQ(reader.QDB_SECT_READER_GET(area).status, 2);
    EXPECT_EQ(reader.QDB_SECT_READER_GET(area).status, 5) << "read on a closed reader";
    reader.QDB_SECT_READER_REWIND(database, section, -1, -1);
    reader.QDB_SECT_READER_INIT();
    EXPECT_EQ(reader.ISECT, 0);
    EXPECT_EQ(reader.QDB_SECT_READER_GET(area).status, 5) << "closed again, as created";

    // Selections and title numbers at the ends of the integers select nothing odd.
    for (const int stage : {INT_MIN, INT_MAX}) {
        reader.QDB_SECT_READER_REWIND(database, section, stage, -1);
        EXPECT_EQ(reader.QDB_SECT_READER_GET(area).status, 0) << stage << ": the block head";
    }
    // Negative numbers stand for entries, as -2 does for entry 2. INT_MIN has no positive
    // counterpart in an int, so negating it would overflow; it gets the same -1 as the unused
    // entry 32.
    EXPECT_EQ(reader.QDB_SECT_READER_GET_TITLE(INT_MIN), -1);
    EXPECT_EQ(reader.QDB_SECT_READER_GET_TITLE(-32), -1);
}

TEST_F(SectionTest, DeliversNothingOnceItsDatabaseIsClosedOrReplaced) {
    const int database = open_section({record(0), record(5, 1), record(5, 2)});
    QDB_SECT_READER reader;
    QDB_SECT_DATA area{};
    ASSERT_EQ(reader.QDB_SECT_READER_REWIND(database, section, -1, -1), 0);
    ASSERT_EQ(reader.QDB_SECT_READER_GET(area).status, 0);
    ASSERT_TRUE(q::databases().close(database));
    EXPECT_EQ(reader.QDB_SECT_READER_GET(area).status, 5) << "a closed file";
    EXPECT_EQ(reader.IDB, -1);

    // Another file under the same index is not the one the reader was rewound on.
    const int first = open_section({record(0), record(6, 1), record(6, 2)});
    ASSERT_EQ(reader.QDB_SECT_READER_REWIND(first, section, -1, -1), 0);
    ASSERT_TRUE(q::databases().close(first));
    const int second = open_section({record(0), record(7, 1)});
    // The test rests on the index being used again. The reader has to tell the two files apart by
    // more than the index, or it would read on in the new file at a place found in the old one.
    ASSERT_EQ(second, first);
    const SectionRecordRead read = reader.QDB_SECT_READER_GET(area);
    EXPECT_EQ(read.status, 5);
    EXPECT_EQ(read.length, 0);
}

TEST(SectionIbc, PacksAndUnpacksIndices) {
    // Small indices a, b and c pack to (c + 1) * 1024 + a * 32 + b, so 3 and 4 with a third index
    // of 0 make 1024 + 96 + 4 = 1124. A third index of 30 shares the packed value of 29 and comes
    // back as 29, while 31 comes back as itself. Missing or negative indices pack to 0.
    EXPECT_EQ(QDB_SECT_IBC(3, 4), 1124);
    EXPECT_EQ(QDB_SECT_IBC(), 0);
    EXPECT_EQ(QDB_SECT_IBC(-1, 0), 0);
    EXPECT_EQ(QDB_SECT_IBC(1, 2, 29), QDB_SECT_IBC(1, 2, 30));
    EXPECT_EQ(QDB_SECT_IBC(0, 0, 5), 6 * 1024);
    const IbcIndices unpacked = QDB_SECT_IBC_UNPACK(1124);
    EXPECT_EQ((std::array<int, 3>{unpacked.first, unpacked.second, unpacked.third}), (std::array<int, 3>{3, 4, 0}));
    EXPECT_EQ(QDB_SECT_IBC_UNPACK(QDB_SECT_IBC(1, 2, 30)).third, 29);
    EXPECT_EQ(QDB_SECT_IBC_UNPACK(QDB_SECT_IBC(1, 2, 31)).third, 31);
    EXPECT_EQ(QDB_SECT_IBC_UNPACK(-5).first, 0);
}

// Being of kind 0, the record is the block head as well. It holds the area in W4, the inertias in
// W8 and W9, and y0 and z0 in W11 and W12.
q::Record values_record(float area, float first_inertia, float second_inertia, float y0 = 0, float z0 = 0) {
    return record(0, 0, 0, {real(area), 0, 0, 0, real(first_inertia), real(second_inertia), 0, real(y0), real(z0), 0, 0});
}

TEST_F(SectionTest, GivesStoredOrEstimatedExtents) {
    const q::Record extent = record(4, 0, 0, {0, real(-1), real(2), real(-3), real(4)});
    const q::Record t_beam = record(10, 0, 0, std::vector<q::Word>(26, real(9.0f)));
    struct Case {
        std::vector<q::Record> records;
        int status;
        SectionExtents extents;
    };
    const float r18 = std::sqrt(18.0f), r8 = std::sqrt(8.0f);
    // The extents are y0, z0, then the least and greatest y and the least and greatest z. Where
    // the extent record is short or missing they are estimated as sqrt(6 * I / A) to both sides:
    // with area 12, inertia 36 gives sqrt(18) for y and 16 gives sqrt(8) for z. Area 0 allows no
    // such quotient and leaves zeros with status 2. From the values record alone nothing is
    // written, so the 9s remain.
    const Case cases[] = {
        {{values_record(12, 16, 36, 0.5f, 0.25f), extent}, 0, {0.5f, 0.25f, -1, 2, -3, 4}},
        {{values_record(12, 16, 36), record(4, 0, 0, {1})}, 1, {0, 0, -r18, r18, -r8, r8}},
        {{values_record(12, 16, 36), t_beam}, 1, {0, 0, -r18, r18, -r8, r8}},
        {{values_record(0, 16, 36), t_beam}, 2, {0, 0, 0, 0, 0, 0}},
        {{values_record(12, 16, 36)}, 2, {9, 9, 9, 9, 9, 9}},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.status);
        const int database = open_section(expected.records);
        SectionExtents extents{9, 9, 9, 9, 9, 9};
        EXPECT_EQ(QDB_SECT_GET_EXTENT(database, section, extents), expected.status);
        EXPECT_THAT(extents, Pointwise(FloatEq(), expected.extents));
        q::databases().close(database);
    }
    SectionExtents untouched{9, 9, 9, 9, 9, 9};
    EXPECT_EQ(QDB_SECT_GET_EXTENT(0, 99, untouched), 3);
}

TEST_F(SectionTest, FindsTheTypeCode) {
    // The first type record wins, so 21 is the answer and not 22.
    const int database = open_section({record(0), record(4), record(90, 4, 21), record(90, 4, 22)});
    EXPECT_EQ(QDB_SECT_BTYP(database, section), 21);
    EXPECT_EQ(QDB_SECT_BTYP(database, 99), -2);
    const int untyped = open_section({record(0), record(4), record(0), record(90, 4, 21)});
    EXPECT_EQ(QDB_SECT_BTYP(untyped, section), -1) << "the search ends at the next block";
}

TEST_F(SectionTest, FindsNamedPointsSidesAndFaces) {
    const q::Record extent = record(4, 0, 0, {0, real(-1), real(2), real(-3), real(4)});
    const q::Record segment = record(103, 0, 0, {code("P1  "), real(0), real(1), real(4), real(3), real(0.2f)});
    const int database = open_section({values_record(12, 16, 36, 0.5f, 0.25f), extent, segment});
    struct Case {
        const char* name;
        int status;
        std::array<float, 2> yz;
    };
    // A side takes one coordinate from the extents and the other from y0 or z0, so ZMAX is (0.5,
    // 4); upper and lower case are alike. P1 without a suffix is the middle of its segment from
    // (0, 1) to (4, 3). The unknown Q7 falls back to (y0, z0) with status 2. Z+ adds z0 to the
    // greatest z, 0.25 + 4 = 4.25.
    const Case cases[] = {
        {"ZMAX", 1, {0.5f, 4}},   {"ymin", 1, {-1, 0.25f}},  {"EXT1", 1, {2, 4}},  {"P1.A", 0, {0, 1}},
        {"P1.E", 0, {4, 3}},      {"P1", 0, {2, 2}},         {"Q7", 2, {0.5f, 0.25f}},
        {"Z+", 0, {0.5f, 4.25f}},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.name);
        SectionPoint point;
        EXPECT_EQ(QDB_SECT_GET_POINT(database, section, 0, expected.name, point), expected.status);
        EXPECT_THAT(point.yz, Pointwise(FloatEq(), expected.yz));
        EXPECT_FLOAT_EQ(point.factors[0], 1.0f / 12);
        EXPECT_FLOAT_EQ(point.values[6], 2.0f) << "greatest y";
    }
    SectionPoint outside;
    QDB_SECT_GET_POINT(database, section, 0, "Z+", outside, 0.05f);
    EXPECT_FLOAT_EQ(outside.yz[1], 4.3f);

    const int no_area = open_section({values_record(0, 1, 1), extent});
    SectionPoint point;
    EXPECT_EQ(QDB_SECT_GET_POINT(no_area, section, 0, "ZMAX", point), 1);
    EXPECT_EQ(point.factors[0], 0.0f) << "no area, no factor";
    SectionPoint untouched;
    untouched.yz = {7, 7};
    EXPECT_EQ(QDB_SECT_GET_POINT(no_area, 99, 0, "ZMAX", untouched), 3);
    EXPECT_THAT(untouched.yz, ElementsAre(7, 7));
}

TEST_F(SectionTest, FlatFunctionsForwardAndAnswerANullHandle) {
    EXPECT_EQ(qdb_sect_reader_c_rewind(nullptr, 1, section, 0, 0, 0), 90);
    int area[1028] = {};
    // The outputs start with values other than the expected ones, which shows that they are
    // written for a null handle too.
    int length = 5, converted = 5;
    EXPECT_EQ(qdb_sect_reader_c_get(nullptr, area, &length, 1027, &converted), 90);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(converted, 0);
    EXPECT_EQ(qdb_sect_reader_c_block(nullptr), -1);
    EXPECT_EQ(qdb_sect_reader_c_num_cs(nullptr), -1);
    int pair[2] = {};
    qdb_sect_reader_c_cs(nullptr, pair, 1);
    EXPECT_THAT(pair, ElementsAre(-1, -1));
    int words[8];
    std::fill(std::begin(words), std::end(words), 7);
    EXPECT_EQ(qdb_sect_reader_c_map_cs(nullptr, 5, words, 8), -1);
    EXPECT_THAT(words, ::testing::Each(0));

    const int database = open_section({record(0), record(18, 10, 20), record(5)});
    void* handle = nullptr;
    qdb_sect_reader_c_allocate(&handle);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(qdb_sect_reader_c_rewind(handle, database, section, 0, -1, 1), 0);
    EXPECT_EQ(qdb_sect_reader_c_num_cs(handle), 2);
    qdb_sect_reader_c_cs(handle, pair, 1);
    EXPECT_THAT(pair, ElementsAre(10, 20));
    std::fill(std::begin(words), std::end(words), 7);
    // Stage 5 lies before the first marker and has no entry. The title words are cleared all the
    // same, so a caller never reads what they held before.
    EXPECT_EQ(qdb_sect_reader_c_map_cs(handle, 5, words, 8), -1);
    EXPECT_THAT(words, ::testing::Each(0)) << "a stage without a title";
    EXPECT_EQ(qdb_sect_reader_c_get(handle, area, &length, 1027, &converted), 0);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(qdb_sect_reader_c_block(handle), 0);
    qdb_sect_reader_c_deallocate(&handle);
    EXPECT_EQ(handle, nullptr);
    // The first call has set the handle to null, and a repeated one must accept that.
    qdb_sect_reader_c_deallocate(&handle);
}

}  // namespace
}  // namespace qvx::d::structure::test
