/*
 * Finds the records of a key one after another, keeping prepared statements standing between calls
 * so that asking for the record after the last one found steps on instead of searching again.
 * record_after checks the answer of unchecked_record_after, which asks the batch reader for a
 * read-only file and a standing walk otherwise. A walk serves again just when its key, position
 * and generation all match, so walks begun before a change of generation are not continued.
 */
#include <algorithm>
#include <cstring>

#include "database_impl.h"

namespace qvx::q {

using namespace layout;

Walk& Database::Impl::walk_at(Key key, std::int64_t after) {
    Walk* chosen = &walks.front();
    for (auto& walk : walks) {
        if (walk.statement && walk.key == key && walk.position == after && walk.generation == generation) {
            walk.last_use = ++walk_uses;
            return walk;
        }
        // With no match, the walk used longest ago is taken over and loses its place.
        if (walk.last_use < chosen->last_use) {
            chosen = &walk;
        }
    }
    if (!chosen->statement) {
        chosen->statement = std::make_unique<sqlite::Statement>(connection.handle(), sql_records_after);
    }
    sqlite3_stmt* statement = chosen->statement->handle();
    // SQLite refuses new bindings on a statement that is in the middle of a step, so the reset
    // comes first.
    sqlite3_reset(statement);
    sqlite3_bind_int64(statement, 1, key.high);
    sqlite3_bind_int64(statement, 2, key.low);
    sqlite3_bind_int64(statement, 3, after);
    chosen->key = key;
    chosen->position = after;
    chosen->generation = generation;
    chosen->last_use = ++walk_uses;
    return *chosen;
}

void Database::Impl::stop_walks() {
    for (auto& walk : walks) {
        if (walk.statement) {
            sqlite3_reset(walk.statement->handle());
        }
        walk.position = -1;
    }
}

Next Database::Impl::record_after(Key key, std::int64_t after, std::span<Word> buffer) {
    Next next = unchecked_record_after(key, after, buffer);
    // An answer of 7 or lower after record 7 would send a caller that steps from number to number
    // round in circles.
    if (next.found && next.found->number <= after) {
        throw StorageError("the records of a key are out of order: the file is damaged");
    }
    return next;
}

Next Database::Impl::unchecked_record_after(Key key, std::int64_t after, std::span<Word> buffer) {
    if (read_only) {
        // Another program may be writing the file: no statement is left standing between two batches.
        const BatchAnswer answer = batches.record_after(key, after, buffer);
        if (!answer.record) {
            return {std::nullopt, answer.key_holds_records};
        }
        return {Found{answer.record->number, answer.record->length}};
    }
    Walk& walk = walk_at(key, after);
    sqlite3_stmt* statement = walk.statement->handle();
    const int result = sqlite3_step(statement);
    if (result == SQLITE_DONE) {
        walk.position = -1;
        return {};
    }
    if (result != SQLITE_ROW) {
        walk.position = -1;
        throw StorageError(std::string("cannot read a record: ") + sqlite3_errmsg(connection.handle()));
    }
    walk.position = sqlite3_column_int64(statement, 0);
    const auto* data = static_cast<const std::byte*>(sqlite3_column_blob(statement, 1));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, 1));
    // The blob belongs to the statement and lasts until its next step or reset, so it is delivered
    // here; a null blob counts as an empty record.
    return {Found{walk.position, deliver({data, data ? size : 0}, buffer)}};
}

}  // namespace qvx::q
