// The beam table (start and end sections, section points, search cubes, older records, the build without
// markers) and the damper table.

#include <gmock/gmock.h>

#include <bit>
#include <limits>

#include "qvx/d/structure/elements.h"
#include "qvx/d/structure/lookup.h"
#include "qvx/d/structure/node_tables.h"
#include "qvx/results/record_layouts.h"
#include "structure_test_support.h"

namespace qvx::d::structure::test {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatEq;
using ::testing::Pointwise;

/// A beam along x from node `from` to node `to`, its local y and z the global ones.
q::Record beam(int number, int from, int to, float length, int reference = 0, q::Word axis = 0) {
    // Value-initialised, so every field not set below is 0. The six other components of the local
    // axes rely on this to make the unit axes.
    results::records::BeamRecord record{};
    record.number = number;
    record.node0 = from;
    record.node1 = to;
    record.reference = reference;
    record.length = length;
    record.local_x[0] = record.local_y[1] = record.local_z[2] = 1;
    // The axis goes in as a raw word without conversion. A caller can therefore pass the bits of a
    // real or four characters of text, as the test of the older records does.
    record.line = axis;
    return results::testkit::words_of(record);
}

// The words are 0, section, flags, code and abscissa. The 0 stands where a beam record has its
// number, so points carry no beam number and must be added directly after the beam they belong to.
q::Record point(int section, float x, int flags = 0, int code = 0) {
    return {0, section, flags, code, real(x)};
}

/// A cross-section with its values (reference point y0, z0) and an outline box y -1 to 2, z -3 to 4.
void add_section(StructureFixture& fixture, int section) {
    // Two records under one key, told apart by their first word: 0 for the values, 4 for the
    // outline box. Words 10 and 11 of the values are y0 = 0.5 and z0 = 0.25, which move the box of
    // a beam whose reference is -1.
    fixture.record(9, section, {0, 0, 0, real(12), 0, 0, 0, real(16), real(36), 0, real(0.5f), real(0.25f), 0, 0})
        .record(9, section, {4, 0, 0, 0, real(-1), real(2), real(-3), real(4)});
}

class BeamTest : public StructureTest {
  protected:
    // The system has two nodes 4 apart on x and sections 7 and 8. `beams` is only the count in the
    // group record; the beam records come from the test, which may add more than the count allows
    // or pass a count below 0.
    StructureFixture fixture_of(int beams) {
        SystemRecord system;
        system.node_count = system.highest_node = 2;
        system.box = {0, 0, 0, 4, 1, 1};
        StructureFixture fixture;
        fixture.system(system).group({.number = 1, .kind = 100, .count = beams});
        fixture.node(1, {0, 0, 0}).node(2, {4, 0, 0});
        add_section(fixture, 7);
        add_section(fixture, 8);
        return fixture;
    }

