#include "sqlite_journal.h"

#include <qvx/os/read_file.h>
#include <qvx/os/sqlite_header.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "big_endian.h"

namespace qvx::os {
namespace {

/// A header begins each stretch of pages: its magic, then big-endian the count of the pages after it, the start of
/// their checksums, and the database's size in pages before the change; the first header also gives the sector and
/// the page size. Each header takes a sector.
constexpr std::string_view journal_magic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
constexpr std::size_t page_count_at = 8;
constexpr std::size_t checksum_start_at = 12;
constexpr std::size_t database_pages_at = 16;
constexpr std::size_t sector_size_at = 20;
constexpr std::size_t page_size_at = 24;
/// SQLite looks for the first header in the sector size it takes for files that may be overwritten safely.
constexpr std::size_t first_header_sector = 512;
constexpr std::uint32_t smallest_sector = 32;
constexpr std::uint32_t largest_sector = 65536;
/// A page count written by a writer that did not sync: the pages then run to the journal's end.
constexpr std::uint32_t pages_to_the_end = 0xffffffff;
/// The page holding this byte is never journaled: SQLite takes its number for the journal's end.
constexpr std::uint64_t pending_byte = 0x40000000;
constexpr std::uint64_t pending_page(std::uint32_t page_size) {
    return pending_byte / page_size + 1;
}
/// A journal beyond this is not read: it is then taken as one that may put back anything.
constexpr std::uintmax_t largest_journal_read = 256ULL * 1024 * 1024;
/// A super-journal's name is followed by its length, its checksum and the magic, at the journal's end.
constexpr std::size_t super_journal_trailer = 16;
constexpr std::uint32_t longest_super_journal = 512;

bool is_power_of_two(std::uint32_t value) {
    return value != 0 && (value & (value - 1)) == 0;
}

// The checksum SQLite keeps of a journaled page: a few of its bytes added to the stretch's start.
std::uint32_t page_checksum(std::string_view page, std::uint32_t start) {
    std::uint32_t sum = start;
    for (std::size_t at = page.size() - 200; at > 0 && at < page.size(); at -= 200)
        sum += static_cast<unsigned char>(page[at]);
    return sum;
}

// The size of a database of `size` bytes cut or grown to `pages` of `page_size`: SQLite grows it only by a whole
// page of zeros at the end.
std::uintmax_t size_played_back(std::uintmax_t size, std::uint32_t pages, std::uint32_t page_size) {
    const std::uintmax_t wanted = std::uintmax_t{pages} * page_size;
    return size > wanted || size + page_size <= wanted ? wanted : size;
}

/// What the first header tells of the whole journal.
struct JournalLayout {
    std::uint32_t sector = 0;
    std::uint32_t page_size = 0;
    /// The database's size in pages before the change: pages beyond it are not put back.
    std::uint32_t database_pages = 0;

    std::size_t record_size() const { return 4 + std::size_t{page_size} + 4; }
};

// Puts the pages of the stretch whose header lies at `header` of `journal` into `played`, each after its number and
// before its checksum. The offset past them; none where the journal ends in them, or a page ends the playback.
std::optional<std::size_t> play_stretch(std::string_view journal, std::size_t header, const JournalLayout& layout,
                                        JournalPlayback& played) {
    std::uint32_t count = word_at(journal, header + page_count_at);
    const std::uint32_t checksum_start = word_at(journal, header + checksum_start_at);
    std::size_t record = header + layout.sector;
    if (count == pages_to_the_end)
        count = static_cast<std::uint32_t>((journal.size() - layout.sector) / layout.record_size());
    for (std::uint32_t index = 0; index < count; ++index, record += layout.record_size()) {
        if (record + layout.record_size() > journal.size())
            return std::nullopt;
        const std::uint32_t number = word_at(journal, record);
        const std::string_view page = journal.substr(record + 4, layout.page_size);
        if (number == 0 || number == pending_page(layout.page_size))
            return std::nullopt;
        if (number > layout.database_pages)
            continue;
        if (page_checksum(page, checksum_start) != word_at(journal, record + 4 + layout.page_size))
            return std::nullopt;
        if (number == 1)
            played.first_page = std::string(page);
        played.size = std::max<std::uintmax_t>(played.size, std::uintmax_t{number} * layout.page_size);
    }
    return record;
}

bool begins_stretch(std::string_view journal, std::size_t header, std::uint32_t sector) {
    return header + sector <= journal.size() && journal.substr(header, journal_magic.size()) == journal_magic;
}

}  // namespace

bool journal_may_undo(const std::string& journal) {
    std::error_code unknown;
    const std::uintmax_t size = std::filesystem::file_size(journal, unknown);
    if (unknown)
        return unknown != std::errc::no_such_file_or_directory;
    if (size == 0)
        return false;
    const std::optional<std::string> first = read_file_start(journal, 1);
    return !first || first->front() != '\0';
}

bool sqlite_takes_as_there(const std::string& path) {
    struct stat found {};
    return ::stat(path.c_str(), &found) == 0 && (!S_ISREG(found.st_mode) || found.st_size > 0);
}

std::string super_journal_name(std::string_view journal) {
    if (journal.size() < super_journal_trailer)
        return {};
    const std::size_t trailer = journal.size() - super_journal_trailer;
    const std::uint32_t length = word_at(journal, trailer);
    if (length == 0 || length > longest_super_journal || length > trailer ||
        journal.substr(trailer + 8) != journal_magic)
        return {};
    const std::string_view name = journal.substr(trailer - length, length);
    // SQLite adds up the name's bytes as signed characters; a name that fails its checksum was torn, and it plays the
    // journal back as naming none.
    std::uint32_t sum = word_at(journal, trailer + 4);
    for (const char byte : name)
        sum -= static_cast<std::uint32_t>(static_cast<signed char>(byte));
    return sum == 0 ? std::string(name.substr(0, name.find('\0'))) : std::string();
}

JournalPlayback journal_playback(const std::string& journal, std::uintmax_t database_size) {
    const std::optional<std::string> contents = read_file_contents(journal, largest_journal_read);
    if (!contents)
        return {};
    const std::string_view bytes(*contents);
    // A journal without a first header SQLite knows puts nothing back, nor does one naming a super-journal that is not
    // there, which SQLite takes for one of a transaction already over. It looks for a name that is not a full path
    // from its own current folder, which may be another than this process's.
    JournalPlayback played{true, database_size, std::nullopt};
    const std::string super_journal = super_journal_name(bytes);
    if (!super_journal.empty() && super_journal.front() != '/')
        return {};
    if (!super_journal.empty() && !sqlite_takes_as_there(super_journal))
        return played;
    if (!begins_stretch(bytes, 0, first_header_sector))
        return played;
    const JournalLayout layout{word_at(bytes, sector_size_at), word_at(bytes, page_size_at),
                               word_at(bytes, database_pages_at)};
    if (layout.page_size == 0)
        return {};
    if (!sqlite_header::is_page_size(layout.page_size) || layout.sector < smallest_sector ||
        layout.sector > largest_sector || !is_power_of_two(layout.sector))
        return played;
    played.size = size_played_back(database_size, layout.database_pages, layout.page_size);
    for (std::optional<std::size_t> end = 0; end && begins_stretch(bytes, *end, layout.sector);) {
        end = play_stretch(bytes, *end, layout, played);
        if (end)
            end = (*end + layout.sector - 1) / layout.sector * layout.sector;  // the next header begins a sector
    }
    return played;
}

}  // namespace qvx::os
