// The fixture's files read back through the core library and the geometry classes, as the transfer reads
// them.

#include <gtest/gtest.h>
#include <qvx/geo/classes/curve3d.h>
#include <qvx/geo/storage/geometry_store.h>
#include <qvx/q/databases.h>
#include <qvx/q/testkit/fresh_process.h>
#include <qvx/q/text.h>
#include <qvx/results/testkit/qdb_fixture.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <variant>

namespace qvx::results::testkit {
namespace {

namespace keys = records::key_high;

// Empties the geometry store before and after a test, so that no curve loaded by one test is met
// by the next. A test calls written once, then reads through the returned database or through
// index_.
class QdbFixtureFile : public testing::Test {
  protected:
    QdbFixtureFile() { geo::geometry_store().reset(); }
    ~QdbFixtureFile() override {
        // index_ is still 0 when a test ends before its file was opened, and then there is nothing
        // to release. Otherwise the geometry data goes first, while the index still names an open
        // database, and the file is removed only after the close.
        if (index_ > 0) {
            geo::QDB_GEO_DATA_FREE(index_);
            q::databases().close(index_);
        }
        geo::geometry_store().reset();
        std::filesystem::remove(path_);
    }

    // The reference holds until the destructor closes the database. A second call in one test
    // would overwrite index_, and the first database would stay open.
    q::Database& written(const QdbFixture& fixture) {
        fixture.write(path_);
        auto opened = q::databases().open(path_, q::Access::read_only);
        // Throws std::bad_variant_access if the open gave anything but an index, which fails the
        // test here.
        index_ = std::get<int>(opened);
        return *q::databases().find(index_);
    }

    template <class Layout>
    static Layout layout(const q::Record& words) {
        return records::from_bytes<Layout>(words.data(), words.size() * sizeof(q::Word));
    }

    static std::string guid_of(const q::Record& words) { return layout<records::GuidRecord>(words).guid; }

