#pragma once
// What the file-name helpers share.

#include <qvx/qt/wide_string.h>

#include <QString>

namespace qvx::qt::files {

/// The name with every "\" read as "/".
QString stored(const QString& name);
/// A 16-bit text as a QString with "\" read as "/"; empty for null.
QString stored(const qvx_qt_wchar* name);
/// Writes `text` into the buffer of `size` units (at most size - 1 characters and the terminator).
qvx_qt_wchar* write(qvx_qt_wchar* dest, int size, const QString& text);
/// Writes `text` over the buffer's own text, which it must not outgrow by more than `extra` characters.
qvx_qt_wchar* write_in_place(qvx_qt_wchar* buffer, const QString& text, int extra = 0);

/// Index of the last "/" in `name`, or -1.
int last_separator(const QString& name);

/// Whether `name` matches the pattern, where "*" stands for any run of characters and "?" for one.
bool matches_wildcards(const QString& name, const QString& pattern);

}  // namespace qvx::qt::files
