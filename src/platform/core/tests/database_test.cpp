#include "qvx/q/database.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <test_child.h>
#include <test_files.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <thread>

#include "qvx/q/messages.h"
#include "qvx/q/testkit/failing_disk.h"
#include "qvx/q/testkit/file_size_limit.h"
#include "qvx/q/testkit/fresh_process.h"
#include "temporary_folder.h"
#include "watchdog.h"

namespace qvx::q {
namespace {

using ::testing::ElementsAre;

/// Runs SQL on a file with SQLite's own calls, as another program would.
void run_sql(const std::filesystem::path& path, const char* sql) {
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &connection), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(connection, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(connection);
    sqlite3_close(connection);
}

std::unique_ptr<Database> open_file(const std::filesystem::path& path, Access access = Access::read_write) {
    auto opened = Database::open(path, access);
    if (auto* error = std::get_if<OpenError>(&opened)) {
        ADD_FAILURE() << "cannot open " << path << ": " << static_cast<int>(*error);
        return nullptr;
    }
    return std::move(std::get<std::unique_ptr<Database>>(opened));
}

/// The plainest QDB there is: a sorted map from keys to records, with one read position for each key.
struct MapModel {
    std::map<Key, std::vector<Record>> keys;
    std::map<Key, std::size_t> read_last;  // index + 1 of the record read last

    void replace(Key key, std::vector<Record> records) {
        if (records.empty()) {
            keys.erase(key);
        } else {
            keys[key] = std::move(records);
        }
        read_last.erase(key);
    }
    void append(Key key, const Record& record) { keys[key].push_back(record); }
    std::optional<Key> next(Key key) const {
        const auto found = keys.upper_bound(key);
        return found == keys.end() ? std::nullopt : std::optional(found->first);
    }
    std::optional<Key> previous(Key key) const {
        auto found = keys.lower_bound(key);
        return found == keys.begin() ? std::nullopt : std::optional(std::prev(found)->first);
    }
};

/// Random operations on a database and on the model, checked against each other after every step.
void check_against_model(Database& database, unsigned seed) {
    std::mt19937 random(seed);
    MapModel model;
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    auto some_key = [&] { return Key{pick(-2, 2), pick(-3, 3)}; };
    auto some_record = [&] {
        Record record(static_cast<std::size_t>(pick(0, 5)));
        for (auto& word : record) {
            word = pick(-1000, 1000);
        }
        return record;
    };
    for (int step = 0; step < 600; ++step) {
        const Key key = some_key();
        SCOPED_TRACE(::testing::Message() << "step " << step << " key " << key.high << "," << key.low);
        switch (pick(0, 5)) {
            case 0: {
                std::vector<Record> records(static_cast<std::size_t>(pick(0, 3)));
                for (auto& record : records) {
                    record = some_record();
                }
                database.replace(key, records);
                model.replace(key, records);
                break;
            }
            case 1: {
                const Record record = some_record();
                database.append(key, record);
                model.append(key, record);
                break;
            }
            case 2:
                database.erase(key);
                model.replace(key, {});
                break;
            case 3: {
                Record buffer(8);
                const auto result = database.read(key, buffer, 1);
                auto& last = model.read_last[key];
                const auto found = model.keys.find(key);
                if (found == model.keys.end()) {
                    EXPECT_EQ(result.status, Status::no_key);
                    model.read_last.erase(key);
                } else if (last >= found->second.size()) {
                    EXPECT_EQ(result.status, Status::end_of_key);
                } else {
                    ASSERT_EQ(result.status, Status::ok);
                    buffer.resize(result.delivered);
                    EXPECT_EQ(buffer, found->second[last]);
                    ++last;
                }
                break;
            }
            case 4: {
                const Record record = some_record();
                const auto status = database.write(key, record, WriteMode::replace_current);
                const auto last = model.read_last.find(key);
                if (last == model.read_last.end() || last->second == 0) {
                    EXPECT_EQ(status, Status::no_current_record);
                } else {
                    EXPECT_EQ(status, Status::ok);
                    model.keys[key][last->second - 1] = record;
                }
                break;
            }
            case 5:
                EXPECT_EQ(database.next_key(key), model.next(key));
                EXPECT_EQ(database.previous_key(key), model.previous(key));
                break;
        }
        const auto expected = model.keys.find(key);
        EXPECT_EQ(database.records(key), expected == model.keys.end() ? std::vector<Record>() : expected->second);
        EXPECT_EQ(database.contains(key), expected != model.keys.end());
    }
    for (int high = -2; high <= 2; ++high) {
        std::vector<std::int32_t> lows;
        for (const auto& [key, records] : model.keys) {
            if (key.high == high) {
                lows.push_back(key.low);
            }
        }
        EXPECT_EQ(database.keys(high), lows);
    }
}

TEST(Database, BehavesLikeAMapInMemoryAndInAFile) {
    auto memory = Database::create_in_memory();
    check_against_model(*memory, 1);
    test::TemporaryFolder folder;
    auto file = open_file(folder.path() / "model.qdb");
    check_against_model(*file, 2);
}

TEST(Database, KeepsOneCursorForEachKeySoReadsNest) {
    auto database = Database::create_in_memory();
    const Key first{3, 1}, second{3, 2};
    for (Word word : {10, 11, 12}) {
        database->append(first, Record{word});
    }
    for (Word word : {20, 21}) {
        database->append(second, Record{word});
    }
    std::vector<Word> order;
    Record buffer(1);
    for (int round = 0; round < 3; ++round) {
        for (const Key key : {first, second}) {
            const auto result = database->read(key, buffer, round == 0 ? 0 : 1);
            order.push_back(delivered(result.status) ? buffer[0] : -to_int(result.status));
        }
    }
    EXPECT_THAT(order, ElementsAre(10, 20, 11, 21, 12, -2));
    database->release(second);
    ASSERT_EQ(database->read(second, buffer, 1).status, Status::ok);
    EXPECT_EQ(buffer[0], 20) << "a released key starts again at its first record";
}

TEST(Database, ReadsManyKeysInTurnInEveryAccess) {
    test::TemporaryFolder folder;
    const auto path = folder.path() / "turns.qdb";
    constexpr int key_count = 20, records_per_key = 5;  // more keys than statements kept for walking
    {
        auto database = open_file(path);
        for (int key = 0; key < key_count; ++key) {
            for (int number = 0; number < records_per_key; ++number) {
                database->append({1, key}, Record{key * 100 + number});
            }
        }
    }
    for (const auto access : {Access::read_write, Access::read_only}) {
        auto database = open_file(path, access);
        Record buffer(1);
        for (int number = 0; number < records_per_key; ++number) {
            for (int key = 0; key < key_count; ++key) {
                SCOPED_TRACE(::testing::Message() << "key " << key << " record " << number);
                ASSERT_EQ(database->read({1, key}, buffer, number == 0 ? 0 : 1).status, Status::ok);
                EXPECT_EQ(buffer[0], key * 100 + number);
                if (access == Access::read_write && key % 7 == 0) {
                    database->append({2, key}, buffer);  // a write between two reads
                }
            }
        }
        for (int key = 0; key < key_count; ++key) {
            EXPECT_EQ(database->read({1, key}, buffer, 1).status, Status::end_of_key);
        }
    }
}

/// A key of `count` records, each the one word of its number, in a new file at `path`.
void write_numbered_key(const std::filesystem::path& path, Key key, int count) {
    auto database = open_file(path);
    for (Word number = 1; number <= count; ++number) {
        database->append(key, Record{number});
    }
}

TEST(Database, WalksALongKeyAlikeInEveryAccess) {
    // Random steps forward, back and again over a key long enough for several of the batches that a file open
    // for reading is read in, against the plain index of the record read last.
    test::TemporaryFolder folder;
    const auto path = folder.path() / "long.qdb";
    const Key key{4, 4};
    constexpr int record_count = 1500;
    write_numbered_key(path, key, record_count);
    for (const auto access : {Access::read_write, Access::read_only}) {
        SCOPED_TRACE(access == Access::read_only ? "read only" : "read and write");
        auto database = open_file(path, access);
        std::mt19937 random(7);
        int current = 0;  // the number of the record read last; 0 before the first
        Record buffer(1);
        for (int step = 0; step < 4000; ++step) {
            SCOPED_TRACE(::testing::Message() << "step " << step << " at " << current);
            const int choice = std::uniform_int_distribution<int>(0, 99)(random);
            if (choice < 2) {
                ASSERT_EQ(database->read(key, buffer, 0).status, Status::ok);
                current = 1;
            } else if (choice < 12) {
                ASSERT_EQ(database->read(key, {}, -1).status, current > 0 ? Status::ok : Status::end_of_key);
                current = std::max(current - 1, 0);
                continue;
            } else if (choice < 20) {
                ASSERT_EQ(database->read(key, buffer, -1).status, current > 0 ? Status::ok : Status::end_of_key);
            } else if (current < record_count) {
                ASSERT_EQ(database->read(key, buffer, 1).status, Status::ok);
                ++current;
            } else {
                ASSERT_EQ(database->read(key, buffer, 1).status, Status::end_of_key);
                continue;
            }
            if (current > 0) {
                ASSERT_EQ(buffer[0], current);
            }
        }
    }
}

// Another program writing the file at `path`: on each request read from `requests` it writes key 2, appends
// behind the last record of `walked`, whose records are numbered up to `appended`, and commits, and answers on
// `answers` whether that worked. Gives its exit code.
int commit_on_request(const std::filesystem::path& path, Key walked, Word appended, int requests, int answers) {
    auto opened = Database::open(path, Access::read_write);
    auto* database = std::get_if<std::unique_ptr<Database>>(&opened);
    char request = 0;
    while (database != nullptr && ::read(requests, &request, 1) == 1) {
        char answer = 'y';
        try {
            (*database)->append({2, appended}, Record{appended});
            (*database)->append(walked, Record{++appended});
            (*database)->flush();
        } catch (const StorageError&) {
            answer = 'n';
        }
        if (::write(answers, &answer, 1) != 1) {
            break;
        }
    }
    return database != nullptr ? 0 : 1;
}

TEST(Database, LetsAnotherProgramCommitWhileItWalksAKeyOfAFileOpenForReading) {
    const Key walked{1, 1};
    constexpr int record_count = 20000;
    constexpr int records_between_commits = 1000;
    constexpr int commits = record_count / records_between_commits;
    if (const auto child = qvx::testing::child_arguments()) {
        _exit(commit_on_request(child->at(0), walked, record_count, std::stoi(child->at(1)), std::stoi(child->at(2))));
    }
    test::TemporaryFolder folder;
    const auto path = folder.path() / "shared.qdb";
    write_numbered_key(path, walked, record_count);
    int requests[2], answers[2];
    ASSERT_EQ(pipe2(requests, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(answers, O_CLOEXEC), 0);
    // Only the writer's ends go to it, so that it sees the end of the requests once this closes its own.
    fcntl(requests[0], F_SETFD, 0);
    fcntl(answers[1], F_SETFD, 0);
    const pid_t writer =
        qvx::testing::start_child({path.string(), std::to_string(requests[0]), std::to_string(answers[1])});
    ASSERT_GT(writer, 0);
    close(requests[0]);
    close(answers[1]);
    const auto commit_in_writer = [&] {
        char answer = 'n';
        pollfd answered{answers[0], POLLIN, 0};
        return ::write(requests[1], "c", 1) == 1 &&
               poll(&answered, 1, static_cast<int>(qvx::testing::patience.count())) == 1 &&
               ::read(answers[0], &answer, 1) == 1 && answer == 'y';
    };

    auto database = open_file(path, Access::read_only);
    ASSERT_TRUE(database);
    std::vector<Word> seen;
    Record buffer(1);
    for (ReadResult read = database->read(walked, buffer, 0); delivered(read.status);
         read = database->read(walked, buffer, 1)) {
        seen.push_back(buffer[0]);
        if (seen.size() % records_between_commits == 0 && seen.size() <= record_count) {
            ASSERT_TRUE(commit_in_writer())
                << "the writer could not commit while the key was walked, at record " << seen.size();
        }
    }
    close(requests[1]);
    close(answers[0]);
    EXPECT_EQ(qvx::testing::exit_code_of(writer, "the program writing the file"), 0);

    // Every record once and in order, and then every record the writer appended before the walk came to the end.
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(record_count + commits));
    for (std::size_t index = 0; index < seen.size(); ++index) {
        ASSERT_EQ(seen[index], static_cast<Word>(index + 1)) << "at " << index;
    }
    EXPECT_EQ(database->keys(2).size(), static_cast<std::size_t>(commits));
}

/// Whether another program can commit to the QDB at `path` now, without waiting for a lock.
bool another_program_commits(const std::filesystem::path& path) {
    sqlite3* connection = nullptr;
    const bool committed =
        sqlite3_open(path.c_str(), &connection) == SQLITE_OK &&
        sqlite3_exec(connection, "UPDATE qdb_record SET words = words", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(connection);
    return committed;
}

TEST(Database, EndsItsReadsForAnotherProgramsCommitsOnlyWhereNothingIsPending) {
    test::TemporaryFolder folder;
    const auto path = folder.path() / "shared.qdb";
    auto database = open_file(path);
    ASSERT_TRUE(database);
    const std::vector<Record> one{{1}};
    database->replace({1, 1}, one);
    database->flush();
    EXPECT_EQ(database->records({1, 1}), one);
    EXPECT_FALSE(another_program_commits(path)) << "the read holds the file until the transaction ends";
    EXPECT_TRUE(database->end_reads());
    EXPECT_TRUE(another_program_commits(path));
    EXPECT_EQ(database->records({1, 1}), one);
    {
        Database::Savepoint savepoint(*database);
        EXPECT_FALSE(database->end_reads()) << "a savepoint is open";
    }
    database->replace({1, 2}, one);
    EXPECT_FALSE(database->end_reads()) << "a write is pending";
    EXPECT_FALSE(another_program_commits(path));
    database->flush();
    EXPECT_EQ(database->records({1, 2}), one);
    auto reader = open_file(path, Access::read_only);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->records({1, 2}), one) << "the pending write reached the file at the flush";
    EXPECT_FALSE(reader->end_reads()) << "a file open for reading holds no transaction";
}

// Opening a file in WAL mode a second time read its header through a descriptor of its own, whose close dropped the
// locks of the first connection: another program closing the file took it for unused and removed its "-wal" and
// "-shm" under it, and did not see the commits made after.
TEST(Database, ASecondOpenOfAFileLeavesItsLogToOtherPrograms) {
    const Key key{1, 1};
    if (const auto arguments = qvx::testing::child_arguments()) {
        if (arguments->at(1) == "read") {
            // As another program reads the file and closes it, which removes its log where nobody else has it open.
            sqlite3* reader = nullptr;
            const bool read = sqlite3_open(arguments->at(0).c_str(), &reader) == SQLITE_OK &&
                              sqlite3_exec(reader, "select count(*) from sqlite_master", nullptr, nullptr, nullptr) ==
                                  SQLITE_OK;
            sqlite3_close(reader);
            std::_Exit(read ? 0 : 100);
        }
        auto database = Database::open(arguments->at(0), Access::read_only);
        auto* opened = std::get_if<std::unique_ptr<Database>>(&database);
        std::_Exit(opened ? static_cast<int>((*opened)->record_count(key)) : 100);
    }
    test::TemporaryFolder folder;
    const auto path = folder.path() / "twice.qdb";
    write_numbered_key(path, key, 3);
    run_sql(path, "pragma journal_mode = wal");
    auto first = open_file(path);
    auto second = open_file(path);
    ASSERT_TRUE(first && second);
    const auto another_program = [&](const char* work) {
        return qvx::testing::exit_code_of(qvx::testing::start_child({path.string(), work}), work);
    };
    EXPECT_EQ(another_program("read"), 0);
    EXPECT_TRUE(std::filesystem::exists(path.string() + "-wal"));
    EXPECT_TRUE(std::filesystem::exists(path.string() + "-shm"));
    first->append(key, Record{4});
    first->flush();
    EXPECT_EQ(another_program("count"), 4);
}

// Opening a file in WAL mode a second time opened and closed its "-shm" to look for a database lying there: the close
// dropped the read lock every connection of the program holds on it, by which another program opening the file learns
// that it is not the first, and makes the "-shm" anew under them.
TEST(Database, ASecondOpenOfAFileKeepsTheLocksOnItsIndex) {
    constexpr off_t shm_in_use_byte = 128;
    if (const auto arguments = qvx::testing::child_arguments()) {
        std::_Exit(qvx::testing::byte_locked_by_another_process(arguments->at(0), shm_in_use_byte) ? 0 : 1);
    }
    const Key key{1, 1};
    test::TemporaryFolder folder;
    const auto path = folder.path() / "twice.qdb";
    write_numbered_key(path, key, 3);
    run_sql(path, "pragma journal_mode = wal");
    const std::string shm = path.string() + "-shm";
    const auto held_as_in_use = [&shm] {
        return qvx::testing::exit_code_of(qvx::testing::start_child({shm}), "the probe of the -shm") == 0;
    };
    auto first = open_file(path);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->record_count(key), 3U);
    ASSERT_TRUE(held_as_in_use());
    for (const Access access : {Access::read_write, Access::read_only}) {
        auto again = open_file(path, access);
        ASSERT_TRUE(again);
        EXPECT_TRUE(held_as_in_use()) << "after a second open for "
                                      << (access == Access::read_only ? "reading" : "writing");
    }
}

// The header is read as SQLite reads the file, which opens no link: a file named through one was taken for no QDB.
TEST(Database, OpensAFileThroughALinkToIt) {
    const Key key{1, 1};
    test::TemporaryFolder folder;
    const auto path = folder.path() / "linked.qdb";
    write_numbered_key(path, key, 3);
    std::filesystem::create_symlink(path, folder.path() / "link.qdb");
    for (const Access access : {Access::read_write, Access::read_only}) {
        auto opened = open_file(folder.path() / "link.qdb", access);
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->record_count(key), 3U);
    }
}

