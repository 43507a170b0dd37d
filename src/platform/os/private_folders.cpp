#include "private_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "errors.h"
#include "qvx/os/paths.h"

namespace qvx::os::detail {
namespace {

constexpr mode_t private_mode = 0700;

/// Whether `folder` is a folder, or a link to one, that belongs to this user and that no one else may write: in a
/// folder others may write, one of them could make the private folder first.
bool is_own_private_folder(const char* folder) {
    struct stat status {};
    return stat(folder, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid() &&
           (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::filesystem::path base_folder() {
    // A relative value is passed over, as the desktop's rules ask: a folder below the working folder would
    // give each folder a program starts in a registry of its own. So is one that is no folder of this user's,
    // a file, another user's runtime folder or one others may write, where the program could not start or would
    // write into another user's folder.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        runtime != nullptr && *runtime == '/' && is_own_private_folder(runtime)) {
        return std::filesystem::path(runtime) / "quorvex";
    }
    return home_folder() / ".local" / "state" / "quorvex";
}

// Registry values tell clients where to connect: the folder must be a real folder of this user.
void check_owned_folder(const std::filesystem::path& folder) {
    struct stat status {};
    if (lstat(folder.c_str(), &status) != 0)
        throw_system_error(errno, "Could not examine", folder);
    if (!S_ISDIR(status.st_mode))
        throw std::runtime_error("Not a folder: " + folder.string());
    const uid_t user = geteuid();
    if (user != 0 && status.st_uid != user) {
        throw std::runtime_error("The private folder belongs to another user: " + folder.string());
    }
}

}  // namespace

void make_private_folders(const std::filesystem::path& folder) {
    if (mkdir(folder.c_str(), private_mode) == 0 || errno == EEXIST)
        return;
    const std::filesystem::path parent = folder.parent_path();
    if (errno != ENOENT || parent == folder)
        throw_system_error(errno, "Could not create the folder", folder);
    make_private_folders(parent);
    if (mkdir(folder.c_str(), private_mode) != 0 && errno != EEXIST) {
        throw_system_error(errno, "Could not create the folder", folder);
    }
}

std::filesystem::path private_root() {
    const std::filesystem::path folder = base_folder();
    make_private_folders(folder);
    check_owned_folder(folder);
    return folder;
}

}  // namespace qvx::os::detail
