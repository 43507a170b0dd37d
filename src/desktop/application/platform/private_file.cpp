#include "platform/private_file.h"

#include <fcntl.h>
#include <qvx/qt/plain_file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qvx::qt::platform {

namespace {

// True where what `descriptor` opened is of the kind `file_type` (S_IFREG, S_IFIFO), which then reads and writes
// waiting as any file of its kind does.
bool is_of_kind(int descriptor, mode_t file_type) {
    struct stat status {};
    return ::fstat(descriptor, &status) == 0 && (status.st_mode & S_IFMT) == file_type &&
           ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) == 0;
}

// The open does not wait for the other end of a pipe, so a pipe planted in a file's place cannot hold the
// program; anything not of the kind `file_type` is refused, as is a device.
bool open_with(QFile& file, const QString& path, int flags, QIODevice::OpenMode mode, mode_t file_type = S_IFREG) {
    const int descriptor = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC | O_NONBLOCK, 0600);
    if (descriptor < 0) {
        return false;
    }
    if (!is_of_kind(descriptor, file_type)) {
        ::close(descriptor);
        return false;
    }
    file.setFileName(path);
    if (!file.open(descriptor, mode, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return false;
    }
    return true;
}

}  // namespace

bool open_emptied_without_links(QFile& file, const QString& path) {
    return open_with(file, path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, QIODevice::WriteOnly);
}

bool open_new_without_links(QFile& file, const QString& path) {
    ::unlink(QFile::encodeName(path).constData());
    return open_with(file, path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, QIODevice::ReadWrite);
}

bool open_appending_without_links(QFile& file, const QString& path) {
    return open_with(file, path, O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW, QIODevice::WriteOnly | QIODevice::Append);
}

bool open_pipe_for_writing(QFile& file, const QString& path) {
    return open_with(file, path, O_WRONLY, QIODevice::WriteOnly, S_IFIFO);
}

bool open_plain_for_reading(QFile& file, const QString& path, QIODevice::OpenMode mode) {
    return open_with(file, path, O_RDONLY, QIODevice::ReadOnly | mode);
}

}  // namespace qvx::qt::platform

bool qvx_qt_openPlainFile(QFile& file, const QString& path) {
    return qvx::qt::platform::open_plain_for_reading(file, path);
}