TEST(Database, OpensAFileInEitherAccessWhileAnotherConnectionCommitsToIt) {
    // A commit holds the file locked for a moment; an open in that moment waits for it instead of taking the
    // file for no QDB.
    test::TemporaryFolder folder;
    const auto path = folder.path() / "committed.qdb";
    write_numbered_key(path, {1, 1}, 3);
    for (const auto access : {Access::read_only, Access::read_write}) {
        SCOPED_TRACE(access == Access::read_only ? "read only" : "read and write");
        sqlite3* writer = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &writer), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(writer, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        std::thread commit([writer] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr);
        });
        auto database = open_file(path, access);
        commit.join();
        sqlite3_close(writer);
        ASSERT_TRUE(database);
        EXPECT_EQ(database->record_count({1, 1}), 3u);
    }
}

TEST(Database, LooksUpTheEndOfAKeyInAFileOpenForReadingThatAnotherProgramChanged) {
    // A walk stands at the key's last record when another program changes the key; the next read tells what the
    // file holds now.
    struct Case {
        const char* what;
        const char* sql;
        Status status;
        Word word;         // the word of the record read, when one is
        bool wal = false;  // whether the file is in WAL mode before it is opened for reading
    };
    const char* const append = "INSERT INTO qdb_record VALUES (7, 7, 41, x'29000000')";
    const Case cases[] = {
        {"nothing changed", "", Status::end_of_key, 0},
        {"a record appended", append, Status::ok, 41},
        {"the last record deleted", "DELETE FROM qdb_record WHERE key_high = 7 AND number = 40", Status::end_of_key, 0},
        {"the key erased", "DELETE FROM qdb_record WHERE key_high = 7", Status::no_key, 0},
        {"the file turned to WAL mode and a record appended",
         "PRAGMA journal_mode = WAL; INSERT INTO qdb_record"
         " VALUES (7, 7, 41, x'29000000')",
         Status::ok, 41},
        {"a record appended in WAL mode", append, Status::ok, 41, true},
        {"nothing changed in WAL mode", "", Status::end_of_key, 0, true},
    };
    test::TemporaryFolder folder;
    const Key key{7, 7};
    constexpr int record_count = 40;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        const auto path = folder.path() / "changed.qdb";
        std::filesystem::remove(path);
        std::filesystem::remove(path.string() + "-wal");
        std::filesystem::remove(path.string() + "-shm");
        write_numbered_key(path, key, record_count);
        if (row.wal) {
            run_sql(path, "PRAGMA journal_mode = WAL");
        }
        auto database = open_file(path, Access::read_only);
        ASSERT_TRUE(database);
        Record buffer(1);
        for (int number = 1; number <= record_count; ++number) {
            ASSERT_EQ(database->read(key, buffer, number == 1 ? 0 : 1).status, Status::ok);
        }
        run_sql(path, row.sql);
        EXPECT_EQ(database->read(key, buffer, 1).status, row.status);
        if (row.status == Status::ok) {
            EXPECT_EQ(buffer[0], row.word);
        }
    }
}

TEST(Database, AnswersEveryReadStatus) {
    auto database = Database::create_in_memory();
    const Key key{5, 5};
    database->append(key, Record{1, 2, 3});
    database->append(key, Record{4});
    struct Case {
        const char* what;
        int position;
        std::size_t capacity;
        Status status;
        std::size_t length;
        std::size_t delivered;
    };
    // One read after the other on the same key: each row starts where the row before left the cursor.
    const Case cases[] = {
        {"-1 before any read", -1, 4, Status::end_of_key, 0, 0},
        {"first record", 0, 4, Status::ok, 3, 3},
        {"next record", 1, 4, Status::ok, 1, 1},
        {"past the last", 1, 4, Status::end_of_key, 0, 0},
        {"the last again", -1, 4, Status::ok, 1, 1},
        {"first, truncated", 0, 2, Status::truncated, 3, 2},
        {"a truncated record is consumed", 7, 2, Status::ok, 1, 1},
        {"step back over the second", -1, 0, Status::ok, 1, 0},
        {"the second again", 1, 4, Status::ok, 1, 1},
        {"rewind only", 0, 0, Status::ok, 0, 0},
        {"first after the rewind", 1, 4, Status::ok, 3, 3},
        {"unknown position", -2, 4, Status::bad_argument, 0, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        Record buffer(row.capacity, -7);
        const auto result = database->read(key, buffer, row.position);
        EXPECT_EQ(result.status, row.status);
        EXPECT_EQ(result.length, row.length);
        EXPECT_EQ(result.delivered, row.delivered);
        for (std::size_t index = result.delivered; index < buffer.size(); ++index) {
            EXPECT_EQ(buffer[index], -7) << "word " << index << " past the delivered ones was touched";
        }
    }
    Record buffer(4);
    EXPECT_EQ(database->read({5, 6}, buffer, 0).status, Status::no_key);
    EXPECT_EQ(database->rewind({5, 6}), Status::no_key);
}

TEST(Database, WritesThroughTheCursor) {
    auto database = Database::create_in_memory();
    const Key key{1, 1};
    EXPECT_EQ(database->write(key, Record{1}, WriteMode::replace_current), Status::no_current_record);
    ASSERT_EQ(database->write(key, Record{1}, WriteMode::replace), Status::ok);
    ASSERT_EQ(database->write(key, Record{2}, WriteMode::append), Status::ok);
    ASSERT_EQ(database->write(key, Record{3}, WriteMode::append), Status::ok);
    Record buffer(1);
    database->read(key, buffer, 0);
    database->read(key, buffer, 1);
    ASSERT_EQ(database->write(key, Record{20, 21}, WriteMode::replace_current), Status::ok);
    ASSERT_EQ(database->read(key, buffer, 1).status, Status::ok);
    EXPECT_EQ(buffer[0], 3) << "a write over the current record keeps the cursor";
    EXPECT_EQ(database->records(key), (std::vector<Record>{{1}, {20, 21}, {3}}));
    ASSERT_EQ(database->write(key, {}, WriteMode::replace), Status::ok);
    EXPECT_FALSE(database->contains(key));
}

TEST(Database, KeepsRecordsOfAnyLengthWordForWord) {
    test::TemporaryFolder folder;
    Record long_record(150);  // 600 bytes
    for (std::size_t index = 0; index < long_record.size(); ++index) {
        long_record[index] = static_cast<Word>(index * 2654435761u);
    }
    const Record empty_record;
    {
        auto database = open_file(folder.path() / "long.qdb");
        database->append({9, 9}, long_record);
        database->append({9, 9}, empty_record);
    }
    auto database = open_file(folder.path() / "long.qdb");
    EXPECT_EQ(database->records({9, 9}), (std::vector<Record>{long_record, empty_record}));
    EXPECT_EQ(database->longest_record({9, 9}), 150u);
    EXPECT_EQ(database->record_count({9, 9}), 2u);
}

/// A record of `words` words that differ from those of every other record of the same length and number.
Record numbered_record(std::size_t words, Word number) {
    Record record(words);
    for (std::size_t index = 0; index < words; ++index) {
        record[index] = static_cast<Word>(index * 2654435761u) ^ number;
    }
    return record;
}

TEST(Database, WalksShortAndLongRecordsWordForWordInEveryAccess) {
    // Long records among short ones, each longer than a batch of a file open for reading keeps, or nearly so.
    test::TemporaryFolder folder;
    const auto path = folder.path() / "mixed.qdb";
    const Key key{3, 3};
    const std::size_t sizes[] = {3, 600'000, 1, 1'200'000, 0, 2, 500'000, 530'000, 5, 1'400'000, 1'400'000, 4};
    std::vector<Record> records;
    {
        auto database = open_file(path);
        for (const std::size_t words : sizes) {
            records.push_back(numbered_record(words, static_cast<Word>(records.size())));
            database->append(key, records.back());
        }
    }
    for (const auto access : {Access::read_write, Access::read_only}) {
        SCOPED_TRACE(access == Access::read_only ? "read only" : "read and write");
        auto database = open_file(path, access);
        for (const std::size_t room : {std::size_t{1'400'000}, std::size_t{2}}) {
            SCOPED_TRACE(::testing::Message() << "a buffer of " << room << " words");
            Record buffer(room);
            for (std::size_t index = 0; index < records.size(); ++index) {
                const ReadResult read = database->read(key, buffer, index == 0 ? 0 : 1);
                ASSERT_EQ(read.length, records[index].size()) << "record " << index;
                ASSERT_EQ(read.status, read.length > room ? Status::truncated : Status::ok);
                ASSERT_TRUE(std::equal(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(read.delivered),
                                       records[index].begin()))
                    << "record " << index;
            }
            EXPECT_EQ(database->read(key, buffer, 1).status, Status::end_of_key);
        }
    }
}

/// The bytes that this program's heap has handed out and not had back, large blocks included, less SQLite's.
long long own_bytes_in_use() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd) - sqlite3_memory_used();
}

