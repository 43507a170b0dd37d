/*
 * Describes the database of an FEA project file as constant data and creates it. Each table is an
 * array of column definitions, gathered with its foreign keys in one list that is both handed out
 * and used to rebuild a file. A rebuild replaces the tables and writes the version row; the views
 * are made by a separate call, which `clear` places after it. Neither function opens a
 * transaction, so the caller's decides whether the steps take effect together.
 */
#include "project_schema.h"

#include <qvx/store/statement.h>
#include <qvx/store/transaction.h>

namespace quorvex::model::fea {
namespace {

using qvx::store::ColumnDefinition;
using qvx::store::TableDefinition;

// With AUTOINCREMENT SQLite does not give the id of a deleted row to a later one. Dropping the
// table restarts the count, which `clear` relies on when it expects the default design case to get
// id 1 after a reset.
constexpr std::string_view key = "INTEGER PRIMARY KEY AUTOINCREMENT";

constexpr ColumnDefinition db_info_columns[] = {
    {"vendor", "TEXT"}, {"product", "TEXT"}, {"major_version", "INT"}, {"minor_version", "INT"}, {"revision", "INT"},
};

// Deleting a row here reaches far: load cases whose `src` names it go too, and with them their
// node and beam results.
constexpr ColumnDefinition db_log_columns[] = {
    {"id", key},
    {"yyyy", "INTEGER"},
    {"mm", "INTEGER"},
    {"dd", "INTEGER"},
    {"sec", "INTEGER"},
    {"impact", "TEXT"},
    {"lc_min", "INTEGER"},
    {"node_min", "INTEGER"},
    {"beam_min", "INTEGER"},
    {"quad_min", "INTEGER"},
    {"source", "TEXT"},
    {"remark", "TEXT"},
};

constexpr ColumnDefinition designcase_info_columns[] = {
    {"id", key}, {"name", "TEXT"}, {"creator", "TEXT"}, {"date", "TEXT"}};

constexpr ColumnDefinition material_columns[] = {
    {"id", key},          {"uid", "TEXT UNIQUE"}, {"number", "INTEGER"}, {"name", "TEXT"},   {"family", "INTEGER"},
    {"class", "INTEGER"}, {"emod", "DOUBLE"},     {"gmod", "DOUBLE"},    {"kmod", "DOUBLE"}, {"mue", "DOUBLE NULL"},
    {"gamma", "DOUBLE"},  {"rho", "DOUBLE"},      {"alpha", "DOUBLE"},   {"raw", "BLOB"},
};

// Only `guid` is unique. Several rows may share a `number`, so readers that look sections up by
// number must choose one.
constexpr ColumnDefinition cross_section_columns[] = {
    {"id", key},        {"number", "INTEGER"}, {"guid", "TEXT UNIQUE"}, {"name", "TEXT"}, {"type", "TEXT"},
    {"area", "DOUBLE"}, {"zs", "DOUBLE"},      {"ys", "DOUBLE"},        {"iy", "DOUBLE"}, {"iz", "DOUBLE"},
    {"iyz", "DOUBLE"},  {"it", "DOUBLE"},      {"raw", "BLOB"},
};

// `guid` carries no UNIQUE here, unlike in `cross_section`, so the table accepts the same one
// twice.
constexpr ColumnDefinition entity_columns[] = {
    {"id", key}, {"number", "INTEGER"}, {"guid", "TEXT"}, {"type", "INTEGER NOT NULL"}, {"raw", "BLOB"}};

// As INTEGER PRIMARY KEY, `number` is SQLite's row key itself: a second node of the same number is
// refused, and the mesh code can seek a number and read on in ascending order without a sort.
constexpr ColumnDefinition node_columns[] = {
    {"number", "INTEGER PRIMARY KEY"}, {"x", "DOUBLE"}, {"y", "DOUBLE"}, {"z", "DOUBLE"}, {"raw", "BLOB"}};

constexpr ColumnDefinition beam_columns[] = {
    {"number", "INTEGER PRIMARY KEY"},
    {"node0", "INTEGER"},
    {"node1", "INTEGER"},
    {"line", "INTEGER"},
    {"raw", "BLOB"},
    {"local_z_x", "DOUBLE"},
    {"local_z_y", "DOUBLE"},
    {"local_z_z", "DOUBLE"},
};

// The corners are plain integers without a foreign key, so a quad may name a node that has no row,
// and nodes and quads can be stored or deleted in either order.
constexpr ColumnDefinition quad_columns[] = {
    {"number", "INTEGER PRIMARY KEY"},
    {"node0", "INTEGER"},
    {"node1", "INTEGER"},
    {"node2", "INTEGER"},
    {"node3", "INTEGER"},
    {"area", "INTEGER"},
    {"raw", "BLOB"},
};

// `src` must name a `db_log` row, while `dc` may be NULL and then belongs to no design case.
constexpr ColumnDefinition loadcase_info_columns[] = {
    {"id", "INTEGER PRIMARY KEY"}, {"title", "TEXT"}, {"lcnum", "INTEGER"}, {"dc", "INTEGER"},
    {"src", "INTEGER NOT NULL"},
};

// `lc` holds the `id` of a load case, not its `lcnum`. The NULL in a declared type changes nothing
// in SQLite: columns without NOT NULL accept it anyway.
constexpr ColumnDefinition node_result_columns[] = {
    {"id", key},
    {"element", "INTEGER NOT NULL"},
    {"lc", "INTEGER NOT NULL"},
    {"ux", "DOUBLE"},
    {"uy", "DOUBLE"},
    {"uz", "DOUBLE"},
    {"urx", "DOUBLE"},
    {"ury", "DOUBLE"},
    {"urz", "DOUBLE"},
    {"urb", "DOUBLE"},
    {"px", "DOUBLE NULL"},
    {"py", "DOUBLE NULL"},
    {"pz", "DOUBLE NULL"},
    {"mx", "DOUBLE NULL"},
    {"my", "DOUBLE NULL"},
    {"mz", "DOUBLE NULL"},
    {"mb", "DOUBLE NULL"},
};

// The key on `entity_id` has no cascade, so with foreign keys on, an entity cannot be deleted
// while a result names it. `lc` does cascade.
constexpr ColumnDefinition beam_result_columns[] = {
    {"id", key},
    {"element", "INTEGER"},
    {"lc", "INTEGER NOT NULL"},
    {"entity_id", "INTEGER NULL"},
    {"x", "DOUBLE"},
    {"s", "DOUBLE NULL"},
    {"n", "DOUBLE"},
    {"vy", "DOUBLE"},
    {"vz", "DOUBLE"},
    {"mt", "DOUBLE"},
    {"my", "DOUBLE"},
    {"mz", "DOUBLE"},
    {"mb", "DOUBLE"},
    {"mt2", "DOUBLE NULL"},
    {"ux", "DOUBLE NULL"},
    {"uy", "DOUBLE NULL"},
    {"uz", "DOUBLE NULL"},
    {"phix", "DOUBLE NULL"},
    {"phiy", "DOUBLE NULL"},
    {"phiz", "DOUBLE NULL"},
    {"phiw", "DOUBLE NULL"},
    {"mt3", "DOUBLE NULL"},
    {"pa", "DOUBLE NULL"},
    {"pt", "DOUBLE NULL"},
    {"pty", "DOUBLE NULL"},
    {"ptz", "DOUBLE NULL"},
    {"raw", "BLOB"},
};

constexpr ColumnDefinition view_columns[] = {{"id", key}, {"uid", "TEXT UNIQUE"}, {"raw", "BLOB"}, {"name", "TEXT"}};

// The id is a text that the writer supplies; none is generated.
constexpr ColumnDefinition flow_columns[] = {{"id", "TEXT PRIMARY KEY"}, {"display_name", "TEXT"}, {"raw", "BLOB"}};

constexpr ColumnDefinition access_info_columns[] = {
    {"id", "INTEGER PRIMARY KEY"}, {"vers", "INTEGER"}, {"nerr", "INTEGER"},
    {"nwarn", "INTEGER"},          {"prg", "TEXT"},     {"relvers", "INTEGER"},
};

// `info_id` refers to `access_info` without a cascade, so titles have to be deleted before their
// infos.
constexpr ColumnDefinition access_title_columns[] = {
    {"id", key}, {"info_id", "INTEGER NOT NULL", "access_info(id)"}, {"head", "TEXT"}};

// `dc` is tied to no table, so deleting a design case leaves these rows in place; `entity_id` does
// hold its entity.
constexpr ColumnDefinition beam_reinf_result_columns[] = {
    {"id", key},
    {"element", "INTEGER"},
    {"dc", "INTEGER NOT NULL"},
    {"entity_id", "INTEGER NULL"},
    {"x", "DOUBLE"},
    {"s", "DOUBLE NULL"},
    {"total_longitudinal", "DOUBLE"},
    {"total_torsional", "DOUBLE"},
    {"max_content_shear", "DOUBLE"},
    {"shift_rule_offset", "DOUBLE NULL"},
    {"raw", "BLOB"},
};

// The run of blanks after the first comma of the load cases' constraint is in every stored file's schema.
constexpr TableDefinition tables[] = {
    {"db_info", db_info_columns},
    {"db_log", db_log_columns},
    {"designcase_info", designcase_info_columns},
    {"material", material_columns},
    {"cross_section", cross_section_columns},
    {"entity", entity_columns},
    {"node", node_columns},
    {"beam", beam_columns},
    {"quad", quad_columns},
    {"loadcase_info", loadcase_info_columns,
     "FOREIGN KEY (src) REFERENCES db_log(id) ON UPDATE CASCADE ON DELETE CASCADE,                   "
     "FOREIGN KEY (dc) REFERENCES designcase_info(id) ON UPDATE CASCADE ON DELETE CASCADE"},
    {"node_result", node_result_columns,
     "FOREIGN KEY (lc) REFERENCES loadcase_info(id) ON UPDATE CASCADE ON DELETE CASCADE"},
    {"beam_result", beam_result_columns,
     "FOREIGN KEY (lc) REFERENCES loadcase_info(id) ON UPDATE CASCADE ON DELETE CASCADE, "
     "FOREIGN KEY (entity_id) REFERENCES entity(id)"},
    {"view", view_columns},
    {"flow", flow_columns},
    {"access_info", access_info_columns},
    {"access_title", access_title_columns},
    {"beam_reinf_result", beam_reinf_result_columns, "FOREIGN KEY (entity_id) REFERENCES entity(id)"},
};

// Run after the tables are created anew, so the table ends up with this one row, giving version
// 0.0.11.
constexpr std::string_view db_info_row =
    "INSERT INTO db_info (vendor, product, major_version, minor_version, revision) "
    "VALUES ('Quorvex AG', 'FEA Model Database', 0, 0, 11)";

// The views show `lcnum` under the name `lc`: results stored with `lc` 7 appear as 100 if load
// case 7 has `lcnum` 100, and ORDER BY sorts by that 100. A view already in a file keeps its old
// text, so an edit here does not reach it.
constexpr std::string_view views[] = {
    "CREATE VIEW IF NOT EXISTS node_displacement_demo AS SELECT lcnum AS lc, loadcase_info.title AS name, "
    "element, ux, uy, uz FROM node_result INNER JOIN loadcase_info ON node_result.lc = loadcase_info.id "
    "ORDER BY lc, element",
    "CREATE VIEW IF NOT EXISTS node_rotation_demo AS SELECT lcnum AS lc, loadcase_info.title AS name, "
    "element, urx, ury, urz FROM node_result INNER JOIN loadcase_info ON node_result.lc = loadcase_info.id "
    "ORDER BY lc, element",
    "CREATE VIEW IF NOT EXISTS node_supporting_force_demo AS SELECT lcnum AS lc, loadcase_info.title AS name, "
    "element, px, py, pz FROM node_result INNER JOIN loadcase_info ON node_result.lc = loadcase_info.id "
    "WHERE px NOTNULL ORDER BY lc, element",
    "CREATE VIEW IF NOT EXISTS node_supporting_moment_demo AS SELECT lcnum AS lc, loadcase_info.title AS name, "
    "element, mx, my, mz FROM node_result INNER JOIN loadcase_info ON node_result.lc = loadcase_info.id "
    "WHERE mx NOTNULL ORDER BY lc, element",
};

}  // namespace

std::span<const qvx::store::TableDefinition> project_tables() {
    return tables;
}

std::span<const std::string_view> project_views() {
    return views;
}

void replace_project_tables(sqlite3* database) {
    qvx::store::replace_tables(database, tables, std::span(&db_info_row, 1));
}

void make_project_views(sqlite3* database) {
    for (const std::string_view view : views) {
        qvx::store::execute(database, std::string(view));
    }
}

}  // namespace quorvex::model::fea
