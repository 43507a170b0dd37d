/*
 * Checks how beam section layouts turn into two linked tables, one with a row per beam and one
 * with a row per position along it. Each test writes head and position records into a fixture,
 * opens it through handle and calls initInformation with the column bits it wants before it reads
 * values. The groups switch of the model decides whether a beam's group comes from a group record
 * or from its number.
 */
#include <gmock/gmock.h>
#include <qvx/dbo/elem_bsct.h>
#include <qvx/dbo/elem_grup.h>

#include "elements/elem_data.h"
#include "section_test_support.h"

namespace qvx::dbo::test {
namespace {

using Bsct = QVX_DBO_ElemBsct;

records::BeamSectionHeadRecord head(int beam) {
    records::BeamSectionHeadRecord h{};
    h.beam = beam;
    h.value = 5;
    return h;
}

/// A position turned by `degrees` about the beam axis.
records::BeamSectionPositionRecord position(float x, int section, float degrees = 0) {
    records::BeamSectionPositionRecord p{};
    p.section = section;
    p.x = x;
    const float c = std::cos(degrees * 3.14159265F / 180);
    const float s = std::sin(degrees * 3.14159265F / 180);
    const float local[9] = {1, 0, 0, 0, c, s, 0, -s, c};
    std::copy(std::begin(local), std::end(local), p.local);
    p.words_17_to_22[5] = 22;
    return p;
}

// The group record leaves its first element at 0 and ends at 9999999, so group 4 spans the beam
// numbers used here.
QdbFixture layout_model(bool groups) {
    QdbFixture fixture;
    fixture.system(system_of(0, 0));
    if (groups) {
        records::GroupRecord group{};
        group.group = 4;
        group.last_element = 9999999;
        fixture.group(group);
    }
    add_rectangle(fixture, 1);
    return fixture;
}

// No position gets a beam number, so only the order of the records ties it to its beam: a head has
// to come directly before its own positions.
void add_layout(QdbFixture& fixture, int beam) {
    fixture.record(records::key_high::beam_sections, 0, results::testkit::words_of(head(beam)))
        .record(records::key_high::beam_sections, 0, results::testkit::words_of(position(0, 1)))
        .record(records::key_high::beam_sections, 0, results::testkit::words_of(position(2.5F, 2, 90)))
        .record(records::key_high::beam_sections, 0, results::testkit::words_of(position(5, 2)));
}

class BeamSections : public MeshTest {};

TEST_F(BeamSections, AHeadAndItsPositionsFillBothTables) {
    QdbFixture fixture = layout_model(true);
    // The higher number is written first, so finding beam 4 at rows 0 to 2 below shows that the
    // rows are sorted by beam number.
    add_layout(fixture, 12345);
    add_layout(fixture, 4);
    QVX_DBO_Qdb& qdb = handle(fixture);
    QVX_DBO_ElemBsct& beams = *qdb.getElemBsct();
    QVX_DBO_ElemBsctX& positions = *qdb.getElemBsctX();
    ASSERT_TRUE(positions.initInformation(0x80 | 0x1000000));
    EXPECT_EQ(beams.getAnz(), 2);
    EXPECT_EQ(positions.getAnz(), 6);
    dboReadVal value[2]{};
    beams.getVal(0, beams.getPosition(Bsct::positions_bit, 0) + 1024, 0, value, 0);
    EXPECT_EQ(value[0].i, 3) << "beam 4 has three positions";
    EXPECT_EQ(reinterpret_cast<int*>(value)[1], 0) << "from row 0";
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(positions.getInr(4, index, nullptr), index);
    }
    EXPECT_FLOAT_EQ(positions.getX(4), 2.5F);
    // 1.0 lies between section 1 at 0 and section 2 at 2.5, which is answered as -(1 + 2 * 10000)
    // = -20001. Past the last position, at 7.0, the last section holds.
    EXPECT_EQ(positions.getSectionNo(4, 1.0F), -1 - 20000);
    EXPECT_EQ(positions.getSectionNo(4, 7.0F), 2);
    const QVX_Trans turned = positions.getTran(4, 2.5F);
    EXPECT_NEAR(turned.m[5], 1, 1e-6) << "the position's own local system";
    EXPECT_EQ(positions.getVal(1, positions.getPosition(0x1000000, 5), 0, value, 0), 2);
    EXPECT_EQ(value[0].i, 22);
    ASSERT_TRUE(beams.initInformation(0x8));
    EXPECT_EQ(beams.getGroup(4), qdb.getElemGrup()->getGrup(4)) << "the group table's answer";
}

TEST_F(BeamSections, ABeamTakesTheLocalSystemOfItsFirstPosition) {
    QdbFixture fixture = layout_model(true);
    // The positions are turned by 30 and 90 degrees, so a cosine of 0.866 in m[4] can only come
    // from the first.
    for (const auto& words : {results::testkit::words_of(head(4)), results::testkit::words_of(position(0, 1, 30)),
                              results::testkit::words_of(position(2.5F, 2, 90))}) {
        fixture.record(records::key_high::beam_sections, 0, words);
    }
    QVX_DBO_ElemBsct& beams = *handle(fixture).getElemBsct();
    ASSERT_TRUE(beams.initInformation(0x80));
    const QVX_Trans frame = beams.getTran(4);
    EXPECT_NEAR(frame.m[4], std::cos(30 * 3.14159265 / 180), 1e-6);
    EXPECT_NEAR(frame.m[5], std::sin(30 * 3.14159265 / 180), 1e-6);
}

TEST_F(BeamSections, WithoutGroupsTheNumberGivesTheGroup) {
    QdbFixture fixture = layout_model(false);
    add_layout(fixture, 12345);
    add_layout(fixture, 1234567);
    QVX_DBO_ElemBsct& beams = *handle(fixture).getElemBsct();
    ASSERT_TRUE(beams.initInformation(0x8));
    // 12345 gives its whole thousands, 12. For 1234567 these would be 1234, but the answer stops
    // at 999.
    EXPECT_EQ(beams.getGroup(12345), 12);
    EXPECT_EQ(beams.getGroup(1234567), 999);
}

}  // namespace
}  // namespace qvx::dbo::test