TEST(Database, KeepsNoLongRecordAfterWalkingKeysOfAFileOpenForReading) {
    // More keys than a file open for reading keeps batches for, each walked to its end.
    constexpr int key_count = 20;
    constexpr std::size_t record_words = 800'000;  // 3.2 MB
    test::TemporaryFolder folder;
    const auto path = folder.path() / "long_records.qdb";
    {
        auto database = open_file(path);
        for (int key = 0; key < key_count; ++key) {
            database->append({5, key}, numbered_record(record_words, 1));
            database->append({5, key}, numbered_record(record_words, 2));
        }
    }
    auto database = open_file(path, Access::read_only);
    ASSERT_TRUE(database);
    const long long record_bytes = static_cast<long long>(record_words * sizeof(Word));
    const long long unbuffered = own_bytes_in_use();
    Record buffer(record_words);
    const long long before = own_bytes_in_use();
    if (before - unbuffered < record_bytes) {
        GTEST_SKIP() << "the allocator in use (a sanitizer's) does not report to mallinfo2";
    }
    for (int key = 0; key < key_count; ++key) {
        ASSERT_EQ(database->read({5, key}, buffer, 0).status, Status::ok);
        ASSERT_EQ(database->read({5, key}, buffer, 1).status, Status::ok);
        ASSERT_EQ(buffer, numbered_record(record_words, 2));
        ASSERT_EQ(database->read({5, key}, buffer, 1).status, Status::end_of_key);
    }
    EXPECT_LT(own_bytes_in_use() - before, record_bytes)
        << "of " << 2 * key_count << " records of " << record_bytes << " bytes";
}

TEST(Database, StepsThroughKeysInSignedOrderFromAnyKey) {
    auto database = Database::create_in_memory();
    for (const Key key : {Key{-5, 3}, Key{-5, -7}, Key{0, 0}, Key{2, -1}, Key{2, 8}}) {
        database->append(key, Record{1});
    }
    database->append({1, 1}, Record{1});
    database->erase({1, 1});  // an emptied key is skipped
    std::vector<Key> walked;
    for (auto key = database->next_key({INT32_MIN, INT32_MIN}); key; key = database->next_key(*key)) {
        walked.push_back(*key);
    }
    EXPECT_THAT(walked, ElementsAre(Key{-5, -7}, Key{-5, 3}, Key{0, 0}, Key{2, -1}, Key{2, 8}));
    EXPECT_EQ(database->next_key({1, 1}), (Key{2, -1}));
    EXPECT_EQ(database->previous_key({1, 1}), (Key{0, 0}));
    EXPECT_EQ(database->previous_key({-5, -7}), std::nullopt);
    EXPECT_EQ(database->first_key(2), (Key{2, -1}));
    EXPECT_EQ(database->first_key(1), std::nullopt);
    EXPECT_THAT(database->keys(-5), ElementsAre(-7, 3));
}

TEST(Database, GivesEveryChangeANewStampThatSurvivesReopening) {
    test::TemporaryFolder folder;
    const auto path = folder.path() / "stamps.qdb";
    const Key key{4, 1}, other{4, 2};
    std::set<std::int64_t> seen;
    std::int64_t kept = 0;
    {
        auto database = open_file(path);
        EXPECT_LT(database->stamp(key), 0) << "a key never written";
        EXPECT_EQ(database->last_stamp(), 1) << "a file never changed";
        auto expect_new = [&](std::int64_t stamp) {
            EXPECT_TRUE(seen.insert(std::abs(stamp)).second) << stamp;
            EXPECT_EQ(database->last_stamp(), std::abs(stamp)) << "the database's stamp follows every change";
        };
        database->append(key, Record{1});
        expect_new(database->stamp(key));
        const auto unchanged = database->stamp(key);
        database->append(other, Record{1});
        EXPECT_EQ(database->stamp(key), unchanged) << "another key's write";
        database->append(key, Record{2});
        expect_new(database->stamp(key));
        database->touch(key);
        expect_new(database->stamp(key));
        database->flush();
        database->erase(other);
        expect_new(database->stamp(other));
        EXPECT_LT(database->stamp(other), 0);
        kept = database->stamp(key);
    }
    auto database = open_file(path);
    EXPECT_EQ(database->stamp(key), kept);
    EXPECT_LT(database->stamp(other), 0);
    EXPECT_EQ(database->last_stamp(), *seen.rbegin());
    database->append(key, Record{3});
    EXPECT_GT(database->stamp(key), *seen.rbegin()) << "stamps never repeat across reopening";
}

TEST(Database, ChangesTheStampOnceForAGroupedUpdate) {
    auto database = Database::create_in_memory();
    const Key key{3, 1};
    database->append(key, Record{1});
    const auto before = database->stamp(key);
    database->begin_update(key);
    database->append(key, Record{2});
    database->append(key, Record{3});
    EXPECT_EQ(database->stamp(key), before);
    database->end_update(key);
    const auto after = database->stamp(key);
    EXPECT_NE(after, before);
    database->end_update(key);  // unmatched: harmless
    EXPECT_EQ(database->stamp(key), after);
}

TEST(Database, ChangesItsGenerationWithEveryWriteAndSharesItWithNoOtherDatabase) {
    auto database = Database::create_in_memory();
    auto other = Database::create_in_memory();
    const Key key{3, 1};
    std::set<std::uint64_t> seen{database->generation(), other->generation()};
    EXPECT_EQ(seen.size(), 2u) << "two fresh databases";
    database->begin_update(key);
    database->append(key, Record{1});
    EXPECT_TRUE(seen.insert(database->generation()).second) << "a write inside an update";
    database->erase(key);
    EXPECT_TRUE(seen.insert(database->generation()).second) << "an erase";
    other->append(key, Record{1});
    EXPECT_TRUE(seen.insert(other->generation()).second) << "the other database's write";
    database->end_update(key);
    const auto unchanged = database->generation();
    EXPECT_EQ(database->records(key), std::vector<Record>{});
    EXPECT_EQ(database->generation(), unchanged) << "a read";
}

// A file open for reading that another program changes is no longer the database a cache read: its generation
// must tell so, or every answer kept on it outlives the change.
TEST(Database, ChangesItsGenerationWhenAnotherProgramChangesTheFileOpenForReading) {
    const auto path = std::filesystem::path(::testing::TempDir()) / "generation-outside.qdb";
    std::filesystem::remove(path);
    open_file(path)->append({3, 1}, Record{1});
    const auto database = open_file(path, Access::read_only);
    ASSERT_NE(database, nullptr);
    const auto before = database->generation();
    EXPECT_EQ(database->records({3, 1}), std::vector<Record>{Record{1}});
    EXPECT_EQ(database->generation(), before) << "a read";
    run_sql(path, "UPDATE qdb_record SET words = x'02000000' WHERE key_high = 3");
    EXPECT_NE(database->generation(), before);
    EXPECT_EQ(database->records({3, 1}), std::vector<Record>{Record{2}});
    const auto after = database->generation();
    EXPECT_EQ(database->generation(), after) << "nothing changed since";
}

TEST(Database, KeepsAnIdentityOfItsOwnThroughEveryChange) {
    auto database = Database::create_in_memory();
    const auto identity = database->identity();
    database->append({3, 1}, Record{1});
    database->erase({3, 1});
    EXPECT_EQ(database->identity(), identity);
    // A database made in place of a dropped one, perhaps at the same address, is told apart.
    database = Database::create_in_memory();
    EXPECT_NE(database->identity(), identity);
}

TEST(Database, LeavesAKeyUnchangedWhenAWriteFails) {
    auto database = Database::create_in_memory();
    const Key key{7, 7};
    const std::vector<Record> original{{1}, {2}};
    database->replace(key, original);
    const auto stamp = database->stamp(key);
    int writes_allowed = 1;
    database->set_fault_hook(
        [&](Operation operation) { return operation == Operation::write && writes_allowed-- <= 0; });
    EXPECT_NO_THROW(database->append(key, Record{3}));
    EXPECT_THROW(database->replace(key, std::vector<Record>{{9}, {9}, {9}}), StorageError);
    EXPECT_THROW(database->erase(key), StorageError);
    EXPECT_EQ(database->write(key, Record{5}, WriteMode::append), Status::storage_failed);
    database->set_fault_hook({});
    EXPECT_EQ(database->records(key), (std::vector<Record>{{1}, {2}, {3}}));
    EXPECT_NE(database->stamp(key), stamp);
    const auto after_append = database->stamp(key);
    database->set_fault_hook([](Operation operation) { return operation == Operation::read; });
    Record buffer(2);
    EXPECT_EQ(database->read(key, buffer, 0).status, Status::storage_failed);
    database->set_fault_hook({});
    EXPECT_EQ(database->stamp(key), after_append);
}

TEST(Database, TakesBackTheWritesOfASavepointAndKeepsThoseBeforeIt) {
    test::TemporaryFolder folder;
    const auto path = folder.path() / "savepoint.qdb";
    {
        auto database = open_file(path);
        database->replace({1, 1}, std::vector<Record>{{1}});
        database->replace({1, 3}, std::vector<Record>{{3}});
        database->flush();
        database->append({1, 1}, Record{2});  // pending when the savepoint begins
        const auto stamp_before = database->stamp({1, 1});
        Record buffer(1);
        ASSERT_EQ(database->read({1, 1}, buffer, 0).status, Status::ok);
        {
            Database::Savepoint savepoint(*database);
            database->append({1, 1}, Record{9});
            database->replace({1, 2}, std::vector<Record>{{9}});
            database->erase({1, 3});
            EXPECT_THROW(database->flush(), StorageError);
        }
        EXPECT_EQ(database->records({1, 1}), (std::vector<Record>{{1}, {2}}));
        EXPECT_FALSE(database->contains({1, 2}));
        EXPECT_EQ(database->records({1, 3}), std::vector<Record>{{3}});
        EXPECT_EQ(database->stamp({1, 1}), stamp_before);
        EXPECT_LT(database->stamp({1, 2}), 0);
        // The cursor of a key the savepoint changed starts again.
        ASSERT_EQ(database->read({1, 1}, buffer, 1).status, Status::ok);
        EXPECT_EQ(buffer, Record{1});
        database->append({1, 1}, Record{3});  // record numbers go on from the records that are left
        database->flush();
    }
    auto database = open_file(path);
    EXPECT_EQ(database->records({1, 1}), (std::vector<Record>{{1}, {2}, {3}}));
    EXPECT_EQ(database->records({1, 3}), std::vector<Record>{{3}});
}

