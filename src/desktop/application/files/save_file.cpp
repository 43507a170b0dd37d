#include <qvx/qt/save_file.h>

#include <QSaveFile>

// A write that the disk cuts short (a full disk) leaves the file without a reason; trying once more at what is
// left meets the system's refusal, whose text the file then gives.

bool qvx_qt_writeOut(QIODevice& device) {
    auto* file = qobject_cast<QFileDevice*>(&device);
    if (file == nullptr || file->flush())
        return true;
    file->flush();
    return false;
}

bool qvx_qt_commitWhole(QSaveFile& file) {
    return qvx_qt_writeOut(file) && file.commit();
}

std::optional<QString> qvx_qt_saveWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const qint64 written = file.write(bytes);
    if (written == bytes.size() && qvx_qt_commitWhole(file))
        return std::nullopt;
    if (written >= 0 && written < bytes.size())
        file.write(bytes.mid(written));
    return file.errorString();
}
