/*
 * Writes small databases with nodes, sections, beams and bars and checks what the element tables
 * read from them. The function line_model gives the smallest usable model, and full_line_model
 * adds elements that fill many more columns. A test names the columns it needs as bits in
 * initInformation and then asks the getters. The tests compare reading in steps with reading at
 * once, check that rewritten records show after update, and feed in damaged records while watching
 * the memory used.
 */
#include <gmock/gmock.h>
#include <qvx/dbo/elem_bars.h>
#include <qvx/dbo/elem_beam.h>
#include <qvx/dbo/elem_bsct.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <bit>
#include <functional>
#include <limits>

#include "section_test_support.h"

namespace qvx::dbo::test {
namespace {

using results::testkit::words_of;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// On Linux ru_maxrss is in kilobytes. It is the peak of the whole process and never falls, so only
// the difference between two calls says something about the code in between.
long peak_kilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

/// Nodes 1 to 3, one group, the rectangle 1 and a beam between nodes 1 and 2 with two stations.
QdbFixture line_model() {
    records::GroupRecord group{};
    group.last_element = 999;
    QdbFixture fixture;
    fixture.system(system_of(0, 3)).group(group).node(1, {0, 0, 0}).node(2, {1, 0, 0}).node(3, {2, 0, 0});
    add_rectangle(fixture, 1);
    records::BeamRecord beam{};
    beam.number = 1;
    beam.node0 = 1;
    beam.node1 = 2;
    // A station has 0 in the word where a beam has its number, and it belongs to the beam written
    // before it. The order of the calls therefore matters; the last value is the position.
    fixture.beam(beam).beam_station({0, 1, 0x20, 0, 0}).beam_station({0, 1, 0x20, 0, 1});
    return fixture;
}

/// `line_model` with a second beam that carries every beam column, a section layout and a truss.
QdbFixture full_line_model() {
    QdbFixture fixture = line_model();
    records::BeamRecord beam{};
    beam.number = 2;
    beam.node0 = 2;
    beam.node1 = 3;
    beam.reference = 1;
    beam.length = 1;
    beam.local_x[0] = beam.local_y[1] = beam.local_z[2] = 1;
    beam.eccentricity[0] = 0.1F;
    beam.eccentricity[5] = -0.2F;
    beam.line = 5;
    beam.station0 = 0.2F;
    beam.station1 = 0.8F;
    fixture.beam(beam)
        .beam_station({0, 1, 0x20, 0x3, 0})
        .beam_station({0, 2, 0, 0, 0.5F})
        .beam_station({0, 2, 0x20, 0x10, 1});
    records::BeamSectionHeadRecord head{};
    head.beam = 2;
    head.value = 3;
    records::BeamSectionPositionRecord position{};
    position.section = 1;
    position.word2 = 7;
    position.word3 = 8;
    position.local[0] = position.local[5] = 1;
    position.local[7] = -1;
    position.words_14_to_16[2] = 14;
    // Different values near the ends of the word ranges make a column that is read from the wrong
    // word stand out.
    position.words_17_to_22[5] = 22;
    position.words_23_to_26[3] = 26;
    position.words_27_to_28[1] = 28;
    // The head has to be written before its positions, as they do not name their beam.
    fixture.record(records::key_high::beam_sections, 0, words_of(head)).record(records::key_high::beam_sections, 0, words_of(position));
    position.x = 1;
    fixture.record(records::key_high::beam_sections, 0, words_of(position));
    records::BarRecord truss{};
    truss.number = 3;
    truss.node0 = 1;
    truss.node1 = 3;
    truss.section = 1;
    truss.direction[0] = 2;
    truss.length = 2;
    fixture.bar(records::element_kind::truss, truss);
    return fixture;
}

class LineReading : public MeshTest {};

TEST_F(LineReading, BitsAskedOneAtATimeGiveTheTableOfAllAtOnce) {
    // The beams' second station position is left out: its running sum restarts only at beams whose 0x10
    // column is read in the same pass, so that column depends on what is read with it.
    const std::pair<int, std::vector<int>> families[] = {
        {-10000015, {0x4, 0x10, 0x80, 0x8000, 0x100000, 0x400000, 0x1000000, 0x2000000}},
        {-10000041, {0x4, 0x40, 0x8000, 0x100000, 0x200000}},
        {-10000022, {0x8, 0x10, 0x80, 0x8000, 0x200000}},
        {-10000042, {0x80, 0x8000, 0x200000, 0x400000, 0x800000, 0x1000000, 0x2000000, 0x4000000}},
        {-10000016, {0x4, 0x10, 0x40, 0x80, 0x8000}},
    };
    // The full model is needed here: with empty tables, reading in steps and reading at once would
    // agree without proving anything.
    const QdbFixture fixture = full_line_model();
    for (const auto& [kwlId, bits] : families) {
        expectBitsOneAtATimeGiveAllAtOnce(fixture, kwlId, bits);
    }
}

TEST_F(LineReading, TheCantileverFileHoldsTheRowsOfItsBeams) {
    const auto path = next_path();
    results::testkit::cantilever().write(path);
    sqlite3* file = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &file, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(file, "SELECT count(*) FROM qdb_record WHERE key_high = 100", -1, &query, nullptr);
    // The rows are counted directly in the file, independently of the reader. If the query fails,
    // the -1 makes the comparison below fail too.
    const int stored = sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int(query, 0) : -1;
    sqlite3_finalize(query);
    sqlite3_close(file);
    QVX_DBO_Qdb qdb(QString::fromStdString(path.string()));
    ASSERT_TRUE(qdb.getElemBeam()->initInformation(0x4));
    EXPECT_EQ(qdb.getElemBeam()->getAnz(), stored);
}

TEST_F(LineReading, RewrittenBeamsAndSectionsShowAfterUpdate) {
    QVX_DBO_Qdb& qdb = handle(line_model());
    QVX_DBO_ElemBeamX& stations = *qdb.getElemBeamX();
    QVX_DBO_ElemCros& sections = *qdb.getElemCros();
    ASSERT_TRUE(stations.initInformation(0x40));
    ASSERT_TRUE(sections.initInformation(0x4000));
    records::BeamRecord beam{};
    beam.number = 1;
    beam.node0 = 1;
    beam.node1 = 2;
    const records::BeamStationRecord middle{0, 7, 0, 0, 0.5F};
    database(qdb.getIndex())
        .replace({100, 0}, std::vector<Record>{words_of(beam), words_of(records::BeamStationRecord{0, 7, 0x20, 0, 0}),
                                               words_of(middle)});
    database(qdb.getIndex()).replace({9, 1}, std::vector<Record>{words_of(section_name("RENAMED"))});
    // The records are already replaced in the database, but the tables keep answering with what
    // they read until update is called.
    EXPECT_EQ(stations.getSectionNo(1, 0.0F), 1);
    EXPECT_EQ(sections.getTitle(1, 0), "RECT 1");
    qdb.update();
    // After update the columns are asked for again before the getters are used.
    ASSERT_TRUE(stations.initInformation(0x40));
    EXPECT_EQ(stations.getSectionNo(1, 0.0F), 7);
    EXPECT_EQ(stations.getInr(1, 0.5F, nullptr), 1);
    ASSERT_TRUE(sections.initInformation(0x4000));
    EXPECT_EQ(sections.getTitle(1, 0), "RENAMED");
}

TEST_F(LineReading, DamagedRecordsGiveSoundAnswers) {
    const long before = peak_kilobytes();
    const Word nan_word = std::bit_cast<Word>(nan);
    struct Damage {
        const char* what;
        std::function<void(QdbFixture&)> write;
        std::function<void(QVX_DBO_Qdb&)> check;
    };
    const Damage damages[] = {
        {"sections: short, overlong, all NaN, numbered 2,000,000,000",
         [&](QdbFixture& f) {
             f.record(9, 2, {0});
             f.record(9, 3, Record(5000, 0));
             Record values(40, nan_word);
             values[0] = 0;
             f.record(9, 4, values);
             f.record(9, 2'000'000'000, words_of(rectangle_values(1, 1)));
         },
         [](QVX_DBO_Qdb& q) {
             QVX_DBO_ElemCros& cros = *q.getElemCros();
             ASSERT_TRUE(cros.initInformation(0x7F1C021));
             // Section 1 of the base model, the damaged 2, 3 and 4 and the one numbered
             // 2,000,000,000 make five: a damaged record still keeps its line.
             EXPECT_EQ(cros.getAnz(), 5);
             EXPECT_EQ(cros.isValidSection(4), 4);
             EXPECT_EQ(cros.getNumberCS(3), 0);
             EXPECT_GE(cros.getInr(2'000'000'000, nullptr), 0);
             QVX_DBO_IterCros iterator;
             cros.initIterator(&iterator, 0);
             EXPECT_EQ(iterator.begin(3), 1) << "a section without elements has its placeholder";
         }},
        {"beams: short, overlong, on a missing node, a station after a dropped beam, NaN positions, number "
         "2,000,000,000",
         [&](QdbFixture& f) {
             // Beam 5 consists of its number only and is dropped. The station after it must go as
             // well and must not be attached to another beam.
             f.record(100, 0, {5});
             f.record(100, 0, {0, 1, 0, 0, 0});
             Record overlong(500, 0);
             overlong[0] = 6;
             overlong[1] = 2;
             overlong[2] = 1000;
             f.record(100, 0, overlong);
             f.beam_station({0, 1, 0x20, 0x7F, nan});
             records::BeamRecord far{};
             far.number = 2'000'000'000;
             far.node0 = 2;
             far.node1 = 3;
             f.beam(far).beam_station({0, 1, 0, 0, nan});
         },
         [](QVX_DBO_Qdb& q) {
             QVX_DBO_ElemBeam& beams = *q.getElemBeam();
             ASSERT_TRUE(beams.initInformation(0x4 | QVX_DBO_ElemBeam::hinge_bit));
             // The beams 1, 6 and 2,000,000,000 remain. Beam 6 is kept although its second node,
             // 1000, does not exist; that end gives -1.
             EXPECT_EQ(beams.getAnz(), 3);
             EXPECT_EQ(beams.getNode(6, 1), -1);
             QVX_DBO_ElemBeamX& stations = *q.getElemBeamX();
             ASSERT_TRUE(stations.initInformation(0x4));
             // Two stations belong to beam 1 and one each to beam 6 and the far beam; the one
             // after the dropped beam 5 is not counted.
             EXPECT_EQ(stations.getAnz(), 4);
             EXPECT_EQ(stations.getSectionNo(2'000'000'000, 0.5F), 0) << "no position matches NaN";
         }},
        {"bars: short, on a missing node, NaN direction",
         [&](QdbFixture& f) {
             f.record(150, 0, {4});
             Record bar(13, nan_word);
             bar[0] = 5;
             bar[1] = 1;
             bar[2] = 3;
             bar[3] = 1;
             f.record(150, 0, bar);
             bar[0] = 6;
             bar[2] = 2'000'000'000;
             f.record(160, 0, bar);
         },
         [](QVX_DBO_Qdb& q) {
             ASSERT_TRUE(q.getElemTrus()->initInformation(0x80DD));
             // Unlike a short beam, the short bar 4 is kept, with -1 as its node. Bar 5 still
             // gives its section, although its remaining words are NaN.
             EXPECT_EQ(q.getElemTrus()->getAnz(), 2);
             EXPECT_EQ(q.getElemTrus()->getNode(4, 0), -1);
             EXPECT_EQ(q.getElemTrus()->getSectionNo(5), 1);
             ASSERT_TRUE(q.getElemCabl()->initInformation(0x80DD));
             EXPECT_EQ(q.getElemCabl()->getNode(6, 1), -1);
         }},
        {"beam section layouts: a position first, a short head",
         [&](QdbFixture& f) {
             // No head precedes this position, so it belongs to no beam and is left out. The short
             // position after head 3 is kept, which leaves one line with section 2.
             f.record(140, 0, {0, 1, 0, 0, 0});
             f.record(140, 0, {3});
             f.record(140, 0, {0, 2});
         },
         [](QVX_DBO_Qdb& q) {
             ASSERT_TRUE(q.getElemBsctX()->initInformation(0x7F080C3));
             EXPECT_EQ(q.getElemBsct()->getAnz(), 1);
             EXPECT_EQ(q.getElemBsctX()->getAnz(), 1);
             EXPECT_EQ(q.getElemBsctX()->getSectionNo(3, 0), 2);
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        // Each case starts from a new model, so the damages do not add up.
        QdbFixture fixture = line_model();
        damage.write(fixture);
        damage.check(handle(fixture));
    }
    // A table with one 4-byte entry for each number up to 2,000,000,000 would take about 8 GB. The
    // limit of 200 MB shows that the large numbers are not used as array sizes.
    EXPECT_LT(peak_kilobytes() - before, 200 * 1024);
}

}  // namespace
}  // namespace qvx::dbo::test
