#include <qvx/t/locked_update.h>

#include <qvx/os/file_lock.h>
#include <qvx/qt/save_file.h>

#include <QFile>

#include <optional>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Lets whoever may write `file` take its lock too: the group and the others get the lock where they may write the
// file, as in a project folder its group shares, so that the first user's lock keeps no other from storing. Only
// the lock's owner can change it; a link put in its place since is not followed.
void share_lock_as_file(const QString& lock_file, const QString& file) {
    struct stat guarded {};
    if (::stat(QFile::encodeName(file).constData(), &guarded) != 0) return;
    const int lock = ::open(QFile::encodeName(lock_file).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (lock < 0) return;
    struct stat held {};
    if (::fstat(lock, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid()) {
        mode_t mode = S_IRUSR | S_IWUSR;
        if (guarded.st_mode & S_IWGRP) mode |= S_IRGRP | S_IWGRP;
        if (guarded.st_mode & S_IWOTH) mode |= S_IROTH | S_IWOTH;
        if ((held.st_mode & 07777) != mode) ::fchmod(lock, mode);
    }
    ::close(lock);
}

}  // namespace

QVX_T_LockedUpdate qvx_t_updateLocked(const QString& file, const QString& topic, std::chrono::milliseconds patience,
                                      const std::function<bool()>& update) {
    const QString lock_file = qvx_qt_linksFollowed(file) + topic + QStringLiteral(".lock");
    std::optional<qvx::os::FileLock> lock;
    try {
        // Project folders may be shared: a link another user put in the lock's place is not followed.
        lock = qvx::os::FileLock::try_acquire_for(QFile::encodeName(lock_file).toStdString(), patience,
                                                  qvx::os::LockLinks::refuse);
    } catch (const std::system_error&) {
        // No lock file can be made or opened there (a folder that may not be written, a folder or a link in its
        // place): the file beside it is not stored either.
        return QVX_T_LockedUpdate::Failed;
    }
    if (!lock)
        return QVX_T_LockedUpdate::Busy;
    const bool stored = update();
    // Also where the update made the file, whose rights are known only now.
    share_lock_as_file(lock_file, qvx_qt_linksFollowed(file));
    return stored ? QVX_T_LockedUpdate::Stored : QVX_T_LockedUpdate::Failed;
}
