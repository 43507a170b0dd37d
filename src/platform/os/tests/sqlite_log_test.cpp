#include <gtest/gtest.h>
#include <qvx/os/sqlite_reader.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "child_helpers.h"
#include "test_files.h"

namespace qvx::os {
namespace {

using testing::fresh_folder;

// Rows enough to spill the pages of an unfinished commit into the log.
constexpr const char* many_rows =
    "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 2000) INSERT INTO t SELECT "
    "randomblob(500) FROM k";

// The schema of a database in WAL mode is the one the last finished commit in its log wrote, as SQLite reads it.
TEST(SqliteLog, TheSchemaOfTheLastFinishedCommitInTheLogTellsAnEmptyDatabase) {
    const struct {
        std::string statements;
        bool empty;
    } cases[] = {
        {"PRAGMA user_version = 3", true},
        {"CREATE TABLE t (n)", false},
        {"CREATE TABLE t (n); DROP TABLE t", true},
        {"PRAGMA user_version = 3; BEGIN; CREATE TABLE t (n); " + std::string(many_rows), true},
        {"CREATE TABLE t (n); BEGIN; DROP TABLE t; CREATE TABLE t (m); " + std::string(many_rows), false},
    };
    for (const auto& [statements, empty] : cases) {
        SCOPED_TRACE(statements);
        const auto file = fresh_folder() / "logged.db";
        ASSERT_TRUE(::qvx::testing::leave_in_sqlite_log(file, statements));
        EXPECT_EQ(holds_empty_database(file.string()), empty);
    }
}

// A log cut inside the frames of a commit holds that commit no more; a log whose header does not hold together holds
// no commit at all.
TEST(SqliteLog, FramesBeyondADamagedOrCutPartOfTheLogCountForNothing) {
    const auto folder = fresh_folder();
    const auto cut = folder / "cut.db";
    ASSERT_TRUE(::qvx::testing::leave_in_sqlite_log(cut, "PRAGMA user_version = 3; CREATE TABLE t (n)"));
    const std::filesystem::path cut_log = cut.string() + "-wal";
    std::filesystem::resize_file(cut_log, std::filesystem::file_size(cut_log) - 1);
    EXPECT_TRUE(holds_empty_database(cut.string()));

    const auto damaged = folder / "damaged.db";
    ASSERT_TRUE(::qvx::testing::leave_in_sqlite_log(damaged, "CREATE TABLE t (n)"));
    std::fstream log(damaged.string() + "-wal", std::ios::in | std::ios::out | std::ios::binary);
    log.seekp(16);  // the first salt
    log.put('\x55');
    log.close();
    EXPECT_TRUE(holds_empty_database(damaged.string()));
}

}  // namespace
}  // namespace qvx::os
