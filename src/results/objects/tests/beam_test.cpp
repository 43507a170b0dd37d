/*
 * Checks the beam table and the table of stations along the beams, from the records written to a
 * fixture up to the values, texts and row numbers read back. A beam record is followed by its
 * stations, and both tables come out in order of beam number whatever the order of writing.
 * Lookups take a beam number when the argument is positive and a row when it is negated, which is
 * why rows are passed with a minus sign. Column bits must be requested through initInformation
 * before the columns are read.
 */
#include <gmock/gmock.h>
#include <qvx/dbo/elem_beam.h>
#include <qvx/dbo/elem_main.h>
#include <qvx/dbo/elem_node.h>
#include <qvx/q/qt_text.h>

#include <bit>

#include "elements/elem_data.h"
#include "section_test_support.h"

namespace qvx::dbo::test {
namespace {

using Beam = QVX_DBO_ElemBeam;
using Stations = QVX_DBO_ElemBeamX;
using results::testkit::cantilever;

// The local axes are the global ones, so a test that reads a beam's transformation expects the
// identity.
records::BeamRecord beam_record(int number, int node0, int node1, float length = 1) {
    records::BeamRecord beam{};
    beam.number = number;
    beam.node0 = node0;
    beam.node1 = node1;
    beam.length = length;
    beam.local_x[0] = 1;
    beam.local_y[1] = 1;
    beam.local_z[2] = 1;
    return beam;
}

records::BeamStationRecord station(float x, int section, int flags = 0, int hinges = 0) {
    records::BeamStationRecord s{};
    s.section = section;
    s.flags = flags;
    s.hinges = hinges;
    s.x = x;
    return s;
}

/// Nodes 1 to 5 along x, one group, section 1.
QdbFixture frame_model() {
    records::GroupRecord group{};
    group.last_element = 999;
    QdbFixture fixture;
    fixture.system(system_of(0, 5)).group(group);
    for (int n = 1; n <= 5; ++n) {
        fixture.node(n, {static_cast<double>(n - 1), 0, 0});
    }
    add_rectangle(fixture, 1);
    return fixture;
}

/// Beam `number` from node `number` to the next, with stations at 0, 0.5 and 1 of sections 3, 3 and 5.
void add_beam(QdbFixture& fixture, int number) {
    // Only the end stations carry flag 0x20, and only the first has hinges. Sections 3, 3 and 5
    // give one stretch with equal sections and one where they change.
    fixture.beam(beam_record(number, number, number + 1))
        .beam_station(station(0, 3, 0x20, 0x05))
        .beam_station(station(0.5F, 3))
        .beam_station(station(1, 5, 0x20));
}

class Beams : public MeshTest {
  protected:
    // Call this before stations(): it opens the fixture, and stations() then works on the same db.
    Beam& beams(const QdbFixture& fixture) { return *handle(fixture).getElemBeam(); }
    Stations& stations() { return *db->getElemBeamX(); }
};

TEST_F(Beams, TheCantileverHasItsFourBeamsBetweenTheirNodes) {
    Beam& table = beams(cantilever());
    ASSERT_TRUE(table.initInformation(0x4));
    EXPECT_EQ(table.getAnz(), 4);
    QVX_DBO_ElemNode& nodes = *db->getElemNode();
    for (int b = 1; b <= 4; ++b) {
        // getNode returns a node row, not a number, so the row is negated and passed to getNr to
        // get the number back.
        EXPECT_EQ(nodes.getNr(-table.getNode(b, 0)), b);
        EXPECT_EQ(nodes.getNr(-table.getNode(b, 1)), b + 1);
    }
}

TEST_F(Beams, BeamsWrittenOutOfOrderGiveTheSameRowsInNumberOrder) {
    std::vector<std::vector<Word>> tables;
    // The second order swaps beams 1 and 4 only. The raw words of both tables are collected for
    // each order and compared at the end, so a single differing column fails the test.
    for (const auto& order : {std::vector{1, 2, 3, 4}, std::vector{4, 2, 3, 1}}) {
        QdbFixture fixture = frame_model();
        for (const int b : order) {
            add_beam(fixture, b);
        }
        Beam& table = beams(fixture);
        ASSERT_TRUE(table.initInformation(0x4 | Beam::hinge_bit | Beam::station_position_bit));
        ASSERT_TRUE(stations().initInformation(0x4));
        for (int row = 0; row < 4; ++row) {
            EXPECT_EQ(table.getNr(-row), row + 1);
        }
        EXPECT_EQ(stations().getAnz(), 12);
        std::vector<Word> words(table.data()->words.begin(), table.data()->words.end());
        words.insert(words.end(), stations().data()->words.begin(), stations().data()->words.end());
        tables.push_back(words);
        // The first station row of each beam follows the sorted stations.
        dboReadVal first{};
        // Row 2 is beam 3. Two beams with three stations each come before it, so its first station
        // is row 6.
        table.getVal(2, table.getPosition(Beam::stations_bit, 1), 0, &first, 0);
        EXPECT_EQ(first.i, 6);
        EXPECT_EQ(stations().getNr(-6), 3);
    }
    EXPECT_EQ(tables[0], tables[1]);
}

TEST_F(Beams, StationsAreFoundByPositionAndIndex) {
    QdbFixture fixture = frame_model();
    add_beam(fixture, 1);
    add_beam(fixture, 2);
    beams(fixture);
    Stations& x = stations();
    ASSERT_TRUE(x.initInformation(0x40));
    int count = -1;
    // The position is 0.00005 away from the station at 0.5 and still counts as a hit.
    EXPECT_EQ(x.getInr(1, 0.50005F, &count), 1) << "within the tolerance";
    EXPECT_EQ(count, 1);
    // Beam 2 owns rows 3 to 5. A position between two stations is answered as -(row before + 10),
    // here -(4 + 10) = -14, which keeps it apart from the miss codes -1 and -2.
    EXPECT_EQ(x.getInr(2, 0.75F, &count), -(4 + 10)) << "between the second and third station of beam 2";
    EXPECT_EQ(count, 1);
    EXPECT_EQ(x.getInr(1, -0.5F, &count), -1);
    EXPECT_EQ(count, 0);
    // An unknown beam gives -2, while a known beam without a matching station gives -1.
    EXPECT_EQ(x.getInr(9, 0.0F, &count), -2);
    // An integer second argument picks the overload that takes an index within the beam: 3 + 2 =
    // 5. Index 3 is one past the end.
    EXPECT_EQ(x.getInr(2, 2, &count), 5);
    EXPECT_EQ(x.getInr(2, 3, &count), -1);
    EXPECT_FLOAT_EQ(x.getX(4), 0.5F);
    EXPECT_FLOAT_EQ(x.getX(40), -99999.0F);
    struct Case {
        float at;
        int section;
    };
    // Between two equal sections the answer is that section. Between 3 and 5 it is -(3 + 5 *
    // 10000) = -50003, and beyond the end the last section stays.
    for (const Case c : {Case{0.25F, 3}, Case{0.75F, -50003}, Case{1.0F, 5}, Case{1.5F, 5}}) {
        SCOPED_TRACE(c.at);
        EXPECT_EQ(x.getSectionNo(1, c.at), c.section);
    }
    // The negated argument names row 2 itself, so its section 5 is returned although the position
    // passed is 0.
    EXPECT_EQ(x.getSectionNo(-2, 0), 5);
    const QVX_Trans tran = x.getTran(1, 0.5F);
    EXPECT_THAT(std::vector<float>(tran.m, tran.m + 9), ::testing::ElementsAre(1, 0, 0, 0, 1, 0, 0, 0, 1));
}

TEST_F(Beams, AResultBetweenTheFirstTwoStationsIsReadAtTheFirst) {
    QdbFixture fixture = frame_model();
    add_beam(fixture, 1);
    beams(fixture);
    ASSERT_TRUE(stations().initInformation(0x1));
    for (const auto& [at, row] : {std::pair{0.2F, 0}, std::pair{0.7F, 1}, std::pair{1.0F, 2}}) {
        SCOPED_TRACE(at);
        // The request holds the beam number and then the position as raw float bits. At 0.7 the
        // station before it, row 1 at 0.5, is the one expected.
        std::array<Word, 2> record{1, std::bit_cast<Word>(at)};
        strcDBO_Qdb_Get request;
        request.buffer = record.data();
        int count = 0;
        float tolerance = 0;
        EXPECT_EQ(stations().getErgInr(request, count, tolerance), row);
        EXPECT_EQ(count, 1);
        EXPECT_FLOAT_EQ(tolerance, -0.0001F);
    }
}

TEST_F(Beams, StationsKnowTheirNodesTextsAndHinges) {
    QdbFixture fixture = frame_model();
    add_beam(fixture, 1);
    Beam& table = beams(fixture);
    Stations& x = stations();
    ASSERT_TRUE(x.initInformation(0x4 | Stations::flags_bit));
    EXPECT_EQ(x.getNode(-0, 0), 0) << "the start node's row";
    // The middle station lies on no node, so its node column is undefined rather than a
    // neighbour's row.
    EXPECT_EQ(x.getNode(-1, 0), qvx_dbo_undefined);
    EXPECT_EQ(x.getNode(-2, 0), 1) << "the end node's row";
    std::array<int, 8> text{};
    EXPECT_EQ(x.getPos(1, 1.0F, text.data(), 8, 1), 5);
    QString decoded;
    qvx_lib_ps2qs(text.data(), &decoded, 8);
    EXPECT_EQ(decoded.trimmed(), "end node");
    // No text applies at the middle station: the length is 0 and the buffer, still holding "end
    // node", has to be cleared.
    EXPECT_EQ(x.getPos(1, 0.5F, text.data(), 8, 1), 0);
    EXPECT_EQ(text[0], 0);
    EXPECT_GT(x.getHinge(1, 0.0F, text.data(), 8, 1), 0);
    qvx_lib_ps2qs(text.data(), &decoded, 8);
    // The station was written with hinges 0x05, two bits, which read as the two names N and Vz.
    EXPECT_EQ(decoded.trimmed(), "N Vz");
    EXPECT_EQ(x.getPos(1, 7.0F, nullptr, 0, 1), -2);
    dboReadVal value[4]{};
    EXPECT_EQ(x.getVal(0, 3 * 1024, Stations::position_text_type, value, 0), 2);
    qvx_lib_ps2qs(reinterpret_cast<int*>(value), &decoded, 4);
    EXPECT_EQ(decoded.trimmed(), "Anfangsknoten");
    EXPECT_EQ(x.getVal(1, 0, Stations::hinge_text_type, value, 0), 128);
    EXPECT_FLOAT_EQ(value[0].f, -99999.0F);
    ASSERT_TRUE(table.initInformation(Beam::hinge_bit));
    dboReadVal hinges{};
    table.getVal(0, table.getPosition(Beam::hinge_bit, 0), 0, &hinges, 0);
    EXPECT_EQ(hinges.i, 0x05);
    EXPECT_EQ(db->getElemMain()->propertyBits() & 0x400, 0x400);
}

TEST_F(Beams, ShortAndLongRecordsGiveWhatTheyHold) {
    QdbFixture fixture = frame_model();
    // Four record sizes meet here: beam 1 is cut to 84 bytes, beams 2 and 3 to 52, and beam 4 is
    // written whole. Only beam 3 gets the completion that a 52-byte record needs.
    auto eccentric = beam_record(1, 1, 2);
    eccentric.eccentricity[3] = 1;
    eccentric.line = 17;
    eccentric.station0 = 0.25F;
    fixture.beam(eccentric, 84).beam_station(station(0, 1));
    fixture.beam(beam_record(2, 2, 3), 52).beam_station(station(0, 1));  // no completion: dropped
    fixture.beam(beam_record(3, 3, 4), 52).beam_station(station(0, 1));
    records::BeamCompletionRecord completion{};
    completion.number = 3;
    // The beam record itself was built with length 1, so reading 2.5 proves that the completion
    // supplied it.
    completion.length = 2.5F;
    completion.local[0] = 1;
    fixture.record(records::key_high::beams, 1, results::testkit::words_of(completion));
    fixture.beam(beam_record(4, 4, 5));
    Beam& table = beams(fixture);
    ASSERT_TRUE(table.initInformation(0x10 | Beam::eccentricity_bit));
    EXPECT_EQ(table.getAnz(), 3);
    EXPECT_LT(table.getInr(2, nullptr), 0);
    dboReadVal length{};
    table.getVal(table.getInr(3, nullptr), table.getPosition(0x10, 0), 0, &length, 0);
    EXPECT_FLOAT_EQ(length.f, 2.5F);
    const QVX_Point3d start = table.getEccentricityAtStart(1);
    const QVX_Point3d end = table.getEccentricityAtEnd(1);
    // The six eccentricities are start x, y, z and then end x, y, z, so index 3 shows up as the
    // end's x.
    EXPECT_EQ(std::vector<float>({start.x, start.y, start.z, end.x, end.y, end.z}),
              std::vector<float>({0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(table.getReference(1), 17);
    EXPECT_FLOAT_EQ(table.getSparAtBegin(1), 0) << "an 84-byte record has no spars";
    EXPECT_FLOAT_EQ(table.getSparAtBegin(4), 0);
    EXPECT_FLOAT_EQ(table.getSparAtEnd(9), -99999.0F);
    ASSERT_TRUE(stations().initInformation(0x1));
    // Beams 1 and 3 keep one station each, and beam 4 was written without any.
    EXPECT_EQ(stations().getAnz(), 2) << "the dropped beam's station with it";
}

TEST_F(Beams, StationValuesWithoutANumberAnswerZero) {
    QdbFixture fixture = frame_model();
    add_beam(fixture, 1);
    beams(fixture);
    ASSERT_TRUE(stations().initInformation(0x4));
    dboReadVal value{};
    // The 7 is a marker: both reads must overwrite it with 0, the second although row 9 is beyond
    // the three stations.
    value.i = 7;
    EXPECT_EQ(stations().getVal(1, stations().getPosition(0x4, 0), 7, &value, 0), 160);
    EXPECT_EQ(value.i, 0) << "the undefined node row between the nodes";
    EXPECT_EQ(stations().getVal(9, 0, 7, &value, 0), 256);
    EXPECT_EQ(value.i, 0);
}

}  // namespace
}  // namespace qvx::dbo::test
