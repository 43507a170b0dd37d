#pragma once
// Rows written from a record and a list of its table's columns (qvx/store/row_columns.h).

#include <qvx/store/lists_decoded_ahead.h>
#include <qvx/store/records.h>
#include <qvx/store/row_columns.h>
#include <qvx/store/row_inserter.h>
#include <qvx/store/statement.h>
#include <qvx/store/transaction.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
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

/// The inserts of one request of several kinds of record, each record into the table of its kind.
template <typename... Records>
class RecordInserts {
  public:
    explicit RecordInserts(RecordInserter<Records>... inserters) : inserters_(std::move(inserters)...) {}

    template <typename Record>
    void operator()(const Record& record) {
        std::get<RecordInserter<Record>>(inserters_).insert(record);
    }

    /// The records inserted, of every kind.
    std::size_t count() const {
        return std::apply([](const auto&... inserters) { return (inserters.count() + ...); }, inserters_);
    }

  private:
    std::tuple<RecordInserter<Records>...> inserters_;
};

/// Lets `insert` hand records to an `Inserts` (made from the connection; it answers `count()`) in one transaction,
/// committed when it stored any, and answers how many it stored. Nothing is stored when anything throws.
template <typename Inserts, typename Insert>
std::size_t store_in_one_transaction(sqlite3* database, const Insert& insert) {
    qvx::store::Transaction transaction(database);
    Inserts inserts(database);
    insert(inserts);
    if (inserts.count() > 0) {
        transaction.commit();
    }
    return inserts.count();
}

/// Stores the records of the marshalled `Request`, a record of lists of records, as they are decoded from
/// `payload` (qvx/store/lists_decoded_ahead.h), each handed to an `Inserts` as store_in_one_transaction() does,
/// and answers how many. Nothing, with nothing stored, where that fails: then the request is to be read whole,
/// which fails or succeeds as it always has, for the same reason, be it its bytes (which the decoding may not
/// have reached when an insert failed) or a row.
template <typename Request, typename Inserts>
std::optional<std::size_t> store_as_decoded(sqlite3* database, std::span<const std::uint8_t> payload) {
    try {
        return store_in_one_transaction<Inserts>(
            database, [&](Inserts& inserts) { qvx::store::stream_lists_ahead<Request>(payload, inserts); });
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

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
