// The agent's connection and state: the project, the db_log entry, the number offsets and their failures,
// the placeholder entity and the group-to-area answers.

#include <gmock/gmock.h>
#include <qvx/qdb/qdb_manager.h>
#include <watchdog.h>

#include <thread>

#include "agent_fixture.h"

namespace agent_test {
namespace {

using quorvex::model::FeaAgent;
using testing::HasSubstr;

// Compares addresses, so two calls have to give the very same object and not merely equal ones.
TEST(AgentInstance, IsOneObjectForTheProcess) {
    EXPECT_EQ(&quorvex::model::IFeaAgent::Instance(), &quorvex::model::IFeaAgent::Instance());
}

// The operations differ in how they refuse: most answer false, add_nil_entity answers 0 in place
// of an id, and write_db_log throws. A caller of write_db_log therefore has to be ready for an
// exception.
TEST(AgentWithoutProject, RefusesEveryOperationWithoutCallingTheStore) {
    FeaAgent agent;
    const std::string path = "without-project.qdb";
    serve(path, std::make_shared<MapQdb>());
    // A false answer does not mean that nothing was attached: without a project the call fails,
    // yet the agent keeps the QDB.
    EXPECT_FALSE(agent.attach_qdb(path));
    EXPECT_NE(agent.qdb, nullptr) << "the QDB stays attached";
    EXPECT_FALSE(agent.clear());
    EXPECT_FALSE(agent.copy_materials({}));
    EXPECT_FALSE(agent.copy_cross_sections());
    EXPECT_EQ(agent.add_nil_entity(), 0);
    EXPECT_FALSE(agent.load_entity_ids());
    EXPECT_FALSE(agent.prepare_entity_tables());
    EXPECT_THROW(agent.write_db_log("System"), std::runtime_error);
}

// The counterpart of the case above: when the QDB itself cannot be opened, neither the pointer nor
// the path is set.
TEST(AgentWithoutProject, AttachesNothingFromAFileTheEngineCannotOpen) {
    FeaAgent agent;
    EXPECT_FALSE(agent.attach_qdb("nothing-served-here.qdb"));
    EXPECT_EQ(agent.qdb, nullptr);
    EXPECT_EQ(agent.qdb_path, "");
}

TEST_F(AgentTest, WritesItsDbLogEntryAndSeesItWhenTheProjectIsOpenedAgain) {
    EXPECT_FALSE(agent.joined);
    ASSERT_TRUE(attach(qdb));
    agent.write_db_log("System");
    EXPECT_EQ(agent.log_entry_id, 1);
    // The four zeros are the number offsets, which are 0 because the project holds no numbers yet.
    // The source column is the path of the attached QDB.
    EXPECT_EQ(sqlite3_output(file, "select id, impact, lc_min, node_min, beam_min, quad_min, source from db_log"),
              "1|System|0|0|0|0|" + agent.qdb_path + "\n");

    // The second agent opens the same file and finds the entry there, which makes it joined; the
    // first agent met a project without one.
    FeaAgent second;
    ASSERT_TRUE(second.open_project(file.string()));
    EXPECT_TRUE(second.joined);
}

// Two programs whose projects the store cannot empty, at once on one server: each names its own project's reason,
// not the other's, which the server logged beside it.
TEST_F(AgentTest, AClearTheStoreFailsNamesItsOwnReasonBesideAnotherProgramsFailure) {
    FeaAgent other;
    const std::filesystem::path other_file = folder / "other.quorvex_db";
    ASSERT_TRUE(other.open_project(other_file.string()));
    // A view in place of a table stops the store from emptying a project.
    sqlite3_output(file, "drop table quad; create view quad as select 1 as number");
    // The other project gets its view in place of a different table, node instead of quad, so that
    // the two reasons can be told apart by the view's name.
    sqlite3_output(other_file, "drop table node; create view node as select 1 as number");
    // The two agents write their ERROR lines at once, so only the reasons are looked for whole.
    const std::string own = "Service " + agent.project_identifier;
    // One round need not make the two calls overlap, so the pair is run ten times.
    constexpr int rounds = 10;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        // Standard error belongs to the whole process. The capture therefore starts before the
        // second thread and is read after the join, so that it holds the output of both agents.
        testing::internal::CaptureStderr();
        bool others_cleared = true;
        // Starts as true so that the expectation of false below can be met only by the answer of
        // other.clear().
        std::thread beside([&] { others_cleared = other.clear(); });
        const bool cleared = agent.clear();
        beside.join();
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(cleared);
        EXPECT_FALSE(others_cleared);
        EXPECT_THAT(errors, HasSubstr(own + ": clear failed: use DROP VIEW to delete view quad"));
        // Looks for the mix-up itself: this agent's identifier followed by the reason that belongs
        // to the other project.
        EXPECT_THAT(errors, testing::Not(HasSubstr(own + ": clear failed: use DROP VIEW to delete view node")));
    }
}

TEST_F(AgentTest, AttachingAnotherQdbLeavesTheManagersSharedDatabasesAlone) {
    auto& manager = qvx::qdb::QdbManager::instance();
    const std::string path = (folder / "shared.qdb").string();
    serve(path, qdb);
    // Opened with the same arguments as after the two attaches, so that both calls ask the manager
    // for the same shared database and the pointers can be compared.
    const auto shared =
        manager.open(qvx::qdb::widen_path(path), qvx::qdb::QdbType::File, qvx::qdb::QdbLockMode::Default);
    ASSERT_NE(shared, nullptr);
    ASSERT_TRUE(agent.attach_qdb(path));
    ASSERT_TRUE(attach(std::make_shared<MapQdb>()));
    EXPECT_EQ(manager.open(qvx::qdb::widen_path(path), qvx::qdb::QdbType::File, qvx::qdb::QdbLockMode::Default), shared)
        << "still shared, with its own uses";
    // The manager is one object for the process, so the databases opened here are closed before
    // the next test.
    manager.closeAll();
}

// A project manager that answers an open with a project that is no longer announced, as where the model
// server ended just after it answered.
class ManagerOfAnEndedServer : public quorvex::model::fea::ProjectManagerComm::SyncService {
  public:
    ManagerOfAnEndedServer() { start_serving(); }
    // Serving ends in this class's own destructor, while its overrides are still in place; in a
    // base destructor they would already be gone.
    ~ManagerOfAnEndedServer() override { stop_serving(); }

