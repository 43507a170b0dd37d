#include "platform/locked_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QtGlobal>
#include <cerrno>

QtLockedFile::QtLockedFile(const QString& path)
    : descriptor_(::open(path.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (descriptor_ < 0) {
        qErrnoWarning("QtLockedFile: cannot open the lock file");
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
