#include <qvx/t/locked_update.h>

#include "environment/shared_lock_file.h"

#include <qvx/os/file_lock.h>
#include <qvx/os/shared_folder_file.h>
#include <qvx/qt/save_file.h>

#include <QFile>

#include <optional>
#include <system_error>

QVX_T_LockedUpdate qvx_t_updateLocked(const QString& file, const QString& topic, std::chrono::milliseconds patience,
                                      const std::function<bool()>& update) {
    const QString guarded = qvx_qt_linksFollowed(file);
    // No lock is made where another user's link in a folder every user may write leads, which could name any folder
    // of this user's, nor the file updated there.
    if (qvx::os::strays_from(QFile::encodeName(file).toStdString(), QFile::encodeName(guarded).toStdString()))
        return QVX_T_LockedUpdate::Failed;
    const QString lock_file = guarded + topic + QStringLiteral(".lock");
    // Whoever may write the file may take its lock, so that the first user's lock keeps no other from storing.
    qvx::t::share_lock_file(lock_file, guarded);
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
    // Also where the update made the file, whose access is known only now.
    qvx::t::share_lock_file(lock_file, guarded);
    return stored ? QVX_T_LockedUpdate::Stored : QVX_T_LockedUpdate::Failed;
}
