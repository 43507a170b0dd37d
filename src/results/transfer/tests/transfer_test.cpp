// The structure, load case and result copies of the agent, from test QDBs into projects of a real model
// server, read back through the service and with sqlite3.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <qvx/qdb/engine_plugin.h>
#include <qvx/results/testkit/qdb_fixture.h>

#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "fea_agent.h"
#include "model_server.h"

namespace {

using namespace quorvex::model;
using fea_store_test::fresh_folder;
using fea_store_test::sqlite3_output;
using qvx::results::testkit::QdbFixture;
using ::testing::ElementsAre;
namespace records = qvx::results::records;

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

class Transfer : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(
            qvx::qdb::load_engine_plugin(std::filesystem::path(QVX_RUN_DIR) / qvx::qdb::file_engine_file_name()));
        server_ = std::make_unique<fea_store_test::ModelServer>();
    }
    static void TearDownTestSuite() { server_.reset(); }

    // `fixture` as a new QDB attached to a new, empty project of that name; progress lines go to `progress`.
    void start(const QdbFixture& fixture, const std::string& name) {
        const auto folder = fresh_folder(name);
        project_file = folder / (name + ".quorvex_db");
        fixture.write(folder / (name + ".qdb"));
        ASSERT_TRUE(agent.open_project(project_file.string()));
        ASSERT_TRUE(agent.attach_qdb((folder / (name + ".qdb")).string()));
        ASSERT_TRUE(agent.clear());
        agent.set_verbose(&progress);
    }

    // Copies the mesh, a load case record for each result key and the results.
    void copy_all() {
        ASSERT_TRUE(agent.copy_elements());
        ASSERT_TRUE(agent.copy_finite_elements());
        ASSERT_TRUE(agent.copy_loadcase_infos({}, 0));
        ASSERT_TRUE(agent.copy_node_results({}));
        ASSERT_TRUE(agent.copy_beam_results({}));
        ASSERT_TRUE(agent.copy_beam_reinf_results({}));
    }

    std::string sql(const std::string& query) const { return sqlite3_output(project_file, query); }

    static inline std::unique_ptr<fea_store_test::ModelServer> server_;
    FeaAgent agent;
    std::ostringstream progress;
    std::filesystem::path project_file;
};

// Two nodes and a beam between them on no line, with a load case.
QdbFixture single_beam() {
    QdbFixture fixture;
    fixture.node(1, {0, 0, 0}).node(2, {2, 0, 0}).beam(1, 1, 2).loadcase(1, "G");
    return fixture;
}

TEST(TransferWithoutProject, EveryCopyRefuses) {
    FeaAgent agent;
    EXPECT_FALSE(agent.copy_elements());
    EXPECT_FALSE(agent.copy_finite_elements());
    EXPECT_FALSE(agent.copy_access_infos());
    EXPECT_FALSE(agent.copy_loadcase_infos({}, 0));
    EXPECT_FALSE(agent.copy_node_results({}));
    EXPECT_FALSE(agent.copy_beam_results({}));
    EXPECT_FALSE(agent.copy_beam_reinf_results({}));
    EXPECT_EQ(agent.add_designcase("design", "test"), 0);
}

TEST_F(Transfer, CopyElementsWithoutQdbRefuses) {
    const auto folder = fresh_folder("no-qdb");
    ASSERT_TRUE(agent.open_project((folder / "p.quorvex_db").string()));
    ASSERT_TRUE(agent.clear());
    EXPECT_FALSE(agent.copy_elements());
    EXPECT_FALSE(agent.copy_finite_elements());
}

