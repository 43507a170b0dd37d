// The project file as other programs see it: tables, views and rows read back with the sqlite3 program,
// and the manager that opens the files.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <fstream>

#include "model_server.h"

namespace {

using namespace quorvex::model::fea;
using fea_store_test::sqlite3_output;

// The schema texts of every project file, as other programs and older files have them.
constexpr const char* expected_tables =
    "CREATE TABLE db_info (vendor TEXT,product TEXT,major_version INT,minor_version INT,revision INT)\n"
    "CREATE TABLE db_log (id INTEGER PRIMARY KEY AUTOINCREMENT,yyyy INTEGER,mm INTEGER,dd INTEGER,sec INTEGER,"
    "impact TEXT,lc_min INTEGER,node_min INTEGER,beam_min INTEGER,quad_min INTEGER,source TEXT,remark TEXT)\n"
    "CREATE TABLE designcase_info (id INTEGER PRIMARY KEY AUTOINCREMENT,name TEXT,creator TEXT,date TEXT)\n"
    "CREATE TABLE material (id INTEGER PRIMARY KEY AUTOINCREMENT,uid TEXT UNIQUE,number INTEGER,name TEXT,"
    "family INTEGER,class INTEGER,emod DOUBLE,gmod DOUBLE,kmod DOUBLE,mue DOUBLE NULL,gamma DOUBLE,rho DOUBLE,"
    "alpha DOUBLE,raw BLOB)\n"
    "CREATE TABLE cross_section (id INTEGER PRIMARY KEY AUTOINCREMENT,number INTEGER,guid TEXT UNIQUE,name TEXT,"
    "type TEXT,area DOUBLE,zs DOUBLE,ys DOUBLE,iy DOUBLE,iz DOUBLE,iyz DOUBLE,it DOUBLE,raw BLOB)\n"
    "CREATE TABLE entity (id INTEGER PRIMARY KEY AUTOINCREMENT,number INTEGER,guid TEXT,type INTEGER NOT NULL,"
    "raw BLOB)\n"
    "CREATE TABLE node (number INTEGER PRIMARY KEY,x DOUBLE,y DOUBLE,z DOUBLE,raw BLOB)\n"
    "CREATE TABLE beam (number INTEGER PRIMARY KEY,node0 INTEGER,node1 INTEGER,line INTEGER,raw BLOB,"
    "local_z_x DOUBLE,local_z_y DOUBLE,local_z_z DOUBLE)\n"
    "CREATE TABLE quad (number INTEGER PRIMARY KEY,node0 INTEGER,node1 INTEGER,node2 INTEGER,node3 INTEGER,"
    "area INTEGER,raw BLOB)\n"
    "CREATE TABLE loadcase_info (id INTEGER PRIMARY KEY,title TEXT,lcnum INTEGER,dc INTEGER,src INTEGER NOT "
    "NULL, FOREIGN KEY (src) REFERENCES db_log(id) ON UPDATE CASCADE ON DELETE CASCADE,                   "
    "FOREIGN KEY (dc) REFERENCES designcase_info(id) ON UPDATE CASCADE ON DELETE CASCADE )\n"
    "CREATE TABLE node_result (id INTEGER PRIMARY KEY AUTOINCREMENT,element INTEGER NOT NULL,lc INTEGER NOT "
    "NULL,ux DOUBLE,uy DOUBLE,uz DOUBLE,urx DOUBLE,ury DOUBLE,urz DOUBLE,urb DOUBLE,px DOUBLE NULL,py DOUBLE "
    "NULL,pz DOUBLE NULL,mx DOUBLE NULL,my DOUBLE NULL,mz DOUBLE NULL,mb DOUBLE NULL, FOREIGN KEY (lc) "
    "REFERENCES loadcase_info(id) ON UPDATE CASCADE ON DELETE CASCADE )\n"
    "CREATE TABLE beam_result (id INTEGER PRIMARY KEY AUTOINCREMENT,element INTEGER,lc INTEGER NOT NULL,"
    "entity_id INTEGER NULL,x DOUBLE,s DOUBLE NULL,n DOUBLE,vy DOUBLE,vz DOUBLE,mt DOUBLE,my DOUBLE,mz DOUBLE,"
    "mb DOUBLE,mt2 DOUBLE NULL,ux DOUBLE NULL,uy DOUBLE NULL,uz DOUBLE NULL,phix DOUBLE NULL,phiy DOUBLE NULL,"
    "phiz DOUBLE NULL,phiw DOUBLE NULL,mt3 DOUBLE NULL,pa DOUBLE NULL,pt DOUBLE NULL,pty DOUBLE NULL,ptz DOUBLE "
    "NULL,raw BLOB, FOREIGN KEY (lc) REFERENCES loadcase_info(id) ON UPDATE CASCADE ON DELETE CASCADE, FOREIGN "
    "KEY (entity_id) REFERENCES entity(id) )\n"
    "CREATE TABLE view (id INTEGER PRIMARY KEY AUTOINCREMENT,uid TEXT UNIQUE,raw BLOB,name TEXT)\n"
    "CREATE TABLE flow (id TEXT PRIMARY KEY,display_name TEXT,raw BLOB)\n"
    "CREATE TABLE access_info (id INTEGER PRIMARY KEY,vers INTEGER,nerr INTEGER,nwarn INTEGER,prg TEXT,relvers "
    "INTEGER)\n"
    "CREATE TABLE access_title (id INTEGER PRIMARY KEY AUTOINCREMENT,info_id INTEGER NOT NULL,head TEXT, "
    "FOREIGN KEY (info_id) REFERENCES access_info(id))\n"
    "CREATE TABLE beam_reinf_result (id INTEGER PRIMARY KEY AUTOINCREMENT,element INTEGER,dc INTEGER NOT NULL,"
    "entity_id INTEGER NULL,x DOUBLE,s DOUBLE NULL,total_longitudinal DOUBLE,total_torsional DOUBLE,"
    "max_content_shear DOUBLE,shift_rule_offset DOUBLE NULL,raw BLOB, FOREIGN KEY (entity_id) REFERENCES "
    "entity(id) )\n";

// SQLite makes sqlite_sequence itself to keep the AUTOINCREMENT counters, so it is left out.
// Ordering by rowid gives the tables in the order in which they were made, which the expected text
// follows.
constexpr const char* tables_query =
    "select sql from sqlite_master where type = 'table' and name <> 'sqlite_sequence' order by rowid";

// Views are listed by name only, again in the order of their creation.
constexpr const char* views_query = "select name from sqlite_master where type = 'view' order by rowid";

constexpr const char* expected_views =
    "node_displacement_demo\nnode_rotation_demo\nnode_supporting_force_demo\nnode_supporting_moment_demo\n";

// A load case with a node result and a beam result on an entity, written behind the service's back.
constexpr const char* results_on_an_entity =
    "PRAGMA foreign_keys = true;"
    "insert into db_log (id, source) values (1, 'x.dat');"
    "insert into loadcase_info values (1, 'G1', 1, 1, 1);"
    "insert into entity (id, number, guid, type) values (1, 1, 'g', 1);"
    "insert into node_result (element, lc) values (1, 1);"
    "insert into beam_result (element, lc, entity_id) values (1, 1, 1);"
    "insert into beam_reinf_result (element, dc, entity_id) values (1, 1, 1);";

// Usable only while a test runs, because current_test_info() is null otherwise. The fixtures may
// call it in their member initialisers, since the fixture object is built for each test.
std::string test_name() {
    return testing::UnitTest::GetInstance()->current_test_info()->name();
}

class ProjectFile : public testing::Test {
  protected:
    // Only the folder is prepared here. The file does not exist until a test opens it or writes to
    // it, so each test decides what state the service finds.
    fea_store_test::ModelServer server;
    std::filesystem::path folder = fea_store_test::fresh_folder(test_name());
    std::filesystem::path file = folder / "model.fea.db";
};

TEST_F(ProjectFile, ANewFileGetsTheTablesViewsIdentityAndDefaultDesignCase) {
    // Identifiers count from 0 in the order of opening, and each test has a server of its own, so
    // the first project is number 0.
    EXPECT_EQ(fea_store_test::open_identifier(file.string()), "quorvex.model.fea.Project:0");
    EXPECT_EQ(sqlite3_output(file, tables_query), expected_tables);
    EXPECT_EQ(sqlite3_output(file, views_query), expected_views);
    EXPECT_EQ(sqlite3_output(file, "select * from db_info"), "Quorvex AG|FEA Model Database|0|0|11\n");
    EXPECT_EQ(sqlite3_output(file, "select id, name, creator from designcase_info"), "1|default|system\n");
    // The indexes that SQLite makes for a UNIQUE column have no SQL text. The condition leaves
    // them out, so the 0 means that no index was created by a statement.
    EXPECT_EQ(sqlite3_output(file, "select count(*) from sqlite_master where type = 'index' and sql is not null"),
              "0\n");
    // The file uses a rollback journal that is deleted after each transaction. Write-ahead logging
    // is a setting stored in the file and would show up here for other programs as well.
    EXPECT_EQ(sqlite3_output(file, "PRAGMA journal_mode"), "delete\n");
    EXPECT_TRUE(fea_store_test::server_logged(file.string() + ": exists=0"));
}

TEST_F(ProjectFile, DesignCasesAreStampedWithAnEnglishWeekdayAndTime) {
    auto project = fea_store_test::open_project(file.string());
    AddDesignCaseInfoRequest request;
    request.name = "ULS";
    request.creator = "me";
    EXPECT_EQ(project.add_designcase(request).id, 2);
    // The same name and creator may be used twice: the second request makes a row of its own.
    EXPECT_EQ(project.add_designcase(request).id, 3);
    // The date reads like "Mon, 01.02.2021 10:20:30": a short weekday, day, month and year with
    // dots, then the time. MatchesRegex must match the whole output, hence the newline at the end.
    EXPECT_THAT(sqlite3_output(file, "select name, creator, date from designcase_info where id = 2"),
                testing::MatchesRegex("ULS\\|me\\|(Mon|Tue|Wed|Thu|Fri|Sat|Sun), [0-9]{2}\\.[0-9]{2}\\.[0-9]{4} "
                                      "[0-9]{2}:[0-9]{2}:[0-9]{2}\n"));
}

// After a design case that another program entered at the largest id a reply holds, a new one is refused and
// stores nothing, instead of being answered with its id wrapped to a negative number.
TEST_F(ProjectFile, NoDesignCaseIsAddedPastTheLargestIdAReplyCanHold) {
    auto project = fea_store_test::open_project(file.string());
    // The id column is AUTOINCREMENT, so the next row would get 2147483647 + 1 = 2147483648, one
    // more than a signed 32-bit id can hold.
    sqlite3_output(file, "insert into designcase_info (id, name) values (2147483647, 'top')");
    EXPECT_THROW(project.add_designcase(AddDesignCaseInfoRequest{}), std::runtime_error);
    EXPECT_TRUE(fea_store_test::server_logged(
        "add_designcase failed: the id 2147483648 of the new row of designcase_info is beyond 2147483647"));
    // The two rows are the default design case and 'top', so the refused one was not kept.
    EXPECT_EQ(sqlite3_output(file, "select count(*) from designcase_info"), "2\n");
}

TEST_F(ProjectFile, AnExistingFileIsUsedAsItIsUntilCleared) {
    // A single foreign table is enough for the file to count as existing. Opening then adds none
    // of the project's tables, and the list below shows notes alone.
    sqlite3_output(file, "create table notes (text TEXT)");
    auto project = fea_store_test::open_project(file.string());
    EXPECT_TRUE(fea_store_test::server_logged(file.string() + ": exists=1"));
    EXPECT_EQ(sqlite3_output(file, tables_query), "CREATE TABLE notes (text TEXT)\n");
    // A count on a table that does not exist does not throw: the failure comes back as text in the
    // reply.
    EXPECT_EQ(fea_store_test::text_of(project.count(CountRequest{"node", ""}).error), "Query failed");
    // A default request resets the schema, which is what brings the tables into a file that was
    // opened without them. The foreign table notes is kept and stays first, because it was made
    // first.
    project.clear(ClearProjectRequest{});
    EXPECT_EQ(sqlite3_output(file, tables_query), "CREATE TABLE notes (text TEXT)\n" + std::string(expected_tables));
    EXPECT_EQ(sqlite3_output(file, views_query), expected_views);
    EXPECT_EQ(sqlite3_output(file, "select id, name from designcase_info"), "1|default\n");
}

// A file of no bytes, or a database whose schema is empty, as a server stopped while it made a new project's tables
// leaves it, is made as a new project.
TEST_F(ProjectFile, AFileWithoutAnySchemaGetsItsTablesAsANewOne) {
    // The first case leaves a file of zero bytes. In the second a table is created and dropped
    // again, so the file has content but no schema. Both must be reported as exists=0.
    const std::pair<const char*, const char*> cases[] = {
        {"empty.db", ""},
        {"emptied.db", "pragma page_size = 1024; create table t (x); drop table t"},
    };
    for (const auto& [name, made_by] : cases) {
        SCOPED_TRACE(name);
        const std::filesystem::path left = file.parent_path() / name;
        // Creates the file with zero bytes, so that it is on disk before sqlite3 runs, even if the
        // statements are empty.
        std::ofstream(left).close();
        sqlite3_output(left, made_by);
        auto project = fea_store_test::open_project(left.string());
        EXPECT_TRUE(fea_store_test::server_logged(left.string() + ": exists=0"));
        EXPECT_EQ(sqlite3_output(left, tables_query), expected_tables);
        // The default design case shows that the file got its first row too and not only its
        // tables.
        EXPECT_EQ(project.count(CountRequest{"designcase_info", ""}).count, 1);
    }
}

// A server killed while it makes a new project, at any moment, leaves a file that the next server makes whole: its
// tables, its views and the default design case, or nothing that it would serve as a project.
TEST_F(ProjectFile, AServerKilledWhileItMakesAProjectLeavesNoHalfOne) {
    constexpr int rounds = 16;
    const auto file_of = [&](int round) { return folder / ("p" + std::to_string(round) + ".db"); };
    // The fixture's server makes way for the servers started in the rounds, one at a time. Its
    // destructor later finds it stopped and does nothing.
    server.stop();
    for (int round = 0; round < rounds; ++round) {
        // Each round needs a new server, because the one before was killed. After kill() the
        // destructor at the end of the round has nothing left to stop.
        fea_store_test::ModelServer killed;
        // The delay grows by 400 microseconds a round, from 0 in round 0 to 15 * 400 = 6000 in the
        // last, so that the kill falls on different stages of making the file.
        qvx::testing::kill_while_made(
            file_of(round), std::chrono::microseconds(400 * round),
            [&] { fea_store_test::open_identifier(file_of(round).string()); }, [&] { killed.kill(); });
    }
    // One server checks all the files after the kills. Opening a file is the step that completes
    // it, so the queries below must come after open_project().
    fea_store_test::ModelServer again;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        auto project = fea_store_test::open_project(file_of(round).string());
        EXPECT_EQ(sqlite3_output(file_of(round), tables_query), expected_tables);
        EXPECT_EQ(sqlite3_output(file_of(round), views_query), expected_views);
        EXPECT_EQ(sqlite3_output(file_of(round), "select id, name from designcase_info"), "1|default\n");
    }
}

