#include "own_entry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "qvx/os/shared_folder_file.h"

namespace qvx::log::detail {
namespace {

// Makes `file` where its name is free, without following a link; whether it then holds a regular file of this
// user's. A pipe is opened without waiting for a reader, only to be told apart.
bool holds_own_file(const std::filesystem::path& file) {
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return false;
    struct stat status {};
    const bool own = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid();
    ::close(descriptor);
    return own;
}

}  // namespace

bool is_this_users_to_write(const std::filesystem::path& file) {
    return holds_own_file(file) || !qvx::os::is_another_users_entry(file);
}

}  // namespace qvx::log::detail