TEST(Database, KeepsANestedSavepointOnlyWithTheOuterOne) {
    auto database = Database::create_in_memory();
    {
        Database::Savepoint outer(*database);
        database->append({1, 1}, Record{1});
        {
            Database::Savepoint inner(*database);
            database->append({1, 2}, Record{2});
            inner.keep();
        }
        {
            Database::Savepoint inner(*database);
            database->append({1, 3}, Record{3});
        }
        EXPECT_EQ(database->keys(1), (std::vector<std::int32_t>{1, 2}));
    }
    EXPECT_TRUE(database->keys(1).empty());
    {
        Database::Savepoint outer(*database);
        {
            Database::Savepoint inner(*database);
            database->append({1, 2}, Record{2});
        }
        database->append({1, 1}, Record{1});
        outer.keep();
    }
    database->flush();
    EXPECT_EQ(database->keys(1), (std::vector<std::int32_t>{1}));
}

TEST(Database, GivesBackTheStampsFromBeforeAnOuterSavepointThatAnInnerOneKeptChanging) {
    auto database = Database::create_in_memory();
    database->replace({1, 1}, std::vector<Record>{{1}});
    database->flush();
    database->replace({1, 2}, std::vector<Record>{{2}});  // its stamp waits for a flush
    const std::int64_t flushed = database->stamp({1, 1});
    const std::int64_t pending = database->stamp({1, 2});
    {
        Database::Savepoint outer(*database);
        database->append({1, 2}, Record{3});
        {
            Database::Savepoint inner(*database);
            database->append({1, 1}, Record{4});
            database->append({1, 2}, Record{5});
            database->replace({1, 3}, std::vector<Record>{{6}});
            inner.keep();
        }
        EXPECT_NE(database->stamp({1, 1}), flushed);
    }
    EXPECT_EQ(database->stamp({1, 1}), flushed);
    EXPECT_EQ(database->stamp({1, 2}), pending);
    EXPECT_LT(database->stamp({1, 3}), 0);
    database->flush();
    EXPECT_EQ(database->stamp({1, 2}), pending);
}

TEST(Database, TakesBackWhatASavepointWroteAfterSQLiteGaveUpTheTransaction) {
    test::TemporaryFolder folder;
    const auto path = folder.path() / "given_up.qdb";
    auto database = open_file(path);
    database->replace({1, 1}, std::vector<Record>{{1}});
    database->flush();
    {
        Database::Savepoint outer(*database);
        {
            // The journal cannot be written: SQLite gives up the transaction, the database is at its last flush.
            const testkit::FileSizeLimit limit(512);
            EXPECT_THROW(database->append({1, 1}, Record{2}), StorageError);
        }
        EXPECT_EQ(database->records({1, 1}), std::vector<Record>{{1}});
        // What the savepoints write from here on is theirs, and goes with them.
        database->append({1, 1}, Record{3});
        {
            Database::Savepoint inner(*database);
            database->replace({2, 1}, std::vector<Record>{{4}});
            inner.keep();
        }
        EXPECT_TRUE(database->contains({2, 1}));
    }
    EXPECT_EQ(database->records({1, 1}), std::vector<Record>{{1}});
    EXPECT_FALSE(database->contains({2, 1}));
    database->flush();
    database = open_file(path);
    EXPECT_EQ(database->records({1, 1}), std::vector<Record>{{1}});
    EXPECT_FALSE(database->contains({2, 1}));
}

/// Runs `sql`, with `key` bound to ?1 and ?2, over the file at `path` as another program reading it does, and
/// hands each row to `row`. A file it cannot read to the end fails the test, rather than answer that nothing is stored.
void read_as_another_program(const std::filesystem::path& path, const char* sql, Key key,
                             const std::function<void(sqlite3_stmt*)>& row) {
    sqlite3* connection = nullptr;
    if (sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot read " << path;
        sqlite3_close(connection);
        return;
    }
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(connection, sql, -1, &query, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot read " << path << ": " << sqlite3_errmsg(connection);
        sqlite3_close(connection);
        return;
    }
    sqlite3_bind_int64(query, 1, key.high);
    sqlite3_bind_int64(query, 2, key.low);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(query)) == SQLITE_ROW) {
        row(query);
    }
    if (step != SQLITE_DONE) {
        ADD_FAILURE() << "cannot read " << path << " to the end: " << sqlite3_errmsg(connection);
    }
    sqlite3_finalize(query);
    sqlite3_close(connection);
}

/// The records of a key as another program reads them from the file, one text of words for each.
std::vector<std::string> stored_records(const std::filesystem::path& path, Key key) {
    std::vector<std::string> records;
    const auto add = [&](sqlite3_stmt* query) {
        const auto* words = static_cast<const Word*>(sqlite3_column_blob(query, 0));
        std::string text;
        for (int at = 0; at < sqlite3_column_bytes(query, 0) / int(sizeof(Word)); ++at) {
            text += (at > 0 ? " " : "") + std::to_string(words[at]);
        }
        records.push_back(text);
    };
    read_as_another_program(path, "SELECT words FROM qdb_record WHERE key_high = ?1 AND key_low = ?2 ORDER BY number",
                            key, add);
    return records;
}

/// The stamp another program reads for `key` in the file, if the file keeps one.
std::optional<std::int64_t> stored_stamp(const std::filesystem::path& path, Key key) {
    std::optional<std::int64_t> stamp;
    read_as_another_program(path, "SELECT stamp FROM qdb_key WHERE key_high = ?1 AND key_low = ?2", key,
                            [&](sqlite3_stmt* query) { stamp = sqlite3_column_int64(query, 0); });
    return stamp;
}

// Two programs with the same file open for writing take turns between their flushes. Each change's stamp is new to
// the file, whichever program handed out the stamps before it: a reader that saw the other program's change under
// its stamp sees this one's as a change too, also in a file another program switched to WAL.
TEST(Database, GivesNewStampsWhereAnotherProgramWroteTheFileSinceTheLastFlush) {
    const Key key{6, 1}, other{6, 2};
    const std::pair<const char*, std::function<void(Database&)>> changes[] = {
        {"a write", [&](Database& database) { database.replace(key, std::vector<Record>{{3}}); }},
        {"an emptying", [&](Database& database) { database.erase(key); }},
        {"a touch", [&](Database& database) { database.touch(key); }},
        {"an update",
         [&](Database& database) {
             database.begin_update(key);
             database.append(key, Record{3});
             database.end_update(key);
         }},
        {"an update open across the flush",
         [&](Database& database) {
             database.begin_update(key);
             database.append(key, Record{3});
         }},
    };
    for (const auto& [name, change] : changes) {
        for (const char* journal : {"DELETE", "WAL"}) {
            SCOPED_TRACE(std::string(name) + ", journal mode " + journal);
            test::TemporaryFolder folder;
            const auto path = folder.path() / "shared.qdb";
            open_file(path).reset();
            run_sql(path, (std::string("PRAGMA journal_mode = ") + journal).c_str());
            auto first = open_file(path);
            first->append(key, Record{1});
            first->flush();
            auto second = open_file(path);
            second->replace(key, std::vector<Record>{{2}});
            second->flush();
            const std::optional<std::int64_t> seen = stored_stamp(path, key);
            ASSERT_TRUE(seen);
            change(*first);
            first->flush();
            const std::optional<std::int64_t> changed = stored_stamp(path, key);
            ASSERT_TRUE(changed);
            EXPECT_GT(std::abs(*changed), std::abs(*seen)) << "the stamp the other program gave";
            EXPECT_EQ(std::abs(*changed), first->last_stamp());
            second->append(other, Record{4});
            second->flush();
            const std::optional<std::int64_t> after = stored_stamp(path, other);
            ASSERT_TRUE(after);
            EXPECT_GT(*after, std::abs(*changed)) << "the other program's next change";
        }
    }
}

// A program that has the file open for reading sees another program's flushed changes, and so its latest stamp
// follows them: no key it reads has a stamp above it, and a caller polling it for changes sees one.
TEST(Database, ReaderLastStampFollowsAnotherProgramsFlushes) {
    const Key key{6, 1};
    for (const char* journal : {"DELETE", "WAL"}) {
        SCOPED_TRACE(std::string("journal mode ") + journal);
        test::TemporaryFolder folder;
        const auto path = folder.path() / "shared.qdb";
        open_file(path).reset();
        run_sql(path, (std::string("PRAGMA journal_mode = ") + journal).c_str());
        auto writer = open_file(path);
        auto reader = open_file(path, Access::read_only);
        const std::int64_t before = reader->last_stamp();
        for (int change = 0; change < 3; ++change) {
            writer->replace(key, std::vector<Record>{{change}});
            writer->flush();
            EXPECT_EQ(reader->stamp(key), writer->last_stamp());
            EXPECT_EQ(reader->last_stamp(), writer->last_stamp());
        }
        writer->erase(key);
        writer->flush();
        EXPECT_EQ(-reader->stamp(key), reader->last_stamp());
        EXPECT_GT(reader->last_stamp(), before);
    }
}

TEST(Database, SavepointsOpenWhenSQLiteGivesUpTheTransactionEachTakeBackOnlyTheirOwnLaterWrites) {
    test::TemporaryFolder folder;
    const auto path = folder.path() / "nested.qdb";
    auto database = open_file(path);
    database->replace({1, 1}, std::vector<Record>{{1}});
    database->flush();
    {
        Database::Savepoint outer(*database);
        database->append({1, 1}, Record{2});  // lost with the transaction
        {
            Database::Savepoint inner(*database);
            database->replace({2, 1}, std::vector<Record>{{3}});  // lost as well
            {
                const testkit::FileSizeLimit limit(512);
                EXPECT_THROW(database->replace({3, 1}, std::vector<Record>(64, Record(64, 7))), StorageError);
            }
            database->replace({4, 1}, std::vector<Record>{{4}});  // the inner one's, and taken back with it
        }
        EXPECT_FALSE(database->contains({4, 1}));
        database->append({1, 1}, Record{5});  // the outer one's, kept with it
        outer.keep();
    }
    database->flush();
    EXPECT_EQ(stored_records(path, {1, 1}), (std::vector<std::string>{"1", "5"}));
    for (const Key gone : {Key{2, 1}, Key{3, 1}, Key{4, 1}}) {
        EXPECT_TRUE(stored_records(path, gone).empty()) << gone.high;
    }
    database = open_file(path);
    EXPECT_EQ(database->keys(1), (std::vector<std::int32_t>{1}));
}

// A flush whose commit fails as on a full disk loses the writes since the last flush: the next flush stores no
// stamp for them, so that no reader takes a key that was never written for one that was, or a changed one for
// changed again.
TEST(Database, StoresNoStampOfTheWritesAFailedFlushLost) {
    test::TemporaryFolder folder;
    const auto path = folder.path() / "lost.qdb";
    auto database = open_file(path);
    database->replace({1, 1}, std::vector<Record>{{1}});
    database->flush();
    const auto flushed = stored_stamp(path, {1, 1});
    ASSERT_TRUE(flushed);
    database->append({1, 1}, Record(64, 2));
    database->replace({2, 1}, std::vector<Record>(64, Record(64, 3)));
    {
        const testkit::FileSizeLimit limit(512);
        EXPECT_THROW(database->flush(), StorageError);
    }
    EXPECT_EQ(database->stamp({1, 1}), *flushed);
    EXPECT_LT(database->stamp({2, 1}), 0);
    EXPECT_EQ(database->next_known_key({1, 1}), std::nullopt);
    database->flush();
    EXPECT_EQ(stored_stamp(path, {1, 1}), flushed);
    EXPECT_EQ(stored_stamp(path, {2, 1}), std::nullopt);
    database = open_file(path);
    EXPECT_EQ(database->records({1, 1}), std::vector<Record>{{1}});
    EXPECT_EQ(database->next_known_key({1, 1}), std::nullopt);
}