// A new file whose tables cannot be made (here another program's folder stands where SQLite puts its journal; a
// full disk is the same) is not left behind: once the obstacle is gone, the next open makes a whole project,
// rather than taking the empty file for one that exists.
TEST_F(ProjectFile, ANewFileWhoseTablesCouldNotBeMadeIsNotLeftForTheNextOpen) {
    // SQLite names its rollback journal after the database with "-journal" added. A folder of that
    // name keeps it from creating the journal, and without a journal the first write fails.
    const std::filesystem::path journal = file.string() + "-journal";
    std::filesystem::create_directory(journal);
    EXPECT_THROW(fea_store_test::open_identifier(file.string()), std::runtime_error);
    EXPECT_TRUE(fea_store_test::server_logged("open failed: Could not make the tables of " + file.string() +
                                              ": unable to open database file"));
    // The file must be gone and not just empty, so that the failed attempt leaves no trace in the
    // folder.
    EXPECT_FALSE(std::filesystem::exists(file));
    // The folder is empty, so remove() can delete it.
    std::filesystem::remove(journal);
    auto project = fea_store_test::open_project(file.string());
    // The second open has to treat the name as new. Had it reported exists=1, the project would be
    // served without tables.
    EXPECT_TRUE(fea_store_test::server_logged(file.string() + ": exists=0"));
    EXPECT_EQ(sqlite3_output(file, tables_query), expected_tables);
    EXPECT_EQ(project.count(CountRequest{"designcase_info", ""}).count, 1);
}

