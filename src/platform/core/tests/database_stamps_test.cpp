#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <chrono>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "qvx/q/database.h"
#include "qvx/q/messages.h"
#include "qvx/q/testkit/failing_disk.h"
#include "qvx/q/testkit/file_size_limit.h"
#include "temporary_folder.h"

namespace qvx::q {
namespace {

using Records = std::vector<Record>;
using Contents = std::map<Key, Records>;

const Key keys[] = {{1, 1}, {1, 2}, {1, 3}, {2, 1}};
// Keys of long records that only reads on a failing disk ask for: none of their pages is in SQLite's cache, so that
// such a read reaches the disk. They stay as they are and take no part in the model.
constexpr std::int32_t cold_high = 9;
constexpr std::int32_t cold_keys = 8;

/// The records of the file as another program reads them, and their stamps; none when the file cannot be read now.
/// The program may write, as only such a connection plays back the journal that a lost commit leaves.
std::optional<Contents> file_contents(const std::filesystem::path& path, std::map<Key, std::int64_t>* stamps) {
    sqlite3* connection = nullptr;
    if (sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(connection);
        return std::nullopt;
    }
    Contents contents;
    sqlite3_stmt* statement = nullptr;
    bool ok =
        sqlite3_exec(connection, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(connection,
                           "SELECT key_high, key_low, words FROM qdb_record WHERE key_high < ?1 ORDER BY 1, 2, number",
                           -1, &statement, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_bind_int(statement, 1, cold_high);
    }
    int rc = SQLITE_DONE;
    while (ok && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const Key key{sqlite3_column_int(statement, 0), sqlite3_column_int(statement, 1)};
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, 2));
        Record record(static_cast<std::size_t>(sqlite3_column_bytes(statement, 2)) / sizeof(Word));
        if (!record.empty()) {
            std::memcpy(record.data(), bytes, record.size() * sizeof(Word));
        }
        contents[key].push_back(std::move(record));
    }
    ok = ok && rc == SQLITE_DONE;
    sqlite3_finalize(statement);
    statement = nullptr;
    if (ok && stamps) {
        ok = sqlite3_prepare_v2(connection, "SELECT key_high, key_low, stamp FROM qdb_key WHERE key_high < ?1", -1,
                                &statement, nullptr) == SQLITE_OK;
        if (ok) {
            sqlite3_bind_int(statement, 1, cold_high);
        }
        while (ok && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
            (*stamps)[Key{sqlite3_column_int(statement, 0), sqlite3_column_int(statement, 1)}] =
                sqlite3_column_int64(statement, 2);
        }
        ok = ok && rc == SQLITE_DONE;
        sqlite3_finalize(statement);
    }
    sqlite3_close(connection);
    return ok ? std::optional(contents) : std::nullopt;
}

/// Another program that reads the file for a while: a commit waits for it to end.
class Reader {
  public:
    explicit Reader(const std::filesystem::path& path) {
        sqlite3_open(path.c_str(), &connection_);
        sqlite3_exec(connection_, "BEGIN; SELECT count(*) FROM qdb_record", nullptr, nullptr, nullptr);
        ending_ = std::thread([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            sqlite3_exec(connection_, "COMMIT", nullptr, nullptr, nullptr);
        });
    }
    ~Reader() {
        ending_.join();
        sqlite3_close(connection_);
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

  private:
    sqlite3* connection_ = nullptr;
    std::thread ending_;
};

struct Driver {
    explicit Driver(unsigned seed) : random(seed) {
        std::array<int, step_kinds> weights{};
        for (int& weight : weights) {
            weight = pick(1, 4);
        }
        step_kind = std::discrete_distribution<int>(weights.begin(), weights.end());
        stamp_reads = std::array{1, 4, 16}[static_cast<std::size_t>(pick(0, 2))];
    }

