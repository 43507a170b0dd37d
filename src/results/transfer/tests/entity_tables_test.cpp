// The tables that tie QDB nodes, beams and structural lines to the project's entities.

#include <gmock/gmock.h>
#include <qvx/q/c_api.h>
#include <qvx/results/testkit/qdb_fixture.h>

#include "agent_fixture.h"

namespace agent_test {
namespace {

namespace records = qvx::results::records;
using testing::HasSubstr;

// Type 1 marks a structural line. The guid goes in as given, so callers decide which entities
// share one.
quorvex::model::fea::Entity line_entity(int number, const std::string& guid) {
    quorvex::model::fea::Entity entity;
    entity.type = 1;
    entity.no = number;
    entity.guid = guid;
    return entity;
}

// Two records go under the line's key, {7, 7} first and then the guid record, so a lookup that
// just took the first record would miss the guid.
void add_guid(MapQdb& database, int line, const std::string& guid) {
    records::GuidRecord record{};
    // At most size minus one bytes go into the zeroed record, so the guid stays zero-terminated
    // and a longer one is cut.
    std::memcpy(record.guid, guid.data(), std::min(guid.size(), sizeof(record.guid) - 1));
    add(database, records::key_high::structural_line, line, {7, 7});
    add_layout(database, records::key_high::structural_line, line, record);
}

// Beams share one key, with low part 0, and are told apart by the number in the record; adding a
// number twice leaves both records there. A line of 0 stands for a beam on no line.
void add_beam(MapQdb& database, int number, int node0, int node1, int line) {
    records::BeamRecord beam{};
    beam.number = number;
    beam.node0 = node0;
    beam.node1 = node1;
    beam.line = line;
    add_layout(database, records::key_high::beams, 0, beam);
}

TEST_F(AgentTest, LinesFindTheirEntitiesByGuidAndBySharedGuidsNumber) {
    quorvex::model::fea::CREATE create;
    // The entities come back in this order, so stored[0], stored[1] and stored[2] are numbers 3, 5
    // and 4.
    create.entities = {line_entity(3, "SHARED"), line_entity(5, "SHARED"), line_entity(4, "UNIQUE")};
    agent.project->add_object(create);
    const auto stored = agent.project->get_objects_id({}).entities;
    ASSERT_EQ(stored.size(), 3u);

    add_guid(*qdb, 5, "guid:128:SHARED  ");
    add_guid(*qdb, 4, "UNIQUE");
    // No entity has this guid, which brings the warning below; the preparation still succeeds and
    // the line still counts among the three in line_entity_guids.
    add_guid(*qdb, 6, "ELSEWHERE");
    add_beam(*qdb, 1, 1, 2, 5);
    add_beam(*qdb, 2, 2, 3, 4);
    add_beam(*qdb, 3, 3, 4, 0);
    ASSERT_TRUE(attach(qdb));

    testing::internal::CaptureStderr();
    EXPECT_TRUE(agent.prepare_entity_tables());
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("WARNING: guid not found in entity_guid_to_id !"));
    // A shared guid is keyed with its entity's number, a guid of one entity with 0: hence {3,
    // SHARED} but {0, UNIQUE}, although that entity is number 4.
    EXPECT_EQ(agent.entity_guid_to_id.at({3, "SHARED"}), stored[0].id);
    EXPECT_EQ(agent.entity_guid_to_id.at({0, "UNIQUE"}), stored[2].id);
    EXPECT_EQ(agent.line_entity_guids.size(), 3u);
    EXPECT_EQ(agent.beam_entity_id(1), stored[1].id) << "line 5 is the shared guid numbered 5";
    EXPECT_EQ(agent.beam_entity_id(2), stored[2].id);
    EXPECT_EQ(agent.beam_entity_id(3), 0) << "a beam on no line";
    EXPECT_EQ(agent.beam_entity_id(9), 0) << "no such beam";
}

// Another program may have stored an entity's guid with the marker or trailing blanks, which this store would
// have taken off: its lines still find it by the guid the QDB gives them, and two such spellings of one guid are
// one shared guid.
TEST_F(AgentTest, LinesFindEntitiesWhoseGuidsAnotherProgramStoredUnnormalised) {
    quorvex::model::fea::CREATE create;
    create.entities = {line_entity(7, "PADDED"), line_entity(8, "MARKED"), line_entity(3, "TWICE"),
                       line_entity(5, "TWICE")};
    agent.project->add_object(create);
    sqlite3_output(file, "update entity set guid = 'PADDED  ' where guid = 'PADDED'");
    sqlite3_output(file, "update entity set guid = 'guid:128:MARKED' where guid = 'MARKED'");
    // Only number 5 changes, so the file holds the guid with and without a trailing blank. Counted
    // as two guids, neither would be keyed with its number.
    sqlite3_output(file, "update entity set guid = 'TWICE ' where number = 5");
    const auto stored = agent.project->get_objects_id({}).entities;
    ASSERT_EQ(stored.size(), 4u);

    add_guid(*qdb, 7, "PADDED");
    add_guid(*qdb, 8, "guid:128:MARKED ");
    add_guid(*qdb, 5, "TWICE");
    add_beam(*qdb, 1, 1, 2, 7);
    add_beam(*qdb, 2, 2, 3, 8);
    add_beam(*qdb, 3, 3, 4, 5);
    ASSERT_TRUE(attach(qdb));

    testing::internal::CaptureStderr();
    EXPECT_TRUE(agent.prepare_entity_tables());
    // Silence shows that each line's guid found an entity, since a miss prints a warning.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(agent.beam_entity_id(1), stored[0].id);
    EXPECT_EQ(agent.beam_entity_id(2), stored[1].id);
    EXPECT_EQ(agent.beam_entity_id(3), stored[3].id) << "line 5 is the shared guid numbered 5";
}

// A second record of a number fails its insert and makes the load return false, but the table
// keeps one entry for that number.
TEST_F(AgentTest, DuplicateBeamsAndNodesAreReported) {
    add_beam(*qdb, 1, 1, 2, 5);
    add_beam(*qdb, 1, 1, 2, 5);
    add_beam(*qdb, 0, 2, 3, 6);
    records::NodeRecord node{};
    node.number = 1;
    add_layout(*qdb, records::key_high::nodes, 0, node);
    add_layout(*qdb, records::key_high::nodes, 0, node);
    ASSERT_TRUE(attach(qdb));

    testing::internal::CaptureStderr();
    EXPECT_FALSE(agent.load_beam_tables());
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_THAT(warnings, HasSubstr("WARNING: Insert into beam_to_gln failed !"));
    EXPECT_THAT(warnings, HasSubstr("WARNING: Insert into beam_data failed !"));
    EXPECT_EQ(agent.beam_data.size(), 1u) << "the beam numbered 0 is passed over";
    EXPECT_FALSE(agent.load_node_table());
    EXPECT_EQ(agent.node_table.size(), 1u);
}

TEST_F(AgentTest, ShortNodeAndBeamRecordsReadZeroWhereTheyEndAndAnEmptyOneEndsTheKey) {
    // x lies at bytes 16 to 19, so a record cut at y has five words: x reads 1.5, while y and z
    // read 0 and not the 2.5 and 3.5 set here.
    records::NodeRecord node{1, 0, 0, 0, 1.5f, 2.5f, 3.5f};
    add_layout(*qdb, records::key_high::nodes, 0, node, offsetof(records::NodeRecord, y));
    // A record of no words ends the reading of its key without making the load fail.
    add(*qdb, records::key_high::nodes, 0, {});
    node.number = 2;
    add_layout(*qdb, records::key_high::nodes, 0, node);
    add_beam(*qdb, 1, 1, 2, 0);
    records::BeamRecord beam{};
    beam.number = 2;
    beam.line = 4;
    add_layout(*qdb, records::key_high::beams, 0, beam, offsetof(records::BeamRecord, line));
    ASSERT_TRUE(attach(qdb));

    ASSERT_TRUE(agent.load_node_table());
    EXPECT_EQ(agent.node_table.at(1).x, 1.5f);
    EXPECT_EQ(agent.node_table.at(1).y, 0.0f);
    EXPECT_EQ(agent.node_table.at(1).z, 0.0f);
    EXPECT_FALSE(agent.node_table.contains(2)) << "behind the empty record";
    ASSERT_TRUE(agent.load_beam_tables());
    EXPECT_FALSE(agent.beam_to_gln.contains(2)) << "the line lies past the record's end";
}

TEST_F(AgentTest, AStationOfABeamWithoutLineOrCurveStaysAsItIs) {
    add_beam(*qdb, 1, 1, 2, 0);
    add_beam(*qdb, 2, 1, 2, 8);
    ASSERT_TRUE(attach(qdb));
    ASSERT_TRUE(agent.load_beam_tables());
    EXPECT_EQ(agent.line_parameter(qdb->getIndex(), 1, 0.75), 0.75);
    EXPECT_EQ(agent.line_parameter(qdb->getIndex(), 2, 0.75), 0.75) << "line 8 has no curve";
}

}  // namespace
}  // namespace agent_test

