/*
 * Moves records between their structs and SQLite rows that hold the serialized record in `raw`
 * beside columns copied from it. Creates share one template driven by a column list, whose order
 * settles both the insert's text and its parameter numbers. Updates of materials, sheets and
 * revisions share another that touches `raw` alone, so the columns and the bytes can come to
 * differ, and the revision readers lay the column values over the decoded record. Every write
 * opens its transaction first and commits last, so an exception in between leaves the table as it
 * was.
 */
#include "reference_records.h"

#include <qvx/store/records.h>
#include <qvx/store/row_columns.h>

#include <string>

namespace quorvex::model::cad {
namespace {

using qvx::store::Column;
using qvx::store::field;
using qvx::store::nested_field;
using qvx::store::raw_bytes;
using qvx::store::Statement;

// What the column lists bind from. It owns neither part, so the record and the blob behind `raw`
// must outlive it.
template <typename Record>
struct StoredRow {
    const Record& record;
    std::span<const std::uint8_t> raw;
};

template <typename Record>
constexpr Column<StoredRow<Record>> identity_columns[] = {{"uid", field<&Record::uid>}, {"raw", raw_bytes}};

constexpr Column<StoredRow<Revision>> revision_columns[] = {
    {"sheet_id", field<&Revision::sheet_id>}, {"uid", field<&Revision::uid>}, {"raw", raw_bytes}};

// The order is also that of the parameters written out by hand in update_fabric_type(): `uid` is 1
// and `raw` is 8. A column added or moved here must change there too.
constexpr Column<StoredRow<FabricType>> fabric_type_columns[] = {
    {"uid", field<&FabricType::uid>},
    {"type", field<&FabricType::type_name>},
    {"overall_length", field<&FabricType::overall_length>},
    {"overall_width", field<&FabricType::overall_width>},
    {"sheet_mass", field<&FabricType::sheet_mass>},
    {"description", field<&FabricType::description>},
    {"material_id", nested_field<&FabricType::material, &Material::id>},
    {"raw", raw_bytes},
};

template <typename Reference, typename Record>
Reference create(sqlite3* database, std::string_view table, std::span<const Column<StoredRow<Record>>> columns,
                 const Record& received) {
    qvx::store::Transaction transaction(database);
    // The blob keeps the record as it came; a generated uid lives only in the column.
    const bond::blob raw = qvx::store::to_blob(received);
    // Copied because the uid may be filled in below while `received` stays as it came, in step
    // with the blob already made from it.
    Record stored = received;
    if (stored.uid.empty()) {
        stored.uid = qvx::store::new_uid();
    }
    Statement insert(database, qvx::store::insert_text(table, columns));
    qvx::store::bind_columns(insert, columns, StoredRow<Record>{stored, raw.span()});
    insert.run();
    Reference reference;
    // Read before the commit, so that a throw here still undoes the insert.
    reference.id = qvx::store::inserted_id(database, std::string(table));
    reference.uid = stored.uid;
    transaction.commit();
    return reference;
}

template <typename Record>
void update_raw(sqlite3* database, const std::string& table, const Record& record) {
    qvx::store::Transaction transaction(database);
    // SQL takes no parameter for a table name, so it is joined into the text; the callers below
    // pass literals.
    Statement update(database, "update " + table + " set raw=? where id=?");
    update.bind_blob(1, qvx::store::to_blob(record).span());
    update.bind(2, record.id);
    update.run();
    qvx::store::require_update_stored(database, table, record.id);
    transaction.commit();
}

// The sheet the revision is filed under, from the column `column` of the row `select` stands on. The record's own
// `sheet_id` may name another, as an update leaves the column as created; a NULL column keeps it.
void take_filed_sheet(const Statement& select, int column, Revision& revision) {
    if (!select.is_null(column))
        revision.sheet_id = qvx::store::row_id(select.integer(column), "sheet");
}

// Gives the `id` of the first row found, or nothing for an empty table. update_project() and
// read_project() both choose their row through it.
std::optional<std::int64_t> project_row(sqlite3* database) {
    Statement select(database, "select id from project");
    return select.step() ? std::optional(select.integer(0)) : std::nullopt;
}

}  // namespace

MaterialRef create_material(sqlite3* database, const Material& material) {
    return create<MaterialRef, Material>(database, "material", identity_columns<Material>, material);
}

FabricTypeRef create_fabric_type(sqlite3* database, const FabricType& fabric_type) {
    return create<FabricTypeRef, FabricType>(database, "fabric_type", fabric_type_columns, fabric_type);
}

SheetRef create_sheet(sqlite3* database, const Sheet& sheet) {
    return create<SheetRef, Sheet>(database, "sheet", identity_columns<Sheet>, sheet);
}

RevisionRef create_revision(sqlite3* database, const Revision& revision) {
    return create<RevisionRef, Revision>(database, "revision", revision_columns, revision);
}

void update_material(sqlite3* database, const Material& material) {
    update_raw(database, "material", material);
}

void update_sheet(sqlite3* database, const Sheet& sheet) {
    update_raw(database, "sheet", sheet);
}

void update_revision(sqlite3* database, const Revision& revision) {
    update_raw(database, "revision", revision);
}

std::vector<Revision> read_revisions(sqlite3* database, const std::string& condition,
                                     const std::function<void(Statement&)>& bind) {
    // `condition` becomes part of the SQL text, so values belong in `bind`. The select list has no
    // parameters, so those of the condition count from 1.
    Statement select(database, "select id, uid, sheet_id, raw from revision where " + condition);
    if (bind)
        bind(select);
    std::vector<Revision> revisions;
    while (select.step()) {
        Revision& revision = revisions.emplace_back(qvx::store::from_blob<Revision>(select.blob(3)));
        // The blob was serialized before the insert gave the row its id, and it lacks a generated
        // uid. A revision sent with id 0 and an empty uid that became row 7 decodes as 0 and
        // empty, then gets 7 and the column's uid here.
        revision.id = qvx::store::row_id(select.integer(0), "revision");
        revision.uid = select.text(1);
        take_filed_sheet(select, 2, revision);
    }
    return revisions;
}

bool get_revision(sqlite3* database, const RevisionRef& reference, Revision& revision) {
    if (!qvx::store::get_record(database, "revision", reference, revision))
        return false;
    // Goes by the `id` that get_record() left in `revision`, so it has to follow that call. Should
    // the row be gone by now, the record keeps its own `sheet_id` and the answer is still true.
    Statement select(database, "select sheet_id from revision where id = ?");
    select.bind(1, revision.id);
    if (select.step())
        take_filed_sheet(select, 0, revision);
    return true;
}

void update_fabric_type(sqlite3* database, const FabricType& fabric_type) {
    qvx::store::Transaction transaction(database);
    // Serialized as received: when the record has no uid, the bytes hold the empty one though the
    // column keeps its value.
    const bond::blob raw = qvx::store::to_blob(fabric_type);
    // A record sent without a uid keeps the row's: an empty text would take from the row the uid it is found by.
    Statement update(database,
                     "update fabric_type set uid=coalesce(nullif(?, ''), uid), type=?, overall_length=?, "
                     "overall_width=?, sheet_mass=?, description=?, material_id=?, raw=? where id=?");
    const std::span<const Column<StoredRow<FabricType>>> columns = fabric_type_columns;
    qvx::store::bind_columns(update, columns, StoredRow<FabricType>{fabric_type, raw.span()});
    // The eight columns take parameters 1 to 8, which leaves 9, the last in the text, for the
    // row's `id`.
    update.bind(static_cast<int>(columns.size()) + 1, fabric_type.id);
    update.run();
    qvx::store::require_update_stored(database, "fabric_type", fabric_type.id);
    transaction.commit();
}

void update_project(sqlite3* database, const ProjectData& project) {
    qvx::store::Transaction transaction(database);
    const bond::blob raw = qvx::store::to_blob(project);
    // Looked up inside the transaction, so that no other connection can slip in a row between this
    // check and the insert below, which would leave two.
    if (const auto id = project_row(database)) {
        Statement update(database, "update project set raw=? where id=?");
        update.bind_blob(1, raw.span());
        update.bind(2, *id);
        update.run();
        qvx::store::require_update_stored(database, "project", *id);
    } else {
        Statement insert(database, "insert into project (raw) values (?)");
        insert.bind_blob(1, raw.span());
        insert.run();
        qvx::store::require_row_inserted(database, "project");
    }
    transaction.commit();
}

ProjectData read_project(sqlite3* database) {
    const auto id = project_row(database);
    if (!id) {
        return {};
    }
    Statement select(database, "select raw from project where id = ?");
    select.bind(1, *id);
    select.step();
    // No column is laid over the result, unlike for revisions: the record comes back just as
    // update_project() serialized it.
    return qvx::store::from_blob<ProjectData>(select.blob(0));
}

}  // namespace quorvex::model::cad
