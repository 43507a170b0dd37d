#pragma once

// A QDB file read with SQLite's own calls: the floor that every reader of records is measured against.

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

#include "qvx/bench/checked_sqlite.h"

namespace qvx::bench {

/// A QDB file opened for reading by plain SQLite, with the core library's page cache so that both buffer alike.
class PlainSqliteFile {
  public:
    explicit PlainSqliteFile(const std::filesystem::path& path) {
        if (sqlite3_open_v2(path.c_str(), &connection_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
            sqlite3_exec(connection_, "PRAGMA cache_size = -32768", nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(connection_,
                               "SELECT words FROM qdb_record WHERE key_high = ?1 AND key_low = ?2 ORDER BY number", -1,
                               &select_, nullptr) != SQLITE_OK) {
            sqlite3_finalize(select_);
            select_ = nullptr;
        }
    }
    ~PlainSqliteFile() {
        sqlite3_finalize(select_);
        sqlite3_close(connection_);
    }
    PlainSqliteFile(const PlainSqliteFile&) = delete;
    PlainSqliteFile& operator=(const PlainSqliteFile&) = delete;

    /// Whether the file could be opened and its record table found.
    bool is_open() const { return select_ != nullptr; }

    /// Steps one statement over the records of the key in number order and hands each record's bytes to `take`.
    /// Answers the number of records handed over. A step that fails ends the program through fail().
    template <class Take>
    std::size_t read_key(std::int32_t high, std::int32_t low, Take&& take) {
        if (select_ == nullptr) {
            return 0;
        }
        check_sqlite(connection_, sqlite3_bind_int(select_, 1, high), "plain SQLite: binding a record key");
        check_sqlite(connection_, sqlite3_bind_int(select_, 2, low), "plain SQLite: binding a record key");
        std::size_t count = 0;
        while (step_row(connection_, select_, "plain SQLite: reading the records of a key")) {
            const auto* data = static_cast<const std::byte*>(sqlite3_column_blob(select_, 0));
            take(std::span<const std::byte>(data, static_cast<std::size_t>(sqlite3_column_bytes(select_, 0))));
            ++count;
        }
        sqlite3_reset(select_);
        return count;
    }

  private:
    sqlite3* connection_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
};

}  // namespace qvx::bench
