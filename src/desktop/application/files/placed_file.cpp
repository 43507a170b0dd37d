#include <qvx/qt/placed_file.h>
#include <qvx/qt/save_file.h>
#include <sys/stat.h>

#include <QFile>

namespace {

/// Whether the entry `name` itself, not followed where it is a link, is `placed`.
bool is(const QVX_QT_PlacedFile& placed, const QString& name) {
    if (name.isEmpty())
        return false;
    struct stat found {};
    return ::lstat(QFile::encodeName(name).constData(), &found) == 0 && found.st_dev == placed.device &&
           found.st_ino == placed.inode;
}

}  // namespace

std::optional<QVX_QT_PlacedFile> QVX_QT_PlacedFile::of(int descriptor, const QString& path) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return std::nullopt;
    return QVX_QT_PlacedFile{path, status.st_dev, status.st_ino};
}

QString qvx_qt_nameOfPlacedFile(const QVX_QT_PlacedFile& placed, const QString& named) {
    // Each name is taken without links before it is looked at, so the name checked is the name handed on: a link
    // followed once more afterwards could have been turned elsewhere by then.
    for (const QString& name : {qvx_qt_systemsFile(named), placed.path}) {
        if (is(placed, name))
            return name;
    }
    return QString();
}
