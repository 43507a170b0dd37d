// Deleting load cases and results, and moving the records of main key 36 to 38.

#include "qvx/d/loadcase_deletion.h"

#include <qvx/q/core_calls.h>
#include <qvx/q/databases.h>
#include <qvx/q/messages.h>

#include <optional>
#include <vector>

#include "loadcase_keys.h"
#include "loadcase_record.h"

namespace qvx::d {
namespace {

constexpr std::int32_t old_high = 36;
constexpr std::int32_t new_high = 38;

// Moves every key old_high / n of `lows` to new_high / n, all or nothing: false, with the database as it was
// before, when a read or write fails. The writes pending from before the move stay pending, unless SQLite gave
// up the whole transaction (a full disk, an input or output error): then the database is at its last flush,
// as the failed write reports.
bool move_all(q::Database& database, const std::vector<std::int32_t>& lows) {
    try {
        q::Database::Savepoint savepoint(database);
        for (const std::int32_t low : lows) {
            database.replace({new_high, low}, database.records({old_high, low}));
            database.erase({old_high, low});
        }
        savepoint.keep();
        return true;
    } catch (const q::StorageError&) {
        return false;
    }
}

bool holds_positive_low(const q::Database& database, std::int32_t high) {
    const std::vector<std::int32_t> lows = database.keys(high);
    return !lows.empty() && lows.back() > 0;
}

}  // namespace

void QDB_DEL_LF(int database, int loadcase) {
    if (loadcase == 0) {
        return;
    }
    delete_key(database, {loadcase_key_high, loadcase});
    delete_keys(database, load_keys(loadcase));
    delete_keys(database, result_keys(loadcase));
}

void QDB_DEL_LF(int loadcase) {
    QDB_DEL_LF(1, loadcase);
}

void QDB_DEL_ERG(int database) {
    const q::Database* found = q::databases().find(database);
    if (!found) {
        return;
    }
    for (const std::int32_t loadcase : found->keys(loadcase_key_high)) {
        if (loadcase == 0) {
            continue;
        }
        delete_keys(database, load_keys(loadcase));
        delete_keys(database, result_keys(loadcase));
        delete_keys(database, further_result_keys(loadcase));
    }
}

void QVX_KWLAR(int& main_key, int move) {
    main_key = new_high;
    q::Database* database = q::databases().find(q::CORE_QDB_INDEX());
    if (!database || holds_positive_low(*database, new_high)) {
        return;
    }
    // The records count as under 36 only when the first key from (34, -1) on is one of 36.
    constexpr q::Key probe_from{34, -1};
    const std::optional<q::Key> first = database->next_key(probe_from);
    if (!first || first->high != old_high) {
        return;
    }
    if (move <= 0) {
        main_key = old_high;
        return;
    }
    std::vector<std::int32_t> lows;
    for (const std::int32_t low : database->keys(old_high)) {
        if (low > 0) {
            lows.push_back(low);
        }
    }
    if (!move_all(*database, lows)) {
        main_key = old_high;
        q::Message message = q::make_message(q::message_number::storage_failed, "QVX_KWLAR", "");
        message.integers = {old_high, new_high};
        q::report_message(message);
    }
}

}  // namespace qvx::d
