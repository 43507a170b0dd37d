// The CAD project services through the real model server.

#include <bond/bond.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <test_files.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <limits>
#include <string>
#include <thread>

#include "model_server.h"
#include "qvx/rpc3/calls.h"

namespace {

using namespace quorvex::model::cad;
using cad_store_test::sqlite3_output;
using quorvex::Batch;
using testing::ElementsAre;
using testing::Field;

class ProjectService : public testing::Test {
  protected:
    std::string file(const std::string& name) const { return (folder / name).string(); }
    std::string sql(const std::string& query) const { return sqlite3_output(folder / "p.db", query); }

    cad_store_test::ModelServer server;
    std::filesystem::path folder =
        cad_store_test::fresh_folder(testing::UnitTest::GetInstance()->current_test_info()->name());
};

std::string error_of(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::runtime_error& error) {
        return std::string("failed: ") + error.what();
    }
    return "succeeded";
}

// A call that fails reaches the client as an empty message; its reason is in the server's log.
void expect_failure(const std::function<void()>& call, const std::string& reason) {
    EXPECT_EQ(error_of(call), "failed: ") << reason;
    EXPECT_TRUE(cad_store_test::server_logged_error(reason)) << reason;
}

EndTreatment treatment(const std::string& model) {
    EndTreatment end;
    end.type = "kCollar";
    end.manufacturer = "M";
    end.model = model;
    return end;
}

TEST_F(ProjectService, OpensEachNormalisedFileOnce) {
    ProjectManagerComm::SyncClient manager;
    const auto open = [&](const std::string& name) {
        quorvex::model::OpenProjectRequest request;
        request.filename = name;
        return manager.open(request).id;
    };
    EXPECT_EQ(open(file("p.db")), "quorvex.model.cad.Project:0");
    EXPECT_EQ(open(file("x/../p.db")), "quorvex.model.cad.Project:0");
    EXPECT_EQ(open(file("./q.db")), "quorvex.model.cad.Project:1");
    expect_failure([&] { open(""); }, "open failed: Missing property: filename");
    const auto projects = manager.list_(quorvex::model::ListProjectRequest{}).projects;
    ASSERT_EQ(projects.size(), 2u);
    EXPECT_EQ(projects[1].id, "quorvex.model.cad.Project:1");
    EXPECT_EQ(projects[1].filename, file("q.db"));
    EXPECT_EQ(projects[1].type, "");
}

// A project file removed or replaced by another program is no longer the one its service holds open, which can
// then neither store into it nor read what is there now. Opening the name again serves the file that is there;
// the first service goes on for the clients that know it.
TEST_F(ProjectService, OpensAFileRemovedOrReplacedSinceItWasOpenedAnew) {
    ProjectManagerComm::SyncClient manager;
    const auto open = [&](const std::string& name) {
        quorvex::model::OpenProjectRequest request;
        request.filename = name;
        return manager.open(request).id;
    };
    Sheet sheet;
    sheet.uid = "first";
    ProjectComm::SyncClient(open(file("p.db"))).create_sheet(sheet);
    std::filesystem::remove(file("p.db"));
    EXPECT_EQ(open(file("p.db")), "quorvex.model.cad.Project:1");
    sheet.uid = "after removal";
    ProjectComm::SyncClient(open(file("p.db"))).create_sheet(sheet);
    EXPECT_EQ(sql("select uid from sheet"), "after removal\n");

    sqlite3_output(folder / "other.db", "create table sheet (id INTEGER PRIMARY KEY, uid TEXT, raw BLOB)");
    std::filesystem::rename(folder / "other.db", folder / "p.db");
    EXPECT_EQ(open(file("./p.db")), "quorvex.model.cad.Project:2");
    sheet.uid = "after replacement";
    ProjectComm::SyncClient(open(file("p.db"))).create_sheet(sheet);
    EXPECT_EQ(sql("select uid from sheet"), "after replacement\n");

    const auto projects = manager.list_(quorvex::model::ListProjectRequest{}).projects;
    ASSERT_EQ(projects.size(), 3u);
    EXPECT_EQ(projects[0].filename, file("p.db"));
    EXPECT_EQ(projects[2].filename, file("p.db"));
}

TEST_F(ProjectService, RefusesNamesThatCanNeverOpenAtOnceWhileOthersAreAnswered) {
    std::filesystem::create_directories(folder / "a folder");
    ASSERT_EQ(mkfifo(file("fifo.db").c_str(), 0600), 0);
    const int socket = qvx::testing::bound_socket(file("socket.db"));
    ASSERT_GE(socket, 0);
    std::ofstream(folder / "text.db") << "This is a text file of more than a hundred bytes, which no SQLite database"
                                         " is, whatever its name says about it.\n";
    const struct {
        std::string name;
        std::string reason;
    } refusals[] = {
        {file("a folder"), "is a folder"},          {file("missing/p.db"), "does not exist"},
        {file("text.db"), "is no SQLite database"}, {file("nul") + std::string(1, '\0') + "tail.rdb", "holds a NUL"},
        {file("fifo.db"), "is no regular file"},    {"/dev/null", "is no regular file"},
        {"/dev/zero", "is no regular file"},        {file("socket.db"), "is no regular file"},
        {file("a folder") + "/", "is a folder"},
    };
    for (const auto& refused : refusals) {
        SCOPED_TRACE(refused.reason);
        const auto start = std::chrono::steady_clock::now();
        // A good file opened at the same time is answered as soon as the server gets to it.
        std::thread other([&] {
            ProjectManagerComm::SyncClient manager;
            quorvex::model::OpenProjectRequest request;
            request.filename = file("good.db");
            EXPECT_EQ(manager.open(request).id, "quorvex.model.cad.Project:0");
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        });
        ProjectManagerComm::SyncClient manager;
        quorvex::model::OpenProjectRequest request;
        request.filename = refused.name;
        EXPECT_EQ(error_of([&] { manager.open(request); }), "failed: ");
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        other.join();
        EXPECT_TRUE(cad_store_test::server_logged_error(refused.reason));
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "nul"));
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
    ::close(socket);
}

// A file that another program laid out with an `id` that is not the row's own number: the largest id there is
// another row's, and answering it would send the client's later updates and deletions to that row.
TEST_F(ProjectService, RefusesToCreateARecordWhoseRowGetsNoIdOfItsOwn) {
    sql("create table material (id INTEGER, uid TEXT, raw BLOB); insert into material values (7, 'theirs', x'00');"
        "create table sheet (id INTEGER DEFAULT 3, uid TEXT, raw BLOB); insert into sheet values (9, 'theirs', x'00')");
    auto project = cad_store_test::open_project(file("p.db"));
    expect_failure([&] { project.create_material(Material{}); },
                   "create_material failed: the new row of material has no id of its own");
    expect_failure([&] { project.create_sheet(Sheet{}); },
                   "create_sheet failed: the new row of sheet has no id of its own");
    EXPECT_EQ(sql("select id, uid from material; select id, uid from sheet"), "7|theirs\n9|theirs\n");
}

// A column of another program's layout may be named rowid, _rowid_ or oid, and SQLite then reads that column under
// the name, not the row's number: a new material was refused as without an id of its own, also where the column is
// a generated one, and a bar that a trigger took out again was answered as stored where an earlier bar's column held
// the new row's number.
TEST_F(ProjectService, TellsRowsApartByTheirNumbersWhereAColumnIsNamedRowid) {
    auto project = cad_store_test::open_project(file("p.db"));
    const auto revision = cad_store_test::make_revision(project);
    sql("alter table material add column rowid INTEGER; alter table material add column _rowid_ AS (0);"
        "alter table sheet add column rowid TEXT DEFAULT 'x'; alter table sheet add column _ROWID_ INTEGER");
    EXPECT_EQ(project.create_material(Material{}).id.value(), revision.material_id + 1);
    const std::int32_t sheet = project.create_sheet(Sheet{}).id.value();
    EXPECT_EQ(sql("select max(id) from sheet"), std::to_string(sheet) + "\n");
    project.add_rebar(Batch<Rebar>{{cad_store_test::sample_rebar(revision, "R1")}});
    sql("alter table rebar add column rowid INTEGER; update rebar set rowid = id + 1;"
        "create trigger rebar_kept after insert on rebar when new.mark = 'kept' begin "
        "delete from rebar where id = new.id; end");
    expect_failure([&] { project.add_rebar(Batch<Rebar>{{cad_store_test::sample_rebar(revision, "kept")}}); },
                   "add_rebar failed: the row of rebar was not stored");
    EXPECT_EQ(sql("select mark from rebar"), "R1\n");
}

