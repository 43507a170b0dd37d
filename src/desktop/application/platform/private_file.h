#pragma once
// Files that a program writes under a fixed name in a folder that others may write to.

#include <QFile>
#include <QString>

namespace qvx::qt::platform {

/// Opens `path` for writing only, emptied, or creates it owner-only, through `file`. A symbolic link at
/// `path` is never followed, and anything there that is not a plain file (a pipe, a device) is left alone:
/// the open then fails. False when the file cannot be opened.
bool open_emptied_without_links(QFile& file, const QString& path);

/// Removes what is at `path` and creates the file anew, owner-only, for reading and writing. False when
/// something else took the name in between.
bool open_new_without_links(QFile& file, const QString& path);

/// Opens `path` for appending, creating it owner-only when missing; never through a symbolic link, nor
/// into anything but a plain file.
bool open_appending_without_links(QFile& file, const QString& path);

}  // namespace qvx::qt::platform
