/*
 * Each case builds a database with a leftover journal that names a file, asks
 * `super_journal_deleted_by_playback` which file would go, and then opens the database with SQLite
 * to compare. The cases differ in what the named file holds and in a last change made to the
 * folder or the journal. The question has to come first, because opening the database plays the
 * journal back and may delete the named file. Bytes taken before the question show that asking
 * alters nothing.
 */
#include <gtest/gtest.h>
#include <qvx/os/sqlite_reader.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "test_files.h"

namespace qvx::os {
namespace {

// A file that is not there gives an empty string, since a stream that failed to open yields no
// characters. The case that removes the named file relies on this when it compares bytes.
std::string bytes_of(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const std::filesystem::path& file, const std::string& bytes) {
    // The temporary stream truncates the file and closes at the end of the statement, so the bytes
    // can be read back by the next line that opens it.
    std::ofstream(file, std::ios::binary) << bytes;
}

// SQLite, playing back a journal naming a super-journal, deletes that file once none of the journals it lists is
// there naming it: the file is told where it lists neither this journal nor a journal still naming it. The check
// touches no file; SQLite then opening the database shows which of the named files it deletes.
TEST(SqliteSuperJournal, AFileSqliteWouldDeleteAsItPlaysTheJournalBackIsTold) {
    const auto notes = [](const std::filesystem::path&) { return std::string("notes of the user\n"); };
    // The process number keeps test runs going on at the same time out of each other's folder.
    const auto folder = testing::fresh_folder("qvx-super-journal-" + std::to_string(::getpid()));
    const struct {
        const char* journal;
        // A list of journals is a row of paths, each ended by a zero byte. Where a literal holds
        // that byte, its length is given: 29 characters of path and the zero make 30, and without
        // the length the string would stop before the zero.
        std::string (*listed)(const std::filesystem::path& folder);  // what the named file holds
        void (*change)(const std::filesystem::path& folder, const std::filesystem::path& journal);
        bool told;
        std::optional<bool> deleted_by_sqlite;  // none where SQLite would wait for good
    } cases[] = {
        {"naming a file of the user", notes, nullptr, true, true},
        {"naming a file that lists a journal that is not there",
         [](const auto&) { return std::string("/nonexistent/other.db-journal\0", 30); }, nullptr, true, true},
        {"naming a file that lists another database's journal naming it",
         [](const auto& folder) { return (folder / "other.db-journal").string() + '\0'; },
         [](const auto& folder, const auto&) {
             // The other database gets a journal that names the same file, so the listed journal
             // is both there and pointing back, which keeps SQLite from deleting the file.
             testing::sqlite3_output(folder / "other.db", "CREATE TABLE t (n)");
             testing::leave_journal_naming(folder / "other.db", (folder / "named").string());
         },
         false, false},
        {"naming its own super-journal, which lists it",
         [](const auto& folder) {
             // The zero is added as a `std::string`, because a literal plus a character would move
             // the pointer instead of joining text.
             return "/nonexistent/other.db-journal" + std::string(1, '\0') + (folder / "x.db-journal").string() + '\0';
         },
         nullptr, false, true},
        {"naming a file that is not there", notes,
         [](const auto& folder, const auto&) { std::filesystem::remove(folder / "named"); }, false, false},
        {"naming a file of no bytes, which SQLite takes for none", notes,
         [](const auto& folder, const auto&) { write_bytes(folder / "named", ""); }, false, false},
        {"naming a named pipe", notes,
         [](const auto& folder, const auto&) {
             std::filesystem::remove(folder / "named");
             // The old file is removed first because `mkfifo` fails on an existing path. A failed
             // assertion leaves only this lambda, not the test.
             ASSERT_EQ(::mkfifo((folder / "named").c_str(), 0600), 0);
         },
         true, std::nullopt},
        {"whose name fails its checksum", notes,
         [](const auto&, const auto& journal) {
             std::string bytes = bytes_of(journal);
             // The journal ends in a checksum of four bytes and a mark of eight, so the twelfth
             // byte from the end is the first of the checksum.
             bytes[bytes.size() - 12] ^= 1;
             write_bytes(journal, bytes);
         },
         false, false},
        {"that SQLite does not play back, beginning with a zero", notes,
         [](const auto&, const auto& journal) {
             std::string bytes = bytes_of(journal);
             bytes[0] = '\0';
             write_bytes(journal, bytes);
         },
         false, false},
    };
    for (const auto& [journal_kind, listed, change, told, deleted_by_sqlite] : cases) {
        SCOPED_TRACE(journal_kind);
        // Journals, pipes and second databases of the case before would otherwise change what
        // SQLite finds in this one.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            std::filesystem::remove_all(entry.path());
        const auto database = folder / "x.db";
        const auto journal = folder / "x.db-journal";
        const auto named = folder / "named";
        testing::sqlite3_output(database, "CREATE TABLE t (n)");
        write_bytes(named, listed(folder));
        testing::leave_journal_naming(database, named.string());
        // The change comes last, as it edits or removes what the steps above have made, and before
        // the bytes are taken for comparison.
        if (change != nullptr)
            change(folder, journal);
        const std::string database_bytes = bytes_of(database);
        const std::string journal_bytes = bytes_of(journal);
        const bool named_there = std::filesystem::exists(named);
        // A pipe is not read: the read would wait for a writer.
        const std::string named_bytes = deleted_by_sqlite ? bytes_of(named) : std::string();

        const std::optional<std::string> deleted = super_journal_deleted_by_playback(database.string());
        EXPECT_EQ(deleted, told ? std::optional<std::string>(named.string()) : std::nullopt);
        EXPECT_EQ(bytes_of(database), database_bytes);
        EXPECT_EQ(bytes_of(journal), journal_bytes);
        EXPECT_EQ(std::filesystem::exists(named), named_there);
        if (!deleted_by_sqlite)
            continue;
        EXPECT_EQ(bytes_of(named), named_bytes);

        // This opening triggers the playback. The count is 1 because table t is the one entry in
        // the schema.
        EXPECT_EQ(testing::sqlite3_output(database, "SELECT count(*) FROM sqlite_master"), "1\n");
        // A file that was absent stays absent whatever SQLite does: for the removed file, false &&
        // !false is false; for the empty file, true && !false expects it to remain.
        EXPECT_EQ(std::filesystem::exists(named), named_there && !*deleted_by_sqlite);
    }
}

}  // namespace
}  // namespace qvx::os
