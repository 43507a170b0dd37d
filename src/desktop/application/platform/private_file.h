#pragma once
// Files that a program writes under a fixed name in a folder that others may write to, and files read only
// where they are plain files.

#include <sys/types.h>

#include <QFile>
#include <QString>

namespace qvx::qt::platform {

/// What an open met where it opened nothing: the system's error, or, where that is 0, the kind of file it found and
/// refused (S_IFDIR, S_IFIFO, ...).
struct RefusedOpen {
    int error = 0;
    mode_t kind = 0;
};

/// Opens `path` for writing only, emptied, or creates it owner-only, through `file`. A symbolic link at
/// `path` is never followed, and anything there that is not a plain file of this user (a pipe, a device, a file
/// that another user put there) is left alone: the open then fails. A file of this user's that others may read or
/// write, or that has other names too, is made anew, owner-only, its other names keeping what they held. Every write
/// goes to the file's end. `mode` adds to the open (Unbuffered). False when the file cannot be opened.
bool open_emptied_without_links(QFile& file, const QString& path, QIODevice::OpenMode mode = {});

/// Removes what this user has at `path` and makes the file anew, owner-only, holding `contents` from the moment it
/// has the name. False where another user's file, link or pipe is there (it stays), something else took the name
/// in between, or the file could not be written (what this user had there then stays).
bool write_new_without_links(const QString& path, const QByteArray& contents);

/// Writes `contents` as write_new_without_links does where `path` is free or holds this user's own file or link
/// (replaced, never followed); a named pipe of this user's there is written into where a program reads it. Where
/// another user has a file, link or pipe at `path`, it stays untouched and `contents` go to a file made new and
/// owner-only under a unique name beside it ("report-1a2B3c.log" for "report.log"). The name written; empty where
/// nothing could be written.
QString write_own_or_beside(const QString& path, const QByteArray& contents);

/// Whether users other than this one may add or replace names in `folder`, its links followed: one that its group or
/// others may write, or that another user owns. A missing folder counts as one they may.
bool others_may_write_in(const QString& folder);

/// Opens `path` for appending, creating it owner-only when missing; never through a symbolic link, nor
/// into anything but a plain file of this user.
bool open_appending_without_links(QFile& file, const QString& path);

/// Opens the named pipe `path` for writing through `file` where a program reads it, links followed, without
/// waiting for one; the writes then wait for the reader as any pipe's do. False where no program reads it or it
/// is no named pipe.
bool open_pipe_for_writing(QFile& file, const QString& path);

/// Opens the device `path` (a character or block device) for writing through `file`, links followed, without
/// emptying or waiting on what the name reaches as it is opened. False where that is no device (a regular file, a
/// pipe, a folder) or cannot be opened.
bool open_device_for_writing(QFile& file, const QString& path);

/// Opens the plain file `path` for writing through `file`, links followed, without emptying it: the file stays as it
/// is until it is written. False where it is no plain file (a pipe, a device, a folder) or cannot be opened. These
/// three writing opens that follow links refuse another user's link in a folder that every user may write, also one
/// put under the name while it is opened.
bool open_plain_for_writing(QFile& file, const QString& path);

/// Opens `path` for reading through `file`, with `mode` added (such as Text), only when it is a plain file, links
/// followed; a pipe, device or folder is refused without waiting for a writer, so that nothing can take the
/// name's place between a check and the open. False when the file cannot be opened. As for any file opened from
/// a descriptor, `file` has no name once open. What the open met where it failed goes to `refused`.
bool open_plain_for_reading(QFile& file, const QString& path, QIODevice::OpenMode mode = {},
                            RefusedOpen* refused = nullptr);

}  // namespace qvx::qt::platform
