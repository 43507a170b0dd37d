/*
 * Checks the tables of structural lines, points, areas, volumes and secondary groups, the beam
 * stations along lines and, in one case, the axes. Small builders pack records word by word, a
 * fixture collects them under keys such as 31 for lines and 30 for points, and open_model() opens
 * the result in db, from which the tests fetch their tables. A table is asked for its columns with
 * initInformation() before its values are checked, and the tests ask again after update().
 * Accessors such as getIbc() and getS() take a key, or a row as its negative, so -3 means row 3.
 */
#include <gmock/gmock.h>
#include <qvx/dbo/elem_axis.h>
#include <qvx/dbo/elem_beam.h>
#include <qvx/dbo/elem_sln.h>
#include <qvx/dbo/elem_structural.h>
#include <qvx/geo/storage/record_layouts.h>

#include <bit>
#include <limits>
#include <list>

#include "dbo_test_support.h"
#include "elements/elem_data.h"
#include "mesh_test_support.h"
#include "section_test_support.h"

namespace qvx::dbo::test {
namespace {

namespace geo_records = geo::records;
using results::testkit::words_of;
using ::testing::ElementsAre;

// Fields other than code and title stay zero. The title field holds 68 characters, which the long
// title in line_model() fills to the last byte.
Record line_head(int code, const std::string& title) {
    geo_records::LineHead head{};
    head.code = code;
    q::pack_text(title, sizeof head.title, head.title);
    return geo_records::record_of(head);
}

Record line_reference(Word negatedTarget, Word letter, float start, float end) {
    return geo_records::record_of(geo_records::LineReference{negatedTarget, letter, start, end});
}

// A negative entry closes a range begun by an entry before it, so 5, -8 names 5, 6, 7 and 8. A
// keyHigh of 100 goes with beams, and flags of 1 means that they run against the line.
Record element_list(Word keyHigh, Word flags, std::initializer_list<Word> entries) {
    Record record = {geo_records::line_record::element_list, keyHigh, flags};
    record.insert(record.end(), entries);
    return record;
}

class StructuralModel : public DboTest {
  protected:
    // A second call replaces db, so tables have to be fetched again from the new one.
    void open_model(const QdbFixture& fixture) { db = std::make_unique<QVX_DBO_Qdb>(QString(), open(fixture)); }
    std::unique_ptr<QVX_DBO_Qdb> db;
};

/// Lines 1, 2, 3 and 7: line 1 carries beams 5 to 8 against its direction, line 2 refers to reference line
/// 7 (as 1000007), line 3 lies on axis A1's secondary axis B; 31/0 makes 7 and 2 one reference line.
QdbFixture line_model() {
    const std::string full_title(68, 'T');
    QdbFixture fixture;
    fixture.record(31, 1, line_head(11, full_title)).record(31, 1, element_list(100, 1, {5, -8}));
    fixture.record(31, 2, line_head(12, "Second")).record(31, 2, line_reference(-1000007, 0, 1.5F, 2.5F));
    fixture.record(31, 3, line_head(13, "On axis")).record(31, 3, line_reference(-text_word("A1"), 2, 0.5F, 3));
    // In the 31/0 record the first word names the reference line and the others are its members,
    // in the order in which getRefSln() lists them.
    fixture.record(31, 7, line_head(17, "Seven")).record(31, 0, Record{7, 7, 2});
    return fixture;
}

TEST_F(StructuralModel, LinesReadTheirCodesTitlesPlacementsAndElements) {
    open_model(line_model());
    QVX_DBO_ElemSln& lines = *db->getElemSln();
    std::list<int> list;
    EXPECT_EQ(lines.getRefSln(0, list), -4) << "nothing read yet";
    ASSERT_TRUE(lines.initInformation(0));
    EXPECT_EQ(lines.getAnz(), 4);
    EXPECT_EQ(lines.getIbc(1), 0) << "the code is not read yet";
    // The call with 0 has read the rows but not the codes. Further bits are added to the table by
    // later calls.
    ASSERT_TRUE(lines.initInformation(QVX_DBO_ElemSln::code_bit | 0x4000));
    EXPECT_EQ(lines.getIbc(1), 11);
    EXPECT_EQ(lines.getIbc(-3), 17);
    EXPECT_EQ(lines.getTitle(1, 1), QString(68, 'T')) << "the whole 17-word title of the line head";
    EXPECT_EQ(lines.getTitle(2, 1), "Second");

    // The return value is the number of beams, and the flag of 1 in the element list makes the
    // listed numbers negative.
    EXPECT_EQ(lines.getRefElem(1, 100, list), 4);
    EXPECT_THAT(list, ElementsAre(-5, -6, -7, -8));
    EXPECT_EQ(lines.getRefElem(1, 150, list), 0);
    EXPECT_EQ(lines.getRefElem(2, 100, list), 0);

    int axis1 = -1, axis2 = -1;
    float start = -1, end = -1;
    // The offset of 1000000 is taken off, so the target -1000007 becomes 7. The axis is set to 0
    // because the target is a line.
    EXPECT_EQ(lines.getReferences(2, &axis1, &axis2, &start, &end), 7);
    EXPECT_EQ(axis1, 0);
    EXPECT_FLOAT_EQ(start, 1.5F);
    EXPECT_FLOAT_EQ(end, 2.5F);
    EXPECT_EQ(lines.getReferences(3, &axis1, &axis2, &start, &end), 3) << "an axis line is its own reference";
    EXPECT_EQ(axis1, text_word("A1"));
    EXPECT_EQ(axis2, 2);
    EXPECT_EQ(lines.getAxisId(3), "A1.B");
    EXPECT_EQ(lines.getAxisId(1), "");
    // For an unknown line the axis output is reset, here from A1 to 0, and outputs that are not
    // wanted may be null.
    EXPECT_EQ(lines.getReferences(99, &axis1, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(axis1, 0);

    dboReadVal value[2]{};
    EXPECT_EQ(lines.getVal(2, 1024, QVX_DBO_ElemSln::axis_text_type, value, 1), 2);
    EXPECT_EQ(value[0].i, text_word("A1.B"));
    EXPECT_EQ(lines.getVal(0, 0, QVX_DBO_ElemSln::axis_text_type, value, 1), 256);
}

TEST_F(StructuralModel, ReferenceLinesGroupTheirLines) {
    open_model(line_model());
    QVX_DBO_ElemSln& lines = *db->getElemSln();
    ASSERT_TRUE(lines.initInformation(0));
    std::list<int> members;
    EXPECT_EQ(lines.getRefSln(7, members), 7);
    EXPECT_THAT(members, ElementsAre(7, 2));
    EXPECT_EQ(lines.getRefSln(1, members), 1) << "a line on no reference line is one of its own";
    EXPECT_THAT(members, ElementsAre(1));
    // Arguments of 0 or below count through the reference lines, which are 1, 3 and 7 here: 0
    // gives 1, -2 gives 7 and -3 is past the end.
    EXPECT_EQ(lines.getRefSln(0, members), 1);
    EXPECT_EQ(lines.getRefSln(-2, members), 7);
    EXPECT_EQ(lines.getRefSln(-3, members), -1);
    // The lowest integer has no positive counterpart, so negating it to get a position would
    // overflow. It is written as a difference because the literal 2147483648 does not fit a 32-bit
    // int.
    EXPECT_EQ(lines.getRefSln(-2147483647 - 1, members), -1);
    EXPECT_EQ(lines.getRefSln(5, members), -2);
    EXPECT_TRUE(members.empty());
}

TEST_F(StructuralModel, DamagedElementListsStayBounded) {
    QdbFixture fixture;
    fixture.record(31, 1, line_head(1, "L")).record(31, 1, element_list(100, 0, {3, -2147483647 - 1, -5, 9}));
    fixture.record(31, 2, line_head(1, "L")).record(31, 2, line_reference(-2147483647 - 1, 0, 0, 0));
    open_model(fixture);
    QVX_DBO_ElemSln& lines = *db->getElemSln();
    ASSERT_TRUE(lines.initInformation(0));
    std::list<int> list;
    EXPECT_EQ(lines.getRefElem(1, 100, list), 4);
    EXPECT_THAT(list, ElementsAre(3, 4, 5, 9));
    EXPECT_EQ(lines.getReferences(2, nullptr, nullptr, nullptr, nullptr), 2);
}

/// Beams 1 and 2 of three stations at x = 0, 2, 4 each, on no line yet.
QdbFixture two_beams() {
    records::GroupRecord group{};
    group.last_element = 999;
    QdbFixture fixture;
    fixture.system(system_of(0, 3)).group(group);
    for (int n = 1; n <= 3; ++n) {
        fixture.node(n, {2.0 * (n - 1), 0, 0});
    }
    add_rectangle(fixture, 1);
    for (int beam = 1; beam <= 2; ++beam) {
        records::BeamRecord record{};
        record.number = beam;
        record.node0 = beam;
        record.node1 = beam + 1;
        record.length = 4;
        fixture.beam(record);
        // A station carries no beam number here, so its place behind the beam record is what
        // assigns it. The distances expected along the lines come from these x of 0, 2 and 4, not
        // from the node spacing of 2.
        for (const float x : {0.0F, 2.0F, 4.0F}) {
            records::BeamStationRecord station{};
            station.section = 1;
            station.x = x;
            fixture.beam_station(station);
        }
    }
    return fixture;
}

/// The two beams on line 5, beam 2 against it.
QdbFixture beams_on_a_line() {
    QdbFixture fixture = two_beams();
    fixture.record(31, 5, line_head(0, "Girder")).record(31, 5, element_list(100, 0, {1}));
    // The flag of 1 turns beam 2 round: it starts at the joint with its x = 4 and ends the line
    // with x = 0.
    fixture.record(31, 5, element_list(100, 1, {2}));
    return fixture;
}

TEST_F(StructuralModel, BeamStationsRunAlongTheReferenceLine) {
    open_model(beams_on_a_line());
    auto* stations = db->getElemSlnBeamX();
    ASSERT_TRUE(stations->initInformation(0));
    ASSERT_EQ(stations->getAnz(), 6);
    // The first station of beam 2 lies a ten-millionth of 4 behind the joint, which as a float is
    // the next value above 4. The two stations at the joint thus differ in S and stay in rising
    // order.
    const float joint = 4 + 4 * 0.0000001F;
    const std::vector<float> expected = {0, 2, 4, joint, 6, 8};
    const std::vector<float> in_beam = {0, 2, 4, 4, 2, 0};
    for (int r = 0; r < 6; ++r) {
        EXPECT_FLOAT_EQ(stations->getS(-r), expected[static_cast<std::size_t>(r)]) << r;
        EXPECT_FLOAT_EQ(stations->getSubS(-r), expected[static_cast<std::size_t>(r)]) << r;
        EXPECT_EQ(stations->getNr(-r), 5);
    }
    float x = 0;
    EXPECT_EQ(stations->getBeam(-4, 0, &x), 2);
    EXPECT_FLOAT_EQ(x, in_beam[4]);
    // S = 6 is 2 beyond the joint at 4. Beam 2 counts down from 4 along the line, so its own x
    // there is 4 - 2 = 2.
    EXPECT_EQ(stations->getBeam(5, 6, &x), 2);
    EXPECT_FLOAT_EQ(x, 2);
    EXPECT_EQ(stations->getBeam(5, 1, &x), 0) << "between stations";
    EXPECT_FLOAT_EQ(x, -99999);
    int count = 0;
    EXPECT_EQ(stations->getInr(5, 3.0F, &count), -11);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(stations->getInr(6, 3.0F, &count), -2);
    EXPECT_EQ(stations->getInrOfSubSln(5, &count), 0);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(stations->getInrOfSubSln(4, &count), -2);
    EXPECT_EQ(stations->getInrOfSubSln(-1, &count), -1);
}

// A damaged list whose range runs one past the highest integer names beam 2^31 there, which is no beam: the
// line keeps the stations of the beams it does name.
TEST_F(StructuralModel, ABeamNumberBeyondTheIntegersOnALineNamesNoBeam) {
    QdbFixture fixture = two_beams();
    // The range begins at 2147483647, and its end, the negated lowest integer, is 2147483648,
    // which a 32-bit int cannot hold. A loop counting through it in int would overflow.
    fixture.record(31, 5, line_head(0, "Girder"))
        .record(31, 5, element_list(100, 0, {1, std::numeric_limits<Word>::max(), std::numeric_limits<Word>::min()}));
    open_model(fixture);
    auto* stations = db->getElemSlnBeamX();
    ASSERT_TRUE(stations->initInformation(0));
    ASSERT_EQ(stations->getAnz(), 3);
    for (int r = 0; r < 3; ++r) {
        EXPECT_FLOAT_EQ(stations->getS(-r), 2.0F * static_cast<float>(r)) << r;
    }
}

TEST_F(StructuralModel, LineStationsStartAgainOnEachLineOfAReferenceLine) {
    QdbFixture fixture = two_beams();
    // Both lines refer to reference line 9, which 31/0 makes of them.
    for (const int line : {5, 6}) {
        fixture.record(31, line, line_head(0, "Part")).record(31, line, line_reference(-1000009, 0, 0, 0));
    }
    fixture.record(31, 5, element_list(100, 0, {1})).record(31, 6, element_list(100, 1, {2}));
    fixture.record(31, 0, Record{0, 5}).record(31, 0, Record{9, 5, 6});
    open_model(fixture);
    auto* stations = db->getElemSlnBeamX();
    ASSERT_TRUE(stations->initInformation(0));
    ASSERT_EQ(stations->getAnz(), 6);
    const std::vector<float> along_line = {0, 2, 4, 0, 2, 4};
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(stations->getNr(-r), 9) << r;
        EXPECT_FLOAT_EQ(stations->getSubS(-r), along_line[static_cast<std::size_t>(r)]) << r;
    }
    EXPECT_FLOAT_EQ(stations->getS(-3), 4 + 4 * 0.0000001F) << "S runs on over the joint of the lines";
    EXPECT_FLOAT_EQ(stations->getS(-5), 8);
    std::list<int> members;
    EXPECT_EQ(db->getElemSln()->getRefSln(0, members), 9) << "a reference line of number 0 is damaged and passed over";
    int count = 0;
    EXPECT_EQ(stations->getInrOfSubSln(6, &count), 3);
    EXPECT_EQ(count, 3);
    float x = 0;
    EXPECT_EQ(stations->getBeam(9, 8, &x), 2);
    EXPECT_FLOAT_EQ(x, 0) << "the reversed beam ends at its start";
}

// Word 0 stays 0, as a main record needs. The 68 title bytes fill words 19 to 35, so the record
// must have at least 36 words.
Record point_short(float x, float y, float z, int code, const std::string& title) {
    Record record(geo_records::point_short_words, 0);
    record[1] = code;
    record[2] = real_word(x);
    record[3] = real_word(y);
    record[4] = real_word(z);
    q::pack_text(title, 68, std::span<Word>(record).subspan(19));
    return record;
}

/// The long form the geometry writes: the axis key at word 1, the position at words 10 to 12, the code at 7.
Record point_long(float x, float y, float z, int code, const std::string& title) {
    Record record(geo_records::point_long_words, 0);
    record[1] = 3;
    record[7] = code;
    record[10] = real_word(x);
    record[11] = real_word(y);
    record[12] = real_word(z);
    // The title fills words 29 to 45 here, ten words further on than in the short form.
    q::pack_text(title, 68, std::span<Word>(record).subspan(29));
    return record;
}

TEST_F(StructuralModel, PointsReadBothRecordForms) {
    QdbFixture fixture;
    // The record that starts with 5 is not the main record of point 1. It comes first, so reading
    // has to go on past it to find the position and the code.
    fixture.record(30, 1, Record{5, 0, 0}).record(30, 1, point_short(1, 2, 3, 21, std::string(68, 'S')));
    fixture.record(30, 2, point_long(4, 5, 6, 22, std::string(68, 'L')));
    // Point 3 has no record with a 0 in front. It keeps its row all the same, with the code 0.
    fixture.record(30, 3, Record{7, 1});
    open_model(fixture);
    QVX_DBO_ElemSpt& points = *db->getElemSpt();
    ASSERT_TRUE(points.initInformation(0x4000 | 0x800));
    EXPECT_EQ(points.getIbc(1), 0);
    // The code is added to a table that already holds positions and titles, and both must still be
    // there afterwards.
    ASSERT_TRUE(points.initInformation(QVX_DBO_ElemKeyed::code_bit));
    EXPECT_EQ(points.getAnz(), 3) << "a key without a main record keeps its number";
    const auto coordinate = [&](int row, int k) {
        return std::bit_cast<float>(points.data()->row(row)[std::size_t(points.getPosition(0x800, k))]);
    };
    EXPECT_FLOAT_EQ(coordinate(0, 0), 1);
    EXPECT_FLOAT_EQ(coordinate(0, 2), 3);
    EXPECT_FLOAT_EQ(coordinate(1, 0), 4);
    EXPECT_FLOAT_EQ(coordinate(1, 2), 6);
    EXPECT_EQ(points.getIbc(1), 21);
    EXPECT_EQ(points.getIbc(2), 22);
    EXPECT_EQ(points.getIbc(3), 0);
    EXPECT_EQ(points.getTitle(1, 1), QString(68, 'S')) << "the whole title of the short form";
    EXPECT_EQ(points.getTitle(2, 1), QString(68, 'L'));
    EXPECT_EQ(points.getNr(-2), 3);
}

TEST_F(StructuralModel, AreasVolumesAndSecondaryGroupsTakeTheirWords) {
    records::AreaHeadRecord area{};
    area.code = 31;
    q::pack_text("Slab", sizeof area.title, area.title);
    Record short_area = words_of(area);
    short_area.resize(15);
    records::VolumeHeadRecord volume{};
    volume.code = 41;
    q::pack_text("Block", sizeof volume.title, volume.title);
    records::SecondaryGroupHeadRecord group{};
    group.type = 5;
    group.bits = 0x30;
    q::pack_text("Walls", sizeof group.title, group.title);
    QdbFixture fixture;
    fixture.structural_record(32, 1, area).record(32, 2, short_area);
    fixture.structural_record(33, 4, volume).structural_record(37, 1000005, group);
    open_model(fixture);

    QVX_DBO_ElemSar& areas = *db->getElemSar();
    ASSERT_TRUE(areas.initInformation(QVX_DBO_ElemKeyed::code_bit | 0x4000));
    EXPECT_EQ(areas.getIbc(1), 31);
    EXPECT_EQ(areas.getTitle(1, 1), "Slab");
    EXPECT_EQ(areas.getTitle(2, 1), "") << "a 60-byte record ends before the title";
    QVX_DBO_ElemSvo& volumes = *db->getElemSvo();
    ASSERT_TRUE(volumes.initInformation(QVX_DBO_ElemKeyed::code_bit | 0x4000));
    EXPECT_EQ(volumes.getIbc(4), 41);
    EXPECT_EQ(volumes.getTitle(4, 1), "Block");
    QVX_DBO_ElemSgrp& groups = *db->getElemSgrp();
    ASSERT_TRUE(groups.initInformation(QVX_DBO_ElemKeyed::code_bit | 0x4000));
    EXPECT_EQ(groups.getTyp(1000005), 5);
    EXPECT_EQ(groups.getBit(1000005), 0x30);
    EXPECT_EQ(groups.getTitle(1000005, 1), "Walls");

    strcDBO_Qdb_Get request;
    request.kwl = 1000005;
    int count = 0;
    float x = 0;
    // A secondary group stands for itself in a result request: its key comes back unchanged, and
    // its row 0 is returned with a count of 1 and an x of -0.0001.
    EXPECT_EQ(groups.getErgEnr(request), 1000005);
    EXPECT_EQ(groups.getErgInr(request, count, x), 0);
    EXPECT_EQ(count, 1);
    EXPECT_FLOAT_EQ(x, -0.0001F);
}

TEST_F(StructuralModel, ChangedKeysShowAfterUpdate) {
    QdbFixture fixture;
    fixture.record(31, 1, line_head(1, "Old"));
    fixture.record(32, 1, words_of(records::AreaHeadRecord{}));
    open_model(fixture);
    QVX_DBO_ElemSln& lines = *db->getElemSln();
    QVX_DBO_ElemSar& areas = *db->getElemSar();
    ASSERT_TRUE(lines.initInformation(QVX_DBO_ElemSln::code_bit));
    ASSERT_TRUE(areas.initInformation(QVX_DBO_ElemKeyed::code_bit));
    q::Database& file = database(db->getIndex());
    file.replace({31, 1}, std::vector<Record>{line_head(2, "New")});
    records::AreaHeadRecord area{};
    area.code = 9;
    file.replace({32, 1}, std::vector<Record>{words_of(area)});
    file.append({31, 4}, line_head(4, "Added"));
    ASSERT_TRUE(lines.initInformation(QVX_DBO_ElemSln::code_bit));
    EXPECT_EQ(lines.getIbc(1), 1) << "the old value until update()";
    db->update();
    ASSERT_TRUE(lines.initInformation(QVX_DBO_ElemSln::code_bit));
    ASSERT_TRUE(areas.initInformation(QVX_DBO_ElemKeyed::code_bit));
    EXPECT_EQ(lines.getIbc(1), 2);
    EXPECT_EQ(lines.getIbc(4), 4);
    EXPECT_EQ(areas.getIbc(1), 9);
}

TEST_F(StructuralModel, SecondaryGroupsWatchTheirKeysFromAMillionOn) {
    records::SecondaryGroupHeadRecord group{};
    group.type = 1;
    QdbFixture fixture;
    fixture.structural_record(37, 5, group).structural_record(37, 1000005, group);
    open_model(fixture);
    QVX_DBO_ElemSgrp& groups = *db->getElemSgrp();
    ASSERT_TRUE(groups.initInformation(QVX_DBO_ElemKeyed::code_bit));
    EXPECT_EQ(groups.getAnz(), 2);
    q::Database& file = database(db->getIndex());
    group.type = 2;
    // The table keeps the old type after this change and update(). The later change of key 1000005
    // has the whole table read again, which also brings in the type 2 written here for key 5.
    file.replace({37, 5}, std::vector<Record>{words_of(group)});
    db->update();
    ASSERT_TRUE(groups.initInformation(QVX_DBO_ElemKeyed::code_bit));
    EXPECT_EQ(groups.getTyp(5), 1) << "a key below a million is not watched";
    file.replace({37, 1000005}, std::vector<Record>{words_of(group)});
    db->update();
    ASSERT_TRUE(groups.initInformation(QVX_DBO_ElemKeyed::code_bit));
    EXPECT_EQ(groups.getTyp(1000005), 2);
    EXPECT_EQ(groups.getTyp(5), 2) << "the table is read afresh";
}

TEST_F(StructuralModel, DamagedRecordsGiveSoundAnswers) {
    // Kept as an integer word, because a NaN compared as a float is unequal even to itself and the
    // check of the code below could not succeed.
    const Word nan_word = std::bit_cast<Word>(std::numeric_limits<float>::quiet_NaN());
    Record overlong_line(300, 12);
    overlong_line[0] = 0;
    Record nan_point(100, nan_word);
    nan_point[0] = 0;
    QdbFixture fixture;
    fixture.record(31, 1, Record{0}).record(31, 2, overlong_line).record(31, 3, Record{-5});
    fixture.record(30, 1, Record{0, 5}).record(30, 2, nan_point).record(32, 1, Record{0, 1, 2});
    fixture.record(33, 1, Record(200, 7)).record(37, 1000001, Record{0});
    // Both records of axis AX end after their first word. They still make two rows, and what would
    // lie behind that word reads as 0 or as an empty text.
    fixture.record(3, text_word("AX"), Record{0}).record(3, text_word("AX"), Record{104});
    open_model(fixture);

    QVX_DBO_ElemSln& lines = *db->getElemSln();
    ASSERT_TRUE(lines.initInformation(QVX_DBO_ElemSln::code_bit | 0x4000));
    EXPECT_EQ(lines.getIbc(1), 0);
    EXPECT_EQ(lines.getIbc(2), 12);
    EXPECT_EQ(lines.getTitle(1, 1), "");
    EXPECT_EQ(lines.getReferences(3, nullptr, nullptr, nullptr, nullptr), 5);
    QVX_DBO_ElemSpt& points = *db->getElemSpt();
    ASSERT_TRUE(points.initInformation(QVX_DBO_ElemKeyed::code_bit | 0x800 | 0x4000));
    EXPECT_EQ(points.getIbc(1), 5);
    EXPECT_EQ(points.getIbc(2), nan_word);
    EXPECT_EQ(points.getTitle(1, 1), "");
    ASSERT_TRUE(db->getElemSar()->initInformation(QVX_DBO_ElemKeyed::code_bit | 0x4000));
    EXPECT_EQ(db->getElemSar()->getIbc(1), 0);
    ASSERT_TRUE(db->getElemSvo()->initInformation(QVX_DBO_ElemKeyed::code_bit | 0x4000));
    EXPECT_EQ(db->getElemSvo()->getIbc(1), 0) << "word 0 of 7 is no main record";
    ASSERT_TRUE(db->getElemSgrp()->initInformation(QVX_DBO_ElemKeyed::code_bit | 0x4000));
    EXPECT_EQ(db->getElemSgrp()->getTyp(1000001), 0);
    QVX_DBO_ElemAxis& axes = *db->getElemAxis();
    ASSERT_TRUE(axes.initInformation(QVX_DBO_ElemAxis::secondary_bit | QVX_DBO_ElemAxis::type_bit | 0x4000));
    EXPECT_EQ(axes.getAnz(), 2);
    EXPECT_EQ(axes.getIds(-1), 0);
    EXPECT_EQ(axes.getTitle(text_word("AX"), 0, 1), "");
}

TEST_F(StructuralModel, BitsAskedOneAtATimeGiveTheTableOfAllAtOnce) {
    QdbFixture fixture = line_model();
    fixture.record(30, 1, point_short(1, 2, 3, 21, "Short")).record(30, 2, point_long(4, 5, 6, 22, "Long"));
    const struct {
        int kwlId;
        std::vector<int> bits;
    } families[] = {{-10000002, {0x4000, 0x8000, 0x10000, 0x100000}}, {-10000001, {0x800, 0x4000, 0x100000}}};
    for (const auto& family : families) {
        SCOPED_TRACE(family.kwlId);
        // A newly opened database for each family, so that no column has been read before the
        // steps below.
        open_model(fixture);
        QVX_DBO_Elem& stepwise = *db->getElem(family.kwlId);
        int every = 0;
        for (const int bit : family.bits) {
            ASSERT_TRUE(stepwise.initInformation(bit));
            every |= bit;
        }
        // A second database object on the same index has tables of its own, which keeps the
        // request for all bits at once independent of the stepwise one.
        QVX_DBO_Qdb other(QString(), db->getIndex());
        QVX_DBO_Elem& whole = *other.getElem(family.kwlId);
        ASSERT_TRUE(whole.initInformation(every));
        EXPECT_EQ(stepwise.getIsRead(), whole.getIsRead());
        for (int r = 0; r < whole.getAnz(); ++r) {
            for (const int bit : family.bits) {
                // The position is looked up in both tables, so the comparison holds even where the
                // order of reading has placed a column differently.
                const int at = whole.getPosition(bit, 0);
                const int step = stepwise.getPosition(bit, 0);
                if (bit != 0x10000) {
                    EXPECT_EQ(stepwise.data()->row(r)[std::size_t(step)], whole.data()->row(r)[std::size_t(at)]) << bit;
                }
            }
        }
    }
}

}  // namespace
}  // namespace qvx::dbo::test
