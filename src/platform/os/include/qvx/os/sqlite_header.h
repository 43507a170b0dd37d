#pragma once
// Where SQLite's file header keeps what a reader of the file's own bytes needs, as the file format lays it out.

#include <cstddef>

namespace qvx::os::sqlite_header {

/// The file format's write and read versions.
inline constexpr std::size_t write_version = 18;
inline constexpr std::size_t read_version = 19;
/// Both versions of a file with a rollback journal, and of one in WAL mode.
inline constexpr unsigned char rollback_journal = 1;
inline constexpr unsigned char wal = 2;
/// The big-endian count of the changes written with a rollback journal.
inline constexpr std::size_t change_counter = 24;

}  // namespace qvx::os::sqlite_header
