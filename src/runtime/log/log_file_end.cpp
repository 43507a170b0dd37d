#include "log_file_end.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace qvx::log::detail {
namespace {

// How often, and how far apart, a file found ending within a line is looked at again for a record still being written.
constexpr int record_under_way_looks = 20;
constexpr auto record_under_way_pause = std::chrono::milliseconds(5);

}  // namespace

LogFileEnd::~LogFileEnd() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

void LogFileEnd::look_at(const std::filesystem::path& file) {
    if (descriptor_ >= 0)
        ::close(descriptor_);
    expected_size_.reset();
    // A pipe is opened without waiting for a writer, only to be told apart.
    descriptor_ = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status {};
    if (descriptor_ >= 0 && (::fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
    device_ = status.st_dev;
    inode_ = status.st_ino;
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
