// Counting and raw queries: the caller's SQL reads any table, and a count runs nothing but one reading
// statement.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <qvx/os/process.h>
#include <signal.h>

#include <chrono>
#include <future>

#include "model_server.h"

namespace {

using namespace quorvex::model::fea;
using fea_store_test::sqlite3_output;
using quorvex::model::table::GET_TABLE;

GET_TABLE raw_query(const std::string& sql) {
    GET_TABLE request;
    request.query = "sql:raw";
    request.parameters["query"].value_string = sql;
    return request;
}

// A write through a method of the store's own, of load case `number` from the source 1.
void add_loadcase(ProjectComm::SyncClient& client, std::int32_t number) {
    LoadcaseInfo loadcase;
    loadcase.lc = number;
    loadcase.lcnum = number;
    AddLoadcasesRequest request;
    request.src = 1;
    request.loadcase_infos = {loadcase};
    client.add_loadcases(request);
}

class TableQueries : public testing::Test {
  protected:
    fea_store_test::ModelServer server;
    std::filesystem::path file =
        fea_store_test::fresh_folder(testing::UnitTest::GetInstance()->current_test_info()->name()) / "p.db";
    ProjectComm::SyncClient project = fea_store_test::open_project(file.string());

    void add_nodes() { sqlite3_output(file, "insert into node (number, x) values (1, 0.5), (2, 1.5), (12, 2.5)"); }
};

TEST_F(TableQueries, CountsTheRowsOfATableUnderACondition) {
    EXPECT_EQ(project.count({"node", ""}).count, 0);
    EXPECT_FALSE(project.count({"node", ""}).error.has_value());
    add_nodes();
    EXPECT_EQ(project.count({"node", ""}).count, 3);
    EXPECT_EQ(project.count({"node", "x > 1"}).count, 2);
    EXPECT_EQ(project.count({"node", "number IN (SELECT number FROM node WHERE x < 1)"}).count, 1);
}

TEST_F(TableQueries, ACountThatCannotRunIsAnsweredWithItsError) {
    add_nodes();
    struct Case {
        const char* what;
        CountRequest request;
        const char* error;
    };
    const Case cases[] = {
        {"no table", {"", ""}, "Missing name of table!"},
        {"a missing table", {"nowhere", ""}, "Query failed"},
        {"a broken condition", {"node", "x >"}, "Query failed"},
        {"a second statement in the condition", {"node", "1; drop table node"}, "Query failed"},
        {"a second statement in the table", {"node; delete from node", ""}, "Query failed"},
        {"a writing statement", {"node WHERE 1; insert into node (number) values (5)", ""}, "Query failed"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        const CountReply reply = project.count(row.request);
        EXPECT_EQ(reply.count, 0);
        EXPECT_EQ(fea_store_test::text_of(reply.error), row.error);
    }
    EXPECT_EQ(sqlite3_output(file, "select count(*) from node"), "3\n");
}

// A comment at the end of the table's text took the condition in: the count of every row was answered.
TEST_F(TableQueries, ACountKeepsItsConditionAfterATableTextEndingInAComment) {
    add_nodes();
    EXPECT_EQ(project.count({"node -- the nodes", "x > 1"}).count, 2);
    EXPECT_EQ(project.count({"node /* the nodes */", "x > 1"}).count, 2);
    EXPECT_EQ(project.count({"node -- every node", ""}).count, 3);
    for (const char* table : {"node /* the nodes", "node WHERE number = 'one"}) {
        SCOPED_TRACE(table);
        const CountReply reply = project.count({table, "x > 1"});
        EXPECT_EQ(reply.count, 0);
        EXPECT_EQ(fea_store_test::text_of(reply.error), "Query failed");
    }
}

// A count over a join of large tables can pass what the reply's 32 bits hold; the caller's own SQL stands in for one
// here. It was answered cut to 32 bits, 3000000000 as -1294967296.
TEST_F(TableQueries, ACountBeyondWhatTheReplyHoldsIsAnError) {
    const struct {
        const char* value;
        std::int32_t count;
        const char* error;
    } cases[] = {
        {"2147483647", 2147483647, "null"},
        {"2147483648", 0, "Query failed"},
        {"3000000000", 0, "Query failed"},
        {"4294967297", 0, "Query failed"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.value);
        const std::string table = std::string("node GROUP BY number HAVING 0 UNION ALL SELECT ") + row.value;
        const CountReply reply = project.count({table, ""});
        EXPECT_EQ(reply.count, row.count);
        EXPECT_EQ(fea_store_test::text_of(reply.error), row.error);
    }
}

TEST_F(TableQueries, AnswersRawSqlAsTypedCells) {
    add_nodes();
    const auto table = project.query_table(raw_query("SELECT number, x, raw FROM node ORDER BY number")).tbl;
    ASSERT_EQ(table.column_specs.size(), 3u);
    EXPECT_EQ(table.column_specs[0].name, "number");
    EXPECT_EQ(table.column_specs[0].data_type, quorvex::kInt32);
    EXPECT_EQ(table.column_specs[1].data_type, quorvex::kDouble);
    EXPECT_EQ(table.column_specs[2].data_type, quorvex::kBlob);
    ASSERT_EQ(table.rows.size(), 3u);
    ASSERT_TRUE(table.rows[2].cells[0].value_int32.has_value());
    EXPECT_EQ(table.rows[2].cells[0].value_int32.value(), 12);
    ASSERT_TRUE(table.rows[2].cells[1].value_double.has_value());
    EXPECT_EQ(table.rows[2].cells[1].value_double.value(), 2.5);
    EXPECT_FALSE(table.rows[2].cells[2].value_string.has_value());
}

TEST_F(TableQueries, AnExpressionColumnArrivesAsText) {
    add_nodes();
    const auto table = project.query_table(raw_query("SELECT Max(number) FROM node")).tbl;
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.column_specs[0].data_type, quorvex::kString);
    EXPECT_EQ(fea_store_test::text_of(table.rows[0].cells[0].value_string), "12");
}

TEST_F(TableQueries, OtherKindsAreEmptyAndMissingSqlFails) {
    GET_TABLE other = raw_query("SELECT 1");
    other.query = "sql:other";
    const auto reply = project.query_table(other);
    EXPECT_TRUE(reply.tbl.column_specs.empty());
    EXPECT_FALSE(reply.error.has_value());

    GET_TABLE without_text;
    without_text.query = "sql:raw";
    without_text.parameters["query"].value_int32 = 1;
    EXPECT_THROW(project.query_table(without_text), std::runtime_error);
    EXPECT_THROW(project.query_table(raw_query("")), std::runtime_error);
    EXPECT_THROW(project.query_table(raw_query("SELECT * FROM nowhere")), std::runtime_error);
}

// A raw query that began a transaction kept it open on the project's one connection: every other client's write
// then failed, and the rows written after it were lost when the project closed, though each write was answered.
TEST_F(TableQueries, ARawQueryMayNotLeaveATransactionOpen) {
    sqlite3_output(file, "insert into db_log (id, source) values (1, 'x.dat')");
    ProjectComm::SyncClient other(fea_store_test::open_identifier(file.string()));
    std::int32_t number = 0;
    for (const std::string sql : {"BEGIN", "BEGIN IMMEDIATE", "SAVEPOINT s"}) {
        SCOPED_TRACE(sql);
        ++number;
        EXPECT_THROW(project.query_table(raw_query(sql)), std::runtime_error);
        project.query_table(raw_query("INSERT INTO node (number, x) VALUES (" + std::to_string(number) + ", 1)"));
        EXPECT_NO_THROW(add_loadcase(other, number));
        EXPECT_EQ(sqlite3_output(file, "select count(*) from node; select count(*) from loadcase_info"),
                  std::to_string(number) + "\n" + std::to_string(number) + "\n");
    }
}

// A raw query that set a pragma or attached a database changed the project's one connection for every other
// client: "query_only" failed their writes, "journal_mode = OFF" would leave the file broken after a crash,
// "locking_mode = EXCLUSIVE" shut other programs out of the file. A temporary table or view of a project table's
// name took that table's place for the others, whose writes went there and were lost at the close, and a
// temporary trigger acted on their writes. Pragmas that only read are still answered.
TEST_F(TableQueries, ARawQueryMayNotChangeTheConnection) {
    sqlite3_output(file, "insert into db_log (id, source) values (1, 'x.dat')");
    ProjectComm::SyncClient other(fea_store_test::open_identifier(file.string()));
    const std::filesystem::path attached = file.parent_path() / "attached.db";
    const std::filesystem::path copy = file.parent_path() / "copy.db";
    const std::string emptying = " AFTER INSERT ON main.loadcase_info BEGIN DELETE FROM main.loadcase_info; END";
    std::int32_t number = 0;
    for (const std::string& sql : std::vector<std::string>{
             "PRAGMA query_only = 1", "pragma main.QUERY_ONLY = true", "PRAGMA journal_mode = OFF",
             "PRAGMA locking_mode = EXCLUSIVE", "PRAGMA foreign_keys = OFF", "ATTACH '" + attached.string() + "' AS a",
             "DETACH main", "VACUUM INTO '" + copy.string() + "'",
             "CREATE TEMP TABLE loadcase_info AS SELECT * FROM main.loadcase_info WHERE 0",
             "CREATE TABLE \"TEMP\".loadcase_info (lc INTEGER)", "CREATE TEMPORARY VIEW loadcase_info AS SELECT 1",
             "CREATE VIEW temp.loadcase_info AS SELECT 1", "CREATE TEMP TRIGGER emptying" + emptying,
             "/* a */ CREATE TRIGGER temp.emptying" + emptying}) {
        SCOPED_TRACE(sql);
        ++number;
        EXPECT_THROW(project.query_table(raw_query(sql)), std::runtime_error);
        EXPECT_NO_THROW(add_loadcase(other, number));
        EXPECT_EQ(sqlite3_output(file, "select count(*) from loadcase_info"), std::to_string(number) + "\n");
    }
    EXPECT_FALSE(std::filesystem::exists(attached));
    EXPECT_FALSE(std::filesystem::exists(copy));
    EXPECT_EQ(project.query_table(raw_query("SELECT name FROM sqlite_temp_master")).tbl.rows.size(), 0u);
    EXPECT_EQ(sqlite3_output(file, "PRAGMA journal_mode"), "delete\n");
    const auto journal = project.query_table(raw_query("PRAGMA journal_mode")).tbl.rows;
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(fea_store_test::text_of(journal[0].cells.at(0).value_string), "delete");
    EXPECT_EQ(project.query_table(raw_query("PRAGMA table_info(node)")).tbl.rows.size(),
              std::stoul(sqlite3_output(file, "select count(*) from pragma_table_info('node')")));
    EXPECT_EQ(project.query_table(raw_query("PRAGMA foreign_keys")).tbl.rows.size(), 1u);
    // What changes the project's own tables still runs.
    for (const char* sql : {"CREATE TABLE kept (a INTEGER, b TEXT)", "ALTER TABLE kept RENAME TO renamed",
                            "ALTER TABLE renamed RENAME COLUMN a TO c", "ALTER TABLE renamed DROP COLUMN b",
                            "CREATE VIEW seen AS SELECT c FROM renamed"}) {
        SCOPED_TRACE(sql);
        EXPECT_NO_THROW(project.query_table(raw_query(sql)));
    }
    EXPECT_EQ(sqlite3_output(file, "select sql from sqlite_master where name in ('renamed', 'seen') order by name"),
              "CREATE TABLE \"renamed\" (c INTEGER)\nCREATE VIEW seen AS SELECT c FROM renamed\n");
}

// A plain VACUUM compacts the project: SQLite attaches the copy it rebuilds the file in, which refused it with
// every other ATTACH. An ATTACH of any name, a VACUUM of another database or into another file stay refused.
TEST_F(TableQueries, APlainVacuumCompactsTheProjectWhileOtherAttachesStayRefused) {
    sqlite3_output(file,
                   "insert into db_log (id, source) values (1, 'x.dat');"
                   "create table filler (t TEXT); insert into filler select zeroblob(100000) from "
                   "(with recursive n(x) as (select 1 union all select x + 1 from n limit 40) select x from n);"
                   "drop table filler");
    ProjectComm::SyncClient other(fea_store_test::open_identifier(file.string()));
    const std::filesystem::path copy = file.parent_path() / "copy.db";
    std::int32_t number = 0;
    for (const std::string& sql : std::vector<std::string>{
             "VACUUM temp", "VACUUM main INTO '" + copy.string() + "'", "VACUUM INTO '" + copy.string() + "'",
             "VACUUM; ATTACH '" + copy.string() + "' AS a", "ATTACH '' AS vacuum_db", "ATTACH '' AS a", "VACUUM;;",
             "VACUUM main main", "VACUUMmain"}) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(project.query_table(raw_query(sql)), std::runtime_error);
        EXPECT_NO_THROW(add_loadcase(other, ++number));
    }
    EXPECT_FALSE(std::filesystem::exists(copy));
    EXPECT_NE(sqlite3_output(file, "pragma freelist_count"), "0\n");
    for (const char* sql : {"VACUUM", "vacuum main;", " /* compact */ Vacuum -- all\n MAIN /* of it */ ; -- done"}) {
        SCOPED_TRACE(sql);
        const auto size_before = std::filesystem::file_size(file);
        EXPECT_TRUE(project.query_table(raw_query(sql)).tbl.rows.empty());
        EXPECT_EQ(sqlite3_output(file, "pragma freelist_count"), "0\n");
        EXPECT_LE(std::filesystem::file_size(file), size_before);
        EXPECT_NO_THROW(add_loadcase(other, ++number));
        sqlite3_output(file,
                       "create table filler (t TEXT); insert into filler values (zeroblob(200000)); "
                       "drop table filler");
    }
    EXPECT_LT(std::filesystem::file_size(file), 1000000u);
    EXPECT_EQ(sqlite3_output(file, "select count(*) from loadcase_info; pragma integrity_check"),
              std::to_string(number) + "\nok\n");
}

