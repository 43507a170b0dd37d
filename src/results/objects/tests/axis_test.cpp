/*
 * Builds small databases of axes, lines, beams and placements and checks what the axis readers
 * answer about them. The helper functions make single records, a QdbFixture collects them, and a
 * QVX_DBO_Qdb opened on it hands out the readers that the tests question. An axis is named by its
 * identifier packed into an integer word, or by row: an element of zero or below stands for row
 * -element, so -2 is row 2. Rows are filled by initInformation, whose bits choose what is read.
 * After records are rewritten, the tests call update() and then initInformation again before they
 * expect new values.
 */
#include <gmock/gmock.h>
#include <qvx/dbo/elem_axis.h>
#include <qvx/dbo/elem_sln.h>
#include <qvx/geo/storage/record_layouts.h>

#include <climits>
#include <cmath>
#include <limits>
#include <list>

#include "catalogued_items.h"
#include "dbo_test_support.h"
#include "elements/elem_data.h"
#include "mesh_test_support.h"
#include "section_test_support.h"

namespace qvx::dbo::test {
namespace {

namespace geo_records = geo::records;
using ::testing::ElementsAre;

// Word 0 stays zero, the type goes into word 1 and the packed title starts at word 6. The
// remaining words are zero too, so a short title leaves no stray characters behind it.
Record axis_main(int type, const std::string& title) {
    Record record(32, 0);
    record[1] = type;
    q::pack_text(title, 68, std::span<Word>(record).subspan(6));
    return record;
}

// The number counts letters from A = 1, so 2 makes secondary axis B. The record is
// value-initialised, which leaves every field not set here at zero.
Record secondary_axis(int letter) {
    geo_records::SecondaryAxisRecord record{};
    record.kind = geo_records::line_record::secondary_axis;
    record.letter = letter;
    return geo_records::record_of(record);
}

// The selector decides which axes get the placement, as the row counts below show: 0 the main axis
// alone, -1 the main axis and each secondary one, -2 the secondary axes alone.
Record placement(Word selector, Word marks, Word number, float station) {
    geo_records::AxisPlacement record{};
    record.kind = geo_records::axis_kind::placement;
    record.selector = selector;
    record.marks = marks;
    record.number = number;
    record.station = station;
    return geo_records::record_of(record);
}

// The axis word is stored negated in a line reference, so callers pass the plain identifier word
// and the sign is applied here. Letter 0 puts the line on the main axis itself.
Record line_on(Word axis, Word letter, float start, float end) {
    return geo_records::record_of(geo_records::LineReference{-axis, letter, start, end});
}

// The packed identifier serves both as the key the axis records are stored under and as the
// element number passed to the readers.
const Word a1 = text_word("A1");

/// Axis A1 with its secondary axes B and C, axis ABCD, axis 7 of a plain number; lines 3 (on A1, from
/// station 10) and 4 (on A1.B), and beam 1 with stations at 0, 2, 4 along line 3; two placements of A1.
QdbFixture axis_model() {
    // The group runs from 0 to 999 and so takes in beam 1.
    records::GroupRecord group{};
    group.last_element = 999;
    QdbFixture fixture;
    fixture.system(system_of(0, 2)).group(group).node(1, {0, 0, 0}).node(2, {4, 0, 0});
    add_rectangle(fixture, 1);
    records::BeamRecord beam{};
    beam.number = 1;
    beam.node0 = 1;
    beam.node1 = 2;
    beam.length = 4;
    fixture.beam(beam);
    for (const float x : {0.0F, 2.0F, 4.0F}) {
        records::BeamStationRecord station{};
        station.section = 1;
        station.x = x;
        fixture.beam_station(station);
    }
    // The order of these records fixes the rows: the main axis is row 0, B is row 1 and C is row
    // 2. Several tests rely on these row numbers.
    fixture.record(3, a1, axis_main(5, "Main axis")).record(3, a1, secondary_axis(2));
    fixture.record(3, a1, secondary_axis(3));
    // The first placement gives one row, for the main axis. The second has selector -1 and gives
    // three, for A1, A1.B and A1.C, which makes four rows in all.
    fixture.record(3, a1, placement(0, 0x83, 11, 2.5F)).record(3, a1, placement(-1, 1, 12, 6));
    fixture.record(3, text_word("ABCD"), axis_main(1, "Other"));
    fixture.record(3, 7, axis_main(2, "Numbered"));
    fixture.record(31, 3, Record(39, 0)).record(31, 3, line_on(a1, 0, 10, 20));
    fixture.record(31, 3, Record{geo_records::line_record::element_list, 100, 0, 1});
    fixture.record(31, 4, Record(39, 0)).record(31, 4, line_on(a1, 2, 1, 2));
    return fixture;
}

class Axes : public DboTest {
  protected:
    // Tests that need other records build their own fixture and assign db themselves instead of
    // calling this.
    void open_model() { db = std::make_unique<QVX_DBO_Qdb>(QString(), open(axis_model())); }
    std::unique_ptr<QVX_DBO_Qdb> db;
};

TEST_F(Axes, IdentifiersFindMainAndSecondaryAxes) {
    open_model();
    QVX_DBO_ElemAxis& axes = *db->getElemAxis();
    ASSERT_TRUE(axes.initInformation(QVX_DBO_ElemAxis::secondary_bit | QVX_DBO_ElemAxis::type_bit | 0x4000));
    // The four rows are A1, A1.B, A1.C and ABCD. Axis 7 joins them only once numbers_bit is asked
    // for below.
    EXPECT_EQ(axes.getAnz(), 4) << "numbers that are no text are not read";
    // -2 means the axis exists but has no such secondary axis, -3 that the axis itself is not
    // found. An identifier word holds four characters, so ABCDE is cut to ABCD and finds row 3.
    const struct {
        const char* id;
        int row;
    } cases[] = {{"A1", 0},       {"A1.B", 1}, {"A1.C", 2}, {"A1.D", -2}, {"ABCDE", 3},
                 {"ABCDE.A", -2}, {".A", -3},  {"", -3},    {"ZZ", -3}};
    for (const auto& c : cases) {
        EXPECT_EQ(axes.getInr(QString(c.id)), c.row) << c.id;
    }
    EXPECT_EQ(axes.getAxisId(a1, 2), "A1.B");
    // Here -2 is row 2, which is A1.C, whose secondary number is 3. The main axis has no such
    // number and answers -99999.
    EXPECT_EQ(axes.getIds(-2), 3);
    EXPECT_EQ(axes.getIds(a1), -99999);
    EXPECT_EQ(axes.getType(a1), 5);
    EXPECT_EQ(axes.getType(text_word("ZZ")), -3);
    // The last argument chooses the form of the title: 1 English, 0 German, -1 the bare letter.
    // With -2 the answer is empty.
    EXPECT_EQ(axes.getTitle(a1, 0, 1), "Main axis");
    EXPECT_EQ(axes.getTitle(a1, 2, -1), "B");
    EXPECT_EQ(axes.getTitle(a1, 2, 1), "Secondary axis B");
    EXPECT_EQ(axes.getTitle(a1, 2, 0), "Nebenachse B");
    EXPECT_EQ(axes.getTitle(a1, 2, -2), "");

    dboReadVal value{};
    // getPosition tells where the column lies in a row. It depends on what was read, so it is
    // asked after initInformation and not written as a constant.
    const int secondary = axes.getPosition(QVX_DBO_ElemAxis::secondary_bit, 0);
    EXPECT_EQ(axes.getVal(2, secondary, QVX_DBO_ElemAxisTable::letter_type, &value, 1), 2);
    // The letter fills the last character of the word behind three blanks. A main axis has no
    // letter and gives 0.
    EXPECT_EQ(value.i, text_word("   C"));
    axes.getVal(0, secondary, QVX_DBO_ElemAxisTable::letter_type, &value, 1);
    EXPECT_EQ(value.i, 0);
    dboReadVal text[2]{};
    // Position 1024 is no result of getPosition: here the type argument alone says that the full
    // identifier is wanted as text.
    EXPECT_EQ(axes.getVal(1, 1024, QVX_DBO_ElemAxisTable::identifier_type, text, 1), 2);
    EXPECT_EQ(text[0].i, text_word("A1.B"));

    ASSERT_TRUE(axes.initInformation(QVX_DBO_ElemAxis::numbers_bit));
    EXPECT_EQ(axes.getAnz(), 5);
    EXPECT_EQ(axes.getType(7), 2);
}

// A damaged secondary-axis word gives the title and the letter that its identifier shows, or none.
TEST_F(Axes, SecondaryNumbersBeyondTheAlphabetGiveTheLetterOfTheirIdentifier) {
    // The letter is the character with code number + 64: 26 gives 90, which is Z, and 200 gives
    // 264, which is U+0108. Above 0x7F the letter word is 0, though the identifier still shows the
    // character. Surrogates, and 0xFFFF - 63, whose sum 0x10000 passes 16 bits, show nothing. A
    // word that is itself packed text, such as R, is shown as that text. INT_MAX read this way has
    // three bytes of 0xFF, each becoming U+FFFD, followed by 0x7F.
    const struct {
        Word secondary;
        const char* identifier;
        const char* title;
        Word letter;
    } cases[] = {{26, "X.Z", "Secondary axis Z", text_word("   Z")},
                 {63, "X.\x7f", "Secondary axis \x7f", text_word("   \x7f")},
                 {200, "X.\u0108", "Secondary axis \u0108", 0},
                 {0xFFFF - 64, "X.\uffff", "Secondary axis \uffff", 0},
                 {0xFFFF - 63, "X", "Secondary axis", 0},
                 {0xD800 - 64, "X", "Secondary axis", 0},
                 {0xDFFF - 64, "X", "Secondary axis", 0},
                 {0xE000 - 64, "X.\ue000", "Secondary axis \ue000", 0},
                 {text_word("R"), "X.R", "Secondary axis R", text_word("   R")},
                 {INT_MAX, "X.\ufffd\ufffd\ufffd\x7f", "Secondary axis \ufffd\ufffd\ufffd\x7f", 0}};
    QdbFixture fixture;
    fixture.record(3, text_word("X"), axis_main(1, "X"));
    for (const auto& c : cases) {
        fixture.record(3, text_word("X"), secondary_axis(c.secondary));
    }
    db = std::make_unique<QVX_DBO_Qdb>(QString(), open(fixture));
    QVX_DBO_ElemAxis& axes = *db->getElemAxis();
    ASSERT_TRUE(axes.initInformation(QVX_DBO_ElemAxis::secondary_bit | 0x4000));
    const int position = axes.getPosition(QVX_DBO_ElemAxis::secondary_bit, 0);
    // Row 0 is the main axis X, so the first case sits in row 1. The loop relies on rows keeping
    // the order of the records, since the numbers do not ascend: 0xFFFF - 64 comes before 0xD800 -
    // 64.
    int r = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secondary);
        // A row already settles which secondary axis is meant, so the second argument stays 0 here
        // and in getTitle.
        EXPECT_EQ(axes.getAxisId(-r, 0), QString::fromUtf8(c.identifier));
        EXPECT_EQ(axes.getTitle(-r, 0, 1), QString::fromUtf8(c.title));
        dboReadVal value{};
        EXPECT_EQ(axes.getVal(r, position, QVX_DBO_ElemAxisTable::letter_type, &value, 1), 2);
        EXPECT_EQ(value.i, c.letter);
        ++r;
    }
}

