#include "foreign_lock.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <qvx/os/replace_in_folder.h>
#include <qvx/qt/taken_lock.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <QFile>
#include <QSysInfo>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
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

using Holder = QVX_QT_LockHolder;

std::optional<Holder> holder_of(const QByteArray& name) {
    // Other programs may put anything in a lock's place at any moment: a named pipe opened without O_NONBLOCK would
    // wait for a writer for good, and a link may lead anywhere.
    const int file = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return std::nullopt;
    struct stat opened {};
    QFile lock;
    if (::fstat(file, &opened) != 0 || !S_ISREG(opened.st_mode) ||
        !lock.open(file, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(file);
        return std::nullopt;
    }
    const QList<QByteArray> lines = lock.read(longest_lock_text).split('\n');
    bool number = false;
    const qint64 process = lines.value(0).toLongLong(&number);
    const QByteArray machine = lines.value(2);
    return Holder{number && process > 0 ? std::optional(process) : std::nullopt,
                  !machine.isEmpty() && machine != QSysInfo::machineHostName().toUtf8()};
}

// The system's table of locks, and its answer to whether a process runs, leave out the programs that the view of the
// running programs of the process asking (its pid namespace, that of its /proc) does not take in. Only the machine's
// first view, the kernel's number for which is this, takes in every program; one of a sandbox or container would
// leave the holders outside it out.
constexpr ino_t view_of_every_program = 0xEFFFFFFCU;

// Whether this process sees every program of the machine through /proc: it is in the first view, and /proc shows it.
bool sees_every_program() {
    struct stat view {};
    return ::stat("/proc/self/ns/pid", &view) == 0 && view.st_ino == view_of_every_program;
}

// Whether the lock `holder` tells of names a program of this machine that has ended, which Qt takes for stale at once
// where it may open the lock. A lock this user may not read, or one of another machine, tells nothing; nor does a
// number where this process does not see every program.
bool holder_ended(const std::optional<Holder>& holder) {
    return holder && holder->process && !holder->of_another_machine && sees_every_program() &&
           !is_running(pid_t(*holder->process));
}

// A holder of a Qt lock keeps a lock of the system on the file as long as it runs, taken a moment after it made the
// file; a file this much older without one has no holder.
constexpr std::time_t holder_lock_settle_seconds = 2;

// The system's table of the locks that programs of this machine hold is a few lines for each; one beyond this is not
// read, and tells nothing.
constexpr qint64 longest_lock_table = 16 << 20;

// File systems where the system's table names every holder of a lock by the device and file number that stat gives:
// on a network file system a holder may run on another machine, and on some others (overlays, subvolumes) the
// table's numbers are not those of stat.
constexpr std::array<unsigned long, 4> tabled_file_systems = {EXT4_SUPER_MAGIC, XFS_SUPER_MAGIC, TMPFS_MAGIC,
                                                              F2FS_SUPER_MAGIC};

bool locks_tabled(const QByteArray& name) {
    struct statfs system {};
    return sees_every_program() && ::statfs(name.constData(), &system) == 0 &&
           std::find(tabled_file_systems.begin(), tabled_file_systems.end(),
                     static_cast<unsigned long>(system.f_type)) != tabled_file_systems.end();
}

// Whether a program of this machine holds or waits for a lock of the system on the file that `entry` describes, as
// the system's table lists them (" <major>:<minor>:<file number> " in hexadecimal, hexadecimal and decimal). Where
// the table cannot be read whole, one may.
bool lock_held_on(const struct stat& entry) {
    QFile table(QStringLiteral("/proc/locks"));
    if (!table.open(QIODevice::ReadOnly))
        return true;
    const QByteArray locks = table.read(longest_lock_table + 1);
    if (locks.size() > longest_lock_table || table.error() != QFileDevice::NoError)
        return true;
    const QByteArray file = QByteArray(" ") + QByteArray::number(::major(entry.st_dev), 16).rightJustified(2, '0') +
                            ':' + QByteArray::number(::minor(entry.st_dev), 16).rightJustified(2, '0') + ':' +
                            QByteArray::number(qulonglong(entry.st_ino)) + ' ';
    return locks.contains(file);
}

// Whether the lock `name`, which `entry` describes, has no holder: no program of this machine keeps the lock of the
// system on it that every holder keeps, where the file is old enough for its holder to have taken it and lies where
// the system's table names all holders, unless it names another machine. This tells also where the lock cannot be
// read, names a number another program took again, or was cut as its holder was killed.
bool holder_gone(const QByteArray& name, const struct stat& entry, const std::optional<Holder>& holder) {
    return (!holder || !holder->of_another_machine) &&
           std::time(nullptr) - entry.st_mtime >= holder_lock_settle_seconds && locks_tabled(name) &&
           !lock_held_on(entry);
}

// Whether the holder of the lock `name`, last written as `entry` tells, ended or holds it no more. A lock on which the
// system's table names a holder is not, whatever number it tells: a holder in a sandbox writes the number of its own
// view, which may name no program, or another, here.
bool holder_left(const QByteArray& name, const struct stat& entry) {
    if (locks_tabled(name) && lock_held_on(entry))
        return false;
    const std::optional<Holder> holder = holder_of(name);
    return holder_ended(holder) || holder_gone(name, entry, holder);
}

// Whether the lock `name`, last written as `entry` tells, is stale as Qt takes locks for stale: its holder left it,
// or it is as old as Qt's stale time, before or after now.
bool stale(const QByteArray& name, const struct stat& entry) {
    return std::abs(std::time(nullptr) - entry.st_mtime) > qvx_qt_stale_lock_seconds.count() ||
           holder_left(name, entry);
}

// Removes the lock `name` where it is stale and this user may not open it, and is still the file `entry` describes.
void remove_if_still_stale(const QByteArray& name, const struct stat& entry) {
    struct stat again {};
    if (lock_not_openable(name, again) && stale(name, again) && again.st_ino == entry.st_ino &&
        again.st_dev == entry.st_dev)
        ::unlink(name.constData());
}

// Qt's lock for removing the stale lock `lock`.
QString removal_lock_of(const QString& lock) {
    return lock + QStringLiteral(".rmlock");
}

// Removes the lock `name`, which `entry` describes, where it is still that file and no program holds the system's lock
// on it, as Qt removes a stale lock it may open: holding the system's lock itself.
void remove_if_unheld(const QByteArray& name, const struct stat& entry) {
    const int file = ::open(name.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return;
    struct stat opened {};
    if (::fstat(file, &opened) == 0 && opened.st_ino == entry.st_ino && opened.st_dev == entry.st_dev &&
        ::flock(file, LOCK_EX | LOCK_NB) == 0)
        ::unlink(name.constData());
    ::close(file);
}

// Removes Qt's lock for removing stale locks, `removal`, where a program left it stale as it ended while it removed
// one, as Qt removes it before it takes it. One of another user's, which Qt takes for stale then but cannot open, would
// keep Qt from removing a stale lock ever again.
void remove_left_removal_lock(const QString& removal) {
    const QByteArray name = QFile::encodeName(removal);
    struct stat entry {};
    if (lock_not_openable(name, entry)) {
        if (stale(name, entry))
            remove_if_still_stale(name, entry);
    } else if (::lstat(name.constData(), &entry) == 0 && S_ISREG(entry.st_mode) && stale(name, entry)) {
        remove_if_unheld(name, entry);
    }
}

// Qt's lock for removing the stale lock `lock`, held, where it can be had at once.
std::unique_ptr<QVX_QT_TakenLock> removal_lock_taken(const QString& lock) {
    const QString removal = removal_lock_of(lock);
    remove_left_removal_lock(removal);
    QLockFile::LockError why = QLockFile::NoError;
    return QVX_QT_TakenLock::take(removal, &why);
}

// Removes the lock `lock`, which `entry` describes, where it is still that file, not openable and stale. Under Qt's
// own lock for such removals, so that no lock taken meanwhile is removed.
void remove_stale_lock(const QString& lock, const struct stat& entry) {
    if (removal_lock_taken(lock))
        remove_if_still_stale(QFile::encodeName(lock), entry);
}

// Whether the lock `name`, which stat describes in `entry`, is a file that this user may open but that names no holder
// Qt can read: one cut as its maker was killed before it wrote itself in, which Qt takes for stale only once it is as
// old as its stale time. A holder writes itself in a moment after it made the file.
bool names_no_holder(const QByteArray& name, struct stat& entry) {
    if (::lstat(name.constData(), &entry) != 0 || !S_ISREG(entry.st_mode))
        return false;
    const std::optional<Holder> holder = holder_of(name);
    return holder && !holder->process;
}

// Removes the lock `lock`, which `entry` describes, where it is still that file and no program holds the system's lock
// on it: under Qt's lock for removals, as Qt removes a stale lock it may open.
void remove_unheld_lock(const QString& lock, const struct stat& entry) {
    if (removal_lock_taken(lock))
        remove_if_unheld(QFile::encodeName(lock), entry);
}

// Whether this user may remove the file `name`, which `entry` describes, from its folder.
bool may_remove(const QByteArray& name, const struct stat& entry) {
    return qvx::os::may_replace_in_folder(name.toStdString(), entry.st_uid);
}

}  // namespace

bool qvx_qt_lockLeftForGood(const QString& lock) {
    const QByteArray name = QFile::encodeName(lock);
    struct stat entry {};
    return ::lstat(name.constData(), &entry) == 0 && S_ISREG(entry.st_mode) && stale(name, entry) &&
           !may_remove(name, entry);
}

bool qvx_qt_lockOfEndedHolderLeftForGood(const QString& lock) {
    const QByteArray name = QFile::encodeName(lock);
    struct stat entry {};
    return ::lstat(name.constData(), &entry) == 0 && S_ISREG(entry.st_mode) && holder_left(name, entry) &&
           !may_remove(name, entry);
}

bool qvx_qt_lockUnusable(const QString& lock) {
    // A link that leads to no file (to nothing, or round in a loop) is there for Qt, which can neither make the lock
    // nor read who holds it, and so never takes it for stale. The entry itself is looked at first: other programs
    // make and remove the locks at any moment, and a lock made between two looks is no link.
    const auto no_file = [](const QString& name) {
        const QByteArray path = QFile::encodeName(name);
        struct stat entry {};
        if (::lstat(path.constData(), &entry) != 0 || S_ISREG(entry.st_mode))
            return false;
        if (!S_ISLNK(entry.st_mode))
            return true;
        return ::stat(path.constData(), &entry) != 0 || !S_ISREG(entry.st_mode);
    };
    return no_file(lock) || no_file(removal_lock_of(lock));
}

void qvx_qt_passLockOfAnother(const QString& lock, std::chrono::milliseconds longest) {
    const QByteArray name = QFile::encodeName(lock);
    const auto deadline = std::chrono::steady_clock::now() + longest;
    struct stat entry {};
    while (std::chrono::steady_clock::now() < deadline) {
        // Another program may put a lock of no file in place at any time, also while this waits.
        if (qvx_qt_lockUnusable(lock))
            return;
        if (lock_not_openable(name, entry)) {
            if (stale(name, entry)) {
                // Waiting on would not pass it.
                if (!may_remove(name, entry))
                    return;
                remove_stale_lock(lock, entry);
            }
        } else if (names_no_holder(name, entry)) {
            if (std::time(nullptr) - entry.st_mtime >= holder_lock_settle_seconds)
                remove_unheld_lock(lock, entry);
        } else {
            return;
        }
        // Also after a removal, which another program removing the lock meanwhile may keep from taking place.
        std::this_thread::sleep_for(lock_look_pause);
    }
}

void qvx_qt_removeStaleLock(const QString& lock) {
    const QByteArray name = QFile::encodeName(lock);
    struct stat entry {};
    if (::lstat(name.constData(), &entry) == 0 && S_ISREG(entry.st_mode) && stale(name, entry))
        remove_unheld_lock(lock, entry);
}

std::optional<QVX_QT_LockHolder> qvx_qt_lockHolder(const QString& name) {
    return holder_of(QFile::encodeName(name));
}

bool qvx_qt_lockHolderEnded(const std::optional<QVX_QT_LockHolder>& holder) {
    return holder_ended(holder);
}
