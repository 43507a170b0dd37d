// A million records written and read back through the core library, beside plain SQLite doing the same on a
// table of the same layout.

#include <sqlite3.h>
#include <stdlib.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "qvx/bench/side_by_side.h"
#include "qvx/q/database.h"

namespace {

constexpr int key_count = 1000;
constexpr int records_per_key = 1000;  // a million records in all
constexpr int words_per_record = 8;
constexpr int rounds = 3;
// The core library's own pragmas, so that both sides buffer alike.
constexpr const char* plain_pragmas = "PRAGMA cache_size = -32768;";

using qvx::q::Word;

std::array<Word, words_per_record> record_for(int key, int number) {
    std::array<Word, words_per_record> record{};
    for (int index = 0; index < words_per_record; ++index) {
        record[static_cast<std::size_t>(index)] = key * 7919 + number * 31 + index;
    }
    return record;
}

void check(bool condition, const char* what) {
    if (!condition) {
        throw std::runtime_error(what);
    }
}

/// Writes every record through the core library, flushes, and reads them all back through the key cursors.
void through_core_library(const std::filesystem::path& path) {
    std::filesystem::remove(path);
    auto opened = qvx::q::Database::open(path, qvx::q::Access::read_write);
    auto& database = *std::get<std::unique_ptr<qvx::q::Database>>(opened);
    for (int key = 0; key < key_count; ++key) {
        for (int number = 0; number < records_per_key; ++number) {
            const auto record = record_for(key, number);
            database.append({1, key}, record);
        }
    }
    database.flush();
    long long sum = 0;
    std::array<Word, words_per_record> buffer{};
    for (int key = 0; key < key_count; ++key) {
        for (int position = 0;; position = 1) {
            const auto result = database.read({1, key}, buffer, position);
            if (!qvx::q::delivered(result.status)) {
                break;
            }
            sum += buffer[words_per_record - 1];
        }
        database.release({1, key});
    }
    check(sum != 0, "nothing read");
}

/// The same with SQLite's own calls: one transaction of inserts, then one ordered query for each key.
void through_plain_sqlite(const std::filesystem::path& path) {
    std::filesystem::remove(path);
    sqlite3* connection = nullptr;
    check(sqlite3_open(path.c_str(), &connection) == SQLITE_OK, "open");
    sqlite3_exec(connection, plain_pragmas, nullptr, nullptr, nullptr);
    check(sqlite3_exec(connection,
                       "CREATE TABLE qdb_record (key_high INTEGER NOT NULL, key_low INTEGER NOT NULL,"
                       " number INTEGER NOT NULL, words BLOB NOT NULL, PRIMARY KEY (key_high, key_low, number))"
                       " WITHOUT ROWID; BEGIN",
                       nullptr, nullptr, nullptr) == SQLITE_OK,
          "create");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(connection, "INSERT INTO qdb_record VALUES (1, ?1, ?2, ?3)", -1, &insert, nullptr);
    for (int key = 0; key < key_count; ++key) {
        for (int number = 0; number < records_per_key; ++number) {
            const auto record = record_for(key, number);
            sqlite3_bind_int(insert, 1, key);
            sqlite3_bind_int(insert, 2, number + 1);
            sqlite3_bind_blob(insert, 3, record.data(), sizeof record, SQLITE_STATIC);
            check(sqlite3_step(insert) == SQLITE_DONE, "insert");
            sqlite3_reset(insert);
        }
    }
    sqlite3_finalize(insert);
    check(sqlite3_exec(connection, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK, "commit");
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(connection, "SELECT words FROM qdb_record WHERE key_high = 1 AND key_low = ?1 ORDER BY number",
                       -1, &select, nullptr);
    long long sum = 0;
    std::array<Word, words_per_record> buffer{};
    for (int key = 0; key < key_count; ++key) {
        sqlite3_bind_int(select, 1, key);
        while (sqlite3_step(select) == SQLITE_ROW) {
            std::memcpy(buffer.data(), sqlite3_column_blob(select, 0), sizeof buffer);
            sum += buffer[words_per_record - 1];
        }
        sqlite3_reset(select);
    }
    sqlite3_finalize(select);
    sqlite3_close(connection);
    check(sum != 0, "nothing read");
}

}  // namespace

int main() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qvx-qdb-bench.XXXXXX").string();
    const std::filesystem::path folder = mkdtemp(pattern.data());
    const auto core_file = folder / "core.qdb";
    const auto plain_file = folder / "plain.db";
    const auto comparison = qvx::bench::compare(
        "a million QDB records written and read", [&] { through_core_library(core_file); },
        [&] { through_plain_sqlite(plain_file); }, rounds, 0);
    std::filesystem::remove_all(folder);
    return qvx::bench::report(comparison, {.at_most = 2}) ? 0 : 1;
}