    static constexpr int step_kinds = 14;
    std::mt19937 random;
    // Each seed weighs the kinds of step its own way, so that some runs nest savepoints deep and flush seldom.
    std::discrete_distribution<int> step_kind;
    // A reader asks for a key's stamp after one step in this many. One that asks seldom lets a savepoint change a
    // key whose update's end a lost flush took, which may then be taken back.
    int stamp_reads = 1;
    testkit::FailingDisk disk;  // made before the file opens, so that its reads go through it

    test::TemporaryFolder folder;
    std::filesystem::path path = folder.path() / "stamps.qdb";
    std::unique_ptr<Database> database;
    std::vector<std::unique_ptr<Database::Savepoint>> savepoints;
    std::vector<Contents> saved;  // the model at each open savepoint
    Contents current;             // what the database must show
    Contents flushed;             // what the file must hold
    std::map<Key, int> updates;
    // The cache of a reader: the records seen under each stamp. A stamp seen again with other records is a change
    // the reader misses.
    std::map<std::pair<std::uint64_t, std::int64_t>, std::pair<Key, Records>> seen;
    std::vector<Message> messages;
    std::size_t told = 0;
    bool blocked = false;  // the file's lock is left pending by a commit another program kept off

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    Key some_key() { return keys[pick(0, 3)]; }
    Record some_record() {
        Record record(static_cast<std::size_t>(pick(0, 4) == 0 ? pick(500, 3000) : pick(0, 4)));
        for (auto& word : record) {
            word = pick(-1000, 1000);
        }
        return record;
    }

    void open() {
        auto opened = Database::open(path, Access::read_write);
        ASSERT_TRUE(std::holds_alternative<std::unique_ptr<Database>>(opened));
        database = std::move(std::get<std::unique_ptr<Database>>(opened));
    }

    /// Counts the losses told since the last call: at most one.
    int losses_told() {
        int count = 0;
        for (; told < messages.size(); ++told) {
            EXPECT_EQ(messages[told].number, 10910) << messages[told].text;
            ++count;
        }
        EXPECT_LE(count, 1) << "a loss told twice, last as: " << messages.back().routine << " " << messages.back().text;
        return count;
    }

    /// After a loss the database and every open savepoint stand at the last flush.
    void lose() {
        current = flushed;
        for (auto& state : saved) {
            state = flushed;
        }
    }

    void remember(std::uint64_t identity, std::int64_t stamp, Key key, const Records& records) {
        // 1 and -1 stand for no stamp, with records and without.
        if (stamp == 1 || stamp == -1) {
            return;
        }
        EXPECT_EQ(stamp > 0, !records.empty()) << "stamp " << stamp;
        const auto [found, inserted] = seen.try_emplace(std::pair(identity, stamp), key, records);
        if (!inserted) {
            EXPECT_TRUE(found->second.first == key) << "stamp " << stamp << " given to two keys";
            EXPECT_TRUE(found->second.second == records) << "stamp " << stamp << " of key " << key.high << ","
                                                         << key.low << " kept over a change of its records";
        }
    }

    /// Reads every key's records, and the stamps of some.
    void check_database() {
        for (const Key& key : keys) {
            const Records records = database->records(key);
            const auto expected = current.find(key);
            EXPECT_TRUE(records == (expected == current.end() ? Records() : expected->second))
                << "records of " << key.high << "," << key.low;
            if (!updates.contains(key) && pick(1, stamp_reads) == 1) {
                remember(database->identity(), database->stamp(key), key, records);
            }
        }
    }

    void check_file() {
        std::map<Key, std::int64_t> stamps;
        const auto contents = file_contents(path, &stamps);
        if (!contents) {
            return;
        }
        EXPECT_TRUE(*contents == flushed) << "the file is not at its last flush";
        // Also the keys of updates still open: the file holds their changes under a stamp of their own.
        for (const auto& [key, stamp] : stamps) {
            const auto found = contents->find(key);
            remember(0, stamp, key, found == contents->end() ? Records() : found->second);
        }
    }

    enum class Change { replace, append, erase, touch };