// A table that another program laid out may drop a new row without an error, by a conflict clause or a trigger:
// the row inserted last is then an earlier one, and answering its id would send the client's later updates and
// deletions to that row.
TEST_F(ProjectService, RefusesToAnswerAnIdForARowThatWasNotStored) {
    sql("create table material (id INTEGER PRIMARY KEY, uid TEXT UNIQUE ON CONFLICT IGNORE, raw BLOB);"
        "create table sheet (id INTEGER PRIMARY KEY, uid TEXT, raw BLOB);"
        "create trigger kept_out before insert on sheet when new.uid = 'kept out' begin select raise(ignore); end");
    auto project = cad_store_test::open_project(file("p.db"));
    Material material;
    material.uid = "first";
    EXPECT_EQ(project.create_material(material).id.value(), 1);
    expect_failure([&] { project.create_material(material); },
                   "create_material failed: the new row of material was not stored");
    Sheet sheet;
    sheet.uid = "stored";
    EXPECT_EQ(project.create_sheet(sheet).id.value(), 1);
    sheet.uid = "kept out";
    expect_failure([&] { project.create_sheet(sheet); }, "create_sheet failed: the new row of sheet was not stored");
    EXPECT_EQ(sql("select id, uid from material; select id, uid from sheet"), "1|first\n1|stored\n");
}

// An update to a row's own values, a delete of rows that are not there and a clear of a revision without bars are
// answered as done, as is a delete after which a trigger removed more rows than asked.
TEST_F(ProjectService, AnswersHonestUpdatesDeletesAndClearsAsDone) {
    auto project = cad_store_test::open_project(file("p.db"));
    const auto revision = cad_store_test::make_revision(project);
    UpdateProject update;
    update.item.properties["name"].value_string = "Bridge";
    project.update_project(update);
    project.update_project(update);
    Material material;
    material.id = revision.material_id;
    material.uid = "same";
    project.update_material(material);
    project.update_material(material);
    SheetRef sheet;
    sheet.id = 999;
    project.delete_sheet(sheet);
    RevisionRef cleared;
    cleared.id = revision.revision_id;
    project.clear_for_revision(cleared);
    cleared.id = revision.revision_id + 100;
    project.delete_revision(cleared);
    project.add_rebar(
        Batch<Rebar>{{cad_store_test::sample_rebar(revision, "R1"), cad_store_test::sample_rebar(revision, "R2")}});
    sql("create trigger all_bars after delete on rebar begin delete from rebar; end");
    cleared.id = revision.revision_id;
    project.clear_for_revision(cleared);
    EXPECT_EQ(sql("select count(*) from rebar; select count(*) from revision; select count(*) from material"),
              "0\n1\n1\n");
    EXPECT_EQ(project.get_project(GetProject{}).properties["name"].value_string.value(), "Bridge");
}

// A trigger's body with its table put for T.
std::string on_table(std::string body, const std::string& table) {
    if (const auto at = body.find('T'); at != std::string::npos) {
        body.replace(at, 1, table);
    }
    return body;
}

// A trigger that another program put on a table of bars, or on the project's own, may keep a new row out, before
// it is written or by taking it out again: the call is answered as not stored, and none of it stays.
TEST_F(ProjectService, RefusesToAnswerABatchAsStoredWhereATriggerKeptARowOut) {
    const std::pair<std::string, std::string> triggers[] = {
        {"before", "select raise(ignore)"},
        {"after", "delete from T where rowid = new.rowid"},
    };
    for (const auto& [timing, body] : triggers) {
        SCOPED_TRACE(timing);
        const std::string name = timing + ".db";
        auto project = cad_store_test::open_project(file(name));
        const auto revision = cad_store_test::make_revision(project);
        const auto sql_of_project = [&](const std::string& query) { return sqlite3_output(folder / name, query); };
        for (const std::string table : {"rebar", "fabric", "barspacer"}) {
            sql_of_project("create trigger " + table + "_kept " + timing + " insert on " + table +
                           " when new.mark = 'kept' begin " + on_table(body, table) + "; end");
        }
        Fabric fabric;
        fabric.rev_id = revision.revision_id;
        fabric.mark = "kept";
        BarSpacer spacer;
        spacer.rev_id = revision.revision_id;
        spacer.mark = "kept";
        expect_failure(
            [&] {
                project.add_rebar(Batch<Rebar>{
                    {cad_store_test::sample_rebar(revision, "R1"), cad_store_test::sample_rebar(revision, "kept")}});
            },
            "add_rebar failed: the row of rebar was not stored");
        expect_failure([&] { project.add_fabric(Batch<Fabric>{{fabric}}); },
                       "add_fabric failed: the row of fabric was not stored");
        expect_failure([&] { project.add_barspacer(Batch<BarSpacer>{{spacer}}); },
                       "add_barspacer failed: the row of barspacer was not stored");
        sql_of_project("create trigger project_kept " + timing + " insert on project begin " +
                       on_table(body, "project") + "; end");
        UpdateProject update;
        update.item.properties["name"].value_string = "Bridge";
        expect_failure([&] { project.update_project(update); },
                       "update_project failed: the row of project was not stored");
        EXPECT_EQ(sql_of_project("select count(*) from rebar; select count(*) from fabric;"
                                 "select count(*) from barspacer; select count(*) from project"),
                  "0\n0\n0\n0\n");
    }
}

// Triggers that another program put on the tables may keep an update or a delete out, or put a deleted row back,
// without an error: none is answered as done, and the rows stay as they were. An update of an id without a row is
// still no error.
TEST_F(ProjectService, RefusesToAnswerAnUpdateOrDeleteAsDoneWhereATriggerKeptItOut) {
    auto project = cad_store_test::open_project(file("p.db"));
    const auto revision = cad_store_test::make_revision(project);
    project.add_rebar(Batch<Rebar>{{cad_store_test::sample_rebar(revision, "R1")}});
    UpdateProject update;
    update.item.properties["name"].value_string = "Bridge";
    project.update_project(update);
    sql("create trigger material_kept before update on material begin select raise(ignore); end;"
        "create trigger sheet_back after delete on sheet begin insert into sheet (id, uid, raw) "
        "values (old.id, old.uid, old.raw); end;"
        "create trigger revision_kept before delete on revision begin select raise(ignore); end;"
        "create trigger rebar_kept before delete on rebar begin select raise(ignore); end;"
        "create trigger project_kept before update on project begin select raise(ignore); end");
    Material material;
    material.id = revision.material_id;
    material.uid = "changed";
    expect_failure(
        [&] { project.update_material(material); },
        "update_material failed: the row " + std::to_string(revision.material_id) + " of material was not stored");
    material.id = revision.material_id + 100;
    project.update_material(material);
    SheetRef sheet;
    sheet.id = 1;
    expect_failure([&] { project.delete_sheet(sheet); }, "delete_sheet failed: rows of sheet were not removed");
    RevisionRef cleared;
    cleared.id = revision.revision_id;
    expect_failure([&] { project.delete_revision(cleared); },
                   "delete_revision failed: rows of revision were not removed");
    expect_failure([&] { project.clear_for_revision(cleared); },
                   "clear_for_revision failed: rows of rebar were not removed");
    update.item.properties["name"].value_string = "Tunnel";
    expect_failure([&] { project.update_project(update); },
                   "update_project failed: the row 1 of project was not stored");
    EXPECT_EQ(sql("select count(*) from material where raw is not null; select count(*) from sheet;"
                  "select count(*) from revision; select mark from rebar"),
              "1\n1\n1\nR1\n");
    EXPECT_EQ(project.get_project(GetProject{}).properties["name"].value_string.value(), "Bridge");
}

