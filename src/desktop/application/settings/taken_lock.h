#pragma once
// One of Qt's locks beside a file, taken by this program in the form Qt's own programs take and read it.

#include <QLockFile>
#include <QString>
#include <memory>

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
