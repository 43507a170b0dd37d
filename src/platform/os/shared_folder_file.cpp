/*
 * Checks where a path leads when other users may have put links on it, and writes files where an
 * entry may belong to someone else. The path checks walk the names with NameWalk and compare what
 * they reach by device and inode. For writing, the owner of the entry at the target decides
 * between replacing it and making a new file with a unique name beside it. The returned path tells
 * which of the two happened, so callers must go on with that path and not with the target.
 */
#include "qvx/os/shared_folder_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "errors.h"
#include "file_names.h"
#include "name_walk.h"

namespace qvx::os {
namespace {

constexpr std::string_view unique_part = "-XXXXXX";

using detail::cut_between_characters;
using detail::max_file_name_bytes;

/// Writes all of `bytes` to `descriptor`; the error number of the write that failed, or 0.
int write_all(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes sets no errno; EIO stands in for it, or the loop would never end.
        if (written <= 0)
            return written < 0 ? errno : EIO;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

}  // namespace

bool leads_through_another_users_link(const std::filesystem::path& path) {
    return detail::NameWalk(path, detail::LastLink::follow).met_another_users_link();
}

bool leads_only_to(const std::filesystem::path& path, int descriptor) {
    const detail::NameWalk walk(path, detail::LastLink::follow);
    struct stat opened {};
    if (walk.met_another_users_link() || ::fstat(descriptor, &opened) != 0)
        return false;
    const auto is_opened = [&opened](const struct stat& file) {
        return file.st_dev == opened.st_dev && file.st_ino == opened.st_ino;
    };
    if (walk.held_by_process_link() && is_opened(*walk.held_by_process_link()))
        return true;
    struct stat reached {};
    // An empty name means the walk ended at the folder itself, hence ".". A link put at the name
    // after the walk is compared as itself and so does not match.
    return walk.failure() == 0 &&
           ::fstatat(walk.folder(), walk.name().empty() ? "." : walk.name().c_str(), &reached, AT_SYMLINK_NOFOLLOW) ==
               0 &&
           is_opened(reached);
}

bool strays_from(const std::filesystem::path& path, const std::filesystem::path& reached) {
    const detail::NameWalk walk(path, detail::LastLink::follow);
    if (walk.met_another_users_link())
        return true;
    // A failed walk counts as not straying, while a failed stat further down counts as straying.
    if (walk.failure() != 0)
        return false;
    struct stat walked_to {};
    struct stat reached_folder {};
    const std::filesystem::path folder = reached.parent_path().empty() ? "." : reached.parent_path();
    return walk.name() != reached.filename().string() || ::fstat(walk.folder(), &walked_to) != 0 ||
           ::stat(folder.c_str(), &reached_folder) != 0 || walked_to.st_dev != reached_folder.st_dev ||
           walked_to.st_ino != reached_folder.st_ino;
}

// Judges a link by its own owner, not its target's; a missing entry gives false.
bool is_another_users_entry(const std::filesystem::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && status.st_uid != ::geteuid();
}

std::filesystem::path write_new_beside(const std::filesystem::path& target, std::string_view bytes) {
    // An extension longer than half a name is no file kind a program knows; it is cut so that the stem keeps room.
    const std::string extension = cut_between_characters(target.extension().string(), max_file_name_bytes / 2);
    // Cannot wrap below zero, as the extension takes at most half of the name.
    const std::size_t room = max_file_name_bytes - unique_part.size() - extension.size();
    const std::string stem = cut_between_characters(target.stem().string(), room);
    std::string draft = (target.parent_path() / (stem + std::string(unique_part) + extension)).string();
    // The suffix length lets mkostemps find the X's before the extension: "report.txt" becomes
    // "report-XXXXXX.txt" with a suffix of 4.
    const int descriptor = ::mkostemps(draft.data(), static_cast<int>(extension.size()), O_CLOEXEC);
    if (descriptor < 0)
        detail::throw_system_error(errno, "Could not create a file beside", target);
    int failure = write_all(descriptor, bytes);
    if (failure == 0 && ::fsync(descriptor) != 0)
        failure = errno;
    // Closed even after a failure, whose earlier error number is kept.
    if (::close(descriptor) != 0 && failure == 0)
        failure = errno;
    if (failure != 0) {
        ::unlink(draft.c_str());
        detail::throw_system_error(failure, "Could not write", draft);
    }
    return draft;
}

std::filesystem::path replace_own_or_write_beside(const std::filesystem::path& target, std::string_view bytes,
                                                  ReplaceOptions options) {
    if (is_another_users_entry(target))
        return write_new_beside(target, bytes);
    // The owner check looked at the entry itself, so the replacement must not go on to a link's
    // target.
    options.follow_links = false;
    try {
        replace_file_contents(target, bytes, options);
        return target;
    } catch (const std::system_error&) {
        // In a folder of shared names, another user's entry put there meanwhile makes the rename fail.
        if (!is_another_users_entry(target))
            throw;
    }
    return write_new_beside(target, bytes);
}

}  // namespace qvx::os
