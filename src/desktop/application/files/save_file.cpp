#include <qvx/qt/save_file.h>

#include <QSaveFile>

bool qvx_qt_commitWhole(QSaveFile& file) {
    return file.flush() && file.commit();
}

std::optional<QString> qvx_qt_saveWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && qvx_qt_commitWhole(file))
        return std::nullopt;
    return file.errorString();
}
