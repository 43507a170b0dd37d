#include <qvx/os/broken_pipe.h>
#include <qvx/qt/save_file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QObject>
#include <QSaveFile>
#include <filesystem>

#include "platform/private_file.h"

// A write that the disk cuts short (a full disk) answers with what it wrote, or fails, and leaves the file without
// a reason. Writing on at what is left meets the system's refusal, whose text the file then gives.

namespace {

/// Writes all of `bytes` to `file`, as far as its buffer when they fit there; false when the disk took less.
bool writeAll(QFileDevice& file, const QByteArray& bytes) {
    for (qint64 at = 0; at < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + at, bytes.size() - at);
        if (written <= 0)
            return false;
        at += written;
    }
    return true;
}

}  // namespace

bool qvx_qt_isThereButNoRegularFile(const QString& path) {
    std::error_code failed;
    const auto type = std::filesystem::status(QFile::encodeName(path).toStdString(), failed).type();
    return !failed && type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::regular;
}

bool qvx_qt_isLinkToNothing(const QString& path) {
    const std::string name = QFile::encodeName(path).toStdString();
    std::error_code failed;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(name, failed)))
        return false;
    const auto type = std::filesystem::status(name, failed).type();
    return type == std::filesystem::file_type::not_found || failed == std::errc::too_many_symbolic_link_levels;
}

bool qvx_qt_isNamedPipe(const QString& path) {
    struct stat status {};
    return stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
}

bool qvx_qt_openReadPipe(QFile& file, const QString& path) {
    qvx::os::ignore_broken_pipe();
    return qvx::qt::platform::open_pipe_for_writing(file, path);
}

bool qvx_qt_writeOut(QIODevice& device) {
    auto* file = qobject_cast<QFileDevice*>(&device);
    if (file == nullptr || file->flush())
        return true;
    file->flush();
    return false;
}

void qvx_qt_keepOwner(const QFileDevice& replacement, const QString& replaced) {
    struct stat earlier {};
    if (::geteuid() != 0 || ::stat(QFile::encodeName(replaced).constData(), &earlier) != 0)
        return;
    if (earlier.st_uid != ::geteuid() || earlier.st_gid != ::getegid()) {
        // Where it fails, the file is root's, as the save file alone leaves it.
        [[maybe_unused]] const int kept = ::fchown(replacement.handle(), earlier.st_uid, earlier.st_gid);
    }
}

bool qvx_qt_commitWhole(QSaveFile& file) {
    if (qvx_qt_isThereButNoRegularFile(file.fileName())) {
        // Commit then removes what was written beside the target.
        file.cancelWriting();
        file.commit();
        return false;
    }
    qvx_qt_keepOwner(file, file.fileName());
    return qvx_qt_writeOut(file) && file.commit();
}

std::optional<QString> qvx_qt_saveWhole(const QString& path, const QByteArray& bytes) {
    if (qvx_qt_isThereButNoRegularFile(path))
        return QObject::tr("Could not replace %1, which is no regular file.").arg(path);
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && writeAll(file, bytes) && qvx_qt_commitWhole(file))
        return std::nullopt;
    return file.errorString();
}