    // As a member it is constructed before the constructor's body runs and destroyed after the
    // destructor's body, so it spans both resets of the store.
    q::testkit::FreshProcess process_;
    // The process id keeps test programs running at the same time apart. Tests within one process
    // share the name, so each removes its file.
    std::filesystem::path path_ =
        std::filesystem::temp_directory_path() / ("fixture_" + std::to_string(::getpid()) + ".qdb");
    int index_ = 0;
};

TEST_F(QdbFixtureFile, WritesTheCantileverWithItsLineFoundByGuidAndGeometry) {
    q::Database& database = written(cantilever());
    // Four beams in a row need five nodes.
    EXPECT_EQ(database.record_count({keys::nodes, 0}), 5u);
    EXPECT_EQ(database.record_count({keys::beams, 0}), 4u);
    for (const q::Record& words : database.records({keys::beams, 0})) {
        EXPECT_EQ(words.size() * sizeof(q::Word), sizeof(records::BeamRecord));
        EXPECT_EQ(layout<records::BeamRecord>(words).line, 1);
    }

    // Every element carries a GUID; the line's is also the last record of its geometry.
    std::vector<std::string> element_guids;
    for (const q::Record& words : database.records({keys::structural_elements, 0})) {
        if (words[0] == records::element_record::guid) {
            element_guids.push_back(guid_of(words));
        }
    }
    // The indexing below relies on this count; the line's GUID comes third.
    ASSERT_EQ(element_guids.size(), 3u);
    const std::vector<q::Record> line_records = database.records({keys::structural_line, 1});
    ASSERT_GT(line_records.size(), 1u);
    EXPECT_EQ(line_records.back()[0], records::element_record::guid);
    EXPECT_EQ(guid_of(line_records.back()), element_guids[2]);
    // The first argument tells the sort of element, 1 for a line and 2 for an area as used in
    // these tests; the second is its number.
    EXPECT_EQ(element_guids[2], element_guid(1, 1));

    // Loads through index_, so written must have run before.
    const auto curve = geo::Curve3d::loadQdb(index_, keys::structural_line, 1);
    ASSERT_TRUE(curve);
    EXPECT_NEAR(curve->domain().end(), 4.0, 1e-9);
    double station = 0;
    double distance = 0;
    // The point lies 0.3 beside the line, which runs along x, so the nearest place on it is at
    // station 2.5.
    ASSERT_TRUE(curve->nearest({2.5, 0.3, 0}, station, distance));
    EXPECT_NEAR(station, 2.5, 1e-9);

    const std::vector<q::Record> groups = database.records({keys::groups, 0});
    ASSERT_EQ(groups.size(), 1u);
    const auto group = layout<records::GroupRecord>(groups[0]);
    EXPECT_EQ(group.element_kind, records::element_kind::beam);
    EXPECT_EQ(group.element_count, 4);
}

TEST_F(QdbFixtureFile, GivesTheTipLoadResultsAlongTheCantilever) {
    q::Database& database = written(cantilever({.loadcases = 2}));
    EXPECT_EQ(database.keys(keys::loadcase), (std::vector<std::int32_t>{1, 2}));
    const std::vector<q::Record> results = database.records({keys::beam_results, 1});
    // Four beams with two stations each give eight results per load case.
    ASSERT_EQ(results.size(), 8u);
    const auto first = layout<records::BeamResultRecord>(results.front());
    EXPECT_EQ(results.front().size(), records::beam_result_largest_words);
    EXPECT_EQ(first.beam, 1);
    EXPECT_FLOAT_EQ(first.n, 5.0f);
    // forces[3] falls from -40 at the fixed end to 0 at the tip, and load case 2 doubles the first
    // value to -80.
    EXPECT_FLOAT_EQ(first.forces[3], -40.0f);
    const auto last = layout<records::BeamResultRecord>(results.back());
    EXPECT_EQ(last.beam, 4);
    // x is measured within the beam: the tip is 1.0 along beam 4, not 4.0 along the cantilever.
    EXPECT_FLOAT_EQ(last.x, 1.0f);
    EXPECT_FLOAT_EQ(last.forces[3], 0.0f);
    EXPECT_FLOAT_EQ(layout<records::BeamResultRecord>(database.records({keys::beam_results, 2})[0]).forces[3], -80.0f);

    // Only the fixed node has support values, so only its record is 60 bytes long.
    const std::vector<q::Record> nodes = database.records({keys::node_results, 1});
    ASSERT_EQ(nodes.size(), 5u);
    EXPECT_EQ(nodes[0].size() * sizeof(q::Word), sizeof(records::NodeResultRecord));
    EXPECT_EQ(nodes[1].size() * sizeof(q::Word), records::node_result_short_size);
    EXPECT_EQ(database.record_count({keys::reinforcement, 1}), 8u);
}

TEST_F(QdbFixtureFile, SplitsTheCantileverIntoLinesAndAddsABeamOnNoLine) {
    q::Database& database = written(
        cantilever({.beams = 6, .length = 6, .beams_per_line = 2, .stations_per_beam = 1, .beam_on_no_line = true}));
    EXPECT_EQ(database.keys(keys::structural_line), (std::vector<std::int32_t>{1, 2, 3}));
    const auto beams = database.records({keys::beams, 0});
    ASSERT_EQ(beams.size(), 7u);
    EXPECT_EQ(layout<records::BeamRecord>(beams[2]).line, 2);
    EXPECT_EQ(layout<records::BeamRecord>(beams[6]).line, 0);
    // Seven nodes for the six beams in a row and one more for the additional beam. With one
    // station per beam, the seven beams give seven results.
    EXPECT_EQ(database.record_count({keys::nodes, 0}), 8u);
    EXPECT_EQ(database.record_count({keys::beam_results, 1}), 7u);

    const auto second = geo::Curve3d::loadQdb(index_, keys::structural_line, 2);
    ASSERT_TRUE(second);
    EXPECT_NEAR(second->startPoint().x(), 2.0, 1e-9);
    EXPECT_EQ(guid_of(database.records({keys::structural_line, 3}).back()), element_guid(1, 3));
}

TEST_F(QdbFixtureFile, WritesShortRecordsAreasAndGroupsAsGiven) {
    records::BeamResultRecord result{};
    result.beam = 7;
    QdbFixture fixture;
    // The last argument of beam_result sets the record's length in words, and false asks
    // node_result for the short record without support values.
    fixture.beam_result(3, result, 11)
        .beam_result(4, result, 24)
        .node_result(3, {}, false)
        .quad(1, {1, 2, 3, 0}, 5)
        .area({.number = 9, .boundary = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}})
        .group_areas(5, {8, 9})
        .record(keys::structural_elements, 0, {records::element_record::point});
    q::Database& database = written(fixture);
    EXPECT_EQ(database.records({keys::beam_results, 3})[0].size(), 11u);
    EXPECT_EQ(database.records({keys::beam_results, 4})[0].size(), 24u);
    EXPECT_EQ(database.records({keys::node_results, 3})[0].size(), 8u);
    // The group is held in multiples of 8192: group 5 adds 40960, and the division drops the
    // smaller part of the word.
    EXPECT_EQ(layout<records::QuadRecord>(database.records({keys::quads, 0})[0]).group_word / 8192, 5);
    EXPECT_EQ(database.records({keys::group_list, 5})[0], (q::Record{998, 8, 9}));