TEST_F(TableQueries, QueryValueIsNotAnswered) {
    EXPECT_THROW(project.query_value(raw_query("SELECT 1")), std::runtime_error);
}

// A query without end held the project's one worker for good, and every other client of the project waited.
// Stopped at the bound its setting gives, it fails saying so, changes nothing, and the project serves the others.
TEST(BoundedTableQueries, AQueryWithoutEndIsStoppedAndTheOtherClientsOfTheProjectAreServed) {
    const fea_store_test::ModelServer server(std::vector<std::pair<std::string, std::string>>{{"QVX_QUERY_SECONDS", "1"}});
    const std::filesystem::path file = fea_store_test::fresh_folder("BoundedTableQueries") / "p.db";
    const std::string identifier = fea_store_test::open_identifier(file.string());
    sqlite3_output(file, "insert into node (number, x) values (1, 0.5), (2, 1.5)");
    const std::string nodes_before = sqlite3_output(file, "select number, x from node");
    const std::string endless = "(WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT count(*) FROM n)";
    const std::string stopped = "The query was stopped after 1 s, the longest a query of the project may run.";

    const auto other_client_counts_the_nodes = [&] {
        ProjectComm::SyncClient other(identifier);
        EXPECT_EQ(other.count({"node", ""}).count, 2);
    };
    for (const std::string& sql : {"SELECT " + endless, "UPDATE node SET x = " + endless}) {
        SCOPED_TRACE(sql);
        auto endless_query = std::async(std::launch::async, [&] {
            ProjectComm::SyncClient client(identifier);
            client.query_table(raw_query(sql));
        });
        ASSERT_TRUE(fea_store_test::server_logged("query_table_impl: statement=" + sql));
        other_client_counts_the_nodes();
        try {
            endless_query.get();
            ADD_FAILURE() << "answered";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), stopped);
        }
    }
    {
        auto endless_count = std::async(std::launch::async, [&] {
            ProjectComm::SyncClient client(identifier);
            return client.count({"node", "number < " + endless});
        });
        const CountReply reply = endless_count.get();
        EXPECT_EQ(reply.count, 0);
        EXPECT_EQ(fea_store_test::text_of(reply.error), stopped);
        other_client_counts_the_nodes();
    }
    EXPECT_EQ(sqlite3_output(file, "select number, x from node"), nodes_before);
}

