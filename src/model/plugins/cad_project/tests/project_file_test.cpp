// The project file as other programs see it: tables, columns and rows read back with the sqlite3 program.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "model_server.h"

namespace {

using namespace quorvex::model::cad;
using cad_store_test::sqlite3_output;

// The schema texts of every project file, as other services and older files have them.
constexpr const char* expected_tables =
    "CREATE TABLE project (id INTEGER PRIMARY KEY AUTOINCREMENT,raw BLOB)\n"
    "CREATE TABLE material (id INTEGER PRIMARY KEY AUTOINCREMENT,uid TEXT UNIQUE,raw BLOB)\n"
    "CREATE TABLE sheet (id INTEGER PRIMARY KEY AUTOINCREMENT,uid TEXT UNIQUE,raw BLOB)\n"
    "CREATE TABLE revision (id INTEGER PRIMARY KEY AUTOINCREMENT,uid TEXT UNIQUE,sheet_id INTEGER,raw BLOB, "
    "FOREIGN KEY (sheet_id) REFERENCES sheet(id) ON UPDATE CASCADE ON DELETE CASCADE )\n"
    "CREATE TABLE barspacer (id INTEGER PRIMARY KEY AUTOINCREMENT,mark TEXT,rev_id INTEGER,sheet_id INTEGER,"
    "name TEXT,quantity INTEGER,weight_per_piece REAL,description TEXT,length REAL,raw BLOB)\n"
    "CREATE TABLE end_treatment (id INTEGER PRIMARY KEY,type TEXT,type_description TEXT,manufacturer TEXT,"
    "model TEXT,comment TEXT)\n"
    "CREATE TABLE rebar (id INTEGER PRIMARY KEY AUTOINCREMENT,rev_id INTEGER NOT NULL,comment TEXT,member TEXT,"
    "mark TEXT,submark TEXT,mark_suffix TEXT,mark_prefix TEXT,material_id INTEGER NOT NULL,member_multiplier "
    "INTEGER,bars_per_member INTEGER,total_bars INTEGER,total_length REAL,bar_diameter REAL,"
    "standard_bend_diameter REAL,hook_bend_diameter REAL,end_treatment_start INTEGER,end_treatment_end INTEGER,"
    "shape_code TEXT,A REAL,B REAL,C REAL,D REAL,E REAL,F REAL,R REAL,A_rounded REAL,B_rounded REAL,C_rounded "
    "REAL,D_rounded REAL,E_rounded REAL,F_rounded REAL,R_rounded REAL,bartype_name TEXT,bartype_mass_per_length "
    "REAL NOT NULL,raw BLOB, FOREIGN KEY (rev_id) REFERENCES revision(id) ON UPDATE CASCADE ON DELETE CASCADE, "
    "FOREIGN KEY (end_treatment_start) REFERENCES end_treatment(id) ON UPDATE CASCADE ON DELETE  SET NULL, "
    "FOREIGN KEY (end_treatment_end) REFERENCES end_treatment(id) ON UPDATE CASCADE ON DELETE  SET NULL, "
    "FOREIGN KEY (material_id) REFERENCES material(id) ON UPDATE CASCADE ON DELETE  SET NULL )\n"
    "CREATE TABLE fabric_type (id INTEGER PRIMARY KEY AUTOINCREMENT,uid TEXT UNIQUE,type TEXT UNIQUE,"
    "overall_length REAL,overall_width REAL,sheet_mass REAL,description REAL,material_id INTEGER NOT NULL,"
    "raw BLOB, FOREIGN KEY (material_id) REFERENCES material(id) ON UPDATE CASCADE ON DELETE  SET NULL )\n"
    "CREATE TABLE fabric (id INTEGER PRIMARY KEY AUTOINCREMENT,rev_id INTEGER NOT NULL,comment TEXT,member TEXT,"
    "mark TEXT,mark_suffix TEXT,mark_prefix TEXT,member_multiplier INTEGER,fabrics_per_member REAL,total_fabrics "
    "INTEGER,length REAL,width REAL,standard_bend_diameter REAL,shape_code TEXT,fabric_weight REAL,A REAL,B REAL,"
    "C REAL,D REAL,E REAL,F REAL,R REAL,A_rounded REAL,B_rounded REAL,C_rounded REAL,D_rounded REAL,E_rounded "
    "REAL,F_rounded REAL,R_rounded REAL,fabric_type_id INTEGER NOT NULL,raw BLOB, FOREIGN KEY (rev_id) "
    "REFERENCES revision(id) ON UPDATE CASCADE ON DELETE CASCADE, FOREIGN KEY (fabric_type_id) REFERENCES "
    "fabric_type(id) ON UPDATE CASCADE ON DELETE  SET NULL )\n";

// Table texts come back in rowid order, which here is the order of creation, so the result can be
// compared with the expected text as one string. AUTOINCREMENT makes SQLite add its own
// sqlite_sequence table, which is filtered out because no project text defines it.
constexpr const char* tables_query =
    "select sql from sqlite_master where type = 'table' and name <> 'sqlite_sequence' order by rowid";

// Each test runs against its own server and in a folder named after the test, so the same file
// name, such as p.db, can be used in several tests.
class ProjectFile : public testing::Test {
  protected:
    // No test names this member; it only has to live as long as the test body, whose client calls
    // it answers.
    cad_store_test::ModelServer server;
    std::filesystem::path folder =
        cad_store_test::fresh_folder(testing::UnitTest::GetInstance()->current_test_info()->name());
};

// The returned client is dropped at once: opening alone has to write the tables, before a first
// record is stored.
TEST_F(ProjectFile, ANewFileGetsTheNineTablesAsDefined) {
    cad_store_test::open_project((folder / "p.db").string());
    EXPECT_EQ(sqlite3_output(folder / "p.db", tables_query), expected_tables);
    // SQLite lists the indexes behind UNIQUE columns with a null sql text. Leaving those out
    // counts only indexes made by CREATE INDEX, and there are none.
    EXPECT_EQ(sqlite3_output(folder / "p.db",
                             "select count(*) from sqlite_master where type = 'index' and sql "
                             "is not null"),
              "0\n");
    // WAL mode is recorded in the file itself, so a separate sqlite3 process would answer "wal"
    // here had the server switched to it.
    EXPECT_EQ(sqlite3_output(folder / "p.db", "PRAGMA journal_mode"), "delete\n");
}

TEST_F(ProjectFile, AnExistingFileIsUsedAsItIsUntilCleared) {
    const auto file = folder / "other.db";
    // The sqlite3 program makes the file, so it already has a schema, though none of the project's
    // tables, when the server opens it.
    sqlite3_output(file, "create table notes (text TEXT)");
    auto project = cad_store_test::open_project(file.string());
    EXPECT_EQ(sqlite3_output(file, tables_query), "CREATE TABLE notes (text TEXT)\n");
    // The open succeeded although the tables are missing; the lack shows only when a call needs
    // one of them.
    EXPECT_THROW(project.create_sheet(Sheet{}), std::runtime_error);
    EXPECT_TRUE(cad_store_test::server_logged_error("create_sheet failed: no such table: sheet"));
    // A default request resets the schema. The project's tables are made, while the foreign table
    // stays and is listed first because it is the oldest.
    project.clear(ClearProjectRequest{});
    EXPECT_EQ(sqlite3_output(file, tables_query), "CREATE TABLE notes (text TEXT)\n" + std::string(expected_tables));
    EXPECT_EQ(project.create_sheet(Sheet{}).id.value(), 1);
}

// A file of no bytes, or one whose schema is empty (as a server stopped while it made a new project's tables leaves
// it, with or without the journal that rolls it back), holds no project of another program: it gets its tables.
TEST_F(ProjectFile, AFileWithoutAnySchemaGetsItsTablesAsANewOne) {
    // The second member is the SQL that sqlite3 runs on the file, or null to leave it at zero
    // bytes. Setting user_version and dropping the only table leaves a file that has bytes but no
    // schema entry.
    const std::pair<const char*, const char*> cases[] = {
        {"empty.db", nullptr},
        {"emptied.db", "pragma user_version = 3; create table t (x); drop table t"},
    };
    for (const auto& [name, made_by] : cases) {
        SCOPED_TRACE(name);
        const auto file = folder / name;
        // SQLite accepts a file of zero bytes as an empty database, so both cases can start from
        // one.
        std::ofstream(file).close();
        if (made_by != nullptr) {
            sqlite3_output(file, made_by);
        }
        auto project = cad_store_test::open_project(file.string());
        EXPECT_EQ(sqlite3_output(file, tables_query), expected_tables);
        EXPECT_EQ(project.create_sheet(Sheet{}).id.value(), 1);
    }
}

// SQLite takes a file under a project's name and "-journal", "-wal" or "-shm" for a journal left behind, and deletes
// or writes over it: an open project's file is never given to another project as its journal, nor a new project
// made where an open project keeps its journal.
TEST_F(ProjectFile, RefusesAProjectWhoseJournalWouldBeAnotherOpenProjectsFile) {
    std::filesystem::create_directory(folder / "sub");
    // Both links dangle, as their targets do not exist yet. Opening link.db leads to
    // sub/linked.db, whose journal would be sub/linked.db-journal, the name held open in that
    // case; comparing the names as given would miss it.
    std::filesystem::create_symlink(folder / "sub" / "linked.db", folder / "link.db");
    std::filesystem::create_symlink(folder / "sub" / "r.db-wal", folder / "to_wal.db");
    constexpr const char* takes = " would take the open project ";
    constexpr const char* is_where = " is where the open project ";
    // In each case "held" is opened first and "opened" must then be refused. With a.db-journal
    // held, a.db is refused because its journal would be the held file; with d.db held,
    // d.db-journal is refused because d.db keeps its journal there. Each case has names of its
    // own, so projects opened in earlier rounds do not interfere.
    const struct {
        const char* held;
        const char* opened;
        const char* reason;
    } cases[] = {
        {"a.db-journal", "a.db", takes},
        {"b.db-wal", "b.db", takes},
        {"c.db-shm", "c.db", takes},
        {"sub/linked.db-journal", "link.db", takes},
        {"d.db", "d.db-journal", is_where},
        {"e.db", "e.db-wal", is_where},
        {"f.db", "f.db-shm", is_where},
        {"sub/r.db", "to_wal.db", is_where},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opened);
        auto project = cad_store_test::open_project((folder / c.held).string());
        Sheet sheet;
        sheet.properties["number"].value_string = "S1";
        project.create_sheet(sheet);

        EXPECT_THROW(cad_store_test::open_project((folder / c.opened).string()), std::runtime_error);
        // The logged text is the refused path, the reason and the held path joined. A linked name
        // appears as the client sent it, not as its target.
        EXPECT_TRUE(cad_store_test::server_logged_error((folder / c.opened).string() + c.reason +
                                                        (folder / c.held).string()));
        // The check follows symbolic links, so for the two linked names it shows that the target
        // was not created either.
        EXPECT_FALSE(std::filesystem::exists(folder / c.opened));
        // The same sheet can be stored twice although uid is UNIQUE, because it is sent without
        // one. The count of 2 is one row from before the refusal and one from after, so the held
        // project still works.
        project.create_sheet(sheet);
        EXPECT_EQ(sqlite3_output(folder / c.held, "select count(*) from sheet"), "2\n");
    }
}

