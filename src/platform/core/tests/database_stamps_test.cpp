#include <gtest/gtest.h>
#include <sqlite3.h>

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
#include "qvx/q/testkit/file_size_limit.h"
#include "temporary_folder.h"

namespace qvx::q {
namespace {

using Records = std::vector<Record>;
using Contents = std::map<Key, Records>;

const Key keys[] = {{1, 1}, {1, 2}, {1, 3}, {2, 1}};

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
    bool ok = sqlite3_exec(connection, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(connection, "SELECT key_high, key_low, words FROM qdb_record ORDER BY 1, 2, number",
                                 -1, &statement, nullptr) == SQLITE_OK;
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
        ok = sqlite3_prepare_v2(connection, "SELECT key_high, key_low, stamp FROM qdb_key", -1, &statement, nullptr) ==
             SQLITE_OK;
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
    explicit Driver(unsigned seed) : random(seed) {}

    std::mt19937 random;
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
    // Keys an update was open on at a flush that stored, until a flush stores their stamp; a close that loses them
    // leaves their stored change under the stamp from before the update, as it tells, until they change again.
    std::set<Key> owing;
    std::set<std::pair<Key, std::int64_t>> tainted;  // those stamps, which no reader can rely on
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
        if (stamp == 1 || stamp == -1 || tainted.contains(std::pair(key, stamp))) {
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

    void check_database() {
        for (const Key& key : keys) {
            const Records records = database->records(key);
            const auto expected = current.find(key);
            EXPECT_TRUE(records == (expected == current.end() ? Records() : expected->second))
                << "records of " << key.high << "," << key.low;
            if (!updates.contains(key)) {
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
        for (const auto& [key, stamp] : stamps) {
            if (!updates.contains(key) && !owing.contains(key)) {
                const auto found = contents->find(key);
                remember(0, stamp, key, found == contents->end() ? Records() : found->second);
            }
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

    void flush() {
        std::optional<Reader> reader;
        std::optional<testkit::FileSizeLimit> limit;
        const int how = pick(0, 9);
        if (how == 0) {
            reader.emplace(path);
        } else if (how <= 3) {
            limit.emplace(static_cast<rlim_t>(pick(1, 16) * 1024));
        }
        try {
            database->flush();
            limit.reset();
            EXPECT_EQ(losses_told(), 0);
            flushed = current;
            blocked = false;
            for (const Key& key : keys) {
                if (updates.contains(key)) {
                    owing.insert(key);
                } else {
                    owing.erase(key);
                }
            }
        } catch (const StorageError&) {
            limit.reset();
            if (losses_told() == 1) {
                lose();
            } else {
                blocked = true;
            }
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
        std::set<Key> lost_owing;
        if (*contents == current && count == 0) {
            flushed = current;
        } else {
            lost_owing = owing;
            EXPECT_EQ(count, 1) << "a close lost writes without a word";
            EXPECT_TRUE(*contents == flushed);
            current = flushed;
        }
        owing.clear();
        blocked = false;
        open();
        for (const Key& key : lost_owing) {
            tainted.insert(std::pair(key, database->stamp(key)));
        }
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
        for (int step = 0; step < steps; ++step) {
            SCOPED_TRACE(::testing::Message() << "step " << step);
            const Key key = some_key();
            switch (pick(0, 11)) {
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
                    if (savepoints.size() < 3) {
                        savepoints.push_back(std::make_unique<Database::Savepoint>(*database));
                        saved.push_back(current);
                    }
                    break;
                case 7:
                    if (!savepoints.empty()) {
                        savepoints.back()->keep();
                        savepoints.pop_back();
                        saved.pop_back();
                    }
                    break;
                case 8:
                    if (!savepoints.empty()) {
                        savepoints.pop_back();
                        current = saved.back();
                        saved.pop_back();
                    }
                    break;
                case 9:
                case 10:
                    if (savepoints.empty()) {
                        flush();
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
// closes that succeed, wait for another program's read, or lose their writes on a full disk; after every step the
// database and the file, read as another program reads it, are checked against a model of each key's records and
// against every stamp a reader saw before.
TEST(DatabaseStamps, GiveEveryChangeThatAReaderSeesANewStamp) {
    for (const unsigned seed : {5u, 1u, 2u}) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        Driver(seed).run(300);
        if (::testing::Test::HasFailure()) {
            break;
        }
    }
}

}  // namespace
}  // namespace qvx::q
