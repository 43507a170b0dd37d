#pragma once
// The lock that Qt takes beside a settings file to write it, where a program of another user left it.

#include <qvx/qt/taken_lock.h>

#include <QString>
#include <chrono>

/// How old a lock of the settings is before Qt takes it for one left by a program that ended, where it cannot read
/// who holds it: Qt's own stale time.
constexpr std::chrono::seconds qvx_qt_stale_lock_seconds{30};

/// Whether the name `lock` leads to a file that is there and of which no lock can be made (a named pipe, a socket, a
/// device or a folder, also behind links, or a link that leads to no file), or Qt's lock for removing it when stale
/// does. Qt would open a pipe to read who holds it, and wait there for good; a link to no file it never removes.
bool qvx_qt_lockUnusable(const QString& lock);

/// Waits while the lock `lock` stands where this user may not open it, as a program of another user that ends as it
/// writes the settings leaves it, and removes it once it is stale: at once where it names a program of this machine
/// that has ended, or where, on a local disk and a few seconds old, no program of this machine holds the system's
/// lock on it that every holder keeps (a lock this user may not read, or one naming a number another program took
/// again), else once it is as old as Qt's stale time. Qt would take it for stale then but, not able to open
/// it, wait for it for good, also where it was not stale yet when Qt began to wait. Gives up after `longest`, leaving
/// the lock to the waits that follow. A lock that this user may open but that names no holder, as one is left cut
/// where its maker was killed before it wrote itself in, is removed once it is a few seconds old where no program
/// holds the system's lock on it, where Qt would wait for its stale time. Returns as soon as qvx_qt_lockUnusable(),
/// also where another program makes it so while this waits.
void qvx_qt_passLockOfAnother(const QString& lock, std::chrono::milliseconds longest);

/// Whether the lock `lock` is there, stale as qvx_qt_passLockOfAnother() judges it, and this user may not remove it:
/// its folder may not be written by this user, or is of the sticky kind (such as /tmp) and neither the lock nor the
/// folder is this user's, nor is this user root. Only those who may remove it can pass it; a wait never does.
bool qvx_qt_lockLeftForGood(const QString& lock);