TEST_F(ProjectFile, ResettingTheSchemaEmptiesEverythingAndRestartsTheCounters) {
    auto project = fea_store_test::open_project(file.string());
    sqlite3_output(file, results_on_an_entity);
    // This takes id 2 and moves the counter on, which the last line of the test needs: the next
    // design case gets 2 again only if the reset also restarted the counter. Otherwise it would be
    // 3.
    project.add_designcase({});
    project.clear(ClearProjectRequest{});
    EXPECT_EQ(sqlite3_output(file, "select count(*) from entity; select count(*) from db_log"), "0\n0\n");
    EXPECT_EQ(sqlite3_output(file, "select * from db_info"), "Quorvex AG|FEA Model Database|0|0|11\n");
    EXPECT_EQ(sqlite3_output(file, "select id, name from designcase_info"), "1|default\n");
    EXPECT_EQ(project.add_designcase({}).id, 2);
}

TEST_F(ProjectFile, ClearingResultsAndStructureTogetherDeletesTheResultsFirst) {
    auto project = fea_store_test::open_project(file.string());
    sqlite3_output(file, results_on_an_entity);
    ClearProjectRequest request;
    request.reset_schema = false;
    // The results refer to an entity through foreign keys without a cascade, so deleting the
    // entity first would fail. The order in which the flags are set here has no influence on that.
    request.clear_structure = true;
    request.clear_results = true;
    project.clear(request);
    // The four tables of the entity and its results are empty, while the load case stays: it
    // belongs to neither of the two flags.
    EXPECT_EQ(sqlite3_output(file,
                             "select count(*) from entity; select count(*) from node_result;"
                             "select count(*) from beam_result; select count(*) from beam_reinf_result;"
                             "select count(*) from loadcase_info"),
              "0\n0\n0\n0\n1\n");
}

