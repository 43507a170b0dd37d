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

QString qvx_qt_fileTimeStr(const QString& path) {
    const QString time =
        QLocale::system().toString(QFileInfo(stored(path)).lastModified().time(), QLocale::ShortFormat);
    // Hours and minutes: the text ends in front of its second character that is no letter or digit.
    int separators = 0;
    for (int at = 0; at < time.size(); ++at) {
        if (!time[at].isLetterOrNumber() && ++separators == 2) {
            return time.left(at);
        }
    }
    return time;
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
