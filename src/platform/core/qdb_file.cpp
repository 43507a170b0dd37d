#include "qdb_file.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>

#include "qdb_layout.h"
#include "qvx/os/new_file_beside.h"
#include "qvx/os/paths.h"
#include "qvx/os/shared_folder_file.h"
#include "qvx/os/sqlite_reader.h"
#include "sqlite.h"

namespace qvx::q {
namespace {

// Where SQLite's file header keeps what identifies a QDB (all numbers big-endian).
constexpr std::size_t header_size = 100;
constexpr char header_magic[] = "SQLite format 3";
constexpr std::size_t user_version_offset = 60;
constexpr std::size_t application_id_offset = 68;

using Header = std::array<char, header_size>;

// The ending of the journal that SQLite keeps beside a QDB while it writes.
constexpr std::size_t journal_ending_size = std::char_traits<char>::length("-journal");

std::uint32_t big_endian_at(const Header& header, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = value << 8 | static_cast<unsigned char>(header[offset + i]);
    }
    return value;
}

/// The header of the regular file at `path`; empty for a shorter file or one that is no regular file. Read as SQLite
/// reads it, so that the locks of a connection of this program that has the file open stay.
std::optional<Header> header_of(const std::filesystem::path& path) {
    const std::optional<std::string> start = qvx::os::read_database_start(path.string(), header_size);
    if (!start) {
        return std::nullopt;
    }
    Header header{};
    std::memcpy(header.data(), start->data(), header.size());
    return header;
}

}  // namespace

std::optional<OpenError> identify_qdb_file(const std::filesystem::path& path) {
    const auto header = header_of(path);
    if (!header) {
        return OpenError::not_a_qdb;
    }
    if (std::memcmp(header->data(), header_magic, sizeof header_magic) != 0 ||
        big_endian_at(*header, application_id_offset) != layout::application_id) {
        return OpenError::not_a_qdb;
    }
    if (big_endian_at(*header, user_version_offset) != layout::version) {
        return OpenError::wrong_version;
    }
    return std::nullopt;
}

std::optional<OpenError> check_creatable(const std::filesystem::path& path) {
    const auto folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        return OpenError::path_not_found;
    }
    if (::access(folder.c_str(), W_OK) != 0) {
        return OpenError::cannot_create;
    }
    return std::nullopt;
}

std::optional<OpenError> make_qdb_file(const std::filesystem::path& path) {
    // The new file is made where the name's links lead, followed here rather than by the system: another user's link
    // in a shared folder, which the system would not follow either where it is so set, could lead to any place of
    // this user's.
    if (qvx::os::leads_through_another_users_link(path)) {
        return OpenError::cannot_create;
    }
    try {
        const std::filesystem::path target = qvx::os::linked_file(path);
        // The folder the name's links lead to is the one that must take the new file.
        if (const auto refused = check_creatable(target)) {
            return *refused;
        }
        // A QDB whose journal cannot be made beside it takes no write.
        if (!qvx::os::leaves_room_beside(target, journal_ending_size)) {
            return OpenError::cannot_create;
        }
        qvx::os::NewFileBeside made(target);
        {
            sqlite::Connection connection(qvx::os::sqlite_file_name(made.path()), SQLITE_OPEN_READWRITE);
            connection.execute("BEGIN");
            connection.execute(layout::schema_sql);
            connection.execute("COMMIT");
        }
        // A file another program put there meanwhile stays, and is opened as it is.
        if (made.move_to(target) || errno == EEXIST) {
            return std::nullopt;
        }
    } catch (const std::exception&) {
        // Not made (a full disk, a folder that takes no file): nothing took the name.
    }
    return OpenError::cannot_create;
}

}  // namespace qvx::q
