#include "revision_contents.h"

#include <qvx/store/raw_batch.h>
#include <qvx/store/records.h>
#include <sqlite3.h>

#include <string>

namespace quorvex::model::cad {
namespace {

using qvx::store::Statement;

constexpr const char* rebars_of_revision_sql = "select raw from rebar where rev_id = ?";

template <typename Record>
std::vector<Record> raw_records(sqlite3* database, const std::string& sql, std::int32_t key) {
    Statement select(database, sql);
    select.bind(1, key);
    std::vector<Record> records;
    while (select.step()) {
        records.push_back(qvx::store::from_blob<Record>(select.blob(0)));
    }
    return records;
}

void delete_rows_of(sqlite3* database, const std::string& table, std::int32_t revision_id) {
    Statement remove(database, "delete from " + table + " where rev_id = ?");
    remove.bind(1, revision_id);
    remove.run();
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
    return raw_records<Rebar>(database, rebars_of_revision_sql, revision_id);
}

bond::blob marshalled_rebars_of_revision(sqlite3* database, std::int32_t revision_id,
                                         std::shared_ptr<std::vector<std::uint8_t>>& room) {
    Statement select(database, rebars_of_revision_sql);
    select.bind(1, revision_id);
    return qvx::store::raw_batch<Rebar>(select, room);
}

std::vector<Fabric> fabrics_of_revision(sqlite3* database, std::int32_t revision_id) {
    return raw_records<Fabric>(database, "select raw from fabric where rev_id = ?", revision_id);
}

std::vector<Revision> revisions_of_sheet(sqlite3* database, std::int32_t sheet_id) {
    Statement select(database, "select id, uid, raw from revision where sheet_id = ?");
    select.bind(1, sheet_id);
    std::vector<Revision> revisions;
    while (select.step()) {
        Revision& revision = revisions.emplace_back(qvx::store::from_blob<Revision>(select.blob(2)));
        revision.id = qvx::store::row_id(select.integer(0), "revision");
        revision.uid = select.text(1);
    }
    return revisions;
}

void clear_revision(sqlite3* database, std::int32_t revision_id) {
    const ForeignKeysUnchecked unchecked(database);
    qvx::store::Transaction transaction(database);
    // End treatments are shared between revisions: only those that no rebar of another revision uses go.
    Statement remove_unused(database,
                            "delete from end_treatment where id in (select end_treatment_start from rebar where "
                            "rev_id = ?1 union select end_treatment_end from rebar where rev_id = ?1) and id not in "
                            "(select end_treatment_start from rebar where rev_id <> ?1 and end_treatment_start is not "
                            "null union select end_treatment_end from rebar where rev_id <> ?1 and end_treatment_end "
                            "is not null)");
    remove_unused.bind(1, revision_id);
    remove_unused.run();
    for (const char* table : {"rebar", "fabric", "barspacer"}) {
        delete_rows_of(database, table, revision_id);
    }
    transaction.commit();
}

}  // namespace quorvex::model::cad