    void open(quorvex::model::OpenProjectRequest, quorvex::model::OpenProjectResponse& result) override {
        // No project is served under this id in the test. The same text comes back in the expected
        // error message.
        result.id = "quorvex.model.fea.Project:0";
    }
    void list_(quorvex::model::ListProjectRequest, quorvex::model::ProjectList&) override {}
};

TEST(AgentOfAnEndedServer, FailsTheOpenInsteadOfWaitingForTheProject) {
    // Declared before the agent, so it is serving when the project is opened and, as locals are
    // destroyed in reverse order, outlives the agent.
    const ManagerOfAnEndedServer manager;
    FeaAgent agent;
    testing::internal::CaptureStderr();
    const bool opened = qvx::testing::within("the open of a project whose server has ended",
                                             [&] { return agent.open_project("gone.quorvex_db"); });
    EXPECT_THAT(testing::internal::GetCapturedStderr(),
                HasSubstr("ERROR: No service is announced as \"quorvex.model.fea.Project:0\"."));
    EXPECT_FALSE(opened);
    EXPECT_FALSE(agent.opened);
}

// The fixture has already opened a project, so this also shows that a failed open gives up the
// earlier one: the pointer is null afterwards and clear() refuses instead of emptying that
// project.
TEST_F(AgentTest, AFailedOpenLeavesNoProject) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(agent.open_project(""));
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::StartsWith("ERROR: "));
    EXPECT_FALSE(agent.opened);
    EXPECT_EQ(agent.project, nullptr);
    EXPECT_FALSE(agent.clear());
}

