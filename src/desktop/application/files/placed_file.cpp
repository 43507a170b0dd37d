#include <qvx/qt/placed_file.h>
#include <sys/stat.h>

#include <QFile>
#include <utility>

namespace {

/// Whether `name` leads to `placed`: the entry of that name itself, or where its links lead when `through_links`.
bool leadsTo(const QVX_QT_PlacedFile& placed, const QString& name, bool through_links) {
    if (name.isEmpty())
        return false;
    struct stat found {};
    const QByteArray encoded = QFile::encodeName(name);
    const int looked = through_links ? ::stat(encoded.constData(), &found) : ::lstat(encoded.constData(), &found);
    return looked == 0 && found.st_dev == placed.device && found.st_ino == placed.inode;
}

}  // namespace

std::optional<QVX_QT_PlacedFile> QVX_QT_PlacedFile::of(int descriptor, const QString& path) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return std::nullopt;
    return QVX_QT_PlacedFile{path, status.st_dev, status.st_ino};
}

QString qvx_qt_nameOfPlacedFile(const QVX_QT_PlacedFile& placed, const QString& named) {
    for (const auto& [name, through_links] : {std::pair{named, false}, {placed.path, false}, {named, true}}) {
        if (leadsTo(placed, name, through_links))
            return name;
    }
    return QString();
}
