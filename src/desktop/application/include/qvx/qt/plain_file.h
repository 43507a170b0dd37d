#pragma once
// Reading and writing a file by a name that another program or user may give to something else.

#include <QString>

class QByteArray;
class QFile;

/// Opens `path` for reading through `file` only where what is opened is a plain file, links followed: a named
/// pipe, a device or a folder, also one put under the name just before, is refused without waiting for a
/// writer. False when no plain file could be opened. `file` keeps no name of its own once open.
bool qvx_qt_openPlainFile(QFile& file, const QString& path);

/// Why qvx_qt_openPlainFileItsNameLeadsTo opened nothing, as the open itself met it.
enum class QVX_QT_Unopened {
    missing,     ///< nothing under the name, a link to nothing, or a folder on the way missing
    folder,      ///< the name is a folder
    notPlain,    ///< a named pipe or a device
    socket,      ///< a socket, which no program opens
    unreadable,  ///< this user may not read it or search a folder on the way, a link without end, another user's link
};

/// As qvx_qt_openPlainFile, and true only where `name` (`path` where it is empty), followed once more as the system
/// follows it once the file is open, leads through no other user's link in a folder that every user may write to the
/// very file opened. So a file that such a user's link led the name to as it was opened, also a link put under the
/// name for that moment only, is never read. `path` is `name` or the file that its links were found to reach before.
/// Where it is false, `why` (where given) says what the open met, however the name is turned meanwhile.
bool qvx_qt_openPlainFileItsNameLeadsTo(QFile& file, const QString& path, const QString& name = QString(),
                                        QVX_QT_Unopened* why = nullptr);

/// Writes `contents` into a file under `path` in a folder that other users may write to (see
/// qvx_qt_othersMayWriteIn), where one of them may have put a link or a file of their own under that name. No link
/// is followed: a file or link of this user's there is replaced by a new owner-only file, and a named pipe of this
/// user's is written into where a program reads it. Another user's file, link or pipe stays untouched, and `contents`
/// go to a file made new and owner-only under a unique name beside it ("report-1a2B3c.log" for "report.log"). The
/// name written, for the caller to tell where that is not `path`; empty where nothing could be written.
QString qvx_qt_writeOwnFileOrBeside(const QString& path, const QByteArray& contents);

/// Whether users other than this one may add or replace names in `folder`, its links followed: one that its group
/// or others may write (the shared temporary folder), or that another user owns. A missing folder counts as one.
bool qvx_qt_othersMayWriteIn(const QString& folder);