TEST_F(Axes, LinesAndBeamStationsLieAlongTheirAxes) {
    open_model();
    QVX_DBO_ElemAxis& axes = *db->getElemAxis();
    ASSERT_TRUE(axes.initInformation(QVX_DBO_ElemAxis::secondary_bit));
    std::list<int> lines;
    EXPECT_EQ(axes.getRefSln(a1, 0, &lines), 1);
    EXPECT_THAT(lines, ElementsAre(3));
    EXPECT_EQ(axes.getRefSln(a1, 2, &lines), 1);
    EXPECT_THAT(lines, ElementsAre(4)) << "a secondary axis lists only its own lines";
    // A1.C exists but carries no line, and the answer is -4 instead of a count of 0.
    EXPECT_EQ(axes.getRefSln(a1, 3, &lines), -4);

    QVX_DBO_ElemAxisSln& onAxes = *db->getElemAxisSln();
    float end = 0;
    // getS returns where the line starts on the axis and writes its end through the pointer. A
    // null pointer is accepted by other calls in these tests.
    EXPECT_FLOAT_EQ(onAxes.getS(a1, 0, &end), 10);
    EXPECT_FLOAT_EQ(end, 20);
    EXPECT_EQ(onAxes.getSln(a1, 2), 4);
    int count = 0;
    EXPECT_EQ(onAxes.getInr(a1, 3, &count), -11) << "the last row of a smaller secondary number";
    EXPECT_EQ(count, 1);
    // An unknown axis gives -2, where the known axis with an unmatched secondary number gave -11.
    // Callers can tell the two misses apart.
    EXPECT_EQ(onAxes.getInr(text_word("ZZ"), 0, &count), -2);

    QVX_DBO_ElemAxisBeamX& beams = *db->getElemAxisBeamX();
    ASSERT_TRUE(beams.initInformation(0));
    ASSERT_EQ(beams.getAnz(), 3);
    EXPECT_FLOAT_EQ(beams.getS(0), 10 + 10 * 1e-7F) << "the first section a little beyond the line's start";
    // Row 1 is the station at 2 along the beam, and the line starts at 10, hence 12.
    EXPECT_FLOAT_EQ(beams.getS(-1), 12);
    float x = 0;
    // The way back: station 14 on the axis less the line's start of 10 is 4 along beam 1.
    EXPECT_EQ(beams.getBeam(a1, 0, 14, &x), 1);
    EXPECT_FLOAT_EQ(x, 4);
    // 13 lies between the stations 12 (row 1) and 14 (row 2), so nothing matches.
    EXPECT_EQ(beams.getInr(a1, 0, 13, &count), -11);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(beams.getInr(a1, 2, 13, &count), -2);
    EXPECT_EQ(beams.getAxisId(-1, 0, 0), "A1");
}

