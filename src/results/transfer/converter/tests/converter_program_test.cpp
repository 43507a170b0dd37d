// The converter program from the run folder: its exit codes, and a project that a bad QDB leaves alone.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <qvx/os/process.h>
#include <qvx/results/testkit/qdb_fixture.h>
#include <test_files.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "model_server.h"

namespace {

using testing::HasSubstr;

struct Converted {
    int exit_code;
    std::string errors;
    std::string output;
};

const std::string program = QVX_RUN_DIR "/quorvex.qdb_to_model_26_x64";

/// Runs `arguments`, collecting what they write to standard output and error.
Converted run_captured(const std::vector<std::string>& arguments) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = qvx::os::run(arguments);
    Converted run{code, "", ""};
    run.errors = testing::internal::GetCapturedStderr();
    run.output = testing::internal::GetCapturedStdout();
    return run;
}

/// Runs the converter with `arguments`.
Converted convert(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), program);
    return run_captured(arguments);
}

/// Runs the shell `commands` in `folder`, where "$0" names the converter.
Converted convert_in_folder(const std::filesystem::path& folder, const std::string& commands) {
    const std::string in_folder = "cd \"" + folder.string() + "\" && timeout 60 sh -c '" + commands + "' \"$0\"";
    return run_captured({"/bin/sh", "-c", in_folder, program});
}

std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