// The conditions that a cross-section list and a result query take are the client's SQL too: one without end
// held the project's one worker for good as a raw query did.
TEST(BoundedTableQueries, AConditionWithoutEndIsStoppedWhereverAClientGivesOne) {
    const fea_store_test::ModelServer server(std::vector<std::pair<std::string, std::string>>{{"QVX_QUERY_SECONDS", "1"}});
    const std::filesystem::path file = fea_store_test::fresh_folder("BoundedConditions") / "p.db";
    const std::string identifier = fea_store_test::open_identifier(file.string());
    sqlite3_output(file,
                   "insert into cross_section (number, guid, name) values (4, 'g4', 'HEA 200');"
                   "insert into db_log (id, source) values (1, 'x.dat');"
                   "insert into loadcase_info values (1, 'G1', 1, 1, 1);"
                   "insert into entity (id, number, guid, type) values (1, 1, 'g', 1);"
                   "insert into beam_result (element, lc, entity_id) values (1, 1, 1);");
    const std::string before = sqlite3_output(file, ".dump");
    const std::string endless = "(WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT count(*) FROM n)";
    const std::string stopped = "The query was stopped after 1 s, the longest a query of the project may run.";
    const auto others_are_served = [&] {
        ProjectComm::SyncClient other(identifier);
        EXPECT_EQ(other.count({"cross_section", ""}).count, 1);
    };
    for (const bool with_extprops : {false, true}) {
        SCOPED_TRACE(with_extprops);
        auto sections = std::async(std::launch::async, [&] {
            GetCrossSectionRequest request;
            request.where_clause = "number < " + endless;
            request.with_extprops = with_extprops;
            ProjectComm::SyncClient(identifier).get_cross_section(request);
        });
        others_are_served();
        try {
            sections.get();
            ADD_FAILURE() << "answered";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), stopped);
        }
    }
    {
        auto results = std::async(std::launch::async, [&] {
            return ProjectComm::SyncClient(identifier).get_objects_results({"WHERE entity.id < " + endless});
        });
        others_are_served();
        const EntitiesForcesResultsReply reply = results.get();
        EXPECT_TRUE(reply.entities_forces_result.empty());
        EXPECT_EQ(fea_store_test::text_of(reply.error), stopped);
    }
    EXPECT_EQ(sqlite3_output(file, ".dump"), before);
}

