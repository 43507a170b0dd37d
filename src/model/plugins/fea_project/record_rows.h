#pragma once
// Rows written from a record and a list of its table's columns (qvx/store/row_columns.h).

#include <qvx/store/records.h>
#include <qvx/store/row_columns.h>
#include <qvx/store/row_inserter.h>
#include <qvx/store/statement.h>

#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

namespace quorvex::model::fea {

/// One record and its bytes, as the column list binds them.
template <typename Record>
struct RecordRow {
    const Record& record;
    std::span<const std::uint8_t> raw;
};

/// Inserts every record into `table` and answers how many; each record's optional columns that hold
/// nothing are left out of its statement (qvx/store/row_inserter.h). The record's bytes are made only
/// when the list has a `raw` column.
template <typename Record>
std::size_t insert_rows(sqlite3* database, std::string_view table,
                        std::span<const qvx::store::Column<RecordRow<Record>>> columns,
                        const std::vector<Record>& records) {
    if (records.empty()) {
        return 0;
    }
    const bool keeps_raw = std::ranges::any_of(columns, [](const auto& column) { return column.name == "raw"; });
    qvx::store::RowInserter<RecordRow<Record>> inserter(database, table, columns);
    qvx::store::RawRecords raw;
    for (const Record& record : records) {
        inserter.insert(RecordRow<Record>{record, keeps_raw ? raw.of(record) : std::span<const std::uint8_t>()});
    }
    return records.size();
}

}  // namespace quorvex::model::fea
