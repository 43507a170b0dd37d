/*
 * Reads and writes the records under one key of a slot's database, turning a missing database or a
 * storage error into an empty optional or false. Callers can thus tell an unreadable key from one
 * that holds an empty list. The search for a free key relies on that difference, and the writes
 * that take several steps run under a savepoint, which undoes them unless it is kept.
 */
#include "builders/axis_record_writing.h"

#include <algorithm>
#include <limits>

#include "qvx/q/database.h"
#include "qvx/q/databases.h"

namespace qvx::geo {

std::optional<std::vector<q::Record>> read_axis_records(int slot, q::Key key) {
    const q::Database* database = q::databases().find(slot);
    if (!database) {
        return std::nullopt;
    }
    try {
        return database->records(key);
    } catch (const q::StorageError&) {
        return std::nullopt;
    }
}

std::optional<std::vector<q::Word>> axis_keys(int slot, std::int32_t high) {
    const q::Database* database = q::databases().find(slot);
    if (!database) {
        return std::nullopt;
    }
    try {
        return database->keys(high);
    } catch (const q::StorageError&) {
        return std::nullopt;
    }
}

std::optional<std::int32_t> first_free_key(std::initializer_list<int> slots, std::int32_t kind, std::int32_t base,
                                           std::int32_t offset) {
    // Counting in 64 bits keeps the sum and the last increment from overflowing: base 2147483647
    // with offset 1 starts at 2147483648, so the loop never runs and no key is returned.
    for (std::int64_t number = std::int64_t{base} + offset; number <= std::numeric_limits<std::int32_t>::max();
         ++number) {
        const q::Key key{kind, static_cast<std::int32_t>(number)};
        bool free = true;
        for (const int slot : slots) {
            const std::optional<std::vector<q::Record>> held = read_axis_records(slot, key);
            if (!held) {
                return std::nullopt;
            }
            // An occupied slot does not end the inner loop, so an unreadable later slot still
            // stops the search.
            free = free && held->empty();
        }
        if (free) {
            return key.low;
        }
    }
    return std::nullopt;
}

std::optional<std::int32_t> first_free_key(int slot, std::int32_t kind, std::int32_t base, std::int32_t offset) {
    // The list type is spelled out to reach the other overload; passing the plain slot would call
    // this function again without end.
    return first_free_key(std::initializer_list<int>{slot}, kind, base, offset);
}

bool append_axis_records(int slot, q::Key key, std::span<const q::Record> records) {
    q::Database* database = q::databases().find(slot);
    if (!database) {
        return false;
    }
    // Appended behind the key's records rather than rewritten with them, so that an axis built a segment at a
    // time costs its records once each; the savepoint takes back a part written before a failure.
    try {
        q::Database::Savepoint appended(*database);
        for (const q::Record& record : records) {
            database->append(key, record);
        }
        appended.keep();
        return true;
    } catch (const q::StorageError&) {
        return false;
    }
}

bool replace_axis_records(int slot, q::Key key, std::span<const q::Record> records) {
    q::Database* database = q::databases().find(slot);
    if (!database) {
        return false;
    }
    try {
        database->replace(key, records);
        return true;
    } catch (const q::StorageError&) {
        return false;
    }
}

bool set_up_from_work_records(int slot, q::Key key, std::span<const q::Record> raw,
                              const std::function<bool()>& set_up) {
    q::Database& work = q::databases().work();
    try {
        // Opened before the replace, so that undoing it also brings back what the key held
        // earlier.
        q::Database::Savepoint raw_records(work);
        work.replace(key, raw);
        const bool built = set_up();
        // For another slot the raw records were only input, so even a successful build lets them
        // go.
        if (built && slot == q::Databases::work_index) {
            raw_records.keep();
        }
        return built;
    } catch (const q::StorageError&) {
        return false;
    }
}

}  // namespace qvx::geo
