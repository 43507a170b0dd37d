/*
 * Creates a file under a name that nothing holds yet and fills it. Testing for the name and
 * creating the file are one system call, so no other process can come in between.
 */
#include "platform/exclusive_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace qvx::help::platform {
namespace {

// Reads errno, so it must be called before anything else can change it.
std::system_error error_of(const char* what) {
    return std::system_error(errno, std::generic_category(), what);
}

void write_all(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw error_of("Could not write request file");
        }
        // write may take fewer bytes than offered; the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace

bool create_exclusive_file(const std::filesystem::path& path, std::string_view bytes) {
    // O_EXCL also refuses a symbolic link of that name, so nothing planted in a shared folder is followed.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        if (errno == EEXIST) {
            return false;
        }
        throw error_of("Could not create request file");
    }
    try {
        write_all(descriptor, bytes);
        // A delayed write error may first show at close, so a failure here also removes the file.
        if (::close(descriptor) != 0) {
            throw error_of("Could not write request file");
        }
    } catch (...) {
        ::unlink(path.c_str());
        throw;
    }
    return true;
}

}  // namespace qvx::help::platform
