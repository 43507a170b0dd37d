/*
 * Builds the SQL text that creates a project database, and reads back from a file's header the two
 * marks which that text sets. project_schema joins small text helpers with the column definitions
 * that columns_of derives from the record field lists, so a changed field list changes the table
 * as well. The delete order is a separate list that has to name the same tables.
 */
#include "schema.h"

#include "database_file.h"
#include "record_columns.h"

#include <qvx/os/sqlite_reader.h>
#include <qvx/project/records.h>

#include <array>
#include <cstring>
#include <optional>
#include <string>

namespace qvx::project::server {

namespace {

std::string table(const std::string& name, const std::string& columns) {
    return "CREATE TABLE " + name + " (" + columns + ");\n";
}

template <typename ProjectRecord>
std::string fields() {
    return columns_of<ProjectRecord>().definitions();
}

// An INTEGER PRIMARY KEY is SQLite's rowid, so an insert that leaves it out, as the one into
// steel_list does, is given a number.
constexpr const char* id = "id INTEGER PRIMARY KEY";
// SQLite enforces the reference and cascades the delete only on a connection where foreign_keys is
// on.
std::string owner(const char* column, const char* parent) {
    return std::string(column) + " INTEGER NOT NULL REFERENCES " + parent + "(id) ON DELETE CASCADE";
}

// SQLite stores header integers with the high byte first, whatever the machine. Each byte is made
// unsigned 32-bit before its shift, as 0x80 or more shifted by 24 would not fit an int. The bytes
// 00 00 01 02 give 258.
std::int32_t big_endian(const unsigned char* bytes) {
    return static_cast<std::int32_t>((std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) |
                                     (std::uint32_t(bytes[2]) << 8) | std::uint32_t(bytes[3]));
}

}  // namespace

// Parent tables come before those that refer to them, and each separate UNIQUE clause stands after
// the last column, where SQLite's grammar wants table constraints.
std::string project_schema() {
    const std::string i = std::string(id) + ", ";
    std::string schema;
    schema += "PRAGMA application_id = " + std::to_string(project_application_id) + ";\n";
    schema += "PRAGMA user_version = " + std::to_string(project_schema_version) + ";\n";
    schema += table("project", "id INTEGER PRIMARY KEY CHECK (id = 1), " + fields<QVX_CProjectData>());
    schema += table("drawing", i + "key TEXT NOT NULL UNIQUE COLLATE NOCASE");
    schema += table("plan", i + owner("drawing_id", "drawing") + ", " + fields<QVX_CDrawingData>() +
                                ", UNIQUE (drawing_id, \"Handle\")");
    schema += table("index_entry", i + owner("plan_id", "plan") + ", " + fields<QVX_CIndexData>() +
                                       ", UNIQUE (plan_id, \"Index\")");
    schema += table("mount_part", i + fields<QVX_CEbtData>() + ", UNIQUE (\"Position\")");
    schema += table("mount_part_use", i + owner("part_id", "mount_part") + ", " + owner("plan_id", "plan") +
                                          ", appendix TEXT NOT NULL, quantity REAL NOT NULL, handle TEXT NOT NULL"
                                          ", UNIQUE (part_id, plan_id, appendix)");
    // NOCASE makes names equal without regard to ASCII case, in the unique key and in lookups by
    // name alike: "L1" and "l1" are one list within a drawing.
    schema += table("steel_list", i + owner("drawing_id", "drawing") +
                                      ", name TEXT NOT NULL COLLATE NOCASE, text TEXT NOT NULL"
                                      ", UNIQUE (drawing_id, name)");
    schema += table("weight_row", i + owner("steel_list_id", "steel_list") + ", " + fields<QVX_CRCData>());
    schema += table("connection_device", i + fields<QVX_CConDevData>() + ", UNIQUE (\"Type\", \"Position\")");
    schema += table("connection_device_use", i + owner("steel_list_id", "steel_list") + ", " +
                                                 owner("device_id", "connection_device") +
                                                 ", quantity INTEGER NOT NULL, UNIQUE (steel_list_id, device_id)");
    schema += table("mesh", i + fields<QVX_CDozeData>() + ", UNIQUE (\"Name\")");
    schema += table("diror_mesh", i + "name TEXT NOT NULL UNIQUE, flag INTEGER NOT NULL, x REAL NOT NULL"
                                      ", y REAL NOT NULL, n INTEGER NOT NULL, text TEXT NOT NULL");
    schema += table("diror_bar", i + owner("mesh_id", "diror_mesh") + ", name TEXT NOT NULL, " +
                                     fields<QVX_CDirorBarData>());
    schema += table("sc_item", i + owner("steel_list_id", "steel_list") + ", " + fields<QVX_CSCData>());
    schema += table("sc_bolt", i + owner("steel_list_id", "steel_list") + ", " + fields<QVX_CBoltData>());
    // UNIQUE sits on the owner column itself, which limits a steel list to one row of sums.
    schema += table("sc_sum", i + owner("steel_list_id", "steel_list") + " UNIQUE, " + fields<QVX_CSCSumData>());
    schema += table("sc_position_settings", "id INTEGER PRIMARY KEY CHECK (id = 1), " + fields<QVX_CSCPostype>());
    return schema;
}

// The exact reverse of the creation order in project_schema, so a row goes before the one it
// refers to. The array holds 17 tables and the null that marks the end; a new table needs a larger
// count and a place ahead of its parents.
const char* const* project_tables_children_first() {
    static constexpr std::array<const char*, 18> tables{
        "sc_position_settings", "sc_sum", "sc_bolt", "sc_item", "diror_bar", "diror_mesh",
        "mesh", "connection_device_use", "connection_device", "weight_row", "steel_list", "mount_part_use",
        "mount_part", "index_entry", "plan", "drawing", "project", nullptr};
    return tables.data();
}

FileMark read_file_mark(const QString& path) {
    constexpr std::size_t header_size = 100;
    constexpr char signature[] = "SQLite format 3";  // with its terminating zero: 16 bytes
    // Read as SQLite reads it: a descriptor of its own would drop, as it is closed, the locks of this program's
    // connections to the file, which another program closing it would then take for unused.
    const std::optional<std::string> start = qvx::os::read_database_start(file_path(path), header_size);
    if (!start) {
        return {};
    }
    const auto* header = reinterpret_cast<const unsigned char*>(start->data());
    if (std::memcmp(header, signature, sizeof signature) != 0) {
        return {};
    }
    constexpr std::size_t user_version_offset = 60;
    constexpr std::size_t application_id_offset = 68;
    // FileMark takes the application id before the version, though the header has them the other
    // way round.
    return {true, big_endian(header + application_id_offset), big_endian(header + user_version_offset)};
}

}  // namespace qvx::project::server