TEST_F(Transfer, NodesGoInBatchesOfTenThousandWithProgress) {
    struct Case {
        int nodes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {25000,
         {"10000 nodes copied (continue..)", "20000 nodes copied (continue..)", "25000 nodes copied (finished)"}},
        {10000, {"10000 nodes copied (continue..)", "10000 nodes copied (finished)"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.nodes);
        QdbFixture fixture;
        for (int node = 1; node <= test.nodes; ++node) {
            fixture.node(node, {node * 0.5, 0, 0});
        }
        start(fixture, "nodes-" + std::to_string(test.nodes));
        ASSERT_TRUE(agent.copy_finite_elements());
        std::vector<std::string> node_lines;
        for (const std::string& line : lines_of(progress.str())) {
            if (line.find("nodes copied") != std::string::npos) {
                node_lines.push_back(line);
            }
        }
        EXPECT_EQ(node_lines, test.lines);
        EXPECT_EQ(sql("SELECT count(*), min(number), max(number), max(x) FROM node"),
                  std::to_string(test.nodes) + "|1|" + std::to_string(test.nodes) + "|" +
                      std::to_string(test.nodes / 2) + ".0\n");
        progress.str("");
    }
}

TEST_F(Transfer, TheSameQdbAttachedAgainStaysReadable) {
    QdbFixture fixture;
    fixture.node(1, {0, 0, 0}).node(2, {1, 0, 0});
    start(fixture, "again");
    ASSERT_TRUE(agent.attach_qdb((project_file.parent_path() / "again.qdb").string()));
    ASSERT_TRUE(agent.copy_finite_elements());
    EXPECT_EQ(sql("SELECT count(*) FROM node"), "2\n");
}

TEST_F(Transfer, ShortMainRecordIsInvalidDataAndSendsNothing) {
    QdbFixture fixture;
    records::PointElementRecord point{};
    point.number = 1;
    fixture.record(records::key_high::structural_elements, 0, qvx::results::testkit::words_of(point, 100));
    start(fixture, "short-point");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(agent.copy_elements());
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::HasSubstr("ERROR: invalid data"));
    EXPECT_EQ(sql("SELECT count(*) FROM entity"), "0\n");
}

// The stored entity of `type`; fails the test when there is not exactly one.
const fea::Entity& only_entity(const fea::ALL_ENTITIES& stored, int type) {
    const fea::Entity* found = nullptr;
    for (const fea::Entity& entity : stored.entities) {
        if (entity.type == type) {
            EXPECT_EQ(found, nullptr) << "two entities of type " << type;
            found = &entity;
        }
    }
    if (found == nullptr) {
        throw std::runtime_error("no entity of type " + std::to_string(type));
    }
    return *found;
}

TEST_F(Transfer, ElementsBecomeEntitiesWithTheirGeometry) {
    QdbFixture fixture;
    fixture.point(3, {1, 2, 3}, "P3")
        .line({.number = 5, .from = {0, 0, 0}, .to = {3, 0, 4}, .guid = "L5", .section = 7, .name = "Girder"})
        .area({.number = 2, .thickness = 0.3, .boundary = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, .guid = "A2"});
    start(fixture, "elements");
    ASSERT_TRUE(agent.copy_elements());
    EXPECT_THAT(lines_of(progress.str()), ElementsAre("3 elements added"));
    const fea::ALL_ENTITIES stored = agent.project->get_objects(fea::GET_ALL_ENTITIES{});
    ASSERT_EQ(stored.entities.size(), 3u);

    const fea::Entity& point = only_entity(stored, 0);
    EXPECT_EQ(point.no, 3);
    EXPECT_EQ(point.guid, "P3");
    EXPECT_EQ(point.spt->position, (geometry::Point3d{1, 2, 3}));

    const fea::Entity& line = only_entity(stored, 1);
    EXPECT_EQ(line.no, 5);
    EXPECT_EQ(*line.properties.at("name").value_string, "Girder");
    EXPECT_EQ(line.sln->member->start.profile, 7);
    EXPECT_EQ(line.sln->member->end.profile, 7);
    ASSERT_EQ(line.sln->geometry.size(), 1u);
    EXPECT_EQ(line.sln->geometry[0].line->from, (geometry::Point3d{0, 0, 0}));
    EXPECT_EQ(line.sln->geometry[0].line->to, (geometry::Point3d{3, 0, 4}));

    const fea::Entity& area = only_entity(stored, 2);
    EXPECT_DOUBLE_EQ(area.sar->thickness, 0.3f);
    ASSERT_EQ(area.sar->loops.size(), 1u);
    EXPECT_EQ(area.sar->loops[0].curves.size(), 3u);
}