// A new file whose tables cannot be made (here a folder stands where SQLite puts its journal; a full disk is the
// same) is not left behind as an empty file that the next open would take for a project without tables.
TEST_F(ProjectService, ANewFileWhoseTablesCouldNotBeMadeIsNotLeftForTheNextOpen) {
    const std::filesystem::path journal = file("p.db-journal");
    std::filesystem::create_directory(journal);
    expect_failure([&] { cad_store_test::open_project(file("p.db")); },
                   "open failed: Could not make the tables of " + file("p.db") + ": unable to open database file");
    EXPECT_FALSE(std::filesystem::exists(folder / "p.db"));
    std::filesystem::remove(journal);
    EXPECT_EQ(cad_store_test::open_project(file("p.db")).create_sheet(Sheet{}).id.value(), 1);
    EXPECT_EQ(sql("select count(*) from sqlite_master where type = 'table'"), "10\n");
}

// Another program may empty an open project file or put a link to another file in its place. The server goes on
// serving: the emptied file's calls fail with SQLite's reason, and the name opened again serves the link's file.
TEST_F(ProjectService, GoesOnServingAFileEmptiedOrLinkedElsewhereWhileOpen) {
    auto emptied = cad_store_test::open_project(file("p.db"));
    for (int index = 0; index < 100; ++index) {
        emptied.create_sheet(Sheet{});
    }
    std::filesystem::resize_file(folder / "p.db", 0);
    expect_failure([&] { cad_store_test::open_project(file("p.db")).list_sheets(ListSheets{}); },
                   "list_sheets failed: no such table: sheet");

    cad_store_test::open_project(file("other.db")).create_sheet(Sheet{});
    std::filesystem::remove(folder / "p.db");
    std::filesystem::create_symlink(folder / "other.db", folder / "p.db");
    Sheet sheet;
    sheet.uid = "through the link";
    cad_store_test::open_project(file("p.db")).create_sheet(sheet);
    EXPECT_EQ(sqlite3_output(folder / "other.db", "select count(*), max(uid) from sheet"), "2|through the link\n");
}

// SQLite reads "file:..." as a URI and ":memory:" as a database in memory. A project of such a name is the file
// of that name: "file:p.db" must not open p.db as a file that was not there, which would drop its tables.

// A relative name would be taken in the server's own folder, which is no client's, and is refused, among them
// those that SQLite would read as a URI or as a database in memory; under a full path they are files of their own.
TEST(ProjectFileNames, NamesThatSQLiteReadsAsURIsOrMemoryAreFilesOfTheirOwn) {
    const auto folder = cad_store_test::fresh_folder("ProjectFileNames");
    const qvx::testing::WorkingFolder working_folder(folder);  // the server starts here
    cad_store_test::ModelServer server;
    Sheet kept;
    kept.uid = "kept";
    cad_store_test::open_project((folder / "p.db").string()).create_sheet(kept);
    ProjectManagerComm::SyncClient manager;
    for (const std::string name : {"p.db", "file:p.db", "file:p.db?mode=memory", ":memory:", "file::memory:"}) {
        SCOPED_TRACE(name);
        quorvex::model::OpenProjectRequest request;
        request.filename = name;
        EXPECT_THROW(manager.open(request), std::runtime_error);
        EXPECT_TRUE(cad_store_test::server_logged_error("The project file name " + name + " is relative"));
        if (name != "p.db") {
            EXPECT_FALSE(std::filesystem::exists(folder / name));
            cad_store_test::open_project((folder / name).string()).create_sheet(Sheet{});
            EXPECT_EQ(sqlite3_output(folder / name, "select count(*) from sheet"), "1\n");
        }
    }
    EXPECT_EQ(sqlite3_output(folder / "p.db", "select uid from sheet"), "kept\n");
}

// A name a client sends reaches the server's log within its record's line: its line end cannot make a line that
// reads as an error record of the server's own.
TEST(ProjectFileNames, ALineEndInANameCannotForgeARecordOfTheServersLog) {
    cad_store_test::ModelServer server;
    const std::string forged = "      9 | 2027-01-04 12:00:00.000000 | 0x1 | 3 | forged error";
    quorvex::model::OpenProjectRequest request;
    request.filename = "x.db\r\n" + forged + "\tend";
    ProjectManagerComm::SyncClient manager;
    EXPECT_THROW(manager.open(request), std::runtime_error);

    const std::string escaped = "The project file name x.db\\r\\n" + forged + "\\tend is relative";
    EXPECT_TRUE(cad_store_test::server_logged_error(escaped));
    EXPECT_THAT(qvx::testing::logged_messages("quorvex.model.server_26_x64", "forged error"),
                ElementsAre(testing::HasSubstr(escaped)));
}

TEST_F(ProjectService, ABatchWithAFailingRebarStoresNothingAndTheNextCallWorks) {
    auto project = cad_store_test::open_project(file("p.db"));
    const auto revision = cad_store_test::make_revision(project);
    Batch<Rebar> batch;
    for (const char* mark : {"R1", "R2", "R3"}) {
        batch.data.push_back(cad_store_test::sample_rebar(revision, mark));
        batch.data.back().end_treatment_start = treatment(mark);
    }
    batch.data[2].rev_id = revision.revision_id + 100;
    expect_failure([&] { project.add_rebar(batch); }, "add_rebar failed: FOREIGN KEY constraint failed");
    EXPECT_EQ(sql("select count(*) from rebar; select count(*) from end_treatment"), "0\n0\n");

    Rebar without_material = cad_store_test::sample_rebar(revision, "R4");
    without_material.material_id = nullptr;
    expect_failure([&] { project.add_rebar(Batch<Rebar>{{without_material}}); },
                   "add_rebar failed: NOT NULL constraint failed: rebar.material_id");

    batch.data[2].rev_id = revision.revision_id;
    project.add_rebar(batch);
    EXPECT_EQ(sql("select mark, end_treatment_start from rebar order by id"), "R1|1\nR2|2\nR3|3\n");
}

TEST_F(ProjectService, RevisionsShareEndTreatmentsAndClearingOneKeepsTheOthers) {
    auto project = cad_store_test::open_project(file("p.db"));
    const auto first = cad_store_test::make_revision(project);
    auto second = first;
    Revision revision;
    revision.sheet_id = 1;
    second.revision_id = project.create_revision(revision).id.value();

    Rebar a = cad_store_test::sample_rebar(first, "A");
    a.end_treatment_start = treatment("X1");
    a.end_treatment_end = treatment("X1");
    Rebar b = cad_store_test::sample_rebar(second, "B");
    b.end_treatment_start = treatment("X1");
    b.end_treatment_end = treatment("x1");  // letter case counts
    project.add_rebar(Batch<Rebar>{{a}});
    project.add_rebar(Batch<Rebar>{{b}});
    EXPECT_EQ(sql("select mark, end_treatment_start, end_treatment_end from rebar order by id"), "A|1|1\nB|1|2\n");

    BarSpacer spacer;
    spacer.rev_id = first.revision_id;
    project.add_barspacer(Batch<BarSpacer>{{spacer}});
    RevisionRef cleared;
    cleared.id = first.revision_id;
    project.clear_for_revision(cleared);
    EXPECT_EQ(sql("select r.mark, e.model from rebar r join end_treatment e on e.id = r.end_treatment_start"),
              "B|X1\n");
    EXPECT_EQ(sql("select count(*) from barspacer; select count(*) from revision"), "0\n2\n");

    cleared.id = second.revision_id;
    project.clear_for_revision(cleared);
    EXPECT_EQ(sql("select count(*) from end_treatment"), "0\n");
    expect_failure([&] { project.clear_for_revision(RevisionRef{}); },
                   "clear_for_revision failed: clear_for_revision requires RevisionRef.id to be set.");
}

