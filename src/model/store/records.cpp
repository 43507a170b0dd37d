#include "qvx/store/records.h"

#include <sqlite3.h>

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

namespace qvx::store {

std::string new_uid() {
    // A generator of its own for each identifier, seeded from the system's random source.
    return boost::uuids::to_string(boost::uuids::random_generator()());
}

namespace {

// `id` as a reference holds it; rows beyond come only from other programs.
std::int32_t held_id(std::int64_t id, const std::string& row) {
    if (id > std::numeric_limits<std::int32_t>::max() || id < std::numeric_limits<std::int32_t>::min()) {
        throw std::out_of_range("the id " + std::to_string(id) + " of " + row + " is beyond " +
                                std::to_string(std::numeric_limits<std::int32_t>::max()));
    }
    return static_cast<std::int32_t>(id);
}

template <typename Key>
void require_update_of_key_stored(sqlite3* database, const std::string& table, Key key, const std::string& key_column,
                                  const std::string& shown) {
    const std::int64_t written = changed_rows(database);
    // A key that several rows hold, as a section's number, is written in each of them; a row whose key the update
    // changed no longer holds it.
    Statement select(database, "select count(*) from " + table + " where " + key_column + " = ?");
    select.bind(1, key);
    select.step();
    if (select.integer(0) > written) {
        throw std::runtime_error("the row " + shown + " of " + table + " was not stored");
    }
}

// The largest row number of `table`, 0 where it is empty; none for a table without row numbers (made WITHOUT
// ROWID by another program, or with columns of every name of the row number).
std::optional<std::int64_t> largest_row_number(sqlite3* database, const std::string& table) {
    std::optional<Statement> select;
    try {
        const std::optional<std::string> number = row_number_name(database, table);
        if (!number) {
            return std::nullopt;
        }
        select.emplace(database, "select coalesce(max(" + *number + "), 0) from " + table);
    } catch (const DatabaseError&) {
        return std::nullopt;
    }
    select->step();
    return select->integer(0);
}

}  // namespace

std::optional<std::string> row_number_name(sqlite3* database, const std::string& table) {
    // The columns as SQL reads the name: quoted or not, of an attached database, generated columns included.
    Statement columns(database, "select * from " + table + " limit 0");
    // A statement takes its columns from the schema the connection last read; running it reads the file's own,
    // where another program may have made the table anew since.
    columns.step();
    const auto taken = [&columns](const std::string& name) {
        for (int column = 0; column < columns.column_count(); ++column) {
            if (sqlite3_stricmp(columns.column_name(column).c_str(), name.c_str()) == 0) {
                return true;
            }
        }
        return false;
    };
    for (const char* name : {"rowid", "_rowid_", "oid"}) {
        if (!taken(name)) {
            return name;
        }
    }
    return std::nullopt;
}

void require_record_end(std::size_t left, std::size_t size) {
    if (left != 0) {
        throw bond::CoreException("A stored record of the project is damaged: " + std::to_string(left) + " of its " +
                                  std::to_string(size) + " bytes follow its end.");
    }
}

std::int32_t row_id(std::int64_t id, const std::string& table) {
    return held_id(id, "a row of " + table);
}

std::int32_t largest_id(sqlite3* database, const std::string& table) {
    Statement select(database, "select max(id) from " + table);
    select.step();
    // AUTOINCREMENT goes on past the top, after rows that another program entered there.
    return held_id(select.integer(0), "the new row of " + table);
}

std::int32_t inserted_id(sqlite3* database, const std::string& table) {
    Statement select(database, inserted_row_query(database, table));
    return inserted_id(database, select, table);
}

std::string inserted_row_query(sqlite3* database, const std::string& table) {
    return inserted_row_query(table, row_number_name(database, table));
}

std::string inserted_row_query(const std::string& table, const std::optional<std::string>& number) {
    if (!number) {
        throw std::runtime_error("the rows of " + table + " cannot be told apart: columns hide their numbers");
    }
    return "select id = " + *number + ", id from " + table + " where " + *number + " = last_insert_rowid()";
}

std::int32_t inserted_id(sqlite3* database, Statement& select, const std::string& table) {
    // A conflict clause or a trigger of another program's layout may drop the row without an error, and the row
    // inserted last is then an earlier one.
    if (sqlite3_changes(database) != 1) {
        throw std::runtime_error("the new row of " + table + " was not stored");
    }
    if (!select.step() || select.integer(0) != 1) {
        throw std::runtime_error("the new row of " + table + " has no id of its own");
    }
    return held_id(select.integer(1), "the new row of " + table);
}

void require_one_row_written(sqlite3* database, const std::string& table) {
    if (changed_rows(database) != 1) {
        throw std::runtime_error("the row of " + table + " was not stored");
    }
}

InsertedRowCheck::InsertedRowCheck(sqlite3* database, std::string table)
    : database_(database), table_(std::move(table)) {
    // Only a trigger on the table can take its new row out again; without one the look would only cost time.
    Statement triggers(database_, "select 1 from sqlite_master where type = 'trigger' and lower(tbl_name) = lower(?)");
    triggers.bind(1, table_);
    if (!triggers.step()) {
        return;
    }
    try {
        const std::optional<std::string> number = row_number_name(database_, table_);
        if (!number) {
            return;
        }
        row_.emplace(database_, "select 1 from " + table_ + " where " + *number + " = last_insert_rowid()");
    } catch (const DatabaseError&) {
        row_.reset();
    }
}

void InsertedRowCheck::require_stored() {
    require_one_row_written(database_, table_);
    if (!row_) {
        return;
    }
    // The row number of the insert stays the connection's last one after the triggers it set off.
    const bool kept = row_->step();
    row_->reset();
    if (!kept) {
        throw std::runtime_error("the row of " + table_ + " was not stored");
    }
}

void require_row_inserted(sqlite3* database, const std::string& table) {
    InsertedRowCheck(database, table).require_stored();
}

std::int32_t updated_id(sqlite3* database, const std::string& table, std::int32_t id) {
    Statement select(database, updated_row_query(table));
    return updated_id(database, select, table, id);
}

std::string updated_row_query(const std::string& table) {
    return "select 1 from " + table + " where id = ?";
}

std::int32_t updated_id(sqlite3* database, Statement& select, const std::string& table, std::int32_t id) {
    require_one_row_written(database, table);
    select.bind(1, id);
    if (!select.step()) {
        throw std::runtime_error("the row " + std::to_string(id) + " of " + table + " was not stored");
    }
    return id;
}

std::int64_t remove_rows(sqlite3* database, const std::string& table, const std::string& condition,
                         const std::function<void(Statement&)>& bind) {
    // The write lock comes first, as the delete alone would take it: a read first would let another program's
    // write slip in and, in a caller's transaction, make the delete fail as busy at once rather than wait.
    Statement(database, "delete from " + table + " where 0").run();
    const std::optional<std::int64_t> largest_before = largest_row_number(database, table);
    Statement remove(database, "delete from " + table + " where " + condition);
    if (bind)
        bind(remove);
    remove.run();
    const std::int64_t removed = changed_rows(database);
    Statement left(database, "select 1 from " + table + " where " + condition + " limit 1");
    if (bind)
        bind(left);
    // A row put back under a number of its own no longer meets a condition on its number, but the table's
    // largest number grew: a delete adds no row.
    if (left.step() || (largest_before && largest_row_number(database, table) > largest_before)) {
        throw std::runtime_error("rows of " + table + " were not removed");
    }
    return removed;
}

void require_update_stored(sqlite3* database, const std::string& table, std::int64_t key,
                           const std::string& key_column) {
    require_update_of_key_stored(database, table, key, key_column, std::to_string(key));
}

void require_update_stored(sqlite3* database, const std::string& table, std::string_view key,
                           const std::string& key_column) {
    require_update_of_key_stored(database, table, key, key_column, std::string(key));
}

}  // namespace qvx::store
