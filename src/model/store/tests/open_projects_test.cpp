#include "qvx/store/open_projects.h"

#include <Poco/Data/SQLite/Connector.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "qvx/store/project_file.h"
#include "qvx/store/statement.h"
#include "test_files.h"
#include "watchdog.h"

namespace {

TEST(NormalisePath, TakesOutDotsAndNamesBeforeDoubleDots) {
    const std::pair<std::string, std::string> cases[] = {
        {"/data/p1.db", "/data/p1.db"},
        {"/data/./p1.db", "/data/p1.db"},
        {"/data/x/../p1.db", "/data/p1.db"},
        {"x/../p.db", "p.db"},
        {"/../p.db", "/../p.db"},
        {"../../p.db", "../../p.db"},
        {"a/b/../../../p.db", "../p.db"},
        {"a//b/", "a/b"},
        {"a/..", "."},
        {"/Data/P.db", "/Data/P.db"},
        {"/", "/"},
        {"./p.db", "p.db"},
    };
    for (const auto& [given, expected] : cases) {
        EXPECT_EQ(qvx::store::normalise_path(given), expected) << given;
    }
}

// The system goes back by a ".." after a link from the folder the link names, so the ".." stays there.
TEST(NormalisePath, KeepsADoubleDotAfterALink) {
    const auto folder = std::filesystem::path(testing::TempDir()) / "normalise_path_links";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "real" / "inner");
    std::filesystem::create_directory_symlink(folder / "real" / "inner", folder / "link");
    const std::string root = folder.string();
    const std::pair<std::string, std::string> cases[] = {
        {root + "/link/../p.db", root + "/link/../p.db"},       {root + "/./link//../p.db", root + "/link/../p.db"},
        {root + "/link/x/../../p.db", root + "/link/../p.db"},  {root + "/real/inner/../p.db", root + "/real/p.db"},
        {root + "/link/../../p.db", root + "/link/../../p.db"},
    };
    for (const auto& [given, expected] : cases) {
        EXPECT_EQ(qvx::store::normalise_path(given), expected) << given;
    }
}

// A project service that records nothing but where it was opened, and fails for files named "bad...".
struct FakeProject {
    FakeProject(const std::string& identifier, const std::string& file_name) : identifier(identifier), file(file_name) {
        if (file_name.find("/bad") != std::string::npos)
            throw std::runtime_error("cannot open");
    }
    bool serves_the_file_under_its_name() const { return true; }
    const std::string& served_file_name() const { return file; }
    std::string identifier;
    std::string file;
};

TEST(OpenProjects, OpensEachNormalisedNameOnceAndCountsFromZero) {
    qvx::store::OpenProjects<FakeProject> projects("quorvex.model.cad.Project");
    EXPECT_EQ(projects.open("/d/p.db"), "quorvex.model.cad.Project:0");
    EXPECT_EQ(projects.open("/d/x/../p.db"), "quorvex.model.cad.Project:0");
    EXPECT_THROW(projects.open("/d/bad.db"), std::runtime_error);
    EXPECT_EQ(projects.open("/d/q.db"), "quorvex.model.cad.Project:1");
    EXPECT_THAT([&] { projects.open(""); },
                testing::ThrowsMessage<std::runtime_error>(testing::StrEq("Missing property: filename")));
    for (const char* relative : {"p.db", "./d/p.db", "../d/p.db"}) {
        EXPECT_THAT([&] { projects.open(relative); },
                    testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("is relative")))
            << relative;
    }
    const auto list = projects.list();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].file_name, "/d/p.db");
    EXPECT_EQ(list[1].identifier, "quorvex.model.cad.Project:1");
    projects.close_all();
    EXPECT_TRUE(projects.list().empty());
    EXPECT_THROW(projects.open("/d/r.db"), std::runtime_error);
}

