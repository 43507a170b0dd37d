#include "qvx/os/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <utility>

#include "errors.h"

namespace qvx::os {
namespace {

constexpr mode_t lock_file_mode = 0600;

int open_lock_file(const std::filesystem::path& path) {
    const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, lock_file_mode);
    if (descriptor < 0)
        detail::throw_system_error(errno, "Could not open the lock file", path);
    return descriptor;
}

// True when the lock was taken; false when another holder has it and `wait` is false.
bool lock(int descriptor, bool wait, const std::filesystem::path& path) {
    const int operation = wait ? LOCK_EX : LOCK_EX | LOCK_NB;
    while (flock(descriptor, operation) != 0) {
        if (errno == EINTR)
            continue;
        const int error = errno;
        if (error == EWOULDBLOCK && !wait)
            return false;
        detail::throw_system_error(error, "Could not lock", path);
    }
    return true;
}

}  // namespace

FileLock::FileLock(int descriptor, std::filesystem::path path) : descriptor_(descriptor), path_(std::move(path)) {}

std::optional<FileLock> FileLock::try_acquire(const std::filesystem::path& path) {
    const int descriptor = open_lock_file(path);
    try {
        if (!lock(descriptor, false, path)) {
            close(descriptor);
            return std::nullopt;
        }
    } catch (...) {
        close(descriptor);
        throw;
    }
    return FileLock(descriptor, path);
}

FileLock FileLock::acquire(const std::filesystem::path& path) {
    const int descriptor = open_lock_file(path);
    try {
        lock(descriptor, true, path);
    } catch (...) {
        close(descriptor);
        throw;
    }
    return FileLock(descriptor, path);
}

bool FileLock::is_held(const std::filesystem::path& path) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno == ENOENT)
            return false;
        detail::throw_system_error(errno, "Could not open the lock file", path);
    }
    // A shared lock fails while an exclusive one is held, and never stands in the way of another probe.
    int result = 0;
    do {
        result = flock(descriptor, LOCK_SH | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    const int error = errno;
    close(descriptor);
    if (result == 0)
        return false;
    if (error == EWOULDBLOCK)
        return true;
    detail::throw_system_error(error, "Could not probe the lock", path);
}

FileLock::FileLock(FileLock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), path_(std::move(other.path_)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        release();
        descriptor_ = std::exchange(other.descriptor_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

FileLock::~FileLock() {
    release();
}

void FileLock::release() noexcept {
    // Closing the only descriptor of the open file ends its lock.
    if (descriptor_ >= 0)
        close(std::exchange(descriptor_, -1));
}

}  // namespace qvx::os