    // The area: its main record, three sides back to the first corner, its GUID, then the short record.
    const auto elements = database.records({keys::structural_elements, 0});
    // One main record, three sides, one GUID and the short record make six.
    ASSERT_EQ(elements.size(), 6u);
    // These two coordinates tell the closing side, from (1, 1, 0) to (0, 0, 0), from the one
    // before it, which starts at y = 0 and ends at x = 1.
    const auto closing = layout<records::SegmentElementRecord>(elements[3]);
    EXPECT_EQ(closing.from[1], 1.0);
    EXPECT_EQ(closing.to[0], 0.0);
    EXPECT_EQ(guid_of(elements[4]), element_guid(2, 9));
    EXPECT_EQ(elements[5].size(), 1u);
    const auto groups = database.records({keys::groups, 0});
    // The quad and the area list both name group 5, yet there is a single group record.
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(layout<records::GroupRecord>(groups[0]).group, 5);
}

TEST_F(QdbFixtureFile, KeepsGroupRecordsGivenBesideTheCountedOnes) {
    QdbFixture fixture;
    // The beam is put in group 4, so the counted record differs from the given one for group 7 and
    // follows it.
    fixture.record(keys::groups, 0, {7, records::element_kind::truss, 3}).beam(1, 1, 2, 0, 4);
    const auto groups = written(fixture).records({keys::groups, 0});
    ASSERT_EQ(groups.size(), 2u);
    // The given record has just three words and is compared whole, which also shows that nothing
    // was appended to it.
    EXPECT_EQ(groups[0], (q::Record{7, records::element_kind::truss, 3}));
    const auto counted = layout<records::GroupRecord>(groups[1]);
    EXPECT_EQ(counted.group, 4);
    EXPECT_EQ(counted.element_count, 1);
}

TEST_F(QdbFixtureFile, ReplacesAnOlderFile) {
    QdbFixture older;
    older.loadcase(4, "old");
    // Written directly, because written would open the older file and hold it while the new one is
    // made.
    older.write(path_);
    q::Database& database = written(cantilever());
    // Load case 4 would still be listed if the new records had been added to the older file.
    EXPECT_EQ(database.keys(keys::loadcase), (std::vector<std::int32_t>{1}));
    const auto title = layout<records::LoadcaseRecord>(database.records({keys::loadcase, 1})[0]);
    // The explicit length keeps the comparison from relying on a terminating zero in the field.
    EXPECT_EQ(std::string(title.rtex, 10), "Tip load 1");
}

TEST_F(QdbFixtureFile, ListsActionsBehindTheDesignRecordAndStoresThemUnderTheirCodes) {
    QdbFixture fixture;
    records::DesignCodeRecord design{};
    design.country = 49;
    fixture.design_record(design, 15)
        .standard_entry(2)
        .listed_action(action_record("Q", {1.5f, 0, 0.7f, 0.5f, 0.3f, 0.7f, 1}))
        .action("Q_A", action_record("Q_A", {1.5f, 0, 0.7f, 0.5f, 0.3f, 0.7f, 1}, "Offices"));
    q::Database& database = written(fixture);
    const auto list = database.records({10, 1});
    // The order is that of the calls: design record, standard entry, listed action.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].size(), 15u);
    EXPECT_EQ(list[0][2], 49);
    const auto standard = layout<records::ActionRecord>(list[1]);
    EXPECT_EQ(list[1].size() * sizeof(q::Word), sizeof(records::ActionRecord));
    // A code fills one word of four characters, padded with blanks on the right.
    EXPECT_EQ(q::word_text(standard.code), "STD ");
    EXPECT_EQ(standard.class_group, 2);
    const auto listed = layout<records::ActionRecord>(list[2]);
    EXPECT_EQ(listed.kind, 1);
    EXPECT_EQ(q::word_text(listed.code), "Q   ");
    EXPECT_EQ(listed.part_code, 0);
    EXPECT_FLOAT_EQ(listed.psi2, 0.3f);

    // The low key is made from the full code "Q_A", while the record holds the parts around the
    // underscore in two words. The listed "Q" has no second part, so its part_code is 0.
    const auto own = database.records({14, code_word("Q_A")});
    ASSERT_EQ(own.size(), 1u);
    const auto stored = layout<records::ActionRecord>(own[0]);
    EXPECT_EQ(q::word_text(stored.code), "Q   ");
    EXPECT_EQ(q::word_text(stored.part_code), "A   ");
    EXPECT_EQ(stored.title[0], 0);
    // The text starts at the second word of the title, behind a zero; 16 words hold 64 characters,
    // and the blanks are trimmed before comparing.
    EXPECT_EQ(q::trim_blanks(q::unpack_text(std::span<const q::Word>(stored.title + 1, 16), 64)), "Offices");
}

TEST_F(QdbFixtureFile, WritesTheWholeLoadcaseControlRecord) {
    records::LoadcaseRecord control{};
    control.kind = 1;
    control.ityp = 7;
    control.gam1 = 1.35f;
    put_text(control.rtex, "Imposed", ' ');
    QdbFixture fixture;
    // Both records share the key of load case 5; the control record comes first and the short one
    // stays behind it.
    fixture.loadcase(5, control).record(keys::loadcase, 5, {20, 0, 0, 1});
    const auto stored = written(fixture).records({keys::loadcase, 5});
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].size(), 47u);
    const auto read = layout<records::LoadcaseRecord>(stored[0]);
    EXPECT_EQ(read.ityp, 7);
    EXPECT_FLOAT_EQ(read.gam1, 1.35f);
    EXPECT_EQ(std::string(read.rtex, 7), "Imposed");
}

}  // namespace
}  // namespace qvx::results::testkit