// The lowest integer names no row, as a row beyond the last does: it has no negation to count rows by.
TEST_F(Axes, TheLowestIntegerNamesNoRow) {
    open_model();
    QVX_DBO_ElemAxis& axes = *db->getElemAxis();
    ASSERT_TRUE(axes.initInformation(QVX_DBO_ElemAxis::secondary_bit | QVX_DBO_ElemAxis::type_bit |
                                     QVX_DBO_ElemAxis::lines_bit | 0x4000));
    QVX_DBO_ElemAxisBeamX& beams = *db->getElemAxisBeamX();
    ASSERT_TRUE(beams.initInformation(0));
    QVX_DBO_ElemAxisPlacement& placements = *db->getElemAxisPlacement();
    ASSERT_TRUE(placements.initInformation(0));
    // INT_MIN + 1 negates to INT_MAX, a valid integer but far beyond the last row. INT_MIN itself
    // cannot be negated without overflow. Both must get the same answers.
    for (const int element : {INT_MIN, INT_MIN + 1}) {
        SCOPED_TRACE(element);
        // The list starts with an entry so that the check for an empty list proves it was cleared
        // even though the call fails.
        std::list<int> lines{7};
        EXPECT_EQ(axes.getRefSln(element, 0, &lines), -1);
        EXPECT_TRUE(lines.empty());
        EXPECT_EQ(axes.getAxisId(element, 0), "");
        EXPECT_EQ(axes.getTitle(element, 0, 1), "");
        EXPECT_EQ(axes.getType(element), 0);
        EXPECT_EQ(axes.getIds(element), -99999);
        float x = 5;
        EXPECT_EQ(beams.getBeam(element, 0, 14, &x), 0);
        EXPECT_EQ(beams.getAxisId(element, 0, 0), "");
        EXPECT_FLOAT_EQ(beams.getS(element), -99999);
        EXPECT_FLOAT_EQ(placements.getS(element), -99999);
    }
}

