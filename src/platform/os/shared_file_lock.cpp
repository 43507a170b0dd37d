#include "qvx/os/shared_file_lock.h"

#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <utility>

#include "errors.h"
#include "qvx/os/file_lock.h"

namespace qvx::os {
namespace {

constexpr auto first_pause = std::chrono::microseconds(50);
constexpr auto longest_pause = std::chrono::milliseconds(2);

// One non-blocking flock call, repeated when a signal interrupts it; false where another holder keeps it out.
bool try_flock(int descriptor, int operation, const std::filesystem::path& path) {
    while (flock(descriptor, operation | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == EWOULDBLOCK)
            return false;
        detail::throw_system_error(errno, "Could not lock", path);
    }
    return true;
}

}  // namespace

std::optional<SharedFileLock> SharedFileLock::try_acquire_for(const std::filesystem::path& path,
                                                              std::chrono::steady_clock::duration patience) {
    SharedFileLock lock(open_lock_file(path));
    const auto deadline = std::chrono::steady_clock::now() + patience;
    // flock has no timed wait, so the lock is tried again after ever longer pauses.
    std::chrono::steady_clock::duration pause = first_pause;
    while (!try_flock(lock.descriptor_, LOCK_SH, path)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(pause);
        pause = std::min<std::chrono::steady_clock::duration>(pause * 2, longest_pause);
    }
    return lock;
}

bool SharedFileLock::try_hold_alone() noexcept {
    if (descriptor_ < 0)
        return false;
    // The system gives up the share before it tries for the whole lock, so of two last holders trying at once one
    // gets it.
    int result = 0;
    do {
        result = flock(descriptor_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0)
        release();
    return result == 0;
}

SharedFileLock::SharedFileLock(SharedFileLock&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

SharedFileLock& SharedFileLock::operator=(SharedFileLock&& other) noexcept {
    if (this != &other) {
        release();
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

SharedFileLock::~SharedFileLock() {
    release();
}

void SharedFileLock::release() noexcept {
    // Closing the only descriptor of the open file ends its lock.
    if (descriptor_ >= 0)
        close(std::exchange(descriptor_, -1));
}

}  // namespace qvx::os
