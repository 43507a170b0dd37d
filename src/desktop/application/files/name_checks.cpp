// Comparing file names and telling what kind of name a text is.

#include <qvx/qt/file_names.h>

#include <QStringList>
#include <algorithm>
#include <filesystem>

#include "files/names.h"

using qvx::qt::files::stored;

namespace {

// The device names that Windows reserves; files of these names cannot be made there.
const QStringList reserved_device_names = {"AUX",  "COM1", "COM2", "COM3", "COM4", "CON", "CONIN$", "CONOUT$", "ERR",
                                           "LINE", "LPT1", "LPT2", "LPT3", "LPT4", "NUL", "NULL",   "PRN",     "USER"};
constexpr int longest_reserved_name = 7;

bool equal_ignoring_case(const QString& name, const QString& other) {
    return std::equal(name.begin(), name.end(), other.begin(), other.end(),
                      [](QChar left, QChar right) { return left.toLower() == right.toLower(); });
}

// Letter case matters to this file system: two names that differ only in case may name two files.
bool two_different_files(const QString& name, const QString& other) {
    std::error_code error;
    const std::filesystem::path first = name.toStdString();
    const std::filesystem::path second = other.toStdString();
    return std::filesystem::exists(first, error) && std::filesystem::exists(second, error) &&
           !std::filesystem::equivalent(first, second, error);
}

}  // namespace

bool qvx_qt_compareFileName(const QString& name, const QString& other, QVX_QT_Backslash backslash) {
    if (name.isEmpty() || other.isEmpty()) {
        return name.isEmpty() && other.isEmpty();
    }
    const QString first = stored(name, backslash);
    const QString second = stored(other, backslash);
    if (first.size() != second.size() || !equal_ignoring_case(first, second)) {
        return false;
    }
    // Two existing files stay apart under their names as written too: "x\Beam.dat" beside a folder "x" with its
    // own "Beam.dat" reads as that file's name once "\" is read as "/".
    return (first == second || !two_different_files(first, second)) && !two_different_files(name, other);
}

bool qvx_qt_compareFileName(const qvx_qt_wchar* name, const qvx_qt_wchar* other) {
    return qvx_qt_compareFileName(qvx_qt_qstring(name), qvx_qt_qstring(other));
}

bool qvx_qt_hasDrive(const QString&) {
    return false;
}

bool qvx_qt_hasWildcards(const QString& path) {
    return path.contains('*') || path.contains('?');
}

int qvx_qt_isReservedDeviceName(const QString& name) {
    if (name.isEmpty()) {
        return 1;
    }
    if (name.size() > longest_reserved_name) {
        return 0;
    }
    return reserved_device_names.contains(name, Qt::CaseInsensitive) ? 1 : 0;
}
