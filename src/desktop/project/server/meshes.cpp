// Mesh definitions by name, and Diror meshes: a head by name with its bar rows.

#include "project_database.h"

#include "record_columns.h"

#include <qvx/project/records.h>

namespace qvx::project::server {

namespace {

// Both column sets drive the record checks, the SQL column lists and the reads in the methods
// below, so the cell order of a record and the column order of a statement have one source.
// Changes run inside write and lookups inside guarded. A mesh is one row found by its name, while
// a Diror mesh is a head row whose id its bar rows carry as mesh_id, so the head is stored first
// to get that id.
const RecordColumns& mesh_columns() { return columns_of<QVX_CDozeData>(); }
const RecordColumns& bar_columns() { return columns_of<QVX_CDirorBarData>(); }

short flag_of(bool set) { return set ? flag_true : 0; }

}  // namespace

int ProjectDatabase::setDozeData(const Record& mesh) {
    // Checked first because the steps below index the record by column and take the name with
    // std::get, which throws if the cell holds another type.
    mesh_columns().check(mesh);
    return write([&] {
        StatementUse find = statement("SELECT id FROM mesh WHERE \"Name\" = ?");
        find->bind(1, utf8(std::get<QString>(mesh[mesh_columns().index_of("Name")])));
        return store_record("mesh", mesh_columns(), id_or_none(*find), mesh);
    });
}

short ProjectDatabase::isDozeUsed(const QString& name) {
    return guarded([&] {
        StatementUse query = statement("SELECT \"UsedFlag\" FROM mesh WHERE \"Name\" = ?");
        query->bind(1, utf8(name));
        // The && keeps int_cell from reading when there is no row, so an unknown name and a stored
        // zero both give 0.
        return flag_of(query->step() && int_cell(*query, 0) != 0);
    });
}

int ProjectDatabase::getDozeData(const QString& name, Record& mesh) {
    return guarded([&] {
        StatementUse query = statement("SELECT id," + mesh_columns().names() + " FROM mesh WHERE \"Name\" = ?");
        query->bind(1, utf8(name));
        if (!query->step()) {
            // An unknown name is an ordinary result here and leaves mesh untouched, whereas
            // getDirorDataHead throws.
            return -1;
        }
        // The id is selected ahead of the record's columns, so these start at 1.
        mesh = mesh_columns().read(*query, 1);
        return id_of(query->integer(0));
    });
}

Record ProjectDatabase::getDozeNames() {
    return guarded([&] {
        StatementUse query = statement("SELECT \"Name\" FROM mesh ORDER BY id");
        return texts_of(*query);
    });
}

short ProjectDatabase::delDoze(const QString& name) {
    return write([&] {
        return flag_of(remove_rows("mesh", "\"Name\" = ?", [&](store::Statement& remove) { remove.bind(1, utf8(name)); }) >
                       0);
    });
}

int ProjectDatabase::setDirorDataBar(int mesh_id, const Record& bar, const QString& name) {
    bar_columns().check(bar);
    return write([&] {
        // A plain insert, without the lookup or conflict clause used for heads: a call never
        // updates an earlier bar.
        StatementUse insert = statement("INSERT INTO diror_bar (mesh_id, name," + bar_columns().names() +
                                        ") VALUES (?,?," + bar_columns().placeholders() + ")");
        insert->bind(1, static_cast<std::int32_t>(mesh_id));
        insert->bind(2, utf8(name));
        // Mesh id and name take parameters 1 and 2, so the bar's cells start at 3, in the order of
        // names().
        bar_columns().bind(*insert, 3, bar);
        insert->run();
        return inserted_id("diror_bar");
    });
}

int ProjectDatabase::setDirorDataHead(const QString& name, short flag, double x, double y, int n,
                                      const QString& text) {
    require_finite(x, "x");
    require_finite(y, "y");
    return write([&] {
        // On a known name the row is updated in place and keeps its id, so bars that refer to it
        // stay attached. Storing a head with x 1.0 and then again with 2.0 leaves one row with
        // 2.0.
        StatementUse upsert = statement(
            "INSERT INTO diror_mesh (name, flag, x, y, n, text) VALUES (?,?,?,?,?,?) ON CONFLICT (name) DO UPDATE "
            "SET flag = excluded.flag, x = excluded.x, y = excluded.y, n = excluded.n, text = excluded.text");
        upsert->bind(1, utf8(name));
        upsert->bind(2, static_cast<std::int32_t>(flag != 0 ? 1 : 0));
        upsert->bind(3, x);
        upsert->bind(4, y);
        upsert->bind(5, static_cast<std::int32_t>(n));
        upsert->bind(6, utf8(text));
        upsert->run();
        // The id is looked up by name because the update path inserts no row whose id could be
        // taken.
        StatementUse find = statement("SELECT id FROM diror_mesh WHERE name = ?");
        find->bind(1, utf8(name));
        return updated_id("diror_mesh", id_or_none(*find));
    });
}

short ProjectDatabase::isDirorUsed(const QString& name) {
    return guarded([&] {
        StatementUse query = statement("SELECT flag FROM diror_mesh WHERE name = ?");
        query->bind(1, utf8(name));
        return flag_of(query->step() && int_cell(*query, 0) != 0);
    });
}

RecordList ProjectDatabase::getDirorDataBars(int mesh_id) {
    return guarded([&] {
        // Without this, an unknown mesh would look the same as one that has no bars, since the
        // query gives no rows for either.
        require("diror_mesh", mesh_id);
        StatementUse query =
            statement("SELECT " + bar_columns().names() + " FROM diror_bar WHERE mesh_id = ? ORDER BY id");
        query->bind(1, static_cast<std::int32_t>(mesh_id));
        return records_of(*query, bar_columns());
    });
}

int ProjectDatabase::getDirorDataHead(const QString& name, short& flag, double& x, double& y, int& n,
                                      QString& text) {
    return guarded([&] {
        StatementUse query = statement("SELECT id, flag, x, y, n, text FROM diror_mesh WHERE name = ?");
        query->bind(1, utf8(name));
        if (!query->step()) {
            // Thrown before the first assignment, so the caller's variables keep their values.
            throw ServerError(invalid_argument, QStringLiteral("There is no Diror mesh \"%1\".").arg(name));
        }
        flag = flag_of(int_cell(*query, 1) != 0);
        x = real_cell(*query, 2);
        y = real_cell(*query, 3);
        n = int_cell(*query, 4);
        text = text_cell(*query, 5);
        return id_of(query->integer(0));
    });
}

Record ProjectDatabase::getDirorNames() {
    return guarded([&] {
        StatementUse query = statement("SELECT name FROM diror_mesh ORDER BY id");
        return texts_of(*query);
    });
}

void ProjectDatabase::delDiror(const QString& name) {
    write([&] {
        // The result of remove_rows is dropped, so unlike delDoze the caller does not learn
        // whether a row was deleted.
        remove_rows("diror_mesh", "name = ?", [&](store::Statement& remove) { remove.bind(1, utf8(name)); });
    });
}

}  // namespace qvx::project::server
