#include "foreign_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QLockFile>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace {

// How often a lock of the settings that this user may not open is looked at again while it stands.
constexpr std::chrono::milliseconds lock_look_pause{20};

// Whether the lock `name` is there as a file that this user may not open for writing, as stat gives it in `entry`:
// Qt cannot remove such a lock once it is stale, and waits for it for good.
bool lock_not_openable(const QByteArray& name, struct stat& entry) {
    return ::lstat(name.constData(), &entry) == 0 && S_ISREG(entry.st_mode) &&
           ::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0;
}

// Whether a lock last written at `written` is as old as Qt takes a lock for stale, before or after now.
bool stale(std::time_t written) {
    return std::abs(std::time(nullptr) - written) > qvx_qt_stale_lock_seconds.count();
}

// Removes the lock `lock`, which `entry` describes, where it is still that file, not openable and stale. Under Qt's
// own lock for such removals, so that no lock taken meanwhile is removed.
void remove_stale_lock(const QString& lock, const struct stat& entry) {
    QLockFile removing(lock + QStringLiteral(".rmlock"));
    struct stat again {};
    const QByteArray name = QFile::encodeName(lock);
    if (removing.tryLock(0) && lock_not_openable(name, again) && stale(again.st_mtime) &&
        again.st_ino == entry.st_ino && again.st_dev == entry.st_dev)
        ::unlink(name.constData());
}

}  // namespace

void qvx_qt_passLockOfAnother(const QString& lock, std::chrono::milliseconds longest) {
    const QByteArray name = QFile::encodeName(lock);
    const auto deadline = std::chrono::steady_clock::now() + longest;
    struct stat entry {};
    while (lock_not_openable(name, entry) && std::chrono::steady_clock::now() < deadline) {
        if (stale(entry.st_mtime))
            remove_stale_lock(lock, entry);
        else
            std::this_thread::sleep_for(lock_look_pause);
    }
}