TEST(ConverterProgram, SaysThatTheModelServerMustRun) {
    const Converted run = convert({"--help"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_THAT(run.output, HasSubstr("The model server must run"));
}

TEST(ConverterProgram, ExitsWithOneWithoutAQdbAndWithTwoOnAnEmptyName) {
    const std::filesystem::path folder = fea_store_test::fresh_folder("missing");
    const Converted missing = convert({"-i", (folder / "none.qdb").string()});
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_THAT(missing.errors, HasSubstr("ERROR: qdbase file not found!"));
    EXPECT_FALSE(std::filesystem::exists(folder / "none.quorvex_db"));

    const Converted empty = convert({"-i", ""});
    EXPECT_EQ(empty.exit_code, 2);
    EXPECT_THAT(empty.errors, HasSubstr("ERROR: Missing argument QDB filename"));
    EXPECT_EQ(convert({"-i", "a", "--no-such-option"}).exit_code, 2);
}

TEST(ConverterProgram, RefusesAnOutputThatIsItsOwnQdbUnderAnyName) {
    fea_store_test::ModelServer server;
    // Commands of a shell in the QDB's folder; each names the QDB as the output in its own way.
    const struct {
        const char* what;
        const char* command;
    } cases[] = {
        {"the default output of a QDB named .quorvex_db", "\"$0\" -i r.quorvex_db"},
        {"the QDB's own name", "\"$0\" -i r.quorvex_db -o \"$PWD/r.quorvex_db\""},
        {"another spelling, whose extension is replaced", "\"$0\" -i ./r.quorvex_db -o sub/../r.db"},
        {"a link to the QDB", "ln -s r.quorvex_db link.quorvex_db && \"$0\" -i r.quorvex_db -o link.db"},
        {"a QDB read through a link", "ln -s r.quorvex_db q.qdb && \"$0\" -i q.qdb -o r.quorvex_db"},
        {"a hard link", "ln r.quorvex_db h.quorvex_db && \"$0\" -i r.quorvex_db -o h.quorvex_db"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path folder = fea_store_test::fresh_folder("own_qdb");
        std::filesystem::create_directory(folder / "sub");
        qvx::results::testkit::cantilever().write(folder / "r.quorvex_db");
        const std::string before = file_bytes(folder / "r.quorvex_db");

        const Converted run = convert_in_folder(folder, c.command);
        EXPECT_EQ(run.exit_code, 2) << run.errors;
        EXPECT_THAT(run.errors, HasSubstr("ERROR: The output " + folder.string()));
        EXPECT_THAT(run.errors, HasSubstr("itself; name another output with --output"));
        EXPECT_EQ(file_bytes(folder / "r.quorvex_db"), before) << "the QDB is left as it was";
    }
}

TEST(ConverterProgram, RefusesAnOutputWhoseJournalWouldBeItsQdb) {
    fea_store_test::ModelServer server;
    // SQLite takes a file under the project's name with one of these endings for a journal left behind, and
    // deletes or overwrites it.
    const struct {
        const char* what;
        const char* qdb;
        const char* command;
    } cases[] = {
        {"the default output of a QDB named as a journal", "r.quorvex_db-journal", "\"$0\" -i r.quorvex_db-journal"},
        {"an output whose write-ahead log is the QDB", "r.quorvex_db-wal", "\"$0\" -i r.quorvex_db-wal -o r.db"},
        {"an output whose log index is the QDB", "r.quorvex_db-shm", "\"$0\" -i r.quorvex_db-shm -o sub/../r"},
        {"a QDB read through a link", "r.quorvex_db-wal",
         "ln -s r.quorvex_db-wal q.qdb && \"$0\" -i q.qdb -o r.quorvex_db"},
        {"an output through a link, beside whose file the journal lies", "sub/p.quorvex_db-journal",
         "ln -s sub/p.quorvex_db link.quorvex_db && \"$0\" -i sub/p.quorvex_db-journal -o link.db"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path folder = fea_store_test::fresh_folder("journal_qdb");
        std::filesystem::create_directory(folder / "sub");
        qvx::results::testkit::cantilever().write(folder / c.qdb);
        const std::string before = file_bytes(folder / c.qdb);

        const Converted run = convert_in_folder(folder, c.command);
        EXPECT_EQ(run.exit_code, 2) << run.errors;
        EXPECT_THAT(run.errors, HasSubstr("ERROR: The output " + folder.string()));
        EXPECT_THAT(run.errors, HasSubstr("would take the QDB"));
        EXPECT_TRUE(file_bytes(folder / c.qdb) == before) << "the QDB is left as it was";
        for (const char* project : {"r.quorvex_db", "sub/p.quorvex_db"})
            EXPECT_FALSE(std::filesystem::exists(folder / project)) << project;
    }
}

TEST(ConverterProgram, RefusesAnOutputThatNamesAFolder) {
    fea_store_test::ModelServer server;
    const std::filesystem::path folder = fea_store_test::fresh_folder("folder_output");
    std::filesystem::create_directory(folder / "projects");
    qvx::results::testkit::cantilever().write(folder / "r.qdb");
    for (const char* output : {"projects/", "projects/.", "projects/.."}) {
        SCOPED_TRACE(output);
        const std::string command = "cd \"" + folder.string() + "\" && timeout 60 \"$0\" -i r.qdb -o " + output;
        const Converted run = run_captured({"/bin/sh", "-c", command, program});
        EXPECT_EQ(run.exit_code, 2) << run.errors;
        EXPECT_THAT(run.errors,
                    HasSubstr("ERROR: The output " + std::string(output) + " names a folder, not a project file"));
    }
    // Without an output the project would be named after the QDB: a QDB path naming a folder is the QDB's fault.
    for (const char* qdb : {"projects/", "projects/."}) {
        SCOPED_TRACE(qdb);
        const std::string command = "cd \"" + folder.string() + "\" && timeout 60 \"$0\" -i " + qdb;
        const Converted run = run_captured({"/bin/sh", "-c", command, program});
        EXPECT_EQ(run.exit_code, 2) << run.errors;
        EXPECT_THAT(run.errors,
                    HasSubstr("ERROR: The QDB " + (folder / qdb).string() + " names a folder, not a QDB file"));
    }
    EXPECT_THAT(std::vector(std::filesystem::recursive_directory_iterator(folder), {}),
                testing::UnorderedElementsAre(folder / "projects", folder / "r.qdb"));
}

TEST(ConverterProgram, AQdbTheEngineCannotOpenExitsWithTwoAndLeavesTheProject) {
    fea_store_test::ModelServer server;
    const std::filesystem::path folder = fea_store_test::fresh_folder("unopened");
    const std::filesystem::path project = folder / "kept.quorvex_db";
    {
        quorvex::model::fea::AddFiniteElements elements;
        elements.nodes.emplace_back().number = 7;
        fea_store_test::open_project(project.string()).add_finite_elements(elements);
    }
    const std::filesystem::path qdb = folder / "not-a-qdb.qdb";
    std::ofstream(qdb) << "these are no QDB records\n";

    const Converted run = convert({"-i", qdb.string(), "-o", project.string()});
    EXPECT_EQ(run.exit_code, 2) << run.errors;
    EXPECT_THAT(run.errors, HasSubstr("ERROR: Could not open database: " + qdb.string()));
    EXPECT_EQ(fea_store_test::sqlite3_output(project, "select number from node"), "7\n");
}

TEST(ConverterProgram, AQdbDamagedBehindItsHeaderExitsWithTwoAndLeavesTheProject) {
    fea_store_test::ModelServer server;
    const std::filesystem::path folder = fea_store_test::fresh_folder("damaged");
    const std::filesystem::path project = folder / "kept.quorvex_db";
    {
        quorvex::model::fea::AddFiniteElements elements;
        for (const int number : {7, 8, 9}) {
            elements.nodes.emplace_back().number = number;
        }
        fea_store_test::open_project(project.string()).add_finite_elements(elements);
    }
    const std::filesystem::path qdb = folder / "damaged.qdb";
    qvx::results::testkit::cantilever().write(qdb);
    // The first pages (the header and the tables' roots) stay; every page behind them is overwritten.
    constexpr std::uintmax_t kept_bytes = 5 * 4096;
    const std::uintmax_t size = std::filesystem::file_size(qdb);
    ASSERT_GT(size, kept_bytes + 4096);
    {
        std::fstream file(qdb, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(kept_bytes));
        file << std::string(size - kept_bytes, '\xa5');
    }
    const auto before = std::filesystem::last_write_time(qdb);

    const Converted run = convert({"-i", qdb.string(), "-o", project.string()});
    EXPECT_EQ(run.exit_code, 2) << run.errors;
    EXPECT_THAT(run.errors, HasSubstr("ERROR: the QDB " + qdb.string() + " cannot be read"));
    EXPECT_EQ(fea_store_test::sqlite3_output(project, "select count(*) from node"), "3\n");
    // The QDB was only read: it is never written, not even at the end.
    EXPECT_THAT(run.output + run.errors, testing::Not(HasSubstr("COMMIT")));
    EXPECT_EQ(std::filesystem::last_write_time(qdb), before);
}

// SQLite, playing back a journal left beside a QDB or a project, deletes the file the journal names as its
// super-journal once no journal lists it: a QDB or a project whose journal names another file of the user is refused,
// and the QDB, the project, the journal and that file stay as they were.
TEST(ConverterProgram, RefusesAQdbOrProjectWhoseJournalWouldHaveAnotherFileDeleted) {
    for (const bool beside_qdb : {true, false}) {
        SCOPED_TRACE(beside_qdb ? "a journal beside the QDB" : "a journal beside the project");
        const std::filesystem::path folder = fea_store_test::fresh_folder("super_journal");
        const std::filesystem::path project = folder / "kept.quorvex_db";
        {
            // A server of its own, whose end closes the project, as a writer that stopped leaves it.
            fea_store_test::ModelServer filling;
            quorvex::model::fea::AddFiniteElements elements;
            elements.nodes.emplace_back().number = 7;
            fea_store_test::open_project(project.string()).add_finite_elements(elements);
        }
        const std::filesystem::path qdb = folder / "cantilever.qdb";
        qvx::results::testkit::cantilever().write(qdb);
        const std::filesystem::path notes = folder / "notes.txt";
        std::ofstream(notes) << "notes of the user";
        const std::filesystem::path database = beside_qdb ? qdb : project;
        qvx::testing::leave_journal_naming(database, notes.string());
        const std::string qdb_bytes = file_bytes(qdb);
        const std::string project_bytes = file_bytes(project);
        const std::string journal_bytes = file_bytes(database.string() + "-journal");

        fea_store_test::ModelServer server;
        const Converted run = convert({"-i", qdb.string(), "-o", project.string()});
        EXPECT_NE(run.exit_code, 0) << run.errors;
        EXPECT_THAT(run.errors, HasSubstr(beside_qdb ? "ERROR: Could not open database: " + qdb.string()
                                                     : "ERROR: Could not access database: " + project.string()));
        EXPECT_EQ(file_bytes(notes), "notes of the user");
        EXPECT_EQ(file_bytes(qdb), qdb_bytes);
        EXPECT_EQ(file_bytes(project), project_bytes);
        EXPECT_EQ(file_bytes(database.string() + "-journal"), journal_bytes);
    }
}

// The server answers the call it failed without a reason and logs it: the converter names that reason.
TEST(ConverterProgram, NamesTheReasonTheServerLoggedWhereItAnswersNone) {
    fea_store_test::ModelServer server;
    const std::filesystem::path folder = fea_store_test::fresh_folder("unreasoned");
    const std::filesystem::path project = folder / "blocked.quorvex_db";
    fea_store_test::open_project(project.string());
    // A view in place of a table stops the store from emptying the project.
    fea_store_test::sqlite3_output(project, "drop table quad; create view quad as select 1 as number");
    const std::filesystem::path qdb = folder / "cantilever.qdb";
    qvx::results::testkit::cantilever().write(qdb);

    const Converted run = convert({"-i", qdb.string(), "-o", project.string()});
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_THAT(run.errors, HasSubstr("ERROR: Service quorvex.model.fea.Project:0: clear failed: use DROP VIEW to "
                                      "delete view quad\n"));
    EXPECT_THAT(run.errors, HasSubstr("ERROR: Could not create an empty database: " + project.string()));
    EXPECT_THAT(run.errors, testing::Not(testing::ContainsRegex("ERROR: \n")));
}

// Joined numbers start above the project's own; a QDB whose numbers would go beyond the largest that a number
// holds is refused, and none of its nodes is stored under a number wrapped to below zero.
TEST(ConverterProgram, AJoinThatWouldNumberBeyondTheLargestIntegerStoresNothing) {
    fea_store_test::ModelServer server;
    const std::filesystem::path folder = fea_store_test::fresh_folder("joined_at_the_top");
    const std::filesystem::path project = folder / "kept.quorvex_db";
    {
        quorvex::model::fea::AddFiniteElements elements;
        elements.nodes.emplace_back().number = 1500000000;  // the offset above it is 2000000000
        fea_store_test::open_project(project.string()).add_finite_elements(elements);
    }
    const std::filesystem::path qdb = folder / "high.qdb";
    qvx::results::testkit::QdbFixture().node(1, {0, 0, 0}).node(200000000, {1, 0, 0}).write(qdb);

    const Converted run = convert({"-j", "-i", qdb.string(), "-o", project.string()});
    EXPECT_EQ(run.exit_code, 2) << run.errors;
    EXPECT_THAT(run.errors, HasSubstr("node 200000000 of the QDB would be numbered beyond 2147483647"));
    EXPECT_EQ(fea_store_test::sqlite3_output(project, "select number from node order by number"), "1500000000\n");
}

}  // namespace
