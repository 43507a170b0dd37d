#include "platform/locked_file.h"

#include <qvx/os/file_lock.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <QtGlobal>
#include <cerrno>
#include <system_error>

QtLockedFile::QtLockedFile(const QString& path) {
    try {
        descriptor_ = qvx::os::open_lock_file(QFile::encodeName(path).toStdString());
    } catch (const std::system_error& error) {
        qWarning("QtLockedFile: %s", error.what());
    }
}

QtLockedFile::~QtLockedFile() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

bool QtLockedFile::lock(LockMode mode, bool block) {
    if (!isOpen()) {
        qWarning("QtLockedFile::lock(): file is not opened");
        return false;
    }
    if (mode == NoLock) {
        return unlock();
    }
    if (mode == mode_) {
        return true;
    }
    // flock would convert the lock and drop it when the new mode cannot be had; this way the mode held
    // is always the one recorded.
    unlock();
    const int operation = (mode == WriteLock ? LOCK_EX : LOCK_SH) | (block ? 0 : LOCK_NB);
    int result = 0;
    while ((result = ::flock(descriptor_, operation)) != 0 && errno == EINTR) {
    }
    if (result != 0) {
        if (errno != EWOULDBLOCK) {
            qErrnoWarning("QtLockedFile::lock(): flock failed");
        }
        return false;
    }
    mode_ = mode;
    return true;
}

bool QtLockedFile::unlock() {
    if (!isOpen()) {
        qWarning("QtLockedFile::unlock(): file is not opened");
        return false;
    }
    if (mode_ != NoLock) {
        ::flock(descriptor_, LOCK_UN);
        mode_ = NoLock;
    }
    return true;
}
