#include <qvx/qt/save_file.h>

#include <QSaveFile>

// A write that the disk cuts short (a full disk) answers with what it wrote, or fails, and leaves the file without
// a reason. Writing on at what is left meets the system's refusal, whose text the file then gives.

namespace {

/// Writes all of `bytes` to `file`, as far as its buffer when they fit there; false when the disk took less.
bool writeAll(QFileDevice& file, const QByteArray& bytes) {
    for (qint64 at = 0; at < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + at, bytes.size() - at);
        if (written <= 0)
            return false;
        at += written;
    }
    return true;
}

}  // namespace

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
    if (file.open(QIODevice::WriteOnly) && writeAll(file, bytes) && qvx_qt_commitWhole(file))
        return std::nullopt;
    return file.errorString();
}