TEST_F(ProjectFile, ClearingBySomeFlagsKeepsTheRestAndAFailureKeepsEverything) {
    auto project = fea_store_test::open_project(file.string());
    sqlite3_output(file, std::string(results_on_an_entity) +
                             "insert into node (number) values (1); insert into access_info (id) values (1);"
                             "insert into access_title (info_id, head) values (1, 'h');");
    ClearProjectRequest request;
    request.reset_schema = false;
    request.clear_structure = true;
    // Only the structure is to go, but a beam result and a reinforcement result still refer to the
    // entity. The delete fails, and the entity must still be there afterwards.
    EXPECT_THROW(project.clear(request), std::runtime_error);
    EXPECT_EQ(sqlite3_output(file, "select count(*) from entity"), "1\n");

    // The request is used again, so the flag that failed has to be taken back first.
    request.clear_structure = false;
    request.clear_finite_elements = true;
    // The title refers to its access info without a cascade, so the titles have to be deleted
    // before the infos.
    request.clear_access_infos = true;
    project.clear(request);
    // The first three tables belong to the two flags and are empty. The entity and its beam result
    // belong to others and remain.
    EXPECT_EQ(sqlite3_output(file,
                             "select count(*) from node; select count(*) from access_title;"
                             "select count(*) from access_info; select count(*) from entity;"
                             "select count(*) from beam_result"),
              "0\n0\n0\n1\n1\n");
    // With reset_schema false and no other flag set the request clears nothing, and that is not an
    // error.
    project.clear(ClearProjectRequest{false});
    EXPECT_EQ(sqlite3_output(file, "select count(*) from entity"), "1\n");
}

