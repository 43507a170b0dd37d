// Deleting load cases and results, and moving the records of main key 36 to 38.

#include "qvx/d/loadcase_deletion.h"

#include <qvx/q/core_calls.h>
#include <qvx/q/databases.h>
#include <qvx/q/messages.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "first_record.h"
#include "loadcase_keys.h"
#include "loadcase_record.h"

namespace qvx::d {
namespace {

constexpr std::int32_t old_high = 36;
constexpr std::int32_t new_high = 38;

// Moves every key old_high / n of `lows` to new_high / n, all or nothing: the reason, with the database as it
// was before, when a read or write fails. The writes pending from before the move stay pending, unless SQLite
// gave up the whole transaction (a full disk, an input or output error): then the database is at its last
// flush, as the failed write reports.
std::optional<std::string> move_all(q::Database& database, const std::vector<std::int32_t>& lows) {
    try {
        q::Database::Savepoint savepoint(database);
        for (const std::int32_t low : lows) {
            database.replace({new_high, low}, database.records({old_high, low}));
            database.erase({old_high, low});
        }
        savepoint.keep();
        return std::nullopt;
    } catch (const q::StorageError& error) {
        return error.what();
    }
}

bool holds_positive_low(const q::Database& database, std::int32_t high) {
    const std::vector<std::int32_t> lows = database.keys(high);
    return !lows.empty() && lows.back() > 0;
}

void report_failure(std::string_view text) {
    q::Message message = q::make_message(q::message_number::storage_failed, "QVX_KWLAR", text, q::MessageKind::error);
    message.integers = {old_high, new_high};
    q::report_message(message);
}

// The main key in use, after moving the records of 36 when `move` is above 0. Throws `StorageError` when a
// read fails; a move that fails is reported and leaves the records under 36.
int key_in_use(q::Database& database, int move) {
    if (holds_positive_low(database, new_high)) {
        return new_high;
    }
    // The records count as under 36 only when the first key from (34, -1) on is one of 36.
    constexpr q::Key probe_from{34, -1};
    const std::optional<q::Key> first = database.next_key(probe_from);
    if (!first || first->high != old_high) {
        return new_high;
    }
    if (move <= 0) {
        return old_high;
    }
    std::vector<std::int32_t> lows;
    for (const std::int32_t low : database.keys(old_high)) {
        if (low > 0) {
            lows.push_back(low);
        }
    }
    if (const auto failure = move_all(database, lows)) {
        report_failure(*failure);
        return old_high;
    }
    return new_high;
}

}  // namespace

void QDB_DEL_LF(int database, int loadcase) {
    remove_loadcase(database, loadcase);
}

bool remove_loadcase(int database, int loadcase) {
    if (loadcase == 0) {
        return true;
    }
    bool removed = delete_key(database, {loadcase_key_high, loadcase});
    removed = delete_keys(database, load_keys(loadcase)) && removed;
    removed = delete_keys(database, result_keys(loadcase)) && removed;
    if (!removed) {
        report_storage_failure("QDB_DEL_LF", q::Status::storage_failed);
    }
    return removed;
}

void QDB_DEL_LF(int loadcase) {
    QDB_DEL_LF(1, loadcase);
}

void QDB_DEL_ERG(int database) {
    const q::Database* found = q::databases().find(database);
    if (!found) {
        return;
    }
    std::vector<std::int32_t> loadcases;
    try {
        loadcases = found->keys(loadcase_key_high);
    } catch (const q::StorageError&) {
        report_storage_failure("QDB_DEL_ERG", q::Status::storage_failed);
        return;
    }
    bool removed = true;
    for (const std::int32_t loadcase : loadcases) {
        if (loadcase == 0) {
            continue;
        }
        removed = delete_keys(database, load_keys(loadcase)) && removed;
        removed = delete_keys(database, result_keys(loadcase)) && removed;
        removed = delete_keys(database, further_result_keys(loadcase)) && removed;
    }
    if (!removed) {
        report_storage_failure("QDB_DEL_ERG", q::Status::storage_failed);
    }
}

void QVX_KWLAR(int& main_key, int move) {
    main_key = new_high;
    q::Database* database = q::databases().find(q::CORE_QDB_INDEX());
    if (!database) {
        return;
    }
    // Until a read showed where the records are, they count as under 36, where they were written first.
    main_key = old_high;
    try {
        main_key = key_in_use(*database, move);
    } catch (const q::StorageError& error) {
        report_failure(error.what());
    }
}

}  // namespace qvx::d