// A query whose client had gone away, or whose server was asked to stop, ran on to its bound of a minute: the
// project's other clients waited for it, and a stop waited so long that whoever stopped the server gave up.
// Nobody waits for its answer then, and it is stopped at once.
constexpr auto well_under_the_bound = std::chrono::seconds(20);
const std::string abandoned = "The query was stopped, as the server stops or its client left.";

TEST(AbandonedTableQueries, AQueryIsStoppedAtOnceWhenItsClientGoesAway) {
    const fea_store_test::ModelServer server;
    const std::filesystem::path file = fea_store_test::fresh_folder("AbandonedByItsClient") / "p.db";
    const std::string identifier = fea_store_test::open_identifier(file.string());
    ProjectComm::SyncClient other(identifier);
    other.query_table(raw_query("INSERT INTO node (number, x) VALUES (1, 0.5), (2, 1.5)"));
    const std::string endless = "(WITH RECURSIVE n(x) AS (SELECT 2 UNION ALL SELECT x + 2 FROM n) SELECT count(*) FROM n)";
    for (const std::string& sql : {"SELECT " + endless, "UPDATE node SET x = " + endless}) {
        SCOPED_TRACE(sql);
        qvx::os::Process client = qvx::os::Process::start({QVX_RAW_QUERY_CLIENT, identifier, sql});
        ASSERT_TRUE(fea_store_test::server_logged("query_table_impl: statement=" + sql));
        const auto left = std::chrono::steady_clock::now();
        ::kill(client.id(), SIGKILL);
        client.wait();
        EXPECT_EQ(other.count({"node", ""}).count, 2);
        EXPECT_LT(std::chrono::steady_clock::now() - left, well_under_the_bound);
    }
    other.query_table(raw_query("INSERT INTO node (number, x) VALUES (3, 2.5)"));
    EXPECT_EQ(sqlite3_output(file, "select number, x from node"), "1|0.5\n2|1.5\n3|2.5\n");
}