TEST_F(ProjectFile, DeletingALoadCaseOrItsLogEntryCascadesToTheResults) {
    // The project is opened only to have the tables made, so the client is dropped at once.
    fea_store_test::open_project(file.string());
    sqlite3_output(file, std::string(results_on_an_entity) + "delete from db_log;");
    EXPECT_EQ(sqlite3_output(file,
                             "select count(*) from loadcase_info; select count(*) from node_result;"
                             "select count(*) from beam_result"),
              "0\n0\n0\n");
}

// A plain test without the fixture, since the server must be started with a variable of its own in
// its environment.
TEST(GermanProjectFile, DatesAndDralixNumbersDoNotFollowTheServersLocale) {
    // The locale is tried in the test's own process: setlocale returns null if it is not
    // installed. A server started with a missing locale would prove nothing, so the test is
    // skipped.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed (the test set-up makes it with localedef)";
    }
    // Puts the test process back to the locale in which a C++ program starts. From here on only
    // the server runs with the German one.
    std::setlocale(LC_ALL, "C");
    const fea_store_test::ModelServer server(
        std::vector<std::pair<std::string, std::string>>{{"LC_ALL", "de_DE.UTF-8"}});
    const std::filesystem::path file = fea_store_test::fresh_folder(test_name()) / "deck.db";
    auto project = fea_store_test::open_project(file.string());
    // The ten characters after the weekday are day, month and year with dots, the eight behind
    // them the time. A German weekday such as "Mo" would not match.
    EXPECT_THAT(sqlite3_output(file, "select date from designcase_info"),
                testing::MatchesRegex("(Mon|Tue|Wed|Thu|Fri|Sat|Sun), [0-9.]{10} [0-9:]{8}\n"));

    // One area of thickness 0.25 with a single outline made of one line. Only the x of its end
    // point is set, to 1.5, so the remaining coordinates are exported as 0.
    CREATE area;
    Entity& slab = area.entities.emplace_back();
    slab.no = 1;
    slab.sar.emplace().thickness = 0.25;
    slab.sar->loops.emplace_back().curves.emplace_back().line.emplace().to.x = 1.5;
    project.add_object(area);
    // A German number would have a decimal comma, 0,2500 instead of 0.2500, so the points in this
    // text show that the export ignores the locale. The area is expected in the second of the
    // exported files.
    EXPECT_THAT(project.export_dralix({}).files.at(1).contents,
                testing::HasSubstr("sar 1 t 0.2500 mctl 1\n"
                                   " sarb out ;  slnb x1 0.0000 0.0000 0.0000 x2 1.5000 0.0000 0.0000\n"));
}

