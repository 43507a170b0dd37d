#include <qvx/t/locked_update.h>

#include <qvx/os/file_lock.h>
#include <qvx/qt/save_file.h>

#include <QFile>

#include <optional>
#include <system_error>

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
    return update() ? QVX_T_LockedUpdate::Stored : QVX_T_LockedUpdate::Failed;
}
