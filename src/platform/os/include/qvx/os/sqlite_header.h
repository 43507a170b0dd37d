#pragma once
// Where SQLite's file header keeps what a reader of the file's own bytes needs, as the file format lays it out.

#include <cstddef>
#include <cstdint>

namespace qvx::os::sqlite_header {

/// The big-endian page size in two bytes, 1 standing for 65536.
inline constexpr std::size_t page_size = 16;
/// The page sizes SQLite knows, in the file's header and in a log's: powers of two from 512 to 65536.
inline constexpr std::uint32_t smallest_page = 512;
inline constexpr std::uint32_t largest_page = 65536;
inline constexpr bool is_page_size(std::uint32_t size) {
    return size >= smallest_page && size <= largest_page && (size & (size - 1)) == 0;
}
/// The file format's write and read versions.
inline constexpr std::size_t write_version = 18;
inline constexpr std::size_t read_version = 19;
/// Both versions of a file with a rollback journal, and of one in WAL mode.
inline constexpr unsigned char rollback_journal = 1;
inline constexpr unsigned char wal = 2;
/// The bytes kept unused at the end of each page, then the three payload fractions, which SQLite knows only as
/// 64, 32 and 32.
inline constexpr std::size_t reserved_bytes = 20;
inline constexpr std::size_t payload_fractions = 21;
/// The big-endian count of the changes written with a rollback journal.
inline constexpr std::size_t change_counter = 24;
/// The big-endian size of the database in pages, which holds where the change counter stored with it, at
/// `version_valid_for`, is the file's own and is not 0.
inline constexpr std::size_t database_pages = 28;
inline constexpr std::size_t version_valid_for = 92;
/// The format of the schema, of which SQLite reads 1 to 4 (0 as 1): the last byte of the big-endian word at 44, the
/// only one it looks at.
inline constexpr std::size_t schema_format = 47;

}  // namespace qvx::os::sqlite_header
