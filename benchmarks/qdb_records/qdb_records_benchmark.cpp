// A million records written and read back through the core library, beside plain SQLite doing the same on a
// table of the same layout; and the same records read from a file open for reading, beside one plain SQLite
// statement a key stepping over the same rows of the same file.

#include <sqlite3.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "qvx/bench/checked_sqlite.h"
#include "qvx/bench/plain_sqlite.h"
#include "qvx/bench/scratch_folder.h"
#include "qvx/bench/side_by_side.h"
#include "qvx/q/database.h"
#include "qvx/q/status.h"

namespace {

constexpr int key_count = 1000;
constexpr int records_per_key = 1000;  // a million records in all
constexpr int words_per_record = 8;
constexpr int rounds = 3;
// The core library's own pragmas, so that both sides buffer alike.
constexpr const char* plain_pragmas = "PRAGMA cache_size = -32768;";

using qvx::q::Word;
using Buffer = std::array<Word, words_per_record>;

Buffer record_for(int key, int number) {
    Buffer record{};
    for (int index = 0; index < words_per_record; ++index) {
        record[static_cast<std::size_t>(index)] = key * 7919 + number * 31 + index;
    }
    return record;
}

/// What every reading sums: the last word of each record, and the records read.
struct Sum {
    long long words = 0;
    long long records = 0;
    void add(const Buffer& record) {
        words += record.back();
        ++records;
    }
    bool operator==(const Sum&) const = default;
};

Sum expected_sum() {
    Sum sum;
    for (int key = 0; key < key_count; ++key) {
        for (int number = 0; number < records_per_key; ++number) {
            sum.add(record_for(key, number));
        }
    }
    return sum;
}

/// Every record of every key, through the key cursors of `database`.
Sum read_through_cursors(qvx::q::Database& database) {
    Sum sum;
    Buffer buffer{};
    for (int key = 0; key < key_count; ++key) {
        for (int position = 0;; position = 1) {
            if (!qvx::q::delivered(database.read({1, key}, buffer, position).status)) {
                break;
            }
            sum.add(buffer);
        }
        database.release({1, key});
    }
    return sum;
}

/// Every record of every key, one plain SQLite statement a key, each copied into a buffer as a cursor read does.
Sum read_through_plain_sqlite(qvx::bench::PlainSqliteFile& file) {
    Sum sum;
    Buffer buffer{};
    for (int key = 0; key < key_count; ++key) {
        file.read_key(1, key, [&](std::span<const std::byte> words) {
            std::memcpy(buffer.data(), words.data(), std::min(words.size(), sizeof buffer));
            sum.add(buffer);
        });
    }
    return sum;
}

/// Writes every record through the core library, flushes, and reads them all back through the key cursors.
Sum through_core_library(const std::filesystem::path& path) {
    std::filesystem::remove(path);
    auto opened = qvx::q::Database::open(path, qvx::q::Access::read_write);
    auto* database = std::get_if<std::unique_ptr<qvx::q::Database>>(&opened);
    if (database == nullptr) {
        qvx::bench::fail("the core library: " + path.string() + " cannot be made (open error " +
                         std::to_string(static_cast<int>(std::get<qvx::q::OpenError>(opened))) + ")");
    }
    for (int key = 0; key < key_count; ++key) {
        for (int number = 0; number < records_per_key; ++number) {
            (*database)->append({1, key}, record_for(key, number));
        }
    }
    (*database)->flush();
    return read_through_cursors(**database);
}

/// The same with SQLite's own calls: one transaction of inserts, then one ordered query for each key.
Sum through_plain_sqlite(const std::filesystem::path& path) {
    std::filesystem::remove(path);
    sqlite3* connection = nullptr;
    if (sqlite3_open(path.c_str(), &connection) != SQLITE_OK) {
        qvx::bench::fail_sqlite(connection, "plain SQLite: making " + path.string());
    }
    qvx::bench::run_sql(connection, plain_pragmas, "plain SQLite: setting the cache");
    qvx::bench::run_sql(connection,
                        "CREATE TABLE qdb_record (key_high INTEGER NOT NULL, key_low INTEGER NOT NULL,"
                        " number INTEGER NOT NULL, words BLOB NOT NULL, PRIMARY KEY (key_high, key_low, number))"
                        " WITHOUT ROWID; BEGIN",
                        "plain SQLite: making the record table");
    sqlite3_stmt* insert = qvx::bench::prepare_sql(connection, "INSERT INTO qdb_record VALUES (1, ?1, ?2, ?3)",
                                                   "plain SQLite: preparing the record insert");
    for (int key = 0; key < key_count; ++key) {
        for (int number = 0; number < records_per_key; ++number) {
            const auto record = record_for(key, number);
            const int bound = sqlite3_bind_int(insert, 1, key) | sqlite3_bind_int(insert, 2, number + 1) |
                              sqlite3_bind_blob(insert, 3, record.data(), sizeof record, SQLITE_STATIC);
            qvx::bench::check_sqlite(connection, bound, "plain SQLite: binding a record");
            qvx::bench::step_to_end(connection, insert, "plain SQLite: inserting a record");
        }
    }
    sqlite3_finalize(insert);
    qvx::bench::run_sql(connection, "COMMIT", "plain SQLite: committing the records");
    sqlite3_close(connection);
    qvx::bench::PlainSqliteFile file(path);
    return read_through_plain_sqlite(file);
}

bool report_sum(const std::string& what, const Sum& sum, const Sum& expected) {
    return qvx::bench::report_check(what + ": records read", std::to_string(sum.records),
                                    "= " + std::to_string(expected.records) + " with their words", sum == expected);
}

/// Writes `keys` keys of a database in memory, each within a savepoint of its own that is kept, as a builder
/// writes what it takes back should a later step fail; every stamp waits for a flush all the while.
void write_in_savepoints(int keys) {
    const std::unique_ptr<qvx::q::Database> database = qvx::q::Database::create_in_memory();
    for (int low = 1; low <= keys; ++low) {
        qvx::q::Database::Savepoint savepoint(*database);
        database->replace({1, low}, std::vector<qvx::q::Record>{qvx::q::Record{low}});
        savepoint.keep();
    }
}

}  // namespace

