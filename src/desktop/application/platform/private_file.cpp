#include "platform/private_file.h"

#include <fcntl.h>
#include <unistd.h>

namespace qvx::qt::platform {

namespace {

bool open_with(QFile& file, const QString& path, int flags, QIODevice::OpenMode mode) {
    const int descriptor = ::open(QFile::encodeName(path).constData(), flags | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) {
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
    return open_with(file, path, O_WRONLY | O_CREAT | O_TRUNC, QIODevice::WriteOnly);
}

bool open_new_without_links(QFile& file, const QString& path) {
    ::unlink(QFile::encodeName(path).constData());
    return open_with(file, path, O_RDWR | O_CREAT | O_EXCL, QIODevice::ReadWrite);
}

bool open_appending_without_links(QFile& file, const QString& path) {
    return open_with(file, path, O_WRONLY | O_CREAT | O_APPEND, QIODevice::WriteOnly | QIODevice::Append);
}

}  // namespace qvx::qt::platform
