#include "foreign_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace {

// How often a lock of the settings that this user may not open is looked at again while it stands.
constexpr std::chrono::milliseconds lock_look_pause{20};

// Qt's lock holds five short lines; what goes beyond is no lock of Qt's.
constexpr qint64 longest_lock_text = 4096;

// Whether the lock `name` is there as a file that this user may not open for writing, as stat gives it in `entry`:
// Qt cannot remove such a lock once it is stale, and waits for it for good.
bool lock_not_openable(const QByteArray& name, struct stat& entry) {
    return ::lstat(name.constData(), &entry) == 0 && S_ISREG(entry.st_mode) &&
           ::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0;
}

// Whether the process `process` still runs: one that has ended but that its parent has not waited for yet stays in
// the system's table, holding nothing.
bool is_running(pid_t process) {
    if (::kill(process, 0) != 0 && errno == ESRCH)
        return false;
    QFile status(QStringLiteral("/proc/%1/stat").arg(process));
    if (!status.open(QIODevice::ReadOnly))
        return true;
    // The state follows the name, which is in brackets and may hold any character.
    const QByteArray line = status.readAll();
    const int name_end = line.lastIndexOf(')');
    return name_end < 0 || line.mid(name_end + 2, 1) != "Z";
}

// Whether the lock `name` names a program of this machine that has ended: Qt writes the holder's process number and
// the machine's name on its first and third lines, and takes such a lock for stale at once where it may open it.
// A lock this user may not read, or one of another machine, tells nothing.
bool holder_ended(const QByteArray& name) {
    QFile lock(QFile::decodeName(name));
    if (!lock.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = lock.read(longest_lock_text).split('\n');
    bool number = false;
    const qint64 holder = lines.value(0).toLongLong(&number);
    const QByteArray machine = lines.value(2);
    if (!number || holder <= 0 || (!machine.isEmpty() && machine != QSysInfo::machineHostName().toUtf8()))
        return false;
    return !is_running(pid_t(holder));
}

// Whether the lock `name`, last written as `entry` tells, is stale as Qt takes locks for stale: its holder ended, or
// it is as old as Qt's stale time, before or after now.
bool stale(const QByteArray& name, const struct stat& entry) {
    return std::abs(std::time(nullptr) - entry.st_mtime) > qvx_qt_stale_lock_seconds.count() || holder_ended(name);
}

// Removes the lock `lock`, which `entry` describes, where it is still that file, not openable and stale. Under Qt's
// own lock for such removals, so that no lock taken meanwhile is removed.
void remove_stale_lock(const QString& lock, const struct stat& entry) {
    QLockFile removing(lock + QStringLiteral(".rmlock"));
    struct stat again {};
    const QByteArray name = QFile::encodeName(lock);
    if (removing.tryLock(0) && lock_not_openable(name, again) && stale(name, again) && again.st_ino == entry.st_ino &&
        again.st_dev == entry.st_dev)
        ::unlink(name.constData());
}

}  // namespace

void qvx_qt_passLockOfAnother(const QString& lock, std::chrono::milliseconds longest) {
    const QByteArray name = QFile::encodeName(lock);
    const auto deadline = std::chrono::steady_clock::now() + longest;
    struct stat entry {};
    while (lock_not_openable(name, entry) && std::chrono::steady_clock::now() < deadline) {
        if (stale(name, entry))
            remove_stale_lock(lock, entry);
        else
            std::this_thread::sleep_for(lock_look_pause);
    }
}