// No index serves the end-treatment texts or the end-treatment columns of `rebar`. Looking each distinct
// treatment up took their number squared (31 s to store these bars), and checking each treatment of a revision
// against every bar of the project took more than 8 minutes to clear it. Both take well under a second now.
TEST_F(ProjectService, StoresAndClearsARevisionOfThousandsOfDistinctEndTreatmentsInSeconds) {
    auto project = cad_store_test::open_project(file("p.db"));
    const auto cleared = cad_store_test::make_revision(project);
    const auto kept = cad_store_test::make_revision(project);
    Batch<Rebar> bars;
    Batch<Rebar> other_bars;
    for (int index = 0; index < 20'000; ++index) {
        Rebar& bar = bars.data.emplace_back(cad_store_test::sample_rebar(cleared, std::to_string(index)));
        bar.end_treatment_start = treatment("S" + std::to_string(index));
        bar.end_treatment_end = treatment("E" + std::to_string(index));
        other_bars.data.push_back(cad_store_test::sample_rebar(kept, std::to_string(index)));
    }
    other_bars.data[0].end_treatment_start = treatment("S0");
    const auto seconds_since = [](std::chrono::steady_clock::time_point start) {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const auto storing = std::chrono::steady_clock::now();
    project.add_rebar(bars);
    project.add_rebar(other_bars);
    EXPECT_LT(seconds_since(storing), 10);
    EXPECT_EQ(sql("select count(*) from end_treatment; select end_treatment_start from rebar where id = 20001"),
              "40000\n1\n");

    const auto clearing = std::chrono::steady_clock::now();
    RevisionRef revision;
    revision.id = cleared.revision_id;
    project.clear_for_revision(revision);
    EXPECT_LT(seconds_since(clearing), 10);
    EXPECT_EQ(sql("select count(*) from rebar; select type, model from end_treatment; pragma foreign_key_check"),
              "20000\nkCollar|S0\n");
}

std::string open_identifier(const std::string& file) {
    ProjectManagerComm::SyncClient manager;
    quorvex::model::OpenProjectRequest request;
    request.filename = file;
    return manager.open(request).id;
}

std::vector<std::uint8_t> marshalled(const Batch<Rebar>& batch) {
    const bond::blob bytes = bond::marshal(batch);
    return {bytes.span().begin(), bytes.span().end()};
}

// The rebar as a bare Compact Binary struct whose fields come last first, in hexadecimal.
std::string reversed_fields_hex(const Rebar& rebar) {
    const bond::blob bytes = bond::serialize(rebar);
    bond::InputBuffer input(bytes);
    bond::CompactBinaryReader reader(input);
    std::vector<std::vector<std::uint8_t>> fields;
    for (;;) {
        const std::size_t begin = input.position();
        const auto head = reader.read_field_head();
        if (head.type == bond::BT_STOP) {
            break;
        }
        reader.skip(head.type);
        fields.emplace_back(bytes.span().begin() + begin, bytes.span().begin() + input.position());
    }
    std::string hex;
    for (auto field = fields.rbegin(); field != fields.rend(); ++field) {
        for (const std::uint8_t byte : *field) {
            hex += "0123456789abcdef"[byte >> 4];
            hex += "0123456789abcdef"[byte & 15];
        }
    }
    return hex + "00";
}

TEST_F(ProjectService, RebarsReadBackAsSentInTheirOrder) {
    auto project = cad_store_test::open_project(file("p.db"));
    const auto revision = cad_store_test::make_revision(project);
    Batch<Rebar> batch;
    for (int index = 0; index < 3; ++index) {
        Rebar rebar = cad_store_test::sample_rebar(revision, "M" + std::to_string(index));
        rebar.id = 40 + index;
        rebar.geometry.polyline.resize(2);
        rebar.geometry.polyline[1].x = index;
        batch.data.push_back(rebar);
    }
    const auto answered = project.addget_rebar(batch);
    EXPECT_EQ(answered, batch);
    project.add_rebar(Batch<Rebar>{{batch.data[0]}});
    RevisionRef reference;
    reference.id = revision.revision_id;
    const auto rebars = project.get_rebars(reference).data;
    ASSERT_EQ(rebars.size(), 4u);
    EXPECT_EQ(rebars[2], batch.data[2]);
    EXPECT_THAT(rebars, ElementsAre(Field(&Rebar::id, 40), Field(&Rebar::id, 41), Field(&Rebar::id, 42),
                                    Field(&Rebar::id, 40)));
    EXPECT_EQ(project.get_all_rebars_for_revision(reference).rebars, rebars);
    reference.id = revision.revision_id + 1;
    EXPECT_TRUE(project.get_rebars(reference).data.empty());
    expect_failure([&] { project.get_rebars(RevisionRef{}); },
                   "get_rebars failed: get_rebars requires RevisionRef.id to be set.");
}

TEST_F(ProjectService, RebarsAreAnsweredWithTheBatchOfWhatTheirStoredBytesHold) {
    const std::string identifier = open_identifier(file("p.db"));
    ProjectComm::SyncClient project(identifier);
    const auto revision = cad_store_test::make_revision(project);
    Batch<Rebar> batch;
    for (int index = 0; index < 3; ++index) {
        batch.data.push_back(cad_store_test::sample_rebar(revision, "M" + std::to_string(index)));
    }
    project.add_rebar(batch);
    RevisionRef reference;
    reference.id = revision.revision_id;
    const auto connection = qvx::rpc3::connect_to_service(identifier);
    const auto answer = [&] {
        const auto bytes = connection->call(Project::service_name, "get_rebars", bond::marshal(reference).span());
        return std::vector<std::uint8_t>(bytes.span().begin(), bytes.span().end());
    };
    EXPECT_EQ(answer(), marshalled(batch));
    RevisionRef other;
    other.id = revision.revision_id + 1;
    EXPECT_EQ(project.get_rebars(other), Batch<Rebar>{});

    // A record written by another program may hold its fields in an order of its own: the client reads what the
    // bytes hold.
    Rebar reordered = batch.data[1];
    reordered.mark = "written elsewhere";
    sql("update rebar set raw = x'" + reversed_fields_hex(reordered) + "', mark = 'written elsewhere' where id = 2");
    batch.data[1] = reordered;
    EXPECT_EQ(project.get_rebars(reference), batch);

    // Bytes after a record's end, or fewer than it needs, are a damaged record, whose fields before its end may
    // be no more than a record of default values.
    const std::string sound = sql("select hex(raw) from rebar where id = 3");
    const std::string bytes = "x'" + sound.substr(0, sound.size() - 1) + "'";
    const std::string size = std::to_string(sound.size() / 2);
    const std::string damaged = "failed: A stored record of the project is damaged: ";
    const struct {
        std::string raw;
        std::string reason;
    } cases[] = {
        {bytes + " || x'07'", damaged + "1 of its " + std::to_string(sound.size() / 2 + 1) + " bytes follow its end."},
        {"x'00' || " + bytes, damaged + size + " of its " + std::to_string(sound.size() / 2 + 1) + " bytes follow"},
        {"substr(" + bytes + ", 1, 20)", "failed: Read out of bounds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        sql("update rebar set raw = " + c.raw + " where id = 3");
        expect_failure([&] { project.get_rebars(reference); }, "get_rebars " + c.reason);
        expect_failure([&] { project.get_all_rebars_for_revision(reference); },
                       "get_all_rebars_for_revision " + c.reason);
    }
}

// A fabric of the revision, of a fabric type made for it.
Fabric fabric_of_a_new_type(ProjectComm::SyncClient& project, const cad_store_test::Revision& revision) {
    FabricType fabric_type;
    fabric_type.material.id = revision.material_id;
    Fabric fabric;
    fabric.rev_id = revision.revision_id;
    fabric.fabric_type.id = project.create_fabric_type(fabric_type).id.value();
    return fabric;
}

// A row keeps most fields of its record in columns too; another program can change one and not the other, or
// write a record of nothing but defaults, or another row's record, into `raw`.
TEST_F(ProjectService, RowsWhoseColumnsSayOtherwiseThanTheirRecordsAreRefused) {
    const std::string identifier = open_identifier(file("p.db"));
    ProjectComm::SyncClient project(identifier);
    const auto revision = cad_store_test::make_revision(project);
    project.create_material(Material{});
    Rebar odd = cad_store_test::sample_rebar(revision, "7");
    odd.parameters_exact.c = std::numeric_limits<double>::quiet_NaN();  // kept as NULL
    project.add_rebar(Batch<Rebar>{{cad_store_test::sample_rebar(revision, "5"), odd}});
    RevisionRef reference;
    reference.id = revision.revision_id;
    // The same values in other SQLite types, and a NaN kept as NULL, say the same.
    sql("update rebar set total_bars = 6.0, bar_diameter = '0.012', B = 0.5, member = 'wall W1' where mark = '7'");
    ASSERT_EQ(project.get_rebars(reference).data.size(), 2u);

    const std::string damaged = " failed: The stored bar ";
    const std::string bar = "'p-7-s.a' is damaged: its column ";
    const struct {
        std::string assignment;
        std::string reason;
    } cases[] = {
        {"raw = x'00'", bar + "member holds 'wall W1' where its record holds ''."},
        {"raw = (select raw from rebar where mark = '5')", bar + "mark holds '7' where its record holds '5'."},
        {"total_bars = 7", bar + "total_bars holds 7 where its record holds 6."},
        {"total_bars = 3000000000", bar + "total_bars holds 3000000000 where its record holds 6."},
        {"total_length = 12.500000000000002",
         bar + "total_length holds 12.500000000000002 where its record holds 12.5."},
        {"bartype_mass_per_length = '0.888 kg'",
         bar + "bartype_mass_per_length holds '0.888 kg' where its record holds 0.888."},
        {"submark = null", "'p-7-s' is damaged: its column submark holds nothing where its record holds 'a'."},
        {"D = 0", bar + "D holds 0 where its record holds nothing."},
        {"C = 1", bar + "C holds 1 where its record holds nothing."},
        {"material_id = (select max(id) from material)", bar + "material_id holds 2 where its record holds 1."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assignment);
        sql("update rebar set " + c.assignment + " where mark = '7'");
        expect_failure([&] { project.get_rebars(reference); }, "get_rebars" + damaged + c.reason);
        expect_failure([&] { project.get_all_rebars_for_revision(reference); },
                       "get_all_rebars_for_revision" + damaged + c.reason);
        sql("delete from rebar where mark = '7' or raw is null");
        project.add_rebar(Batch<Rebar>{{odd}});
    }
    EXPECT_EQ(project.get_rebars(reference).data.size(), 2u);
}

TEST_F(ProjectService, FabricRowsWhoseColumnsSayOtherwiseThanTheirRecordsAreRefused) {
    const std::string identifier = open_identifier(file("p.db"));
    ProjectComm::SyncClient project(identifier);
    Fabric fabric = fabric_of_a_new_type(project, cad_store_test::make_revision(project));
    fabric.mark = "F1";
    fabric.total_fabrics = 4;
    fabric.length = 5;
    project.add_fabric(Batch<Fabric>{{fabric}});
    FabricRef reference;
    reference.rev_id = fabric.rev_id;
    ASSERT_EQ(project.get_all_fabrics_for_revision(reference).fabrics.size(), 1u);
    const std::string damaged = "get_all_fabrics_for_revision failed: The stored fabric 'F1' is damaged: its column ";
    for (const auto& [assignment, reason] : {std::pair<std::string, std::string>{"total_fabrics = 9007199254740992",
                                                                                 "total_fabrics holds 9007199254740992 "
                                                                                 "where its record holds 4."},
                                             {"raw = x'00'", "mark holds 'F1' where its record holds ''."},
                                             {"length = 5.5", "length holds 5.5 where its record holds 5."}}) {
        SCOPED_TRACE(assignment);
        sql("update fabric set " + assignment);
        expect_failure([&] { project.get_all_fabrics_for_revision(reference); }, damaged + reason);
        sql("delete from fabric");
        project.add_fabric(Batch<Fabric>{{fabric}});
    }
}

// The rebar as a bare Compact Binary struct with one more field, of an id it does not know, holding lists
// nested `depth` levels deep, in hexadecimal.
std::string with_nested_unknown_field_hex(const Rebar& rebar, int depth) {
    const bond::blob bytes = bond::serialize(rebar);
    std::string hex;
    for (const std::uint8_t byte : bytes.span().first(bytes.span().size() - 1)) {
        hex += "0123456789abcdef"[byte >> 4];
        hex += "0123456789abcdef"[byte & 15];
    }
    hex += "cb64";  // field 100, a list
    for (int level = 1; level < depth; ++level) {
        hex += "0b01";  // of one list
    }
    return hex + "0200" + "00";  // of no booleans; the rebar's end
}

TEST_F(ProjectService, ARebarNestingToTheReadersLimitIsAnsweredWithoutTheFieldsItSkips) {
    auto project = cad_store_test::open_project(file("p.db"));
    const auto revision = cad_store_test::make_revision(project);
    Batch<Rebar> batch{{cad_store_test::sample_rebar(revision, "M")}};
    project.add_rebar(batch);
    RevisionRef reference;
    reference.id = revision.revision_id;
    // A record alone may nest as deep as the reader's limit; inside the answer's batch and list it would pass it.
    for (const int depth : {1, 61, 62, 63}) {
        SCOPED_TRACE(depth);
        sql("update rebar set raw = x'" + with_nested_unknown_field_hex(batch.data[0], depth) + "' where id = 1");
        EXPECT_EQ(project.get_rebars(reference), batch);
    }
    sql("update rebar set raw = x'" + with_nested_unknown_field_hex(batch.data[0], 64) + "' where id = 1");
    expect_failure([&] { project.get_rebars(reference); },
                   "get_rebars failed: Records and containers nest deeper than 64 levels");
}

TEST_F(ProjectService, FabricsReadBackAsSentAndANegativeRevisionFindsNone) {
    auto project = cad_store_test::open_project(file("p.db"));
    const auto revision = cad_store_test::make_revision(project);
    Fabric fabric = fabric_of_a_new_type(project, revision);
    fabric.fabric_type.description = "only in raw";
    fabric.fabrics_per_member = 2;
    fabric.multiplier = 3;
    project.add_fabric(Batch<Fabric>{{fabric, fabric}});
    FabricRef reference;
    reference.rev_id = revision.revision_id;
    EXPECT_THAT(project.get_all_fabrics_for_revision(reference).fabrics, ElementsAre(fabric, fabric));
    reference.rev_id = -1;
    EXPECT_TRUE(project.get_all_fabrics_for_revision(reference).fabrics.empty());
    fabric.fabric_type.id = 99;
    expect_failure([&] { project.add_fabric(Batch<Fabric>{{fabric}}); },
                   "add_fabric failed: FOREIGN KEY constraint failed");
    EXPECT_EQ(sql("select count(*) from fabric"), "2\n");
}

// The server's standard error, while the object lives, goes into a file.
class StandardErrorToFile {
  public:
    explicit StandardErrorToFile(const std::filesystem::path& file)
        : kept_(::dup(STDERR_FILENO)), file_(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)) {
        ::dup2(file_, STDERR_FILENO);
    }
    ~StandardErrorToFile() {
        ::dup2(kept_, STDERR_FILENO);
        ::close(kept_);
        ::close(file_);
    }
    StandardErrorToFile(const StandardErrorToFile&) = delete;
    StandardErrorToFile& operator=(const StandardErrorToFile&) = delete;

  private:
    int kept_;
    int file_;
};

// An assertion filter, or the person reading the report, knows the place by the service's name and line, whichever
// machine built the server.
TEST(ProjectServiceAssertion, ANegativeRevisionOfFabricsIsReportedAtTheServicesPlace) {
    const std::filesystem::path folder = cad_store_test::fresh_folder("ProjectServiceAssertion");
    const std::filesystem::path report = folder / "stderr.txt";
    {
        const StandardErrorToFile redirected(report);
        const cad_store_test::ModelServer server;
        auto project = cad_store_test::open_project((folder / "p.db").string());
        FabricRef reference;
        reference.rev_id = -1;
        EXPECT_TRUE(project.get_all_fabrics_for_revision(reference).fabrics.empty());
    }
    std::ifstream file(report);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_THAT(text, testing::HasSubstr("Expression : request.rev_id >= 0\nFile       : Project @ 283\n"));
    EXPECT_THAT(text, testing::HasSubstr("Debug      : invalid revision id\n"));
}

// A client that rewrites a fabric type from the fields it changes sends no uid: the row keeps the uid it was made
// with, by which other clients find it, rather than lose it to an empty text that a second such fabric type could
// then not take.
TEST_F(ProjectService, AFabricTypeUpdatedWithoutUidKeepsItsOwn) {
    auto project = cad_store_test::open_project(file("p.db"));
    const auto revision = cad_store_test::make_revision(project);
    std::vector<FabricTypeRef> made;
    for (const std::string name : {"Q188A", "Q257A"}) {
        FabricType fabric_type;
        fabric_type.type_name = name;
        fabric_type.material.id = revision.material_id;
        made.push_back(project.create_fabric_type(fabric_type));
    }
    for (const FabricTypeRef& reference : made) {
        FabricType rewritten;
        rewritten.id = reference.id.value();
        rewritten.type_name = "renamed " + std::to_string(reference.id.value());
        rewritten.material.id = revision.material_id;
        EXPECT_EQ(error_of([&] { project.update_fabric_type(rewritten); }), "succeeded");
    }
    EXPECT_EQ(sql("select uid, type from fabric_type order by id"),
              made[0].uid.value() + "|renamed 1\n" + made[1].uid.value() + "|renamed 2\n");
    FabricTypeRef by_uid;
    by_uid.uid = made[1].uid.value();
    EXPECT_EQ(project.get_fabric_type(by_uid).type_name, "renamed 2");
}

// A revision stays filed under the sheet it was made on when an update names another: every read answers that
// sheet, as the sheet's list and its delete go by it, rather than the one the update named, which the revision
// then seemed to belong to while it went with the other sheet's delete.
TEST_F(ProjectService, ARevisionUpdatedWithAnotherSheetReadsBackWithTheSheetItIsFiledUnder) {
    auto project = cad_store_test::open_project(file("p.db"));
    std::vector<SheetRef> sheets;
    for (const std::string name : {"one", "two"}) {
        Sheet sheet;
        sheet.name = name;
        sheets.push_back(project.create_sheet(sheet));
    }
    Revision revision;
    revision.name = "A";
    revision.sheet_id = sheets[0].id.value();
    const RevisionRef made = project.create_revision(revision);
    Revision moved = project.get_revision(made);
    moved.name = "renamed";
    moved.sheet_id = sheets[1].id.value();
    EXPECT_EQ(error_of([&] { project.update_revision(moved); }), "succeeded");
    const std::int32_t filed_under = sheets[0].id.value();
    EXPECT_EQ(sql("select sheet_id from revision"), std::to_string(filed_under) + "\n");
    EXPECT_EQ(project.get_revision(made).sheet_id, filed_under);
    EXPECT_EQ(project.get_revision(made).name, "renamed");
    EXPECT_EQ(project.try_get_revision(made).item.value().sheet_id, filed_under);
    EXPECT_THAT(project.list_revisions(ListRevisions{}).data, ElementsAre(Field(&Revision::sheet_id, filed_under)));
    EXPECT_THAT(project.get_all_revisions_for_sheetid(sheets[0]).revisions,
                ElementsAre(Field(&Revision::sheet_id, filed_under)));
    EXPECT_THAT(project.get_all_revisions_for_sheetid(sheets[1]).revisions, testing::IsEmpty());
}

TEST_F(ProjectService, CreatesReadsUpdatesAndDeletesReferenceRecords) {
    auto project = cad_store_test::open_project(file("p.db"));
    Material material;
    material.identity.name = "B500B";
    const auto created = project.create_material(material);
    EXPECT_EQ(created.id.value(), 1);
    EXPECT_THAT(created.uid.value(), testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-"
                                                           "[0-9a-f]{12}"));
    EXPECT_EQ(sql("select uid from material"), created.uid.value() + "\n");

    MaterialRef by_uid;
    by_uid.uid = created.uid.value();
    const Material read = project.get_material(by_uid);
    EXPECT_EQ(read.id, 1);
    EXPECT_EQ(read.identity.name, "B500B");
    EXPECT_EQ(bond::deserialize<Material>(bond::serialize(material)), material);

    Sheet sheet;
    sheet.uid = "sheet-1";
    sheet.name = "ground floor";
    EXPECT_EQ(project.create_sheet(sheet).uid.value(), "sheet-1");
    expect_failure([&] { project.create_sheet(sheet); }, "create_sheet failed: UNIQUE constraint failed: sheet.uid");
    sheet.id = 1;
    sheet.uid = "changed";
    sheet.name = "first floor";
    project.update_sheet(sheet);
    SheetRef sheet_ref;
    sheet_ref.id = 1;
    EXPECT_EQ(project.get_sheet(sheet_ref).uid, "sheet-1");
    EXPECT_EQ(project.get_sheet(sheet_ref).name, "first floor");
    sheet_ref.id = 9;
    expect_failure([&] { project.get_sheet(sheet_ref); }, "get_sheet failed: failed to get_sheet");
    EXPECT_TRUE(project.try_get_sheet(sheet_ref).item.is_nothing());

    FabricType fabric_type;
    fabric_type.type_name = "Q188A";
    fabric_type.material.id = 1;
    fabric_type.id = project.create_fabric_type(fabric_type).id.value();
    expect_failure([&] { project.create_fabric_type(fabric_type); },
                   "create_fabric_type failed: UNIQUE constraint failed: fabric_type.type");
    fabric_type.uid = "renamed";
    project.update_fabric_type(fabric_type);
    EXPECT_EQ(project.list_fabric_type(ListFabricType{}).data.at(0).uid, "renamed");

    Revision revision;
    revision.sheet_id = 1;
    revision.name = "A";
    project.create_revision(revision);
    SheetRef of_sheet;
    of_sheet.id = 1;
    EXPECT_THAT(project.get_all_revisions_for_sheetid(of_sheet).revisions, ElementsAre(Field(&Revision::id, 1)));
    EXPECT_EQ(project.list_revisions(ListRevisions{}).data.size(), 1u);

    MaterialRef material_ref;
    material_ref.id = 1;
    expect_failure(
        [&] { project.delete_material(material_ref); },
        "delete_material failed: NOT NULL constraint failed: fabric_type.material_id");  // a fabric type uses it
    expect_failure([&] { project.delete_material(MaterialRef{}); }, "delete_material failed: id or uid required");
    project.delete_sheet(sheet_ref);  // not there: nothing happens
    sheet_ref.id = 1;
    project.delete_sheet(sheet_ref);
    EXPECT_EQ(sql("select count(*) from sheet; select count(*) from revision"), "0\n0\n");
}