// An empty folder of its own for a test's project files, with the connector that opens them registered.
std::filesystem::path project_file_folder(const std::string& name) {
    Poco::Data::SQLite::Connector::registerConnector();
    const auto folder = std::filesystem::path(testing::TempDir()) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// A database of its own lying under the name of another's journal, write-ahead log or log index, though nobody has it
// open, would be taken for one left behind at the other's first read, and deleted or written over: the other is not
// opened, made or found, and the database stays whole. A file of the name that is no database is left to SQLite.
TEST(ProjectFile, RefusesAFileBesideWhichADatabaseLiesUnderTheNameOfItsJournal) {
    const auto folder = project_file_folder("project_file_database_at_journal");
    const auto make_database = [](const std::filesystem::path& path) {
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
        EXPECT_EQ(
            sqlite3_exec(database, "CREATE TABLE kept(x); INSERT INTO kept VALUES (1)", nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(database);
    };
    const auto rows_kept = [](const std::filesystem::path& path) {
        sqlite3* database = nullptr;
        sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr);
        long long rows = -1;
        sqlite3_exec(
            database, "SELECT count(*) FROM kept",
            [](void* count, int, char** values, char**) {
                *static_cast<long long*>(count) = std::stoll(values[0]);
                return 0;
            },
            &rows, nullptr);
        sqlite3_close(database);
        return rows;
    };
    for (const std::string ending : {"-journal", "-wal", "-shm"}) {
        for (const bool there_before : {false, true}) {
            SCOPED_TRACE(ending + (there_before ? " beside an existing file" : " beside a new one"));
            const auto project = folder / ((there_before ? "old" : "new") + ending.substr(1) + ".db");
            if (there_before) {
                qvx::store::ProjectFile(project.string()).make_tables_if_new([] {});
            }
            make_database(project.string() + ending);
            EXPECT_THAT([&] { qvx::store::ProjectFile opened(project.string(), 1); },
                        testing::ThrowsMessage<std::runtime_error>(
                            testing::HasSubstr("would take the database " + project.string() + ending)));
            EXPECT_EQ(rows_kept(project.string() + ending), 1);
            EXPECT_EQ(std::filesystem::exists(project), there_before);
        }
    }
    const auto beside_text = folder / "text.db";
    std::ofstream(beside_text.string() + "-journal") << "no database";
    EXPECT_NO_THROW(qvx::store::ProjectFile(beside_text.string(), 1));
}

// A named pipe under the name of a project's journal, write-ahead log or log index held the open for good, waiting for
// a writer of the pipe, and every other open of the process with it: it is refused at once, as are a device and a
// socket.
TEST(ProjectFile, RefusesAFileBesideWhichANamedPipeOrADeviceLiesUnderTheNameOfItsJournal) {
    const auto folder = project_file_folder("project_file_pipe_at_journal");
    for (const std::string ending : {"-journal", "-wal", "-shm"}) {
        for (const bool there_before : {false, true}) {
            SCOPED_TRACE(ending + (there_before ? " beside an existing file" : " beside a new one"));
            const auto project = folder / ((there_before ? "old" : "new") + ending.substr(1) + ".db");
            const std::string pipe = project.string() + ending;
            if (there_before) {
                qvx::store::ProjectFile(project.string()).make_tables_if_new([] {});
            }
            ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
            const qvx::testing::Watchdog watchdog("an open beside the named pipe " + pipe, qvx::testing::patience);
            EXPECT_THAT([&] { qvx::store::ProjectFile opened(project.string(), 1); },
                        testing::ThrowsMessage<std::runtime_error>(
                            testing::HasSubstr("would take the named pipe " + pipe + " beside it for its journal")));
            EXPECT_TRUE(std::filesystem::is_fifo(pipe));
            EXPECT_EQ(std::filesystem::exists(project), there_before);
        }
    }
    const auto beside_device = folder / "device.db";
    std::filesystem::create_symlink("/dev/null", beside_device.string() + "-journal");
    EXPECT_THAT([&] { qvx::store::ProjectFile opened(beside_device.string(), 1); },
                testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("would take the device")));
}

// Copies the database `name` in WAL mode, with a row of a table `kept` that only its write-ahead log holds yet, to
// `copy` and its "-wal", as a writer that stopped before a checkpoint leaves them.
void copy_with_log_of_its_own(const std::filesystem::path& name, const std::filesystem::path& copy) {
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(name.c_str(), &database), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(database,
                           "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; CREATE TABLE kept(x);"
                           "INSERT INTO kept VALUES (1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    std::filesystem::copy_file(name, copy);
    std::filesystem::copy_file(name.string() + "-wal", copy.string() + "-wal");
    sqlite3_close(database);
}

std::string bytes_of(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A project in rollback mode has no write-ahead log of its own: one lying under its "-wal" name, as another file's left
// by a file moved away while open, had SQLite write that file's pages over the project's at the open. Such a project
// is refused and both files stay as they were, as is a new project beside such a log; the log of a database in WAL
// mode is still its own and recovered.
TEST(ProjectFile, RefusesAFileBesideWhichLiesTheWriteAheadLogOfAnotherDatabase) {
    const auto folder = project_file_folder("project_file_log_of_another");
    const auto project = folder / "project.db";
    qvx::store::ProjectFile(project.string()).make_tables_if_new([] {});
    const auto other = folder / "other.db";
    copy_with_log_of_its_own(folder / "writer.db", other);
    const std::string wal = project.string() + "-wal";
    std::filesystem::copy_file(other.string() + "-wal", wal);
    const std::string project_bytes = bytes_of(project);
    const std::string wal_bytes = bytes_of(wal);
    EXPECT_THAT([&] { qvx::store::ProjectFile opened(project.string(), 1); },
                testing::ThrowsMessage<std::runtime_error>(
                    testing::HasSubstr("would take the write-ahead log of another database " + wal)));
    EXPECT_EQ(bytes_of(project), project_bytes);
    EXPECT_EQ(bytes_of(wal), wal_bytes);
    // Beside a new file, or one of no bytes, SQLite deleted the log.
    for (const bool empty_file_there : {false, true}) {
        SCOPED_TRACE(empty_file_there ? "an empty file" : "a new file");
        const auto made = folder / (empty_file_there ? "empty.db" : "new.db");
        if (empty_file_there)
            std::ofstream{made};
        std::filesystem::copy_file(wal, made.string() + "-wal");
        EXPECT_THAT([&] { qvx::store::ProjectFile opened(made.string(), 1); },
                    testing::ThrowsMessage<std::runtime_error>(
                        testing::HasSubstr(made.string() + "-wal beside it holds the commits of another file")));
        EXPECT_EQ(bytes_of(made.string() + "-wal"), wal_bytes);
        EXPECT_EQ(std::filesystem::exists(made), empty_file_there);
    }

    { qvx::store::ProjectFile opened(other.string(), 1); }
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open_v2(other.c_str(), &database, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // The table is made in the log alone.
    EXPECT_EQ(sqlite3_exec(database, "SELECT x FROM kept", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(database);
}

// SQLite, playing back a journal left beside a project, deletes the file the journal names as its super-journal once
// no journal lists it: a project whose journal names another file of the user is refused, and the project, its journal
// and that file stay as they were. A super-journal listing the project's journal is the project's own, and SQLite
// plays the journal back and removes both.
TEST(ProjectFile, RefusesAFileWhoseJournalWouldHaveAnotherFileDeleted) {
    const auto folder = project_file_folder("project_file_super_journal");
    const auto project = folder / "project.db";
    qvx::store::ProjectFile(project.string()).make_tables_if_new([] {});
    const auto notes = folder / "notes.txt";
    std::ofstream(notes) << "notes of the user";
    const std::string journal = project.string() + "-journal";
    qvx::testing::leave_journal_naming(project, notes.string());
    const std::string project_bytes = bytes_of(project);
    const std::string journal_bytes = bytes_of(journal);
    EXPECT_THAT([&] { qvx::store::ProjectFile opened(project.string(), 1); },
                testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr(
                    "the journal beside " + project.string() + " names " + notes.string() +
                    " as its super-journal, which SQLite would delete as it plays the journal back")));
    EXPECT_EQ(bytes_of(project), project_bytes);
    EXPECT_EQ(bytes_of(journal), journal_bytes);
    EXPECT_EQ(bytes_of(notes), "notes of the user");

    const auto own = folder / "project.db-mj01";
    std::ofstream(own, std::ios::binary) << journal << '\0';
    qvx::testing::leave_journal_naming(project, own.string());
    { qvx::store::ProjectFile opened(project.string(), 1); }
    EXPECT_FALSE(std::filesystem::exists(journal));
    EXPECT_FALSE(std::filesystem::exists(own));
}

// A file left without any schema, as a creation cut short leaves it, is taken as new until it holds something.
TEST(ProjectFile, CreatesAMissingFileAndSaysWhetherADatabaseWasThere) {
    const auto folder = project_file_folder("project_file_test");
    const std::string name = (folder / "p.db").string();
    EXPECT_FALSE(qvx::store::ProjectFile(name).existed());
    EXPECT_TRUE(std::filesystem::exists(name));
    {
        qvx::store::ProjectFile left(name);
        EXPECT_FALSE(left.existed());
        left.make_tables_if_new([&] { qvx::store::execute(left.handle(), "create view v as select 1"); });
    }
    EXPECT_TRUE(qvx::store::ProjectFile(name).existed());
}

// Two openers of one new file, as two servers are: whichever takes the write lock first makes the tables, and the
// other finds them there once it holds the lock, rather than making them again over what the first stored.
TEST(ProjectFile, MakesTheTablesOfAFileTwoOpenAtOnceOnlyOnce) {
    const auto folder = project_file_folder("project_file_twice");
    for (const bool empty_file : {false, true}) {
        SCOPED_TRACE(empty_file);
        const std::string name = (folder / (empty_file ? "empty.db" : "new.db")).string();
        if (empty_file) {
            std::ofstream(name).close();
        }
        qvx::store::ProjectFile first(name);
        qvx::store::ProjectFile second(name);
        ASSERT_FALSE(second.existed());
        const auto make = [](qvx::store::ProjectFile& file) {
            return [&file] { qvx::store::execute(file.handle(), "create table t (x); insert into t values (1)"); };
        };
        first.make_tables_if_new(make(first));
        qvx::store::execute(first.handle(), "insert into t values (2)");
        second.make_tables_if_new(make(second));
        qvx::store::Statement count(second.handle(), "select count(*) from t");
        ASSERT_TRUE(count.step());
        EXPECT_EQ(count.integer(0), 2);
    }
}

// A new file whose tables failed is removed; another opener that had it open makes a file of its own under the name.
TEST(ProjectFile, MakesTheFileAnewWhereAFailedOpenerRemovedIt) {
    const auto folder = project_file_folder("project_file_removed");
    const std::string name = (folder / "p.db").string();
    qvx::store::ProjectFile failing(name);
    qvx::store::ProjectFile waiting(name);
    EXPECT_THAT(
        [&] { failing.make_tables_if_new([&] { throw std::runtime_error("the disk is full"); }); },
        testing::ThrowsMessage<std::runtime_error>("Could not make the tables of " + name + ": the disk is full"));
    EXPECT_FALSE(std::filesystem::exists(name));
    waiting.make_tables_if_new([&] { qvx::store::execute(waiting.handle(), "create table t (x)"); });
    EXPECT_TRUE(waiting.still_under_its_name());
    EXPECT_EQ(qvx::store::ProjectFile(name).existed(), true);
}

// The longest full name of a database file that SQLite opens on this system, as its own program finds it: its
// longest path less room for "-journal".
constexpr std::size_t longest_sqlite_path = 504;

// A name in folders below `folder` whose full path is `bytes` long.
std::string name_of_path_length(const std::filesystem::path& folder, std::size_t bytes) {
    std::filesystem::path deep = std::filesystem::weakly_canonical(folder);
    while (deep.native().size() + 100 + 10 < bytes) {
        deep /= std::string(99, 'd');
    }
    std::filesystem::create_directories(deep);
    return (deep / (std::string(bytes - deep.native().size() - 1 - 3, 'p') + ".db")).string();
}

TEST(ProjectFile, FailsAtOnceForANameThatCanNeverOpen) {
    Poco::Data::SQLite::Connector::registerConnector();
    const auto folder = std::filesystem::path(testing::TempDir()) / "project_file_refusals";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream((folder / "text.db").string()) << "This is a text file of more than a hundred bytes, which no SQLite"
                                                    " database is, whatever its name says about it.\n";
    // SQLite opens the file a link names: links into a missing folder can never open either.
    std::filesystem::create_symlink("no/p.db", folder / "link.db");
    std::filesystem::create_symlink("link.db", folder / "chain.db");
    std::filesystem::create_symlink("loop_b.db", folder / "loop_a.db");
    std::filesystem::create_symlink("loop_a.db", folder / "loop_b.db");
    // The longest full name SQLite takes here, and a shorter name through a link that leads one byte beyond it.
    const std::filesystem::path longest = name_of_path_length(folder / "deeper", longest_sqlite_path);
    std::filesystem::create_directory_symlink(longest.parent_path(), folder / "links");
    const struct {
        std::string name;
        std::string reason;
    } cases[] = {
        {folder.string(), "is a folder"},
        {(folder / "no" / "p.db").string(), "does not exist"},
        {(folder / "link.db").string(), "does not exist"},
        {(folder / "chain.db").string(), "does not exist"},
        {(folder / "loop_a.db").string(), "symbolic link"},
        {(folder / "text.db").string(), "is no SQLite database"},
        {(folder / "nul").string() + std::string(1, '\0') + "tail.db", "NUL"},
        // SQLite takes no full name that leaves its journal's ending no room within its longest path.
        {name_of_path_length(folder, longest_sqlite_path + 1), "longer path than SQLite takes"},
        {(folder / "links" / (longest.filename().string() + "x")).string(), "longer path than SQLite takes"},
        // Folders of the system's own take no file, though root may write every folder.
        {"/proc/quorvex_project.db", ::geteuid() == 0 ? "unable to open database file" : "may not be written"},
        {"/sys/quorvex_project.db", ::geteuid() == 0 ? "unable to open database file" : "may not be written"},
    };
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.name);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_THAT([&] { qvx::store::ProjectFile file(refused.name); },
                    testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr(refused.reason)));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "nul"));
    qvx::store::ProjectFile file(longest.string());
    file.make_tables_if_new([&] { qvx::store::execute(file.handle(), "create table t (x)"); });
    EXPECT_TRUE(qvx::store::ProjectFile(longest.string()).existed());
}

// What opening `name` answers to a user who is not the owner of the test's files, with the seconds it took, or
// "opened". Root, who may read and write everything, asks as nobody.
std::pair<std::string, double> opened_by_another_user(const std::string& name, std::size_t timeout_seconds) {
    int answer[2];
    if (::pipe(answer) != 0) {
        throw std::runtime_error("no pipe");
    }
    const pid_t opener = ::fork();
    if (opener == 0) {
        ::close(answer[0]);
        constexpr uid_t nobody = 65534;
        if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) {
            ::_exit(2);
        }
        const auto start = std::chrono::steady_clock::now();
        std::string said = "opened";
        try {
            qvx::store::ProjectFile file(name, timeout_seconds);
        } catch (const std::exception& error) {
            said = error.what();
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        said = std::to_string(took.count()) + " " + said;
        ::_exit(::write(answer[1], said.data(), said.size()) == static_cast<ssize_t>(said.size()) ? 0 : 3);
    }
    ::close(answer[1]);
    std::string said;
    char part[256];
    for (ssize_t got; (got = ::read(answer[0], part, sizeof part)) > 0;) {
        said.append(part, static_cast<std::size_t>(got));
    }
    ::close(answer[0]);
    int status = 0;
    ::waitpid(opener, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("the opener could not answer");
    }
    const std::size_t blank = said.find(' ');
    return {said.substr(blank + 1), std::stod(said.substr(0, blank))};
}

// A file its user may not read, and a new one in a folder it may not write, can never open: they fail at once, with
// the name and why, rather than being tried again for the login time-out while every other open of the manager waits.
TEST(ProjectFile, FailsAtOnceForAFileItsUserMayNotReadOrMake) {
    Poco::Data::SQLite::Connector::registerConnector();
    char pattern[] = "/tmp/qvx-project-file-access-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path folder = pattern;
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    std::filesystem::create_directory(folder / "closed");
    { qvx::store::ProjectFile made((folder / "private.db").string()); }
    ASSERT_EQ(::chmod((folder / "private.db").c_str(), 0), 0);
    ASSERT_EQ(::chmod((folder / "closed").c_str(), 0555), 0);
    std::filesystem::create_symlink(folder / "closed" / "p.db", folder / "link.db");
    constexpr std::size_t timeout_seconds = 20;
    const std::string unreadable = " may not be read: Permission denied";
    const std::string unmade = " cannot be made, as its folder may not be written: Permission denied";
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {folder / "private.db", unreadable},
        {folder / "closed" / "p.db", unmade},
        {folder / "link.db", unmade},
    };
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name);
        const auto [said, seconds] = opened_by_another_user(name.string(), timeout_seconds);
        EXPECT_EQ(said, "Could not open database: " + name.string() + reason);
        EXPECT_LT(seconds, timeout_seconds / 2.0);
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "closed" / "p.db"));
    ::chmod((folder / "closed").c_str(), 0755);
    std::filesystem::remove_all(folder);
}

}  // namespace
