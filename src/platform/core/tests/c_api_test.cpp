#include "qvx/q/c_api.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <test_child.h>
#include <test_files.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "qvx/q/databases.h"
#include "qvx/q/testkit/faults.h"
#include "qvx/q/testkit/file_size_limit.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/q/text.h"
#include "temporary_folder.h"

namespace qvx::q {
namespace {

using ::testing::ElementsAre;

TEST(QdbCalls, CountRecordLengthsInBytes) {
    testkit::FreshProcess process;
    const int record[] = {1, 2, 3};
    ASSERT_EQ(qvx_qdb_put(0, 3, 1, record, 12, 0), 0);
    ASSERT_EQ(qvx_qdb_put(0, 3, 1, record, 4, 1), 0);
    EXPECT_EQ(qvx_qdb_put(0, 3, 1, record, 6, 1), 6) << "a length of no whole words is refused";
    int buffer[2] = {-7, -7};
    int length = 8;
    EXPECT_EQ(qvx_qdb_get(0, 3, 1, buffer, &length, 0), 1);
    EXPECT_EQ(length, 12) << "the full length, so that the caller can grow its buffer";
    int grown[3] = {};
    length = 12;
    EXPECT_EQ(qvx_qdb_get(0, 3, 1, grown, &length, -1), 0);
    EXPECT_THAT(grown, ElementsAre(1, 2, 3));
    length = 12;
    EXPECT_EQ(qvx_qdb_get(0, 3, 1, grown, &length, 5), 0);
    EXPECT_EQ(length, 4);
    EXPECT_EQ(qvx_qdb_get(0, 3, 1, grown, &length, 1), 2);
    qvx_qdb_free_ex(0, 3, 1);
    EXPECT_EQ(qvx_qdb_get(0, 3, 9, grown, &length, 0), 3);
    EXPECT_EQ(qvx_qdb_get(9, 3, 1, grown, &length, 0), 5) << "no database under that index";
    EXPECT_EQ(qvx_qdb_kexist_ex(0, 3, 1), 2);
    EXPECT_EQ(qvx_qdb_kexist_ex(0, 3, 9), 0);
    EXPECT_EQ(qvx_qdb_kexist_ex(9, 3, 1), -1);
    const int stamp = qvx_qdb_getupdate_ex(0, 3, 1);
    EXPECT_GT(stamp, 0);
    EXPECT_EQ(qvx_qdb_put(0, 3, 1, nullptr, 0, 0), 0);
    EXPECT_EQ(qvx_qdb_kexist_ex(0, 3, 1), 0) << "length 0 at position 0 empties the key";
    EXPECT_LT(qvx_qdb_getupdate_ex(0, 3, 1), 0);
}

TEST(QdbCalls, StepThroughKeysInEveryMode) {
    testkit::FreshProcess process;
    const int word = 1;
    for (const auto& [high, low] : {std::pair{1, 5}, {9, -4}, {9, 2}, {9, 7}, {12, 1}}) {
        ASSERT_EQ(qvx_qdb_put(0, high, low, &word, 4, 1), 0);
    }
    struct Case {
        int mode, high, low;
        int status, high_out, low_out;
    };
    const Case cases[] = {
        {1, 9, 2, 0, 9, 7},  {5, 9, 3, 0, 9, 7},   {1, 9, 7, 0, 12, 1},   {1, 12, 1, 4, 0, 0},  {-1, 9, 2, 0, 9, -4},
        {-1, 1, 5, 4, 0, 0}, {-2, 9, 0, 0, 9, -4}, {-3, 9, 99, 0, 9, -4}, {-6, 10, 0, 4, 0, 0}, {2, 9, 0, 0, 9, 2},
        {2, 1, 0, 0, 1, 5},  {2, 10, 0, 4, 10, 0}, {7, 9, 0, 6, 9, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << row.mode << " from " << row.high << "," << row.low);
        int high = row.high, low = row.low;
        EXPECT_EQ(qvx_qdb_kenq_ex(0, &high, &low, row.mode), row.status);
        EXPECT_EQ(high, row.high_out);
        EXPECT_EQ(low, row.low_out);
    }
    int high = 9, low = 0;
    qvx_qdb_del(0, 9, 2);
    qvx_qdb_del(0, 9, 7);
    EXPECT_EQ(qvx_qdb_kenq_ex(0, &high, &low, 2), 0);
    EXPECT_EQ(low, -4) << "only a negative key low left: the probe answers it";
}

// A step that cannot read the file is a failure, never the end of the keys (4): the walks stop on it, also those
// that look only at the key.
TEST(QdbCalls, AnswerAKeyStepThatCannotReadTheFileAsAFailure) {
    testkit::FreshProcess process;
    const int word = 1;
    ASSERT_EQ(qvx_qdb_put(0, 9, 2, &word, 4, 1), 0);
    ASSERT_EQ(qvx_qdb_put(0, 9, 7, &word, 4, 1), 0);
    const testkit::InjectedFaults faults(databases().work(), {.reads_before_failure = 0});
    for (const int mode : {1, 5, -1, -2, -3, -6, 2}) {
        SCOPED_TRACE(::testing::Message() << "mode " << mode);
        int high = 9, low = 2;
        EXPECT_EQ(qvx_qdb_kenq_ex(0, &high, &low, mode), 10);
        EXPECT_EQ(high, 0);
        EXPECT_EQ(low, 0);
        high = 9, low = 2;
        EXPECT_EQ(qvx_q_enumerate_key(&high, &low, &mode), 10) << "ordinal 951";
    }
    EXPECT_GT(faults.failures(), 0);
}

// The design code is read from the design record; a read that fails answers no code with a message, and
// nothing is thrown through the C face.
TEST(QdbCalls, AnswerNoDesignCodeWithAMessageWhenTheDesignRecordCannotBeRead) {
    testkit::FreshProcess process;
    std::vector<Word> record(11, 0);
    record[2] = 49;
    record[5] = text_label("B   ");
    pack_text("DIN 1045", 16, std::span(record).subspan(6, 4));
    ASSERT_EQ(qvx_qdb_put(0, 10, 1, record.data(), static_cast<int>(record.size() * 4), 0), 0);
    char name[100] = "unset";
    char text[100] = "unset";
    int number = 0;
    ASSERT_EQ(qvx_qdb_designCode(0, name, text, &number), 1);
    EXPECT_STREQ(name, "DIN 1045");
    EXPECT_STREQ(text, "B");
    EXPECT_EQ(number, 49);

    const std::size_t messages_before = process.messages().size();
    const testkit::InjectedFaults faults(databases().work(), {.reads_before_failure = 0});
    EXPECT_EQ(qvx_qdb_designCode(0, name, text, &number), 0);
    EXPECT_GT(faults.failures(), 0);
    ASSERT_EQ(process.messages().size(), messages_before + 1);
    EXPECT_EQ(process.messages().back().number, 10910);
}

// A walk that compares copies must see what was removed: modes 5 and -6 also give keys that were emptied or
// erased, whose stamps are negative, before and after the file is committed; modes 1 and -3 pass over them.
TEST(QdbCalls, ListRemovedKeysInTheModesThatAskForThem) {
    testkit::FreshProcess process;
    test::TemporaryFolder folder;
    const int index = qvx_qdb_init((folder.path() / "walk.qdb").string().c_str(), 99);
    ASSERT_GT(index, 0);
    const int word = 1;
    for (const int low : {1, 2, 3, 4}) {
        ASSERT_EQ(qvx_qdb_put(index, 7, low, &word, 4, 0), 0);
    }
    ASSERT_EQ(qvx_qdb_put(index, 8, 1, &word, 4, 0), 0);
    ASSERT_EQ(qvx_qdb_del(index, 7, 1), 0);
    ASSERT_EQ(qvx_qdb_flush(index), 0);
    ASSERT_EQ(qvx_qdb_put(index, 7, 3, nullptr, 0, 0), 0);  // emptied after the commit: its stamp is pending
    const auto walk = [&](int first_mode, int next_mode) {
        std::vector<std::pair<int, int>> keys;
        int high = 7, low = 0;
        for (int status = qvx_qdb_kenq_ex(index, &high, &low, first_mode); status == 0 && high != 0;
             status = qvx_qdb_kenq_ex(index, &high, &low, next_mode)) {
            keys.emplace_back(high, low);
        }
        return keys;
    };
    using Keys = std::vector<std::pair<int, int>>;
    EXPECT_EQ(walk(-6, 5), (Keys{{7, 1}, {7, 2}, {7, 3}, {7, 4}, {8, 1}}));
    EXPECT_EQ(walk(-3, 1), (Keys{{7, 2}, {7, 4}, {8, 1}}));
    EXPECT_LT(qvx_qdb_getupdate_ex(index, 7, 1), 0);
    EXPECT_LT(qvx_qdb_getupdate_ex(index, 7, 3), 0);
    ASSERT_EQ(qvx_qdb_close(index), 0);
}

TEST(QdbCalls, AnswerTheShadowFileCallsAndTheBlock) {
    testkit::FreshProcess process;
    test::TemporaryFolder folder;
    const auto name = (folder.path() / "model.sdb").string();
    EXPECT_EQ(qvx_q_prepare_shadow_file(name.c_str()), 0);
    EXPECT_EQ(qvx_q_shadow_file_exists(name.c_str()), 0);
    ASSERT_GT(qvx_qdb_init(name.c_str(), 99), 0);
    EXPECT_EQ(qvx_q_shadow_file_exists(name.c_str()), 1);
    EXPECT_EQ(qvx_q_shadow_file_exists(folder.path().string().c_str()), 0) << "a folder is no file";
    EXPECT_EQ(qvx_q_shadow_file_exists(nullptr), 0);
    EXPECT_EQ(qvx_qdb_isblocked(), 0);
    databases().set_blocked(true);
    EXPECT_EQ(qvx_qdb_isblocked(), 1);
}

TEST(QdbCalls, OpenFilesAndMakeThemCurrent) {
    testkit::FreshProcess process;
    test::TemporaryFolder folder;
    const auto name = (folder.path() / "model.qdb").string();
    EXPECT_EQ(qvx_qdb_init(name.c_str(), 95), -27) << "reading only: a missing file is not made";
    const int index = qvx_qdb_init(name.c_str(), 99);
    ASSERT_EQ(index, 1);
    EXPECT_EQ(qvx_qdb_init(name.c_str(), 99), -2);
    EXPECT_STREQ(qvx_qdb_getname(index), name.c_str());
    EXPECT_EQ(qvx_qdb_status(index), 2);
    EXPECT_EQ(qvx_qdb_status(7), 0);
    EXPECT_EQ(qvx_qdb_use(index, 1), 0);
    EXPECT_EQ(qvx_qdb_status(-1), index);
    EXPECT_EQ(qvx_qdb_use(7, 0), 1);
    const int word = 42;
    ASSERT_EQ(qvx_qdb_put(index, 1, 1, &word, 4, 0), 0);
    EXPECT_EQ(qvx_qdb_flush(index), 0);
    int read = 0, length = 4;
    EXPECT_EQ(qvx_qdb_getb(1, 1, &read, &length, 0), 0);
    EXPECT_EQ(read, 42);
    EXPECT_EQ(qvx_qdb_close(index), 0);
    EXPECT_EQ(qvx_qdb_close(index), 1);
    EXPECT_EQ(qvx_qdb_status(-1), 0);
    ASSERT_EQ(process.messages().size(), 2u) << "each failed open is reported";
    qvx_qdb_msglevel(10);
    EXPECT_EQ(qvx_qdb_init("/no/such/folder/x.qdb", 99), -17);
    EXPECT_EQ(process.messages().size(), 2u) << "level 10 keeps opening quiet";
}

// A close whose commit fails for good, as on a full disk, fails and says so once: the writes it lost are told with the
// reason.
// The close tried the commit again as the file closed and told that the stamp counter could not be stored, which the
// file did not need, as none of the stamps handed out since it reached it. What the file held before stays.
TEST(QdbCalls, ReportACloseThatCannotCommitOnce) {
    for (const rlim_t limit : {512, 4096}) {
        SCOPED_TRACE(limit);
        testkit::FreshProcess process;
        test::TemporaryFolder folder;
        const auto name = (folder.path() / "full.qdb").string();
        const int index = qvx_qdb_init(name.c_str(), 99);
        ASSERT_GT(index, 0);
        const int word = 1;
        ASSERT_EQ(qvx_qdb_put(index, 1, 1, &word, 4, 0), 0);
        ASSERT_EQ(qvx_qdb_flush(index), 0);
        const int words[] = {7, 8, 9};
        ASSERT_EQ(qvx_qdb_put(index, 1, 2, words, sizeof(words), 0), 0);
        {
            const testkit::FileSizeLimit full(limit);
            EXPECT_EQ(qvx_qdb_close(index), 4) << "a close that lost writes fails";
        }
        EXPECT_EQ(qvx_qdb_status(index), 0) << "and the index is free all the same";
        ASSERT_EQ(process.messages().size(), 1u);
        EXPECT_EQ(process.messages()[0].number, 10910);
        EXPECT_THAT(process.messages()[0].text,
                    ::testing::StartsWith("the writes since the last flush are lost: cannot run"));
        const int reopened = qvx_qdb_init(name.c_str(), 95);
        int read = 0, length = 4;
        EXPECT_EQ(qvx_qdb_get(reopened, 1, 1, &read, &length, 0), 0);
        EXPECT_EQ(read, 1);
        EXPECT_EQ(qvx_qdb_status(reopened), 2);
        length = 4;
        EXPECT_NE(qvx_qdb_get(reopened, 1, 2, &read, &length, 0), 0);
    }
}

// A new QDB open for writing under the index answered (0 where it cannot be made), holding record (1, 1) = 1 flushed
// and record (1, 2) = 2 written since.
int qdb_with_a_write_since_the_flush(const std::string& name) {
    const int index = qvx_qdb_init(name.c_str(), 99);
    const int words[] = {1, 2};
    if (index <= 0 || qvx_qdb_put(index, 1, 1, &words[0], 4, 0) != 0 || qvx_qdb_flush(index) != 0 ||
        qvx_qdb_put(index, 1, 2, &words[1], 4, 0) != 0) {
        return 0;
    }
    return index;
}

// A close whose commit another program keeps waiting past both tries, by holding the file open for reading, loses
// the writes since the last flush: it fails, and its one message says so, where it told only that the commit could
// not run.
TEST(QdbCalls, ReportTheWritesACloseLostWhileAnotherProgramReads) {
    testkit::FreshProcess process;
    test::TemporaryFolder folder;
    const auto name = (folder.path() / "read.qdb").string();
    const int index = qdb_with_a_write_since_the_flush(name);
    ASSERT_GT(index, 0);
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(name.c_str(), &reader), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM qdb_record", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(qvx_qdb_close(index), 4);
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
    ASSERT_EQ(process.messages().size(), 1u);
    EXPECT_EQ(process.messages()[0].routine, "QDB close");
    EXPECT_THAT(process.messages()[0].text,
                ::testing::StartsWith("the writes since the last flush are lost: cannot run"));
    const int reopened = qvx_qdb_init(name.c_str(), 95);
    int read = 0, length = 4;
    EXPECT_EQ(qvx_qdb_get(reopened, 1, 1, &read, &length, 0), 0);
    length = 4;
    EXPECT_NE(qvx_qdb_get(reopened, 1, 2, &read, &length, 0), 0);
}

// The first column of the first row `sql` gives on `database`, as text; "(none)" where it gives none.
std::string first_text(sqlite3* database, const char* sql) {
    sqlite3_stmt* query = nullptr;
    std::string text = "(none)";
    if (sqlite3_prepare_v2(database, sql, -1, &query, nullptr) == SQLITE_OK && sqlite3_step(query) == SQLITE_ROW &&
        sqlite3_column_text(query, 0) != nullptr) {
        text = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
    }
    sqlite3_finalize(query);
    return text;
}

// A file removed, or replaced by another, while it is open takes no more writes under its name: its flush and its
// close fail, and the close says once that the writes are lost, where both answered 0 over writes that reached only
// the file as it was before. A file put in its place is left as it is.
TEST(QdbCalls, FailToStoreIntoAFileRemovedOrReplacedWhileOpen) {
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced" : "removed");
        testkit::FreshProcess process;
        test::TemporaryFolder folder;
        const auto path = folder.path() / "moved.qdb";
        const int index = qdb_with_a_write_since_the_flush(path.string());
        ASSERT_GT(index, 0);
        std::filesystem::remove(path);
        sqlite3* other = nullptr;
        if (replaced) {
            ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE other (x); INSERT INTO other VALUES (5)", nullptr, nullptr,
                                   nullptr),
                      SQLITE_OK);
        }
        EXPECT_EQ(qvx_qdb_flush(index), 4);
        EXPECT_EQ(qvx_qdb_close(index), 4);
        EXPECT_EQ(qvx_qdb_status(index), 0);
        ASSERT_EQ(process.messages().size(), 1u);
        EXPECT_EQ(process.messages()[0].number, 10910);
        EXPECT_EQ(process.messages()[0].routine, "QDB close");
        EXPECT_THAT(process.messages()[0].text, ::testing::StartsWith("the writes since the last flush are lost: "));
        if (replaced) {
            EXPECT_EQ(first_text(other, "SELECT group_concat(x) FROM other"), "5");
            sqlite3_close(other);
        } else {
            EXPECT_FALSE(std::filesystem::exists(path));
        }
    }
}

