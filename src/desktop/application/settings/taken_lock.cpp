#include <qvx/qt/taken_lock.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>
#include <cerrno>

namespace {

// What Qt writes in a lock it holds, one line each, which Qt's programs read to tell whether its holder still runs.
QByteArray holder_text() {
    return QByteArray::number(qint64(::getpid())) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() +
           '\n';
}

QLockFile::LockError error_of_making(int error) {
    switch (error) {
        case EEXIST:
            return QLockFile::LockFailedError;
        case EACCES:
        case EPERM:
        case EROFS:
            return QLockFile::PermissionError;
        default:
            return QLockFile::UnknownError;
    }
}

bool written_whole(int file, const QByteArray& text) {
    qint64 written = 0;
    while (written < text.size()) {
        const ssize_t now = ::write(file, text.constData() + written, size_t(text.size() - written));
        if (now < 0 && errno == EINTR)
            continue;
        if (now <= 0)
            return false;
        written += now;
    }
    return true;
}

}  // namespace

std::unique_ptr<QVX_QT_TakenLock> QVX_QT_TakenLock::take(const QString& name, QLockFile::LockError* why) {
    QByteArray path = QFile::encodeName(name);
    // Made anew, so that no entry already there is opened, whatever it is.
    const int file = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (file < 0) {
        *why = error_of_making(errno);
        return nullptr;
    }
    // Held from the moment it is there, as Qt holds its own, so that no program takes it for one of a holder gone.
    // Where the file system refuses locks, the file made anew is the lock alone, as Qt's own is there.
    const bool held = ::flock(file, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
    if (!held || !written_whole(file, holder_text())) {
        ::unlink(path.constData());
        ::close(file);
        *why = held ? QLockFile::UnknownError : QLockFile::LockFailedError;
        return nullptr;
    }
    *why = QLockFile::NoError;
    return std::unique_ptr<QVX_QT_TakenLock>(new QVX_QT_TakenLock(std::move(path), file));
}

QVX_QT_TakenLock::~QVX_QT_TakenLock() {
    // A lock removed meanwhile as stale may have been taken again by another program: that one stays.
    struct stat held {};
    struct stat there {};
    const bool still_this = ::fstat(file_, &held) == 0 && ::lstat(name_.constData(), &there) == 0 &&
                            held.st_ino == there.st_ino && held.st_dev == there.st_dev;
    if (still_this)
        ::unlink(name_.constData());
    ::close(file_);
}
