#pragma once
// One of Qt's locks beside a file, taken by this program in the form Qt's own programs take and read it, and read
// without waiting where another program holds it.

#include <QLockFile>
#include <QString>
#include <memory>
#include <optional>

/// The lock `name` held by this program: a file made anew under that name that holds what Qt writes in its locks (the
/// process number, the program's and the machine's names and the machine's and boot's ids), with the system's lock on
/// it while it is held. Removed as it is given up, where it is still the file this program made.
class QVX_QT_TakenLock {
  public:
    /// Takes the lock `name` where nothing is there by that name, without waiting: nothing of another kind is ever
    /// opened, and an entry of any kind there (a lock, a link, a named pipe) is LockFailedError in `why`. Where it
    /// cannot be made, `why` tells PermissionError for a folder this user may not write, UnknownError else (a full
    /// disk). Null where it is not taken.
    static std::unique_ptr<QVX_QT_TakenLock> take(const QString& name, QLockFile::LockError* why);

    QVX_QT_TakenLock(const QVX_QT_TakenLock&) = delete;
    QVX_QT_TakenLock& operator=(const QVX_QT_TakenLock&) = delete;
    ~QVX_QT_TakenLock();

  private:
    QVX_QT_TakenLock(QByteArray name, int file) : name_(std::move(name)), file_(file) {}

    QByteArray name_;
    int file_;
};

/// What a lock tells of its holder: the process number written on its first line, where it holds one, and whether its
/// third line names another machine than this one.
struct QVX_QT_LockHolder {
    std::optional<qint64> process;
    bool of_another_machine = false;
};

/// What the lock `name` tells of its holder, where it is a regular file this user may read. Read without waiting and
/// without following a link: another program may put a named pipe in its place at any moment. Nothing for another
/// kind of entry, or one that cannot be read.
std::optional<QVX_QT_LockHolder> qvx_qt_lockHolder(const QString& name);

/// Whether `holder` names a program of this machine that has ended. A number this process cannot tell of (where it
/// does not see every program of the machine) and a holder of another machine are taken as running.
bool qvx_qt_lockHolderEnded(const std::optional<QVX_QT_LockHolder>& holder);

/// Removes the lock `lock` where it is one left by a program that ended and this user may open it: older than Qt's
/// stale time, its holder ended, or, on a local disk and a few seconds old, held by no program through the system's
/// lock on it. Removed as Qt removes a stale lock: under Qt's lock for removals, and only where no program holds the
/// system's lock on it. Opens nothing of another kind than a regular file, and never waits.
void qvx_qt_removeStaleLock(const QString& lock);

/// Whether the lock `lock` is there, left by a program that ended (it names a program of this machine that ended, or,
/// on a local disk and a few seconds old, no program holds the system's lock on it), and this user may not remove it:
/// its folder may not be written by this user, or is of the sticky kind (such as /tmp) and neither the lock nor the
/// folder is this user's, nor is this user root. It then stands until one who may removes it. Age alone never makes a
/// lock left: its holder may keep it for hours.
bool qvx_qt_lockOfEndedHolderLeftForGood(const QString& lock);
