#include "log_file_end.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

namespace qvx::log::detail {
namespace {

// How often, and how far apart, a file found ending within a line is looked at again for a record still being written.
constexpr int record_under_way_looks = 20;
constexpr auto record_under_way_pause = std::chrono::milliseconds(5);

// How long a record waits for another run's turn at the file to end. A run holds the lock only while it looks at the
// file's end and writes one record: one holding it longer has been stopped. Records are then written without the
// lock, each trying for it once, until it is free again; a killed run's lock goes with it.
constexpr auto record_lock_patience = std::chrono::seconds(2);
constexpr auto first_lock_pause = std::chrono::microseconds(20);
constexpr auto longest_lock_pause = std::chrono::milliseconds(1);

// The record lock: an open-file-description lock on the whole file, which every run of the log takes alike.
bool try_record_lock(int descriptor, short type) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    return ::fcntl(descriptor, F_OFD_SETLK, &range) == 0;
}

// Whether a refused lock is held by another: other refusals (a file system without such locks) are not waited for.
bool held_by_another() {
    return errno == EAGAIN || errno == EACCES;
}

}  // namespace

LogFileEnd::~LogFileEnd() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

void LogFileEnd::look_at(const std::filesystem::path& file) {
    // Closed first: a second description of the same file in this process would wait for the lock of the first.
    if (descriptor_ >= 0)
        ::close(descriptor_);
    expected_size_.reset();
    // A pipe is opened without waiting for a writer, only to be told apart. A file this run may only read is
    // looked at without the lock.
    descriptor_ = ::open(file.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    writable_ = descriptor_ >= 0;
    if (!writable_)
        descriptor_ = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status {};
    if (descriptor_ >= 0 && (::fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
    device_ = status.st_dev;
    inode_ = status.st_ino;
    if (in_turn_)
        lock();
}

void LogFileEnd::lock() {
    if (descriptor_ < 0 || !writable_)
        return;
    if (try_record_lock(descriptor_, F_WRLCK)) {
        patient_ = true;
        return;
    }
    if (!patient_ || !held_by_another())
        return;
    const auto deadline = std::chrono::steady_clock::now() + record_lock_patience;
    std::chrono::microseconds pause = first_lock_pause;
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(pause);
        if (try_record_lock(descriptor_, F_WRLCK))
            return;
        if (!held_by_another())
            return;
        pause = std::min<std::chrono::microseconds>(pause * 2, longest_lock_pause);
    }
    patient_ = false;
}

void LogFileEnd::unlock() {
    if (descriptor_ >= 0 && writable_)
        try_record_lock(descriptor_, F_UNLCK);
}

LogFileEnd::Turn::Turn(LogFileEnd& end) : end_(end) {
    end_.in_turn_ = true;
    end_.lock();
}

LogFileEnd::Turn::~Turn() {
    end_.unlock();
    end_.in_turn_ = false;
}

std::optional<LogFileEnd::End> LogFileEnd::end_where_expected() const {
    if (!expected_size_ || *expected_size_ == 0)
        return std::nullopt;
    // Two bytes asked for and one given: the file ends right after it.
    char last[2];
    if (::pread(descriptor_, last, sizeof last, *expected_size_ - 1) != 1)
        return std::nullopt;
    return End{*expected_size_, last[0] != '\n'};
}

std::optional<LogFileEnd::End> LogFileEnd::end() {
    if (descriptor_ < 0)
        return std::nullopt;
    if (const auto expected = end_where_expected())
        return expected;
    expected_size_.reset();
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0)
        return std::nullopt;
    char last = '\n';
    if (status.st_size > 0 && ::pread(descriptor_, &last, 1, status.st_size - 1) != 1)
        return std::nullopt;
    expected_size_ = status.st_size;
    return End{status.st_size, last != '\n'};
}

bool LogFileEnd::stays_within_a_line() {
    std::optional<off_t> size_before;
    for (int look = 0; look < record_under_way_looks; ++look) {
        const auto seen = end();
        if (!seen || !seen->within_a_line)
            return false;
        // A cut found standing before needs no pause: a full file system that keeps refusing this run's records
        // would otherwise cost each of them one.
        const Cut cut{device_, inode_, seen->size};
        if (cut == standing_cut_ || seen->size == size_before) {
            standing_cut_ = cut;
            return true;
        }
        size_before = seen->size;
        std::this_thread::sleep_for(record_under_way_pause);
    }
    return true;
}

void LogFileEnd::wrote(std::size_t bytes) {
    if (expected_size_)
        *expected_size_ += static_cast<off_t>(bytes);
}

}  // namespace qvx::log::detail