TEST_F(Transfer, QuadsOfASecondQdbTakeTheNodeOffsetAndFindNoAreaBelowTheFirstGroup) {
    QdbFixture first;
    for (int node = 1; node <= 99; ++node) {
        first.node(node, {static_cast<double>(node), 0, 0});
    }
    start(first, "quads");
    ASSERT_TRUE(agent.copy_finite_elements());
    QdbFixture second;
    second.quad(1, {5, 6, 7, 0}, 0);
    const auto second_qdb = project_file.parent_path() / "second.qdb";
    second.write(second_qdb);
    ASSERT_TRUE(agent.attach_qdb(second_qdb.string()));
    ASSERT_TRUE(agent.copy_finite_elements());
    EXPECT_EQ(sql("SELECT number, node0, node1, node2, node3, area FROM quad"), "1|105|106|107|0|0\n");
}

TEST_F(Transfer, ResultRecordsGiveTheValuesTheirLengthHolds) {
    QdbFixture fixture = single_beam();
    records::NodeResultRecord node{};
    node.displacement[0] = 0.5f;
    node.support[0] = 7;
    node.node = 1;
    fixture.node_result(1, node, false);
    node.node = 2;
    fixture.node_result(1, node, true);
    // Words 10, 11, 22 and 23 at stations 10, 11, 22 and 23; a record of 24 words is of another kind.
    for (const std::size_t words : {10, 11, 22, 23}) {
        records::BeamResultRecord beam{};
        beam.beam = 1;
        beam.x = static_cast<float>(words);
        beam.n = 5;
        std::fill(std::begin(beam.optional), std::end(beam.optional), 1.0f);
        fixture.beam_result(1, beam, words);
    }
    records::BeamResultRecord longer{};
    longer.beam = 1;
    longer.x = 24;
    std::fill(std::begin(longer.optional), std::end(longer.optional), 1.0f);
    auto words = qvx::results::testkit::words_of(longer);
    words.push_back(0);
    fixture.record(records::key_high::beam_results, 1, words);
    start(fixture, "lengths");
    copy_all();
    EXPECT_EQ(sql("SELECT element, ux, px FROM node_result ORDER BY element"), "1|0.5|\n2|0.5|7.0\n");
    EXPECT_EQ(sql("SELECT x, n, mt2 IS NOT NULL, ptz IS NOT NULL, pty IS NOT NULL FROM beam_result ORDER BY x"),
              "10.0|5.0|0|0|0\n11.0|5.0|1|0|0\n22.0|5.0|1|0|1\n23.0|5.0|1|1|1\n24.0|0.0|0|0|0\n");
}

TEST_F(Transfer, ResultsOfNoKnownEntityShareOneNilEntity) {
    for (const bool with_beam_results : {true, false}) {
        SCOPED_TRACE(with_beam_results);
        QdbFixture fixture = single_beam();
        records::BeamResultRecord beam{};
        beam.beam = 1;
        beam.x = 0.5f;
        if (with_beam_results) {
            fixture.beam_result(1, beam);
        }
        records::ReinforcementRecord reinforcement{};
        reinforcement.beam = 1;
        reinforcement.flag = 1;
        reinforcement.x = 0.5f;
        reinforcement.shift_rule_offset = 1e-6f;
        fixture.reinforcement(3, reinforcement);
        reinforcement.shift_rule_offset = 0.5f;
        fixture.reinforcement(3, reinforcement);
        start(fixture, with_beam_results ? "nil-both" : "nil-reinforcement");
        copy_all();
        EXPECT_EQ(sql("SELECT id, guid, type FROM entity"), "1|00000000-0000-0000-0000-000000000000|-1\n");
        EXPECT_EQ(sql("SELECT DISTINCT entity_id, dc, s FROM beam_reinf_result"), "1|3|0.5\n");
        EXPECT_EQ(sql("SELECT shift_rule_offset FROM beam_reinf_result ORDER BY id"), "\n0.5\n");
        EXPECT_EQ(sql("SELECT DISTINCT entity_id FROM beam_result"), with_beam_results ? "1\n" : "");
        EXPECT_EQ(sql("PRAGMA foreign_key_check"), "");
        progress.str("");
    }
}

