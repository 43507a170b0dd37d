#pragma once
// The tables that keep whole records (materials, views): listing them and deleting one by reference.

#include <qvx/log/log.h>
#include <qvx/store/records.h>

#include <string>
#include <vector>

namespace quorvex::model::fea {

/// Appends every record of `table`, with `id` and `uid` from their columns, in the database's row order.
template <typename Record>
void list_t_impl(sqlite3* database, const std::string& table, std::vector<Record>& records) {
    QVX_LOG(0) << "list_t_impl: tbl_id=" << table;
    qvx::store::list_records(database, table, records);
}

/// Deletes the row that `reference` names, by `id` when it is set, else by `uid`, in a transaction of its
/// own. A row that is not there is no error; a reference that names nothing throws "id or uid required".
template <typename Reference>
void delete_t_impl(sqlite3* database, const std::string& table, const Reference& reference) {
    qvx::store::delete_record(database, table, reference);
}

}  // namespace quorvex::model::fea