TEST(AbandonedTableQueries, AServerStopEndsARunningQueryAndKeepsWhatFinishedCallsWrote) {
    fea_store_test::ModelServer server;
    const std::filesystem::path file = fea_store_test::fresh_folder("AbandonedByAStop") / "p.db";
    const std::string identifier = fea_store_test::open_identifier(file.string());
    ProjectComm::SyncClient(identifier).query_table(raw_query("INSERT INTO node (number, x) VALUES (7, 0.25)"));
    const std::string sql =
        "UPDATE node SET x = (WITH RECURSIVE n(x) AS (SELECT 3 UNION ALL SELECT x + 3 FROM n) SELECT count(*) FROM n)";
    auto endless_query = std::async(std::launch::async, [&]() -> std::string {
        try {
            ProjectComm::SyncClient(identifier).query_table(raw_query(sql));
            return "answered";
        } catch (const std::runtime_error& error) {
            return error.what();
        }
    });
    ASSERT_TRUE(fea_store_test::server_logged("query_table_impl: statement=" + sql));
    const auto asked = std::chrono::steady_clock::now();
    server.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - asked, well_under_the_bound);
    EXPECT_EQ(endless_query.get(), abandoned);
    EXPECT_EQ(sqlite3_output(file, "select number, x from node"), "7|0.25\n");
}

}  // namespace
