#include <qvx/qt/save_file.h>

#include <QSaveFile>

bool qvx_qt_writeOut(QIODevice& device) {
    auto* file = qobject_cast<QFileDevice*>(&device);
    return file == nullptr || file->flush();
}

bool qvx_qt_commitWhole(QSaveFile& file) {
    return qvx_qt_writeOut(file) && file.commit();
}

std::optional<QString> qvx_qt_saveWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && qvx_qt_commitWhole(file))
        return std::nullopt;
    return file.errorString();
}
