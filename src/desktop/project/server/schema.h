#pragma once
// The tables of a project database file and the marks by which the server knows its own files.

#include <QString>
#include <cstdint>
#include <string>

namespace qvx::project::server {

/// The application id in the header of every project database file ("QVPD").
inline constexpr std::int32_t project_application_id = 0x51565044;
/// The layout of the tables below; a file of a later layout is not opened.
inline constexpr std::int32_t project_schema_version = 1;

/// The statements that make the tables of a new file and mark it as ours.
std::string project_schema();
/// The tables in the order in which their rows can be deleted.
const char* const* project_tables_children_first();

/// What the header of an SQLite file says about it.
struct FileMark {
    bool sqlite = false;
    std::int32_t application_id = 0;
    std::int32_t schema_version = 0;
};

/// Reads the first 100 bytes of the file at `path` without opening it as a database, so a file that is
/// not ours is never written. Not SQLite when it is shorter or holds another signature.
FileMark read_file_mark(const QString& path);

}  // namespace qvx::project::server