// Another program may have entered rows at the largest id a reference can hold. A record after them is refused
// and stores nothing, instead of being stored under an id that comes back wrapped to a negative number.
TEST_F(ProjectService, NoRecordIsCreatedPastTheLargestIdAReferenceCanHold) {
    auto project = cad_store_test::open_project(file("p.db"));
    const auto revision = cad_store_test::make_revision(project);
    sql("insert into material (id, uid, raw) values (2147483647, 'top', x'00');"
        "insert into sheet (id, uid, raw) values (2147483647, 'top', x'00');"
        "insert into end_treatment (id, type, type_description, manufacturer, model, comment) "
        "values (2147483647, 'top', '', '', '', '')");
    expect_failure([&] { project.create_material(Material{}); },
                   "create_material failed: the id 2147483648 of the new row of material is beyond 2147483647");
    expect_failure([&] { project.create_sheet(Sheet{}); },
                   "create_sheet failed: the id 2147483648 of the new row of sheet is beyond 2147483647");
    Rebar rebar = cad_store_test::sample_rebar(revision, "R1");
    rebar.end_treatment_start = treatment("new");
    expect_failure([&] { project.add_rebar(Batch<Rebar>{{rebar}}); },
                   "add_rebar failed: the id 2147483648 of the new row of end_treatment is beyond 2147483647");
    EXPECT_EQ(sql("select count(*) from material; select count(*) from sheet; select count(*) from end_treatment;"
                  "select count(*) from rebar"),
              "2\n2\n1\n0\n");

    // The rows at the top are still found and still used.
    MaterialRef top;
    top.uid = "top";
    EXPECT_EQ(project.get_material(top).id, 2147483647);
    rebar.material_id = 2147483647;
    rebar.end_treatment_start = treatment("");
    rebar.end_treatment_start->type = "top";
    rebar.end_treatment_start->manufacturer = "";
    project.add_rebar(Batch<Rebar>{{rebar}});
    EXPECT_EQ(sql("select material_id, end_treatment_start from rebar"), "2147483647|2147483647\n");
}