// An update open across writes that a flush lost, or that a savepoint took back, stamps at its end only the change that
// stands: a key first written in those writes gets no stamp, so that no walk lists it as erased, and a key whose change
// went keeps its stamp; a change that reached the file before, or that a savepoint kept, gets its stamp when the update
// ends.
TEST(Database, EndsAnUpdateWithNoStampOfTheWritesLostOrTakenBack) {
    const struct {
        const char* how;
        std::function<void(Database&)> change_then_undo;  // changes (1, 3) to "33", then writes (1, 1) and (1, 2)
    } cases[] = {
        {"a failed flush lost them",
         [](Database& database) {
             database.replace({1, 3}, std::vector<Record>{{33}});
             database.flush();
             database.append({1, 1}, Record(64, 2));
             database.replace({1, 2}, std::vector<Record>(64, Record(64, 3)));
             const testkit::FileSizeLimit limit(512);
             EXPECT_THROW(database.flush(), StorageError);
         }},
        {"a savepoint took them back",
         [](Database& database) {
             {
                 Database::Savepoint outer(database);
                 {
                     Database::Savepoint kept(database);
                     database.replace({1, 3}, std::vector<Record>{{33}});
                     kept.keep();
                 }
                 outer.keep();
             }
             Database::Savepoint taken_back(database);
             database.append({1, 1}, Record{2});
             database.replace({1, 2}, std::vector<Record>{{22}});
         }},
    };
    for (const auto& [how, change_then_undo] : cases) {
        SCOPED_TRACE(how);
        set_message_sink([](const Message&) {});
        test::TemporaryFolder folder;
        const auto path = folder.path() / "update.qdb";
        auto database = open_file(path);
        database->replace({1, 1}, std::vector<Record>{{1}});
        database->replace({1, 3}, std::vector<Record>{{3}});
        database->flush();
        const auto unchanged = stored_stamp(path, {1, 1});
        const auto changed_before = stored_stamp(path, {1, 3});
        for (const Key key : {Key{1, 1}, Key{1, 2}, Key{1, 3}}) {
            database->begin_update(key);
        }
        change_then_undo(*database);
        for (const Key key : {Key{1, 1}, Key{1, 2}, Key{1, 3}}) {
            database->end_update(key);
        }
        database->flush();
        set_message_sink({});
        EXPECT_EQ(stored_stamp(path, {1, 1}), unchanged);
        EXPECT_EQ(stored_stamp(path, {1, 2}), std::nullopt);
        ASSERT_TRUE(stored_stamp(path, {1, 3}));
        EXPECT_GT(*stored_stamp(path, {1, 3}), *changed_before);
        EXPECT_EQ(stored_records(path, {1, 3}), std::vector<std::string>{"33"});
        EXPECT_EQ(database->next_known_key({1, 1}), (Key{1, 3}));
    }
}

// An update that ends between a flush that wrote its change and a flush that loses the writes after it keeps a stamp
// for that change: the stamp its end gave waited for the lost flush, and the key was left with the stamp it had
// before, its new records unseen by a cache that compares stamps. The change the lost writes held gets none. A second
// failure before the next flush that succeeds takes the stamp given again, and it is given once more; as it loses no
// change, it reports no writes as lost.
TEST(Database, AnUpdateEndedBeforeAFlushThatLosesItsWritesKeepsAStampForWhatReachedTheFile) {
    for (const int failures : {1, 2}) {
        SCOPED_TRACE(failures);
        std::vector<Message> messages;
        set_message_sink([&](const Message& message) { messages.push_back(message); });
        test::TemporaryFolder folder;
        const auto path = folder.path() / "update.qdb";
        auto database = open_file(path);
        database->replace({1, 1}, std::vector<Record>{{1}});
        database->replace({1, 2}, std::vector<Record>{{2}});
        database->flush();
        const auto before = stored_stamp(path, {1, 1});
        const auto untouched = stored_stamp(path, {1, 2});
        database->begin_update({1, 1});
        database->begin_update({1, 2});
        database->replace({1, 1}, std::vector<Record>{{11}});
        database->flush();
        database->end_update({1, 1});
        database->replace({1, 2}, std::vector<Record>{{22}});
        database->end_update({1, 2});
        database->replace({1, 3}, std::vector<Record>(64, Record(64, 3)));
        for (int failure = 0; failure < failures; ++failure) {
            const testkit::FileSizeLimit limit(512);
            EXPECT_THROW(database->flush(), StorageError);
        }
        set_message_sink({});
        EXPECT_EQ(messages.size(), 1u);
        database->flush();
        EXPECT_EQ(stored_records(path, {1, 1}), std::vector<std::string>{"11"});
        ASSERT_TRUE(stored_stamp(path, {1, 1}));
        EXPECT_GT(*stored_stamp(path, {1, 1}), *before);
        EXPECT_EQ(stored_records(path, {1, 2}), std::vector<std::string>{"2"});
        EXPECT_EQ(stored_stamp(path, {1, 2}), untouched);
        EXPECT_EQ(stored_stamp(path, {1, 3}), std::nullopt);
    }
}

// An update that ends inside a savepoint taken back keeps a stamp for the change it made before the savepoint, which
// stands, at any depth of savepoints; a change made inside the savepoint goes with it and gets none. The key was left
// with the stamp it had before the update.
TEST(Database, AnUpdateEndedInASavepointTakenBackStampsTheChangeMadeBeforeIt) {
    test::TemporaryFolder folder;
    const auto path = folder.path() / "update.qdb";
    auto database = open_file(path);
    database->replace({1, 1}, std::vector<Record>{{1}});
    database->replace({1, 2}, std::vector<Record>{{2}});
    database->replace({1, 3}, std::vector<Record>{{3}});
    database->flush();
    const auto before = stored_stamp(path, {1, 1});
    const auto before_kept = stored_stamp(path, {1, 2});
    const auto untouched = stored_stamp(path, {1, 3});
    for (const Key key : {Key{1, 1}, Key{1, 2}, Key{1, 3}}) {
        database->begin_update(key);
    }
    database->replace({1, 1}, std::vector<Record>{{11}});
    database->replace({1, 2}, std::vector<Record>{{22}});
    {
        Database::Savepoint taken_back(*database);
        database->end_update({1, 1});
        database->replace({1, 3}, std::vector<Record>{{33}});
        database->end_update({1, 3});
        {
            Database::Savepoint kept(*database);
            database->end_update({1, 2});
            kept.keep();
        }
    }
    database->flush();
    EXPECT_EQ(stored_records(path, {1, 1}), std::vector<std::string>{"11"});
    ASSERT_TRUE(stored_stamp(path, {1, 1}));
    EXPECT_GT(*stored_stamp(path, {1, 1}), *before);
    EXPECT_EQ(stored_records(path, {1, 2}), std::vector<std::string>{"22"});
    ASSERT_TRUE(stored_stamp(path, {1, 2}));
    EXPECT_GT(*stored_stamp(path, {1, 2}), *before_kept);
    EXPECT_EQ(stored_records(path, {1, 3}), std::vector<std::string>{"3"});
    EXPECT_EQ(stored_stamp(path, {1, 3}), untouched);
}

// An update that ends in an inner savepoint and begins again there, inside an outer savepoint taken back, keeps a
// stamp for the change it made before both, which stands, whether the inner savepoint is kept with a change of the
// new update or taken back. The key was left with the stamp it had before the update, over its new records.
TEST(Database, AnUpdateBegunAgainInsideSavepointsTakenBackStampsTheChangeMadeBeforeThem) {
    for (const bool keep_inner : {false, true}) {
        SCOPED_TRACE(keep_inner);
        test::TemporaryFolder folder;
        const auto path = folder.path() / "update.qdb";
        auto database = open_file(path);
        const Key key{1, 1};
        database->replace(key, std::vector<Record>{{1}});
        database->flush();
        const auto before = stored_stamp(path, key);
        database->begin_update(key);
        database->replace(key, std::vector<Record>{{11}});
        {
            Database::Savepoint outer(*database);
            {
                Database::Savepoint inner(*database);
                database->end_update(key);
                database->begin_update(key);
                if (keep_inner) {
                    database->replace(key, std::vector<Record>{{22}});
                    inner.keep();
                }
            }
            database->end_update(key);
        }
        database->flush();
        EXPECT_EQ(stored_records(path, key), std::vector<std::string>{"11"});
        ASSERT_TRUE(stored_stamp(path, key));
        EXPECT_GT(*stored_stamp(path, key), *before);
    }
}

/// Writes large records to keys (1, 1) to (1, 3) of the file at `path` and changes (1, 1) to `change` ("11" unless
/// given) in an update that ends after a flush; then a flush that another program keeps from committing, and one that
/// a full disk loses, leave a hot journal and lose the stamp the update's end gave. Answers the stamp (1, 1) had in the
/// file before the update.
std::optional<std::int64_t> lose_flushes_after_an_update(Database& database, const std::filesystem::path& path,
                                                         const std::vector<Record>& change = {{11}}) {
    const Record large(3000, 1);
    for (std::int32_t low = 1; low <= 3; ++low) {
        database.replace({1, low}, std::vector<Record>{large});
    }
    database.flush();
    const auto before = stored_stamp(path, {1, 1});
    database.begin_update({1, 1});
    database.replace({1, 1}, change);
    database.flush();
    database.end_update({1, 1});
    database.replace({1, 2}, std::vector<Record>{Record(3000, 2)});
    sqlite3* reader = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &reader), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM qdb_record", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_THROW(database.flush(), StorageError);
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
    const testkit::FileSizeLimit limit(4096);
    EXPECT_THROW(database.flush(), StorageError);
    return before;
}

// Such a read ended the new transaction, so that the writes after it reached the file one by one and the next flush
// reported them lost. They wait for the flush, which stores them and the stamp.
TEST(Database, WritesAfterAFlushLostAtItsCommitStillWaitForTheNextFlush) {
    std::vector<Message> messages;
    set_message_sink([&](const Message& message) { messages.push_back(message); });
    test::TemporaryFolder folder;
    const auto path = folder.path() / "update.qdb";
    auto database = open_file(path);
    const auto before = lose_flushes_after_an_update(*database, path);
    ASSERT_TRUE(before);
    database->replace({1, 3}, std::vector<Record>{{33}});
    EXPECT_EQ(stored_records(path, {1, 3}).size(), 1u);
    EXPECT_NE(stored_records(path, {1, 3}), std::vector<std::string>{"33"});
    EXPECT_NO_THROW(database->flush());
    set_message_sink({});
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(stored_records(path, {1, 3}), std::vector<std::string>{"33"});
    EXPECT_EQ(stored_records(path, {1, 1}), std::vector<std::string>{"11"});
    ASSERT_TRUE(stored_stamp(path, {1, 1}));
    EXPECT_GT(*stored_stamp(path, {1, 1}), *before);
}

// The flush inside the update stored its change under a new stamp: a reader asking for the key's stamp does not get
// the one from before the update over the records the update left, nor one of the wrong sign where it emptied the key.
TEST(Database, AKeyWhoseUpdatesEndALostFlushTookAnswersTheStampOfTheStoredChange) {
    for (const auto& change : {std::vector<Record>{{11}}, std::vector<Record>{}}) {
        SCOPED_TRACE(change.size());
        std::vector<Message> messages;
        set_message_sink([&](const Message& message) { messages.push_back(message); });
        test::TemporaryFolder folder;
        const auto path = folder.path() / "update.qdb";
        auto database = open_file(path);
        const auto before = lose_flushes_after_an_update(*database, path, change);
        set_message_sink({});
        ASSERT_TRUE(before);
        EXPECT_EQ(database->records({1, 1}), change);
        const std::int64_t stamp = database->stamp({1, 1});
        EXPECT_GT(std::abs(stamp), std::abs(*before));
        EXPECT_EQ(stamp > 0, !change.empty());
        database->flush();
        EXPECT_EQ(stored_stamp(path, {1, 1}), stamp);
    }
}

// Nor does a savepoint that touched the key take that stamp back with it.
TEST(Database, TheStampOfAStoredChangeIsNotTakenBackWithASavepointAfterALostFlush) {
    set_message_sink([](const Message&) {});
    test::TemporaryFolder folder;
    const auto path = folder.path() / "update.qdb";
    auto database = open_file(path);
    const auto before = lose_flushes_after_an_update(*database, path);
    set_message_sink({});
    ASSERT_TRUE(before);
    {
        Database::Savepoint savepoint(*database);
        database->touch({1, 1});
        EXPECT_GT(database->stamp({1, 1}), *before);
    }
    EXPECT_EQ(database->records({1, 1}), std::vector<Record>{{11}});
    EXPECT_GT(database->stamp({1, 1}), *before);
    database->flush();
    ASSERT_TRUE(stored_stamp(path, {1, 1}));
    EXPECT_GT(*stored_stamp(path, {1, 1}), *before);
}

