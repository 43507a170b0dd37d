#include "qvx/os/replace_in_folder.h"

#include <fcntl.h>
#include <unistd.h>

namespace qvx::os {
namespace {

std::filesystem::path folder_of(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// The folder of `file` as stat describes it, where this program may write and search it.
bool writable_folder(const std::filesystem::path& file, struct stat& folder) {
    const std::filesystem::path name = folder_of(file);
    return ::faccessat(AT_FDCWD, name.c_str(), W_OK | X_OK, AT_EACCESS) == 0 && ::stat(name.c_str(), &folder) == 0;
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
    return sticky_folder_lets_replace(folder, entry.st_uid, ::geteuid());
}

bool may_replace_in_folder(const std::filesystem::path& file, uid_t owner) {
    struct stat folder {};
    return writable_folder(file, folder) && sticky_folder_lets_replace(folder, owner, ::geteuid());
}

}  // namespace qvx::os