// A row that another program entered beyond the largest id a reference holds cannot be named by one: reading it
// fails instead of answering an id wrapped onto another row, which a client would then update or delete.
TEST_F(ProjectService, ARowBeyondTheLargestIdAReferenceCanHoldIsNotAnsweredUnderAnotherId) {
    auto project = cad_store_test::open_project(file("p.db"));
    Sheet sheet;
    sheet.uid = "one";
    project.create_sheet(sheet);
    Revision revision;
    revision.sheet_id = 1;
    project.create_revision(revision);
    sql("insert into sheet (id, uid, raw) values (4294967297, 'beyond', x'00');"
        "insert into revision (id, uid, sheet_id, raw) values (4294967297, 'beyond', 1, x'00')");
    const std::string beyond = "the id 4294967297 of a row of ";
    expect_failure([&] { project.list_sheets(ListSheets{}); }, "list_sheets failed: " + beyond + "sheet");
    SheetRef by_uid;
    by_uid.uid = "beyond";
    expect_failure([&] { project.get_sheet(by_uid); }, "get_sheet failed: " + beyond + "sheet");
    SheetRef of_sheet;
    of_sheet.id = 1;
    expect_failure([&] { project.get_all_revisions_for_sheetid(of_sheet); },
                   "get_all_revisions_for_sheetid failed: " + beyond + "revision");
    by_uid.uid = "one";
    EXPECT_EQ(project.get_sheet(by_uid).id, 1);
}