    void change(Key key, Change what) {
        Contents after = current;
        std::optional<testkit::FileSizeLimit> limit;
        if (pick(0, 9) == 0) {
            limit.emplace(static_cast<rlim_t>(pick(1, 8) * 1024));
        }
        try {
            switch (what) {
                case Change::replace: {
                    Records records(static_cast<std::size_t>(pick(0, 2)));
                    for (auto& record : records) {
                        record = some_record();
                    }
                    database->replace(key, records);
                    if (records.empty()) {
                        after.erase(key);
                    } else {
                        after[key] = records;
                    }
                    break;
                }
                case Change::append: {
                    const Record record = some_record();
                    database->append(key, record);
                    after[key].push_back(record);
                    break;
                }
                case Change::erase:
                    database->erase(key);
                    after.erase(key);
                    break;
                case Change::touch:
                    database->touch(key);
                    break;
            }
            limit.reset();
            EXPECT_EQ(losses_told(), 0);
            current = after;
        } catch (const StorageError&) {
            limit.reset();
            if (losses_told() == 1) {
                lose();
            }
        }
    }

    enum class Hindrance { none, reader, full_disk };

    Hindrance some_hindrance() {
        const int how = pick(0, 9);
        return how == 0 ? Hindrance::reader : how <= 3 ? Hindrance::full_disk : Hindrance::none;
    }

    void flush(Hindrance hindrance) {
        std::optional<Reader> reader;
        std::optional<testkit::FileSizeLimit> limit;
        if (hindrance == Hindrance::reader) {
            reader.emplace(path);
        } else if (hindrance == Hindrance::full_disk) {
            limit.emplace(static_cast<rlim_t>(pick(1, 16) * 1024));
        }
        try {
            database->flush();
            limit.reset();
            EXPECT_EQ(losses_told(), 0);
            flushed = current;
            blocked = false;
        } catch (const StorageError&) {
            limit.reset();
            if (losses_told() == 1) {
                lose();
            } else {
                blocked = true;
            }
        }
    }

    void begin_savepoint() {
        if (savepoints.size() < 3) {
            savepoints.push_back(std::make_unique<Database::Savepoint>(*database));
            saved.push_back(current);
        }
    }

    void end_savepoint(bool keep) {
        if (savepoints.empty()) {
            return;
        }
        if (keep) {
            savepoints.back()->keep();
        } else {
            current = saved.back();
        }
        savepoints.pop_back();
        saved.pop_back();
    }

    /// A savepoint of its own around one change of the key, whose stamp a reader asks for before the savepoint is
    /// kept or taken back; as often, the change lies in an update begun in the savepoint and ended after it.
    void change_in_savepoint(Key key) {
        if (savepoints.size() == 3) {
            return;
        }
        begin_savepoint();
        const bool in_an_update = !updates.contains(key) && pick(0, 1) == 0;
        if (in_an_update) {
            database->begin_update(key);
        }
        change(key, static_cast<Change>(pick(0, 3)));
        // Inside the update the stamp waits for its end, which a reader may not take for a change of the records.
        const std::int64_t stamp = database->stamp(key);
        if (!in_an_update) {
            remember(database->identity(), stamp, key, database->records(key));
        }
        end_savepoint(pick(0, 1) == 0);
        if (in_an_update) {
            database->end_update(key);
        }
    }

    /// Reads while the disk fails reads: SQLite may give up the transaction, and the stamps of updates that ended
    /// since the last flush with it.
    void read_failing() {
        disk.fail_reads();
        try {
            database->records({cold_high, pick(1, cold_keys)});
        } catch (const StorageError&) {
        }
        disk.heal();
        if (losses_told() == 1) {
            lose();
        }
    }

    /// An update's change reaches the file by a flush and the update ends; then a read on a failing disk loses the
    /// transaction with the stamp the end gave.
    void lose_an_updates_end(Key key) {
        if (!savepoints.empty() || updates.contains(key)) {
            return;
        }
        database->begin_update(key);
        updates[key] = 1;
        change(key, Change::replace);
        flush(Hindrance::none);
        database->end_update(key);
        updates.erase(key);
        read_failing();
        if (pick(0, 1) == 0) {
            change_in_savepoint(key);
        }
    }

