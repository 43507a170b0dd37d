#include "revision_contents.h"

#include <qvx/store/raw_batch.h>
#include <qvx/store/records.h>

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

std::vector<std::int64_t> end_treatments_of(sqlite3* database, std::int32_t revision_id) {
    Statement select(database,
                     "select end_treatment_start from rebar where rev_id = ? and end_treatment_start is not null "
                     "union select end_treatment_end from rebar where rev_id = ? and end_treatment_end is not null");
    select.bind(1, revision_id);
    select.bind(2, revision_id);
    std::vector<std::int64_t> ids;
    while (select.step()) {
        ids.push_back(select.integer(0));
    }
    return ids;
}

void delete_rows_of(sqlite3* database, const std::string& table, std::int32_t revision_id) {
    Statement remove(database, "delete from " + table + " where rev_id = ?");
    remove.bind(1, revision_id);
    remove.run();
}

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
    qvx::store::Transaction transaction(database);
    const std::vector<std::int64_t> treatments = end_treatments_of(database, revision_id);
    for (const char* table : {"rebar", "fabric", "barspacer"}) {
        delete_rows_of(database, table, revision_id);
    }
    // End treatments are shared between revisions: only those that no remaining rebar uses go.
    Statement remove_unused(database,
                            "delete from end_treatment where id = ?1 and not exists (select 1 from rebar where "
                            "end_treatment_start = ?1 or end_treatment_end = ?1)");
    for (const std::int64_t id : treatments) {
        remove_unused.bind(1, id);
        remove_unused.run();
    }
    transaction.commit();
}

}  // namespace quorvex::model::cad