// A relative name is the caller's, taken from its own current folder, which need not be the server's.
TEST_F(AgentTest, OpensARelativeNameInTheCallersCurrentFolder) {
    const qvx::testing::WorkingFolder working_folder(folder);
    ASSERT_TRUE(agent.open_project("relative.quorvex_db"));
    // Writes a row that the query below can find, which proves that the project file lies in the
    // caller's folder and is the one the agent writes to.
    EXPECT_GT(agent.add_designcase("case", "me"), 0);
    EXPECT_EQ(fea_store_test::sqlite3_output(folder / "relative.quorvex_db",
                                             "select count(*) from designcase_info where name = 'case'"),
              "1\n");
}

// The offsets are worked out when a QDB is attached, from the largest number of each table: load
// case 7 gives 10, node 12 gives 20, beam 99 gives 100 and quad 1234 gives 2000. An empty project
// gives 0 for all four.
TEST_F(AgentTest, OffsetsKeepNewNumbersAboveTheProjectsOwn) {
    ASSERT_TRUE(attach(qdb));
    EXPECT_EQ(std::tie(agent.lc_offset, agent.node_offset, agent.beam_offset, agent.quad_offset),
              std::tuple(0, 0, 0, 0));

    // These rows are written past the agent, which learns of them at the next attach. Node 3 goes
    // in after node 12 to show that the largest number counts and not the last one.
    sqlite3_output(file,
                   "insert into db_log (id, impact) values (1, 'System');"
                   "insert into loadcase_info (id, src) values (7, 1);"
                   "insert into node (number) values (12); insert into node (number) values (3);"
                   "insert into beam (number) values (99);"
                   "insert into quad (number) values (1234);");
    ASSERT_TRUE(attach(qdb));
    EXPECT_EQ(std::tie(agent.lc_offset, agent.node_offset, agent.beam_offset, agent.quad_offset),
              std::tuple(10, 20, 100, 2000));
    EXPECT_FALSE(agent.offsets_unknown);
    agent.write_db_log("System");
    // The entry with id 1 was inserted by hand above, so the agent's own entry takes the next id.
    EXPECT_EQ(agent.log_entry_id, 2);
    EXPECT_EQ(sqlite3_output(file, "select lc_min, node_min, beam_min, quad_min from db_log where id = 2"),
              "10|20|100|2000\n");

    // Emptying the project also takes the offsets back to 0, as there are no numbers left to stay
    // clear of.
    ASSERT_TRUE(agent.clear());
    EXPECT_EQ(std::tie(agent.lc_offset, agent.node_offset, agent.beam_offset, agent.quad_offset),
              std::tuple(0, 0, 0, 0));
    EXPECT_EQ(sqlite3_output(file, "select count(*) from node"), "0\n");
}

// Another project opened while the QDB stays attached is written with numbers, a log entry and tables of its
// own: the load cases of the run must not go under an import run of the project opened before, which the
// other project may hold for an earlier import of its own.
TEST_F(AgentTest, AnotherProjectOpenedWithTheQdbAttachedGetsItsOwnLogEntryAndOffsets) {
    // Gives the QDB one load case, number 1, for copy_loadcase_infos to write.
    add(*qdb, 12, 1, Words(40, 0));
    sqlite3_output(file, "insert into node (number) values (12)");
    ASSERT_TRUE(attach(qdb));
    // The copy writes the log entry on its own; write_db_log is not called here.
    ASSERT_TRUE(agent.copy_loadcase_infos({}, 0));
    ASSERT_EQ(agent.log_entry_id, 1);
    ASSERT_EQ(agent.node_offset, 20);
    // The same project opened again goes on with its run, so that results still meet their load cases.
    ASSERT_TRUE(agent.open_project(file.string()));
    EXPECT_EQ(agent.log_entry_id, 1);
    EXPECT_EQ(agent.node_offset, 20);

    const std::filesystem::path other = folder / "other.quorvex_db";
    fea_store_test::open_identifier(other.string());
    // The other project already uses id 1, the same id the agent holds from the first project.
    // Carrying that id over would put the new load cases under earlier.qdb.
    sqlite3_output(other, "insert into db_log (id, impact, source) values (1, 'System', 'earlier.qdb')");
    ASSERT_TRUE(agent.open_project(other.string()));
    EXPECT_EQ(std::tie(agent.lc_offset, agent.node_offset, agent.beam_offset, agent.quad_offset),
              std::tuple(0, 0, 0, 0));
    ASSERT_TRUE(agent.copy_loadcase_infos({}, 0));
    EXPECT_EQ(sqlite3_output(other, "select id, source from db_log order by id"),
              "1|earlier.qdb\n2|" + agent.qdb_path + "\n");
    // Load case 1 refers to run 2, the entry made for this QDB, and its number is not shifted
    // because the other project's offsets are 0.
    EXPECT_EQ(sqlite3_output(other, "select id, src from loadcase_info"), "1|2\n");
}

