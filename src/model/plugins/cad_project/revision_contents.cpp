#include "revision_contents.h"

#include <quorvex/cad_project/stored_copies.h>
#include <qvx/store/raw_batch.h>
#include <qvx/store/records.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>

#include "reference_records.h"

namespace quorvex::model::cad {
namespace {

using qvx::store::Statement;

// The rows of `table` in the revision, each its record and the columns that copy its fields.
template <typename Record>
Statement rows_of_revision(sqlite3* database, const std::string& table, std::int32_t revision_id) {
    std::string sql = "select raw";
    for (const std::string_view column : copied_columns<Record>())
        sql += ", \"" + std::string(column) + "\"";
    Statement select(database, sql + " from " + table + " where rev_id = ?");
    select.bind(1, revision_id);
    return select;
}

// Refuses the record of the row `select` stands on where a column that copies one of its fields holds another value.
template <typename Record>
void require_row_copies(const Record& record, const Statement& select) {
    const auto& columns = copied_columns<Record>();
    require_same_copies(record, [&](std::string_view name) -> std::optional<StoredCell> {
        const auto found = std::find(columns.begin(), columns.end(), name);
        if (found == columns.end())
            return std::nullopt;
        return stored_cell(select, static_cast<int>(found - columns.begin()) + 1);
    });
}

template <typename Record>
std::vector<Record> records_of_revision(sqlite3* database, const std::string& table, std::int32_t revision_id) {
    Statement select = rows_of_revision<Record>(database, table, revision_id);
    std::vector<Record> records;
    while (select.step()) {
        records.push_back(qvx::store::from_blob<Record>(select.blob(0)));
        require_row_copies(records.back(), select);
    }
    return records;
}

void delete_rows_of(sqlite3* database, const std::string& table, std::int32_t revision_id) {
    qvx::store::remove_rows(database, table, "rev_id = ?",
                            [revision_id](Statement& remove) { remove.bind(1, revision_id); });
}

// Foreign keys not checked while the object lives. SQLite checks a key of a deleted row by scanning every table
// that refers to it, as no index serves those columns: a revision's thousands of end treatments would each scan
// all the project's bars. Clearing a revision deletes only rows that nothing refers to (its bars, fabrics and
// spacers, and the end treatments no other bar uses), so nothing is left that a check would have caught.
class ForeignKeysUnchecked {
  public:
    explicit ForeignKeysUnchecked(sqlite3* database) : database_(database) {
        qvx::store::execute(database_, "PRAGMA foreign_keys = false");
    }
    ~ForeignKeysUnchecked() { sqlite3_exec(database_, "PRAGMA foreign_keys = true", nullptr, nullptr, nullptr); }
    ForeignKeysUnchecked(const ForeignKeysUnchecked&) = delete;
    ForeignKeysUnchecked& operator=(const ForeignKeysUnchecked&) = delete;

  private:
    sqlite3* database_;
};

}  // namespace

std::vector<Rebar> rebars_of_revision(sqlite3* database, std::int32_t revision_id) {
    return records_of_revision<Rebar>(database, "rebar", revision_id);
}

bond::blob marshalled_rebars_of_revision(sqlite3* database, std::int32_t revision_id,
                                         std::shared_ptr<std::vector<std::uint8_t>>& room) {
    Statement select = rows_of_revision<Rebar>(database, "rebar", revision_id);
    return qvx::store::raw_batch<Rebar>(select, room, [&](const Rebar& bar) { require_row_copies(bar, select); });
}

std::vector<Fabric> fabrics_of_revision(sqlite3* database, std::int32_t revision_id) {
    return records_of_revision<Fabric>(database, "fabric", revision_id);
}

std::vector<Revision> revisions_of_sheet(sqlite3* database, std::int32_t sheet_id) {
    return read_revisions(database, "sheet_id = ?", [sheet_id](Statement& select) { select.bind(1, sheet_id); });
}

void clear_revision(sqlite3* database, std::int32_t revision_id) {
    const ForeignKeysUnchecked unchecked(database);
    qvx::store::Transaction transaction(database);
    // End treatments are shared between revisions: only those that no rebar of another revision uses go.
    qvx::store::remove_rows(database, "end_treatment",
                            "id in (select end_treatment_start from rebar where rev_id = ?1 union select "
                            "end_treatment_end from rebar where rev_id = ?1) and id not in (select end_treatment_start "
                            "from rebar where rev_id <> ?1 and end_treatment_start is not null union select "
                            "end_treatment_end from rebar where rev_id <> ?1 and end_treatment_end is not null)",
                            [revision_id](Statement& remove) { remove.bind(1, revision_id); });
    for (const char* table : {"rebar", "fabric", "barspacer"}) {
        delete_rows_of(database, table, revision_id);
    }
    transaction.commit();
}

}  // namespace quorvex::model::cad
