#pragma once
// Whole records in a table's `raw` column, found by the row's `id` or `uid`.
//
// A record table has the columns `id` (the row's number), `uid` (a text identifier) and `raw` (the record as
// a bare Compact Binary struct). The columns, not the copies inside `raw`, say what a record's `id` and `uid`
// are. A reference names a row by `id`, by `uid`, or both; fields that hold nothing are not used.

#include <bond/bond.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "qvx/store/statement.h"
#include "qvx/store/transaction.h"

namespace qvx::store {

/// The record as a bare Compact Binary struct, the form `raw` holds.
template <typename Record>
bond::blob to_blob(const Record& record) {
    return bond::serialize(record);
}

/// The records of a batch in the form `raw` holds, written one after another into the same room: a
/// batch then makes no blob of its own for each record.
class RawRecords {
  public:
    /// The bytes of `record`, valid until the next record is written.
    template <typename Record>
    std::span<const std::uint8_t> of(const Record& record) {
        output_.clear();
        bond::CompactBinary::Writer writer(output_);
        bond::write_record(writer, record);
        return output_.bytes();
    }

  private:
    bond::OutputBuffer output_;
};

/// Throws bond::CoreException "A stored record of the project is damaged: N of its M bytes follow its end." where
/// `left` of a record's `size` bytes are left after its end.
void require_record_end(std::size_t left, std::size_t size);

/// A default record with the fields of `bytes`. Throws the decoder's error for bytes that do not decode, and
/// require_record_end()'s for bytes after the record's end: such a record is damaged, and what decodes before
/// its end may be no more than a record of default values.
template <typename Record>
Record from_blob(std::span<const std::uint8_t> bytes) {
    bond::InputBuffer input(bytes);
    bond::CompactBinaryReader reader(input);
    Record record{};
    bond::read_record(reader, record);
    require_record_end(input.remaining(), bytes.size());
    return record;
}

/// `id`, read from a row of `table`, as a reference holds it. Throws std::out_of_range for an id beyond 32 bits,
/// which only another program can have entered: answered wrapped, it would name another row.
std::int32_t row_id(std::int64_t id, const std::string& table);

/// Reads the row that `reference` names into `record`: by `id` first, then by `uid` when the id finds nothing.
/// The record's `id` and `uid` are those of the row. False, with `record` untouched, when no row matches or
/// the reference names nothing.
template <typename Record, typename Reference>
bool get_record(sqlite3* database, const std::string& table, const Reference& reference, Record& record) {
    if (!reference.id.is_nothing()) {
        Statement select(database, "select uid, raw from " + table + " where id = ?");
        select.bind(1, reference.id.value());
        if (select.step()) {
            record = from_blob<Record>(select.blob(1));
            record.id = reference.id.value();
            record.uid = select.text(0);
            return true;
        }
    }
    if (!reference.uid.is_nothing()) {
        Statement select(database, "select id, raw from " + table + " where uid = ?");
        select.bind(1, reference.uid.value());
        if (select.step()) {
            record = from_blob<Record>(select.blob(1));
            record.id = row_id(select.integer(0), table);
            record.uid = reference.uid.value();
            return true;
        }
    }
    return false;
}

/// Appends every record of `table`, in the order the database gives the rows.
template <typename Record>
void list_records(sqlite3* database, const std::string& table, std::vector<Record>& records) {
    Statement select(database, "select id, uid, raw from " + table);
    while (select.step()) {
        Record& record = records.emplace_back(from_blob<Record>(select.blob(2)));
        record.id = row_id(select.integer(0), table);
        record.uid = select.text(1);
    }
}

/// Deletes the rows of `table` that `condition` (SQL, its values bound by `bind`) picks; how many the delete removed.
/// Throws std::runtime_error "rows of T were not removed" where one of them is still there after it, or where the
/// table got a row meanwhile: a trigger of another program's layout may keep a delete out, or put the row back, also
/// under a number of its own, without an error.
std::int64_t remove_rows(sqlite3* database, const std::string& table, const std::string& condition,
                         const std::function<void(Statement&)>& bind = {});

/// Throws std::runtime_error "the row <key> of T was not stored" where the update this connection ran last did not
/// write every row of `table` whose `key_column` holds `key`: a trigger of another program's layout kept one out.
/// An update of a key that has no row is no error.
void require_update_stored(sqlite3* database, const std::string& table, std::int64_t key,
                           const std::string& key_column = "id");
/// The same for a key that is a text.
void require_update_stored(sqlite3* database, const std::string& table, std::string_view key,
                           const std::string& key_column);

/// Deletes the row that `reference` names, by `id` when it is set, else by `uid`, in a transaction of its
/// own. A row that is not there is no error; one that is still there after it fails as remove_rows() does. Throws
/// std::runtime_error "id or uid required" for a reference that names nothing.
template <typename Reference>
void delete_record(sqlite3* database, const std::string& table, const Reference& reference) {
    Transaction transaction(database);
    if (!reference.id.is_nothing()) {
        const auto id = reference.id.value();
        remove_rows(database, table, "id = ?", [id](Statement& remove) { remove.bind(1, id); });
    } else if (!reference.uid.is_nothing()) {
        const std::string uid = reference.uid.value();
        remove_rows(database, table, "uid = ?", [&uid](Statement& remove) { remove.bind(1, uid); });
    } else {
        throw std::runtime_error("id or uid required");
    }
    transaction.commit();
}

/// A fresh random identifier (version 4) in its 36-character lowercase text form with hyphens, for a record
/// that arrives without one.
std::string new_uid();

/// The largest `id` of `table`. Throws std::out_of_range when it is beyond what a signed 32-bit id holds, so that
/// the caller's transaction stores nothing.
std::int32_t largest_id(sqlite3* database, const std::string& table);

/// The name under which SQL reads the row numbers of `table`, named as in SQL (quoted or of an attached database, as
/// the other functions here take it): "rowid", or, where a column of another program's layout is so named (SQL then
/// reads the column under it), "_rowid_" or "oid"; none where columns take all three. Throws DatabaseError where SQL
/// cannot read `table`.
std::optional<std::string> row_number_name(sqlite3* database, const std::string& table);

/// The `id` of the row this connection inserted last, into `table`: in every table the stores make, the row's own
/// number, which is also the largest id there. Throws std::runtime_error "the new row of T has no id of its own"
/// where the id is not the row's number (a table that another program laid out with an `id` column of its own,
/// which the insert leaves NULL or at its default: the largest id would be another row's), "the new row of T was
/// not stored" where the insert just run stored no row (a conflict clause or trigger of such a table dropped it),
/// and largest_id()'s error beyond 32 bits, so that the caller's transaction stores nothing.
std::int32_t inserted_id(sqlite3* database, const std::string& table);

/// The query that inserted_id() runs on `table`, for a caller that keeps its statements prepared. Throws
/// std::runtime_error "the rows of T cannot be told apart: columns hide their numbers" where row_number_name() finds
/// none.
std::string inserted_row_query(sqlite3* database, const std::string& table);
/// inserted_row_query() of `table`, whose row numbers SQL reads under `row_number`, row_number_name()'s answer.
std::string inserted_row_query(const std::string& table, const std::optional<std::string>& row_number);

/// inserted_id() through `select`, the caller's statement of inserted_row_query(`table`), fresh or reset.
std::int32_t inserted_id(sqlite3* database, Statement& select, const std::string& table);

/// Throws std::runtime_error "the row of T was not stored" unless the statement this connection ran last wrote exactly
/// one row (of `table`, which the message names): a trigger of another program's layout may keep a write out without
/// an error.
void require_one_row_written(sqlite3* database, const std::string& table);

/// Checks that inserts into one table stored their rows, with its query prepared once.
class InsertedRowCheck {
  public:
    InsertedRowCheck(sqlite3* database, std::string table);

