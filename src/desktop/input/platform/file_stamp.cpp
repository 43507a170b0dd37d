/*
 * Both lookups read the file's status from the system, by descriptor or by path, and pack it into
 * a stamp, so that two looks at a file can be compared field by field.
 */
#include "platform/file_stamp.h"

#include <sys/stat.h>

#include <QFile>

namespace qvx::h::platform {

namespace {

constexpr std::int64_t nanoseconds_a_second = 1'000'000'000;

FileStamp stampOf(const struct stat& status) {
    // Seconds and nanoseconds become one count: 2 s and 5 ns give 2'000'000'005.
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
            static_cast<std::int64_t>(status.st_size),
            static_cast<std::int64_t>(status.st_mtim.tv_sec) * nanoseconds_a_second + status.st_mtim.tv_nsec};
}

}  // namespace

std::optional<FileStamp> FileStamp::ofOpenFile(int descriptor) {
    struct stat status {};
    if (descriptor < 0 || ::fstat(descriptor, &status) != 0)
        return std::nullopt;
    return stampOf(status);
}

std::optional<FileStamp> FileStamp::ofFile(const QString& path) {
    struct stat status {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return stampOf(status);
}

}  // namespace qvx::h::platform