// A savepoint that changed the key's records after such a loss takes its stamp back with the change: the key answers a
// stamp newer than the update's, of the sign of the records it holds again, also where the savepoint changed the key
// inside an update begun in it or before it and ended after it. Outside an update the stamp given over the
// savepoint's change goes with it.
TEST(Database, AStampGivenInASavepointAfterALostFlushFollowsTheKeysRecordsBack) {
    const auto erase = [](Database& database) { database.erase({1, 1}); };
    const auto fill = [](Database& database) { database.replace({1, 1}, std::vector<Record>{{12}}); };
    const auto in_an_update = [](std::function<void(Database&)> change) {
        return [change](Database& database) {
            database.begin_update({1, 1});
            change(database);
        };
    };
    const struct {
        const char* change;
        std::vector<Record> records_before;
        bool update_begun_before;
        std::function<void(Database&)> change_in_savepoint;
    } cases[] = {
        {"emptied", {{11}}, false, erase},
        {"filled", {}, false, fill},
        {"emptied in an update begun in the savepoint", {{11}}, false, in_an_update(erase)},
        {"filled in an update begun in the savepoint", {}, false, in_an_update(fill)},
        {"emptied in an update begun before the savepoint", {{11}}, true, erase},
    };
    for (const auto& [change, records_before, update_begun_before, change_in_savepoint] : cases) {
        SCOPED_TRACE(change);
        set_message_sink([](const Message&) {});
        test::TemporaryFolder folder;
        const auto path = folder.path() / "update.qdb";
        auto database = open_file(path);
        const auto before = lose_flushes_after_an_update(*database, path, records_before);
        set_message_sink({});
        ASSERT_TRUE(before);
        if (update_begun_before) {
            database->begin_update({1, 1});
        }
        std::int64_t given = 0;
        {
            Database::Savepoint savepoint(*database);
            change_in_savepoint(*database);
            given = database->stamp({1, 1});
        }
        database->end_update({1, 1});
        EXPECT_EQ(database->records({1, 1}), records_before);
        const std::int64_t stamp = database->stamp({1, 1});
        EXPECT_EQ(stamp > 0, !records_before.empty());
        EXPECT_GT(std::abs(stamp), std::abs(*before));
        if (!update_begun_before && std::string_view(change).find("update") == std::string_view::npos) {
            EXPECT_NE(stamp, given) << "the stamp given over the savepoint's change went with it";
        }
        database->flush();
        EXPECT_EQ(stored_stamp(path, {1, 1}), stamp);
    }
}

// A close on the full disk after such losses has nothing left to lose and says nothing more: the file holds the
// update's change under the stamp the flush gave it.
TEST(Database, ACloseOnAFullDiskAfterAnUpdatesEndWasLostLosesNothingMore) {
    std::vector<Message> messages;
    set_message_sink([&](const Message& message) { messages.push_back(message); });
    test::TemporaryFolder folder;
    const auto path = folder.path() / "update.qdb";
    auto database = open_file(path);
    const auto before = lose_flushes_after_an_update(*database, path);
    {
        const testkit::FileSizeLimit limit(4096);
        database.reset();
    }
    set_message_sink({});
    EXPECT_EQ(messages.size(), 1u);
    ASSERT_TRUE(before);
    open_file(path).reset();  // plays back the journal the close left
    EXPECT_EQ(stored_records(path, {1, 1}), std::vector<std::string>{"11"});
    ASSERT_TRUE(stored_stamp(path, {1, 1}));
    EXPECT_GT(*stored_stamp(path, {1, 1}), *before);
}

// A close whose commit a full disk loses tells that once, also where the writes it loses hold the stamp of an update
// that ended after a flush stored its change.
TEST(Database, ACloseLostOnAFullDiskAfterAnUpdatesEndTellsItOnce) {
    for (const bool written : {true, false}) {
        SCOPED_TRACE(written);
        std::vector<Message> messages;
        set_message_sink([&](const Message& message) { messages.push_back(message); });
        test::TemporaryFolder folder;
        const auto path = folder.path() / "update.qdb";
        auto database = open_file(path);
        const Record large(3000, 1);
        for (std::int32_t low = 1; low <= 3; ++low) {
            database->replace({2, low}, std::vector<Record>{large});
        }
        database->flush();
        database->begin_update({2, 1});
        database->replace({2, 1}, std::vector<Record>{{21}});
        database->flush();
        database->end_update({2, 1});
        if (written) {
            database->replace({2, 2}, std::vector<Record>{Record(3000, 2)});
        } else {
            database->touch({2, 3});
        }
        {
            const testkit::FileSizeLimit limit(4096);
            database.reset();
        }
        set_message_sink({});
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_THAT(messages[0].text, ::testing::StartsWith("the writes since the last flush are lost"));
        EXPECT_EQ(stored_records(path, {2, 1}), std::vector<std::string>{"21"});
    }
}

// A read that fails on the disk makes SQLite give up the whole transaction, as a failed write can: the writes
// pending since the flush are gone, and from then on a write must still wait for the next flush (or go with the
// savepoint it is written in) instead of reaching the file at once.
TEST(Database, GoesOnInANewTransactionAfterSQLiteGaveItUpOnAFailedRead) {
    test::TemporaryFolder folder;
    const auto path = folder.path() / "failed_read.qdb";
    // Long records, each on pages of its own, which the reads and writes before have not brought into the cache.
    const Record long_record(20000, 5);
    {
        auto database = open_file(path);
        database->replace({1, 1}, std::vector<Record>{{1}});
        for (int low = 1; low <= 20; ++low) {
            database->replace({5, low}, std::vector<Record>{long_record});
        }
    }
    std::vector<Message> messages;
    set_message_sink([&](const Message& message) { messages.push_back(message); });
    testkit::FailingDisk disk;
    auto database = open_file(path);
    Record buffer(long_record.size());
    const auto read_failing = [&](Key key) {
        disk.fail_reads();
        const auto status = database->read(key, buffer, 0).status;
        disk.heal();
        return status;
    };
    database->append({1, 1}, Record{2});  // pending, and lost with the transaction
    {
        Database::Savepoint savepoint(*database);
        const int failures_before = disk.failures();
        EXPECT_EQ(read_failing({5, 10}), Status::storage_failed);
        ASSERT_GT(disk.failures(), failures_before) << "the read reached the disk";
        EXPECT_EQ(messages.size(), 1u);
        EXPECT_TRUE(!messages.empty() && messages[0].number == 10910) << "the pending write is lost, and that is said";
        database->replace({2, 1}, std::vector<Record>{{3}});
        EXPECT_TRUE(stored_records(path, {2, 1}).empty()) << "a write in the savepoint waits for it";
    }
    EXPECT_FALSE(database->contains({2, 1}));
    EXPECT_NO_THROW(database->flush());
    EXPECT_EQ(stored_records(path, {1, 1}), std::vector<std::string>{"1"});
    EXPECT_TRUE(stored_records(path, {2, 1}).empty());

    // Outside a savepoint alike: the write after the failed read waits for the flush.
    database->append({1, 1}, Record{4});
    EXPECT_EQ(read_failing({5, 15}), Status::storage_failed);
    EXPECT_EQ(messages.size(), 2u);
    database->append({1, 1}, Record{6});
    EXPECT_EQ(stored_records(path, {1, 1}), std::vector<std::string>{"1"});
    database->flush();
    EXPECT_EQ(stored_records(path, {1, 1}), (std::vector<std::string>{"1", "6"}));
    // Nothing pending: a failed read loses nothing, and no loss is reported.
    EXPECT_EQ(read_failing({5, 18}), Status::storage_failed);
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(database->read({5, 18}, buffer, 0).status, Status::ok);
    EXPECT_EQ(buffer, long_record);
    set_message_sink({});
}

TEST(Database, LeavesTheLastFlushedStateWhenTheProgramDies) {
    if (const auto child = qvx::testing::child_arguments()) {
        auto opened = Database::open(child->at(0), Access::read_write);
        auto& database = *std::get<std::unique_ptr<Database>>(opened);
        database.append({1, 1}, Record{1});
        database.flush();
        database.append({1, 1}, Record{2});
        database.append({1, 2}, Record{3});
        database.flush();
        database.append({1, 1}, Record{4});
        database.erase({1, 2});
        kill(getpid(), SIGKILL);
    }
    test::TemporaryFolder folder;
    const auto path = folder.path() / "killed.qdb";
    const pid_t child = qvx::testing::start_child({path.string()});
    ASSERT_GT(child, 0);
    ASSERT_TRUE(qvx::testing::ended_by(child, SIGKILL, "the program that dies writing the file"));
    auto database = open_file(path);
    EXPECT_EQ(database->records({1, 1}), (std::vector<Record>{{1}, {2}}));
    EXPECT_EQ(database->records({1, 2}), std::vector<Record>{{3}});
}

// A program that dies with an update open, after a flush that stored the update's change, leaves that change under a
// new stamp: a reader that goes by stamps sees it, also where the change emptied the key.
TEST(Database, StampsAnUpdatesChangeAtTheFlushThatStoresItSoAProgramThatDiesBeforeItsEndLeavesItSeen) {
    const Key key{1, 1};
    if (const auto child = qvx::testing::child_arguments()) {
        auto opened = Database::open(child->at(0), Access::read_write);
        auto& database = *std::get<std::unique_ptr<Database>>(opened);
        database.begin_update(key);
        if (child->at(1) == "filled") {
            database.replace(key, std::vector<Record>{{11}});
        } else {
            database.erase(key);
        }
        database.flush();
        database.append(key, Record{12});  // lost with the program
        kill(getpid(), SIGKILL);
    }
    for (const std::string change : {"filled", "emptied"}) {
        SCOPED_TRACE(change);
        test::TemporaryFolder folder;
        const auto path = folder.path() / "killed.qdb";
        open_file(path)->replace(key, std::vector<Record>{{1}});
        const auto before = stored_stamp(path, key);
        ASSERT_TRUE(before);
        const pid_t child = qvx::testing::start_child({path.string(), change});
        ASSERT_GT(child, 0);
        ASSERT_TRUE(qvx::testing::ended_by(child, SIGKILL, "the program that dies in an update"));
        const auto after = stored_stamp(path, key);
        ASSERT_TRUE(after);
        EXPECT_GT(std::abs(*after), *before);
        EXPECT_EQ(*after > 0, change == "filled");
        EXPECT_EQ(stored_records(path, key),
                  change == "filled" ? std::vector<std::string>{"11"} : std::vector<std::string>{});
    }
}

// An update whose end a savepoint took back, and which began again in it, still has its change stamped by the next
// flush, before it ends.
TEST(Database, AFlushStampsAnUpdatesChangeWhoseEndASavepointTookBack) {
    test::TemporaryFolder folder;
    const auto path = folder.path() / "update.qdb";
    auto database = open_file(path);
    const Key key{1, 1};
    database->replace(key, std::vector<Record>{{1}});
    database->flush();
    const auto before = stored_stamp(path, key);
    ASSERT_TRUE(before);
    database->begin_update(key);
    database->erase(key);
    {
        Database::Savepoint savepoint(*database);
        database->end_update(key);
        database->begin_update(key);
    }
    database->flush();
    EXPECT_TRUE(stored_records(path, key).empty());
    const auto after = stored_stamp(path, key);
    ASSERT_TRUE(after);
    EXPECT_LT(*after, -*before);
}

TEST(Database, RefusesFilesThatAreNoQdbAndLeavesThemAlone) {
    test::TemporaryFolder folder;
    const auto text = folder.path() / "notes.qdb";
    const auto empty = folder.path() / "empty.qdb";
    const auto foreign = folder.path() / "foreign.db";
    const auto newer = folder.path() / "newer.qdb";
    std::ofstream(text) << "not a database";
    std::ofstream(empty).close();
    run_sql(foreign, "CREATE TABLE t(x)");
    open_file(newer).reset();
    run_sql(newer, "PRAGMA user_version = 2");
    const std::pair<std::filesystem::path, OpenError> cases[] = {{text, OpenError::not_a_qdb},
                                                                 {empty, OpenError::not_a_qdb},
                                                                 {foreign, OpenError::not_a_qdb},
                                                                 {newer, OpenError::wrong_version}};
    for (const auto& [path, refusal] : cases) {
        SCOPED_TRACE(path);
        const auto size = std::filesystem::file_size(path);
        const auto time = std::filesystem::last_write_time(path);
        const auto opened = Database::open(path, Access::read_write);
        ASSERT_TRUE(std::holds_alternative<OpenError>(opened));
        EXPECT_EQ(std::get<OpenError>(opened), refusal);
        EXPECT_EQ(std::filesystem::file_size(path), size);
        EXPECT_EQ(std::filesystem::last_write_time(path), time);
    }
    EXPECT_EQ(std::get<OpenError>(Database::open(folder.path() / "missing.qdb", Access::read_only)),
              OpenError::file_not_found);
    EXPECT_EQ(std::get<OpenError>(Database::open(folder.path() / "no" / "x.qdb", Access::read_write)),
              OpenError::path_not_found);
    // The same through the user's own link to a name in a missing folder.
    std::filesystem::create_symlink(folder.path() / "no" / "x.qdb", folder.path() / "linked.qdb");
    EXPECT_EQ(std::get<OpenError>(Database::open(folder.path() / "linked.qdb", Access::read_write)),
              OpenError::path_not_found);
    // An empty name would have been a private database, gone with everything written into it at the close.
    EXPECT_EQ(std::get<OpenError>(Database::open("", Access::read_only)), OpenError::file_not_found);
    EXPECT_EQ(std::get<OpenError>(Database::open("", Access::read_write)), OpenError::path_not_found);
    EXPECT_EQ(std::get<OpenError>(Database::open(folder.path(), Access::read_write)), OpenError::not_a_qdb);
    // A name holding a NUL names no file: SQLite would open or make the one named by the part before it.
    using namespace std::string_literals;
    EXPECT_EQ(std::get<OpenError>(Database::open(text.string() + "\0.bak"s, Access::read_only)),
              OpenError::file_not_found);
    EXPECT_EQ(std::get<OpenError>(Database::open(folder.path() / "new.qdb\0x"s, Access::read_write)),
              OpenError::path_not_found);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "new.qdb"));
}

