#pragma once
// What the file-name helpers share.

#include <qvx/qt/file_names.h>
#include <qvx/qt/wide_string.h>

#include <QString>
#include <string>
#include <string_view>

namespace qvx::qt::files {

/// The name with every "\" read as "/".
QString stored(const QString& name);
/// The name with every "\" read as `backslash` says.
QString stored(const QString& name, QVX_QT_Backslash backslash);
/// The existing file that `name` names: as written, as this system names it, else with each "\" read as "/", as a
/// Windows program stores it; empty when it names none.
QString existing_file(const QString& name);
/// How the "\" of `name` is read by `existing_file`: as a character where the name as written names an existing file,
/// else as "/".
QVX_QT_Backslash backslash_of(const QString& name);
/// A name's folder part (without a trailing "/") and name part.
struct NameParts {
    QString folder;
    QString name;
};
/// The parts of `name` with each "\" a character of it.
NameParts parts_as_written(const QString& name);
/// The parts of the file `existing_file` finds for `name`, else of `name` with each "\" read as "/".
NameParts existing_parts(const QString& name);
/// A 16-bit text as a QString with "\" read as "/"; empty for null.
QString stored(const qvx_qt_wchar* name);
/// Writes `text` into the buffer of `size` units (at most size - 1 characters and the terminator).
qvx_qt_wchar* write(qvx_qt_wchar* dest, int size, const QString& text);
/// Writes `text` over the buffer's own text, which it must not outgrow by more than `extra` characters.
qvx_qt_wchar* write_in_place(qvx_qt_wchar* buffer, const QString& text, int extra = 0);

/// Index of the last "/" in `name`, or -1.
int last_separator(const QString& name);

/// The characters of a file name given as the file system's bytes: UTF-8 read as characters, and each byte that is
/// no part of a character as one of its own (U+DC80 to U+DCFF), so that a name that is no UTF-8 keeps its bytes apart.
std::u32string name_characters(std::string_view bytes);

/// Whether `name` matches the pattern, where "*" stands for any run of characters and "?" for one.
bool matches_wildcards(std::u32string_view name, std::u32string_view pattern);

}  // namespace qvx::qt::files
