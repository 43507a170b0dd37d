#include <fcntl.h>
#include <qvx/os/read_file.h>
#include <qvx/os/sqlite_reader.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "sqlite_journal.h"

namespace qvx::os {
namespace {

/// A super-journal's name, at most this long, and its length, checksum and magic end a journal.
constexpr std::size_t super_journal_end = 512 + 16;
/// A super-journal beyond this is not read: SQLite would read it whole to look at the journals it lists.
constexpr std::uintmax_t largest_super_journal_read = 64ULL * 1024 * 1024;

bool same_file(const std::string& path, const struct stat& file) {
    struct stat found {};
    return ::stat(path.c_str(), &found) == 0 && found.st_dev == file.st_dev && found.st_ino == file.st_ino;
}

// The regular file `path` opened for reading as SQLite opens a journal or a super-journal: never through a link, where
// the open fails. A pipe is not waited for. -1 where it cannot be opened.
int open_as_sqlite(const std::string& path) {
    return ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

// The last `count` bytes of the file open as `descriptor`, all of them where it is shorter.
std::optional<std::string> read_end(int descriptor, std::size_t count) {
    struct stat file {};
    if (::fstat(descriptor, &file) != 0 || !S_ISREG(file.st_mode))
        return std::nullopt;
    const auto size = static_cast<std::size_t>(file.st_size);
    const std::size_t start = size > count ? size - count : 0;
    std::string bytes(size - start, '\0');
    const ssize_t read = ::pread(descriptor, bytes.data(), bytes.size(), static_cast<off_t>(start));
    if (read != static_cast<ssize_t>(bytes.size()))
        return std::nullopt;
    return bytes;
}

// The super-journal that the journal `path` names, as SQLite reads it; none where SQLite cannot open or read it.
std::optional<std::string> named_super_journal(const std::string& path) {
    const int journal = open_as_sqlite(path);
    if (journal < 0)
        return std::nullopt;
    const std::optional<std::string> end = read_end(journal, super_journal_end);
    ::close(journal);
    return end ? std::optional<std::string>(super_journal_name(*end)) : std::nullopt;
}

// Whether a journal listed in a super-journal keeps it: SQLite keeps it where such a journal is there and names it,
// or cannot be opened or read.
bool kept_by_listed_journal(const std::string& listed, const std::string& super_journal) {
    if (!sqlite_takes_as_there(listed))
        return false;
    const std::optional<std::string> named = named_super_journal(listed);
    return !named || *named == super_journal;
}

// Whether the names of journals listed in `listed`, each ending in a zero byte, keep their super-journal
// `super_journal` from SQLite's deletion, `journal` being removed by then.
bool kept_by_list(const std::string& listed, const std::string& super_journal, const struct stat& journal) {
    for (std::size_t at = 0; at < listed.size();) {
        const std::size_t end = std::min(listed.find('\0', at), listed.size());
        const std::string name = listed.substr(at, end - at);
        if (!name.empty() && (same_file(name, journal) || kept_by_listed_journal(name, super_journal)))
            return true;
        at = end + 1;
    }
    return false;
}

// Whether SQLite, having played the journal `journal` back and removed it, would delete the file `super_journal` it
// names: it reads that file as the list of the journals of one transaction and deletes it where none of them is there
// still naming it. A file that lists this journal is its own super-journal, whose removal ends that transaction.
bool deleted_after_playback(const std::string& super_journal, const struct stat& journal) {
    if (super_journal.empty() || !sqlite_takes_as_there(super_journal) || same_file(super_journal, journal))
        return false;
    const int file = open_as_sqlite(super_journal);
    if (file < 0) {
        // SQLite fails to open it and keeps it; it would wait at a pipe for good.
        struct stat found {};
        return ::lstat(super_journal.c_str(), &found) == 0 && S_ISFIFO(found.st_mode);
    }
    struct stat found {};
    std::optional<std::string> listed;
    if (::fstat(file, &found) == 0 && !S_ISDIR(found.st_mode))
        listed = read_open_file_contents(file, largest_super_journal_read);
    ::close(file);
    if (S_ISDIR(found.st_mode))
        return false;  // SQLite fails to read it, and could not delete it
    // A device is deleted as a list of nothing; one too large to be read here may be deleted.
    return !listed || !kept_by_list(*listed, super_journal, journal);
}

}  // namespace

std::optional<std::string> super_journal_deleted_by_playback(const std::string& database) {
    const std::string journal_name = database + "-journal";
    struct stat file {};
    struct stat journal {};
    // SQLite plays back no journal beside a file of no bytes.
    // Nor one that is a link, which it fails to open.
    if (::stat(database.c_str(), &file) != 0 || file.st_size == 0 || ::lstat(journal_name.c_str(), &journal) != 0 ||
        !S_ISREG(journal.st_mode) || !journal_may_undo(journal_name))
        return std::nullopt;
    const std::optional<std::string> super_journal = named_super_journal(journal_name);
    if (!super_journal || !deleted_after_playback(*super_journal, journal))
        return std::nullopt;
    return super_journal;
}

}  // namespace qvx::os