// A new file whose tables could not be made (a full disk) is not left behind: as an empty file, it would be refused as
// no QDB at every later open, once there is room again. One that could not be opened once made (a folder where SQLite
// puts its journal) is a whole QDB, which opens once the obstacle is gone.
TEST(Database, LeavesNoEmptyFileWhereItCouldNotMakeANewOne) {
    test::TemporaryFolder folder;
    const auto full = folder.path() / "full.qdb";
    const auto blocked = folder.path() / "blocked.qdb";
    {
        const testkit::FileSizeLimit limit(512);
        EXPECT_EQ(std::get<OpenError>(Database::open(full, Access::read_write)), OpenError::cannot_create);
    }
    const auto journal = std::filesystem::path(blocked.string() + "-journal");
    std::filesystem::create_directory(journal);
    EXPECT_EQ(std::get<OpenError>(Database::open(blocked, Access::read_write)), OpenError::cannot_create);
    std::filesystem::remove(journal);
    // The blocked file's tables were made beside it, and it took its name as a whole QDB.
    EXPECT_FALSE(std::filesystem::exists(full));
    for (const auto& path : {full, blocked}) {
        SCOPED_TRACE(path);
        auto database = open_file(path);
        ASSERT_NE(database, nullptr);
        database->append({1, 1}, Record{7});
    }
}

// A name as long as the folder takes, less the journal's ending, makes a new QDB that takes records, though a hidden
// file beside it under the whole name and an ending of its own would be longer than the folder takes; nothing else is
// left in the folder.
TEST(Database, MakesANewFileUnderTheLongestNameItsJournalLeavesRoom) {
    test::TemporaryFolder folder;
    const auto path = folder.path() / (std::string(NAME_MAX - std::strlen("-journal") - 4, 'q') + ".qdb");
    {
        auto database = open_file(path);
        ASSERT_NE(database, nullptr);
        database->append({1, 1}, Record{7});
    }
    EXPECT_NE(open_file(path), nullptr);
    std::vector<std::filesystem::path> entries(std::filesystem::directory_iterator(folder.path()), {});
    EXPECT_THAT(entries, ElementsAre(path));
}

// A name that leaves its journal no room in the folder would make a QDB that no write can reach: it is refused, and
// nothing is left in the folder, whatever characters the cut falls between.
TEST(Database, RefusesANewFileWhoseNameLeavesItsJournalNoRoom) {
    for (const std::string character : {"e", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9d\x84\x9e"}) {
        for (const std::size_t bytes : {NAME_MAX - std::strlen("-journal") + 1, std::size_t{NAME_MAX}}) {
            SCOPED_TRACE(character + ", " + std::to_string(bytes));
            test::TemporaryFolder folder;
            std::string name;
            while (name.size() + character.size() + 4 <= bytes) name += character;
            name = std::string(bytes - 4 - name.size(), 'q') + name + ".qdb";
            ASSERT_EQ(name.size(), bytes);
            EXPECT_EQ(std::get<OpenError>(Database::open(folder.path() / name, Access::read_write)),
                      OpenError::cannot_create);
            EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
        }
    }
}

// Another user's link in a folder that every user may write (a sticky one, as /tmp) could name any place of this
// user's: a new QDB is not made where it leads, whatever the system's own rule for such links. The user's own link
// there is followed. Giving a link to another user needs root.
TEST(Database, MakesNoNewFileThroughAnotherUsersLinkInASharedFolder) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "giving a link to another user needs root";
    }
    constexpr uid_t another_user = 4001;
    test::TemporaryFolder folder;
    const auto shared = folder.path() / "shared";
    const auto own = folder.path() / "own";
    std::filesystem::create_directory(shared);
    std::filesystem::create_directory(own);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    for (const auto& [name, owner] : {std::pair{"theirs.qdb", another_user}, std::pair{"mine.qdb", geteuid()}}) {
        std::filesystem::create_symlink(own / name, shared / name);
        ASSERT_EQ(::lchown((shared / name).c_str(), owner, owner), 0);
    }
    EXPECT_EQ(std::get<OpenError>(Database::open(shared / "theirs.qdb", Access::read_write)), OpenError::cannot_create);
    EXPECT_NE(open_file(shared / "mine.qdb"), nullptr);
    std::vector<std::filesystem::path> made(std::filesystem::directory_iterator(own), {});
    EXPECT_THAT(made, ElementsAre(own / "mine.qdb"));
}

// A program killed while it makes new files leaves under their names none that a later open refuses: each name
// holds a whole QDB, or nothing, and opens.
TEST(Database, AProgramKilledWhileItMakesAFileLeavesNoneThatIsRefused) {
    if (const auto child = qvx::testing::child_arguments()) {
        for (int made = 0;; ++made) {
            open_file(std::filesystem::path(child->at(0)) / ("p" + std::to_string(made) + ".qdb")).reset();
        }
    }
    constexpr int rounds = 8;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        test::TemporaryFolder folder;
        const pid_t child = qvx::testing::start_child({folder.path().string()});
        std::this_thread::sleep_for(std::chrono::milliseconds(40 + 10 * round));
        ::kill(child, SIGKILL);
        EXPECT_TRUE(qvx::testing::ended_by(child, SIGKILL, "the killed maker"));
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            const std::string name = entry.path().filename().string();
            if (name.ends_with(".qdb")) {
                SCOPED_TRACE(name);
                EXPECT_NE(open_file(entry.path()), nullptr);
            }
        }
    }
}

// A named pipe under a database's name held the opening until another program wrote into it.
TEST(Database, RefusesANamedPipeWithoutWaitingForAWriter) {
    test::TemporaryFolder folder;
    const auto pipe = folder.path() / "pipe.qdb";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const Access access : {Access::read_only, Access::read_write}) {
        const auto opened = Database::open(pipe, access);
        ASSERT_TRUE(std::holds_alternative<OpenError>(opened));
        EXPECT_EQ(std::get<OpenError>(opened), OpenError::not_a_qdb);
    }
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

// Makes the QDB `path` holding the one record 7 under key (1, 1), as `expect_refused_both_ways` expects it.
void make_qdb_of_one_record(const std::filesystem::path& path) {
    auto made = open_file(path);
    ASSERT_NE(made, nullptr);
    made->append({1, 1}, Record{7});
}

// A database of its own lying under the name of a QDB's journal, write-ahead log or log index was taken for one left
// behind at the first read and deleted or written over; a named pipe there held the read for good. The QDB is neither
// made nor opened, for reading either, and the message names what lies beside it; the other database stays whole.
TEST(Database, RefusesAFileBesideWhichADatabaseOrANamedPipeLiesUnderTheNameOfItsJournal) {
    const auto rows_kept = [](const std::filesystem::path& path) {
        sqlite3* connection = nullptr;
        sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(connection, "SELECT count(*) FROM kept", -1, &query, nullptr);
        const int rows = sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int(query, 0) : -1;
        sqlite3_finalize(query);
        sqlite3_close(connection);
        return rows;
    };
    for (const std::string ending : {"-journal", "-wal", "-shm"}) {
        for (const bool pipe : {false, true}) {
            for (const bool there_before : {false, true}) {
                SCOPED_TRACE(ending + (pipe ? " a pipe" : " a database") + (there_before ? " beside a QDB" : ""));
                test::TemporaryFolder folder;
                testkit::FreshProcess process;
                const auto path = folder.path() / "results.qdb";
                const std::filesystem::path beside = path.string() + ending;
                if (there_before) {
                    ASSERT_NO_FATAL_FAILURE(make_qdb_of_one_record(path));
                }
                if (pipe) {
                    ASSERT_EQ(mkfifo(beside.c_str(), 0600), 0);
                } else {
                    run_sql(beside, "CREATE TABLE kept(x); INSERT INTO kept VALUES (1)");
                }
                const qvx::testing::Watchdog watchdog("an open beside " + beside.string(), qvx::testing::patience);
                const OpenError refusal = there_before ? OpenError::no_write_permission : OpenError::cannot_create;
                for (const Access access : {Access::read_write, Access::read_only}) {
                    const auto opened = Database::open(path, access);
                    ASSERT_TRUE(std::holds_alternative<OpenError>(opened));
                    const bool missing = !there_before && access == Access::read_only;
                    EXPECT_EQ(std::get<OpenError>(opened), missing ? OpenError::file_not_found : refusal);
                }
                ASSERT_FALSE(process.messages().empty());
                EXPECT_EQ(process.messages()[0].number, message_number::open_failed);
                EXPECT_THAT(
                    process.messages()[0].text,
                    ::testing::HasSubstr(beside.string() + " beside it is a " + (pipe ? "named pipe" : "database") +
                                         ", which SQLite would take for its journal"));
                EXPECT_EQ(std::filesystem::exists(path), there_before);
                if (!pipe) {
                    EXPECT_EQ(rows_kept(beside), 1);
                }
                std::filesystem::remove(beside);
                auto again = open_file(path);
                ASSERT_NE(again, nullptr);
                EXPECT_EQ(again->record_count({1, 1}), there_before ? 1u : 0u);
            }
        }
    }
}

// Opens the QDB `path`, which holds one record, for writing and for reading, both of which are refused with
// `reason` told and leave it and the file `beside` it as they were; once `beside` is removed it opens with its record.
void expect_refused_both_ways(const std::filesystem::path& path, const std::filesystem::path& beside,
                              const testkit::FreshProcess& process, const std::string& reason) {
    const auto bytes_of = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string qdb_bytes = bytes_of(path);
    const std::string beside_bytes = bytes_of(beside);
    for (const Access access : {Access::read_write, Access::read_only}) {
        const auto opened = Database::open(path, access);
        ASSERT_TRUE(std::holds_alternative<OpenError>(opened));
        EXPECT_EQ(std::get<OpenError>(opened), OpenError::no_write_permission);
    }
    ASSERT_FALSE(process.messages().empty());
    EXPECT_THAT(process.messages()[0].text, ::testing::HasSubstr(reason));
    EXPECT_EQ(bytes_of(path), qdb_bytes);
    EXPECT_EQ(bytes_of(beside), beside_bytes);
    std::filesystem::remove(beside);
    auto again = open_file(path);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->record_count({1, 1}), 1u);
}

// A QDB is kept in rollback mode, so a write-ahead log under its "-wal" name is another database's: SQLite wrote that
// database's pages over the QDB at the open for writing, and read them as the QDB's for reading. It is refused both
// ways and the QDB, its records and the log stay as they were.
TEST(Database, RefusesAQdbBesideWhichLiesTheWriteAheadLogOfAnotherDatabase) {
    test::TemporaryFolder folder;
    testkit::FreshProcess process;
    const auto path = folder.path() / "results.qdb";
    ASSERT_NO_FATAL_FAILURE(make_qdb_of_one_record(path));
    const auto other = folder.path() / "other.db";
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(other.c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; CREATE TABLE t(x)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const std::filesystem::path wal = path.string() + "-wal";
    std::filesystem::copy_file(other.string() + "-wal", wal);
    sqlite3_close(writer);
    expect_refused_both_ways(path, wal, process, wal.string() + " beside it is a write-ahead log of another database");
}

// SQLite, playing back a journal left beside a QDB, deletes the file the journal names as its super-journal once no
// journal lists it. A QDB whose journal names another file of the user is refused both ways, and the QDB, its journal
// and that file stay as they were; without that journal the QDB opens with its records.
TEST(Database, RefusesAQdbWhoseJournalWouldHaveAnotherFileDeleted) {
    test::TemporaryFolder folder;
    testkit::FreshProcess process;
    const auto path = folder.path() / "results.qdb";
    ASSERT_NO_FATAL_FAILURE(make_qdb_of_one_record(path));
    const auto notes = folder.path() / "notes.txt";
    std::ofstream(notes) << "notes of the user";
    qvx::testing::leave_journal_naming(path, notes.string());
    const std::filesystem::path journal = path.string() + "-journal";
    expect_refused_both_ways(path, journal, process,
                             path.string() + " cannot be opened: its journal names " + notes.string() +
                                 " as its super-journal, which SQLite would delete as it plays the journal back");
    std::ifstream kept(notes);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), "notes of the user");
}

