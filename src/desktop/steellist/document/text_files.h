#pragma once
// Writing the module's files, and the temporary folder, where the list copies for the drawing program are left.

#include <QString>

/// The temporary folder: `TEMP`, else `TMPDIR`, where either names an existing folder from the root, else the
/// user's private folder; without a trailing separator. Empty when the private folder cannot be made either.
QString koltTempFolder();

/// Why a file is not written under a link that leads to no file: it would be made wherever the link points.
QString linkToNothingReason();

/// Says that the file `path` was not written, and `reason`, in the system's words where the system gave it.
void showFileProblem(const QString& path, const QString& reason);