    // The order matters: the beam cubes are worked out from node coordinates, so the node tables
    // must exist before the beams are built. The returned reference is to the slot's own system,
    // not to a copy.
    const C_SYSTEM& build(StructureFixture& fixture) {
        const int slot = open(fixture);
        QDB_INI_SYST(-slot);
        QDB_INI_NODEX(node_option::octree);
        QDB_INI_BEAM();
        return system_slot(slot);
    }
};

TEST_F(BeamTest, TakesEndSectionsCodesAndACubeAboutTheSectionOutlines) {
    StructureFixture fixture = fixture_of(2);
    fixture.record(173, 2, std::vector<q::Word>(54, 0x40))
        .record(100, 0, beam(1, 1, 2, 4))
        .record(100, 0, point(7, 0, 0, 2 * 65536 + 1))
        .record(100, 0, point(8, 4, 0, 3))
        .record(100, 0, beam(2, 1, 2, 4, -1))
        .record(100, 0, point(7, 0))
        .record(100, 0, point(8, 4));
    const C_SYSTEM& system = build(fixture);
    ASSERT_EQ(system.BEAM.size(), 2u);
    const C_BEAM& first = system.BEAM[0];
    EXPECT_EQ(first.IPT_BEG, 1);
    EXPECT_EQ(first.IPT_END, 2);
    EXPECT_EQ(first.SECT_BEG, 7);
    EXPECT_EQ(first.SECT_END, 8);
    EXPECT_EQ(first.CODE_BEG, 2 * 65536 + 0x41) << "the code record's bits added";
    EXPECT_EQ(first.SA[0].code, 2 * 65536 + 1) << "the point keeps its own code";
    // The start code fills the low seven bits and the end code follows from bit 7: 65 + 3 * 128 =
    // 449. The 2 in the upper half of the start code, which names code record 173/2, is not
    // packed.
    EXPECT_EQ(first.CODE_PACK, 0x41 | 3 << 7);
    // Bits are counted in the lower half only: 0x41 has two and 3 has two. Counting the whole
    // start code would give three.
    EXPECT_EQ(first.NBITS_BEG, 2);
    EXPECT_EQ(first.NBITS_END, 2);
    ASSERT_EQ(first.SA.size(), 2u);
    EXPECT_FLOAT_EQ(first.XS2, 4);
    EXPECT_THAT(first.XM, Pointwise(FloatEq(), std::array<float, 3>{2, 0, 0}));
    EXPECT_THAT(first.SBOX, Pointwise(FloatEq(), std::array<float, 4>{-1, 2, -3, 4}));
    // R is half the edge of a cube about XM. Along x the beam reaches 2 from its middle, but the
    // outline reaches z = 4, so 4 decides; the two points then add 10 * TOL apiece.
    EXPECT_FLOAT_EQ(first.R, 4 + 20 * system.TOL) << "the farthest outline corner, widened at each point";
    const C_BEAM& about_reference = system.BEAM[1];
    EXPECT_THAT(about_reference.SBOX, Pointwise(FloatEq(), std::array<float, 4>{-0.5f, 2.5f, -2.75f, 4.25f}));
    EXPECT_FLOAT_EQ(about_reference.R, 4.25f + 20 * system.TOL);
    EXPECT_TRUE(message_numbers().empty());
    EXPECT_EQ(FIND_BEAM(2), 2);
}

// Points 0.00005 apart are merged and their flags combined: 0x01 and 0x40 give 0x41. Five records
// thus leave four points, so the end index is 4. The points at 2 and 3, both with flag 0x08,
// supply XSPEC1 and XSPEC2 in that order.
TEST_F(BeamTest, MergesPointsAtOneAbscissaAndKeepsTheSpecialPoints) {
    StructureFixture fixture = fixture_of(2);
    fixture.record(100, 0, beam(1, 1, 2, 4))
        .record(100, 0, point(7, 0, 0x01))
        .record(100, 0, point(7, 0.00005f, 0x40))
        .record(100, 0, point(7, 2, 0x08))
        .record(100, 0, point(7, 3, 0x08 | 0x04))
        .record(100, 0, point(8, 4))
        .record(100, 0, beam(2, 1, 2, 4))
        .record(100, 0, point(7, 0))
        .record(100, 0, point(7, 0.00005f));
    const C_SYSTEM& system = build(fixture);
    const C_BEAM& merged = system.BEAM[0];
    ASSERT_EQ(merged.SA.size(), 4u);
    EXPECT_EQ(merged.SA[0].flags, 0x41);
    EXPECT_EQ(merged.IPT_BEG, 1);
    EXPECT_EQ(merged.IPT_END, 4);
    EXPECT_FLOAT_EQ(merged.XSPEC1, 2);
    EXPECT_FLOAT_EQ(merged.XSPEC2, 3);
    const C_BEAM& single = system.BEAM[1];
    EXPECT_TRUE(single.SA.empty()) << "two points at one abscissa are one";
    EXPECT_EQ(single.IPT_END, 1);
    EXPECT_EQ(single.XS2, 0);
}

// Flag 0x20 marks the point at 1 as the start, so the unmarked point before it is passed over. The
// marked point at 3 ends the beam only until the point at 4 takes its place. Codes keep their low
// ten bits: 0xFFFF becomes 0x03FF and 0x0405 becomes 5.
TEST_F(BeamTest, TakesMarkedPointsAsStartAndEnd) {
    StructureFixture fixture = fixture_of(1);
    fixture.record(100, 0, beam(1, 1, 2, 4))
        .record(100, 0, point(8, 0))
        .record(100, 0, point(7, 1, 0x20, 0xFFFF))
        .record(100, 0, point(8, 3, 0x20, 0x0401))
        .record(100, 0, point(8, 4, 0, 0x0405));
    const C_BEAM& marked = build(fixture).BEAM[0];
    EXPECT_EQ(marked.IPT_BEG, 2);
    EXPECT_EQ(marked.SECT_BEG, 7);
    EXPECT_EQ(marked.CODE_BEG, 0x03FF) << "bits 10 to 15 cleared";
    EXPECT_EQ(marked.IPT_END, 4) << "every point after the start ends the beam";
    EXPECT_EQ(marked.CODE_END, 5);
}

// Beam 2 has no points at all, and beam 3 has its first point at 0.5 instead of 0. Both are
// reported once, although the table is built twice, and both stay in the table. A start index of 1
// with an end index of 0 is the empty range.
TEST_F(BeamTest, BuildsAgainWithoutMarkersWhenAStartHasNoEnd) {
    StructureFixture fixture = fixture_of(3);
    fixture.record(100, 0, beam(1, 1, 2, 4))
        .record(100, 0, point(7, 0, 0x20))
        .record(100, 0, point(8, 4))
        .record(100, 0, beam(2, 1, 2, 4))
        .record(100, 0, beam(3, 1, 2, 4))
        .record(100, 0, point(7, 0.5f))
        .record(100, 0, point(8, 4));
    const C_SYSTEM& system = build(fixture);
    ASSERT_EQ(system.BEAM.size(), 3u);
    EXPECT_EQ(system.BEAM[0].IPT_BEG, 1);
    EXPECT_EQ(system.BEAM[0].IPT_END, 2) << "no marker in the second build";
    const C_BEAM& bare = system.BEAM[1];
    EXPECT_EQ(bare.IPT_BEG, 1);
    EXPECT_EQ(bare.IPT_END, 0);
    EXPECT_TRUE(bare.SA.empty());
    // Number, routine, text and first integer are joined in one string. Message 10450 has its
    // routine name in the text and none in the routine field, hence the two spaces in the expected
    // string. Its first integer is the section, 0 for the beam without points.
    std::vector<std::string> reports;
    for (const q::Message& message : process_.messages()) {
        reports.push_back(std::to_string(message.number) + " " + message.routine + " " + message.text + " " +
                          std::to_string(message.integers.at(0)));
    }
    EXPECT_THAT(reports, ElementsAre("10998 INI_BEAM Inconsistent nodal connections in beam 2", "10450  INI_BEAM 0",
                                     "10998 INI_BEAM Inconsistent beam abscissae in beam 3"));
}

// The first two beams have records of four words, without length or axes. Record 100/1 supplies
// them for beam 1 only: number, length 4, then the three axes. Beam 2 finds no entry there, keeps
// length 0 and causes the one message -101.
TEST_F(BeamTest, CompletesOlderRecordsAndReadsRealAxisNumbers) {
    StructureFixture fixture = fixture_of(4);
    const q::Record axis_as_real = beam(3, 1, 2, 4, 0, real(7.0f));
    const q::Record axis_as_text = beam(4, 1, 2, 4, 0, 0x44434241);  // "ABCD"
    fixture.record(100, 1,
                   {1, real(4), real(0), real(1), real(0), real(-1), real(0), real(0), real(0), real(0), real(1)});
    for (const q::Record& record : {q::Record{1, 1, 2, 0}, q::Record{2, 1, 2, 0}, axis_as_real, axis_as_text}) {
        fixture.record(100, 0, record).record(100, 0, point(7, 0)).record(100, 0, point(7, 4));
    }
    const C_SYSTEM& system = build(fixture);
    ASSERT_EQ(system.BEAM.size(), 4u);
    EXPECT_FLOAT_EQ(system.BEAM[0].BLEN, 4);
    EXPECT_THAT(system.BEAM[0].EX, Pointwise(FloatEq(), std::array<float, 3>{0, 1, 0}));
    EXPECT_THAT(system.BEAM[0].EZ, Pointwise(FloatEq(), std::array<float, 3>{0, 0, 1}));
    EXPECT_EQ(system.BEAM[1].BLEN, 0) << "nothing to complete it from";
    // The bits of the real 7.0 are turned into the integer 7. The text word would be about 781.04
    // as a real, and it stays as it is.
    EXPECT_EQ(system.BEAM[2].AXIS, 7);
    EXPECT_EQ(system.BEAM[3].AXIS, 0x44434241);
    EXPECT_THAT(message_numbers(), ElementsAre(-101));
}

// The points lie 0.004 apart, far enough not to be merged. Of the 1000, 999 fit and the last, at
// 3.996, overwrites the one before it. Beam 2 exceeds the count of one and is reported with its
// number 2, the count 1 and its position 2.
TEST_F(BeamTest, StoresNoBeamOrPointBeyondItsLimits) {
    StructureFixture fixture = fixture_of(1);
    fixture.record(100, 0, beam(1, 1, 2, 4));
    for (int index = 0; index < 1000; ++index) {
        fixture.record(100, 0, point(7, 0.004f * static_cast<float>(index)));
    }
    fixture.record(100, 0, beam(2, 1, 2, 4)).record(100, 0, point(7, 0));
    const C_SYSTEM& system = build(fixture);
    ASSERT_EQ(system.BEAM.size(), 1u);
    EXPECT_EQ(system.block(ElementKind::beam).count, 1);
    ASSERT_EQ(system.BEAM[0].SA.size(), 999u);
    EXPECT_FLOAT_EQ(system.BEAM[0].SA.back().x, 0.004f * 999) << "the last point replaces point 999";
    EXPECT_THAT(message_numbers(), ElementsAre(-40, -100));
    EXPECT_EQ(process_.messages()[0].integers, std::vector<std::int32_t>{999});
    EXPECT_EQ(process_.messages()[1].integers, (std::vector<std::int32_t>{2, 1, 2}));
}

// A count below 0 makes room for as many beams as its magnitude; the lowest integer, whose magnitude is beyond
// the integers, for every beam the file holds.
TEST_F(BeamTest, ACountBelowZeroMakesRoomForItsMagnitude) {
    for (const int count : {-2, std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(count);
        StructureFixture fixture = fixture_of(count);
        fixture.record(100, 0, beam(1, 1, 2, 4)).record(100, 0, point(7, 0)).record(100, 0, point(8, 4));
        fixture.record(100, 0, beam(2, 1, 2, 4)).record(100, 0, point(7, 0)).record(100, 0, point(8, 4));
        // Taken after the records are set up and before the build, so that only messages from this
        // pass's build can make the comparison fail.
        const std::size_t reported = process_.messages().size();
        const C_SYSTEM& system = build(fixture);
        ASSERT_EQ(system.BEAM.size(), 2u);
        EXPECT_EQ(system.BEAM[1].NR, 2);
        EXPECT_EQ(system.block(ElementKind::beam).count, 2);
        EXPECT_EQ(process_.messages().size(), reported);
    }
}

TEST_F(BeamTest, GivesABeamWithAnUnknownNodeNoCube) {
    StructureFixture fixture = fixture_of(1);
    fixture.record(100, 0, beam(1, 1, 999999, 4)).record(100, 0, point(7, 0)).record(100, 0, point(8, 4));
    const C_SYSTEM& system = build(fixture);
    ASSERT_EQ(system.BEAM.size(), 1u);
    EXPECT_EQ(system.BEAM[0].R, 0);
    EXPECT_THAT(system.BEAM[0].XM, ElementsAre(0, 0, 0));
    EXPECT_THAT(system.BEAM[0].SBOX, ElementsAre(-1, 2, -3, 4)) << "the outlines need no node";
    EXPECT_EQ(system.BEAM[0].SA.size(), 2u);
}

// The order of the beams is the point here: beam 1 loads the outline of section 7 first, so a box
// left over from it would show up in beam 2, whose section 5 is not in the file.
TEST_F(BeamTest, TakesNoOutlineFromAMissingSection) {
    StructureFixture fixture = fixture_of(2);
    fixture.record(100, 0, beam(1, 1, 2, 4)).record(100, 0, point(7, 0)).record(100, 0, point(7, 4));
    fixture.record(100, 0, beam(2, 1, 2, 4)).record(100, 0, point(5, 0)).record(100, 0, point(5, 4));
    const C_SYSTEM& system = build(fixture);
    ASSERT_EQ(system.BEAM.size(), 2u);
    EXPECT_THAT(system.BEAM[0].SBOX, ElementsAre(-1, 2, -3, 4));
    EXPECT_THAT(system.BEAM[1].SBOX, ElementsAre(0, 0, 0, 0)) << "not the outline of section 7";
    // With no outline to reach further, the cube of the nodes remains: 2 + 10 * TOL, and 10 * TOL
    // more for both of its points.
    EXPECT_FLOAT_EQ(system.BEAM[1].R, 2 + 30 * system.TOL) << "half the beam, widened at each point";
}

TEST_F(StructureTest, KeepsDampersAsTheirRecordsWithTheDefaultsOfAShortTail) {
    SystemRecord record;
    StructureFixture fixture;
    fixture.system(record).group({.number = 1, .kind = 171, .count = 2});
    q::Record full(14);
    // Each word holds its position plus one, so a word that is dropped or shifted shows in the
    // comparison.
    for (std::size_t word = 0; word < full.size(); ++word) {
        full[word] = static_cast<q::Word>(word + 1);
    }
    // The first record has 8 of 14 words, and the defaults fill the rest: three zeros and three
    // ones. The record starting with 0 is passed over and takes no place in the table, so the full
    // record becomes the second damper.
    fixture.record(171, 0, {3, 1, 2, 4, 5, 6, 7, 8}).record(171, 0, {0, 1, 2}).record(171, 0, full);
    fixture.record(171, 0, {9, 1, 2});
    const int slot = open(fixture);
    QDB_INI_SYST(-slot);
    QDB_INI_DAMP();
    C_SYSTEM& system = system_slot(slot);
    ASSERT_EQ(system.DAMP.size(), 2u);
    EXPECT_THAT(message_numbers(), ElementsAre(-100)) << "a third damper beyond the count of two";
    EXPECT_EQ(process_.messages()[0].text, "QDB_INI_DAMP check GRP-11/0 NR,NDAMP,II=");
    const q::Word one = real(1.0f);
    EXPECT_THAT(system.DAMP[0], ElementsAre(3, 1, 2, 4, 5, 6, 7, 8, 0, 0, 0, one, one, one));
    EXPECT_EQ(system.DAMP[1], (CDAMP{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    // A value no record holds is written into the table; a second read of the file would replace
    // it with 5.
    system.DAMP[0][4] = 77;
    QDB_INI_DAMP();
    EXPECT_EQ(system.DAMP[0][4], 77) << "kept while the key is unchanged";
    // Count 0 releases the table but leaves the count in the system's block at 2.
    QDB_INI_DAMP(0);
    EXPECT_TRUE(system.DAMP.empty());
    EXPECT_EQ(system.block(ElementKind::damper).count, 2);
}

}  // namespace
}  // namespace qvx::d::structure::test