TEST_F(ProjectService, KeepsOneProjectRecordAndClearStartsAfresh) {
    auto project = cad_store_test::open_project(file("p.db"));
    EXPECT_EQ(project.get_project(GetProject{}), ProjectData{});
    UpdateProject update;
    update.item.properties["name"].value_string = "Bridge";
    project.update_project(update);
    update.item.properties["number"].value_int32 = 7;
    project.update_project(update);
    EXPECT_EQ(project.get_project(GetProject{}), update.item);
    EXPECT_EQ(sql("select count(*) from project"), "1\n");

    ClearProjectRequest keep;
    keep.reset_schema = false;
    project.clear(keep);
    EXPECT_EQ(sql("select count(*) from project"), "1\n");
    project.create_material(Material{});
    project.clear(ClearProjectRequest{});
    EXPECT_EQ(sql("select count(*) from project"), "0\n");
    EXPECT_EQ(project.create_material(Material{}).id.value(), 1);
}

TEST_F(ProjectService, AnswersRawQueriesAsTypedTables) {
    auto project = cad_store_test::open_project(file("p.db"));
    Sheet sheet;
    sheet.name = std::string("a\0b", 3);
    project.create_sheet(sheet);
    project.create_sheet(Sheet{});
    const auto query = [&](const std::string& text) {
        quorvex::model::table::GET_TABLE request;
        request.query = "sql:raw";
        request.parameters["query"].value_string = text;
        return project.query_table(request).tbl;
    };
    const auto table = query("select id, uid, raw from sheet");
    EXPECT_THAT(table.column_specs, ElementsAre(Field(&quorvex::model::table::ColumnSpec::data_type, quorvex::kInt32),
                                                Field(&quorvex::model::table::ColumnSpec::data_type, quorvex::kString),
                                                Field(&quorvex::model::table::ColumnSpec::data_type, quorvex::kBlob)));
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(*table.rows[0].cells[0].value_int32, 1);
    const bond::blob raw = bond::serialize(sheet);
    EXPECT_EQ(*table.rows[0].cells[2].value_string, std::string(raw.begin(), raw.end()));
    EXPECT_NE(table.rows[0].cells[2].value_string->find('\0'), std::string::npos);

    const auto largest = query("select Max(id) from sheet");
    EXPECT_EQ(largest.column_specs.at(0).data_type, quorvex::kString);
    EXPECT_EQ(*largest.rows.at(0).cells.at(0).value_string, "2");

    const auto update = query("update sheet set uid = 'u' where id = 2");
    EXPECT_TRUE(update.column_specs.empty());
    EXPECT_TRUE(update.rows.empty());
    EXPECT_EQ(sql("select uid from sheet where id = 2"), "u\n");

    expect_failure([&] { query("select flag from nowhere"); }, "query_table failed: no such table: nowhere");
    EXPECT_EQ(project.query_value(quorvex::model::table::GET_TABLE{}), quorvex::Variant{});
}

// Another program may store integers beyond 32 bits in an INTEGER column. They are answered as the numbers they
// are, not wrapped into a 32-bit cell.
TEST_F(ProjectService, AnswersIntegersBeyondThirtyTwoBitsAsTheNumbersTheyAre) {
    auto project = cad_store_test::open_project(file("p.db"));
    cad_store_test::make_revision(project);
    sql("insert into revision (sheet_id, uid) values (5000000000, 'a'), (-2147483649, 'b'), (-2147483648, 'c')");
    quorvex::model::table::GET_TABLE request;
    request.query = "sql:raw";
    request.parameters["query"].value_string = "select sheet_id from revision order by id";
    const auto table = project.query_table(request).tbl;
    EXPECT_EQ(table.column_specs.at(0).data_type, quorvex::kInt32);
    std::vector<std::string> cells;
    for (const auto& row : table.rows) {
        const quorvex::Variant& cell = row.cells.at(0);
        cells.push_back(cell.value_int32 ? "int " + std::to_string(*cell.value_int32)
                                         : "real " + std::to_string(cell.value_double.value()));
    }
    EXPECT_THAT(cells, ElementsAre("int 1", "real 5000000000.000000", "real -2147483649.000000", "int -2147483648"));
}

