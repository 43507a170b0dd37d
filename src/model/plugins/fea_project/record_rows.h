#pragma once
// Rows written from a record and a list of its table's columns (qvx/store/row_columns.h).

#include <qvx/store/records.h>
#include <qvx/store/row_columns.h>
#include <qvx/store/row_inserter.h>
#include <qvx/store/statement.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex::model::fea {

/// One record and its bytes, as the column list binds them.
template <typename Record>
struct RecordRow {
    const Record& record;
    std::span<const std::uint8_t> raw;
};

/// Inserts records into one table, one at a time; each record's optional columns that hold nothing are left out
/// of its statement (qvx/store/row_inserter.h). The statements are prepared at the first record, so a table is
/// only needed once a record is inserted into it, and the record's bytes are made only when the list has a `raw`
/// column.
template <typename Record>
class RecordInserter {
  public:
    using Columns = std::span<const qvx::store::Column<RecordRow<Record>>>;

    RecordInserter(sqlite3* database, std::string_view table, Columns columns)
        : database_(database),
          table_(table),
          columns_(columns),
          keeps_raw_(std::ranges::any_of(columns, [](const auto& column) { return column.name == "raw"; })) {}

    /// Throws DatabaseError when SQLite refuses the row, or the table or a column is not there.
    void insert(const Record& record) {
        if (!inserter_) {
            inserter_.emplace(database_, table_, columns_);
        }
        inserter_->insert(RecordRow<Record>{record, keeps_raw_ ? raw_.of(record) : std::span<const std::uint8_t>()});
        ++count_;
    }

    /// The records inserted.
    std::size_t count() const { return count_; }

  private:
    sqlite3* database_;
    std::string table_;
    Columns columns_;
    bool keeps_raw_;
    std::optional<qvx::store::RowInserter<RecordRow<Record>>> inserter_;
    qvx::store::RawRecords raw_;
    std::size_t count_ = 0;
};

/// Inserts every record into `table` (see RecordInserter) and answers how many.
template <typename Record>
std::size_t insert_rows(sqlite3* database, std::string_view table,
                        std::span<const qvx::store::Column<RecordRow<Record>>> columns,
                        const std::vector<Record>& records) {
    RecordInserter<Record> inserter(database, table, columns);
    for (const Record& record : records) {
        inserter.insert(record);
    }
    return inserter.count();
}

}  // namespace quorvex::model::fea