TEST_F(Axes, PlacementsAnswerTheirNumbersAndFlags) {
    open_model();
    QVX_DBO_ElemAxisPlacement& placements = *db->getElemAxisPlacement();
    ASSERT_TRUE(placements.initInformation(0));
    EXPECT_EQ(placements.getAnz(), 4) << "a placement for every axis on each secondary axis";
    EXPECT_EQ(placements.getIdp(a1, 0, 2.5F), 11);
    EXPECT_EQ(placements.getType(a1, 0, 2.5F), 0x83);
    // This comes from the record with selector -1, which reaches A1.B as well. The placement at
    // 2.5 is for the main axis only, so asking for it on B finds no row.
    EXPECT_EQ(placements.getIdp(a1, 2, 6), 12);
    EXPECT_EQ(placements.getInr(a1, 0, 3), -1);
    EXPECT_EQ(placements.getInr(a1, 2, 2.5F), -1);
    EXPECT_EQ(placements.getIdp(a1, 0, 3), -99999);
    dboReadVal text[2]{};
    const int r = placements.getInr(a1, 0, 2.5F);
    EXPECT_EQ(placements.getVal(r, 1024, QVX_DBO_ElemAxisTable::flags_type, text, 1), 2);
    // 0x83 is 0x80 + 2 + 1, which reads S, J and H.
    EXPECT_EQ(text[0].i, text_word("SJH"));
}

