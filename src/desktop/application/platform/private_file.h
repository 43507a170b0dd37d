#pragma once
// Files that a program writes under a fixed name in a folder that others may write to.

#include <QFile>
#include <QString>

namespace qvx::qt::platform {

/// Opens `path` for writing only, emptied, or creates it owner-only, through `file`. A symbolic link at
/// `path` is never followed: the open then fails. False when the file cannot be opened.
bool open_emptied_without_links(QFile& file, const QString& path);

}  // namespace qvx::qt::platform
