// Facts of files (date, time) and the temporary folder.

#include <qvx/os/paths.h>
#include <qvx/qt/file_names.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include "files/names.h"

using qvx::qt::files::stored;

QString qvx_qt_fileDateStr(const QString& path) {
    return QLocale::system().toString(QFileInfo(stored(path)).lastModified().date(), QLocale::ShortFormat);
}

namespace {

// A time format without its seconds and the separator in front of them ("HH:mm:ss" is "HH:mm"); quoted text stays.
// Cutting the written time instead would take the half of the day with the seconds ("2:07" for 2:07 PM), or the
// minutes where a word comes first ("14 h" for 14 h 07).
QString without_seconds(const QString& format) {
    QString result;
    bool quoted = false;
    for (const QChar character : format) {
        if (character == QLatin1Char('\'')) {
            quoted = !quoted;
        } else if (!quoted && character == QLatin1Char('s')) {
            if (!result.isEmpty() && (result.back() == QLatin1Char(':') || result.back() == QLatin1Char('.'))) {
                result.chop(1);
            }
            continue;
        }
        result += character;
    }
    return result;
}

}  // namespace

QString qvx_qt_fileTimeStr(const QString& path) {
    const QLocale locale = QLocale::system();
    return locale.toString(QFileInfo(stored(path)).lastModified().time(),
                           without_seconds(locale.timeFormat(QLocale::ShortFormat)));
}

QString qvx_qt_temporaryFolder() {
    return QDir::cleanPath(QString::fromStdString(qvx::os::temporary_folder().string()));
}

QString qvx_qt_getTempPath(bool with_separator) {
    // A value that names no folder from the root would put the files in the working folder or at the root.
    const std::filesystem::path named = qvx::os::temporary_folder_in("TMP");
    const QString folder =
        named.empty() ? qvx_qt_temporaryFolder() : QDir::cleanPath(QString::fromStdString(named.string()));
    return qvx_qt_backSlash(folder, with_separator);
}

QString qvx_qt_getDemoPath(bool with_semicolon) {
    return qvx_qt_getTempPath(true) + "Quorvex-Demo" + (with_semicolon ? ";" : "");
}