    /// Throws require_one_row_written()'s error where the insert this connection ran last wrote no row of the table,
    /// or where its row is gone after it: a trigger or conflict clause of another program's layout may keep a row
    /// out without an error, before it is written or after. In a table without row numbers (made WITHOUT ROWID by
    /// another program, or whose columns take every name of the row number) only the row written is checked.
    void require_stored();

  private:
    sqlite3* database_;
    std::string table_;
    std::optional<Statement> row_;  // none for a table without triggers or without row numbers
};

/// InsertedRowCheck::require_stored() for one insert into `table`.
void require_row_inserted(sqlite3* database, const std::string& table);

/// `id`, where the statement this connection ran last wrote exactly one row of `table` (the row `id`, updated) and a
/// row `id` is there after it. Throws require_one_row_written()'s error where the statement wrote none (a trigger of
/// another program's layout dropped it), and std::runtime_error "the row <id> of T was not stored" where the row is no
/// longer there under its id (a trigger moved or removed it), so that the caller's transaction stores nothing.
std::int32_t updated_id(sqlite3* database, const std::string& table, std::int32_t id);

/// The query that updated_id() runs on `table`, for a caller that keeps its statements prepared.
std::string updated_row_query(const std::string& table);

/// updated_id() through `select`, the caller's statement of updated_row_query(`table`), fresh or reset.
std::int32_t updated_id(sqlite3* database, Statement& select, const std::string& table, std::int32_t id);

}  // namespace qvx::store