// single_beam with a point, an access info and a result of each kind in load case and design case 1.
QdbFixture one_of_everything() {
    QdbFixture fixture = single_beam();
    fixture.point(3, {1, 2, 3}, "P3").access_info(records::AccessInfoRecord{});
    records::NodeResultRecord node{};
    node.node = 1;
    fixture.node_result(1, node);
    records::BeamResultRecord beam{};
    beam.beam = 1;
    fixture.beam_result(1, beam);
    records::ReinforcementRecord reinforcement{};
    reinforcement.beam = 1;
    reinforcement.flag = 1;
    fixture.reinforcement(1, reinforcement);
    return fixture;
}

// The server answers a call it failed without a reason and logs it: each copy names that reason.
TEST_F(Transfer, ACopyTheServerFailsNamesTheReasonTheServerLogged) {
    struct Case {
        const char* table;
        std::function<bool(FeaAgent&)> copy;
    };
    const Case cases[] = {
        {"entity", [](FeaAgent& agent) { return agent.copy_elements(); }},
        {"node", [](FeaAgent& agent) { return agent.copy_finite_elements(); }},
        {"designcase_info", [](FeaAgent& agent) { return agent.add_designcase("Design", "test") != 0; }},
        {"access_info", [](FeaAgent& agent) { return agent.copy_access_infos(); }},
        {"loadcase_info", [](FeaAgent& agent) { return agent.copy_loadcase_infos({}, 0); }},
        {"node_result",
         [](FeaAgent& agent) { return agent.copy_loadcase_infos({}, 0) && agent.copy_node_results({}); }},
        {"beam_result", [](FeaAgent& agent) { return agent.copy_beam_results({}); }},
        {"beam_reinf_result", [](FeaAgent& agent) { return agent.copy_beam_reinf_results({}); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.table);
        start(one_of_everything(), std::string("no-reason-") + test.table);
        // A view in place of the table makes the store fail the call.
        sql(std::string("DROP TABLE ") + test.table + "; CREATE VIEW " + test.table + " AS SELECT 1 AS id");
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(test.copy(agent));
        EXPECT_THAT(
            ::testing::internal::GetCapturedStderr(),
            ::testing::MatchesRegex("ERROR: Service quorvex\\.model\\.fea\\.Project:[0-9]+: [a-z_]+ failed: cannot "
                                    "modify " +
                                    std::string(test.table) + " because it is a view\n"));
    }
}

TEST_F(Transfer, APlaceholderWhoseIdCouldNotBeReadIsNotAddedAgain) {
    // The mesh, load cases and results without the elements, so that no entity is known.
    const auto copy_results = [this] {
        ASSERT_TRUE(agent.copy_finite_elements());
        ASSERT_TRUE(agent.copy_loadcase_infos({}, 0));
        ASSERT_TRUE(agent.copy_beam_results({}));
        ASSERT_TRUE(agent.copy_beam_reinf_results({}));
    };
    start(one_of_everything(), "nil-unlisted");
    // A placeholder brings a row that the store cannot list, so the agent cannot learn its id.
    sql("CREATE TRIGGER unlisted AFTER INSERT ON entity WHEN NEW.type = -1 BEGIN "
        "INSERT INTO entity (type) VALUES (5); END");
    ::testing::internal::CaptureStderr();
    copy_results();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(sql("SELECT count(*) FROM entity WHERE type = -1"), "1\n");
    EXPECT_EQ(sql("SELECT count(entity_id) FROM beam_result"), "0\n");
    EXPECT_EQ(sql("SELECT count(entity_id) FROM beam_reinf_result"), "0\n");

    // The emptied project no longer has it: the next copies make one and name it.
    sql("DROP TRIGGER unlisted");
    ASSERT_TRUE(agent.clear());
    copy_results();
    EXPECT_EQ(sql("SELECT type FROM entity"), "-1\n");
    EXPECT_EQ(sql("SELECT count(*) FROM beam_reinf_result JOIN entity ON entity.id = entity_id"), "1\n");
}

// Two lines of two unit beams each along x, whose entities share one guid, with results at both ends of each
// beam in two load cases.
QdbFixture two_lines_of_one_member() {
    QdbFixture fixture;
    for (int node = 1; node <= 5; ++node) {
        fixture.node(node, {node - 1.0, 0, 0});
    }
    fixture.line({.number = 1, .from = {0, 0, 0}, .to = {2, 0, 0}, .guid = "MEMBER"})
        .line({.number = 2, .from = {2, 0, 0}, .to = {4, 0, 0}, .guid = "MEMBER"});
    for (int beam = 1; beam <= 4; ++beam) {
        fixture.beam(beam, beam, beam + 1, beam <= 2 ? 1 : 2);
    }
    for (int loadcase = 1; loadcase <= 2; ++loadcase) {
        fixture.loadcase(loadcase, "LC");
        for (int beam = 1; beam <= 4; ++beam) {
            for (const float station : {0.0f, 1.0f}) {
                records::BeamResultRecord result{};
                result.beam = beam;
                result.x = station;
                fixture.beam_result(loadcase, result);
            }
        }
    }
    return fixture;
}

TEST_F(Transfer, PositionsRunOnAlongAnEntityOfSeveralLinesAndRestartInEachLoadcase) {
    start(two_lines_of_one_member(), "member");
    copy_all();
    const std::string positions = "0.0\n1.0\n1.0\n2.0\n2.0\n3.0\n3.0\n4.0\n";
    EXPECT_EQ(sql("SELECT round(s, 6) FROM beam_result WHERE lc = 1 ORDER BY id"), positions);
    EXPECT_EQ(sql("SELECT round(s, 6) FROM beam_result WHERE lc = 2 ORDER BY id"), positions);
    EXPECT_EQ(sql("SELECT element, entity_id FROM beam_result WHERE lc = 1 AND x = 0 ORDER BY element"),
              "1|1\n2|1\n3|2\n4|2\n");
}

// Whether a project is joined is the project's own: an empty one opened after one that held import runs is
// not, so along an entity of a guid of its own the positions start again on each of its lines.
TEST_F(Transfer, AnEmptyProjectOpenedAfterOneWithImportRunsIsNotJoined) {
    start(single_beam(), "with-a-run");
    ASSERT_TRUE(agent.copy_loadcase_infos({}, 0));
    // Opened again, it holds the run just made.
    ASSERT_TRUE(agent.open_project(project_file.string()));

    const auto folder = fresh_folder("empty-after-a-run");
    project_file = folder / "empty.quorvex_db";
    two_lines_of_one_member().write(folder / "member.qdb");
    ASSERT_TRUE(agent.open_project(project_file.string()));
    ASSERT_TRUE(agent.attach_qdb((folder / "member.qdb").string()));
    // One entity of the member's guid, so that its guid is its own and not shared by numbered entities.
    fea::Entity member;
    member.type = 1;
    member.no = 1;
    member.guid = "MEMBER";
    fea::CREATE create;
    create.entities.push_back(member);
    agent.project->add_object(create);
    ASSERT_TRUE(agent.copy_finite_elements());
    ASSERT_TRUE(agent.copy_loadcase_infos({}, 0));
    ASSERT_TRUE(agent.copy_beam_results({}));
    EXPECT_EQ(sql("SELECT count(*) FROM db_log"), "1\n");
    EXPECT_EQ(sql("SELECT element, entity_id, round(s, 6) FROM beam_result WHERE lc = 1 ORDER BY id"),
              "1|1|0.0\n1|1|1.0\n2|1|1.0\n2|1|2.0\n3|1|0.0\n3|1|1.0\n4|1|1.0\n4|1|2.0\n");
}

// Another program emptied the project between two openings by this agent: its run is gone with it, so the
// copies start afresh on the project, with a log entry of their own for the load cases to name.
TEST_F(Transfer, TheSameProjectOpenedAgainAfterAnotherProgramEmptiedItTakesANewRun) {
    start(two_lines_of_one_member(), "emptied-between");
    copy_all();
    {
        FeaAgent other;
        ASSERT_TRUE(other.open_project(project_file.string()));
        ASSERT_TRUE(other.clear());
    }
    ASSERT_TRUE(agent.open_project(project_file.string()));
    copy_all();
    EXPECT_EQ(sql("SELECT id, lc_min, node_min, beam_min FROM db_log"), "1|0|0|0\n");
    EXPECT_EQ(sql("SELECT id, src FROM loadcase_info"), "1|1\n2|1\n");
    EXPECT_EQ(sql("SELECT lc, element, entity_id, round(s, 6) FROM beam_result WHERE x = 1 ORDER BY id"),
              "1|1|1|1.0\n1|2|1|2.0\n1|3|2|3.0\n1|4|2|4.0\n2|1|1|1.0\n2|2|1|2.0\n2|3|2|3.0\n2|4|2|4.0\n");
}

// Joined again after another project, the QDB whose two lines share a guid adds neither of them a second time,
// and its results go onto the same two entities.
TEST_F(Transfer, LinesSharingAGuidAreNotAddedAgainWhereTheProjectIsJoinedAgain) {
    start(two_lines_of_one_member(), "shared-guid-again");
    copy_all();
    const auto joined_file = project_file;
    ASSERT_TRUE(agent.open_project((project_file.parent_path() / "empty.quorvex_db").string()));
    ASSERT_TRUE(agent.open_project(joined_file.string()));
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(agent.copy_elements());
    ASSERT_TRUE(agent.copy_finite_elements());
    ASSERT_TRUE(agent.copy_loadcase_infos({}, 0));
    EXPECT_TRUE(agent.copy_beam_results({}));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(sql("SELECT id, number, guid FROM entity"), "1|1|MEMBER\n2|2|MEMBER\n");
    // The second run's beams 11 to 14 on the same lines: along the member from 0 to 4, as the first run's.
    EXPECT_EQ(sql("SELECT lc, element, entity_id, round(s, 6) FROM beam_result WHERE lc = 11 AND x = 1 ORDER BY id"),
              "11|11|1|1.0\n11|12|1|2.0\n11|13|2|3.0\n11|14|2|4.0\n");
}

// A beam whose node lies at no finite point cannot be placed on its line: its results keep their station along
// the beam, as those of a beam on no line do, instead of all lying at the line's start.
TEST_F(Transfer, AResultOnABeamWithANodeAtNoFinitePointKeepsItsStation) {
    const auto folder = fresh_folder("node_at_nan");
    project_file = folder / "node_at_nan.quorvex_db";
    const auto qdb = folder / "node_at_nan.qdb";
    qvx::results::testkit::cantilever().write(qdb);
    // x of node 2 becomes a quiet NaN.
    sqlite3_output(qdb,
                   "UPDATE qdb_record SET words = substr(words, 1, 16) || x'0000C07F' || substr(words, 21) "
                   "WHERE key_high = 20 AND number = 2");
    ASSERT_TRUE(agent.open_project(project_file.string()));
    ASSERT_TRUE(agent.attach_qdb(qdb.string()));
    ASSERT_TRUE(agent.clear());
    copy_all();
    EXPECT_EQ(sql("SELECT element, x, round(s, 6) FROM beam_result ORDER BY id"),
              "1|0.0|0.0\n1|1.0|1.0\n2|0.0|0.0\n2|1.0|1.0\n3|0.0|2.0\n3|1.0|3.0\n4|0.0|3.0\n4|1.0|4.0\n");
}

TEST_F(Transfer, ASecondQdbPlacesItsResultsOnItsOwnLines) {
    // Line 1 of each QDB runs along x from `start`; its one beam's results at 0 and 1 lie 2 and 3 along it.
    const auto qdb_of = [](double start) {
        QdbFixture fixture;
        fixture.node(1, {start + 2, 0, 0}).node(2, {start + 3, 0, 0}).beam(1, 1, 2, 1);
        fixture.line({.number = 1, .from = {start, 0, 0}, .to = {start + 4, 0, 0}}).loadcase(1, "G");
        for (const float station : {0.0f, 1.0f}) {
            records::BeamResultRecord result{};
            result.beam = 1;
            result.x = station;
            fixture.beam_result(1, result);
        }
        return fixture;
    };
    start(qdb_of(0), "first-lines");
    copy_all();
    const auto second = project_file.parent_path() / "second.qdb";
    qdb_of(100).write(second);
    ASSERT_TRUE(agent.open_project((project_file.parent_path() / "second.quorvex_db").string()));
    ASSERT_TRUE(agent.attach_qdb(second.string()));
    ASSERT_TRUE(agent.clear());
    project_file = project_file.parent_path() / "second.quorvex_db";
    copy_all();
    EXPECT_EQ(sql("SELECT round(s, 6) FROM beam_result ORDER BY id"), "2.0\n3.0\n");
}

TEST_F(Transfer, ElementsCopiedBetweenResultCopiesKeepResultsOnTheirLineEntities) {
    QdbFixture fixture;
    fixture.node(1, {0, 0, 0}).node(2, {2, 0, 0}).beam(1, 1, 2, 1).loadcase(1, "G");
    fixture.line({.number = 1, .from = {0, 0, 0}, .to = {2, 0, 0}});
    records::BeamResultRecord result{};
    result.beam = 1;
    result.x = 0.5f;
    fixture.beam_result(1, result);
    start(fixture, "elements-between");
    copy_all();
    // Joined again: the results of the QDB, then its elements (all known already), then its results again.
    ASSERT_TRUE(agent.open_project(project_file.string()));
    ASSERT_TRUE(agent.attach_qdb((project_file.parent_path() / "elements-between.qdb").string()));
    ASSERT_TRUE(agent.copy_loadcase_infos({}, 0));
    ASSERT_TRUE(agent.copy_beam_results({}));
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(agent.copy_elements());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ASSERT_TRUE(agent.copy_beam_results({}));
    EXPECT_EQ(sql("SELECT id, type FROM entity"), "1|1\n");
    EXPECT_EQ(sql("SELECT lc, entity_id FROM beam_result ORDER BY id"), "1|1\n11|1\n11|1\n");
}

TEST_F(Transfer, LoadcasesAndAccessInfosKeepTheirTexts) {
    QdbFixture fixture;
    fixture.loadcase(4, "Dead load").loadcase(4, "loads", 10).loadcase(7, "Wind");
    records::AccessInfoRecord info{};
    info.acce = 3;
    info.vers = 26;
    info.nerr = 1;
    info.nwarn = 2;
    std::memcpy(info.program, "ASE ", 4);
    std::memset(info.program + 4, ' ', sizeof(info.program) - 4);
    info.relvers = 2601;
    fixture.access_info(info).access_title(3, "First run");
    start(fixture, "bookkeeping");
    ASSERT_TRUE(agent.copy_access_infos());
    ASSERT_TRUE(agent.copy_loadcase_infos([](int loadcase) { return loadcase != 7; }, 0));
    EXPECT_EQ(agent.add_designcase("Design", "test"), 2);
    EXPECT_EQ(sql("SELECT id, vers, nerr, nwarn, prg, relvers FROM access_info"), "3|26|1|2|ASE|2601\n");
    EXPECT_EQ(sql("SELECT info_id, head FROM access_title"), "3|First run\n");
    EXPECT_EQ(sql("SELECT id, title, lcnum, dc, src FROM loadcase_info"), "4|Dead load|4|1|1\n");
    EXPECT_THAT(lines_of(progress.str()),
                ElementsAre("1 access infos added", "1 loadcase infos copied", "design case 2 added"));
}

// A load case keeps the first 32 bytes of its title; a character that they would cut apart is left out whole.
TEST_F(Transfer, ALoadcaseTitleIsNeverCutInsideACharacter) {
    QdbFixture fixture;
    const std::string thirty = std::string(30, 'a');
    fixture
        .loadcase(1, thirty +
                         "b\xc3\xa4"
                         "c")
        .loadcase(2, thirty + "\xe2\x82\xac")
        .loadcase(3, thirty + "\xc3\xa4");
    start(fixture, "split_titles");
    ASSERT_TRUE(agent.copy_loadcase_infos({}, 0));
    std::string hex_thirty;
    for (int index = 0; index < 30; ++index) {
        hex_thirty += "61";
    }
    EXPECT_EQ(sql("SELECT hex(title) FROM loadcase_info ORDER BY id"),
              hex_thirty + "62\n" + hex_thirty + "\n" + hex_thirty + "C3A4\n");
}

}  // namespace
