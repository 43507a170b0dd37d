#include "builders/axis_record_writing.h"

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

bool append_axis_records(int slot, q::Key key, std::span<const q::Record> records) {
    std::optional<std::vector<q::Record>> all = read_axis_records(slot, key);
    if (!all) {
        return false;
    }
    all->insert(all->end(), records.begin(), records.end());
    return replace_axis_records(slot, key, *all);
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

}  // namespace qvx::geo