TEST_F(Axes, EachPlacementFlagHasItsOwnLetter) {
    // Letters follow the bits from the lowest up: 0x8F is 1 + 2 + 4 + 8 + 0x80 and gives SJAEH.
    // The bits between 8 and 0x80 are not covered.
    const struct {
        Word flags;
        const char* letters;
    } cases[] = {{1, "S"}, {2, "J"}, {4, "A"}, {8, "E"}, {0x80, "H"}, {0x8F, "SJAEH"}, {0x0C, "AE"}};
    QdbFixture fixture = axis_model();
    // Stations from 30 up stay clear of the model's own at 2.5 and 6. Each case has a station of
    // its own, by which the second loop finds its row again, so both loops must count from the
    // same start.
    float station = 30;
    for (const auto& c : cases) {
        fixture.record(3, a1, placement(0, c.flags, 20, station++));
    }
    db = std::make_unique<QVX_DBO_Qdb>(QString(), open(fixture));
    QVX_DBO_ElemAxisPlacement& placements = *db->getElemAxisPlacement();
    ASSERT_TRUE(placements.initInformation(0));
    station = 30;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letters);
        std::vector<dboReadVal> text(2);
        const int r = placements.getInr(a1, 0, station++);
        EXPECT_EQ(placements.getVal(r, 1024, QVX_DBO_ElemAxisTable::flags_type, text.data(), 1), 2);
        // SJAEH has five letters, one more than a text word holds, so the cells are joined before
        // comparing.
        EXPECT_EQ(cell_text(text), c.letters);
    }
}

TEST_F(Axes, TheCataloguedElementItemsReadTheAxisTables) {
    open_model();
    QVX_DBO_Qdb::scanRecordKinds(*db->getUpPt(), db->getIndex(), {});
    QVX_DBO_ItemList list(db.get());
    const auto word = [&](const char* name, int row) {
        const std::vector<dboReadVal> cells = catalogued_element_value(list, name, row);
        // An item that delivers no cells turns into a zero value. None of the values expected
        // below is zero, so a missing item still fails its check.
        return cells.empty() ? dboReadVal{} : cells.front();
    };
    EXPECT_EQ(word("axis._eId", 1).i, text_word("A1.B"));
    EXPECT_EQ(word("axis._eSec", 2).i, text_word("   C"));
    EXPECT_EQ(word("axis._eIds", 2).i, 3);
    const int line = db->getElemAxisSln()->getInr(a1, 0, nullptr);
    ASSERT_GE(line, 0);
    EXPECT_EQ(word("axis__s._eSln", line).i, 3);
    EXPECT_FLOAT_EQ(word("axis__s._eSmin", line).f, 10);
    const int station = 1;
    EXPECT_EQ(word("axis__bx._eBeam", station).i, 1);
    // This item gives the distance along the beam, 2, and not the station on the axis, which is
    // 12.
    EXPECT_FLOAT_EQ(word("axis__bx._eX", station).f, 2);
    // The placements are read first because getInr looks the row up among those already read.
    ASSERT_TRUE(db->getElemAxisPlacement()->initInformation(0));
    const int placement = db->getElemAxisPlacement()->getInr(a1, 0, 2.5F);
    EXPECT_EQ(word("axis__p._eIdp", placement).i, 11);
    EXPECT_FLOAT_EQ(word("axis__p._eS", placement).f, 2.5F);
    EXPECT_EQ(word("axis__p._eTypeLit", placement).i, text_word("SJH"));
}

