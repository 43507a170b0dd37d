#pragma once
// Reading a file by a name that another program may give to something else while it is opened.

#include <QString>

class QFile;

/// Opens `path` for reading through `file` only where what is opened is a plain file, links followed: a named
/// pipe, a device or a folder, also one put under the name just before, is refused without waiting for a
/// writer. False when no plain file could be opened. `file` keeps no name of its own once open.
bool qvx_qt_openPlainFile(QFile& file, const QString& path);