class ProjectManager : public testing::Test {
  protected:
    fea_store_test::ModelServer server;
    std::filesystem::path folder = fea_store_test::fresh_folder(test_name());
    // Declared after the server, so the client is created when the manager already answers.
    quorvex::model::fea::ProjectManagerComm::SyncClient manager;

    std::string open(const std::string& file_name) {
        quorvex::model::OpenProjectRequest request;
        request.filename = file_name;
        return manager.open(request).id;
    }
};

TEST_F(ProjectManager, OpensEachNormalisedNameOnceAndListsThemInOrder) {
    // A server that has just started has no open projects, even if project files exist on disk.
    EXPECT_TRUE(manager.list_({}).projects.empty());
    const std::string first = (folder / "a.db").string();
    EXPECT_EQ(open(first), "quorvex.model.fea.Project:0");
    // The folder x does not exist. The name still leads to a.db once the dot and the step into x
    // and back are resolved, so it gives the project already open.
    EXPECT_EQ(open((folder / "." / "x" / ".." / "a.db").string()), "quorvex.model.fea.Project:0");
    // Names that differ only in case are different files here, so this one gets the next index.
    EXPECT_EQ(open((folder / "A.db").string()), "quorvex.model.fea.Project:1");
    // An empty name is refused and uses up no index: the next file gets 2, not 3.
    EXPECT_THROW(open(""), std::runtime_error);
    EXPECT_EQ(open((folder / "b.db").string()), "quorvex.model.fea.Project:2");

    const auto projects = manager.list_({}).projects;
    ASSERT_EQ(projects.size(), 3u);
    EXPECT_EQ(projects[0].id, "quorvex.model.fea.Project:0");
    // The list follows the order of opening, and the first entry keeps the name it was first
    // opened with.
    EXPECT_EQ(projects[0].filename, first);
    EXPECT_EQ(projects[1].filename, (folder / "A.db").string());
    EXPECT_EQ(projects[2].type, "");
}