namespace agent_test {
namespace {

TEST_F(AgentTest, AStationAlongABeamBecomesTheParameterOfItsLine) {
    // The line's curve is read from a QDB file through the core library; the beams from the attached QDB.
    qvx::results::testkit::QdbFixture lines;
    // The line is 5 long, with direction (0, 0.6, 0.8). Node 2 lies 1 along it and node 3 at its
    // end, so beam 1 covers 0 to 1 and beam 2 covers 1 to 5.
    lines.line({.number = 4, .from = {1, 0, 0}, .to = {1, 3, 4}});
    const std::filesystem::path lines_file = folder / "lines.qdb";
    lines.write(lines_file);
    const int index = qvx_qdb_init(lines_file.c_str(), 95);
    ASSERT_GT(index, 0);

    for (const auto& [number, x, y, z] :
         {std::tuple(1, 1.0f, 0.0f, 0.0f), std::tuple(2, 1.0f, 0.6f, 0.8f), std::tuple(3, 1.0f, 3.0f, 4.0f)}) {
        records::NodeRecord node{};
        node.number = number;
        node.x = x;
        node.y = y;
        node.z = z;
        add_layout(*qdb, records::key_high::nodes, 0, node);
    }
    add_beam(*qdb, 1, 1, 2, 4);
    add_beam(*qdb, 2, 2, 3, 4);
    ASSERT_TRUE(attach(qdb));
    ASSERT_TRUE(agent.load_node_table());
    ASSERT_TRUE(agent.load_beam_tables());

    EXPECT_NEAR(agent.line_parameter(index, 1, 0.0), 0.0, 1e-6);
    EXPECT_NEAR(agent.line_parameter(index, 1, 0.5), 0.5, 1e-6);
    // A station is a length, not a fraction: 2.0 on beam 2, which starts 1 along the line, gives 1
    // + 2 = 3.
    EXPECT_NEAR(agent.line_parameter(index, 2, 2.0), 3.0, 1e-6);
    EXPECT_EQ(agent.curve_cache.size(), 1u);
    qvx_qdb_close(index);
}

}  // namespace
}  // namespace agent_test
