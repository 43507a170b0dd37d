#include <gtest/gtest.h>
#include <qvx/os/sqlite_reader.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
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

// SQLite names the log after the file a link leads to, not after the link.
TEST(SqliteLog, TheLogOfADatabaseOpenedThroughALinkLiesBesideTheFileItLeadsTo) {
    const auto folder = fresh_folder();
    std::filesystem::create_directory(folder / "files");
    const auto file = folder / "files" / "logged.db";
    ASSERT_TRUE(::qvx::testing::leave_in_sqlite_log(file, "CREATE TABLE t (n)"));
    const auto link = folder / "link.db";
    std::filesystem::create_symlink(file, link);
    EXPECT_FALSE(holds_empty_database(link.string()));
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

std::uint32_t word_of(const std::string& bytes, std::size_t offset) {
    std::uint32_t word = 0;
    for (std::size_t at = offset; at < offset + 4; ++at)
        word = word << 8 | static_cast<unsigned char>(bytes[at]);
    return word;
}

void put_word(std::string& bytes, std::size_t offset, std::uint32_t word) {
    for (std::size_t at = offset + 4; at > offset; word >>= 8)
        bytes[--at] = static_cast<char>(word & 0xff);
}

// The log of `file` after `change`, its checksums written anew as a writer on this machine writes them, so that only
// what `change` did sets it apart from a log SQLite wrote.
void change_log(const std::filesystem::path& file, void (*change)(std::string& log, std::size_t page_size)) {
    const std::string name = file.string() + "-wal";
    std::ifstream in(name, std::ios::binary);
    std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::uint32_t page_size = word_of(log, 8);
    change(log, page_size);
    std::uint32_t sums[2] = {0, 0};
    const auto add = [&](std::size_t from, std::size_t count) {
        for (std::size_t at = from; at < from + count; at += 8) {
            const auto little = [&](std::size_t word) {
                return static_cast<std::uint32_t>(static_cast<unsigned char>(log[word])) |
                       static_cast<std::uint32_t>(static_cast<unsigned char>(log[word + 1])) << 8 |
                       static_cast<std::uint32_t>(static_cast<unsigned char>(log[word + 2])) << 16 |
                       static_cast<std::uint32_t>(static_cast<unsigned char>(log[word + 3])) << 24;
            };
            sums[0] += little(at) + sums[1];
            sums[1] += little(at + 4) + sums[0];
        }
    };
    add(0, 24);
    put_word(log, 24, sums[0]);
    put_word(log, 28, sums[1]);
    for (std::size_t frame = 32; frame + 24 + page_size <= log.size(); frame += 24 + page_size) {
        add(frame, 8);
        add(frame + 24, page_size);
        put_word(log, frame + 16, sums[0]);
        put_word(log, frame + 20, sums[1]);
    }
    std::ofstream(name, std::ios::binary | std::ios::trunc) << log;
}

// SQLite reads no frame from one whose page number is 0 on, opens no log of another version of the format, answers
// that a database is malformed where its first page counts more pages than the last commit left, and that a file is
// no database where the first page the last commit left does not begin as one.
TEST(SqliteLog, ALogSqliteReadsNoFurtherIsNotTakenForAnEmptySchema) {
    const struct {
        const char* damage;
        void (*change)(std::string& log, std::size_t page_size);
    } cases[] = {
        {"the last frame given page number 0",
         [](std::string& log, std::size_t page_size) {
             const std::size_t last = log.size() - 24 - page_size;
             ASSERT_NE(word_of(log, last), 1U) << "the page of the last frame is the schema's own";
             put_word(log, last, 0);
         }},
        {"another version of the log", [](std::string& log, std::size_t) { put_word(log, 4, 3007001); }},
        {"the last commit leaving fewer pages than its first page counts",
         [](std::string& log, std::size_t page_size) { put_word(log, log.size() - 24 - page_size + 4, 1); }},
        {"the first page of the last commit not beginning as a database",
         [](std::string& log, std::size_t page_size) {
             std::size_t first_page = 0;
             for (std::size_t frame = 32; frame + 24 + page_size <= log.size(); frame += 24 + page_size)
                 first_page = word_of(log, frame) == 1 ? frame + 24 : first_page;
             ASSERT_NE(first_page, 0U);
             log[first_page] = 's';  // of "SQLite format 3"
         }},
    };
    for (const auto& [damage, change] : cases) {
        SCOPED_TRACE(damage);
        const auto file = fresh_folder() / "logged.db";
        ASSERT_TRUE(::qvx::testing::leave_in_sqlite_log(file, "CREATE TABLE t (n); DROP TABLE t"));
        change_log(file, change);
        EXPECT_FALSE(holds_empty_database(file.string()));
    }
}

std::string file_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A rollback journal that puts back the pages of `before` as a writer killed in its commit leaves it: its header,
// one sector long, then each page after its number and before its checksum.
std::string journal_restoring(const std::string& before, std::size_t page_size) {
    constexpr std::size_t sector = 512;
    constexpr std::uint32_t nonce = 0x1234567;
    const std::size_t pages = before.size() / page_size;
    std::string journal("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    journal.resize(sector, '\0');
    put_word(journal, 8, static_cast<std::uint32_t>(pages));
    put_word(journal, 12, nonce);
    put_word(journal, 16, static_cast<std::uint32_t>(pages));
    put_word(journal, 20, sector);
    put_word(journal, 24, static_cast<std::uint32_t>(page_size));
    for (std::size_t page = 0; page < pages; ++page) {
        const std::string bytes = before.substr(page * page_size, page_size);
        std::uint32_t checksum = nonce;
        for (std::size_t at = page_size - 200; at > 0 && at < page_size; at -= 200)
            checksum += static_cast<unsigned char>(bytes[at]);
        std::string record(4, '\0');
        put_word(record, 0, static_cast<std::uint32_t>(page + 1));
        record += bytes;
        record.resize(record.size() + 4);
        put_word(record, 4 + page_size, checksum);
        journal += record;
    }
    return journal;
}

// Ends `journal` in the name of a super-journal, its length, its checksum put off by `checksum_change` and the magic.
void name_super_journal(std::string& journal, const std::string& name, std::uint32_t checksum_change) {
    std::string trailer(8, '\0');
    put_word(trailer, 0, static_cast<std::uint32_t>(name.size()));
    std::uint32_t sum = checksum_change;
    for (const char byte : name)
        sum += static_cast<std::uint32_t>(static_cast<signed char>(byte));
    put_word(trailer, 4, sum);
    journal += name + trailer + journal.substr(0, 8);
}

// SQLite rolls back a journal left beside a database before it looks for a log, in WAL mode as well.
TEST(SqliteLog, AJournalThatMayUndoPagesIsReadBeforeTheLog) {
    const auto folder = fresh_folder();
    const auto with_table = folder / "with_table.db";
    ::qvx::testing::sqlite3_output(with_table, "CREATE TABLE t (n)");
    const auto logged = folder / "logged.db";
    ::qvx::testing::sqlite3_output(logged, "PRAGMA journal_mode = wal; PRAGMA user_version = 2");
    ASSERT_FALSE(std::filesystem::exists(logged.string() + "-wal"));
    std::ofstream(logged.string() + "-journal", std::ios::binary) << journal_restoring(file_bytes(with_table), 4096);

    EXPECT_FALSE(holds_empty_database(logged.string()));
    const auto copy = folder / "copy.db";
    std::filesystem::copy_file(logged, copy);
    std::filesystem::copy_file(logged.string() + "-journal", copy.string() + "-journal");
    EXPECT_EQ(::qvx::testing::sqlite3_output(copy, "SELECT name FROM sqlite_master"), "t\n");
}

// A database made as `name` in `folder` by `statements`.
std::filesystem::path database_made(const std::filesystem::path& folder, const char* name, const char* statements) {
    const auto file = folder / name;
    ::qvx::testing::sqlite3_output(file, statements);
    return file;
}

// What SQLite answers to `query` (by default the count of the schema's entries) on a copy of `file` and the journal and
// log beside it, which it may play back or check in.
std::string entries_sqlite_reads(const std::filesystem::path& file,
                                 const char* query = "SELECT count(*) FROM sqlite_master") {
    const auto copy = file.parent_path() / "copy.db";
    for (const char* ending : {"", "-journal", "-wal"}) {
        std::filesystem::remove(copy.string() + ending);
        if (std::filesystem::exists(file.string() + ending))
            std::filesystem::copy_file(file.string() + ending, copy.string() + ending);
    }
    return ::qvx::testing::sqlite3_output(copy, query);
}

// A copy of `file` as hot.db in the folder "played" of `folder`, made afresh, for a journal to be left beside.
std::filesystem::path hot_copy(const std::filesystem::path& folder, const std::filesystem::path& file) {
    const auto played = folder / "played";
    std::filesystem::remove_all(played);
    std::filesystem::create_directory(played);
    const auto hot = played / "hot.db";
    std::filesystem::copy_file(file, hot);
    return hot;
}

// Leaves `journal` beside `hot` and expects the schema told as SQLite reads the two (`tables` entries), with the file
// and the journal left as they were.
void expect_read_with_journal(const std::filesystem::path& hot, const std::string& journal, const std::string& tables) {
    std::ofstream(hot.string() + "-journal", std::ios::binary) << journal;
    const std::string bytes = file_bytes(hot);
    EXPECT_EQ(holds_empty_database(hot.string()), tables == "0\n");
    EXPECT_EQ(file_bytes(hot), bytes);
    EXPECT_EQ(file_bytes(hot.string() + "-journal"), journal);
    EXPECT_EQ(entries_sqlite_reads(hot), tables);
}

// Statements left in a database's log: one leaves the table t in its schema, the other no table.
const struct LeftInLog {
    const char* statements;
    bool table;
} left_in_log[] = {
    {"CREATE TABLE t (n)", true},
    {"CREATE TABLE t (n); DROP TABLE t", false},
};

// SQLite plays a hot journal back before it reads the schema: from its first header on, up to a page whose checksum
// fails, the file cut to the size the header gives. One that names a super-journal it plays back only where that file
// is there, and it is not.
TEST(SqliteLog, AJournalIsReadAsSqlitePlaysItBack) {
    const auto folder = fresh_folder();
    const auto empty = database_made(folder, "empty.db", "PRAGMA user_version = 2");
    const auto with_table = database_made(folder, "with_table.db", "CREATE TABLE t (n)");
    // A view takes no page of its own: a journal putting back one page cuts nothing off this file.
    const auto with_view = database_made(folder, "with_view.db", "CREATE VIEW v AS SELECT 1");
    constexpr std::size_t page_size = 4096;
    constexpr std::size_t first_record = 512;
    const struct {
        const char* journal;
        std::filesystem::path file;
        std::filesystem::path before;
        void (*change)(std::string& journal);
        std::string tables;
    } cases[] = {
        {"putting back an empty database", with_table, empty, [](std::string&) {}, "0\n"},
        {"putting back a database with a table", empty, with_table, [](std::string&) {}, "1\n"},
        {"of a writer that did not sync", with_table, empty, [](std::string& journal) { put_word(journal, 8, ~0U); },
         "0\n"},
        {"with the checksum of the first page broken", with_view, empty,
         [](std::string& journal) { journal[first_record + 4 + page_size] ^= 1; }, "1\n"},
        {"cutting the database to no page", with_table, with_table,
         [](std::string& journal) { put_word(journal, 16, 0); }, "0\n"},
        {"naming a super-journal that is not there", with_table, empty,
         [](std::string& journal) { name_super_journal(journal, "/nonexistent-super-journal", 0); }, "1\n"},
        // SQLite takes a name that fails its checksum for none, and plays the journal back.
        {"naming a super-journal whose name fails its checksum", with_table, empty,
         [](std::string& journal) { name_super_journal(journal, "/nonexistent-super-journal", 1); }, "0\n"},
    };
    for (const auto& [journal_kind, file, before, change, tables] : cases) {
        SCOPED_TRACE(journal_kind);
        const auto hot = hot_copy(folder, file);
        std::string journal = journal_restoring(file_bytes(before), page_size);
        change(journal);
        expect_read_with_journal(hot, journal, tables);
    }
}

// SQLite plays back a journal naming a super-journal only where that file is there, and then reads the database as the
// journal leaves it; where it is not there, the file as it stands. The super-journal here lists the journal, which
// keeps it from SQLite's deletion as long as the journal names it.
TEST(SqliteLog, AJournalNamingASuperJournalIsPlayedBackWhereThatFileIsThere) {
    const auto folder = fresh_folder();
    const auto empty = database_made(folder, "empty.db", "PRAGMA user_version = 2");
    const auto with_table = database_made(folder, "with_table.db", "CREATE TABLE t (n)");
    const struct {
        const char* super_journal;
        std::filesystem::path file;
        std::filesystem::path before;
        bool there;
        std::string tables;
    } cases[] = {
        {"there, the journal putting back an empty database", with_table, empty, true, "0\n"},
        {"there, the journal putting back a table", empty, with_table, true, "1\n"},
        {"not there, over a file without tables", empty, with_table, false, "0\n"},
        {"not there, over a file with a table", with_table, empty, false, "1\n"},
    };
    for (const auto& [super_journal_kind, file, before, there, tables] : cases) {
        SCOPED_TRACE(super_journal_kind);
        const auto hot = hot_copy(folder, file);
        const auto super_journal = hot.parent_path() / "hot.db-mj1";
        if (there)
            std::ofstream(super_journal, std::ios::binary) << hot.string() << "-journal" << '\0';
        std::string journal = journal_restoring(file_bytes(before), 4096);
        journal.resize((journal.size() + 511) / 512 * 512, '\0');
        name_super_journal(journal, super_journal.string(), 0);
        expect_read_with_journal(hot, journal, tables);
        EXPECT_EQ(std::filesystem::exists(super_journal), there);
    }
}

// SQLite reads a log it finds beside a database whatever mode the file's header names.
TEST(SqliteLog, ALogBesideADatabaseInRollbackModeIsReadAsItsOwn) {
    for (const auto& [statements, table] : left_in_log) {
        SCOPED_TRACE(statements);
        const auto folder = fresh_folder();
        const auto logged = folder / "logged.db";
        ASSERT_TRUE(::qvx::testing::leave_in_sqlite_log(logged, statements));
        const auto rollback = folder / "rollback.db";
        ::qvx::testing::sqlite3_output(rollback, "PRAGMA user_version = 2");
        std::filesystem::copy_file(logged.string() + "-wal", rollback.string() + "-wal");

        EXPECT_EQ(holds_empty_database(rollback.string()), !table);
        EXPECT_EQ(entries_sqlite_reads(rollback, "SELECT name FROM sqlite_master"), table ? "t\n" : "");
    }
}

void put_byte(std::string& bytes, std::size_t offset, unsigned char byte) {
    bytes[offset] = static_cast<char>(byte);
}

// SQLite reads no table of a file whose header it refuses, or whose first page names more pages than the file holds:
// it answers that the file is no database, or is malformed.
TEST(SqliteLog, AFileSqliteRefusesIsNotTakenForAnEmptySchema) {
    const auto folder = fresh_folder();
    const auto sound = folder / "sound.db";
    ::qvx::testing::sqlite3_output(sound, "PRAGMA page_size = 512; PRAGMA user_version = 2");
    const auto dropped = folder / "dropped.db";
    ::qvx::testing::sqlite3_output(dropped, "PRAGMA page_size = 512; CREATE TABLE t (n); DROP TABLE t");
    const struct {
        const char* damage;
        std::filesystem::path from;
        void (*change)(std::string& file);
    } cases[] = {
        {"cut to its first page", dropped, [](std::string& file) { file.resize(512); }},
        {"a page size of 300", sound, [](std::string& file) { put_byte(file, 16, 1), put_byte(file, 17, 44); }},
        {"fewer than 480 usable bytes a page", sound, [](std::string& file) { put_byte(file, 20, 33); }},
        {"other payload fractions", sound, [](std::string& file) { put_byte(file, 21, 65); }},
        {"a read version of 3", sound, [](std::string& file) { put_byte(file, 19, 3); }},
        {"a schema format of 5", sound, [](std::string& file) { put_word(file, 44, 5); }},
    };
    for (const auto& [damage, from, change] : cases) {
        SCOPED_TRACE(damage);
        std::string bytes = file_bytes(from);
        change(bytes);
        const auto damaged = folder / "damaged.db";
        std::ofstream(damaged, std::ios::binary | std::ios::trunc) << bytes;
        EXPECT_FALSE(holds_empty_database(damaged.string()));
        EXPECT_THROW(::qvx::testing::sqlite3_output(damaged, "SELECT count(*) FROM sqlite_master"), std::runtime_error);
        EXPECT_EQ(file_bytes(damaged), bytes);
    }
    EXPECT_TRUE(holds_empty_database(sound.string()));
    EXPECT_TRUE(holds_empty_database(dropped.string()));
    // Of the schema's format SQLite reads the last byte alone.
    std::string high_format = file_bytes(sound);
    put_word(high_format, 44, 0x01000004);
    const auto read = folder / "read.db";
    std::ofstream(read, std::ios::binary) << high_format;
    EXPECT_TRUE(holds_empty_database(read.string()));
    EXPECT_EQ(::qvx::testing::sqlite3_output(read, "SELECT count(*) FROM sqlite_master"), "0\n");
}

// SQLite reads a file of any write version, and the bytes a file cut inside its first page lacks as zeros.
TEST(SqliteLog, TheFilesOwnWriteVersionAndMissingBytesAreReadAsSqliteReadsThem) {
    const auto folder = fresh_folder();
    const auto dropped =
        database_made(folder, "dropped.db", "PRAGMA page_size = 512; CREATE TABLE t (n); DROP TABLE t");
    const auto with_table = database_made(folder, "with_table.db", "PRAGMA page_size = 512; CREATE TABLE t (n)");
    // A view takes no page of its own, so the file holds its first page alone.
    const auto with_view = database_made(folder, "with_view.db", "PRAGMA page_size = 512; CREATE VIEW v AS SELECT 1");
    const struct {
        const char* damage;
        std::filesystem::path from;
        void (*change)(std::string& file);
        std::string tables;
    } cases[] = {
        {"a write version of 0, which SQLite writes", dropped, [](std::string& file) { put_byte(file, 18, 0); }, "0\n"},
        {"a write version of 3, which SQLite only reads", dropped, [](std::string& file) { put_byte(file, 18, 3); },
         "0\n"},
        {"a write version of 0 and a table", with_table, [](std::string& file) { put_byte(file, 18, 0); }, "1\n"},
        {"cut inside the count of the schema's entries", with_view, [](std::string& file) { file.resize(104); }, "0\n"},
    };
    for (const auto& [damage, from, change, tables] : cases) {
        SCOPED_TRACE(damage);
        std::string bytes = file_bytes(from);
        change(bytes);
        const auto damaged = folder / "damaged.db";
        std::ofstream(damaged, std::ios::binary | std::ios::trunc) << bytes;
        EXPECT_EQ(holds_empty_database(damaged.string()), tables == "0\n");
        EXPECT_EQ(file_bytes(damaged), bytes);
        EXPECT_EQ(entries_sqlite_reads(damaged), tables);
    }
}

// SQLite reads the first page from the log where its last commit wrote it, whatever the file's own first bytes are.
TEST(SqliteLog, AFirstPageTheLogHoldsStandsForTheFilesOwnBytes) {
    const struct {
        const char* damage;
        void (*change)(std::string& file);
    } damages[] = {
        {"its own first bytes no database's", [](std::string& file) { file[0] = 's'; }},
        {"cut inside its header", [](std::string& file) { file.resize(60); }},
        {"its own write version one SQLite does not know", [](std::string& file) { file[18] = 3; }},
    };
    for (const auto& [damage, change] : damages) {
        for (const auto& [statements, table] : left_in_log) {
            SCOPED_TRACE(std::string(damage) + ", " + statements);
            const auto folder = fresh_folder();
            const auto logged = folder / "logged.db";
            ASSERT_TRUE(::qvx::testing::leave_in_sqlite_log(logged, statements));
            std::string bytes = file_bytes(logged);
            change(bytes);
            std::ofstream(logged, std::ios::binary | std::ios::trunc) << bytes;
            const std::string log = file_bytes(logged.string() + "-wal");

            EXPECT_EQ(holds_empty_database(logged.string()), !table);
            EXPECT_EQ(file_bytes(logged), bytes);
            EXPECT_EQ(file_bytes(logged.string() + "-wal"), log);
            EXPECT_EQ(entries_sqlite_reads(logged), table ? "1\n" : "0\n");
        }
    }
}

}  // namespace
}  // namespace qvx::os
