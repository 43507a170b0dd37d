#include "own_entry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "qvx/os/shared_folder_file.h"

namespace qvx::log::detail {
namespace {

enum class Entry {
    own_file,                   // a regular file of this user's, by this one name
    own_file_of_several_names,  // another user may have made one of the names, a hard link to a file of this user's
    other,                      // no file that could be opened without following a link
};

// Makes `file` where its name is free, without following a link, and tells what then stands there.
Entry entry_at(const std::filesystem::path& file) {
    // Nothing but a regular file is opened: a pipe's reader would take a writer closed again for the log's end.
    struct stat standing {};
    if (::lstat(file.c_str(), &standing) == 0 && !S_ISREG(standing.st_mode))
        return Entry::other;
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return Entry::other;
    struct stat status {};
    const bool own = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid();
    ::close(descriptor);
    if (!own)
        return Entry::other;
    return status.st_nlink == 1 ? Entry::own_file : Entry::own_file_of_several_names;
}

}  // namespace

bool is_this_users_to_write(const std::filesystem::path& file) {
    switch (entry_at(file)) {
        case Entry::own_file:
            return true;
        case Entry::own_file_of_several_names:
            return false;
        case Entry::other:
            break;
    }
    return !qvx::os::is_another_users_entry(file);
}

}  // namespace qvx::log::detail
