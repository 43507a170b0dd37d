#pragma once
// The lock that the settings take beside a file to write it, taken with a limit on the wait.

#include <QLockFile>
#include <QString>
#include <chrono>
#include <memory>

#include <qvx/qt/taken_lock.h>

/// The lock `name` held, taken within `patience` without ever opening what is no regular file: a lock of another user's
/// program that this user may not open is passed as qvx_qt_passLockOfAnother() passes it, and one left by a program
/// that ended is removed as Qt removes it. Null where it cannot be had, `why` then telling QLockFile::LockFailedError
/// where another program held it all that time, where it is a stale lock this user may not remove
/// (qvx_qt_lockLeftForGood(), at once) or where its name leads to a file of which no lock can be made (a named pipe, a
/// folder, at once), and another error where it could not be made (a full disk, a folder that may only be read).
std::unique_ptr<QVX_QT_TakenLock> qvx_qt_settingsLock(const QString& name, std::chrono::milliseconds patience,
                                                      QLockFile::LockError* why);