// A batch long enough to be stored while it is decoded, with end treatments shared and not.
Batch<Rebar> long_batch(const cad_store_test::Revision& revision, const std::string& prefix, int count) {
    Batch<Rebar> batch;
    for (int index = 0; index < count; ++index) {
        Rebar& rebar = batch.data.emplace_back(cad_store_test::sample_rebar(revision, prefix + std::to_string(index)));
        rebar.total_length = index / 8.0;
        rebar.geometry.polyline.resize(index % 4);
        if (index % 3 != 0)
            rebar.end_treatment_start = treatment("T" + std::to_string(index % 5));
        if (index % 7 == 0)
            rebar.end_treatment_end = treatment("E" + std::to_string(index));
    }
    return batch;
}

TEST_F(ProjectService, ALongBatchStoresTheRowsThatTheSameBatchReadWholeStores) {
    auto streamed = cad_store_test::open_project(file("p.db"));
    auto whole = cad_store_test::open_project(file("q.db"));
    const auto revision = cad_store_test::make_revision(streamed);
    ASSERT_EQ(cad_store_test::make_revision(whole).revision_id, revision.revision_id);
    const Batch<Rebar> batch = long_batch(revision, "R", 3000);
    ASSERT_GT(bond::marshal(batch).size(), 256u * 1024);
    streamed.add_rebar(batch);
    whole.addget_rebar(batch);  // reads its request whole
    const std::string other = "attach '" + file("q.db") + "' as other; ";
    EXPECT_EQ(
        sql(other + "select count(*), count(end_treatment_start), count(end_treatment_end) from rebar;"
                    "select count(*) from (select * from rebar except select * from other.rebar);"
                    "select count(*) from end_treatment;"
                    "select count(*) from (select * from end_treatment except select * from other.end_treatment)"),
        "3000|2000|429\n0\n434\n0\n");
    RevisionRef reference;
    reference.id = revision.revision_id;
    EXPECT_EQ(streamed.get_rebars(reference), batch);

    Batch<Rebar> failing = long_batch(revision, "F", 3000);
    failing.data.back().rev_id = revision.revision_id + 100;
    expect_failure([&] { streamed.add_rebar(failing); }, "add_rebar failed: FOREIGN KEY constraint failed");
    EXPECT_EQ(sql("select count(*) from rebar; select count(*) from end_treatment"), "3000\n434\n");
}

// Each client's long batches, encoded in pieces and stored while they are decoded, are stored whole, one batch
// after the other, also while another client sends its own.
TEST_F(ProjectService, TwoClientsAddingLongBatchesAtOnceHaveEachBatchStoredWhole) {
    const std::string identifier = open_identifier(file("p.db"));
    ProjectComm::SyncClient project(identifier);
    const auto revision = cad_store_test::make_revision(project);
    constexpr int batches = 2;
    constexpr int bars = 9000;
    const auto add = [&](const std::string& client) {
        ProjectComm::SyncClient project(identifier);
        for (int batch = 0; batch < batches; ++batch) {
            project.add_rebar(long_batch(revision, client + std::to_string(batch) + "-", bars));
        }
    };
    std::thread first(add, "A");
    add("B");
    first.join();
    EXPECT_EQ(sql("select substr(mark, 1, 2), count(*), max(id) - min(id) + 1 from rebar group by 1"),
              "A0|9000|9000\nA1|9000|9000\nB0|9000|9000\nB1|9000|9000\n");
}

TEST_F(ProjectService, ALongRequestThatIsNoPlainBatchIsAnsweredAsWhenReadWhole) {
    const std::string identifier = open_identifier(file("p.db"));
    ProjectComm::SyncClient project(identifier);
    const auto revision = cad_store_test::make_revision(project);
    const auto connection = qvx::rpc3::connect_to_service(identifier);
    const auto add_rebar = [&](const std::vector<std::uint8_t>& request) {
        connection->call(Project::service_name, "add_rebar", request);
    };

    // Two lists of records: read whole, the second replaces the first.
    std::vector<std::uint8_t> two_lists = marshalled(long_batch(revision, "A", 3000));
    two_lists.pop_back();  // the batch's closing BT_STOP
    const std::vector<std::uint8_t> second = marshalled(long_batch(revision, "B", 2));
    two_lists.insert(two_lists.end(), second.begin() + 4, second.end());  // without the protocol header
    add_rebar(two_lists);
    EXPECT_EQ(sql("select mark, end_treatment_start, end_treatment_end from rebar order by id"), "B0||1\nB1|2|\n");

    std::vector<std::uint8_t> cut = marshalled(long_batch(revision, "C", 3000));
    cut.resize(cut.size() - 20);
    EXPECT_EQ(error_of([&] { add_rebar(cut); }), "failed: ");
    EXPECT_EQ(sql("select count(*) from rebar; select count(*) from end_treatment"), "2\n2\n");
}

// Integers at and beyond what a real holds exactly are answered as the digits they are, never rounded, and a
// sum that overflows fails.
TEST_F(ProjectService, AnswersRawIntegersOfSixtyFourBitsExactly) {
    auto project = cad_store_test::open_project(file("p.db"));
    cad_store_test::make_revision(project);
    sql("delete from revision; insert into revision (id, sheet_id) values (1, -2147483649), (2, 9007199254740993), "
        "(3, 9223372036854775807), (4, -9223372036854775808), (5, 9007199254740992)");
    quorvex::model::table::GET_TABLE request;
    request.query = "sql:raw";
    request.parameters["query"].value_string = "select sheet_id from revision order by id";
    std::vector<std::string> cells;
    for (const auto& row : project.query_table(request).tbl.rows) {
        const quorvex::Variant& cell = row.cells.at(0);
        cells.push_back(cell.value_string   ? "text " + *cell.value_string
                        : cell.value_double ? "real " + std::to_string(*cell.value_double)
                                            : "int " + std::to_string(cell.value_int32.value()));
    }
    EXPECT_THAT(cells, ElementsAre("real -2147483649.000000", "text 9007199254740993", "text 9223372036854775807",
                                   "text -9223372036854775808", "real 9007199254740992.000000"));
    request.parameters["query"].value_string = "select sum(sheet_id) from revision";
    expect_failure([&] { project.query_table(request); }, "integer overflow");
}

// A raw query without end held the project's one worker for good, and every other client of the project waited.
TEST(BoundedRawQueries, AQueryWithoutEndIsStoppedAndTheOtherClientsOfTheProjectAreServed) {
    const cad_store_test::ModelServer server(
        std::vector<std::pair<std::string, std::string>>{{"QVX_QUERY_SECONDS", "1"}});
    const std::filesystem::path file = cad_store_test::fresh_folder("BoundedRawQueries") / "p.db";
    const std::string identifier = open_identifier(file.string());
    const auto query = [&](const std::string& sql) {
        quorvex::model::table::GET_TABLE request;
        request.query = "sql:raw";
        request.parameters["query"].value_string = sql;
        return ProjectComm::SyncClient(identifier).query_table(request).tbl;
    };
    sqlite3_output(file, "insert into sheet (uid) values ('s')");
    const std::string before = sqlite3_output(file, ".dump");
    const std::string endless =
        "(WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT count(*) FROM n)";
    for (const std::string& sql : {"SELECT " + endless, "UPDATE sheet SET uid = " + endless}) {
        SCOPED_TRACE(sql);
        auto endless_query = std::async(std::launch::async, [&] { query(sql); });
        EXPECT_EQ(query("SELECT count(*) AS n FROM project").rows.size(), 1u);
        EXPECT_EQ(error_of([&] { endless_query.get(); }),
                  "failed: The query was stopped after 1 s, the longest a query of the project may run.");
    }
    EXPECT_EQ(sqlite3_output(file, ".dump"), before);
}

}  // namespace
