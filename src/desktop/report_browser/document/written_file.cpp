#include "written_file.h"

#include <QFileInfo>

#include "qvx/qt/file_names.h"
#include "qvx/qt/save_file.h"

QString writtenFile(const QString& name) {
    // As many links as QSaveFile follows before it gives up and writes the name itself.
    QFileInfo file(qvx_qt_linksFollowed(name));
    if (file.isSymLink())  // a loop of links, which QSaveFile replaces by the file itself
        file.setFile(name);
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? file.absoluteFilePath() : folder + QLatin1Char('/') + file.fileName();
}

bool writesOverFile(const QString& name, const QString& file) {
    return qvx_qt_compareFileName(name, file, qvx_qt_as_written) || writtenFile(name) == writtenFile(file) ||
           qvx_qt_isSameFile(name, file, qvx_qt_as_written);
}