int main() {
    const qvx::bench::ScratchFolder folder("qvx-qdb-bench");
    if (!folder.made()) {
        qvx::bench::fail("QDB records: no temporary folder for the benchmark databases");
    }
    const auto core_file = folder.path() / "core.qdb";
    const auto plain_file = folder.path() / "plain.db";
    const Sum expected = expected_sum();
    Sum core_sum, plain_sum;
    const auto written = qvx::bench::compare(
        "a million QDB records written and read", [&] { core_sum = through_core_library(core_file); },
        [&] { plain_sum = through_plain_sqlite(plain_file); }, rounds, 0);
    bool held = report_sum("written and read through the core library", core_sum, expected);
    held = report_sum("written and read through plain SQLite", plain_sum, expected) && held;
    held = qvx::bench::report(written, {.at_most = 2}) && held;

    auto opened = qvx::q::Database::open(core_file, qvx::q::Access::read_only);
    auto* reader = std::get_if<std::unique_ptr<qvx::q::Database>>(&opened);
    qvx::bench::PlainSqliteFile plain_reader(core_file);
    if (reader == nullptr) {
        qvx::bench::fail("a million QDB records read: " + core_file.string() +
                         " cannot be opened for reading (open error " +
                         std::to_string(static_cast<int>(std::get<qvx::q::OpenError>(opened))) + ")");
    }
    if (!plain_reader.is_open()) {
        qvx::bench::fail("a million QDB records read: plain SQLite cannot open " + core_file.string() +
                         " or find its records");
    }
    const auto read = qvx::bench::compare(
        "a million QDB records read from a file open for reading beside one plain SQLite statement a key",
        [&] { core_sum = read_through_cursors(**reader); },
        [&] { plain_sum = read_through_plain_sqlite(plain_reader); }, 15, 0);
    held = report_sum("read from a file open for reading", core_sum, expected) && held;
    held = report_sum("read by plain SQLite", plain_sum, expected) && held;
    held = qvx::bench::report(read, {.at_most = 1.5}) && held;
    const bool flat = qvx::bench::grows_with_records(
        "20,000 keys written each within a savepoint against 10 x 2,000", [] { write_in_savepoints(20'000); },
        [] { write_in_savepoints(2'000); }, 11);
    return held && flat ? 0 : 1;
}