    void close(bool full_disk) {
        {
            std::optional<testkit::FileSizeLimit> limit;
            if (full_disk) {
                limit.emplace(static_cast<rlim_t>(pick(1, 16) * 1024));
            }
            database.reset();
        }
        const int count = losses_told();
        const auto contents = file_contents(path, nullptr);
        ASSERT_TRUE(contents);
        if (*contents == current && count == 0) {
            flushed = current;
        } else {
            EXPECT_EQ(count, 1) << "a close lost writes without a word";
            EXPECT_TRUE(*contents == flushed);
            current = flushed;
        }
        blocked = false;
        open();
        // A fresh reader walks every key known to the file.
        std::set<Key> known;
        for (auto key = database->next_known_key({std::numeric_limits<std::int32_t>::min(), 0}); key;
             key = database->next_known_key(*key)) {
            known.insert(*key);
        }
        for (const auto& [key, records] : current) {
            EXPECT_TRUE(known.contains(key)) << "a key with records is not walked";
        }
    }

    void run(int steps) {
        set_message_sink([&](const Message& message) { messages.push_back(message); });
        open();
        for (std::int32_t low = 1; low <= cold_keys; ++low) {
            database->replace({cold_high, low}, Records{Record(20000, low)});
        }
        database.reset();
        open();
        for (int step = 0; step < steps; ++step) {
            SCOPED_TRACE(::testing::Message() << "step " << step);
            const Key key = some_key();
            switch (step_kind(random)) {
                case 0:
                    change(key, Change::replace);
                    break;
                case 1:
                    change(key, Change::append);
                    break;
                case 2:
                    change(key, Change::erase);
                    break;
                case 3:
                    change(key, Change::touch);
                    break;
                case 4:
                    if (updates[key] < 2) {
                        database->begin_update(key);
                        ++updates[key];
                    }
                    break;
                case 5:
                    if (updates.contains(key)) {
                        database->end_update(key);
                        if (--updates[key] == 0) {
                            updates.erase(key);
                        }
                    }
                    break;
                case 6:
                    begin_savepoint();
                    break;
                case 7:
                    end_savepoint(true);
                    break;
                case 8:
                    end_savepoint(false);
                    break;
                case 9:
                case 10:
                    if (savepoints.empty()) {
                        flush(some_hindrance());
                    }
                    break;
                case 11:
                    if (savepoints.empty() && pick(0, 2) == 0) {
                        for (auto& [updated, depth] : updates) {
                            while (depth-- > 0) {
                                database->end_update(updated);
                            }
                        }
                        updates.clear();
                        close(pick(0, 1) == 0);
                    }
                    break;
                case 12:
                    lose_an_updates_end(key);
                    break;
                case 13:
                    read_failing();
                    break;
            }
            EXPECT_EQ(losses_told(), 0) << "a loss told where nothing failed";
            check_database();
            if (!blocked) {
                check_file();
            }
            if (::testing::Test::HasFailure()) {
                break;
            }
        }
        savepoints.clear();
        database.reset();
        set_message_sink({});
    }
};

// Random updates, nested and begun again inside savepoints kept and taken back at several depths, between flushes and
// closes that succeed, wait for another program's read, or lose their writes on a full disk, and reads that lose the
// transaction on a failing disk; after every step the database and the file, read as another program reads it, are
// checked against a model of each key's records and against every stamp a reader saw before, which reads the stamps
// after every step in some runs and seldom in others.
TEST(DatabaseStamps, GiveEveryChangeThatAReaderSeesANewStamp) {
    for (const unsigned seed : {4u, 5u, 10u, 47u, 437u}) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        Driver(seed).run(300);
        if (::testing::Test::HasFailure()) {
            break;
        }
    }
}

}  // namespace
}  // namespace qvx::q