TEST(Database, ReportsARecordOfNoWholeWordsAsDamaged) {
    test::TemporaryFolder folder;
    const auto path = folder.path() / "damaged.qdb";
    {
        auto database = open_file(path);
        database->append({1, 1}, Record{1});
        database->append({1, 1}, Record{2});
    }
    run_sql(path, "UPDATE qdb_record SET words = x'0102030405' WHERE number = 2");
    auto database = open_file(path);
    Record buffer(4);
    EXPECT_EQ(database->read({1, 1}, buffer, 0).status, Status::ok);
    EXPECT_EQ(database->read({1, 1}, buffer, 1).status, Status::damaged_record);
    EXPECT_THROW(database->records({1, 1}), StorageError);
}

TEST(Database, PassesOverKeysAndNumbersItCannotRepresent) {
    test::TemporaryFolder folder;
    const auto path = folder.path() / "odd.qdb";
    {
        auto database = open_file(path);
        for (const std::int32_t low : {1, 2, 3}) {
            database->append({7, low}, Record{low});
        }
        database->append({8, 1}, Record{1});
        database->append({9, 1}, Record{1});
        database->append({9, 1}, Record{2});
    }
    run_sql(path,
            "INSERT INTO qdb_record VALUES (7, 1099511627776, 1, x'01000000');"  // a key low of 2^40
            "INSERT INTO qdb_record VALUES (7, 'text', 1, x'01000000');"
            "INSERT INTO qdb_record VALUES (7, 2.5, 1, x'01000000');"
            "INSERT INTO qdb_record VALUES (7, -4294967296, 1, x'01000000');"
            "INSERT INTO qdb_record VALUES (4294967303, 1, 1, x'01000000');"  // a key high of 2^32 + 7
            "INSERT INTO qdb_record VALUES ('high', 1, 1, x'01000000');"
            "INSERT INTO qdb_record VALUES (9, 1, 'three', x'03000000');"
            "INSERT INTO qdb_record VALUES (9, 1, 2.5, x'04000000');"
            "INSERT INTO qdb_record VALUES (8, 1, 9223372036854775807, x'02000000');");
    std::vector<Message> messages;
    set_message_sink([&](const Message& message) { messages.push_back(message); });
    auto database = open_file(path);
    EXPECT_THAT(database->keys(7), ElementsAre(1, 2, 3));

    std::vector<Key> forwards;
    for (auto key = database->next_key({INT32_MIN, INT32_MIN}); key; key = database->next_key(*key)) {
        forwards.push_back(*key);
    }
    EXPECT_EQ(forwards, (std::vector<Key>{{7, 1}, {7, 2}, {7, 3}, {8, 1}, {9, 1}}));
    std::vector<Key> backwards;
    for (auto key = database->previous_key({INT32_MAX, INT32_MAX}); key; key = database->previous_key(*key)) {
        backwards.push_back(*key);
    }
    EXPECT_EQ(backwards, (std::vector<Key>{{9, 1}, {8, 1}, {7, 3}, {7, 2}, {7, 1}}));
    ASSERT_EQ(messages.size(), 1u) << "one message for the file";
    EXPECT_EQ(messages[0].number, message_number::rows_passed_over);

    // The cursor reads the records with whole numbers and comes to the end.
    Record buffer(1);
    EXPECT_EQ(database->read({9, 1}, buffer, 0).status, Status::ok);
    EXPECT_EQ(database->read({9, 1}, buffer, 1).status, Status::ok);
    EXPECT_EQ(buffer, Record{2});
    EXPECT_EQ(database->read({9, 1}, buffer, 1).status, Status::end_of_key);

    // No number follows the largest: the append fails and the key keeps its records.
    EXPECT_EQ(database->write({8, 1}, Record{3}, WriteMode::append), Status::storage_failed);
    EXPECT_EQ(database->record_count({8, 1}), 2u);
    set_message_sink({});
}

TEST(Database, EndsEveryWalkOverAFileWhosePagesGiveRecordsOutOfOrder) {
    // A file the fuzz target made: a damaged page gives a key's records out of the order of their numbers.
    test::TemporaryFolder folder;
    const auto path = folder.path() / "out_of_order.qdb";
    std::filesystem::copy_file(std::filesystem::path(QVX_TEST_SOURCE_DIR) / "data" / "records_out_of_order.qdb", path);
    auto database = open_file(path, Access::read_only);
    ASSERT_TRUE(database);
    int keys = 0;
    try {
        for (auto key = database->next_key({INT32_MIN, INT32_MIN}); key && keys < 1000;
             key = database->next_key(*key)) {
            ++keys;
            Record buffer(4);
            int records = 0;
            for (ReadResult read = database->read(*key, buffer, 0);
                 read.status == Status::ok || read.status == Status::truncated;
                 read = database->read(*key, buffer, 1)) {
                ASSERT_LT(++records, 1000) << "the walk over the key's records does not end";
            }
        }
    } catch (const StorageError&) {
        // Stepping over the damaged keys may fail as well; it must not go round.
    }
    EXPECT_LT(keys, 1000);
}

TEST(Database, KeepsStampsWithinTheirRange) {
    test::TemporaryFolder folder;
    const auto path = folder.path() / "stamps.qdb";
    open_file(path)->append({1, 1}, Record{1});
    run_sql(path,
            "UPDATE qdb_key SET stamp = -9223372036854775807 - 1;"
            "UPDATE qdb_setting SET value = 9223372036854775807 WHERE name = 'next_stamp'");
    {
        auto database = open_file(path);
        EXPECT_EQ(database->stamp({1, 1}), -INT64_MAX);
        // The last stamp is handed out to no change: every change fails and leaves the key as it was.
        EXPECT_EQ(database->write({1, 1}, Record{2}, WriteMode::append), Status::storage_failed);
        EXPECT_THROW(database->touch({1, 1}), StorageError);
        EXPECT_EQ(database->records({1, 1}), std::vector<Record>{{1}});
    }
    for (const char* stored : {"0", "-5", "'text'", "2.5"}) {
        SCOPED_TRACE(stored);
        run_sql(path, ("UPDATE qdb_setting SET value = " + std::string(stored) + " WHERE name = 'next_stamp'").c_str());
        EXPECT_EQ(std::get<OpenError>(Database::open(path, Access::read_write)), OpenError::not_a_qdb);
    }
}

TEST(Database, RefusesAStampThatIsNotAnInteger) {
    // Read as a number, these would be 0, 0 and 2: the stamp of no change, or that of the file's first one.
    test::TemporaryFolder folder;
    const auto path = folder.path() / "stamps.qdb";
    open_file(path)->append({1, 1}, Record{1});
    for (const char* stored : {"'text'", "x'0200000000000000'", "2.5"}) {
        SCOPED_TRACE(stored);
        run_sql(path, ("UPDATE qdb_key SET stamp = " + std::string(stored)).c_str());
        auto database = open_file(path, Access::read_only);
        EXPECT_THROW(database->stamp({1, 1}), StorageError);
        EXPECT_EQ(database->records({1, 1}), std::vector<Record>{{1}});
    }
    // A change gives the key a sound stamp again.
    auto database = open_file(path);
    database->append({1, 1}, Record{2});
    database->flush();
    EXPECT_GT(database->stamp({1, 1}), 1);
}

TEST(Database, RefusesWritesWhenOpenForReading) {
    test::TemporaryFolder folder;
    const auto path = folder.path() / "read.qdb";
    open_file(path)->append({1, 1}, Record{5});
    auto database = open_file(path, Access::read_only);
    EXPECT_EQ(database->records({1, 1}), std::vector<Record>{{5}});
    EXPECT_EQ(database->write({1, 1}, Record{6}, WriteMode::append), Status::read_only);
    EXPECT_THROW(database->append({1, 1}, Record{6}), StorageError);
}

// A caller whose commit another program kept off takes its writes back: they reach the file neither at a later flush
// nor at the close, nothing is told as lost, and writes after it commit as usual.
TEST(Database, TakesBackTheWritesOfACommitThatFailedSoNoLaterCommitStoresThem) {
    std::vector<Message> messages;
    set_message_sink([&](const Message& message) { messages.push_back(message); });
    test::TemporaryFolder folder;
    const auto path = folder.path() / "taken_back.qdb";
    {
        auto database = open_file(path);
        database->replace({1, 1}, std::vector<Record>{{1}});
        database->replace({1, 2}, std::vector<Record>{{2}});
        database->flush();
        const auto stamp = database->stamp({1, 1});
        database->erase({1, 1});
        database->append({1, 2}, Record{3});
        sqlite3* reader = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &reader), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM qdb_record", nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_THROW(database->flush(), StorageError);
        sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(reader);
        database->take_back();
        EXPECT_EQ(database->records({1, 1}), std::vector<Record>{{1}});
        EXPECT_EQ(database->records({1, 2}), std::vector<Record>{{2}});
        EXPECT_EQ(database->stamp({1, 1}), stamp);
        database->replace({1, 4}, std::vector<Record>{{4}});
        database->flush();
    }
    set_message_sink({});
    EXPECT_TRUE(messages.empty()) << messages.front().text;
    EXPECT_EQ(stored_records(path, {1, 1}).size(), 1u);
    EXPECT_EQ(stored_records(path, {1, 2}).size(), 1u);
    EXPECT_EQ(stored_records(path, {1, 4}).size(), 1u);
}

}  // namespace
}  // namespace qvx::q

namespace qvx::q {
namespace {

// Taking back keeps what earlier flushes stored: with nothing pending, after a good commit and done twice, it
// changes neither the file nor what the database reads, and tells nothing as lost.
TEST(Database, TakingBackWithNothingPendingKeepsWhatFlushesStored) {
    std::vector<Message> messages;
    set_message_sink([&](const Message& message) { messages.push_back(message); });
    test::TemporaryFolder folder;
    const auto path = folder.path() / "kept.qdb";
    {
        auto database = open_file(path);
        database->take_back();
        database->replace({2, 1}, std::vector<Record>{{1}});
        database->flush();
        const auto stamp = database->stamp({2, 1});
        database->take_back();
        database->take_back();
        EXPECT_EQ(database->records({2, 1}), std::vector<Record>{{1}});
        EXPECT_EQ(database->stamp({2, 1}), stamp);
        database->append({2, 1}, Record{2});
        database->take_back();
        database->take_back();
        EXPECT_EQ(database->records({2, 1}), std::vector<Record>{{1}});
        database->append({2, 1}, Record{3});
    }
    set_message_sink({});
    EXPECT_TRUE(messages.empty()) << messages.front().text;
    EXPECT_EQ(stored_records(path, {2, 1}), (std::vector<std::string>{"1", "3"}));
}

// A savepoint still open keeps its writes and those before it; a file open for reading has nothing to take back.
TEST(Database, TakingBackRefusesAnOpenSavepointAndLeavesAReaderAsItIs) {
    test::TemporaryFolder folder;
    const auto path = folder.path() / "savepoint.qdb";
    {
        auto database = open_file(path);
        database->replace({3, 1}, std::vector<Record>{{1}});
        {
            Database::Savepoint savepoint(*database);
            database->append({3, 1}, Record{2});
            EXPECT_THROW(database->take_back(), StorageError);
            savepoint.keep();
        }
        database->flush();
    }
    EXPECT_EQ(stored_records(path, {3, 1}), (std::vector<std::string>{"1", "2"}));
    auto reader = open_file(path, Access::read_only);
    reader->take_back();
    EXPECT_EQ(reader->records({3, 1}), (std::vector<Record>{{1}, {2}}));
}

}  // namespace
}  // namespace qvx::q
