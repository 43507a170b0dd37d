/*
 * Filters the records under one database key by comparing one word of each with a list of values
 * or ranges. All records are read first, those to keep are moved to a second list, and this list
 * replaces the key in the source or the work database. After a failed read or a successful write
 * to another source, the work database's key is emptied, so it holds no stale result.
 */
#include "qvx/d/structure/record_condense.h"

#include <algorithm>
#include <vector>

#include "../system/slot_database.h"
#include "qvx/q/databases.h"
#include "qvx/q/record_view.h"

namespace qvx::d::structure {
namespace {

// Ranges are inclusive pairs: {1, 5, 10, 12} selects 3 and 12 but not 7. A last value without a
// partner is ignored.
bool selected(std::int32_t value, std::span<const std::int32_t> list, bool ranges) {
    if (!ranges) {
        return std::find(list.begin(), list.end(), value) != list.end();
    }
    for (std::size_t low = 0; low + 1 < list.size(); low += 2) {
        if (list[low] <= value && value <= list[low + 1]) {
            return true;
        }
    }
    return false;
}

/// Empties `key` of the work database, so that no earlier result stands there for this call's.
void clear_work_key(q::Database& work, q::Key key) {
    try {
        work.erase(key);
    } catch (const q::StorageError& error) {
        report_unwritten(0, key, error);
    }
}

}  // namespace

void QDB_CONDENSE_KEYX(int database, std::int32_t key_high, std::int32_t key_low, int word,
                       std::span<const std::int32_t> list, int count, int mode) {
    q::Database* source = q::databases().find(database);
    if (!source) {
        return;
    }
    q::Database& work = q::databases().work();
    const q::Key key{key_high, key_low};
    // A negative count uses none of the list, and one too large uses the whole list.
    const std::span<const std::int32_t> used =
        list.first(std::min(list.size(), static_cast<std::size_t>(std::max(count, 0))));
    const bool ranges = (mode & condense_mode::ranges) != 0;
    const bool keep_selected = (mode & condense_mode::remove_selected) == 0;
    std::vector<q::Record> records;
    try {
        records = source->records(key);
    } catch (const q::StorageError& error) {
        report_unreadable(database, key, error);
        if (source != &work) {
            clear_work_key(work, key);
        }
        return;
    }
    std::vector<q::Record> kept;
    for (q::Record& record : records) {
        // Words count from 1 here. Below 1, every record compares as 0, so all are kept or all
        // dropped.
        const std::int32_t value = word >= 1 ? q::RecordView(record).word(static_cast<std::size_t>(word - 1)) : 0;
        if (selected(value, used, ranges) == keep_selected) {
            kept.push_back(std::move(record));
        }
    }
    const bool into_work = (mode & condense_mode::into_work) != 0;
    try {
        (into_work ? work : *source).replace(key, kept);
    } catch (const q::StorageError& error) {
        // The key stays as it was.
        report_unwritten(into_work ? 0 : database, key, error);
        return;
    }
    // Skipped when the source is the work database, as this would erase the result just written.
    if (!into_work && source != &work) {
        clear_work_key(work, key);
    }
}

void QDB_CONDENSE_KEY(std::int32_t key_high, std::int32_t key_low, int word, std::span<const std::int32_t> list,
                      int count, int mode) {
    QDB_CONDENSE_KEYX(q::databases().current(), key_high, key_low, word, list, count, mode);
}

}  // namespace qvx::d::structure
