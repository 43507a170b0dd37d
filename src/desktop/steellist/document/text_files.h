#pragma once
// Writing the module's files, and the temporary folder, where the list copies for the drawing program are left.

#include <QByteArray>
#include <QString>

/// Writes `content` as the whole file at `path`, replacing it only once all is written; empty on success,
/// else the system's text of the failure.
QString koltReplaceFile(const QString& path, const QByteArray& content);

/// The temporary folder: `TEMP`, else `TMPDIR`, else "quorvex" in `XDG_RUNTIME_DIR`, without a trailing
/// separator; empty when none of them is set.
QString koltTempFolder();