/// Makes a QDB file at `path` and switches it to WAL mode, as another program may; whether both went through.
bool make_wal_qdb(const std::filesystem::path& path) {
    qvx_qdb_close(qvx_qdb_init(path.c_str(), 99));
    sqlite3* other = nullptr;
    const bool switched = sqlite3_open(path.c_str(), &other) == SQLITE_OK &&
                          sqlite3_exec(other, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(other);
    return switched;
}

/// A WAL QDB file "moved.qdb" in a folder of its own, for another program to rename to `renamed` while it is open,
/// with the messages the calls report meanwhile. `other_file` names another QDB file beside it, for a copy of it to
/// be put at the old name.
struct RenamedWalQdb {
    testkit::FreshProcess process;
    test::TemporaryFolder folder;
    std::filesystem::path path = folder.path() / "moved.qdb";
    std::filesystem::path renamed = folder.path() / "renamed.qdb";
    std::filesystem::path other_file = folder.path() / "other.qdb";

    /// Makes the file at `path` and, where asked, the other file; whether the file went through.
    bool make(bool with_other_file = false) {
        if (with_other_file) {
            qvx_qdb_close(qvx_qdb_init(other_file.c_str(), 99));
        }
        return make_wal_qdb(path);
    }

    /// `first_text` of `sql` on the file under its new name, read as another program reads it.
    std::string renamed_text(const char* sql) const {
        sqlite3* reader = nullptr;
        const std::string text = sqlite3_open_v2(renamed.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
                                     ? first_text(reader, sql)
                                     : "(not opened)";
        sqlite3_close(reader);
        return text;
    }
};

/// Opens `path` for writing and flushes record (1, 1) = 1 into it: the index answered, 0 where a step failed.
int qdb_with_a_flush(const std::filesystem::path& path) {
    const int index = qvx_qdb_init(path.c_str(), 99);
    const int word = 1;
    if (index <= 0 || qvx_qdb_put(index, 1, 1, &word, 4, 0) != 0 || qvx_qdb_flush(index) != 0) {
        return 0;
    }
    return index;
}

enum class UseBeforeMove { opened, read, flushed };
enum class Move { removed, renamed, replaced };

// A file with one record, opened for writing in the journal mode asked, used, and then moved by another program:
// its flush must answer 0, and its close too, saying nothing, unless flushes it made stay beside a lost name.
void expect_nothing_lost_after_move(bool wal, UseBeforeMove use, Move move) {
    testkit::FreshProcess process;
    test::TemporaryFolder folder;
    const auto path = folder.path() / "moved.qdb";
    const auto renamed = folder.path() / "renamed.qdb";
    const int first = 7;
    const int second = 8;
    const int made = qvx_qdb_init(path.c_str(), 99);
    ASSERT_EQ(qvx_qdb_put(made, 1, 1, &first, 4, 0), 0);
    ASSERT_EQ(qvx_qdb_close(made), 0);
    sqlite3* other = nullptr;
    if (wal) {
        ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
        EXPECT_EQ(first_text(other, "PRAGMA journal_mode = WAL"), "wal");
        sqlite3_close(other);
    }
    const int index = qvx_qdb_init(path.c_str(), 99);
    ASSERT_GT(index, 0);
    int read = 0;
    int length = 4;
    if (use != UseBeforeMove::opened) {
        ASSERT_EQ(qvx_qdb_get(index, 1, 1, &read, &length, 0), 0);
    }
    if (use == UseBeforeMove::flushed) {
        ASSERT_EQ(qvx_qdb_put(index, 1, 2, &second, 4, 0), 0);
        ASSERT_EQ(qvx_qdb_flush(index), 0);
    }
    if (move == Move::renamed) {
        std::filesystem::rename(path, renamed);
    } else {
        std::filesystem::remove(path);
    }
    if (move == Move::replaced) {
        ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(
            sqlite3_exec(other, "CREATE TABLE other (x); INSERT INTO other VALUES (5)", nullptr, nullptr, nullptr),
            SQLITE_OK);
    }
    EXPECT_EQ(qvx_qdb_flush(index), 0);
    // The flushes a WAL file took before it lost its name stay in the WAL beside the old one, which the close tells.
    const bool flushes_left_behind = wal && use == UseBeforeMove::flushed && move != Move::renamed;
    EXPECT_EQ(qvx_qdb_close(index), flushes_left_behind ? 4 : 0);
    if (flushes_left_behind) {
        ASSERT_EQ(process.messages().size(), 1u);
        EXPECT_THAT(process.messages()[0].text, ::testing::HasSubstr("moved.qdb was moved while it was open"));
    } else {
        EXPECT_TRUE(process.messages().empty()) << process.messages().front().text;
    }
    if (move == Move::replaced) {
        EXPECT_EQ(first_text(other, "SELECT group_concat(x) FROM other"), "5");
        sqlite3_close(other);
    }
    if (move == Move::renamed) {
        ASSERT_EQ(sqlite3_open(renamed.c_str(), &other), SQLITE_OK);
        EXPECT_EQ(first_text(other, "SELECT count(*) FROM qdb_record"), use == UseBeforeMove::flushed ? "2" : "1");
        sqlite3_close(other);
    }
}

// A file removed, renamed or replaced while open, in either journal mode, with nothing written since its last flush
// loses nothing: its flush answers 0, where it failed as if writes were lost, and so does the close of a file that
// had no flush of its own to carry, where a WAL file told its flushes lost. A renamed file keeps its records under
// its new name, and a file put in its place is left as it is.
TEST(QdbCalls, StoreNothingAndFailNothingWhereAMovedFileHoldsNoNewWrites) {
    for (const bool wal : {false, true}) {
        for (const auto use : {UseBeforeMove::opened, UseBeforeMove::read, UseBeforeMove::flushed}) {
            for (const auto move : {Move::removed, Move::renamed, Move::replaced}) {
                SCOPED_TRACE(::testing::Message() << "wal " << wal << ", use " << static_cast<int>(use) << ", move "
                                                  << static_cast<int>(move));
                expect_nothing_lost_after_move(wal, use, move);
            }
        }
    }
}

// A file in WAL mode renamed by another program while open refuses the flush after the rename, and its close leaves
// the earlier flushes in the file under its new name, where SQLite left them in the WAL beside the old name.
TEST(QdbCalls, KeepEarlierFlushesInAWalFileRenamedWhileOpen) {
    RenamedWalQdb file;
    ASSERT_TRUE(file.make());
    const int index = qdb_with_a_write_since_the_flush(file.path.string());
    ASSERT_GT(index, 0);
    ASSERT_EQ(std::system(("mv " + file.path.string() + " " + file.renamed.string()).c_str()), 0);
    EXPECT_EQ(qvx_qdb_flush(index), 4);
    EXPECT_EQ(qvx_qdb_close(index), 4);
    EXPECT_EQ(file.renamed_text("SELECT group_concat(key_high || ',' || key_low) FROM qdb_record"), "1,1");
}

// A QDB file is not made at the old name of a WAL file renamed while open, which still holds flushes only in the WAL
// left there: SQLite deleted that WAL as the new empty file opened, so the renamed file lost them. Once the renamed
// file closes, its flushes are in it and a file may be made there; an empty WAL beside the name holds nothing.
TEST(QdbCalls, MakeNoFileBesideTheFlushesOfAWalFileRenamedWhileOpen) {
    RenamedWalQdb file;
    ASSERT_TRUE(file.make());
    sqlite3* other = nullptr;
    const int index = qdb_with_a_write_since_the_flush(file.path.string());
    ASSERT_GT(index, 0);
    std::filesystem::rename(file.path, file.renamed);
    EXPECT_EQ(qvx_qdb_init(file.path.c_str(), 99), -28);
    ASSERT_EQ(file.process.messages().size(), 2u) << "the reason, then the call's own message";
    EXPECT_EQ(file.process.messages()[0].routine, "QDB open");
    EXPECT_THAT(file.process.messages()[0].text, ::testing::HasSubstr("moved.qdb-wal beside it holds the commits"));
    EXPECT_FALSE(std::filesystem::exists(file.path));
    qvx_qdb_close(index);
    EXPECT_EQ(file.renamed_text("SELECT group_concat(key_high || ',' || key_low) FROM qdb_record"), "1,1");
    EXPECT_EQ(file.renamed_text("PRAGMA integrity_check"), "ok");
    const int made = qvx_qdb_init(file.path.c_str(), 99);
    EXPECT_GT(made, 0) << "the WAL left at the old name is empty now";
    qvx_qdb_close(made);
    ASSERT_EQ(sqlite3_open_v2(file.path.c_str(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    EXPECT_EQ(first_text(other, "SELECT count(*) FROM qdb_record"), "0");
    sqlite3_close(other);
}

// A file another program puts at the old name of a WAL file renamed while open, a copy of another QDB or an empty
// one, takes none of its flushes: they reach the renamed file as it closes, where the file put there read them as its
// own and the renamed file lost them.
TEST(QdbCalls, KeepFlushesOfAWalFileRenamedWhileOpenFromAFilePutAtItsOldName) {
    for (const bool copied : {true, false}) {
        SCOPED_TRACE(copied ? "a copy of another file" : "an empty file");
        RenamedWalQdb file;
        ASSERT_TRUE(file.make(true));
        sqlite3* other = nullptr;
        const int index = qdb_with_a_write_since_the_flush(file.path.string());
        ASSERT_GT(index, 0);
        std::filesystem::rename(file.path, file.renamed);
        if (copied) {
            std::filesystem::copy_file(file.other_file, file.path);
        } else {
            std::ofstream(file.path).close();
        }
        EXPECT_EQ(qvx_qdb_close(index), 4) << "the write after the flush is lost";
        EXPECT_EQ(file.renamed_text("SELECT group_concat(key_high || ',' || key_low) FROM qdb_record"), "1,1");
        EXPECT_EQ(file.renamed_text("PRAGMA integrity_check"), "ok");
        if (copied) {
            ASSERT_EQ(sqlite3_open_v2(file.path.c_str(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
            EXPECT_EQ(first_text(other, "SELECT count(*) FROM qdb_record"), "0");
            EXPECT_EQ(first_text(other, "PRAGMA integrity_check"), "ok");
            sqlite3_close(other);
        }
    }
}

// A WAL file renamed while open whose earlier flushes cannot be brought into it as it closes, because another
// program wrote into the WAL left at the old name through a file put there, also with the WAL's index removed by
// hand first so that the two no longer share it, or took the WAL away, fails its close with one message naming what
// became of them, where the close answered 0 with nothing pending and the flushes missing. What the other program
// wrote stays its own: the close empties no WAL it still reads.
TEST(QdbCalls, FailTheCloseOfAFileRenamedWhileOpenWhoseFlushesCannotFollowIt) {
    enum class There { written, written_with_index_removed, wal_removed };
    for (const auto there : {There::written, There::written_with_index_removed, There::wal_removed}) {
        SCOPED_TRACE(static_cast<int>(there));
        RenamedWalQdb file;
        ASSERT_TRUE(file.make(true));
        sqlite3* other = nullptr;
        const int index = qdb_with_a_flush(file.path);
        ASSERT_GT(index, 0);
        std::filesystem::rename(file.path, file.renamed);
        if (there == There::written_with_index_removed) {
            std::filesystem::remove(file.path.string() + "-shm");
            ASSERT_TRUE(make_wal_qdb(file.other_file)) << "a file that reads the WAL beside it";
        }
        if (there == There::wal_removed) {
            std::filesystem::remove(file.path.string() + "-wal");
        } else {
            std::filesystem::copy_file(file.other_file, file.path);
            ASSERT_EQ(sqlite3_open(file.path.c_str(), &other), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(other, "INSERT INTO qdb_setting VALUES ('other', 1)", nullptr, nullptr, nullptr),
                      SQLITE_OK);
        }
        const int closed = qvx_qdb_close(index);
        if (other != nullptr) {
            sqlite3_close(other);
            ASSERT_EQ(sqlite3_open_v2(file.path.c_str(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
            EXPECT_EQ(first_text(other, "SELECT count(*) FROM qdb_setting WHERE name = 'other'"), "1");
            EXPECT_EQ(first_text(other, "PRAGMA integrity_check"), "ok");
            sqlite3_close(other);
        }
        const bool kept = file.renamed_text("SELECT count(*) FROM qdb_record") == "1";
        EXPECT_EQ(closed, kept ? 0 : 4) << "a close answered 0 leaves every flush in the file";
        if (closed != 0) {
            ASSERT_EQ(file.process.messages().size(), 1u);
            EXPECT_EQ(file.process.messages()[0].number, 10910);
            EXPECT_THAT(file.process.messages()[0].text, ::testing::HasSubstr("moved.qdb was moved while it was open"));
        }
    }
}

bool appears(const std::filesystem::path& path) {
    for (int tries = 0; tries < 1000 && !std::filesystem::exists(path); ++tries) {
        usleep(10'000);
    }
    return std::filesystem::exists(path);
}

// A WAL file renamed while two programs have it open leaves the copy of its earlier flushes to the last of them to
// close, whose WAL is as it left it: the first close answers 0 and says nothing, where it told them lost, and the
// renamed file holds the flushes of both, also with a copy of another file put at the old name.
TEST(QdbCalls, LeaveTheFlushesOfAFileRenamedWhileOpenToItsLastProgramToClose) {
    if (const auto child = qvx::testing::child_arguments()) {
        const int index = qvx_qdb_init(child->at(0).c_str(), 99);
        const int word = 2;
        const bool flushed = index > 0 && qvx_qdb_put(index, 1, 2, &word, 4, 0) == 0 && qvx_qdb_flush(index) == 0;
        std::ofstream(child->at(1) + "/opened").close();
        const bool told = appears(child->at(1) + "/close");
        _exit(flushed && told && qvx_qdb_close(index) == 0 ? 0 : 1);
    }
    for (const bool copied : {false, true}) {
        SCOPED_TRACE(copied ? "a copy of another file put at the old name" : "nothing at the old name");
        RenamedWalQdb file;
        ASSERT_TRUE(file.make(true));
        const int index = qdb_with_a_flush(file.path);
        ASSERT_GT(index, 0);
        const pid_t child = qvx::testing::start_child({file.path.string(), file.folder.path().string()});
        ASSERT_GT(child, 0);
        ASSERT_TRUE(appears(file.folder.path() / "opened"));
        std::filesystem::rename(file.path, file.renamed);
        if (copied) {
            std::filesystem::copy_file(file.other_file, file.path);
        }
        EXPECT_EQ(qvx_qdb_close(index), 0);
        EXPECT_TRUE(file.process.messages().empty());
        std::ofstream(file.folder.path() / "close").close();
        EXPECT_EQ(qvx::testing::exit_code_of(child, "the second program"), 0);
        EXPECT_EQ(file.renamed_text("SELECT group_concat(key_low) FROM qdb_record"), "1,2");
        EXPECT_EQ(file.renamed_text("PRAGMA integrity_check"), "ok");
    }
}

// The last program to close a renamed WAL file brings over the flushes of those closed before it, which answered 0
// trusting it to; where it cannot (a folder or a copy at the old name), its close answers 4, though it flushed
// nothing itself, where it answered 0 with the flushes in neither file.
TEST(QdbCalls, FailTheLastCloseOfARenamedFileThatCannotBringOverTheFlushesOfOthers) {
    if (const auto child = qvx::testing::child_arguments()) {
        const int index = qvx_qdb_init(child->at(0).c_str(), 99);
        std::ofstream(child->at(1) + "/opened").close();
        const bool told = index > 0 && appears(child->at(1) + "/close");
        _exit(told ? qvx_qdb_close(index) : 1);
    }
    for (const bool folder_there : {true, false}) {
        SCOPED_TRACE(folder_there ? "a folder put at the old name" : "a copy put at the old name");
        RenamedWalQdb file;
        ASSERT_TRUE(file.make());
        const int index = qvx_qdb_init(file.path.c_str(), 99);
        const pid_t child = qvx::testing::start_child({file.path.string(), file.folder.path().string()});
        ASSERT_GT(child, 0);
        ASSERT_TRUE(appears(file.folder.path() / "opened"));
        const int word = 1;
        ASSERT_EQ(qvx_qdb_put(index, 1, 1, &word, 4, 0), 0);
        ASSERT_EQ(qvx_qdb_flush(index), 0);
        std::filesystem::rename(file.path, file.renamed);
        if (folder_there) {
            std::filesystem::create_directory(file.path);
        } else {
            std::filesystem::copy_file(file.renamed, file.path);
        }
        EXPECT_EQ(qvx_qdb_close(index), 0) << "the second program still has the file open";
        std::ofstream(file.folder.path() / "close").close();
        EXPECT_EQ(qvx::testing::exit_code_of(child, "the second program"), 4);
        EXPECT_EQ(file.renamed_text("SELECT count(*) FROM qdb_record"), "0");
    }
}

// On a full disk the first failed write loses the writes since the last flush and says so; the writes that fail after
// it lose nothing more and say nothing, where each of them told again that writes were lost. A write that went
// through in between is lost with the next failure, which says so again.
TEST(QdbCalls, ReportWritesLostOnAFullDiskOnceForEachLoss) {
    testkit::FreshProcess process;
    test::TemporaryFolder folder;
    const auto name = (folder.path() / "full.qdb").string();
    const int index = qdb_with_a_write_since_the_flush(name);
    ASSERT_GT(index, 0);
    const int word = 3;
    const std::vector<int> large(4096, 7);
    const auto losses = [&process] {
        return std::count_if(process.messages().begin(), process.messages().end(),
                             [](const Message& message) { return message.number == 10910; });
    };
    const auto put_large_on_a_full_disk = [&](int count) {
        const testkit::FileSizeLimit full(512);
        for (int low = 10; low < 10 + count; ++low) {
            EXPECT_NE(qvx_qdb_put(index, 1, low, large.data(), static_cast<int>(large.size() * 4), 0), 0);
        }
    };
    put_large_on_a_full_disk(3);
    EXPECT_EQ(losses(), 1);
    ASSERT_EQ(qvx_qdb_put(index, 1, 3, &word, 4, 0), 0);
    put_large_on_a_full_disk(2);
    EXPECT_EQ(losses(), 2);
    EXPECT_EQ(qvx_qdb_flush(index), 0);
    int read = 0, length = 4;
    EXPECT_EQ(qvx_qdb_get(index, 1, 1, &read, &length, 0), 0);
    length = 4;
    EXPECT_NE(qvx_qdb_get(index, 1, 3, &read, &length, 0), 0);
    EXPECT_EQ(qvx_qdb_close(index), 0);
}

// SQLite reads "file:..." as a URI and ":memory:" as a database in memory. A QDB of such a name is the file of that
// name, and m.qdb beside it is left as it was.
TEST(QdbCalls, OpenNamesThatSQLiteReadsAsURIsOrMemoryAsFilesOfTheirOwn) {
    testkit::FreshProcess process;
    test::TemporaryFolder folder;
    const qvx::testing::WorkingFolder working_folder(folder.path());
    const auto put_word = [](const char* name, int word) {
        const int index = qvx_qdb_init(name, 99);
        ASSERT_GT(index, 0);
        ASSERT_EQ(qvx_qdb_put(index, 1, 1, &word, 4, 0), 0);
        ASSERT_EQ(qvx_qdb_close(index), 0);
    };
    put_word("m.qdb", 7);
    for (const char* name : {"file:m.qdb", "file:m.qdb?mode=memory", ":memory:", "file::memory:"}) {
        SCOPED_TRACE(name);
        put_word(name, 42);
        EXPECT_EQ(qvx::testing::sqlite3_output(folder.path() / name, "select hex(words) from qdb_record"),
                  "2A000000\n");
    }
    EXPECT_EQ(qvx::testing::sqlite3_output(folder.path() / "m.qdb", "select hex(words) from qdb_record"), "07000000\n");
}

// A writer killed after its change outgrew its cache has changed the file itself; the journal it left behind
// undoes that, but only a connection that may write can roll it back.
TEST(QdbCalls, RefuseToReadAFileAKilledWriterLeftHalfChangedAndSayHowToRecoverIt) {
    if (const auto child = qvx::testing::child_arguments()) {
        sqlite3* connection = nullptr;
        sqlite3_open(child->at(0).c_str(), &connection);
        sqlite3_exec(connection, "PRAGMA cache_size = 10; BEGIN; UPDATE qdb_record SET words = zeroblob(400)",
                     nullptr, nullptr, nullptr);
        kill(getpid(), SIGKILL);
    }
    testkit::FreshProcess process;
    test::TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "killed.qdb";
    const std::filesystem::path journal = path.string() + "-journal";
    constexpr int keys = 5000;
    const int writer = qvx_qdb_init(path.c_str(), 99);
    ASSERT_GT(writer, 0);
    for (int low = 1; low <= keys; ++low) {
        const std::vector<int> record(16, low);
        ASSERT_EQ(qvx_qdb_put(writer, 1, low, record.data(), 64, 0), 0);
    }
    ASSERT_EQ(qvx_qdb_close(writer), 0);
    const pid_t child = qvx::testing::start_child({path.string()});
    ASSERT_GT(child, 0);
    ASSERT_TRUE(qvx::testing::ended_by(child, SIGKILL, "the writer killed in the middle of its change"));
    ASSERT_TRUE(std::filesystem::exists(journal));
    const auto journal_size = std::filesystem::file_size(journal);

    EXPECT_EQ(qvx_qdb_init(path.c_str(), 95), -48);
    const auto told = std::find_if(process.messages().begin(), process.messages().end(), [](const Message& message) {
        return message.text.find("left a journal behind") != std::string::npos &&
               message.text.find("opened for writing, which recovers it") != std::string::npos;
    });
    ASSERT_NE(told, process.messages().end()) << "the refusal says why and what recovers the file";
    EXPECT_NE(told->text.find(path.string()), std::string::npos);
    EXPECT_EQ(std::filesystem::file_size(journal), journal_size) << "reading leaves the journal as it was";

    const int recovering = qvx_qdb_init(path.c_str(), 99);
    ASSERT_GT(recovering, 0);
    EXPECT_FALSE(std::filesystem::exists(journal));
    ASSERT_EQ(qvx_qdb_close(recovering), 0);
    const int reader = qvx_qdb_init(path.c_str(), 95);
    ASSERT_GT(reader, 0);
    for (int low = 1; low <= keys; ++low) {
        std::vector<int> record(16, 0);
        int length = 64;
        ASSERT_EQ(qvx_qdb_get(reader, 1, low, record.data(), &length, 0), 0) << low;
        EXPECT_EQ(record, std::vector<int>(16, low)) << low;
    }
    EXPECT_EQ(qvx_qdb_close(reader), 0);
}

TEST(OrdinalCalls, ReadWordsAndWriteAtPositions) {
    testkit::FreshProcess process;
    const int index = 0, kwh = 3, kwl = 1000001, one = 1, zero = 0, again = -1;
    int status = -1;
    const int first[] = {110, 1, 2, 3}, second[] = {103, 5};
    int length = 4;
    qvx_q_write_record_at(&index, &kwh, &kwl, first, &length, &zero, &status);
    ASSERT_EQ(status, 0);
    length = 2;
    qvx_q_write_record_at(&index, &kwh, &kwl, second, &length, &one, &status);
    ASSERT_EQ(status, 0);

    int buffer[4] = {};
    length = 2;
    qvx_q_read_record_variable(&index, &kwh, &kwl, buffer, &length, &zero, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(length, 4) << "position 0 with a room of 2 answers the longest length";
    length = 1;
    qvx_q_record_read_seq(&index, &kwh, &kwl, buffer, &length, &one, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(length, 1) << "the named reads answer the words delivered";
    length = 4;
    qvx_q_read_record(&index, &kwh, &kwl, buffer, &length, &again, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(length, 2);

    const int replaced[] = {103, 6};
    length = 2;
    qvx_q_record_write(&index, &kwh, &kwl, replaced, &length, &again, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(databases().work().records({kwh, kwl}), (std::vector<Record>{{110, 1, 2, 3}, {103, 6}}));

    int exists = -1;
    qvx_q_key_exists(&index, &kwh, &kwl, &exists);
    EXPECT_EQ(exists, 2);
    int high = 3, low = 0;
    const int next = 1;
    qvx_q_key_step(&index, &high, &low, &next, nullptr);
    EXPECT_EQ(low, kwl);
    qvx_q_key_step(&index, &high, &low, &next, nullptr);
    EXPECT_EQ(high, 0) << "(0, 0) past the last key";
    // The neighbouring key ends a walk alike, also in a database that is not open, where it kept the key.
    for (const int walked : {index, 9, 99}) {
        SCOPED_TRACE(walked);
        high = 3;
        low = kwl;
        qvx_q_neighbour_key(&walked, &high, &low, &next, nullptr);
        EXPECT_EQ(std::pair(high, low), std::pair(0, 0));
    }
    int current = 5;
    const int selector = -1;
    qvx_q_current_database(&selector, &current);
    EXPECT_EQ(current, 0);
}

TEST(OrdinalCalls, AnswerOneHundredTwentyEightWhenMemoryRunsOut) {
    testkit::FreshProcess process;
    databases().work().set_fault_hook([](Operation) -> bool { throw std::bad_alloc(); });
    int buffer[2], length = 8;
    EXPECT_EQ(qvx_qdb_get(0, 1, 1, buffer, &length, 0), 128);
    const int index = 0, kwh = 1, kwl = 1, words = 1, mode = 1;
    int status = 0;
    qvx_q_record_write(&index, &kwh, &kwl, buffer, &words, &mode, &status);
    EXPECT_EQ(status, 128);
    ASSERT_FALSE(process.messages().empty());
    EXPECT_EQ(process.messages().front().number, 10901);
}

TEST(OrdinalCalls, ConvertPackedText) {
    const int words[] = {0x44434241, 0x20202045};
    char text[6];
    qvx_q_unpack_text(words, text, 6);
    EXPECT_EQ(std::string(text, 6), "ABCDE ");
    int packed[2] = {};
    qvx_q_pack_text("AB", packed, 2);
    EXPECT_EQ(packed[0], 0x20204241);
    char field[9] = {};
    const int characters = 5, count = 2;
    qvx_q_text_of_field(words, field, &characters);
    EXPECT_STREQ(field, "ABCDE");
    qvx_q_text_of_words(words, &count, field);
    EXPECT_STREQ(field, "ABCDE   ");
    const int label = 0x20203241;
    char label_field[4];
    qvx_q_word_to_text(&label, label_field, 4);
    EXPECT_EQ(std::string(label_field, 4), "A2  ");
    int back = 0;
    qvx_q_text_to_word(&back, "A2", 2);
    EXPECT_EQ(back, label);
    const int number = 12;
    qvx_q_int_to_text(&number, label_field);
    EXPECT_EQ(std::string(label_field, 4), "  12");
    char lower[] = "gaxvar";
    const int lower_length = 6;
    qvx_q_upper_case(lower, &lower_length);
    EXPECT_STREQ(lower, "GAXVAR");
    EXPECT_EQ(qvx_q_text_code(words), 0x44434241);
}

}  // namespace
TEST(CApi, PacksNamedTextsIntoWordsAndBack) {
    int word = 0;
    qvx_text2word(&word, "DESIGN");
    EXPECT_EQ(word, 0x49534544);  // "DESI", the first character in the lowest byte
    qvx_text2word(&word, "AB");
    EXPECT_EQ(word, 0x20204241);
    char four[4];
    qvx_word2text(&word, four);
    EXPECT_EQ(std::string(four, 4), "AB  ");

    int words[3] = {0, 0, 0};
    qvx_text2words(words, 3, "TAB(XL,YL)");
    EXPECT_EQ(words[2], 0x2020294c);  // "L)" and two blanks
    char text[13];
    qvx_words2text(words, 3, text);
    EXPECT_STREQ(text, "TAB(XL,YL)");
    qvx_text2words(words, 1, "LONGER");
    qvx_words2text(words, 1, text);
    EXPECT_STREQ(text, "LONG");
    qvx_words2text(words, 0, text);
    EXPECT_STREQ(text, "");
}

}  // namespace qvx::q