TEST_F(AgentTest, OffsetsThatCannotBeReadStopTheCopiesUntilTheProjectIsEmptied) {
    // Without the table its largest number cannot be read. The attach still succeeds, but
    // offsets_unknown is set, because copying with guessed offsets could reuse numbers the project
    // already holds.
    sqlite3_output(file, "drop table quad");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(attach(qdb)) << "an old project can still be emptied and filled";
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_THAT(errors, HasSubstr("ERROR: could not read the largest number of quad"));
    EXPECT_TRUE(agent.offsets_unknown);

    testing::internal::CaptureStderr();
    // True means that the copy must not go on, and the refusal is reported as an error. After
    // clear() the same call answers false.
    EXPECT_TRUE(agent.refuse_unknown_offsets());
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("ERROR: "));

    ASSERT_TRUE(agent.clear());
    EXPECT_FALSE(agent.offsets_unknown);
    EXPECT_FALSE(agent.refuse_unknown_offsets());
}

// The row has type -1, apart from the 0, 1 and 2 that copy_elements gives to points, lines and
// areas.
TEST_F(AgentTest, TheNilEntityHasTheNilGuidAndNoNumber) {
    const int id = agent.add_nil_entity();
    EXPECT_GT(id, 0);
    EXPECT_EQ(sqlite3_output(file, "select id, guid, type, number from entity"),
              std::to_string(id) + "|00000000-0000-0000-0000-000000000000|-1|0\n");
}

// Builds a QDB with two records under the group's key. The candidates stand in the second one,
// behind the kind word, so the reader has to get past {1, 2, 3} to find them.
std::shared_ptr<MapQdb> with_group(int group, const Words& candidates) {
    auto database = std::make_shared<MapQdb>();
    Words record{qvx::results::records::group_list_kind};
    record.insert(record.end(), candidates.begin(), candidates.end());
    add(*database, qvx::results::records::key_high::group_list, group, {1, 2, 3});
    add(*database, qvx::results::records::key_high::group_list, group, record);
    return database;
}

// With areas 7 and 9 copied, candidates 5 and 8 are passed over and 7 is the first match. The 0
// given while no area is copied is not kept, or the next call could not answer 7. If areas exist
// but none is a candidate, the group's own number is the answer.
TEST_F(AgentTest, AGroupBelongsToItsFirstCopiedCandidateArea) {
    ASSERT_TRUE(attach(with_group(5, {5, 8, 7, 9})));
    EXPECT_EQ(agent.group_area(5), 0) << "no area copied yet";
    agent.group_areas = {7, 9};
    EXPECT_EQ(agent.group_area(5), 7);
    EXPECT_EQ(agent.group_area(6), std::nullopt) << "no key for group 6";

    // Area 7 is no longer in the set, so a fresh search could not find it; the answer has to come
    // from the earlier call.
    agent.group_areas = {1};
    EXPECT_EQ(agent.group_area(5), 7) << "answered from the cache";

    ASSERT_TRUE(attach(with_group(5, {3})));
    agent.group_areas = {1};
    EXPECT_EQ(agent.group_area(5), 5) << "a new QDB starts without the first one's answers";
    agent.group_areas = {3};
    EXPECT_EQ(agent.group_area(5), 5) << "kept until the tables are reset";
    // Changing group_areas alone does not drop an answer already given. The reset does, and the
    // areas are set again after it so that candidate 3 can be found.
    agent.reset_tables();
    agent.group_areas = {3};
    EXPECT_EQ(agent.group_area(5), 3);
}

}  // namespace
}  // namespace agent_test