TEST_F(ProjectManager, AFileThatCannotBeOpenedTakesNoIndex) {
    // A name longer than the file system takes fails before anything is opened.
    EXPECT_THROW(open((folder / std::string(5000, 'x')).string()), std::runtime_error);
    EXPECT_TRUE(manager.list_({}).projects.empty());
    // The failed open must not have used index 0.
    EXPECT_EQ(open((folder / "a.db").string()), "quorvex.model.fea.Project:0");
    // Waits until the record of this open has reached the log, since server_log() returns only
    // what is there at that moment.
    ASSERT_TRUE(fea_store_test::server_logged((folder / "a.db").string() + ": exists=0"));
    EXPECT_EQ(fea_store_test::server_log("Project_Service_Impl").size(), 2u);
}

// One file reached by a link, a hard link or a path through a linked folder is one project, whose one
// connection keeps the order of the file's queries; a name that names another file later reaches that file's
// project. A relative name would be taken in the server's own folder and is refused.
TEST_F(ProjectManager, OpensOneFileOnceHoweverASecondClientNamesIt) {
    const std::filesystem::path file = folder / "p.db";
    // Opening creates the file, which the hard link below needs: it can only be made to a file
    // that exists.
    const std::string identifier = open(file.string());
    std::filesystem::create_symlink(file, folder / "link.db");
    std::filesystem::create_hard_link(file, folder / "hard.db");
    std::filesystem::create_directories(folder / "sub");
    // The link leads back to the folder that contains sub, so sub/up/p.db is p.db itself.
    std::filesystem::create_directory_symlink(folder, folder / "sub" / "up");
    // A client of its own shows that the match of names belongs to the server and not to one
    // connection.
    quorvex::model::fea::ProjectManagerComm::SyncClient second;
    const auto open_second = [&](const std::filesystem::path& name) {
        quorvex::model::OpenProjectRequest request;
        request.filename = name.string();
        return second.open(request).id;
    };
    for (const std::filesystem::path& name : {folder / "link.db", folder / "hard.db", folder / "sub" / "up" / "p.db"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(open_second(name), identifier);
    }
    // Written through the link and counted through the first identifier. The default design case
    // and the new one make 2, so both names reach the same data.
    ProjectComm::SyncClient(open_second(folder / "link.db")).add_designcase({});
    EXPECT_EQ(ProjectComm::SyncClient(identifier).count(CountRequest{"designcase_info", ""}).count, 2);
    EXPECT_EQ(manager.list_({}).projects.size(), 1u);

    const std::string other = open((folder / "q.db").string());
    // The link now leads to q.db. The answer must follow the link as it is at this moment and not
    // the file it led to when it was first used.
    std::filesystem::remove(folder / "link.db");
    std::filesystem::create_symlink(folder / "q.db", folder / "link.db");
    EXPECT_EQ(open_second(folder / "link.db"), other);

    // Each of these could name a file in the server's working folder. They are refused, and the
    // last line shows that the list still holds only p.db and q.db.
    for (const char* relative : {"p.db", "./p.db", "sub/../p.db"}) {
        SCOPED_TRACE(relative);
        EXPECT_THROW(open_second(relative), std::runtime_error);
    }
    EXPECT_TRUE(fea_store_test::server_logged("The project file name sub/../p.db is relative"));
    EXPECT_EQ(manager.list_({}).projects.size(), 2u);
}

// A project opened through a link goes on serving the file the link led to, under that file's own name, once
// the link names another file: that file's name reaches the same project, the link's the other file's.
TEST_F(ProjectManager, KeepsServingTheFileALinkLedToWhenTheLinkNamesAnother) {
    const std::filesystem::path file = folder / "t.db";
    const std::filesystem::path link = folder / "link.db";
    // The target does not exist yet. Opening the link creates t.db, the file it points to, and
    // leaves the link in place.
    std::filesystem::create_symlink(file, link);
    const std::string through_link = open(link.string());
    std::filesystem::remove(link);
    std::filesystem::create_symlink(folder / "other.db", link);
    EXPECT_EQ(open(file.string()), through_link);
    // The two files get different numbers of design cases, one here and two below. With the
    // default one that makes 2 and 3, so a row that went to the wrong file would show in both
    // counts.
    ProjectComm::SyncClient(open(file.string())).add_designcase({});
    const std::string other = open(link.string());
    EXPECT_NE(other, through_link);
    ProjectComm::SyncClient(other).add_designcase({});
    ProjectComm::SyncClient(other).add_designcase({});
    EXPECT_EQ(sqlite3_output(file, "select count(*) from designcase_info"), "2\n");
    EXPECT_EQ(sqlite3_output(folder / "other.db", "select count(*) from designcase_info"), "3\n");
    // The list names each project by the file it serves: the link now names the other one.
    const auto projects = manager.list_({}).projects;
    ASSERT_EQ(projects.size(), 2u);
    // The project was opened as link.db but is listed as t.db, because link.db now belongs to the
    // second project.
    EXPECT_EQ(projects[0].filename, file.string());
    EXPECT_EQ(projects[1].filename, link.string());
}

// A ".." after a linked folder goes back from the folder the link names, as every other program reads the name:
// the project is that file's, not one made beside the link.
TEST_F(ProjectManager, OpensTheFileADoubleDotAfterALinkedFolderNames) {
    std::filesystem::create_directories(folder / "data" / "inner");
    std::filesystem::create_directories(folder / "sub");
    // The link up leads to data/inner, so going back from it ends in data. Cutting "up/.." out of
    // the name as text would give sub/p.db instead, which must not exist afterwards.
    std::filesystem::create_directory_symlink(folder / "data" / "inner", folder / "sub" / "up");
    const std::string name = (folder / "sub" / "up" / ".." / "p.db").string();
    ProjectComm::SyncClient(open(name)).add_designcase({});
    EXPECT_EQ(sqlite3_output(folder / "data" / "p.db", "select count(*) from designcase_info"), "2\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "sub" / "p.db"));
    // Whichever of the two names is opened first, both give the project that is already open.
    EXPECT_EQ(open((folder / "data" / "p.db").string()), open(name));
    // The list keeps the name as it was opened, with its double dot, since it still leads to the
    // file served.
    EXPECT_EQ(manager.list_({}).projects.at(0).filename, name);
}

TEST_F(ProjectManager, TwoProjectsAreServedApart) {
    auto first = fea_store_test::open_project((folder / "a.db").string());
    auto second = fea_store_test::open_project((folder / "b.db").string());
    // Only the first project gets a design case. The second must still count just its default one,
    // which shows that each project works on its own file.
    first.add_designcase({});
    EXPECT_EQ(first.count(CountRequest{"designcase_info", ""}).count, 2);
    EXPECT_EQ(second.count(CountRequest{"designcase_info", ""}).count, 1);
}

}  // namespace