TEST_F(Axes, RewrittenLinesShowOnTheAxesAfterUpdate) {
    open_model();
    QVX_DBO_ElemAxisSln& onAxes = *db->getElemAxisSln();
    ASSERT_TRUE(onAxes.initInformation(0));
    database(db->getIndex()).replace({31, 3}, std::vector<Record>{Record(39, 0), line_on(a1, 0, 30, 40)});
    db->update();
    // The rows have to be asked for again after update() before the new start of 30 can be
    // expected.
    ASSERT_TRUE(onAxes.initInformation(0));
    EXPECT_FLOAT_EQ(onAxes.getS(a1, 0, nullptr), 30);
}

TEST_F(Axes, DamagedPlacementsAndLinesGiveSoundAnswers) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    QdbFixture fixture = axis_model();
    // Only the first words matter here: the selector -2 addresses B and C, and word 16 holds
    // station 8. The number stays 0, which is the value getIdp finds for C below.
    Record overlong(600, 0);
    overlong[0] = geo_records::axis_kind::placement;
    overlong[1] = -2;
    overlong[16] = real_word(8);
    fixture.record(3, a1, Record{geo_records::axis_kind::placement, 0}).record(3, a1, overlong);
    fixture.record(31, 5, Record(39, 0)).record(31, 5, line_on(a1, 0, nan, nan));
    db = std::make_unique<QVX_DBO_Qdb>(QString(), open(fixture));

    QVX_DBO_ElemAxisPlacement& placements = *db->getElemAxisPlacement();
    ASSERT_TRUE(placements.initInformation(0));
    // Four rows come from the model, one from the two-word record and two from the overlong one.
    EXPECT_EQ(placements.getAnz(), 7) << "a short record for the main axis, an overlong one for B and C";
    EXPECT_EQ(placements.getIdp(a1, 3, 8), 0);
    EXPECT_EQ(placements.getInr(a1, 0, nan), -2) << "no station matches; the rows of B and C come last";

    QVX_DBO_ElemAxisSln& onAxes = *db->getElemAxisSln();
    ASSERT_TRUE(onAxes.initInformation(0));
    int count = 0;
    const int r = onAxes.getInr(a1, 0, &count);
    ASSERT_GE(r, 0);
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(std::isnan(onAxes.getS(-(r + 1), 0, nullptr)));
    QVX_DBO_ElemAxisBeamX& beams = *db->getElemAxisBeamX();
    ASSERT_TRUE(beams.initInformation(0));
    EXPECT_EQ(beams.getAnz(), 3) << "line 5 has no beams";
    EXPECT_EQ(beams.getInr(a1, 0, nan, &count), -1);
}

TEST_F(Axes, BeamStationsFollowARewrittenLineAfterUpdate) {
    open_model();
    QVX_DBO_ElemAxisBeamX& beams = *db->getElemAxisBeamX();
    ASSERT_TRUE(beams.initInformation(0));
    ASSERT_FLOAT_EQ(beams.getS(-1), 12);
    // The element list is given again because the new records take the place of the old ones. A
    // line without such a list has no beam stations.
    const Record elements{geo_records::line_record::element_list, 100, 0, 1};
    database(db->getIndex()).replace({31, 3}, std::vector<Record>{Record(39, 0), line_on(a1, 0, 30, 40), elements});
    EXPECT_FLOAT_EQ(beams.getS(-1), 12) << "until the update";
    db->update();
    ASSERT_TRUE(beams.initInformation(0));
    // The new start of 30 plus 2 along the beam.
    EXPECT_FLOAT_EQ(beams.getS(-1), 32);
}

}  // namespace
}  // namespace qvx::dbo::test
