#include "qvx/os/replace_in_folder.h"

#include <fcntl.h>
#include <unistd.h>

namespace qvx::os {
namespace {

std::filesystem::path folder_of(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// Whether the flags of the entry `path` keep it from being removed or renamed over, by root too: a file that may
// only grow or not change at all, or a folder that may only grow, which takes no name away, the draft's included.
// `follow` follows a link at the end. Access for writing does not tell these apart.
bool kept_by_flags(const std::filesystem::path& path, int follow) {
    struct statx status {};
    return ::statx(AT_FDCWD, path.c_str(), follow, 0, &status) == 0 &&
           (status.stx_attributes & (STATX_ATTR_APPEND | STATX_ATTR_IMMUTABLE)) != 0;
}

// The folder of `file` as stat describes it, where this program may write and search it and put names in others'
// place there.
bool writable_folder(const std::filesystem::path& file, struct stat& folder) {
    const std::filesystem::path name = folder_of(file);
    return ::faccessat(AT_FDCWD, name.c_str(), W_OK | X_OK, AT_EACCESS) == 0 && ::stat(name.c_str(), &folder) == 0 &&
           !kept_by_flags(name, 0);
}

}  // namespace

bool sticky_folder_lets_replace(const struct stat& folder, uid_t owner, uid_t user) {
    return (folder.st_mode & S_ISVTX) == 0 || user == 0 || owner == user || folder.st_uid == user;
}

bool may_replace_in_folder(const std::filesystem::path& file) {
    struct stat folder {};
    if (!writable_folder(file, folder))
        return false;
    struct stat entry {};
    // Nothing to replace: the folder takes a new file.
    if (::lstat(file.c_str(), &entry) != 0)
        return true;
    return sticky_folder_lets_replace(folder, entry.st_uid, ::geteuid()) && !kept_by_flags(file, AT_SYMLINK_NOFOLLOW);
}

bool may_replace_in_folder(const std::filesystem::path& file, uid_t owner) {
    struct stat folder {};
    return writable_folder(file, folder) && sticky_folder_lets_replace(folder, owner, ::geteuid()) &&
           !kept_by_flags(file, AT_SYMLINK_NOFOLLOW);
}

}  // namespace qvx::os
