#include "qvx/os/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "errors.h"

namespace qvx::os {
namespace {

constexpr mode_t lock_file_mode = 0600;
// How long a try for the lock goes on while only probes stand in its way, and the pause between tries. A
// probe holds its shared lock for two system calls, unless its thread is preempted between them.
constexpr auto probe_patience = std::chrono::seconds(1);
constexpr auto probe_pause = std::chrono::microseconds(50);
// The longest pause between tries of a timed wait for a lock that another holder has: short against the
// moments most holders keep a lock, so that a waiter is seldom the last to notice it free.
constexpr auto longest_holder_pause = std::chrono::milliseconds(2);

// Whether an open for writing failed only because the file may not be written.
bool may_only_be_read(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// One flock call, repeated when a signal interrupts it. False when a non-blocking call finds the lock taken.
bool flock_once(int descriptor, int operation, const std::filesystem::path& path) {
    while (flock(descriptor, operation) != 0) {
        if (errno == EINTR)
            continue;
        const int error = errno;
        if (error == EWOULDBLOCK && (operation & LOCK_NB) != 0)
            return false;
        detail::throw_system_error(error, "Could not lock", path);
    }
    return true;
}

// is_held() probes with a shared lock for a moment, which makes an exclusive try fail although nobody
// holds the lock. Only when a shared lock fails too does another holder have it.
bool try_lock(int descriptor, const std::filesystem::path& path) {
    const auto deadline = std::chrono::steady_clock::now() + probe_patience;
    while (!flock_once(descriptor, LOCK_EX | LOCK_NB, path)) {
        if (!flock_once(descriptor, LOCK_SH | LOCK_NB, path))
            return false;
        flock(descriptor, LOCK_UN);
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(probe_pause);
    }
    return true;
}

// The system's table of the locks held now, one a line: "1: FLOCK  ADVISORY  WRITE 812 fe:00:5843032 0 EOF",
// with the file as device major and minor in hex and inode; the waiters of a lock follow it as "1: -> FLOCK ...".
constexpr const char* lock_table = "/proc/locks";

// Whether the system's table of locks lists a flock on the file at `path`: how a file this user may not open
// is probed. Holders the table does not show this process (those of another process namespace) are missed.
// Nothing where the file cannot be examined or the table cannot be read.
std::optional<bool> listed_as_held(const std::filesystem::path& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return std::nullopt;
    std::ifstream table(lock_table);
    if (!table)
        return std::nullopt;
    char file[64];
    std::snprintf(file, sizeof file, "%02x:%02x:%llu", major(status.st_dev), minor(status.st_dev),
                  static_cast<unsigned long long>(status.st_ino));
    for (std::string line; std::getline(table, line);) {
        std::istringstream words(line);
        std::string number, kind, advisory, mode, holder, locked;
        words >> number >> kind >> advisory >> mode >> holder >> locked;
        // Only an exclusive lock is a holder's, as for the probe by flock: shared ones are other probes.
        if (kind == "FLOCK" && mode == "WRITE" && locked == file)
            return true;
    }
    if (table.bad())
        return std::nullopt;
    return false;
}

// The moment `patience` from now; the furthest moment the clock can tell where that lies beyond it.
std::chrono::steady_clock::time_point deadline_after(std::chrono::steady_clock::duration patience) {
    const auto now = std::chrono::steady_clock::now();
    if (patience >= std::chrono::steady_clock::time_point::max() - now)
        return std::chrono::steady_clock::time_point::max();
    return now + patience;
}

}  // namespace

int open_lock_file(const std::filesystem::path& path, LockLinks links) {
    const int own_links = links == LockLinks::refuse ? O_NOFOLLOW : 0;
    int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | own_links, lock_file_mode);
    const int error = errno;
    // flock asks for no write access, so a lock file this user may only read locks all the same. Without
    // O_NONBLOCK, opening a named pipe to read would wait for a writer.
    if (descriptor < 0 && may_only_be_read(error))
        descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | own_links);
    if (descriptor < 0)
        detail::throw_system_error(error, "Could not open the lock file", path);
    return descriptor;
}

FileLock::FileLock(int descriptor, std::filesystem::path path) : descriptor_(descriptor), path_(std::move(path)) {}

std::optional<FileLock> FileLock::try_acquire(const std::filesystem::path& path) {
    return try_acquire_for(path, std::chrono::steady_clock::duration::zero());
}

std::optional<FileLock> FileLock::try_acquire_for(const std::filesystem::path& path,
                                                  std::chrono::steady_clock::duration patience, LockLinks links) {
    const int descriptor = open_lock_file(path, links);
    const auto deadline = deadline_after(patience);
    // flock has no timed wait, so the lock is tried again after ever longer pauses.
    std::chrono::steady_clock::duration pause = probe_pause;
    try {
        while (!try_lock(descriptor, path)) {
            if (std::chrono::steady_clock::now() >= deadline) {
                close(descriptor);
                return std::nullopt;
            }
            std::this_thread::sleep_for(pause);
            pause = std::min<std::chrono::steady_clock::duration>(pause * 2, longest_holder_pause);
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
        flock_once(descriptor, LOCK_EX, path);
    } catch (...) {
        close(descriptor);
        throw;
    }
    return FileLock(descriptor, path);
}

bool FileLock::is_held(const std::filesystem::path& path) {
    // Without O_NONBLOCK, opening a named pipe would wait for a writer.
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        const int error = errno;
        if (error == ENOENT)
            return false;
        if (error == EACCES || error == EPERM) {
            if (const std::optional<bool> listed = listed_as_held(path))
                return *listed;
        }
        detail::throw_system_error(error, "Could not open the lock file", path);
    }
    // A shared lock fails while an exclusive one is held; try_acquire looks past it, as another probe does.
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
