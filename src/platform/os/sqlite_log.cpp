#include "sqlite_log.h"

#include <qvx/os/read_file.h>
#include <qvx/os/sqlite_header.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "big_endian.h"

namespace qvx::os {
namespace {

/// The log's header: the version of its format at 4, its page size at 8, its salts at 16, its checksum of the bytes
/// before at 24.
constexpr std::size_t header_size = 32;
constexpr std::size_t version_at = 4;
constexpr std::size_t page_size_at = 8;
constexpr std::size_t salts_at = 16;
constexpr std::size_t header_checksum_at = 24;
/// A frame's header: the page's number, at 4 the database's size in pages where the frame ends a commit (else 0),
/// at 8 the log's salts, and at 16 the running checksum over the header's first 8 bytes and the page.
constexpr std::size_t frame_header_size = 24;
constexpr std::size_t commit_size_at = 4;
constexpr std::size_t frame_salts_at = 8;
constexpr std::size_t frame_checksum_at = 16;
/// A log beyond this is not read: it is then taken as one that may hold anything.
constexpr std::uintmax_t largest_log_read = 256ULL * 1024 * 1024;
/// The log's first word; its last bit tells whether the checksums read the words big-endian.
constexpr std::uint32_t magic_little = 0x377f0682;
constexpr std::uint32_t magic_big = 0x377f0683;
/// The only version of the format there is; SQLite opens no database whose log has another.
constexpr std::uint32_t format_version = 3007000;

/// The four bytes at `offset` of `bytes` as one little-endian word.
std::uint32_t little_endian_word_at(std::string_view bytes, std::size_t offset) {
    std::uint32_t word = 0;
    for (std::size_t index = 4; index > 0; --index)
        word = (word << 8) | static_cast<unsigned char>(bytes[offset + index - 1]);
    return word;
}

/// The log's running checksum, carried from one stretch of bytes to the next.
struct Checksum {
    bool big = false;
    std::array<std::uint32_t, 2> sums{};

    void add(std::string_view bytes) {
        for (std::size_t offset = 0; offset + 8 <= bytes.size(); offset += 8) {
            sums[0] += word(bytes, offset) + sums[1];
            sums[1] += word(bytes, offset + 4) + sums[0];
        }
    }
    bool matches(std::string_view bytes, std::size_t offset) const {
        return sums[0] == word_at(bytes, offset) && sums[1] == word_at(bytes, offset + 4);
    }

  private:
    std::uint32_t word(std::string_view bytes, std::size_t offset) const {
        return big ? word_at(bytes, offset) : little_endian_word_at(bytes, offset);
    }
};

/// A log read, in which no commit wrote the first page or gave the database's size.
LoggedFirstPage read_without_pages() {
    return {true, std::nullopt, std::nullopt};
}

}  // namespace

LoggedFirstPage logged_first_page(const std::string& log) {
    std::error_code unknown;
    const std::uintmax_t size = std::filesystem::file_size(log, unknown);
    if (unknown)
        return unknown == std::errc::no_such_file_or_directory ? read_without_pages() : LoggedFirstPage{};
    if (size <= header_size)
        return read_without_pages();
    if (size > largest_log_read)
        return {};
    const std::optional<std::string> contents = read_file_contents(log, largest_log_read);
    if (!contents || contents->size() < header_size)
        return {};
    const std::string_view bytes(*contents);
    const std::uint32_t magic = word_at(bytes, 0);
    const std::uint32_t page_size = word_at(bytes, page_size_at);
    Checksum checksum{magic == magic_big};
    checksum.add(bytes.substr(0, header_checksum_at));
    // SQLite takes a log whose header does not hold together for one without frames.
    if ((magic != magic_little && magic != magic_big) || !sqlite_header::is_page_size(page_size) ||
        !checksum.matches(bytes, header_checksum_at))
        return read_without_pages();
    if (word_at(bytes, version_at) != format_version)
        return {};
    LoggedFirstPage found = read_without_pages();
    // The first page as the frames of the commit still being read hold it, where they hold it.
    std::optional<std::string_view> first_page_in_commit;
    for (std::size_t frame = header_size; frame + frame_header_size + page_size <= bytes.size();
         frame += frame_header_size + page_size) {
        const bool same_salts = bytes.substr(frame + frame_salts_at, 8) == bytes.substr(salts_at, 8);
        checksum.add(bytes.substr(frame, frame_salts_at));
        checksum.add(bytes.substr(frame + frame_header_size, page_size));
        const std::uint32_t page_number = word_at(bytes, frame);
        // No page has the number 0: SQLite takes such a frame, as one whose checksum fails, for the log's end.
        if (!same_salts || page_number == 0 || !checksum.matches(bytes, frame + frame_checksum_at))
            break;
        if (page_number == 1)
            first_page_in_commit = bytes.substr(frame + frame_header_size, page_size);
        const std::uint32_t commit_size = word_at(bytes, frame + commit_size_at);
        if (commit_size != 0)
            found.pages = commit_size;
        if (commit_size != 0 && first_page_in_commit) {
            found.page = std::string(*first_page_in_commit);
            first_page_in_commit.reset();
        }
    }
    return found;
}

}  // namespace qvx::os