TEST_F(ProjectFile, RowColumnsHoldWhatWasSentAndNullForUnsetFields) {
    auto project = cad_store_test::open_project((folder / "p.db").string());
    const auto revision = cad_store_test::make_revision(project);
    Rebar full = cad_store_test::sample_rebar(revision, "R1");
    full.end_treatment_start.set().type = "kThread";
    full.end_treatment_start->type_description = "thread";
    full.end_treatment_start->manufacturer = "M";
    full.end_treatment_start->model = "X1";
    // Only the two references are set, which the table requires and checks as foreign keys. The
    // third NOT NULL column, bartype_mass_per_length, is filled from the field's default, 0.0.
    Rebar sparse;
    sparse.rev_id = revision.revision_id;
    sparse.material_id = revision.material_id;
    // Set but empty, unlike mark_suffix, which stays unset: the row must hold '' for the one and
    // NULL for the other.
    sparse.submark = "";
    project.add_rebar(quorvex::Batch<Rebar>{{full, sparse}});

    // Plain sqlite3 output shows NULL and an empty text alike; quote() tells them apart and also
    // shows whether a value is text or a number.
    const std::string columns =
        "quote(rev_id),quote(comment),quote(member),quote(mark),quote(submark),quote(mark_suffix),"
        "quote(mark_prefix),quote(material_id),quote(member_multiplier),quote(bars_per_member),quote(total_bars),"
        "quote(total_length),quote(bar_diameter),quote(standard_bend_diameter),quote(hook_bend_diameter),"
        "quote(end_treatment_start),quote(end_treatment_end),quote(shape_code),quote(A),quote(B),quote(C),"
        "quote(R),quote(A_rounded),quote(R_rounded),quote(bartype_name),quote(bartype_mass_per_length)";
    // In the second row, plain fields left alone give their defaults, such as 0.0 for
    // total_length, while unset optional ones such as hook_bend_diameter give NULL.
    EXPECT_EQ(sqlite3_output(folder / "p.db", "select " + columns + " from rebar order by id"),
              "1|''|'wall W1'|'R1'|'a'|'-s'|'p-'|1|2|3|6|12.5|0.012|0.048|0.06|1|NULL|'21'|1.25|0.5|NULL|NULL|NULL|"
              "0.1|'B500B'|0.888\n"
              "1|''|''|''|''|NULL|NULL|1|0|0|0|0.0|0.0|0.0|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|"
              "0.0\n");
    // One row only: the sparse bar adds none, and its id 1 is what end_treatment_start of the full
    // bar holds.
    EXPECT_EQ(sqlite3_output(folder / "p.db", "select * from end_treatment"), "1|kThread|thread|M|X1|\n");

    FabricType fabric_type;
    fabric_type.type_name = "Q188A";
    fabric_type.description = "mesh Q188 A";
    fabric_type.material.id = revision.material_id;
    Fabric fabric;
    fabric.rev_id = revision.revision_id;
    fabric.mark = "F1";
    // The column is REAL, so the 2 reads back as 2.0.
    fabric.fabrics_per_member = 2;
    // Only the rounded value is set, so C must stay NULL while C_rounded holds 3.5.
    fabric.parameters_rounded.c = 3.5;
    // The type has to be stored first, because the fabric's row refers to it by a foreign key.
    fabric.fabric_type.id = project.create_fabric_type(fabric_type).id.value();
    project.add_fabric(quorvex::Batch<Fabric>{{fabric}});
    EXPECT_EQ(sqlite3_output(folder / "p.db",
                             "select quote(rev_id),quote(mark),quote(mark_suffix),quote(fabrics_per_member),"
                             "quote(shape_code),quote(C),quote(C_rounded),quote(fabric_type_id) from fabric"),
              "1|'F1'|NULL|2.0|NULL|NULL|3.5|1\n");
    // The description column is declared REAL, but SQLite keeps text that does not read as a
    // number unchanged, hence the type "text".
    EXPECT_EQ(sqlite3_output(folder / "p.db", "select type, description, typeof(description) from fabric_type"),
              "Q188A|mesh Q188 A|text\n");

    BarSpacer spacer;
    spacer.rev_id = 999;  // bar spacers name revisions without a foreign key
    spacer.sheet_id = 5;
    spacer.mark = "S1";
    spacer.quantity = 40;
    spacer.length = 2.0;
    project.add_barspacer(quorvex::Batch<BarSpacer>{{spacer}});
    EXPECT_EQ(sqlite3_output(folder / "p.db", "select mark,rev_id,sheet_id,name,quantity,length from barspacer"),
              "S1|999|5||40|2.0\n");

    EXPECT_EQ(sqlite3_output(folder / "p.db", "PRAGMA foreign_key_check"), "");
    EXPECT_EQ(sqlite3_output(folder / "p.db", "PRAGMA quick_check"), "ok\n");
}

}  // namespace
